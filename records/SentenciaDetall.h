#pragma once
// The statement that writes a record page's main detail row: an INSERT of a
// new row or an UPDATE of the stored one, one named parameter "_" + column
// per column, built into a query object that the save runs in its
// transaction.
//
// A field takes part when it is not an extra field (negative id or made at
// run time), its column is a plain identifier and not a computed "#C"
// column, and it is not flagged "N": in CmpT01, or for date/time fields
// (kinds 2 and 7, whose CmpT01 names the format-code column) in CmpT02 only.
// Two fields on one column write that column once, with the first field's
// value.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <functional>

class TConsulta;
struct TCBas;

// The parameter type a plain value of the field is bound with when the page
// saves it into the table: by the column's type in the table metadata ("D"
// dates and times, "I" integers, "Y" decimal numbers, whose text ValorNumeric
// reads), else by the field's kind ("I" 14, 17, 18 and 42, "Y" 34, "S" any
// other).
QChar TipusParametreColumna(const QString& taula, const TCBas& camp);

// The page's values as the field model holds them before a save.
struct TDadesDetall {
    struct Valor {
        const TCBas* camp = nullptr;
        QString text;
    };
    struct Binari {
        const TCBas* camp = nullptr;
        QByteArray dades;
    };
    // A date/time pair: packed value ("yyyymmdd", "hhnnss" or both), kind
    // code (0 nothing, 1 date, 2 time, 3 both), and its date and time fields
    // (either may be missing).
    struct DataHora {
        QString valor;
        int codi = 0;
        const TCBas* data = nullptr;
        const TCBas* hora = nullptr;
    };
    QList<Valor> valors;
    QList<Binari> binaris;
    QList<DataHora> datesHores;
};

// Whether a field of the given definition is written to the detail row.
bool CampDesat(const TCBas& camp);
// A name usable as a table or column in a statement: [A-Za-z_][A-Za-z0-9_]*.
bool IdentificadorValid(const QString& nom);

// The choice between UPDATE (true) and INSERT: a change of a module whose
// change policy is "S" updates, unless it is a place page of another module
// whose "detloc" row is missing; a further page of the record always updates.
bool DetallPerActualitzar(int mode, QChar politicaCanvis, int numPagina, bool llocSenseFila = false);

// Fills the query's statement parts and parameters (does not run it). The
// key column gets ":_Id" (parameter "_Id", the record id) except on "xfi" and
// "cmp", which insert without it. False, with the query left empty, when
// there is no saved field (nothing to write) or the table or key column is
// no plain identifier.
// The type letter of a plain value may come from the caller (the save reads
// the column's type from the table metadata, so that an empty number is not
// sent as text to a typed server); by default the field's letters decide.
bool ConstruirSentenciaDetall(TConsulta& q, const QString& taula, const QString& clau, int registre,
                              bool actualitzar, const TDadesDetall& dades,
                              const std::function<QChar(const TCBas&)>& tipusValor = {});
