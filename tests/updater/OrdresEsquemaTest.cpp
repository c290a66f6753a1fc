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

INSTANTIATE_TEST_SUITE_P(Bases, Esquema, ::testing::Values(BD_SQLITE, BD_MYSQL), prova::NomTipus);

}  // namespace
