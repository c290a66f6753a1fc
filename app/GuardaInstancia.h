#pragma once
// One running instance per user. The first start takes a lock file and
// listens on a local socket "Aplicacio_Morvalitren" in a folder of the user's
// own (the runtime folder, else the temporary one); a later start finds the
// lock taken, sends the running instance its wake-up message and ends. A
// lock left by a killed instance is found stale (its process is gone) and
// taken over, with the socket it left.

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

    // Takes the guard: true for the first instance (it then listens); false
    // when another instance holds it, after sending it the wake-up message.
    bool Prendre();
    bool primera() const { return primera_; }

    static QString CarpetaUsuari();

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
