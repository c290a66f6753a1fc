// Consistency rules over the database built from the shipped script: each
// rule is a query that lists what breaks it, so it must come back empty.
#include "FilesBd.h"
#include "common/ConnexioBD.h"
#include "support/BaseProva.h"

#include <QSqlField>
#include <gtest/gtest.h>

namespace {

struct Regla {
    const char* nom;
    const char* consulta;     // lists the rows that break the rule
    const char* trencament;   // a change that breaks it (proves the query can see a fault)
    bool nomesBase = false;   // a rule of the shipped modules, which the record tests' own need not keep
};

const Regla kRegles[] = {
    {"every module has an active record of module 31",
     "SELECT StrId FROM detstr WHERE NOT EXISTS "
     "(SELECT 1 FROM reg WHERE RegId = StrId AND RegStr = 31 AND RegEst = 'A')",
     "UPDATE reg SET RegEst = 'B' WHERE RegId = 3028"},
    {"every record belongs to an existing module",
     "SELECT RegId FROM reg WHERE RegStr NOT IN (SELECT StrStr FROM detstr)",
     "UPDATE reg SET RegStr = 3999 WHERE RegId = 100001"},
    {"every link type's modules exist",
     "SELECT XfiId FROM xfi WHERE (XfiOst <> 0 AND XfiOst NOT IN (SELECT StrStr FROM detstr)) "
     "OR (XfiDst <> 0 AND XfiDst NOT IN (SELECT StrStr FROM detstr))",
     "UPDATE xfi SET XfiDst = 3999 WHERE XfiId = 3029"},
    // A side of module 0 is a record of any module or a record-form unit (detuni, not a record).
    {"every link has its type and joins records of the type's modules",
     "SELECT x.XnoId FROM xno x LEFT JOIN xfi f ON f.XfiId = x.XnoXfi "
     "LEFT JOIN reg o ON o.RegId = x.XnoOri LEFT JOIN reg d ON d.RegId = x.XnoDst "
     "WHERE f.XfiId IS NULL "
     "OR (o.RegId IS NULL AND (f.XfiOst <> 0 OR x.XnoOri NOT IN (SELECT UniId FROM detuni))) "
     "OR (d.RegId IS NULL AND (f.XfiDst <> 0 OR x.XnoDst NOT IN (SELECT UniId FROM detuni))) "
     "OR (f.XfiOst <> 0 AND o.RegStr <> f.XfiOst) OR (f.XfiDst <> 0 AND d.RegStr <> f.XfiDst)",
     "UPDATE xno SET XnoDst = XnoOri WHERE XnoXfi = 3029"},
    {"every row of a record table has its record",
     "SELECT AgeId FROM detage WHERE AgeId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT HumId FROM dethum WHERE HumId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT GruId FROM detgru WHERE GruId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT CalId FROM detcal WHERE CalId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT TorId FROM dettor WHERE TorId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT TclId FROM dettcl WHERE TclId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT HorId FROM dethor WHERE HorId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT RotId FROM detrot WHERE RotId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT AgeCicId FROM detagecic WHERE AgeCicId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT LisId FROM detlis WHERE LisId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT TauId FROM dettau WHERE TauId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT FitId FROM detfit WHERE FitId NOT IN (SELECT RegId FROM reg) "
     "UNION ALL SELECT UsrId FROM detusr WHERE UsrId NOT IN (SELECT RegId FROM reg)",
     "DELETE FROM reg WHERE RegStr = 3223"},
    {"every value list element lies in its list's range",
     "SELECT LidId FROM lid WHERE LidLis NOT IN (SELECT LisLis FROM detlis) "
     "OR LidId <= LidLis OR LidId >= LidLis + 1000",
     "UPDATE lid SET LidId = 16001 WHERE LidId = 15006"},
    {"every value list number is a multiple of 1000 and its default one of its elements",
     "SELECT LisLis FROM detlis WHERE LisLis <= 0 OR LisLis % 1000 <> 0 OR (LisDef <> 0 AND "
     "LisDef NOT IN (SELECT LidId FROM lid WHERE LidLis = detlis.LisLis))",
     "UPDATE detlis SET LisDef = 15999 WHERE LisLis = 15000"},
    {"every page names a module's window and a class",
     "SELECT PagId FROM pag WHERE PagCla = '' OR PagFin NOT IN (SELECT StrFin FROM detstr)",
     "UPDATE pag SET PagFin = 3999 WHERE PagFin = 3028"},
    // A page finds its main table by its module's table (the module's record form, link 31, and
    // that form's table, link 94), else by the table of its unit ("W" + the class without its
    // first letter, link 91), else by the unit of another page of its window; a place page
    // always uses "detloc".
    {"every page class of pag finds its main table",
     "SELECT p.PagId FROM pag p JOIN detstr s ON s.StrFin = p.PagFin WHERE p.PagCla <> 'TRegLloc01' "
     "AND NOT EXISTS (SELECT 1 FROM xno x2 JOIN detfit f ON f.FitId = x2.XnoDst "
     "JOIN xno x1 ON x1.XnoOri = f.FitId AND x1.XnoXfi = 94 AND x1.XnoEst = 0 "
     "JOIN dettau t ON t.TauId = x1.XnoDst WHERE x2.XnoOri = s.StrId AND x2.XnoXfi = 31 AND x2.XnoEst = 0) "
     "AND NOT EXISTS (SELECT 1 FROM pag q JOIN detuni u ON UPPER(SUBSTR(u.UniNom, 2)) = UPPER(SUBSTR(q.PagCla, 2)) "
     "JOIN xno x ON x.XnoOri = u.UniId AND x.XnoXfi = 91 AND x.XnoEst = 0 "
     "JOIN dettau t ON t.TauId = x.XnoDst "
     "WHERE q.PagFin = s.StrFin AND u.UniNom LIKE 'WReg%' AND u.UniNom NOT IN ('WReg', 'WRegistre'))",
     "UPDATE xno SET XnoEst = 1 WHERE XnoXfi IN (91, 94)"},
    // The tables behind a module's pages are those of their units: a copy made from a list writes
    // them, a removal deletes from them. A page whose fields bind a record table needs its unit.
    {"every page whose fields bind a record table has the unit of that table",
     "SELECT DISTINCT c.CmpCla FROM cmp c JOIN pag p ON p.PagCla = c.CmpCla "
     "WHERE c.CmpTau NOT IN ('', 'reg', 'xno') AND NOT EXISTS (SELECT 1 FROM detuni u "
     "JOIN xno x ON x.XnoOri = u.UniId AND x.XnoXfi = 91 AND x.XnoEst = 0 "
     "JOIN dettau t ON t.TauId = x.XnoDst "
     "WHERE u.UniNom LIKE 'W%' AND UPPER(SUBSTR(u.UniNom, 2)) = UPPER(SUBSTR(c.CmpCla, 2)) AND t.TauNom = c.CmpTau)",
     "DELETE FROM detuni WHERE UniNom = 'WRegNomGrup01'", true},
    // Class TRegistre: the fields the record lists' grid columns show.
    {"every field belongs to a page class, a search panel class or the record lists' columns",
     "SELECT CmpId FROM cmp WHERE CmpCla NOT IN ('TPanelForm0', 'TRegistre') "
     "AND CmpCla NOT IN (SELECT PagCla FROM pag) AND CmpCla NOT IN (SELECT RecNom FROM rec)",
     "UPDATE cmp SET CmpCla = 'TRegCap01' WHERE CmpCla = 'TRegAgent01'"},
    {"every field's module, link type and value list exist",
     "SELECT CmpId FROM cmp WHERE (CmpMod <> 0 AND CmpMod NOT IN (SELECT StrStr FROM detstr)) "
     "OR (CmpXfi <> 0 AND CmpXfi NOT IN (SELECT XfiId FROM xfi)) "
     "OR (CmpAct IN (1, 5001) AND CmpN01 <> 0 AND CmpN01 NOT IN (SELECT LisLis FROM detlis))",
     "UPDATE cmp SET CmpN01 = 3999000 WHERE CmpAct = 1 AND CmpN01 <> 0"},
    {"every page field's column has its column type",
     "SELECT CmpId FROM cmp WHERE CmpCla IN (SELECT PagCla FROM pag) AND CmpCol <> '' "
     "AND CmpCol NOT LIKE '#%' AND NOT EXISTS "
     "(SELECT 1 FROM detmeta WHERE MetaTau = CmpTau AND MetaCol = CmpCol)",
     "UPDATE cmp SET CmpCol = 'AgeCap' WHERE CmpCol = 'AgeCod'"},
    {"every date field's format-code column has its column type",
     "SELECT CmpId FROM cmp WHERE CmpCla IN (SELECT PagCla FROM pag) AND CmpAct IN (2, 7) AND CmpT01 <> '' "
     "AND NOT EXISTS (SELECT 1 FROM detmeta WHERE MetaTau = CmpTau AND MetaCol = CmpT01)",
     "UPDATE cmp SET CmpT01 = 'HumNaixDaz' WHERE CmpId = 1019"},
    // The field flagged "O" gives a record its name (reg.RegNom) when a card saves it. A group's
    // card shows its roster and a place's its address, and module 31 has no record page: none
    // of them names its records.
    {"every module with pages names its records by exactly one field of those pages, bound to a control",
     "SELECT s.StrStr FROM detstr s WHERE s.StrStr NOT IN (31, 3014, 3030) "
     "AND EXISTS (SELECT 1 FROM pag p WHERE p.PagFin = s.StrFin) "
     "AND (SELECT COUNT(*) FROM cmp c WHERE c.CmpOpt <> 3 AND c.CmpT01 LIKE '%O%' AND c.CmpCtr <> '' "
     "AND c.CmpAct IN (0, 1, 8, 11, 13, 37) AND c.CmpCla IN (SELECT p.PagCla FROM pag p WHERE p.PagFin = s.StrFin)) <> 1",
     "UPDATE cmp SET CmpT01 = 'D' WHERE CmpId = 1049", true},
    // The update script escapes an apostrophe as \' : one written twice is stored twice.
    {"no text shows an apostrophe written twice",
     "SELECT Num FROM lit WHERE Mis LIKE '%''''%'",
     "UPDATE lit SET Mis = 'No s''''ha pogut' WHERE Num = 37900"},
    {"every grid column names a module's window and an existing module",
     "SELECT ColId FROM col WHERE ColFin NOT IN (SELECT StrFin FROM detstr) "
     "OR (ColStr <> 0 AND ColStr NOT IN (SELECT StrStr FROM detstr))",
     "UPDATE col SET ColStr = 3999 WHERE ColFin = 3028"},
    // The column chooser's default layout takes only the columns bound to a field; a sort key
    // (width 0), the attribute combo and developer columns stay out of it.
    {"every shown grid column of a shipped list names the field it shows",
     "SELECT ColId FROM col WHERE ColAmp > 0 AND ColCmb <> 1 AND ColDis <> 1 "
     "AND ColCmp NOT IN (SELECT CmpId FROM cmp)",
     "UPDATE col SET ColCmp = 0 WHERE ColFin = 3028", true},
    {"every search panel names a class, a module's window and an existing module",
     "SELECT RecId FROM rec WHERE RecNom = '' OR RecFin NOT IN (SELECT StrFin FROM detstr) "
     "OR (RecStr <> 0 AND RecStr NOT IN (SELECT StrStr FROM detstr))",
     "UPDATE rec SET RecFin = 3999 WHERE RecFin = 3028"},
    {"every record form names a module's window",
     "SELECT FitId FROM detfit WHERE FitFit NOT IN (SELECT StrFin FROM detstr)",
     "UPDATE detfit SET FitFit = 3999 WHERE FitFit = 3028"},
    {"every table descriptor's key has its column type",
     "SELECT TauId FROM dettau WHERE NOT EXISTS "
     "(SELECT 1 FROM detmeta WHERE MetaTau = TauNom AND MetaCol = TauCla)",
     "UPDATE dettau SET TauCla = 'AgeCap' WHERE TauNom = 'detage'"},
    {"every literal number the metadata uses has a text in languages 1, 2, 3, 4 and 9",
     "SELECT n FROM (SELECT StrLit AS n FROM detstr UNION SELECT PagLit FROM pag "
     "UNION SELECT CmpLit FROM cmp UNION SELECT ColCap FROM col UNION SELECT LisNom FROM detlis "
     "UNION SELECT LisDsc FROM detlis UNION SELECT LidLit FROM lid UNION SELECT XfiLit FROM xfi "
     "UNION SELECT XfiLit2 FROM xfi UNION SELECT CalLit FROM detcal UNION SELECT ErrLit FROM deterr) u "
     "WHERE n > 0 AND (SELECT COUNT(*) FROM lit WHERE Num = u.n AND Idi IN (1, 2, 3, 4, 9) "
     "AND TRIM(Mis) <> '') <> 5",
     "DELETE FROM lit WHERE Num = 503028 AND Idi = 4"},
    {"every literal is in exactly the five languages",
     "SELECT Num FROM lit GROUP BY Num HAVING COUNT(*) <> 5 "
     "OR SUM(CASE WHEN Idi IN (1, 2, 3, 4, 9) THEN 1 ELSE 0 END) <> 5",
     "UPDATE lit SET Idi = 5 WHERE Num = 503028 AND Idi = 4"},
    {"the script writes no version row: the tool stores it (-n) after a run that went well",
     "SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'",
     "INSERT INTO cfg VALUES (92, 'Versio', '5.3.2')"},
};

// The column types (detmeta) and the tables agree both ways: every described
// column exists, and every column of every table is described. Both lists as
// "table|column", sorted.
void CompararTipusColumnes(const QSqlDatabase& bd) {
    QStringList descrites = provabase::Files(bd, QStringLiteral("SELECT MetaTau, MetaCol FROM detmeta"));
    QStringList existents;
    for (const QString& taula : bd.tables(QSql::Tables)) {
        if (taula.startsWith(QLatin1String("sqlite_"))) continue;
        const QSqlRecord columnes = bd.record(taula);
        for (int i = 0; i < columnes.count(); ++i) existents << taula + u'|' + columnes.fieldName(i);
    }
    descrites.sort();
    existents.sort();
    EXPECT_EQ(descrites, existents) << "column types (detmeta) and table columns differ";
}

class BaseRegles : public testing::TestWithParam<int> {};

TEST_P(BaseRegles, HoldOnTheBuiltDatabase) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(GetParam());
    ASSERT_TRUE(base.ok());
    const auto connexio = base.connect();
    for (const Regla& regla : kRegles) {
        const QStringList files = provabase::Files(connexio->bd(), QString::fromUtf8(regla.consulta));
        EXPECT_TRUE(files.isEmpty()) << regla.nom << ":\n" << provabase::Text(files);
    }
    CompararTipusColumnes(connexio->bd());
}

// The fixtures of the record tests, applied after the base, keep every rule.
TEST_P(BaseRegles, HoldWithTheRecordTestFixtures) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    const QStringList fixtures = testdb::fixtureScripts();
    ASSERT_FALSE(fixtures.isEmpty());
    testdb::BaseProva base(GetParam(), fixtures);
    ASSERT_TRUE(base.ok());
    const auto connexio = base.connect();
    for (const Regla& regla : kRegles) {
        if (regla.nomesBase) continue;
        const QStringList files = provabase::Files(connexio->bd(), QString::fromUtf8(regla.consulta));
        EXPECT_TRUE(files.isEmpty()) << regla.nom << ":\n" << provabase::Text(files);
    }
    CompararTipusColumnes(connexio->bd());
}

// Each rule sees the fault it is about: on a copy of the base broken by the
// rule's change, its query lists at least one row.
TEST(BaseReglesTrencades, EachRuleReportsItsFault) {
    for (const Regla& regla : kRegles) {
        testdb::BaseProva base(BD_SQLITE);
        ASSERT_TRUE(base.ok());
        const auto connexio = base.connect();
        const QStringList canvi = provabase::Files(connexio->bd(), QString::fromUtf8(regla.trencament));
        ASSERT_TRUE(canvi.isEmpty()) << regla.nom << ": " << provabase::Text(canvi);
        const QStringList files = provabase::Files(connexio->bd(), QString::fromUtf8(regla.consulta));
        EXPECT_FALSE(files.isEmpty()) << regla.nom;
        EXPECT_FALSE(files.value(0).startsWith(QLatin1String("ERROR"))) << regla.nom << ": " << provabase::Text(files);
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, BaseRegles, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
