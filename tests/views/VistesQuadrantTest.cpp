// The roster window with its frames and views installed as the program does
// at start-up: each tab shows its own frame or view, the analysis views move
// their period in the period frame, and the grid's popup hands the selection
// to the assignment frame.
#include "ProvaQuadrant.h"

#include "controls/Combos.h"
#include "data/Literals.h"
#include "controls/ObjectesControl.h"
#include "support/UiRegistrada.h"
#include "controls/Dates.h"
#include "controls/DesplacamentAssig.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "data/Lit.h"
#include "roster/Grups.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaSeleccio.h"
#include "views/EntornVistes.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcDates.h"
#include "views/FQuaOpcions.h"
#include "views/GanxosQuadrant.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"
#include "views/QuaHores.h"
#include "views/QuaResum.h"
#include "views/QuaTorns.h"
#include "views/QuaTotals2.h"
#include "views/VistesQuadrant.h"
#include "views/AuxVArbre.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

namespace {

class VistesInstalades : public ProvaFinestraQuadrant {
protected:
    void SetUp() override {
        ProvaFinestraQuadrant::SetUp();
        InstalarVistesQuadrant();
    }
    void TearDown() override {
        ProvaFinestraQuadrant::TearDown();
        ganxosQuadrant() = TGanxosQuadrant();
        posarFabricaFramePeriode({});
    }
    // The roster window, active; a day cell of the grid's first agent, its
    // popup's "Asignar ciclo", and on the assignment tab that opens, the
    // rotation of that name chosen with the arrow keys.
    void assignarCicle(const char* nomRotacio, TEfectius2*& w, TFQuaAssig*& a) {
        w = obrirMarc();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        TGraellaQuadrant* g = w->Graella();
        TModelGraella* m = w->ModelGraella();
        int primera = 0;
        while (primera < m->columnCount() && m->DiaColumna(primera) <= 0) ++primera;
        QTest::qWait(20);
        const QModelIndex cella = m->index(0, primera);
        const QPoint punt = g->visualRect(cella).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punt);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, punt, g->viewport()->mapToGlobal(punt));
        QApplication::sendEvent(g->viewport(), &menu);
        QApplication::processEvents();
        auto* cicle = w->MenuQua()->findChild<QAction*>(QStringLiteral("meqAssigCic"));
        ASSERT_TRUE(w->MenuQua()->isVisible());
        ASSERT_TRUE(cicle && cicle->isEnabled());
        w->MenuQua()->hide();
        cicle->trigger();
        QApplication::processEvents();
        a = qobject_cast<TFQuaAssig*>(w->VistaCreada(TEfectius2::VistaAssig)->Finestra());
        ASSERT_TRUE(a);
        ASSERT_EQ(a->Accio(), QStringLiteral("CTO"));
        const int rotacio =
            comptar(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='%1'").arg(QString::fromUtf8(nomRotacio)));
        const int index = a->ComboDetAss->findData(rotacio, RolsControl::Objecte);
        ASSERT_GE(index, 0);
        a->ComboDetAss->setFocus();
        while (a->ComboDetAss->currentIndex() < index) QTest::keyClick(a->ComboDetAss, Qt::Key_Down);
        while (a->ComboDetAss->currentIndex() > index) QTest::keyClick(a->ComboDetAss, Qt::Key_Up);
        QApplication::processEvents();
    }
    // A click in the field and Ctrl+A, as a user starts typing over it.
    static void seleccionarCamp(QLineEdit* e) {
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        QApplication::processEvents();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    }
    // The editor of a cell of the target grid, opened with a double click.
    static QWidget* editorCella(TAdvStringGrid* g, int fila, int columna) {
        const QModelIndex cella = g->model()->index(fila, columna);
        g->scrollTo(cella);
        const QPoint punt = g->visualRect(cella).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punt);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punt);
        QApplication::processEvents();
        return g->indexWidget(cella);
    }
};

template <class W>
bool es(QWidget* w) {
    return qobject_cast<W*>(w) != nullptr;
}

}  // namespace

TEST_F(VistesInstalades, EveryTabShowsItsFrameOrView) {
    TEfectius2* w = obrirMarc();
    ASSERT_TRUE(w);
    // The grid with the period frame beside it.
    EXPECT_TRUE(w->findChild<TFQuaOpcDates*>()) << "the grid's period frame";
    EXPECT_GT(w->ModelGraella()->rowCount(), 0);
    QTest::qWait(20);
    DesarPantalla(w, QStringLiteral("vistes_1_graella"));

    const struct {
        int vista;
        bool (*tipus)(QWidget*);
        bool periode;
        const char* nom;
    } casos[] = {
        {TEfectius2::VistaTotals, &es<TFQuaTotals2>, true, "vistes_2_totals"},
        {TEfectius2::VistaTorns, &es<TFQuaTorns>, true, "vistes_3_torns"},
        {TEfectius2::VistaHores, &es<TFQuaHores>, false, "vistes_4_hores"},
        {TEfectius2::VistaResum, &es<TFQuaResum>, true, "vistes_5_resum"},
        {TEfectius2::VistaOpcions, &es<TFQuaOpcions>, false, "vistes_6_opcions"},
        {TEfectius2::VistaAssig, &es<TFQuaAssig>, false, "vistes_7_assignacio"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        w->SeleccionarVista(c.vista);
        EXPECT_EQ(w->VistaActual(), c.vista);
        TVistaQuadrant* v = w->VistaCreada(c.vista);
        ASSERT_TRUE(v);
        QWidget* f = v->Finestra();
        ASSERT_TRUE(f);
        EXPECT_TRUE(c.tipus(f));
        EXPECT_TRUE(f->isVisible());
        EXPECT_GT(f->width(), 300);
        EXPECT_GT(f->height(), 200);
        if (c.periode) {
            EXPECT_TRUE(f->findChild<TFQuaOpcDates*>()) << "its own period frame";
        }
        QTest::qWait(20);
        DesarPantalla(w, QString::fromLatin1(c.nom));
    }
    // Back to the grid: the options frame wrote its controls, the grid is there.
    w->SeleccionarVista(TEfectius2::VistaGraella);
    EXPECT_TRUE(w->Graella()->isVisible());
}

// Totales, Turnos, Por horas and Resumen shown, each with its fixed columns
// at the left edge, then the window closed as EXIT closes it: every view's
// trees go with the window, and nothing reaches into a tree while it goes
// (what a sanitizer build checks).
TEST_F(VistesInstalades, ClosingTheWindowAfterTheAnalysisTabsTakesTheirFixedColumnsCleanly) {
    TEfectius2* w = obrirMarc();
    ASSERT_TRUE(w);
    auto* pestanyes = w->findChild<QTabBar*>(QStringLiteral("TabEfe"));
    ASSERT_TRUE(pestanyes);
    QList<QPointer<QWidget>> arbres;
    const struct {
        int vista;
        const char* nom;
    } casos[] = {{TEfectius2::VistaTotals, "vistes_tancar_totals"},
                 {TEfectius2::VistaTorns, "vistes_tancar_torns"},
                 {TEfectius2::VistaHores, "vistes_tancar_hores"},
                 {TEfectius2::VistaResum, "vistes_tancar_resum"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(c.vista - 1).center());
        QApplication::processEvents();
        ASSERT_EQ(w->VistaActual(), c.vista);
        QWidget* v = w->VistaCreada(c.vista)->Finestra();
        auto* arbre = v->findChild<QTreeView*>(QStringLiteral("VArbre"));
        auto* fixa = v->findChild<QTreeView*>(QStringLiteral("VArbreFix"));
        ASSERT_TRUE(arbre && fixa);
        EXPECT_TRUE(fixa->isVisible()) << "the fixed columns show";
        // The pointer over the rows, as the user's who looked at them.
        QTest::mouseMove(arbre->viewport(), arbre->viewport()->rect().center());
        QApplication::processEvents();
        arbres << arbre << fixa;
        DesarPantalla(w, QString::fromLatin1(c.nom));
    }
    tancar();
    EXPECT_TRUE(finestra_.isNull());
    for (const QPointer<QWidget>& a : std::as_const(arbres)) EXPECT_TRUE(a.isNull());
}

TEST_F(VistesInstalades, PopupHandsTheSelectionToTheAssignmentFrame) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    ASSERT_GT(m->rowCount(), 1);
    int activades = 0;
    for (QAction* a : w->MenuQua()->actions())
        if (a->isVisible() && a->isEnabled()) ++activades;
    EXPECT_EQ(activades, 4) << "the popup's entries work once the assignment frame is installed";

    const int primera = TModelGraella::EsColumnaDia(5) ? 5 : 6;
    w->Graella()->selectionModel()->select(QItemSelection(m->index(0, primera), m->index(1, primera + 2)),
                                           QItemSelectionModel::Select);
    ASSERT_EQ(w->Seleccio()->NumAgents(), 2);
    w->ExecutarOrdre(QStringLiteral("TOR"));
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaAssig);
    auto* a = qobject_cast<TFQuaAssig*>(w->VistaCreada(TEfectius2::VistaAssig)->Finestra());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Accio(), QStringLiteral("TOR"));
    EXPECT_TRUE(a->ModeSeleccio());
    QTest::qWait(20);
    DesarPantalla(w, QStringLiteral("vistes_7_assignacio_seleccio"));
}

// A day cell of the grid's first agent, its popup's "Asignar ciclo", and
// the 10-day rotation "Rotació de tres torns" chosen with the arrow keys:
// in Desplazamiento, 3, Tab, a click, Ctrl+A and 5 replace the 3 (the field
// filters its keys, but select all is the field's own), and Tab takes 5.
// Then 35 and Tab: refused with its word, as beyond the rotation's bound
// of 9 days either way; the field gives back 5, which Asignar stores.
TEST_F(VistesInstalades, TheAssignmentsDisplacementSelectsAllAndRefusesWhatIsBeyondItsBound) {
    testdb::UiRegistrada ui;
    context_.posarUi(&ui);
    TEfectius2* w = nullptr;
    TFQuaAssig* a = nullptr;
    ASSERT_NO_FATAL_FAILURE(assignarCicle("Rotació de tres torns", w, a));
    ASSERT_EQ(a->LimitDesplacament(), 9);
    QLineEdit* e = a->EditDespl;
    ASSERT_TRUE(e->isVisible());
    const auto teclejar = [&](const char* tecles) {
        seleccionarCamp(e);
        EXPECT_EQ(e->selectedText(), e->text());
        QTest::keyClicks(e, QLatin1String(tecles));
    };
    teclejar("3");
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(a->Desplacament(), 3);
    teclejar("5");
    EXPECT_EQ(e->text(), QStringLiteral("5"));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(a->Desplacament(), 5);
    EXPECT_TRUE(ui.missatges.isEmpty()) << ui.missatges.join('\n').toStdString();
    teclejar("35");
    EXPECT_EQ(e->text(), QStringLiteral("35"));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ui.missatges, QStringList{TextDesplacamentFora(9, a->ComboUni->currentText())});
    EXPECT_EQ(e->text(), QStringLiteral("5"));
    EXPECT_EQ(a->Desplacament(), 5);
    DesarPantalla(w, QStringLiteral("vistes_7_assignacio_desplacament"));
    const int abans = comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic"));
    QTest::mouseClick(a->BotoAssig, Qt::LeftButton, {}, a->BotoAssig->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic")), abans + 1);
    EXPECT_EQ(comptar(QStringLiteral("SELECT AgeCicDsp FROM detagecic ORDER BY AgeCicId DESC LIMIT 1")), 5);
    context_.posarUi(nullptr);
}

// The assignment tab as above: Desplazamiento takes a minus sign by the
// text its key gives, whatever the key's code (none yet, or unknown, as a
// keyboard map gives for a sign it has just been taught), and Ctrl+V pastes
// the digits and the sign of a copied text, each minus sign written "-", as
// the cycle assignment card's field does. Each is taken when Tab leaves the
// field; a target's cell takes the sign's key the same way.
TEST_F(VistesInstalades, TheAssignmentsDisplacementTakesTheSignByItsTextTypedOrPasted) {
    testdb::UiRegistrada ui;
    context_.posarUi(&ui);
    TEfectius2* w = nullptr;
    TFQuaAssig* a = nullptr;
    ASSERT_NO_FATAL_FAILURE(assignarCicle("Rotació de tres torns", w, a));
    ASSERT_EQ(a->LimitDesplacament(), 9);
    QLineEdit* e = a->EditDespl;
    ASSERT_TRUE(e->isVisible());
    const int senseCodi = 0;
    const struct {
        const char* text;  // UTF-8
        int tecla;         // the minus sign's key code, or -1: the text pasted
        const char* mostrat;
    } casos[] = {
        {"\u22125", senseCodi, "-5"},      {"\u22124", Qt::Key_unknown, "-4"}, {"\u22123", -1, "-3"},
        {"\uff0d2", -1, "-2"},             {"x-1\n", -1, "-1"},                {"7", -1, "7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text);
        seleccionarCamp(e);
        const QString text = QString::fromUtf8(c.text);
        if (c.tecla < 0) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key(c.tecla), text.left(1), {});
            EXPECT_EQ(e->text(), QStringLiteral("-"));
            QTest::keyClicks(e, text.mid(1));
        }
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(e->text(), QLatin1String(c.mostrat));
        EXPECT_EQ(a->Desplacament(), QByteArray(c.mostrat).toInt());
    }
    EXPECT_TRUE(ui.missatges.isEmpty()) << ui.missatges.join('\n').toStdString();
    DesarPantalla(w, QStringLiteral("vistes_7_assignacio_desplacament_signe"));
    // A target's own displacement.
    QTest::mouseClick(a->CBDesp, Qt::LeftButton, {}, QPoint(6, a->CBDesp->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(a->CBDesp->isChecked());
    TAdvStringGrid* g = a->Graella;
    for (const int tecla : {senseCodi, int(Qt::Key_unknown)}) {
        SCOPED_TRACE(tecla);
        QWidget* editor = editorCella(g, 1, TFQuaAssig::ColDespl);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(tecla), QString(QChar(0x2212)), {});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->cell(TFQuaAssig::ColDespl, 1), QStringLiteral("-6"));
        EXPECT_EQ(a->DesplacamentFila(1), -6);
    }
    EXPECT_TRUE(ui.missatges.isEmpty()) << ui.missatges.join('\n').toStdString();
    context_.posarUi(nullptr);
}

// The assignment tab as above, the 10-day rotation "Rotació de tres torns"
// chosen and "displacement per target" ticked: the first agent's cells
// edited as a user does. A displacement typed, or a unit chosen for it,
// beyond the rotation's bound (9 days, 1 week) is refused with its word and
// the row keeps what it held, as a lone "-" is; within it, it is taken.
// Asignar stores what the row shows: 1 week.
TEST_F(VistesInstalades, TheAssignmentsTargetDisplacementBeyondItsBoundIsRefusedInItsCell) {
    testdb::UiRegistrada ui;
    context_.posarUi(&ui);
    TEfectius2* w = nullptr;
    TFQuaAssig* a = nullptr;
    ASSERT_NO_FATAL_FAILURE(assignarCicle("Rotació de tres torns", w, a));
    QTest::mouseClick(a->CBDesp, Qt::LeftButton, {}, QPoint(6, a->CBDesp->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(a->CBDesp->isChecked());
    ASSERT_EQ(a->Objectius().size(), 1);
    const int fila = 1;
    TAdvStringGrid* g = a->Graella;
    ASSERT_EQ(a->ComboUni->count(), 2);
    const QString dies = a->ComboUni->currentText();
    const QString setmanes = a->ComboUni->itemText(1 - a->ComboUni->currentIndex());
    const struct {
        int columna;
        const char* valor;  // typed, or empty: weeks chosen
        const char* mostrat;
        bool enSetmanes;
        bool refusat;
        int limit;
    } casos[] = {
        {TFQuaAssig::ColDespl, "35", "0", false, true, 9},
        {TFQuaAssig::ColDespl, "-4", "-4", false, false, 9},
        {TFQuaAssig::ColDespl, "-", "-4", false, true, 9},
        {TFQuaAssig::ColUnitat, "", "-4", false, true, 1},
        {TFQuaAssig::ColDespl, "1", "1", false, false, 9},
        {TFQuaAssig::ColUnitat, "", "1", true, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.columna).arg(QLatin1String(c.valor)).toStdString());
        QWidget* editor = editorCella(g, fila, c.columna);
        ASSERT_TRUE(editor);
        if (auto* u = qobject_cast<QComboBox*>(editor)) {
            u->setFocus();
            const int index = u->findText(setmanes);
            while (u->currentIndex() < index) QTest::keyClick(u, Qt::Key_Down);
            while (u->currentIndex() > index) QTest::keyClick(u, Qt::Key_Up);
            ASSERT_EQ(u->currentText(), setmanes);
        } else {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.valor));
        }
        ui.missatges.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        const QString unitat = c.columna == TFQuaAssig::ColUnitat ? setmanes : dies;
        EXPECT_EQ(ui.missatges, c.refusat ? QStringList{TextDesplacamentFora(c.limit, unitat)} : QStringList());
        EXPECT_EQ(g->cell(TFQuaAssig::ColDespl, fila), QLatin1String(c.mostrat));
        EXPECT_EQ(g->cell(TFQuaAssig::ColUnitat, fila), c.enSetmanes ? setmanes : dies);
        if (c.refusat) DesarPantalla(w, QStringLiteral("vistes_7_assignacio_cella_refusada_%1").arg(c.columna));
    }
    EXPECT_EQ(a->DesplacamentFila(fila), 7);
    const int abans = comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic"));
    QTest::mouseClick(a->BotoAssig, Qt::LeftButton, {}, a->BotoAssig->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM detagecic")), abans + 1);
    EXPECT_EQ(comptar(QStringLiteral("SELECT XnoAtr FROM xno WHERE XnoXfi=3523 AND XnoOri="
                                     "(SELECT MAX(AgeCicId) FROM detagecic)")),
              7);
    context_.posarUi(nullptr);
}

TEST_F(VistesInstalades, GridAndSummaryOpenAnAgentTheSameWay) {
    QList<QPair<int, int>> oberts;
    ganxosQuadrant().ObrirDetallRegistre = [&](int registre, int modul, QWidget*) {
        oberts << qMakePair(registre, modul);
        return registre;
    };
    TEfectius2* w = obrirMarc();
    ASSERT_TRUE(w);
    const int agent = w->ModelGraella()->Clau(0)->agent;
    w->GraellaDblClickCell(0, ColGraella::PosCodi);
    w->SeleccionarVista(TEfectius2::VistaResum);
    auto* r = qobject_cast<TFQuaResum*>(w->VistaCreada(TEfectius2::VistaResum)->Finestra());
    ASSERT_TRUE(r);
    int fila = -1;
    for (int i = 0; i < r->Model()->rowCount() && fila < 0; ++i) {
        r->DobleClic(i, r->Aux().ColumnaPerTag(TagsVista::Agent));
        if (oberts.size() > 1) fila = i;
    }
    ASSERT_EQ(oberts.size(), 2);
    EXPECT_EQ(oberts[0], qMakePair(agent, 3028));
    EXPECT_EQ(oberts[1].second, 3028);
    EXPECT_GT(oberts[1].first, 0);
}

TEST_F(VistesInstalades, GridRefillsAfterTheModelChangedOnAnotherTab) {
    TEfectius2* w = obrirMarc();
    TModelGraella* m = w->ModelGraella();
    TQuaEfectius* cache = quadrant_.Efectius();
    // A day cell holding shifts, as the cache holds them now.
    int fila = -1, columna = -1;
    QList<int> torns;
    for (int f = 0; f < m->rowCount() && fila < 0; ++f)
        for (int c = ColGraella::Fixes; c < m->columnCount() && fila < 0; ++c)
            if (const TQuaEfeAgeDia* d = m->DiaCella(f, c); d && !d->LlistaTorns().isEmpty() && d->LlistaTorns().first() > 0)
                fila = f, columna = c, torns = d->LlistaTorns();
    ASSERT_GE(fila, 0);
    const int agent = m->Clau(fila)->agent;
    for (const int vista : {TEfectius2::VistaTorns, TEfectius2::VistaHores}) {
        SCOPED_TRACE(vista);
        // A record saved elsewhere while the other tab shows: the cache is
        // cleared there and that view refills only its own days.
        quadrant_.Grups()->MarcarCanvi();
        w->SeleccionarVista(vista);
        const int reconstruccions = w->Reconstruccions();
        w->SeleccionarVista(TEfectius2::VistaGraella);
        EXPECT_EQ(w->Reconstruccions(), reconstruccions + 1);
        ASSERT_EQ(m->Clau(fila)->agent, agent);
        const TQuaEfeAgeDia* d = m->DiaCella(fila, columna);
        ASSERT_TRUE(d) << "the grid's days are in the cache again";
        EXPECT_EQ(d->LlistaTorns(), torns);
    }
    QTest::qWait(20);
    DesarPantalla(w, QStringLiteral("vistes_graella_despres_de_canvi"));
    // A view id outside 1 to 7 changes nothing: the cache stays, the change
    // waits for the next real show.
    quadrant_.Grups()->MarcarCanvi();
    const int reconstruccions = w->Reconstruccions();
    for (const int fora : {0, 8, -1}) w->MostrarVista(fora);
    EXPECT_TRUE(cache->Agent(agent)) << "not cleared";
    EXPECT_EQ(w->VistaActual(), TEfectius2::VistaGraella);
    w->FormActivate();
    EXPECT_EQ(w->Reconstruccions(), reconstruccions + 1);
    EXPECT_EQ(m->DiaCella(fila, columna)->LlistaTorns(), torns);
}

namespace {
// Captions that do not get their room: a label, check box, radio button or
// push button narrower than its text needs, or a label that touches the
// control to its right on its row.
QStringList captionsTallats(QWidget* arrel) {
    QStringList r;
    const auto visible = [arrel](QWidget* w) { return w->isVisibleTo(arrel) && w->width() > 0; };
    const auto rect = [arrel](QWidget* w) { return QRect(w->mapTo(arrel, QPoint(0, 0)), w->size()); };
    for (QWidget* w : arrel->findChildren<QWidget*>()) {
        if (!visible(w)) continue;
        QString text;
        int cal = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
            text = l->text();
            cal = l->minimumSizeHint().width();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty() || !(qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) ||
                                         qobject_cast<QPushButton*>(b)))
                continue;
            text = b->text();
            // A push button's style minimum is not its caption's need.
            cal = qobject_cast<QPushButton*>(b)
                      ? b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6
                      : b->sizeHint().width();
        } else {
            continue;
        }
        if (w->width() < cal) r << QStringLiteral("%1 \"%2\": %3 < %4").arg(w->objectName(), text).arg(w->width()).arg(cal);
        if (rect(w).right() >= arrel->width())
            r << QStringLiteral("%1 \"%2\" goes past the window's edge").arg(w->objectName(), text);
        if (!qobject_cast<QLabel*>(w) || !w->parentWidget()) continue;
        const QRect e = rect(w);
        for (QWidget* g : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (g == w || !visible(g)) continue;
            const QRect o = rect(g);
            if (o.left() < e.left() || o.bottom() < e.top() || o.top() > e.bottom()) continue;
            if (o.left() - e.right() - 1 < 3)
                r << QStringLiteral("%1 \"%2\" touches %3").arg(w->objectName(), text, g->objectName());
        }
    }
    return r;
}
}  // namespace

TEST_F(VistesInstalades, NoCaptionCutAtTheDefaultSizeInTheFiveLanguages) {
    const QHash<int, QStringList> mesosCurts{
        {1, {"Gen", "Feb", "Març", "Abr", "Maig", "Juny", "Jul", "Ag", "Set", "Oct", "Nov", "Des"}},
        {2, {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}},
        {3, {"Janv", "Févr", "Mars", "Avr", "Mai", "Juin", "Juil", "Août", "Sept", "Oct", "Nov", "Déc"}},
        {4, {"Xan", "Feb", "Mar", "Abr", "Mai", "Xuñ", "Xul", "Ago", "Set", "Out", "Nov", "Dec"}},
        {9, {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}}};
    const QHash<int, QString> perVegades{
        {1, "Per vegades"}, {2, "Por veces"}, {3, "Par nombre de fois"}, {4, "Por veces"}, {9, "By count"}};
    const int idiomaAbans = context_.idioma;
    for (const int idioma : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE(idioma);
        auto lit = std::make_unique<TLit>(idioma);
        ASSERT_TRUE(CarregarLiterals(*connexio(), *lit, false));
        context_.literals = std::move(lit);
        context_.idioma = idioma;
        TEfectius2* w = obrirMarc();
        ASSERT_TRUE(w);
        // The roster window's room in a main window of 900 x 700.
        w->resize(900, 555);
        for (int vista = TEfectius2::VistaGraella; vista <= TEfectius2::VistaAssig; ++vista) {
            SCOPED_TRACE(vista);
            w->SeleccionarVista(vista);
            if (vista == TEfectius2::VistaAssig) {
                // A rotation chosen: the displacement line shows too.
                auto* a = qobject_cast<TFQuaAssig*>(w->VistaCreada(vista)->Finestra());
                ASSERT_TRUE(a);
                a->PosarAccio(QStringLiteral("CTO"));
                ASSERT_GT(a->ComboDetAss->count(), 0);
                a->ComboDetAss->setCurrentIndex(0);
                a->TriarDetall(0);
                ASSERT_TRUE(a->CBDesp->isVisibleTo(a));
                // The day headers in the program's own month names.
                const QDate d = aQDate(a->DataIni->valor());
                EXPECT_EQ(a->Graella->cell(TFQuaAssig::ColPrimerDia, 0),
                          QString::number(d.day()) + QLatin1Char(' ') + mesosCurts.value(idioma).value(d.month() - 1));
            }
            if (vista == TEfectius2::VistaResum) {
                auto* r = qobject_cast<TFQuaResum*>(w->VistaCreada(vista)->Finestra());
                ASSERT_TRUE(r);
                EXPECT_EQ(r->RBNom()->text(), perVegades.value(idioma)) << "the counts mode says what it shows";
            }
            QTest::qWait(10);
            const QString nom = QStringLiteral("disposicio_%1_vista%2").arg(idioma).arg(vista);
            DesarPantalla(w, nom);
            EXPECT_LE(w->minimumSizeHint().width(), 900) << "the window's room is enough";
            const QStringList tallats = captionsTallats(w);
            EXPECT_TRUE(tallats.isEmpty()) << nom.toStdString() << ":\n" << tallats.join('\n').toStdString();
        }
        tancar();
    }
    auto lit = std::make_unique<TLit>(idiomaAbans);
    CarregarLiterals(*connexio(), *lit, false);
    context_.literals = std::move(lit);
    context_.idioma = idiomaAbans;
}
