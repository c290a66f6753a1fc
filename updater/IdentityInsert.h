#pragma once
// SQL Server's IDENTITY_INSERT switch. The update script writes rows with
// explicit ids; on SQL Server a table with an identity column accepts them
// only while its IDENTITY_INSERT is ON, and only one table of a session may
// have it ON. This object knows which tables have an identity column and
// which one is switched ON, and moves the switch before each write.

#include <QString>
#include <QStringList>
#include <functional>

#include "common/ParamConsulta.h"

class TConnexioBD;

namespace ombrelix {

class TIdentityInsert {
public:
    // Runs one statement; false (with the database's message) on failure.
    using Executor = std::function<bool(const QString& sql, QString& error)>;

    // Sends the statements on the connection (not owned).
    explicit TIdentityInsert(TConnexioBD* connexio);
    // Sends the statements through the given executor.
    explicit TIdentityInsert(Executor executor);
    // Switches the current table OFF.
    ~TIdentityInsert();
    TIdentityInsert(const TIdentityInsert&) = delete;
    TIdentityInsert& operator=(const TIdentityInsert&) = delete;

    // Adds a table with an identity column (once, names compared without case).
    void AfegirTaula(const QString& taula);
    bool ConteTaula(const QString& taula) const;
    const QStringList& taules() const { return taules_; }
    // The table whose IDENTITY_INSERT is ON; empty when none.
    const QString& actual() const { return actual_; }

    // Before a write with explicit ids: for a listed table other than the
    // current one (exact case), switches the current one OFF and this one ON.
    // Unlisted tables are ignored. False when a statement failed; the error
    // text then says why.
    bool ActivarTaula(const QString& taula);
    // Before a write that leaves the id to the database: switches the table
    // OFF when it is the current one.
    bool DesactivarTaula(const QString& taula);
    // Sends "SET IDENTITY_INSERT <table> <ON|OFF>". A table name that is not
    // a plain identifier is refused.
    bool Establir(const QString& taula, const QString& mode);

    const QString& error() const { return error_; }

private:
    Executor executor_;
    QStringList taules_;
    QString actual_;
    QString error_;
};

// The read of the tables that have an identity column, from the server's
// catalogue view sys.identity_columns (one column, NomTaula). The list is
// filled with it by CarregarTaulesIdentitat (EsquemaSqlServer) after every
// schema line.
void DescripcioTaulesIdentitat(TParamConsulta& p);

}  // namespace ombrelix
