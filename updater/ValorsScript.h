#pragma once
// Values as update scripts write them: the parenthesised value list of an
// INSERT-like line, the backslash escapes of text and blob values, and the
// assignments of an UPDATE line. One decoder serves every command, so a
// value means the same in an INSERT, an UPDATE and a record line.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrelix {

// The values of the list that runs from the line's first "(" to its last
// ");", cut at the commas outside single quotes (a quote after a backslash
// does not count), each trimmed and without its enclosing single quotes.
// Escapes are left as written (decode them with TextSenseEscapes or
// FluxDeText). A value written NULL without quotes (any case) is a null
// QString; a quoted 'NULL' is text. A line without "(" or ");" has no values.
QStringList ValorsLinia(const QString& linia);

// Decodes the backslash escapes of a text value:
//   \0 NUL   \n LF   \v VT   \r CR   \Z char 26   \" "   \' '
//   \c and \\ backslash   \% %
// A backslash before any other character gives NUL; a backslash at the very
// end is dropped. A null text stays null.
QString TextSenseEscapes(const QString& text);

// The same for a blob value, into bytes; \d also stands for byte 146.
// Characters are bytes of Windows-1252 (Latin-1 up to 255); a character the
// code page lacks becomes its UTF-8 bytes.
QByteArray FluxDeText(const QString& text);

// The text cut at the separator where it stands outside single quotes; a
// backslash inside quotes escapes the next character. Used for the values of
// a list and the assignments of an UPDATE.
QStringList TallarForaCometes(const QString& text, QChar separador);

// One assignment "name=value": the name is the text before the first "=",
// the value the rest, both trimmed; the value loses its enclosing single
// quotes. An unquoted NULL is a null QString.
void LlegirAssignacio(const QString& assignacio, QString& nom, QString& valor);

}  // namespace ombrelix
