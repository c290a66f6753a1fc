// Services of a record page: loading a record with 1,000 links (two
// statements, handed to two descriptors), refilling a link combo of 10,000
// records, and narrowing a dependent value list of 999 elements; on SQLite
// and, when the MORV_TEST_MYSQL_* variables name a server, on MariaDB. The
// first run of each in this process is measured apart (cold).
#include "common/ConnexioBD.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/OmplirControls.h"
#include "data/Context.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaTaules.h"
#include "data/VinclesRelacio.h"
#include "records/LlistesDependents.h"
#include "records/RefrescComboVincle.h"
#include "records/VinclesPagina.h"
#include "support/BaseProva.h"
#include "DuesBases.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
};

// Runs the statements in one transaction; false on the first failure.
bool executar(QSqlDatabase bd, const QStringList& sentencies) {
    // Copies of a QSqlDatabase refer to the same connection, so taking it by value still runs the
    // transaction on the caller's connection.
    if (!bd.transaction()) return false;
    QSqlQuery q(bd);
    for (const QString& s : sentencies)
        if (!q.exec(s)) {
            std::fprintf(stderr, "%s\n", qPrintable(s));
            // Undoes the statements already run, so a failure leaves none of the batch behind.
            bd.rollback();
            return false;
        }
    return bd.commit();
}

// Rows of an INSERT in blocks of 500.
QStringList blocs(const QString& capcalera, const QStringList& files) {
    QStringList r;
    // mid shortens the last block by itself: 1,009 rows give blocks of 500, 500 and 9. An empty
    // list gives no statement at all.
    for (qsizetype i = 0; i < files.size(); i += 500) r << capcalera + files.mid(i, 500).join(QLatin1Char(','));
    return r;
}

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    // Statements are only collected here and run in this order by executar further down, all in
    // one transaction.
    QStringList s{QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (85001,3034,'A','Amb vincles')")};
    // 500 links leaving the record, 500 pointing at it.
    QStringList xno;
    for (int i = 0; i < 500; ++i) {
        // Each turn adds one row per direction: for i = 0, 85001 is the origin of a 3058 link to
        // 200000 and the destination of a 3057 link from 300000, both with order 1.
        xno << QStringLiteral("(3058,85001,%1,%2,0)").arg(200000 + i).arg(i + 1);
        xno << QStringLiteral("(3057,%1,85001,%2,0)").arg(300000 + i).arg(i + 1);
    }
    s += blocs(QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoOrd,XnoEst) VALUES "), xno);
    // 10,000 calendars for the link combo.
    QStringList reg, cal;
    for (int i = 0; i < 10000; ++i) {
        // The number is padded to five digits, so sorting by name gives the same order as sorting
        // by id: 400123 is "Calendari 00123". The detcal row below repeats the id and the name.
        reg << QStringLiteral("(%1,3034,'A','Calendari %2')").arg(400000 + i).arg(i, 5, 10, QLatin1Char('0'));
        cal << QStringLiteral("(%1,'Calendari %2')").arg(400000 + i).arg(i, 5, 10, QLatin1Char('0'));
    }
    s += blocs(QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES "), reg);
    s += blocs(QStringLiteral("INSERT INTO detcal (CalId,CalNom) VALUES "), cal);
    // Lists 907000 (master, 10 elements) and 908000 (999 elements): each
    // master element allows 50 elements; elements above 500 are free.
    s << QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90700,5,'A','MESTRE')")
      << QStringLiteral("INSERT INTO detlis VALUES (90700,0,0,'F','I','N','',0,907000,'MESTRE',0)")
      << QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90800,5,'A','DEPENDENT')")
      << QStringLiteral("INSERT INTO detlis VALUES (90800,0,0,'F','I','N','',0,908000,'DEPENDENT',0)")
      << QStringLiteral("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoAtr,XnoOrd) VALUES (90700,90800,8,0,4,1)");
    QStringList lid, dep;
    for (int i = 1; i <= 10; ++i) lid << QStringLiteral("(%1,907000,'M%2',0,'M%2',%2,NULL,0,0)").arg(907000 + i).arg(i);
    for (int i = 1; i <= 999; ++i) {
        lid << QStringLiteral("(%1,908000,'D%2',0,'D%2',%2,NULL,0,0)").arg(908000 + i).arg(i);
        // Integer division makes groups of 50: elements 1 to 50 go with master 907001, 51 to 100
        // with 907002, and 500 with 907010. Elements 501 to 999 get no row.
        if (i <= 500) dep << QStringLiteral("(907000,%1,908000,%2)").arg(907000 + (i - 1) / 50 + 1).arg(908000 + i);
    }
    s += blocs(QStringLiteral("INSERT INTO lid VALUES "), lid);
    s += blocs(QStringLiteral("INSERT INTO lisdep VALUES "), dep);
    if (!executar(b->marc.connexio->bd(), s)) return nullptr;
    // The loader runs after executar has committed, and the preparation counts as good only if
    // Esperar returns true.
    TMemoriaTaules carregador(b->marc);
    carregador.start();
    if (!carregador.Esperar()) return nullptr;
    return b;
}

std::unique_ptr<Base> sqlite, mariadb;

// Shared start of the three benchmarks: reports a missing database instead of using a null
// pointer, and installs the context of the base under test, since two bases can be measured in one
// process.
bool instalar(benchmark::State& state, Base* b) {
    if (!b) {
        state.SkipWithError("no database");
        return false;
    }
    instalarMarc(&b->marc);
    return true;
}

void carregarVincles(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    std::vector<std::unique_ptr<DefRelacio>> rel;
    // The order matters: rel[0] is the 3058 descriptor and rel[1] the 3057 one, whose links have
    // the record as destination and which alone gets XfiRev.
    for (int tipus : {3058, 3057}) {
        auto r = std::make_unique<DefRelacio>();
        OmplirDefRelacio(*r, tipus);
        if (tipus == 3057) r->XfiRev = 3057;
        rel.push_back(std::move(r));
    }
    TLlistaVincles directes, inversos;
    int fallats = 0;
    for (auto _ : state) {
        // Emptied each time, so the sizes checked below count only the links of this iteration.
        for (auto& r : rel) r->Vincles.clear();
        if (!LlegirVinclesRegistre(85001, true, directes, inversos)) ++fallats;
        RepartirVincles(rel, 85001, directes, inversos);
        // Each descriptor must get exactly its 500 links; a total of 1,000 split in another way
        // counts as a failure.
        if (rel[0]->Vincles.size() != 500 || rel[1]->Vincles.size() != 500) ++fallats;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Failures are counted in the loop and reported once after it.
    if (fallats) state.SkipWithError("links not loaded");
}

void refrescarCombo(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    TComboBox combo;
    OmplirControlLlista(&combo, 3034, true);
    // Selects an entry well inside the list. The loop checks that the same record is still
    // selected after each refill, not just that the rows came back.
    SeleccionarComboPerId(&combo, 400123);
    int fallats = 0;
    for (auto _ : state) {
        if (!RefrescarComboVincle(&combo, 'C', 3034, 0, QString(), QStringLiteral("C"))) ++fallats;
        // The count is a lower bound, so entries beyond the 10,000 calendars do not fail the run.
        if (combo.count() < 10000 || IdObjecte(combo.objecte(combo.currentIndex())) != 400123) ++fallats;
    }
    state.SetItemsProcessed(state.iterations() * combo.count());
    if (fallats) state.SkipWithError("combo not refilled");
}

void filtrarDependent(benchmark::State& state, Base* b) {
    if (!instalar(state, b)) return;
    TComboBox mestre, dependent;
    // omplirCombo receives nothing but the combo, so the list number has to be in Tag before the
    // call. The same two numbers go into the pair below.
    mestre.Tag = 907000;
    dependent.Tag = 908000;
    omplirCombo(&mestre);
    omplirCombo(&dependent);
    const TParellDependent p{&mestre, &dependent, 907000, 908000, true, true};
    int fallats = 0, i = 0;
    for (auto _ : state) {
        // Moves through masters 907001 to 907010 in turn, so each filtering has a different set of
        // 50 to produce.
        seleccionarPerId(&mestre, 907001 + (i++ % 10));
        FiltrarDependent(p, *b->marc.llistesDesp);
        // Only the 50 elements tied to the chosen master are expected, so the 499 without a lisdep
        // row must not appear.
        if (dependent.count() != 50) ++fallats;
    }
    // Counts the 999 candidates the list holds, not the 50 that remain.
    state.SetItemsProcessed(state.iterations() * 999);
    if (fallats) state.SkipWithError("wrong dependent list");
}

void registrar(const char* nom, Base* b) {
    banc::RegistrarFredICalent<Base>(nom, b, {{"CarregarVincles1000", carregarVincles},
                                              {"RefrescarCombo10000", refrescarCombo},
                                              {"FiltrarDependent999", filtrarDependent}});
}

}  // namespace

int main(int argc, char** argv) {
    // Keeps a platform already given in the environment and falls back to offscreen when it is
    // unset or empty. It must run before the QApplication is built.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
