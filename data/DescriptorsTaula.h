#pragma once
// Lookups over the table descriptors ("dettau") and record-form units
// ("detuni") that the start-up loader keeps in the context: which tables lie
// behind the pages of a module, and the key column of a table.

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

class TConnexioBD;

struct TTau;

// A list of table descriptors; the descriptors belong to the context.
using TLlistaTau = QList<const TTau*>;

// The descriptor of a table name (any case); nullptr when unknown.
const TTau* TauPerNom(const QString& taula);
// TauCla of the table; "" when unknown.
QString ClauTaula(const QString& taula);
// The first descriptor with that TauId; nullptr when none.
const TTau* TauPerId(int id);
// Appends the descriptor of the table a record-form unit edits (unit names
// without case), unless the list holds it already or the unit is unknown.
void AfegirClasseFormulari(const QString& unitat, TLlistaTau& llista);
// Clears the list and fills it with the descriptors of the tables behind the
// pages of the module's window, in page order.
void ClassesPaginesModul(int modul, TLlistaTau& llista);
// False for the kinds kept outside "reg" (7, 9, 11, 12) and for ids below 1.
bool EsTipusRegistre(int modul);

// The module is in the context's spare module list (which the loader
// publishes empty): a record card shows its print button only then.
bool ModulHabilitat(int modul);
// Reads the field definitions of the ids again from "cmp" into the context's
// field-definition table (in one statement). False when the read failed.
bool CarregarDefinicionsCamps(const QList<int>& ids, TConnexioBD* connexio = nullptr);
// The structures joined to one by link types: ('O', XfiDst) for each type
// from it, ('D', XfiOst) for each type to it (a type from and to it gives
// only 'O'). Empty on failure.
QList<QPair<QChar, int>> EstructuresRelacionades(int estructura, TConnexioBD* connexio = nullptr);
