/*
 * Builds the two tree widgets and the header that lets its owner paint around or instead of the
 * sections. The trees pass Qt's signals on to the handlers in Events, while the header calls its
 * hooks from inside Qt's own painting.
 */
#include "controls/Arbres.h"

#include <QPainter>
#include <QPaintEvent>

TElTree::TElTree(QWidget* parent) : QTreeWidget(parent) {
    // Starts without columns so that the first afegirSeccio gets index 0; each later one gets the
    // old column count as its index.
    setColumnCount(0);
    enllacarEvents(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

int TElTree::afegirSeccio(const QString& text, int ample) {
    const int n = columnCount();
    setColumnCount(n + 1);
    QTreeWidgetItem* cap = headerItem();
    cap->setText(n, text);
    if (ample > 0) setColumnWidth(n, ample);
    return n;
}

QTreeWidgetItem* TElTree::afegirItem(QTreeWidgetItem* pare, const QStringList& textos, const QVariant& objecte,
                                     bool ambCheckBox) {
    auto* item = pare ? new QTreeWidgetItem(pare, textos) : new QTreeWidgetItem(this, textos);
    item->setData(0, RolsControl::Objecte, objecte);
    // Qt draws a check box only on an item that has a check state, so setting it unchecked is what
    // makes the box appear.
    if (ambCheckBox) item->setCheckState(0, Qt::Unchecked);
    return item;
}

TCapcaleraVArbre::TCapcaleraVArbre(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
}

void TCapcaleraVArbre::paintEvent(QPaintEvent* event) {
    // The block ends the painter before the base class opens its own on the same viewport; Qt does
    // not allow two active painters on one widget.
    if (abansPintar) {
        QPainter p(viewport());
        abansPintar(&p, viewport()->rect());
    }
    QHeaderView::paintEvent(event);
    if (despresPintar) {
        QPainter p(viewport());
        despresPintar(&p, viewport()->rect());
    }
}

void TCapcaleraVArbre::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (pintarSeccio) {
        // Saving the state keeps a pen or clip set by the hook from leaking into the default
        // painting when the hook returns false.
        painter->save();
        const bool fet = pintarSeccio(painter, rect, logicalIndex);
        painter->restore();
        if (fet) return;
    }
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

TVirtualStringTree::TVirtualStringTree(QWidget* parent) : QTreeView(parent), capcalera_(new TCapcaleraVArbre(this)) {
    setHeader(capcalera_);
    // Lets the view take one row's height for the whole tree, so the rows must all be equally
    // high.
    setUniformRowHeights(true);
    enllacarEvents(this);
}
