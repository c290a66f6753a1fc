#pragma once
// Lookups over the table descriptors ("dettau") and record-form units
// ("detuni") that the start-up loader keeps in the context: which tables lie
// behind the pages of a module, and the key column of a table.

#include <QList>
#include <QString>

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
