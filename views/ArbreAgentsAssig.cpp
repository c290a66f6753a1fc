/*
 * Keeps the agent nodes in a vector with a hash from id to row, and draws a clickable check box in
 * the header. Omplir rebuilds vector and hash together, so lookups by id stay in step with the
 * rows. Check changes are announced through dataChanged and hidden ones through amagatCanviat. The
 * header does not know the model: it emits checkClicat, and its owner has to connect that to
 * something like MarcarTots.
 */
#include "views/ArbreAgentsAssig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

void TModelAgentsAssig::Omplir(std::vector<TNode> nodes, const QSet<int>& marcats, const QSet<int>& amagats) {
    beginResetModel();
    nodes_ = std::move(nodes);
    posicio_.clear();
    posicio_.reserve(qsizetype(nodes_.size()));
    for (size_t i = 0; i < nodes_.size(); ++i) {
        TNode& n = nodes_[i];
        // The incoming marcat and amagat values are overwritten; the two sets decide.
        n.marcat = marcats.contains(n.id);
        n.amagat = amagats.contains(n.id);
        // With a repeated id the last row wins, so Fila and the methods built on it reach that
        // one.
        posicio_.insert(n.id, int(i));
    }
    endResetModel();
    // Sent after the reset has ended, so a listener that reads Nodes finds the new rows.
    emit amagatCanviat(-1);
}

void TModelAgentsAssig::Buidar() { Omplir({}, {}, {}); }

const TModelAgentsAssig::TNode* TModelAgentsAssig::Node(int id) const {
    const int f = Fila(id);
    // The pointer goes into the vector and is invalid after the next Omplir or Buidar.
    return f < 0 ? nullptr : &nodes_[size_t(f)];
}

void TModelAgentsAssig::Marcar(int id, bool marcat) {
    const int f = Fila(id);
    // An unknown id or an unchanged state returns without a signal, which saves repaints and stops
    // feedback between listeners.
    if (f < 0 || nodes_[size_t(f)].marcat == marcat) return;
    nodes_[size_t(f)].marcat = marcat;
    emit dataChanged(index(f, 0), index(f, 0), {Qt::CheckStateRole});
}

void TModelAgentsAssig::MarcarTots(bool marcat) {
    for (TNode& n : nodes_) n.marcat = marcat;
    // One signal covers the whole range; an empty model has no last row to name.
    if (!nodes_.empty()) emit dataChanged(index(0, 0), index(int(nodes_.size()) - 1, 0), {Qt::CheckStateRole});
}

// Sets a flag and nothing more: the row still counts in rowCount, and IdsMarcats still returns it
// if checked. Hiding it on screen is left to whoever listens to amagatCanviat.
void TModelAgentsAssig::Amagar(int id, bool amagat) {
    const int f = Fila(id);
    if (f < 0 || nodes_[size_t(f)].amagat == amagat) return;
    nodes_[size_t(f)].amagat = amagat;
    emit amagatCanviat(f);
}

QList<int> TModelAgentsAssig::IdsMarcats() const {
    QList<int> r;
    for (const TNode& n : nodes_)
        if (n.marcat) r.append(n.id);
    return r;
}

QVariant TModelAgentsAssig::data(const QModelIndex& index, int rol) const {
    if (!index.isValid() || index.row() >= int(nodes_.size())) return {};
    const TNode& n = nodes_[size_t(index.row())];
    if (rol == Qt::DisplayRole) return index.column() == 0 ? n.codi : n.nom;
    if (rol == Qt::CheckStateRole && index.column() == 0) return n.marcat ? Qt::Checked : Qt::Unchecked;
    if (rol == Qt::UserRole) return n.id;
    return {};
}

bool TModelAgentsAssig::setData(const QModelIndex& index, const QVariant& valor, int rol) {
    if (!index.isValid() || rol != Qt::CheckStateRole || index.column() != 0) return false;
    // A partially checked value counts as unchecked.
    nodes_[size_t(index.row())].marcat = valor.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TModelAgentsAssig::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TModelAgentsAssig::headerData(int seccio, Qt::Orientation o, int rol) const {
    // The leading spaces push the caption clear of the check box that TCapcaleraCheck paints over
    // the section.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccio >= 0 && seccio < 2)
        return seccio == 0 ? QStringLiteral("      ") + capcaleres[0] : capcaleres[1];
    return QAbstractTableModel::headerData(seccio, o, rol);
}

TCapcaleraCheck::TCapcaleraCheck(QWidget* pare) : QHeaderView(Qt::Horizontal, pare) {
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Does not emit checkClicat, so code can bring the box in line with the nodes without triggering a
// change to them.
void TCapcaleraCheck::setMarcat(bool marcat) {
    marcat_ = marcat;
    viewport()->update();
}

QRect TCapcaleraCheck::rectCheck(const QRect& seccio) const {
    const int costat = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Centred vertically: with a 16-pixel indicator and a section centre at y 12, the box starts
    // at y 4.
    return QRect(seccio.left() + 4, seccio.center().y() - costat / 2, costat, costat);
}

void TCapcaleraCheck::paintSection(QPainter* p, const QRect& rect, int seccio) const {
    // Saving the painter keeps state changed by the base class from leaking into the check box
    // drawing.
    p->save();
    QHeaderView::paintSection(p, rect, seccio);
    p->restore();
    if (seccio != 0) return;
    // The check box at the section's left; the section's text leaves room for it.
    QStyleOptionButton check;
    check.rect = rectCheck(rect);
    check.state = QStyle::State_Enabled | (marcat_ ? QStyle::State_On : QStyle::State_Off);
    p->save();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, p, this);
    p->restore();
}

void TCapcaleraCheck::mousePressEvent(QMouseEvent* e) {
    const int seccio = logicalIndexAt(e->position().toPoint());
    if (seccio == 0) {
        // Rebuilds the section's rectangle in viewport coordinates, scrolling included, so that
        // the click test uses the same rectCheck as the painting.
        const QRect r(sectionViewportPosition(0), 0, sectionSize(0), height());
        // Two extra pixels on each side make the box easier to hit.
        if (rectCheck(r).adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
            setMarcat(!marcat_);
            emit checkClicat(marcat_);
            // Skips the base class, so toggling the box does not also count as a press on the
            // section.
            return;
        }
    }
    QHeaderView::mousePressEvent(e);
}
