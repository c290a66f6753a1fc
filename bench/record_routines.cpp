// The record routines beside the record service, on the database built from
// the shipped script: records made by SeguentRegNum, NouRegistre and two
// DesarVincles (one change each), records made by the record service (master,
// detail and two links), and copies of a record with two detail rows and five
// links, and deletions of a record with two versions, two detail tables and
// five links (its rows written outside the measured time); per second, on SQLite and, when the MORV_TEST_MYSQL_* variables
// name a server, on MariaDB. The first run of each in this process is
// measured apart (cold).
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/DuplicacioRegistre.h"
#include "data/EscripturaVincles.h"
#include "data/EstructModuls.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/NumeracioRegistres.h"
#include "data/ArbreRegistres.h"
#include "data/RegistreReg.h"
#include "data/SupressioRegistres.h"
#include "data/TaulaMeta.h"
#include "support/BaseProva.h"
#include "DuesBases.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Each case here writes to a real database and is compared by records per second. The preparation
// step fills one base per database kind with fixed rows and a loaded context, and a null base
// stands for a preparation that failed. Each case first installs its base's context, since the
// free routines it calls are given no connection, and then repeats its operation while counting
// failures. Cases on one base share its tables, so rows written by one run are still there for the
// next. The fields are destroyed from the last to the first, so the service goes before the
// context it points into.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    std::unique_ptr<TDetReg> servei;
    TDefElement origen;
    TDadesDuplicacio dades;
};

// Returns null as soon as a step fails, so a base that exists has its connection, its loaded
// tables and all its fixed rows. The base is on the heap because the loader and the cases keep
// working with the address of its context.
std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    b->marc.numeroSessio = 1;
    {
        // The loader is started and then waited for, because the table memory, the metadata and
        // the module structure are read from the context right after this block. Its own scope
        // ends the loader before the context is used further.
        TMemoriaTaules carregador(b->marc);
        carregador.start();
        if (!carregador.Esperar()) return nullptr;
    }
    b->marc.llistaReg = std::make_unique<TLlistaReg>(b->marc.connexio.get());
    // The service is given bare pointers to objects that the context owns, so none of them may be
    // replaced while the service is in use.
    b->servei = std::make_unique<TDetReg>(
        1, b->marc.connexio.get(),
        TObjectesDetReg{b->marc.taulaMeta.get(), &b->marc.memoria->taules, &b->marc.memoria->taulesModuls,
                        b->marc.estructModuls.get()});
    // The record copied: a calendar with its detail row, a "crk" row and
    // five links (three as origin, two as destination).
    QSqlQuery q(b->marc.connexio->bd());
    // Record 85002 is more than the other end of the copied links: the cases that create and
    // delete records also link to it, so its id must stay in step with them. The reg rows come
    // first, before the rows that refer to their ids.
    for (const char* s : {"INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (85001, 3034, 'A', 'Model')",
                          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (85002, 3034, 'A', 'Altre')",
                          "INSERT INTO detcal (CalId, CalNom, CalSet) VALUES (85001, 'Model', 3)",
                          "INSERT INTO crk (CrkId, CrkVal) VALUES (85001, 'clau')",
                          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, 85001, 85002)",
                          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3058, 85001, 85002)",
                          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, 85001, 100001)",
                          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3058, 85002, 85001)",
                          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, 100002, 85001)"})
        if (!q.exec(QString::fromLatin1(s))) return nullptr;
    // The source element is filled by hand from the module's own entry, so its numbering fields
    // agree with module 3034.
    const TModul* m = b->marc.estructModuls->Modul(3034);
    b->origen.RegId = 85001, b->origen.Modul = 3034;
    b->origen.ModNum = m->StrNum, b->origen.ModUni = m->StrUni, b->origen.BaseNum = m->StrBas;
    b->dades.Nom = QStringLiteral("Còpia");
    // Both detail tables are named by their loaded descriptors, and both link directions are
    // switched on. One copy of 85001 therefore covers its detcal row, its crk row, three links as
    // origin and two as destination.
    b->dades.Taules = TLlistaTau{b->marc.memoria->taules.Descriptor(QStringLiteral("detcal")),
                                 b->marc.memoria->taules.Descriptor(QStringLiteral("crk"))};
    b->dades.VinclesOrigen = b->dades.VinclesDesti = true;
    return b;
}

// The cases hold plain pointers to these bases, so the owners have to stay filled until the last
// case has run.
std::unique_ptr<Base> sqlite, mariadb;

// Must be the first call of a case: it makes this base's context the current one, which matters
// when the previous case ran on the other database. For a null base it marks the run as failed and
// returns null, and the caller leaves before its loop.
Base* instalar(benchmark::State& state, Base* b) {
    if (!b) state.SkipWithError("no database");
    else instalarMarc(&b->marc);
    return b;
}

void rutines(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    // Failures are only counted inside the loop and reported after it, so one failed record does
    // not cut the run short but still marks the whole result as an error.
    int fallats = 0;
    for (auto _ : state) {
        // A new holder for each record: it is handed to the numbering call and released at the end
        // of the pass, after the record and its links are written.
        TTitularNumeracio titular;
        const int n = SeguentRegNum(titular, 3034, 0, 'N', 'S', 1);
        // Without a number or a record there is nothing to link, so the pass ends here, before the
        // holder is dereferenced.
        if (n <= 0 || !NouRegistre(3034, 0, n, 0, "", "", 0, 0, "Rutines", 0, 0)) {
            ++fallats;
            continue;
        }
        // The result of the creation is used only as success or failure, so the new id is looked
        // up by the number just given.
        const int id = CercarRegPerNum(3034, n, 0, 0);
        TDadesVincle v;
        v.Tipus = 3057, v.Origen = id, v.Desti = 85002;
        if (DesarVincles(v) <= 0) ++fallats;
        // The same structure serves for the opposite direction: the new record is the origin of
        // the 3057 link and the destination of the 3058 one.
        v.Tipus = 3058, v.Origen = 85002, v.Desti = id;
        if (DesarVincles(v) <= 0) ++fallats;
        if (titular->Desbloquejar() != TResultatCanvi::Desat) ++fallats;
    }
    state.SetItemsProcessed(state.iterations());
    if (fallats) state.SkipWithError("some records were not created");
}

void servei(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    int fallats = 0;
    for (auto _ : state) {
        // The lists are built inside the loop, so every record starts from the same values, and
        // building them is part of the measured time.
        QStringList valors{QStringLiteral("RegNom=Servei"), QStringLiteral("CalNom=Servei"), QStringLiteral("CalId=0")};
        const TLlistaVincles vincles{{QStringLiteral("D3057=85002"), {}}, {QStringLiteral("I3058=85002"), {}}};
        if (b->servei->CrearRegistreComplet(3034, valors, &vincles) <= 0) ++fallats;
    }
    state.SetItemsProcessed(state.iterations());
    if (fallats) state.SkipWithError("some records were not created");
}

void copies(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    int fallats = 0, comptador = 0;
    for (auto _ : state) {
        // Each pass works on its own copy of the source element, so no change made to it can reach
        // the next pass.
        TDefElement e = b->origen;
        if (DuplicarRegistre(e, b->dades, comptador) <= 0) ++fallats;
    }
    state.SetItemsProcessed(state.iterations());
    if (fallats) state.SkipWithError("some copies failed");
}

void supressions(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    // Static, so the ids go on rising over repeated runs and over both databases. The first pass
    // takes 900000 and 900001, the next 900002 and 900003; starting again at 900000 could meet
    // rows left by a failed deletion.
    static int seguent = 900000;
    int fallats = 0;
    const QList<TTaulaSupressio> taules{{QStringLiteral("detcal"), QStringLiteral("CalId"), {}},
                                     {QStringLiteral("crk"), QStringLiteral("CrkId"), {}}};
    for (auto _ : state) {
        // Eleven inserts prepare each deletion with the clock stopped. The newer version points to
        // the older through RegAnt, as in (900001, 3034, 'A', 900000). Four of the five links hang
        // from the newer version and one from the older, so both versions have links to remove.
        state.PauseTiming();
        const int antic = seguent++, nou = seguent++;
        QSqlQuery q(b->marc.connexio->bd());
        for (const QString& s :
             {QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst) VALUES (%1, 3034, 'X')").arg(antic),
              QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegAnt) VALUES (%1, 3034, 'A', %2)").arg(nou).arg(antic),
              QStringLiteral("INSERT INTO detcal (CalId, CalNom) VALUES (%1, 'v1')").arg(antic),
              QStringLiteral("INSERT INTO detcal (CalId, CalNom) VALUES (%1, 'v2')").arg(nou),
              QStringLiteral("INSERT INTO crk (CrkId, CrkVal) VALUES (%1, 'a')").arg(antic),
              QStringLiteral("INSERT INTO crk (CrkId, CrkVal) VALUES (%1, 'b')").arg(nou),
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, %1, 85002)").arg(nou),
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3058, %1, 85002)").arg(nou),
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, %1, 100001)").arg(antic),
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3058, 85002, %1)").arg(nou),
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst) VALUES (3057, 100002, %1)").arg(nou)})
            if (!q.exec(s)) ++fallats;
        // Only the newer version is named; the older one is tied to it just by RegAnt.
        TDefElement e;
        e.RegId = nou, e.Modul = 3034, e.ModEli = QLatin1Char('S');
        state.ResumeTiming();
        if (!SuprimirRegistre(-1, taules, e)) ++fallats;
    }
    state.SetItemsProcessed(state.iterations());
    if (fallats) state.SkipWithError("some deletions failed");
}

// A null base is not turned away here, because every case checks it through its first call.
void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b, {{"Rutines", rutines, 1000}, {"Servei", servei, 1000},
                                               {"Copies", copies, 300}, {"Supressions", supressions, 300}});
}

}  // namespace

// The application object comes first because Qt needs it to load its SQL drivers.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
