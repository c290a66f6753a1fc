#pragma once
// One running instance per user. The first start takes a lock file and
// listens on a local socket, both named "Aplicacio_Morvalitren" followed by
// the user id, in a folder of the user's own (the runtime folder, else the
// program's private folder under the temporary one, itself named with the
// user id); a later start finds the lock held, sends the running instance its
// wake-up message and ends. A lock left by a killed instance is found stale
// (its process is gone) and taken over, with the socket it left.
//
// Only a lock held by another instance means a second start: when the lock
// cannot be taken for any other reason (no folder, no permission, a file
// system error) the program starts all the same, and the reason goes to the
// error log.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class TGuardaInstancia : public QObject {
    Q_OBJECT
public:
    static constexpr const char* Nom = "Aplicacio_Morvalitren";

    // carpeta: where the lock and the socket live; empty for the user's own.
    explicit TGuardaInstancia(const QString& carpeta = QString(), QObject* parent = nullptr);
    ~TGuardaInstancia() override;

    // Takes the guard: false only when another instance holds it, after
    // sending it the wake-up message; true otherwise (the program starts).
    bool Prendre();
    // True when this instance holds the guard (and listens).
    bool primera() const { return primera_; }

    // The user's folder of the guard, and the name of its lock and socket
    // (with the user id).
    static QString CarpetaUsuari();
    static QString NomUsuari();

signals:
    // Another start asked the running instance to come to the front.
    void despertar();

private:
    void AvisarPrimera();

    QString carpeta_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer servidor_;
    bool primera_ = false;
};
