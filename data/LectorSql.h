#pragma once
// Running the data layer's statements on a Qt connection. Values always travel
// as bound parameters; table and column names that reach the SQL text are
// checked first against [A-Za-z_][A-Za-z0-9_]*.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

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

// True for a plain SQL name: [A-Za-z_][A-Za-z0-9_]*.
bool esIdentificadorSql(const QString& nom);

// Detail text of a failed statement: "SQL:[statement] Message:[driver text]".
QString detallErrorSql(const QString& sql, const QString& missatge);

// Prepares, binds and runs a statement on the connection (forward-only, as
// every read of the data layer). On failure returns false and, when error is
// given, sets it to the detail text. No value is ever pasted into the SQL.
bool executarSql(QSqlQuery& q, const QString& sql, const TValorsSql& valors = {},
                 QString* error = nullptr);

// Appends one line to an error text that collects several failures.
void afegirError(QString* error, const QString& linia);
