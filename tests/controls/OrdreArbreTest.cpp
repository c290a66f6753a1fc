/*
 * Checks the ordering of a tree node's children by the chain kept in the items: a child names the
 * id of the sibling it follows, and 0 marks a child with no elder. The first test builds small
 * families from a table and compares the resulting names as one string, broken chains and loops
 * included. The second orders nodes in a tree with expanded, selected and current items and checks
 * that this state survives and that other branches stay put.
 */
#include "controls/OrdreArbre.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

QTreeWidgetItem* element(QTreeWidgetItem* pare, const QString& nom, int id, int germaGran) {
    // The constructor appends to the parent, so the order of the calls is the order the children
    // stand in before sorting.
    auto* it = new QTreeWidgetItem(pare, QStringList{nom});
    it->setData(0, RolsArbre::IdRegistre, id);
    it->setData(0, RolsArbre::IdPare, pare->data(0, RolsArbre::IdRegistre));
    it->setData(0, RolsArbre::IdGermaGran, germaGran);
    return it;
}

QString ordre(const QTreeWidgetItem* node) {
    QString noms;
    for (int i = 0; i < node->childCount(); ++i) noms += node->child(i)->text(0);
    return noms;
}

struct Fill {
    char nom;
    int id;
    int germaGran;
};

struct Cas {
    const char* descripcio;
    std::vector<Fill> fills;  // in their current order
    const char* esperat;
};

TEST(OrdenarFillsNode, SegueixLaCadenaDeGermansGrans) {
    // A child is given as name, id and elder sibling's id. In the first row C has no elder, A
    // names 3 (C) and B names 1 (A), so the walk gives CAB.
    const Cas casos[] = {
        {"cadena C, A, B", {{'A', 1, 3}, {'B', 2, 1}, {'C', 3, 0}}, "CAB"},
        {"ja ordenats", {{'C', 3, 0}, {'A', 1, 3}, {'B', 2, 1}}, "CAB"},
        {"fora de la cadena al final",
         {{'X', 9, 77}, {'B', 2, 1}, {'Y', 8, 66}, {'A', 1, 3}, {'C', 3, 0}}, "CABXY"},
        {"cadena trencada", {{'B', 2, 5}, {'A', 1, 3}, {'C', 3, 0}}, "CAB"},
        {"sense cap primer", {{'B', 2, 1}, {'A', 1, 2}}, "BA"},
        // Several children without an elder sibling: the chain starts at the
        // last of them, and the first of them takes the first place.
        {"dos primers", {{'P', 4, 0}, {'A', 1, 3}, {'C', 3, 0}}, "PAC"},
        // Bad data cannot hang the walk.
        {"es nomena a si mateix", {{'A', 1, 1}, {'C', 3, 0}, {'B', 2, 3}}, "CBA"},
        {"ids repetits", {{'D', 1, 1}, {'A', 1, 3}, {'C', 3, 0}}, "CAD"},
        {"bucle", {{'A', 1, 2}, {'B', 2, 1}, {'C', 3, 0}, {'D', 4, 3}}, "CDAB"},
    };
    for (const Cas& c : casos) {
        QTreeWidget arbre;
        QTreeWidgetItem* arrel = arbre.invisibleRootItem();
        QTreeWidgetItem* node = element(arrel, QStringLiteral("N"), 100, 0);
        for (const Fill& f : c.fills) element(node, QString(QChar(f.nom)), f.id, f.germaGran);
        OrdenarFillsNode(node);
        EXPECT_EQ(ordre(node), QString::fromLatin1(c.esperat)) << c.descripcio;
    }
}

TEST(OrdenarFillsNode, NomesMouElsFillsDelNodeIConservaLEstat) {
    QTreeWidget arbre;
    QTreeWidgetItem* arrel = arbre.invisibleRootItem();
    // Another branch shows a record with the same id as one of the children.
    QTreeWidgetItem* altre = element(arrel, QStringLiteral("O"), 200, 100);
    element(altre, QStringLiteral("a"), 1, 0);
    QTreeWidgetItem* node = element(arrel, QStringLiteral("N"), 100, 0);
    QTreeWidgetItem* a = element(node, QStringLiteral("A"), 1, 3);
    element(node, QStringLiteral("C"), 3, 0);
    element(a, QStringLiteral("x"), 50, 0);
    arbre.expandAll();
    a->setSelected(true);
    // NoUpdate makes A current without touching the selection, so the two states are set and
    // checked apart.
    arbre.setCurrentItem(a, 0, QItemSelectionModel::NoUpdate);

    OrdenarFillsNode(node);
    EXPECT_EQ(ordre(node), QStringLiteral("CA"));
    EXPECT_EQ(ordre(altre), QStringLiteral("a"));
    // Qt forgets an item's expansion and selection when it is taken out of the tree, so a move has
    // to put them back.
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(arbre.currentItem(), a);

    // The top level orders the same way; moving a branch keeps its state.
    OrdenarFillsNode(arrel);
    EXPECT_EQ(ordre(arrel), QStringLiteral("NO"));
    EXPECT_TRUE(node->isExpanded());
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a->isSelected());
    // A null node and a leaf must be accepted; returning is all that is asked here.
    OrdenarFillsNode(nullptr);
    OrdenarFillsNode(a->child(0));
}

}  // namespace
