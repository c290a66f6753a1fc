/*
 * Implements drop-down controls that report to their owner through the Events hooks, testing each
 * hook before calling it. The combo box passes on choices and typing and can leave the drawing of
 * its items to a hook, while the colour box fills itself from the list of colour names. The check
 * list and the tree show their state in a read-only line edit: the ticks in the model, or the
 * selection index, are the real state, and the text is rebuilt from them after a change.
 */
#include "controls/Combos.h"

#include "data/ComboElem.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTreeView>

int IdObjecte(const QVariant& objecte) {
    if (objecte.metaType() == QMetaType::fromType<TComboElem>()) return objecte.value<TComboElem>().id;
    if (objecte.metaType() == QMetaType::fromType<int>() || objecte.metaType() == QMetaType::fromType<qlonglong>())
        return objecte.toInt();
    return 0;
}

// An invalid value equals nothing, not even another invalid one. The kind must match as well as
// the id: the int 5 and a TComboElem with id 5 are different objects.
bool MateixObjecte(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return false;
    const bool elemA = a.metaType() == QMetaType::fromType<TComboElem>();
    const bool elemB = b.metaType() == QMetaType::fromType<TComboElem>();
    return elemA == elemB && IdObjecte(a) == IdObjecte(b);
}

// ---- TComboBox ---------------------------------------------------------------

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    enllacarEvents(this);
    // A change is the user's: an item chosen, or text typed in the box.
    connect(this, &QComboBox::activated, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
    // The line edit counts as modified only after typing; a text set by code clears that mark, so
    // filling the box does not report a change. A box that is not editable has no line edit, hence
    // the first test.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (lineEdit() && lineEdit()->isModified() && Events.alCanviar) Events.alCanviar(this);
    });
    // Connected after the alCanviar slot, and Qt runs slots in connection order, so a chosen item
    // reports alCanviar first and alSeleccionar second.
    connect(this, &QComboBox::activated, this, [this] {
        if (Events.alSeleccionar) Events.alSeleccionar(this);
    });
}

void TComboBox::setAmpleDesplegat(int ample) {
    ampleDesplegat_ = ample;
    view()->setMinimumWidth(ample);
}

namespace {

// The dropped-down items of a combo whose items its drawing hook draws.
class DelegatDibuix : public QStyledItemDelegate {
public:
    explicit DelegatDibuix(TComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The delegate stays installed once set, so it must still draw plain items if the hook is
        // removed later.
        if (!combo_->Events.alDibuixar) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool seleccionat = option.state & QStyle::State_Selected;
        // The view uses the same painter for its other rows, so whatever the hook changes is
        // undone by the restore below.
        painter->save();
        painter->setBrush(option.palette.brush(seleccionat ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(seleccionat ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        int estat = seleccionat ? EstatDibuix::Seleccionat : 0;
        if (option.state & QStyle::State_HasFocus) estat |= EstatDibuix::Enfocat;
        combo_->Events.alDibuixar(combo_, painter, index.row(), option.rect, estat);
        painter->restore();
    }

private:
    TComboBox* combo_;
};

}  // namespace

void TComboBox::showPopup() {
    // The hook runs before the list is shown, so it can still fill the items or set alDibuixar for
    // this opening.
    if (Events.alDesplegar) Events.alDesplegar(this);
    // The cast finds a delegate installed by an earlier opening, so a new one is not created each
    // time.
    if (Events.alDibuixar && !dynamic_cast<DelegatDibuix*>(itemDelegate())) setItemDelegate(new DelegatDibuix(this));
    QComboBox::showPopup();
}

void TComboBox::paintEvent(QPaintEvent* event) {
    // An editable box shows its text in the line edit, so Qt paints it even when a drawing hook is
    // set.
    if (!Events.alDibuixar || isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The frame and the arrow as the style draws them, the item by the hook.
    QStylePainter pintor(this);
    QStyleOptionComboBox opcio;
    initStyleOption(&opcio);
    opcio.currentText.clear();
    opcio.currentIcon = QIcon();
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcio);
    const QRect rect = style()->subControlRect(QStyle::CC_ComboBox, &opcio, QStyle::SC_ComboBoxEditField, this);
    pintor.save();
    pintor.setClipRect(rect);
    pintor.setPen(palette().color(QPalette::Text));
    pintor.setBrush(palette().brush(QPalette::Base));
    // Caixa tells the hook that it draws the closed box and not a row of the list. With no current
    // item the hook still runs, with index -1 and without Seleccionat, so it must accept that
    // index.
    int estat = EstatDibuix::Caixa;
    if (currentIndex() >= 0) estat |= EstatDibuix::Seleccionat;
    if (hasFocus()) estat |= EstatDibuix::Enfocat;
    Events.alDibuixar(this, &pintor, currentIndex(), rect, estat);
    pintor.restore();
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (Events.alTancar) Events.alTancar(this);
}

TComboBoxEx::TComboBoxEx(QWidget* parent) : TComboBox(parent) {}

// ---- TColorBox ---------------------------------------------------------------

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    enllacarEvents(this);
    for (const TNomColor& c : NomsColors()) {
        QPixmap mostra(16, 12);
        mostra.fill(aQColor(c.color));
        // The outline of drawRect reaches one pixel past the given size, so 15 by 11 frames the
        // whole 16 by 12 swatch.
        QPainter(&mostra).drawRect(0, 0, 15, 11);
        // The first two characters of the name are left out of the shown text: clRed appears as
        // Red.
        addItem(QIcon(mostra), c.nom.mid(2));
        setItemData(count() - 1, QVariant(int(c.color)), RolsControl::Objecte);
    }
    // Qt makes the first item added current, so the selection is cleared to start with no colour
    // chosen.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] {
        if (Events.alCanviar) Events.alCanviar(this);
    });
}

TColor TColorBox::colorSeleccionat() const {
    const QVariant v = itemData(currentIndex(), RolsControl::Objecte);
    return v.isValid() ? TColor(v.toInt()) : Colors::clBlack;
}

void TColorBox::seleccionarColor(TColor color) {
    // The number is searched as an int, the type it was stored with. A colour not in the list
    // gives -1, which clears the selection, and colorSeleccionat then answers clBlack.
    setCurrentIndex(findData(QVariant(int(color)), RolsControl::Objecte));
}

// ---- TCheckListEdit ----------------------------------------------------------

namespace {
// Keeps the list open while its items are ticked.
class FiltreMarcar : public QObject {
public:
    explicit FiltreMarcar(TCheckListEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt would choose the item and close the list on this release. Installed after the view
        // was set up, this filter runs before Qt's own and returns true, so the release only flips
        // the tick; one outside the items is swallowed too.
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const QModelIndex i = edit_->view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (i.isValid()) edit_->marcar(i.row(), !edit_->marcat(i.row()));
        return true;
    }

private:
    TCheckListEdit* edit_;
};
}  // namespace

TCheckListEdit::TCheckListEdit(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this)) {
    setModel(model_);
    setEditable(true);
    lineEdit()->setReadOnly(true);
    view()->viewport()->installEventFilter(new FiltreMarcar(this));
    enllacarEvents(this);
    actualitzarText();
}

void TCheckListEdit::afegir(const QString& text, const QVariant& objecte) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(objecte, RolsControl::Objecte);
    model_->appendRow(item);
    actualitzarText();
}

void TCheckListEdit::buidar() {
    model_->clear();
    actualitzarText();
}

bool TCheckListEdit::marcat(int index) const {
    const QStandardItem* item = model_->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TCheckListEdit::marcar(int index, bool marca) {
    QStandardItem* item = model_->item(index);
    if (!item) return;
    item->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
    actualitzarText();
    // Fires for calls from code as well as for clicks, and also when the tick already had that
    // value.
    if (Events.alCanviar) Events.alCanviar(this);
}

QString TCheckListEdit::text() const {
    QStringList marcats;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (marcat(i)) marcats << model_->item(i)->text();
    if (marcats.isEmpty()) return QString();
    // With A and C ticked out of A, B and C, the text is [A,C].
    return QLatin1Char('[') + marcats.join(QLatin1Char(',')) + QLatin1Char(']');
}

void TCheckListEdit::actualitzarText() {
    const QString t = text();
    QSignalBlocker b(this);
    // Must come before setText, because changing the current index makes Qt rewrite the line edit
    // with that item's text.
    setCurrentIndex(-1);
    lineEdit()->setText(t);
}

void TCheckListEdit::showPopup() {
    if (Events.alDesplegar) Events.alDesplegar(this);
    QComboBox::showPopup();
}

void TCheckListEdit::hidePopup() {
    QComboBox::hidePopup();
    actualitzarText();
    if (Events.alTancar) Events.alTancar(this);
}

// ---- TAdvTreeComboBox --------------------------------------------------------

TAdvTreeComboBox::TAdvTreeComboBox(QWidget* parent)
    : QComboBox(parent), model_(new QStandardItemModel(this)), vista_(new QTreeView(this)) {
    setEditable(true);
    lineEdit()->setReadOnly(true);
    // As a popup the view is a window of its own, placed in screen coordinates, and it closes on a
    // click outside it.
    vista_->setWindowFlags(Qt::Popup);
    vista_->setModel(model_);
    vista_->header()->hide();
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->hide();
    connect(vista_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        // A read-only tree can still be opened and looked through; a click then only closes it.
        if (!nomesLectura_) {
            const QList<QStandardItem*> n = nodes();
            // The clicked item is turned into its position in the walk, the form in which the
            // selection is kept.
            setSeleccio(int(n.indexOf(model_->itemFromIndex(i))));
            if (Events.alSeleccionar) Events.alSeleccionar(this);
        }
        vista_->hide();
        if (Events.alTancar) Events.alTancar(this);
    });
    enllacarEvents(this);
}

QStandardItem* TAdvTreeComboBox::afegirNode(QStandardItem* pare, const QString& text, const QVariant& objecte) {
    auto* item = new QStandardItem(text);
    item->setData(objecte, RolsControl::Objecte);
    item->setEditable(false);
    if (pare)
        pare->appendRow(item);
    else
        model_->appendRow(item);
    return item;
}

void TAdvTreeComboBox::buidarArbre() {
    // This deletes the nodes, so pointers obtained from afegirNode or nodes() must not be used
    // afterwards.
    model_->clear();
    setSeleccio(-1);
}

// Walks depth first without the hidden root: A with child A1, then B, gives A, A1, B. An index
// therefore holds only while the tree is unchanged; before A1 was added, B was 1 and not 2.
QList<QStandardItem*> TAdvTreeComboBox::nodes() const {
    QList<QStandardItem*> r;
    std::function<void(QStandardItem*)> recorrer = [&](QStandardItem* pare) {
        for (int i = 0; i < pare->rowCount(); ++i) {
            r << pare->child(i);
            recorrer(pare->child(i));
        }
    };
    recorrer(model_->invisibleRootItem());
    return r;
}

void TAdvTreeComboBox::setSeleccio(int index) {
    const QList<QStandardItem*> n = nodes();
    // An index outside the walk becomes -1. The field is set before the text is written because
    // textSeleccio reads it.
    seleccio_ = index >= 0 && index < n.size() ? index : -1;
    lineEdit()->setText(textSeleccio());
    if (seleccio_ >= 0) vista_->setCurrentIndex(n[seleccio_]->index());
    if (Events.alCanviar) Events.alCanviar(this);
}

QString TAdvTreeComboBox::textSeleccio() const {
    const QList<QStandardItem*> n = nodes();
    return seleccio_ >= 0 && seleccio_ < n.size() ? n[seleccio_]->text() : QString();
}

void TAdvTreeComboBox::showPopup() {
    if (Events.alDesplegar) Events.alDesplegar(this);
    vista_->expandAll();
    // A box 150 wide with ampleArbre_ 0 opens a tree 150 wide; with ampleArbre_ 300 the tree is
    // 300 wide.
    const int ample = std::max(width(), ampleArbre_);
    vista_->setMinimumWidth(ample);
    vista_->move(mapToGlobal(QPoint(0, height())));
    vista_->resize(ample, 200);
    vista_->show();
}
