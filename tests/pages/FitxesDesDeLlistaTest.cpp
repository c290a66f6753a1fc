// Roster cards and lists used as a user uses them: the module's list
// window in the browse mode, the record's row double-clicked (or the list's
// New and Copy), on the shipped database and its sample roster with the
// roster model loaded. A shift copied keeps its own rotation, and the copy
// gets one of its own (on its card) or none (in the list), also in a model
// read again from the database; a new shift saves only the pairs it shows;
// a shift that only its own rotation uses is deleted with that rotation
// (from its list's popup and from its card), one that another rotation uses
// is refused, one whose removal deactivates keeps its own rotation and
// slots and comes back with them; a cycle assignment that follows a
// calendar covers the calendar, as its preview shows; a rotation's typed length applies when its
// field is left and keeps the days within it, and a rotation copied on its
// card keeps its length, unit and days; a cycle assignment's preview follows
// its rotation's new length, also on a card kept open across the change;
// a code field in view mode takes no keys; a copied agent shows its
// source's person, order and kind; a shift's hours follow its end time typed
// and left by Save, Return or Tab; a cycle assignment saved with a new name
// keeps its displacements and dates, and one copied carries its rotation,
// displacements, their mode and its dates. Save stops, with nothing stored, when the
// exit work of the field left by it cancels, refuses, replaces or clears what
// was typed; a displacement typed into the assignment preview's cell is
// stored by Save. A common displacement that a shorter rotation's limits put
// back to 0 is what every target stores; a box ticked and cleared leaves
// the document, or no inactive date, as it was; a national identity
// document that is no number with its letter is refused; the agent's
// document box is read as it shows what it completed. A shorter rotation
// chosen with per-target displacements stores what the rows show, and the
// displacement cell's editor shows its digits; the minutes counted take 0
// to 59; a rotation's length takes 53 weeks; Ctrl+A selects the whole text
// of a field whose keys are filtered. An undo within one edit decides by
// values: a field typed over and typed back since an action was not changed
// since, and a radio button chosen back is the undo of the choice; every
// value control of a card changed and changed back as a user does leaves the
// card showing and storing what it did. A copy's name fits the field its
// card shows it in, so a save of another field keeps it; a document typed on
// a new agent finds its person (blanks around it aside), and one no person
// has leaves the box empty when no person is made for it. A person's
// generated number is taken only by the save that stores it. The
// assignment, rotation and person cards show their captions and columns
// whole in each language. Displacements stored beyond a rotation shortened
// since, common or per target, show whole on the card and in the list, the
// preview follows the roster model, and a save of the name keeps them. A
// save never undoes what was stored since the card opened the record, by
// another workstation or by any other writer: it stores nothing and says
// so, and no writer stores between its check and its write; the card's
// own writes (its padlock) never refuse its next save. Closing or reopening
// a record, from its list or its padlock, changes no modification date, so
// the roster keeps its order of assignments of equal priority.

#include "ProvaLlistesQuadrant.h"
#include "support/UiRegistrada.h"

#include "browser/PanellsModel.h"
#include "browser/PanelForm0.h"
#include "browser/Registre.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/DesferEdicio.h"
#include "controls/DesplacamentAssig.h"
#include "controls/Edicions.h"
#include "controls/EsborrarDates.h"
#include "controls/IdiomaQt.h"
#include "controls/Llistes.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "controls/RegistresDesDeText.h"
#include "controls/RutinesControl.h"
#include "common/Consulta.h"
#include "data/NumeracioRegistres.h"
#include "data/RellotgeServidor.h"
#include "data/Transaccio.h"
#include "pages/TelsEdit.h"
#include "records/TancamentRegistre.h"
#include "support/FilesSql.h"
#include "data/FitxesObertes.h"
#include "pages/DialegDuplicats.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgent01.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegCalendari01.h"
#include "pages/RegPersona01.h"
#include "pages/RegRotacio01.h"
#include "pages/RegTorn01.h"
#include "pages/RegistrePagines.h"
#include "records/ConstructorPagines.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidgetItem>

#include <functional>

namespace {

TDateTime horaDelDia(int h, int m = 0) { return DataHora(QDate(1899, 12, 30), QTime(h, m)); }

// A user interface that keeps the questions it is asked (answered with its
// fixed button).
struct UiPreguntes : testdb::UiRegistrada {
    QStringList preguntes;
    int pregunta(const QString& t, const QString& text, const QStringList& b) override {
        preguntes << text;
        return UiRegistrada::pregunta(t, text, b);
    }
};

// An open-card registry with no card open, that counts the cards it is
// asked to open and opens none (the question before a new record needs one).
struct CapFitxa : TFitxesObertes {
    int count() const override { return 0; }
    int RegistreFitxa(int) const override { return 0; }
    int ModulFitxa(int) const override { return 0; }
    void PortarDavant(int) override {}
    int ObrirDetallRegistre(int, int, const QStringList&, QObject*) override { return ++obertes, 0; }
    int obertes = 0;
};

class FitxesDesDeLlista : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ui_.resposta = 1;
        PrepararQuadrant({3028, 3030, 3034, 3105, 3106, 3219, 3223, 3224}, DataHoraLocal());
        darrerIdInicial_ = enter(QStringLiteral("SELECT MAX(RegId) FROM reg"));
    }

    TGrups* grups() const { return quadrant_.Grups(); }
    int torn(const char* alt) const {
        return enter(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='%1'").arg(QLatin1String(alt)));
    }
    // The destinations (or origins) of a record's active links of a type.
    QStringList destins(int origen, int tipus) const {
        return files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=%2 AND XnoEst=0 ORDER BY XnoDst")
                         .arg(origen)
                         .arg(tipus));
    }
    // "order|destination" of a record's active links of a type, in order.
    QStringList destinsPerOrdre(int origen, int tipus) const {
        return files(QStringLiteral("SELECT XnoOrd, XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=%2 AND XnoEst=0 "
                                    "ORDER BY XnoOrd").arg(origen).arg(tipus));
    }
    // "code|displacement" of a cycle assignment's agent targets, by code.
    QStringList desplacamentsObjectius(int assignacio) const {
        return files(QStringLiteral("SELECT d.AgeCod, x.XnoAtr FROM xno x JOIN detage d ON d.AgeId=x.XnoDst "
                                    "WHERE x.XnoOri=%1 AND x.XnoXfi=3523 AND x.XnoEst=0 ORDER BY d.AgeCod")
                         .arg(assignacio));
    }
    QStringList origens(int desti, int tipus) const {
        return files(QStringLiteral("SELECT XnoOri FROM xno WHERE XnoDst=%1 AND XnoXfi=%2 AND XnoEst=0 ORDER BY XnoOri")
                         .arg(desti)
                         .arg(tipus));
    }
    // A shift's interval records of a link type, as "start end" texts of their times.
    QStringList intervals(int id, int tipus) const {
        QStringList r;
        for (const QString& h : files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=%2 AND XnoEst=0 "
                                                     "ORDER BY XnoOrd").arg(id).arg(tipus))) {
            const QStringList f = files(QStringLiteral("SELECT HorIni, HorFin FROM dethor WHERE HorId=%1").arg(h));
            const auto ini = LlegirDataHora(f.value(0).section(QLatin1Char('|'), 0, 0));
            const auto fi = LlegirDataHora(f.value(0).section(QLatin1Char('|'), 1, 1));
            r << (ini && fi ? aQTime(*ini).toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
                                  aQTime(*fi).toString(QStringLiteral("HH:mm"))
                            : QStringLiteral("?"));
        }
        return r;
    }

    // The card the list's New button opens.
    TDetallRegistre* nouDesDeLlista(int modul) {
        TRegistre* r = llista(modul);
        if (!r) return nullptr;
        const QList<TDetallRegistre*> abans = FitxesObertes();
        QTest::mouseClick(r->BotoNou, Qt::LeftButton);
        return novaFitxa(abans);
    }
    // The id of the rotation of that name (0: none).
    int rotacioId(const char* nom) {
        return enter(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='%1'").arg(QString::fromUtf8(nom)));
    }
    // The page of a sample rotation's card opened from the rotations list.
    TRegRotacio01* rotacioDesDeLlista(const char* nom, int& id, TDetallRegistre*& f) {
        id = rotacioId(nom);
        f = id > 0 ? obrirDesDeLlista(ModulRotacions, id) : nullptr;
        return f ? dynamic_cast<TRegRotacio01*>(pagina(f, "TRegRotacio01")) : nullptr;
    }
    // The page of a sample cycle assignment's card opened from the assignments list.
    TRegAgentCicle01* assignacioDesDeLlista(const char* nom, int& id, TDetallRegistre*& f) {
        id = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QString::fromUtf8(nom)));
        f = id > 0 ? obrirDesDeLlista(TRegAgentCicle01::Modul, id) : nullptr;
        return f ? dynamic_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01")) : nullptr;
    }
    // A new cycle assignment from the assignments list's New: the rotation
    // of shifts chosen with the arrow keys and the agent ticked and added
    // (nullptr unless the agent's row is the preview's one row).
    TRegAgentCicle01* assignacioNova(int rotacio, int agent, TDetallRegistre*& f) {
        f = nouDesDeLlista(TRegAgentCicle01::Modul);
        auto* p = f ? dynamic_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01")) : nullptr;
        if (!p) return nullptr;
        triarAmbFletxes(p->ComboAccio, indexPerAlt(p->ComboAccio, QStringLiteral("CTO")));
        triarAmbFletxes(p->ComboRot, p->ComboRot->findData(rotacio));
        for (int i = 0; i < p->ArbreAge->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* item = p->ArbreAge->topLevelItem(i); item->data(0, RolsControl::Objecte).toInt() == agent)
                item->setCheckState(0, Qt::Checked);
        clicar(p->BotoAfegir);
        return p->Previsio()->NombreFiles() == 1 && p->Previsio()->Fila(0).id == agent ? p : nullptr;
    }
    // A new cycle assignment of JGARCIA's made so, the rotation of three
    // shifts over the calendar "Caps de setmana 2026-2027" (its box ticked,
    // the calendar chosen).
    TRegAgentCicle01* assignacioNovaCalendari(TDetallRegistre*& f) {
        const int rotacio = rotacioId("Rotació de tres torns");
        const int calendari = enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Caps de setmana 2026-2027'"));
        const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
        TRegAgentCicle01* p = rotacio > 0 && calendari > 0 && agent > 0 ? assignacioNova(rotacio, agent, f) : nullptr;
        if (!p) return nullptr;
        clicar(p->CBCal);
        const int i = p->ComboCal->findData(calendari);
        if (!p->CBCal->isChecked() || i < 0) return nullptr;
        p->ComboCal->setCurrentIndex(i);
        p->ComboCalSelect();
        return p;
    }
    void desar(TDetallRegistre* f) {
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    }
    // A check box or a radio button clicked on its indicator, as a user
    // ticks, clears or chooses it.
    static void clicarCasella(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QStyleOptionButton o;
        o.initFrom(b);
        const QStyle::SubElement indicador =
            qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(indicador, &o, b).center());
        QApplication::processEvents();
    }
    // An item of a drop-down list chosen with the arrow keys, as a user does.
    static void triarAmbFletxes(QComboBox* c, int index) {
        ASSERT_NE(c, nullptr);
        ASSERT_GE(index, 0);
        c->setFocus();
        while (c->currentIndex() < index) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index) QTest::keyClick(c, Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(c->currentIndex(), index);
    }
    // The combo's list opened from the keyboard (Alt+Down), the item reached
    // with the arrows within the list, and Return.
    static void triarALaLlista(QComboBox* c, int index) {
        ASSERT_NE(c, nullptr);
        ASSERT_GE(index, 0);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        QAbstractItemView* v = c->view();
        ASSERT_TRUE(v && v->isVisible());
        while (v->currentIndex().row() < index) QTest::keyClick(v, Qt::Key_Down);
        while (v->currentIndex().row() > index) QTest::keyClick(v, Qt::Key_Up);
        QTest::keyClick(v, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(v->isVisible());
        ASSERT_EQ(c->currentIndex(), index);
    }
    // A day of the month the planner shows, clicked (15: one cell of the 42).
    static void clicarDiaPlanner(TPlannerCalendar* planner, int dia) {
        auto* vista = planner->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(vista, nullptr);
        QModelIndex cella;
        for (int f = 0; f < vista->model()->rowCount() && !cella.isValid(); ++f)
            for (int c = 0; c < vista->model()->columnCount(); ++c)
                if (const QModelIndex i = vista->model()->index(f, c); i.data().toString() == QString::number(dia)) {
                    cella = i;
                    break;
                }
        ASSERT_TRUE(cella.isValid());
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(cella).center());
        QApplication::processEvents();
    }
    // The editor of a row's cell in a cycle assignment's preview, opened by
    // a click and a double click on the cell; nullptr when none.
    static QWidget* editorCella(TRegAgentCicle01* p, int fila, int columna) {
        auto* graella = p->findChild<QTableView*>(QStringLiteral("Graella"));
        if (!graella) return nullptr;
        QApplication::processEvents();
        const QModelIndex cella = p->Previsio()->index(fila, columna);
        graella->scrollTo(cella);
        const QPoint punt = graella->visualRect(cella).center();
        QTest::mouseClick(graella->viewport(), Qt::LeftButton, {}, punt);
        QTest::mouseDClick(graella->viewport(), Qt::LeftButton, {}, punt);
        QApplication::processEvents();
        return graella->indexWidget(cella);
    }
    // The editor of a row's displacement, opened the same way.
    static QSpinBox* editorDesplacament(TRegAgentCicle01* p, int fila) {
        return qobject_cast<QSpinBox*>(editorCella(p, fila, TModelPrevisioCicle::ColDesplacament));
    }
    // The card, active, in change mode (Change clicked); nullptr when none.
    static TDetallRegistre* canviar(TDetallRegistre* f) {
        if (!f) return nullptr;
        QApplication::setActiveWindow(f->window());
        if (!QTest::qWaitForWindowActive(f->window())) return nullptr;
        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton, {}, f->BotoCanviar->rect().center());
        QApplication::processEvents();
        return f;
    }

    // The card's page shown, its tab clicked.
    static void mostrarPagina(TDetallRegistre* f, TReg* p) {
        const int index = f->PageControlDetall->indexOf(p->FullaPagina);
        if (index < 0 || f->PageControlDetall->currentIndex() == index) return;
        QTabBar* barra = f->PageControlDetall->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(index).center());
        QApplication::processEvents();
    }
    // A click on a control where a user clicks it: on its part under the point.
    static void clicarA(QWidget* w, const QPoint& punt) {
        QWidget* sota = w->childAt(punt);
        QWidget* desti = sota ? sota : w;
        QTest::mouseClick(desti, Qt::LeftButton, {}, desti->mapFrom(w, punt));
        QApplication::processEvents();
    }
    // A text typed key by key (a key of its own for a character outside ASCII).
    static void teclejarText(QWidget* w, const QString& text) {
        for (const QChar c : text)
            if (c.unicode() < 128) QTest::keyClick(w, char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // A field clicked, the whole text it shows selected and typed over, and Tab.
    static void teclejarSobre(QWidget* w, const QString& text) {
        clicarA(w, QPoint(4, w->height() / 2));
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(focus, Qt::Key_Delete);
        else teclejarText(focus, text);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A value control changed to another value and back as a user does: a
    // box clicked twice; another button of a radio group clicked, then the
    // one that was checked; the next item of a list chosen with the arrows,
    // then the first one; a spin box stepped up and down; a date, a time or
    // a text typed over and typed back (left with Tab each time, so that its
    // exit work runs); a memo's text typed at its end and taken out; a day
    // of a planner clicked twice; the first item of a check list ticked and
    // cleared in its open list; the next node of a tree chosen in its open
    // tree, then the first one. What was done; empty when the control takes
    // no such change (hidden, disabled, read-only, a list without another
    // item or with none chosen, a blank date).
    static QString canviarITornar(QWidget* w) {
        if (!w || !w->isVisible() || !w->isEnabled()) return {};
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            clicarCasella(b);
            clicarCasella(b);
            return QStringLiteral("clicked twice");
        }
        if (const QList<QAbstractButton*> botons = BotonsTria(w); !botons.isEmpty()) {
            QAbstractButton *triat = nullptr, *altre = nullptr;
            for (QAbstractButton* b : botons)
                if (b->isChecked()) triat = b;
                else if (!altre && b->isVisible() && b->isEnabled()) altre = b;
            if (!triat || !altre) return {};
            clicarCasella(altre);
            clicarCasella(triat);
            return altre->objectName() + QStringLiteral(" clicked, then ") + triat->objectName();
        }
        if (auto* planner = qobject_cast<TPlannerCalendar*>(w)) {
            clicarDiaPlanner(planner, 15);
            clicarDiaPlanner(planner, 15);
            return QStringLiteral("day 15 clicked twice");
        }
        if (auto* c = qobject_cast<TCheckListEdit*>(w)) {
            if (c->count() < 1) return {};
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* v = c->view();
            if (!v || !v->isVisible()) {
                ADD_FAILURE() << "the list of " << c->objectName().toStdString() << " does not open";
                return {};
            }
            const QPoint punt = v->visualRect(v->model()->index(0, 0)).center();
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, punt);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, punt);
            QTest::keyClick(v, Qt::Key_Escape);
            QApplication::processEvents();
            return QStringLiteral("first item ticked and cleared in its open list");
        }
        if (auto* c = qobject_cast<TAdvTreeComboBox*>(w)) {
            const int abans = c->seleccio();
            if (abans < 0 || c->nombreNodes() < 2 || c->arbreNomesLectura()) return {};
            const auto triarNode = [c](int node) {
                c->setFocus();
                QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
                auto* vista = c->findChild<QTreeView*>();
                if (!vista || !vista->isVisible()) {
                    ADD_FAILURE() << "the tree of " << c->objectName().toStdString() << " does not open";
                    return;
                }
                const QModelIndex i = c->nodes().value(node)->index();
                vista->scrollTo(i);
                QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
                QApplication::processEvents();
            };
            triarNode(abans + 1 < c->nombreNodes() ? abans + 1 : abans - 1);
            triarNode(abans);
            return QStringLiteral("next node chosen in its open tree, then the first one");
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable()) {
                const QString abans = c->currentText();
                teclejarSobre(c, abans.isEmpty() ? QStringLiteral("1") : abans.chopped(1));
                teclejarSobre(c, abans);
                return QStringLiteral("typed over and typed back");
            }
            const int abans = c->currentIndex();
            if (abans < 0 || c->count() < 2) return {};
            triarAmbFletxes(c, abans + 1 < c->count() ? abans + 1 : abans - 1);
            triarAmbFletxes(c, abans);
            return QStringLiteral("next item chosen with the arrows, then the first one");
        }
        if (auto* s = qobject_cast<TSelectorDataHora*>(w)) {
            if (s->enBlanc() || s->isReadOnly()) return {};
            const QString abans = s->text();
            const bool hora = s->tipus() == TSelectorDataHora::Tipus::Hora;
            teclejarSobre(s, s->dateTime().addSecs(hora ? 3600 : 86400).toString(s->displayFormat()));
            teclejarSobre(s, abans);
            return QStringLiteral("typed over and typed back");
        }
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            if (s->isReadOnly() || s->minimum() == s->maximum()) return {};
            const bool dalt = s->value() < s->maximum();
            clicarA(s, QPoint(4, s->height() / 2));
            QTest::keyClick(s, dalt ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(s, dalt ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(s, Qt::Key_Tab);
            QApplication::processEvents();
            return QStringLiteral("stepped and stepped back");
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->isReadOnly()) return {};
            const QString abans = e->text();
            teclejarSobre(e, abans.isEmpty() ? QStringLiteral("1") : abans.chopped(1));
            teclejarSobre(e, abans);
            return QStringLiteral("typed over and typed back");
        }
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (m->isReadOnly()) return {};
            clicarA(m, QPoint(4, 4));
            QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(m, Qt::Key_1);
            QTest::keyClick(m, Qt::Key_Backspace);
            QApplication::processEvents();
            return QStringLiteral("typed at its end and taken out");
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            clicar(b);
            clicar(b);
            return QStringLiteral("clicked twice");
        }
        ADD_FAILURE() << "no way to change " << w->metaObject()->className() << ' ' << w->objectName().toStdString();
        return {};
    }
    // What every page of the card holds, as its undo follows it (a control
    // by its page's class and its name).
    static QMap<QString, QString> estatFitxa(TDetallRegistre* f) {
        QMap<QString, QString> estat;
        for (TReg* p : f->Pagines()) {
            const QMap<QString, QString> e = p->EstatEdicio();
            for (auto it = e.cbegin(); it != e.cend(); ++it) {
                QString nom = it.key();
                if (nom.startsWith(QLatin1Char('c')))
                    if (const QWidget* w = p->Components.value(nom.mid(1).toInt())) nom = w->objectName();
                estat.insert(QLatin1String(p->metaObject()->className()) + QLatin1Char('.') + nom, it.value());
            }
        }
        return estat;
    }
    // What differs between two such states, a line an item.
    static QString diferencies(const QMap<QString, QString>& abans, const QMap<QString, QString>& ara) {
        QStringList d;
        QStringList claus = abans.keys() + ara.keys();
        claus.removeDuplicates();
        for (const QString& k : std::as_const(claus))
            if (abans.contains(k) != ara.contains(k) || abans.value(k) != ara.value(k))
                d << k + QStringLiteral(": ") + abans.value(k, QStringLiteral("(none)")) + QStringLiteral(" -> ") +
                         ara.value(k, QStringLiteral("(none)"));
        return d.join(QLatin1Char('\n'));
    }

    // The persons' module enabled; the id of the person of that surname.
    int persona(const char* cognoms) {
        if (!marc_.memoria->modulsHabilitats.contains(TRegPersona01::Modul))
            marc_.memoria->modulsHabilitats << TRegPersona01::Modul;
        return enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='%1'").arg(QLatin1String(cognoms)));
    }
    // A record's card from its list put in Change (preparar, when given, done
    // and saved first, then Change again), the user's actions on its page,
    // what the page shows then, and Save: desat reads after it what it read
    // before the actions. The card's picture is saved before the Save.
    void CanviarIDesar(int modul, int id, const char* classe, const std::function<void(TReg*)>& preparar,
                       const std::function<void(TReg*)>& accio, const std::function<void(TReg*)>& mostrat,
                       const std::function<QStringList()>& desat, const QString& pantalla) {
        TDetallRegistre* f = canviar(obrirDesDeLlista(modul, id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        if (preparar) {
            preparar(p);
            desar(f);
            ASSERT_EQ(p->Element->Mode, 0);
            ASSERT_NE(canviar(f), nullptr);
            ASSERT_EQ(p->Element->Mode, 2);
        }
        const QStringList abans = desat();
        ASSERT_FALSE(abans.isEmpty());
        accio(p);
        if (HasFatalFailure()) return;
        mostrat(p);
        DesarPantalla(f, pantalla);
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(desat().join(QLatin1Char('\n')).toStdString(), abans.join(QLatin1Char('\n')).toStdString());
        tancarFitxes();
    }

    // A record's rows of the record tables (its own row of each), each
    // without its key.
    QStringList filesRegistre(int id) const {
        static const char* const taules[][2] = {
            {"dethum", "HumId"}, {"detloc", "LocId"}, {"detage", "AgeId"},      {"detgru", "GruId"},
            {"detcag", "CagId"}, {"detinc", "IncId"}, {"detcal", "CalId"},      {"dettor", "TorId"},
            {"dethor", "HorId"}, {"dettcl", "TclId"}, {"detrot", "RotId"},      {"detagecic", "AgeCicId"},
            {"detnot", "NotId"}};
        QStringList r;
        for (const auto& t : taules)
            for (const QString& f : files(QStringLiteral("SELECT * FROM %1 WHERE %2=%3")
                                              .arg(QLatin1String(t[0]), QLatin1String(t[1]))
                                              .arg(id)))
                r << QLatin1String(t[0]) + QLatin1Char(':') + f.section(QLatin1Char('|'), 1);
        return r;
    }
    // What a record holds as stored, compared by what it holds, not by row
    // ids: its reg row (but for its modification stamps), its rows of the
    // record tables and its links (but for their row ids and dates), each
    // with the rows of the record at its other end; that record is named by
    // its id, or by its module when the test made it (a shift makes its
    // slot records again at every save).
    QStringList registreDesat(int id) const {
        QStringList r =
            files(QStringLiteral("SELECT RegId, RegStr, RegTip, RegNum, RegBase, RegEst, RegNom, RegCre, RegPare, RegAnt, "
                                 "RegPos, RegBlo, RegPrf, RegSuf, RegTan FROM reg WHERE RegId=%1").arg(id)) +
            filesRegistre(id);
        QStringList vincles;
        for (const QString& x : files(QStringLiteral("SELECT XnoXfi, XnoOri, XnoDst, XnoOrd, XnoAtr, XnoEst, XnoDt1, XnoDt2, "
                                                     "XnoFix FROM xno WHERE XnoOri=%1 OR XnoDst=%1").arg(id))) {
            QStringList c = x.split(QLatin1Char('|'));
            const int columna = c.value(1).toInt() == id ? 2 : 1;
            const int altre = c.value(columna).toInt();
            if (altre > darrerIdInicial_)
                c[columna] = QLatin1String("new ") + QString::number(enter(QStringLiteral("SELECT RegStr FROM reg WHERE RegId=%1").arg(altre)));
            vincles << c.join(QLatin1Char('|')) + QLatin1String(" -> ") + filesRegistre(altre).join(QLatin1String("; "));
        }
        vincles.sort();
        return r + vincles;
    }
    // The last record id before the test.
    int darrerIdInicial_ = 0;

    // A shift with what is its own: its one-day rotation and its slot records.
    struct TornPropi {
        int torn, rotacio;
        QStringList horaris;
        QString ids() const { return (QStringList{QString::number(torn), QString::number(rotacio)} + horaris).join(','); }
    };
    TornPropi propi(int torn) const {
        return {torn, grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(torn),
                destins(torn, 3530) + destins(torn, 3532)};
    }
    // How many rows of each table name one of those records.
    QList<int> comptar(const TornPropi& p) const {
        const QString ids = p.ids();
        QList<int> n;
        for (const QString& sql : {QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegId IN (%1)"),
                                   QStringLiteral("SELECT COUNT(*) FROM dettor WHERE TorId IN (%1)"),
                                   QStringLiteral("SELECT COUNT(*) FROM detrot WHERE RotId IN (%1)"),
                                   QStringLiteral("SELECT COUNT(*) FROM dethor WHERE HorId IN (%1)"),
                                   QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri IN (%1) OR XnoDst IN (%1)")})
            n << enter(sql.arg(ids));
        return n;
    }
    // The shift and its rotation, in the roster model.
    bool alModel(const TornPropi& p) const {
        return grups()->Torn(p.torn) && grups()->Rotacio(p.rotacio, ModulTorns) &&
               grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(p.torn) == p.rotacio;
    }
    // The trigger that refuses the deletion of a shift's detail row.
    void fallaEsborrarTorn(int torn) const {
        if (GetParam() == BD_SQLITE)
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON dettor WHEN OLD.TorId=%1 BEGIN "
                                 "SELECT RAISE(ABORT,'provat'); END").arg(torn)});
        else
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON dettor FOR EACH ROW BEGIN IF OLD.TorId=%1 "
                                 "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END").arg(torn)});
    }
};
MORV_PROVA_FITXA(FitxesDesDeLlista);

// Copy and Save on the card of a shift opened from the shifts list: the copy
// is the origin of one link of type 3105, to a rotation of its own; the
// source keeps its rotation, the only one it links to and whose only origin
// it is. A model read again from the database finds both, and the source's
// next save updates its rotation instead of making another.
TEST_P(FitxesDesDeLlista, CopiedShiftLinksOnlyToItsOwnRotation) {
    const int mati = torn("M");
    const int rotacio = grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(mati);
    ASSERT_GT(rotacio, 0);
    ASSERT_EQ(destins(mati, 3105), QStringList{QString::number(rotacio)});
    const int rotacions = enter(QStringLiteral("SELECT COUNT(*) FROM detrot"));
    TDetallRegistre* f = obrirDesDeLlista(ModulTorns, mati);
    ASSERT_NE(f, nullptr);
    clicar(f->BotoCopiar);
    auto* p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    teclejar(p, "EditNom", QStringLiteral("Mati bis"));
    teclejar(p, "EditAlt", QStringLiteral("MB"));
    DesarPantalla(f, QStringLiteral("fitxa_torn_copia"));
    desar(f);
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, mati);
    EXPECT_EQ(p->Element->Mode, 0);

    const QStringList propia = destins(copia, 3105);
    ASSERT_EQ(propia.size(), 1);
    EXPECT_NE(propia.first().toInt(), rotacio);
    EXPECT_EQ(destins(mati, 3105), QStringList{QString::number(rotacio)});
    EXPECT_EQ(origens(rotacio, 3105), QStringList{QString::number(mati)});
    EXPECT_EQ(origens(propia.first().toInt(), 3105), QStringList{QString::number(copia)});
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detrot")), rotacions + 1);
    // The copy's slots are interval records of its own with the same times.
    EXPECT_EQ(intervals(copia, 3530), intervals(mati, 3530));
    EXPECT_TRUE(files(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530 AND XnoDst IN "
                                     "(SELECT XnoDst FROM xno WHERE XnoOri=%2 AND XnoXfi=3530)").arg(copia).arg(mati))
                    .isEmpty());
    // The copy stored is a record of its own: Change and Cancel load it as
    // stored, slots shown, and Change and Save keep them.
    clicar(f->BotoCanviar);
    clicar(f->BotoCancelar);
    EXPECT_EQ(control<QDateTimeEdit>(p, "Hora1Ini")->text() + u'-' + control<QDateTimeEdit>(p, "Hora1Fin")->text(),
              intervals(mati, 3530).value(0));
    clicar(f->BotoCanviar);
    desar(f);
    EXPECT_EQ(intervals(copia, 3530), intervals(mati, 3530));

    // The model as a restart reads it.
    tancarFitxes();
    tancarLlistes();
    ASSERT_TRUE(quadrant_.Carregar(marc_, DataHoraLocal()));
    const TLlistaRotacions* rots = grups()->Cicles()->Rotacions(ModulTorns);
    EXPECT_EQ(rots->IdRotacioDeTorn(mati), rotacio);
    EXPECT_EQ(rots->IdRotacioDeTorn(copia), propia.first().toInt());
    QList<int> delTotal;
    for (const auto& [nom, id] : rots->RotacionsDeClasse(3)) delTotal << id;
    EXPECT_TRUE(delTotal.contains(rotacio) && delTotal.contains(propia.first().toInt()));

    // The source saved again keeps the same rotation.
    f = obrirDesDeLlista(ModulTorns, mati);
    ASSERT_NE(f, nullptr);
    clicar(f->BotoCanviar);
    desar(f);
    EXPECT_EQ(destins(mati, 3105), QStringList{QString::number(rotacio)});
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detrot")), rotacions + 1);
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(mati), rotacio);
}

// The morning shift's card opened from the shifts list, Change, its end
// time typed over its hour and the editing ended by clicking Save in the
// field (the toolbar takes no focus), by Return or by Tab, then Save: the
// hours stored (TorNmi) and shown are those of the times stored, also when
// the last field was left half typed ("20:5" shows 20:05) or all the text
// was selected first.
TEST_P(FitxesDesDeLlista, ShiftHoursFollowTheEndTimeTypedWhenTheFieldIsLeftBySave) {
    const int mati = torn("M");
    ASSERT_EQ(intervals(mati, 3530), QStringList{QStringLiteral("06:00-14:00")});
    ASSERT_EQ(enter(QStringLiteral("SELECT TorNmi FROM dettor WHERE TorId=%1").arg(mati)), 480);
    TDetallRegistre* f = obrirDesDeLlista(ModulTorns, mati);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
    ASSERT_NE(p, nullptr);
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    TSelectorDataHora* fi = p->Selector(true, 1, false);
    ASSERT_NE(fi, nullptr);
    QLineEdit* text = fi->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    auto* hores = control<QLineEdit>(p, "EditNumHor");
    auto* minuts = control<QLineEdit>(p, "EditNumMin");
    enum Fi { Desar, Retorn, Tab };
    const struct {
        bool totSeleccionat;  // Ctrl+A after the click on the hour
        const char* tecles;
        Fi fi;
        const char* hora;  // the end time shown and stored
        int minuts;        // counted: from 06:00 to that end
    } casos[] = {
        {true, "1830", Desar, "18:30", 750},
        {false, "1545", Desar, "15:45", 585},
        {false, "205", Retorn, "20:05", 845},
        {false, "213", Desar, "21:03", 903},
        {true, "17:3", Tab, "17:03", 663},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecles);
        clicar(f->BotoCanviar);
        ASSERT_EQ(p->Element->Mode, 2);
        // A click on the hour of the end time, as a user types over it.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->contentsRect().left() + 6, text->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(fi->hasFocus());
        if (c.totSeleccionat) QTest::keyClick(fi, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fi, QLatin1String(c.tecles));
        if (c.fi != Desar) {
            QTest::keyClick(fi, c.fi == Retorn ? Qt::Key_Return : Qt::Key_Tab);
            EXPECT_FALSE(fi->hasFocus());
        }
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(fi->text(), QLatin1String(c.hora));
        const QString hora = QLatin1String(c.hora);
        EXPECT_EQ(intervals(mati, 3530), QStringList{QStringLiteral("06:00-") + hora});
        // What is stored agrees with itself, and with the card and the model.
        const int guardats = enter(QStringLiteral("SELECT TorNmi FROM dettor WHERE TorId=%1").arg(mati));
        EXPECT_EQ(guardats, QTime(6, 0).secsTo(QTime::fromString(hora, QStringLiteral("HH:mm"))) / 60);
        EXPECT_EQ(guardats, c.minuts);
        EXPECT_EQ(hores->text().toInt() * 60 + minuts->text().toInt(), c.minuts);
        ASSERT_NE(grups()->Torn(mati), nullptr);
        EXPECT_EQ(grups()->Torn(mati)->Minuts(), c.minuts);
        DesarPantalla(f, QStringLiteral("fitxa_torn_hora_final_") + hora.left(2) + hora.right(2));
    }
}

// The morning shift's card from the shifts list, Change, "Opciones
// avanzadas" ticked and "Otros" chosen: the hours and minutes counted are
// typed over the fields' text. The minutes take 0 to 59: a key that would
// give more, or a sign, is dropped ("99" leaves 9), and Save stores the
// hours and minutes the card shows, which it shows again once reopened.
TEST_P(FitxesDesDeLlista, ShiftMinutesCountedTakeZeroToFiftyNine) {
    const int mati = torn("M");
    ASSERT_GT(mati, 0);
    const struct {
        const char *hores, *minuts;  // typed
        const char* mostrat;         // the minutes field then
        int desat;                   // TorNmi stored
    } casos[] = {
        {"05", "99", "9", 309},
        {"7", "59", "59", 479},
        {"1", "-30", "30", 90},
        {"2", "60", "6", 126},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.minuts);
        TDetallRegistre* f = canviar(obrirDesDeLlista(ModulTorns, mati));
        ASSERT_NE(f, nullptr);
        auto* p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        auto* avancades = control<QCheckBox>(p, "CheckAvan");
        if (!avancades->isChecked()) clicarCasella(avancades);
        ASSERT_TRUE(avancades->isChecked());
        auto* altres = control<QRadioButton>(p, "RBAlt");
        ASSERT_TRUE(altres->isVisible());
        QTest::mouseClick(altres, Qt::LeftButton, {}, QPoint(6, altres->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(altres->isChecked());
        auto* hores = control<QLineEdit>(p, "EditNumHor");
        auto* minuts = control<QLineEdit>(p, "EditNumMin");
        ASSERT_FALSE(minuts->isReadOnly());
        teclejar(p, "EditNumHor", QLatin1String(c.hores));
        teclejar(p, "EditNumMin", QLatin1String(c.minuts));
        EXPECT_EQ(minuts->text(), QLatin1String(c.mostrat));
        DesarPantalla(f, QStringLiteral("fitxa_torn_altres_minuts_%1").arg(QLatin1String(c.minuts)));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(enter(QStringLiteral("SELECT TorNmi FROM dettor WHERE TorId=%1").arg(mati)), c.desat);
        EXPECT_EQ(hores->text().toInt() * 60 + minuts->text().toInt(), c.desat);
        ASSERT_NE(grups()->Torn(mati), nullptr);
        EXPECT_EQ(grups()->Torn(mati)->Minuts(), c.desat);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opened again, the card shows what was stored.
        f = obrirDesDeLlista(ModulTorns, mati);
        ASSERT_NE(f, nullptr);
        p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(control<QLineEdit>(p, "EditNumHor")->text().toInt() * 60 +
                      control<QLineEdit>(p, "EditNumMin")->text().toInt(),
                  c.desat);
        EXPECT_LE(control<QLineEdit>(p, "EditNumMin")->text().toInt(), 59);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Copy in the shifts list (one copy, with the links the dialog copies): the
// copy takes the source's class and slots but not its one-day rotation,
// which keeps the source as its only origin, also in a model read again.
TEST_P(FitxesDesDeLlista, ShiftCopiedInTheListLeavesTheSourceItsRotation) {
    const int mati = torn("M");
    const int rotacio = grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(mati);
    ASSERT_GT(rotacio, 0);
    TRegistre* r = llista(ModulTorns);
    ASSERT_NE(r, nullptr);
    const QPoint punt = r->Arbre->visualRect(r->Arbre->model()->indexDe(r->Arbre->TrobarId(mati))).center();
    QTest::mouseClick(r->Arbre->viewport(), Qt::LeftButton, {}, punt);
    ASSERT_EQ(r->Arbre->IdSeleccionat(), mati);
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&t] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* boto = d ? d->findChild<QPushButton*>(QStringLiteral("BotoSel")) : nullptr;
        if (!boto) return;
        t.stop();
        DesarPantalla(d, QStringLiteral("llista_torns_copia"));
        QTest::mouseClick(boto, Qt::LeftButton, {}, boto->rect().center());
    });
    t.start();
    r->Copiar->trigger();
    const int copia = enter(QStringLiteral("SELECT MAX(TorId) FROM dettor"));
    ASSERT_GT(copia, mati);
    EXPECT_EQ(files(QStringLiteral("SELECT TorNom FROM dettor WHERE TorId=%1").arg(copia)), QStringList{QStringLiteral("C1-Matí")});
    EXPECT_EQ(destins(copia, 3105), QStringList());
    EXPECT_EQ(destins(copia, 3106), destins(mati, 3106));
    EXPECT_EQ(destins(copia, 3530), destins(mati, 3530));
    EXPECT_EQ(origens(rotacio, 3105), QStringList{QString::number(mati)});
    tancarLlistes();
    ASSERT_TRUE(quadrant_.Carregar(marc_, DataHoraLocal()));
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(mati), rotacio);
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(copia), 0);
}

// New on the card of the split shift (its second work pair is hidden in the
// continuous view of a new shift; its break is the gap between its work
// pairs, with no rest pair): the new shift starts from empty pairs and saves
// only the slot the user entered.
TEST_P(FitxesDesDeLlista, NewShiftSavesOnlyThePairsItShows) {
    const int partida = torn("P");
    ASSERT_EQ(intervals(partida, 3532), QStringList());
    TDetallRegistre* f = obrirDesDeLlista(ModulTorns, partida);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Parells(true), (QList<TParellHorari>{{horaDelDia(9), horaDelDia(13)}, {horaDelDia(15), horaDelDia(19)}}));
    ASSERT_EQ(p->Parells(false), (QList<TParellHorari>{{horaDelDia(0), horaDelDia(0)}}));
    clicar(f->BotoNou);
    ASSERT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(p->Parells(true), (QList<TParellHorari>{{horaDelDia(0), horaDelDia(0)}, {horaDelDia(0), horaDelDia(0)}}));
    EXPECT_EQ(p->Parells(false), (QList<TParellHorari>{{horaDelDia(0), horaDelDia(0)}}));
    teclejar(p, "EditNom", QStringLiteral("Set a tres"));
    teclejar(p, "EditAlt", QStringLiteral("S3"));
    p->Selector(true, 1, true)->setValor(horaDelDia(7));
    p->Selector(true, 1, false)->setValor(horaDelDia(15));
    p->CalcularHores();
    DesarPantalla(f, QStringLiteral("fitxa_torn_nou"));
    desar(f);
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(intervals(id, 3530), QStringList{QStringLiteral("07:00-15:00")});
    EXPECT_EQ(intervals(id, 3532), QStringList());
    EXPECT_EQ(enter(QStringLiteral("SELECT TorNmi FROM dettor WHERE TorId=%1").arg(id)), 480);
    const TTorn* t = grups()->Torn(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->horaris.size(), 1u);
    EXPECT_EQ(t->descansos.size(), 0u);
    // The split shift keeps its own slots.
    EXPECT_EQ(intervals(partida, 3530), (QStringList{QStringLiteral("09:00-13:00"), QStringLiteral("15:00-19:00")}));
    EXPECT_EQ(intervals(partida, 3532), QStringList());
}

// The split shift as the database ships it, its card opened from the shifts
// list: Change, " X" typed at the end of its name, Save. It is stored, with
// its two work slots and no rest slot (the gap between them is its break),
// and the hours, timetable and day the roster computes for it are those it
// had before.
TEST_P(FitxesDesDeLlista, ShippedSplitShiftIsSavedFromItsCardWithTheSameHours) {
    const int partida = torn("P");
    const QStringList treball{QStringLiteral("09:00-13:00"), QStringLiteral("15:00-19:00")};
    ASSERT_EQ(intervals(partida, 3530), treball);
    ASSERT_EQ(intervals(partida, 3532), QStringList());
    const TTorn* t = grups()->Torn(partida);
    ASSERT_NE(t, nullptr);
    const TDateTime dia = DataHora(QDate(2026, 3, 2));
    // Minutes counted, timetable, and the span on a day.
    const auto roster = [&] {
        const TTorn* torn = grups()->Torn(partida);
        if (!torn) return std::string("<none>");
        const TInterval interval = torn->IntervalDia(dia);
        return QStringList{QString::number(torn->Minuts()), torn->TextHorari(),
                           DataHoraAText(QLatin1Char('G'), interval.inici), DataHoraAText(QLatin1Char('G'), interval.fi)}
            .join(QLatin1Char('|'))
            .toStdString();
    };
    const std::string abans = roster();
    ASSERT_EQ(abans.substr(0, 4), "480|");

    TDetallRegistre* f = canviar(obrirDesDeLlista(ModulTorns, partida));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegTorn01*>(pagina(f, "TRegTorn01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    auto* nom = control<QLineEdit>(p, "EditNom");
    ASSERT_NE(nom, nullptr);
    nom->setFocus();
    QTest::keyClick(nom, Qt::Key_End);
    QTest::keyClicks(nom, QStringLiteral(" X"));
    EXPECT_EQ(p->ComprovarHorari(), 0);
    EXPECT_EQ(control<QLineEdit>(p, "EditNumHor")->text() + QLatin1Char(':') + control<QLineEdit>(p, "EditNumMin")->text(),
              QStringLiteral("08:00"));
    DesarPantalla(f, QStringLiteral("fitxa_torn_partida_canvi"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT TorNom, TorNmi FROM dettor WHERE TorId=%1").arg(partida)),
              QStringList{QStringLiteral("Jornada partida X|480")});
    EXPECT_EQ(intervals(partida, 3530), treball);
    EXPECT_EQ(intervals(partida, 3532), QStringList());
    EXPECT_EQ(roster(), abans);
    DesarPantalla(f, QStringLiteral("fitxa_torn_partida_desada"));
}

// The split shift, which only its own one-day rotation uses, deleted from
// the shifts list's row popup (confirmed in the dialog): the shift, its
// rotation, its slot records, their detail rows and links are gone, from the
// database and the roster model, and nothing else is.
TEST_P(FitxesDesDeLlista, ShiftDeletedFromItsListGoesWithItsOwnRotation) {
    const TornPropi p = propi(torn("P"));
    ASSERT_GT(p.rotacio, 0);
    ASSERT_EQ(p.horaris.size(), 2);
    const QList<int> abans = comptar(p);
    ASSERT_EQ(abans, (QList<int>{4, 1, 1, 2, 5}));
    const int registres = enter(QStringLiteral("SELECT COUNT(*) FROM reg"));
    TRegistre* r = llista(ModulTorns);
    ASSERT_NE(r, nullptr);
    accioPopup(r, {p.torn}, r->Esborrar, QStringLiteral("llista_torns_esborrar"));
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(comptar(p), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg")), registres - 4);
    EXPECT_EQ(grups()->Torn(p.torn), nullptr);
    EXPECT_EQ(grups()->Rotacio(p.rotacio, ModulTorns), nullptr);
    EXPECT_EQ(r->Arbre->TrobarId(p.torn), nullptr);
    DesarPantalla(r, QStringLiteral("llista_torns_esborrat"));
}

// The same shift deleted from its card (opened from the list, Delete, the
// question answered Yes): a failure in the middle of the removal leaves
// every row and the model as they were and the card open; once the database
// lets it, the shift goes with its rotation and the card closes.
TEST_P(FitxesDesDeLlista, ShiftDeletedFromItsCardGoesWithItsOwnRotationAsOneChange) {
    const TornPropi p = propi(torn("P"));
    ASSERT_GT(p.rotacio, 0);
    const QList<int> abans = comptar(p);
    TDetallRegistre* f = obrirDesDeLlista(ModulTorns, p.torn);
    ASSERT_NE(f, nullptr);
    fallaEsborrarTorn(p.torn);
    ui_.missatges.clear();
    clicar(f->BotoEliminar);
    EXPECT_EQ(comptar(p), abans);
    EXPECT_TRUE(alModel(p));
    EXPECT_TRUE(FitxesObertes().contains(f));
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges.first().startsWith(TextLiteral(LiteralEsborratFallit))) << ui_.missatges.first().toStdString();

    exec({QStringLiteral("DROP TRIGGER falla")});
    ui_.missatges.clear();
    QPointer<TDetallRegistre> fitxa(f);
    clicar(f->BotoEliminar);
    QApplication::processEvents();
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(comptar(p), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(grups()->Torn(p.torn), nullptr);
    EXPECT_EQ(grups()->Rotacio(p.rotacio, ModulTorns), nullptr);
    EXPECT_TRUE(!fitxa || !FitxesObertes().contains(fitxa.data()));
    EXPECT_EQ(llista(ModulTorns)->Arbre->TrobarId(p.torn), nullptr);
}

// A shift that another rotation has a day on (the morning shift, in the
// three-shift rotation) is refused from its list's popup and from its card,
// with the rotation rule's text, and nothing is removed.
TEST_P(FitxesDesDeLlista, ShiftOfAnotherRotationIsRefused) {
    const TornPropi p = propi(torn("M"));
    ASSERT_GT(p.rotacio, 0);
    const QList<int> abans = comptar(p);
    const int registres = enter(QStringLiteral("SELECT COUNT(*) FROM reg"));
    const QStringList refus{QStringLiteral("Una rotación utiliza este turno. No se puede eliminar")};
    ASSERT_EQ(refus.first(), TextLiteral(30360));
    for (bool desDeFitxa : {false, true}) {
        SCOPED_TRACE(desDeFitxa ? "card" : "popup");
        ui_.missatges.clear();
        if (desDeFitxa) {
            TDetallRegistre* f = obrirDesDeLlista(ModulTorns, p.torn);
            ASSERT_NE(f, nullptr);
            clicar(f->BotoEliminar);
            EXPECT_TRUE(FitxesObertes().contains(f));
            DesarPantalla(f, QStringLiteral("fitxa_torn_refusat"));
        } else {
            TRegistre* r = llista(ModulTorns);
            ASSERT_NE(r, nullptr);
            accioPopup(r, {p.torn}, r->Esborrar, QStringLiteral("llista_torns_refusat"));
            EXPECT_NE(r->Arbre->TrobarId(p.torn), nullptr);
        }
        EXPECT_EQ(ui_.missatges, refus);
        EXPECT_EQ(comptar(p), abans);
        EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM reg")), registres);
        EXPECT_TRUE(alModel(p));
    }
}

// Shifts whose removal letter deactivates: the split shift removed from the
// shifts list's row popup is deactivated and leaves the list and the model,
// and its own rotation, its slot records and the links that make the shift
// stay as they were (the rotation in the model too); removed again from its
// card, it is active and back in the model with its times and its rotation.
TEST_P(FitxesDesDeLlista, DeactivatedShiftKeepsItsOwnRotationAndSlots) {
    exec({QStringLiteral("UPDATE detstr SET StrEli='D' WHERE StrStr=%1").arg(ModulTorns)});
    QString error;
    ASSERT_TRUE(CarregarEstructModuls(*marc_.connexio, *marc_.estructModuls, &error)) << error.toStdString();
    const TornPropi p = propi(torn("P"));
    ASSERT_GT(p.rotacio, 0);
    ASSERT_EQ(p.horaris.size(), 2);
    const QList<int> abans = comptar(p);
    // The shift's own links: to its slots and its rotation, and the rotation's day on it.
    const auto propis = [&] {
        return destins(p.torn, 3530) + destins(p.torn, 3532) + destins(p.torn, 3105) + origens(p.torn, 3224);
    };
    const QStringList vincles = propis();
    ASSERT_EQ(vincles, (p.horaris + QStringList{QString::number(p.rotacio), QString::number(p.rotacio)}));
    // How many of the shift's own records are active.
    const QString ids = (QStringList{QString::number(p.rotacio)} + p.horaris).join(QLatin1Char(','));
    const auto propisActius = [&] {
        return enter(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegId IN (%1) AND RegEst='A'").arg(ids));
    };
    ASSERT_EQ(propisActius(), 3);
    const auto estatTorn = [&] { return files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(p.torn)); };

    TRegistre* r = llista(ModulTorns);
    ASSERT_NE(r, nullptr);
    accioPopup(r, {p.torn}, r->Esborrar, QStringLiteral("llista_torns_desactivar"));
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(estatTorn(), QStringList{QStringLiteral("D")});
    EXPECT_EQ(comptar(p), abans);
    EXPECT_EQ(propis(), vincles);
    EXPECT_EQ(propisActius(), 3);
    EXPECT_EQ(grups()->Torn(p.torn), nullptr);
    EXPECT_EQ(r->Arbre->TrobarId(p.torn), nullptr);
    ASSERT_NE(grups()->Rotacio(p.rotacio, ModulTorns), nullptr);
    EXPECT_EQ(grups()->Cicles()->Rotacions(ModulTorns)->IdRotacioDeTorn(p.torn), p.rotacio);

    // The shifts list holds active shifts only: the inactive one's card is
    // opened by itself.
    TDetallRegistre* f = obrir(p.torn, ModulTorns);
    ASSERT_NE(f, nullptr);
    DesarPantalla(f, QStringLiteral("fitxa_torn_desactivat"));
    ui_.missatges.clear();
    clicar(f->BotoEliminar);
    QApplication::processEvents();
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(estatTorn(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(comptar(p), abans);
    EXPECT_EQ(propis(), vincles);
    EXPECT_EQ(propisActius(), 3);
    EXPECT_TRUE(alModel(p));
    const TTorn* t = grups()->Torn(p.torn);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->horaris.size(), 2u);
    EXPECT_EQ(t->descansos.size(), 0u);
}

// Keys typed into a code field (one whose key filter turns letters into
// capitals) of a card in view mode after a Save: the field takes none, and
// a Change and Save then store what it showed.
TEST_P(FitxesDesDeLlista, CodeFieldsInViewModeTakeNoKeys) {
    struct Cas {
        int modul, id;
        const char *classe, *control, *sql;
    };
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    ASSERT_GT(jgarcia, 0);
    for (const Cas& c : {Cas{TRegAgent01::Modul, jgarcia, "TRegAgent01", "EditCodi", "SELECT AgeCod FROM detage WHERE AgeId=%1"},
                         Cas{ModulTorns, torn("M"), "TRegTorn01", "EditAlt", "SELECT TorAlt FROM dettor WHERE TorId=%1"}}) {
        SCOPED_TRACE(c.classe);
        const QString sql = QString::fromLatin1(c.sql).arg(c.id);
        const QStringList desat = files(sql);
        TDetallRegistre* f = obrirDesDeLlista(c.modul, c.id);
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        clicar(f->BotoCanviar);
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_FALSE(f->BotoSalvar->isEnabled());
        auto* e = control<QLineEdit>(p, c.control);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->isReadOnly());
        const QString abans = e->text();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("detage"));
        QTest::keyClick(e, Qt::Key_N, Qt::NoModifier);
        EXPECT_EQ(e->text(), abans);
        DesarPantalla(f, QStringLiteral("fitxa_vista_tecles_%1").arg(QLatin1String(c.classe)));
        clicar(f->BotoCanviar);
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(sql), desat);
        tancarFitxes();
    }
}

// Copy on the card of an agent opened from the agents list: before any save
// the copy shows the person and the order it takes from its source, and the
// save stores them for the copy.
TEST_P(FitxesDesDeLlista, CopiedAgentShowsItsSourcesPersonAndOrder) {
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38007919M'"));
    ASSERT_GT(jgarcia, 0);
    ASSERT_EQ(destins(jgarcia, TRegAgent01::VinclePersona), QStringList{QString::number(persona)});
    const int ordre = enter(QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1").arg(jgarcia));
    ASSERT_GT(ordre, 0);
    TDetallRegistre* f = obrirDesDeLlista(TRegAgent01::Modul, jgarcia);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    clicar(f->BotoCopiar);
    ASSERT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(p->IdPersona, persona);
    EXPECT_EQ(p->EditNomP->text(), QStringLiteral("Garcia Puig, Jordi"));
    EXPECT_EQ(p->ComboDNI->currentData(RolsControl::Objecte).toInt(), persona);
    EXPECT_EQ(p->SpinAgeOrd->value(), ordre);
    EXPECT_TRUE(p->BotoDNI->isEnabled());
    DesarPantalla(f, QStringLiteral("fitxa_agent_copia"));
    teclejar(p, "EditCodi", QStringLiteral("JGARCIA2"));
    desar(f);
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, jgarcia);
    EXPECT_EQ(p->Element->Mode, 0);
    // The columns no field shows come with the copy too (the agent's kind).
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCod, AgeOrd, AgeCrc FROM detage WHERE AgeId=%1").arg(copia)),
              QStringList{QStringLiteral("JGARCIA2|%1|3029001").arg(ordre)});
    EXPECT_EQ(destins(copia, TRegAgent01::VinclePersona), QStringList{QString::number(persona)});
    EXPECT_EQ(destins(jgarcia, TRegAgent01::VinclePersona), QStringList{QString::number(persona)});
    EXPECT_EQ(p->EditNomP->text(), QStringLiteral("Garcia Puig, Jordi"));
    EXPECT_EQ(p->SpinAgeOrd->value(), ordre);
}

// ATORRES copied twice from the agents list's popup: each copy's code is
// cut to the 8 characters the agent card shows and is free as cut
// ("C1-ATORR", then "C2-ATORR"). The copy's card from the list, Change, a
// new order typed and Save: the order is stored, the code and the record's
// name stay as the copy made them.
TEST_P(FitxesDesDeLlista, ACopiedAgentsCodeFitsItsCardAndASaveKeepsIt) {
    const int atorres = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"));
    ASSERT_GT(atorres, 0);
    TRegistre* r = llista(TRegAgent01::Modul);
    ASSERT_NE(r, nullptr);
    int ordre = 150;
    for (const char* codi : {"C1-ATORR", "C2-ATORR"}) {
        SCOPED_TRACE(codi);
        ++ordre;
        accioPopup(r, {atorres}, r->Copiar, QStringLiteral("llista_agents_copia"));
        const int copia = enter(QStringLiteral("SELECT MAX(AgeId) FROM detage"));
        ASSERT_GT(copia, atorres);
        const QString fila =
            QStringLiteral("SELECT d.AgeCod, r.RegNom, d.AgeOrd FROM detage d JOIN reg r ON r.RegId=d.AgeId WHERE d.AgeId=%1")
                .arg(copia);
        ASSERT_EQ(files(fila), QStringList{QStringLiteral("%1|%1|150").arg(QLatin1String(codi))});
        TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgent01::Modul, copia));
        ASSERT_NE(f, nullptr);
        auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(p->EditCodi->text(), QLatin1String(codi));
        p->SpinAgeOrd->setFocus();
        p->SpinAgeOrd->selectAll();
        QTest::keyClicks(p->SpinAgeOrd, QString::number(ordre));
        DesarPantalla(f, QStringLiteral("fitxa_agent_copiat_ordre"));
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(fila), QStringList{QStringLiteral("%1|%1|%2").arg(QLatin1String(codi)).arg(ordre)});
        tancarFitxes();
    }
}

// Two workstations on one database: ATORRES's card from the agents list,
// Change; meanwhile the other workstation (a second connection) stores the
// order 777 with the stamp its card's save gives the record. A new code typed
// and Save: nothing is stored, the user is told that the record was changed
// since the card opened it, and the card stays in Change with the code
// typed; 777 stays. Cancel shows the record as stored; Change, the code
// typed again and Save store it with 777, and the card saved again at once
// by itself is not refused, nor after its own padlock closed and opened the
// record. A writer that comes between the card's check and its write waits
// for the card's change and stores nothing. Nor is a copy saved on its card
// and changed again refused.
TEST_P(FitxesDesDeLlista, ASaveNeverUndoesWhatAnotherWorkstationStored) {
    const int atorres = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"));
    ASSERT_GT(atorres, 0);
    const auto fila = [this](int id) {
        return files(QStringLiteral("SELECT AgeCod, AgeOrd FROM detage WHERE AgeId=%1").arg(id)).join(u'\n');
    };
    ASSERT_EQ(fila(atorres), QStringLiteral("ATORRES|150"));
    const std::unique_ptr<TConnexioBD> altre = base_->connect();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgent01::Modul, atorres));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    const TDateTime segell = SegellModificacio(DataHoraServidor(altre.get()), p->Element->DataMod);
    ASSERT_TRUE(ferUpdate(QStringLiteral("detage"), QStringLiteral("AgeOrd=777"),
                          QStringLiteral("AgeId=%1").arg(atorres), altre.get()));
    ASSERT_TRUE(ferUpdateData(QStringLiteral("reg"), QStringLiteral("RegMod"), QString(), segell, 0,
                              QStringLiteral("RegId=%1").arg(atorres), altre.get()));
    teclejar(p, "EditCodi", QStringLiteral("ATORRE2"));
    ui_.missatges.clear();
    clicar(f->BotoSalvar);
    DesarPantalla(f, QStringLiteral("fitxa_agent_desat_en_un_altre_lloc"));
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(TDetallRegistre::LiteralDesatEnUnAltreLloc)});
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("ATORRE2"));
    EXPECT_EQ(fila(atorres), QStringLiteral("ATORRES|777"));
    clicar(f->BotoCancelar);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("ATORRES"));
    EXPECT_EQ(p->SpinAgeOrd->value(), 777);
    ASSERT_NE(canviar(f), nullptr);
    teclejar(p, "EditCodi", QStringLiteral("ATORRE2"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(fila(atorres), QStringLiteral("ATORRE2|777"));
    // Change, another order typed and Save, on the card shown.
    const auto desarOrdre = [&](const char* ordre) {
        ASSERT_NE(canviar(f), nullptr);
        p->SpinAgeOrd->setFocus();
        p->SpinAgeOrd->selectAll();
        QTest::keyClicks(p->SpinAgeOrd, QLatin1String(ordre));
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
    };
    desarOrdre("778");
    EXPECT_EQ(fila(atorres), QStringLiteral("ATORRE2|778"));
    // The card's own writes outside its save (its padlock clicked twice:
    // closed, then open again) are never taken for another's.
    QWidget* cadenat = p->findChild<QWidget*>(QStringLiteral("ImgTan"));
    clicar(cadenat);
    clicar(cadenat);
    EXPECT_EQ(files(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(atorres)), QStringList{"0"});
    desarOrdre("780");
    EXPECT_EQ(fila(atorres), QStringLiteral("ATORRE2|780"));
    // Within the card's next change, once it has read the record's stamp and
    // before it writes (when it takes the time of its new stamp), the other
    // workstation would store the order 777 with a new stamp: the record's
    // row stays locked from the check to the end of the change, so the other
    // one waits, gives up and stores nothing, and the card's save stands.
    {
        const QString segellAltre = aQDateTime(SegellModificacio(DataHoraLocal(), p->Element->DataMod))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        std::optional<bool> altreDesat;
        EstablirRellotgeLocal([&] {
            if (!altreDesat && CanviObert(marc().connexio.get()))
                altreDesat = testdb::CanviSenseEsperar(
                    altre->bd(), {QStringLiteral("UPDATE reg SET RegMod='%1' WHERE RegId=%2").arg(segellAltre).arg(atorres),
                                  QStringLiteral("UPDATE detage SET AgeOrd=777 WHERE AgeId=%1").arg(atorres)});
            return DataHoraLocal();
        });
        const auto rellotge = qScopeGuard([] { EstablirRellotgeLocal({}); });
        desarOrdre("781");
        ASSERT_TRUE(altreDesat.has_value()) << "the other workstation's change ran within the card's";
        EXPECT_FALSE(*altreDesat);
        EXPECT_EQ(fila(atorres), QStringLiteral("ATORRE2|781"));
    }
    tancarFitxes();
    // A copy of an agent left as shipped, saved on its card, then changed.
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    f = obrirDesDeLlista(TRegAgent01::Modul, jgarcia);
    ASSERT_NE(f, nullptr);
    p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    clicar(f->BotoCopiar);
    ASSERT_EQ(p->Element->Mode, 1);
    teclejar(p, "EditCodi", QStringLiteral("JGARCIA2"));
    desar(f);
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, jgarcia);
    desarOrdre("779");
    EXPECT_EQ(fila(copia), QStringLiteral("JGARCIA2|779"));
}

// Writers of a record's rows outside its card's save, each while the
// record's card from its list is in Change with a field typed: the other
// workstation's phone list of a person (saved on its own from an agent's
// card) and its padlock closing an agent; on this workstation, the list's
// "change the modification date" of a cycle assignment and the list's close
// of another (a close leaves the modification date as it was). The card's
// Save stores nothing and says that the record was changed since the card
// opened it (not where); the card stays in Change with what was typed, and
// what the writer stored stays.
TEST_P(FitxesDesDeLlista, EveryWriterOfARecordIsSeenByItsCardsSave) {
    const std::unique_ptr<TConnexioBD> altre = base_->connect();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    const int alvarez = persona("Alvarez Riera");
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int guardies =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QStringLiteral("Guàrdies 2026-2027")));
    const int rotatius = enter(
        QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    ASSERT_GT(alvarez, 0);
    ASSERT_GT(jgarcia, 0);
    ASSERT_GT(guardies, 0);
    ASSERT_GT(rotatius, 0);
    const QString dataRotatius = QStringLiteral("SELECT RegMod FROM reg WHERE RegId=%1").arg(rotatius);
    const QStringList dataRotatiusAbans = files(dataRotatius);
    const struct {
        const char* nom;
        int modul, id;
        const char* classe;
        const char* camp;
        QString text;
        std::function<bool()> escriure;
        QString consulta;  // the field as stored, then what the writer stored
        QStringList desat;
    } casos[] = {
        {"telefons", TRegPersona01::Modul, alvarez, "TRegPersona01", "EditNom", QStringLiteral("MARIA"),
         [&] { return TTelsEdit::DesarTelefonsLloc(altre.get(), alvarez, QStringLiteral("0#TEL=555")) == TResultatCanvi::Desat; },
         QStringLiteral("SELECT h.HumNom, l.LocAdrTel FROM dethum h JOIN detloc l ON l.LocId=h.HumId WHERE h.HumId=%1").arg(alvarez),
         {}},
        {"cadenat", TRegAgent01::Modul, jgarcia, "TRegAgent01", "EditCodi", QStringLiteral("JGARCIA9"),
         [&] { return DesarTancament(jgarcia, 1, nullptr, altre.get()) == EscripturaTancament::Escrit; },
         QStringLiteral("SELECT d.AgeCod, r.RegTan FROM detage d JOIN reg r ON r.RegId=d.AgeId WHERE d.AgeId=%1").arg(jgarcia),
         {QStringLiteral("JGARCIA|1")}},
        {"data_modificacio", 3219, guardies, "TRegAgentCicle01", "EditNom", QStringLiteral("Guardies 2026-2027 B"),
         [&] {
             TRegistre* r = llista(3219);
             if (!r) return false;
             r->Arbre->PosarSeleccio({guardies});
             r->CanviarDataModClick();
             return ui_.missatges.isEmpty();
         },
         QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(guardies), {QStringLiteral("Guàrdies 2026-2027")}},
        {"tancar_des_de_la_llista", 3219, rotatius, "TRegAgentCicle01", "EditNom", QStringLiteral("Torns rotatius B"),
         [&] {
             TRegistre* r = llista(3219);
             if (!r) return false;
             accioPopup(r, {rotatius}, r->Tancar, QStringLiteral("llista_assignacions_tancar_fitxa_oberta"));
             return ui_.missatges.isEmpty();
         },
         QStringLiteral("SELECT RegNom, RegTan FROM reg WHERE RegId=%1").arg(rotatius),
         {QStringLiteral("Torns rotatius 2026-2027|1")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, c.id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        teclejar(p, c.camp, c.text);
        ui_.missatges.clear();
        ASSERT_TRUE(c.escriure());
        const QStringList desat = c.desat.isEmpty() ? files(c.consulta) : c.desat;
        clicar(f->BotoSalvar);
        DesarPantalla(f, QStringLiteral("fitxa_modificada_despres_d_obrir_") + QLatin1String(c.nom));
        EXPECT_EQ(ui_.missatges.join(u'\n').toStdString(), TextLiteral(TDetallRegistre::LiteralDesatEnUnAltreLloc).toStdString());
        EXPECT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(control<QLineEdit>(p, c.camp)->text(), c.text);
        EXPECT_EQ(files(c.consulta).join(u'\n').toStdString(), desat.join(u'\n').toStdString());
        tancarFitxes();
    }
    EXPECT_EQ(files(dataRotatius), dataRotatiusAbans);
}

// ASANCHEZ's day under "Torns rotatius 2026-2027" and a one-day holiday
// assignment of the same priority saved after it: the roster shows the
// holiday (the one saved last). Closing either from the assignments list,
// and closing or reopening either with its card's padlock, changes neither
// assignment's modification date nor the order the roster model holds them
// in, so the day keeps its holiday, also in a model read again from the
// database. The holiday's card, its record closed from the list before it
// opened, reopened with its padlock, renamed and saved: stored, no message.
TEST_P(FitxesDesDeLlista, ClosingAnAssignmentLeavesTheRosterAndItsOrderAsTheyWere) {
    const int asanchez = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    const int rotatius = enter(
        QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    ASSERT_GT(asanchez, 0);
    ASSERT_GT(rotatius, 0);
    const auto cella = [&](TDateTime dia) {
        QStringList torns;
        for (const QList<int>& d : grups()->TornsAgentDies(asanchez, false, ModulTorns, dia, dia))
            for (int t : d) torns << QString::number(t);
        return torns.join(u'+').toStdString();
    };
    // The first day of 2026 on which the rotation gives ASANCHEZ a shift.
    TDateTime dia = 0;
    for (QDate d(2026, 1, 1); d < QDate(2026, 2, 1) && dia == 0; d = d.addDays(1))
        if (!cella(DataHora(d)).empty()) dia = DataHora(d);
    ASSERT_NE(dia, 0);
    const std::string rotacio = cella(dia);
    const std::string festiu = std::to_string(torn("F"));
    ASSERT_NE(rotacio, festiu);
    const TCicleAssigMul* m = grups()->Assignacions()->NouMultiple(asanchez, 0, ModulTorns, rotacioId("Festiu"), dia);
    ASSERT_NE(m, nullptr);
    const int festa = m->AgeCicId;
    exec({QStringLiteral("UPDATE detagecic SET AgeCicPri=0 WHERE AgeCicId=%1").arg(festa),
          QStringLiteral("UPDATE reg SET RegMod='2026-06-01 10:00:00' WHERE RegId=%1").arg(festa)});
    // The program started again: windows closed, the roster model read again.
    const auto reiniciar = [this] {
        tancarFitxes();
        tancarLlistes();
        return quadrant_.Carregar(marc_, DataHoraLocal());
    };
    ASSERT_TRUE(reiniciar());
    ASSERT_EQ(enter(QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1").arg(rotatius)), 0);
    // The assignments of ASANCHEZ in the model, in their order.
    const auto ordre = [&] {
        QStringList ids;
        const TQuaAssig* q = grups()->Assignacions()->ModulPerId(ModulTorns);
        if (const TAssignacionsObjectiu* llista = q ? q->Llista(asanchez, 0) : nullptr)
            for (const auto& a : *llista) ids << QString::number(a->AgeCicId);
        return ids.join(u' ').toStdString();
    };
    // "id|modification date" of both, as stored.
    const auto dates = [&] {
        return files(QStringLiteral("SELECT RegId, RegMod FROM reg WHERE RegId IN (%1,%2) ORDER BY RegId")
                         .arg(rotatius)
                         .arg(festa))
            .join(u' ')
            .toStdString();
    };
    const std::string datesAbans = dates();
    const std::string ordreAbans = ordre();
    const QStringList ids = QString::fromStdString(ordreAbans).split(u' ');
    ASSERT_TRUE(ids.contains(QString::number(rotatius)) && ids.contains(QString::number(festa))) << ordreAbans;
    ASSERT_EQ(cella(dia), festiu);
    const auto tancat = [&](int id) { return enter(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(id)); };
    const auto nom = [&](int id) { return QLatin1String(id == rotatius ? "rotatius" : "festiu"); };
    // The list's close, and the padlock of the record's card opened from the list.
    const auto tancarDesDeLlista = [&](int id) {
        TRegistre* r = llista(3219);
        ASSERT_NE(r, nullptr);
        accioPopup(r, {id}, r->Tancar, QStringLiteral("llista_assignacions_tancar_") + nom(id));
    };
    const auto cadenat = [&](int id) {
        TDetallRegistre* f = obrirDesDeLlista(3219, id);
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, "TRegAgentCicle01");
        ASSERT_NE(p, nullptr);
        clicar(p->findChild<QWidget*>(QStringLiteral("ImgTan")));
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_cadenat_") + nom(id));
        tancarFitxes();
    };
    const struct {
        const char* nom;
        std::function<void()> fer;
        int rotatiusTancat, festaTancat;
    } passos[] = {
        {"rotatius tancat des de la llista", [&] { tancarDesDeLlista(rotatius); }, 1, 0},
        {"festiu tancat des de la llista", [&] { tancarDesDeLlista(festa); }, 1, 1},
        {"rotatius obert amb el cadenat", [&] { cadenat(rotatius); }, 0, 1},
        {"festiu obert amb el cadenat", [&] { cadenat(festa); }, 0, 0},
        {"rotatius tancat amb el cadenat", [&] { cadenat(rotatius); }, 1, 0},
        {"rotatius obert amb el cadenat", [&] { cadenat(rotatius); }, 0, 0},
    };
    for (const auto& pas : passos) {
        SCOPED_TRACE(pas.nom);
        ui_.missatges.clear();
        pas.fer();
        EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(tancat(rotatius), pas.rotatiusTancat);
        EXPECT_EQ(tancat(festa), pas.festaTancat);
        EXPECT_EQ(dates(), datesAbans);
        EXPECT_EQ(ordre(), ordreAbans);
        EXPECT_EQ(cella(dia), festiu);
        ASSERT_TRUE(reiniciar());
        EXPECT_EQ(ordre(), ordreAbans);
        EXPECT_EQ(cella(dia), festiu);
    }
    // The holiday closed from the list, then its card: the padlock reopens
    // it, and the card's Save of a new name is its own, never refused.
    tancarDesDeLlista(festa);
    ASSERT_EQ(tancat(festa), 1);
    TDetallRegistre* f = obrirDesDeLlista(3219, festa);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegAgentCicle01");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Tancat, 1);
    clicar(p->findChild<QWidget*>(QStringLiteral("ImgTan")));
    ASSERT_EQ(tancat(festa), 0);
    ASSERT_NE(canviar(f), nullptr);
    teclejar(p, "EditNom", QStringLiteral("Festiu ASANCHEZ"));
    ui_.missatges.clear();
    desar(f);
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_cadenat_i_desat"));
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom, RegTan FROM reg WHERE RegId=%1").arg(festa)),
              QStringList{QStringLiteral("Festiu ASANCHEZ|0")});
    EXPECT_EQ(cella(dia), festiu);
}

// A record closed where its open card, in view mode, did not close it: by
// its list's "Cerrar" on this workstation, or by another workstation's
// padlock. The card shows the record closed once it loads it: at once after
// the list's close (as when it opens: the closed padlock, no Change), and
// after the other workstation's close once its Save was refused and
// Cancel read the record again, when its list draws the row as closed too.
TEST_P(FitxesDesDeLlista, ARecordClosedElsewhereShowsClosedOnItsCardAndInItsList) {
    const std::unique_ptr<TConnexioBD> altre = base_->connect();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    const int rotatius =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    const int guardies =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QStringLiteral("Guàrdies 2026-2027")));
    ASSERT_GT(rotatius, 0);
    ASSERT_GT(guardies, 0);
    const auto tancat = [&](int id) { return enter(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(id)); };
    // What the card shows of the closed flag: its padlock's hint and flag,
    // and whether Change is offered; the list's line at the card's place.
    const auto mostrat = [&](TDetallRegistre* f, TReg* p) {
        QWidget* cadenat = p->findChild<QWidget*>(QStringLiteral("ImgTan"));
        return QStringLiteral("flag %1, padlock %2 \"%3\", Change %4, list %5")
            .arg(p->Element->Tancat)
            .arg(cadenat && cadenat->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
            .arg(cadenat ? cadenat->toolTip() : QString())
            .arg(f->BotoCanviar->isVisible() ? QStringLiteral("offered") : QStringLiteral("hidden"))
            .arg(serveis_.TancatItem(llista(3219), f->GetPosicioLlista()).value_or(-1))
            .toStdString();
    };
    const auto tancada = [](int llista) {
        return QStringLiteral("flag 1, padlock shown \"%1\", Change hidden, list %2")
            .arg(TextLiteral(71906))
            .arg(llista)
            .toStdString();
    };
    const std::string oberta = QStringLiteral("flag 0, padlock shown \"%1\", Change offered, list 0")
                                   .arg(TextLiteral(71907))
                                   .toStdString();
    // The list's close.
    {
        TDetallRegistre* f = obrirDesDeLlista(3219, rotatius);
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, "TRegAgentCicle01");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(mostrat(f, p), oberta);
        TRegistre* r = llista(3219);
        ASSERT_NE(r, nullptr);
        ui_.missatges.clear();
        accioPopup(r, {rotatius}, r->Tancar, QStringLiteral("llista_assignacions_tancar_fitxa_vista"));
        EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
        ASSERT_EQ(tancat(rotatius), 1);
        EXPECT_EQ(mostrat(f, p), tancada(1));
        EXPECT_EQ(p->Element->Mode, 0);
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_tancada_des_de_la_llista"));
        tancarFitxes();
    }
    // The other workstation's close, read by Cancel.
    {
        TDetallRegistre* f = obrirDesDeLlista(3219, guardies);
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, "TRegAgentCicle01");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(mostrat(f, p), oberta);
        ASSERT_EQ(DesarTancament(guardies, 1, nullptr, altre.get()), EscripturaTancament::Escrit);
        ASSERT_NE(canviar(f), nullptr);
        teclejar(p, "EditNom", QStringLiteral("Guardies B"));
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(ui_.missatges.join(u'\n').toStdString(),
                  TextLiteral(TDetallRegistre::LiteralDesatEnUnAltreLloc).toStdString());
        ASSERT_EQ(p->Element->Mode, 2);
        clicar(f->BotoCancelar);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(mostrat(f, p), tancada(1));
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_tancada_en_un_altre_lloc"));
        DesarPantalla(llista(3219), QStringLiteral("llista_assignacions_tancada_en_un_altre_lloc"));
    }
}

// Records stored with a value longer than the field that shows it on their
// card (made elsewhere, as copies did before they were cut to the field):
// an agent's code of 11 characters (the code field takes 8) and a person's
// name of 23 (the name field takes 20). The card from its list shows the
// value whole; Change, another field typed and Save: the value stays as
// stored and the other field is stored. What the user types stays within
// the field: a key at the end of the value is refused, and a text typed
// over it stops at the field's length.
TEST_P(FitxesDesDeLlista, AStoredValueLongerThanItsFieldShowsWholeAndASaveKeepsIt) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='MLOPEZ'"));
    const int alvarez = persona("Alvarez Riera");
    ASSERT_GT(agent, 0);
    ASSERT_GT(alvarez, 0);
    const struct {
        int modul, id;
        const char* classe;
        const char* camp;  // the field of the long value
        int longitud;      // what the field lets the user type
        QString llarg;
        QStringList posar;  // stores the long value
        const char* altre;  // the other field typed
        const char* tecles;
        QString desat;  // "long value|other value" as stored
    } casos[] = {
        {TRegAgent01::Modul, agent, "TRegAgent01", "EditCodi", TRegAgent01::LongitudCodi, QStringLiteral("C1-MLOPEZ01"),
         {QStringLiteral("UPDATE detage SET AgeCod='C1-MLOPEZ01' WHERE AgeId=%1").arg(agent),
          QStringLiteral("UPDATE reg SET RegNom='C1-MLOPEZ01' WHERE RegId=%1").arg(agent)},
         "SpinAgeOrd", "77", QStringLiteral("SELECT AgeCod, AgeOrd FROM detage WHERE AgeId=%1").arg(agent)},
        {TRegPersona01::Modul, alvarez, "TRegPersona01", "EditNom", 20, QStringLiteral("MARIA DOLORS MONTSERRAT"),
         {QStringLiteral("UPDATE dethum SET HumNom='MARIA DOLORS MONTSERRAT' WHERE HumId=%1").arg(alvarez)},
         "EditNaixLloc", "VIC", QStringLiteral("SELECT HumNom, HumNaixLloc FROM dethum WHERE HumId=%1").arg(alvarez)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.camp);
        ASSERT_GT(c.llarg.size(), c.longitud);
        exec(c.posar);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, c.id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        auto* e = control<QLineEdit>(p, c.camp);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), c.llarg);
        QWidget* altre = control<QWidget>(p, c.altre);
        ASSERT_NE(altre, nullptr);
        mostrarPagina(f, p);
        altre->setFocus();
        QString mostrat;
        if (auto* s = qobject_cast<QSpinBox*>(altre)) {
            s->selectAll();
            QTest::keyClicks(s, QLatin1String(c.tecles));
            mostrat = QString::number(s->value());
        } else {
            teclejar(p, c.altre, QLatin1String(c.tecles));
            mostrat = qobject_cast<QLineEdit*>(altre)->text();
        }
        DesarPantalla(f, QStringLiteral("fitxa_valor_llarg_%1").arg(QLatin1String(c.camp)));
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(c.desat), QStringList{c.llarg + QLatin1Char('|') + mostrat});
        EXPECT_EQ(e->text(), c.llarg);
        // What is typed stays within the field's length.
        ASSERT_NE(canviar(f), nullptr);
        e->setFocus();
        e->end(false);
        QTest::keyClick(e, Qt::Key_X);
        EXPECT_EQ(e->text(), c.llarg);
        e->selectAll();
        QTest::keyClicks(e, QString(c.longitud + 5, QLatin1Char('K')));
        EXPECT_EQ(e->text(), QString(c.longitud, QLatin1Char('K')));
        clicar(f->BotoCancelar);
        EXPECT_EQ(e->text(), c.llarg);
        tancarFitxes();
    }
}

// JGARCIA from the agents list, Change, the person's document box emptied
// and left with Tab: the card shows no person, asking nothing; Save stores
// the agent with no person.
TEST_P(FitxesDesDeLlista, AnEmptiedDocumentBoxLeavesTheAgentWithoutAPerson) {
    const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    ASSERT_GT(jgarcia, 0);
    ASSERT_EQ(destins(jgarcia, TRegAgent01::VinclePersona).size(), 1);
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgent01::Modul, jgarcia));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    ASSERT_FALSE(p->ComboDNI->currentText().isEmpty());
    ASSERT_FALSE(p->EditNomP->text().isEmpty());
    UiPreguntes ui;
    marc_.posarUi(&ui);
    QLineEdit* caixa = p->ComboDNI->lineEdit();
    p->ComboDNI->setFocus();
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Backspace);
    QTest::keyClick(caixa, Qt::Key_Tab);
    QApplication::processEvents();
    marc_.posarUi(&ui_);
    EXPECT_TRUE(ui.preguntes.isEmpty()) << ui.preguntes.join('\n').toStdString();
    EXPECT_EQ(p->IdPersona, 0);
    EXPECT_TRUE(p->EditNomP->text().isEmpty());
    EXPECT_TRUE(p->ComboDNI->currentText().isEmpty());
    DesarPantalla(f, QStringLiteral("fitxa_agent_document_buidat"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_TRUE(destins(jgarcia, TRegAgent01::VinclePersona).isEmpty());
    EXPECT_TRUE(p->ComboDNI->currentText().isEmpty());
    EXPECT_TRUE(p->EditNomP->text().isEmpty());
}

// A record copied from its list (the row popup's Copy, one copy, the links
// the dialog copies) and its source are the planner's two records, of every
// module whose list offers Copy: the copy left as it is, renamed on its card,
// its source renamed afterwards, or (a cycle assignment, a day changed by
// hand among them) the copy given its source's name. The program started
// again (the roster model built again, which removes stored duplicates)
// keeps both; the database differs only by the copy's own rows, and the
// roster shows the existing agents' days as before, LFERNAND's 7 January set
// by hand (a one-day assignment of priority 0, set twice: the start removes
// the repeat) included. Then another field is changed on each record's card
// from its list and saved, with no message; after one more start both are
// there, active, with their links.
TEST_P(FitxesDesDeLlista, ACopyFromItsListIsThePlannersOwnRecord) {
    const TDateTime primer = DataHora(QDate(2026, 1, 1)), darrer = DataHora(QDate(2026, 1, 14));
    const int lfernand = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='LFERNAND'"));
    ASSERT_GT(lfernand, 0);
    // The same day changed by hand twice: the roster's own one-day rows, a
    // repeat of each other once at the same priority.
    QStringList directes;
    for (int k = 0; k < 2; ++k) {
        const TCicleAssigMul* aMa = grups()->Assignacions()->NouMultiple(lfernand, 0, ModulTorns, rotacioId("Tarda"),
                                                                         DataHora(QDate(2026, 1, 7)));
        ASSERT_NE(aMa, nullptr);
        directes << QString::number(aMa->AgeCicId);
    }
    exec({QStringLiteral("UPDATE detagecic SET AgeCicPri=0 WHERE AgeCicId IN (%1)").arg(directes.join(u','))});
    QList<int> agents;
    for (const QString& a : files(QStringLiteral("SELECT AgeId FROM detage ORDER BY AgeId"))) agents << a.toInt();
    // The program started again: windows closed, the roster model built again.
    const auto reiniciar = [this] {
        tancarFitxes();
        tancarLlistes();
        return quadrant_.Carregar(marc_, DataHoraLocal());
    };
    ASSERT_TRUE(reiniciar());
    // The start-up removal of stored duplicates deleted one of the repeats.
    const QString directa = QStringLiteral("SELECT RegId FROM reg WHERE RegId IN (%1)").arg(directes.join(u','));
    ASSERT_EQ(files(directa).size(), 1);
    // The days of the agents there were, as the roster shows them.
    const auto quadre = [&] {
        QStringList r;
        for (int a : agents) {
            QStringList dies;
            for (const QList<int>& d : grups()->TornsAgentDies(a, false, ModulTorns, primer, darrer)) {
                QStringList torns;
                for (int t : d) torns << QString::number(t);
                dies << torns.join(QLatin1Char('+'));
            }
            r << QString::number(a) + QLatin1Char(':') + dies.join(QLatin1Char(','));
        }
        return r;
    };
    // LFERNAND's 7 January shows the afternoon shift set by hand.
    const QString fila = quadre().filter(QRegularExpression(QStringLiteral("^%1:").arg(lfernand))).value(0);
    ASSERT_EQ(fila.section(QLatin1Char(':'), 1).split(QLatin1Char(',')).value(6), QString::number(torn("T")));
    // Every row of the record tables and links but those of records from the id given on.
    const auto taules = [this](int primerNou) {
        static const char* const llista[][2] = {
            {"reg", "RegId"},     {"dethum", "HumId"}, {"detloc", "LocId"},      {"detage", "AgeId"},
            {"detgru", "GruId"},  {"detcal", "CalId"}, {"dettor", "TorId"},      {"dethor", "HorId"},
            {"dettcl", "TclId"},  {"detrot", "RotId"}, {"detagecic", "AgeCicId"}, {"detnot", "NotId"}};
        QStringList r;
        for (const auto& t : llista)
            for (const QString& f : files(QStringLiteral("SELECT * FROM %1 WHERE %2 < %3 ORDER BY %2")
                                              .arg(QLatin1String(t[0]), QLatin1String(t[1]))
                                              .arg(primerNou)))
                r << QLatin1String(t[0]) + QLatin1Char(':') + f;
        for (const QString& x : files(QStringLiteral("SELECT XnoXfi, XnoOri, XnoOrd, XnoDst, XnoAtr, XnoEst, XnoDt1, XnoFix "
                                                     "FROM xno WHERE XnoOri < %1 AND XnoDst < %1 ORDER BY XnoId")
                                          .arg(primerNou)))
            r << QStringLiteral("xno:") + x;
        return r;
    };
    const auto vincles = [this](int id) {
        return enter(QStringLiteral("SELECT COUNT(*) FROM xno WHERE (XnoOri=%1 OR XnoDst=%1) AND XnoEst=0").arg(id));
    };
    // The copy renamed, the source renamed, or the copy given its source's name.
    enum Nom { Igual, CopiaReanomenada, FontReanomenada, NomDeLaFont };
    const struct {
        int modul;
        QString font;        // the source's id
        const char* classe;  // its card's page
        const char* camp;    // the field changed on each card
        QString desat;       // what it stores, "%1" the record's id
        Nom nom;
        const char* codi = nullptr;  // a field of the copy's card made free, as it shows it
        const char* mostrat = nullptr;
    } casos[] = {
        {TRegAgent01::Modul, QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"), "TRegAgent01", "SpinAgeOrd",
         QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1"), Igual},
        {TRegPersona01::Modul, QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='Alvarez Riera'"), "TRegPersona01",
         "EditNaixLloc", QStringLiteral("SELECT HumNaixLloc FROM dethum WHERE HumId=%1"), Igual, "EditDNI", "C1-38095028J"},
        {3030, QStringLiteral("SELECT GruId FROM detgru WHERE GruNom='Equip de torns'"), "TRegNomGrup01", "EditNom",
         QStringLiteral("SELECT GruNom FROM detgru WHERE GruId=%1"), Igual},
        {ModulTorns, QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'"), "TRegTorn01", "SpinTorOrd",
         QStringLiteral("SELECT TorOrd FROM dettor WHERE TorId=%1"), CopiaReanomenada, "EditAlt", "C1-M"},
        {3106, QStringLiteral("SELECT TclId FROM dettcl WHERE TclNom='Torns'"), "TRegTornCla01", "SpinTclOrd",
         QStringLiteral("SELECT TclOrd FROM dettcl WHERE TclId=%1"), Igual},
        {ModulRotacions, QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'"), "TRegRotacio01",
         "EditNom", QStringLiteral("SELECT RotNom FROM detrot WHERE RotId=%1"), Igual},
        {3034, QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Dies laborables 2026-2027'"), "TRegCalendari01",
         "SpinCalOrd", QStringLiteral("SELECT CalOrd FROM detcal WHERE CalId=%1"), FontReanomenada},
        {3223, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3223 AND RegNom='M 06:00-14:00'"), "TRegIntervalTemps01",
         "EditNom", QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1"), Igual},
        {TRegAgentCicle01::Modul, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"),
         "TRegAgentCicle01", "EditPri", QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1"), Igual},
        {TRegAgentCicle01::Modul, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Guàrdies 2026-2027'"),
         "TRegAgentCicle01", "EditPri", QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1"),
         CopiaReanomenada},
        {TRegAgentCicle01::Modul,
         QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Oficina en dies laborables 2026-2027'"),
         "TRegAgentCicle01", "EditPri", QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1"),
         FontReanomenada},
        {TRegAgentCicle01::Modul, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Guàrdies 2026-2027'"),
         "TRegAgentCicle01", "EditPri", QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1"),
         NomDeLaFont},
        // The day changed by hand that is left.
        {TRegAgentCicle01::Modul, directa, "TRegAgentCicle01", "EditPri",
         QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1"), NomDeLaFont},
    };
    persona("Alvarez Riera");
    int n = 0;
    for (const auto& c : casos) {
        ++n;
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.classe).arg(int(c.nom)).toStdString());
        const int font = enter(c.font);
        ASSERT_GT(font, 0);
        const int primerNou = enter(QStringLiteral("SELECT MAX(RegId) FROM reg")) + 1;
        const QStringList abans = taules(primerNou);
        const int vinclesFont = vincles(font);
        const QString dies = quadre().join(QLatin1Char('\n'));
        TRegistre* r = llista(c.modul);
        ASSERT_NE(r, nullptr);
        accioPopup(r, {font}, r->Copiar, QStringLiteral("llista_copia_%1").arg(n));
        const int copia = enter(QStringLiteral("SELECT MIN(RegId) FROM reg WHERE RegStr=%1 AND RegId>=%2").arg(c.modul).arg(primerNou));
        ASSERT_GT(copia, font);
        const int vinclesCopia = vincles(copia);
        // The roster as the copy left it, then as the program started again finds it.
        EXPECT_EQ(quadre().join(QLatin1Char('\n')).toStdString(), dies.toStdString());
        ASSERT_TRUE(reiniciar());
        EXPECT_EQ(taules(primerNou).join(QLatin1Char('\n')).toStdString(), abans.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(quadre().join(QLatin1Char('\n')).toStdString(), dies.toStdString());
        EXPECT_EQ(vincles(font), vinclesFont);
        // A name changed on a card, then another field on each card.
        const auto desarCamp = [&](int id, const char* camp, const QString& text) {
            TDetallRegistre* f = FitxesDesDeLlista::canviar(obrirDesDeLlista(c.modul, id));
            ASSERT_NE(f, nullptr);
            TReg* p = pagina(f, c.classe);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->Element->Mode, 2);
            mostrarPagina(f, p);
            if (id == copia && c.codi) {
                auto* codi = control<QLineEdit>(p, c.codi);
                ASSERT_NE(codi, nullptr);
                EXPECT_EQ(codi->text(), QLatin1String(c.mostrat));
            }
            if (auto* spin = control<QSpinBox>(p, camp)) {
                spin->setFocus();
                spin->selectAll();
                QTest::keyClicks(spin, text);
            } else {
                // A source's name may hold characters outside ASCII.
                auto* e = control<QLineEdit>(p, camp);
                ASSERT_NE(e, nullptr) << camp;
                e->setFocus();
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Backspace);
                teclejarText(e, text);
            }
            DesarPantalla(f, QStringLiteral("fitxa_copia_%1_%2").arg(n).arg(id == copia ? "copia" : "font"));
            desar(f);
            EXPECT_EQ(p->Element->Mode, 0);
            tancarFitxes();
        };
        if (c.nom == CopiaReanomenada) desarCamp(copia, "EditNom", QStringLiteral("Copiat %1").arg(n));
        if (c.nom == FontReanomenada) desarCamp(font, "EditNom", QStringLiteral("Reanomenat %1").arg(n));
        if (c.nom == NomDeLaFont) {
            desarCamp(copia, "EditNom", files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(font)).value(0));
            // The same record as its source under its name, both the
            // planner's: a restart keeps them.
            ASSERT_TRUE(reiniciar());
            EXPECT_EQ(files(QStringLiteral("SELECT RegId, RegEst FROM reg WHERE RegId IN (%1,%2) ORDER BY RegId").arg(font).arg(copia)),
                      (QStringList{QStringLiteral("%1|A").arg(font), QStringLiteral("%1|A").arg(copia)}));
        }
        const bool nom = QLatin1String(c.camp) == QLatin1String("EditNom");
        for (int id : {font, copia}) {
            // A number a priority takes too (0 to 10).
            const QString text = nom ? QStringLiteral("Nom %1 %2").arg(n).arg(id) : QString::number(id % 9 + 1);
            desarCamp(id, c.camp, text);
            EXPECT_EQ(files(c.desat.arg(id)).join(QLatin1Char('\n')).toStdString(), text.toStdString());
        }
        ASSERT_TRUE(reiniciar());
        EXPECT_EQ(files(QStringLiteral("SELECT RegId, RegEst FROM reg WHERE RegId IN (%1,%2) ORDER BY RegId").arg(font).arg(copia)),
                  (QStringList{QStringLiteral("%1|A").arg(font), QStringLiteral("%1|A").arg(copia)}));
        EXPECT_EQ(vincles(font), vinclesFont);
        // A shift's save on its card gives the copy a one-day rotation of its own.
        EXPECT_GE(vincles(copia), vinclesCopia);
    }
}

// The field that shows a record's name on its card holds what a copy's
// name is cut to: the agent's code, the person's document, the shift's
// name; a rotation's name field holds any name, and its copies are not cut.
TEST_P(FitxesDesDeLlista, ACopysNameIsCutToTheNameFieldOfItsCard) {
    const struct {
        int modul, id;
        const char* classe;
        const char* camp;
    } casos[] = {
        {TRegAgent01::Modul, enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'")), "TRegAgent01",
         "EditCodi"},
        {TRegPersona01::Modul, persona("Alvarez Riera"), "TRegPersona01", "EditDNI"},
        {ModulTorns, torn("M"), "TRegTorn01", "EditNom"},
        {ModulRotacions, rotacioId("Rotació de tres torns"), "TRegRotacio01", "EditNom"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.classe);
        ASSERT_GT(c.id, 0);
        TDetallRegistre* f = obrirDesDeLlista(c.modul, c.id);
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        auto* e = control<QLineEdit>(p, c.camp);
        ASSERT_NE(e, nullptr);
        const int mostrats = e->maxLength() == QLineEdit().maxLength() ? 0 : e->maxLength();
        EXPECT_EQ(LongitudNomFitxa(c.modul), mostrats);
        tancarFitxes();
    }
    EXPECT_EQ(LongitudNomFitxa(TRegAgent01::Modul), TRegAgent01::LongitudCodi);
}

// A new agent from the agents list's New, its code typed: a document typed
// into the document box and left with Tab. Alvarez Riera's selects her,
// asking nothing, and Save stores the agent linked to her. A document
// nobody has asks whether to create a person; declined, the box shows no
// document, as Save stores the agent with none.
TEST_P(FitxesDesDeLlista, ADocumentTypedOnANewAgentFindsItsPerson) {
    const int alvarez = persona("Alvarez Riera");
    ASSERT_GT(alvarez, 0);
    const struct {
        const char *codi, *document;
        int persona;
        const char* mostrat;
        int preguntes;
    } casos[] = {
        {"TEST1", "38095028J", alvarez, "38095028J", 0},
        {"TEST2", "99999999R", 0, "", 1},
        // Blanks around the document are no part of it.
        {"TEST3", "38095028J ", alvarez, "38095028J", 0},
        {"TEST4", " 38095028J", alvarez, "38095028J", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codi);
        TDetallRegistre* f = nouDesDeLlista(TRegAgent01::Modul);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 1);
        EXPECT_GT(p->ComboDNI->count(), 0);
        EXPECT_TRUE(p->ComboDNI->currentText().isEmpty());
        teclejar(p, "EditCodi", QLatin1String(c.codi));
        UiPreguntes ui;
        ui.resposta = 2;
        // The program's open-card registry, which the question needs.
        CapFitxa fitxes;
        marc_.fitxesObertes = &fitxes;
        marc_.posarUi(&ui);
        p->ComboDNI->setFocus();
        QTest::keyClicks(p->ComboDNI->lineEdit(), QLatin1String(c.document));
        QTest::keyClick(p->ComboDNI->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        marc_.posarUi(&ui_);
        marc_.fitxesObertes = nullptr;
        EXPECT_EQ(ui.preguntes.size(), c.preguntes);
        EXPECT_EQ(p->IdPersona, c.persona);
        EXPECT_EQ(p->ComboDNI->currentText(), QLatin1String(c.mostrat));
        EXPECT_EQ(p->EditNomP->text(), c.persona > 0 ? NomCompletPersona(c.persona, QString(), QString()) : QString());
        DesarPantalla(f, QStringLiteral("fitxa_agent_nou_document_%1").arg(QLatin1String(c.codi)));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        const int agent = p->Element->RegId;
        EXPECT_EQ(files(QStringLiteral("SELECT AgeCod FROM detage WHERE AgeId=%1").arg(agent)),
                  QStringList{QLatin1String(c.codi)});
        EXPECT_EQ(destins(agent, TRegAgent01::VinclePersona),
                  c.persona > 0 ? QStringList{QString::number(c.persona)} : QStringList());
        EXPECT_EQ(p->ComboDNI->currentText(), QLatin1String(c.mostrat));
        tancarFitxes();
    }
}

// A new rotation of shifts assigned over a calendar from the assignments
// list, its dates left as the card gives them: every preview cell is what
// the roster model computes for the saved assignment, which covers the
// calendar's days.
TEST_P(FitxesDesDeLlista, CalendarAssignmentCoversTheCalendarItsPreviewShows) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioNovaCalendari(f);
    ASSERT_NE(p, nullptr);
    p->FerRefrescGraella();
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_calendari"));
    desar(f);
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicCal, AgeCicDfx FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("1|0")});

    p->FerRefrescGraella();
    const TModelPrevisioCicle* m = p->Previsio();
    ASSERT_EQ(m->NombreFiles(), 1);
    ASSERT_GT(m->Dies().size(), 100);
    const TCicleAssig* a = grups()->Assignacions()->ModulPerId(ModulTorns)->Assignacio(agent, 0, id);
    ASSERT_NE(a, nullptr);
    // No start and no end hold it back from any day of its calendar.
    EXPECT_LE(DiaDe(a->inici), m->Dies().first());
    EXPECT_EQ(DiaDe(a->fi), DiaDe(FiObert));
    int previstos = 0, calculats = 0;
    for (int c = TModelPrevisioCicle::PrimeraColumnaDia; c < m->columnCount(); ++c) {
        const int dia = m->DiaColumna(c);
        const QList<int> model = a->TornsPerDia(dia, dia).front();
        EXPECT_EQ(m->TornsCella(0, c), model) << aQDate(dia).toString(Qt::ISODate).toStdString();
        previstos += !m->TornsCella(0, c).isEmpty();
        calculats += !model.isEmpty();
    }
    EXPECT_EQ(previstos, calculats);
    // Six of every ten calendar days carry a shift.
    EXPECT_GT(calculats, int(m->Dies().size()) / 2);
}

// A rotation's length typed on its card opened from the rotations list: the
// grid keeps the rotation's days while the number is typed, the length
// applies when the field is left (Tab, Enter) or the card saved, days cut
// off come back when the length grows again before the save, and the save
// keeps the days within the length; a length of more digits than a whole
// number holds is brought down to 366 days as 1000 is, in the field and on
// the grid alike; one below 1 (-3, 0) is brought up to 1 day, a lone "-"
// gives back the length the grid shows, and "007" shows as 7, so that the
// field left always shows the length its grid shows. Each case starts from
// the last one's save.
TEST_P(FitxesDesDeLlista, RotationLengthAppliesWhenItsFieldIsLeft) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = rotacioDesDeLlista("Rotació de tres torns", id, f);
    ASSERT_NE(p, nullptr);
    const QString dies = QStringLiteral("0.0.1.1.2.2");
    ASSERT_EQ(files(QStringLiteral("SELECT RotRot, RotDur FROM detrot WHERE RotId=%1").arg(id)),
              QStringList{dies + QStringLiteral(".L.L.L.L|10")});
    const QStringList vincles = destinsPerOrdre(id, 3224);
    ASSERT_EQ(vincles.size(), 3);
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    auto* edit = control<QLineEdit>(p, "EditDur");
    auto* g = control<QTableWidget>(p, "Graella");
    ASSERT_EQ(altElement(control<TComboBox>(p, "ComboUniDur")), QStringLiteral("D"));
    enum Fi { Tab, Retorn, Desar };
    struct Longitud {
        const char* text;
        Fi fi;
        const char* mostrat;  // EditDur once its editing ended
        int columnes, files;  // of the grid then
    };
    const struct {
        QList<Longitud> longituds;
        int durada;
        QString text;
    } casos[] = {
        {{{"4", Tab, "4", 4, 2}, {"10", Retorn, "10", 10, 2}}, 10, dies + QStringLiteral(".L.L.L.L")},
        {{{"12", Tab, "12", 12, 2}}, 12, dies + QStringLiteral(".L").repeated(6)},
        {{{"1000", Tab, "366", 28, 28}}, 366, dies + QStringLiteral(".L").repeated(360)},
        {{{"8", Desar, "8", 8, 2}}, 8, dies + QStringLiteral(".L.L")},
        {{{"12345678901", Tab, "366", 28, 28}, {"99999999999999999999", Desar, "366", 28, 28}},
         366,
         dies + QStringLiteral(".L").repeated(360)},
        {{{"2", Retorn, "2", 2, 2}, {"7", Desar, "7", 7, 2}}, 7, QStringLiteral("0.0.1.1.2.2.L")},
        {{{"-3", Tab, "1", 1, 2},
          {"007", Retorn, "7", 7, 2},
          {"-", Tab, "7", 7, 2},
          {"0", Retorn, "1", 1, 2},
          {"7", Tab, "7", 7, 2}},
         7,
         QStringLiteral("0.0.1.1.2.2.L")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.durada);
        clicar(f->BotoCanviar);
        ASSERT_EQ(p->Element->Mode, 2);
        for (const Longitud& l : c.longituds) {
            SCOPED_TRACE(l.text);
            const QSize abans(g->columnCount(), g->rowCount());
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, QLatin1Char(l.text[0]).toLatin1());
            // The first keystroke cuts nothing.
            EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), abans);
            ASSERT_NE(p->Rotacio()->Dia(3), nullptr);
            EXPECT_FALSE(p->Rotacio()->Dia(3)->isEmpty());
            QTest::keyClicks(edit, QLatin1String(l.text + 1));
            EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), abans);
            if (l.fi == Desar) break;
            QTest::keyClick(edit, l.fi == Tab ? Qt::Key_Tab : Qt::Key_Return);
            EXPECT_FALSE(edit->hasFocus());
            EXPECT_EQ(edit->text(), QLatin1String(l.mostrat));
            EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), QSize(l.columnes, l.files));
        }
        DesarPantalla(f, QStringLiteral("fitxa_rotacio_durada_%1").arg(c.durada));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(edit->text(), QLatin1String(c.longituds.last().mostrat));
        EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), QSize(c.longituds.last().columnes, c.longituds.last().files));
        EXPECT_EQ(files(QStringLiteral("SELECT RotRot, RotDur FROM detrot WHERE RotId=%1").arg(id)),
                  QStringList{c.text + QLatin1Char('|') + QString::number(c.durada)});
        EXPECT_EQ(destinsPerOrdre(id, 3224), vincles);
        const TRotacio* r = grups()->Rotacio(id, ModulTorns);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->RotRot, c.text);
        EXPECT_EQ(r->RotDur, c.durada);
    }
}

// A rotation's length in weeks on its card opened from the rotations list:
// the unit "weeks" chosen with the arrow keys, a length typed and the field
// left with Tab. 53 weeks are taken, a longer one is brought down to 53, and
// both store the 366 days the grid shows; opened again, the card shows 53
// weeks, and its save keeps 366 days.
TEST_P(FitxesDesDeLlista, RotationTakesFiftyThreeWeeks) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    ASSERT_NE(rotacioDesDeLlista("Rotació de tres torns", id, f), nullptr);
    const QString fila = QStringLiteral("SELECT RotDur FROM detrot WHERE RotId=%1").arg(id);
    ASSERT_EQ(enter(fila), 10);
    clicar(f->BotoSortir);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* text : {"53", "60", ""}) {
        SCOPED_TRACE(text);
        TRegRotacio01* p = rotacioDesDeLlista("Rotació de tres torns", id, f);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(canviar(f), nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        auto* unitat = control<TComboBox>(p, "ComboUniDur");
        auto* edit = control<QLineEdit>(p, "EditDur");
        auto* g = control<QTableWidget>(p, "Graella");
        if (*text) {
            triarAmbFletxes(unitat, indexPerAlt(unitat, QStringLiteral("S")));
            teclejar(p, "EditDur", QLatin1String(text));
            QTest::keyClick(edit, Qt::Key_Tab);
            QApplication::processEvents();
        } else {
            // Nothing typed: the card as it loaded.
            EXPECT_EQ(altElement(unitat), QStringLiteral("S"));
        }
        EXPECT_EQ(edit->text(), QStringLiteral("53"));
        EXPECT_EQ(p->Dies(), 366);
        EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), QSize(28, 28));
        DesarPantalla(f, QStringLiteral("fitxa_rotacio_53_setmanes_%1").arg(QLatin1String(*text ? text : "desada")));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(enter(fila), 366);
        ASSERT_NE(grups()->Rotacio(id, ModulTorns), nullptr);
        EXPECT_EQ(grups()->Rotacio(id, ModulTorns)->NombreDies(), 366);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A rotation's length in weeks typed below 1 week (0, -2, a lone "-") on its
// card opened from the rotations list, its edit ended by Save: the field
// shows 1 week, the length the grid then shows (7 days on one line), and
// the save stops with nothing stored, the card still in Change; a Save
// that ends no edit stores the week shown.
TEST_P(FitxesDesDeLlista, ARotationLengthBelowOneEndedBySaveStopsItShowingOneWeek) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = rotacioDesDeLlista("Rotació de tres torns", id, f);
    ASSERT_NE(p, nullptr);
    const QString fila = QStringLiteral("SELECT RotDur, RotRot FROM detrot WHERE RotId=%1").arg(id);
    const QStringList desat = files(fila);
    ASSERT_EQ(desat, QStringList{QStringLiteral("10|0.0.1.1.2.2.L.L.L.L")});
    ASSERT_NE(canviar(f), nullptr);
    auto* unitat = control<TComboBox>(p, "ComboUniDur");
    auto* edit = control<QLineEdit>(p, "EditDur");
    auto* g = control<QTableWidget>(p, "Graella");
    triarAmbFletxes(unitat, indexPerAlt(unitat, QStringLiteral("S")));
    for (const char* text : {"0", "-2", "-"}) {
        SCOPED_TRACE(text);
        teclejar(p, "EditDur", QLatin1String(text));
        ASSERT_TRUE(edit->hasFocus());
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        EXPECT_EQ(p->Dies(), 7);
        EXPECT_EQ(QSize(g->columnCount(), g->rowCount()), QSize(7, 2));
        EXPECT_EQ(files(fila), desat);
    }
    DesarPantalla(f, QStringLiteral("fitxa_rotacio_durada_sota_u"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(fila), QStringList{QStringLiteral("7|0.0.1.1.2.2.L")});
}

// Copy on the card of a rotation opened from the rotations list: the copy
// shows the source's length, unit and days, and its save stores them with
// the day links, as the source has them; the source stays as it was.
TEST_P(FitxesDesDeLlista, RotationCopiedOnItsCardKeepsLengthUnitAndDays) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegRotacio01* p = rotacioDesDeLlista("Rotació de tres torns", id, f);
    ASSERT_NE(p, nullptr);
    const QString columnes = QStringLiteral("SELECT RotDur, RotUni, RotRot, RotDir, RotDax, RotMod, RotAut FROM detrot "
                                            "WHERE RotId=%1");
    const QStringList font = files(columnes.arg(id));
    ASSERT_EQ(font, QStringList{QStringLiteral("10|15001|0.0.1.1.2.2.L.L.L.L|2011001|0|3105|0")});
    const QStringList vincles = destinsPerOrdre(id, 3224);
    ASSERT_EQ(vincles.size(), 3);
    clicar(f->BotoCopiar);
    ASSERT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(control<QLineEdit>(p, "EditDur")->text(), QStringLiteral("10"));
    EXPECT_EQ(altElement(control<TComboBox>(p, "ComboUniDur")), QStringLiteral("D"));
    EXPECT_EQ(control<QTableWidget>(p, "Graella")->columnCount(), 10);
    ASSERT_NE(p->Rotacio()->Dia(5), nullptr);
    EXPECT_EQ(*p->Rotacio()->Dia(5), QList<int>{torn("N")});
    teclejar(p, "EditNom", QStringLiteral("Tres torns bis"));
    DesarPantalla(f, QStringLiteral("fitxa_rotacio_copia"));
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0);
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, id);
    EXPECT_EQ(files(QStringLiteral("SELECT RotNom FROM detrot WHERE RotId=%1").arg(copia)),
              QStringList{QStringLiteral("Tres torns bis")});
    EXPECT_EQ(files(columnes.arg(copia)), font);
    EXPECT_EQ(destinsPerOrdre(copia, 3224), vincles);
    // Nothing else links to or from the copy: the source's cycle assignment stays the source's.
    EXPECT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM xno WHERE (XnoOri=%1 OR XnoDst=%1) AND XnoEst=0")
                        .arg(copia)),
              3);
    EXPECT_EQ(files(columnes.arg(id)), font);
    EXPECT_EQ(destinsPerOrdre(id, 3224), vincles);
    const TRotacio* r = grups()->Rotacio(copia, ModulTorns);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RotRot, QStringLiteral("0.0.1.1.2.2.L.L.L.L"));
    EXPECT_EQ(r->RotDur, 10);
    EXPECT_EQ(r->items, grups()->Rotacio(id, ModulTorns)->items);
}

// A rotation copied from the rotations list (its row's popup, Copy,
// Select): the copy is listed at once and joins the roster model with its
// source's days, so a cycle assignment's card offers it and stores it, and
// the model's assignment follows it.
TEST_P(FitxesDesDeLlista, RotationCopiedInTheListIsListedAndChosenAtOnce) {
    const int guardies = rotacioId("Guàrdies de 24 hores");
    ASSERT_GT(guardies, 0);
    TRegistre* r = llista(ModulRotacions);
    ASSERT_NE(r, nullptr);
    const int files = r->Arbre->NombreFiles();
    accioPopup(r, {guardies}, r->Copiar, QStringLiteral("llista_rotacions_copia"));
    const int copia = rotacioId("C1-Guàrdies de 24 hores");
    ASSERT_GT(copia, guardies);
    EXPECT_NE(r->Arbre->TrobarId(copia), nullptr);
    EXPECT_EQ(r->Arbre->NombreFiles(), files + 1);
    DesarPantalla(r, QStringLiteral("llista_rotacions_copiada"));
    const TRotacio* rotacio = grups()->Rotacio(copia, ModulTorns);
    ASSERT_NE(rotacio, nullptr);
    EXPECT_EQ(rotacio->RotNom, QStringLiteral("C1-Guàrdies de 24 hores"));
    EXPECT_EQ(rotacio->NombreDies(), 3);
    EXPECT_EQ(rotacio->codis, grups()->Rotacio(guardies, ModulTorns)->codis);

    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Guàrdies 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(canviar(f), nullptr);
    const int index = p->ComboRot->findData(copia);
    ASSERT_GE(index, 0) << "the copy is offered";
    p->ComboRot->setCurrentIndex(index);
    p->ComboRotSelect();
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_rotacio_copiada"));
    desar(f);
    EXPECT_EQ(destins(id, VincleAssigRotacio), QStringList{QString::number(copia)});
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='OVAZQUEZ'"));
    const TCicleAssig* a = grups()->Assignacions()->ModulPerId(ModulTorns)->Assignacio(agent, 0, id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rotacio, copia);
}

// A rotation's length changed on its card opened from the rotations list,
// then the card of a cycle assignment of that rotation reached from the
// assignments list: kept open from before the change (the row's double click
// brings it to the front) or opened anew. Its preview follows the rotation's
// new days, in view mode, in change mode and after its own save, each cell
// what the roster model computes for the row's target. The length is left by
// Tab or by the Save itself; each case starts from the last one's save.
TEST_P(FitxesDesDeLlista, AssignmentPreviewFollowsARotationsNewLength) {
    const int rotacio = rotacioId("Guàrdies de 24 hores");
    const int assignacio = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Guàrdies 2026-2027'"));
    ASSERT_GT(rotacio, 0);
    ASSERT_GT(assignacio, 0);
    ASSERT_EQ(files(QStringLiteral("SELECT RotRot, RotDur FROM detrot WHERE RotId=%1").arg(rotacio)),
              QStringList{QStringLiteral("0.L.L|3")});
    const int g = torn("G");
    ASSERT_GT(g, 0);
    const TQuaAssig* model = grups()->Assignacions()->ModulPerId(ModulTorns);
    ASSERT_NE(model, nullptr);

    // The assignment's card as a double click on its row of the list gives
    // it: opened, or the open one brought to the front.
    auto assignacioDesDeLlista = [&]() -> TDetallRegistre* {
        TDetallRegistre* f = obrirDesDeLlista(TRegAgentCicle01::Modul, assignacio);
        for (TDetallRegistre* o : FitxesObertes())
            if (!f && o->ElementPagina(0) == assignacio) f = o;
        if (f) QTest::qWaitForWindowActive(f);
        QApplication::processEvents();
        return f;
    };
    // Every cell of the preview against the model's single assignment of
    // its row's target, and each row's shift every `durada` days.
    auto comprovarPrevisio = [&](TRegAgentCicle01* p, int durada, const char* quan) {
        SCOPED_TRACE(quan);
        QApplication::processEvents();
        const TModelPrevisioCicle* m = p->Previsio();
        EXPECT_EQ(m->Rotacio(), grups()->Rotacio(rotacio, ModulTorns));
        EXPECT_EQ(m->Longitud(), durada);
        // The largest displacement follows the length.
        EXPECT_EQ(p->UpDownDespl->maximum(), durada - 1);
        ASSERT_EQ(m->NombreFiles(), 4);
        ASSERT_GT(m->Dies().size(), 3 * durada);
        for (int fila = 0; fila < m->NombreFiles(); ++fila) {
            const TCicleAssig* a = model->Assignacio(m->Fila(fila).id, 0, assignacio);
            ASSERT_NE(a, nullptr) << m->Fila(fila).codi.toStdString();
            QList<int> ambTorn;
            for (int c = TModelPrevisioCicle::PrimeraColumnaDia; c < m->columnCount(); ++c) {
                const int dia = m->DiaColumna(c);
                const QList<int> calculat = a->TornsPerDia(dia, dia).front();
                ASSERT_EQ(m->TornsCella(fila, c), calculat)
                    << m->Fila(fila).codi.toStdString() << ' ' << aQDate(dia).toString(Qt::ISODate).toStdString();
                if (calculat == QList<int>{g}) ambTorn << dia;
            }
            ASSERT_GT(ambTorn.size(), 2);
            for (int i = 1; i < ambTorn.size(); ++i) ASSERT_EQ(ambTorn[i] - ambTorn[i - 1], durada);
        }
    };

    enum Fi { Tab, Desar };
    const struct {
        const char* text;
        Fi fi;
        bool oberta;  // the assignment's card stays open across the change
        int durada;
        QString dies;
    } casos[] = {{"4", Tab, true, 4, QStringLiteral("0.L.L.L")},
                 {"5", Desar, true, 5, QStringLiteral("0.L.L.L.L")},
                 {"2", Tab, false, 2, QStringLiteral("0.L")}};
    int durada = 3;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.durada);
        if (!c.oberta)
            for (TDetallRegistre* o : FitxesObertes()) {
                clicar(o->BotoSortir);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        if (c.oberta && FitxesObertes().isEmpty()) {
            TDetallRegistre* fa = assignacioDesDeLlista();
            ASSERT_NE(fa, nullptr);
            auto* p = dynamic_cast<TRegAgentCicle01*>(pagina(fa, "TRegAgentCicle01"));
            ASSERT_NE(p, nullptr);
            comprovarPrevisio(p, durada, "before");
        }
        ASSERT_EQ(FitxesObertes().size(), c.oberta ? 1 : 0);

        int id = 0;
        TDetallRegistre* f = nullptr;
        TRegRotacio01* r = rotacioDesDeLlista("Guàrdies de 24 hores", id, f);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(id, rotacio);
        QApplication::setActiveWindow(f->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        clicar(f->BotoCanviar);
        ASSERT_EQ(r->Element->Mode, 2);
        auto* edit = control<QLineEdit>(r, "EditDur");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.text));
        if (c.fi == Tab) QTest::keyClick(edit, Qt::Key_Tab);
        desar(f);
        ASSERT_EQ(r->Element->Mode, 0);
        ASSERT_EQ(files(QStringLiteral("SELECT RotRot, RotDur FROM detrot WHERE RotId=%1").arg(rotacio)),
                  QStringList{c.dies + QLatin1Char('|') + QString::number(c.durada)});
        ASSERT_EQ(grups()->Rotacio(rotacio, ModulTorns)->NombreDies(), c.durada);
        durada = c.durada;
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        TDetallRegistre* fa = assignacioDesDeLlista();
        ASSERT_NE(fa, nullptr);
        ASSERT_EQ(FitxesObertes().size(), 1);
        auto* p = dynamic_cast<TRegAgentCicle01*>(pagina(fa, "TRegAgentCicle01"));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 0);
        comprovarPrevisio(p, c.durada, "view");
        DesarPantalla(fa, QStringLiteral("fitxa_assignacio_rotacio_%1_dies").arg(c.durada));
        clicar(fa->BotoCanviar);
        ASSERT_EQ(p->Element->Mode, 2);
        comprovarPrevisio(p, c.durada, "change");
        desar(fa);
        ASSERT_EQ(p->Element->Mode, 0);
        comprovarPrevisio(p, c.durada, "saved");
    }
}

// Person "Alvarez Riera" from the persons list, Change, another person's
// number typed over the document's digits and Save clicked in the field:
// the duplicates warning that the field's exit shows, answered with its
// cancel button, closes the card with nothing stored.
TEST_P(FitxesDesDeLlista, SaveStopsWhenTheDuplicatesWarningIsCancelled) {
    if (!marc_.memoria->modulsHabilitats.contains(TRegPersona01::Modul))
        marc_.memoria->modulsHabilitats << TRegPersona01::Modul;
    const int h = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(h, 0);
    const QString fila = QStringLiteral("SELECT * FROM dethum WHERE HumId=%1").arg(h);
    const QStringList abans = files(fila);
    QPointer<TDetallRegistre> f = canviar(obrirDesDeLlista(TRegPersona01::Modul, h));
    ASSERT_FALSE(f.isNull());
    auto* p = dynamic_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    teclejar(p, "EditDNI", QStringLiteral("38158380"));
    bool avisat = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TDialegDuplicats*>(QApplication::activeModalWidget());
        if (!d) return;
        t.stop();
        avisat = true;
        DesarPantalla(d, QStringLiteral("fitxa_persona_duplicats_desar"));
        QTest::mouseClick(d->BotoCancelar, Qt::LeftButton, {}, d->BotoCancelar->rect().center());
    });
    t.start();
    clicar(f->BotoSalvar);
    t.stop();
    EXPECT_TRUE(avisat);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }));
    EXPECT_EQ(files(fila), abans);
}

// ASANCHEZ from the agents list, Change, a document no person has typed
// into the person's document box and Save clicked in it: the question
// whether to create a person is asked in its own words, and No stops the
// save; the agent keeps its stored person link while the card shows the
// person emptied.
TEST_P(FitxesDesDeLlista, SaveStopsWhenNoPersonIsMadeForATypedDocument) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    ASSERT_GT(agent, 0);
    const QStringList persona = destins(agent, TRegAgent01::VinclePersona);
    ASSERT_EQ(persona.size(), 1);
    const QString fila = QStringLiteral("SELECT * FROM reg WHERE RegId=%1").arg(agent);
    const QStringList abans = files(fila);
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgent01::Modul, agent));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    p->ComboDNI->setFocus();
    p->ComboDNI->lineEdit()->selectAll();
    QTest::keyClicks(p->ComboDNI->lineEdit(), QStringLiteral("99999999Z"));
    UiPreguntes ui;
    ui.resposta = 2;
    // The program's open-card registry, which the question needs: no card
    // opens after No.
    CapFitxa fitxes;
    marc_.fitxesObertes = &fitxes;
    marc_.posarUi(&ui);
    clicar(f->BotoSalvar);
    marc_.posarUi(&ui_);
    marc_.fitxesObertes = nullptr;
    EXPECT_EQ(fitxes.obertes, 0);
    EXPECT_EQ(ui.preguntes, QStringList{TextLiteral(LiteralCrearPersona)});
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(destins(agent, TRegAgent01::VinclePersona), persona);
    EXPECT_EQ(files(fila), abans);
    EXPECT_TRUE(p->EditNomP->text().isEmpty());
    DesarPantalla(f, QStringLiteral("fitxa_agent_dni_sense_persona"));
}

// Exit work that replaces or drops what the user put into the field left by
// Save stops the save: the card stays in change mode and its record's rows
// are as they were. A calendar's end date earlier than its start moves to
// the start; a phone number the phone list does not take ("#" separates its
// entries) is dropped.
TEST_P(FitxesDesDeLlista, SaveStopsWhenTheFieldsExitReplacesWhatWasTyped) {
    if (!marc_.memoria->modulsHabilitats.contains(TRegPersona01::Modul))
        marc_.memoria->modulsHabilitats << TRegPersona01::Modul;
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    const int calendari = enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Dies laborables 2026-2027'"));
    ASSERT_GT(persona, 0);
    ASSERT_GT(calendari, 0);
    const struct {
        const char* nom;
        int modul, id;
        const char* classe;
        QString detall;  // the record's detail rows
        std::function<QWidget*(TReg*)> posar;  // gives the field its value; the field left by Save
    } casos[] = {
        {"calendar end before start", 3034, calendari, "TRegCalendari01",
         QStringLiteral("SELECT * FROM detcal WHERE CalId=%1").arg(calendari),
         [](TReg* p) -> QWidget* {
             auto* ini = control<TDateTimePicker>(p, "DataIni");
             ini->setValor(DataHora(QDate(2028, 2, 1), QTime(0, 0)));
             return ini;
         }},
        {"phone not taken", TRegPersona01::Modul, persona, "TRegLloc01",
         QStringLiteral("SELECT * FROM dethum WHERE HumId=%1").arg(persona),
         [](TReg* p) -> QWidget* {
             auto* tels = control<QComboBox>(p, "ComboTels");
             tels->setFocus();
             tels->setEditText(QStringLiteral("600#1"));
             return tels;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QString reg = QStringLiteral("SELECT * FROM reg WHERE RegId=%1").arg(c.id);
        const QStringList abans = files(reg) + files(c.detall);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, c.id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        f->PageControlDetall->setCurrentIndex(f->IndexPaginaClasse(QLatin1String(c.classe)));
        QApplication::processEvents();
        QWidget* camp = c.posar(p);
        camp->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(camp->hasFocus());
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(p->Element->Mode, 2) << ui_.missatges.join('\n').toStdString();
        EXPECT_EQ(files(reg) + files(c.detall), abans);
        DesarPantalla(f, QStringLiteral("fitxa_desar_aturat_%1").arg(c.id));
        tancarFitxes();
    }
}

// A cycle assignment from its list, Change, ASANCHEZ's displacement cell of
// the preview double-clicked, 2 typed over it and Save clicked while the
// cell's editor is open: the editor's value is taken and stored.
TEST_P(FitxesDesDeLlista, SaveTakesTheValueTypedIntoAGridCell) {
    const int assignacio =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    ASSERT_GT(assignacio, 0);
    const QString desplacament =
        QStringLiteral("SELECT XnoAtr FROM xno WHERE XnoOri=%1 AND XnoDst=%2 AND XnoXfi=3523 AND XnoEst=0")
            .arg(assignacio)
            .arg(agent);
    ASSERT_EQ(files(desplacament), QStringList{QStringLiteral("3")});
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgentCicle01::Modul, assignacio));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    QApplication::processEvents();
    const TModelPrevisioCicle* m = p->Previsio();
    int fila = -1;
    for (int i = 0; i < m->NombreFiles(); ++i)
        if (m->Fila(i).id == agent) fila = i;
    ASSERT_GE(fila, 0);
    QSpinBox* editor = editorDesplacament(p, fila);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_cella_editada"));
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(desplacament), QStringList{QStringLiteral("2")});
}

// "Torns rotatius 2026-2027" (a 10-day rotation: displacements from -9 to
// 9 days) from the assignments list, Change, its per-target box cleared:
// the common displacement takes what is typed, key by key ("-" stays "-"
// while "-5" is typed), and judges it when its edit ends. Left with Tab, -5
// is taken; 12 and Return, refused with its word: the field gives back -5;
// -9 and Return, taken; 15 and Save, refused, and nothing is stored. Save
// then stores -9 in the record and in every target.
TEST_P(FitxesDesDeLlista, TheCommonDisplacementIsJudgedWhenItsEditEnds) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Torns rotatius 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    const QString registre = QStringLiteral("SELECT AgeCicDsp, AgeCicDsi FROM detagecic WHERE AgeCicId=%1").arg(id);
    const QString objectius =
        QStringLiteral("SELECT DISTINCT XnoAtr FROM xno WHERE XnoOri=%1 AND XnoXfi=3523 AND XnoEst=0").arg(id);
    const QStringList desat = files(registre) + files(objectius);
    ASSERT_NE(canviar(f), nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    clicarCasella(p->CBDesp);
    ASSERT_FALSE(p->CBDesp->isChecked());
    QLineEdit* e = p->EditDespl;
    ASSERT_TRUE(e->isVisible());
    ASSERT_EQ(p->DesplasamentMaxim(false), 9);
    const TModelPrevisioCicle* m = p->Previsio();
    ASSERT_GT(m->NombreFiles(), 0);
    const QString dies = p->ComboUni->currentText();
    enum Fi { Tab, Retorn, Desar };
    const struct {
        const char* tecles;
        Fi fi;  // how the edit ends
        const char* pres;  // the displacement the field holds then
        bool refusat;
    } casos[] = {
        {"-5", Tab, "-5", false},
        {"12", Retorn, "-5", true},
        {"-9", Retorn, "-9", false},
        {"15", Desar, "-9", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecles);
        const int abans = m->DesplacamentFila(0);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        QApplication::processEvents();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QString teclejat;
        for (const char* t = c.tecles; *t; ++t) {
            QTest::keyClick(e, *t);
            teclejat += QLatin1Char(*t);
            QApplication::processEvents();
            EXPECT_EQ(e->text(), teclejat);
            // Nothing follows the text while it is typed.
            EXPECT_EQ(m->DesplacamentFila(0), abans);
        }
        ui_.missatges.clear();
        if (c.fi == Desar) clicar(f->BotoSalvar);
        else QTest::keyClick(e, c.fi == Tab ? Qt::Key_Tab : Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(e->text(), QLatin1String(c.pres));
        EXPECT_EQ(p->DesplasamentComu(), QByteArray(c.pres).toInt());
        EXPECT_EQ(m->DesplacamentFila(0), QByteArray(c.pres).toInt());
        EXPECT_EQ(ui_.missatges, c.refusat ? QStringList{TextDesplacamentFora(9, dies)} : QStringList());
        EXPECT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(files(registre) + files(objectius), desat);
        if (c.refusat) DesarPantalla(f, QStringLiteral("fitxa_assignacio_desplacament_refusat"));
    }
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(registre), QStringList{QStringLiteral("-9|0")});
    EXPECT_EQ(files(objectius), QStringList{QStringLiteral("-9")});
}

// "Torns rotatius 2026-2027" (per-target displacements, a 10-day rotation)
// from the assignments list, Change, and ASANCHEZ's cells of the preview
// (3 days) edited: a displacement typed, or a unit chosen for it, beyond
// the rotation's bound (9 days, 1 week) is refused with its word and the
// row keeps what it held, as a lone "-" is (left by Return, or by Save,
// which then stores nothing), in the words of the common field; within
// it, it is taken, its minus sign written
// "-" or "\u2212" (typed or pasted from a text). Save stores what the row
// shows: 1 week.
TEST_P(FitxesDesDeLlista, ATargetsDisplacementBeyondTheBoundIsRefusedInItsCell) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Torns rotatius 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    const QString desplacament =
        QStringLiteral("SELECT XnoAtr FROM xno WHERE XnoOri=%1 AND XnoDst=%2 AND XnoXfi=3523 AND XnoEst=0")
            .arg(id)
            .arg(agent);
    ASSERT_EQ(files(desplacament), QStringList{QStringLiteral("3")});
    ASSERT_NE(canviar(f), nullptr);
    ASSERT_TRUE(p->DesplasamentPerFila());
    const TModelPrevisioCicle* m = p->Previsio();
    const int fila = m->FilaDeId(0, agent);
    ASSERT_GE(fila, 0);
    const QString dies = m->TextUnitat(false), setmanes = m->TextUnitat(true);
    const struct {
        int columna;
        const char* valor;  // typed (UTF-8), or the unit chosen
        int desplacament;   // the row's then, in days
        bool refusat;
        int limit;
        QString unitat;
        bool enganxat = false;  // the value pasted rather than typed
    } casos[] = {
        {TModelPrevisioCicle::ColDesplacament, "12", 3, true, 9, dies},
        {TModelPrevisioCicle::ColDesplacament, "\u22125", -5, false, 9, dies},
        {TModelPrevisioCicle::ColDesplacament, "\u22124", -4, false, 9, dies, true},
        {TModelPrevisioCicle::ColDesplacament, "-9", -9, false, 9, dies},
        {TModelPrevisioCicle::ColDesplacament, "-", -9, true, 9, dies},
        {TModelPrevisioCicle::ColUnitat, "S", -9, true, 1, setmanes},
        {TModelPrevisioCicle::ColDesplacament, "1", 1, false, 9, dies},
        {TModelPrevisioCicle::ColUnitat, "S", 7, false, 1, setmanes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.columna).arg(QLatin1String(c.valor)).toStdString());
        QWidget* editor = editorCella(p, fila, c.columna);
        ASSERT_NE(editor, nullptr);
        if (auto* s = qobject_cast<QSpinBox*>(editor)) {
            QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
            if (c.enganxat) {
                QApplication::clipboard()->setText(QString::fromUtf8(c.valor));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            } else {
                // Each character as a keyboard sends it: its text, whatever its key.
                for (const QChar t : QString::fromUtf8(c.valor))
                    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                        t.unicode() < 128 ? Qt::Key(t.toUpper().unicode()) : Qt::Key_unknown, QString(t),
                                        {});
            }
        } else {
            auto* u = qobject_cast<QComboBox*>(editor);
            ASSERT_NE(u, nullptr);
            triarAmbFletxes(u, u->findText(c.unitat));
        }
        ui_.missatges.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(ui_.missatges, c.refusat ? QStringList{TextDesplacamentFora(c.limit, c.unitat)} : QStringList());
        EXPECT_EQ(m->Fila(fila).desplacament, c.desplacament);
        EXPECT_EQ(m->DesplacamentFila(fila), c.desplacament);
        if (c.refusat) DesarPantalla(f, QStringLiteral("fitxa_assignacio_cella_refusada_%1").arg(c.columna));
    }
    EXPECT_EQ(m->index(fila, TModelPrevisioCicle::ColUnitat).data().toString(), setmanes);
    EXPECT_EQ(m->index(fila, TModelPrevisioCicle::ColDesplacament).data().toString(), QStringLiteral("1"));
    // A lone "-" left in the cell by Save: refused with its word, and the
    // save stops with nothing stored.
    {
        QSpinBox* editor = editorDesplacament(p, fila);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Minus, QStringLiteral("-"), {});
        ASSERT_EQ(editor->text(), QStringLiteral("-"));
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(ui_.missatges, QStringList{TextDesplacamentFora(1, setmanes)});
        EXPECT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(m->DesplacamentFila(fila), 7);
        EXPECT_EQ(files(desplacament), QStringList{QStringLiteral("3")});
    }
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(desplacament), QStringList{QStringLiteral("7")});
}

// Cycle assignments opened from the assignments list, changed only in their
// name and saved: what nobody edited stays as stored. Per-target
// displacements (6 to 9 days) stay after their rotation was shortened to 6
// days on its card (which keeps its missing reference date as "0"); the
// dates of an assignment that follows a calendar stay; so does the priority
// of a shift set by hand on the roster over a rotation of priority 10 (the
// day's highest plus one, 11), which its card shows as stored.
TEST_P(FitxesDesDeLlista, AssignmentSavedWithANewNameKeepsWhatNobodyEdited) {
    // JGARCIA's 2 March 2026 set by hand to the afternoon shift, over his
    // rotation "Torns rotatius 2026-2027" (renamed by the first case) made
    // of priority 10; the list shows it once opened again.
    const auto directa = [this]() -> int {
        const int jgarcia = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
        const int rotatius = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'")
                                       .arg(QStringLiteral("Torns rotatius 2026-2027 b")));
        exec({QStringLiteral("UPDATE detagecic SET AgeCicPri=10 WHERE AgeCicId=%1").arg(rotatius)});
        grups()->Assignacions()->TreureMultiple(rotatius);
        grups()->Assignacions()->CarregarMultiples(rotatius);
        const TCicleAssigMul* m =
            grups()->Assignacions()->NouMultiple(jgarcia, 0, ModulTorns, rotacioId("Tarda"), DataHora(QDate(2026, 3, 2)));
        tancarLlistes();
        return m ? m->AgeCicId : 0;
    };
    const struct {
        const char* nom;
        const char* rotacio;  // shortened to 6 days first, or none
        QString consulta;     // what must not change, %1 the assignment
        std::function<int()> registre;  // the assignment (none: the one of that name)
        const char* prioritat;          // the priority its card shows (none: not looked at)
    } casos[] = {
        {"Torns rotatius 2026-2027", "Rotació de tres torns",
         QStringLiteral("SELECT XnoDst, XnoAtr FROM xno WHERE XnoOri=%1 AND XnoXfi=3523 AND XnoEst=0 ORDER BY XnoDst"), {},
         nullptr},
        {"Oficina en dies laborables 2026-2027", nullptr,
         QStringLiteral("SELECT AgeCicCal, AgeCicDat, AgeCicDfi, AgeCicDfx FROM detagecic WHERE AgeCicId=%1"), {}, nullptr},
        {"Tarda a ma", nullptr, QStringLiteral("SELECT AgeCicPri, AgeCicDat, AgeCicDfi FROM detagecic WHERE AgeCicId=%1"),
         directa, "11"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        if (c.rotacio) {
            int id = 0;
            TDetallRegistre* f = nullptr;
            TRegRotacio01* r = rotacioDesDeLlista(c.rotacio, id, f);
            ASSERT_NE(r, nullptr);
            clicar(f->BotoCanviar);
            ASSERT_EQ(r->Element->Mode, 2);
            auto* edit = control<QLineEdit>(r, "EditDur");
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("6"));
            QTest::keyClick(edit, Qt::Key_Tab);
            desar(f);
            ASSERT_EQ(r->Element->Mode, 0);
            EXPECT_EQ(files(QStringLiteral("SELECT RotDur, RotDar, RotDax FROM detrot WHERE RotId=%1").arg(id)),
                      QStringList{QStringLiteral("6|0|0")});
            clicar(f->BotoSortir);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        int id = c.registre ? c.registre()
                            : enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'")
                                        .arg(QLatin1String(c.nom)));
        ASSERT_GT(id, 0);
        const QStringList abans = files(c.consulta.arg(id));
        ASSERT_FALSE(abans.isEmpty());
        TDetallRegistre* f = obrirDesDeLlista(TRegAgentCicle01::Modul, id);
        ASSERT_NE(f, nullptr);
        auto* p = dynamic_cast<TRegAgentCicle01*>(pagina(f, "TRegAgentCicle01"));
        ASSERT_NE(p, nullptr);
        if (c.prioritat) EXPECT_EQ(p->EditPri->text().toStdString(), c.prioritat);
        clicar(f->BotoCanviar);
        ASSERT_EQ(p->Element->Mode, 2);
        teclejar(p, "EditNom", QLatin1String(c.nom) + QStringLiteral(" b"));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)),
                  QStringList{QLatin1String(c.nom) + QStringLiteral(" b")});
        EXPECT_EQ(files(c.consulta.arg(id)), abans);
        if (c.prioritat) EXPECT_EQ(p->EditPri->text().toStdString(), c.prioritat);
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_nom_nou_") + QString::number(&c - casos));
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "-1" pasted into the priority of a new cycle assignment from the
// assignments list's New (over a calendar, so that no assignment of the
// agent's stands in its way): the new record loaded no priority, so the
// field shows 0 and the save stores 0.
TEST_P(FitxesDesDeLlista, ANegativePriorityPastedIntoANewAssignmentIsStoredAsZero) {
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioNovaCalendari(f);
    ASSERT_NE(p, nullptr);
    clicarA(p->EditPri, QPoint(4, p->EditPri->height() / 2));
    QTest::keyClick(p->EditPri, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("-1"));
    QTest::keyClick(p->EditPri, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(p->EditPri, Qt::Key_Tab);
    EXPECT_EQ(p->EditPri->text().toStdString(), "0");
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_prioritat_enganxada"));
    desar(f);
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("0")});
}

// "-1" typed key by key into the priority of a new cycle assignment: the
// minus sign waits for the key that completes the number, which brings it
// to 0, instead of becoming 0 at once and taking the "1" after it; a lone
// "-" left becomes 0. The save stores 0.
TEST_P(FitxesDesDeLlista, ANegativePriorityTypedIntoANewAssignmentIsStoredAsZero) {
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioNovaCalendari(f);
    ASSERT_NE(p, nullptr);
    for (const char* teclejat : {"-", "-1"}) {
        clicarA(p->EditPri, QPoint(4, p->EditPri->height() / 2));
        QTest::keyClick(p->EditPri, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(p->EditPri, QLatin1String(teclejat));
        QTest::keyClick(p->EditPri, Qt::Key_Tab);
        EXPECT_EQ(p->EditPri->text().toStdString(), "0") << teclejat;
    }
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_prioritat_teclejada"));
    desar(f);
    const int id = p->Element->RegId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicPri FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("0")});
}

// An agent no assignment uses, removed on another workstation while a cycle
// assignment's card from its list is in Change: the card's agents tree still
// offers it (this workstation's roster model knows nothing of the removal).
// Added as a target, the save cannot link it: it stores nothing and says
// which record and why (at every retry), and the tree offers it no more;
// once its row is removed the save stores what the card shows. The agent is
// removed as its card's deletion removes it (deactivated, its rows kept), or
// its rows deleted as "Eliminar el cuadrante" deletes the sample's: then no
// row names it, and the save names it by the code the card shows.
TEST_P(FitxesDesDeLlista, ARemovedAgentIsNamedByTheSaveThatCannotLinkIt) {
    const std::unique_ptr<TConnexioBD> altre = base_->connect();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    // "code|displacement" of the grid's rows, by code.
    const auto mostrades = [](const TRegAgentCicle01* p) {
        QStringList r;
        const TModelPrevisioCicle* m = p->Previsio();
        for (int i = 0; i < m->NombreFiles(); ++i) r << m->Fila(i).codi + QLatin1Char('|') + QString::number(m->Fila(i).desplacament);
        r.sort();
        return r;
    };
    const auto oferts = [](const TRegAgentCicle01* p) {
        QStringList r;
        for (int i = 0; i < p->ArbreAge->topLevelItemCount(); ++i)
            if (!p->ArbreAge->topLevelItem(i)->isHidden()) r << p->ArbreAge->topLevelItem(i)->text(0);
        return r;
    };
    struct Cas {
        const char* codi;
        bool esborrat;  // rows deleted (else deactivated)
        int literal;    // why the link is refused
    };
    for (const Cas& c : {Cas{"RGIL", false, 29459}, Cas{"TCASTRO", true, 29457}}) {
        SCOPED_TRACE(c.codi);
        const QString codi = QLatin1String(c.codi);
        const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(codi));
        ASSERT_GT(agent, 0);
        // The agent's assignments were changed before: none has it as a target.
        exec({QStringLiteral("DELETE FROM xno WHERE XnoDst=%1 AND XnoXfi=3523").arg(agent)});
        int id = 0;
        TDetallRegistre* f = nullptr;
        TRegAgentCicle01* p = assignacioDesDeLlista("Oficina en dies laborables 2026-2027", id, f);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(canviar(f), nullptr);
        const QStringList desat = desplacamentsObjectius(id);
        ASSERT_EQ(desat.size(), 6);
        if (c.esborrat) {
            // Its links, its detail row and its record, in one change.
            QSqlQuery q(altre->bd());
            for (const QString& sql : {QStringLiteral("DELETE FROM xno WHERE XnoOri=%1 OR XnoDst=%1"),
                                       QStringLiteral("DELETE FROM detage WHERE AgeId=%1"),
                                       QStringLiteral("DELETE FROM reg WHERE RegId=%1")})
                ASSERT_TRUE(q.exec(sql.arg(agent))) << q.lastError().text().toStdString();
            ASSERT_EQ(files(QStringLiteral("SELECT RegId FROM reg WHERE RegId=%1").arg(agent)), QStringList());
        } else {
            ASSERT_TRUE(SuprimirRegistre(-1, TaulesSupressioModul(3028), DefElementSupressio(3028, agent), altre.get()));
            ASSERT_EQ(files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(agent)), QStringList{"D"});
        }
        ASSERT_TRUE(oferts(p).contains(codi));
        for (int i = 0; i < p->ArbreAge->topLevelItemCount(); ++i)
            if (p->ArbreAge->topLevelItem(i)->text(0) == codi) p->ArbreAge->topLevelItem(i)->setCheckState(0, Qt::Checked);
        clicar(p->BotoAfegir);
        ASSERT_GE(p->Previsio()->FilaDeId(0, agent), 0);
        const QString paraules = TextLiteral(TDetallRegistre::LiteralDesarFallit) + QLatin1Char('\n') +
                                 TextLiteral(c.literal) + QLatin1Char('\n') + codi;
        for (int intent = 0; intent < 2; ++intent) {
            ui_.missatges.clear();
            clicar(f->BotoSalvar);
            EXPECT_EQ(ui_.missatges.join(u'|').toStdString(), paraules.toStdString()) << intent;
            EXPECT_EQ(p->Element->Mode, 2);
            EXPECT_EQ(desplacamentsObjectius(id), desat);
            EXPECT_GE(p->Previsio()->FilaDeId(0, agent), 0) << "the user's edit stays";
        }
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_agent_tret_refusat_") + codi);
        // The agent's row chosen and removed: the tree does not offer it back.
        TModelPrevisioCicle* m = p->Previsio();
        ASSERT_TRUE(m->setData(m->index(m->FilaDeId(0, agent), TModelPrevisioCicle::ColMarca), Qt::Checked, Qt::CheckStateRole));
        clicar(p->BotoTreure);
        EXPECT_FALSE(oferts(p).contains(codi));
        desar(f);
        EXPECT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(desplacamentsObjectius(id), desat);
        EXPECT_EQ(mostrades(p), desat);
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_agent_tret_desat_") + codi);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two targets of "Oficina en dies laborables 2026-2027", whose card from the
// assignments list is in Change, deleted with their links by another
// workstation as "Eliminar el cuadrante" deletes the sample's agents: the
// card's Save cannot link them, stores nothing and names them both (by the
// codes the card shows, no row naming them), keeping the user's edits; once
// their rows are removed, the save stores what the card shows.
TEST_P(FitxesDesDeLlista, TargetsDeletedWithTheirLinksElsewhereAreNamedByTheSave) {
    const std::unique_ptr<TConnexioBD> altre = base_->connect();
    ASSERT_TRUE(altre && altre->bd().isOpen());
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Oficina en dies laborables 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(canviar(f), nullptr);
    QStringList desat = desplacamentsObjectius(id);
    ASSERT_EQ(desat.size(), 6);
    teclejar(p, "EditNom", QStringLiteral("Oficina B"));
    // The first two targets by id.
    QList<int> trets;
    for (const QString& a : destins(id, 3523)) trets << a.toInt();
    std::sort(trets.begin(), trets.end());
    trets = trets.mid(0, 2);
    QStringList codis;
    for (int agent : trets) {
        codis << files(QStringLiteral("SELECT AgeCod FROM detage WHERE AgeId=%1").arg(agent)).value(0);
        QSqlQuery q(altre->bd());
        for (const QString& sql : {QStringLiteral("DELETE FROM xno WHERE XnoOri=%1 OR XnoDst=%1"),
                                   QStringLiteral("DELETE FROM detage WHERE AgeId=%1"),
                                   QStringLiteral("DELETE FROM reg WHERE RegId=%1")})
            ASSERT_TRUE(q.exec(sql.arg(agent))) << q.lastError().text().toStdString();
        desat.removeIf([&](const QString& d) { return d.startsWith(codis.last() + QLatin1Char('|')); });
    }
    ASSERT_EQ(desplacamentsObjectius(id), desat);
    const QString nom = QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id);
    const QStringList nomDesat = files(nom);
    const QString paraules = TextLiteral(TDetallRegistre::LiteralDesarFallit) + QLatin1Char('\n') +
                             TextLiteral(29457) + QLatin1Char('\n') + codis.join(QStringLiteral(", "));
    for (int intent = 0; intent < 2; ++intent) {
        ui_.missatges.clear();
        clicar(f->BotoSalvar);
        EXPECT_EQ(ui_.missatges.join(u'|').toStdString(), paraules.toStdString()) << intent;
        EXPECT_EQ(p->Element->Mode, 2);
        EXPECT_EQ(p->EditNom->text(), QStringLiteral("Oficina B"));
        EXPECT_EQ(files(nom), nomDesat);
        EXPECT_EQ(desplacamentsObjectius(id), desat);
    }
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_objectius_esborrats_refusat"));
    TModelPrevisioCicle* m = p->Previsio();
    for (int agent : trets) {
        const int fila = m->FilaDeId(0, agent);
        ASSERT_GE(fila, 0);
        ASSERT_TRUE(m->setData(m->index(fila, TModelPrevisioCicle::ColMarca), Qt::Checked, Qt::CheckStateRole));
    }
    clicar(p->BotoTreure);
    desar(f);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(files(nom), QStringList{QStringLiteral("Oficina B")});
    EXPECT_EQ(desplacamentsObjectius(id), desat);
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_objectius_esborrats_desat"));
}

// Displacements stored beyond the length of their rotation, "Rotació de tres
// torns" shortened to 4 days on its card after they were saved: the common
// one (5 days) of "Prova D5", made from the assignments list's New, and the
// per-target ones (0 to 9 days) of "Torns rotatius 2026-2027". Each card,
// opened from the assignments list, shows the stored displacements whole,
// and its preview gives every target the shifts the roster model gives it;
// Change, the name alone and Save keep them, in the card, in its targets'
// links and in the list's displacement column; so does the stored value
// typed back after another (in the common field, in LFERNAND's cell). A
// common displacement refused leaves the one the card shows, and Save
// stores that one in the record and in its target's link.
TEST_P(FitxesDesDeLlista, ADisplacementBeyondAShortenedRotationShowsWholeAndASaveKeepsIt) {
    const int rotacio = rotacioId("Rotació de tres torns");
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    ASSERT_GT(rotacio, 0);
    ASSERT_GT(agent, 0);
    {
        TDetallRegistre* f = nullptr;
        TRegAgentCicle01* p = assignacioNova(rotacio, agent, f);
        ASSERT_NE(p, nullptr);
        teclejar(p, "EditNom", QStringLiteral("Prova D5"));
        // Above the sample assignment the agent has, over the same days.
        teclejarSobre(p->EditPri, QStringLiteral("1"));
        teclejarSobre(p->EditDespl, QStringLiteral("5"));
        desar(f);
        ASSERT_GT(p->Element->RegId, 0);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        int id = 0;
        TDetallRegistre* f = nullptr;
        TRegRotacio01* r = rotacioDesDeLlista("Rotació de tres torns", id, f);
        ASSERT_NE(r, nullptr);
        clicar(f->BotoCanviar);
        teclejarSobre(control<QLineEdit>(r, "EditDur"), QStringLiteral("4"));
        desar(f);
        ASSERT_EQ(grups()->Rotacio(rotacio, ModulTorns)->NombreDies(), 4);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const TQuaAssig* model = grups()->Assignacions()->ModulPerId(ModulTorns);
    ASSERT_NE(model, nullptr);
    const struct {
        const char* nom;
        const char* comu;    // the common displacement shown
        bool perFila;
        const char* llista;  // the list's displacement column (none per target)
    } casos[] = {{"Prova D5", "5", false, "5"}, {"Torns rotatius 2026-2027", "0", true, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int id = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QLatin1String(c.nom)));
        ASSERT_GT(id, 0);
        const QString fila = QStringLiteral("SELECT AgeCicDsp, AgeCicDsi FROM detagecic WHERE AgeCicId=%1").arg(id);
        const QStringList desats = files(fila), objectius = desplacamentsObjectius(id);
        ASSERT_EQ(desats, QStringList{QLatin1String(c.comu) + (c.perFila ? QStringLiteral("|1") : QStringLiteral("|0"))});
        // The list's displacement column shows what is stored.
        const auto columnaLlista = [&] {
            TRegistre* l = llista(TRegAgentCicle01::Modul);
            const TFila fl = l ? l->Arbre->TrobarId(id) : nullptr;
            for (int s = 1; fl && l->Arbre->Columna(s); ++s)
                if (l->Arbre->Columna(s)->ColCam == QLatin1String("AgeCicDsp")) return l->Arbre->Text(fl, s).toStdString();
            return std::string("?");
        };
        EXPECT_EQ(columnaLlista(), c.llista);
        int ara = 0;
        TDetallRegistre* f = nullptr;
        TRegAgentCicle01* p = assignacioDesDeLlista(c.nom, ara, f);
        ASSERT_NE(p, nullptr);
        QApplication::processEvents();
        // What the card shows: the common displacement, each target's own.
        const auto mostrats = [&] {
            const TModelPrevisioCicle* m = p->Previsio();
            QStringList r;
            for (int i = 0; i < m->NombreFiles(); ++i)
                r << m->Fila(i).codi + QLatin1Char('|') +
                         m->index(i, TModelPrevisioCicle::ColDesplacament).data().toString();
            r.sort();
            return r;
        };
        const auto comprovar = [&](const char* quan) {
            SCOPED_TRACE(quan);
            QApplication::processEvents();
            EXPECT_EQ(p->EditDespl->text(), QLatin1String(c.comu));
            EXPECT_EQ(p->DesplasamentPerFila(), c.perFila);
            if (c.perFila) EXPECT_EQ(mostrats().join(u' ').toStdString(), objectius.join(u' ').toStdString());
            // Every day shows what the roster model gives the target.
            const TModelPrevisioCicle* m = p->Previsio();
            ASSERT_EQ(m->Longitud(), 4);
            ASSERT_GT(m->NombreFiles(), 0);
            for (int i = 0; i < m->NombreFiles(); ++i) {
                const TCicleAssig* a = model->Assignacio(m->Fila(i).id, 0, id);
                ASSERT_NE(a, nullptr) << m->Fila(i).codi.toStdString();
                for (int col = TModelPrevisioCicle::PrimeraColumnaDia; col < m->columnCount(); ++col) {
                    const int dia = m->DiaColumna(col);
                    ASSERT_EQ(m->TornsCella(i, col), a->TornsPerDia(dia, dia).front())
                        << m->Fila(i).codi.toStdString() << ' ' << aQDate(dia).toString(Qt::ISODate).toStdString();
                }
            }
        };
        comprovar("opened");
        DesarPantalla(f, QStringLiteral("fitxa_assignacio_desplacament_desat_%1").arg(c.perFila ? 2 : 1));
        ASSERT_NE(canviar(f), nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        comprovar("change");
        teclejar(p, "EditNom", QLatin1String(c.nom) + QStringLiteral(" b"));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(id)),
                  QStringList{QLatin1String(c.nom) + QStringLiteral(" b")});
        EXPECT_EQ(files(fila), desats);
        EXPECT_EQ(desplacamentsObjectius(id), objectius);
        comprovar("saved");
        EXPECT_EQ(columnaLlista(), c.llista);
        // The stored displacement typed over with 0 and typed back, Tab or
        // Return after each: taken without a word, and Save stores it in the
        // record's row and in every target link, as the card shows it.
        ASSERT_NE(canviar(f), nullptr);
        ui_.missatges.clear();
        if (c.perFila) {
            const int lfernand = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='LFERNAND'"));
            const int f5 = p->Previsio()->FilaDeId(0, lfernand);
            ASSERT_GE(f5, 0);
            ASSERT_EQ(p->Previsio()->Fila(f5).desplacament, 5);
            for (const char* text : {"0", "5"}) {
                QSpinBox* editor = editorDesplacament(p, f5);
                ASSERT_NE(editor, nullptr);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(p->Previsio()->DesplacamentFila(f5), QByteArray(text).toInt());
            }
        }
        // The common field typed over, key by key, and left with Tab.
        const auto teclejarComu = [&](const char* text) {
            QLineEdit* e = p->EditDespl;
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
            QApplication::processEvents();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QApplication::processEvents();
            for (const char* t = text; *t; ++t) {
                QTest::keyClick(e, *t);
                QApplication::processEvents();
            }
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
        };
        if (!c.perFila)
            for (const char* text : {"0", "5"}) {
                teclejarComu(text);
                EXPECT_EQ(p->EditDespl->text(), QLatin1String(text));
            }
        EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join(u'\n').toStdString();
        comprovar("typed back");
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        EXPECT_EQ(files(fila), desats);
        EXPECT_EQ(desplacamentsObjectius(id), objectius);
        comprovar("typed back and saved");
        if (!c.perFila) {
            // 0 taken, then 57 typed (the stored 5 alone on the way) and
            // refused: the card shows 0, and Save stores 0 in the record's
            // row and in its target's link alike.
            ASSERT_NE(canviar(f), nullptr);
            teclejarComu("0");
            teclejarComu("57");
            EXPECT_EQ(ui_.missatges, QStringList{TextDesplacamentFora(3, p->ComboUni->currentText())});
            EXPECT_EQ(p->EditDespl->text(), QStringLiteral("0"));
            desar(f);
            ASSERT_EQ(p->Element->Mode, 0);
            EXPECT_EQ(files(fila), QStringList{QStringLiteral("0|0")});
            EXPECT_EQ(desplacamentsObjectius(id), QStringList{QStringLiteral("JGARCIA|0")});
        }
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Dates typed over the whole field on the cards of a calendar and of a cycle
// assignment opened from their lists, Tab after each, then Save. While a
// start's day and month are typed its year is still the old one, so the
// text passes through dates after the end; an end passes through dates
// before the start. Nothing moves the other field on the way: both are
// stored as typed. A start refused (a year of three digits) comes back as it
// was, and the end stays as typed.
TEST_P(FitxesDesDeLlista, ADateTypedPastTheOtherOneIsStoredAsTyped) {
    struct Tecles {
        bool inici;  // into the start, else into the end
        const char* text;
    };
    const struct {
        int modul;
        const char* nom;
        const char *classe, *inici, *fi;  // the page and its two pickers
        std::vector<Tecles> tecles;
        const char* consulta;  // the stored start and end, %1 the record
        QDate desatInici, desatFi;
        bool refusada;
    } casos[] = {
        {3034, "Dies laborables 2026-2027", "TRegCalendari01", "DataIni", "DataFin",
         {{false, "31/01/2026"}, {true, "15/03/197"}}, "SELECT CalIni, CalFin FROM detcal WHERE CalId=%1",
         QDate(2026, 1, 1), QDate(2026, 1, 31), true},
        {3034, "Dies laborables 2026-2027", "TRegCalendari01", "DataIni", "DataFin",
         {{false, "31/01/2026"}, {true, "15/03/2025"}}, "SELECT CalIni, CalFin FROM detcal WHERE CalId=%1",
         QDate(2025, 3, 15), QDate(2026, 1, 31), false},
        {TRegAgentCicle01::Modul, "Torns rotatius 2026-2027", "TRegAgentCicle01", "DataInici", "DataFi",
         {{true, "15/06/2026"}, {false, "20/06/2026"}, {false, "05/07/2026"}},
         "SELECT AgeCicDat, AgeCicDfi FROM detagecic WHERE AgeCicId=%1", QDate(2026, 6, 15), QDate(2026, 7, 5), false},
    };
    const auto data = [](const QString& text) {
        const auto v = LlegirDataHora(text);
        return v ? aQDate(*v) : QDate();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nom) + (c.refusada ? " refused" : ""));
        const int id = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 AND RegNom='%2'")
                                 .arg(c.modul)
                                 .arg(QLatin1String(c.nom)));
        ASSERT_GT(id, 0);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        auto* inici = control<TDateTimePicker>(p, c.inici);
        auto* fi = control<TDateTimePicker>(p, c.fi);
        ASSERT_TRUE(inici && fi);
        ui_.missatges.clear();
        for (const Tecles& t : c.tecles) {
            TDateTimePicker* s = t.inici ? inici : fi;
            s->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(s->hasFocus());
            QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(s, QLatin1String(t.text));
            QTest::keyClick(s, Qt::Key_Tab);
            QApplication::processEvents();
        }
        EXPECT_EQ(ui_.missatges, c.refusada ? QStringList{TextLiteral(31001)} : QStringList());
        EXPECT_EQ(inici->text(), c.desatInici.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(fi->text(), c.desatFi.toString(QStringLiteral("dd/MM/yyyy")));
        DesarPantalla(f, QStringLiteral("fitxa_dates_teclejades_%1").arg(c.modul));
        desar(f);
        ASSERT_EQ(p->Element->Mode, 0);
        const QStringList fila = files(QString::fromLatin1(c.consulta).arg(id)).value(0).split(QLatin1Char('|'));
        ASSERT_EQ(fila.size(), 2);
        EXPECT_EQ(data(fila[0]), c.desatInici);
        EXPECT_EQ(data(fila[1]), c.desatFi);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Copy on the card of a cycle assignment with per-target displacements,
// opened from the assignments list: the copy shows its source's action,
// rotation and displacements, and its save stores them with the mode, the
// dates and the other columns as the source has them. A second copy saved
// under the source's own name stays with it through a restart.
TEST_P(FitxesDesDeLlista, CopiedAssignmentCarriesRotationDisplacementsAndDates) {
    int font = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Guàrdies 2026-2027", font, f);
    ASSERT_NE(p, nullptr);
    const int rotacio = rotacioId("Guàrdies de 24 hores");
    ASSERT_GT(font, 0);
    ASSERT_GT(rotacio, 0);
    const QString columnes = QStringLiteral("SELECT AgeCicMod, AgeCicDat, AgeCicDfi, AgeCicDfx, AgeCicDsp, AgeCicDsi, "
                                            "AgeCicPri, AgeCicIna, AgeCicUni, AgeCicDir, AgeCicCal, AgeCicBui, "
                                            "AgeCicAcu FROM detagecic WHERE AgeCicId=%1");
    const QStringList fila = files(columnes.arg(font));
    ASSERT_EQ(desplacamentsObjectius(font), (QStringList{QStringLiteral("GRAMOS|1"), QStringLiteral("OVAZQUEZ|0"),
                                                        QStringLiteral("RGIL|2"), QStringLiteral("TCASTRO|0")}));
    const QString accio = p->Accio();
    ASSERT_FALSE(accio.isEmpty());
    clicar(f->BotoCopiar);
    ASSERT_EQ(p->Element->Mode, 1);
    QApplication::processEvents();
    EXPECT_EQ(p->Accio(), accio);
    EXPECT_EQ(p->ComboRot->currentData().toInt(), rotacio);
    EXPECT_TRUE(p->CBDesp->isChecked());
    EXPECT_TRUE(p->DesplasamentPerFila());
    const TModelPrevisioCicle* m = p->Previsio();
    ASSERT_EQ(m->NombreFiles(), 4);
    QStringList mostrats;
    for (int i = 0; i < m->NombreFiles(); ++i)
        mostrats << m->Fila(i).codi + QLatin1Char('|') + QString::number(m->DesplacamentFila(i));
    EXPECT_EQ(mostrats, desplacamentsObjectius(font));
    teclejar(p, "EditNom", QStringLiteral("Guardies copia"));
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_copia"));
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0);
    const int copia = p->Element->RegId;
    ASSERT_GT(copia, font);
    EXPECT_EQ(destins(copia, 3531), QStringList{QString::number(rotacio)});
    EXPECT_EQ(desplacamentsObjectius(copia), desplacamentsObjectius(font));
    EXPECT_EQ(files(columnes.arg(copia)), fila);
    // The source stays as it was.
    EXPECT_EQ(files(columnes.arg(font)), fila);
    EXPECT_EQ(destins(font, 3531), QStringList{QString::number(rotacio)});
    // Copied again on its card and saved as it shows, under its source's
    // name with the same priority over the same days (asked, answered Yes):
    // the planner's records, every one kept through a restart.
    tancarFitxes();
    p = assignacioDesDeLlista("Guàrdies 2026-2027", font, f);
    ASSERT_NE(p, nullptr);
    clicar(f->BotoCopiar);
    ASSERT_EQ(p->Element->Mode, 1);
    UiPreguntes ui;
    ui.resposta = 1;
    marc_.posarUi(&ui);
    clicar(f->BotoSalvar);
    marc_.posarUi(&ui_);
    EXPECT_EQ(ui.preguntes, QStringList{TextLiteral(36041) + QLatin1Char('\n') + TextLiteral(100600)});
    EXPECT_TRUE(ui.missatges.isEmpty()) << ui.missatges.join('\n').toStdString();
    ASSERT_EQ(p->Element->Mode, 0);
    const int mateixNom = p->Element->RegId;
    ASSERT_GT(mateixNom, copia);
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId=%1").arg(mateixNom)),
              QStringList{QStringLiteral("Guàrdies 2026-2027")});
    tancarFitxes();
    tancarLlistes();
    ASSERT_TRUE(quadrant_.Carregar(marc_, DataHoraLocal()));
    EXPECT_EQ(files(QStringLiteral("SELECT RegId, RegEst FROM reg WHERE RegId IN (%1,%2,%3) ORDER BY RegId")
                        .arg(font)
                        .arg(copia)
                        .arg(mateixNom)),
              (QStringList{QStringLiteral("%1|A").arg(font), QStringLiteral("%1|A").arg(copia),
                           QStringLiteral("%1|A").arg(mateixNom)}));
}

// "Torns rotatius 2026-2027" (per-target displacements, a 10-day rotation)
// from the assignments list, Change, the per-target box cleared, 8 typed as
// the common displacement, Tab, and the 3-day rotation "Guàrdies de 24
// hores" chosen with the arrow keys: its limits put the box back to 0, the
// preview shows 0 for every target, and Save stores 0 in the record and in
// every target link, as the card shows.
TEST_P(FitxesDesDeLlista, ShorterRotationResetsTheCommonDisplacementOfEveryTarget) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Torns rotatius 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    const int rotacio = rotacioId("Guàrdies de 24 hores");
    ASSERT_GT(rotacio, 0);
    const QString objectius =
        QStringLiteral("SELECT DISTINCT XnoAtr FROM xno WHERE XnoOri=%1 AND XnoXfi=3523 AND XnoEst=0").arg(id);
    ASSERT_EQ(files(objectius).size(), 10);
    ASSERT_NE(canviar(f), nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    clicarCasella(p->CBDesp);
    ASSERT_FALSE(p->CBDesp->isChecked());
    p->EditDespl->setFocus();
    p->EditDespl->selectAll();
    QTest::keyClicks(p->EditDespl, QStringLiteral("8"));
    QTest::keyClick(p->EditDespl, Qt::Key_Tab);
    QApplication::processEvents();
    const TModelPrevisioCicle* m = p->Previsio();
    ASSERT_GT(m->NombreFiles(), 0);
    ASSERT_EQ(m->DesplacamentFila(0), 8);
    triarAmbFletxes(p->ComboRot, p->ComboRot->findData(rotacio));
    EXPECT_EQ(p->EditDespl->text(), QStringLiteral("0"));
    for (int i = 0; i < m->NombreFiles(); ++i) EXPECT_EQ(m->DesplacamentFila(i), 0) << m->Fila(i).codi.toStdString();
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_rotacio_mes_curta"));
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(destins(id, 3531), QStringList{QString::number(rotacio)});
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicDsp, AgeCicDsi FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("0|0")});
    EXPECT_EQ(files(objectius), QStringList{QStringLiteral("0")});
}

// "Torns rotatius 2026-2027" (per-target displacements of 0 to 9 days, a
// 10-day rotation) from the assignments list, Change, and the 3-day rotation
// "Guàrdies de 24 hores" chosen with the arrow keys: the targets whose
// displacement the new limits reset show 0, the others keep theirs, and Save
// stores in every target link what its row shows. The displacement cell's
// editor, opened with a double click, is wide enough for its digits.
TEST_P(FitxesDesDeLlista, ShorterRotationStoresThePerTargetDisplacementsItShows) {
    int id = 0;
    TDetallRegistre* f = nullptr;
    TRegAgentCicle01* p = assignacioDesDeLlista("Torns rotatius 2026-2027", id, f);
    ASSERT_NE(p, nullptr);
    const int rotacio = rotacioId("Guàrdies de 24 hores");
    ASSERT_GT(rotacio, 0);
    const QStringList abans = desplacamentsObjectius(id);
    ASSERT_EQ(abans.size(), 10);
    // Within 0 to 2 days they stay; beyond, the row falls back to 0.
    QStringList esperats;
    for (const QString& fila : abans) {
        const int d = fila.section(QLatin1Char('|'), 1).toInt();
        esperats << fila.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + QString::number(d <= 2 ? d : 0);
    }
    ASSERT_NE(esperats, abans);
    ASSERT_NE(canviar(f), nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    ASSERT_TRUE(p->CBDesp->isChecked());
    triarAmbFletxes(p->ComboRot, p->ComboRot->findData(rotacio));
    ASSERT_TRUE(p->DesplasamentPerFila());
    const TModelPrevisioCicle* m = p->Previsio();
    ASSERT_EQ(m->NombreFiles(), 10);
    QStringList mostrats;
    for (int i = 0; i < m->NombreFiles(); ++i) {
        const QString text = m->index(i, TModelPrevisioCicle::ColDesplacament).data().toString();
        EXPECT_EQ(text.toInt(), m->DesplacamentFila(i)) << m->Fila(i).codi.toStdString();
        mostrats << m->Fila(i).codi + QLatin1Char('|') + text;
    }
    mostrats.sort();
    EXPECT_EQ(mostrats, esperats);
    // The editor of a displacement shows its digits.
    QSpinBox* editor = editorDesplacament(p, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("-2"));
    const QLineEdit* text = editor->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("-99")));
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()));
    DesarPantalla(f, QStringLiteral("fitxa_assignacio_rotacio_mes_curta_per_destinatari"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(destins(id, 3531), QStringList{QString::number(rotacio)});
    EXPECT_EQ(desplacamentsObjectius(id), esperats);
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCicDsi FROM detagecic WHERE AgeCicId=%1").arg(id)),
              QStringList{QStringLiteral("1")});
}

// The fields whose keys are filtered, on cards from their lists in Change:
// the agent MLOPEZ's code and the common displacement of "Torns rotatius
// 2026-2027" (shown once its per-target box is cleared). Clicked, Ctrl+A,
// and the keys typed then replace the whole text, as in any other field.
TEST_P(FitxesDesDeLlista, CtrlASelectsTheWholeTextOfAFilteredField) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='MLOPEZ'"));
    const int assignacio =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"));
    ASSERT_GT(agent, 0);
    ASSERT_GT(assignacio, 0);
    const struct {
        int modul, id;
        const char* classe;
        const char* camp;
        const char* casella;  // cleared first, or none
        const char *abans, *tecles;
    } casos[] = {
        {TRegAgent01::Modul, agent, "TRegAgent01", "EditCodi", nullptr, "MLOPEZ", "ml"},
        {TRegAgentCicle01::Modul, assignacio, "TRegAgentCicle01", "EditDespl", "CBDesp", "0", "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.camp);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, c.id));
        ASSERT_NE(f, nullptr);
        TReg* p = pagina(f, c.classe);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Element->Mode, 2);
        if (c.casella) clicarCasella(control<QCheckBox>(p, c.casella));
        auto* e = control<QLineEdit>(p, c.camp);
        ASSERT_TRUE(e->isVisible() && !e->isReadOnly());
        ASSERT_EQ(e->text(), QLatin1String(c.abans));
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), QLatin1String(c.abans));
        QTest::keyClicks(e, QLatin1String(c.tecles));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.tecles).toUpper());
        DesarPantalla(f, QStringLiteral("fitxa_ctrl_a_%1").arg(QLatin1String(c.camp)));
        clicar(f->BotoCancelar);
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A box ticked and cleared again on a card from its list, then Save: the
// record is stored as it was. Alvarez Riera's unknown-document box gives
// back the document (number and letter) it replaced; ASANCHEZ's inactive box
// leaves no inactive-from date behind.
TEST_P(FitxesDesDeLlista, BoxTickedAndClearedStoresWhatWasThere) {
    if (!marc_.memoria->modulsHabilitats.contains(TRegPersona01::Modul))
        marc_.memoria->modulsHabilitats << TRegPersona01::Modul;
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    ASSERT_GT(persona, 0);
    ASSERT_GT(agent, 0);
    const struct {
        const char* nom;
        int modul, id;
        const char* classe;
        const char* casella;
        QString fila;  // what stays as stored
        std::function<void(TReg*)> mostrat;  // what the card shows once the box is cleared
    } casos[] = {
        {"unknown document", TRegPersona01::Modul, persona, "TRegPersona01", "CBDesco",
         QStringLiteral("SELECT r.RegNom, h.HumDNI, h.HumDesco, h.HumTipDNI FROM dethum h JOIN reg r ON r.RegId=h.HumId "
                        "WHERE h.HumId=%1").arg(persona),
         [](TReg* p) {
             EXPECT_EQ(control<QLineEdit>(p, "EditDNI")->text(), QStringLiteral("38.095.028"));
             EXPECT_EQ(control<QLineEdit>(p, "EditLletra")->text(), QStringLiteral("J"));
         }},
        {"inactive", TRegAgent01::Modul, agent, "TRegAgent01", "CBInact",
         QStringLiteral("SELECT AgeIna, AgeDix, AgeDin FROM detage WHERE AgeId=%1").arg(agent),
         [](TReg* p) { EXPECT_TRUE(control<TDateTimePicker>(p, "DataIna")->enBlanc()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(files(c.fila).size(), 1);
        const auto clicarDuesVegades = [&c](TReg* p) {
            auto* casella = control<QCheckBox>(p, c.casella);
            clicarCasella(casella);
            ASSERT_TRUE(casella->isChecked());
            clicarCasella(casella);
            ASSERT_FALSE(casella->isChecked());
        };
        CanviarIDesar(c.modul, c.id, c.classe, nullptr, clicarDuesVegades, c.mostrat, [&] { return files(c.fila); },
                      QStringLiteral("fitxa_casella_desmarcada_%1").arg(QLatin1String(c.casella)));
        if (HasFatalFailure()) return;
    }
}

// A person stored with the unknown-document box ticked and a national
// identity document as its kind, opened again from the persons list,
// Change, the box cleared and Save: the document is "DESCONOCIDO", no number
// with its letter, and the save refuses it as it refuses a wrong letter.
TEST_P(FitxesDesDeLlista, KindDDocumentThatIsNoNumberIsRefused) {
    if (!marc_.memoria->modulsHabilitats.contains(TRegPersona01::Modul))
        marc_.memoria->modulsHabilitats << TRegPersona01::Modul;
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(persona, 0);
    const QString desconegut = TextLiteral(71019).toUpper();
    const QString fila = QStringLiteral("SELECT r.RegNom, h.HumDNI, h.HumDesco, h.HumTipDNI FROM dethum h JOIN reg r "
                                        "ON r.RegId=h.HumId WHERE h.HumId=%1").arg(persona);
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegPersona01::Modul, persona));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->TipusDocument(), QStringLiteral("D"));
    clicarCasella(p->CBDesco);
    desar(f);
    ASSERT_EQ(p->Element->Mode, 0);
    const QStringList desat = files(fila);
    ASSERT_EQ(desat.size(), 1);
    ASSERT_TRUE(desat.first().startsWith(desconegut + QLatin1Char('|') + desconegut + QStringLiteral("|1|")))
        << desat.first().toStdString();
    tancarFitxes();
    f = canviar(obrirDesDeLlista(TRegPersona01::Modul, persona));
    ASSERT_NE(f, nullptr);
    p = dynamic_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    clicarCasella(p->CBDesco);
    ASSERT_FALSE(p->CBDesco->isChecked());
    EXPECT_EQ(p->EditDNI->text(), desconegut);
    ui_.missatges.clear();
    clicar(f->BotoSalvar);
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(29705)});
    EXPECT_EQ(files(fila), desat);
    DesarPantalla(f, QStringLiteral("fitxa_persona_document_no_numero"));
}

// The numbering of generated documents moves only with a document stored:
// a person from the persons list, Change, and the kind chosen with the
// arrows. Through the generated kind and back, Save: nothing taken. A
// foreigner number changed to "Others" through it, Save refused for the
// empty document, Cancel: nothing taken. The generated kind saved: the
// number shown is taken, the counter moves by one and the person stores it;
// and when another workstation took that number meanwhile, the next one.
TEST_P(FitxesDesDeLlista, AGeneratedNumberIsTakenOnlyWhenItsDocumentIsStored) {
    ASSERT_GT(persona("Alvarez Riera"), 0);
    const QString nse = QStringLiteral("SELECT NseVal FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'");
    const auto triarAlt = [](TRegPersona01* q, const char* alt) {
        triarAmbFletxes(q->ComboTipDNI, indexPerAlt(q->ComboTipDNI, QLatin1String(alt)));
    };
    const struct {
        const char* nom;
        const char* cognoms;
        const char* document;  // stored first as a foreigner number, when given
        int comptador;         // the last number handed out, before
        std::function<void(TDetallRegistre*, TRegPersona01*)> accio;  // ends the edit
        int numero;  // the generated number stored; 0: the person's row as it was
    } casos[] = {
        {"chosen and chosen back", "Alvarez Riera", nullptr, 41,
         [&](TDetallRegistre* f, TRegPersona01* q) {
             triarAlt(q, "G");
             ASSERT_EQ(q->EditDNI->text(), TRegPersona01::TextAutomatic(42));
             triarAlt(q, "D");
             ASSERT_EQ(q->EditDNI->text(), QStringLiteral("38.095.028"));
             desar(f);
         },
         0},
        {"through it to others, refused and cancelled", "Moreno Vila", "X1234567L", 41,
         [&](TDetallRegistre* f, TRegPersona01* q) {
             ASSERT_EQ(q->TipusDocument(), QStringLiteral("X"));
             triarAlt(q, "A");
             ASSERT_TRUE(q->EditDNI->text().isEmpty());
             ui_.missatges.clear();
             clicar(f->BotoSalvar);
             ASSERT_EQ(q->Element->Mode, 2);
             ASSERT_EQ(ui_.missatges.size(), 1);
             clicar(f->BotoCancelar);
         },
         0},
        {"saved", "Diaz Pons", nullptr, 41,
         [&](TDetallRegistre* f, TRegPersona01* q) {
             triarAlt(q, "G");
             ASSERT_TRUE(q->NumeroProvisional());
             desar(f);
         },
         42},
        {"saved after another workstation took the number shown", "Gil Coll", nullptr, 50,
         [&](TDetallRegistre* f, TRegPersona01* q) {
             triarAlt(q, "G");
             ASSERT_EQ(q->EditDNI->text(), TRegPersona01::TextAutomatic(51));
             exec({QStringLiteral("UPDATE nse SET NseVal=51 WHERE NseTau='dethum' AND NseNum='HumGen'")});
             desar(f);
         },
         52},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int id = persona(c.cognoms);
        ASSERT_GT(id, 0);
        exec({QStringLiteral("DELETE FROM nse WHERE NseTau='dethum' AND NseNum='HumGen'"),
              QStringLiteral("INSERT INTO nse (NseTau, NseNum, NseVal) VALUES ('dethum', 'HumGen', %1)").arg(c.comptador)});
        if (c.document)
            exec({QStringLiteral("UPDATE dethum SET HumTipDNI=3006002, HumDNI='%1' WHERE HumId=%2")
                      .arg(QLatin1String(c.document))
                      .arg(id)});
        const QString fila =
            QStringLiteral("SELECT r.RegNom, h.HumTipDNI, h.HumDNI, h.HumGen FROM dethum h JOIN reg r ON r.RegId=h.HumId "
                           "WHERE h.HumId=%1").arg(id);
        const QStringList abans = files(fila);
        TDetallRegistre* f = canviar(obrirDesDeLlista(TRegPersona01::Modul, id));
        ASSERT_NE(f, nullptr);
        auto* q = dynamic_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
        ASSERT_NE(q, nullptr);
        ASSERT_EQ(q->Element->Mode, 2);
        c.accio(f, q);
        if (HasFatalFailure()) return;
        EXPECT_EQ(q->Element->Mode, 0);
        DesarPantalla(f, QStringLiteral("fitxa_persona_numero_generat_%1")
                             .arg(QString::fromUtf8(c.nom).replace(u' ', u'_')));
        if (c.numero == 0) {
            EXPECT_EQ(files(nse), QStringList{QString::number(c.comptador)}) << "nothing taken";
            EXPECT_EQ(files(fila), abans);
        } else {
            EXPECT_EQ(files(nse), QStringList{QString::number(c.numero)});
            EXPECT_EQ(files(QStringLiteral("SELECT HumTipDNI, HumDNI, HumGen FROM dethum WHERE HumId=%1").arg(id)),
                      QStringList{QStringLiteral("3006003|%1|%2").arg(TRegPersona01::TextAutomatic(c.numero)).arg(c.numero)});
            EXPECT_FALSE(q->NumeroProvisional());
            EXPECT_EQ(q->EditDNI->text(), TRegPersona01::TextAutomatic(c.numero));
        }
        tancarFitxes();
        EXPECT_EQ(files(nse), QStringList{QString::number(c.numero ? c.numero : c.comptador)})
            << "closing gives nothing back";
    }
}

// ATORRES (Torres Prat) from the agents list, Change, the whole document
// box selected and 3815 typed: the box completes it to Gil Coll's
// 38150461Q. Save reads what the box shows: no question whether to create
// a person, "Persona" shows Gil Coll and the agent is stored linked to him.
// A question would be a modal box, which takes the focus from the document
// box and gives it back when answered (No).
TEST_P(FitxesDesDeLlista, TheAgentsDocumentIsReadAsTheBoxShowsIt) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"));
    const int gil = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38150461Q'"));
    ASSERT_GT(agent, 0);
    ASSERT_GT(gil, 0);
    ASSERT_NE(destins(agent, TRegAgent01::VinclePersona), QStringList{QString::number(gil)});
    TDetallRegistre* f = canviar(obrirDesDeLlista(TRegAgent01::Modul, agent));
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 2);
    QLineEdit* caixa = p->ComboDNI->lineEdit();
    p->ComboDNI->setFocus();
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("3815"));
    ASSERT_EQ(caixa->text(), QStringLiteral("38150461Q"));
    struct UiModal : testdb::UiRegistrada {
        QStringList preguntes;
        int pregunta(const QString& t, const QString& text, const QStringList& b) override {
            preguntes << text;
            QWidget* enfocat = QApplication::focusWidget();
            if (enfocat) enfocat->clearFocus();
            QApplication::processEvents();
            if (enfocat) enfocat->setFocus();
            return UiRegistrada::pregunta(t, text, b);
        }
    } ui;
    ui.resposta = 2;
    marc_.posarUi(&ui);
    clicar(f->BotoSalvar);
    if (p->Element->Mode == 2) clicar(f->BotoSalvar);
    marc_.posarUi(&ui_);
    EXPECT_TRUE(ui.preguntes.isEmpty()) << ui.preguntes.join('\n').toStdString();
    EXPECT_EQ(p->Element->Mode, 0) << ui.missatges.join('\n').toStdString();
    EXPECT_EQ(p->ComboDNI->currentText(), QStringLiteral("38150461Q"));
    EXPECT_EQ(p->EditNomP->text(), NomCompletPersona(gil, QString(), QString()));
    EXPECT_EQ(destins(agent, TRegAgent01::VinclePersona), QStringList{QString::number(gil)});
    DesarPantalla(f, QStringLiteral("fitxa_agent_document_completat"));
}

// An undo within one edit, on cards from their lists: a field's first
// action moved other fields (dates, flags, the targets' displacements, a
// document, a day list); a later action of the user's brings the field
// back to what it held before, and every field that the first action moved
// comes back with it. Save then stores the record as it was: its row, its
// reg row (but for its modification stamp) and its links. An inactive date,
// a reference date, a document of another kind and a shift's counted
// minutes are first stored through the card, as a user does. A field the
// user typed over and typed back in between still counts as unchanged. A
// generated number shown on the way is not taken: the numbering stays as
// it was.
TEST_P(FitxesDesDeLlista, AnUndoWithinOneEditStoresWhatWasThere) {
    ASSERT_GT(persona("Alvarez Riera"), 0);
    const QDate inactiu = QDate::currentDate().addDays(-15);
    const auto typeDate = [](TDateTimePicker* s, const QDate& d) {
        s->setFocus();
        QApplication::processEvents();
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, d.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(s, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const auto triarAlt = [](QComboBox* c, const char* alt) { triarAmbFletxes(c, indexPerAlt(c, QLatin1String(alt))); };
    const QString alvarez = QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='Alvarez Riera'");
    // The unknown-document box ticked, a click in the document, End, a
    // digit and BackSpace, and the box cleared.
    const auto desconegutITeclejat = [](TReg* p) {
        auto* q = static_cast<TRegPersona01*>(p);
        clicarCasella(q->CBDesco);
        ASSERT_EQ(q->EditDNI->text(), TextLiteral(71019).toUpper());
        QTest::mouseClick(q->EditDNI, Qt::LeftButton, {}, QPoint(4, q->EditDNI->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(q->EditDNI->hasFocus());
        QTest::keyClick(q->EditDNI, Qt::Key_End);
        QTest::keyClick(q->EditDNI, Qt::Key_5);
        ASSERT_EQ(q->EditDNI->text(), TextLiteral(71019).toUpper() + QLatin1Char('5'));
        QTest::keyClick(q->EditDNI, Qt::Key_Backspace);
        QApplication::processEvents();
        clicarCasella(q->CBDesco);
        ASSERT_FALSE(q->CBDesco->isChecked());
    };
    const struct {
        const char* nom;
        int modul;
        QString id;  // the record's id
        const char* classe;
        std::function<void(TReg*)> preparar;  // stored first through the card
        std::function<void(TReg*)> accio;                        // the first action, then its undo
        std::function<void(TReg*)> mostrat;                      // what the card shows after the undo
    } casos[] = {
        {"per-target displacements", TRegAgentCicle01::Modul,
         QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"),
         "TRegAgentCicle01", nullptr,
         [](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             clicarCasella(a->CBDesp);
             ASSERT_FALSE(a->CBDesp->isChecked());
             clicarCasella(a->CBDesp);
         },
         [this](TReg* p) {
             const TModelPrevisioCicle* m = static_cast<TRegAgentCicle01*>(p)->Previsio();
             QStringList mostrats;
             for (int i = 0; i < m->NombreFiles(); ++i) mostrats << QString::number(m->DesplacamentFila(i));
             std::sort(mostrats.begin(), mostrats.end());
             QStringList desats = files(QStringLiteral("SELECT XnoAtr FROM xno WHERE XnoOri=%1 AND XnoXfi=3523 AND "
                                                       "XnoEst=0").arg(p->Element->RegId));
             std::sort(desats.begin(), desats.end());
             EXPECT_EQ(mostrats, desats);
             EXPECT_EQ(desats.size(), 10);
             EXPECT_NE(desats.first(), desats.last());
         }},
        // A target's displacement typed over in its cell and typed back: the
        // targets' stored links stay as they are.
        {"a target's displacement typed back", TRegAgentCicle01::Modul,
         QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"),
         "TRegAgentCicle01", nullptr,
         [](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             ASSERT_TRUE(a->DesplasamentPerFila());
             const int abans = a->Previsio()->DesplacamentFila(0);
             for (const int v : {abans == 1 ? 2 : 1, abans}) {
                 QSpinBox* s = editorDesplacament(a, 0);
                 ASSERT_NE(s, nullptr);
                 QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(QApplication::focusWidget(), QString::number(v));
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                 QApplication::processEvents();
                 ASSERT_EQ(a->Previsio()->DesplacamentFila(0), v);
             }
         },
         [](TReg*) {}},
        {"inactive from", TRegAgent01::Modul, QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"),
         "TRegAgent01",
         [&](TReg* p) {
             auto* a = static_cast<TRegAgent01*>(p);
             clicarCasella(a->CBInact);
             typeDate(a->DataIna, inactiu);
         },
         [](TReg* p) {
             auto* a = static_cast<TRegAgent01*>(p);
             clicarCasella(a->CBInact);
             ASSERT_TRUE(a->DataIna->enBlanc());
             clicarCasella(a->CBInact);
         },
         [&](TReg* p) { EXPECT_EQ(aQDate(static_cast<TRegAgent01*>(p)->DataIna->valor()), inactiu); }},
        {"calendar followed", TRegAgentCicle01::Modul,
         QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Oficina en dies laborables 2026-2027'"),
         "TRegAgentCicle01", nullptr,
         [](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             ASSERT_TRUE(a->CBCal->isChecked());
             clicarCasella(a->CBCal);
             clicarCasella(a->CBCal);
         },
         [](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             EXPECT_EQ(aQDate(a->DataInici->valor()), QDate(2026, 1, 1));
             EXPECT_EQ(aQDate(a->DataFi->valor()), QDate(2027, 12, 31));
             EXPECT_FALSE(a->DataFi->enBlanc());
         }},
        {"reference date", ModulRotacions, QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'"),
         "TRegRotacio01",
         [&](TReg* p) {
             clicarCasella(control<QCheckBox>(p, "CBRef"));
             typeDate(control<TDateTimePicker>(p, "DataRef"), QDate(2026, 1, 14));
         },
         [](TReg* p) {
             clicarCasella(control<QCheckBox>(p, "CBRef"));
             ASSERT_TRUE(control<TDateTimePicker>(p, "DataRef")->enBlanc());
             clicarCasella(control<QCheckBox>(p, "CBRef"));
         },
         [](TReg* p) {
             auto* r = static_cast<TRegRotacio01*>(p);
             EXPECT_EQ(r->DataReferencia(), QDate(2026, 1, 14));
             EXPECT_EQ(r->PrimerDia(), 3);
             EXPECT_EQ(r->ModeGraella(), 4);
         }},
        // The persons are saved once first, so that the row of their address
        // page, which a save of the card writes, is there before.
        {"document kind", TRegPersona01::Modul, alvarez, "TRegPersona01", [](TReg*) {},
         [&](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             ASSERT_EQ(q->TipusDocument(), QStringLiteral("D"));
             triarAlt(q->ComboTipDNI, "G");
             ASSERT_EQ(q->TipusDocument(), QStringLiteral("G"));
             triarAlt(q->ComboTipDNI, "D");
         },
         [](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             EXPECT_EQ(q->EditDNI->text(), QStringLiteral("38.095.028"));
             EXPECT_EQ(q->EditLletra->text(), QStringLiteral("J"));
             EXPECT_EQ(q->NumeroAutomaticActual(), 0);
         }},
        {"document kind, chosen in the open list", TRegPersona01::Modul,
         alvarez, "TRegPersona01", [](TReg*) {},
         [&](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             triarALaLlista(q->ComboTipDNI, indexPerAlt(q->ComboTipDNI, QStringLiteral("G")));
             ASSERT_EQ(q->TipusDocument(), QStringLiteral("G"));
             triarALaLlista(q->ComboTipDNI, indexPerAlt(q->ComboTipDNI, QStringLiteral("D")));
         },
         [](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             EXPECT_EQ(q->EditDNI->text(), QStringLiteral("38.095.028"));
             EXPECT_EQ(q->EditLletra->text(), QStringLiteral("J"));
         }},
        {"action, chosen in the open list", TRegAgentCicle01::Modul,
         QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"),
         "TRegAgentCicle01", nullptr,
         [&](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             const int abans = a->ComboAccio->currentIndex();
             ASSERT_GE(abans, 0);
             triarALaLlista(a->ComboAccio, abans > 0 ? abans - 1 : abans + 1);
             triarALaLlista(a->ComboAccio, abans);
         },
         [](TReg* p) {
             auto* a = static_cast<TRegAgentCicle01*>(p);
             EXPECT_FALSE(a->ComboRot->currentText().isEmpty());
             EXPECT_EQ(a->Previsio()->NombreFiles(), 10);
         }},
        // The document typed over between the tick and its undo, and typed
        // back: the box still gives back the document it replaced.
        {"unknown document, the document typed back", TRegPersona01::Modul, alvarez, "TRegPersona01", [](TReg*) {},
         desconegutITeclejat,
         [](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             EXPECT_EQ(q->EditDNI->text(), QStringLiteral("38.095.028"));
             EXPECT_EQ(q->EditLletra->text(), QStringLiteral("J"));
         }},
        {"unknown document of another kind, the document typed back", TRegPersona01::Modul, alvarez, "TRegPersona01",
         [&](TReg* p) {
             auto* q = static_cast<TRegPersona01*>(p);
             triarAlt(q->ComboTipDNI, "A");
             ASSERT_EQ(q->TipusDocument(), QStringLiteral("A"));
             teclejar(q, "EditDNI", QStringLiteral("PAS123456"));
         },
         desconegutITeclejat,
         [](TReg* p) { EXPECT_EQ(static_cast<TRegPersona01*>(p)->EditDNI->text(), QStringLiteral("PAS123456")); }},
        // "Total" gives the hours of the timetable; "Other" chosen again is
        // its undo and gives back the minutes typed.
        {"counting chosen and chosen back", ModulTorns, QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'"),
         "TRegTorn01",
         [](TReg* p) {
             clicarCasella(control<QCheckBox>(p, "CheckAvan"));
             clicarCasella(control<QRadioButton>(p, "RBAlt"));
             teclejar(p, "EditNumMin", QStringLiteral("30"));
         },
         [](TReg* p) {
             ASSERT_EQ(control<QLineEdit>(p, "EditNumMin")->text(), QStringLiteral("30"));
             clicarCasella(control<QRadioButton>(p, "RBTot"));
             ASSERT_EQ(control<QLineEdit>(p, "EditNumHor")->text(), QStringLiteral("08"));
             ASSERT_EQ(control<QLineEdit>(p, "EditNumMin")->text(), QStringLiteral("00"));
             clicarCasella(control<QRadioButton>(p, "RBAlt"));
         },
         [](TReg* p) {
             EXPECT_TRUE(control<QRadioButton>(p, "RBAlt")->isChecked());
             EXPECT_EQ(control<QLineEdit>(p, "EditNumHor")->text(), QStringLiteral("08"));
             EXPECT_EQ(control<QLineEdit>(p, "EditNumMin")->text(), QStringLiteral("30"));
         }},
        {"list of days", 3034, QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Dies laborables 2026-2027'"),
         // Saved once first, so that its dates read in the form the card stores them.
         "TRegCalendari01", [](TReg*) {},
         [&](TReg* p) {
             auto* llista = control<QCheckBox>(p, "CBLisDia");
             clicarCasella(llista);
             auto* planner = control<TPlannerCalendar>(p, "FullMes");
             clicarDiaPlanner(planner, 15);
             ASSERT_EQ(static_cast<TRegCalendari01*>(p)->DiesDeGraella().size(), 1);
             clicarDiaPlanner(planner, 15);
             clicarCasella(llista);
         },
         [](TReg* p) {
             EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataIni")->valor()), QDate(2026, 1, 1));
             EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataFin")->valor()), QDate(2027, 12, 31));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int id = enter(c.id);
        ASSERT_GT(id, 0);
        CanviarIDesar(c.modul, id, c.classe, c.preparar, c.accio, c.mostrat,
                      [&] { return registreDesat(id) + files(QStringLiteral("SELECT NseTau, NseNum, NseVal FROM nse")); },
                      QStringLiteral("fitxa_desfer_%1").arg(QLatin1String(c.classe)));
        if (HasFatalFailure()) return;
    }
}

// Every value control of every page of a card, changed to another value and
// back as a user does (see canviarITornar), on one card of each kind opened
// from its list: after each control the card shows what it showed before,
// and Save stores what a plain Save of the card untouched stored. The
// controls are the fields the pages' undo follows (a group of radio buttons
// is one).
TEST_P(FitxesDesDeLlista, EveryValueChangedAndChangedBackStoresWhatAPlainSaveStores) {
    ASSERT_GT(persona("Alvarez Riera"), 0);
    const auto assignacio = [](const char* nom) {
        return QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QString::fromUtf8(nom));
    };
    const struct {
        const char* nom;
        int modul;
        QString id;
    } fitxes[] = {
        {"agent", TRegAgent01::Modul, QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'")},
        {"person", TRegPersona01::Modul, QStringLiteral("SELECT HumId FROM dethum WHERE HumCog='Alvarez Riera'")},
        {"group", 3030, QStringLiteral("SELECT GruId FROM detgru WHERE GruNom='Oficina'")},
        {"shift", ModulTorns, QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='M'")},
        {"rotation", ModulRotacions, QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'")},
        {"calendar", 3034, QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='Dies laborables 2026-2027'")},
        {"rotation assignment", TRegAgentCicle01::Modul, assignacio("Torns rotatius 2026-2027")},
        {"calendar assignment", TRegAgentCicle01::Modul, assignacio("Oficina en dies laborables 2026-2027")},
        {"duty assignment", TRegAgentCicle01::Modul, assignacio("Guàrdies 2026-2027")},
    };
    for (const auto& c : fitxes) {
        SCOPED_TRACE(c.nom);
        const int id = enter(c.id);
        ASSERT_GT(id, 0);
        TDetallRegistre* f = canviar(obrirDesDeLlista(c.modul, id));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->ElementPrincipal()->Mode, 2);
        desar(f);
        ASSERT_EQ(f->ElementPrincipal()->Mode, 0);
        const QStringList desat = registreDesat(id);
        ASSERT_NE(canviar(f), nullptr);
        ASSERT_EQ(f->ElementPrincipal()->Mode, 2);
        QStringList fets;
        for (TReg* p : f->Pagines()) {
            mostrarPagina(f, p);
            const QList<int> seguits = p->LlistarControlsSeguits();
            for (int i : seguits) {
                QWidget* w = p->Components.value(i);
                const QMap<QString, QString> abans = estatFitxa(f);
                ui_.missatges.clear();
                const QString fet = canviarITornar(w);
                if (HasFatalFailure()) return;
                if (fet.isEmpty()) continue;
                fets << QStringLiteral("%1.%2: %3").arg(QLatin1String(p->metaObject()->className()), w->objectName(), fet);
                EXPECT_EQ(diferencies(abans, estatFitxa(f)).toStdString(), "") << fets.last().toStdString();
                EXPECT_TRUE(ui_.missatges.isEmpty())
                    << fets.last().toStdString() << '\n' << ui_.missatges.join('\n').toStdString();
            }
        }
        EXPECT_FALSE(fets.isEmpty());
        // What was done, for the test's report.
        RecordProperty(std::string("controls of the ") + c.nom + " card", fets.join(QStringLiteral("; ")).toStdString());
        // Save from the first page (a page of another record's actions hides it).
        mostrarPagina(f, f->Pagines().value(0));
        DesarPantalla(f, QStringLiteral("fitxa_canviat_i_tornat_%1").arg(QString::fromLatin1(c.nom).replace(' ', '_')));
        desar(f);
        EXPECT_EQ(f->ElementPrincipal()->Mode, 0);
        EXPECT_EQ(registreDesat(id).join(QLatin1Char('\n')).toStdString(), desat.join(QLatin1Char('\n')).toStdString())
            << fets.join(QLatin1Char('\n')).toStdString();
        tancarFitxes();
        if (HasFatalFailure()) return;
    }
}

// A card from its list put in Change and left untouched: its Exit closes it
// without asking whether to close with unsaved changes. Alvarez Riera has
// no address row (the address page shows its defaults, which are no
// change); each cycle assignment sets up its preview as it loads.
TEST_P(FitxesDesDeLlista, ACardNobodyChangedClosesWithoutAsking) {
    const int alvarez = persona("Alvarez Riera");
    ASSERT_GT(alvarez, 0);
    ASSERT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detloc WHERE LocId=%1").arg(alvarez)), 0);
    UiPreguntes ui;
    ui.resposta = 1;
    marc_.posarUi(&ui);
    QList<QPair<int, int>> fitxes{{TRegPersona01::Modul, alvarez}};
    for (const char* nom : {"Torns rotatius 2026-2027", "Oficina en dies laborables 2026-2027", "Guàrdies 2026-2027"})
        fitxes.append({TRegAgentCicle01::Modul,
                       enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QString::fromUtf8(nom)))});
    for (const auto& [modul, id] : fitxes) {
        SCOPED_TRACE(id);
        ASSERT_GT(id, 0);
        QPointer<TDetallRegistre> f = canviar(obrirDesDeLlista(modul, id));
        ASSERT_TRUE(f);
        ASSERT_EQ(f->ElementPrincipal()->Mode, 2);
        ui.preguntes.clear();
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ui.preguntes.isEmpty()) << ui.preguntes.join('\n').toStdString();
        EXPECT_FALSE(f);
        if (f) f->SetSenseConfirmar(true), tancarFitxes();
    }
    marc_.posarUi(&ui_);
}

// The cards show their captions and columns whole at the least size they
// take, in each of the program's languages (its literals and Qt's locale).
// A calendar assignment's preview gives each day header the width its day
// and month need; the rotation card keeps its reference date's erase button
// inside its panel and the card, and a rotation of 53 weeks shows its 28
// columns of days beside the scroll bar, each as wide as a day number needs;
// the person card's columns stay where they are whatever document kind is
// chosen, the kind shown whole and the document's row inside the card.
TEST_P(FitxesDesDeLlista, CardsShowTheirCaptionsAndColumnsWholeInEachLanguage) {
    const int alvarez = persona("Alvarez Riera");
    ASSERT_GT(alvarez, 0);
    // The test's own language comes back at the end.
    std::unique_ptr<TLit> literalsAnteriors = std::move(marc_.literals);
    const int idiomaAnterior = marc_.idioma;
    const auto tornar = qScopeGuard([&] {
        tancarFitxes();
        tancarLlistes();
        marc_.literals = std::move(literalsAnteriors);
        marc_.idioma = idiomaAnterior;
    });
    // The card at the least size it takes.
    const auto alMinim = [](TDetallRegistre* f) {
        f->resize(f->minimumSizeHint());
        QApplication::processEvents();
    };
    // The widget lies whole inside the card.
    const auto dinsFitxa = [](const QWidget* w, const TDetallRegistre* f) {
        return f->rect().contains(QRect(w->mapTo(f, QPoint(0, 0)), w->size()));
    };
    const auto tancar = [this](TDetallRegistre* f) {
        f->SetSenseConfirmar(true);
        tancarFitxes();
        tancarLlistes();
    };
    const struct {
        int idioma;
        const char* codi;
    } idiomes[] = {{1, "ca"}, {2, "es"}, {3, "fr"}, {4, "gl"}, {9, "en"}};
    for (const auto& i : idiomes) {
        SCOPED_TRACE(i.codi);
        marc_.literals = std::make_unique<TLit>(i.idioma);
        ASSERT_TRUE(CarregarLiterals(*marc_.connexio, *marc_.literals, false));
        marc_.idioma = i.idioma;
        TIdiomaQt qt(i.idioma);
        const QString codi = QLatin1String(i.codi);

        {
            int id = 0;
            TDetallRegistre* f = nullptr;
            TRegAgentCicle01* p = assignacioDesDeLlista("Oficina en dies laborables 2026-2027", id, f);
            ASSERT_NE(p, nullptr);
            alMinim(f);
            ASSERT_FALSE(p->Previsio()->Dies().isEmpty());
            auto* graella = p->findChild<QTableView*>(QStringLiteral("Graella"));
            ASSERT_NE(graella, nullptr);
            const QHeaderView* h = graella->horizontalHeader();
            QStringList tallades;
            for (int c = TModelPrevisioCicle::PrimeraColumnaDia; c < h->count(); ++c)
                if (h->sectionSize(c) < h->sectionSizeHint(c))
                    tallades << p->Previsio()->headerData(c, Qt::Horizontal).toString();
            EXPECT_TRUE(tallades.isEmpty()) << tallades.join(QStringLiteral(", ")).toStdString();
            DesarPantalla(f, QStringLiteral("fitxa_assignacio_calendari_") + codi);
            tancar(f);
        }
        {
            int id = 0;
            TDetallRegistre* f = nullptr;
            TRegRotacio01* p = rotacioDesDeLlista("Rotació de tres torns", id, f);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(canviar(f), nullptr);
            clicarCasella(control<QCheckBox>(p, "CBRef"));
            auto* unitat = control<TComboBox>(p, "ComboUniDur");
            triarAmbFletxes(unitat, indexPerAlt(unitat, QStringLiteral("S")));
            teclejar(p, "EditDur", QStringLiteral("53"));
            QTest::keyClick(control<QLineEdit>(p, "EditDur"), Qt::Key_Tab);
            alMinim(f);
            auto* data = control<QWidget>(p, "DataRef");
            const TPanel* panell = PanellEsborrarData(data);
            const QAbstractButton* esborrar = BotoEsborrarData(data);
            ASSERT_TRUE(panell && esborrar);
            EXPECT_TRUE(esborrar->isVisible());
            EXPECT_TRUE(panell->parentWidget()->rect().contains(panell->geometry()))
                << panell->geometry().right() << " > " << panell->parentWidget()->width();
            EXPECT_TRUE(dinsFitxa(esborrar, f));
            auto* g = control<QTableWidget>(p, "Graella");
            ASSERT_EQ(g->columnCount(), 28);
            ASSERT_EQ(g->rowCount(), 28);
            const int dia = g->fontMetrics().horizontalAdvance(QStringLiteral("366"));
            int ample = 0;
            for (int c = 0; c < g->columnCount(); ++c) {
                ample += g->columnWidth(c);
                EXPECT_GT(g->columnWidth(c), dia) << c;
            }
            EXPECT_LE(ample, g->viewport()->width());
            DesarPantalla(f, QStringLiteral("fitxa_rotacio_53_setmanes_data_") + codi);
            tancar(f);
        }
        {
            TDetallRegistre* f = canviar(obrirDesDeLlista(TRegPersona01::Modul, alvarez));
            ASSERT_NE(f, nullptr);
            auto* p = dynamic_cast<TRegPersona01*>(pagina(f, "TRegPersona01"));
            ASSERT_NE(p, nullptr);
            alMinim(f);
            std::optional<QRect> cognom, nom;
            for (const char* tipus : {"D", "X", "G", "A"}) {
                SCOPED_TRACE(tipus);
                triarAmbFletxes(p->ComboTipDNI, indexPerAlt(p->ComboTipDNI, QLatin1String(tipus)));
                if (HasFatalFailure()) break;
                if (!cognom) cognom = p->EditCog->geometry(), nom = p->EditNom->geometry();
                EXPECT_EQ(p->EditCog->geometry(), *cognom);
                EXPECT_EQ(p->EditNom->geometry(), *nom);
                EXPECT_GE(p->ComboTipDNI->width(), p->ComboTipDNI->sizeHint().width())
                    << p->ComboTipDNI->currentText().toStdString();
                EXPECT_TRUE(dinsFitxa(p->EditDNI->parentWidget(), f));
                EXPECT_TRUE(dinsFitxa(p->EditNom, f));
                DesarPantalla(f, QStringLiteral("fitxa_persona_%1_%2").arg(QLatin1String(tipus), codi));
            }
            tancar(f);
        }
    }
}

}  // namespace
