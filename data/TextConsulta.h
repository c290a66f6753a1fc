#pragma once
// Statements kept as one line of text, table column descriptions from the
// database's catalogue, and one row of a table as name=value lines.
//
// Text form of a statement: sections "@" + letter + "(" items ")", items
// separated by "," (so an item holds no comma, a section no "@"):
//   S columns, T tables, A aliases, C join columns, J join specifications,
//   W conditions, O order columns; L hands its first item back as a number.

#include "common/ParamConsulta.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConnexioBD;
class TConsulta;

// A new statement on the connection (nullptr: the main one) from its text
// form; l gets the L number (-1 without one, or when it is not a number).
// A section without its "(" or ")" ends the reading: the sections before it
// stay.
std::unique_ptr<TConsulta> ConsultaDesDeText(const QString& text, int& l, TConnexioBD* connexio = nullptr);

// The columns of a table, seven texts each: name, type (without its size),
// size, nullable as the catalogue gives it (MySQL "NO"/"YES", the others
// "N"/"Y"), key ("PRI"), default (quotes doubled), extra. Empty for a table that is not there or a name that is not
// a plain name. The description is cleared first.
void ColumnesTaula(const QString& taula, TConnexioBD* connexio, Array2& columnes);

// "COLSTAU " + table + " (" + column names joined by "," + ")": the column
// line an update script writes before a table's rows. Empty when the table
// has no columns to read.
QString TextColumnesTaula(const QString& taula, TConnexioBD* connexio = nullptr);

// The row of the table whose key column equals the id, as "column=value"
// lines in column order: blobs left out, date-time columns as date-time text
// ("dd/mm/yyyy hh:nn:ss" with the workstation's date separator), date-only
// and time-only columns and everything else as their plain text. With
// nomesActius, only a row whose record is active in "reg" (RegEst "A")
// counts. The list is cleared first; it stays empty without a row, with an
// id below 1 or with a name that is not a plain name.
void ValorsFila(int id, const QString& taula, const QString& clau, QStringList& llista, bool nomesActius,
                TConnexioBD* connexio = nullptr);
