#include "common/EntornPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <atomic>

namespace {

// The first character of the workstation's short date format that is not a
// format letter: "dd/MM/yyyy" gives "/", "dd.MM.yy" gives ".".
QChar separadorDataSistema() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return c;
    return u'/';
}

struct Entorn {
    QChar separadorData = separadorDataSistema();
    QStringList mesos = [] {
        QStringList noms;
        const QLocale sistema = QLocale::system();
        for (int m = 1; m <= 12; ++m) noms << sistema.monthName(m, QLocale::LongFormat);
        return noms;
    }();
    QString carpetaPrograma;
    QString nomBasePrograma;
    std::atomic<int> tipusBD{6};
};

Entorn& entorn() {
    static Entorn e;
    return e;
}

QString senseSeparadorFinal(QString carpeta) {
    carpeta = QDir::fromNativeSeparators(carpeta);
    while (carpeta.size() > 1 && carpeta.endsWith(u'/')) carpeta.chop(1);
    return carpeta;
}

}  // namespace

QChar SeparadorData() { return entorn().separadorData; }

void EstablirSeparadorData(QChar separador) { entorn().separadorData = separador; }

QString NomMesLlarg(int mes) {
    if (mes < 1 || mes > 12) return QString();
    return entorn().mesos.at(mes - 1);
}

bool EstablirNomsMesos(const QStringList& noms) {
    if (noms.size() != 12) return false;
    entorn().mesos = noms;
    return true;
}

QString CarpetaPrograma() {
    const QString& c = entorn().carpetaPrograma;
    if (!c.isEmpty()) return c;
    return senseSeparadorFinal(QCoreApplication::applicationDirPath());
}

QString NomBasePrograma() {
    const QString& n = entorn().nomBasePrograma;
    if (!n.isEmpty()) return n;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString NomMaquina() { return QSysInfo::machineHostName(); }

QString CarpetaTemporal() { return senseSeparadorFinal(QDir::tempPath()); }

void EstablirCarpetaPrograma(const QString& carpeta) {
    entorn().carpetaPrograma = carpeta.isEmpty() ? QString() : senseSeparadorFinal(carpeta);
}

void EstablirNomBasePrograma(const QString& nom) { entorn().nomBasePrograma = nom; }

int TipusBDEnUs() { return entorn().tipusBD.load(); }

void EstablirTipusBDEnUs(int tipus) { entorn().tipusBD.store(tipus); }
