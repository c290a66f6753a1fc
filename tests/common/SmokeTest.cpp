/*
 * Fails early when the Qt at hand offers no SQLite, MySQL or ODBC driver under these names.
 */
#include <QStringList>
#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(Environment, SqlDriversPresent) {
    const QStringList drivers = QSqlDatabase::drivers();
    EXPECT_TRUE(drivers.contains(QStringLiteral("QSQLITE")));
    EXPECT_TRUE(drivers.contains(QStringLiteral("QMYSQL")));
    EXPECT_TRUE(drivers.contains(QStringLiteral("QODBC")));
}
