#pragma once
// The schema statements of the update script for the MySQL family (MySQL
// through ODBC, MySQL native, SQLite): the script's column and index
// definitions, and the statement texts each schema command gives. These
// routines only build text; OrdresEsquema runs them.
//
// SQLite takes its own forms where it lacks MySQL's: CREATE [UNIQUE] INDEX
// and DROP INDEX for indexes, ADD COLUMN for a new column, and a rebuild of
// the table (new table, copy, drop, rename, indexes again) for a changed or
// dropped column and for a changed primary key.

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrelix {

// A column as the script writes it: "(" name, type, length, null, key,
// default, extra ")".
struct TDefColumna {
    QString nom;
    QString tipus;     // MySQL vocabulary: INT, VARCHAR, DATETIME, ENUM...
    QString longitud;  // ";" for "," and "''" for "'" (10;2, ''S'';''N'')
    QString nul;       // empty: NOT NULL; anything else: NULL allowed
    QString clau;      // not read
    QString defecte;   // unquoted; a DATETIME writes ";" for the blank
    QString extra;     // AUTO_INCREMENT (any case) marks the numbered column

    bool autoIncrement() const;
};

// An index as the script writes it: "(" S|N, name or PRIMARY, columns
// separated by ";" ")".
struct TDefIndex {
    QString tipus;  // "S" unique, "N" plain (any case)
    QString nom;
    QStringList columnes;

    bool primaria() const;  // name PRIMARY, any case
    bool unic() const;
};

// The dialects of the MySQL family. Outside it, Sqlite stands for standard
// SQL literals (no backslash escapes).
enum class Dialecte { MySql, Sqlite };

// A comma list: items separated by ","; an item in double quotes loses
// them ("" inside stands for one quote); empty items count, a trailing ","
// gives an empty last item.
QStringList LlistaComes(const QString& text);

// Reads a definition word: its first and last characters are dropped and the
// rest must give exactly seven (column) or three (index) fields.
bool LlegirDefColumna(const QString& paraula, TDefColumna& def);
bool LlegirDefIndex(const QString& paraula, TDefIndex& def);

// True for [A-Za-z_][A-Za-z0-9_]*: the only table, column and index names
// the statements take.
bool EsNomSql(const QString& nom);
// True for a non-empty list of plain names.
bool NomsValids(const QStringList& noms);

// The length as it goes between the parentheses (";" read as ",", "''" as
// "'"), or a null text when it is neither numbers ("10" or "10,2") nor quoted
// items ('S','N').
QString LongitudSql(const QString& longitud, Dialecte dialecte);
// The value as an SQL text literal: in single quotes, inner quotes doubled
// (and, on MySQL, backslashes doubled).
QString Cometes(const QString& valor, Dialecte dialecte);

// The word positions of a CREAR TAULA line: the first "CAMPS" and the first
// "INDEXOS" after it (any case; -1 when absent). False without "CAMPS".
bool PosicionsCrearTaula(const QStringList& paraules, qsizetype& camps, qsizetype& indexos);

// A CREAR TAULA line read for the dialects that make their indexes with
// statements of their own: the table, its column definitions and the index
// words after "INDEXOS" as written. False without "CAMPS", with a table name
// that is not a plain name, with no columns or a column definition that is
// not seven fields.
struct TLiniaCrearTaula {
    QString taula;
    QList<TDefColumna> columnes;
    QStringList indexos;
};
bool LlegirCrearTaula(const QStringList& paraules, TLiniaCrearTaula& linia);

// One statement for the query object's raw kind: its leading text, its
// items and its trailing text, rendered as the leading text on the first
// line, each item on a line of its own (every item after the first prefixed
// with ",") and the trailing text, if any, on a last line.
struct TSentenciaDDL {
    QString inicial;
    QStringList items;
    QString final = {};

    QStringList Linies() const;
    QString Text() const { return Linies().join(u'\n'); }
};

// The text of one column. In CREATE TABLE on SQLite an AUTO_INCREMENT column
// is the table's INTEGER PRIMARY KEY (clauPrimaria is then set). Elsewhere on
// SQLite the caller handles such a column. A NOT NULL column without a
// default gets one of its type that strict MySQL accepts (0 for numbers,
// the day 1899-12-30 for dates, none for ENUM, '' otherwise). False when a
// field cannot go into a statement (name or type not a plain name, length
// not numbers or quoted items, extra not a plain word).
bool TextColumna(const TDefColumna& def, Dialecte dialecte, bool crearTaula, QString& text,
                 bool* clauPrimaria = nullptr);

// CREAR TAULA: the words of the line. The first statement creates the table;
// on SQLite the indexes follow as statements of their own. False (nothing to
// run) without "CAMPS", with a column definition that is not seven fields or
// a bad table name. An index definition that is not three fields is skipped.
bool SentenciesCrearTaula(const QStringList& paraules, Dialecte dialecte, QList<TSentenciaDDL>& sentencies);

// The MySQL statements of the other commands (one statement each); false
// when a name is not a plain name or the index kind is neither S nor N.
bool SentenciaDestruirTaula(const QString& taula, TSentenciaDDL& sentencia);
bool SentenciaDestruirCampMySql(const QString& taula, const QString& camp, TSentenciaDDL& sentencia);
bool SentenciaCanviarCampMySql(const QString& taula, const TDefColumna& def, QChar mode, TSentenciaDDL& sentencia);
bool SentenciaDestruirIndexMySql(const QString& taula, const QString& nom, TSentenciaDDL& sentencia);
bool SentenciaCrearIndexMySql(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia);
// SQLite forms of index changes that need no rebuild.
bool SentenciaCrearIndexSqlite(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia);
bool SentenciaDestruirIndexSqlite(const QString& nom, TSentenciaDDL& sentencia);

// A SQLite table as its catalogue describes it, for a rebuild.
struct TColumnaSqlite {
    QString nom;
    QString tipus;  // as declared, length included
    bool notNull = false;
    QString defecte;  // the default as SQL text; null when none
    int clau = 0;     // position in the primary key from 1; 0 when not in it
};
struct TIndexSqlite {
    QString nom;
    bool unic = false;
    QStringList columnes;
};
struct TTaulaSqlite {
    QString nom;
    QList<TColumnaSqlite> columnes;
    QList<TIndexSqlite> indexos;  // created indexes (not those of the primary key)
    // What the table has that a rebuild would not keep (constraints,
    // collations, triggers, indexes that are not plain); empty when none.
    QStringList noConservable;
};

// One change a rebuild makes to a SQLite table.
struct TCanviSqlite {
    enum Tipus { AfegirCamp, ModificarCamp, DestruirCamp, DestruirClau, CrearClau } tipus;
    TDefColumna columna;   // AfegirCamp, ModificarCamp
    QString camp;          // DestruirCamp
    QStringList columnes;  // CrearClau
};

// Applies the change to the description; false when it cannot be applied
// (a column to change or drop that is not there, one to add that is, a key
// over a column that is not there, a column definition that gives no text).
bool AplicarCanviSqlite(TTaulaSqlite& taula, const TCanviSqlite& canvi);

// The statements that rebuild the table from the description before the
// change into the one after it: create the new table under a work name, copy
// the columns both share, drop the old one, rename the new one and create its
// indexes again.
QList<TSentenciaDDL> SentenciesReconstruir(const TTaulaSqlite& abans, const TTaulaSqlite& despres);

}  // namespace ombrelix
