#pragma once
// The column chooser of a record list window: which columns show, in which
// order and how wide, optionally stored as the list type's saved layout
// (table "cfgext", key "Cols%", one row shared by every workstation: the
// empty user) or removed from it.
//
// Layout text: entries "(" column id "," visible 1/0 "," order "," width ")"
// one after the other. Reading stops at the first entry without both
// brackets or three commas, or whose id, visible, order or width is no
// number. A hidden column's width is the one it takes back when shown; a
// shown column at width 0 (a sort key) keeps width 0, stored and applied.
//
// A failed store or removal shows a message and keeps the dialog open with
// the layout as chosen; one whose COMMIT got no reply keeps it open until
// the stored row is read back, and then ends as stored or says that it was
// not. Found stored while the user changed the grid or the boxes since, the
// list shows the layout stored and the dialog stays, showing it with those
// changes, for the next OK to store. A failed reload of the column table
// keeps the columns loaded before.

#include <QDialog>
#include <QList>
#include <QString>

#include "data/Transaccio.h"

class QCheckBox;
class QPushButton;
class QToolButton;
class TAdvStringGrid;
class TArbreLlista;
class TEdicionsRelectura;
class TRegistre;
struct TEditorEstat;

struct TEntradaColumna {
    int id = 0;
    int visible = 0;
    int ordre = 0;
    int ample = 0;
    bool operator==(const TEntradaColumna&) const = default;
};

// The entries of a layout text up to the first bad one.
QList<TEntradaColumna> LlegirTextColumnes(const QString& text);
QString EscriureTextColumnes(const QList<TEntradaColumna>& entrades);
// The tree's current layout: its sections from the second on in the order
// they show, leaving out the attribute combo, developer columns and
// columns without an id in the column table.
QString TextColumnesArbre(const TArbreLlista& arbre);
// Shows, hides, orders and sizes the tree's sections (from the main column
// on) by a layout text, read from its start while it holds whole groups of
// four numbers (text after a fourth "," in a group is ignored; the first
// group that is not so ends the reading, the groups before it stay
// applied): visible 1 shows a column, anything else hides it;
// the width is taken (a hidden column takes it when shown again); the
// sections of the entries read move to positions 1, 2, ... in (order,
// column id) order, the others after them. An entry whose column has no
// section is passed over; an empty text changes nothing.
void AplicarTextColumnes(TArbreLlista& arbre, const QString& text);

class TColumnes : public QDialog {
    Q_OBJECT
public:
    explicit TColumnes(TRegistre* finestra);
    ~TColumnes() override;

    // What the user is told when the layout could not be stored, or the
    // stored one removed.
    static constexpr int LiteralNoDesat = 37900, LiteralNoEliminat = 700422;

    // Grid columns.
    static constexpr int ColVisible = 0, ColTitol = 1, ColOrdre = 2, ColAmple = 3, ColBoto = 4, ColId = 5;
    static constexpr int AmpleMinim = 1, AmpleMaxim = 400;

    int TipusLlista = 0;
    QString Text;  // the layout accepted

    // Fills the grid from a layout text (up to its first bad entry).
    void OmplirGraella(const QString& text);
    // The layout of the grid's rows.
    QString TextGraella() const;
    int NombreFiles() const;  // data rows (an empty grid has none)

    // ---- commands ----
    void BotoPujarClick();
    void BotoBaixarClick();
    void BotoOrdreClick();
    void BotoDefecteClick();
    void BotoAjustClick();
    void BotoAcceptarClick();
    // The row's button: auto-sizes that column in the list window once.
    void AjustarColumna(int fila);
    // The move buttons by the selected row.
    void ActivarMoviments();

    TAdvStringGrid* Graella = nullptr;
    QToolButton *BotoPujar = nullptr, *BotoBaixar = nullptr, *BotoOrdre = nullptr, *BotoDefecte = nullptr,
                *BotoAjust = nullptr;
    QPushButton *BotoAcceptar = nullptr, *BotoCancelar = nullptr;
    QCheckBox *CheckSalvar = nullptr, *CheckEliminar = nullptr;

private:
    void afegirFila(const TEntradaColumna& e);
    void intercanviarFiles(int a, int b);
    int filaActual() const;
    TResultatCanvi desar();
    // How the store or removal ended: stored, the list shows the layout and
    // the dialog ends; not stored, the user is told and the dialog stays.
    // Read back (rellegit: the user's edits from the moment the user was
    // told that it may have been stored), a read-back tells "not stored"
    // itself, and found stored the dialog shows the layout stored with
    // those edits, ending only when there are none.
    void acabarDesat(TResultatCanvi resultat, bool eliminar, TEdicionsRelectura* rellegit = nullptr);
    // The dialog's edits, as every window that edits gives them: each row's
    // entry by its column id, the rows' order and the two boxes.
    TEditorEstat editor();

    TRegistre* finestra_;
};

// Opens the chooser for the list window (only a TRegistre itself); on OK
// the window's search panel takes the layout and the tree shows it. True
// when the layout was accepted.
bool ConfigurarColumnes(int tipusLlista, QWidget* finestra);
// The list window's search panel takes the layout and the tree shows it.
void AplicarColumnes(TRegistre* registre, const QString& text);
