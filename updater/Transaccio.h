#pragma once
// One logical change of the update tool as one transaction on the tool's
// connection. Nested inside a transaction already open (a script phase), it
// becomes a savepoint, so that its failure undoes only its own writes.
// Its outcome is the roster program's (common/ResultatCanvi.h): a COMMIT
// whose answer the lost connection took with it may stand.

#include "common/ResultatCanvi.h"

#include <QString>

class QSqlError;

class TConnexioBD;

namespace ombrelix {

class TTransaccio {
public:
    // Begins on the tool's connection (Entorn().connexio).
    TTransaccio();
    explicit TTransaccio(TConnexioBD* connexio);
    // Rolls back unless confirmed.
    ~TTransaccio();
    TTransaccio(const TTransaccio&) = delete;
    TTransaccio& operator=(const TTransaccio&) = delete;

    // False when the transaction (or savepoint) could not be begun.
    bool iniciada() const { return iniciada_; }
    // Desat when committed (nested: when its savepoint was let go); NoDesat
    // when it was not (rolled back), also, nested, when the savepoint is no
    // longer there: the database has undone the whole transaction around it
    // (a deadlock, a lock wait that undoes the transaction, a lost
    // connection), and what ran in it is gone. Incert when the connection
    // was lost while the outermost COMMIT ran: the server may have committed
    // it before its answer was lost, and only a read of what is stored, once
    // the server answers again, tells.
    TResultatCanvi Confirmar();
    bool Desfer();
    // The database's reason when the transaction could not be begun or
    // committed; empty otherwise.
    const QString& error() const { return error_; }
    // True when it could not be begun or committed because another
    // connection's lock outlasted the wait (SQLite's "database is locked",
    // a server's lock wait timeout).
    bool esperaEsgotada() const { return esperaEsgotada_; }

private:
    bool Executar(const QString& sql);
    void Fallada(const QSqlError& error);

    TConnexioBD* connexio_;
    bool iniciada_ = false;
    bool acabada_ = false;
    QString punt_;  // savepoint name when nested
    QString error_;
    bool esperaEsgotada_ = false;
};

}  // namespace ombrelix
