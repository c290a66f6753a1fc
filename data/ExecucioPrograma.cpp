#include "data/ExecucioPrograma.h"

#include "common/ConnexioBD.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

bool ExecutarIEsperar(const QString& programa, const QStringList& arguments, int* codi) {
    if (codi) *codi = -1;
    const QFileInfo info(programa);
    QProcess proces;
    proces.setProgram(programa);
    proces.setArguments(arguments);
    if (info.exists()) proces.setWorkingDirectory(info.absolutePath());
    QEventLoop bucle;
    bool acabat = false;
    QObject::connect(&proces, &QProcess::finished, &bucle, [&] {
        acabat = true;
        bucle.quit();
    });
    QObject::connect(&proces, &QProcess::errorOccurred, &bucle, [&](QProcess::ProcessError e) {
        if (e == QProcess::Crashed || e == QProcess::FailedToStart) {
            acabat = true;
            bucle.quit();
        }
    });
    QMetaObject::Connection sortida;
    if (QCoreApplication* app = QCoreApplication::instance())
        sortida = QObject::connect(app, &QCoreApplication::aboutToQuit, &bucle, &QEventLoop::quit);
    proces.start();
    if (!proces.waitForStarted(-1)) {
        QObject::disconnect(sortida);
        return false;
    }
    if (proces.state() != QProcess::NotRunning && !acabat) bucle.exec();
    QObject::disconnect(sortida);
    // The application is quitting: the caller stays until the program has
    // ended (without events), for the process object would kill it when it
    // goes.
    if (proces.state() != QProcess::NotRunning) proces.waitForFinished(-1);
    if (codi && proces.exitStatus() == QProcess::NormalExit) *codi = proces.exitCode();
    return true;
}

namespace {

QString Citat(const QString& valor) {
    QString text = valor;
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    text.replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    return u'"' + text + u'"';
}

// A dump that ran to its end closes with the "-- Dump completed" comment
// line; one cut short (killed, a full disc) does not.
bool BolcatComplet(const QString& fitxer) {
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return false;
    if (!f.seek(std::max<qint64>(0, f.size() - 4096))) return false;
    const QByteArray final = f.readAll().trimmed();
    const qsizetype inici = final.lastIndexOf('\n') + 1;
    return final.mid(inici).startsWith("-- Dump completed");
}

}  // namespace

QString OpcionsClientMySql(const TConnexioBD& c) {
    QStringList linies{QStringLiteral("[client]")};
    if (!c.CODI.isEmpty()) linies << QStringLiteral("user=") + Citat(c.CODI);
    linies << QStringLiteral("password=") + Citat(c.CLAU);
    linies << QStringLiteral("host=") + Citat(c.SERV.isEmpty() ? QStringLiteral("localhost") : c.SERV);
    if (!c.PORT.isEmpty()) linies << QStringLiteral("port=") + QString::number(c.PORT.toInt());
    return linies.join(u'\n') + u'\n';
}

bool BolcarMySql(const TConnexioBD& connexio, const QString& fitxer, const QString& programaDonat) {
    if (connexio.tipus() != BD_MYSQL && connexio.tipus() != BD_MYSQL_ODBC) return false;
    // The database name is the one argument that is not an option.
    if (connexio.BASE.isEmpty() || connexio.BASE.startsWith(u'-')) return false;
    QString programa = programaDonat;
    if (programa.isEmpty()) programa = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump"));
    if (programa.isEmpty()) programa = QStandardPaths::findExecutable(QStringLiteral("mysqldump"));
    if (programa.isEmpty() || !QFileInfo(programa).isExecutable()) return false;

    // A folder of the user's own (0700) holds the option file (0600).
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) return false;
    const QString opcions = carpeta.filePath(QStringLiteral("client.cnf"));
    {
        QFile f(opcions);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (f.write(OpcionsClientMySql(connexio).toUtf8()) < 0) return false;
    }
    // The dump goes to a file of that folder, which takes the target's place
    // only when the dump ended well and holds what a whole dump ends with.
    // --defaults-file must come first: with it no other option file (the
    // user's ~/.my.cnf, /etc/mysql) is read, so nothing there can change
    // what is dumped.
    const QString parcial = carpeta.filePath(QStringLiteral("bolcat.sql"));
    int codi = -1;
    const bool ok = ExecutarIEsperar(programa,
                                     {QStringLiteral("--defaults-file=") + opcions, QStringLiteral("--comments"),
                                      QStringLiteral("--single-transaction"), QStringLiteral("--result-file=") + parcial,
                                      connexio.BASE},
                                     &codi);
    QFile::remove(opcions);
    if (!ok || codi != 0 || !BolcatComplet(parcial)) return false;
    QFile entrada(parcial);
    QSaveFile sortida(fitxer);
    if (!entrada.open(QIODevice::ReadOnly) || !sortida.open(QIODevice::WriteOnly)) return false;
    // The rows of the database: only the user may read them.
    if (!sortida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    while (!entrada.atEnd()) {
        const QByteArray bloc = entrada.read(1 << 20);
        if (sortida.write(bloc) != bloc.size()) return false;
    }
    return sortida.commit();
}
