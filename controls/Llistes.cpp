#include "controls/Llistes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
void afegirItem(QListWidget* llista, const QString& text, const QVariant& objecte) {
    auto* item = new QListWidgetItem(text, llista);
    item->setData(RolsControl::Objecte, objecte);
}

QVariant objecteItem(const QListWidget* llista, int index) {
    const QListWidgetItem* item = llista->item(index);
    return item ? item->data(RolsControl::Objecte) : QVariant();
}

template <class L>
void enllacarLlista(L* llista) {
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
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        doc.setHtml(html);
        p->save();
        p->translate(o.rect.topLeft());
        doc.drawContents(p, QRectF(0, 0, o.rect.width(), o.rect.height()));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& opcio, const QModelIndex& index) const override {
        QStyleOptionViewItem o = opcio;
        initStyleOption(&o, index);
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

TRadioGroupBase::TRadioGroupBase(QWidget* parent)
    : QGroupBox(parent), grup_(new QButtonGroup(this)), disposicio_(new QVBoxLayout(this)) {
    grup_->setExclusive(true);
    enllacarEvents(this);
    connect(grup_, &QButtonGroup::idClicked, this, [this] {
        if (Events.alClicar) Events.alClicar(this);
    });
}

void TRadioGroupBase::setItems(const QStringList& items, const QList<QVariant>& objectes) {
    for (QAbstractButton* b : grup_->buttons()) {
        grup_->removeButton(b);
        delete b;
    }
    items_ = items;
    objectes_ = objectes;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        grup_->addButton(b, i);
        disposicio_->addWidget(b);
    }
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
