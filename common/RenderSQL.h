#pragma once
// Writes a statement description as SQL lines in the dialect of a database
// kind: keywords, row-limit form, schema prefix, joins, the "#" macro
// language of column items and conditions, and the SQLite aggregate pass.
//
// Table, alias, join column, insert column and order names are checked before
// anything is written: a name that is not [A-Za-z_][A-Za-z0-9_]* (optionally
// qualified "a.b", or bracketed "[words]") makes the rendering refuse.
// Select items, conditions, set items and values are program-built SQL text;
// values always travel as bound parameters.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/ParamConsulta.h"

// One column of the column metadata (name, type name, width).
struct TColumnaMeta {
    QString nom;
    QString tipus;
    int mida = 0;
};
// The columns of a table, or nothing when the table is not known.
using TFontColumnes = std::function<std::optional<QList<TColumnaMeta>>(const QString& taula)>;
// Installs the column metadata that the Oracle INSERT width check reads (the
// main program does so once its metadata is loaded); empty: no check.
void establirFontColumnes(TFontColumnes font);

// Why a description was not rendered (reported by the query object).
struct TRefusSQL {
    QString rutina;
    QString codi;
    QString detall;
};

class TRenderSQL {
public:
    TRenderSQL(int tipusBD, TParamConsulta& p, const TVariantConsulta& variant = TVariantConsulta());

    // The value of a named parameter (name compared without case); a null
    // text when there is none. Read by the Oracle INSERT width check.
    std::function<QString(const QString& nom)> valorParametre;

    // The SQL lines. Fixes the kind letter, brackets Access table names with
    // blanks and writes the rewritten select items back. Empty when refused.
    QStringList TextSQL();
    bool refusat() const { return refus_.has_value(); }
    const TRefusSQL& refus() const { return *refus_; }
    // Set when an Oracle ROWNUM line opened the WHERE clause.
    bool condicionsObertes() const { return obertes_; }

    // The pieces, for a database kind.
    static QString ExpandirMacros(int tipusBD, const QString& item);
    static QString PrefixEsquema(int tipusBD, const QString& esquema);
    static QString Concatenar(int tipusBD, const QStringList& parts);
    static QString Condicional(int tipusBD, const QString& condicio, const QString& si, const QString& sino);
    static QString FuncioData(int tipusBD, QChar lletra, const QString& expressio);
    static QStringList AdaptarSqlite(const QStringList& linies);
    static QString AliesAccess(const QString& item);
    // [A-Za-z_][A-Za-z0-9_]*
    static bool NomValid(const QString& nom);
    // A column name from metadata: [A-Za-z_][A-Za-z0-9_]*, optionally after
    // an alias and a dot ("r.RegNom").
    static bool NomColumnaValid(const QString& nom);

private:
    struct TRefUnio;
    bool refusar(const QString& rutina, const QString& codi, const QString& detall);
    bool validarNoms();
    bool comprovarAmplades();
    QStringList linesSelect();
    void liniesWhere(QStringList& l);
    bool liniesFrom(QStringList& l);
    QString textAlies(int t) const;
    std::optional<QString> referencia(const TRefUnio& r);
    std::optional<QString> termesExtra(const QString& text);

    int tipus_;
    TParamConsulta& p_;
    TVariantConsulta variant_;
    QString prefix_;
    bool obertes_ = false;
    std::optional<TRefusSQL> refus_;
};
