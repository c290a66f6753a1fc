#pragma once
// The order chooser: a small modal list with a title, a grid of named
// columns (column 0 the tick box and each row's record id), buttons to move
// the ticked row up or down, to accept and to cancel. The caller fills it
// column by column, attaches the record ids, lays it out and reads whether
// the user accepted; with flag C a double click opens the row's record.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QLabel;
class QToolButton;
class TAdvStringGrid;
class TPanel;

class TSeleccioOrdre : public QDialog {
    Q_OBJECT
public:
    explicit TSeleccioOrdre(QWidget* parent = nullptr);

    void SetCaption(const QString& text) { setWindowTitle(text); }
    void SetTitol(const QString& text);
    // titles + 1 columns, the first headed empty.
    void SetColumnes(const QStringList& titols);
    // Fills column index (1 .. count - 1) with one value per row; the first
    // column filled makes the rows. Width code: 0 fit to contents, 1 the
    // rest of the grid, else pixels. False, nothing changed, for a wrong
    // index or a later column of another length.
    bool OmplirColumna(int columna, const QStringList& valors, int codiAmple);
    // The record ids of rows 1 .. n; false without rows or for another count.
    bool AssignarIds(const QList<int>& ids);
    void SetMarcaA(bool marca) { marcaA_ = marca; }
    void SetMarcaB(bool marca) { marcaB_ = marca; }
    void SetMarcaC(bool marca) { marcaC_ = marca; }
    void MostrarCancelar(bool visible);
    void SetPistaCancelar(const QString& pista);
    void SetPosicio(int dalt, int esquerra) { move(esquerra, dalt); }
    // Lays out the strip, sizes the columns and fits the window width.
    void Redimensionar();

    TAdvStringGrid* Graella() const { return graella_; }
    // The record of a row (its id object).
    int IdFila(int fila) const;
    void BotoPujarClick(bool amunt);
    // A double click on a row: opens its record with flag C.
    void GraellaDblClick(int fila);
    // Opens a record of a module in a card; the main window's cards by default.
    std::function<void(int registre, int modul)> obrirRegistre;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void disposar();
    void marcaCanviada(int fila, int col);

    TPanel* pDalt_;
    QLabel* etiqTitol_;
    QToolButton* botoPujar_;
    QToolButton* botoBaixar_;
    QToolButton* botoCancelar_;
    QToolButton* botoTancar_;
    TAdvStringGrid* graella_;
    QList<QPair<int, int>> amples_{{0, 20}};
    bool marcaA_ = true;
    bool marcaB_ = true;
    bool marcaC_ = false;
    bool ambFiles_ = false;
};
