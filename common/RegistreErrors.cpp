#include "common/RegistreErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <atomic>

#include "common/DataHora.h"

namespace {

std::atomic<TRegistreErrors*> instalat{nullptr};

QString usuariSistema() {
    QString usuari = qEnvironmentVariable("USER");
    if (usuari.isEmpty()) usuari = qEnvironmentVariable("USERNAME");
    usuari.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return usuari.isEmpty() ? QStringLiteral("usuari") : usuari;
}

}  // namespace

TRegistreErrorsFitxer::TRegistreErrorsFitxer(const QString& carpeta)
    : carpeta_(carpeta.isEmpty() ? QDir::tempPath() : carpeta) {}

QString TRegistreErrorsFitxer::fitxer() const {
    QMutexLocker lock(&mutex_);
    return fitxer_;
}

bool TRegistreErrorsFitxer::obrir() {
    if (!fitxer_.isEmpty()) return true;
    const QString carpeta = carpeta_ + QLatin1Char('/') + usuariSistema();
    if (!QDir().mkpath(carpeta)) return false;
    const QString base = carpeta + QLatin1Char('/') + segellData(DataHoraLocal());
    // Another run may take the same second: the next free name is used.
    for (int n = 0; n < 1000; ++n) {
        const QString nom = base + (n ? QStringLiteral("_%1").arg(n) : QString()) + QStringLiteral(".log");
        QFile f(nom);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            fitxer_ = nom;
            return true;
        }
        if (!QFileInfo::exists(nom)) return false;
    }
    return false;
}

void TRegistreErrorsFitxer::RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                                           const QString& detall, const QString& missatge) {
    QMutexLocker lock(&mutex_);
    if (!obrir()) return;
    QFile f(fitxer_);
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    const QString entrada = TextEntrada(unitat, rutina, codi, detall, missatge);
    f.write(entrada.toUtf8());
}

QString TRegistreErrorsFitxer::TextEntrada(const QString& unitat, const QString& rutina, const QString& codi,
                                           const QString& detall, const QString& missatge) const {
    const QString sagnat(6, QLatin1Char(' '));
    QString entrada = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                      QStringLiteral(";  ERROR [") + codi + QStringLiteral("]\n") + sagnat + unitat +
                      QStringLiteral(" / ") + rutina + QLatin1Char('\n');
    if (!detall.isEmpty()) entrada += sagnat + detall + QLatin1Char('\n');
    if (!missatge.isEmpty()) entrada += sagnat + missatge + QLatin1Char('\n');
    return entrada;
}

TRegistreErrors* registreErrors() {
    if (TRegistreErrors* r = instalat.load()) return r;
    static TRegistreErrorsFitxer perDefecte;
    return &perDefecte;
}

TRegistreErrors* instalarRegistreErrors(TRegistreErrors* registre) { return instalat.exchange(registre); }

void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                    const QString& missatge) {
    registreErrors()->RegistrarError(unitat, rutina, codi, detall, missatge);
}
