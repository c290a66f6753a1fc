// The agent roster page's year view over the shipped database and its sample
// roster: the roster model changed (so the agent's days are dropped and
// computed again), the year moved by one, the twelve months built, the 365
// or 366 days computed and the grid painted, as the year buttons do. On SQLite
// and, when the MORV_TEST_MYSQL_* variables name a server, on MariaDB. The
// first run in this process is measured apart (cold); the goal is printed as
// "goal_ms" beside each figure.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "controls/Edicions.h"
#include "pages/RegAgent04.h"
#include "records/ChildForm.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "support/BaseProva.h"
#include "DuesBases.h"
#include "MarcFitxes.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QSqlQuery>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr double ObjectiuMs = 50;

struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    TContextQuadrant quadrant;
    QTabWidget pagines;
    TRegAgent04* pagina = nullptr;
    ~Base() {
        delete pagina;
        quadrant.Buidar();
    }
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    if (!banc::PrepararMarcFitxes(b->marc, *b->base)) return nullptr;
    QSqlQuery q(b->marc.connexio->bd());
    q.exec(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int agent = q.next() ? q.value(0).toInt() : 0;
    if (agent <= 0) return nullptr;
    instalarMarc(&b->marc);
    b->marc.dataHoraActual = DataHora(QDate(2026, 3, 10));
    if (!b->quadrant.Carregar(b->marc, DataHora(QDate(2026, 3, 2)))) return nullptr;
    instalarQuadrant(&b->quadrant);
    auto* e = new TDefElement;
    e->Modul = TRegAgent04::ModulAgents;
    e->RegId = agent;
    e->Mode = 0;
    Base* base = b.get();
    ObrirFormulariFill(
        [base](TFormSheet* full) {
            base->pagina = new TRegAgent04(full->Panel);
            return base->pagina;
        },
        &b->pagines, QStringLiteral("Quadrant"), e);
    b->pagina->FormCreate();
    b->pagines.resize(900, 700);
    b->pagines.show();
    b->pagina->CarregarRegistre();
    b->pagina->ActivarPagina();
    b->pagina->Llibre->setCurrentWidget(b->pagina->FullAny);
    if (b->pagina->VistaActual() != TVistaQuadrant::Any || !b->pagina->Memoria()) return nullptr;
    return b;
}

void anyRefrescatIPintat(benchmark::State& estat, Base* b) {
    if (!b) {
        estat.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    instalarQuadrant(&b->quadrant);
    TRegAgent04* p = b->pagina;
    for (auto _ : estat) {
        // Another change to the roster: the page computes the agent again,
        // on 2026 and 2027 by turns (the years the sample roster fills).
        b->quadrant.Grups()->MarcarCanvi();
        p->BotoAnyAny(p->EditAnyAny->text().toInt() >= 2027 ? -1 : 1);
        const QImage imatge = p->Graella->viewport()->grab().toImage();
        benchmark::DoNotOptimize(imatge.constBits());
    }
    estat.counters["goal_ms"] = ObjectiuMs;
    estat.counters["days"] = double(p->Model()->Forma().DiesMostrats().size());
}

void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b, {{"QuadrantAgentAnyRefrescatIPintat", anyRefrescatIPintat, 0}});
}

std::unique_ptr<Base> sqlite, mariadb;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
