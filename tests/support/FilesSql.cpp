/*
 * Runs plain SQL on a test connection. Reads and statement lists report a driver error as a gtest
 * failure and go on, while the transactional change only returns whether it was committed.
 */
#include "support/FilesSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace testdb {

QStringList FilesSql(const QSqlDatabase& bd, const QString& sql) {
    QSqlQuery q(bd);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    QStringList r;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
        // A NULL reads as an empty text, so the values 1, NULL and x give "1||x".
        r << f.join('|');
    }
    return r;
}

void ExecutarSql(const QSqlDatabase& bd, const QStringList& sentencies) {
    for (const QString& s : sentencies) {
        QSqlQuery q(bd);
        EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

bool CanviSenseEsperar(const QSqlDatabase& bd, const QStringList& sentencies) {
    QSqlDatabase c = bd;
    const bool sqlite = c.driverName() == QLatin1String("QSQLITE");
    // SQLite counts in milliseconds, MariaDB in seconds. c is a handle to bd's own connection, so
    // the setting stays after the return.
    QSqlQuery(c).exec(sqlite ? QStringLiteral("PRAGMA busy_timeout = 200")
                             : QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    if (!c.transaction()) return false;
    for (const QString& s : sentencies)
        if (QSqlQuery q(c); !q.exec(s)) {
            c.rollback();
            return false;
        }
    return c.commit();
}

}  // namespace testdb
