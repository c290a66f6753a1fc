#include "controls/OrdreArbre.h"

#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <vector>

namespace {

// Moves a child to another position among its siblings, keeping the expanded
// and selected state of it and its descendants (the view forgets them when an
// item is taken out).
void moureFill(QTreeWidgetItem* node, QTreeWidgetItem* fill, int posicio) {
    const int actual = node->indexOfChild(fill);
    if (actual == posicio) return;
    QList<QTreeWidgetItem*> expandits, seleccionats;
    QTreeWidget* arbre = fill->treeWidget();
    const bool eraActual = arbre && arbre->currentItem() == fill;
    std::vector<QTreeWidgetItem*> pendents{fill};
    while (!pendents.empty()) {
        QTreeWidgetItem* it = pendents.back();
        pendents.pop_back();
        if (it->isExpanded()) expandits << it;
        if (it->isSelected()) seleccionats << it;
        for (int i = 0; i < it->childCount(); ++i) pendents.push_back(it->child(i));
    }
    node->insertChild(posicio, node->takeChild(actual));
    for (QTreeWidgetItem* it : expandits) it->setExpanded(true);
    for (QTreeWidgetItem* it : seleccionats) it->setSelected(true);
    if (eraActual) arbre->setCurrentItem(fill, 0, QItemSelectionModel::NoUpdate);
}

}  // namespace

void OrdenarFillsNode(QTreeWidgetItem* node) {
    if (!node || node->childCount() == 0) return;

    struct Fill {
        QTreeWidgetItem* item;
        int id;
        int germaGran;
        int ordre;  // place in the chain from 1; 0 outside it
    };
    std::vector<Fill> fills;
    int inici = -1;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* f = node->child(i);
        const int germaGran = f->data(0, RolsArbre::IdGermaGran).toInt();
        fills.push_back({f, f->data(0, RolsArbre::IdRegistre).toInt(), germaGran,
                         germaGran == 0 ? 1 : 0});
        if (germaGran == 0) inici = i;
    }
    if (inici < 0) return;

    // Follow the chain. Only children not yet placed can continue it, so a
    // child naming itself or a loop of elder siblings cannot hang the walk.
    int actual = fills[inici].id;
    for (int ordre = 2;; ++ordre) {
        Fill* seguent = nullptr;
        for (Fill& f : fills) {
            if (f.ordre == 0 && f.germaGran == actual) {
                seguent = &f;
                break;
            }
        }
        if (!seguent) break;
        seguent->ordre = ordre;
        actual = seguent->id;
    }

    for (int ordre = 1;; ++ordre) {
        const Fill* f = nullptr;
        for (const Fill& candidat : fills) {
            if (candidat.ordre == ordre) {
                f = &candidat;
                break;
            }
        }
        if (!f) break;
        moureFill(node, f->item, ordre - 1);
    }
}
