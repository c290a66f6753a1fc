// Schema lines applied to real databases.
#include "ProvaScript.h"

#include <gtest/gtest.h>

using prova::Script;

namespace {

class Esquema : public ::testing::TestWithParam<int> {};

TEST_P(Esquema, CreaIModificaTaules) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    ASSERT_TRUE(s.connectat());
    const bool ok = s.Executar(QStringList{
        "CREAR TAULA t CAMPS (id,INT,11,,,,AUTO_INCREMENT) (nom,VARCHAR,5,YES,,,) (n,INT,11,,,,) "
        "(d,DATETIME,,,,,) (z,INT,11,,,,) INDEXOS (S,PRIMARY,id) (N,ix_t_nom,nom) (N,ix_t_z,z;n)",
        "COLSTAU t (nom,n)",
        "CREAR camp t (extra,VARCHAR,10,,,x,)",
        "MODIFICAR CAMP t (nom,VARCHAR,20,YES,,,)",
        "CREAR INDEX t (S,ix_t_n,n)",
        "DESTRUIR CAMP t.d",
        "DESTRUIR CAMP t.z",
        "CREAR TAULA u CAMPS (a,INT,11,,,,) (b,INT,11,,,,)",
        "CREAR INDEX u (S,PRIMARY,a;b)",
        "DESTRUIR INDEX t (ix_t_nom,nom)",
        "CREAR TAULA v CAMPS (a,INT,11,,,,)",
        "DESTRUIR TAULA v",
        "INSERT INTO t VALUES ('una llarga', 7);",
    });
    EXPECT_TRUE(ok) << s.Log();
    EXPECT_EQ(s.Text("SELECT id, nom, n, extra FROM t"), "1|una llarga|7|x");
    // The unique index on n holds.
    EXPECT_FALSE(s.Exec("INSERT INTO t (nom, n) VALUES ('b', 7)"));
    EXPECT_TRUE(s.Exec("INSERT INTO u (a, b) VALUES (1, 1)"));
    EXPECT_FALSE(s.Exec("INSERT INTO u (a, b) VALUES (1, 1)"));
    EXPECT_FALSE(s.Exec("SELECT d FROM t"));
    EXPECT_FALSE(s.Exec("SELECT z FROM t"));
    EXPECT_FALSE(s.Exec("SELECT a FROM v"));
    EXPECT_TRUE(s.log().contains("# Traspaso de tablas\n\nProceso finalizado sin errores"));
}

TEST_P(Esquema, LiniesErroniesQuedenAlRegistre) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    const bool ok = s.Executar(QStringList{
        "CREAR TAULA",
        "CREAR TAULA t CAMPS (a,INT,11,,,,)",
        "MODIFICAR TAULA t",
        "DESTRUIR CAMP t.a.b",
        "CREAR TAULA t CAMPS (a,INT,11,,,,)",
        "DESTRUIR INDEX t (IxNom)",
        "CREAR TAULA w CAMPS (a,INT,11,,,,) INDEXOS",
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(
        s.log().contains("# Traspaso de tablas\n\nNo hay suficientes campos\n"
                         "Error al eliminar columna: DESTRUIR CAMP t.a.b\n"
                         "Error al crear la tabla t\n"
                         "Error al eliminar el índice: DESTRUIR INDEX t (IxNom)\n"
                         "Error al crear la tabla w\n\nProceso finalizado con errores"))
        << s.Log();
    // The first t stays.
    EXPECT_TRUE(s.Exec("SELECT a FROM t"));
}

// A backslash in a default value or an ENUM member is a character of the
// value: it cannot end the quoted text and carry the rest of the line into
// the statement.
TEST_P(Esquema, BarresInvertidesALesDefinicions) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    ASSERT_TRUE(s.connectat());
    EXPECT_TRUE(s.Executar(QStringList{
        "CREAR TAULA t CAMPS (id,INT,11,,,0,) (cami,VARCHAR,30,,,C:\\dir\\,) (nom,VARCHAR,20,,,x,) "
        "(e,ENUM,'a\\';'b',YES,,,) INDEXOS (S,PRIMARY,id)",
        "COLSTAU t (id)",
        "INSERT INTO t VALUES (1);",
    })) << s.Log();
    EXPECT_EQ(s.Text("SELECT id, cami, nom FROM t"), "1|C:\\dir\\|x");
    if (GetParam() == BD_MYSQL) {
        EXPECT_EQ(s.Text("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = 't' AND COLUMN_NAME = 'e'"),
                  "enum('a\\\\','b')");  // the catalogue shows the member a\ escaped
    }
}

// SQLite rebuilds a table to drop or change a column: a table with more than
// the rebuild can make again (a CHECK, a foreign key, a collation, a
// trigger, an index whose name is not plain or that is partial) is left as
// it is and the line fails, saying what it would lose.
TEST(EsquemaSqlite, ReconstruccioQuePerdriaPartDeLaTaulaEsRefusa) {
    const struct {
        const char* nom;
        QStringList taula;
        const char* perdut;
    } casos[] = {
        {"check", {"CREATE TABLE t (a INT, b INT CHECK (b > 0))"}, "CHECK"},
        {"foreign key", {"CREATE TABLE p (id INT PRIMARY KEY)", "CREATE TABLE t (a INT REFERENCES p(id), b INT)"},
         "REFERENCES"},
        {"collation", {"CREATE TABLE t (a TEXT COLLATE NOCASE, b INT)"}, "COLLATE"},
        {"trigger",
         {"CREATE TABLE t (a INT, b INT)", "CREATE TABLE r (n INT)",
          "CREATE TRIGGER t_ai AFTER INSERT ON t BEGIN INSERT INTO r VALUES (new.a); END"},
         "TRIGGER t_ai"},
        {"index name", {"CREATE TABLE t (a INT, b INT)", "CREATE INDEX \"ix a\" ON t (a)"}, "INDEX \"ix a\""},
        {"partial index", {"CREATE TABLE t (a INT, b INT)", "CREATE INDEX ix_a ON t (a) WHERE a > 0"}, "INDEX ix_a"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Script s(BD_SQLITE);
        for (const QString& sql : c.taula) ASSERT_TRUE(s.Exec(sql)) << sql.toStdString();
        const QString abans = QString::fromStdString(s.Text("SELECT sql FROM sqlite_master ORDER BY name"));
        EXPECT_FALSE(s.Executar(QStringList{"DESTRUIR CAMP t.b"}));
        EXPECT_EQ(QString::fromStdString(s.Text("SELECT sql FROM sqlite_master ORDER BY name")), abans);
        EXPECT_TRUE(s.log().contains(QStringLiteral("La reconstrucción de la tabla no puede conservar t: ") +
                                     QLatin1String(c.perdut)))
            << s.Log();
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, Esquema, ::testing::Values(BD_SQLITE, BD_MYSQL), prova::NomTipus);

}  // namespace
