#pragma once
// Reading update scripts (".nuc"): the bytes of a script are UTF-8 text; a
// file that is not valid UTF-8 is an older script written in Windows-1252;
// a file that starts with a UTF-16 byte-order mark is UTF-16. Lines end with
// LF or CRLF. A file with NUL bytes or other control characters (a
// compressed file, an image, random bytes) is not a script.

#include "common/Codificacio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrelix {

// The text of a script's bytes: UTF-16 after its byte-order mark, otherwise
// UTF-8 or Windows-1252 as any text file of the programs (common/Codificacio.h).
QString DescodificarNuc(const QByteArray& dades);
// True when the text holds no control character but tab, line feed,
// carriage return and form feed (and no undecodable UTF-16).
bool EsTextNuc(const QString& text);
using ::ByteWindows1252;
using ::DesdeWindows1252;

// The lines of a script's text: split at LF, a CR right before the LF
// dropped. A text that ends with a line break has no empty last line.
QStringList LiniesNuc(const QString& text);

// The versions a script says the database must hold before it runs: one
// for each line "VERSIO REQUERIDA <version>" (both words in upper case, as
// the script's other keywords), in order; "-" stands for a database without
// a stored version, and a line without a version gives an empty one, which
// no database holds.
QStringList VersionsRequeridesNuc(const QStringList& linies);

// Reads a script file into its lines.
enum class LecturaNuc { Llegit, NoLlegible, NoText };
LecturaNuc LlegirNuc(const QString& cami, QStringList& linies);

}  // namespace ombrelix
