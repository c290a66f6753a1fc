#include "app/GuardaInstancia.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

QString TGuardaInstancia::CarpetaUsuari() {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty()) carpeta = QDir::tempPath();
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
    QDir().mkpath(carpeta_);
    const QString base = QDir(carpeta_).filePath(QString::fromLatin1(Nom));
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        AvisarPrimera();
        return false;
    }
    primera_ = true;
    // A socket left by a killed instance is removed before listening.
    QLocalServer::removeServer(base);
    servidor_.setSocketOptions(QLocalServer::UserAccessOption);
    servidor_.listen(base);
    return true;
}

void TGuardaInstancia::AvisarPrimera() {
    QLocalSocket s;
    s.connectToServer(QDir(carpeta_).filePath(QString::fromLatin1(Nom)));
    if (s.waitForConnected(1000)) {
        s.write(Nom);
        s.waitForBytesWritten(1000);
        s.disconnectFromServer();
    }
}
