#pragma once
// The links page of a record card: every link of the card's record in one
// grid, one block of rows per link descriptor of the card's main page (in
// the descriptors' order), one row per linked record, with a button per row
// that opens the link chooser (new and change modes) or the linked record
// (view mode).
//
// The page keeps no links of its own: it works on the descriptors of its
// element's main page, so a link chosen here is the same entry the main
// page saves, and the main page is told of every change
// (TReg::VinclesModificats).
//
// Columns are found by the id each header cell holds as its object, so a
// derived page may add or move columns:
//   0 empty; 1 block text (block number, a blank, the descriptor's name);
//   2 the row's descriptor (object) and its number inside the block;
//   3 the linked record id (object; -1 on the block's title row) and the
//     row's button; 4 the linked record's code; 5 its description.
// Block numbers take as many digits as the count of blocks has; blocks
// follow their descriptors' order numbers, compared as numbers.

#include "records/Reg.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TAdvStringGrid;
struct DefRelacio;
struct TColBas;

class TRegVincles01 : public TReg {
    Q_OBJECT
public:
    explicit TRegVincles01(QWidget* pare = nullptr);
    ~TRegVincles01() override;

    QString NomClasse() const override { return QStringLiteral("TRegVincles01"); }
    bool EsPaginaVincles() const override { return true; }

    static constexpr int ColBloc = 1, ColDescriptor = 2, ColId = 3, ColCodi = 4, ColDescripcio = 5;
    static constexpr int NombreColumnes = 6;
    static constexpr int AmpladaMinima = 30;

    // ---- overridden operations ----
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    bool DesarRegistre() override;
    // Once the card put its state back (a read-back's carry-over), the
    // blocks show the links its main page holds now.
    void DespresDesfer(const QStringList& claus) override;

    // ---- new virtual operations, in slot order ----
    // Rebuilds the grid's columns and the empty block of every shown descriptor.
    virtual void ConstruirGraella();
    // What describes the records a descriptor links: the linked module's
    // drop-down table and key, the table's literal column and the first
    // column of the module's list window (nullptr when none).
    struct DescripcioRelacio {
        QString taula, clau, text;
        QString columnaLiteral;
        const TColBas* primera = nullptr;
    };
    static DescripcioRelacio DescripcioDe(const DefRelacio& relacio);
    // Fills the descriptive columns of one link row (descripcio is the
    // relation's, worked out once for all its rows): the description is the
    // text of the linked table's literal column when it holds a literal,
    // else the value of the first column of the linked module's list
    // window (nothing written without either kind of column).
    virtual void OmplirColumnesVincle(const DefRelacio& relacio, const DescripcioRelacio& descripcio, int idVinculat,
                                      int atribut, int fila);
    // A text that refuses showing a new link; empty accepts it.
    virtual QString RebuigVincle(int clau, int idVinculat);

    // ---- the grid ----
    // The first column whose header object is the id; -1 when none.
    int ColumnaObjecte(int id) const;
    // Writes the texts into the title row of the key's block, from the
    // button column on; nothing without such a row.
    void OmplirFilaNova(int clau, const QStringList& textos);
    // Brings a descriptor's block in step with its entries; with avisar, the
    // main page hears of what was removed and added.
    void SincronitzarVincle(DefRelacio* relacio, bool avisar);
    // The descriptors shown, in block order.
    const QList<DefRelacio*>& Ordenats() const { return ordenats_; }
    // Rows of a descriptor's block (title row first); empty when none.
    QList<int> FilesBloc(const DefRelacio* relacio) const;
    DefRelacio* DescriptorFila(int fila) const;
    // The linked id of a row: 0 empty, -1 the title row.
    int IdFila(int fila) const;
    // Text of block n (1-based) out of a count.
    static QString TextBloc(int numero, int nombre, const QString& nom);
    // Codes "number/base" compared base first, then number (non-numbers 0).
    static int CompararCodis(const QString& a, const QString& b);
    // Sorts the link rows of every block by their codes.
    void OrdenarCodis(Qt::SortOrder direccio = Qt::AscendingOrder);
    // The refusal text kept from the last edit (empty: none).
    QString TextRebuig() const { return rebuig_; }
    // True when a descriptor gets no block: its linked module is not one the
    // program may open.
    static bool Amagat(const DefRelacio& relacio);

    // ---- handlers ----
    void GraellaButtonClick(int fila);
    void GraellaDblClickCell(int fila, int columna);
    // A click on a column title (the first row or a block's title row): the
    // code column sorts the blocks by code, ascending first, then each
    // further click the other way.
    void GraellaClickTitol(int columna);

    TAdvStringGrid* Graella = nullptr;

protected:
    // The main page whose descriptors are shown; nullptr while none.
    TReg* Principal() const { return principal_.data(); }

private:
    void afegirBoto(int fila);
    void pintarFila(int fila);
    void ajustarAmplades();
    int filaBoto(const QObject* boto) const;

    QList<DefRelacio*> ordenats_;
    QPointer<TReg> principal_;
    QString rebuig_;
    Qt::SortOrder ordreCodis_ = Qt::DescendingOrder;  // the direction of the last sort by code
};
