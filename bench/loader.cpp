// The whole start-up load on a SQLite database: the metadata test database
// grown to a realistic size (literals of five languages, field definitions,
// value-list elements and column types). Reports milliseconds per run.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/MemoriaTaules.h"
#include "support/MetadadesProva.h"

#include "InsercioLots.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// Five languages make 100,000 literal rows in all.
constexpr int nombreLiterals = 20000;  // per language
constexpr int nombreCamps = 6000;
constexpr int nombreElements = 2000;
constexpr int nombreColumnes = 3000;

// Kept outside prepararBase because every run opens a new connection with a pointer to this list.
QStringList parametres;

// Builds the database file through a connection of its own, which ends on return; the measured
// runs open theirs afterwards.
bool prepararBase(const QString& carpeta) {
    parametres = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta};
    TConnexioBD connexio(BD_SQLITE, &parametres);
    QSqlDatabase bd = connexio.bd();
    const QString error = testdb::createMetadataDatabase(bd);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    bd.transaction();
    QVariantList num, mis, idi, opc;
    // Each language repeats the numbers 100001 to 120000, so a literal is told apart by number and
    // language together.
    for (int l : {1, 2, 3, 4, 9})
        for (int i = 1; i <= nombreLiterals; ++i) {
            num << 100000 + i;
            mis << QStringLiteral("Literal %1 de la llengua %2").arg(i).arg(l);
            idi << l;
            opc << 0;
        }
    QVariantList cid, ccla, clit, cord, ctau, ccol;
    // Twenty fields go to each class and table: i = 45 gives field 20045 of TRegClasse2, order 5,
    // column Columna5 of dettaula2, with literal 100046. The literals used end at 106000, so each
    // field has its text in all five languages.
    for (int i = 0; i < nombreCamps; ++i) {
        cid << 20000 + i;
        ccla << QStringLiteral("TRegClasse%1").arg(i / 20);
        clit << 100001 + i;
        cord << i % 20;
        ctau << QStringLiteral("dettaula%1").arg(i / 20);
        ccol << QStringLiteral("Columna%1").arg(i % 20);
    }
    QVariantList lid, llis, lnom, lord;
    for (int i = 0; i < nombreElements; ++i) {
        lid << 13100 + i;
        llis << 13000;
        lnom << QStringLiteral("Element %1").arg(i);
        lord << i;
    }
    QVariantList mcol, mtau, mord;
    // Names follow the same pattern as the fields, but 3,000 rows reach only dettaula0 to
    // dettaula149, half of the 300 tables the fields name.
    for (int i = 0; i < nombreColumnes; ++i) {
        mcol << QStringLiteral("Columna%1").arg(i % 20);
        mtau << QStringLiteral("dettaula%1").arg(i / 20);
        mord << i % 20;
    }
    // The first batch that fails stops the rest, and the false result makes main end before
    // anything is measured.
    const bool ok =
        banc::InserirLot(bd, "INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (?,?,?,?)", {num, mis, idi, opc}) &&
        banc::InserirLot(bd, "INSERT INTO cmp (CmpId,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol) VALUES (?,?,?,?,?,?)",
                {cid, ccla, clit, cord, ctau, ccol}) &&
        banc::InserirLot(bd, "INSERT INTO lid (LidId,LidLis,LidNom,LidOrd) VALUES (?,?,?,?)", {lid, llis, lnom, lord}) &&
        banc::InserirLot(bd, "INSERT INTO detmeta (MetaCol,MetaTau,MetaTip,MetaOrd) VALUES (?,?,'VARCHAR',?)",
                {mcol, mtau, mord});
    bd.commit();
    return ok;
}

void BM_CarregaInicial(benchmark::State& state) {
    for (auto _ : state) {
        // A new context and connection for each run keep one load from reusing what another left
        // in memory; opening the connection is therefore part of the time.
        TContextMarc context;
        context.connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres);
        context.modulsExclosos = {91, 92, 1, 4, 93, 6};
        TContextMarc* anterior = instalarMarc(&context);
        TMemoriaTaules carregador(context);
        carregador.start();
        const bool ok = carregador.Esperar();
        // The earlier context is put back before the success check, so on either path the
        // installed pointer does not outlive the local context.
        instalarMarc(anterior);
        if (!ok) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(qPrintable(carregador.MissatgeError()));
            break;
        }
    }
}
BENCHMARK(BM_CarregaInicial)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared in main so that the folder lasts through all the runs; its destructor deletes it
    // with the database.
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || !prepararBase(carpeta.path())) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
