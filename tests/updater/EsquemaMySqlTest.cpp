/*
 * Checks the SQL text built for MySQL and SQLite from the parenthesised definitions of the schema
 * commands. A definition is first read into a column or index structure, which the statement
 * builders then turn into text for the chosen dialect; the expected text is compared to the
 * letter, line breaks included. Two table-driven suites cover column texts and whole CREATE TABLE
 * commands, and plain tests cover the parsers, the single-statement commands and the SQLite table
 * rebuild. No test here opens a connection, so the texts are not run by any server.
 */
#include "updater/EsquemaMySql.h"

#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

// Cuts a command line at its blanks and drops empty pieces. A definition must therefore hold no
// blank of its own, or it would be split in two.
QStringList Paraules(const char* linia) { return QString::fromUtf8(linia).split(u' ', Qt::SkipEmptyParts); }

struct CasColumna {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the suite
    // and free of blanks and punctuation.
    const char* nom;
    const char* definicio;
    Dialecte dialecte;
    bool crearTaula;
    const char* text;  // nullptr: refused
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the structure.
void PrintTo(const CasColumna& c, std::ostream* os) { *os << c.nom; }

class TextDeColumna : public ::testing::TestWithParam<CasColumna> {};

TEST_P(TextDeColumna, Text) {
    const CasColumna& c = GetParam();
    TDefColumna def;
    // Reading must succeed even for the refused cases: a name such as a-b or a length such as
    // "10);DROP" passes the parser, and it is TextColumna that has to refuse it.
    ASSERT_TRUE(LlegirDefColumna(QString::fromUtf8(c.definicio), def));
    QString text;
    const bool ok = TextColumna(def, c.dialecte, c.crearTaula, text);
    if (!c.text) {
        EXPECT_FALSE(ok);
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
}

const auto M = Dialecte::MySql;
const auto S = Dialecte::Sqlite;

// The seven fields hold name, type, length, YES for nullable, one left empty here, default and
// extra. A semicolon stands for a comma inside a length, so 10;2 becomes (10,2); in a DATETIME
// default it becomes a blank, but a VARCHAR default keeps it. An apostrophe in a default is
// doubled, and double quotes let a default contain a comma. A nullable column without a default
// gets DEFAULT NULL. For SQLite, INT loses its length, ENUM of one-letter values becomes CHAR(1),
// and an auto-increment column carries PRIMARY KEY itself.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextDeColumna,
    ::testing::Values(
        CasColumna{"AutoMySql", "(RegId,INT,11,,,,auto_increment)", M, true, "RegId INT(11) NOT NULL auto_increment"},
        CasColumna{"NulMySql", "(RegNom,VARCHAR,50,YES,,,)", M, true, "RegNom VARCHAR(50) DEFAULT NULL"},
        CasColumna{"TextNoNul", "(RegNom,VARCHAR,50,,,,)", M, true, "RegNom VARCHAR(50) NOT NULL DEFAULT ''"},
        // NOT NULL numbers and dates get defaults strict MySQL accepts.
        CasColumna{"EnterNoNul", "(a,INT,11,,,,)", M, false, "a INT(11) NOT NULL DEFAULT 0"},
        CasColumna{"DoubleNoNul", "(a,DOUBLE,,,,,)", M, false, "a DOUBLE NOT NULL DEFAULT 0"},
        CasColumna{"DataHoraNoNul", "(a,DATETIME,,,,,)", M, false, "a DATETIME NOT NULL DEFAULT '1899-12-30 00:00:00'"},
        CasColumna{"EnumNoNul", "(a,ENUM,''S'';''N'',,,,)", M, false, "a ENUM('S','N') NOT NULL"},
        CasColumna{"DecimalLongitud", "(a,DECIMAL,10;2,,,0,)", M, false, "a DECIMAL(10,2) NOT NULL DEFAULT '0'"},
        CasColumna{"DefecteDataHora", "(a,DATETIME,,,,2000-01-01;00:00:00,)", M, false,
                   "a DATETIME NOT NULL DEFAULT '2000-01-01 00:00:00'"},
        CasColumna{"DefecteVarchar", "(a,VARCHAR,20,,,2000-01-01;00:00:00,)", M, false,
                   "a VARCHAR(20) NOT NULL DEFAULT '2000-01-01;00:00:00'"},
        CasColumna{"DefecteAmbCometa", "(a,VARCHAR,20,YES,,l'u,)", M, false, "a VARCHAR(20) DEFAULT 'l''u'"},
        CasColumna{"DefecteEntreCometesDobles", "(a,VARCHAR,20,YES,,\"x,y\",)", M, false,
                   "a VARCHAR(20) DEFAULT 'x,y'"},
        CasColumna{"AutoSqlite", "(id,INT,11,,,,AUTO_INCREMENT)", S, true, "id INTEGER NOT NULL PRIMARY KEY"},
        CasColumna{"EnumSqlite", "(a,ENUM,''S'';''N'',,,S,)", S, true, "a CHAR(1) NOT NULL DEFAULT 'S'"},
        CasColumna{"IntSqlite", "(a,INT,11,YES,,,)", S, false, "a INTEGER DEFAULT NULL"},
        CasColumna{"NomDolent", "(a-b,INT,11,,,,)", M, true, nullptr},
        CasColumna{"LongitudDolenta", "(a,VARCHAR,10);DROP,,,,)", M, true, nullptr}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(DefinicionsEsquema, Camps) {
    TDefColumna c;
    // Six fields instead of seven: trailing empty fields count, so one missing comma makes the
    // definition invalid.
    EXPECT_FALSE(LlegirDefColumna(QStringLiteral("(a,INT,11,,,)"), c));
    EXPECT_TRUE(LlegirDefColumna(QStringLiteral("(a,INT,11,,,,)"), c));
    EXPECT_EQ(c.extra, u"");
    TDefIndex i;
    EXPECT_TRUE(LlegirDefIndex(QStringLiteral("(s,Ix,a;b)"), i));
    // The type S marks a unique index, and the semicolons separate its columns in order. A
    // definition of only two fields, as in the last check, is refused.
    EXPECT_TRUE(i.unic());
    EXPECT_EQ(i.columnes, QStringList({"a", "b"}));
    EXPECT_FALSE(LlegirDefIndex(QStringLiteral("(N,Ix)"), i));
}

struct CasTaula {
    const char* nom;
    const char* linia;
    Dialecte dialecte;
    QStringList sentencies;  // each statement's lines joined by "\n"; empty: refused
};

void PrintTo(const CasTaula& c, std::ostream* os) { *os << c.nom; }

class CrearTaula : public ::testing::TestWithParam<CasTaula> {};

// A refused command must answer false and also leave no statements in the list, because the empty
// expected list is compared in that case too.
TEST_P(CrearTaula, Sentencies) {
    const CasTaula& c = GetParam();
    QList<TSentenciaDDL> sentencies;
    const bool ok = SentenciesCrearTaula(Paraules(c.linia), c.dialecte, sentencies);
    EXPECT_EQ(ok, !c.sentencies.isEmpty());
    QStringList textos;
    for (const TSentenciaDDL& s : sentencies) textos << s.Text();
    EXPECT_EQ(textos, c.sentencies);
}

// An index named PRIMARY becomes the key clause. In SQLite that clause is left out when the
// auto-increment column already declares the key, but a composite key such as Num;Idi keeps it,
// and the other indexes become statements of their own after the table. Keywords are accepted in
// lower case. An index definition with too few fields is skipped and the table still made, whereas
// a short column, an unknown index type, a missing CAMPS or an INDEXOS with nothing after it
// refuses the whole command.
INSTANTIATE_TEST_SUITE_P(
    Casos, CrearTaula,
    ::testing::Values(CasTaula{"MySqlAmbIndexos",
                               "CREAR TAULA t CAMPS (id,INT,11,,,,AUTO_INCREMENT) (nom,VARCHAR,50,YES,,,) "
                               "INDEXOS (S,PRIMARY,id) (S,IxNom,nom) (N,IxDos,nom;id)",
                               M,
                               {"CREATE TABLE t (\nid INT(11) NOT NULL AUTO_INCREMENT\n,nom VARCHAR(50) DEFAULT NULL\n"
                                ",PRIMARY KEY (id)\n,UNIQUE KEY IxNom (nom)\n,KEY IxDos (nom,id) )"}},
                      CasTaula{"MySqlSenseIndexos",
                               "crear taula t camps (a,INT,11,,,,)",
                               M,
                               {"CREATE TABLE t (\na INT(11) NOT NULL DEFAULT 0) "}},
                      CasTaula{"SqliteAmbIndexos",
                               "CREAR TAULA t CAMPS (id,INT,11,,,,AUTO_INCREMENT) (nom,VARCHAR,50,YES,,,) "
                               "INDEXOS (S,PRIMARY,id) (S,IxNom,nom) (N,IxDos,nom;id)",
                               S,
                               {"CREATE TABLE t (\nid INTEGER NOT NULL PRIMARY KEY\n,nom VARCHAR(50) DEFAULT NULL )",
                                "CREATE UNIQUE INDEX IxNom ON t (nom)", "CREATE INDEX IxDos ON t (nom,id)"}},
                      CasTaula{
                          "SqliteClauComposta",
                          "CREAR TAULA lit CAMPS (Num,INT,11,,,0,) (Idi,INT,11,,,0,) INDEXOS (S,PRIMARY,Num;Idi)",
                          S,
                          {"CREATE TABLE lit (\nNum INTEGER NOT NULL DEFAULT '0'\n,Idi INTEGER NOT NULL DEFAULT '0'\n"
                           ",PRIMARY KEY (Num,Idi) )"}},
                      CasTaula{"IndexIncompletOmes",
                               "CREAR TAULA t CAMPS (a,INT,11,,,,) INDEXOS (N,Ix)",
                               M,
                               {"CREATE TABLE t (\na INT(11) NOT NULL DEFAULT 0 )"}},
                      CasTaula{"SenseCamps", "CREAR TAULA t (a,INT,11,,,,)", M, {}},
                      CasTaula{"IndexosAlFinal", "CREAR TAULA t CAMPS (a,INT,11,,,,) INDEXOS", M, {}},
                      CasTaula{"ColumnaCurta", "CREAR TAULA t CAMPS (a,INT,11,,,)", M, {}},
                      CasTaula{"TipusIndexDolent", "CREAR TAULA t CAMPS (a,INT,11,,,,) INDEXOS (X,Ix,a)", M, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(SentenciesEsquema, AltresOrdresMySql) {
    // One statement object is reused throughout, so the successful calls are asserted: after a
    // failed one the text compared could be that of an earlier command.
    TSentenciaDDL s;
    ASSERT_TRUE(SentenciaDestruirTaula(QStringLiteral("t"), s));
    EXPECT_EQ(s.Text(), u"DROP TABLE IF EXISTS t");
    ASSERT_TRUE(SentenciaDestruirCampMySql(QStringLiteral("t"), QStringLiteral("a"), s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t DROP COLUMN a");
    TDefColumna c;
    ASSERT_TRUE(LlegirDefColumna(QStringLiteral("(a,VARCHAR,5,YES,,,)"), c));
    // The letter chooses the clause: C adds the column and M modifies it, with the same column
    // text.
    ASSERT_TRUE(SentenciaCanviarCampMySql(QStringLiteral("t"), c, u'C', s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t ADD COLUMN a VARCHAR(5) DEFAULT NULL");
    ASSERT_TRUE(SentenciaCanviarCampMySql(QStringLiteral("t"), c, u'M', s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t MODIFY COLUMN a VARCHAR(5) DEFAULT NULL");
    ASSERT_TRUE(SentenciaDestruirIndexMySql(QStringLiteral("t"), QStringLiteral("PRIMARY"), s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t DROP PRIMARY KEY");
    // When dropping, only the exact capitals PRIMARY mean the primary key; in lower case it is an
    // ordinary index name. Creating is different: further down, "primary" gives ADD PRIMARY KEY.
    ASSERT_TRUE(SentenciaDestruirIndexMySql(QStringLiteral("t"), QStringLiteral("primary"), s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t DROP INDEX primary");
    TDefIndex i;
    ASSERT_TRUE(LlegirDefIndex(QStringLiteral("(N,Ix,a;b)"), i));
    ASSERT_TRUE(SentenciaCrearIndexMySql(QStringLiteral("t"), i, s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t ADD KEY Ix (a,b)");
    ASSERT_TRUE(SentenciaCrearIndexSqlite(QStringLiteral("t"), i, s));
    EXPECT_EQ(s.Text(), u"CREATE INDEX Ix ON t (a,b)");
    ASSERT_TRUE(LlegirDefIndex(QStringLiteral("(S,primary,a)"), i));
    ASSERT_TRUE(SentenciaCrearIndexMySql(QStringLiteral("t"), i, s));
    EXPECT_EQ(s.Text(), u"ALTER TABLE t ADD PRIMARY KEY (a)");
    // The parser accepts an unknown type letter; the refusal comes when the statement is built.
    ASSERT_TRUE(LlegirDefIndex(QStringLiteral("(Q,Ix,a)"), i));
    EXPECT_FALSE(SentenciaCrearIndexMySql(QStringLiteral("t"), i, s));
}

TEST(SentenciesEsquema, ReconstruccioSqlite) {
    // Each column gives its name, type, whether it is NOT NULL, its default and its place in the
    // primary key, with 0 for a column outside the key. Each index gives its name, whether it is
    // unique and its columns.
    TTaulaSqlite abans{QStringLiteral("t"),
                       {{QStringLiteral("id"), QStringLiteral("INTEGER"), true, QString(), 1},
                        {QStringLiteral("a"), QStringLiteral("INT(11)"), true, QStringLiteral("0"), 0},
                        {QStringLiteral("b"), QStringLiteral("VARCHAR(5)"), false, QStringLiteral("NULL"), 0}},
                       {{QStringLiteral("IxA"), false, {QStringLiteral("a")}},
                        {QStringLiteral("IxAB"), true, {QStringLiteral("a"), QStringLiteral("b")}}}};
    // The changes go to a copy, because the rebuild needs both states: the old one for the table
    // to read from and the new one for the table to create.
    TTaulaSqlite despres = abans;
    TDefColumna c;
    ASSERT_TRUE(LlegirDefColumna(QStringLiteral("(b,VARCHAR,20,,,x,)"), c));
    ASSERT_TRUE(AplicarCanviSqlite(despres, {TCanviSqlite::ModificarCamp, c, {}, {}}));
    // Column a is found although the change names it A. Its removal also reaches the indexes: IxA
    // loses its only column and disappears, while IxAB stays with b alone.
    ASSERT_TRUE(AplicarCanviSqlite(despres, {TCanviSqlite::DestruirCamp, {}, QStringLiteral("A"), {}}));
    QStringList textos;
    for (const TSentenciaDDL& s : SentenciesReconstruir(abans, despres)) textos << s.Text();
    // The order protects the rows: the new table is made and filled under a temporary name before
    // the old one is dropped and its name taken over. Only the surviving columns id and b are
    // copied. The index comes last, since SQLite drops a table's indexes with the table and the
    // name IxAB is free only then.
    EXPECT_EQ(textos, QStringList({"CREATE TABLE t__nou (\nid INTEGER NOT NULL\n,b VARCHAR(20) NOT NULL DEFAULT 'x'\n"
                                   ",PRIMARY KEY (id))",
                                   "INSERT INTO t__nou (id,b) SELECT id,b FROM t", "DROP TABLE t",
                                   "ALTER TABLE t__nou RENAME TO t", "CREATE UNIQUE INDEX IxAB ON t (b)"}));
    // Dropping a column that doesn't exist, or making a key from one, is refused.
    EXPECT_FALSE(AplicarCanviSqlite(despres, {TCanviSqlite::DestruirCamp, {}, QStringLiteral("zz"), {}}));
    EXPECT_FALSE(AplicarCanviSqlite(despres, {TCanviSqlite::CrearClau, {}, {}, {QStringLiteral("zz")}}));
}

}  // namespace
