#include "support/TestDatabases.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdlib>

namespace testdb {

namespace {
QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Runs one statement on a short-lived connection to the server.
QString execOn(const MariaDbServer& s, const QString& database, const QString& sql) {
    const QString cname = uniqueConnectionName("admin");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), cname);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        if (!database.isEmpty()) db.setDatabaseName(database);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(cname);
    return error;
}
}  // namespace

const MariaDbServer* MariaDbServer::fromEnvironment() {
    static const MariaDbServer* server = []() -> const MariaDbServer* {
        const QString host = env("MORV_TEST_MYSQL_HOST");
        if (host.isEmpty()) return nullptr;
        auto* s = new MariaDbServer;
        s->host = host;
        s->port = env("MORV_TEST_MYSQL_PORT").toInt();
        if (s->port == 0) s->port = 3306;
        s->user = env("MORV_TEST_MYSQL_USER");
        s->password = env("MORV_TEST_MYSQL_PASSWORD");
        s->socket = env("MORV_TEST_MYSQL_SOCKET");
        return s;
    }();
    return server;
}

bool MariaDbServer::required() { return env("MORV_TEST_REQUIRE_MYSQL") == QLatin1String("1"); }

MariaDbDatabase::MariaDbDatabase() : server_(MariaDbServer::fromEnvironment()) {
    if (!server_) return;
    name_ = QStringLiteral("morv_t_") +
            QUuid::createUuid().toString(QUuid::Id128).left(16);
    const QString err = execOn(*server_, QString(),
                               QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name_));
    if (!err.isEmpty()) ADD_FAILURE() << "cannot create test database: " << err.toStdString();
}

MariaDbDatabase::~MariaDbDatabase() {
    if (server_ && !name_.isEmpty())
        execOn(*server_, QString(), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
}

QStringList MariaDbDatabase::parameters() const {
    return {QStringLiteral("BASE=") + name_, QStringLiteral("CODI=") + server_->user,
            QStringLiteral("CLAU=") + server_->password, QStringLiteral("SERV=") + server_->host,
            QStringLiteral("PORT=") + QString::number(server_->port)};
}

QString MariaDbDatabase::exec(const QString& sql) const { return execOn(*server_, name_, sql); }

SqliteFile::SqliteFile(const QString& fileName) : folder_(dir_.path()), fileName_(fileName) {}

QString SqliteFile::path() const { return folder_ + QLatin1Char('/') + fileName_; }

QStringList SqliteFile::parameters() const {
    return {QStringLiteral("BASE=") + fileName_, QStringLiteral("CAMI=") + folder_};
}

QString uniqueConnectionName(const char* prefix) {
    static QAtomicInt counter;
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace testdb
