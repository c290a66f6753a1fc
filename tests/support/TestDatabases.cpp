/*
 * Gives tests real databases and cleans up after them. Server work goes through execOn, which
 * opens a connection for one statement and returns its error text; the classes for databases and
 * users create their object in the constructor and drop it in the destructor. Names are random or
 * counted, so tests running at once on the shared server do not meet. Failures while setting up
 * are reported with ADD_FAILURE, which lets the code go on, as constructors cannot use
 * GoogleTest's fatal checks.
 */
#include "support/TestDatabases.h"

#include "common/ConnexioBD.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdlib>

namespace testdb {

namespace {
QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }
}  // namespace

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
    // Qt wants no QSqlDatabase or QSqlQuery of a connection left alive when it is removed; the
    // inner block above has just ended both.
    QSqlDatabase::removeDatabase(cname);
    return error;
}

const MariaDbServer* MariaDbServer::fromEnvironment() {
    // Read once and kept until the process ends: later changes to the variables are not seen, and
    // the pointer stays valid for the objects that store it.
    static const MariaDbServer* server = []() -> const MariaDbServer* {
        const QString host = env("MORV_TEST_MYSQL_HOST");
        if (host.isEmpty()) return nullptr;
        auto* s = new MariaDbServer;
        s->host = host;
        s->port = env("MORV_TEST_MYSQL_PORT").toInt();
        // toInt gives 0 for an unset or unreadable number; 3306 is MariaDB's usual port.
        if (s->port == 0) s->port = 3306;
        s->user = env("MORV_TEST_MYSQL_USER");
        s->password = env("MORV_TEST_MYSQL_PASSWORD");
        s->socket = env("MORV_TEST_MYSQL_SOCKET");
        return s;
    }();
    return server;
}

bool MariaDbServer::required() { return env("MORV_TEST_REQUIRE_MYSQL") == QLatin1String("1"); }

MariaDbDatabase::MariaDbDatabase(const MariaDbServer* server)
    : server_(server ? server : MariaDbServer::fromEnvironment()) {
    // With no server the name stays empty and the destructor has nothing to drop, but
    // parameters(), exec() and server() need one.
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

namespace {
QString sqlText(QString text) {
    return QLatin1Char('\'') +
           text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}
}  // namespace

QList<HostileName> hostileNames(const MariaDbServer& server, const QString& host, const QString& database) {
    const QString socket = QStringLiteral(";socket=") + server.socket;
    const QString nohost = QStringLiteral("nohost.invalid") + socket;
    const QString braced = QLatin1Char('{') + host + QLatin1Char('}');
    // Two bad server names, then two bad database names. With host h, database d and socket /s
    // they are nohost.invalid;socket=/s, {h}, d;socket=/s and d=x}.
    return {
        {nohost, database, true, nohost},
        {braced, database, true, braced},
        {host, database + socket, false, database + socket},
        {host, database + QStringLiteral("=x}"), false, database + QStringLiteral("=x}")},
    };
}

MariaDbUser::MariaDbUser(const MariaDbDatabase& database, const QString& password)
    : MariaDbUser(database.server(), database.name(), password) {}

MariaDbUser::MariaDbUser(const MariaDbServer& server, const QString& database, const QString& password)
    : server_(&server), password_(password) {
    name_ = QStringLiteral("morv_u_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Both values go in with one arg call, so a password that itself contains %1 is not filled in
    // again. The lone % is no place marker and stays as the host pattern, which allows any host.
    QString err = execOn(*server_, QString(),
                         QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY %2").arg(name_, sqlText(password)));
    if (err.isEmpty())
        err = execOn(*server_, QString(),
                     QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(database, name_));
    if (!err.isEmpty()) ADD_FAILURE() << "cannot create test user: " << err.toStdString();
}

MariaDbUser::~MariaDbUser() {
    execOn(*server_, QString(), QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(name_));
}

// The old value is taken before the variable is changed. Whether it was set is kept apart, because
// qgetenv returns an empty value both for an unset variable and for an empty one.
OdbcUserFile::OdbcUserFile()
    : previous_(qgetenv("ODBCINI")), hadPrevious_(qEnvironmentVariableIsSet("ODBCINI")) {
    qputenv("ODBCINI", QFile::encodeName(path()));
}

OdbcUserFile::~OdbcUserFile() {
    if (hadPrevious_)
        qputenv("ODBCINI", previous_);
    else
        qunsetenv("ODBCINI");
}

QString OdbcUserFile::path() const { return dir_.filePath(QStringLiteral("odbc.ini")); }

QString OdbcUserFile::read() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void OdbcUserFile::write(const QString& text) const {
    QFile f(path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        ADD_FAILURE() << "cannot write " << path().toStdString();
}

QStringList OdbcUserFile::dataSources() const {
    QProcess p;
    // The child process inherits ODBCINI, so it lists the sources of the temporary file.
    p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-s")});
    if (!p.waitForFinished(30000)) ADD_FAILURE() << "odbcinst -q -s did not finish";
    QStringList names;
    static const QRegularExpression section(QStringLiteral("^\\[(.*)\\]$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // A line [Vendes] gives the name Vendes; lines without brackets are passed over.
        const QRegularExpressionMatch m = section.match(line.trimmed());
        if (m.hasMatch()) names.append(m.captured(1));
    }
    return names;
}

// folder_ is read from dir_, which must therefore stay declared before it in the class.
SqliteFile::SqliteFile(const QString& fileName) : folder_(dir_.path()), fileName_(fileName) {}

QString SqliteFile::path() const { return folder_ + QLatin1Char('/') + fileName_; }

QStringList SqliteFile::parameters() const {
    return {QStringLiteral("BASE=") + fileName_, QStringLiteral("CAMI=") + folder_};
}

// Exactly one of the two pointers is set, and tipus() and parameters() choose by maria_. The
// MariaDB database is made on the server from the environment.
BaseBuida::BaseBuida(bool mariaDb) {
    if (mariaDb) maria_ = std::make_unique<MariaDbDatabase>();
    else sqlite_ = std::make_unique<SqliteFile>();
}

std::unique_ptr<TConnexioBD> BaseBuida::connectar() const {
    const QStringList parametres = parameters();
    // The connection keeps its own error list: it outlives this call.
    auto connexio = std::make_unique<TConnexioBD>(tipus(), &parametres);
    // The connection is returned even when it failed, so the caller never gets a null pointer.
    if (!connexio->errors().isEmpty())
        ADD_FAILURE() << connexio->errors().texts().join(QLatin1Char('\n')).toStdString();
    return connexio;
}

QString uniqueConnectionName(const char* prefix) {
    // One counter serves all prefixes: "admin" and then "t" could give admin_0 and t_1. It is
    // atomic, so threads cannot draw the same number.
    static QAtomicInt counter;
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace testdb
