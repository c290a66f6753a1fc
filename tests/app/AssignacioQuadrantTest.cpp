// The roster window's assignment frame in the program as it starts: the
// services the program installs before its main window, the main window on
// the shipped database, the roster window opened as the start view. The
// frame's calendar button is enabled and picks a calendar in the calendars'
// list.
#include "app/Aplicacio.h"
#include "Pantalles.h"
#include "ProgramaProva.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "browser/ServeisRegistre.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/GanxosQuadrant.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// The program's services for one test, taken down again at its end.
struct ServeisPrograma {
    ServeisPrograma() { InstalarServeisPrograma(); }
    ~ServeisPrograma() {
        InstalarLlistes(nullptr);
        TFQuaAssig::SelectorCalendari() = nullptr;
        ganxosQuadrant() = TGanxosQuadrant();
    }
};

class AssignacioQuadrant : public testing::TestWithParam<int> {};

TEST_P(AssignacioQuadrant, CalendarButtonPicksACalendar) {
    if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
    ProgramaProva p(GetParam());
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    p.preparar(GetParam() == BD_SQLITE ? "BDSQLite" : "BDZeos");
    int calendari = 0;
    {
        const auto c = p.connectar();
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec("SELECT CalId FROM detcal WHERE CalNom='Caps de setmana 2026-2027'") && q.next());
        calendari = q.value(0).toInt();
    }
    ASSERT_GT(calendari, 0);
    ServeisPrograma serveis;
    auto o = p.opcions();
    o.vistaInicial = VistaInicialPrograma;
    TMarc marc(o);
    ASSERT_TRUE(marc.Iniciat()) << p.ui.missatges.join('|').toStdString();
    marc.resize(1280, 860);
    marc.show();
    QApplication::processEvents();
    TEfectius2* quadrant = nullptr;
    for (int i = 0; i < 200 && !quadrant; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        quadrant = marc.findChild<TEfectius2*>();
    }
    ASSERT_NE(quadrant, nullptr);
    quadrant->SeleccionarVista(TEfectius2::VistaAssig);
    QApplication::processEvents();
    auto* frame = quadrant->findChild<TFQuaAssig*>();
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->CBCal, Qt::LeftButton, {}, frame->CBCal->rect().center());
    QApplication::processEvents();
    ASSERT_TRUE(frame->CBCal->isChecked());
    ASSERT_TRUE(frame->BotoCal->isVisible());
    EXPECT_TRUE(frame->BotoCal->isEnabled());
    DesarPantalla(*quadrant, QStringLiteral("quadrant_assignacio_calendari"));

    // The pick: the calendars' list, modal, as the user works it: search,
    // a double click on the calendar (it goes to the chosen side), accept.
    int llista = 0;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&t, &llista, calendari] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* r = qobject_cast<TRegistre*>(w);
            if (!r || !r->isVisible() || r != QApplication::activeModalWidget() || (r->Panel() && r->Panel()->Omplint()))
                continue;
            t.stop();
            llista = r->TipusLlista();
            QTest::mouseClick(r->BotoCercar, Qt::LeftButton, {}, r->BotoCercar->rect().center());
            for (int i = 0; i < 500 && r->Panel() && r->Panel()->Omplint(); ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            QApplication::processEvents();
            const TFila fila = r->Arbre->TrobarId(calendari);
            if (fila) {
                const QPoint punt = r->Arbre->visualRect(r->Arbre->model()->indexDe(fila)).center();
                QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
                QTest::mouseDClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
            }
            DesarPantalla(*r, QStringLiteral("quadrant_assignacio_tria_calendari"));
            QTest::mouseClick(r->BotoSeleccionar, Qt::LeftButton, {}, r->BotoSeleccionar->rect().center());
            return;
        }
    });
    t.start();
    QTest::mouseClick(frame->BotoCal, Qt::LeftButton, {}, frame->BotoCal->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(llista, 3034);
    EXPECT_EQ(ObjecteSeleccionat(frame->ComboCal), calendari);
    EXPECT_FALSE(frame->DataIni->isEnabled());
    DesarPantalla(*quadrant, QStringLiteral("quadrant_assignacio_calendari_triat"));
}

INSTANTIATE_TEST_SUITE_P(Bases, AssignacioQuadrant, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

}  // namespace
