// Link types.
#include "BdProva.h"

#include "data/LlistaXfi.h"

namespace {
// Link types for lookup by id and by class. Within TReg the display order is the reverse of the id
// order, and id 9 appears twice, in two different classes.
class XfiProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        crear({"xfi"});
        exec({"INSERT INTO xfi (XfiId,XfiOst,XfiDst,XfiOrd,XfiCla,XfiCon,XfiNom,XfiInv,XfiRev,XfiLit,XfiDt1,XfiPDe) "
              "VALUES (5,3028,3002,20,'TReg','BotoA','agent-persona',1,6,3029,0,'TRegX'),"
              "(9,3028,3030,5,'TReg','','agent-grup',0,0,0,1,''),"
              "(12,3219,3028,1,'TRegCicle','','assig',0,0,0,0,''),"
              "(9,1,1,99,'TAltra','','duplicat',0,0,0,0,'')"});
    }
};

// One loaded list is read in three ways: a column's value by id and name, the whole row by id, and
// the rows of a class in display order.
TEST_P(XfiProva, ByIdByClassAndByColumnName) {
    TLlistaXfi x;
    QString error;
    ASSERT_TRUE(CarregarLlistaXfi(connexio(), x, &error)) << error.toStdString();

    const struct {
        int id;
        const char* columna;
        int enter;
        QString text;
    } casos[] = {
        {5, "XfiOst", 3028, ""},  {5, "xfidst", 3002, ""},    {5, "XfiRev", 6, ""},
        {5, "XfiNom", 0, "agent-persona"}, {5, "XFICON", 0, "BotoA"}, {5, "XfiPDe", 0, "TRegX"},
        {5, "XfiCla", 0, "TReg"},          // a text column gives 0 as an integer
        {5, "XfiOst", 3028, ""},           // and an integer column "" as a text
        {9, "XfiNom", 0, "agent-grup"},    // first row of a repeated id
        {9, "XfiDt1", 1, ""},
        {5, "XfiRes", 0, ""},              // no such column
        {77, "XfiOst", 0, ""},             // no such link type
    };
    // Every column is asked both as a number and as a text. The kind that doesn't fit gives 0 or
    // an empty text and not a conversion; the case of the column name makes no difference.
    for (const auto& c : casos) {
        EXPECT_EQ(x.ValorEnter(c.id, c.columna), c.enter) << c.id << " " << c.columna;
        EXPECT_EQ(x.ValorText(c.id, c.columna), c.text) << c.id << " " << c.columna;
    }
    EXPECT_EQ(x.Registre(77), nullptr);
    ASSERT_NE(x.Registre(12), nullptr);
    EXPECT_EQ(x.Registre(12)->XfiCla, "TRegCicle");

    // Display order by XfiOrd, whatever the ids; the class name in any case.
    const QList<TEntradaXfi>* treg = x.LlistaClasse("treg");
    ASSERT_NE(treg, nullptr);
    ASSERT_EQ(treg->size(), 2);
    EXPECT_EQ(treg->at(0).clau, "000005");
    EXPECT_EQ(treg->at(0).XfiId, 9);
    EXPECT_EQ(treg->at(1).clau, "000020");
    EXPECT_EQ(treg->at(1).XfiId, 5);
    ASSERT_NE(x.LlistaClasse("TAltra"), nullptr);
    EXPECT_EQ(x.LlistaClasse("TAltra")->at(0).XfiId, 9);  // the repeated id is still listed in its class
    // An unknown class gives a null pointer and not an empty list, so callers have to test it
    // before use.
    EXPECT_EQ(x.LlistaClasse("TCap"), nullptr);
}

// A table that lacks a needed column is refused as a whole: the error names the column and no row
// is kept.
TEST_P(XfiProva, MissingColumnOrTableIsReported) {
    const struct {
        const char* sql;
        const char* error;
    } casos[] = {{"ALTER TABLE xfi DROP COLUMN XfiPDe", "missing columns in xfi: XfiPDe"},
                 {"DROP TABLE xfi", "SQL:[SELECT * FROM xfi"}};
    // The cases run in this order on the same table: the column is dropped first and then the
    // table that was left.
    for (const auto& c : casos) {
        exec({c.sql});
        TLlistaXfi x;
        QString error;
        EXPECT_FALSE(CarregarLlistaXfi(connexio(), x, &error)) << c.sql;
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_EQ(x.count(), 0);
        EXPECT_EQ(x.Registre(5), nullptr);
    }
}

MORV_PROVA_BD(XfiProva);
}  // namespace
