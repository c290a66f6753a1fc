/*
 * Creates and checks folders and files that only the current user may use. CarpetaPrivadaPrograma
 * picks a folder, trying the temporary one and then CarpetaEstatUsuari, and has
 * AssegurarCarpetaPrivada create or check it; ObrirFitxerPrivat opens a file by its path. On Unix
 * the checks read an open descriptor instead of the path, and for a file that same descriptor is
 * the one written to. Failures come back as false or an empty string, with the reason put in motiu
 * when the caller passes one.
 */
#include "common/FitxerPrivat.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

void dirMotiu(QString* motiu, const QString& text) {
    if (motiu) *motiu = text;
}

// An absolute path that is not the root itself.
bool camiAcceptable(const QString& cami) {
    // The path is cleaned before the root test, so "/tmp/.." counts as the root and is refused. An
    // unset environment variable arrives here empty and fails the first test.
    if (cami.isEmpty() || !QDir::isAbsolutePath(cami)) return false;
    const QString net = QDir::cleanPath(cami);
    return !QDir(net).isRoot();
}

#ifdef Q_OS_UNIX
QString textErrno(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
#endif

}  // namespace

bool AssegurarCarpetaPrivada(const QString& carpeta, QString* motiu) {
    if (!camiAcceptable(carpeta)) {
        dirMotiu(motiu, QStringLiteral("no és un camí absolut acceptable: %1").arg(carpeta));
        return false;
    }
    // Cleaning also drops a trailing slash. With one, O_NOFOLLOW below would not stop at a link,
    // and QFileInfo::path() would give the folder itself instead of its parent.
    const QString net = QDir::cleanPath(carpeta);
#ifdef Q_OS_UNIX
    const QString pare = QFileInfo(net).path();
    if (!QDir().mkpath(pare)) {
        dirMotiu(motiu, QStringLiteral("no es pot crear la carpeta %1").arg(pare));
        return false;
    }
    const QByteArray nom = QFile::encodeName(net);
    // EEXIST is no failure: the folder may come from an earlier run, and the checks below apply to
    // new and old folders alike.
    if (::mkdir(nom.constData(), 0700) != 0 && errno != EEXIST) {
        dirMotiu(motiu, QStringLiteral("no es pot crear la carpeta %1: %2").arg(net, textErrno(errno)));
        return false;
    }
    // Checked through a handle on the folder itself, so that a link put in
    // its place is refused rather than followed.
    const int fd = ::open(nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        dirMotiu(motiu, QStringLiteral("la carpeta %1 no és una carpeta real: %2").arg(net, textErrno(errno)));
        return false;
    }
    struct stat st {};
    const bool llegit = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!llegit || !S_ISDIR(st.st_mode)) {
        dirMotiu(motiu, QStringLiteral("la carpeta %1 no és una carpeta").arg(net));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        dirMotiu(motiu, QStringLiteral("la carpeta %1 és d'un altre usuari").arg(net));
        return false;
    }
    // One group or other bit is enough to refuse the folder: 0750 & 0077 gives 0050, while 0700
    // gives 0.
    if ((st.st_mode & 0077) != 0) {
        dirMotiu(motiu, QStringLiteral("la carpeta %1 és oberta a altres usuaris").arg(net));
        return false;
    }
    return true;
#else
    // Elsewhere the user's temporary and state folders are already private.
    if (!QDir().mkpath(net)) {
        dirMotiu(motiu, QStringLiteral("no es pot crear la carpeta %1").arg(net));
        return false;
    }
    return true;
#endif
}

QString CarpetaEstatUsuari(const QString& programa) {
    const QString estat = qEnvironmentVariable("XDG_STATE_HOME");
    if (camiAcceptable(estat)) return QDir::cleanPath(estat) + QLatin1Char('/') + programa;
    const QString casa = qEnvironmentVariable("HOME");
    if (camiAcceptable(casa)) return QDir::cleanPath(casa) + QStringLiteral("/.local/state/") + programa;
    return QString();
}

// motiu is written only when both places fail, as the two reasons joined by "; ". A fallback that
// works leaves it untouched.
QString CarpetaPrivadaPrograma(const QString& programa, const QString& temporal, QString* motiu) {
    QString motius;
    const QString tmp = temporal.isEmpty() ? QDir::tempPath() : temporal;
    if (camiAcceptable(tmp) && QFileInfo(tmp).isDir()) {
#ifdef Q_OS_UNIX
        const QString usuari = QString::number(::geteuid());
#else
        const QString usuari = qEnvironmentVariable("USERNAME", QStringLiteral("usuari"));
#endif
        // On Unix the effective user id keeps users who share a temporary folder apart, and it is
        // the id the ownership check compares. programa goes in as given, so it must hold no path
        // separators.
        const QString carpeta = QDir::cleanPath(tmp) + QLatin1Char('/') + programa + QLatin1Char('-') + usuari;
        QString m;
        if (AssegurarCarpetaPrivada(carpeta, &m)) return carpeta;
        motius = m;
    } else {
        motius = QStringLiteral("no hi ha carpeta temporal utilitzable");
    }
    const QString estat = CarpetaEstatUsuari(programa);
    QString m;
    if (!estat.isEmpty() && AssegurarCarpetaPrivada(estat, &m)) return estat;
    dirMotiu(motiu, motius + QStringLiteral("; ") +
                        (estat.isEmpty() ? QStringLiteral("no hi ha carpeta d'estat de l'usuari") : m));
    return QString();
}

bool ObrirFitxerPrivat(QFile& fitxer, const QString& cami, ModeFitxerPrivat mode, QString* motiu) {
    if (fitxer.isOpen()) fitxer.close();
#ifdef Q_OS_UNIX
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    QIODevice::OpenMode qmode = QIODevice::WriteOnly;
    switch (mode) {
    case ModeFitxerPrivat::Afegir:
        flags |= O_APPEND;
        qmode |= QIODevice::Append;
        break;
    case ModeFitxerPrivat::Truncar:
        break;  // emptied below, once the file is known to be ours
    case ModeFitxerPrivat::Nou:
        flags |= O_EXCL;
        break;
    }
    const QByteArray nom = QFile::encodeName(cami);
    // The 0600 applies only to a file created here; an existing one keeps its mode until the
    // fchmod below.
    const int fd = ::open(nom.constData(), flags, 0600);
    if (fd < 0) {
        dirMotiu(motiu, QStringLiteral("no es pot obrir %1: %2").arg(cami, textErrno(errno)));
        return false;
    }
    struct stat st {};
    QString refus;
    // The order matters: type and owner are settled before anything is changed, so a file of
    // another user is neither given new permissions nor emptied. A loose mode, say 0644, is
    // tightened to 0600, where a folder's would be refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        refus = QStringLiteral("%1 no és un fitxer normal").arg(cami);
    else if (st.st_uid != ::geteuid())
        refus = QStringLiteral("%1 és d'un altre usuari").arg(cami);
    else if ((st.st_mode & 0077) != 0 && ::fchmod(fd, 0600) != 0)
        refus = QStringLiteral("no es poden restringir els permisos de %1").arg(cami);
    else if (mode == ModeFitxerPrivat::Truncar && ::ftruncate(fd, 0) != 0)
        refus = QStringLiteral("no es pot buidar %1: %2").arg(cami, textErrno(errno));
    if (!refus.isEmpty()) {
        ::close(fd);
        dirMotiu(motiu, refus);
        return false;
    }
    // Back to blocking writes (the flag only kept a FIFO from blocking the open).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // fitxer takes over the descriptor only if this succeeds; on failure it still has to be closed
    // here.
    if (!fitxer.open(fd, qmode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        dirMotiu(motiu, QStringLiteral("no es pot obrir %1").arg(cami));
        return false;
    }
    return true;
#else
    fitxer.setFileName(cami);
    QIODevice::OpenMode qmode = QIODevice::WriteOnly;
    if (mode == ModeFitxerPrivat::Afegir) qmode |= QIODevice::Append;
    if (mode == ModeFitxerPrivat::Truncar) qmode |= QIODevice::Truncate;
    if (mode == ModeFitxerPrivat::Nou) qmode |= QIODevice::NewOnly;
    if (!fitxer.open(qmode)) {
        dirMotiu(motiu, QStringLiteral("no es pot obrir %1: %2").arg(cami, fitxer.errorString()));
        return false;
    }
    fitxer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
#endif
}
