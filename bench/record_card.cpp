// Record card: the inherited-link listing of an embedded link list, over
// 10,000 records ten levels deep with every seventh record linked. The first
// run in this process is measured apart (cold).
#include "records/ConstructorPagines.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <benchmark/benchmark.h>

namespace {

struct Arbre {
    QList<QPair<int, int>> registres;
    QHash<int, int> directes;
};

Arbre arbre() {
    Arbre a;
    constexpr int n = 10000, perNivell = 1000;
    for (int i = 1; i <= n; ++i) {
        a.registres.append({i, i > perNivell ? i - perNivell : 0});
        if (i % 7 == 0) a.directes.insert(i, i % 5);
    }
    return a;
}

void llistar(benchmark::State& state) {
    const Arbre a = arbre();
    for (auto _ : state) {
        const TVinclesHeretats h = VinclesHeretats(a.registres, a.directes);
        benchmark::DoNotOptimize(h.ids.size());
    }
}

}  // namespace

BENCHMARK(llistar)->Name("VinclesHeretats/10000x10/cold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(llistar)->Name("VinclesHeretats/10000x10/warm")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
