// The shipped script builds the same database on SQLite and on MariaDB.
#include "FilesBd.h"
#include "common/ConnexioBD.h"
#include "support/BaseProva.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <gtest/gtest.h>

namespace {

// Every table of the database (the engine's own left out), sorted, as
// "table(col,col,...) = rows".
QStringList Descripcio(const QSqlDatabase& bd) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList taules = bd.tables(QSql::Tables);
    taules.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_")); });
    taules.sort();
    QStringList descripcio;
    for (const QString& taula : taules) {
        if (!identificador.match(taula).hasMatch()) {
            descripcio << QStringLiteral("unexpected table name ") + taula;
            continue;
        }
        const QSqlRecord columnes = bd.record(taula);
        QStringList noms;
        for (int i = 0; i < columnes.count(); ++i) noms << columnes.fieldName(i);
        const QStringList files = provabase::Files(bd, QStringLiteral("SELECT COUNT(*) FROM ") + taula);
        descripcio << QStringLiteral("%1(%2) = %3").arg(taula, noms.join(u','), files.value(0));
    }
    return descripcio;
}

// The tables the script's "CREAR TAULA" lines create, sorted.
QStringList TaulesDelScript() {
    QFile f(testdb::baseScriptPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << testdb::baseScriptPath().toStdString();
    QStringList taules;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("CREAR TAULA ")) taules << QString::fromUtf8(linia.split(' ').value(2));
    taules.sort();
    return taules;
}

TEST(BaseAplicacio, SqliteAndMariaDbHoldTheSameTablesColumnsAndRows) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva sqlite(BD_SQLITE);
    testdb::BaseProva maria(BD_MYSQL);
    ASSERT_TRUE(sqlite.ok() && maria.ok());
    const auto connexioSqlite = sqlite.connect();
    const auto connexioMaria = maria.connect();
    const QStringList a = Descripcio(connexioSqlite->bd());
    const QStringList b = Descripcio(connexioMaria->bd());
    EXPECT_EQ(a, b) << "SQLite:\n" << provabase::Text(a) << "\nMariaDB:\n" << provabase::Text(b);
    // Every table the script creates is there (equal would also hold for two empty databases).
    QStringList taules;
    for (const QString& t : a) taules << t.section(u'(', 0, 0);
    EXPECT_EQ(taules, TaulesDelScript());
}

}  // namespace
