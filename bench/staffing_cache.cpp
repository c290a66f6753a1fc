// The effective-staffing cache: filling it for a month and a year of 2,000
// and 10,000 agents, and a million random cell reads (by agent id and day
// number, and by the day index a grid resolves once per column). The model
// answers from a weekly pattern per agent, so the figures are the cache's
// own work.
#include "MemoriaPic.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaEfectius.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int PrimerDia = 46023;  // 1 January 2026

class ModelSetmanal final : public TModelQuadrant {
public:
    const TLlistaTorns* Torns() const override { return nullptr; }
    TDateTime DarrerCanvi() const override { return 1; }
    QList<int> AgentsActiusDates(TDateTime, TDateTime) override { return {}; }
    QList<int> AgentsActiusDies(const QList<int>&) override { return {}; }
    QList<int> DiesCalendari(int, TDateTime, TDateTime) override { return {}; }
    TDiesTorns TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int) override {
        TDiesTorns r(size_t(dies.size()));
        if (nomesBuits) return r;
        for (size_t i = 0; i < r.size(); ++i) {
            const int pas = (dies[qsizetype(i)] + agent) % 7;
            if (pas < 4) r[i] = {301 + pas};
            else if (pas == 4) r[i] = {310, 311};  // two shifts of a day
        }
        return r;
    }
};

QList<int> llista(int primer, int n) {
    QList<int> r;
    for (int i = 0; i < n; ++i) r.append(primer + i);
    return r;
}

void BM_OmplirCache(benchmark::State& state) {
    const QList<int> agents = llista(1, int(state.range(0)));
    const QList<int> dies = llista(PrimerDia, int(state.range(1)));
    ModelSetmanal model;
    for (auto _ : state) {
        auto cache = std::make_unique<TQuaEfectius>(&model);
        cache->Calcular(agents, dies);
        benchmark::DoNotOptimize(cache->Agent(1));
        state.PauseTiming();  // freeing is not part of the fill
        cache.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * agents.size() * dies.size());
    state.counters["cells"] = double(agents.size() * dies.size());
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
}
BENCHMARK(BM_OmplirCache)
    ->ArgNames({"agents", "days"})
    ->Args({2000, 31})
    ->Args({2000, 365})
    ->Args({10000, 31})
    ->Args({10000, 365})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A year of 10,000 agents and a million random cells, made once for both read benchmarks.
struct CacheAny {
    ModelSetmanal model;
    TQuaEfectius cache{&model};
    std::vector<std::pair<int, int>> cells;
    CacheAny() {
        cache.Calcular(llista(1, 10000), llista(PrimerDia, 365));
        std::mt19937 g(7);
        std::uniform_int_distribution<int> agent(1, 10000), dia(0, 364);
        cells.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) cells.emplace_back(agent(g), PrimerDia + dia(g));
    }
};

CacheAny& cacheAny() {
    static CacheAny c;
    return c;
}

void BM_LecturesAleatories(benchmark::State& state) {
    CacheAny& c = cacheAny();
    for (auto _ : state) {
        qint64 suma = 0;
        for (const auto& [agent, dia] : c.cells) suma += c.cache.Dia(agent, dia)->Torns().size();
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * qint64(c.cells.size()));
}
BENCHMARK(BM_LecturesAleatories)->Unit(benchmark::kMillisecond)->UseRealTime();

// As a grid reads: the agent of the row and the index of the column resolved once.
void BM_LecturesPerIndex(benchmark::State& state) {
    CacheAny& c = cacheAny();
    std::vector<std::pair<const TQuaEfeAgent*, int>> resoltes;
    resoltes.reserve(c.cells.size());
    for (const auto& [agent, dia] : c.cells) resoltes.emplace_back(c.cache.Agent(agent), c.cache.IndexDia(dia));
    for (auto _ : state) {
        qint64 suma = 0;
        for (const auto& [agent, index] : resoltes) suma += agent->DiaIndex(index)->Torns().size();
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * qint64(resoltes.size()));
}
BENCHMARK(BM_LecturesPerIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
