// The numbering turn on MariaDB: one server lock per database, so that two
// databases on one server number at once without waiting on each other.
#include "BdProva.h"

#include "common/ConnexioBD.h"
#include "data/Transaccio.h"

#include <QElapsedTimer>
#include <QSqlQuery>

TEST(Transaccio, TwoDatabasesOnOneServerTakeTheirTurnsAtOnce) {
    MORV_REQUIRE_MARIADB();
    CapturaErrors errors;
    testdb::MariaDbDatabase primera, segona;
    const QStringList p1 = primera.parameters(), p2 = segona.parameters();
    TConnexioBD a(BD_MYSQL, &p1), b(BD_MYSQL, &p2), c(BD_MYSQL, &p1);
    ASSERT_TRUE(a.connectada() && b.connectada() && c.connectada());

    TTransaccio torn1(&a, true);
    ASSERT_TRUE(torn1.iniciada());
    // The other database's writer gets its turn at once (a shared lock
    // would keep it waiting for the whole wait and then fail).
    QElapsedTimer rellotge;
    rellotge.start();
    TTransaccio torn2(&b, true);
    EXPECT_TRUE(torn2.iniciada());
    EXPECT_LT(rellotge.elapsed(), 10000);
    // A writer of the same database finds the turn taken.
    QSqlQuery q(c.bd());
    ASSERT_TRUE(q.exec("SELECT IS_FREE_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())))"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(torn1.Confirmar(), TResultatCanvi::Desat);
    EXPECT_EQ(torn2.Confirmar(), TResultatCanvi::Desat);
    ASSERT_TRUE(q.exec("SELECT IS_FREE_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())))"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(errors.informes.isEmpty());
}

// What waits for a change runs once it ends, with its outcome; outside a
// change it runs at once.
TEST(Transaccio, AccionsEnAcabarElCanvi) {
    testdb::SqliteFile fitxer;
    const QStringList p = fitxer.parameters();
    TConnexioBD c(BD_SQLITE, &p);
    ASSERT_TRUE(c.connectada());
    QList<bool> fets;
    AlAcabarCanvi(&c, [&](bool ok) { fets << ok; });
    EXPECT_EQ(fets, QList<bool>{true});
    for (bool confirmar : {true, false}) {
        fets.clear();
        {
            TTransaccio t(&c);
            {
                TTransaccio interna(&c);
                AlAcabarCanvi(&c, [&](bool ok) { fets << ok; });
                EXPECT_EQ(interna.Confirmar(), TResultatCanvi::Desat);
            }
            EXPECT_TRUE(fets.isEmpty());  // not before the outermost level ends
            if (confirmar) EXPECT_EQ(t.Confirmar(), TResultatCanvi::Desat);
        }
        EXPECT_EQ(fets, QList<bool>{confirmar});
    }
}
