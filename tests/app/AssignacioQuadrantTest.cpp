// The roster window's assignment frame in the program as it starts: the
// services the program installs before its main window, the main window on
// the shipped database, the roster window opened as the start view. The
// frame's calendar button is enabled and picks a calendar in the calendars'
// list; an assignment made on the grid, on the frame or on its card is named
// alike.
#include "app/Aplicacio.h"
#include "app/FinestraMdi.h"
#include "app/MenusMarc.h"
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "browser/Arbre.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "browser/ServeisRegistre.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "data/DefElement.h"
#include "pages/RegAgentCicle01.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/QuaEfectius.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/GanxosQuadrant.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The program on the shipped database of the test's kind: its folder, the
// services it installs before its main window, and the main window with the
// roster window it opens as its start view.
class AssignacioQuadrant : public EstacioProva {
protected:
    void TearDown() override { programa_.reset(); }
    // Starts the program: the roster window shown (nullptr when none opened).
    TEfectius2* arrencar() {
        auto o = p_->opcions();
        o.vistaInicial = VistaInicialPrograma;
        programa_.reset();
        programa_ = std::make_unique<ProgramaEnMarxa>(o, QSize(1280, 860));
        marc_ = programa_->marc.get();
        if (!marc_->Iniciat()) return nullptr;
        marc_->show();
        QApplication::processEvents();
        TEfectius2* quadrant = nullptr;
        for (int i = 0; i < 200 && !quadrant; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            quadrant = marc_->findChild<TEfectius2*>();
        }
        return quadrant;
    }
    std::string missatges() const { return p_->ui.missatges.join('|').toStdString(); }

    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
};

TEST_P(AssignacioQuadrant, CalendarButtonPicksACalendar) {
    int calendari = 0;
    {
        const auto c = p_->connectar();
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec("SELECT CalId FROM detcal WHERE CalNom='Caps de setmana 2026-2027'") && q.next());
        calendari = q.value(0).toInt();
    }
    ASSERT_GT(calendari, 0);
    TEfectius2* quadrant = arrencar();
    ASSERT_NE(quadrant, nullptr) << missatges();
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

// One assignment of the shift T ("Tarda") made each way a user makes one:
// a click on a roster cell in direct-assignment mode, the assignment tab,
// and the assignment card opened from its list and saved with its name left
// empty. Each is stored under the name of its rotation, the shift's own.
TEST_P(AssignacioQuadrant, GridFrameAndCardNameTheAssignmentAlike) {
    const auto c = p_->connectar();
    const auto valor = [&c](const QString& sql) {
        QSqlQuery q(c->bd());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    };
    const auto darrera = [&] { return valor("SELECT MAX(RegId) FROM reg WHERE RegStr=3219").toInt(); };
    const auto nom = [&](int id) { return valor(QString("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)); };
    const auto nomRotacio = [&](int id) {
        return valor(QString("SELECT r.RotNom FROM xno x JOIN detrot r ON r.RotId = x.XnoDst "
                             "WHERE x.XnoOri=%1 AND x.XnoXfi=3531 AND x.XnoEst=0").arg(id));
    };
    const int tarda = valor("SELECT TorId FROM dettor WHERE TorAlt='T'").toInt();
    const int rotacioTarda = valor("SELECT RotId FROM detrot WHERE RotNom='Tarda'").toInt();
    const int agentFrame = valor("SELECT AgeId FROM detage WHERE AgeCod='MLOPEZ'").toInt();
    const int agentFitxa = valor("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'").toInt();
    ASSERT_GT(tarda, 0);
    ASSERT_GT(rotacioTarda, 0);
    TEfectius2* vista = arrencar();
    ASSERT_NE(vista, nullptr) << missatges();

    // The grid: direct assignment on, T chosen, a click on a cell that does not hold T.
    auto* directa = vista->findChild<QCheckBox*>(QStringLiteral("CBEfeAsg"));
    ASSERT_NE(directa, nullptr);
    QTest::mouseClick(directa, Qt::LeftButton, {}, QPoint(6, directa->height() / 2));
    ASSERT_TRUE(directa->isChecked());
    auto* torns = vista->findChild<QComboBox*>(QStringLiteral("ComboEfeAsg"));
    const int iTarda = torns->findData(tarda);
    ASSERT_GE(iTarda, 0);
    torns->setCurrentIndex(iTarda);
    QMetaObject::invokeMethod(torns, "activated", Q_ARG(int, iTarda));
    TModelGraella* m = vista->ModelGraella();
    QModelIndex cella;
    for (int f = 0; f < m->rowCount() && !cella.isValid(); ++f) {
        const TClauEfe* k = m->Clau(f);
        if (!k || k->agent == agentFrame || k->agent == agentFitxa) continue;
        for (int col = ColGraella::Fixes; col < m->columnCount() && !cella.isValid(); ++col) {
            const int dia = m->DiaColumna(col);
            const TQuaEfeAgeDia* d = dia > 0 ? quadrant().Efectius()->Dia(k->agent, dia) : nullptr;
            if (d && !d->LlistaTorns().contains(tarda)) cella = m->index(f, col);
        }
    }
    ASSERT_TRUE(cella.isValid());
    TGraellaQuadrant* g = vista->Graella();
    static_cast<QAbstractItemView*>(g)->scrollTo(cella);
    QApplication::processEvents();
    const int abans = darrera();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cella).center());
    QApplication::processEvents();
    const int perGraella = darrera();
    ASSERT_GT(perGraella, abans) << missatges();
    DesarPantalla(*vista, QStringLiteral("quadrant_assignacio_directa_nom"));

    // The assignment tab: T for one agent.
    vista->SeleccionarVista(TEfectius2::VistaAssig);
    QApplication::processEvents();
    auto* frame = vista->findChild<TFQuaAssig*>();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Accio(), QStringLiteral("TOR"));
    for (int i = 0; i < frame->ComboDetAss->count(); ++i)
        if (IdObjecte(frame->ComboDetAss->objecte(i)) == tarda) {
            frame->ComboDetAss->setCurrentIndex(i);
            frame->TriarDetall(i);
        }
    frame->MarcarAgent(agentFrame, true);
    QTest::mouseClick(frame->BotoAfegir, Qt::LeftButton, {}, frame->BotoAfegir->rect().center());
    ASSERT_TRUE(frame->BotoAssig->isEnabled());
    QTest::mouseClick(frame->BotoAssig, Qt::LeftButton, {}, frame->BotoAssig->rect().center());
    QApplication::processEvents();
    const int perFrame = darrera();
    ASSERT_GT(perFrame, perGraella) << missatges();
    DesarPantalla(*vista, QStringLiteral("quadrant_assignacio_frame_nom"));

    // The card: the assignments' list from its toolbar button, New, T for
    // another agent, the name left empty, Save.
    QWidget* boto = marc_->Menus().Boto(QStringLiteral("BotoRapid_3219"));
    ASSERT_NE(boto, nullptr);
    QTest::mouseClick(boto, Qt::LeftButton);
    TRegistre* llista = nullptr;
    QTest::qWaitFor([&] {
        llista = qobject_cast<TRegistre*>(marc_->Mdi().BuscarFillMDI(500000000 + 3219));
        return llista && !(llista->Panel() && llista->Panel()->Omplint());
    });
    ASSERT_NE(llista, nullptr);
    const QList<TDetallRegistre*> obertes = FitxesObertes();
    QTest::mouseClick(llista->BotoNou, Qt::LeftButton);
    TDetallRegistre* fitxa = nullptr;
    QTest::qWaitFor([&] {
        for (TDetallRegistre* f : FitxesObertes())
            if (!obertes.contains(f) && f->isVisible()) fitxa = f;
        return fitxa != nullptr;
    });
    ASSERT_NE(fitxa, nullptr);
    auto* pagina = fitxa->findChild<TRegAgentCicle01*>();
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->EditNom->text().isEmpty());
    pagina->ComboAccio->setCurrentIndex(indexPerAlt(pagina->ComboAccio, QStringLiteral("TOR")));
    pagina->ComboAccioSelect();
    pagina->ComboRot->setCurrentIndex(pagina->ComboRot->findData(rotacioTarda));
    pagina->ComboRotSelect();
    for (int i = 0; i < pagina->ArbreAge->topLevelItemCount(); ++i)
        if (pagina->ArbreAge->topLevelItem(i)->data(0, RolsControl::Objecte).toInt() == agentFitxa)
            pagina->ArbreAge->topLevelItem(i)->setCheckState(0, Qt::Checked);
    pagina->BotoAfegirClick();
    // Above the sample roster's assignment of these dates (priority 0).
    pagina->EditPri->setText(QStringLiteral("1"));
    pagina->EditPriChange();
    QTest::mouseClick(fitxa->BotoSalvar, Qt::LeftButton);
    QApplication::processEvents();
    const int perFitxa = pagina->Element ? pagina->Element->RegId : 0;
    ASSERT_GT(perFitxa, perFrame) << missatges();
    DesarPantalla(*fitxa, QStringLiteral("quadrant_assignacio_fitxa_nom"));

    // One name for the three: the rotation's, as the card gives it.
    EXPECT_EQ(nom(perFitxa).toStdString(), "Tarda");
    for (const int id : {perGraella, perFrame, perFitxa}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(nomRotacio(id).toStdString(), "Tarda");
        EXPECT_EQ(nom(id).toStdString(), nom(perFitxa).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, AssignacioQuadrant, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

}  // namespace
