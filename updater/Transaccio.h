#pragma once
// One logical change of the update tool as one transaction on the tool's
// connection. Nested inside a transaction already open (a script phase), it
// becomes a savepoint, so that its failure undoes only its own writes.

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
    // Nested, false also when the savepoint is no longer there: the database
    // has undone the whole transaction around it (a deadlock, a lock wait
    // that undoes the transaction), and what ran in it is gone.
    bool Confirmar();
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
