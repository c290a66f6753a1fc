// Record list window, offscreen, over 100,000 records of one module
// (SQLite from the shipped script): the time from the search statement's
// return (its first row read) to the first page painted, and, as counters,
// the whole feed of the rows as the events flow and the longest event-loop
// turn meanwhile. The first run in this process is measured apart (cold).
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "common/ConnexioBD.h"
#include "controls/Botons.h"
#include "data/Context.h"
#include "data/MemoriaTaules.h"
#include "support/BaseProva.h"
#include "support/UiRegistrada.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Rellotge = std::chrono::steady_clock;
constexpr int Registres = 100000;
constexpr int Modul = 3014;

// The plain panel, noting when the statement's first row comes.
class PanelBanc : public TRecercaReg {
public:
    using TRecercaReg::TRecercaReg;
    // Takes the time before handing the row to the base class, so the work of filling that first
    // row counts in the measured interval. Later rows leave the stamp alone until primeraPagina
    // resets it.
    void OmplirColumnesItem(const TResultat& fila) override {
        if (!primera) primera = Rellotge::now();
        TRecercaReg::OmplirColumnesItem(fila);
    }
    std::optional<Rellotge::time_point> primera;
};

// Members are destroyed in reverse order, so the connection held by marc goes before the test
// database it was opened on. marc receives the address of ui, so the struct is kept in one place
// on the heap.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    testdb::UiRegistrada ui{1};
};

std::unique_ptr<Base> preparar() {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(BD_SQLITE);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    QSqlDatabase bd = b->marc.connexio->bd();
    // A single transaction for the 100,000 inserts; the statement is prepared once and only its
    // values change.
    bd.transaction();
    QSqlQuery q(bd);
    q.prepare("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,RegPare) "
              "VALUES (?,?,0,?,2026,'A',?,'20260101000000','20260101000000','D',0)");
    for (int i = 0; i < Registres; ++i) {
        // Row i has id 9500000 + i and number i + 1, so the rows run from 9500000, "Registre 1",
        // to 9599999, "Registre 100000".
        q.addBindValue(9500000 + i);
        q.addBindValue(Modul);
        q.addBindValue(i + 1);
        q.addBindValue(QStringLiteral("Registre %1").arg(i + 1));
        if (!q.exec()) return nullptr;
    }
    bd.commit();
    // The tables are loaded only after the commit, and a failed load makes the whole preparation
    // return null.
    TMemoriaTaules carregador(b->marc);
    carregador.start();
    if (!carregador.Esperar()) return nullptr;
    b->marc.posarUi(&b->ui);
    return b;
}

std::unique_ptr<Base> base;

void primeraPagina(benchmark::State& state) {
    if (!base) {
        state.SkipWithError("no database");
        return;
    }
    instalarMarc(&base->marc);
    PanelBanc* panel = nullptr;
    // Puts PanelBanc in place of the panel registered under this name. The lambda holds a
    // reference to the local panel, so the registration has to be removed before this function
    // returns.
    RegistrarClassePanel(QStringLiteral("TRecercaReg"), [&panel](TRegistre* f, QWidget* amfitrio) {
        return panel = new PanelBanc(f, amfitrio);
    });
    double maxTorn = 0, totalOmplir = 0;
    int files = 0;
    for (auto _ : state) {
        TObrirRegistre o;
        o.tipusLlista = Modul;
        o.mode = 1;
        o.ordreRecerca = 1;  // criteria shown, no search yet
        // Each run opens a window of its own, destroyed at the end of the iteration. The factory
        // above must have set panel by the time its stamp is reset below.
        std::unique_ptr<TRegistre> r(TRegistre::CrearRegistre(o));
        r->resize(900, 600);
        r->show();
        // Lets the opening and first painting of the window finish, so they do not fall into the
        // search being measured.
        QCoreApplication::processEvents();
        panel->primera.reset();
        r->BotoCercarClick(r->BotoCercar);
        // repaint paints at once instead of queueing an update, so the time taken next really lies
        // after the first page is drawn.
        r->Arbre->viewport()->repaint();
        const auto pintat = Rellotge::now();
        // The duration is in seconds, the unit SetIterationTime expects; it is 0 when no row
        // arrived.
        const double ms = panel->primera ? std::chrono::duration<double>(pintat - *panel->primera).count() : 0;
        state.SetIterationTime(ms);
        const auto inici = Rellotge::now();
        // Rows go on arriving through the event loop after the first page. Each pass is one turn;
        // maxTorn keeps the longest over all iterations, while the feed time and row count are
        // those of the last one.
        while (panel->Omplint()) {
            const auto t = Rellotge::now();
            QCoreApplication::processEvents();
            maxTorn = std::max(maxTorn, std::chrono::duration<double, std::milli>(Rellotge::now() - t).count());
        }
        totalOmplir = std::chrono::duration<double, std::milli>(Rellotge::now() - inici).count();
        files = r->Arbre->NombreFiles();
        r->close();
    }
    TreureClassePanel(QStringLiteral("TRecercaReg"));
    state.counters["rows"] = files;
    state.counters["feed_ms"] = totalOmplir;
    state.counters["max_turn_ms"] = maxTorn;
    state.counters["goal_first_page_ms"] = 100;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    base = preparar();
    // Registered before the warm one and limited to one iteration, so the first search of the
    // process is timed alone.
    benchmark::RegisterBenchmark("RecordList/FirstPage/100000/cold", primeraPagina)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecordList/FirstPage/100000/warm", primeraPagina)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Frees the database and its connection while the QApplication still exists.
    base.reset();
    return 0;
}
