// The column chooser: the layout text read up to its first bad entry, the
// list window's layout in the grid, one shared row per list type however
// often it is stored, a write that fails (message, dialog open, stored row
// as it was), a column table that cannot be read again, no visible column,
// and BotoAjust opening it on a list window whose tree takes the layout.

#include "ProvaLlistes.h"

#include "browser/Columnes.h"
#include "browser/PanelForm0.h"
#include "browser/PanellsRecerca.h"
#include "controls/Botons.h"
#include "controls/Graella.h"
#include "data/TaulaCfg.h"
#include "data/Col.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(TextColumnes, ReadToTheFirstBadEntry) {
    using E = TEntradaColumna;
    struct Cas {
        const char* text;
        QList<E> esperat;
    } casos[] = {
        {"", {}},
        {"(5,1,1,120)(7,0,2,80)", {{5, 1, 1, 120}, {7, 0, 2, 80}}},
        {" (5,1,1,120) x (7,0,2,80)", {{5, 1, 1, 120}, {7, 0, 2, 80}}},
        {"(5,1,1,120)(7,0,2", {{5, 1, 1, 120}}},             // no closing bracket
        {"(5,1,1,120)(7,0,2)(9,1,3,50)", {{5, 1, 1, 120}}},  // two commas only
        {"(5,1,1,120)(x,1,2,80)(9,1,3,50)", {{5, 1, 1, 120}}},  // id not a number
        {"(5,1,1,120)(7,a,2,80)", {{5, 1, 1, 120}}},         // visible not a number
        {"(5,1,1,120)(7,1,-1,80)", {{5, 1, 1, 120}}},        // order -1
        {"(5,1,1,120)(7,1,2,)", {{5, 1, 1, 120}}},           // empty width
        {"(5,1,1,120)(7,1,2,80,9)", {{5, 1, 1, 120}}},       // a fourth comma: width no number
        {"5,1,1,120)", {}},                                  // no opening bracket
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(LlegirTextColumnes(QString::fromUtf8(c.text)), c.esperat) << c.text;
        if (!c.esperat.isEmpty()) {
            EXPECT_EQ(LlegirTextColumnes(EscriureTextColumnes(c.esperat)), c.esperat) << c.text;
        }
    }
}

TEST(TextColumnes, AppliedToTheTree) {
    TArbreLlista arbre;
    QList<TColumnaArbre> columnes;
    for (int id : {1, 2, 3, 4}) {
        TColumnaArbre c;
        c.ColId = id;
        c.ColCam = QStringLiteral("C%1").arg(id);
        c.Ample = 60 + 10 * id;
        columnes << c;
    }
    arbre.PosarColumnes(columnes);
    // Column 4 first, then 3, then 2 (hidden, 40 wide when shown again), the
    // main column after them; text after a fourth comma is ignored; a group
    // that is not four numbers ends the reading.
    AplicarTextColumnes(arbre, QStringLiteral("(3,1,2,90)(2,0,5,40)(4,1,1,70,x)(9,1,0,10)(2,1,x,1)(3,0,0,0)"));
    QHeaderView* h = arbre.header();
    EXPECT_EQ(h->visualIndex(4), 1);
    EXPECT_EQ(h->visualIndex(3), 2);
    EXPECT_EQ(h->visualIndex(2), 3);
    EXPECT_EQ(h->visualIndex(1), 4);
    EXPECT_TRUE(arbre.isColumnHidden(2));
    EXPECT_FALSE(arbre.isColumnHidden(3));
    EXPECT_EQ(arbre.columnWidth(3), 90);
    EXPECT_EQ(arbre.columnWidth(4), 70);
    // A hidden column's layout entry holds the width it takes back.
    EXPECT_EQ(LlegirTextColumnes(TextColumnesArbre(arbre)),
              (QList<TEntradaColumna>{{4, 1, 1, 70}, {3, 1, 2, 90}, {2, 0, 3, 40}, {1, 1, 4, 70}}));
    arbre.setColumnHidden(2, false);
    EXPECT_EQ(arbre.columnWidth(2), 40);
    // Hidden by a layout whose width for it is 1 (no width): the column
    // keeps its last one, in the next layout and when shown again.
    AplicarTextColumnes(arbre, QStringLiteral("(3,0,1,1)"));
    EXPECT_TRUE(arbre.isColumnHidden(3));
    EXPECT_EQ(arbre.AmpleSeccio(3), 90);
    EXPECT_EQ(LlegirTextColumnes(TextColumnesArbre(arbre)).value(0), (TEntradaColumna{3, 0, 1, 90}));
    arbre.setColumnHidden(3, false);
    EXPECT_EQ(arbre.columnWidth(3), 90);
    // Hidden without a layout: its own width before.
    arbre.setColumnHidden(4, true);
    EXPECT_EQ(arbre.AmpleSeccio(4), 70);
    // An empty layout changes nothing.
    const QString abans = TextColumnesArbre(arbre);
    AplicarTextColumnes(arbre, QString());
    EXPECT_EQ(TextColumnesArbre(arbre), abans);

    // Two groups: column 15 hidden, 40 wide, first; column 12 shown, 80 wide, second.
    TArbreLlista altre;
    columnes.clear();
    for (int id : {12, 15}) {
        TColumnaArbre c;
        c.ColId = id;
        columnes << c;
    }
    altre.PosarColumnes(columnes);
    AplicarTextColumnes(altre, QStringLiteral("(12,1,2,80)(15,0,1,40)"));
    EXPECT_EQ(altre.header()->visualIndex(2), 1);
    EXPECT_TRUE(altre.isColumnHidden(2));
    EXPECT_EQ(altre.AmpleSeccio(2), 40);
    EXPECT_EQ(altre.header()->visualIndex(1), 2);
    EXPECT_EQ(altre.columnWidth(1), 80);
}

// Shifts: twelve columns of their own, and a search panel of the base class.
constexpr int Llista = 3105;

class PanellColumnes : public TPanelForm0 {
public:
    using TPanelForm0::TPanelForm0;
};

class ColumnesBd : public ProvaLlistes {
protected:
    TRegistre* obrirLlista() {
        TObrirRegistre o;
        o.tipusLlista = Llista;
        o.mode = 1;
        if (!ObrirRegistre(o)) return nullptr;
        auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + Llista));
        if (r) esperar(r);
        return r;
    }
    QStringList desades() const {
        return files(QStringLiteral("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId = %1 AND CfgExtAcc = 'Cols%'")
                         .arg(Llista));
    }
    void fallarEscriptura() {
        if (GetParam() == BD_SQLITE)
            exec({"CREATE TRIGGER falla BEFORE INSERT ON cfgext BEGIN SELECT RAISE(ABORT, 'no'); END"});
        else
            exec({"CREATE TRIGGER falla BEFORE INSERT ON cfgext FOR EACH ROW SIGNAL SQLSTATE '45000' "
                  "SET MESSAGE_TEXT = 'no'"});
    }
    void SetUp() override {
        ProvaLlistes::SetUp();
        RegistrarClassePanel(QStringLiteral("TRecercaTorns"),
                             [](TRegistre* f, QWidget* h) -> TPanelForm0* { return new PanellColumnes(f, h); });
    }
    void TearDown() override {
        if (base_) exec({"DROP TRIGGER IF EXISTS falla"});
        ProvaLlistes::TearDown();
        TreureClassePanel(QStringLiteral("TRecercaTorns"));
    }
};
MORV_PROVA_FITXA(ColumnesBd);

TEST_P(ColumnesBd, TheWindowsLayoutInTheGridAndStoredAsOneSharedRow) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Panel());
    EXPECT_TRUE(r->BotoAjust->isEnabled());
    const QList<TEntradaColumna> arbre = LlegirTextColumnes(TextColumnesArbre(*r->Arbre));
    const QStringList ids = files(QStringLiteral("SELECT ColId FROM col WHERE ColFin = %1 ORDER BY ColOrd").arg(Llista));
    ASSERT_EQ(arbre.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(arbre[i].id, ids.value(i).toInt());
        EXPECT_EQ(arbre[i].visible, 1);
        EXPECT_EQ(arbre[i].ordre, i + 1);
    }

    TColumnes d(r);
    d.TipusLlista = Llista;
    d.OmplirGraella(TextColumnesArbre(*r->Arbre));
    ASSERT_EQ(d.NombreFiles(), 12);
    EXPECT_EQ(d.Graella->cell(TColumnes::ColTitol, 1), TextLiteral(7001));
    // Three rows are kept: the chooser's own layout text.
    d.OmplirGraella(EscriureTextColumnes(arbre.mid(0, 3)));
    ASSERT_EQ(d.NombreFiles(), 3);
    EXPECT_TRUE(d.Graella->columnaAmagada(TColumnes::ColId));
    EXPECT_FALSE(d.BotoPujar->isEnabled());
    EXPECT_TRUE(d.BotoBaixar->isEnabled());
    // The name goes last and its width changes; stored.
    d.BotoBaixarClick();
    d.BotoBaixarClick();
    EXPECT_FALSE(d.BotoBaixar->isEnabled());
    d.Graella->setCell(TColumnes::ColAmple, 3, QStringLiteral("150"));
    d.CheckSalvar->setChecked(true);
    d.show();
    DesarPantalla(&d, QStringLiteral("columnes"));
    d.BotoAcceptarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The dialog's widths run from 1 to 400; a sort key's 0 stays 0.
    const auto ample = [&arbre](int i) { return arbre[i].ample == 0 ? 0 : qBound(1, arbre[i].ample, 400); };
    const QString primer = QStringLiteral("(%1,1,1,%4)(%2,1,2,%5)(%3,1,3,150)")
                               .arg(ids[1], ids[2], ids[0])
                               .arg(ample(1))
                               .arg(ample(2));
    EXPECT_EQ(d.Text, primer);
    EXPECT_EQ(desades(), QStringList{primer});
    EXPECT_EQ(files(QStringLiteral("SELECT CfgExtUsr FROM cfgext WHERE CfgExtId = %1").arg(Llista)),
              QStringList{QString()});

    // Stored again: still one row, with the new text.
    TColumnes d2(r);
    d2.TipusLlista = Llista;
    d2.OmplirGraella(primer);
    d2.Graella->setCheckBox(TColumnes::ColVisible, 2, false);
    d2.CheckSalvar->setChecked(true);
    d2.BotoAcceptarClick();
    EXPECT_EQ(d2.result(), QDialog::Accepted);
    EXPECT_EQ(desades(), QStringList{QStringLiteral("(%1,1,1,%4)(%2,0,2,%5)(%3,1,3,150)")
                                         .arg(ids[1], ids[2], ids[0])
                                         .arg(ample(1))
                                         .arg(ample(2))});

    // Removing it: checking the removal unchecks the store.
    TColumnes d3(r);
    d3.TipusLlista = Llista;
    d3.OmplirGraella(primer);
    d3.CheckSalvar->setChecked(true);
    d3.CheckEliminar->setChecked(true);
    EXPECT_FALSE(d3.CheckSalvar->isChecked());
    d3.BotoAcceptarClick();
    EXPECT_EQ(d3.result(), QDialog::Accepted);
    EXPECT_TRUE(desades().isEmpty());
}

TEST_P(ColumnesBd, AFailedWriteKeepsTheDialogWithAMessage) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    const QString text = TextColumnesArbre(*r->Arbre);
    ASSERT_EQ(DesarConfUsuari(Llista, QStringLiteral("Cols%"), QString(), QString(), text), TResultatCanvi::Desat);
    fallarEscriptura();
    TColumnes d(r);
    d.TipusLlista = Llista;
    d.OmplirGraella(text);
    d.Graella->setCheckBox(TColumnes::ColVisible, 1, false);
    d.CheckSalvar->setChecked(true);
    d.show();
    ui_.missatges.clear();
    d.BotoAcceptarClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(37900)});
    // The stored row is the one before.
    EXPECT_EQ(desades(), QStringList{text});
    // Nothing visible: refused before anything is written.
    ui_.missatges.clear();
    // The header's check box sets every row, both ways.
    d.Graella->setCheckBox(TColumnes::ColVisible, 0, true);
    for (int f = 1; f <= d.NombreFiles(); ++f) EXPECT_TRUE(d.Graella->checkBoxMarcat(TColumnes::ColVisible, f));
    d.Graella->setCheckBox(TColumnes::ColVisible, 0, false);
    for (int f = 1; f <= d.NombreFiles(); ++f) EXPECT_FALSE(d.Graella->checkBoxMarcat(TColumnes::ColVisible, f));
    d.BotoAcceptarClick();
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(28300)});
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_P(ColumnesBd, AColumnTableThatCannotBeReadKeepsTheColumnsLoaded) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    const TCol* abans = marc_.col.get();
    ASSERT_TRUE(abans);
    const int nombre = abans->count();
    exec({GetParam() == BD_SQLITE ? "ALTER TABLE col RENAME TO col_apart" : "RENAME TABLE col TO col_apart"});
    TColumnes d(r);
    d.TipusLlista = Llista;
    d.OmplirGraella(QStringLiteral("(1,1,1,100)"));
    d.BotoAcceptarClick();
    exec({GetParam() == BD_SQLITE ? "ALTER TABLE col_apart RENAME TO col" : "RENAME TABLE col_apart TO col"});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(marc_.col.get(), abans);
    EXPECT_EQ(marc_.col->count(), nombre);
    // Readable again: a fresh table of the same rows.
    TColumnes d2(r);
    d2.TipusLlista = Llista;
    d2.OmplirGraella(QStringLiteral("(1,1,1,100)"));
    d2.BotoAcceptarClick();
    EXPECT_EQ(marc_.col->count(), nombre);
}

TEST_P(ColumnesBd, TheDefaultLayoutListsOnlyColumnsBoundToAFieldDefinition) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    // Name and abbreviation bound to field definitions; the order to a missing
    // one; the class bound but marked the attribute combo; the rest unbound.
    exec({QStringLiteral("UPDATE col SET ColCmp = 0 WHERE ColFin = %1").arg(Llista),
          QStringLiteral("UPDATE col SET ColCmp = 1092 WHERE ColFin = %1 AND ColOrd = 1").arg(Llista),
          QStringLiteral("UPDATE col SET ColCmp = 1093 WHERE ColFin = %1 AND ColOrd = 3").arg(Llista),
          QStringLiteral("UPDATE col SET ColCmp = 999999 WHERE ColFin = %1 AND ColOrd = 2").arg(Llista),
          QStringLiteral("UPDATE col SET ColCmp = 1094, ColCmb = 1 WHERE ColFin = %1 AND ColOrd = 12").arg(Llista)});
    auto col = std::make_unique<TCol>();
    ASSERT_TRUE(CarregarCol(*marc_.connexio, *col));
    marc_.col = std::move(col);
    const QStringList esperades =
        files(QStringLiteral("SELECT ColId, ColAmp FROM col WHERE ColFin = %1 AND ColOrd IN (1, 3) ORDER BY ColOrd")
                  .arg(Llista));
    ASSERT_EQ(esperades.size(), 2);
    TColumnes d(r);
    d.TipusLlista = Llista;
    d.OmplirGraella(TextColumnesArbre(*r->Arbre));
    d.BotoDefecteClick();
    const QList<TEntradaColumna> e = LlegirTextColumnes(d.TextGraella());
    ASSERT_EQ(e.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QStringLiteral("%1|%2").arg(e[i].id).arg(e[i].ample), esperades[i]);
        EXPECT_EQ(e[i].visible, 1);
        EXPECT_EQ(e[i].ordre, i + 1);
    }
}

TEST_P(ColumnesBd, BotoAjustOpensTheChooserAndTheTreeTakesTheLayout) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    // The chooser comes up modal; the second row is hidden and the first moved last.
    auto* t = new QTimer;
    t->setInterval(5);
    bool vist = false;
    QObject::connect(t, &QTimer::timeout, [t, &vist] {
        auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
        if (!d) return;
        t->stop();
        t->deleteLater();
        vist = true;
        d->Graella->setCheckBox(TColumnes::ColVisible, 2, false);
        d->Graella->selectRow(1);
        d->BotoBaixarClick();
        d->BotoBaixarClick();
        d->BotoAcceptarClick();
    });
    t->start();
    const QList<TEntradaColumna> abans = LlegirTextColumnes(TextColumnesArbre(*r->Arbre));
    ASSERT_EQ(abans.size(), 12);
    r->BotoAjust->click();
    EXPECT_TRUE(vist);
    const QList<TEntradaColumna> despres = LlegirTextColumnes(r->Panel()->TextColumnes);
    ASSERT_EQ(despres.size(), 12);
    EXPECT_EQ(despres[0].id, abans[1].id);
    EXPECT_EQ(despres[0].visible, 0);
    EXPECT_EQ(despres[2].id, abans[0].id);
    // The tree shows it: the first column third, the second hidden.
    EXPECT_TRUE(r->Arbre->isColumnHidden(2));
    EXPECT_EQ(r->Arbre->header()->visualIndex(1), 3);
    EXPECT_EQ(LlegirTextColumnes(TextColumnesArbre(*r->Arbre))[2].id, abans[0].id);
    // Nothing was stored (neither box checked).
    EXPECT_TRUE(desades().isEmpty());
    // Cancelled: the tree as it was.
    const QString text = TextColumnesArbre(*r->Arbre);
    QTimer::singleShot(20, [] {
        if (auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget())) d->BotoCancelar->click();
    });
    EXPECT_FALSE(ConfigurarColumnes(Llista, r));
    EXPECT_EQ(TextColumnesArbre(*r->Arbre), text);
    // Only a list window opens it.
    QWidget altra;
    EXPECT_FALSE(ConfigurarColumnes(Llista, &altra));
}

// The chooser through BotoAjust, the first row's width edited as a user
// does (a double click, then keys, then Return): "+81" is 81 and shows whole
// while it is typed, never cut to read as another sign; a minus sign, in a
// range of widths from 1, is refused as a key. A lone "+" gives no width,
// nor does 0: each is refused with the words that say the widths it takes
// (1 to 400), and the cell keeps its width.
TEST_P(ColumnesBd, AWidthTypedWithItsPlusSignIsThatWidth) {
    TRegistre* r = obrirLlista();
    ASSERT_TRUE(r);
    const struct {
        const char* teclejat;  // UTF-8
        const char* mostrat;   // the editor's text once typed
        const char* ample;     // the cell's then
        bool refusat;
    } casos[] = {{"+81", "81", "81", false}, {"\u22125", "5", "5", false}, {"+", "", "5", true}, {"0", "0", "5", true}};
    QStringList mostrats, amples, dits;
    QString errors;
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
        if (!d) return;
        t->stop();
        t->deleteLater();
        TAdvStringGrid* g = d->Graella;
        for (const auto& c : casos) {
            const QModelIndex cella = g->model()->index(1, TColumnes::ColAmple);
            const QPoint punt = g->visualRect(cella).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punt);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punt);
            QApplication::processEvents();
            auto* editor = qobject_cast<QSpinBox*>(g->indexWidget(cella));
            if (!editor) {
                errors += QStringLiteral("no editor; ");
                break;
            }
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            for (const QChar ch : QString::fromUtf8(c.teclejat))
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                    ch == u'+' ? Qt::Key_Plus : Qt::Key_unknown, QString(ch), {});
            mostrats << editor->text();
            // The editor shows its whole text: as wide as its widest width needs.
            if (editor->width() < editor->sizeHint().width())
                errors += QStringLiteral("%1 wide for %2; ").arg(editor->width()).arg(editor->sizeHint().width());
            if (mostrats.size() == 1) DesarPantalla(d, QStringLiteral("columnes_ample_mes"));
            ui_.missatges.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            amples << g->cell(TColumnes::ColAmple, 1);
            dits << ui_.missatges.join(u'|');
            if (mostrats.size() == 4) DesarPantalla(d, QStringLiteral("columnes_ample_zero"));
        }
        d->BotoCancelar->click();
    });
    t->start();
    r->BotoAjust->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    QStringList esperats, amplesEsperats, ditsEsperats;
    const QString refus = TextLiteral(700580).arg(TColumnes::AmpleMinim).arg(TColumnes::AmpleMaxim);
    for (const auto& c : casos) {
        esperats << QLatin1String(c.mostrat);
        amplesEsperats << QLatin1String(c.ample);
        ditsEsperats << (c.refusat ? refus : QString());
    }
    EXPECT_FALSE(refus.contains(u'%'));
    EXPECT_EQ(mostrats, esperats);
    EXPECT_EQ(amples, amplesEsperats);
    EXPECT_EQ(dits, ditsEsperats);
}

// A layout stored from the chooser holds when the list opens again, on the
// query panels' lists and on a plain one: the column hidden stays hidden,
// and shown again it takes back its width.
class ColumnesDesadesBd : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPanellsRecerca();
        for (int m : {3002, 3028, 3034, 3106})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
    }
    void TearDown() override {
        tancarLlistes();
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"})
            TreureClassePanel(QLatin1String(c));
        ProvaLlistes::TearDown();
    }
    // The chooser through BotoAjust: the column's box set as given, the
    // layout stored when asked.
    static bool triar(TRegistre* r, int id, bool visible, bool desar) {
        bool vist = false;
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, &vist, id, visible, desar] {
            auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
            if (!d) return;
            t->stop();
            t->deleteLater();
            vist = true;
            for (int f = 1; f <= d->NombreFiles(); ++f)
                if (d->Graella->cell(TColumnes::ColId, f).toInt() == id) d->Graella->setCheckBox(TColumnes::ColVisible, f, visible);
            d->CheckSalvar->setChecked(desar);
            d->BotoAcceptarClick();
        });
        t->start();
        r->BotoAjust->click();
        return vist;
    }
};
MORV_PROVA_FITXA(ColumnesDesadesBd);

TEST_P(ColumnesDesadesBd, AStoredLayoutHoldsWhenTheListOpensAgain) {
    for (const int modul : {3028, 3002, 3034, 3106}) {
        TRegistre* r = obrirLlista(modul);
        ASSERT_TRUE(r && r->Panel()) << modul;
        r->resize(900, 500);
        r->show();
        QCoreApplication::processEvents();
        const int id = r->Arbre->Columna(2)->ColId;
        const int ample = r->Arbre->columnWidth(2);
        ASSERT_GT(id, 0) << modul;
        ASSERT_GT(ample, 1) << modul;
        ASSERT_TRUE(triar(r, id, false, true)) << modul;
        EXPECT_TRUE(r->Arbre->isColumnHidden(2)) << modul;
        tancarLlistes();

        r = obrirLlista(modul);
        ASSERT_TRUE(r) << modul;
        r->resize(900, 500);
        r->show();
        EXPECT_TRUE(r->Arbre->isColumnHidden(2)) << modul;
        DesarPantalla(r, QStringLiteral("columnes-desades-%1").arg(modul));
        ASSERT_TRUE(triar(r, id, true, false)) << modul;
        EXPECT_FALSE(r->Arbre->isColumnHidden(2)) << modul;
        EXPECT_EQ(r->Arbre->columnWidth(2), ample) << modul;
        tancarLlistes();
    }
}

}  // namespace
