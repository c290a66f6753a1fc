// The widget kit: kinds and the exact-class dispatch of the control
// routines, view and edit mode over every kind, containers, hints.
#include "BaseControls.h"

#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "controls/ValorsControls.h"
#include "data/ComboElem.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QTest>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

namespace {

// A page's own edit class: not an edit for the routines.
class EditPropi : public TEdit {
public:
    using TEdit::TEdit;
};
// Derives from the grid without Q_OBJECT, so className() still gives the base class and only the
// C++ type tells the two apart. TipusExacte must answer Cap for it while EsGraella answers true.
class GraellaPropia : public TAdvStringGrid {
public:
    using TAdvStringGrid::TAdvStringGrid;
};
// Stands for a panel class that a page declares for itself. EsContenidor has to accept it, because
// containers are recognised with their descendants and not by exact class.
class PanelPropi : public TPanel {
public:
    using TPanel::TPanel;
};

// Two ways of recognising a control are set against each other. TipusExacte matches the class
// itself, so a subclass, a plain Qt widget and a null pointer all come out as Cap. EsGraella and
// EsContenidor accept subclasses too. Code that switches on TipusExacte therefore skips a page's
// own edit but must ask EsGraella to catch a page's own grid.
TEST(Kit, TipusExacteIDescendents) {
    TEdit e;
    EditPropi ep;
    QLineEdit plain;
    TBitBtn bit;
    TButton boto;
    TSpeedButton speed;
    GraellaPropia g;
    PanelPropi p;
    TComboBoxEx ex;
    EXPECT_EQ(TipusExacte(&e), TipusControl::Edit);
    EXPECT_EQ(TipusExacte(&ep), TipusControl::Cap);
    EXPECT_EQ(TipusExacte(&plain), TipusControl::Cap);
    EXPECT_EQ(TipusExacte(nullptr), TipusControl::Cap);
    EXPECT_EQ(TipusExacte(&ex), TipusControl::ComboEx);  // not a combo box
    EXPECT_TRUE(EsBoto(&bit) && EsBoto(&boto));
    // A speed button is not a button for EsBoto, so code guarded by EsBoto passes it by.
    EXPECT_FALSE(EsBoto(&speed));
    EXPECT_TRUE(EsGraella(&g));
    EXPECT_EQ(TipusExacte(&g), TipusControl::Cap);
    EXPECT_TRUE(EsContenidor(&p));
    // The tag belongs to the kit's controls. A widget without one, such as the plain QLineEdit,
    // reads as 0, so 0 cannot tell "no tag" from a tag of zero.
    e.Tag = 5000003;
    EXPECT_EQ(TagControl(&e), 5000003);
    EXPECT_EQ(TagControl(&plain), 0);
}

TEST(Kit, ElGanxoDeDibuixDelComboDibuixaLaCaixa) {
    TComboBox combo;
    combo.addItems({QStringLiteral("u"), QStringLiteral("dos")});
    combo.setCurrentIndex(1);
    combo.resize(120, 24);
    // Collects the index of every hook call, so the final comparison checks both how often the
    // hook ran and with which item.
    QList<int> crides;
    combo.grab();  // without a hook the combo draws itself
    EXPECT_TRUE(crides.isEmpty());
    combo.Events.alDibuixar = [&](QWidget* w, QPainter* pintor, int index, const QRect& rect, int estat) {
        EXPECT_EQ(w, &combo);
        EXPECT_TRUE(pintor && rect.isValid());
        // The state is a set of flags, so the bit is tested by itself; other bits may be set along
        // with it.
        EXPECT_TRUE(estat & EstatDibuix::Caixa);
        crides << index;
    };
    combo.grab();
    // Exactly one call with the current index, 1. A hook that also ran for the other item, or
    // twice for the box, would give a longer list.
    EXPECT_EQ(crides, QList<int>{1});
}

TEST(Kit, UnSelectorDissenyatEsFaDHora) {
    QWidget pare;
    TDateTimePicker selector(&pare);  // as a designed form makes it
    EXPECT_EQ(selector.tipus(), TSelectorDataHora::Tipus::Data);
    // The whole part is the day and the fraction the time, so .5 is noon. The picker is still of
    // the date kind here and has to keep the fraction although it is set as a date.
    selector.setValor(46000.5);
    selector.setTipus(TSelectorDataHora::Tipus::Hora);
    EXPECT_EQ(selector.tipus(), TSelectorDataHora::Tipus::Hora);
    // Changing the kind also turns the calendar drop-down off, and the value must come through
    // unchanged, day and time both.
    EXPECT_FALSE(selector.calendarPopup());
    EXPECT_DOUBLE_EQ(selector.valor(), 46000.5);
}

TEST(Kit, AltresClassesQuedenIgual) {
    // A derived edit and a plain Qt edit: the value routines leave them alone.
    EditPropi ep;
    QLineEdit plain;
    // The cast gives both entries of the braced list the same pointer type, which the loop needs
    // to deduce the list's type.
    for (QLineEdit* e : {static_cast<QLineEdit*>(&ep), &plain}) {
        e->setText("abans");
        const QPalette abans = e->palette();
        // All three routines run in turn on the same widget, so the checks below catch a change
        // made by any of them: text, read-only state or palette.
        ValorsControlsDinamics(e, "nou", 1);
        PosarValorControl(e, "nou", 1);
        MarcarControlEdicio(e, true, true);
        EXPECT_EQ(e->text(), "abans");
        EXPECT_FALSE(e->isReadOnly());
        EXPECT_EQ(e->palette(), abans);
    }
    // Grids and containers are taken with their descendants.
    GraellaPropia g;
    // TipusExacte gives Cap for this grid as it does for the derived edit, yet view mode with
    // clearing must disable it and empty its cells.
    g.setCell(1, 1, "x");
    MarcarControlEdicio(&g, true, true);
    EXPECT_FALSE(g.isEnabled());
    EXPECT_EQ(g.cell(1, 1), "");
}

// One control of each kind in a known state, and how to read it back.
struct Cas {
    // The key by which the tables below find their case. It must match exactly, and it also names
    // the failing row in the messages.
    const char* nom;
    // Makes a new widget without a parent on each call. The caller owns it and the tests put it in
    // a unique_ptr, so no row sees what an earlier one changed.
    std::function<QWidget*()> crear;
    // Casts without checking, so it may only be given a widget made by the crear of the same
    // entry.
    std::function<QString(QWidget*)> valor;
};

QString v(QWidget* w, const std::function<QString(QWidget*)>& f) { return f(w); }

const QList<Cas>& casos() {
    // Built once, on the first call, and never changed after. The tests keep pointers to its
    // entries, which stay valid for that reason. No widget is made until a crear is called, so
    // building the list needs no widgets.
    static const QList<Cas> c = {
        {"Edit", [] { auto* e = new TEdit; e->setText("t"); return e; },
         [](QWidget* w) { return static_cast<TEdit*>(w)->text(); }},
        {"Memo", [] { auto* e = new TMemo; e->setPlainText("t"); return e; },
         [](QWidget* w) { return static_cast<TMemo*>(w)->toPlainText(); }},
        {"EditBoto", [] { auto* e = new TAdvEditBtn; e->setText("t"); return e; },
         [](QWidget* w) { return static_cast<TAdvEditBtn*>(w)->text(); }},
        {"Combo", [] { auto* c = new TComboBox; c->addItems({"a", "b", "c"}); c->setCurrentIndex(1); return c; },
         [](QWidget* w) { return QString::number(static_cast<TComboBox*>(w)->currentIndex()); }},
        {"ListBox", [] { auto* l = new TListBox; l->addItems({"a", "b", "c"}); l->setCurrentRow(1); return l; },
         [](QWidget* w) { return QString::number(static_cast<TListBox*>(w)->count()) + "/" +
                                 QString::number(static_cast<TListBox*>(w)->currentRow()); }},
        {"RadioGroup", [] { auto* r = new TRadioGroup; r->setItems({"a", "b", "c"}); r->setItemIndex(1); return r; },
         [](QWidget* w) { return QString::number(static_cast<TRadioGroup*>(w)->itemIndex()); }},
        {"CheckBox", [] { auto* c = new TCheckBox; c->setChecked(true); return c; },
         [](QWidget* w) { return QString::number(static_cast<TCheckBox*>(w)->isChecked()); }},
        {"RadioButton", [] { auto* c = new TRadioButton; c->setChecked(true); return c; },
         [](QWidget* w) { return QString::number(static_cast<TRadioButton*>(w)->isChecked()); }},
        {"SpinEdit", [] { auto* s = new TSpinEdit; s->setRange(2, 50); s->setValue(7); return s; },
         [](QWidget* w) { return QString::number(static_cast<TSpinEdit*>(w)->value()); }},
        {"DataHora", [] { auto* d = new TDateTimePicker; d->setValor(45000); return d; },
         [](QWidget* w) { return static_cast<TDateTimePicker*>(w)->format() + "|" +
                                 QString::number(static_cast<TDateTimePicker*>(w)->valor()); }},
        {"ColorBox", [] { auto* c = new TColorBox; c->seleccionarColor(Colors::clRed); return c; },
         [](QWidget* w) { return QString::number(static_cast<TColorBox*>(w)->currentIndex()); }},
        {"CheckListEdit",
         [] {
             // Three elements with codes 11, 12 and 13, the first one ticked, so the text starts
             // as "[a]". The codes matter in the value test, where the text "13#x#" picks the
             // third.
             auto* c = new TCheckListEdit;
             c->afegir("a", QVariant::fromValue(TComboElem{11, "A", "a", "T", 0}));
             c->afegir("b", QVariant::fromValue(TComboElem{12, "B", "b", "T", 0}));
             c->afegir("c", QVariant::fromValue(TComboElem{13, "C", "c", "T", 0}));
             c->marcar(0, true);
             return c;
         },
         [](QWidget* w) { return static_cast<TCheckListEdit*>(w)->text(); }},
        {"ComboArbre",
         [] {
             // Node "a1" hangs from "a" and "b" stands at the top, three nodes in all. The
             // selection is a position and not the number given to the node: in the hints test,
             // position 0 selects a node numbered 4.
             auto* c = new TAdvTreeComboBox;
             auto* a = c->afegirNode(nullptr, "a", 1);
             c->afegirNode(a, "a1", 2);
             c->afegirNode(nullptr, "b", 3);
             c->setSeleccio(1);
             return c;
         },
         [](QWidget* w) { return QString::number(static_cast<TAdvTreeComboBox*>(w)->nombreNodes()) + "/" +
                                 QString::number(static_cast<TAdvTreeComboBox*>(w)->seleccio()); }},
        {"BitBtn", [] { return new TBitBtn; }, [](QWidget*) { return QString(); }},
        {"Panel", [] { auto* p = new TPanel; p->setCaption("cap"); return p; },
         [](QWidget* w) { return static_cast<TPanel*>(w)->caption(); }},
    };
    // Returned by reference: callers take addresses of the entries, and a copy would leave those
    // pointers dangling.
    return c;
}

struct Esperat {
    const char* nom;
    // These two are the inputs handed to MarcarControlEdicio; the fields after them are what the
    // control must look like afterwards.
    bool vista, netejar;
    bool enabled, readOnly;
    QString valor;
    int color;  // 0 unchanged, 1 view colour, 2 window colour
};

bool readOnly(QWidget* w) {
    // Goes by base class, so the kit's own classes are covered by the Qt class they derive from. A
    // kind with none of these bases answers false, which does not mean it can be edited: a combo
    // in view mode is disabled instead.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->isReadOnly();
    return false;
}

// Every edit-mode row passes the clear flag as true and still expects the old value, because
// clearing happens only in view mode. The memo is the one kind in the table that stays enabled in
// view mode and is just read-only.
TEST(ValorsControls, MarcarControlEdicioPerTipusModeINeteja) {
    // Over kinds x view/edit x clear: enabled, read-only, value and colour.
    const QList<Esperat> taula = {
        {"Edit", true, true, false, true, "", 1},           {"Edit", true, false, false, true, "t", 1},
        {"Edit", false, true, true, false, "t", 2},         {"Memo", true, true, true, true, "", 1},
        {"EditBoto", true, true, false, true, "", 1},       {"EditBoto", false, true, true, false, "t", 2},
        {"Combo", true, true, false, false, "-1", 1},       {"Combo", false, true, true, false, "1", 2},
        {"ListBox", true, true, false, false, "0/-1", 1},   {"ListBox", true, false, false, false, "3/1", 1},
        {"RadioGroup", true, true, false, false, "0", 0},   {"RadioGroup", false, true, true, false, "1", 0},
        {"CheckBox", true, true, false, false, "0", 0},     {"RadioButton", true, true, false, false, "1", 1},
        {"SpinEdit", true, true, false, true, "2", 1},      {"SpinEdit", false, true, true, false, "7", 2},
        {"DataHora", true, true, false, false, " |45000", 1}, {"DataHora", false, true, true, false, "|45000", 2},
        {"ColorBox", true, true, false, false, "-1", 0},    {"CheckListEdit", true, true, false, false, "", 1},
        {"CheckListEdit", true, false, false, false, "[a]", 1},
        {"ComboArbre", true, true, false, false, "0/-1", 1}, {"BitBtn", true, true, false, false, "", 0},
        {"Panel", true, true, false, false, "", 0},         {"Panel", false, true, true, false, "cap", 0},
    };
    // Clearing means something different for each kind. A combo goes to -1 and a list loses its
    // items, but a radio group goes to item 0, a radio button stays checked and a spin edit falls
    // to its minimum, 2. The picker keeps 45000 and hides it behind a format of one blank, which
    // edit mode sets back to the empty format.
    const QColor vista = aQColor(ColorVista());
    const QColor finestra = aQColor(Colors::clWindow);
    ASSERT_EQ(vista, aQColor(Colors::clInfoBk));  // no settings: the default
    for (const Esperat& e : taula) {
        // Null until a case with the row's name is found, so a misspelt name stops the test at the
        // assert below instead of being skipped.
        const Cas* cas = nullptr;
        for (const Cas& c : casos())
            if (QLatin1String(c.nom) == QLatin1String(e.nom)) cas = &c;
        ASSERT_TRUE(cas) << e.nom;
        std::unique_ptr<QWidget> w(cas->crear());
        // Read before the call, since rows with colour 0 expect the background the control had
        // when it was made.
        const QColor abans = ColorFons(w.get());
        MarcarControlEdicio(w.get(), e.vista, e.netejar);
        // All rows fail on the same source lines, so the row's name and mode go into each message.
        const std::string id = std::string(e.nom) + (e.vista ? " view" : " edit") + (e.netejar ? " clear" : "");
        EXPECT_EQ(w->isEnabled(), e.enabled) << id;
        EXPECT_EQ(readOnly(w.get()), e.readOnly) << id;
        EXPECT_EQ(v(w.get(), cas->valor), e.valor) << id;
        const QColor esperat = e.color == 0 ? abans : e.color == 1 ? vista : finestra;
        EXPECT_EQ(ColorFons(w.get()), esperat) << id;
    }
}

// Rows with vista true go through ValorsControlsDinamics, the others through PosarValorControl.
// Text kinds take the text and index kinds the number. Unlike MarcarControlEdicio, the view
// routine leaves an edit enabled and only makes it read-only. For the colour box the number is not
// a row: 3 selects index 9.
TEST(ValorsControls, PosarValorsEnVistaIEdicio) {
    struct Fila {
        const char* nom;
        // Holds the codes for the checked list, each ended by "#". From "13#x#" the 13 ticks "c"
        // and the x matches nothing. "a" was ticked already, so the result is "[a,c]".
        QString text;
        int valor;
        bool vista;
        bool enabled, readOnly;
        // The value read back through the case's valor function, so its form depends on the kind:
        // "3/2" is three items with the last one selected.
        QString resultat;
    };
    const QList<Fila> taula = {
        {"Edit", "nou", 0, true, true, true, "nou"},
        {"Edit", "nou", 0, false, true, false, "nou"},
        {"Combo", "", 2, true, false, false, "2"},
        {"Combo", "", 0, false, true, false, "0"},
        {"ListBox", "", 2, true, false, false, "3/2"},
        {"ListBox", "", 2, false, true, false, "3/1"},  // edit mode: not handled
        {"RadioGroup", "", 2, true, false, false, "2"},
        {"RadioGroup", "", 2, false, true, false, "1"},  // edit mode: not handled
        {"CheckBox", "", 0, false, true, false, "0"},
        {"SpinEdit", "12", 0, false, true, false, "12"},
        {"SpinEdit", "x", 0, true, false, false, "2"},  // not a number: 0, held at the minimum
        {"DataHora", "", 3, true, false, false, "|45000"},  // no value put
        {"ColorBox", "", 3, true, false, false, "9"},
        {"CheckListEdit", "13#x#", 0, true, false, false, "[a,c]"},  // others keep their tick
        {"ComboArbre", "", 2, true, true, false, "3/2"},
    };
    // A new row has to use a name that exists in casos(), because the case found is used at once.
    for (const Fila& f : taula) {
        const Cas* cas = nullptr;
        for (const Cas& c : casos())
            if (QLatin1String(c.nom) == QLatin1String(f.nom)) cas = &c;
        std::unique_ptr<QWidget> w(cas->crear());
        if (f.vista)
            ValorsControlsDinamics(w.get(), f.text, f.valor);
        else
            PosarValorControl(w.get(), f.text, f.valor);
        const std::string id = std::string(f.nom) + (f.vista ? " view" : " edit");
        EXPECT_EQ(w->isEnabled(), f.enabled) << id;
        EXPECT_EQ(readOnly(w.get()), f.readOnly) << id;
        EXPECT_EQ(v(w.get(), cas->valor), f.resultat) << id;
    }
    // The drop-down tree in view mode keeps its selection against clicks.
    TAdvTreeComboBox arbre;
    // The tree has no nodes here, so the lock cannot depend on finding the value: view mode sets
    // it and the edit-mode routine must take it away again.
    ValorsControlsDinamics(&arbre, "", 0);
    EXPECT_TRUE(arbre.arbreNomesLectura());
    PosarValorControl(&arbre, "", 0);
    EXPECT_FALSE(arbre.arbreNomesLectura());
}

// A page: a group box with an edit, a central panel with an edit and a
// nested panel with a combo, and a panel with a caption bar.
struct Pagina {
    // The only member held by value. All the other widgets are its descendants, so Qt deletes them
    // with it and the raw pointers below are good just as long as the page lives.
    TPanel arrel;
    TGroupBox* grup;
    TEdit* edit1;
    TPanel* central;
    TEdit* edit2;
    TPanel* interior;
    TComboBox* combo;
    TAdvPanel* adv;
    TCheckBox* check;
    Pagina() {
        auto* l = new QVBoxLayout(&arrel);
        grup = new TGroupBox(&arrel);
        grup->setTitle("Dades");
        edit1 = new TEdit(grup);
        edit1->setText("u");
        (new QVBoxLayout(grup))->addWidget(edit1);
        central = new TPanel(&arrel);
        // The one widget of the page with an object name. When the last argument of
        // MarcarContenidorEdicio is true, this panel and everything in it must be left as it is.
        central->setObjectName("PanelCentreClient");
        edit2 = new TEdit(central);
        edit2->setText("dos");
        // Nested one level deeper, and without a name, to show that the routines go down through
        // panels and that sparing the outer panel spares this one as well.
        interior = new TPanel(central);
        combo = new TComboBox(interior);
        combo->addItems({"x", "y"});
        combo->setCurrentIndex(1);
        (new QVBoxLayout(interior))->addWidget(combo);
        auto* lc = new QVBoxLayout(central);
        lc->addWidget(edit2);
        lc->addWidget(interior);
        adv = new TAdvPanel(&arrel);
        adv->setCaptionText("Opcions");
        // The content goes into the panel's client() widget and not into the panel itself, so a
        // routine has to go down one more level to reach the check box.
        check = new TCheckBox(adv->client());
        check->setText("Actiu");
        check->setChecked(true);
        (new QVBoxLayout(adv->client()))->addWidget(check);
        l->addWidget(grup);
        l->addWidget(central);
        l->addWidget(adv);
        arrel.resize(320, 300);
    }
};

TEST(ValorsControls, ContenidorsAmbISenseElsPanellsCentrals) {
    const QColor verd = aQColor(Colors::clMoneyGreen);
    {
        Pagina p;
        // The three flags are view mode, clear, and keep the central panels. Each block builds a
        // new page, since the clearing done by one cannot be undone for the next.
        MarcarContenidorEdicio(&p.arrel, true, true, true);
        EXPECT_EQ(ColorFons(&p.arrel), verd);
        EXPECT_EQ(ColorFons(p.grup), verd);
        EXPECT_EQ(p.edit1->text(), "");
        EXPECT_TRUE(p.edit1->isReadOnly());
        EXPECT_FALSE(p.check->isEnabled());  // inside the caption-bar panel
        // The central panel and all inside it untouched.
        EXPECT_NE(ColorFons(p.central), verd);
        EXPECT_EQ(p.edit2->text(), "dos");
        // The combo sits two panels down, so this fails if only the central panel itself is
        // skipped and its children are still visited.
        EXPECT_TRUE(p.combo->isEnabled());
        DesarPantalla(&p.arrel, "contenidor_vista_panells_mantinguts");
    }
    {
        Pagina p;
        // The same call without sparing the central panel. Now the colour reaches the nested
        // panel, the edit is emptied and the combo loses its selection.
        MarcarContenidorEdicio(&p.arrel, true, true, false);
        EXPECT_EQ(ColorFons(p.central), verd);
        EXPECT_EQ(ColorFons(p.interior), verd);
        EXPECT_EQ(p.edit2->text(), "");
        EXPECT_EQ(p.combo->currentIndex(), -1);
        EXPECT_FALSE(p.combo->isEnabled());
        DesarPantalla(&p.arrel, "contenidor_vista");
        // Back to edit mode on the page just marked, which proves that view mode can be undone on
        // the same controls. Containers return to the button-face colour, not to the window colour
        // that fields get.
        MarcarContenidorEdicio(&p.arrel, false, true, false);
        EXPECT_EQ(ColorFons(p.central), aQColor(Colors::clBtnFace));
        EXPECT_TRUE(p.combo->isEnabled());
        EXPECT_FALSE(p.edit2->isReadOnly());
        DesarPantalla(&p.arrel, "contenidor_edicio");
    }
    {
        // View mode without clearing and without colouring the containers.
        Pagina p;
        const QColor abans = ColorFons(p.grup);
        // Called with its defaults, the routine locks the controls in spite of its name: edits
        // become read-only and combos disabled, those inside the central panel included. Values
        // and container colours stay.
        HabilitarControlsContenidor(&p.arrel);
        EXPECT_EQ(ColorFons(p.grup), abans);
        EXPECT_EQ(p.edit2->text(), "dos");
        EXPECT_TRUE(p.edit2->isReadOnly());
        EXPECT_FALSE(p.combo->isEnabled());
        EXPECT_EQ(p.combo->currentIndex(), 1);
    }
}

TEST(ValorsControls, ColorDeVistaDeLaConfiguracio) {
    EXPECT_EQ(ColorVistaDeNom("clSkyBlue"), Colors::clSkyBlue);
    // Colour names are matched without regard to case. A name that is not found gives clInfoBk,
    // the same colour the table test above expects when nothing is configured.
    EXPECT_EQ(ColorVistaDeNom("clskyblue"), Colors::clSkyBlue);
    EXPECT_EQ(ColorVistaDeNom("Blauet"), Colors::clInfoBk);  // unknown name
    EXPECT_EQ(ColorVistaDeNom(""), Colors::clInfoBk);
}

TEST(Hints, PerTipusDeControl) {
    TComboBox c;
    c.addItems({"a", "b"});
    // With no current item there is no text to show, so updating leaves the combo without a hint.
    c.setCurrentIndex(-1);
    ActualitzarHint(&c);
    EXPECT_FALSE(HintMostrat(&c));
    c.setCurrentIndex(1);
    ActualitzarHint(&c);
    EXPECT_TRUE(HintMostrat(&c));
    EXPECT_EQ(c.toolTip(), "b");

    TCheckListEdit cl;
    // Adding an item is not enough for a hint. The hint is the text of the ticked items, which
    // appears only after marcar.
    cl.afegir("x", 1);
    ActualitzarHint(&cl);
    EXPECT_FALSE(HintMostrat(&cl));
    cl.marcar(0, true);
    ActualitzarHint(&cl);
    EXPECT_EQ(cl.toolTip(), "[x]");

    TAdvTreeComboBox a;
    a.afegirNode(nullptr, "node", 4);
    // A hint given while no node is selected is stored, so HintControl returns it, but it is not
    // shown.
    ActualitzarHint(&a, "donat");
    EXPECT_FALSE(HintMostrat(&a));
    EXPECT_EQ(HintControl(&a), "donat");
    a.setSeleccio(0);
    // With a node selected, a blank hint gives way to the node's own text, while a hint with real
    // text, as in the next call, wins over it.
    ActualitzarHint(&a, " ");
    EXPECT_EQ(a.toolTip(), "node");
    ActualitzarHint(&a, "donat");
    EXPECT_EQ(a.toolTip(), "donat");

    TEdit e;  // left alone
    e.setToolTip("queda");
    ActualitzarHint(&e, "x");
    EXPECT_EQ(e.toolTip(), "queda");
}

// A radio group's buttons take cells of their own inside the box: columns
// from top to bottom, more columns when the rows do not fit, never overlapping.
TEST(Kit, RadioGroupPutsItsItemsInColumnsThatFit) {
    // Hides the Cas of the outer scope inside this test.
    struct Cas {
        const char* nom;
        int items, columnes, ample, alt;
        // Width is the number of columns and height the number of rows. Seven items in a box 70
        // high need {4, 2}: two rows fit, and four columns of two give eight cells for the seven
        // buttons.
        QSize graella;
    };
    for (const Cas& c : {Cas{"tall", 4, 1, 200, 200, {1, 4}}, Cas{"one row high", 3, 1, 300, 44, {3, 1}},
                         Cas{"two columns asked", 4, 2, 300, 200, {2, 2}},
                         Cas{"more rows than fit", 7, 1, 400, 70, {4, 2}}}) {
        TRadioGroup g;
        g.setTitle("t");
        QStringList items;
        for (int i = 0; i < c.items; ++i) items << QString("Item %1").arg(i + 1);
        g.setItems(items);
        g.setColumnes(c.columnes);
        g.resize(c.ample, c.alt);
        // A hidden widget gets its resize event only when it is shown, so the grid and the button
        // geometry are read after this.
        g.show();
        const QSize graella = g.graella();
        // The full grid is compared only when several rows are expected. In the one-row case just
        // the height counts, and the column count is left open.
        if (c.graella.height() > 1) {
            EXPECT_EQ(graella, c.graella) << c.nom;
        } else {
            EXPECT_EQ(graella.height(), 1) << c.nom;
        }
        for (int i = 0; i < c.items; ++i) {
            const QRect r = g.boto(i)->geometry();
            EXPECT_TRUE(g.rect().contains(r)) << c.nom << " " << i;
            // Starting at i + 1 compares each pair of buttons once: 21 pairs for the seven items.
            for (int j = i + 1; j < c.items; ++j) EXPECT_FALSE(r.intersects(g.boto(j)->geometry())) << c.nom << i << j;
        }
        // Top to bottom first.
        if (graella.height() > 1) EXPECT_GT(g.boto(1)->y(), g.boto(0)->y()) << c.nom;
        // True for the two cases 200 high, which ask for 1 and 2 columns, so the two pictures get
        // different names.
        if (c.alt == 200) DesarPantalla(&g, QString("RadioGroup_%1").arg(c.columnes));
    }
}

// Ctrl+A selects the whole text of every kit field, also of one whose key
// hook drops every key it is given (a field that filters what is typed):
// select all is the field's own command, never a key typed into it.
TEST(Kit, CtrlASelectsTheWholeTextOfEveryField) {
    QWidget finestra;
    auto* capa = new QVBoxLayout(&finestra);
    // The fields are made without a parent; the layout of the window, further down, gives them
    // one, and the window then deletes them.
    auto* edit = new TEdit;
    auto* mascara = new TMaskEdit;
    auto* boto = new TAdvEditBtn;
    for (QLineEdit* e : {static_cast<QLineEdit*>(edit), static_cast<QLineEdit*>(mascara), static_cast<QLineEdit*>(boto)})
        e->setText("12345");
    auto* combo = new TComboBox;
    combo->setEditable(true);
    combo->setEditText("12345");
    auto* spin = new TSpinEdit;
    spin->setRange(0, 99999);
    spin->setValue(12345);
    auto* data = new TDateTimePicker;
    data->setValor(DataHora(QDate(2026, 3, 12)));
    auto* memo = new TMemo;
    memo->setPlainText("12345 678");
    auto* rich = new TRichEdit;
    rich->setPlainText("12345 678");
    // The text a field shows and the part of it selected.
    const auto linia = [](QWidget* w) {
        // The widget itself when it is a line edit, otherwise the one inside it, as in a combo, a
        // spin edit or a picker. Memo and rich edit have none and give null, which is why the two
        // functions below try those classes first.
        auto* e = qobject_cast<QLineEdit*>(w);
        return e ? e : w->findChild<QLineEdit*>();
    };
    const auto text = [&](QWidget* w) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
        if (auto* r = qobject_cast<QTextEdit*>(w)) return r->toPlainText();
        return linia(w)->text();
    };
    const auto seleccio = [&](QWidget* w) {
        // A cursor's selected text has U+2029 where the document breaks a line. The texts used
        // here have one line, so they can be compared directly.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->textCursor().selectedText();
        if (auto* r = qobject_cast<QTextEdit*>(w)) return r->textCursor().selectedText();
        return linia(w)->selectedText();
    };
    // The same object twice, as the widget to click and as the TControl that carries the events.
    const QList<QPair<QWidget*, TControl*>> camps = {{edit, edit}, {mascara, mascara}, {boto, boto}, {combo, combo},
                                                     {spin, spin}, {data, data},       {memo, memo}, {rich, rich}};
    for (const auto& [w, c] : camps) {
        capa->addWidget(w);
        // Answering true tells the field that the key has been dealt with, so it goes no further.
        // Ctrl+A must work before or in spite of this hook.
        c->Events.alTecla = [](QWidget*, QKeyEvent*) { return true; };
    }
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    // Focus and keys go to the active window, so nothing below would mean anything without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    for (const auto& [w, c] : camps) {
        SCOPED_TRACE(w->metaObject()->className());
        // Mouse events have to be sent to the widget that really receives them: the inner line
        // edit for compound fields, the viewport for memo and rich edit.
        QWidget* clicat = linia(w) ? static_cast<QWidget*>(linia(w)) : w;
        if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) clicat = a->viewport();
        QTest::mouseClick(clicat, Qt::LeftButton, {}, QPoint(4, clicat->height() / 2));
        QApplication::processEvents();
        // Compound fields may pass the focus on to a child, so either the field or a descendant
        // may have it.
        ASSERT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        // A click selects the whole text of no field (a picker's the part under it).
        ASSERT_NE(seleccio(w), text(w));
        // Sent to whatever has the focus, as a real key would be, and not to the field directly.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Without this, an empty text would equal an empty selection and the next check would pass
        // for nothing.
        EXPECT_FALSE(text(w).isEmpty());
        EXPECT_EQ(seleccio(w), text(w));
    }
    DesarPantalla(&finestra, "kit_ctrl_a");
}

// Every minus sign a keyboard or a copied text gives ("-", "\u2212", the
// small and full-width ones) goes into a number box as "-", typed or
// pasted: the box holds the negative number, or, when its range holds none,
// the text is refused as one typed with "-" is. A sign is never dropped
// (typed "\u22125" is never 5 in a box that takes -5). Every spin edit of
// the kit is such a box.
TEST(Kit, ANumberBoxTakesEveryMinusSignAsMinus) {
    QWidget finestra;
    auto* capa = new QVBoxLayout(&finestra);
    auto* negatius = new TCaixaEnter;
    // Takes negative numbers, so a lost sign shows up as 5 where -5 is expected.
    negatius->setRange(-99, 99);
    auto* positius = new TSpinEdit;
    positius->setRange(0, 99);
    auto* amunt = new TUpDown;
    amunt->setRange(-9, 9);
    for (QSpinBox* s : {static_cast<QSpinBox*>(negatius), static_cast<QSpinBox*>(positius), static_cast<QSpinBox*>(amunt)})
        capa->addWidget(s);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    // The text typed key by key (each character as a keyboard sends it: its
    // text, whatever its key) or pasted over the box's whole text; the value
    // and the text the box then holds.
    const auto entrar = [](QSpinBox* caixa, const QString& text, bool enganxat) {
        // A starting value that no case expects. Selecting all of it makes the new text replace it
        // instead of joining it.
        caixa->setValue(3);
        caixa->setFocus();
        caixa->selectAll();
        if (enganxat) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar c : text) {
                // Qt's digit keys have the same codes as the digits, so the character converts
                // directly. The other minus signs go out as an unknown key and can be recognised
                // only by their text.
                const Qt::Key tecla = c.isDigit() ? Qt::Key(c.unicode()) : c == u'-' ? Qt::Key_Minus : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, caixa, tecla, QString(c), {});
            }
        }
        // Makes the box turn the typed text into its value now, without waiting for Enter or for
        // the focus to leave.
        caixa->interpretText();
        return QStringLiteral("%1 %2").arg(caixa->value()).arg(caixa->text()).toStdString();
    };
    const struct {
        QSpinBox* caixa;
        const char* text;  // UTF-8
        bool enganxat;
        const char* esperat;  // the value and the text shown
    } casos[] = {
        {negatius, "-5", false, "-5 -5"},         {negatius, "\u22125", false, "-5 -5"},
        {negatius, "\ufe637", false, "-7 -7"},    {negatius, "\uff0d8", false, "-8 -8"},
        {negatius, "\u221212", true, "-12 -12"},  {amunt, "\u22123", false, "-3 -3"},
        {amunt, "\u22124", true, "-4 -4"},
    };
    for (const auto& c : casos) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(entrar(c.caixa, text, c.enganxat), c.esperat) << c.text << (c.enganxat ? " pasted" : " typed");
    }
    // A sign whose key has no code (0, or unknown: a keyboard map that has
    // just been taught it) is read by its text all the same.
    for (const int codi : {0, int(Qt::Key_unknown)})
        for (QSpinBox* caixa : {static_cast<QSpinBox*>(negatius), static_cast<QSpinBox*>(amunt)}) {
            caixa->setValue(3);
            caixa->setFocus();
            caixa->selectAll();
            // Only the text says that this is a minus sign. If the box ignored it, the 2 typed
            // next would give 2 and not -2.
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key(codi), QString(QChar(0x2212)), {});
            QTest::keyClick(caixa, Qt::Key_2);
            caixa->interpretText();
            EXPECT_EQ(caixa->value(), -2) << codi;
        }
    // No negative number in the range: as with "-".
    for (const bool enganxat : {false, true}) {
        // What the box makes of a plain "-5" is taken as the measure and not written down as a
        // fixed result. The other signs only have to end in the same value and text, typed or
        // pasted.
        const std::string ambGuio = entrar(positius, QStringLiteral("-5"), enganxat);
        EXPECT_EQ(entrar(positius, QString::fromUtf8("\u22125"), enganxat), ambGuio) << enganxat;
        EXPECT_EQ(entrar(positius, QString::fromUtf8("\uff0d5"), enganxat), ambGuio) << enganxat;
    }
    DesarPantalla(&finestra, "kit_signes_menys");
}

}  // namespace
