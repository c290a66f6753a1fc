#pragma once
// The roster grid's view: a table over the grid model whose first columns
// (five, or one while grouped) stay in place while the days scroll: a
// second table over the same model and selection lies over them. Both
// draw the three-band header and paint through the grid's delegate. The
// view tells its owner of clicks, double clicks and right clicks on cells
// and of clicks on the day band of the header; it refuses a user's resize
// of a column narrower than 15 pixels.

#include "views/DimensionsGraella.h"

#include <QTableView>

class TCapcaleraGraella;
class TDelegatGraella;
class TModelGraella;

class TGraellaQuadrant : public QTableView {
    Q_OBJECT
public:
    explicit TGraellaQuadrant(QWidget* pare = nullptr);

    void PosarModel(TModelGraella* model);
    TModelGraella* Model() const { return model_; }
    QTableView* VistaFixa() const { return fixa_; }
    TCapcaleraGraella* Capcalera() const { return capcalera_; }
    TDelegatGraella* Delegat() const { return delegat_; }

    // Fixed columns: 5, or 1 while grouped.
    void PosarColumnesFixes(int n);
    int ColumnesFixes() const { return fixes_; }
    // Shows or hides a column with a width (0 hides), in both tables.
    void PosarAmpleColumna(int columna, int ample);
    // Width of the fixed columns shown.
    int AmpleFixes() const;
    // Day columns and body rows take the sizes: one default size, with one
    // pixel more only for the first columns (rows) of the remainders.
    void AplicarDimensions(const TDimensionsGraella& d);
    // Unselects every cell (last range first) and puts the current cell.
    void Desseleccionar();

signals:
    void ClicCella(int fila, int columna);
    void DobleClicCella(int fila, int columna);
    void MenuCella(int fila, int columna, const QPoint& global);
    void ClicBandaDia(int columna);
    void Redimensionada();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction accio, Qt::KeyboardModifiers modificadors) override;
    void scrollTo(const QModelIndex& index, ScrollHint pista = EnsureVisible) override;

private:
    void situarFixa();
    void connectarVista(QTableView* vista);
    void columnaRedimensionada(int columna, int abans, int ara);

    TModelGraella* model_ = nullptr;
    QTableView* fixa_ = nullptr;
    TCapcaleraGraella* capcalera_ = nullptr;
    TCapcaleraGraella* capcaleraFixa_ = nullptr;
    TDelegatGraella* delegat_ = nullptr;
    int fixes_ = 5;
    int restaFiles_ = 0;  // rows sized one pixel higher
    int altFiles_ = DimGraella::Alt;
    bool redimensionant_ = false;
};
