// Lookups the whole program calls most: literal texts, modules by number and
// the field definitions of a page class, on caches loaded from a SQLite
// database of realistic size.
#include "common/ConnexioBD.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int nombreLiterals = 20000;
constexpr int nombreModuls = 400;
constexpr int nombreClasses = 300;
constexpr int campsPerClasse = 20;

// Not owning: points at the TContextMarc that lives on main's stack. main must set it before
// prepararCaches, which creates the three caches through it, and the benchmarks read them back the
// same way.
TContextMarc* context = nullptr;

// Inserts rows as bound value columns in one batch.
void inserir(QSqlDatabase& bd, const QString& sql, const QList<QVariantList>& columnes) {
    QSqlQuery q(bd);
    q.prepare(sql);
    // Each bound value is a whole column, so the lists must come in the order of the placeholders
    // and have equal lengths; execBatch then runs the statement once per row position.
    for (const QVariantList& c : columnes) q.addBindValue(c);
    if (!q.execBatch()) std::fprintf(stderr, "insert failed: %s\n", qPrintable(sql));
}

// Used both for filling CmpCla and for the look ups, so the names asked for are exactly the names
// stored.
QString nomClasse(int i) { return QStringLiteral("TRegClasse%1").arg(i); }

bool prepararCaches(TConnexioBD& connexio) {
    QSqlDatabase bd = connexio.bd();
    QSqlQuery q(bd);
    q.exec("CREATE TABLE lit (Num INTEGER, Mis VARCHAR(255), Idi INTEGER, Opc INTEGER)");
    q.exec("CREATE TABLE reg (RegId INTEGER, RegStr INTEGER, RegTip INTEGER, RegNom VARCHAR(255), "
           "RegEst CHAR(1), RegPare INTEGER, RegGran INTEGER, RegPetit INTEGER, RegFill INTEGER)");
    q.exec("CREATE TABLE detstr (StrId INTEGER, StrStr INTEGER, StrFin INTEGER, StrNom VARCHAR(100), "
           "StrCan VARCHAR(1), StrPare INTEGER)");
    q.exec("CREATE TABLE cmp (CmpId INTEGER, CmpOpt INTEGER, CmpCla VARCHAR(60), CmpLit INTEGER, "
           "CmpOrd INTEGER, CmpTau VARCHAR(60), CmpCol VARCHAR(60), CmpCtr VARCHAR(60))");
    // One transaction covers all the batches, which spares SQLite a commit per inserted row.
    bd.transaction();
    QVariantList num, mis, idi, opc;
    for (int i = 1; i <= nombreLiterals; ++i) {
        // Numbers run from 1 to 20000 without gaps, so each TextLiteral(1 + n) below asks for a
        // number that was inserted.
        num << i;
        mis << QStringLiteral("Literal %1 &euro").arg(i);
        idi << 2;
        opc << 0;
    }
    inserir(bd, "INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (?,?,?,?)", {num, mis, idi, opc});
    QVariantList regId, regEst, strStr, strFin;
    for (int i = 0; i < nombreModuls; ++i) {
        // The same regId column later fills StrId, so module i has 1000 + i in both tables; its
        // StrStr, 3000 + i, is the number BM_ModulPerNumero asks for.
        regId << 1000 + i;
        regEst << "A";
        strStr << 3000 + i;
        strFin << i;
    }
    inserir(bd, "INSERT INTO reg (RegId,RegEst) VALUES (?,?)", {regId, regEst});
    inserir(bd, "INSERT INTO detstr (StrId,StrStr,StrFin) VALUES (?,?,?)", {regId, strStr, strFin});
    QVariantList id, cla, lit, ord;
    for (int c = 0; c < nombreClasses; ++c)
        for (int k = 0; k < campsPerClasse; ++k) {
            // Ids are consecutive over all classes: class 2, field 3 gets 2 * 20 + 3 + 1 = 44, and
            // the last one is 6000.
            id << c * campsPerClasse + k + 1;
            cla << nomClasse(c);
            lit << 1 + (c * campsPerClasse + k) % nombreLiterals;
            // Order runs against insertion: the first field of a class gets 20 and the last gets
            // 1, so rows read in table order are in reverse field order.
            ord << campsPerClasse - k;
        }
    inserir(bd, "INSERT INTO cmp (CmpId,CmpCla,CmpLit,CmpOrd) VALUES (?,?,?,?)", {id, cla, lit, ord});
    bd.commit();

    // The loaders take the caches by reference, so the objects must exist before the calls below.
    // The && chain stops at the first loader that fails.
    context->literals = std::make_unique<TLit>(2);
    context->estructModuls = std::make_unique<TEstructModuls>();
    context->cmp = std::make_unique<TCmp>();
    return CarregarLiterals(connexio, *context->literals, false) &&
           CarregarEstructModuls(connexio, *context->estructModuls) && CarregarCmp(connexio, *context->cmp);
}

void BM_TextLiteral(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLiteral(1 + n));
        // 7919 shares no factor with 20000, so the walk visits every literal before repeating, in
        // scattered order: 0, 7919, 15838, 3757.
        n = (n + 7919) % nombreLiterals;
    }
}
BENCHMARK(BM_TextLiteral);

void BM_ModulPerNumero(benchmark::State& state) {
    const TEstructModuls& moduls = *context->estructModuls;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moduls.Modul(3000 + n));
        n = (n + 37) % nombreModuls;
    }
}
BENCHMARK(BM_ModulPerNumero);

void BM_DefinicionsClasse(benchmark::State& state) {
    const TCmp& cmp = *context->cmp;
    QStringList classes;
    // The names are built before the timed loop, so formatting them does not count as look up
    // time.
    for (int c = 0; c < nombreClasses; ++c) classes << nomClasse(c);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cmp.DefinicionsClasse(classes.at(n), 0));
        n = (n + 13) % nombreClasses;
    }
}
BENCHMARK(BM_DefinicionsClasse);

// A person by national id in the sorted name list the loader fills (every
// person of the database), including the list's own sorting.
void BM_PersonaPerDocument(benchmark::State& state) {
    const int persones = int(state.range(0));
    TLlistaNoms llista;
    // The step shares no factor with 1000 or 50000, so every number occurs once, out of order.
    // With 1000 persons, i = 1 gives 919 and the document 00000919X.
    for (int i = 0; i < persones; ++i) llista.afegir(QStringLiteral("%1X").arg((i * 7919) % persones, 8, 10, QLatin1Char('0')), i);
    // Sorting is done before the loop and stays out of the measured time.
    llista.ordenar();
    int n = 0;
    for (auto _ : state) {
        // Asks with a small x for documents stored with a capital X, so a hit needs a comparison
        // that ignores case. Formatting the key is part of the measured time.
        benchmark::DoNotOptimize(llista.valor(QStringLiteral("%1x").arg(n, 8, 10, QLatin1Char('0'))));
        n = (n + 104729) % persones;
    }
}
BENCHMARK(BM_PersonaPerDocument)->Arg(1000)->Arg(50000);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before marc, so it is destroyed after it: the connection goes first, then the
    // directory is removed.
    QTemporaryDir carpeta;
    const QStringList parametres{QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta.path()};
    TLlistaErrors errors;
    TContextMarc marc;
    marc.connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres, &errors);
    context = &marc;
    instalarMarc(&marc);
    int rc = 1;
    // The errors are checked first, so no tables are created on a connection that reported a
    // failure while opening.
    if (errors.isEmpty() && prepararCaches(*marc.connexio)) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        rc = 0;
    } else {
        std::fprintf(stderr, "could not build the metadata caches\n");
    }
    // Done while marc still exists, so the installed pointer does not outlive the object.
    instalarMarc(nullptr);
    return rc;
}
