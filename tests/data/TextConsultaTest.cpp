// Statements from their text form, table columns from the catalogue, and a
// row's values as name=value lines.
#include "BaseRegistres.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "data/TextConsulta.h"

namespace {

// Checks three conversions between text and database: a statement written as @S, @T, @W, @O and @L
// sections, the columns of a table as the catalogue describes them, and a row as name=value lines.
// The first is driven by a table of cases, each giving the text and the lists expected from it,
// and needs no database. The other two create a detail table in the test database and read it
// back, including names that must give an empty result.
struct CasText {
    const char* nom;
    const char* text;
    QStringList camps, taules, condicions, ordre;
    int l;
};
// GoogleTest finds this function by the argument's namespace and prints the case by name when it
// fails.
void PrintTo(const CasText& c, std::ostream* os) { *os << c.nom; }

class ConsultaText : public ::testing::TestWithParam<CasText> {};

TEST_P(ConsultaText, Sections) {
    const CasText& c = GetParam();
    // Starts at a value no case expects, so a -1 proves that the function set it.
    int l = 99;
    const auto q = ConsultaDesDeText(c.text, l);
    EXPECT_EQ(q->Param.Camps, c.camps);
    EXPECT_EQ(q->Param.Taules, c.taules);
    EXPECT_EQ(q->Param.Condicions, c.condicions);
    EXPECT_EQ(q->Param.Ordre, c.ordre);
    EXPECT_EQ(l, c.l);
}

// Lists are cut at every comma, even inside parentheses: "RegId IN (1,2)" becomes two conditions.
// Blank items are dropped, an unclosed section gives nothing and takes the following one with it,
// and a limit that is absent or not a number gives -1.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConsultaText,
    ::testing::Values(
        CasText{"Complet", "@S(RegId, RegNom)@T(reg)@W(RegStr=3028)@L(5)", {"RegId", "RegNom"}, {"reg"},
                {"RegStr=3028"}, {}, 5},
        CasText{"ComaEnCondicio", "@T(reg)@W(RegId IN (1,2))", {}, {"reg"}, {"RegId IN (1", "2)"}, {}, -1},
        CasText{"SenseTancar", "@S(a)@T(reg@O(b)", {"a"}, {}, {}, {}, -1},
        CasText{"LletraDesconeguda", "@X(a)@O( b , ,c )@L(x)", {}, {}, {}, {"b", "c"}, -1},
        CasText{"Buit", "", {}, {}, {}, {}, -1}),
    [](const auto& info) { return std::string(info.param.nom); });

class ColumnesTaulaBd : public ProvaRegistres {};

TEST_P(ColumnesTaulaBd, CatalogueAndColumnLine) {
    exec({"CREATE TABLE detcat (CatId INT NOT NULL, CatNom VARCHAR(50) NULL, CatImp DECIMAL(10,2) NOT NULL DEFAULT 0, "
          "CatDat DATETIME NULL, CatHor TIME NULL, CatBlb BLOB NULL, PRIMARY KEY (CatId))"});
    Array2 columnes;
    ColumnesTaula(" detcat ", nullptr, columnes);
    ASSERT_EQ(columnes.size(), 6);
    EXPECT_EQ(columnes[0].value(0), "CatId");
    EXPECT_EQ(columnes[0].value(4), "PRI");
    // The nullable flag as the catalogue gives it.
    const bool maria = GetParam() == BD_MYSQL;
    // The type is compared with itself here because its case depends on the database; the next
    // line checks it in capitals.
    EXPECT_EQ(columnes[1].mid(0, 4), QStringList({"CatNom", columnes[1][1], "50", maria ? "YES" : "Y"}));
    EXPECT_EQ(columnes[1][1].toUpper(), "VARCHAR");
    EXPECT_EQ(columnes[2][1].toUpper(), "DECIMAL");
    EXPECT_EQ(columnes[2][2], "10,2");
    EXPECT_EQ(columnes[2][3], maria ? "NO" : "N");
    for (const QStringList& c : columnes) EXPECT_EQ(c.size(), 7);
    EXPECT_EQ(TextColumnesTaula("detcat"), "COLSTAU detcat (CatId,CatNom,CatImp,CatDat,CatHor,CatBlb)");
    // The array still holds six columns from the first call, so this also shows that it is
    // emptied.
    ColumnesTaula("detcat where 1=1", nullptr, columnes);
    EXPECT_TRUE(columnes.isEmpty());
    EXPECT_TRUE(TextColumnesTaula("taula_que_no_hi_es").isEmpty());
}

TEST_P(ColumnesTaulaBd, RowValues) {
    exec({"CREATE TABLE detcat (CatId INT NOT NULL, CatNom VARCHAR(50) NULL, CatDat DATETIME NULL, CatHor TIME NULL, "
          "CatBlb BLOB NULL, PRIMARY KEY (CatId))",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (900010,3028,'A','Actiu')",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (900011,3028,'D','Desactivat')",
          "INSERT INTO detcat VALUES (900010,'u','2026-03-04 05:06:07','08:30:00',NULL)",
          "INSERT INTO detcat VALUES (900011,'dos',NULL,NULL,NULL)"});
    // The leftover entry must disappear: the list is replaced, not extended.
    QStringList llista{"brossa"};
    ValorsFila(900010, "detcat", "CatId", llista, false);
    const QChar s = SeparadorData();
    // Five columns give four lines, as the NULL CatBlb is left out. The time is compared with
    // itself and checked below by its beginning only.
    EXPECT_EQ(llista, QStringList({"CatId=900010", "CatNom=u", "CatDat=04" + QString(s) + "03" + QString(s) + "2026 05:06:07",
                                   llista.value(3)}));
    EXPECT_TRUE(llista.value(3).startsWith("CatHor=08:30:00")) << llista.value(3).toStdString();
    ValorsFila(900011, "detcat", "CatId", llista, false);
    EXPECT_TRUE(llista.contains("CatNom=dos"));
    // With true the record's state counts, and for an active record the columns of "reg" are added
    // to those of the detail table.
    ValorsFila(900011, "detcat", "CatId", llista, true);
    EXPECT_TRUE(llista.isEmpty()) << "a deactivated record";
    ValorsFila(900010, "detcat", "CatId", llista, true);
    EXPECT_TRUE(llista.contains("CatNom=u"));
    EXPECT_TRUE(llista.contains("RegNom=Actiu"));
    ValorsFila(900010, "detcat;", "CatId", llista, false);
    EXPECT_TRUE(llista.isEmpty());
}

MORV_PROVA_REGISTRES(ColumnesTaulaBd);

}  // namespace
