// Start-up from the metadata loader to the staffing cache on the shipped
// SQLite database (built by ombrelix from db/base.nuc): loader thread,
// record service, roster model and staffing cache. The first run of the
// process (cold) is reported apart from the warm repeats.
//
// The same on a copy grown to 10,000 agents, each with its person, on SQLite
// and on MariaDB (a fresh database on the server the MORV_TEST_MYSQL_*
// variables name; without them the case says so and is skipped). Each runs
// first in a fresh process of its own, so its figure is a cold start;
// "loader_ms" is the metadata loader, "roster_ms" the roster model with its
// agent list, "total_ms" both, beside its goal "goal_ms", and "peak_rss_MB"
// the process's peak resident size.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include "support/BaseProva.h"

#include "BaseAgents.h"
#include "MemoriaPic.h"
#include "ProcesPerCas.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr double ObjectiuMs = 500;  // loader and roster model at 10,000 agents

// The databases, made when a case first needs them.
QTemporaryDir carpeta;

const QStringList* baseEnviada() {
    static const QStringList p = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta.path()};
    static const bool ok = carpeta.isValid() && banc::ConstruirBase(carpeta.path(), QStringLiteral("base.db3"));
    return ok ? &p : nullptr;
}

const QStringList* baseGranSqlite() {
    static const QStringList p = {QStringLiteral("BASE=gran.db3"), QStringLiteral("CAMI=") + carpeta.path()};
    static const bool ok = [] {
        if (!carpeta.isValid() || !banc::ConstruirBase(carpeta.path(), QStringLiteral("gran.db3"))) return false;
        TConnexioBD connexio(BD_SQLITE, &p);
        return banc::CrearAgents(connexio);
    }();
    return ok ? &p : nullptr;
}

std::unique_ptr<testdb::BaseProva> mariadb;
const QStringList* baseGranMariaDb() {
    static QStringList p;
    static const bool ok = [] {
        mariadb = std::make_unique<testdb::BaseProva>(BD_MYSQL);
        if (!mariadb->ok()) {
            std::fprintf(stderr, "MariaDB: %s\n", qPrintable(mariadb->error()));
            return false;
        }
        p = mariadb->parameters();
        TConnexioBD connexio(BD_MYSQL, &p);
        return banc::CrearAgents(connexio);
    }();
    return ok ? &p : nullptr;
}

// One start-up from the loader to the staffing cache.
bool Arrencar(benchmark::State& state, int tipus, const QStringList& parametres) {
    TContextMarc context;
    context.connexio = std::make_unique<TConnexioBD>(tipus, &parametres);
    context.modulsExclosos = {91, 92, 1, 4, 93, 6};
    TContextMarc* anterior = instalarMarc(&context);
    QElapsedTimer t;
    t.start();
    bool ok = CarregarMetadadesInici(context);
    const double carregador = t.nsecsElapsed() / 1e6;
    state.counters["loader_ms"] = carregador;
    if (ok) {
        TObjectesDetReg objectes{context.taulaMeta.get(), &context.memoria->taules, &context.memoria->taulesModuls,
                                 context.estructModuls.get()};
        context.detReg = std::make_unique<TDetReg>(0, context.connexio.get(), objectes);
        TContextQuadrant quadrant;
        t.restart();
        ok = quadrant.Carregar(context, DataHoraLocal());
        const double quadre = t.nsecsElapsed() / 1e6;
        state.counters["roster_ms"] = quadre;
        state.counters["total_ms"] = carregador + quadre;
        if (quadrant.Grups()) state.counters["agents"] = double(quadrant.Grups()->Agents()->count());
        context.llistaReg = std::make_unique<TLlistaReg>(context.connexio.get());
        benchmark::DoNotOptimize(quadrant.Grups());
    } else {
        state.SkipWithError("the loader did not complete");
    }
    instalarMarc(anterior);
    return ok;
}

// A case on one database: the kind and how it is had (nullptr: not had).
struct TBase {
    int tipus;
    const QStringList* (*obtenir)();
    bool gran;
};

void BM_Arrencada(benchmark::State& state, TBase base) {
    if (base.tipus == BD_MYSQL && !testdb::MariaDbServer::fromEnvironment()) {
        std::printf("MariaDB case skipped: the MORV_TEST_MYSQL_* variables name no server\n");
        state.SkipWithError("no MariaDB test server");
        return;
    }
    const QStringList* p = base.obtenir();
    if (!p) {
        state.SkipWithError("the database could not be prepared");
        return;
    }
    for (auto _ : state)
        if (!Arrencar(state, base.tipus, *p)) break;
    if (base.gran) state.counters["goal_ms"] = ObjectiuMs;
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
}
// The 10,000-agent cases, each the first run of a fresh process; then the
// shipped database cold and warm.
BENCHMARK_CAPTURE(BM_Arrencada, agents10000_freda, TBase{BD_SQLITE, baseGranSqlite, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, agents10000_mariadb_freda, TBase{BD_MYSQL, baseGranMariaDb, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, freda, TBase{BD_SQLITE, baseEnviada, false})->Iterations(1)->Unit(benchmark::kMillisecond);
// (The default minimum time, named so that the case's name ends as the others'.)
BENCHMARK_CAPTURE(BM_Arrencada, calenta, TBase{BD_SQLITE, baseEnviada, false})->MinTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const auto codi = banc::UnProcesPerCas(argc, argv,
                                               {"BM_Arrencada/agents10000_freda", "BM_Arrencada/agents10000_mariadb_freda",
                                                "BM_Arrencada/(freda|calenta)"}))
        return *codi;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mariadb.reset();
    return 0;
}
