/*
 * Reads INI files as a list of lines, answers queries by scanning it, and rewrites a file by
 * changing only the lines concerned. Llegir fills the lines and notes the encoding, byte order
 * mark and line endings; the queries work on that state, so it must succeed first. Escriure loads
 * its own copy from disk and uses those notes to write the file back in the same form. Section and
 * key names are compared without regard to case.
 */
#include "common/FitxerIni.h"

#include "common/Codificacio.h"

#include <QFile>
#include <QSaveFile>

namespace {

QStringList Partir(const QString& text, bool& crlf, bool& saltFinal) {
    // One CRLF is enough, so Escriure gives a file with mixed endings CRLF throughout. An empty
    // text counts as ending in a line break, so what is first written to it ends in one too.
    crlf = text.contains(QLatin1String("\r\n"));
    saltFinal = text.isEmpty() || text.endsWith(u'\n');
    return LiniesText(text);
}

bool Desar(const QString& cami, const QByteArray& dades) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old contents in place.
    QSaveFile f(cami);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(dades) != dades.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

bool TFitxerIni::Capcalera(const QString& linia, QString& nom) {
    const QString l = linia.trimmed();
    if (!l.startsWith(u'[')) return false;
    const qsizetype fi = l.indexOf(u']');
    if (fi < 0) return false;
    // Text after the bracket is ignored and inner spaces are trimmed: "[ General ] ; nota" gives
    // "General". nom is left untouched when the line is no header.
    nom = l.mid(1, fi - 1).trimmed();
    return true;
}

// clau and valor may already be filled when this returns false, so they count only on true.
bool TFitxerIni::Parella(const QString& linia, QString& clau, QString& valor) {
    const QString l = linia.trimmed();
    if (l.isEmpty() || l.startsWith(u';') || l.startsWith(u'#')) return false;
    const qsizetype igual = l.indexOf(u'=');
    // Refuses a line with no "=" and one that starts with it. The split is at the first "=", so
    // "a=b=c" gives the key "a" and the value "b=c".
    if (igual <= 0) return false;
    clau = l.left(igual).trimmed();
    if (clau.isEmpty()) return false;
    valor = l.mid(igual + 1).trimmed();
    // One pair of matching quotes is removed; the size test keeps a lone quote from counting as
    // both ends.
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    // A character that did not survive decoding marks a damaged line.
    return !clau.contains(QChar::ReplacementCharacter) && !clau.contains(QChar::Null);
}

bool TFitxerIni::Llegir(const QString& cami) {
    // Cleared first, so after a failed read the object holds no lines from an earlier file.
    llegit_ = false;
    linies_.clear();
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dades = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    bom_ = dades.startsWith("\xEF\xBB\xBF");
    QString text = DescodificarText(dades, &utf8_);
    // trimmed() does not remove this mark, so a header on the first line would not start with "["
    // and its section would be missed.
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text.remove(0, 1);
    linies_ = Partir(text, crlf_, saltFinal_);
    llegit_ = true;
    return true;
}

// The first entry of a repeated key wins. A section that appears under several headers is read as
// one, because dins turns on again at each.
QStringList TFitxerIni::Seccio(const QString& seccio) const {
    QStringList valors;
    QStringList vistes;
    bool dins = false;
    for (const QString& linia : linies_) {
        QString nom, clau, valor;
        if (Capcalera(linia, nom)) {
            dins = nom.compare(seccio, Qt::CaseInsensitive) == 0;
        } else if (dins && Parella(linia, clau, valor)) {
            if (vistes.contains(clau, Qt::CaseInsensitive)) continue;
            vistes << clau;
            valors << clau + u'=' + valor;
        }
    }
    return valors;
}

QString TFitxerIni::Valor(const QString& seccio, const QString& clau) const {
    for (const QString& l : Seccio(seccio)) {
        // Keys cannot contain "=", so the first one ends the key even if the value has more.
        const qsizetype igual = l.indexOf(u'=');
        if (l.left(igual).compare(clau, Qt::CaseInsensitive) == 0) return l.mid(igual + 1);
    }
    return {};
}

bool TFitxerIni::TeSeccio(const QString& seccio) const {
    QString nom;
    for (const QString& linia : linies_)
        if (Capcalera(linia, nom) && nom.compare(seccio, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool TFitxerIni::Escriure(const QString& cami, const QString& seccio, const QList<QPair<QString, QString>>& valors) {
    TFitxerIni ini;
    // An existing file is required: if it cannot be opened nothing is created and the result is
    // false.
    if (!ini.Llegir(cami)) return false;
    QStringList linies = ini.linies_;
    // The section's header and the line after its last entry.
    qsizetype capcalera = -1, despres = -1;
    // Only the first matching section is edited. capcalera is the index after its header and
    // despres the one after its last line that is not blank. For "[A]", "x=1", "", "[B]" they are
    // 1 and 2, so a new entry goes before the blank line.
    for (qsizetype i = 0; i < linies.size(); ++i) {
        QString nom;
        if (Capcalera(linies[i], nom)) {
            if (capcalera >= 0) break;
            if (nom.compare(seccio, Qt::CaseInsensitive) == 0) capcalera = despres = i + 1;
        } else if (capcalera >= 0 && !linies[i].trimmed().isEmpty()) {
            despres = i + 1;
        }
    }
    if (capcalera < 0) {
        // Keeps a blank line between the previous section and the new one.
        if (!linies.isEmpty() && !linies.back().trimmed().isEmpty()) linies << QString();
        linies << u'[' + seccio + u']';
        capcalera = despres = linies.size();
    }
    for (const auto& [clau, valor] : valors) {
        const QString nova = clau + u'=' + valor;
        bool fet = false;
        // Stops at the first match, the same entry that Seccio returns. Comments and other entries
        // keep their place.
        for (qsizetype i = capcalera; i < despres && !fet; ++i) {
            QString c, v;
            if (Parella(linies[i], c, v) && c.compare(clau, Qt::CaseInsensitive) == 0) {
                linies[i] = nova;
                fet = true;
            }
        }
        // Moving despres along keeps new entries in the order given and brings them into the
        // search, so a key repeated in valors replaces its earlier line.
        if (!fet) linies.insert(despres++, nova);
    }
    QString text = linies.join(ini.crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    if (ini.saltFinal_) text += ini.crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QByteArray dades;
    // UTF-8 stays UTF-8. Other files are written as Windows-1252, which fills dades, and change to
    // UTF-8 only when that conversion fails.
    if (ini.utf8_ || !AWindows1252(text, dades)) dades = (ini.bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    return Desar(cami, dades);
}

bool TFitxerIni::LlegirLinies(const QString& cami, QStringList& linies) {
    QFile f(cami);
    // On failure linies keeps whatever the caller had in it.
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool crlf = false, saltFinal = false;
    linies = Partir(DescodificarText(f.readAll()), crlf, saltFinal);
    return true;
}

bool TFitxerIni::DesarLinies(const QString& cami, const QStringList& linies) {
    QByteArray dades;
    // Always UTF-8 without a byte order mark and with a line feed after each line, whatever the
    // file held before; an empty list leaves an empty file.
    for (const QString& l : linies) dades += l.toUtf8() + '\n';
    return Desar(cami, dades);
}
