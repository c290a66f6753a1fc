#pragma once
// Reading update scripts (".nuc"): the bytes of a script are UTF-8 text; a
// file that is not valid UTF-8 is an older script written in Windows-1252;
// a file that starts with a UTF-16 byte-order mark is UTF-16. Lines end with
// LF or CRLF. A file with NUL bytes or other control characters (a
// compressed file, an image, random bytes) is not a script.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrelix {

// The text of a script's bytes: UTF-16 after its byte-order mark, UTF-8 when
// they are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// Windows-1252.
QString DescodificarNuc(const QByteArray& dades);
// True when the text holds no control character but tab, line feed,
// carriage return and form feed (and no undecodable UTF-16).
bool EsTextNuc(const QString& text);

// Windows-1252 bytes as text: 0x80-0x9F are the code page's characters (the
// five unassigned codes keep their own value), every other byte is the
// Latin-1 character of the same code.
QString DesdeWindows1252(const QByteArray& dades);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int ByteWindows1252(QChar c);

// The lines of a script's text: split at LF, a CR right before the LF
// dropped. A text that ends with a line break has no empty last line.
QStringList LiniesNuc(const QString& text);

// Reads a script file into its lines.
enum class LecturaNuc { Llegit, NoLlegible, NoText };
LecturaNuc LlegirNuc(const QString& cami, QStringList& linies);

}  // namespace ombrelix
