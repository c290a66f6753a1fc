#pragma once
// TArbre: the records of one module (the tree drop-down's Tag) as the
// record tree of "reg", each record under its parent, siblings in their
// older-sibling chain (not for module 3049), with an optional entry for all
// records first. It keeps the selection across openings of the drop-down
// and answers between records and nodes.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <vector>

class QStandardItem;
class TAdvTreeComboBox;

// One record of the tree.
struct TNodeArbre {
    int id = 0;
    int pare = 0;  // RegPare
    int gran = 0;  // RegGran, the older sibling
    QString text;
};

// The nesting of the records (indexes into the given list): the roots and
// the children of each record, in order. A parent missing from the list
// makes a root; records whose parents loop back to them are made roots and
// listed in cicles. With ordenarGermans each level keeps first the records
// outside its older-sibling chain, then the chain from the one whose older
// sibling is 0. Parents and chains are looked up by hash.
struct TArbreOrdenat {
    std::vector<int> arrels;
    std::vector<std::vector<int>> fills;  // per index of the list
    QList<int> cicles;                     // ids made roots to break a loop
};
TArbreOrdenat OrdenarArbre(const QList<TNodeArbre>& nodes, bool ordenarGermans);

class TArbre {
public:
    // Remembers the drop-down and loads it.
    TArbre(TAdvTreeComboBox* combo, bool ambTots);
    ~TArbre();
    TArbre(const TArbre&) = delete;
    TArbre& operator=(const TArbre&) = delete;

    // The node's text after its ancestors' texts, joined by "."; "" for 0
    // or an id no node carries.
    QString TextDeValor(int id) const;
    // The record of a node; -1 for the all-records entry (or no node).
    int IdNode(const QStandardItem* node) const;
    // Selects the first node of the id (-1: the all-records entry); nothing
    // selected when none has it.
    void SeleccionarId(int id);
    // Detaches the drop-down and drop-up hooks it installed.
    void Reiniciar();
    int seleccioDesada() const { return seleccio_; }
    // Records made roots because their parents looped.
    const QList<int>& cicles() const { return cicles_; }

private:
    void carregar();
    void buidar();

    QPointer<TAdvTreeComboBox> combo_;  // gone with its window before the tree is
    bool ambTots_;
    int seleccio_ = -1;
    bool hookDesplegar_ = false;
    bool hookTancar_ = false;
    QList<int> cicles_;
};
