/*
 * Builds list boxes and button controls that report to the optional handlers in Events. The list
 * boxes share free helpers that append an item with its object and connect the signals; one of
 * them also gets a delegate that draws HTML. The radio group keeps its texts and objects itself
 * and gives each button its item index as id, which ties selection, lookup and placing together.
 * Changes of items, columns, size, font or style all end in disposar, which takes the arrangement
 * from graella and the row height from altItem.
 */
#include "controls/Llistes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include <algorithm>

namespace {
void afegirItem(QListWidget* llista, const QString& text, const QVariant& objecte) {
    auto* item = new QListWidgetItem(text, llista);
    item->setData(RolsControl::Objecte, objecte);
}

// An index outside the list gives a null item and so an invalid QVariant.
QVariant objecteItem(const QListWidget* llista, int index) {
    const QListWidgetItem* item = llista->item(index);
    return item ? item->data(RolsControl::Objecte) : QVariant();
}

// A template, because Events belongs to the concrete control and not to QListWidget. The handlers
// are tested when a signal arrives, so they may be assigned or cleared after construction.
template <class L>
void enllacarLlista(L* llista) {
    // This follows the current row however it changes, by code as well as by mouse or keyboard;
    // alClicar below needs a click on an item.
    QObject::connect(llista, &QListWidget::currentRowChanged, llista, [llista] {
        if (llista->Events.alCanviar) llista->Events.alCanviar(llista);
    });
    QObject::connect(llista, &QListWidget::itemClicked, llista, [llista] {
        if (llista->Events.alClicar) llista->Events.alClicar(llista);
    });
}

// Draws an item's text as rich text.
class DelegatRic : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override {
        QStyleOptionViewItem o = opcio;
        initStyleOption(&o, index);
        const QString html = o.text;
        // With the text emptied, the style draws the rest of the item, such as the selection
        // background, and the document then goes on top without the raw HTML showing beneath.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        doc.setHtml(html);
        p->save();
        // The document draws from its own origin, so the painter moves to the item's corner; the
        // rectangle passed to drawContents clips what exceeds the item. save and restore keep the
        // shift from reaching the next item.
        p->translate(o.rect.topLeft());
        doc.drawContents(p, QRectF(0, 0, o.rect.width(), o.rect.height()));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& opcio, const QModelIndex& index) const override {
        QStyleOptionViewItem o = opcio;
        initStyleOption(&o, index);
        // The document is set up as in paint, with the same font and no text width, so the
        // measured size matches what is drawn and lines break only where the HTML breaks them.
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        doc.setHtml(o.text);
        return QSize(int(doc.idealWidth()), int(doc.size().height()));
    }
};
}  // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    enllacarEvents(this);
    enllacarLlista(this);
}
void TListBox::afegir(const QString& text, const QVariant& objecte) { afegirItem(this, text, objecte); }
QVariant TListBox::objecte(int index) const { return objecteItem(this, index); }

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    enllacarEvents(this);
    enllacarLlista(this);
}
void TCheckListBox::afegir(const QString& text, const QVariant& objecte) {
    afegirItem(this, text, objecte);
    // The last row is the new item only while the list keeps insertion order, so this relies on
    // sorting being off.
    QListWidgetItem* i = item(count() - 1);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
}
QVariant TCheckListBox::objecte(int index) const { return objecteItem(this, index); }
bool TCheckListBox::marcat(int index) const {
    const QListWidgetItem* i = item(index);
    return i && i->checkState() == Qt::Checked;
}
void TCheckListBox::marcar(int index, bool marca) {
    if (QListWidgetItem* i = item(index)) i->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
}

THTMListBox::THTMListBox(QWidget* parent) : QListWidget(parent) {
    // setItemDelegate does not take ownership; the parent given here is what frees the delegate.
    setItemDelegate(new DelegatRic(this));
    enllacarEvents(this);
    enllacarLlista(this);
}
void THTMListBox::afegir(const QString& html, const QVariant& objecte) { afegirItem(this, html, objecte); }

TEditListBoxExt::TEditListBoxExt(QWidget* parent) : QListWidget(parent) {
    enllacarEvents(this);
    enllacarLlista(this);
}
void TEditListBoxExt::afegir(const QString& text, const QVariant& objecte) { afegirItem(this, text, objecte); }
void TEditListBoxExt::afegirTots(const QStringList& textos, const QList<QVariant>& objectes) {
    // The old count is the row of the first new item. With 3 items present, 2 texts and 5 objects,
    // rows 3 and 4 get the first two objects and the loop stops; with fewer objects than texts,
    // the remaining items have none.
    const int primer = count();
    addItems(textos);
    for (int i = 0; i < objectes.size() && primer + i < count(); ++i)
        item(primer + i)->setData(RolsControl::Objecte, objectes[i]);
}
QVariant TEditListBoxExt::objecte(int index) const { return objecteItem(this, index); }
void TEditListBoxExt::enterEvent(QEnterEvent* event) {
    QListWidget::enterEvent(event);
    if (alEntrarRatoli) alEntrarRatoli(this);
}
void TEditListBoxExt::leaveEvent(QEvent* event) {
    QListWidget::leaveEvent(event);
    if (alSortirRatoli) alSortirRatoli(this);
}

TRadioGroupBase::TRadioGroupBase(QWidget* parent) : QGroupBox(parent), grup_(new QButtonGroup(this)) {
    grup_->setExclusive(true);
    enllacarEvents(this);
    // idClicked comes from clicks and not from setChecked, so setItemIndex does not call alClicar.
    connect(grup_, &QButtonGroup::idClicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TRadioGroupBase::setItems(const QStringList& items, const QList<QVariant>& objectes) {
    // buttons() returns a copy of the list, so buttons can leave the group during the loop. The
    // new ones start unchecked, and itemIndex is then -1 until one is chosen.
    for (QAbstractButton* b : grup_->buttons()) {
        grup_->removeButton(b);
        delete b;
    }
    items_ = items;
    objectes_ = objectes;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        grup_->addButton(b, i);
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
    }
    disposar();
    updateGeometry();
}

void TRadioGroupBase::setColumnes(int columnes) {
    columnes_ = std::max(1, columnes);
    disposar();
    updateGeometry();
}

int TRadioGroupBase::altItem() const {
    // This base height also serves an empty group, where there is no button to measure.
    int h = std::max(fontMetrics().height(), style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this)) + 4;
    for (QAbstractButton* b : grup_->buttons()) h = std::max(h, b->sizeHint().height());
    return h;
}

QSize TRadioGroupBase::graella() const {
    const int n = int(items_.size());
    if (n == 0) return {0, 0};
    const int files = std::max(1, contentsRect().height() / std::max(1, altItem()));
    // Both divisions round up. With 7 items, room for 4 rows and 1 column asked for, (7 + 3) / 4
    // gives 2 columns, and (7 + 1) / 2 gives 4 rows. There are never more columns than items.
    const int columnes = std::min(n, std::max(columnes_, (n + files - 1) / files));
    return {columnes, (n + columnes - 1) / columnes};
}

void TRadioGroupBase::disposar() {
    const QList<QAbstractButton*> botons = grup_->buttons();
    if (botons.isEmpty()) return;
    const QRect area = contentsRect().adjusted(4, 0, -4, 0);
    const QSize g = graella();
    const int alt = altItem();
    const int ampleCella = area.width() / g.width();
    const int altCella = std::max(alt, area.height() / g.height());
    for (int i = 0; i < botons.size(); ++i) {
        // Buttons are fetched by id, which setItems made equal to the item index, so the order of
        // the group's list does not matter.
        QAbstractButton* b = grup_->button(i);
        if (!b) continue;
        // Columns fill first: with 4 rows, item 5 goes to column 1, row 1. Spare height is shared
        // among the rows, and each button is centred in its cell.
        const int columna = i / g.height(), fila = i % g.height();
        b->setGeometry(area.left() + columna * ampleCella, area.top() + fila * altCella + (altCella - alt) / 2,
                       std::max(0, ampleCella - 2), alt);
    }
}

QSize TRadioGroupBase::sizeHint() const {
    // One column of every item, inside the box's frame and title.
    int ample = 0;
    for (QAbstractButton* b : grup_->buttons()) ample = std::max(ample, b->sizeHint().width());
    const QMargins m = contentsMargins();
    // Rounds up, so 7 items in 2 columns need 4 rows; an empty group still counts one row. The 8
    // added to the width below matches the two side margins of 4 in disposar.
    const int files = int(std::max<qsizetype>(1, (items_.size() + columnes_ - 1) / columnes_));
    return QSize(std::max(ample * columnes_ + 8 + m.left() + m.right(), QGroupBox::minimumSizeHint().width()),
                 files * altItem() + m.top() + m.bottom());
}

QSize TRadioGroupBase::minimumSizeHint() const {
    // One row: the rest goes into more columns.
    const QMargins m = contentsMargins();
    return QSize(QGroupBox::minimumSizeHint().width(), altItem() + m.top() + m.bottom());
}

void TRadioGroupBase::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    disposar();
}

void TRadioGroupBase::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // Either change can alter altItem without any resize event, so the buttons are placed again
    // here.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) disposar();
}

int TRadioGroupBase::itemIndex() const { return grup_->checkedId(); }

void TRadioGroupBase::setItemIndex(int index) {
    if (index >= 0 && index < items_.size()) {
        grup_->button(index)->setChecked(true);
        return;
    }
    // No button checked: the group must let go of exclusivity for a moment.
    grup_->setExclusive(false);
    for (QAbstractButton* b : grup_->buttons()) b->setChecked(false);
    grup_->setExclusive(true);
}

QRadioButton* TRadioGroupBase::boto(int index) const { return qobject_cast<QRadioButton*>(grup_->button(index)); }

TAdvOfficeRadioGroup::TAdvOfficeRadioGroup(QWidget* parent) : TRadioGroupBase(parent) { setFlat(true); }

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    enllacarEvents(this);
    // clicked is not emitted by setChecked, so a change made by code does not call alClicar.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    enllacarEvents(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}
