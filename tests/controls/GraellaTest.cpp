// Grid column widths and sorting with hidden columns, on the kit grid and on
// a model grid; check boxes in the fixed columns.
#include "BaseControls.h"

#include "controls/AuxGraella.h"
#include "controls/Graella.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace {

TEST(Graella, AmpladesDinsElsLimits) {
    TAdvStringGrid g;
    g.setColumnCount(4);
    g.setRowCount(3);
    g.setCell(0, 1, "i");                         // needs little
    g.setCell(1, 1, QString(80, QChar('W')));     // needs far more than 200
    g.setCell(2, 1, "i");
    g.setCell(3, 1, QString(80, QChar('W')));
    g.setColumnWidth(0, 30);   // narrower than the minimum
    g.setColumnWidth(1, 100);  // to be cut at the maximum
    g.setColumnWidth(2, 90);   // wider before: kept without shrinking
    g.setColumnWidth(3, 400);  // wider than the maximum before: kept
    AjustarAmpladesColumnes(&g, 40, 200, false);
    EXPECT_EQ(g.columnWidth(0), 40);
    EXPECT_EQ(g.columnWidth(1), 200);
    EXPECT_EQ(g.columnWidth(2), 90);
    EXPECT_EQ(g.columnWidth(3), 400);
    // May shrink, no maximum.
    AjustarAmpladesColumnes(&g, 40, 0, true);
    EXPECT_EQ(g.columnWidth(2), 40);
    EXPECT_GT(g.columnWidth(3), 200);
}

TEST(Graella, OrdenarMantenintOcultes) {
    TAdvStringGrid g;
    g.setColumnCount(8);
    g.setRowCount(5);
    g.setCell(1, 0, "Número");
    const int numeros[] = {30, 4, 100, 12};
    for (int f = 1; f <= 4; ++f) {
        g.setCell(0, f, QString("fila %1").arg(f));
        g.setCell(1, f, QString::number(numeros[f - 1]));
        g.setCell(6, f, QString("o%1").arg(f));
        g.setObjecte(0, f, f);
        g.afegirCheckBox(7, f, f == 2);
    }
    g.setColorCella(1, 3, Qt::yellow);
    g.mergeCells(2, 0, 2, 1);
    g.amagarColumna(6);
    g.amagarColumna(7);
    g.setFormatOrdre(1, TAdvStringGrid::FormatOrdre::Numeric);
    OrdenarMantenintOcultes(&g, 1);
    EXPECT_TRUE(g.columnaAmagada(6) && g.columnaAmagada(7));
    QStringList ordre;
    for (int f = 1; f <= 4; ++f) ordre << g.cell(1, f);
    EXPECT_EQ(ordre, (QStringList{"4", "12", "30", "100"}));
    // Whole rows move: hidden cells, objects, check boxes and colours too.
    EXPECT_EQ(g.cell(6, 1), "o2");
    EXPECT_EQ(g.objecte(0, 1).toInt(), 2);
    EXPECT_TRUE(g.checkBoxMarcat(7, 1));
    EXPECT_EQ(g.colorCella(1, 4), QColor(Qt::yellow));
    EXPECT_EQ(g.cell(1, 0), "Número");  // the fixed row stays
    g.setDireccioOrdre(1, Qt::DescendingOrder);
    OrdenarMantenintOcultes(&g, 1);
    EXPECT_EQ(g.cell(1, 1), "100");
    g.mostrarColumna(7);
    AjustarAmpladesColumnes(&g, 30, 160, true);
    g.resize(520, 180);
    DesarPantalla(&g, "graella_ordenada");
}

TEST(Graella, VistaDeModel) {
    QStandardItemModel m(3, 2);
    m.setItem(0, 0, new QStandardItem(QString(60, QChar('M'))));
    QTableView v;
    v.setModel(&m);
    v.setColumnWidth(1, 77);
    AjustarAmpladesColumnes(&v, 20, 150, true);
    EXPECT_EQ(v.columnWidth(0), 150);
    EXPECT_GE(v.columnWidth(1), 20);
    EXPECT_LT(v.columnWidth(1), 77);  // may shrink
}

// A check box in a fixed column, as the roster's assignment tab puts beside
// each target: rows and columns added after it leave it one that a click
// ticks and a second click clears.
TEST(Graella, CheckBoxDeColumnaFixaDespresDAfegirFiles) {
    TAdvStringGrid g;
    g.setRowCount(2);
    g.setColumnCount(3);
    g.setFixedRows(1);
    g.setFixedCols(2);
    g.afegirCheckBox(0, 1, false);
    g.setCell(1, 1, "ATORRES");
    g.setRowCount(3);  // a second target
    g.afegirCheckBox(0, 2, false);
    g.setCell(1, 2, "CMUNOZ");
    g.setColumnCount(5);  // more days
    g.resize(320, 140);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto clicar = [&g](int fila) {
        QStyleOptionViewItem opcio;
        opcio.initFrom(g.viewport());
        opcio.rect = g.visualItemRect(g.item(fila, 0));
        opcio.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect caixa = g.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcio, &g);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, caixa.center());
    };
    for (int fila : {1, 2}) {
        clicar(fila);
        EXPECT_TRUE(g.checkBoxMarcat(0, fila)) << fila;
    }
    DesarPantalla(&g, "graella_checkbox_columna_fixa");
    clicar(1);
    EXPECT_FALSE(g.checkBoxMarcat(0, 1));
    EXPECT_TRUE(g.checkBoxMarcat(0, 2));
}

}  // namespace
