/*
 * Rebuilds and ticks check lists by item id. The ticked ids are read from the item model into a
 * hash set, the items are changed directly in that model, and the list refreshes its text once at
 * the end.
 */
#include "views/LlistesMarcables.h"

#include "controls/Combos.h"

#include <QSet>
#include <QStandardItemModel>

namespace {
// Null when the list runs on another kind of model; the callers then stop.
QStandardItemModel* model(const TCheckListEdit* llista) { return qobject_cast<QStandardItemModel*>(llista->model()); }

// The list's text follows its ticks: one call of the list's own update.
void actualitzar(TCheckListEdit* llista) {
    // Gives the first item the tick it already has, so no tick changes; an empty list has no item
    // 0 to use.
    if (llista->count() > 0) llista->marcar(0, llista->marcat(0));
}

void marcarSegons(QStandardItemModel* m, const QSet<int>& ids) {
    for (int i = 0; i < m->rowCount(); ++i) {
        QStandardItem* item = m->item(i);
        const bool marcat = ids.contains(IdObjecte(item->data(RolsControl::Objecte)));
        // Items already in the wanted state are left alone, so they emit no change.
        if ((item->checkState() == Qt::Checked) != marcat) item->setCheckState(marcat ? Qt::Checked : Qt::Unchecked);
    }
}
}  // namespace

void OmplirConservantMarques(TCheckListEdit* llista, const QList<TElementMarcable>& elements) {
    // Read before buidar, which would take the ticks away with the items.
    const QList<int> abans = IdsMarcats(llista);
    const QSet<int> marcats(abans.begin(), abans.end());
    llista->buidar();
    QStandardItemModel* m = model(llista);
    if (!m) return;
    QList<QStandardItem*> items;
    items.reserve(elements.size());
    for (const TElementMarcable& e : elements) {
        auto* item = new QStandardItem(e.text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(marcats.contains(e.id) ? Qt::Checked : Qt::Unchecked);
        item->setData(e.id, RolsControl::Objecte);
        items.append(item);
    }
    // One insertion for the whole column.
    m->appendColumn(items);
    actualitzar(llista);
}

void MarcarIds(TCheckListEdit* llista, const QList<int>& ids) {
    QStandardItemModel* m = model(llista);
    if (!m) return;
    marcarSegons(m, QSet<int>(ids.begin(), ids.end()));
    actualitzar(llista);
}

QList<int> IdsMarcats(const TCheckListEdit* llista) {
    QList<int> r;
    const QStandardItemModel* m = model(llista);
    if (!m) return r;
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->item(i)->checkState() == Qt::Checked) r.append(IdObjecte(m->item(i)->data(RolsControl::Objecte)));
    return r;
}

void DesmarcarTots(TCheckListEdit* llista) { MarcarIds(llista, {}); }
