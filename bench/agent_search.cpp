// The agents list's search over 100,000 agents, each linked to a person:
// a code word, a person-name word, a modified-since row and the person link
// join, typed in the agents list's own panel and run by its search: the
// statement written, run and every row made an item. On SQLite and, when
// the MORV_TEST_MYSQL_* variables name a server, on MariaDB. The first run
// in this process is measured apart (cold).
#include "DuesBases.h"
#include "browser/RecercaAgentsProva.h"
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "support/BaseProva.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Agents = 100000;
// The reference date of the data: 13 May 2026.
const TDateTime Referencia = DataHora(QDate(2026, 5, 13));

struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    instalarMarc(&b->marc);
    if (!recercaagents::CarregarMetadades(b->marc)) return nullptr;
    if (!recercaagents::CrearAgents(*b->marc.connexio, Agents, Referencia)) return nullptr;
    return b;
}

std::unique_ptr<Base> sqlite, mariadb;

// The search with a modified-since row of so many days back.
void cercar(benchmark::State& state, Base* b, int dies) {
    if (!b) {
        state.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    recercaagents::PanelAgents panel;
    // Agents A0010xx modified in the last 30 (or 365) days whose person is
    // called Cognom4x: the ten agents A001017 to A001026.
    if (!panel.PosarCriteris(QStringLiteral("a0010"), QStringLiteral("cognom4"), Referencia - dies)) {
        state.SkipWithError("no modified-since row");
        return;
    }
    int files = 0, fallats = 0;
    for (auto _ : state) {
        files = panel.Cercar();
        if (files < 0) ++fallats;
    }
    state.counters["rows"] = files;
    if (files != 10) ++fallats;
    state.counters["goal_ms"] = 200;
    if (fallats) state.SkipWithError("the statement failed");
}

// A month back: 3% of the agents are in the period; a year back: 36%.
void cercarMes(benchmark::State& state, Base* b) { cercar(state, b, 30); }
void cercarAny(benchmark::State& state, Base* b) { cercar(state, b, 365); }

void registrar(const char* nom, Base* b) {
    banc::RegistrarFredICalent<Base>(nom, b, {{"CercaAgents100000", cercarMes, 5}, {"CercaAgents100000Any", cercarAny, 5}});
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
