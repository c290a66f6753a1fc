// Typed text in LIKE conditions: every character matched literally on
// SQLite and MariaDB, and the pattern and condition written for the kinds
// that only receive rendered SQL.
#include <gtest/gtest.h>

#include <memory>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/PatroLike.h"
#include "common/RenderSQL.h"
#include "support/TestDatabases.h"

namespace {

// Texts that would change a pattern or a statement if they were not taken literally.
const QStringList injeccions = {"a'--", "%", "_", "!", "\\", "\"x y\"", ";,"};

// The stored texts: one holding each injection, and near misses.
const QStringList textos = {"a'--",  "x%y", "x_y", "x!y", "x\\y", "\"x y\"", ";,", "a--", "xay", "x y", "ab", "x!!y"};

// The parameter is the database kind. Each test creates its own BaseBuida and fills txt with
// textos, setting TxtId to the position in that list, so ordering by TxtId gives the rows back in
// list order.
class PatroLikeBD : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
        base = std::make_unique<testdb::BaseBuida>(GetParam() == BD_MYSQL);
        con = base->connectar();
        TConsulta c(con.get());
        const QStringList crear{QStringLiteral("CREATE TABLE txt (TxtId INTEGER, TxtVal VARCHAR(40))")};
        c.AssignarSQL(&crear);
        ASSERT_TRUE(c.ExecutarSQL());
        for (int i = 0; i < textos.size(); ++i) {
            TConsulta q(con.get());
            q.Param.Taules << "txt";
            q.Param.Camps << "TxtId" << "TxtVal";
            // The texts travel as parameters and not inside the statement, so the quotes and
            // backslashes in textos need no escaping here.
            q.Param.Valors << ":_Id" << ":_Val";
            q.AfegirParametre("_Id", QString::number(i), 'I');
            q.AfegirParametre("_Val", textos[i], 'S');
            ASSERT_TRUE(q.Executar()) << i;
        }
    }
    // Members are destroyed in reverse order, so con goes away before the base that handed it out;
    // swapping these two declarations would reverse that.
    std::unique_ptr<testdb::BaseBuida> base;
    std::unique_ptr<TConnexioBD> con;
};

// The lambda's result becomes the test suffix, and GoogleTest needs suffixes to be unique: a third
// kind added to Values would also be called MariaDB unless it gets its own case.
INSTANTIATE_TEST_SUITE_P(Tipus, PatroLikeBD, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const auto& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

// The expected rows come from QString::contains, so the database has to agree with a plain,
// case-sensitive substring search. For "%" that leaves only x%y; taken as a wildcard it would
// match the whole table.
TEST_P(PatroLikeBD, TypedTextIsMatchedLiterally) {
    for (const QString& injeccio : injeccions) {
        QStringList esperat;
        for (const QString& t : textos)
            if (t.contains(injeccio)) esperat << t;
        TConsulta q(con.get());
        q.Param.Taules << "txt";
        q.Param.Camps << "TxtVal";
        q.Param.Condicions << CondicioLike(GetParam(), QStringLiteral("TxtVal"), QStringLiteral(":_Patro"));
        q.Param.Ordre << "TxtId";
        q.AfegirParametre("_Patro", PatroConte(GetParam(), injeccio), 'S');
        // Resultat is checked here because the loop below dereferences it.
        ASSERT_TRUE(q.Executar() && q.Resultat()) << injeccio.toStdString();
        QStringList trobat;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) trobat << r->Text("TxtVal");
        EXPECT_EQ(trobat, esperat) << injeccio.toStdString();
    }
}

TEST(PatroLike, PatternsPerKind) {
    struct Cas {
        const char* text;
        const char* general;    // SQLite, MySQL, Oracle
        const char* sqlServer;
        const char* access;
    };
    // Where "!" is the escape character it must itself be doubled; Access has no ESCAPE clause, so
    // "!" stays as it is and wildcards are wrapped in brackets. An opening bracket is special only
    // for SQL Server and Access: "[a]" becomes "![a]" and "[[]a]", and the closing bracket is left
    // alone.
    const Cas casos[] = {
        {"a'--", "a'--", "a'--", "a'--"},
        {"%", "!%", "!%", "[%]"},
        {"_", "!_", "!_", "[_]"},
        {"!", "!!", "!!", "!"},
        {"\\", "\\", "\\", "\\"},
        {"\"x y\"", "\"x y\"", "\"x y\"", "\"x y\""},
        {";,", ";,", ";,", ";,"},
        {"[a]", "[a]", "![a]", "[[]a]"},
        {"*?#", "*?#", "*?#", "[*][?][#]"},
    };
    for (const Cas& c : casos) {
        for (int tipus : {BD_SQLITE, BD_MYSQL, BD_MYSQL_ODBC, BD_ORACLE})
            EXPECT_EQ(EscaparLike(tipus, c.text), c.general) << c.text << " kind " << tipus;
        EXPECT_EQ(EscaparLike(BD_SQLSERVER, c.text), c.sqlServer) << c.text;
        EXPECT_EQ(EscaparLike(BD_ACCESS, c.text), c.access) << c.text;
    }
}

TEST(PatroLike, RenderedConditions) {
    struct Cas {
        int tipus;
        const char* esperat;
    };
    const Cas casos[] = {
        {BD_SQLSERVER, "SELECT TxtVal\nFROM txt\nWHERE (TxtVal LIKE :_Patro ESCAPE '!')"},
        {BD_ORACLE, "SELECT TxtVal\nFROM txt\nWHERE (TxtVal LIKE :_Patro ESCAPE '!')"},
        {BD_ACCESS, "SELECT TxtVal\nFROM txt\nWHERE (TxtVal LIKE :_Patro)"},
    };
    for (const Cas& c : casos) {
        TParamConsulta p;
        p.Taules << "txt";
        p.Camps << "TxtVal";
        p.Condicions << CondicioLike(c.tipus, QStringLiteral("TxtVal"), QStringLiteral(":_Patro"));
        TRenderSQL r(c.tipus, p);
        EXPECT_EQ(r.TextSQL().join(QLatin1Char('\n')), c.esperat) << c.tipus;
    }
    // Only the outer percent signs remain wildcards. Inside them, SQL Server gets 50, !%, !_, ![,
    // x] and !!, while Access gets 50, [%], [_], [[], x] and a single "!".
    EXPECT_EQ(PatroConte(BD_SQLSERVER, "50%_[x]!"), "%50!%!_![x]!!%");
    EXPECT_EQ(PatroConte(BD_ACCESS, "50%_[x]!"), "%50[%][_][[]x]!%");
}

}  // namespace
