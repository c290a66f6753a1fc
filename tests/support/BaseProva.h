#pragma once
// Databases built from the shipped script db/base.nuc, for tests that need
// the real schema, base metadata and sample roster.
//
// SQLite: the script (and each set of extra scripts after it) is applied
// once to a file kept beside the test program (shared by the processes of a
// test run, rebuilt when a script or the program changes), and each
// BaseProva gets its own copy of that file.
// MariaDB: the scripts are applied once to a template database on the test
// server, and each BaseProva gets a fresh database with a copy of its tables
// (call MORV_REQUIRE_MARIADB() first).

#include "support/TestDatabases.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConnexioBD;

namespace testdb {

// The shipped script of the source tree.
QString baseScriptPath();

// A file of the source tree's tests/ folder, by its path there.
QString testsPath(const QString& relatiu);
// The fixture scripts of the record tests that exist, in the order they
// are applied after the base: records/FitxaProva.nuc, then
// records/PaginaProva.nuc, records/ServeisPagina.nuc and
// records/ServeisPagina2.nuc.
QStringList fixtureScripts();

// Applies an update script to a database in this process, as ombrelix does
// (same interpreter, its query variant, a run log in a temporary folder).
// Returns "" when every line ran, else the failure with the run log.
QString applyScript(int tipus, const QStringList& parameters, const QString& scriptPath);

// A fresh database built from db/base.nuc and then the extra scripts given
// (in order); a failed build fails the test (and ok() says so).
class BaseProva {
public:
    // BD_SQLITE or BD_MYSQL (on the test server, or on the server given).
    explicit BaseProva(int tipus, const QStringList& scriptsAfegits = {}, const MariaDbServer* servidor = nullptr);
    ~BaseProva();
    BaseProva(const BaseProva&) = delete;
    BaseProva& operator=(const BaseProva&) = delete;

    int tipus() const { return tipus_; }
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Connection parameters as name=value lines (those of TConnexioBD).
    QStringList parameters() const;
    // A new connection of the kind to this database.
    std::unique_ptr<TConnexioBD> connect() const { return connect(tipus_); }
    // A new connection of a kind to it: a MariaDB database may also be
    // opened through its ODBC data source (BD_MYSQL_ODBC).
    std::unique_ptr<TConnexioBD> connect(int tipus) const;
    // The SQLite file (empty for MariaDB).
    QString sqlitePath() const { return sqlite_ ? sqlite_->path() : QString(); }

private:
    int tipus_;
    std::unique_ptr<SqliteFile> sqlite_;
    std::unique_ptr<MariaDbDatabase> maria_;
    QString error_;
};

// Test parameter name of a database kind: "SQLite" or "MariaDB".
std::string kindName(const ::testing::TestParamInfo<int>& info);

}  // namespace testdb
