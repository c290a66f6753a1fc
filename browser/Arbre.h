#pragma once
// The record list's tree ("Arbre", and "ArbreSel" of a two-tree pick): the
// kit's model view (TVirtualStringTree, a QTreeView with header hooks) over
// one model of compact rows. The kit's other tree (TElTree) is a
// QTreeWidget that owns its items, so the lists extend the model view.
//
// Contract for the list window and its search panels:
// - Sections: 0 the row numbers (hidden until shown), 1 the main column
//   (the branches, QTreeView::setTreePosition), 2.. the other columns.
//   PosarColumnes() builds them from the column definitions (TColumnaArbre,
//   one per section from 1); each keeps its kind, flags and sort direction.
// - Rows: a TFila is a stable handle while the row lives (nullptr: none).
//   A row holds the record id (0: the hierarchy root), the panel's row block
//   (parent RegPare, elder sibling RegGran, link attribute), an optional
//   line object (record id, closed flag), one text per section from 1, an
//   image index and style flags. TrobarId() finds the first row of an id
//   through a hash; change an id only through PosarId().
// - Filling: Buidar(); AfegirItem() one row; AfegirItems() a batch in one
//   insertion. Between BeginUpdate() and EndUpdate() (they nest) added rows
//   wait and go in as one insertion per parent, and the view does not paint.
//   OmplirPerTrams() feeds slices as events flow (one slice per event-loop
//   turn) until its source answers false, AturarOmplir() or Buidar().
// - Sorting: ClicCapcalera() (the header click) moves the section to the
//   front of the sort keys, toggles its direction and sorts. Each row's
//   sort key is computed once per sort; big trees sort off the user-
//   interface thread and the order is applied in one step when done (a
//   change of the rows meanwhile starts it again). OrdenarAra() sorts at once.
// - Hierarchy: ConstruirJerarquia()/DesferJerarquia()/OrdenarGermans(); a
//   RegPare cycle hangs its rows under the root and is reported once.
// - Drawing: icon column (ColSty 1) draws the image of the value id in the
//   cell (PosarIconesValor), combo column (ColCmb 1) the combo item of the
//   row's link attribute with a drop arrow; with PosarComboEditable(true) a
//   click in the rightmost 20 pixels edits the attribute in place and
//   alAtributCanviat is called. Zebra rows through AplicarZebra().
// - Drag and drop: the view's drag events; allowed while potArrossegar
//   answers true; a drop calls alDeixar (dragged row, target row).

#include "common/DataHora.h"
#include "controls/Arbres.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The panel's row block.
struct TBlocFila {
    int RegPare = 0;
    int RegGran = 0;
    int Atribut = 0;  // link attribute value
};

// The line object of a row.
struct TObjectesLinia {
    int RegId = 0;
    int Tancat = 0;
};

// Style flags of a row.
namespace EstilFila {
inline constexpr quint8 Negreta = 1;
inline constexpr quint8 Cursiva = 2;
inline constexpr quint8 Gris = 4;  // drawn in the disabled text colour
// The record has an earlier version: its cells of the columns flagged
// ColEsm are drawn in red.
inline constexpr quint8 VersioAnterior = 8;
}  // namespace EstilFila

// One header section's column data (the column table's row).
struct TColumnaArbre {
    int ColSor = 1;   // 1 text, 2 date/time, 3 number "/" base, 4 integer, 5 decimal
    int ColSty = 0;   // 1: icon column
    int ColEsm = 0;
    int ColInv = 0;
    int ColChk = 0;
    int ColBot = 0;
    int ColCmb = 0;   // 1: combo column (link attribute)
    int ColDis = 0;
    int Direccio = 0; // 1 ascending, -1 descending, 0 none
    int ColId = 0;
    int ColCmp = 0;
    int ColIni = 0;   // initial sort: 0 none; the value orders the keys; mod 10: 0 ascending, 1 descending
    QString ColCam;   // the column's name
    QString Titol;
    QString Consell;  // hint
    int Ample = 100;
};

struct TFilaArbre;
using TFila = TFilaArbre*;

// A compact row. Read freely; write the block and line directly (they are
// not shown), texts, id, image and style only through the tree.
struct TFilaArbre {
    int Id = 0;
    TBlocFila Bloc;
    std::optional<TObjectesLinia> Linia;
    QStringList Textos;  // [0] section 1 (main), [1] section 2, ...
    int Imatge = -1;
    quint8 Estil = 0;
    int Numero = 0;      // row number of a tree with levels (read NumeroFila())
    TFila Pare = nullptr;  // nullptr at the top level
    // Its place among its parent's children, on the side the tree reads
    // (TArbreLlista::Posicio); a sort writes the other side.
    int Posicions[2] = {0, 0};
    std::vector<TFila> Fills;
    bool EnModel = false;  // shown (not waiting in an update)
};

// A row to add.
struct TNouItem {
    int Id = 0;
    QStringList Textos;  // from section 1
    TBlocFila Bloc;
    std::optional<TObjectesLinia> Linia;
    int Imatge = -1;
    quint8 Estil = 0;
    TFila Pare = nullptr;
};

// An image with its name, for the icon column (by value id).
struct TIconaValor {
    QIcon Icona;
    QString Nom;
};

// A combo item of the combo column.
struct TItemCombo {
    QString Text;
    int Valor = 0;
};

// Zebra rows.
struct TZebraArbre {
    bool Actiu = false;
    QColor Parell;
    QColor Senar;
};
// Where the trees read the main window's striped-rows setting; the program
// installs its preferences (default: off, light and shadow colours).
std::function<TZebraArbre()>& preferenciesZebra();

// A sort key of one cell, computed once per row and sort.
struct TClauOrdre {
    std::optional<QCollatorSortKey> Text;  // kind 1: the collation key (case-insensitive)
    double Primer = 0; // kinds 2, 4, 5: the value; kind 3: the base
    double Segon = 0;  // kind 3: the number
};

class TArbreLlista;

// The model of a record list tree.
class TModelArbre : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TModelArbre(TArbreLlista* arbre);
    ~TModelArbre() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    QModelIndex indexDe(TFila fila, int columna = 1) const;
    // A change of the rows' order in one layout change (persistent indexes,
    // the selection and the current row follow their rows).
    void Reordenar(const std::function<void()>& canvi);
    TFila filaDe(const QModelIndex& index) const;

private:
    friend class TArbreLlista;
    // Runs the change with every persistent index following its row.
    void canviarAmbPersistents(const std::function<void()>& canvi);
    TArbreLlista* arbre_;
};

class TArbreLlista : public TVirtualStringTree {
    Q_OBJECT
public:
    explicit TArbreLlista(QWidget* parent = nullptr);
    ~TArbreLlista() override;

    TModelArbre* model() const { return model_; }

    // ---- sections ----
    // Section 0 (row numbers, caption literal 21002) and one section per
    // column; the main column is 1 and section 0 is hidden.
    void PosarColumnes(const QList<TColumnaArbre>& columnes);
    int NombreSeccions() const;  // with section 0
    const TColumnaArbre* Columna(int seccio) const;  // nullptr for 0 and beyond
    TColumnaArbre* Columna(int seccio);
    // The combo section (-1: none).
    int SeccioCombo() const;
    void MostrarNumeros(bool mostrar);
    bool NumerosVisibles() const;
    // A section's width; while it is hidden, the width it takes back when
    // shown again (its last width, else its column's own).
    int AmpleSeccio(int seccio) const;
    // Sets a section's width; a hidden section takes it when shown again.
    void PosarAmpleSeccio(int seccio, int ample);

    // ---- rows ----
    void Buidar();
    TFila AfegirItem(const TNouItem& item);
    // Adds a batch (each under its own parent, in order); the handles in order.
    QList<TFila> AfegirItems(const QList<TNouItem>& items);
    // Inserts before a sibling (nullptr: last under the parent).
    TFila InserirItem(const TNouItem& item, TFila abans);
    void BeginUpdate();
    void EndUpdate();
    // Removes a row with its descendants.
    void TreureFila(TFila fila);
    // Removes every row of the id; the number removed.
    int TreureId(int id);
    TFila TrobarId(int id) const;             // the first row in tree order; nullptr when none
    TFila TrobarIdDesDelFinal(int id) const;  // the last row in tree order
    void PosarId(TFila fila, int id);
    QString Text(TFila fila, int seccio) const;   // "" beyond its texts
    QString TextPrincipal(TFila fila) const { return Text(fila, 1); }
    void PosarText(TFila fila, int seccio, const QString& text);
    void PosarImatge(TFila fila, int imatge);
    void PosarEstil(TFila fila, quint8 estil);
    // The closed flag of its line object (and the grey style); nothing without one.
    void PosarTancat(TFila fila, int tancat);
    // The style flags a row shows with its line object: grey added while
    // the line is closed.
    static quint8 EstilAmbLinia(quint8 estil, const std::optional<TObjectesLinia>& linia) {
        return linia && linia->Tancat ? quint8(estil | EstilFila::Gris) : estil;
    }
    // Moves a row (with its children) under a parent (nullptr: top level)
    // before a sibling (nullptr: last).
    void MoureFila(TFila fila, TFila nouPare, TFila abans = nullptr);
    // Rows: top level, children, every row in tree order.
    int NombreFiles() const;  // all rows
    int NombreArrel() const;
    TFila FilaArrel(int posicio) const;
    QList<TFila> Files() const;
    TFila Seguent(TFila fila) const;  // next row in tree order
    TFila GermaSeguent(TFila fila) const;  // nullptr for the last sibling
    int Posicio(TFila fila) const { return fila->Posicions[costat_]; }  // among its siblings
    const std::vector<TFila>& Germans(TFila fila) const;  // its parent's children
    bool EsAvantpassat(TFila avantpassat, TFila fila) const;

    // ---- selection and current row ----
    QList<TFila> Seleccionats() const;  // in tree order
    int NombreSeleccionats() const;
    int IdSeleccionat() const;          // the current row's id; 0 when none
    TFila FilaActual() const;
    void PosarFilaActual(TFila fila);
    void PosarSeleccio(const QList<int>& ids);
    void Seleccionar(TFila fila, bool seleccionat);
    void SeleccioMultiple(bool multiple);

    // ---- numbering, sorting ----
    // Each row with texts gets its 1-based position in tree order (a flat
    // tree: its place, when shown); NumeroFila() reads it.
    void NumerarFiles();
    int NumeroFila(TFila fila) const;
    QList<int>& ClausOrdre() { return claus_; }
    // Sorts by the keys (ArbreSel mode: only the sort section); big trees off
    // the user-interface thread, the order applied in one step.
    void Ordenar();
    void OrdenarAra();
    bool Ordenant() const;
    // The header click: front of the keys, direction toggled, sorted, numbered.
    void ClicCapcalera(int seccio);
    // ArbreSel: sorts on its one sort section, kind 2 read as date and time.
    void PosarModeSeleccio(bool seleccio) { modeSeleccio_ = seleccio; }
    bool ModeSeleccio() const { return modeSeleccio_; }
    int SeccioOrdre() const { return seccioOrdre_; }
    Qt::SortOrder DireccioOrdre() const { return direccio_; }
    void PosarDireccioOrdre(Qt::SortOrder direccio) { direccio_ = direccio; }
    // Comparison of two rows on the sort keys (0 without id or same id).
    int CompararFiles(TFila a, TFila b) const;
    static TClauOrdre ClauDeText(int tipus, const QString& text, bool dataHora = false);
    static int CompararClaus(int tipus, const TClauOrdre& a, const TClauOrdre& b);
    static int CompararTextos(int tipus, const QString& a, const QString& b);

    // ---- hierarchy ----
    // Rows under their RegPare rows, the rest under the root (id 0, caption
    // given, image 0); children by their elder-sibling chains; expanded.
    void ConstruirJerarquia(const QString& titolArrel);
    // In the hierarchy, a row added where ConstruirJerarquia puts it: under
    // the first row of its RegPare, else under the root, in its place in its
    // siblings' elder-sibling chain.
    TFila AfegirAJerarquia(const TNouItem& item);
    void DesferJerarquia();
    bool VistaJerarquia() const { return jerarquia_; }
    void OrdenarGermans(TFila fila);  // nullptr: the top level
    void DesplegarTot();              // the first row with all its descendants
    void PlegarTot();                 // each child of the first row, with descendants

    // ---- drawing ----
    void PosarImatges(const QList<QIcon>& imatges);
    const QList<QIcon>& Imatges() const { return imatges_; }
    void PosarIconesValor(const QHash<int, TIconaValor>& icones);
    const QHash<int, TIconaValor>& IconesValor() const { return iconesValor_; }
    void PosarItemsCombo(const QList<TItemCombo>& items);
    const QList<TItemCombo>& ItemsCombo() const { return itemsCombo_; }
    void PosarComboEditable(bool editable) { comboEditable_ = editable; }
    bool ComboEditable() const { return comboEditable_; }
    void AplicarZebra(const TZebraArbre& zebra);
    void CopiarZebra(const TArbreLlista& altre) { AplicarZebra(altre.zebra_); }
    const TZebraArbre& Zebra() const { return zebra_; }
    // Every section fitted to its content, then limited to 400.
    void AjustarAmplades();

    // ---- filling in slices ----
    // font fills the batch with the next slice and answers whether more follow.
    void OmplirPerTrams(std::function<bool(QList<TNouItem>&)> font);
    void AturarOmplir();
    bool Omplint() const;

    // ---- hooks ----
    std::function<bool()> potArrossegar;
    // ArbreDragOver: the current row exists, the target exists, is not the
    // current row and does not lie under it.
    bool PotDeixar(TFila desti) const;
    // ArbreDragDrop on the target: alDeixar, or DeixarFila when unassigned.
    void Deixar(TFila desti);
    std::function<void(TFila arrossegada, TFila desti)> alDeixar;
    std::function<void(TFila)> alAtributCanviat;

signals:
    void ordenat();
    void omplertAcabat();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The selected indexes of the columns shown. QTreeView's own leaves out
    // every index whose parent lies in a hidden column, and a nested row's
    // parent lies in column 0 (the row numbers, hidden until BotoOrdre shows
    // them): a selected row of the hierarchy view could not be dragged.
    QModelIndexList selectedIndexes() const override;
    void startDrag(Qt::DropActions accions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TModelArbre;
    void posar(TFila fila, int posicio) { fila->Posicions[costat_] = posicio; }
    void aturarPerCanvi();
    void aplicarOrdre(void* resultat);
    struct Intern;
    std::unique_ptr<Intern> d_;
    TModelArbre* model_;
    QList<int> claus_;
    int costat_ = 0;  // the side of the rows' places the tree reads
    int seccioOrdre_ = -1;
    Qt::SortOrder direccio_ = Qt::AscendingOrder;
    bool modeSeleccio_ = false;
    bool jerarquia_ = false;
    bool comboEditable_ = false;
    QList<QIcon> imatges_;
    QHash<int, TIconaValor> iconesValor_;
    QList<TItemCombo> itemsCombo_;
    TZebraArbre zebra_;
    // The last width of each section hidden since the sections were built.
    QHash<int, int> amplesOcults_;
};
