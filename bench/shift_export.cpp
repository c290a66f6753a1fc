// An agent's shifts of a year written as an iCalendar file: the day
// resolution of the roster model (the generated model of ModelGenerat.h),
// the events (the generated shifts have no work slots: whole-day
// events), and the file written through QSaveFile. The first export of a
// fresh process is measured apart (cold), the others warm. The goal is 50 ms
// an export.
#include "ModelGenerat.h"
#include "roster/iCalPackage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

constexpr double ObjectiuMs = 50.0;
constexpr int Agents = 100;

banc::TornsBanc& torns() {
    static banc::TornsBanc t;
    return t;
}

banc::Model& model() {
    static std::unique_ptr<banc::Model> m = banc::generar(torns().torns.get(), Agents);
    return *m;
}

// One export of an agent's year; the number of events.
int exportar(int agent, const QString& fitxer) {
    const int f = banc::dia(2026, 1, 1), l = banc::dia(2026, 12, 31);
    const TDiesTorns dies = model().assig->TornsDies(agent, 0, f, l);
    const TLlistaTorns* llista = torns().torns.get();
    const QList<riCalItem> items =
        TiCalPackage::Esdeveniments(agent, f, dies, [llista](int id) -> const TTorn* { return llista->Torn(id); });
    QString error;
    if (!TiCalPackage::WriteCalendarFile(items, fitxer, TiCalPackage::CodiIdioma(1),
                                         QDateTime::currentDateTimeUtc(), &error))
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
    return int(items.size());
}

QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

void BM_ExportarAny(benchmark::State& state) {
    const QString fitxer = carpeta().filePath(QStringLiteral("torns.ics"));
    int agent = 1, events = 0;
    for (auto _ : state) {
        events = exportar(agent, fitxer);
        agent = agent % Agents + 1;
    }
    state.counters["events"] = events;
    state.counters["objectiu_ms"] = ObjectiuMs;
}
BENCHMARK(BM_ExportarAny)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir base;
    if (!torns().preparar(base.path())) {
        std::fprintf(stderr, "the shift list could not be prepared\n");
        return 1;
    }
    model();
    const QString fitxer = carpeta().filePath(QStringLiteral("fred.ics"));
    const auto t0 = std::chrono::steady_clock::now();
    const int n = exportar(1, fitxer);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("cold first export of a year: %.2f ms (%d events, %lld octets); goal %.0f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(), n,
                static_cast<long long>(QFileInfo(fitxer).size()), ObjectiuMs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torns().tancar();
    return 0;
}
