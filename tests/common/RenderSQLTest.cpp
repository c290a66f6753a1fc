// Rendering of statement descriptions for the six database kinds.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "common/ConnexioBD.h"
#include "common/RenderSQL.h"

// Readable texts in failure messages (defined with the query tests).
void PrintTo(const QString& t, std::ostream* os);

namespace {

// Expected text (lines joined by "\n") for kinds 0 to 5: one text for all,
// then the kinds that differ.
struct Esperat {
    // Indexed by kind. Judging by the expected texts, 1 is Access syntax, 2 Oracle, 3 SQL Server
    // and 5 SQLite, while 0 and 4 share the MySQL forms.
    std::array<QString, 6> text;
    explicit Esperat(const char* tots) { text.fill(QString::fromUtf8(tots)); }
    // Replaces the common text for the listed kinds and returns the object, so that calls can be
    // chained. The numbers must lie between 0 and 5, since the array index is not checked.
    Esperat& amb(std::initializer_list<int> tipus, const char* t) {
        for (int k : tipus) text[k] = QString::fromUtf8(t);
        return *this;
    }
};

// One scenario: omplir describes the statement and esperat holds its six renderings. omplir runs
// once for each kind, on a new description each time, so it must give the same result on repeated
// calls.
struct Cas {
    const char* nom;
    std::function<void(TParamConsulta&)> omplir;
    Esperat esperat;
};

// Renders each case for the six kinds and compares whole texts, so line breaks and doubled blanks
// count as part of the result. An empty list of lines joins to "", so a case expecting "" checks
// that nothing was written but does not look at why.
void comprovar(const std::vector<Cas>& casos) {
    for (const Cas& cas : casos)
        for (int tipus = 0; tipus < 6; ++tipus) {
            TParamConsulta p;
            cas.omplir(p);
            TRenderSQL r(tipus, p);
            EXPECT_EQ(r.TextSQL().join(QLatin1Char('\n')), cas.esperat.text[tipus])
                << cas.nom << ", kind " << tipus;
        }
}

void reg(TParamConsulta& p) { p.Taules << "reg"; }

}  // namespace

// The filled lists can outweigh Tipus: Valors without a Tipus makes an INSERT, and Sets makes an
// UPDATE even when Tipus is 'D'. Letters 'E' and 'X' render nothing. With the schema "sa", Oracle
// writes sa.reg, SQL Server writes dbo.reg and the other kinds leave the schema out.
TEST(RenderSQL, StatementKindsAndRowLimits) {
    // The row limit is a trailing LIMIT, a TOP after SELECT or DISTINCT, or a ROWNUM condition.
    // Oracle numbers rows before sorting or removing duplicates, so with ORDER BY or DISTINCT the
    // select is wrapped and ROWNUM is tested outside it. Direccions pairs letters with order
    // items: "D" makes RegNom descending and leaves RegId plain. Connectors pairs letters with the
    // conditions after the first: in "AXO", A joins b=2 with AND, X drops c=3 and O joins d=4 with
    // OR.
    comprovar({
        {"limit", [](auto& p) { reg(p); p.Limit = 5; },
         Esperat("SELECT *\nFROM reg\nLIMIT 5")
             .amb({1, 3}, "SELECT  TOP 5 *\nFROM reg")
             .amb({2}, "SELECT *\nFROM reg\nWHERE (ROWNUM <=5)")},
        {"limit then condition", [](auto& p) { reg(p); p.Limit = 5; p.Condicions << "RegStr=3028"; },
         Esperat("SELECT *\nFROM reg\nWHERE (RegStr=3028)\nLIMIT 5")
             .amb({1, 3}, "SELECT  TOP 5 *\nFROM reg\nWHERE (RegStr=3028)")
             .amb({2}, "SELECT *\nFROM reg\nWHERE (ROWNUM <=5)\n AND (RegStr=3028)")},
        {"limit applies after ORDER BY",
         [](auto& p) { reg(p); p.Camps << "RegId" << "RegNom"; p.Ordre << "RegNom" << "RegId"; p.Direccions = "D"; p.Limit = 2; },
         Esperat("SELECT RegId,RegNom\nFROM reg\nORDER BY RegNom DESC,RegId\nLIMIT 2")
             .amb({1, 3}, "SELECT  TOP 2 RegId,RegNom\nFROM reg\nORDER BY RegNom DESC,RegId")
             .amb({2}, "SELECT * FROM (\nSELECT RegId,RegNom\nFROM reg\nORDER BY RegNom DESC,RegId\n) WHERE (ROWNUM <=2)")},
        {"distinct with a limit: DISTINCT before TOP, Oracle counts after it",
         [](auto& p) { reg(p); p.Camps << "DISTINCT RegStr"; p.Limit = 5; },
         Esperat("SELECT DISTINCT RegStr\nFROM reg\nLIMIT 5")
             .amb({1, 3}, "SELECT DISTINCT TOP 5 RegStr\nFROM reg")
             .amb({2}, "SELECT * FROM (\nSELECT DISTINCT RegStr\nFROM reg\n) WHERE (ROWNUM <=5)")},
        {"connectors", [](auto& p) { reg(p); p.Condicions << "a=1" << "b=2" << "c=3" << "d=4"; p.Connectors = "AXO"; },
         Esperat("SELECT *\nFROM reg\nWHERE (a=1)\n AND (b=2)\n OR (d=4)")},
        {"group and having", [](auto& p) { reg(p); p.Camps << "RegStr"; p.Grup << "RegStr"; p.Having << "COUNT(*)>1"; },
         Esperat("SELECT RegStr\nFROM reg\nGROUP BY RegStr\nHAVING COUNT(*)>1")},
        {"scrollable select", [](auto& p) { reg(p); p.Tipus = 'K'; }, Esperat("SELECT *\nFROM reg")},
        {"delete with schema", [](auto& p) { reg(p); p.Tipus = 'D'; p.Esquema = "sa"; p.Condicions << "RegId=1"; },
         Esperat("DELETE FROM reg\nWHERE (RegId=1)")
             .amb({2}, "DELETE FROM sa.reg\nWHERE (RegId=1)")
             .amb({3}, "DELETE FROM dbo.reg\nWHERE (RegId=1)")},
        {"insert", [](auto& p) { reg(p); p.Camps << "RegId" << "RegNom"; p.Valors << ":_RegId" << ":_RegNom"; },
         Esperat("INSERT INTO reg\n(RegId,RegNom) VALUES \n(:_RegId,:_RegNom)")},
        {"insert without columns", [](auto& p) { reg(p); p.Valors << "1" << "'a'"; },
         Esperat("INSERT INTO reg\n VALUES \n(1,'a')")},
        {"set items make an update", [](auto& p) { reg(p); p.Tipus = 'D'; p.Sets << "RegNom=:_RegNom" << "RegNum=2"; p.Condicions << "RegId=1"; },
         Esperat("UPDATE reg\nSET RegNom=:_RegNom\n , RegNum=2\nWHERE (RegId=1)")},
        {"update without set items", [](auto& p) { reg(p); p.Tipus = 'U'; }, Esperat("UPDATE reg")},
        {"leading text then select", [](auto& p) { reg(p); p.Tipus = 'T'; p.TextInicial = "INSERT INTO copia (RegId)"; p.Camps << "RegId"; },
         Esperat("INSERT INTO copia (RegId)\nSELECT RegId\nFROM reg")},
        {"free statement", [](auto& p) { p.Tipus = 'O'; p.Camps << "SELECT RegId" << "RegNom FROM reg"; p.Condicions << "RegId>5"; p.TextFinal = "ORDER BY RegId"; },
         Esperat("SELECT RegId\n,RegNom FROM reg\nWHERE (RegId>5)\nORDER BY RegId")},
        {"empty free statement", [](auto& p) { p.Tipus = 'E'; }, Esperat("")},
        {"unknown kind letter", [](auto& p) { reg(p); p.Tipus = 'X'; }, Esperat("")},
    });
}

TEST(RenderSQL, Joins) {
    // Position 0 belongs to reg and positions 1 to 3 to xno, which is how the codes below can be
    // read.
    auto dues = [](TParamConsulta& p) { p.Taules << "reg" << "xno"; p.CampsUnio << "RegId" << "XnoDst" << "XnoXfi" << "XnoEst"; };
    // In the extra terms, "12=#3029" is table 1, column 2, compared with the literal after "#":
    // xno.XnoXfi=3029. "&" gives AND and "|" gives OR. Text inside $( ) is copied as it stands, so
    // the "&" in 'A&B' does not split it. The dotted form puts a prefix before a pair: in
    // "RA0.0.S1.1", R is the join, A wraps the left column in ABS and S casts the right one to
    // text.
    comprovar({
        {"left join with aliases",
         [](auto& p) { p.Taules << "reg" << "xno"; p.Alies << "r" << "x"; p.CampsUnio << "RegId" << "XnoOri"; p.Unions << "L0011"; },
         Esperat("SELECT *\nFROM (reg r\n LEFT JOIN xno x ON ( r.RegId =  x.XnoOri))")
             .amb({1}, "SELECT *\nFROM (reg AS r\n LEFT JOIN xno AS x ON ( r.RegId =  x.XnoOri))")
             .amb({2}, "SELECT *\nFROM (reg r\n LEFT JOIN xno x ON (r.RegId = x.XnoOri))")},
        {"extra terms", [&](auto& p) { dues(p); p.Unions << "I0011 & 12=#3029 & 13=#0"; },
         Esperat("SELECT *\nFROM (reg\n INNER JOIN xno ON (reg.RegId = xno.XnoDst AND xno.XnoXfi=3029 AND xno.XnoEst=0))")},
        {"raw term and OR", [&](auto& p) { dues(p); p.Unions << "I0011 | $(RegEst='A&B')"; },
         Esperat("SELECT *\nFROM (reg\n INNER JOIN xno ON (reg.RegId = xno.XnoDst OR (RegEst='A&B')))")},
        {"dotted form with prefixes: each kind's own cast to text", [&](auto& p) { dues(p); p.Unions << "RA0.0.S1.1"; },
         Esperat("SELECT *\nFROM (reg\n RIGHT JOIN xno ON (ABS(reg.RegId) = CAST(xno.XnoDst AS CHAR)))")
             .amb({1}, "SELECT *\nFROM (reg\n RIGHT JOIN xno ON (ABS(reg.RegId) = CStr(xno.XnoDst)))")
             .amb({2}, "SELECT *\nFROM (reg\n RIGHT JOIN xno ON (ABS(reg.RegId) = TO_NCHAR(xno.XnoDst)))")
             .amb({3}, "SELECT *\nFROM (reg\n RIGHT JOIN xno ON (ABS(reg.RegId) = CAST(xno.XnoDst AS NVARCHAR(4000))))")
             .amb({5}, "SELECT *\nFROM (reg\n RIGHT JOIN xno ON (ABS(reg.RegId) = CAST(xno.XnoDst AS TEXT)))")},
        {"two joins and schema",
         [](auto& p) { p.Esquema = "cap"; p.Taules << "reg" << "xno" << "xfi"; p.Alies << "r" << "x" << "f";
                       // "L1223" joins table 1, column 2 (XnoXfi), to table 2, column 3 (XfiId).
                       // Each further join encloses the previous ones, hence the two opening
                       // parentheses after FROM. The schema "cap" is written only for Oracle and
                       // SQL Server, on each table name.
                       p.CampsUnio << "RegId" << "XnoOri" << "XnoXfi" << "XfiId"; p.Unions << "I0011" << "L1223"; },
         Esperat("SELECT *\nFROM ((reg r\n INNER JOIN xno x ON ( r.RegId =  x.XnoOri))\n LEFT JOIN xfi f ON ( x.XnoXfi =  f.XfiId))")
             .amb({1}, "SELECT *\nFROM ((reg AS r\n INNER JOIN xno AS x ON ( r.RegId =  x.XnoOri))\n LEFT JOIN xfi AS f ON ( x.XnoXfi =  f.XfiId))")
             .amb({2}, "SELECT *\nFROM ((cap.reg r\n INNER JOIN cap.xno x ON (r.RegId = x.XnoOri))\n LEFT JOIN cap.xfi f ON (x.XnoXfi = f.XfiId))")
             .amb({3}, "SELECT *\nFROM ((cap.reg r\n INNER JOIN cap.xno x ON ( r.RegId =  x.XnoOri))\n LEFT JOIN cap.xfi f ON ( x.XnoXfi =  f.XfiId))")},
        {"one table ignores joins", [](auto& p) { p.Taules << "reg"; p.Alies << "r"; p.Unions << "I0011"; },
         Esperat("SELECT *\nFROM reg r").amb({1}, "SELECT *\nFROM reg AS r")},
    });
}

// Macros are expanded in columns, conditions and group items. Quoted literals are left untouched,
// and a comma inside quotes does not split an item. A known letter without parentheses, as in "#M
// RegCre", drops that column, while an unknown one such as "#Z(1)" is copied through.
TEST(RenderSQL, Macros) {
    // The inner lambda keeps a copy of the pointer, not of the text, so item must be given string
    // literals, which outlive the stored function.
    auto item = [](const char* i) { return [i](TParamConsulta& p) { reg(p); p.Camps << i; }; };
    // "#C" separates its arguments with ";" and "#I" with "#D". "#S", "#B" and "#/" stand for the
    // quoted comma, blank and slash. Concatenation turns NULL into an empty text, and Oracle nests
    // CONCAT because it takes two arguments. "#X" counts weekdays from Monday as 0: SQLite gives
    // Sunday as 0, so Sunday becomes (0 + 6) % 7 = 6 and Monday (1 + 6) % 7 = 0. "#W" can yield
    // week 0: a 1 January on a Friday gives (1 - 4 + 9) / 7 = 0, and on a Thursday (1 - 3 + 9) / 7
    // = 1.
    comprovar({
        {"concatenation", item("#C(RegNom;'-';RegPrf)"),
         Esperat("SELECT CONCAT(COALESCE(RegNom,''),'-',COALESCE(RegPrf,''))\nFROM reg")
             .amb({1}, "SELECT Iif(RegNom IS NULL,'',RegNom) & '-' & Iif(RegPrf IS NULL,'',RegPrf)\nFROM reg")
             .amb({2}, "SELECT CONCAT(COALESCE(RegNom,''),CONCAT('-',RegPrf))\nFROM reg")
             .amb({3}, "SELECT COALESCE(CAST(RegNom AS NVARCHAR(4000)),'')+'-'+COALESCE(CAST(RegPrf AS NVARCHAR(4000)),'')\nFROM reg")
             .amb({5}, "SELECT COALESCE(RegNom,'') || '-' || COALESCE(RegPrf,'')\nFROM reg")},
        {"quoted comma and column alias", item("#C(HumCog;#S;HumNom) Pers"),
         Esperat("SELECT CONCAT(COALESCE(HumCog,''),',',COALESCE(HumNom,'')) Pers\nFROM reg")
             .amb({1}, "SELECT Iif(HumCog IS NULL,'',HumCog) & ',' & Iif(HumNom IS NULL,'',HumNom) AS Pers\nFROM reg")
             .amb({2}, "SELECT CONCAT(COALESCE(HumCog,''),CONCAT(',',HumNom)) Pers\nFROM reg")
             .amb({3}, "SELECT COALESCE(CAST(HumCog AS NVARCHAR(4000)),'')+','+COALESCE(CAST(HumNom AS NVARCHAR(4000)),'') Pers\nFROM reg")
             .amb({5}, "SELECT COALESCE(HumCog,'') || ',' || COALESCE(HumNom,'') Pers\nFROM reg")},
        {"conditional", item("#I(x=1#D'S'#D'N')"),
         Esperat("SELECT IF (x=1,'S','N')\nFROM reg")
             .amb({1}, "SELECT IIF(x=1,'S','N')\nFROM reg")
             .amb({2, 3, 5}, "SELECT CASE WHEN x=1 THEN 'S' ELSE 'N' END\nFROM reg")},
        {"date as text", item("#F(RegCre)"),
         Esperat("SELECT DATE_FORMAT(RegCre,'%d/%m/%Y')\nFROM reg")
             .amb({1}, "SELECT Format(RegCre, 'dd/mm/yyyy')\nFROM reg")
             .amb({2}, "SELECT to_char(RegCre,'DD/MM/YYYY')\nFROM reg")
             .amb({3}, "SELECT CONVERT(char(10), RegCre, 103)\nFROM reg")
             .amb({5}, "SELECT STRFTIME('%d/%m/%Y', RegCre)\nFROM reg")},
        {"date parts", item("#M(d), #Q(d), #W(d), #X(d), #Y(d)"),
         Esperat("SELECT MONTH(d),QUARTER(d),WEEK(d,1),WEEKDAY(d),YEAR(d)\nFROM reg")
             .amb({1}, "SELECT MONTH(d),DatePart('q', d),((DatePart('y', d) - Weekday(d, 2) + 10) \\ 7),"
                       "(Weekday(d, 2) - 1),YEAR(d)\nFROM reg")
             .amb({2}, "SELECT TO_CHAR(d,'MM'),TO_CHAR(d,'Q'),"
                       "TRUNC((TO_NUMBER(TO_CHAR(d,'DDD')) - (TRUNC(d) - TRUNC(d,'IW')) + 9) / 7),"
                       "(TRUNC(d) - TRUNC(d,'IW')),TO_CHAR(d,'YYYY')\nFROM reg")
             .amb({3}, "SELECT MONTH(d),DATEPART(quarter, d),"
                       "((DATEPART(dayofyear, d) - (DATEPART(weekday, d) + @@DATEFIRST + 5) % 7 + 9) / 7),"
                       "((DATEPART(weekday, d) + @@DATEFIRST + 5) % 7),YEAR(d)\nFROM reg")
             .amb({5}, "SELECT CAST(STRFTIME('%m', d) AS INTEGER),((CAST(STRFTIME('%m', d) AS 'INT') - 1) / 3) + 1,"
                       "((CAST(STRFTIME('%j', d) AS INTEGER) - (CAST(STRFTIME('%w', d) AS INTEGER) + 6) % 7 + 9) / 7),"
                       "((CAST(STRFTIME('%w', d) AS INTEGER) + 6) % 7),CAST(STRFTIME('%Y', d) AS INTEGER)\nFROM reg")},
        {"every condition expanded, literals untouched",
         [](auto& p) { reg(p); p.Condicions << "#Y(RegCre)=2010" << "RegNom<>#B AND RegPrf='a, #b;#/'" << "RegSuf=#/"; },
         Esperat("SELECT *\nFROM reg\nWHERE (YEAR(RegCre)=2010)\n AND (RegNom<>' ' AND RegPrf='a, #b;#/')\n AND (RegSuf='/')")
             .amb({2}, "SELECT *\nFROM reg\nWHERE (TO_CHAR(RegCre,'YYYY')=2010)\n AND (RegNom<>' ' AND RegPrf='a, #b;#/')\n AND (RegSuf='/')")
             .amb({5}, "SELECT *\nFROM reg\nWHERE (CAST(STRFTIME('%Y', RegCre) AS INTEGER)=2010)\n AND (RegNom<>' ' AND RegPrf='a, #b;#/')\n AND (RegSuf='/')")},
        {"macro argument with a quoted comma", item("#I(RegNom='a,b'#D'x, y'#DRegNom)"),
         Esperat("SELECT IF (RegNom='a,b','x, y',RegNom)\nFROM reg")
             .amb({1}, "SELECT IIF(RegNom='a,b','x, y',RegNom)\nFROM reg")
             .amb({2, 3, 5}, "SELECT CASE WHEN RegNom='a,b' THEN 'x, y' ELSE RegNom END\nFROM reg")},
        {"malformed and unknown macros", item("RegId, #M RegCre, #Z(1)"), Esperat("SELECT RegId,#Z(1)\nFROM reg")},
        {"group items expanded", [](auto& p) { reg(p); p.Camps << "COUNT(*)"; p.Grup << "#X(RegCre)"; },
         Esperat("SELECT COUNT(*)\nFROM reg\nGROUP BY WEEKDAY(RegCre)")
             .amb({1}, "SELECT COUNT(*)\nFROM reg\nGROUP BY (Weekday(RegCre, 2) - 1)")
             .amb({2}, "SELECT COUNT(*)\nFROM reg\nGROUP BY (TRUNC(RegCre) - TRUNC(RegCre,'IW'))")
             .amb({3}, "SELECT COUNT(*)\nFROM reg\nGROUP BY ((DATEPART(weekday, RegCre) + @@DATEFIRST + 5) % 7)")
             .amb({5}, "SELECT COUNT(*)\nFROM reg\nGROUP BY ((CAST(STRFTIME('%w', RegCre) AS INTEGER) + 6) % 7)")},
    });
}

// SUM, MAX and MIN over no rows give NULL, so for SQLite they are wrapped to give 0, nested calls
// included. Only the upper-case call is recognised: max(b), the literal 'MAX(1)' and the name
// RegMAX stay as written.
TEST(RenderSQL, SqliteAggregatesAndAccessNames) {
    // Access gets AS before a column alias, but not after DISTINCT, not where AS is already there,
    // and not at a blank inside parentheses. A table name with a blank is trimmed and bracketed
    // for Access; the other kinds render nothing.
    comprovar({
        {"aggregates", [](auto& p) { reg(p); p.Camps << "SUM(Hores)" << "MAX(MIN(a))" << "max(b)" << "'MAX(1)'" << "RegMAX"; },
         Esperat("SELECT SUM(Hores),MAX(MIN(a)),max(b),'MAX(1)',RegMAX\nFROM reg")
             .amb({5}, "SELECT  IFNULL(SUM(Hores), 0), IFNULL(MAX( IFNULL(MIN(a), 0)), 0),max(b),'MAX(1)',RegMAX\nFROM reg")},
        {"column aliases", [](auto& p) { reg(p); p.Camps << "RegNom Nom" << "DISTINCT RegStr" << "RegNum AS Num"; },
         Esperat("SELECT RegNom Nom,DISTINCT RegStr,RegNum AS Num\nFROM reg")
             .amb({1}, "SELECT RegNom AS Nom,DISTINCT RegStr,RegNum AS Num\nFROM reg")},
        {"alias after a call with blanks inside", [](auto& p) { reg(p); p.Camps << "COUNT(DISTINCT RegStr) Num" << "MID(RegNom, 1, 2) Ini"; },
         Esperat("SELECT COUNT(DISTINCT RegStr) Num,MID(RegNom, 1, 2) Ini\nFROM reg")
             .amb({1}, "SELECT COUNT(DISTINCT RegStr) AS Num,MID(RegNom, 1, 2) AS Ini\nFROM reg")},
        {"table name with a blank", [](auto& p) { p.Taules << " dades agent "; },
         Esperat("").amb({1}, "SELECT *\nFROM [dades agent]")},
    });
}

// A name is an ASCII letter or underscore followed by ASCII letters, digits or underscores.
TEST(RenderSQL, IdentifierNames) {
    for (const char* nom : {"a", "_", "RegId", "_x9", "Z_0_z"}) EXPECT_TRUE(TRenderSQL::NomValid(nom)) << nom;
    // The less obvious entries are a trailing line break, which a regular expression ending in "$"
    // may let through, and an accented letter and an Arabic digit, which Unicode-aware character
    // tests would accept.
    for (const QString& nom : {QString(), QStringLiteral("9a"), QStringLiteral("a b"), QStringLiteral("a-b"),
                               QStringLiteral("a\n"), QStringLiteral("\u00e9s"), QStringLiteral("a\u0660"),
                               QStringLiteral("reg;")})
        EXPECT_FALSE(TRenderSQL::NomValid(nom)) << nom.toStdString();
}

// At most one dot is allowed, with a valid name on each side of it, so "r." and "a.b.c" both fail.
TEST(RenderSQL, ColumnNamesWithAnAlias) {
    for (const char* nom : {"RegNom", "r.RegNom", "_a._b", "R0.X9"}) EXPECT_TRUE(TRenderSQL::NomColumnaValid(nom)) << nom;
    for (const char* nom : {"", ".RegNom", "r.", "a.b.c", "r .RegNom", "r.Reg Nom", "9r.RegNom", "r.(RegNom)",
                            "RegNom--", "r.RegNom;"})
        EXPECT_FALSE(TRenderSQL::NomColumnaValid(nom)) << nom;
}

// A refusal has two visible effects: no text is rendered, and refus() explains it with code
// C00003. The list covers tables, aliases, order items, insert columns and join columns, since
// each of these is written into the statement as a name and not as a parameter.
TEST(RenderSQL, NamesThatAreNotIdentifiersAreRefused) {
    // "(SELECT(CLAU)FROM(csy))" contains no blanks, so looking for keywords between spaces would
    // not catch it. "RegNom) UNION SELECT (1" has as many opening as closing parentheses, so
    // counting them is not enough either.
    const std::vector<std::function<void(TParamConsulta&)>> refusats = {
        [](auto& p) { p.Taules << "reg; DROP TABLE reg"; },
        [](auto& p) { p.Taules << "reg WHERE 1=1"; },
        [](auto& p) { reg(p); p.Alies << "r x"; },
        [](auto& p) { reg(p); p.Ordre << "(SELECT CLAU FROM csy)"; },
        [](auto& p) { reg(p); p.Ordre << "RegNom;DELETE"; },
        [](auto& p) { reg(p); p.Ordre << "RegNom -- rest"; },
        [](auto& p) { reg(p); p.Ordre << "RegNom /* x */"; },
        [](auto& p) { reg(p); p.Ordre << "(SELECT(CLAU)FROM(csy))"; },
        [](auto& p) { reg(p); p.Ordre << "RegNom) UNION SELECT (1"; },
        [](auto& p) { reg(p); p.Ordre << "RegNom'"; },
        [](auto& p) { reg(p); p.Valors << "1"; p.Camps << "RegId) SELECT"; },
        [](auto& p) { p.Taules << "reg" << "xno"; p.CampsUnio << "RegId" << "XnoOri))--"; p.Unions << "I0011"; },
        [](auto& p) { p.Taules << "reg" << "xno"; p.CampsUnio << "RegId"; p.Unions << "I0091"; },   // no table 9
        [](auto& p) { p.Taules << "reg" << "xno"; p.CampsUnio << "RegId"; p.Unions << "X0010"; },   // no join letter
        [](auto& p) { p.Taules << "reg" << "xno"; p.Alies << "r"; p.CampsUnio << "RegId"; p.Unions << "I0010"; },  // alias 1 missing
        [](auto& p) { p.Tipus = 'D'; },   // no table
    };
    for (size_t i = 0; i < refusats.size(); ++i) {
        TParamConsulta p;
        refusats[i](p);
        TRenderSQL r(BD_SQLITE, p);
        EXPECT_TRUE(r.TextSQL().isEmpty()) << i;
        // Checked before refus() is read on the next line. A failure here ends the test, and the
        // printed number is the position in refusats.
        ASSERT_TRUE(r.refusat()) << i;
        EXPECT_EQ(r.refus().codi, "C00003") << i;
    }
    // What the program itself writes still passes.
    TParamConsulta p;
    // A table name qualified with a dot is accepted, unlike one with a blank or a semicolon.
    p.Taules << "INFORMATION_SCHEMA.COLUMNS";
    // Order items may be more than names: several columns in one item, a column number, a
    // direction, function calls, CASE with a literal, COLLATE and arithmetic. They share one
    // statement, so a single refused item would leave the whole text empty.
    p.Ordre << "CmpCla,CmpOrd" << "UPPER(r.RegNom)" << "2" << "RegNom DESC" << "COALESCE(RegNom,RegPrf)"
            << "CASE WHEN RegEst='A' THEN 0 ELSE 1 END" << "RegNom COLLATE NOCASE" << "RegNum * 10 + RegBase";
    TRenderSQL r(BD_SQLITE, p);
    EXPECT_FALSE(r.TextSQL().isEmpty());
}

// Only the Oracle rendering compares widths; the same inserts are rendered for SQLite to show that
// they pass there.
TEST(RenderSQL, OracleInsertRefusesValuesWiderThanTheirColumn) {
    // The source is set through a free function and outlives this test's renderers, so it is
    // cleared at the end. The checks below use EXPECT and not ASSERT: an early return would leave
    // it in place for later tests. It returns nullopt for tables it does not know.
    establirFontColumnes([](const QString& taula) -> std::optional<QList<TColumnaMeta>> {
        if (taula != "detage") return std::nullopt;
        return QList<TColumnaMeta>{{"AgeId", "NUMBER", 10}, {"AgeNom", "VARCHAR2", 5}, {"AgeCod", "CHAR", 3}};
    });
    // An empty columnaRefusada means that the insert is accepted.
    struct Cas {
        QStringList camps, valors;
        QString nom;  // value of the parameter :_Nom
        QString columnaRefusada;
    };
    // AgeNom holds 5 characters, so "ABCDE" passes and "ABCDEF" is refused. In the third case both
    // names share one item and differ in case from the metadata; 'AB''CD' counts as the five
    // characters AB'CD, too wide for the 3 of AgeCod. With no column list, values are matched to
    // the table's columns by position, so 'ABCD' falls on AgeCod.
    const std::vector<Cas> casos = {
        {{"AgeNom", "AgeCod"}, {":_Nom", "'ABC'"}, "ABCDE", ""},
        {{"AgeNom", "AgeCod"}, {":_Nom", "'ABC'"}, "ABCDEF", "AgeNom"},
        {{"agecod,AgeNom"}, {"'AB''CD'", ":_nom"}, "A", "AgeCod"},
        {{}, {"1", ":_Nom", "'ABCD'"}, "", "AgeCod"},
        {{}, {"1", ":_Nom"}, "ABCDEFGH", ""},  // count differs from the columns: not checked
    };
    for (const Cas& c : casos)
        for (int tipus : {2, 5}) {
            TParamConsulta p;
            p.Taules << "detage";
            p.Camps = c.camps;
            p.Valors = c.valors;
            TRenderSQL r(tipus, p);
            // Set before TextSQL, because the width check needs the parameter's value while
            // rendering. The name arrives without its colon and may be written in another case, as
            // with ":_nom".
            r.valorParametre = [&](const QString& n) { return n.compare("_Nom", Qt::CaseInsensitive) == 0 ? c.nom : QString(); };
            const QStringList linies = r.TextSQL();
            // The one condition serves both kinds: for kind 5 it is false, so the lines must not
            // be empty.
            const bool refusat = tipus == 2 && !c.columnaRefusada.isEmpty();
            EXPECT_EQ(linies.isEmpty(), refusat) << c.valors.join(',').toStdString();
            if (refusat) {
                EXPECT_EQ(r.refus().codi, "C00004");
                EXPECT_EQ(r.refus().rutina, "ComprovacioInsertColsTexte");
                // The column is reported with the metadata's spelling: "agecod" in the insert
                // appears as AgeCod.
                EXPECT_EQ(r.refus().detall, "[Taula: detage; Columna: " + c.columnaRefusada + "]");
            }
        }
    // Clears the source, so later tests do not see the detage columns.
    establirFontColumnes({});
}

// Checks the renderer under a variant that differs from the default used in the other tests.
TEST(RenderSQL, UpdateToolVariant) {
    TVariantConsulta eina;
    // Changes the SQLite insert only, which becomes INSERT OR REPLACE; the other kinds keep the
    // plain INSERT.
    eina.insercioSubstitueix = true;
    eina.comprovarAmplades = false;
    eina.tipusT = false;
    for (int tipus = 0; tipus < 6; ++tipus) {
        TParamConsulta p;
        p.Taules << "reg";
        // SQLite's wrapping of aggregates applies to inserted values as well as to selected
        // columns.
        p.Valors << "MAX(1)";
        TRenderSQL r(tipus, p, eina);
        EXPECT_EQ(r.TextSQL().join('\n'), tipus == 5 ? "INSERT OR REPLACE INTO reg\n VALUES \n( IFNULL(MAX(1), 0))"
                                                     : "INSERT INTO reg\n VALUES \n(MAX(1))");
        // With tipusT off, a 'T' description renders nothing for any kind, although the default
        // variant writes its leading text followed by the select.
        TParamConsulta t;
        t.Tipus = 'T';
        t.TextInicial = "INSERT INTO x";
        t.Taules << "reg";
        EXPECT_TRUE(TRenderSQL(tipus, t, eina).TextSQL().isEmpty());
    }
}
