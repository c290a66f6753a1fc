#pragma once
// Benchmarks measured cold, one fresh process per case: started without
// --benchmark_filter, the program starts itself once per case (passing its
// other arguments on, with a filter of that case's name) and the answer is
// the exit code to return; with a filter nothing is started and the caller
// runs the chosen cases in this process (no answer).
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace banc {

inline std::optional<int> UnProcesPerCas(int argc, char** argv, const std::vector<std::string>& noms) {
    QStringList arguments;
    bool filtre = false;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        filtre = filtre || arguments.last().startsWith(QLatin1String("--benchmark_filter"));
    }
    if (filtre) return std::nullopt;
    int resultat = 0;
    for (const std::string& nom : noms) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                QStringList(arguments) << QStringLiteral("--benchmark_filter=^%1/").arg(QString::fromStdString(nom)));
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) resultat = 1;
    }
    return resultat;
}

// Cases that each run once, timed by hand, in ms, each in a fresh process:
// the answer is main's exit code.
struct CasUnCop {
    std::string nom;
    std::function<void(benchmark::State&)> f;
};

inline int ExecutarCasosUnCop(int argc, char** argv, const std::vector<CasUnCop>& casos) {
    std::vector<std::string> noms;
    for (const CasUnCop& c : casos) noms.push_back(c.nom);
    if (const std::optional<int> resultat = UnProcesPerCas(argc, argv, noms)) return *resultat;
    for (const CasUnCop& c : casos)
        benchmark::RegisterBenchmark(c.nom.c_str(), c.f)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace banc
