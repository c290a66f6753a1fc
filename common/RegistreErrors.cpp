/*
 * Routes error reports to one sink. The free RegistrarError first leaves the text in every
 * TCapturaErrorsFil active on its thread, then calls the installed sink or, with none installed, a
 * default TRegistreErrorsFitxer, which creates its private log file at the first report. A capture
 * only observes: the report still goes on to the sink.
 */
#include "common/RegistreErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <QReadWriteLock>

#include "common/DataHora.h"
#include "common/FitxerPrivat.h"

namespace {

// The installed sink. Reports hold the lock for reading while they run, so
// that an installation (writing) waits until no report uses the old sink.
QReadWriteLock& bloqueigSink() {
    // Recursive because RegistrarError already holds the lock for reading when registreErrors
    // takes it again; otherwise a writer arriving between the two could block both for good.
    static QReadWriteLock bloqueig(QReadWriteLock::Recursive);
    return bloqueig;
}
TRegistreErrors* instalat = nullptr;

thread_local TCapturaErrorsFil* capturaFil = nullptr;

QString nomPrograma() {
    QString nom = QCoreApplication::applicationName();
    // The name becomes part of a folder path, so separators are taken out.
    nom.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return nom.isEmpty() ? QStringLiteral("morvalitren") : nom;
}

}  // namespace

TRegistreErrorsFitxer::TRegistreErrorsFitxer(const QString& carpeta) : carpeta_(carpeta) {}

TRegistreErrorsFitxer::~TRegistreErrorsFitxer() = default;

QString TRegistreErrorsFitxer::fitxer() const {
    QMutexLocker lock(&mutex_);
    return fitxer_;
}

bool TRegistreErrorsFitxer::obrir() {
    if (obert_.isOpen()) return true;
    if (refusat_) return false;
    // One try per sink: a refused folder is not retried on every report.
    refusat_ = true;
    QString carpeta = carpeta_;
    if (carpeta.isEmpty())
        carpeta = CarpetaPrivadaPrograma(nomPrograma());
    else if (!AssegurarCarpetaPrivada(carpeta))
        carpeta.clear();
    if (carpeta.isEmpty()) return false;
    const QString base = carpeta + QLatin1Char('/') + segellData(DataHoraLocal());
    // Another run may take the same second: the next free name is used.
    for (int n = 0; n < 1000; ++n) {
        const QString nom = base + (n ? QStringLiteral("_%1").arg(n) : QString()) + QStringLiteral(".log");
        if (ObrirFitxerPrivat(obert_, nom, ModeFitxerPrivat::Nou)) {
            fitxer_ = nom;
            refusat_ = false;
            return true;
        }
        // A failure with the name still free has another cause, such as a folder that cannot be
        // written, so further names are not tried. exists() follows links, so isSymLink() is
        // needed to notice a dangling one.
        if (!QFileInfo::exists(nom) && !QFileInfo(nom).isSymLink()) return false;
    }
    return false;
}

void TRegistreErrorsFitxer::RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                                           const QString& detall, const QString& missatge) {
    QMutexLocker lock(&mutex_);
    if (!obrir()) return;
    const QString entrada = TextEntrada(unitat, rutina, codi, detall, missatge);
    obert_.write(entrada.toUtf8());
    // The flush keeps the entry from being lost in QFile's buffer if the program then dies.
    obert_.flush();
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
    {
        QReadLocker lock(&bloqueigSink());
        if (instalat) return instalat;
    }
    static TRegistreErrorsFitxer perDefecte;
    return &perDefecte;
}

// Passing null brings back the default file. A sink must not call this from its own
// RegistrarError: that thread holds the read lock, and the write lock would wait for it forever.
TRegistreErrors* instalarRegistreErrors(TRegistreErrors* registre) {
    QWriteLocker lock(&bloqueigSink());
    return std::exchange(instalat, registre);
}

void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                    const QString& missatge) {
    const QString text = missatge.isEmpty() ? detall : detall + QLatin1Char(' ') + missatge;
    // Nested captures all get the report, each keeping only the latest. When missatge is empty,
    // detall stands in for it.
    for (TCapturaErrorsFil* c = capturaFil; c; c = c->anterior_) {
        c->darrer_ = text;
        c->missatge_ = missatge.isEmpty() ? detall : missatge;
    }
    QReadLocker lock(&bloqueigSink());
    registreErrors()->RegistrarError(unitat, rutina, codi, detall, missatge);
}

TCapturaErrorsFil::TCapturaErrorsFil() : anterior_(capturaFil) { capturaFil = this; }

TCapturaErrorsFil::~TCapturaErrorsFil() {
    // Captures end in the reverse order of their creation on their thread.
    if (capturaFil == this) capturaFil = anterior_;
}

QString TCapturaErrorsFil::treure() {
    // The message alone is cleared too, so it has to be read before this call.
    missatge_.clear();
    return std::exchange(darrer_, QString());
}
