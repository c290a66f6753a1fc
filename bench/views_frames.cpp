// Refilling the roster frames' agent lists for many agents: the options
// frame's agent check-list (half of them checked) and the assignment
// frame's agent tree (checked ids kept, targets hidden), on the shipped
// database with 1,000 and 10,000 extra agents. The first refill of each
// size runs once in this fresh process (cold), then warm repeats.
#include "data/Context.h"
#include "data/MemoriaTaules.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/ServeiRegistres.h"
#include "support/BaseProva.h"
#include "views/ArbreAgentsAssig.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcions.h"
#include "views/LlistesMarcables.h"

#include "controls/Combos.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Each object is built on raw pointers to the ones above it, and members are destroyed from the
// last to the first, so the frames go before the models they show and the database goes last. A
// new member belongs after what it points to.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    std::unique_ptr<TServeiRegistres> servei;
    std::unique_ptr<TGrups> grups;
    std::unique_ptr<TQuaOpcDat> periode;
    std::unique_ptr<TQuaOpcions> opcions;
    std::unique_ptr<TFQuaOpcions> frameOpcions;
    std::unique_ptr<TFQuaAssig> frameAssig;
};

std::unique_ptr<Base> preparar(int agents) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(BD_SQLITE);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    {
        TMemoriaTaules carregador(b->marc);
        carregador.start();
        if (!carregador.Esperar()) return nullptr;
    }
    instalarMarc(&b->marc);
    // One transaction for up to 20,000 inserts: SQLite would otherwise commit each one on its own,
    // and preparing 10,000 agents would take far longer. A failed insert returns before the
    // commit.
    QSqlDatabase bd = b->marc.connexio->bd();
    bd.transaction();
    QSqlQuery reg(bd), age(bd);
    reg.prepare("INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (?, 3028, 'A', ?)");
    age.prepare("INSERT INTO detage (AgeId, AgeCod, AgeOrd) VALUES (?, ?, ?)");
    for (int i = 0; i < agents; ++i) {
        // Agent 42 gets id 2000042, code AG00042 and order 42, the same id in both tables.
        const int id = 2000000 + i;
        const QString codi = QStringLiteral("AG%1").arg(i, 5, 10, QLatin1Char('0'));
        reg.addBindValue(id);
        reg.addBindValue(codi);
        age.addBindValue(id);
        age.addBindValue(codi);
        age.addBindValue(i);
        if (!reg.exec() || !age.exec()) return nullptr;
    }
    bd.commit();
    b->servei = std::make_unique<TServeiRegistres>(nullptr, b->marc.connexio.get());
    b->grups = std::make_unique<TGrups>(2, QString(), DataHoraLocal(), b->marc.literals.get(), b->servei.get());
    b->periode = std::make_unique<TQuaOpcDat>(b->servei.get(), nullptr, b->grups->Calendaris(), DataHoraLocal());
    b->opcions = std::make_unique<TQuaOpcions>(b->periode.get(), nullptr, b->grups.get());
    return b;
}

std::map<int, std::unique_ptr<Base>> bases;

// Takes the ids at positions 0, 2, 4 and so on of the agents active in the period; of five ids it
// keeps three.
QList<int> meitat(const Base& b) {
    QList<int> ids = b.grups->AgentsActiusDates(b.periode->Primer(), b.periode->Darrer());
    QList<int> r;
    for (int i = 0; i < ids.size(); i += 2) r << ids[i];
    return r;
}

void LlistaAgentsOpcions(benchmark::State& state) {
    Base& b = *bases.at(int(state.range(0)));
    // The frame is made on the first call and kept in the Base, so building it stays out of the
    // timed loop and later runs refill a frame already in use.
    if (!b.frameOpcions) b.frameOpcions = std::make_unique<TFQuaOpcions>(nullptr, b.opcions.get(), b.grups.get());
    MarcarIds(b.frameOpcions->CLEPerFilAge, meitat(b));
    for (auto _ : state) {
        b.frameOpcions->OmplirAgents();
        benchmark::DoNotOptimize(b.frameOpcions->CLEPerFilAge->count());
    }
    state.counters["agents"] = b.frameOpcions->CLEPerFilAge->count();
    // Counted after the refills, so the figure shows how many checks are left once the list has
    // been filled again.
    state.counters["checked"] = IdsMarcats(b.frameOpcions->CLEPerFilAge).size();
}

void ArbreAgentsAssignacio(benchmark::State& state) {
    Base& b = *bases.at(int(state.range(0)));
    if (!b.frameAssig) {
        b.frameAssig = std::make_unique<TFQuaAssig>(nullptr, b.grups.get(), b.opcions.get());
        // This first fill is untimed and comes before the marks, so the agents are in the tree
        // when MarcarAgent looks for them.
        b.frameAssig->Actualitzar();
        for (int id : meitat(b)) b.frameAssig->MarcarAgent(id, true);
    }
    for (auto _ : state) {
        // A change of the roster model makes the next visit refill.
        b.grups->MarcarCanvi();
        b.frameAssig->Actualitzar();
    }
    state.counters["nodes"] = int(b.frameAssig->ModelAge->Nodes().size());
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication reads the variable when it is constructed, so the default has to be set before
    // that. A platform chosen by the caller stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int n : {1000, 10000}) {
        bases[n] = preparar(n);
        if (!bases[n]) {
            std::fprintf(stderr, "cannot prepare the database with %d agents\n", n);
            return 1;
        }
    }
    // Both sizes register their single cold runs before the warm ones, because registration order
    // is running order.
    for (int n : {1000, 10000}) {
        benchmark::RegisterBenchmark("LlistaAgentsOpcions/cold", LlistaAgentsOpcions)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ArbreAgentsAssignacio/cold", ArbreAgentsAssignacio)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    for (int n : {1000, 10000}) {
        benchmark::RegisterBenchmark("LlistaAgentsOpcions", LlistaAgentsOpcions)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ArbreAgentsAssignacio", ArbreAgentsAssignacio)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The frames are widgets and go first, while the application and the installed context still
    // exist. The context is then uninstalled before the map that owns it is emptied, so no pointer
    // to a destroyed context stays installed. Leaving the map to static destruction would free its
    // contents after the application object.
    for (auto& [n, b] : bases) {
        b->frameAssig.reset();
        b->frameOpcions.reset();
    }
    instalarMarc(nullptr);
    bases.clear();
    return 0;
}
