// The grid's pure parts: cell sizes per fit mode and the row keys of an agent.
#include "views/DimensionsGraella.h"
#include "views/ModelGraella.h"

#include <gtest/gtest.h>

struct CasDimensions {
    const char* nom;
    int mode, ample, alt, fixes, files;  // grid size, fixed width, rows (header 63, 10 days)
    TDimensionsGraella esperat;
};

TEST(DimensionsGraella, FitModes) {
    // 10 days, fixed columns 200 px, header 63 px.
    const CasDimensions casos[] = {
        // Room 1000-21-200-280 = 499 -> 28+49 = 77, remainder 9; height 700-21-63-240 = 376 -> 24+37 = 61,
        // remainder 6. Both: 28/24*61 = 71 < 77 -> width 71, no width remainder.
        {"both, height limits", 0, 1000, 700, 200, 10, {71, 61, 0, 6, true}},
        // Wide and short: width 77, height 24 -> 28 < 77 -> 28 x 24.
        {"both, short", 0, 1000, 200, 200, 10, {28, 24, 0, 0, true}},
        // Huge room: capped at 112 x 96, no remainders.
        {"both, capped", 0, 5000, 5000, 200, 10, {112, 96, 0, 0, true}},
        // Width: 77 + remainder 9, height 77*24/28 = 66.
        {"width", 1, 1000, 700, 200, 10, {77, 66, 9, 0, true}},
        // Height: 61 + remainder 6, width 61*28/24 = 71.
        {"height", 2, 1000, 700, 200, 10, {71, 61, 0, 6, true}},
        {"fixed", 3, 1000, 700, 200, 10, {28, 24, 0, 0, true}},
        // No room at all: the base size.
        {"no room", 1, 100, 100, 200, 10, {28, 24, 0, 0, true}},
    };
    for (const CasDimensions& c : casos) {
        SCOPED_TRACE(c.nom);
        const TDimensionsGraella d = CalcularDimensions(c.mode, c.ample, c.alt, c.fixes, 63, 10, c.files);
        EXPECT_EQ(d.ample, c.esperat.ample);
        EXPECT_EQ(d.alt, c.esperat.alt);
        EXPECT_EQ(d.restaAmple, c.esperat.restaAmple);
        EXPECT_EQ(d.restaAlt, c.esperat.restaAlt);
        // The aspect holds in mode 0 and the caps always.
        EXPECT_LE(d.ample, 112);
        EXPECT_LE(d.alt, 96);
        if (c.mode == 0) EXPECT_EQ(d.ample, d.alt * 28 / 24 < d.ample ? d.alt * 28 / 24 : d.ample);
    }
    EXPECT_FALSE(CalcularDimensions(0, 1000, 700, 200, 63, 0, 10).valides);
    EXPECT_FALSE(CalcularDimensions(0, 1000, 700, 200, 63, 10, 0).valides);
}

TEST(ModelGraella, ClausFila) {
    const int B = ClauBuida;
    const std::vector<TClauEfe> claus{{7, 10, 20}, {7, 10, 21}, {7, 11, 20}, {7, B, B}};
    struct Cas {
        const char* nom;
        TCriterisFiles criteris;
        QList<TClauEfe> esperat;
    };
    TCriterisFiles grupFiltrat;
    grupFiltrat.filtreGrups = true;
    grupFiltrat.grups = {10};
    TCriterisFiles ambdues;
    ambdues.columnaGrup = ambdues.columnaCarrec = true;
    TCriterisFiles carrec;
    carrec.columnaCarrec = true;
    TCriterisFiles grup;
    grup.columnaGrup = true;
    const Cas casos[] = {
        // Neither column nor filter: one row with no group and no position.
        {"plain", {}, {{7, 0, 0}}},
        {"both columns", ambdues, {{7, 10, 20}, {7, 10, 21}, {7, 11, 20}, {7, B, B}}},
        {"position column", carrec, {{7, 0, 20}, {7, 0, 21}, {7, 0, B}}},
        {"group column", grup, {{7, 10, 0}, {7, 11, 0}, {7, B, 0}}},
        // The group filter keeps group 10 and names it.
        {"group filter", grupFiltrat, {{7, 10, 0}}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ClausFila(7, claus, c.criteris), c.esperat);
    }
}
