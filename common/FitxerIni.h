#pragma once
// INI files as Windows reads and writes them: sections in brackets, then
// name=value lines; section and key names without case; values trimmed, one
// pair of enclosing quotes dropped; the first of two equal keys wins. Lines
// before the first section, lines without "=" and comment lines (";", "#")
// are skipped. The bytes are UTF-8 text, or Windows-1252 when they are not
// valid UTF-8 (common/Codificacio.h).
//
// Writing changes only the keys written: every other line, the line breaks
// and the encoding stay as they were, and the file is replaced at once (a
// failed write leaves the old file whole). A missing file is never created.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TFitxerIni {
public:
    // Reads a file; false (and nothing read) when it is missing or cannot be read.
    bool Llegir(const QString& cami);
    bool llegit() const { return llegit_; }

    // A section as name=value lines (names as written, values cleaned), in
    // file order, each name once; empty when the file lacks the section.
    QStringList Seccio(const QString& seccio) const;
    // One value; "" when absent.
    QString Valor(const QString& seccio, const QString& clau) const;
    bool TeSeccio(const QString& seccio) const;

    // The file's lines as they stand (after decoding).
    const QStringList& linies() const { return linies_; }

    // Sets keys of a section in an existing file: each present key's first
    // line is replaced, missing keys go after the section's last entry, a
    // missing section is added at the end. False when the file is missing,
    // cannot be read or cannot be replaced (nothing is changed then).
    static bool Escriure(const QString& cami, const QString& seccio, const QList<QPair<QString, QString>>& valors);

    // Whole-file helpers of plain line files (no sections): the decoded lines
    // (line breaks LF or CRLF, no empty last line), and an atomic UTF-8 write.
    static bool LlegirLinies(const QString& cami, QStringList& linies);
    static bool DesarLinies(const QString& cami, const QStringList& linies);

private:
    struct Entrada {
        QString seccio;  // as written
        QString clau;
        QString valor;
    };
    static bool Capcalera(const QString& linia, QString& nom);
    static bool Parella(const QString& linia, QString& clau, QString& valor);

    bool llegit_ = false;
    bool utf8_ = true;
    bool bom_ = false;
    bool crlf_ = false;
    bool saltFinal_ = true;
    QStringList linies_;
};
