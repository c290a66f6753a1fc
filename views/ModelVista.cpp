/*
 * Links nodes into trees and presents them to Qt's views, with a delegate that paints the cells. A
 * QModelIndex carries a raw node pointer and takes its row from the node's stored index_, so both
 * must stay valid while views hold indexes. Text, colour, weight and sort order are asked of the
 * TCellesVista object on demand; data() hands them out by role and the delegate reads them back.
 * Tree and column changes belong inside Reconstruir, while sort() keeps the nodes and remaps the
 * persistent indexes.
 */
#include "views/ModelVista.h"

#include <QPainter>
#include <algorithm>

// Takes ownership through fills_ and returns a plain pointer. Levels count from the root's -1, so
// a top-level node gets level 0 and brings the depth to at least 1. Under a node that hangs in no
// tree the child is linked but not entered in Nodes().
TNodeVista* TNodeVista::Afegir(std::unique_ptr<TNodeVista> fill) {
    TNodeVista* f = fill.get();
    f->arbre_ = arbre_;
    f->pare_ = this;
    f->index_ = int(fills_.size());
    f->nivell_ = nivell_ + 1;
    fills_.push_back(std::move(fill));
    if (arbre_) {
        arbre_->nodes_.push_back(f);
        arbre_->profunditat_ = std::max(arbre_->profunditat_, f->nivell_ + 1);
    }
    // Runs last because an override may call Afegir on this node, which needs arbre_ and nivell_
    // set; it also puts a parent before its children in Nodes().
    f->Enganxar();
    return f;
}

TArbreVista::TArbreVista() : arrel_(std::make_unique<TNodeVista>()) { arrel_->arbre_ = this; }

TArbreVista::~TArbreVista() = default;

void TArbreVista::OrdenarArrel(const std::function<int(const TNodeVista*, const TNodeVista*)>& comparar) {
    auto& f = arrel_->fills_;
    std::stable_sort(f.begin(), f.end(), [&](const auto& a, const auto& b) { return comparar(a.get(), b.get()) < 0; });
    // Rows are read from index_ in parent() and sort(), so it must follow the new order. nodes_
    // stays in attach order.
    for (size_t i = 0; i < f.size(); ++i) f[i]->index_ = int(i);
}

int TCellesVista::AmpladaMaxima(int columna, const QFontMetrics& normal, const QFontMetrics& negreta) const {
    if (!arbreCelles) return 0;
    int maxim = 0;
    for (const TNodeVista* n : arbreCelles->Nodes()) {
        const QString t = Text(n, columna);
        if (t.isEmpty()) continue;
        maxim = std::max(maxim, (Negreta(n, columna) ? negreta : normal).horizontalAdvance(t));
    }
    return maxim;
}

TModelVista::TModelVista(TCellesVista* celles, QObject* pare) : QAbstractItemModel(pare), celles_(celles) {}

// The reset makes the views drop the indexes they hold, which matters because canvis may destroy
// the nodes those indexes point at.
void TModelVista::Reconstruir(const std::function<void()>& canvis) {
    beginResetModel();
    canvis();
    endResetModel();
}

void TModelVista::PosarArbre(const TArbreVista* arbre) {
    arbre_ = arbre;
    if (celles_) celles_->arbreCelles = arbre;
}

int TModelVista::AfegirColumna(const TColumnaVista& c) {
    columnes_.push_back(c);
    return int(columnes_.size()) - 1;
}

void TModelVista::Repintar() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

const TNodeVista* TModelVista::nodeDe(const QModelIndex& parent) const {
    if (!arbre_) return nullptr;
    return parent.isValid() ? Node(parent) : arbre_->Arrel();
}

QModelIndex TModelVista::index(int row, int column, const QModelIndex& parent) const {
    const TNodeVista* p = nodeDe(parent);
    if (!p || row < 0 || row >= p->NombreFills() || column < 0 || column >= NombreColumnes()) return {};
    return createIndex(row, column, p->Fill(row));
}

QModelIndex TModelVista::parent(const QModelIndex& child) const {
    if (!child.isValid() || !arbre_) return {};
    const TNodeVista* p = Node(child)->Pare();
    // The root has no index of its own, so top-level nodes report no parent.
    if (!p || p == arbre_->Arrel()) return {};
    return createIndex(p->Index(), 0, const_cast<TNodeVista*>(p));
}

int TModelVista::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0) return 0;
    const TNodeVista* p = nodeDe(parent);
    return p ? p->NombreFills() : 0;
}

int TModelVista::columnCount(const QModelIndex&) const { return NombreColumnes(); }

bool TModelVista::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TModelVista::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !celles_) return {};
    const TNodeVista* n = Node(index);
    switch (role) {
    case Qt::DisplayRole:
        return celles_->Text(n, index.column());
    case Qt::BackgroundRole: {
        const QColor c = celles_->Fons(n, index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole:
        // The font only signals bold: the delegate checks that a value is there and sets bold on
        // the view's own font.
        if (celles_->Negreta(n, index.column())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Columna(index.column()).alineacio);
    default:
        return {};
    }
}

QVariant TModelVista::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= NombreColumnes()) return {};
    if (role == Qt::DisplayRole) return Columna(section).titol;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Columna(section).alineacio);
    return {};
}

Qt::ItemFlags TModelVista::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TModelVista::sort(int column, Qt::SortOrder order) {
    if (!arbre_ || !celles_ || column < 0 || column >= NombreColumnes()) return;
    // Must come before the persistent indexes are read, since views may save more of them in
    // response.
    emit layoutAboutToBeChanged();
    const QModelIndexList abans = persistentIndexList();
    std::vector<const TNodeVista*> nodes;
    nodes.reserve(size_t(abans.size()));
    for (const QModelIndex& i : abans) nodes.push_back(Node(i));
    // Descending negates the comparison instead of reversing the list, so ties keep their present
    // order: -1 becomes 1 and b goes first, while 0 stays 0.
    const int signe = order == Qt::AscendingOrder ? 1 : -1;
    const_cast<TArbreVista*>(arbre_)->OrdenarArrel(
        [&](const TNodeVista* a, const TNodeVista* b) { return signe * celles_->Comparar(a, b, column); });
    // Each old index is paired with the node it pointed at and gets that node's new row, so
    // selection and current cell follow their rows.
    QModelIndexList despres;
    for (qsizetype i = 0; i < abans.size(); ++i)
        despres << createIndex(nodes[size_t(i)]->Index(), abans[i].column(), const_cast<TNodeVista*>(nodes[size_t(i)]));
    changePersistentIndexList(abans, despres);
    emit layoutChanged();
}

void TDelegatVista::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect r = option.rect;
    const QVariant fons = index.data(Qt::BackgroundRole);
    if (fons.isValid()) painter->fillRect(r, fons.value<QColor>());
    else painter->fillRect(r, Qt::white);
    if (option.state & QStyle::State_Selected) {
        QColor s = option.palette.color(QPalette::Highlight);
        s.setAlpha(70);
        painter->fillRect(r, s);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QVariant font = index.data(Qt::FontRole);
        painter->save();
        if (font.isValid()) {
            QFont f = option.font;
            f.setBold(true);
            painter->setFont(f);
        } else {
            painter->setFont(option.font);
        }
        painter->setPen(Qt::black);
        const auto alineacio = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->drawText(r.adjusted(2, 0, -3, 0), int(alineacio) | Qt::AlignVCenter, text);
        painter->restore();
    }
    painter->save();
    painter->setPen(colorLinies);
    // Drawn after the fills, which would cover them. Left and top edges come from the neighbouring
    // cells.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel pen draws one pixel past the rectangle's width, so a cell 50 wide is cut to
        // 49 and the frame covers pixels 0 to 49.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TDelegatVista::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), alcada);
}
