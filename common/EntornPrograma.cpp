/*
 * Keeps one process-wide record of regional names, folders and database kind, which the free
 * functions read and replace. The record is built on first access with the workstation's own
 * formats, and the setters then overwrite parts of it. Only the database kind is atomic, so the
 * other setters must finish before other threads start reading. Folder and base name stay empty
 * unless overridden, and their getters then ask Qt about the running program.
 */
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
    // Quotes are skipped along with letters and spaces because they enclose literal words in a Qt
    // format. "d. M. yyyy" gives ".".
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return c;
    return u'/';
}

// Month names (January first) or day names (Sunday first) of the workstation.
QStringList nomsSistema(int n, QLocale::FormatType format, bool dies) {
    QStringList noms;
    const QLocale sistema = QLocale::system();
    // Qt numbers days from 1 for Monday to 7 for Sunday. To put Sunday first, i = 1 asks for day 7
    // and i = 2 for day 1.
    for (int i = 1; i <= n; ++i)
        noms << (dies ? sistema.dayName(i == 1 ? 7 : i - 1, format) : sistema.monthName(i, format));
    return noms;
}

struct Entorn {
    QChar separadorData = separadorDataSistema();
    QStringList mesos = nomsSistema(12, QLocale::LongFormat, false);
    QStringList mesosCurts = nomsSistema(12, QLocale::ShortFormat, false);
    // Sunday first.
    QStringList dies = nomsSistema(7, QLocale::LongFormat, true);
    QStringList diesCurts = nomsSistema(7, QLocale::ShortFormat, true);
    QString carpetaPrograma;
    QString nomBasePrograma;
    std::atomic<int> tipusBD{6};
};

// The static is created once, even if several threads arrive together. The system locale is read
// at that moment, so later changes to it are not seen.
Entorn& entorn() {
    static Entorn e;
    return e;
}

// Also turns native separators into "/". The length test keeps the root folder "/" from becoming
// empty.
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
    // The index is in range because the setters refuse a list that does not have twelve names.
    return entorn().mesos.at(mes - 1);
}

bool EstablirNomsMesos(const QStringList& noms) {
    if (noms.size() != 12) return false;
    entorn().mesos = noms;
    return true;
}

namespace {
QString nomDe(const QStringList& noms, int i) { return i >= 1 && i <= noms.size() ? noms.at(i - 1) : QString(); }
}  // namespace

QString NomMesCurt(int mes) { return mes >= 1 && mes <= 12 ? nomDe(entorn().mesosCurts, mes) : QString(); }
QString NomDiaLlarg(int dia) { return nomDe(entorn().dies, dia); }
QString NomDiaCurt(int dia) { return nomDe(entorn().diesCurts, dia); }

bool EstablirNomsMesos(const QStringList& llargs, const QStringList& curts) {
    // Both lists are checked before either is stored, so a refused call leaves the long and short
    // names as they were.
    if (llargs.size() != 12 || curts.size() != 12) return false;
    entorn().mesos = llargs;
    entorn().mesosCurts = curts;
    return true;
}

bool EstablirNomsDies(const QStringList& llargs, const QStringList& curts) {
    if (llargs.size() != 7 || curts.size() != 7) return false;
    entorn().dies = llargs;
    entorn().diesCurts = curts;
    return true;
}

QString CarpetaPrograma() {
    const QString& c = entorn().carpetaPrograma;
    if (!c.isEmpty()) return c;
    // Qt knows this path only once the QCoreApplication object exists, so without an override the
    // call must come after its creation.
    return senseSeparadorFinal(QCoreApplication::applicationDirPath());
}

QString NomBasePrograma() {
    const QString& n = entorn().nomBasePrograma;
    if (!n.isEmpty()) return n;
    // Only the last extension is removed: "eina.v2.exe" gives "eina.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString NomMaquina() { return QSysInfo::machineHostName(); }

QString CarpetaTemporal() { return senseSeparadorFinal(QDir::tempPath()); }

void EstablirCarpetaPrograma(const QString& carpeta) {
    entorn().carpetaPrograma = carpeta.isEmpty() ? QString() : senseSeparadorFinal(carpeta);
}

void EstablirNomBasePrograma(const QString& nom) { entorn().nomBasePrograma = nom; }

int TipusBDEnUs() { return entorn().tipusBD.load(); }

// The code is stored unchecked; SqlFormatData treats one it does not list as MySQL.
void EstablirTipusBDEnUs(int tipus) { entorn().tipusBD.store(tipus); }
