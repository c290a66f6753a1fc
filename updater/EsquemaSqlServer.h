#pragma once
// The schema statements of the update script on SQL Server: the script's
// column types become T-SQL's own, AUTO_INCREMENT columns become identity
// columns, a column's default constraint is found in the catalogue and
// dropped before the column is dropped or altered, and every index takes the
// script's name (one name per table). A primary key is the constraint
// table + "_PK".

#include "updater/ExecutorEsquema.h"
#include "updater/OrdresEsquema.h"

namespace ombrelix {

class TIdentityInsert;

// The T-SQL type of a script type (MySQL's vocabulary, any case) with its
// length field; empty for a type the script language does not have or a
// length that does not fit the type. Integer and floating types ignore the
// length; TINYINT and YEAR become SMALLINT (T-SQL's TINYINT has no negative
// values), DOUBLE and REAL FLOAT, FLOAT REAL, TIMESTAMP and DATE DATETIME,
// the text types VARCHAR(MAX) (TINYTEXT VARCHAR(255)), the large binary
// types IMAGE (TINYBLOB VARBINARY(255)) and ENUM a character column as wide
// as its longest value.
QString TipusSqlServer(const QString& tipus, const QString& longitud);

// The column's text in CREATE TABLE; false when a name, the type, the length
// or the extra field does not go into a statement. Without a default in the
// line the column's is NULL for a nullable column, else 0 for numbers, none
// for binary data and '' for the rest.
bool TextColumnaSqlServer(const TDefColumna& def, QString& text);
// CREAR CAMP and MODIFICAR CAMP: the column's text without its default, and
// the default as SQL (null for an identity column or none), as above.
bool PecesCanviSqlServer(const TDefColumna& def, QString& text, QString& defecte);
// The statement that makes an index of a new table: the primary key is the
// constraint table + "_PK"; another index takes the script's name (without
// one, "IX_" + table + "_" + its columns), made unique among the names the
// table's line has used (usats) by a number after it.
bool SentenciaIndexTaulaSqlServer(const QString& taula, const TDefIndex& def, QStringList& usats,
                                  TSentenciaDDL& sentencia);
// CREAR INDEX: the same statement for an index of an existing table.
bool SentenciaCrearIndexSqlServer(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia);

// Fills the list with the tables that have an identity column
// (sys.identity_columns). A failing read adds nothing.
bool CarregarTaulesIdentitat(TExecutorEsquema& executor, TIdentityInsert& identitat);

class TOrdresSqlServer : public TOrdresEsquema {
public:
    // usuari: the owner that qualifies a table in the catalogue (may be empty).
    TOrdresSqlServer(TExecutorEsquema& executor, QString usuari);

    bool DestruirTaula(const QString& taula) override;
    bool CrearTaula(const QStringList& paraules) override;
    bool DestruirCamp(const QStringList& paraules) override;
    bool CanviarCamp(const QStringList& paraules, QChar mode) override;
    bool DestruirIndex(const QStringList& paraules) override;
    bool CrearIndex(const QStringList& paraules) override;

    // The name of the column's default constraint; empty when none.
    QString NomDefecteSqlServer(const QString& taula, const QString& columna);
    // Drops that constraint when there is one.
    void EliminarDefecteSqlServer(const QString& taula, const QString& columna);

private:
    TExecutorEsquema& ex_;
    QString usuari_;
};

}  // namespace ombrelix
