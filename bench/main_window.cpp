// The main window's start after the welcome window on a 10,000-agent,
// 10,000-person SQLite database (the shipped database grown as in
// arrencada.cpp), offscreen, as the program starts it: the program's
// services, the main window's start-up with the loader behind the welcome
// window, show, the first activation opening the roster window.
//
// The welcome window is shown and closed by the benchmark: at once (the
// loader's rest then falls after it), or after a second (the loader has
// ended: what is left is the main window's own start). From its close:
// "built_ms" to the main window's start-up done, "first_paint_ms" to the
// main window's first complete paint, "roster_paint_ms" to the first paint
// with the roster window open; goal_ms (500) beside them.
//
// With MORV_BANC_PNG set, the window is saved to that file after the run.
//
// Each case runs in a fresh process (started without --benchmark_filter the
// program starts itself once per case), so the figures are a cold start.
#include "app/Aplicacio.h"
#include "app/Marc.h"
#include "app/Splash.h"

#include "BaseAgents.h"
#include "MemoriaPic.h"
#include "ProcesPerCas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Notes each paint of a widget of the main window.
class VigiaPintura : public QObject {
public:
    QWidget* finestra = nullptr;
    bool pintat = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && finestra && o->isWidgetType() && static_cast<QWidget*>(o)->window() == finestra)
            pintat = true;
        return false;
    }
};

// The program folder: its INI file and the grown database.
bool prepararCarpeta(const QString& carpeta) {
    if (!banc::ConstruirBase(carpeta, QStringLiteral("Morvalitren.db3"))) return false;
    {
        QStringList p{QStringLiteral("BASE=Morvalitren.db3"), QStringLiteral("CAMI=") + carpeta + "/"};
        TConnexioBD connexio(BD_SQLITE, &p);
        if (!banc::CrearAgents(connexio)) return false;
    }
    QFile ini(carpeta + QStringLiteral("/carvmorvalitren.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    ini.write("[Config]\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n");
    return true;
}

void BM_FinestraPrincipal(benchmark::State& state, int esperaBenvingudaMs) {
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || !prepararCarpeta(carpeta.path())) {
        state.SkipWithError("the database could not be built");
        return;
    }
    InstalarServeisPrograma();
    for (auto _ : state) {
        QElapsedTimer t;
        VigiaPintura vigia;
        bool vistaOberta = false;
        TOpcionsMarc o;
        o.carpetaPrograma = carpeta.path();
        o.nomFitxer = QStringLiteral("Morvalitren");
        o.benvinguda = [&](TMarc& marc) {
            TSplash benvinguda(marc.Idioma(), QString(), &marc);
            benvinguda.show();
            QElapsedTimer llegint;
            llegint.start();
            do QApplication::processEvents();
            while (llegint.elapsed() < esperaBenvingudaMs);
            benvinguda.close();
            t.start();
        };
        o.vistaInicial = [&](TMarc& marc) {
            VistaInicialPrograma(marc);
            vistaOberta = true;
            vigia.pintat = false;
        };
        auto marc = std::make_unique<TMarc>(o);
        if (!marc->Iniciat()) {
            state.SkipWithError("the main window did not start");
            return;
        }
        state.counters["built_ms"] = t.nsecsElapsed() / 1e6;
        vigia.finestra = marc.get();
        qApp->installEventFilter(&vigia);
        marc->show();
        double primera = 0, ambVista = 0;
        while ((primera == 0 || ambVista == 0) && t.elapsed() < 20000) {
            QApplication::processEvents();
            if (!vigia.pintat) continue;
            if (primera == 0) primera = t.nsecsElapsed() / 1e6;
            if (vistaOberta && ambVista == 0) ambVista = t.nsecsElapsed() / 1e6;
        }
        qApp->removeEventFilter(&vigia);
        state.SetIterationTime(primera / 1e3);
        state.counters["first_paint_ms"] = primera;
        state.counters["roster_paint_ms"] = ambVista;
        state.counters["goal_ms"] = 500;
        state.counters["peak_rss_MB"] = banc::PicResidentMB();
        if (ambVista == 0) state.SkipWithError("the roster window was not painted");
        if (!qEnvironmentVariableIsEmpty("MORV_BANC_PNG")) marc->grab().save(qEnvironmentVariable("MORV_BANC_PNG"));
        marc->close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto cas = [](int esperaMs) {
        return [esperaMs](benchmark::State& s) { BM_FinestraPrincipal(s, esperaMs); };
    };
    return banc::ExecutarCasosUnCop(argc, argv,
                                    {{"BM_FinestraPrincipal/benvinguda_1s", cas(1000)},
                                     {"BM_FinestraPrincipal/benvinguda_tancada", cas(0)}});
}
