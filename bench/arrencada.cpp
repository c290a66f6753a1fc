// Start-up from the metadata loader to the staffing cache on the shipped
// SQLite database (built by ombrelix from db/base.nuc): loader thread,
// record service, roster model and staffing cache. The first run of the
// process (cold) is reported apart from the warm repeats.
//
// The same on a copy grown to 10,000 agents, each with its person: it runs
// first, so its figure is the cold start of a fresh process; "loader_ms" is
// the metadata loader, "roster_ms" the roster model with its agent list, and
// "peak_rss_MB" the process's peak resident size.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include "MemoriaPic.h"

#include "BaseAgents.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QStringList parametres, parametresGran;

bool prepararBase(const QString& carpeta) {
    parametres = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta};
    parametresGran = {QStringLiteral("BASE=gran.db3"), QStringLiteral("CAMI=") + carpeta};
    if (!banc::ConstruirBase(carpeta, QStringLiteral("base.db3")) ||
        !banc::ConstruirBase(carpeta, QStringLiteral("gran.db3")))
        return false;
    TConnexioBD connexio(BD_SQLITE, &parametresGran);
    return banc::CrearAgents(connexio);
}

// One start-up from the loader to the staffing cache.
bool Arrencar(benchmark::State& state, const QStringList& parametres) {
    TContextMarc context;
    context.connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres);
    context.modulsExclosos = {91, 92, 1, 4, 93, 6};
    TContextMarc* anterior = instalarMarc(&context);
    QElapsedTimer t;
    t.start();
    bool ok = CarregarMetadadesInici(context);
    state.counters["loader_ms"] = t.nsecsElapsed() / 1e6;
    if (ok) {
        TObjectesDetReg objectes{context.taulaMeta.get(), &context.memoria->taules, &context.memoria->taulesModuls,
                                 context.estructModuls.get()};
        context.detReg = std::make_unique<TDetReg>(0, context.connexio.get(), objectes);
        TContextQuadrant quadrant;
        t.restart();
        ok = quadrant.Carregar(context, DataHoraLocal());
        state.counters["roster_ms"] = t.nsecsElapsed() / 1e6;
        if (quadrant.Grups()) state.counters["agents"] = double(quadrant.Grups()->Agents()->count());
        context.llistaReg = std::make_unique<TLlistaReg>(context.connexio.get());
        benchmark::DoNotOptimize(quadrant.Grups());
    } else {
        state.SkipWithError("the loader did not complete");
    }
    instalarMarc(anterior);
    return ok;
}

void BM_Arrencada(benchmark::State& state, const QStringList* p) {
    for (auto _ : state)
        if (!Arrencar(state, *p)) break;
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
}
// First the cold run of the process on 10,000 agents, then the shipped
// database cold and warm.
BENCHMARK_CAPTURE(BM_Arrencada, agents10000_freda, &parametresGran)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, freda, &parametres)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, calenta, &parametres)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || !prepararBase(carpeta.path())) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
