// The order chooser: filling by columns, ticks, moves, width and double
// clicks.

#include "records/SeleccioOrdre.h"

#include "../controls/BaseControls.h"
#include "controls/Graella.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds a chooser with three rows and two named columns. Columns are named before they are
// filled, because a column number beyond the named ones is refused. The ids cover a positive
// number, zero and a negative one, which the double-click test tells apart.
std::unique_ptr<TSeleccioOrdre> omplert(bool marcaB = true) {
    auto w = std::make_unique<TSeleccioOrdre>();
    w->SetMarcaB(marcaB);
    w->SetCaption("Ordre");
    w->SetTitol("Registres relacionats");
    w->SetColumnes({"Nom", "Codi"});
    EXPECT_TRUE(w->OmplirColumna(1, {"Anna", "Biel", "Carla"}, 0));
    EXPECT_TRUE(w->OmplirColumna(2, {"A", "B", "C"}, 60));
    EXPECT_TRUE(w->AssignarIds({11, 0, -3}));
    return w;
}

// Reads from row 1 because row 0 is the heading. Note that cell() takes the column before the row.
QStringList columna(const TSeleccioOrdre& w, int c) {
    QStringList r;
    for (int f = 1; f < w.Graella()->rowCount(); ++f) r << w.Graella()->cell(c, f);
    return r;
}

TEST(SeleccioOrdre, FillsByColumnsAndRefusesWrongLengths) {
    auto w = omplert();
    // With three rows in place, a list of two is refused as a whole and the cells keep their text.
    EXPECT_FALSE(w->OmplirColumna(2, {"x", "y"}, 0));
    EXPECT_EQ(columna(*w, 2), (QStringList{"A", "B", "C"}));
    // Column 0 holds the ticks and column 3 lies beyond the two named ones, so both are refused
    // despite the right length.
    EXPECT_FALSE(w->OmplirColumna(0, {"x", "y", "z"}, 0));
    EXPECT_FALSE(w->OmplirColumna(3, {"x", "y", "z"}, 0));
    EXPECT_FALSE(w->AssignarIds({1, 2}));
    TSeleccioOrdre buit;
    buit.SetColumnes({"Nom"});
    // With no filled rows even an empty id list is refused, although its length would match.
    EXPECT_FALSE(buit.AssignarIds({}));
    EXPECT_EQ(w->IdFila(1), 11);
}

TEST(SeleccioOrdre, OneTickMovesItsRow) {
    auto w = omplert();
    w->Graella()->setCheckBox(0, 1, true);
    w->Graella()->setCheckBox(0, 3, true);
    // Ticking row 3 has cleared row 1, so the buttons have a single row to move.
    EXPECT_FALSE(w->Graella()->checkBoxMarcat(0, 1));
    w->BotoPujarClick(false);  // Carla is last: nothing moves
    EXPECT_EQ(columna(*w, 1), (QStringList{"Anna", "Biel", "Carla"}));
    // True moves the ticked row up and false moves it down.
    w->BotoPujarClick(true);
    EXPECT_EQ(columna(*w, 1), (QStringList{"Anna", "Carla", "Biel"}));
    // The id travels with its row: Carla's -3 is now in row 2. The tick travels too, since the
    // next click moves Carla again without a new tick.
    EXPECT_EQ(w->IdFila(2), -3);
    w->BotoPujarClick(true);
    w->BotoPujarClick(true);  // first row: stays
    EXPECT_EQ(columna(*w, 1), (QStringList{"Carla", "Anna", "Biel"}));
    w->show();
    w->Redimensionar();
    DesarPantalla(w.get(), "SeleccioOrdre");
}

TEST(SeleccioOrdre, WithoutTheTickColumnTheWindowIsNarrower) {
    auto amb = omplert(true);
    auto sense = omplert(false);
    amb->show();
    sense->show();
    amb->Redimensionar();
    sense->Redimensionar();
    // Both windows hold the same rows and are shown and resized alike, so the difference comes
    // from the tick column, hidden in the second.
    EXPECT_EQ(amb->width() - sense->width(), 20);
    EXPECT_TRUE(sense->Graella()->isColumnHidden(0));
    EXPECT_EQ(amb->Graella()->columnWidth(2), 60);
    amb->MostrarCancelar(true);
    EXPECT_FALSE(amb->findChild<QToolButton*>("BotoCancelar")->isHidden());
}

TEST(SeleccioOrdre, DoubleClickOpensOnlyRealRecordsWithFlagC) {
    auto w = omplert();
    QList<int> oberts;
    w->obrirRegistre = [&](int r, int) { oberts << r; };
    w->GraellaDblClick(1);
    EXPECT_TRUE(oberts.isEmpty());
    w->SetMarcaC(true);
    w->GraellaDblClick(1);
    w->GraellaDblClick(2);
    w->GraellaDblClick(3);
    // Rows 2 and 3 carry the ids 0 and -3, which open nothing. Row 1 opened once, as its first
    // double click came before the flag was set.
    EXPECT_EQ(oberts, QList<int>{11});
}

}  // namespace
