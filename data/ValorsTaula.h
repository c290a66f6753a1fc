#pragma once
// Small one-statement readers of a single value, a count, a maximum or a
// list of names and ids from any table, each through its own query object.
// Table and column names are checked against [A-Za-z_][A-Za-z0-9_]* and
// refused otherwise; conditions are program text with bound values
// (TCondicio). A refused name or a failed statement is reported to the
// central error entry and gives the routine's empty result. Without a
// connection the context's main connection is used.

#include "data/LectorSql.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TConnexioBD;

// First field of the first row as text; "" when table, column or condition
// is empty, with no row, or on failure.
QString ValorTextTaula(const QString& taula, const QString& columna, const TCondicio& condicio,
                       TConnexioBD* connexio = nullptr);

// The column of the first row as an integer (0 when its text is not a whole
// number); 0 when table or column is empty, with no row, or on failure. The
// condition may be empty.
int ValorEnterTaula(const QString& taula, const QString& columna, const TCondicio& condicio = {},
                    TConnexioBD* connexio = nullptr);

// The date column of the first row as "yyyymmddhhnnss" (data; cleared first,
// and left empty for a NULL date) and the kind column as an integer (tipus;
// 3, date and time, when no kind column is named). Both are left as they are
// when there is no row; nothing runs when table, date column or condition is
// empty. True when a row was read.
bool ValorDataTaula(const QString& taula, const QString& columnaData, const QString& columnaTipus,
                    const TCondicio& condicio, QString& data, int& tipus);

// MAX of the column when COUNT of it is above 0; -1 for an empty table, a
// column holding only NULL, no row, or failure.
int MaxCamp(const QString& taula, const QString& columna, const TCondicio& condicio = {},
            TConnexioBD* connexio = nullptr);

// COUNT of the column ("*" counts rows) on the main connection; -1 when
// table or column is empty, or on failure.
int ComptarFiles(const QString& taula, const QString& columna, const TCondicio& condicio = {});

// True when a row has the id in the column.
bool ExisteixValor(const QString& taula, const QString& columna, int id);

// FitFit of the record form with that id; 0 when none.
int FitFitPerId(int id);

// A name with its id.
struct TNomId {
    QString nom;
    int id = 0;
    bool operator==(const TNomId&) const = default;
};

// Names and ids of a table in the order delivered. With a literal column the
// name is the literal's text, or the name column when that text is empty.
// With nomesActius only rows whose "reg" row (joined on the join column, else
// the id column) is active. Empty on failure.
QList<TNomId> LlistaNomsIds(const QString& taula, const QString& columnaNom, const QString& columnaId,
                            TConnexioBD* connexio = nullptr, const QString& columnaUnio = {},
                            const QString& columnaLiteral = {}, bool nomesActius = false,
                            const TCondicio& condicio = {});

// The ids of a table in the order delivered, with the same options.
QList<int> LlistaIdsTaula(const QString& taula, const QString& columnaId, const TCondicio& condicio = {},
                          TConnexioBD* connexio = nullptr, const QString& columnaUnio = {},
                          bool nomesActius = false);

// Column list and parameter list ("A,C" and ":A,:C") of the fields of the
// current row that are not NULL, for an INSERT of a copied row.
void ColumnesNoNulesFila(const TResultat& fila, QString& columnes, QString& parametres);

// The blob column of the row whose key column holds the id; empty when there
// is no row or on failure.
QByteArray LlegirBlob(const QString& taula, const QString& columnaClau, const QString& columnaBlob,
                      TConnexioBD* connexio, int id);
