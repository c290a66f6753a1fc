#include "app/GuardaInstancia.h"

#include "common/FitxerPrivat.h"
#include "common/RegistreErrors.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

QString TGuardaInstancia::NomUsuari() {
#if defined(Q_OS_UNIX)
    return QString::fromLatin1(Nom) + u'-' + QString::number(::getuid());
#else
    return QString::fromLatin1(Nom) + u'-' + qEnvironmentVariable("USERNAME");
#endif
}

QString TGuardaInstancia::CarpetaUsuari() {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder, the program's private folder: the shared
    // temporary folder itself would let another user hold or plant the lock.
    if (carpeta.isEmpty()) carpeta = CarpetaPrivadaPrograma(QStringLiteral("morvalitren"));
    return carpeta;
}

TGuardaInstancia::TGuardaInstancia(const QString& carpeta, QObject* parent)
    : QObject(parent), carpeta_(carpeta.isEmpty() ? CarpetaUsuari() : carpeta) {
    connect(&servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromServer();
            emit despertar();
        }
    });
}

TGuardaInstancia::~TGuardaInstancia() {
    servidor_.close();
    if (lock_) lock_->unlock();
}

bool TGuardaInstancia::Prendre() {
    if (primera_) return true;
    const auto fallada = [](const QString& detall) {
        // The program runs unguarded; the reason stays in the error log.
        RegistrarError(QStringLiteral("TGuardaInstancia"), QStringLiteral("Prendre"), QStringLiteral("G00010"), detall,
                       QStringLiteral("The single-instance guard could not be taken; the program starts unguarded"));
        return true;
    };
    if (carpeta_.isEmpty()) return fallada(QStringLiteral("No folder of the user's own for the guard"));
    if (!QDir().mkpath(carpeta_)) return fallada(QStringLiteral("Folder: ") + carpeta_);
    const QString base = QDir(carpeta_).filePath(NomUsuari());
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError error = lock_->error();
        // Held means a lock file naming a live process; anything else in its
        // place (unreadable, not a file) is no other instance.
        qint64 pid = 0;
        QString maquina, programa;
        const bool tingut = error == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &maquina, &programa);
        lock_.reset();
        if (!tingut)
            return fallada(QStringLiteral("Lock file: %1 (%2)")
                               .arg(base + QStringLiteral(".lock"),
                                    error == QLockFile::PermissionError ? QStringLiteral("permission")
                                    : error == QLockFile::LockFailedError ? QStringLiteral("not a lock file")
                                                                          : QStringLiteral("error")));
        AvisarPrimera();
        return false;
    }
    primera_ = true;
    // A socket left by a killed instance is removed before listening.
    QLocalServer::removeServer(base);
    servidor_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor_.listen(base))
        RegistrarError(QStringLiteral("TGuardaInstancia"), QStringLiteral("Prendre"), QStringLiteral("G00010"),
                       base, QStringLiteral("The wake-up socket could not listen: ") + servidor_.errorString());
    return true;
}

void TGuardaInstancia::AvisarPrimera() {
    QLocalSocket s;
    s.connectToServer(QDir(carpeta_).filePath(NomUsuari()));
    if (s.waitForConnected(1000)) {
        s.write(Nom);
        s.waitForBytesWritten(1000);
        s.disconnectFromServer();
    }
}
