// The whole job as start-up and the roster grid do it, measured cold: a
// generated model held in memory (ModelGenerat.h: about 150 assignments per
// agent of every kind) is resolved for every agent and filed into the
// staffing cache, for a month and a year of 2,000 and 10,000 agents; then the
// refill of one agent after one of its assignments changed, and the
// resolution through pieces against the day-by-day one on the year.
//
// Each case runs in a fresh process: started without --benchmark_filter,
// the program starts itself once per case (passing its other arguments on),
// so every first fill meets a fresh allocator and memory the process never
// touched; with a filter the chosen cases run in this process. Each case
// runs once (the first run is what a user meets); the time printed is the
// job alone, without building the model. peak_growth_MB is the peak resident
// memory during the job less the resident memory before it;
// model_bytes_per_assignment the same growth while the model was generated,
// divided by its assignments (goal 150).
#include "MemoriaPic.h"
#include "ModelGenerat.h"
#include "ProcesPerCas.h"
#include "roster/QuaEfectius.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Rellotge = std::chrono::steady_clock;

struct Cas {
    const char* nom;
    void (*f)(benchmark::State&, const Cas&);
    int agents, dies, mostra;
};

banc::TornsBanc torns;
const int PrimerDia = banc::dia(2026, 1, 1);

using banc::llista;

double segons(Rellotge::time_point t0) { return std::chrono::duration<double>(Rellotge::now() - t0).count(); }

struct Mesura {
    double rss = 0;
    Rellotge::time_point t0;
    Mesura() {
        banc::ReiniciarPic();
        rss = banc::EstatKB("VmRSS:") / 1024.0;
        t0 = Rellotge::now();
    }
    void acabar(benchmark::State& state) {
        state.SetIterationTime(segons(t0));
        state.counters["peak_growth_MB"] = banc::EstatKB("VmHWM:") / 1024.0 - rss;
    }
};

void comptadors(benchmark::State& state, const banc::Model& m, int dies) {
    state.counters["agents"] = m.agents;
    state.counters["days"] = dies;
    state.counters["assignments"] = double(m.assignacions);
    state.counters["model_bytes_per_assignment"] = m.octetsPerAssignacio;
    state.counters["goal_bytes_per_assignment"] = 150;
}

// Every agent over the range by the day-by-day resolution, nothing filed.
void BM_Resoldre(benchmark::State& state, const Cas& c) {
    const int agents = c.agents, dies = c.dies;
    const auto m = banc::generar(torns.torns.get(), agents);
    banc::TModelMemoria model(m.get(), torns.torns.get());
    const QList<int> llistaDies = llista(PrimerDia, dies);
    qint64 ocupats = 0;
    for (auto _ : state) {
        Mesura mesura;
        for (int a = 1; a <= agents; ++a)
            for (const QList<int>& d : model.TornsAgentPeriodes(a, false, llistaDies, ModulTorns)) ocupats += !d.isEmpty();
        mesura.acabar(state);
    }
    comptadors(state, *m, dies);
    state.counters["days_with_shifts"] = double(ocupats);
}

// Resolution and filing of every agent into a new cache: the grid's first fill.
void BM_Omplir(benchmark::State& state, const Cas& c) {
    const int agents = c.agents, dies = c.dies;
    const auto m = banc::generar(torns.torns.get(), agents);
    banc::TModelMemoria model(m.get(), torns.torns.get());
    const QList<int> llistaAgents = llista(1, agents), llistaDies = llista(PrimerDia, dies);
    for (auto _ : state) {
        Mesura mesura;
        TQuaEfectius cache(&model);
        cache.Calcular(llistaAgents, llistaDies);
        mesura.acabar(state);
        benchmark::DoNotOptimize(cache.Agent(agents)->Dia(PrimerDia));
    }
    comptadors(state, *m, dies);
    state.counters["goal_ms"] = 600;
}

// After the first fill, one assignment of one agent changes; the cache
// computes that agent again.
void BM_Reomplir(benchmark::State& state, const Cas& c) {
    const int agents = c.agents, dies = c.dies;
    const auto m = banc::generar(torns.torns.get(), agents);
    banc::TModelMemoria model(m.get(), torns.torns.get());
    const QList<int> llistaDies = llista(PrimerDia, dies);
    TQuaEfectius cache(&model);
    cache.Calcular(llista(1, agents), llistaDies);
    const int agent = agents / 2;
    for (auto _ : state) {
        // The agent's base rotation is moved on by three days.
        TCicleAssig* base = m->assig->Llista(agent, 0)->front().get();
        base->desplacament += 3;
        const auto t0 = Rellotge::now();
        cache.Calcular({agent}, llistaDies);
        state.SetIterationTime(segons(t0));
    }
    comptadors(state, *m, dies);
}

// The resolution through pieces against the day-by-day one, on a sample of
// agents (the pieces are far slower); the time printed is the pieces'.
void BM_Referencia(benchmark::State& state, const Cas& c) {
    const int agents = c.agents, dies = c.dies, mostra = c.mostra;
    const auto m = banc::generar(torns.torns.get(), agents);
    const int f = PrimerDia, l = PrimerDia + dies - 1;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        for (int a = 1; a <= mostra; ++a) benchmark::DoNotOptimize(m->assig->TornsDies(a, 0, f, l));
        const double rapid = segons(t0);
        t0 = Rellotge::now();
        for (int a = 1; a <= mostra; ++a) benchmark::DoNotOptimize(m->assig->TornsDiesReferencia(a, 0, f, l));
        const double peces = segons(t0);
        state.SetIterationTime(peces);
        state.counters["ratio"] = peces / rapid;
        state.counters["day_by_day_ms"] = rapid * 1000;
    }
    comptadors(state, *m, dies);
    state.counters["agents_sampled"] = mostra;
}

const Cas casos[] = {
    {"Resoldre", BM_Resoldre, 10000, 365, 0},  {"Omplir", BM_Omplir, 2000, 31, 0},
    {"Omplir", BM_Omplir, 2000, 365, 0},       {"Omplir", BM_Omplir, 10000, 31, 0},
    {"Omplir", BM_Omplir, 10000, 365, 0},      {"Reomplir", BM_Reomplir, 10000, 365, 0},
    {"Referencia", BM_Referencia, 10000, 365, 100},
};

std::string nom(const Cas& c) {
    return std::string(c.nom) + "/agents:" + std::to_string(c.agents) + "/days:" + std::to_string(c.dies);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> noms;
    for (const Cas& c : casos) noms.push_back(nom(c));
    if (const std::optional<int> resultat = banc::UnProcesPerCas(argc, argv, noms)) return *resultat;
    QTemporaryDir carpeta;
    if (!torns.preparar(carpeta.path())) {
        std::fprintf(stderr, "cannot prepare the shift list\n");
        return 1;
    }
    for (const Cas& c : casos)
        benchmark::RegisterBenchmark(nom(c).c_str(), [&c](benchmark::State& state) {
            c.f(state, c);
            state.counters["peak_rss_MB"] = banc::PicResidentMB();
        })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torns.tancar();
    return 0;
}
