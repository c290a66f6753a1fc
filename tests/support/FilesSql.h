#pragma once
// Reading and writing a test database with plain SQL: rows as "a|b|c" texts,
// and statements run one by one, each failure a test failure.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace testdb {

// The rows of a query, each row's values joined by "|".
QStringList FilesSql(const QSqlDatabase& bd, const QString& sql);
// Runs each statement in order.
void ExecutarSql(const QSqlDatabase& bd, const QStringList& sentencies);
// Another workstation's change: the statements in one transaction that
// waits about a second at most for a lock that another connection holds
// (MariaDB's lock wait, SQLite's busy timeout), committed when every one
// ran, else rolled back. Whether it was committed (a statement that failed
// is no test failure).
bool CanviSenseEsperar(const QSqlDatabase& bd, const QStringList& sentencies);

}  // namespace testdb
