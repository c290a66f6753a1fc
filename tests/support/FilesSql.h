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

}  // namespace testdb
