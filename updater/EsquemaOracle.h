#pragma once
// The schema statements of the update script on Oracle. AUTO_INCREMENT
// columns get a sequence "S_" + table + "_" + column, ENUM columns a
// character type with a CHECK constraint "C_" + table + "_" + column, new
// tables go into the script's tablespace, and a change of a column's type
// moves its values through a copy column (column + "_C"). At the end of a
// run every sequence that has fallen behind its column is made again.
//
// The decisions are pure functions of the catalogue's rows; the handlers
// read the catalogue and run their statements through an executor.

#include "updater/ExecutorEsquema.h"
#include "updater/OrdresEsquema.h"

#include <QPair>
#include <functional>

namespace ombrelix {

// The type text of a script type (upper-cased first) with its length field;
// empty for a type Oracle has no column for, or a length that does not fit
// it. For ENUM the check text (the column name on entry) becomes
// " CHECK (" + column + " IN (values))".
QString TipusOracle(const QString& tipus, const QString& longitud, QString& check);
// The default clause: "DEFAULT NULL", "DEFAULT " + value, then "NOT NULL"
// unless suppressed or the null field is exactly "YES". A quoted value has
// its quotes doubled.
QString DefecteOracle(const QString& nul, const QString& defecte, bool suprimirNoNul, bool senseCometes);
// A date default as a TO_DATE expression; "0000-00-00" is the year 1.
QString DataOracle(const QString& text);
// The column's text without its constraint; check as TipusOracle gives it.
// False when a name, the type or the length does not go into a statement.
bool TextColumnaOracle(const TDefColumna& def, bool suprimirNoNul, QString& text, QString& check);
// "C_" + table + "_" + column, or, when longer than 29 characters, with the
// aliases of both; empty when the name is still longer than 30 characters
// or not a plain name.
QString NomRestriccioOracle(const QString& taula, const QString& columna,
                            const std::function<QString(const QString&)>& alies);

// What a type change needs: 0 a plain MODIFY; 1 copy the values out and
// back around the MODIFY; 2 copy them out, drop and add the column again and
// copy them back. precisio and tipusDades are the column's DATA_PRECISION
// (0 when empty) and DATA_TYPE; without a catalogue row the answer is 0.
int DecisioCanviTipusOracle(const QString& tipus, bool fila, int precisio, const QString& tipusDades);
// Of rows (INDEX_NAME, COLUMN_NAME) ordered by index, the first index whose
// columns are exactly the given ones, in any order and case; empty if none.
QString IndexPerColumnes(const TFilesCataleg& files, const QStringList& columnes);
// The (table, column) pairs of rows (TABLE_NAME, COLUMN_NAME) whose
// sequence name "S_" + table + "_" + column is the given one (any case).
QList<QPair<QString, QString>> ColumnesSequencia(const QString& sequencia, const TFilesCataleg& columnes);
// The sequences of the list that belong to the table's own columns.
QStringList SequenciesDeTaula(const QString& taula, const QStringList& columnes, const QStringList& sequencies);
// Drop and create the sequence again from seguent when its LAST_NUMBER is
// above 0 and below seguent; nothing otherwise.
QList<TSentenciaDDL> SentenciesRepararSequencia(const QString& nom, qint64 ultim, qint64 seguent);

// Brings every sequence named after a column up to the column's highest
// value + 1. A failure is left in the run log and the next sequence is
// repaired all the same; false when any failed.
bool RepararSequencies(TExecutorEsquema& executor);

class TOrdresOracle : public TOrdresEsquema {
public:
    // tablespace: the script's TABLESPACE (empty for none); alies: the
    // upper-cased name's alias, or the upper-cased name.
    TOrdresOracle(TExecutorEsquema& executor, QString tablespace, std::function<QString(const QString&)> alies);

    bool DestruirTaula(const QString& taula) override;
    bool CrearTaula(const QStringList& paraules) override;
    bool DestruirCamp(const QStringList& paraules) override;
    bool CanviarCamp(const QStringList& paraules, QChar mode) override;
    bool DestruirIndex(const QStringList& paraules) override;
    bool CrearIndex(const QStringList& paraules) override;

    // True when the column rejects NULL (catalogue Nullable "N").
    bool CampNoNulOracle(const QString& taula, const QString& columna);
    // One index definition without its parentheses: drops an index of that
    // name (or the primary key) first.
    bool CrearIndexDefOracle(const QString& taula, const QString& definicio);
    // Drops the named index (PRIMARY: the primary key) when it is there, and
    // then one whose columns are exactly the given ones.
    void EliminarIndexOracle(const QString& taula, const QString& nom, const QStringList& columnes);
    int PrepararCanviTipusOracle(const QString& taula, const QString& columna, const QString& tipus);
    // Brings the values back from the copy column and drops it; with
    // resposta 2 the column is first dropped and added again (text). False
    // when the values could not go back: they are then still in the copy
    // column, or, when the column could not be added again, in the copy
    // renamed to the column's name.
    bool RestaurarCampOracle(const QString& taula, const QString& columna, int resposta, const QString& text);

private:
    TExecutorEsquema& ex_;
    QString tablespace_;
    std::function<QString(const QString&)> alies_;
};

}  // namespace ombrelix
