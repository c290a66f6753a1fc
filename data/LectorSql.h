#pragma once
// The data layer's reads on the query object: conditions written by the
// program with their values bound, and opening a read whose failure the
// caller can pass on.

#include "common/Consulta.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TConnexioBD;

// Values bound by placeholder name (":name").
using TValorsSql = QList<QPair<QString, QVariant>>;

// A condition written by the program, never by the user: SQL text with
// ":name" placeholders and the values bound to them.
struct TCondicio {
    QString sql;
    TValorsSql valors;

    TCondicio() = default;
    TCondicio(const char* text) : sql(QString::fromUtf8(text)) {}
    TCondicio(const QString& text, const TValorsSql& v = {}) : sql(text), valors(v) {}
    bool buida() const { return sql.trimmed().isEmpty(); }
};

// Adds the condition to the statement (when not empty) and binds its values:
// integers as "I", dates and date-times as "D", anything else as text "S".
void afegirCondicio(TConsulta& q, const TCondicio& condicio);

// A read of every column of a table on a connection, with the connection's
// schema (its signed-in user), ordered by the given columns.
void llegirTaula(TConsulta& q, TConnexioBD& connexio, const QString& taula, const QStringList& ordre = {});

// Runs a SELECT description and leaves it positioned on its first row.
// False when the statement was refused or failed: the query object has
// reported it to the error entry with the driver's message, and *error gets
// the statement.
bool obrirLectura(TConsulta& q, QString* error = nullptr);

// Appends one line to an error text that collects several failures.
void afegirError(QString* error, const QString& linia);
