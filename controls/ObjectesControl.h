#pragma once
// The objects that list-like controls keep in their items: reading and
// ticking them in a check-list drop-down, reading and selecting them in a
// combo box or a drop-down tree. An object is a record id (int) or a
// value-list element (TComboElem); two objects are the same when they are of
// the same kind with the same id.

#include <QList>
#include <QVariant>

class QComboBox;
class QWidget;
class TCheckListEdit;
class TAdvTreeComboBox;

// The objects of the ticked items, in item order; empty when none is ticked.
QList<QVariant> objectesMarcats(const TCheckListEdit* edit);
// Unticks every item, then ticks, for each object, the first item holding it.
void marcarObjectes(TCheckListEdit* edit, const QList<QVariant>& objectes);
void desmarcarObjectes(TCheckListEdit* edit);
// A list holding the object of the selected item; empty when none is selected.
QList<QVariant> objecteActual(const QComboBox* combo);
// The id of the selected item's object; 0 when none is selected.
int ObjecteSeleccionat(const QComboBox* combo);
// Selects the first item whose object has that id; nothing is selected when
// none has it. SeleccionarObjecte serves any drop-down of the kit (combo,
// extended combo, colour box, drop-down tree).
void SeleccionarObjecte(QWidget* combo, int objecte);
void SeleccionarObjecteCombo(QComboBox* combo, int objecte);
// Selects node 0, then the first node, in walk order, whose object has that
// id; node 0 stays selected when none has it.
void ATCBSeleccionarObjecte(TAdvTreeComboBox* arbre, int objecte);
