/*
 * Checks a selection of grid cells that is stored, for each row id, as periods of consecutive
 * days. Days are added singly or as runs, and periods that touch are joined as they are added, so
 * the order of adding does not affect the periods. The selection is read back as row ids, as
 * distinct days over the rows, or as the periods of one row.
 */
#include "roster/QuaSeleccio.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The expected days are the union over the rows, ascending and without repeats; unica holds only
// for one row with one day.
struct CasSeleccio {
    const char* nom;
    QList<std::pair<int, int>> cella;  // row, day
    int files;
    QList<int> dies;
    bool unica;
};

TEST(QuaSel, SelectedCellsAsPeriodsPerRow) {
    const CasSeleccio casos[] = {
        {"three days one by one", {{7, 101}, {7, 102}, {7, 103}}, 1, {101, 102, 103}, false},
        {"one cell", {{7, 101}}, 1, {101}, true},
        {"one cell twice", {{7, 101}, {7, 101}}, 1, {101}, true},
        {"one day, two rows", {{7, 101}, {8, 101}}, 2, {101}, false},
        {"rows sharing a day", {{8, 103}, {7, 101}, {8, 101}}, 2, {101, 103}, false},
    };
    for (const CasSeleccio& c : casos) {
        TQuaSel s(1);
        // The half day checks that the time is dropped: 101.5 selects day 101.
        for (const auto& [fila, dia] : c.cella) s.AfegirDia(fila, dia + 0.5);
        EXPECT_EQ(s.NumAgents(), c.files) << c.nom;
        EXPECT_EQ(s.Dies(), c.dies) << c.nom;
        EXPECT_EQ(s.EsCellaUnica(), c.unica) << c.nom;
    }
    TQuaSel s(1);
    for (int dia : {105, 101, 103, 102}) s.AfegirDia(7, dia);
    s.AfegirDia(0, 101);
    s.AfegirDia(3, 110);
    EXPECT_EQ(s.Agents(), (QList<int>{7, 3}));  // selection order, id 0 skipped
    const TPeriodes* p = s.PeriodesAgent(7);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count(), 2);  // 102 joins 101 and 103
    EXPECT_EQ(p->at(0).inici, 101);
    EXPECT_EQ(p->at(0).fi, 103);
    EXPECT_EQ(p->at(1).inici, 105);
    EXPECT_TRUE(s.EsSeleccionat(7, 102.75));
    EXPECT_FALSE(s.EsSeleccionat(7, 104));
    EXPECT_FALSE(s.EsSeleccionat(9, 102));
    // A row without selected days gives a null pointer, not an empty list, so callers must test
    // it.
    EXPECT_EQ(s.PeriodesAgent(9), nullptr);

    TQuaSel copia(0);
    // The target starts with another type and a row of its own, to show that copying replaces both
    // instead of merging.
    copia.AfegirDia(50, 1);
    copia.Copiar(s);
    EXPECT_EQ(copia.Tipus(), 1);
    EXPECT_EQ(copia.Agents(), s.Agents());
    EXPECT_EQ(copia.Dies(), s.Dies());
    s.Buidar();
    EXPECT_EQ(s.NumAgents(), 0);
    // Emptying the source leaves the copy's two periods in place, so the copy does not share them.
    EXPECT_EQ(copia.PeriodesAgent(7)->count(), 2);
}

TEST(QuaSel, RunsOfDaysAtOnce) {
    TQuaSel sel;
    sel.AfegirPeriode(5, 100, 102);
    sel.AfegirPeriode(5, 106, 107);
    sel.AfegirPeriode(8, 100, 100);
    // A run that bridges two periods joins them; one inside changes nothing.
    sel.AfegirPeriode(5, 103, 105);
    sel.AfegirPeriode(5, 101, 101);
    ASSERT_EQ(sel.NumAgents(), 2);
    // 103 to 105 touches the end of 100 to 102 and the start of 106 to 107, which leaves one
    // period, 100 to 107.
    ASSERT_EQ(sel.PeriodesAgent(5)->count(), 1);
    EXPECT_EQ(sel.PeriodesAgent(5)->at(0).inici, 100);
    EXPECT_EQ(sel.PeriodesAgent(5)->at(0).fi, 107);
    EXPECT_TRUE(sel.EsSeleccionat(8, 100));
    EXPECT_FALSE(sel.EsSeleccionat(8, 101));
    // An empty run adds nothing.
    sel.AfegirPeriode(9, 110, 109);
    // With its end before its start, the run must not even create row 9, or the row count would be
    // 3.
    EXPECT_EQ(sel.NumAgents(), 2);
}

}  // namespace
