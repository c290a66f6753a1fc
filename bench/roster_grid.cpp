// The roster grid on a large roster, offscreen: a generated model held in
// memory (ModelGenerat.h) over 10,000 agents and a year, its staffing cache
// filled first (not measured); then the grid's rebuild (OmplirGraella's work:
// days, rows, the name column sized from the names, the cell sizes) with the
// first paint of the whole grid, the data() calls of one visible page, a
// scroll page by page painting the viewport, select-all read into a selection,
// and sorting by a day column. A 2,000-agent month is measured from an empty
// cache: fill, build and first paint.
//
// Paints go into one image made beforehand and used again (as the screen's
// backing store is), so a figure holds no allocation of a new picture; a
// scroll frame paints the viewport into its place in the same image, as the
// window's frames go to the backing store its first paint filled. The
// goals are printed beside the figures: build and first paint within
// goal_ms (100), and each frame of a scroll, the first included, within
// frame_goal_ms (16).
//
// Each case runs in a fresh process (started without --benchmark_filter the
// program starts itself once per case) and once: the time printed is the
// first, cold run; warm_ms is a second run of the same work.
#include "MemoriaPic.h"
#include "ModelGenerat.h"
#include "ProcesPerCas.h"
#include "roster/Agents.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaSeleccio.h"
#include "views/DimensionsGraella.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Rellotge = std::chrono::steady_clock;
double ms(Rellotge::time_point t0) { return std::chrono::duration<double, std::milli>(Rellotge::now() - t0).count(); }

banc::TornsBanc torns;
const int PrimerDia = banc::dia(2026, 1, 1);

using banc::llista;

// A roster of generated agents with their codes and names, the cache and
// the grid (1600 x 900) over them.
struct Graella {
    std::unique_ptr<banc::Model> model;
    std::unique_ptr<banc::TModelMemoria> memoria;
    TLisAgents agents{nullptr, nullptr};
    std::unique_ptr<TQuaEfectius> cache;
    std::unique_ptr<TModelGraella> graella;
    TGraellaQuadrant vista;
    QList<int> ids, dies;
    // Where the paints go, made once.
    QImage imatge;

    Graella(int nombre, int nombreDies, bool omplir) {
        model = banc::generar(torns.torns.get(), nombre);
        memoria = std::make_unique<banc::TModelMemoria>(model.get(), torns.torns.get());
        for (int a = 1; a <= nombre; ++a) {
            auto agent = std::make_unique<TAgent>(nullptr);
            agent->AgeId = a;
            agent->AgeCod = QStringLiteral("A%1").arg(a, 5, 10, QLatin1Char('0'));
            agent->nomPersona = QStringLiteral("Cognom%1 Segon, Nom%2").arg(a % 977).arg(a % 131);
            agents.Afegir(std::move(agent));
        }
        ids = llista(1, nombre);
        dies = llista(PrimerDia, nombreDies);
        cache = std::make_unique<TQuaEfectius>(memoria.get());
        if (omplir) cache->Calcular(ids, dies);
        graella = std::make_unique<TModelGraella>(cache.get(), torns.torns.get(), &agents);
        vista.resize(1600, 900);
        vista.PosarModel(graella.get());
        vista.show();
        imatge = QImage(vista.size(), QImage::Format_ARGB32_Premultiplied);
    }

    // The whole grid (headers and fixed columns too), and its viewport alone
    // in its place.
    void pintar() { vista.render(&imatge); }
    void pintarVista() { vista.viewport()->render(&imatge, vista.viewport()->mapTo(&vista, QPoint(0, 0))); }

    // The grid's rebuild as the window does it, and the first paint.
    void construir() {
        graella->Omplir(dies, ids, TCriterisFiles{});
        const QFontMetrics fm(vista.font());
        const auto mesura = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
        vista.PosarAmpleColumna(ColGraella::PosCodi, graella->AmpleMaxim(ColGraella::PosCodi, mesura) + 10);
        vista.PosarAmpleColumna(ColGraella::PosNom, graella->AmpleMaxim(ColGraella::PosNom, mesura) + 10);
        vista.PosarAmpleColumna(ColGraella::PosCarrec, 0);
        vista.PosarAmpleColumna(ColGraella::PosGrup, 0);
        vista.PosarAmpleColumna(ColGraella::PosNumero, 40);
        vista.AplicarDimensions(CalcularDimensions(0, vista.width(), vista.height(), vista.AmpleFixes(),
                                                   vista.horizontalHeader()->height(), graella->NombreDies(),
                                                   graella->rowCount()));
        pintar();
    }
};

struct Cas {
    const char* nom;
    void (*f)(benchmark::State&, Graella&);
    int agents, dies;
    bool omplir;
};

void BM_ConstruirIPintar(benchmark::State& state, Graella& g) {
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        g.construir();
        state.SetIterationTime(ms(t0) / 1000);
    }
    const auto t0 = Rellotge::now();
    g.construir();
    state.counters["warm_ms"] = ms(t0);
    state.counters["rows"] = g.graella->rowCount();
    state.counters["goal_ms"] = 100;
}

// The 2,000-agent month: the cache is empty; fill, build and paint.
void BM_OmplirConstruirIPintar(benchmark::State& state, Graella& g) {
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        g.cache->Calcular(g.ids, g.dies);
        g.construir();
        state.SetIterationTime(ms(t0) / 1000);
    }
    g.cache->Esborrar(0);
    const auto t0 = Rellotge::now();
    g.cache->Calcular(g.ids, g.dies);
    g.construir();
    state.counters["warm_ms"] = ms(t0);
    state.counters["goal_ms"] = 100;
}

// What painting one visible page asks of the model: each cell's text and the
// day record of each day cell, after scrolling one page down.
void BM_DadesPagina(benchmark::State& state, Graella& g) {
    g.construir();
    const auto pagina = [&g] {
        g.vista.verticalScrollBar()->setValue(g.vista.verticalScrollBar()->value() + g.vista.viewport()->height());
        const int f0 = g.vista.rowAt(0), f1 = g.vista.rowAt(g.vista.viewport()->height() - 1);
        const int c0 = g.vista.columnAt(0), c1 = g.vista.columnAt(g.vista.viewport()->width() - 1);
        qint64 n = 0;
        for (int f = f0; f <= f1; ++f)
            for (int c = c0; c <= c1; ++c) {
                const QModelIndex i = g.graella->index(f, c);
                benchmark::DoNotOptimize(g.graella->data(i));
                benchmark::DoNotOptimize(g.graella->data(i, Qt::TextAlignmentRole));
                benchmark::DoNotOptimize(g.graella->DiaCella(f, c));
                ++n;
            }
        return n;
    };
    qint64 cells = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        cells = pagina();
        state.SetIterationTime(ms(t0) / 1000);
    }
    const auto t0 = Rellotge::now();
    pagina();
    state.counters["warm_ms"] = ms(t0);
    state.counters["cells"] = double(cells);
}

// A scroll page by page: each frame is a page down and the paint of the
// viewport. The time printed is the first frame; frame_ms_max the slowest of
// the first 30 frames (the first included); warm_ms a frame after those.
void BM_PintarDesplacat(benchmark::State& state, Graella& g) {
    g.construir();
    const auto fotograma = [&g] {
        const auto t0 = Rellotge::now();
        g.vista.verticalScrollBar()->setValue(g.vista.verticalScrollBar()->value() + g.vista.viewport()->height());
        g.pintarVista();
        return ms(t0);
    };
    double pitjor = 0;
    for (auto _ : state) {
        const double primer = fotograma();
        state.SetIterationTime(primer / 1000);
        pitjor = primer;
    }
    for (int i = 1; i < 30; ++i) pitjor = std::max(pitjor, fotograma());
    state.counters["warm_ms"] = fotograma();
    state.counters["frame_ms_max"] = pitjor;
    state.counters["frame_goal_ms"] = 16;
}

void BM_SeleccionarTot(benchmark::State& state, Graella& g) {
    g.construir();
    int agents = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        g.vista.selectAll();
        agents = SeleccioDeRangs(*g.graella, g.vista.selectionModel()->selection())->NumAgents();
        state.SetIterationTime(ms(t0) / 1000);
    }
    g.vista.clearSelection();
    const auto t0 = Rellotge::now();
    g.vista.selectAll();
    SeleccioDeRangs(*g.graella, g.vista.selectionModel()->selection());
    state.counters["warm_ms"] = ms(t0);
    state.counters["agents"] = agents;
}

void BM_OrdenarPerDia(benchmark::State& state, Graella& g) {
    g.construir();
    const int columna = ColGraella::Fixes + 40;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        g.graella->sort(columna, Qt::AscendingOrder);
        state.SetIterationTime(ms(t0) / 1000);
    }
    const auto t0 = Rellotge::now();
    g.graella->sort(columna, Qt::DescendingOrder);
    state.counters["warm_ms"] = ms(t0);
}

const Cas casos[] = {
    {"ConstruirIPintar", BM_ConstruirIPintar, 10000, 365, true},
    {"DadesPagina", BM_DadesPagina, 10000, 365, true},
    {"PintarDesplacat", BM_PintarDesplacat, 10000, 365, true},
    {"SeleccionarTot", BM_SeleccionarTot, 10000, 365, true},
    {"OrdenarPerDia", BM_OrdenarPerDia, 10000, 365, true},
    {"OmplirConstruirIPintar", BM_OmplirConstruirIPintar, 2000, 31, false},
};

std::string nom(const Cas& c) {
    return std::string(c.nom) + "/agents:" + std::to_string(c.agents) + "/days:" + std::to_string(c.dies);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<std::string> noms;
    for (const Cas& c : casos) noms.push_back(nom(c));
    if (const std::optional<int> resultat = banc::UnProcesPerCas(argc, argv, noms)) return *resultat;
    QTemporaryDir carpeta;
    if (!torns.preparar(carpeta.path())) {
        std::fprintf(stderr, "cannot prepare the shift list\n");
        return 1;
    }
    std::unique_ptr<Graella> graella;
    for (const Cas& c : casos)
        benchmark::RegisterBenchmark(nom(c).c_str(),
                                     [&c, &graella](benchmark::State& state) {
                                         graella = std::make_unique<Graella>(c.agents, c.dies, c.omplir);
                                         c.f(state, *graella);
                                         state.counters["peak_rss_MB"] = banc::PicResidentMB();
                                         graella.reset();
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
