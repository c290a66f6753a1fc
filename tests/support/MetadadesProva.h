#pragma once
// A small metadata database for tests: the tables that the start-up loader,
// the settings and the sign-in codes read (with the shipped schema's
// columns), and a few rows in each, enough for every cache to fill.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace testdb {

// CREATE TABLE statements of the metadata, settings and sign-in tables, by
// table name (portable between SQLite and MariaDB).
QStringList metadataTables();
QString createTableStatement(const QString& table);

// The rows: literals of languages 1 and 2; modules 3001, 3002, 3008, 3028
// and the excluded 1 and 6; value lists 13000, 2019000 and 3005000 with
// elements; link types (link 31/94/91 chains, inverse types to 3030); pages,
// fields, grid columns, search panels, column types, table descriptors,
// record forms and units, error definitions, persons, names of 3001 and 3008,
// mandatory fields and links; settings.
QStringList metadataRows();

// Runs statements on the database; the first failure's statement and
// driver text, or "" when all ran.
QString execStatements(QSqlDatabase db, const QStringList& statements);

// Creates every table and fills it; the first failure, or "".
QString createMetadataDatabase(QSqlDatabase db);

}  // namespace testdb
