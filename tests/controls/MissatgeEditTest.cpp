// The small message dialog and the two option dialogs built on it and on the
// file dialog: kind codes, hiding by name, the "#" refusal, clearing, and the
// answers of confirmed and cancelled dialogs.
#include "BaseControls.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/DialegsOpcions.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/MissatgeEdit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Runs accio on the modal dialog as soon as it is up.
void quanSurti(std::function<void(QWidget*)> accio) {
    // The timer fires inside the event loop that the dialog starts, so this must be called before
    // the function that opens the dialog and blocks. The action is captured by copy because this
    // function has returned by then. The action has to close the dialog, or that function never
    // returns.
    QTimer::singleShot(0, [accio] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        accio(w);
    });
}
}  // namespace

TEST(MissatgeEdit, ControlsPerCodi) {
    TMissatgeEdit d;
    d.SetMida(400, 300);
    const struct {
        char codi;
        TipusControl tipus;
    } casos[] = {{'C', TipusControl::Combo},        {'D', TipusControl::DataHora}, {'E', TipusControl::Edit},
                 {'G', TipusControl::Graella},      {'H', TipusControl::ListBoxRic}, {'K', TipusControl::CheckBox},
                 {'L', TipusControl::Etiqueta},     {'P', TipusControl::ColorBox},  {'R', TipusControl::RadioButton},
                 {'X', TipusControl::CheckListEdit}};
    for (const auto& c : casos) {
        // The name given here becomes the object name, by which findChild below and AmagarControl
        // find the control.
        QWidget* w = d.AfegirControl(QString("Ctl") + c.codi, 20, 30, QLatin1Char(c.codi));
        ASSERT_NE(w, nullptr) << c.codi;
        EXPECT_EQ(TipusExacte(w), c.tipus) << c.codi;
        EXPECT_EQ(w->parentWidget(), d.Panel2());
        EXPECT_EQ(w->pos(), QPoint(20, 30));
    }
    QWidget* g = d.findChild<QWidget*>("CtlG");
    // A grid gets no size from the caller: it runs from its left edge, 20, to 8 short of the
    // panel's right edge.
    EXPECT_EQ(g->width(), d.Panel2()->width() - 20 - 8);
    // Counts all descendants, so an unknown code must not only return null but also leave no
    // half-made control behind.
    const auto abans = d.findChildren<QWidget*>().size();
    EXPECT_EQ(d.AfegirControl("Cap", 1, 1, QLatin1Char('Z')), nullptr);
    EXPECT_EQ(d.findChildren<QWidget*>().size(), abans);
    // Hiding by name, without case; an unknown name does nothing.
    d.AmagarControl("NoHiEs");
    EXPECT_FALSE(d.EditText()->isHidden());
    d.AmagarControl("edittext");
    EXPECT_TRUE(d.EditText()->isHidden());
}

TEST(MissatgeEdit, GridFillsTheLaidOutPanel) {
    // Added before the dialog is shown: sized from the panel as the dialog
    // lays it out (the button panel is 41 high), and following it after.
    TMissatgeEdit d;
    d.SetMida(400, 300);
    QWidget* g = d.AfegirControl("Graella", 20, 30, QLatin1Char('G'));
    ASSERT_NE(g, nullptr);
    // With the panel 400 wide and 259 high, the grid is 372 by 221.
    EXPECT_EQ(g->geometry(), QRect(20, 30, 400 - 20 - 8, 300 - 41 - 30 - 8));
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.Panel2()->size(), QSize(400, 300 - 41));
    EXPECT_EQ(g->geometry(), QRect(20, 30, d.Panel2()->width() - 28, d.Panel2()->height() - 38));
    d.SetMida(500, 350);
    QApplication::processEvents();
    // The grid follows the panel when the dialog grows: 472 by 271 once the events have been
    // processed.
    EXPECT_EQ(g->geometry(), QRect(20, 30, 500 - 28, 350 - 41 - 38));
    DesarPantalla(&d, "MissatgeEdit_graella");
}

TEST(MissatgeEdit, TextINetejar) {
    TMissatgeEdit d;
    d.show();
    d.EditText()->setFocus();
    for (const QString& t : {QString("a"), QString("#"), QString("b")}) {
        // The key code is Key_A for "b" too; the character that is entered comes from the event's
        // text.
        QKeyEvent prem(QEvent::KeyPress, t == "#" ? Qt::Key_NumberSign : Qt::Key_A, Qt::NoModifier, t);
        QApplication::sendEvent(d.EditText(), &prem);
    }
    EXPECT_EQ(d.Text(), "ab") << "\"#\" is refused";
    // The casts rely on the codes giving exactly these classes, which the first test checks.
    auto* edit = static_cast<TEdit*>(d.AfegirControl("E1", 8, 50, QLatin1Char('E')));
    auto* check = static_cast<TCheckBox*>(d.AfegirControl("K1", 8, 80, QLatin1Char('K')));
    auto* combo = static_cast<TComboBox*>(d.AfegirControl("C1", 100, 80, QLatin1Char('C')));
    combo->addItems({"u", "dos"});
    combo->setCurrentIndex(1);
    edit->setText("x");
    check->setChecked(true);
    d.BotoNetejar()->click();
    EXPECT_EQ(d.Text(), "");
    EXPECT_EQ(edit->text(), "x") << "without clear-all only the entry";
    // From here on the same button also clears the added controls: the edit is emptied, the box
    // unticked and the combo left without a selection.
    d.SetNetejarTot(true);
    d.BotoNetejar()->click();
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(combo->currentIndex(), -1);
    // The two buttons sit either side of the middle.
    d.resize(300, 150);
    QApplication::processEvents();
    // Half the width of the panel holding the buttons. Each button keeps 4 pixels from it, which
    // leaves a gap of 8 between them.
    const int mig = d.BotoSel()->parentWidget()->width() / 2;
    EXPECT_EQ(d.BotoSel()->x() + d.BotoSel()->width(), mig - 4);
    EXPECT_EQ(d.BotoTancar()->x(), mig + 4);
    EXPECT_TRUE(d.BotoSel()->isDefault());
}

TEST(MissatgeEdit, DialegsDOpcions) {
    // Options are KEY=value strings. The two dates count only when the whole-range box is
    // unticked.
    const QStringList opcions{"TIT=Període", "TOTTIT=Tot", "DATINI=01/03/2026", "DATFIN=31/03/2026", "TANTIT=Sortir"};
    const TInterval complet = IntervalComplet();
    const struct {
        const char* que;
        std::function<void(QWidget*)> accio;
        // Empty when the dialog is cancelled, which is a different answer from the whole range.
        std::optional<std::pair<QDate, QDate>> esperat;
    } casos[] = {
        {"whole range ticked", [](QWidget* w) { static_cast<TMissatgeEdit*>(w)->BotoSel()->click(); },
         std::pair{aQDate(complet.inici), aQDate(complet.fi)}},
        {"range as picked",
         [](QWidget* w) {
             // The box starts out ticked, so the first case gets the whole range although dates
             // were given. Unticking it makes the dialog answer with DATINI and DATFIN.
             w->findChild<TCheckBox*>("CBTot")->setChecked(false);
             EXPECT_EQ(static_cast<TMissatgeEdit*>(w)->BotoTancar()->text(), "Sortir");
             static_cast<TMissatgeEdit*>(w)->BotoSel()->click();
         },
         std::pair{QDate(2026, 3, 1), QDate(2026, 3, 31)}},
        {"cancelled", [](QWidget* w) { static_cast<TMissatgeEdit*>(w)->BotoTancar()->click(); }, std::nullopt},
    };
    EXPECT_EQ(aQDate(complet.inici), QDate(1899, 12, 30));
    EXPECT_EQ(aQDate(complet.fi), QDate(2099, 12, 31));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Has to come first, as the next call blocks until the action has pressed a button.
        quanSurti(c.accio);
        const auto r = DialegInterval(opcions);
        ASSERT_EQ(r.has_value(), c.esperat.has_value());
        if (r) {
            EXPECT_EQ(aQDate(r->inici), c.esperat->first);
            EXPECT_EQ(aQDate(r->fi), c.esperat->second);
        }
    }
    // The file dialog: an empty folder is the current one; cancelled gives "".
    QString carpeta;
    // Capturing by reference is fine here: DialegFitxer runs the action and returns while carpeta
    // is still in scope.
    quanSurti([&](QWidget* w) {
        auto* f = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(f, nullptr);
        carpeta = f->directory().absolutePath();
        EXPECT_EQ(f->windowTitle(), "Obrir");
        f->reject();
    });
    EXPECT_EQ(DialegFitxer({"EXT=xml", "FIL=XML (*.xml)|*.xml|Tots (*.*)|*.*", "DIR=", "TIT=Obrir"}, true), "");
    EXPECT_EQ(carpeta, QDir::current().absolutePath());
    // The "|" list alternates descriptions and patterns. Only the descriptions are kept, joined by
    // ";;", since Qt reads the pattern from their parentheses.
    EXPECT_EQ(FiltreDialeg("XML (*.xml)|*.xml|Tots (*.*)|*.*"), "XML (*.xml);;Tots (*.*)");
}
