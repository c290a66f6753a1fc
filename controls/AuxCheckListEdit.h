#pragma once
// A check-list drop-down treated as a set of objects: each item carries an
// object (in practice a record id), and these routines check or read the
// items by their objects.

#include <QList>
#include <QVariant>

class TCheckListEdit;

// Unchecks every item.
void CLEDesmarcarTots(TCheckListEdit* edit);
// Unchecks every item, then checks the first item of each object of the
// list; objects without an item are ignored. The list stays the caller's.
void CLEMarcarObjectes(TCheckListEdit* edit, const QList<QVariant>* objectes);
// The objects of the checked items, in item order.
QList<QVariant> CLEObjectesMarcats(const TCheckListEdit* edit);
