#pragma once
// Kit trees: the tree with header sections and check boxes, and the virtual
// tree (a view over a model) whose header calls a hook before and after its
// sections are painted.

#include "controls/Control.h"

#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

class TElTree : public QTreeWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TElTree, Arbre)
public:
    explicit TElTree(QWidget* parent = nullptr);
    // Appends a header section of that width (0: fitted later).
    int afegirSeccio(const QString& text, int ample = 0);
    // An item under a parent (nullptr: top level) with its object in column 0,
    // with a check box when asked.
    QTreeWidgetItem* afegirItem(QTreeWidgetItem* pare, const QStringList& textos, const QVariant& objecte,
                                bool ambCheckBox = false);
};

// Paints the sections between the two hooks.
class TCapcaleraVArbre : public QHeaderView {
    Q_OBJECT
public:
    explicit TCapcaleraVArbre(QWidget* parent = nullptr);
    std::function<void(QPainter*, const QRect&)> abansPintar;
    std::function<void(QPainter*, const QRect&)> despresPintar;
    // Paints one section (logical index) in its rectangle; false leaves it to
    // the header's own painting.
    std::function<bool(QPainter*, const QRect&, int)> pintarSeccio;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TVirtualStringTree : public QTreeView, public TControl {
    Q_OBJECT
    MORV_CONTROL(TVirtualStringTree, VArbre)
public:
    explicit TVirtualStringTree(QWidget* parent = nullptr);
    TCapcaleraVArbre* capcalera() const { return capcalera_; }

private:
    TCapcaleraVArbre* capcalera_;
};
