#pragma once
// Real databases for tests: a fresh SQLite file in a temporary folder, and a
// fresh database on the MariaDB test server started by the test command.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TConnexioBD;

namespace testdb {

// Where the MariaDB test server listens (from the MORV_TEST_MYSQL_* variables).
struct MariaDbServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString socket;

    // The server from the environment, or nullptr when none was started.
    static const MariaDbServer* fromEnvironment();
    // True when the environment says the server must be there (CI).
    static bool required();
};

// Runs one statement as the server's test user on a short-lived connection
// (to the database named, or to none); the error text, or "".
QString execOn(const MariaDbServer& server, const QString& database, const QString& sql);

// Server and database names that no server holds, each standing for the
// server's host name or for the database's name (the other one stays good):
// passed on as they stand, a driver would read their separators as options
// of its own, and ";socket=" would reach this very server through its local
// socket. A program refuses the one named, and connects to nothing.
struct HostileName {
    QString server, database;  // what to connect with
    bool ofServer;             // the server's name is the one refused, else the database's
    QString name;              // the name refused
};
QList<HostileName> hostileNames(const MariaDbServer& server, const QString& host, const QString& database);

// Skips the current test with a clear message when no MariaDB test server is
// running, or fails it when one is required.
#define MORV_REQUIRE_MARIADB()                                                            \
    do {                                                                                  \
        if (!testdb::MariaDbServer::fromEnvironment()) {                                  \
            if (testdb::MariaDbServer::required())                                        \
                FAIL() << "MariaDB test server required but MORV_TEST_MYSQL_HOST is unset"; \
            GTEST_SKIP() << "no MariaDB test server (MORV_TEST_MYSQL_HOST unset)";        \
        }                                                                                 \
    } while (0)

// A fresh, empty database on the MariaDB test server (or on the server
// given); dropped when destroyed.
class MariaDbDatabase {
public:
    explicit MariaDbDatabase(const MariaDbServer* server = nullptr);
    ~MariaDbDatabase();
    MariaDbDatabase(const MariaDbDatabase&) = delete;
    MariaDbDatabase& operator=(const MariaDbDatabase&) = delete;

    const QString& name() const { return name_; }
    const MariaDbServer& server() const { return *server_; }
    // Connection parameters as name=value lines (BASE, CODI, CLAU, SERV, PORT).
    QStringList parameters() const;
    // Runs one statement as the test user on this database; returns the error text or "".
    QString exec(const QString& sql) const;

private:
    const MariaDbServer* server_;
    QString name_;
};

// A user of the MariaDB test server with the given password and every right
// on one test database (on a server, the database of that name); dropped
// when destroyed.
class MariaDbUser {
public:
    MariaDbUser(const MariaDbDatabase& database, const QString& password);
    MariaDbUser(const MariaDbServer& server, const QString& database, const QString& password);
    ~MariaDbUser();
    MariaDbUser(const MariaDbUser&) = delete;
    MariaDbUser& operator=(const MariaDbUser&) = delete;

    const QString& name() const { return name_; }
    const QString& password() const { return password_; }

private:
    const MariaDbServer* server_;
    QString name_;
    QString password_;
};

// The unixODBC user data source file pointed at a fresh temporary file
// (ODBCINI) for this object's life; the previous setting comes back after.
class OdbcUserFile {
public:
    OdbcUserFile();
    ~OdbcUserFile();
    OdbcUserFile(const OdbcUserFile&) = delete;
    OdbcUserFile& operator=(const OdbcUserFile&) = delete;

    QString path() const;
    QString read() const;
    void write(const QString& text) const;
    // The data source names as `odbcinst -q -s` lists them.
    QStringList dataSources() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// A fresh SQLite file name in its own temporary folder (the file is not created).
class SqliteFile {
public:
    explicit SqliteFile(const QString& fileName = QStringLiteral("test.db3"));
    const QString& folder() const { return folder_; }
    const QString& fileName() const { return fileName_; }
    QString path() const;
    // Connection parameters as name=value lines (BASE, CAMI).
    QStringList parameters() const;

private:
    QTemporaryDir dir_;
    QString folder_;
    QString fileName_;
};

// A fresh, empty database of one kind: a SQLite file, or a MariaDB database
// (call MORV_REQUIRE_MARIADB() before asking for one).
class BaseBuida {
public:
    explicit BaseBuida(bool mariaDb);
    // The connection kind: 4 (MariaDB, native driver) or 5 (SQLite).
    int tipus() const { return maria_ ? 4 : 5; }
    // Connection parameters as name=value lines.
    QStringList parameters() const { return maria_ ? maria_->parameters() : sqlite_->parameters(); }
    SqliteFile* sqlite() const { return sqlite_.get(); }
    // A new connection of the kind to this database; a failure to connect
    // fails the test (the connection's error list says why).
    std::unique_ptr<TConnexioBD> connectar() const;
    MariaDbDatabase* maria() const { return maria_.get(); }

private:
    std::unique_ptr<SqliteFile> sqlite_;
    std::unique_ptr<MariaDbDatabase> maria_;
};

// A name no other connection of this process uses.
QString uniqueConnectionName(const char* prefix = "t");

}  // namespace testdb
