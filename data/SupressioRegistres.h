#pragma once
// Removing records: deactivating (and reactivating) a record, or deleting
// it for good with its detail rows, every earlier version and every link,
// as the module's removal letter says; and the guard that tells the user
// which active records still depend on a record through blocking link types.

#include <QList>
#include <QString>

#include "data/DefElement.h"

class TConnexioBD;

// One detail table of a record: the table, its key column and, optionally,
// the column that holds the code of a value-list element of the record.
struct TTaulaSupressio {
    QString Taula;
    QString Clau;
    QString ColumnaLlista;
};

// What removing the element's record does, by its module's removal letter
// (StrEli) and the record's state: "S" deletes it for good; "D" deactivates
// a record in state "A" and reactivates one in state "D"; anything else
// changes nothing.
enum class EfecteSupressio { Cap, Desactivar, Reactivar, Esborrar };
EfecteSupressio EfecteSuprimir(const TDefElement& element);

// Removes the element's record as its removal letter (StrEli) says, as one
// change: a failure rolls everything back, is reported, and answers false.
// "D": state "A" becomes "D" and "D" becomes "A" (any other state: nothing,
// answer false); the record's children move up to its parent, it leaves the
// tree, its links are withdrawn and RegMod takes the server time.
// "S": the version chain (RegAnt) is collected first; the value-list element
// of each table with a list column leaves list llista; every table's rows of
// every version, the "reg" rows and all their links go, the children moving
// up to the record's former parent. Any other letter: a warning, nothing
// changed, false. The record leaves the in-memory name lists and the record
// cache is refreshed.
bool SuprimirRegistre(int llista, const QList<TTaulaSupressio>& taules, const TDefElement& element,
                      TConnexioBD* connexio = nullptr);

// Deletes the "reg" rows and all links of the record and of each earlier
// version, taking each out of the tree first; a version line that loops is
// followed once. False when a statement failed (nothing changed).
bool EsborrarVersionsRegistre(int registre, TConnexioBD* connexio = nullptr);
// Deletes every link with the record as origin or destination.
bool EsborrarVinclesRegistre(int registre, TConnexioBD* connexio = nullptr);
// Withdraws (XnoEst=1) every active link of the record.
bool DesactivarVinclesRegistre(int registre, TConnexioBD* connexio = nullptr);

// Whether the removal of the record of the module is blocked: Bloquejada
// when an active record links to it through a link type whose XfiEsb is 1
// (the user is then told which records, names separated by ","); NoComprovada
// when the read failed, which blocks too and says so
// (LiteralVinclesNoComprovats, with the record's name); Lliure otherwise.
inline constexpr int LiteralVinclesNoComprovats = 700250;
enum class VinclesDesti { Lliure, Bloquejada, NoComprovada };
// A read that failed names the record as nom says (the name a list shows
// for it); without one, by its record name.
VinclesDesti ComprovarVinclesDesti(int registre, int modul, TConnexioBD* connexio = nullptr, const QString& nom = {});
// True when the removal is blocked, for either reason.
bool TipusVinclesDesti(int registre, int modul, TConnexioBD* connexio = nullptr);
