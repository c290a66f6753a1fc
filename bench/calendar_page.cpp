// The calendar page's planner refresh: a weekday ticked on a new calendar
// that includes a listed calendar, the working calendar read again from the
// controls and the 42 days of the month shown marked; and the month change,
// which marks the days again. On SQLite and, when the MORV_TEST_MYSQL_*
// variables name a server, on MariaDB. The first run in this process is
// measured apart (cold).
#include "common/ConnexioBD.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "pages/RegCalendari01.h"
#include "records/ChildForm.h"
#include "roster/Calendari.h"
#include "roster/ContextQuadrant.h"
#include "support/BaseProva.h"
#include "DuesBases.h"
#include "MarcFitxes.h"

#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
    TContextQuadrant quadrant;
    QTabWidget pagines;
    TRegCalendari01* pagina = nullptr;
    ~Base() { quadrant.Buidar(); }
};

std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus,
                                                  QStringList{testdb::testsPath(QStringLiteral("pages/RotacioCalendari.nuc"))});
    if (!b->base->ok()) return nullptr;
    if (!banc::PrepararMarcFitxes(b->marc, *b->base)) return nullptr;
    instalarMarc(&b->marc);
    if (!b->quadrant.Carregar(b->marc, DataHora(QDate(2026, 3, 1)))) return nullptr;
    // A new calendar from 1 January 2026 on, including the listed "Festes".
    auto* e = new TDefElement;
    e->Modul = ModulCalendaris;
    e->Mode = 1;
    Base* base = b.get();
    ObrirFormulariFill(
        [base](TFormSheet* full) {
            base->pagina = new TRegCalendari01(full->Panel);
            return base->pagina;
        },
        &b->pagines, QStringLiteral("Calendari"), e);
    b->pagina->FormCreate();
    b->pagina->CarregarRegistre();
    auto* ini = b->pagina->findChild<TDateTimePicker*>(QStringLiteral("DataIni"));
    ini->setValor(DataHora(QDate(2026, 1, 1)));
    ini->setFormat(QStringLiteral("dd/MM/yyyy"));
    b->pagina->VinclesModificats(VincleCalendariInclos, {}, {9300021});
    b->pagina->findChild<TPlannerCalendar*>(QStringLiteral("FullMes"))->setCurrentPage(2026, 3);
    return b;
}

void diaSetmana(benchmark::State& estat, Base* b) {
    if (!b) {
        estat.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    auto* dies = b->pagina->findChild<TCheckListEdit*>(QStringLiteral("CLEDiesSet"));
    int i = 0;
    for (auto _ : estat) {
        dies->marcar(i % 7, !dies->marcat(i % 7));
        ++i;
        b->pagina->Refrescar();
    }
    benchmark::DoNotOptimize(b->pagina->Calendari());
}

void canviMes(benchmark::State& estat, Base* b) {
    if (!b) {
        estat.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    auto* planner = b->pagina->findChild<TPlannerCalendar*>(QStringLiteral("FullMes"));
    int mes = 0;
    for (auto _ : estat) {
        // The page's month-change handler marks the month shown.
        planner->setCurrentPage(2026, 1 + mes++ % 12);
    }
}

void registrar(const char* base, Base* b) {
    banc::RegistrarFredICalent<Base>(base, b, {{"RefrescCalendariDiaSetmana", diaSetmana, 0},
                                               {"RefrescCalendariCanviMes", canviMes, 0}});
}

std::unique_ptr<Base> sqlite, mariadb;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
