// The roster model's main job: the items of every agent on every day of a
// range. A generated model held in memory (the shifts come from a small
// SQLite file): about 150 assignments per agent (a base rotation, seasonal
// ones, by-calendar, accumulating and one-day cell edits). Agent-days per
// second of the day-by-day resolution and of the resolution through pieces,
// side by side; start-up duplicate detection over 100,000 and 1,000,000
// multiple assignments; tearing an expanded model down. Beside the
// resolution, the resident growth of generating the model per assignment
// (goal 150 bytes).
#include "MemoriaPic.h"
#include "ModelGenerat.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

using banc::Model;
using banc::dia;

banc::TornsBanc torns;

std::map<int, std::unique_ptr<Model>> models;

Model* model(int agents) {
    auto& m = models[agents];
    if (!m) m = banc::generar(torns.torns.get(), agents);
    return m.get();
}

// Every agent over the range once per iteration; items = agent-days.
void resoldre(benchmark::State& state, bool referencia) {
    Model* m = model(int(state.range(0)));
    const int dies = int(state.range(1));
    const int agents = referencia ? std::min(m->agents, int(state.range(2))) : m->agents;
    const int f = dia(2026, 1, 1), l = f + dies - 1;
    qint64 ocupats = 0;
    for (auto _ : state)
        for (int a = 1; a <= agents; ++a) {
            const TDiesTorns r = referencia ? m->assig->TornsDiesReferencia(a, 0, f, l) : m->assig->TornsDies(a, 0, f, l);
            for (const QList<int>& d : r) ocupats += !d.isEmpty();
            benchmark::DoNotOptimize(r.data());
        }
    state.SetItemsProcessed(state.iterations() * qint64(agents) * dies);
    if (referencia) {
        // The same agents both ways, timed here: how many times faster the day-by-day path is.
        auto temps = [&](bool peces) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int a = 1; a <= agents; ++a)
                benchmark::DoNotOptimize(peces ? m->assig->TornsDiesReferencia(a, 0, f, l) : m->assig->TornsDies(a, 0, f, l));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        state.counters["ratio"] = temps(true) / temps(false);
    }
    state.counters["agents"] = agents;
    state.counters["assignments"] = double(m->assignacions);
    state.counters["model_bytes_per_assignment"] = m->octetsPerAssignacio;
    state.counters["goal_bytes_per_assignment"] = 150;
    state.counters["days_with_items"] = double(ocupats) / double(state.iterations());
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
}

void BM_TornsAgentDies(benchmark::State& state) { resoldre(state, false); }
void BM_TornsAgentDiesPeces(benchmark::State& state) { resoldre(state, true); }

// N multiples, one agent target each; about 1 in 100 repeats another.
std::unique_ptr<TLisQuaAssig> multiples(TCiclesModuls* cicles, TLlistaCalendaris* calendaris, int nombre) {
    auto llista = std::make_unique<TLisQuaAssig>(calendaris, cicles, nullptr, nullptr, false);
    std::mt19937 g(7);
    for (int i = 0; i < nombre; ++i) {
        auto m = llista->NouBuit(ModulTorns);
        const int base = (g() % 100 == 0 && i > 0) ? int(g() % unsigned(i)) : i;
        m->AgeCicId = i + 1;
        m->rotacio = 1 + base % 40;
        m->inici = 46000 + base % 365;
        m->fi = m->inici + 30;
        m->AgeCicDfx = 1;
        m->AgeCicPri = base % 5;
        m->agents = {1 + base % 10000};
        m->desplacamentsAgents = {{QString::number(base % 7), 0}};
        TRegistreReg fila;
        fila.RegMod = 46000 + (i % 1000) / 86400.0;
        m->reg = fila;
        llista->AfegirMultiple(std::move(m));
    }
    return llista;
}

void BM_Duplicats(benchmark::State& state) {
    Model* m = model(2000);
    auto llista = multiples(&m->cicles, &m->calendaris, int(state.range(0)));
    qsizetype trobats = 0;
    for (auto _ : state) trobats = llista->Duplicats().size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["duplicates"] = double(trobats);
}

void BM_Desmuntar(benchmark::State& state) {
    Model* m = model(2000);
    for (auto _ : state) {
        state.PauseTiming();
        auto llista = multiples(&m->cicles, &m->calendaris, int(state.range(0)));
        llista->RecarregarMultiple(0);
        state.ResumeTiming();
        llista.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    if (!torns.preparar(carpeta.path())) {
        std::fprintf(stderr, "cannot prepare the shift list\n");
        return 1;
    }
    const int mes = 31, any = 365;
    auto registrar = [](const char* nom, void (*f)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(nom, f)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    for (int agents : {2000, 10000})
        for (int dies : {mes, any}) {
            registrar("TornsAgentDies", BM_TornsAgentDies)->Args({agents, dies, 0})->MinTime(1.0);
            // The pieces are far slower: a sample of agents gives their rate.
            registrar("TornsAgentDiesPeces", BM_TornsAgentDiesPeces)->Args({agents, dies, 200})->Iterations(1);
        }
    registrar("DuplicatsArrencada", BM_Duplicats)->Arg(100000)->Arg(1000000)->Iterations(3);
    registrar("DesmuntarModel", BM_Desmuntar)->Arg(100000)->Arg(1000000)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    models.clear();
    torns.tancar();
    return 0;
}
