#pragma once
// Refilling the combos of a record page that list the records of a module
// (link combos), so that a record chosen or created elsewhere shows in them.

#include <QChar>
#include <QString>

class TComboBox;

// Refills a link combo by the letter it was bound with and selects the
// record it showed again: "B" the record numbers of module clau; "C" the
// records of module clau, or, for a field of kind 25, of the destination
// structure of link type clau (only when that is above 0); "S" the records
// of module clau filtered by the column and the option letters. Any other
// letter ("K", typed history) is left alone; false then.
bool RefrescarComboVincle(TComboBox* combo, QChar lletra, int clau, int tipus, const QString& columna,
                          const QString& opcions);

// Fills the combo of a link field after a choice, by its option letters:
// record numbers ("B"), the records of the module (no "S"), or the filtered
// records ("S", with the column); then the record of the id is selected
// (added when missing). Option "X" leaves the items and only selects.
void OmplirComboVincleAmb(TComboBox* combo, const QString& opcions, int modul, const QString& columna, int id);
