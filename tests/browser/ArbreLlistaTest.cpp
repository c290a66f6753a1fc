// The record list tree: comparisons by column kind, sorting on several keys
// (at once and off the interface thread), the sibling chains of the
// hierarchy, a RegPare cycle, the model's rules, the chained link dates and
// the moves between the two trees of a pick.

#include "BaseControls.h"
#include "RevisorModel.h"

#include "browser/Arbre.h"
#include "browser/ArbreSel.h"
#include "browser/JerarquiaRegistres.h"
#include "data/RellotgeServidor.h"

#include <QApplication>
#include <QBuffer>
#include <QDateEdit>
#include <QTimeEdit>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TColumnaArbre columna(int tipus, const QString& titol, int ample = 120) {
    TColumnaArbre c;
    c.ColSor = tipus;
    c.Titol = titol;
    c.Ample = ample;
    return c;
}

TNouItem item(int id, const QStringList& textos, int pare = 0, int gran = 0) {
    TNouItem n;
    n.Id = id;
    n.Textos = textos;
    n.Bloc.RegPare = pare;
    n.Bloc.RegGran = gran;
    n.Linia = TObjectesLinia{id, 0};
    return n;
}

QList<int> ids(const TArbreLlista& a, TFila pare = nullptr) {
    QList<int> r;
    const std::vector<TFila>& v = pare ? pare->Fills : std::vector<TFila>{};
    if (pare) {
        for (TFila f : v) r << f->Id;
    } else {
        for (int i = 0; i < a.NombreArrel(); ++i) r << a.FilaArrel(i)->Id;
    }
    return r;
}

TEST(Comparacions, ByColumnKind) {
    struct Cas {
        int tipus;
        const char* a;
        const char* b;
        int esperat;
    } casos[] = {
        {3, "12/2024", "3/2025", -1},   // bases first
        {3, "3/2025", "12/2024", 1},
        {3, "7/2024", "12/2024", -1},  // same base: numbers
        {3, "7", "1/2024", -1},        // no "/": base 0
        {3, "x/2024", "0/2024", 0},    // not a number: 0
        {1, "b", "B", 0},              // case does not count
        {1, "a", "B", -1},
        {1, "\u00e0", "b", -1},        // locale order, not code order
        {2, "01/12/2024", "02/01/2025", -1},
        {2, "10:30", "9:45", 1},
        {2, "nonsense", "01/01/1900", -1},  // unreadable: 0
        {4, "10", "9", 1},
        {4, "abc", "0", 0},
        {5, "1.234,5", "999,9", 1},
        {0, "a", "b", 0},              // other kinds: a tie
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " kind " + std::to_string(c.tipus));
        EXPECT_EQ(TArbreLlista::CompararTextos(c.tipus, QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.esperat);
    }
}

// Rows sorted on a text column whose ties fall to a number column.
void omplirOrdre(TArbreLlista& a, int n) {
    a.PosarColumnes({columna(1, "Nom"), columna(4, "Num"), columna(3, "Codi")});
    QList<TNouItem> items;
    for (int i = 0; i < n; ++i) {
        const QString nom = QString(QChar('a' + (i * 7) % 5));
        items << item(i + 1, {i % 2 ? nom.toUpper() : nom, QString::number((i * 37) % 101), QString("%1/%2").arg(i % 13).arg(2020 + i % 4)});
    }
    a.AfegirItems(items);
}

TEST(ArbreLlista, SortsOnSeveralKeysAtOnceAndOffTheInterfaceThread) {
    // Small: at once. Keys: Nom first (its ties fall to Num), Num direction reused.
    TArbreLlista petit;
    omplirOrdre(petit, 40);
    petit.ClicCapcalera(2);  // Num ascending
    petit.ClicCapcalera(1);  // Nom ascending, then Num
    EXPECT_EQ(petit.ClausOrdre(), (QList<int>{1, 2}));
    ASSERT_FALSE(petit.Ordenant());
    for (int i = 1; i < petit.NombreArrel(); ++i) {
        const TFila a = petit.FilaArrel(i - 1), b = petit.FilaArrel(i);
        const int c = TArbreLlista::CompararTextos(1, petit.Text(a, 1), petit.Text(b, 1));
        ASSERT_LE(c, 0);
        if (c == 0) {
            EXPECT_LE(petit.Text(a, 2).toInt(), petit.Text(b, 2).toInt()) << i;
        }
    }
    // Row numbers follow the new order.
    EXPECT_EQ(petit.NumeroFila(petit.FilaArrel(0)), 1);
    EXPECT_EQ(petit.NumeroFila(petit.FilaArrel(39)), 40);

    // Big: the same order, applied in one step when the worker is done; a
    // second click before it ends starts it again.
    TArbreLlista gran;
    omplirOrdre(gran, 20000);
    TRevisorModel revisor(gran.model());
    QSignalSpy ordenat(&gran, &TArbreLlista::ordenat);
    gran.ClicCapcalera(2);
    gran.ClicCapcalera(1);
    EXPECT_TRUE(gran.Ordenant());
    ASSERT_TRUE(ordenat.wait(60000));
    EXPECT_FALSE(gran.Ordenant());
    TArbreLlista referencia;
    omplirOrdre(referencia, 20000);
    referencia.ClausOrdre() = {1, 2};
    referencia.OrdenarAra();
    for (int i = 0; i < gran.NombreArrel(); i += 97) {
        const TFila a = gran.FilaArrel(i), b = referencia.FilaArrel(i);
        ASSERT_EQ(gran.Text(a, 1).toLower() + gran.Text(a, 2), referencia.Text(b, 1).toLower() + referencia.Text(b, 2)) << i;
    }
    // Descending on the next click of the same section.
    gran.ClicCapcalera(1);
    ASSERT_TRUE(ordenat.wait(60000));
    EXPECT_EQ(gran.DireccioOrdre(), Qt::DescendingOrder);
    EXPECT_GE(TArbreLlista::CompararTextos(1, gran.Text(gran.FilaArrel(0), 1), gran.Text(gran.FilaArrel(1), 1)), 0);
    EXPECT_EQ(revisor.Faltes().toStdString(), "");
}

TEST(ArbreLlista, ABigSortFollowsChangesAndKeepsTheSelection) {
    TArbreLlista a;
    omplirOrdre(a, 20000);
    a.resize(400, 300);
    a.show();
    TRevisorModel revisor(a.model());
    a.PosarSeleccio({7, 19999});
    a.PosarFilaActual(a.TrobarId(7));
    QSignalSpy ordenat(&a, &TArbreLlista::ordenat);
    a.ClicCapcalera(3);  // Codi: number/base
    ASSERT_TRUE(a.Ordenant());
    // Rows change while the worker sorts: it stops, and the sort starts again.
    a.PosarText(a.TrobarId(7), 3, "1/1999");
    TNouItem nou = item(50000, {"z", "0", "0/1000"});
    a.AfegirItem(nou);
    ASSERT_TRUE(ordenat.wait(60000));
    EXPECT_FALSE(a.Ordenant());
    EXPECT_EQ(a.FilaArrel(0)->Id, 50000);  // base 1000 first
    EXPECT_EQ(a.FilaArrel(1)->Id, 7);      // base 1999 next
    for (int i = 2; i < a.NombreArrel(); i += 101)
        ASSERT_LE(TArbreLlista::CompararTextos(3, a.Text(a.FilaArrel(i - 1), 3), a.Text(a.FilaArrel(i), 3)), 0) << i;
    // The selection and the current row followed their rows.
    QList<int> sel;
    for (TFila f : a.Seleccionats()) sel << f->Id;
    std::sort(sel.begin(), sel.end());
    EXPECT_EQ(sel, (QList<int>{7, 19999}));
    EXPECT_EQ(a.IdSeleccionat(), 7);
    EXPECT_EQ(a.model()->data(a.model()->indexDe(a.TrobarId(7), 3)).toString(), "1/1999");
    EXPECT_EQ(a.NumeroFila(a.TrobarId(7)), 2);
    EXPECT_EQ(revisor.Faltes().toStdString(), "");
}

TEST(ArbreLlista, TheAttributeComboEditsOnlyWhenAllowed) {
    TArbreLlista a;
    TColumnaArbre combo = columna(1, "Rol");
    combo.ColCmb = 1;
    a.PosarColumnes({columna(1, "Nom"), combo});
    a.PosarItemsCombo({{"Titular", 1}, {"Suplent", 2}});
    TNouItem n = item(1, {"Ana", "1"});
    n.Bloc.Atribut = 1;
    TFila f = a.AfegirItem(n);
    EXPECT_EQ(a.SeccioCombo(), 2);
    const QModelIndex i = a.model()->indexDe(f, 2);
    EXPECT_EQ(a.model()->data(i).toString(), "Titular");
    int canvis = 0;
    a.alAtributCanviat = [&canvis](TFila) { ++canvis; };
    // A list not made in an edit mode does not edit.
    EXPECT_FALSE(a.model()->flags(i) & Qt::ItemIsEditable);
    EXPECT_FALSE(a.model()->setData(i, 2));
    a.PosarComboEditable(true);
    EXPECT_TRUE(a.model()->flags(i) & Qt::ItemIsEditable);
    EXPECT_TRUE(a.model()->setData(i, 2));
    EXPECT_EQ(f->Bloc.Atribut, 2);
    EXPECT_EQ(a.Text(f, 2), "2");
    EXPECT_EQ(a.model()->data(i).toString(), "Suplent");
    EXPECT_EQ(canvis, 1);
}

TEST(ArbreLlista, KeepsTheItemModelRules) {
    TArbreLlista a;
    TRevisorModel revisor(a.model());
    a.PosarColumnes({columna(1, "Nom"), columna(4, "Num")});
    const QList<TFila> f = a.AfegirItems({item(1, {"u", "3"}), item(2, {"dos", "1"}), item(3, {"tres", "2"})});
    a.BeginUpdate();
    TNouItem fill = item(4, {"quatre", "4"});
    fill.Pare = f[0];
    TFila quatre = a.AfegirItem(fill);
    TNouItem net = item(5, {"cinc", "5"});
    net.Pare = quatre;
    a.AfegirItem(net);
    a.EndUpdate();
    EXPECT_EQ(a.NombreFiles(), 5);
    EXPECT_EQ(a.TrobarId(5)->Pare, quatre);
    a.PosarText(f[1], 1, "DOS");
    EXPECT_EQ(a.model()->data(a.model()->indexDe(f[1], 1)).toString(), "DOS");
    a.MoureFila(f[2], f[0], quatre);
    EXPECT_EQ(ids(a, f[0]), (QList<int>{3, 4}));
    a.ClausOrdre() = {2};
    a.OrdenarAra();
    EXPECT_EQ(ids(a), (QList<int>{2, 1}));
    a.PosarSeleccio({3, 2});
    EXPECT_EQ(a.NombreSeleccionats(), 2);
    EXPECT_EQ(a.Seleccionats().first()->Id, 2);  // tree order
    EXPECT_EQ(a.TreureId(4), 1);
    EXPECT_EQ(a.NombreFiles(), 3);  // with its child
    a.ConstruirJerarquia("Arrel");
    a.DesferJerarquia();
    a.Buidar();
    EXPECT_EQ(a.NombreFiles(), 0);
    EXPECT_EQ(revisor.Faltes().toStdString(), "");
}

TEST(ArbreLlista, FillsInSlicesUntilStopped) {
    TArbreLlista a;
    a.PosarColumnes({columna(1, "Nom")});
    int n = 0;
    QSignalSpy acabat(&a, &TArbreLlista::omplertAcabat);
    a.OmplirPerTrams([&n](QList<TNouItem>& tram) {
        for (int i = 0; i < 100; ++i) tram << item(++n, {QString::number(n)});
        return n < 1000;
    });
    EXPECT_EQ(a.NombreFiles(), 100);  // the first slice at once, the rest as events flow
    ASSERT_TRUE(acabat.wait(10000));
    EXPECT_EQ(a.NombreFiles(), 1000);
    // A stop (a new search) ends a running fill.
    a.OmplirPerTrams([&n](QList<TNouItem>& tram) {
        tram << item(++n, {"x"});
        return true;
    });
    QCoreApplication::processEvents();
    a.Buidar();
    const int fins = n;
    QCoreApplication::processEvents();
    EXPECT_EQ(n, fins);
    EXPECT_FALSE(a.Omplint());
}

TEST(OrdenarGermans, FollowsTheElderSiblingChain) {
    struct Cas {
        const char* nom;
        QList<QPair<int, int>> fills;  // (id, elder sibling) in the rows' order
        QList<int> esperat;
    } casos[] = {
        {"reversed", {{3, 2}, {2, 1}, {1, 0}}, {1, 2, 3}},
        {"outsiders stay after", {{9, 77}, {2, 1}, {1, 0}, {8, 55}}, {1, 2, 9, 8}},
        {"last head wins", {{1, 0}, {2, 0}, {3, 2}}, {2, 3, 1}},
        {"a loop is followed once", {{1, 0}, {2, 1}, {3, 2}, {1, 3}}, {1, 2, 3, 1}},
        {"no head", {{5, 4}, {4, 5}}, {5, 4}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        TArbreLlista a;
        a.PosarColumnes({columna(1, "Nom")});
        TFila pare = a.AfegirItem(item(100, {"pare"}));
        for (const auto& [id, gran] : c.fills) {
            TNouItem n = item(id, {QString::number(id)}, 100, gran);
            n.Pare = pare;
            a.AfegirItem(n);
        }
        a.OrdenarGermans(pare);
        EXPECT_EQ(ids(a, pare), c.esperat);
    }
}

TEST(ArbreLlista, HierarchyHangsACycleUnderTheRootReportedOnce) {
    InformesProva informes;
    TArbreLlista a;
    a.PosarColumnes({columna(1, "Nom")});
    // 10 and 11 name each other as parent; 12 hangs from 10; 13 from nobody.
    a.AfegirItems({item(10, {"deu"}, 11), item(11, {"onze"}, 10), item(12, {"dotze"}, 10, 0), item(13, {"tretze"})});
    a.ConstruirJerarquia("Grups");
    ASSERT_EQ(a.NombreArrel(), 1);
    TFila arrel = a.FilaArrel(0);
    EXPECT_EQ(arrel->Id, 0);
    EXPECT_EQ(a.Text(arrel, 1), "Grups");
    QList<int> sota = ids(a, arrel);
    std::sort(sota.begin(), sota.end());
    EXPECT_EQ(sota, (QList<int>{10, 11, 13}));
    EXPECT_EQ(a.TrobarId(12)->Pare, a.TrobarId(10));
    EXPECT_EQ(informes.linies.size(), 1) << informes.linies.join('\n').toStdString();
    // Numbers in tree order, through the levels.
    a.NumerarFiles();
    EXPECT_EQ(a.NumeroFila(arrel), 1);
    TFila deu = a.TrobarId(10);
    EXPECT_EQ(a.NumeroFila(a.TrobarId(12)), a.NumeroFila(deu) + 1);
    a.DesferJerarquia();
    EXPECT_EQ(a.NombreArrel(), 4);
    EXPECT_FALSE(a.TrobarId(0));
}

// A nested row of the hierarchy view, its row numbers hidden as they start:
// pressed and moved, it is dragged (the drag itself is only noted here).
TEST(ArbreLlista, ANestedRowOfTheHierarchyIsDragged) {
    struct Arbre : TArbreLlista {
        int arrossegaments = 0;
        void startDrag(Qt::DropActions) override { ++arrossegaments; }
    } a;
    a.PosarColumnes({columna(1, "Nom")});
    a.AfegirItems({item(10, {"deu"}), item(11, {"onze"}, 10), item(12, {"dotze"})});
    a.ConstruirJerarquia("Grups");
    a.potArrossegar = [] { return true; };
    a.resize(300, 200);
    a.show();
    ASSERT_TRUE(a.isColumnHidden(0));
    const TFila onze = a.TrobarId(11);
    ASSERT_TRUE(onze && onze->Pare && onze->Pare->Id == 10);
    const QPoint p = a.visualRect(a.model()->indexDe(onze, 1)).center();
    QTest::mouseClick(a.viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(a.NombreSeleccionats(), 1);
    QTest::mousePress(a.viewport(), Qt::LeftButton, {}, p);
    const QPoint q = p + QPoint(0, 30);
    QMouseEvent moviment(QEvent::MouseMove, q, a.viewport()->mapToGlobal(q), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(a.viewport(), &moviment);
    QApplication::sendEvent(a.viewport(), &moviment);
    QTest::mouseRelease(a.viewport(), Qt::LeftButton, {}, q);
    EXPECT_EQ(a.arrossegaments, 1);
}

TEST(EncadenarDates, EachEndIsTheDayBeforeTheNextStart) {
    QList<TFilaDates> f{{"A", "01/03/2026", "", 1, 0}, {"A", "20/03/2026", "", 1, 1}, {"A", "10/03/2026", "x", 1, 2}};
    EncadenarDates(f, false);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].Inici, "20/03/2026");
    EXPECT_EQ(f[0].Fi, "");
    EXPECT_EQ(f[1].Fi, "19/03/2026");
    EXPECT_EQ(f[2].Fi, "09/03/2026");
    // Per record (5210/5212 in 5206): by name, and only within one record;
    // an unreadable start is skipped.
    QList<TFilaDates> g{{"B", "05/01/2026", "", 2, 0}, {"A", "01/01/2026", "", 1, 1}, {"A", "07/01/2026", "", 1, 2},
                        {"B", "??", "keep", 2, 3}};
    EncadenarDates(g, true);
    QStringList r;
    for (const TFilaDates& d : g) r << d.Nom + ' ' + d.Inici + ' ' + d.Fi;
    EXPECT_EQ(r, (QStringList{"A 07/01/2026 ", "A 01/01/2026 06/01/2026", "B 05/01/2026 ", "B ?? keep"}));
}

class ArbreSelTest : public ProvaControls {};

TEST_P(ArbreSelTest, ASingleChoiceSendsTheFirstBackAndAGridRowOfTodayRefuses) {
    QWidget finestra;
    auto* capa = new QVBoxLayout(&finestra);
    auto* arbre = new TArbreLlista;
    arbre->setObjectName("Arbre");
    auto* arbreSel = new TArbreLlista;
    arbreSel->setObjectName("ArbreSel");
    arbreSel->PosarModeSeleccio(true);
    auto* graella = new TGraellaSel;
    auto* afegir = new QPushButton("BotoAfegir");
    for (QWidget* w : {static_cast<QWidget*>(arbre), static_cast<QWidget*>(arbreSel), static_cast<QWidget*>(graella),
                       static_cast<QWidget*>(afegir)})
        capa->addWidget(w);
    for (TArbreLlista* a : {arbre, arbreSel}) a->PosarColumnes({columna(1, "Nom", 200), columna(4, "Num", 60)});
    arbre->AfegirItems({item(1, {"Ana", "1"}), item(2, {"Bernat", "2"}), item(3, {"Carla", "3"})});
    finestra.resize(420, 560);
    finestra.show();

    TSeleccioArbres sel(arbre, arbreSel, graella);
    sel.LimitEleccio = 1;
    sel.BotoAfegir = afegir;
    arbre->PosarSeleccio({1});
    EXPECT_TRUE(sel.Afegir());
    arbre->PosarSeleccio({2});
    EXPECT_TRUE(sel.Afegir());
    EXPECT_EQ(sel.IdsSeleccionats(), QList<int>{2});
    EXPECT_TRUE(arbre->TrobarId(1));  // back in the available tree
    EXPECT_FALSE(arbre->TrobarId(2));
    DesarPantalla(&finestra, "ArbreSel");

    // Date kind 1: a second record starting today is refused with a warning,
    // and stays available.
    sel.TipusData = 1;
    sel.LimitEleccio = 0;
    graella->Preparar(1);
    int avisos = 0;
    sel.AvisarRebuig = [&avisos] { ++avisos; };
    arbre->PosarSeleccio({3});
    EXPECT_TRUE(sel.Afegir());
    ASSERT_TRUE(graella->Vincle(1));
    EXPECT_EQ(graella->Vincle(1)->Desti, 3);
    EXPECT_EQ(graella->cell(1, 1), aQDate(DataHoraActual()).toString("dd/MM/yyyy"));
    arbre->PosarSeleccio({1});
    EXPECT_FALSE(sel.Afegir());
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(arbre->TrobarId(1));
    EXPECT_EQ(graella->rowCount(), 2);
    EXPECT_TRUE(graella->PotEditar(1, 1));
    EXPECT_FALSE(graella->PotEditar(2, 1));  // the end column of date kind 1
    {
        QStyleOptionViewItem o;
        std::unique_ptr<QWidget> e(graella->itemDelegate()->createEditor(graella->viewport(), o, graella->model()->index(1, 1)));
        auto* data = qobject_cast<QDateEdit*>(e.get());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->displayFormat(), "dd/MM/yyyy");
        EXPECT_FALSE(graella->itemDelegate()->createEditor(graella->viewport(), o, graella->model()->index(1, 2)));
    }
    // Read back: the start of the grid's date, no end on the newest.
    const QList<TVincleSel> v = sel.RecollirVincles();
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(aQDate(v[0].Inici), aQDate(DataHoraActual()));
    EXPECT_EQ(v[0].Fi, 0);
    DesarPantalla(&finestra, "GraellaSel");
}

MORV_PROVA_CONTROLS(ArbreSelTest);

TEST(SeleccioArbres, HierarchyModesOfThePick) {
    struct Cas {
        int mode;
        int fila;          // the row picked
        QList<int> triats; // ArbreSel afterwards
        bool esQueda;      // the row stays available
    } casos[] = {
        {0, 20, {}, true},     // mode 0: a row with children cannot be picked
        {0, 21, {21}, false},  // a leaf can
        {1, 20, {20}, true},   // mode 1: the branch is picked, the row stays
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.mode * 100 + c.fila);
        TArbreLlista arbre, arbreSel;
        for (TArbreLlista* a : {&arbre, &arbreSel}) a->PosarColumnes({columna(1, "Nom")});
        arbre.AfegirItems({item(20, {"pare"}), item(21, {"fill"}, 20), item(22, {"altre"})});
        arbre.ConstruirJerarquia("Grups");
        TSeleccioArbres sel(&arbre, &arbreSel, nullptr);
        sel.ModeJerarquia = c.mode;
        arbre.PosarSeleccio({c.fila});
        sel.Afegir();
        EXPECT_EQ(sel.IdsSeleccionats(), c.triats);
        EXPECT_EQ(arbre.TrobarId(c.fila) != nullptr, c.esQueda);
    }
}

TEST(IconaDeBlob, ABadOrHugeImageGivesTheEmptyIcon) {
    QImage petita(16, 16, QImage::Format_ARGB32);
    petita.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    petita.save(&b, "PNG");
    EXPECT_FALSE(IconaDeBlob(png).isNull());
    EXPECT_TRUE(IconaDeBlob(QByteArray("x")).isNull());
    EXPECT_TRUE(IconaDeBlob(QByteArray(200, 'z')).isNull());
    // A header that claims a huge picture is not decoded.
    QByteArray enorme = png;
    // IHDR width and height at bytes 16..23: 60000 x 60000.
    const unsigned char mida[8] = {0x00, 0x00, 0xEA, 0x60, 0x00, 0x00, 0xEA, 0x60};
    for (int i = 0; i < 8; ++i) enorme[16 + i] = char(mida[i]);
    EXPECT_TRUE(IconaDeBlob(enorme).isNull());
}

}  // namespace
