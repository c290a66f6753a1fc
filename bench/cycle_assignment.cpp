// The cycle assignment page over the shipped database with 10,000 more
// agents: filling the agents tree, adding 2,000 checked agents as targets in
// one pass, and the preview (100 agents over 366 days; one displacement
// step: refresh and viewport paint; the same with the end on 31/12/2099;
// the end moved to 31/12/2099).
// Each case's first run in this process is measured apart (cold). Goals
// are printed as each case's label.
#include "common/ConnexioBD.h"
#include "controls/Arbres.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgentCicle01.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "support/BaseProva.h"
#include "DuesBases.h"
#include "MarcFitxes.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTreeWidgetItem>
#include <benchmark/benchmark.h>

namespace {

// Marcats and FilesPrevisio have to stay at or below the number of agents in the tree: marcar
// stops at its last item, so a larger value would quietly measure fewer rows.
constexpr int Agents = 10000, Marcats = 2000, FilesPrevisio = 100;

// One prepared database with the page open on it, shared by all its cases. The destructor drops
// the page first and then empties the roster model, while the context and the database are still
// there; the members then go in reverse order, so base must stay declared first.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    TContextQuadrant quadrant;
    std::unique_ptr<TRegAgentCicle01> pagina;
    int rotacio = 0;
    ~Base() {
        pagina.reset();
        quadrant.Buidar();
    }
};

// Gives nullptr when the database, the context or the roster model cannot be had; the cases then
// skip themselves through preparada.
std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    if (!banc::PrepararMarcFitxes(b->marc, *b->base, 1)) return nullptr;
    QSqlQuery q(b->marc.connexio->bd());
    // One transaction holds the 20,000 inserts; without it SQLite would commit each one on its
    // own, which is far slower.
    b->marc.connexio->bd().transaction();
    for (int i = 0; i < Agents; ++i) {
        // The same id links the two rows of an agent and makes its name and code distinct: i = 5
        // gives id 9300005, name and code B9300005 and order 5.
        const int id = 9300000 + i;
        q.exec(QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (%1, 3028, 'A', 'B%1')").arg(id));
        q.exec(QStringLiteral("INSERT INTO detage (AgeId, AgeCod, AgeOrd) VALUES (%1, 'B%1', %2)").arg(id).arg(i));
    }
    b->marc.connexio->bd().commit();
    // The rotation is found by its name because its id belongs to the database. With no such row
    // rotacio stays 0, which preparada refuses.
    q.exec(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'"));
    b->rotacio = q.next() ? q.value(0).toInt() : 0;
    instalarMarc(&b->marc);
    // Loaded only after the commit, so that the added agents are already in the tables the roster
    // model reads.
    if (!b->quadrant.Carregar(b->marc, DataHora(QDate(2026, 3, 2)))) return nullptr;
    instalarQuadrant(&b->quadrant);
    b->pagina = std::make_unique<TRegAgentCicle01>();
    b->pagina->FormCreate();
    b->pagina->resize(1200, 800);
    b->pagina->CarregarRegistre();
    return b;
}

// Called first by every case. The installed context and roster are shared by the whole process,
// and preparing a second database replaces them, so each case puts back those of its own Base
// before it touches the page.
bool preparada(benchmark::State& estat, Base* b) {
    if (!b || !b->pagina || b->rotacio <= 0) {
        estat.SkipWithError("no database");
        return false;
    }
    instalarMarc(&b->marc);
    instalarQuadrant(&b->quadrant);
    return true;
}

// The page with the rotation chosen (a cycle action) and the dates given.
void triar(Base* b, TDateTime inici, TDateTime fi) {
    // The selection handlers are called here after each index is set, and the grid is refreshed
    // last, so a case starts with the choice already applied. It adds no rows: that is left to
    // AfegirMarcats.
    TRegAgentCicle01* p = b->pagina.get();
    p->ComboAccio->setCurrentIndex(indexPerAlt(p->ComboAccio, QStringLiteral("CTO")));
    p->ComboAccioSelect();
    p->ComboRot->setCurrentIndex(p->ComboRot->findData(b->rotacio));
    p->ComboRotSelect();
    p->DataInici->setValor(inici);
    p->DataFi->setFormat(QString());
    p->DataFi->setValor(fi);
    p->FerRefrescGraella();
}

// Marks every preview row and has the page remove the marked ones. The page outlives each case, so
// rows from an earlier one would otherwise swell the next.
void treureFiles(TRegAgentCicle01* p) {
    for (int i = 0; i < p->Previsio()->NombreFiles(); ++i) p->Previsio()->PosarMarcat(i, true);
    p->TreureMarcats();
}

// Checks the first n agents in tree order, or all of them when the tree has fewer.
void marcar(TRegAgentCicle01* p, int n) {
    for (int i = 0; i < n && i < p->ArbreAge->topLevelItemCount(); ++i)
        p->ArbreAge->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void arbre(benchmark::State& estat, Base* b) {
    if (!preparada(estat, b)) return;
    for (auto _ : estat) b->pagina->OmplirArbreAgents();
    estat.counters["agents"] = b->pagina->ArbreAge->topLevelItemCount();
    estat.SetLabel("goal < 100 ms");
}

void afegir(benchmark::State& estat, Base* b) {
    if (!preparada(estat, b)) return;
    TRegAgentCicle01* p = b->pagina.get();
    // The choice is made once, outside the loop: 2 to 31 March 2026, 30 days with both ends.
    triar(b, DataHora(QDate(2026, 3, 2)), DataHora(QDate(2026, 3, 31)));
    for (auto _ : estat) {
        // Emptying the preview and checking the agents again stay out of the time. Without the
        // emptying, a second pass would meet the 2,000 agents of the first still in the preview.
        estat.PauseTiming();
        treureFiles(p);
        marcar(p, Marcats);
        estat.ResumeTiming();
        p->AfegirMarcats();
    }
    estat.counters["rows"] = p->Previsio()->NombreFiles();
    estat.SetLabel("goal < 100 ms");
}

// One displacement step: the refresh, then the grid's viewport painted.
void pas(benchmark::State& estat, Base* b, TDateTime fi, const char* objectiu) {
    if (!preparada(estat, b)) return;
    TRegAgentCicle01* p = b->pagina.get();
    treureFiles(p);
    marcar(p, FilesPrevisio);
    triar(b, DataHora(QDate(2028, 1, 1)), fi);
    p->AfegirMarcats();
    p->FerRefrescGraella();
    // The image is made once at the viewport's size, so its allocation is not part of a step.
    QWidget* vista = p->Graella->viewport();
    QImage imatge(vista->size(), QImage::Format_ARGB32_Premultiplied);
    int d = 0;
    for (auto _ : estat) {
        // The displacement runs 1, 2, ... 8, 0, 1, so within a run each step differs from the one
        // before and the refresh has a real change to show.
        d = (d + 1) % 9;
        p->EditDespl->setText(QString::number(d));
        p->ComboUniSelect();
        p->FerRefrescGraella();
        // render paints at once into the image. A plain update would only queue a paint event, and
        // no event loop runs here to deliver it.
        QPainter pintor(&imatge);
        vista->render(&pintor);
    }
    estat.counters["rows"] = p->Previsio()->NombreFiles();
    estat.counters["days"] = double(p->Previsio()->Dies().size());
    estat.SetLabel(objectiu);
}

// 2028 is a leap year, so 1 January to 31 December gives the 366 days.
void pas366(benchmark::State& estat, Base* b) { pas(estat, b, DataHora(QDate(2028, 12, 31)), "goal < 16 ms"); }
void pas2099(benchmark::State& estat, Base* b) { pas(estat, b, DataHora(QDate(2099, 12, 31)), "goal < 30 ms"); }

// The end moved from 31/12/2028 to 31/12/2099 (26,298 day columns): the
// columns rebuilt and sized, then the viewport painted.
void fi2099(benchmark::State& estat, Base* b) {
    if (!preparada(estat, b)) return;
    TRegAgentCicle01* p = b->pagina.get();
    treureFiles(p);
    marcar(p, FilesPrevisio);
    triar(b, DataHora(QDate(2028, 1, 1)), DataHora(QDate(2028, 12, 31)));
    p->AfegirMarcats();
    QWidget* vista = p->Graella->viewport();
    QImage imatge(vista->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estat) {
        // The end goes back to 2028 untimed, so every measured pass grows from 366 days to 26,298;
        // otherwise only the first pass would move the date.
        estat.PauseTiming();
        p->DataFi->setValor(DataHora(QDate(2028, 12, 31)));
        p->FerRefrescGraella();
        estat.ResumeTiming();
        p->DataFi->setValor(DataHora(QDate(2099, 12, 31)));
        p->FerRefrescGraella();
        QPainter pintor(&imatge);
        vista->render(&pintor);
    }
    estat.counters["days"] = double(p->Previsio()->Dies().size());
    estat.SetLabel("goal < 30 ms");
}

// The cases of one database share its page, so those that need preview rows or dates set them up
// themselves and do not lean on the order of this list.
void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b,
                                     {{"ArbreAgents10000", arbre, 10},
                                      {"AfegirMarcats2000", afegir, 10},
                                      {"PasDesplacament100x366", pas366, 0},
                                      {"PasDesplacament100Fins2099", pas2099, 0},
                                      {"FiA2099", fi2099, 10}});
}

std::unique_ptr<Base> sqlite, mariadb;

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this has to come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int r = banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
    // The installed roster belongs to one of the Base objects; clearing the pointer keeps it from
    // naming a model that is gone.
    instalarQuadrant(nullptr);
    return r;
}
