#pragma once
// Values as update scripts write them: the parenthesised value list of an
// INSERT-like line, the backslash escapes of text and blob values, and the
// assignments of an UPDATE line. One decoder serves every command, so a
// value means the same in an INSERT, an UPDATE and a record line.

#include "common/EscapesScript.h"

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

// The escapes of text and blob values (common/EscapesScript.h).
using ::FluxDeText;
using ::TextSenseEscapes;

// The text cut at the separator where it stands outside single quotes; a
// backslash inside quotes escapes the next character. Used for the values of
// a list and the assignments of an UPDATE.
QStringList TallarForaCometes(const QString& text, QChar separador);

// One assignment "name=value": the name is the text before the first "=",
// the value the rest, both trimmed; the value loses its enclosing single
// quotes. An unquoted NULL is a null QString.
void LlegirAssignacio(const QString& assignacio, QString& nom, QString& valor);

}  // namespace ombrelix
