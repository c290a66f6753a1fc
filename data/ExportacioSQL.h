#pragma once
// Selected rows of a table as the lines of an update script: one
// "INSERT INTO table VALUES (@id, ...);" line per row, which the update tool
// reads as an element line (behind the tables' "COLSTAU" lines). Values
// carry the tool's escapes (common/EscapesScript.h), so the tool writes back
// the same values.

#include "common/Cataleg.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TConnexioBD;
class TResultat;

// The lines of the rows whose key is one of the ids, asked for in runs of at
// most 1000 ids, in the order the database gives them; none for an empty id
// list (or a table or key that is not a plain name). A failed read ends the
// export: the lines made so far are the answer.
std::optional<QStringList> ExportarRegistresSQL(const QString& taula, const QString& clau, const QList<int>& ids,
                                                TConnexioBD* connexio = nullptr);

// The value of field i of the current row as a script value, by the column's
// catalogue type: NULL (unquoted) for a null value; integers as they are;
// other numbers without exponent ("." decimals; a FLOAT column, which the
// tool reads as a program number, with the program's ","), in quotes; dates
// and date-times as yyyymmddhhnnss, times as hhnnss, in quotes; blobs as
// escaped bytes and every other value as escaped text, in quotes.
QString ValorCampSQL(const TResultat& r, int i, const TColumnesTaula& cataleg);

// The escapes of a text value and of a blob's bytes.
QString EscapeTextSQL(const QString& text);
QString EscapeBlobSQL(const QByteArray& dades);
