#pragma once
// Order of the children of an element tree item. Every item carries, in
// column 0, its record id and the ids of its parent and of its elder sibling
// (0 for none) in the data roles below.

#include <Qt>

class QTreeWidgetItem;

namespace RolsArbre {
inline constexpr int IdRegistre = Qt::UserRole;
inline constexpr int IdPare = Qt::UserRole + 1;
inline constexpr int IdGermaGran = Qt::UserRole + 2;
}  // namespace RolsArbre

// Orders the item's children by their elder-sibling chain: the chain starts
// at the last child without an elder sibling and goes on through the child
// that names the current one as its elder sibling. The first child without an
// elder sibling comes first, then the chain's second, third... members;
// children outside the chain keep their relative order after them. Only the
// item's own children move; expansion and selection are kept.
void OrdenarFillsNode(QTreeWidgetItem* node);
