// The record list tree with 100,000 rows of four columns (text, date,
// number/base, integer), shown at 1000 x 700: a header click sorts it
// (off the interface thread, the order applied in one step) and the view
// pages down through it. A frame is one event the interface thread
// handles (the click, the applied order, each paint, each key): the
// slowest is printed beside the 16 ms budget, as wall time and as the
// thread's own processor time (wall time on a busy machine also counts the
// time the thread waited for a processor). The first run of each in this
// fresh process is cold, then warm repeats.
#include "browser/Arbre.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <time.h>

namespace {

double cpuFil() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times every event the interface thread handles (outermost only).
class AplicacioMesurada : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        if (nivell_++ > 0 || !mesurant) {
            const bool r = QApplication::notify(o, e);
            --nivell_;
            return r;
        }
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuFil();
        const bool r = QApplication::notify(o, e);
        pitjorMur = std::max(pitjorMur, t.nsecsElapsed() / 1e6);
        pitjorCpu = std::max(pitjorCpu, cpuFil() - cpu0);
        --nivell_;
        return r;
    }
    void iniciar() {
        mesurant = true;
        pitjorMur = pitjorCpu = 0;
    }
    bool mesurant = false;
    double pitjorMur = 0;
    double pitjorCpu = 0;

private:
    int nivell_ = 0;
};

AplicacioMesurada* app() { return static_cast<AplicacioMesurada*>(QCoreApplication::instance()); }

constexpr int Files = 100000;
std::unique_ptr<TArbreLlista> arbre;

TColumnaArbre columna(int tipus, const QString& titol, int ample) {
    TColumnaArbre c;
    c.ColSor = tipus;
    c.Titol = titol;
    c.Ample = ample;
    return c;
}

void preparar() {
    arbre = std::make_unique<TArbreLlista>();
    arbre->PosarColumnes({columna(1, "Nom", 260), columna(2, "Data", 110), columna(3, "Codi", 100),
                          columna(4, "Num", 80)});
    QList<TNouItem> items;
    items.reserve(Files);
    static const char* noms[] = {"Garcia", "garriga", "Agar", "Pons", "Àlvarez", "Soler", "Vidal", "Ortega"};
    for (int i = 0; i < Files; ++i) {
        TNouItem n;
        n.Id = 1000000 + i;
        const int k = int((quint64(i) * 2654435761u) % 1000003);
        n.Textos = {QStringLiteral("%1 %2").arg(QLatin1String(noms[k % 8])).arg(k % 9973),
                    QDate(2020, 1, 1).addDays(k % 2000).toString("dd/MM/yyyy"),
                    QStringLiteral("%1/%2").arg(k % 500).arg(2020 + k % 6), QString::number(k)};
        n.Linia = TObjectesLinia{n.Id, 0};
        items << n;
    }
    arbre->AfegirItems(items);
    arbre->resize(1000, 700);
    arbre->show();
    QCoreApplication::processEvents();
}

void imprimir(const char* nom, bool fred, double total, double mur, double cpu) {
    std::printf("%s (%s): %.1f ms in all; slowest frame %.1f ms wall, %.1f ms processor (budget 16 ms)%s\n", nom,
                fred ? "cold" : "warm", total, mur, cpu, cpu > 16 ? "  OVER" : "");
}

void OrdenacioCapcalera(benchmark::State& state) {
    static bool fred = true;
    static int seccio = 0;
    double pitjorMur = 0, pitjorCpu = 0;
    for (auto _ : state) {
        seccio = seccio % 4 + 1;  // each run another column (text, date, number/base, integer)
        QEventLoop bucle;
        QObject::connect(arbre.get(), &TArbreLlista::ordenat, &bucle, &QEventLoop::quit);
        QElapsedTimer total;
        total.start();
        app()->iniciar();
        // The header click, delivered as an event of the interface thread.
        QMetaObject::invokeMethod(
            arbre->header(), [] { emit arbre->header()->sectionClicked(seccio); }, Qt::QueuedConnection);
        bucle.exec();
        arbre->viewport()->update();
        QCoreApplication::processEvents();
        app()->mesurant = false;
        const double t = total.nsecsElapsed() / 1e6;
        state.SetIterationTime(t / 1000);
        pitjorMur = std::max(pitjorMur, app()->pitjorMur);
        pitjorCpu = std::max(pitjorCpu, app()->pitjorCpu);
        imprimir("header sort of 100,000 rows", fred, t, app()->pitjorMur, app()->pitjorCpu);
        fred = false;
    }
    state.counters["slowest_frame_ms"] = pitjorMur;
    state.counters["slowest_frame_cpu_ms"] = pitjorCpu;
}

void Paginacio(benchmark::State& state) {
    static bool fred = true;
    double pitjorMur = 0, pitjorCpu = 0;
    for (auto _ : state) {
        arbre->scrollToTop();
        arbre->setFocus();
        QElapsedTimer total;
        total.start();
        double mur = 0, cpu = 0;
        for (int i = 0; i < 200; ++i) {
            // One step: the key and the paint that shows its result.
            QElapsedTimer pas;
            pas.start();
            const double cpu0 = cpuFil();
            QKeyEvent tecla(QEvent::KeyPress, i % 50 == 49 ? Qt::Key_End : Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(arbre.get(), &tecla);
            arbre->viewport()->repaint();
            mur = std::max(mur, pas.nsecsElapsed() / 1e6);
            cpu = std::max(cpu, cpuFil() - cpu0);
            QCoreApplication::processEvents();
            if (i % 50 == 49) arbre->scrollToTop();
        }
        const double t = total.nsecsElapsed() / 1e6;
        state.SetIterationTime(t / 1000);
        pitjorMur = std::max(pitjorMur, mur);
        pitjorCpu = std::max(pitjorCpu, cpu);
        imprimir("200 page steps through 100,000 rows", fred, t, mur, cpu);
        fred = false;
    }
    state.counters["slowest_frame_ms"] = pitjorMur;
    state.counters["slowest_frame_cpu_ms"] = pitjorCpu;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacioMesurada aplicacio(argc, argv);
    preparar();
    benchmark::RegisterBenchmark("OrdenacioCapcalera/cold", OrdenacioCapcalera)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paginacio/cold", Paginacio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrdenacioCapcalera", OrdenacioCapcalera)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paginacio", Paginacio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    arbre.reset();
    return 0;
}
