#pragma once
// The changes of the common record routines (numbering, master rows, tree,
// links, copies): each routine's statements run as one change on the
// connection, joining the change its caller holds, so that a failure leaves
// nothing half-written. Messages to the user wait until the outermost change
// of these routines has ended, so that no change stays open across a message.

#include <QString>
#include <functional>

#include "data/Transaccio.h"

class TConnexioBD;
class TConsulta;

// Marks a change of the record routines as open on this thread while it lives.
class TCanviObert {
public:
    TCanviObert();
    ~TCanviObert();
    TCanviObert(const TCanviObert&) = delete;
    TCanviObert& operator=(const TCanviObert&) = delete;
};

// Runs cos as one change on the connection (nullptr: the main connection),
// joining the change in progress there; with torn, in the numbering turn.
// The answer is whether the change stands (a nested change: whether nothing
// has failed so far).
TResultatCanvi ferCanviRegistres(TConnexioBD* connexio, bool torn, const std::function<bool()>& cos);

// Makes q a read of those columns of that table whose rows stay locked
// until the change ends: a locking read on MySQL/MariaDB, SQL Server and
// Oracle (on SQLite the write lock the change took when it began covers
// them). The conditions are the caller's.
void LecturaBloquejada(TConsulta& q, int tipus, const QString& camps, const QString& taula);

// Shows a message through the context's user interface: at once when no
// change of the record routines is open on this thread, else when the last
// one ends.
void AvisarUsuari(const QString& text);

// The reports of the record routines to the central error entry.
void InformarRegistres(const QString& rutina, const QString& codi, const QString& detall);
