// The analysis views of the roster window over a generated roster: 10,000
// agents over a year (the hours view: 10,000 agents and 288 five-minute
// slots). As in the window, the staffing cache is filled for the agents and
// days first ("fill_ms", not part of the view's time); the view then builds
// (the node tree, the columns, what it counts): that is the timed figure,
// against its goal ("goal_ms"). It then renders the tree's viewport page by
// page (down the rows, and across the day columns) and reports the slowest
// frame as "frame_ms_max" (the first paint of the shown view apart, as
// "first_paint_ms"). A second build of the same view on the same cache is
// "warm_ms". Rendering is offscreen.
//
// Each case runs in a fresh process (started without --benchmark_filter the
// program starts itself once per case), so the time printed is a cold build.
#include "MemoriaPic.h"
#include "ModelGenerat.h"
#include "ProcesPerCas.h"

#include "controls/Arbres.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "views/QuaHores.h"
#include "views/QuaResum.h"
#include "views/QuaTorns.h"
#include "views/QuaTotals2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int Agents = 10000;

// Every agent active; each works a weekly pattern of the eight shifts.
class ModelSetmanal final : public TModelQuadrant {
public:
    explicit ModelSetmanal(const TLlistaTorns* torns) : torns_(torns) {
        for (int i = 1; i <= Agents; ++i) agents_ << i;
    }
    const TLlistaTorns* Torns() const override { return torns_; }
    TDateTime DarrerCanvi() const override { return 1; }
    QList<int> AgentsActiusDates(TDateTime, TDateTime) override { return agents_; }
    QList<int> AgentsActiusDies(const QList<int>&) override { return agents_; }
    QList<int> DiesCalendari(int, TDateTime, TDateTime) override { return {}; }
    TDiesTorns TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int) override {
        TDiesTorns r(size_t(dies.size()));
        if (nomesBuits) return r;
        for (size_t i = 0; i < r.size(); ++i) {
            const int pas = (dies[qsizetype(i)] + agent) % 9;
            if (pas < 8) r[i] = {301 + pas};
        }
        return r;
    }

private:
    const TLlistaTorns* torns_;
    QList<int> agents_;
};

struct Entorn {
    QTemporaryDir carpeta;
    banc::TornsBanc torns;
    std::unique_ptr<ModelSetmanal> model;
    std::unique_ptr<TQuaEfectius> cache;
    std::unique_ptr<TQuaOpcDat> periode;
    std::unique_ptr<TQuaOpcions> opcions;
    TEntornVistes entorn;

    bool preparar() {
        if (!torns.preparar(carpeta.path())) return false;
        // Work slots and colours for the eight shifts.
        const int hores[8][2] = {{6, 14}, {14, 22}, {22, 6}, {8, 15}, {9, 17}, {7, 13}, {0, 0}, {12, 20}};
        const int colors[8] = {0x80FF80, 0x80FFFF, 0xFFA0A0, 0x40C0FF, 0xFF80FF, 0xC0C0C0, 0x8080FF, 0xFFFF80};
        for (int i = 0; i < 8; ++i) {
            TTorn* t = torns.torns->Torn(301 + i);
            const TDateTime ini = hores[i][0] / 24.0, fi = hores[i][1] / 24.0;
            t->horaris = {TInterval{ini, fi <= ini ? fi + 1 : fi}};
            t->TorCol = colors[i];
        }
        model = std::make_unique<ModelSetmanal>(torns.torns.get());
        cache = std::make_unique<TQuaEfectius>(model.get());
        const QStringList any{"DATINI=01/01/2026", "DATFIN=31/12/2026", "DATLIM=12"};
        periode = std::make_unique<TQuaOpcDat>(nullptr, &any, nullptr, banc::dia(2026, 3, 15));
        opcions = std::make_unique<TQuaOpcions>(periode.get(), nullptr, model.get());
        entorn.model = model.get();
        entorn.efectius = cache.get();
        entorn.opcions = opcions.get();
        entorn.referencia = banc::dia(2026, 3, 15);
        return true;
    }
};

// The slowest of the frames rendered at successive page positions, in ms;
// the first paint of the shown view (glyphs, row layout) apart.
double pitjorFotograma(TVirtualStringTree* arbre, double* primer) {
    QWidget* vp = arbre->viewport();
    QImage imatge(vp->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t0;
    t0.start();
    vp->render(&imatge);
    *primer = t0.nsecsElapsed() / 1e6;
    QScrollBar* v = arbre->verticalScrollBar();
    QScrollBar* h = arbre->horizontalScrollBar();
    double pitjor = 0;
    const auto fotograma = [&] {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        vp->render(&imatge);
        pitjor = std::max(pitjor, t.nsecsElapsed() / 1e6);

    };
    for (int i = 0, n = std::min(60, v->maximum() / std::max(1, v->pageStep()) + 1); i < n; ++i) {
        v->setValue(i * v->pageStep());
        fotograma();
    }
    for (int i = 0, n = std::min(60, h->maximum() / std::max(1, h->pageStep()) + 1); i < n; ++i) {
        h->setValue(i * h->pageStep());
        fotograma();
    }
    return pitjor;
}

template <typename Crear>
void mesurar(benchmark::State& state, Crear crear) {
    Entorn e;
    if (!e.preparar()) {
        state.SkipWithError("no shift list");
        return;
    }
    // The window's fill: the visible agents over the period's days.
    QElapsedTimer omplir;
    omplir.start();
    e.cache->Calcular(e.opcions->AgentsVisibles(*e.periode), e.periode->Dies());
    state.counters["fill_ms"] = omplir.nsecsElapsed() / 1e6;
    double fotograma = 0, primer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> vista = crear(e);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["build_ms"] = t.nsecsElapsed() / 1e6;
        vista->resize(1280, 800);
        vista->show();
        QApplication::processEvents();
        fotograma = pitjorFotograma(vista->findChild<TVirtualStringTree*>(QStringLiteral("VArbre")), &primer);
    }
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QWidget> otra = crear(e);
    state.counters["warm_ms"] = t.nsecsElapsed() / 1e6;
    state.counters["goal_ms"] = 300;
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
    state.counters["frame_ms_max"] = fotograma;
    state.counters["first_paint_ms"] = primer;
}

void BM_VistaTotals(benchmark::State& state) {
    mesurar(state, [](Entorn& e) {
        auto v = std::make_unique<TFQuaTotals2>(e.entorn, *e.periode, nullptr);
        v->Actualitzar(e.cache.get());
        return v;
    });
}

void BM_VistaResum(benchmark::State& state) {
    mesurar(state, [](Entorn& e) {
        const QStringList any{"DATINI=01/01/2026", "DATFIN=31/12/2026", "DATLIM=12"};
        auto v = std::make_unique<TFQuaResum>(e.entorn, &any, *e.periode);
        v->Actualitzar(e.cache.get());
        return v;
    });
}

void BM_VistaTorns(benchmark::State& state) {
    mesurar(state, [](Entorn& e) {
        const QStringList any{"DATINI=01/01/2026", "DATFIN=31/12/2026", "DATLIM=12"};
        auto v = std::make_unique<TFQuaTorns>(e.entorn, &any);
        v->Actualitzar(e.cache.get());
        return v;
    });
}

void BM_VistaHores(benchmark::State& state) {
    mesurar(state, [](Entorn& e) {
        const QStringList o{"DATHOR=02/03/2026", "INT1=5"};
        auto v = std::make_unique<TFQuaHores>(e.entorn, &o);
        v->Actualitzar(e.cache.get());
        return v;
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return banc::ExecutarCasosUnCop(argc, argv,
                                    {{"BM_VistaTotals", BM_VistaTotals},
                                     {"BM_VistaResum", BM_VistaResum},
                                     {"BM_VistaTorns", BM_VistaTorns},
                                     {"BM_VistaHores", BM_VistaHores}});
}
