#pragma once
// The schema statements of the update script on Access. A changed column is
// rebuilt through a work column (column + "_1") with the indexes that hold
// it dropped before and made again after; a dropped column loses those
// indexes first. The indexes of a table come from the ODBC catalogue. The
// primary key index is "PRIMARYKEY". Numbers up to 2^53 are held exactly
// (BIGINT is DOUBLE): Access has no 64-bit integer column.

#include "updater/ExecutorEsquema.h"
#include "updater/OrdresEsquema.h"

namespace ombrelix {

// The Access type of a script type (upper-cased first) with its prepared
// length (";" read as ",", "''" as "'"), the quote a default takes ("'" or
// none), and, for a text cut to 255, the run-log line that says so. An empty
// text: no Access type, or a length that is not one.
struct TTipusAccess {
    QString text;
    QString cometa;
    QString avis;
};
TTipusAccess TipusAccess(const QString& tipus, const QString& longitud);

// The column's text in CREATE TABLE (crearTaula) or ADD COLUMN; false when
// a name, the type, the length or a default does not go into a statement
// (an unquoted default must be a number). avis: the line for the run log.
bool TextColumnaAccess(const TDefColumna& def, bool crearTaula, QString& text, QString& avis);
// The item after "CREATE " that makes the index on the table.
bool TextIndexAccess(const QString& taula, const TDefIndex& def, QString& item);
// The index definitions of rows (INDEX_NAME, COLUMN_NAME, PRIMARY_KEY,
// UNIQUE) in the order the names first appear: ("S", "PRIMARY", columns)
// for the primary key, ("S", name, columns) unique, ("N", name, columns).
QList<TDefIndex> IndexosAccess(const TFilesCataleg& files);

class TOrdresAccess : public TOrdresEsquema {
public:
    explicit TOrdresAccess(TExecutorEsquema& executor);

    bool DestruirTaula(const QString& taula) override;
    bool CrearTaula(const QStringList& paraules) override;
    bool DestruirCamp(const QStringList& paraules) override;
    // 'C' CrearCampAccess, 'M' ModificarCampAccess.
    bool CanviarCamp(const QStringList& paraules, QChar mode) override;
    bool DestruirIndex(const QStringList& paraules) override;
    bool CrearIndex(const QStringList& paraules) override;

    bool CrearCampAccess(const QStringList& paraules);
    bool ModificarCampAccess(const QStringList& paraules);
    // The table's indexes; when they cannot be read, a run-log line and none.
    QList<TDefIndex> LlegirIndexosAccess(const QString& taula);

private:
    // Drops the indexes that hold the column; answers them.
    QList<TDefIndex> DestruirIndexosDeCamp(const QString& taula, const QString& camp);

    TExecutorEsquema& ex_;
};

}  // namespace ombrelix
