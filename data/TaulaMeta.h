#pragma once
// Column types (table "detmeta"): the type and size of every column of the
// database's tables, by table and column name (without case).

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "common/RenderSQL.h"

class TConnexioBD;
class TResultat;

// One row of "detmeta".
struct TElemDetMeta {
    QString MetaCol;
    QString MetaTau;
    QString MetaMid;  // size of the column, as text
    QString MetaTip;  // SQL type name
    int MetaDic = 0;
};

// The columns of one table, in load order, found by name without case (the
// first row of a name wins).
class TCampsTaulaMeta {
public:
    const TElemDetMeta* camp(const QString& columna) const { return perNom_.value(columna.toLower()); }
    const QList<const TElemDetMeta*>& camps() const { return camps_; }

private:
    friend class TTaulaMeta;
    QList<const TElemDetMeta*> camps_;
    QHash<QString, const TElemDetMeta*> perNom_;
};

class TTaulaMeta {
public:
    TTaulaMeta() = default;
    TTaulaMeta(const TTaulaMeta&) = delete;
    TTaulaMeta& operator=(const TTaulaMeta&) = delete;

    // Replaces the table with the rows of an opened query, whose rows of one
    // table come together. A run of rows starts at each change of MetaTau
    // (exact comparison); a later run of a table already listed (the same
    // name in any letter case) cannot be reached and is not kept, nor are
    // rows with an empty MetaTau before any table.
    void Carregar(TResultat& r);
    void Buidar();
    int count() const { return int(taules_.size()); }

    // The columns of a table; nullptr when it has none.
    const TCampsTaulaMeta* CampsTaula(const QString& taula) const;
    const TElemDetMeta* ElementCamp(const QString& taula, const QString& columna) const;
    // MetaMid as an integer; 0 when it is not a whole number or there is no row.
    int MidaCamp(const QString& taula, const QString& columna) const;

private:
    friend TFontColumnes FontColumnes(const TTaulaMeta& meta);
    std::vector<std::unique_ptr<TElemDetMeta>> files_;
    QHash<QString, TCampsTaulaMeta> taules_;  // key: table name without case
};

// Loads every column type, ordered by table and position. A failed
// statement, or a result without one of the columns, leaves the table empty
// and returns false with the detail in *error.
bool CarregarTaulaMeta(TConnexioBD& connexio, TTaulaMeta& meta, QString* error = nullptr);

// The column metadata as the source the Oracle INSERT width check reads: a
// copy of the table's columns (name, type, size), which outlives the table.
TFontColumnes FontColumnes(const TTaulaMeta& meta);
