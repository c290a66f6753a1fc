// The table and detail query factories.
#include "BdProva.h"

#include "common/Consulta.h"
#include "data/FactoriesConsulta.h"
#include "support/MetadadesProva.h"

namespace {

// Each test starts with three records and three detail rows that share their ids, so the state of
// a record decides whether its detail row counts as active.
class FactoriesProva : public ProvaBd {
protected:
    // A skip or a fatal failure in the base SetUp returns only from that function, so it is
    // checked here before any SQL runs without a usable connection.
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Record 2 has RegEst 'D', so detold, the detail row with TauId 2, is the one a read of
        // active records must leave out.
        exec({testdb::createTableStatement("reg"), testdb::createTableStatement("dettau"),
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (1,3,'A','a'),(2,3,'D','b'),(3,3,'A','c')",
              "INSERT INTO dettau (TauId,TauNom,TauCla) VALUES (1,'detage','AgeId'),(2,'detold','OldId'),"
              "(3,'dethum','HumId')"});
    }
    // Walks from the result's current position to its end and leaves it there, so a result can be
    // collected once unless it is moved back.
    static QStringList columna(TConsulta& q, const QString& camp) {
        QStringList r;
        for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) r << f->Text(camp);
        return r;
    }
};

TEST_P(FactoriesProva, ObrirTaula) {
    auto tot = obrirTaula("dettau", "", "");
    ASSERT_TRUE(tot);
    EXPECT_EQ(columna(*tot, "TauNom").size(), 3);
    EXPECT_EQ(tot->Resultat()->NombreCamps(), 8);

    // TauId>1 leaves detold and dethum; ordering by TauNom puts dethum first although its id is
    // the higher one.
    auto q = obrirTaula("dettau", "TauNom, TauId", "TauId>1", QChar(), "TauNom");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Resultat()->NombreCamps(), 2);
    EXPECT_EQ(columna(*q, "TauNom"), (QStringList{"dethum", "detold"}));

    // Next leaves the row with TauId 1, so reading 1 again after First shows that the result
    // really went back.
    auto k = obrirTaula("dettau", "TauId", "", QChar(), "TauId", QString(), 'K');
    ASSERT_TRUE(k);
    k->Resultat()->Next();
    ASSERT_TRUE(k->Resultat()->First());  // scrollable
    EXPECT_EQ(k->Resultat()->Enter("TauId"), 1);

    EXPECT_FALSE(obrirTaula("nohiés", "", ""));
    EXPECT_FALSE(obrirTaula("dettau; DROP TABLE reg", "", ""));  // not a table name
}

TEST_P(FactoriesProva, ObrirDetallReadsActiveRecordsOnly) {
    // A condition of blanks counts as no condition, and only the state filter drops detold.
    auto q = obrirDetall("dettau", "TauId,TauNom", "TauId", "  ", QString(), "TauId");
    ASSERT_TRUE(q);
    EXPECT_EQ(columna(*q, "TauNom"), (QStringList{"detage", "dethum"}));

    // The caller's condition is applied as well: TauCla='HumId' leaves row 3, whose record is
    // active.
    auto c = obrirDetall("dettau", "TauNom", "TauId", "TauCla='HumId'");
    ASSERT_TRUE(c);
    EXPECT_EQ(columna(*c, "TauNom"), QStringList{"dethum"});

    // With false as the last argument the query is built but not run, so there is no result until
    // Executar; the filter on active records is already in it and gives two rows.
    auto preparada = obrirDetall("dettau", "TauId", "TauId", "", QString(), "", false);
    ASSERT_TRUE(preparada);
    EXPECT_FALSE(preparada->Resultat());
    ASSERT_TRUE(preparada->Executar());
    EXPECT_EQ(columna(*preparada, "TauId").size(), 2);
}

TEST(LlegirTextComes, SplitsAtCommasAndBlanksKeepingQuotedItems) {
    const struct {
        QString text;
        QStringList items;
    } casos[] = {
        {"", {}},
        {"a,b c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"\"x y\",z", {"x y", "z"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const auto& c : casos) EXPECT_EQ(LlegirTextComes(c.text), c.items) << c.text.toStdString();
}

MORV_PROVA_BD(FactoriesProva);

}  // namespace
