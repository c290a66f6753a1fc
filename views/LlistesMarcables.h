#pragma once
// Filling and ticking the drop-down lists with check boxes of the roster
// frames by item id, in time linear in the items: the ids to tick are looked
// up by hash and the list's text is rebuilt once, not after every item.

#include <QList>
#include <QString>

class TCheckListEdit;

struct TElementMarcable {
    QString text;
    int id = 0;
};

// Refills the list with the elements (text, id as object); the ids that were
// ticked before stay ticked when they are listed again.
void OmplirConservantMarques(TCheckListEdit* llista, const QList<TElementMarcable>& elements);
// Unticks every item, then ticks the items whose id is in the list.
void MarcarIds(TCheckListEdit* llista, const QList<int>& ids);
// The ids of the ticked items, in list order.
QList<int> IdsMarcats(const TCheckListEdit* llista);
void DesmarcarTots(TCheckListEdit* llista);
