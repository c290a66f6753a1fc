/*
 * Builds and runs a MariaDB server of its own for a test. The constructor checks that the programs
 * are there, prepares a temporary folder with a start-up SQL file, lets mariadb-install-db fill
 * the data folder, then tries up to five ports; whatever stopped it stays in error_. The first
 * start and later ones share one path, which launches mariadbd and asks it SELECT 1 through execOn
 * until the test user gets an answer. Stopping ends the process but keeps folder, port and
 * password, so the next start finds the same data under the same address.
 */
#include "support/ServidorPrivat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testdb {

namespace {

// A program on the PATH, or in the folders Debian keeps the server in.
QString programa(const char* nom) {
    const QString cami = QStandardPaths::findExecutable(QLatin1String(nom));
    if (!cami.isEmpty()) return cami;
    // Folders given here replace the PATH for this search, so an empty result means that neither
    // place has the program.
    return QStandardPaths::findExecutable(QLatin1String(nom), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                                               QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
}

// A loopback port nobody listens on now (0 when none could be had).
int portLliure() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    // The port stays zero from the initialiser, which asks the kernel to choose a free one;
    // getsockname then reads back which it was, in network byte order. Closing the socket gives
    // the port up again, so the number is only a good guess until mariadbd binds it.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t mida = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &mida) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// Run as root, the server runs as its own system user, which must reach
// the folder and the files it is given.
const passwd* usuariServidor() { return ::geteuid() == 0 ? ::getpwnam("mysql") : nullptr; }

// Gives one path to the server's user, without going down into folders, so each file or folder
// made here needs a call of its own. True with nothing done when no change of owner is needed.
bool cedir(const QString& cami) {
    const passwd* u = usuariServidor();
    return !u || ::chown(QFile::encodeName(cami).constData(), u->pw_uid, u->pw_gid) == 0;
}

QStringList opcionsComunes(const QString& carpeta) {
    // MariaDB programs accept --no-defaults only as their first option, so anything added must
    // come after it. It keeps the machine's own configuration files out of the test.
    QStringList r{QStringLiteral("--no-defaults")};
    if (usuariServidor()) r << QStringLiteral("--user=mysql");
    // A temporary folder of its own: a server that starts removes the
    // temporary table files it finds in its folder, those of other servers too.
    r << QStringLiteral("--datadir=") + carpeta + QStringLiteral("/data")
      << QStringLiteral("--tmpdir=") + carpeta + QStringLiteral("/tmp")
      << QStringLiteral("--innodb-buffer-pool-size=32M") << QStringLiteral("--innodb-log-file-size=8M");
    return r;
}

// The last 1500 bytes of the error log, where the reason for a failed start usually stands; empty
// when the log cannot be opened.
QString finalLog(const QString& carpeta) {
    QFile f(carpeta + QStringLiteral("/error.log"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray text = f.readAll();
    return QString::fromUtf8(text.right(1500));
}

}  // namespace

QString ServidorPrivat::programesAbsents() {
    QStringList absents;
    for (const char* p : {"mariadb-install-db", "mariadbd"})
        if (programa(p).isEmpty()) absents << QLatin1String(p);
    // The driver counts as a missing program too: execOn connects through it, so without it no
    // start could be confirmed.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) absents << QStringLiteral("Qt's QMYSQL driver");
    return absents.join(QStringLiteral(", "));
}

ServidorPrivat::ServidorPrivat(const QStringList& opcions) : opcions_(opcions) {
    error_ = programesAbsents();
    if (!error_.isEmpty()) {
        error_ = QStringLiteral("not installed: ") + error_;
        return;
    }
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString carpeta = carpeta_.path();
    // QTemporaryDir makes its folder for the owner alone; this lets other users enter and read it,
    // while writing stays with the owner.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Must come before the installation: run as root, mariadb-install-db works as the mysql user
    // and has to create the data folder in here.
    if (!cedir(carpeta)) {
        error_ = QStringLiteral("cannot hand the folder to the server's user");
        return;
    }
    if (!QDir().mkpath(carpeta + QStringLiteral("/tmp")) || !cedir(carpeta + QStringLiteral("/tmp"))) {
        error_ = QStringLiteral("cannot make the server's temporary folder");
        return;
    }
    // Written as a number because the MariaDB client library takes "localhost" to mean the Unix
    // socket and would then ignore the port.
    servidor_.host = QStringLiteral("127.0.0.1");
    servidor_.user = QStringLiteral("morvprivat");
    // Twenty hexadecimal digits, so it can stand between quotes in the SQL below without escaping.
    servidor_.password = QUuid::createUuid().toString(QUuid::Id128).left(20);
    servidor_.socket = carpeta + QStringLiteral("/mariadb.sock");

    // The test user, made (when missing) each time the server starts.
    QFile inici(carpeta + QStringLiteral("/usuari.sql"));
    if (!inici.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write ") + inici.fileName();
        return;
    }
    for (const char* lloc : {"127.0.0.1", "localhost"})
        inici.write(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%2' IDENTIFIED BY '%3';\n"
                                   "GRANT ALL PRIVILEGES ON *.* TO '%1'@'%2' WITH GRANT OPTION;\n")
                        .arg(servidor_.user, QLatin1String(lloc), servidor_.password)
                        .toUtf8());
    inici.close();
    // The file holds the password in plain text, so only its owner may read it; that owner must
    // then be the server's user, which reads it at each start.
    if (!inici.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !cedir(inici.fileName())) {
        error_ = QStringLiteral("cannot hand ") + inici.fileName() + QStringLiteral(" to the server's user");
        return;
    }

    QProcess installacio;
    installacio.setProcessChannelMode(QProcess::MergedChannels);
    installacio.start(programa("mariadb-install-db"),
                       opcionsComunes(carpeta) << QStringLiteral("--auth-root-authentication-method=socket")
                                               << QStringLiteral("--skip-test-db"));
    // waitForFinished is also false when the program could not be started, and an exit code means
    // something only after a normal exit, hence the order of the three checks.
    if (!installacio.waitForFinished(180000) || installacio.exitStatus() != QProcess::NormalExit ||
        installacio.exitCode() != 0) {
        error_ = QStringLiteral("mariadb-install-db failed: ") + QString::fromUtf8(installacio.readAll().right(1500));
        return;
    }
    // Another program may take the port between the choice and the start:
    // then a next one.
    for (int intent = 0; intent < 5; ++intent) {
        servidor_.port = portLliure();
        // Each try overwrites the error of the one before: a success leaves it empty, which makes
        // ok() true, and after five failures the last text remains.
        error_ = arrencar();
        if (error_.isEmpty()) return;
    }
}

// Stops the server in an orderly way while its folder still exists; left to itself, the destructor
// of a running QProcess would kill it.
ServidorPrivat::~ServidorPrivat() { aturar(); }

QString ServidorPrivat::arrencar() {
    if (servidor_.port == 0) return QStringLiteral("no free port");
    const QString carpeta = carpeta_.path();
    // Each start gets a new QProcess. Its output goes to the null device because mariadbd writes
    // its messages to error.log, which finalLog reads.
    proces_ = std::make_unique<QProcess>();
    proces_->setStandardOutputFile(QProcess::nullDevice());
    proces_->setStandardErrorFile(QProcess::nullDevice());
    proces_->start(programa("mariadbd"),
                   opcionsComunes(carpeta)
                       << QStringLiteral("--socket=") + servidor_.socket
                       << QStringLiteral("--pid-file=") + carpeta + QStringLiteral("/mariadb.pid")
                       << QStringLiteral("--port=") + QString::number(servidor_.port)
                       << QStringLiteral("--bind-address=127.0.0.1") << QStringLiteral("--skip-name-resolve")
                       << QStringLiteral("--character-set-server=utf8mb4")
                       << QStringLiteral("--collation-server=utf8mb4_general_ci")
                       << QStringLiteral("--innodb-flush-log-at-trx-commit=2")
                       << QStringLiteral("--log-error=") + carpeta + QStringLiteral("/error.log")
                       << QStringLiteral("--init-file=") + carpeta + QStringLiteral("/usuari.sql") << opcions_);
    if (!proces_->waitForStarted(30000)) return QStringLiteral("mariadbd did not start: ") + proces_->errorString();
    QElapsedTimer rellotge;
    rellotge.start();
    while (rellotge.elapsed() < 120000 && proces_->state() == QProcess::Running) {
        // An empty text means that the login and the statement both worked, so the init file has
        // already made the test user.
        if (execOn(servidor_, QString(), QStringLiteral("SELECT 1")).isEmpty()) return QString();
        QThread::msleep(100);
    }
    // Stopped before the log is read, so that the text returned includes what the server wrote
    // while going down.
    aturar();
    return QStringLiteral("mariadbd on port %1 did not answer; its log:\n").arg(servidor_.port) + finalLog(carpeta);
}

QString ServidorPrivat::aturar() {
    if (!proces_ || proces_->state() == QProcess::NotRunning) return QString();
    // Sends SIGTERM, on which mariadbd shuts down cleanly, with up to two minutes to do so. After
    // that it is killed, and the caller gets an error text even if the kill worked.
    proces_->terminate();
    if (!proces_->waitForFinished(120000)) {
        proces_->kill();
        proces_->waitForFinished(10000);
        return QStringLiteral("mariadbd did not stop; its log:\n") + finalLog(carpeta_.path());
    }
    return QString();
}

QString ServidorPrivat::engegar() {
    // A running server is left alone, so this may be called after every test. A failure is only
    // returned: error_ and ok() keep telling how the constructor ended.
    if (proces_ && proces_->state() != QProcess::NotRunning) return QString();
    return arrencar();
}

}  // namespace testdb
