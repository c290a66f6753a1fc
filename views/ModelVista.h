#pragma once
// The node trees of the analysis views and the item model the trees read.
//
// A view's tree model (TArbreResum, TArbreTorns, ...) owns its nodes: each
// node owns its children in order and carries the small data record of its
// view. The Qt item model over it copies no row data: an index points at its
// node, and text, colour and font are asked of the view (TCellesVista) when a
// cell is painted. The columns are held here, identified by their tag.

#include "controls/Colors.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

class TArbreVista;

class TNodeVista {
public:
    virtual ~TNodeVista() = default;
    TNodeVista* Pare() const { return pare_; }
    int Nivell() const { return nivell_; }
    // Position among the parent's children.
    int Index() const { return index_; }
    int NombreFills() const { return int(fills_.size()); }
    TNodeVista* Fill(int i) const { return fills_[size_t(i)].get(); }
    TArbreVista* Arbre() const { return arbre_; }
    // Appends a child: its parent and level are set, then its attach step
    // runs (which may append further children).
    TNodeVista* Afegir(std::unique_ptr<TNodeVista> fill);

protected:
    // The view's own fill of the data record, run once the node hangs in the tree.
    virtual void Enganxar() {}

private:
    friend class TArbreVista;
    TArbreVista* arbre_ = nullptr;
    TNodeVista* pare_ = nullptr;
    int nivell_ = -1;
    int index_ = 0;
    std::vector<std::unique_ptr<TNodeVista>> fills_;
};

class TArbreVista {
public:
    TArbreVista();
    virtual ~TArbreVista();
    TArbreVista(const TArbreVista&) = delete;
    TArbreVista& operator=(const TArbreVista&) = delete;

    TNodeVista* Arrel() const { return arrel_.get(); }
    // Every attached node, in attach order.
    const std::vector<TNodeVista*>& Nodes() const { return nodes_; }
    // The largest level + 1.
    int Profunditat() const { return profunditat_; }
    // Orders the root's children (a stable sort by the comparison given, < 0
    // meaning a goes first).
    void OrdenarArrel(const std::function<int(const TNodeVista*, const TNodeVista*)>& comparar);

private:
    friend class TNodeVista;
    std::unique_ptr<TNodeVista> arrel_;
    std::vector<TNodeVista*> nodes_;
    int profunditat_ = 0;
};

// A column of a view.
struct TColumnaVista {
    QString titol;
    int tag = 0;
    int ample = 50;
    int minim = 10;
    Qt::Alignment alineacio = Qt::AlignLeft | Qt::AlignVCenter;
    bool fixa = false;
    bool visible = true;
    bool redimensionable = true;
    // The staffing cache's index of the column's day (day columns), resolved
    // once per rebuild; -1 when none.
    int indexDia = -1;
    // Colour of a one-pixel separator column (tag 0 with a colour).
    bool separador = false;
    QColor colorSeparador;
};

// What a view tells its item model about its cells.
class TCellesVista {
public:
    virtual ~TCellesVista() = default;
    virtual QString Text(const TNodeVista* node, int columna) const = 0;
    // Background; an invalid colour leaves the cell unpainted.
    virtual QColor Fons(const TNodeVista* node, int columna) const = 0;
    virtual bool Negreta(const TNodeVista*, int) const { return false; }
    // Sort comparison of two rows by a column (0: equal).
    virtual int Comparar(const TNodeVista*, const TNodeVista*, int) const { return 0; }
    // The widest cell text of a column in pixels; by default every node's
    // text is measured.
    virtual int AmpladaMaxima(int columna, const QFontMetrics& normal, const QFontMetrics& negreta) const;
    // Set by the item model.
    const TArbreVista* arbreCelles = nullptr;
};

class TModelVista : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TModelVista(TCellesVista* celles, QObject* pare = nullptr);

    // A rebuild: the columns and the tree change together inside one model
    // reset. The tree is not owned.
    void Reconstruir(const std::function<void()>& canvis);
    void PosarArbre(const TArbreVista* arbre);
    const TArbreVista* Arbre() const { return arbre_; }
    void BuidarColumnes() { columnes_.clear(); }
    int AfegirColumna(const TColumnaVista& c);
    int NombreColumnes() const { return int(columnes_.size()); }
    const TColumnaVista& Columna(int i) const { return columnes_[size_t(i)]; }
    TColumnaVista& Columna(int i) { return columnes_[size_t(i)]; }
    const std::vector<TColumnaVista>& Columnes() const { return columnes_; }
    TCellesVista* Celles() const { return celles_; }
    // Repaints every cell (texts and colours computed again).
    void Repintar();

    static const TNodeVista* Node(const QModelIndex& index) {
        return static_cast<const TNodeVista*>(index.internalPointer());
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts the top-level rows by the view's comparison of that column.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const TNodeVista* nodeDe(const QModelIndex& parent) const;
    TCellesVista* celles_;
    const TArbreVista* arbre_ = nullptr;
    std::vector<TColumnaVista> columnes_;
};

// Paints a cell: its background, its text in the column's alignment, and the
// grid lines (right and bottom) in the views' grid colour.
class TDelegatVista : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegatVista(QObject* pare = nullptr) : QStyledItemDelegate(pare) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QColor colorLinies = QColor(0, 0, 255);
    int alcada = 25;
};
