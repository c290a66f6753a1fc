// The executor of the tool's connection: reads with bound values,
// statements with parameters, and the ODBC index catalogue.
#include "common/ConnexioBD.h"
#include "support/TestDatabases.h"
#include "updater/Entorn.h"
#include "updater/EsquemaAccess.h"
#include "updater/ExecutorEsquema.h"

#include <gtest/gtest.h>

namespace {

using ombrelix::TFilesCataleg;

TEST(ExecutorConnexio, LecturesISentenciesAmbValorsLligats) {
    testdb::SqliteFile fitxer;
    const QStringList parametres = fitxer.parameters();
    TConnexioBD connexio(BD_SQLITE, &parametres);
    ombrelix::TEntorn entorn;
    entorn.connexio = &connexio;
    ombrelix::TEntornActiu actiu(entorn);
    auto ex = ombrelix::ExecutorConnexio(&connexio);
    ASSERT_TRUE(ex->Executar(QStringLiteral("CREATE TABLE t (id INTEGER, nom VARCHAR(20))")));
    // The marker has a colon in the SQL text, but the parameter's name is given without it. The
    // apostrophe in o'Brien would end a quoted literal early, so the row is stored intact only if
    // the value is really bound.
    ASSERT_TRUE(ex->Executar({QStringLiteral("INSERT INTO t (id, nom) VALUES (1, :_nom)"), {}},
                             {{QStringLiteral("_nom"), QStringLiteral("o'Brien")}}));
    TFilesCataleg files;
    // The lists are the columns, the tables, the conditions and the bound values, with the last
    // one left empty. The integer id comes back as the text "1".
    ASSERT_TRUE(ex->Llegir({{QStringLiteral("id"), QStringLiteral("nom")}, {QStringLiteral("t")},
                            {QStringLiteral("nom = :_NOM")}, {{QStringLiteral("_NOM"), QStringLiteral("o'Brien")}}, {}},
                           files));
    EXPECT_EQ(files, (TFilesCataleg{{"1", "o'Brien"}}));
    // The list still holds the row of the previous read, so the check after this one shows that a
    // failed read empties it.
    EXPECT_FALSE(ex->Llegir({{QStringLiteral("x")}, {QStringLiteral("no_hi_es")}, {}, {}, {}}, files));
    EXPECT_TRUE(files.isEmpty());
    QString error;
    // SQLite's native driver has no ODBC catalogue: an error, no rows.
    EXPECT_FALSE(ex->LlegirIndexosOdbc(QStringLiteral("t"), files, error));
    EXPECT_FALSE(error.isEmpty());
}

// The index catalogue through ODBC (here the MariaDB driver), as the Access
// commands read it.
TEST(ExecutorConnexio, IndexosDelCatalegOdbc) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    // An empty text from exec means the table was made. It has a primary key, a unique index over
    // two columns and a plain index, one for each kind the reader must tell apart.
    ASSERT_EQ(base.exec(QStringLiteral("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, a INT, b INT, c INT, "
                                       "UNIQUE KEY IdxAB (a, b), KEY IdxC (c))")),
              QString());
    const QStringList parametres = base.parameters();
    TConnexioBD connexio(BD_MYSQL_ODBC, &parametres);
    ASSERT_TRUE(connexio.connectada());
    auto ex = ombrelix::ExecutorConnexio(&connexio);
    TFilesCataleg files;
    QString error;
    ASSERT_TRUE(ex->LlegirIndexosOdbc(QStringLiteral("t"), files, error)) << error.toStdString();
    QStringList indexos;
    for (const ombrelix::TDefIndex& d : ombrelix::IndexosAccess(files))
        indexos << d.tipus + u',' + d.nom + u',' + d.columnes.join(u';');
    // Sorting makes the comparison independent of the order in which the driver lists the indexes.
    // The columns inside each one are not sorted, so IdxAB must still come back as a;b.
    indexos.sort();
    EXPECT_EQ(indexos, (QStringList{"N,IdxC,c", "S,IdxAB,a;b", "S,PRIMARY,id"}));
}

}  // namespace
