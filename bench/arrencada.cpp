// Start-up from the metadata loader to the staffing cache on the shipped
// SQLite database (built by ombrelix from db/base.nuc): loader thread,
// record service, roster model and staffing cache. The first run of the
// process (cold) is reported apart from the warm repeats.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QStringList parametres;

bool prepararBase(const QString& carpeta) {
    parametres = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta};
    QProcess ombrelix;
    ombrelix.start(QStringLiteral(MORV_OMBRELIX),
                   {QStringLiteral("-tL"), QStringLiteral("-d") + carpeta, QStringLiteral("-bbase.db3"),
                    QStringLiteral("-f") + QStringLiteral(MORV_BASE_NUC), QStringLiteral("-l") + carpeta + "/log"});
    if (!ombrelix.waitForFinished(300000) || ombrelix.exitCode() != 0) {
        std::fprintf(stderr, "ombrelix could not build the database\n");
        return false;
    }
    return true;
}

// One start-up from the loader to the staffing cache.
bool Arrencar(benchmark::State& state) {
    TContextMarc context;
    context.connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres);
    context.modulsExclosos = {91, 92, 1, 4, 93, 6};
    TContextMarc* anterior = instalarMarc(&context);
    bool ok = CarregarMetadadesInici(context);
    if (ok) {
        TObjectesDetReg objectes{context.taulaMeta.get(), &context.memoria->taules, &context.memoria->taulesModuls,
                                 context.estructModuls.get()};
        context.detReg = std::make_unique<TDetReg>(0, context.connexio.get(), objectes);
        TContextQuadrant quadrant;
        ok = quadrant.Carregar(context, DataHoraLocal());
        context.llistaReg = std::make_unique<TLlistaReg>(context.connexio.get());
        benchmark::DoNotOptimize(quadrant.Grups());
    } else {
        state.SkipWithError("the loader did not complete");
    }
    instalarMarc(anterior);
    return ok;
}

void BM_Arrencada(benchmark::State& state, int) {
    for (auto _ : state)
        if (!Arrencar(state)) break;
}
// First the cold run of the process, then warm repeats.
BENCHMARK_CAPTURE(BM_Arrencada, freda, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, calenta, 0)->Unit(benchmark::kMillisecond);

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
