#pragma once
// Text files of both programs: their bytes are UTF-8 text; a file that is not
// valid UTF-8 is an older one written in Windows-1252.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a file's bytes: UTF-8 when they are valid UTF-8 (a leading
// byte-order mark is dropped), otherwise Windows-1252. esUtf8, when given,
// tells which of the two was read.
QString DescodificarText(const QByteArray& dades, bool* esUtf8 = nullptr);

// Windows-1252 bytes as text: 0x80-0x9F are the code page's characters (the
// five unassigned codes keep their own value), every other byte is the
// Latin-1 character of the same code.
QString DesdeWindows1252(const QByteArray& dades);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int ByteWindows1252(QChar c);
// Text as Windows-1252 bytes; false (and nothing useful) when a character has no byte.
bool AWindows1252(const QString& text, QByteArray& dades);

// The lines of a text: split at LF, a CR right before the LF dropped. A text
// that ends with a line break has no empty last line.
QStringList LiniesText(const QString& text);
