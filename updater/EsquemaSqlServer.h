#pragma once
// The schema statements of the update script on SQL Server: AUTO_INCREMENT
// columns become identity columns, a column's default constraint is found in
// the catalogue and dropped before the column is dropped or altered, and the
// indexes of a new table are named after their first column (CREAR INDEX:
// after all its columns). The primary key a new table gets is table + "_PK".

#include "updater/ExecutorEsquema.h"
#include "updater/OrdresEsquema.h"

namespace ombrelix {

class TIdentityInsert;

// The column's text in CREATE TABLE; false when a name, the type, the length
// or the extra field does not go into a statement.
bool TextColumnaSqlServer(const TDefColumna& def, QString& text);
// CREAR CAMP and MODIFICAR CAMP: the column's text without its default, and
// the default as SQL (null for an identity column). Without a default in
// the line it is NULL for a nullable column, else 0 for integers and ''.
bool PecesCanviSqlServer(const TDefColumna& def, QString& text, QString& defecte);
// The statement that makes an index of a new table.
bool SentenciaIndexTaulaSqlServer(const QString& taula, const TDefIndex& def, TSentenciaDDL& sentencia);
// CREAR INDEX: a primary key is a unique index; the name joins the columns.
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
