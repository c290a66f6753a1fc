#pragma once
// Where the records of a module are listed from: its detail table, key
// column and display column.

#include <QString>

// Finds the module's table in the loader's module tables and that table's
// descriptor: table = TauNom, key = TauCla, text = TauColAct, else
// TauRegNom, else the key. All three are empty when the module has no table
// or the table no descriptor (or before the caches are loaded).
void DadesLlistaDesplegable(int modul, QString& taula, QString& clau, QString& text);
