// The base record page without a database: creation in a card's page
// control, the base form and the page's own panels, component order, the
// key handling of bound controls, typing limits and key filters, the
// program's number format, and the kit's exit and change hooks.

#include "RegProva01.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "records/EnllacControls.h"
#include "records/RegDisseny.h"
#include "../controls/BaseControls.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every page in these tests is opened with module 3001, so the cases differ only in record id and
// mode.
TDefElement* Descripcio(int id, int mode) {
    auto* e = new TDefElement;
    e->RegId = id;
    e->Mode = mode;
    e->Modul = 3001;
    return e;
}

// Calls the page's handler directly instead of posting the key to the widget, so what the tests
// see comes from ControlKeyDown and not from the control's own key processing. The event lives on
// the stack, valid only during the call.
void Tecla(TReg& p, QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    p.ControlKeyDown(w, &e);
}

}  // namespace

TEST(PaginaReg, CreacioCapcaleraIPanells) {
    struct Cas {
        int mode;
        bool num, tipus;
    };
    // Each mode gets a fresh host, so visibility set for one case cannot carry over to the next.
    // Mode 0 shows number and type, mode 1 neither, mode 2 the number alone.
    for (const Cas& cas : {Cas{0, true, true}, Cas{1, false, false}, Cas{2, true, false}}) {
        HostePagines hoste;
        TRegProva01* p = hoste.obrir(Descripcio(12, cas.mode));
        hoste.finestra()->show();
        // The number's visibility depends on its text as well as on the mode, so the text is set
        // before ActualitzarEstat. In mode 1 even "17" stays hidden.
        p->Dis->EtiqNum->setText(QStringLiteral("17"));
        p->ActualitzarEstat();
        EXPECT_EQ(p->Dis->EtiqNum->isVisibleTo(p), cas.num) << cas.mode;
        EXPECT_EQ(p->Dis->EtiqTipus->isVisibleTo(p), cas.tipus) << cas.mode;
        EXPECT_FALSE(p->Dis->BotoAnt->isVisibleTo(p));
        EXPECT_FALSE(p->Dis->BotoPos->isVisibleTo(p));
        EXPECT_FALSE(p->Dis->EtiqBloqueig->isVisibleTo(p));
        EXPECT_FALSE(p->Dis->EditRegId->isVisibleTo(p));
        // The record id is written in parentheses even though its control is hidden.
        EXPECT_EQ(p->Dis->EditRegId->text(), QStringLiteral("(12)"));
        // "0" is never shown as a number.
        p->Dis->EtiqNum->setText(QStringLiteral("0"));
        p->ActualitzarEstat();
        EXPECT_FALSE(p->Dis->EtiqNum->isVisibleTo(p));
        // The page's own panels sit in the base form's places.
        EXPECT_EQ(p->Dis->PanelCentreDalt->parentWidget(), p->Dis->PanelCentre);
        EXPECT_EQ(p->Dis->PanelCentreClient->parentWidget(), p->Dis->PanelCentre);
        EXPECT_TRUE(p->Dis->PanelCentreDalt->findChild<QWidget*>(QStringLiteral("EditNom")));
        // The search is recursive, so a second panel of this name at any depth would fail here.
        EXPECT_EQ(p->findChildren<QWidget*>(QStringLiteral("PanelBaix")).size(), 1);
        EXPECT_EQ(p->Element->RegId, 12);
        if (cas.mode == 0) DesarPantalla(hoste.finestra(), QStringLiteral("PaginaRegProva01"));
    }
}

TEST(PaginaReg, OrdreComponentsAmbAfegitsAlFinal) {
    HostePagines hoste;
    TRegProva01* p = hoste.obrir(Descripcio(0, 1));
    p->LlistarComponents();
    const int panell = p->IndexComponent(p->Dis->PanelCentreDalt);
    const int edit = p->IndexComponent(p->findChild<QWidget*>(QStringLiteral("EditNom")));
    const int dalt = p->IndexComponent(p->Dis->PanelDalt);
    const int num = p->IndexComponent(p->Dis->EtiqNum);
    // A negative index would satisfy the panel-before-edit comparison below without proving
    // anything, so it stops the test first.
    ASSERT_GE(panell, 0);
    EXPECT_LT(dalt, num);    // a panel before its controls
    EXPECT_LT(panell, edit);
    // Its parent is listed early, so a plain walk of the control tree would place it before
    // EditNom and shift the later indexes.
    auto* nou = new TEdit(p->Dis->PanelDalt);  // made at run time, inside an early panel
    const int afegit = p->AfegirComponent(nou);
    EXPECT_EQ(afegit, p->Components.size() - 1);
    // Listing again must keep the added control last and EditNom at its earlier index, so that
    // indexes taken before the addition stay valid.
    p->LlistarComponents();
    EXPECT_EQ(p->IndexComponent(nou), p->Components.size() - 1);
    EXPECT_EQ(p->IndexComponent(p->findChild<QWidget*>(QStringLiteral("EditNom"))), edit);
}

TEST(PaginaReg, SenseFitxaAvisaITanca) {
    testdb::UiRegistrada ui;
    marc().posarUi(&ui);
    auto pagina = std::make_unique<TRegProva01>();
    // Shown first, so that the final visibility check proves FormCreate closed the page.
    pagina->show();
    pagina->FormCreate();
    // Unregistered before the ASSERT, which returns from the test on failure and would leave the
    // frame pointing at a destroyed local.
    marc().posarUi(nullptr);
    ASSERT_EQ(ui.missatges.size(), 1);
    EXPECT_TRUE(ui.missatges.first().startsWith(QStringLiteral("[1003] : ")));
    EXPECT_FALSE(pagina->Ext);
    EXPECT_FALSE(pagina->isVisible());
}

TEST(PaginaReg, EnterSegueixOrdreDeTabulacioAmbCentSalts) {
    // The two counts lie on either side of the limit of one hundred skips. With 50 buttons Enter
    // passes them all and reaches the last edit; with 150 it passes salts[0] to salts[99] and
    // stops on salts[100].
    for (int botons : {50, 150}) {
        HostePagines hoste;
        TRegProva01* p = hoste.obrir(Descripcio(0, 1));
        QWidget* panell = p->Dis->PanelCentreClient;
        auto* primer = new TEdit(panell);
        QList<TButton*> salts;
        for (int i = 0; i < botons; ++i) salts << new TButton(panell);
        auto* darrer = new TEdit(panell);
        auto* pla = new QLineEdit(panell);  // not a field class
        // Each call places its second widget right after its first, so the pairs are linked from
        // front to back: primer, the buttons, darrer, pla.
        QWidget::setTabOrder(primer, salts.first());
        for (int i = 1; i < salts.size(); ++i) QWidget::setTabOrder(salts[i - 1], salts[i]);
        QWidget::setTabOrder(salts.last(), darrer);
        QWidget::setTabOrder(darrer, pla);
        // Takes the page's own controls out of the tab chain, leaving only the ones made here. For
        // a widget that is not a button the cast gives null, which the list does not contain.
        for (QWidget* w : p->findChildren<QWidget*>()) w->setFocusPolicy(w == primer || w == darrer || w == pla || salts.contains(qobject_cast<TButton*>(w)) ? Qt::StrongFocus : Qt::NoFocus);
        hoste.finestra()->show();
        primer->setFocus();
        Tecla(*p, primer, Qt::Key_Return);
        if (botons == 50) EXPECT_EQ(hoste.finestra()->focusWidget(), darrer);
        else EXPECT_EQ(hoste.finestra()->focusWidget(), salts[100]);  // the control after the hundredth skip
    }
}

TEST(PaginaReg, SuprimirBuidaElsCombos) {
    HostePagines hoste;
    TRegProva01* p = hoste.obrir(Descripcio(0, 1));
    auto* combo = p->findChild<TComboBox*>(QStringLiteral("ComboLlista"));
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);
    // The hint repeats the selected text, so Delete has to clear it along with the selection.
    PosarHint(combo, QStringLiteral("B"), true);
    Tecla(*p, combo, Qt::Key_Delete);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(HintControl(combo).isEmpty());
    auto* arbre = p->findChild<TAdvTreeComboBox*>(QStringLiteral("ArbreLlista"));
    arbre->afegirNode(nullptr, QStringLiteral("Arrel"), 1);
    arbre->setSeleccio(0);
    Tecla(*p, arbre, Qt::Key_Delete);
    EXPECT_EQ(arbre->seleccio(), -1);
    // Other keys and other controls: nothing.
    combo->setCurrentIndex(0);
    Tecla(*p, combo, Qt::Key_A);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST(PaginaReg, FormatNumericFix) {
    struct Cas {
        double valor;
        const char* text;
    };
    // Text is padded on the left to ten characters, but a longer number is kept whole:
    // -1234567.891 takes thirteen. Rounding comes before grouping, so 999.999 gains a thousands
    // dot.
    for (const Cas& c : {Cas{1234.5, "  1.234,50"}, Cas{0, "      0,00"}, Cas{-1234567.891, "-1.234.567,89"},
                         Cas{999.999, "  1.000,00"}, Cas{12, "     12,00"}})
        EXPECT_EQ(FormatarNumero(c.valor), QString::fromLatin1(c.text)) << c.valor;
    // Reading drops padding and thousands dots and stops at the first character that is not part
    // of a number. Text without a number gives 0, so a caller cannot tell it from a real zero.
    EXPECT_DOUBLE_EQ(NumeroDeText(QStringLiteral("  1.234,50")), 1234.5);
    EXPECT_DOUBLE_EQ(NumeroDeText(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(NumeroDeText(QStringLiteral("abc")), 0);
    EXPECT_EQ(TreureMilers(QStringLiteral("  1.234,50")), QStringLiteral("1234,50"));
}

TEST(PaginaReg, LimitNomesAlTeclejarIFiltres) {
    QWidget finestra;
    auto* edit = new TEdit(&finestra);
    LimitarTeclejat(edit, 5);
    edit->setText(QStringLiteral("123456789"));
    EXPECT_EQ(edit->text(), QStringLiteral("123456789"));  // a set text is never cut
    // The limit counts what is already in the field, so typing starts from an empty one.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
    struct Cas {
        FiltreTecles filtre;
        const char* teclejat;
        const char* resultat;
    };
    // Rejected characters are dropped and the rest closes up, so "-12a3.4" becomes "-1234". In the
    // decimal case the dot is turned into the comma, the later comma is refused as a second
    // separator, and "12.5,3x" ends as "12,53".
    for (const Cas& c : {Cas{FiltreTecles::Enter, "-12a3.4", "-1234"}, Cas{FiltreTecles::Decimal, "12.5,3x", "12,53"},
                         Cas{FiltreTecles::Alfanumeric, "aZ9-_ b", "aZ9b"}}) {
        auto* e = new TEdit(&finestra);
        InstallarFiltreTecles(e, c.filtre);
        QTest::keyClicks(e, QString::fromLatin1(c.teclejat));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.resultat)) << c.teclejat;
    }
    // A whole number's field takes the minus sign of a copied text ("\u2212")
    // as "-", typed (whatever its key's code: unknown, or none) or pasted:
    // the sign is never dropped.
    const int enganxat = -1;
    // The value -1 is no key code here; it selects the paste branch.
    for (const int codi : {int(Qt::Key_unknown), 0, enganxat}) {
        auto* e = new TEdit(&finestra);
        InstallarFiltreTecles(e, FiltreTecles::Enter);
        if (codi == enganxat) {
            QApplication::clipboard()->setText(QString::fromUtf8("\u22125"));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The character travels as the event's text, apart from the key code, so a filter that
            // looked only at the code would miss the sign.
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key(codi), QString(QChar(0x2212)), {});
            QTest::keyClick(e, Qt::Key_5);
        }
        EXPECT_EQ(e->text(), QStringLiteral("-5")) << codi;
    }
}

TEST(PaginaReg, SortidaICanviDelKit) {
    QWidget finestra;
    auto* a = new TEdit(&finestra);
    auto* b = new TEdit(&finestra);
    auto* combo = new TComboBox(&finestra);
    combo->addItems({QStringLiteral("X"), QStringLiteral("Y")});
    int sortides = 0, canvis = 0;
    a->Events.alSortir = [&](QWidget*) { ++sortides; };
    combo->Events.alCanviar = [&](QWidget*) { ++canvis; };
    finestra.show();
    // Qt delivers focus events only within the active window; without this the exit hook would not
    // run.
    QApplication::setActiveWindow(&finestra);
    a->setFocus();
    b->setFocus();  // the focus goes to another widget of the window
    EXPECT_EQ(sortides, 1);
    // Qt emits activated only for a user's choice, while setCurrentIndex emits the index change
    // signals, so the hook must not count this.
    combo->setCurrentIndex(1);  // the program's change
    EXPECT_EQ(canvis, 0);
    emit combo->activated(0);  // the user's choice
    EXPECT_EQ(canvis, 1);
}
