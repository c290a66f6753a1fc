#pragma once
// Rows of INSERT lines on prepared statements: the update run writes
// thousands of rows of the same tables. A table's INSERT lines are planned
// once (the class of each value, from the catalogue's column type); rows of
// the same shape (table, and which values are NULL) run on statements
// prepared when the shape is first seen, rendered as the query object renders
// the row's INSERT, with the values bound by position as the query object
// binds them. Where one INSERT takes several rows (SQLite, MySQL/MariaDB),
// rows may be held and sent several at a time. One cache per run and
// connection.

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TConnexioBD;

namespace ombrelix {

// How a script value reaches its statement, by the type of its column.
enum class ClasseValor : quint8 {
    Enter,   // an integer (0 when not a number)
    Text,    // text with its escapes decoded
    Data,    // a date-time from compact, fixed-layout or ISO date text
    Binari,  // bytes
    Real     // a number with ',' as the decimal separator
};

// The INSERT lines of one table.
struct TPlaInsercio {
    QStringList columnes;           // the table's COLSTAU columns, as written
    QList<ClasseValor> classes;     // the class of each column's values
    qsizetype columnesCataleg = 0;  // the columns the catalogue gives the table
    // Rows are written through the query object: a binary value, or a column
    // named twice.
    bool perConsulta = false;
};

class TSentenciesPreparades {
public:
    TSentenciesPreparades();
    ~TSentenciesPreparades();
    TSentenciesPreparades(const TSentenciesPreparades&) = delete;
    TSentenciesPreparades& operator=(const TSentenciesPreparades&) = delete;

    // The plan of the table's INSERT lines: made by fer the first time the
    // table is named, kept until Buidar.
    const TPlaInsercio& Pla(const QString& taula, const std::function<TPlaInsercio()>& fer);

    // One row of the table (its values as the line writes them, one per
    // planned column; an unquoted NULL is a null string). Held (retenir)
    // until its statement is full, a row of another shape comes or Enviar is
    // called; otherwise run at once, after the rows held. False when the row
    // cannot run this way or a statement failed; no failure is reported: the
    // caller runs the line again through the query object when it needs the
    // report.
    bool Afegir(TConnexioBD* connexio, const QString& taula, const TPlaInsercio& pla, const QStringList& valors,
                bool retenir);
    // Sends the rows held; false when their statement failed (they are then
    // dropped, and fallat() says so until Descartar).
    bool Enviar();
    // Drops the rows held (their batch was undone) and forgets a failure.
    void Descartar();
    // True after a statement that carried rows held for earlier lines failed.
    bool fallat() const { return fallat_; }
    // Rows given to Afegir since Descartar, counted from 0; and the first row
    // of the statement that failed.
    qint64 filesRebudes() const { return rebudes_; }
    qint64 primeraFallida() const { return primeraFallida_; }
    // Frees every prepared statement and plan (before the connection goes,
    // or after a schema change); rows held are dropped.
    void Buidar();
    qsizetype formes() const { return formes_.size(); }

    // Rows one statement takes at most (rounded down to a power of two).
    void PosarMaximFiles(int maxim);

    class Sentencia;

private:
    struct Forma;
    std::shared_ptr<Forma> FormaDe(TConnexioBD* connexio, const QString& taula, const TPlaInsercio& pla,
                                   const QStringList& valors);
    bool EnviarFiles(qsizetype primera, int files);

    QHash<QString, TPlaInsercio> plans_;
    QHash<QString, std::shared_ptr<Forma>> formes_;
    int maximFiles_;

    // The rows held: their shape, values in binding order, count and size.
    std::shared_ptr<Forma> forma_;
    int tipusBD_ = 6;
    QList<QVariant> valors_;
    int files_ = 0;
    qsizetype mida_ = 0;
    bool fallat_ = false;
    qint64 rebudes_ = 0;
    qint64 primeraFallida_ = 0;
    QString clau_;  // scratch: the key of a row's shape
};

// The class of a column's values by its catalogue type name (any case):
// INT (and NUMBER for inserted rows) integers, CHAR text, DATE or TIME
// date-times, BLOB or IMAGE bytes, FLOAT numbers, anything else text.
ClasseValor ClassificarValor(const QString& tipus, bool insercio);
// The value of a script value of the class, as the query object binds it on
// the database kind ("S" text, "I" integer, "D" date-time, "Y" number).
QVariant ValorLligat(int tipusBD, ClasseValor classe, const QString& valor);
// A date written as ISO text ("2024-01-31" or "2024-01-31 10:30[:15]") in
// the compact form the query object reads; any other text as it is.
QString TextData(const QString& valor);

}  // namespace ombrelix
