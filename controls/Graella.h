#pragma once
// The kit grid: a table of text cells addressed (column, row), with fixed
// rows and columns at the top and left, merged cells, cell colours, cell
// check boxes and objects, hidden columns, and a sort format and direction
// per column. Sorting moves the rows below the fixed rows. The grid shows no
// Qt header: its column titles are the cells of its fixed rows, and a click
// on one of them is told by titolClicat.

#include "controls/Control.h"

#include <QHash>
#include <QTableWidget>
#include <QVariant>

class TAdvStringGrid : public QTableWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TAdvStringGrid, Graella)
public:
    enum class FormatOrdre { Automatic, Alfabetic, AlfabeticSenseCas, Numeric, Data, Cap };

    explicit TAdvStringGrid(QWidget* parent = nullptr);

    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    // Cell text by (column, row); "" outside the grid.
    QString cell(int col, int fila) const;
    void setCell(int col, int fila, const QString& text);
    QVariant objecte(int col, int fila) const;
    void setObjecte(int col, int fila, const QVariant& objecte);
    // Merges w columns by h rows from (col, fila).
    void mergeCells(int col, int fila, int w, int h) { setSpan(fila, col, h, w); }
    void setColorCella(int col, int fila, const QColor& color);
    QColor colorCella(int col, int fila) const;
    // A check box in the cell (beside its text).
    void afegirCheckBox(int col, int fila, bool marcat);
    bool teCheckBox(int col, int fila) const;
    bool checkBoxMarcat(int col, int fila) const;
    void setCheckBox(int col, int fila, bool marcat);
    // Empties every cell below and right of the fixed rows and columns.
    void buidarCelles();

    void amagarColumna(int col) { setColumnHidden(col, true); }
    void mostrarColumna(int col) { setColumnHidden(col, false); }
    bool columnaAmagada(int col) const { return isColumnHidden(col); }
    // Sizes one column to its contents.
    void autoSizeCol(int col) { resizeColumnToContents(col); }

    void setFormatOrdre(int col, FormatOrdre format) { formats_[col] = format; }
    FormatOrdre formatOrdre(int col) const { return formats_.value(col, FormatOrdre::Automatic); }
    void setDireccioOrdre(int col, Qt::SortOrder direccio) { direccions_[col] = direccio; }
    Qt::SortOrder direccioOrdre(int col) const { return direccions_.value(col, Qt::AscendingOrder); }
    // Sorts the rows below the fixed rows by the column, with its format and
    // direction (stable: equal keys keep their order).
    void ordenarPerColumna(int col);

signals:
    // A mouse click on a cell of the fixed rows (a column title).
    void titolClicat(int col, int fila);

private:
    QTableWidgetItem* itemCella(int col, int fila);
    void pintarFixes();
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    QHash<int, FormatOrdre> formats_;
    QHash<int, Qt::SortOrder> direccions_;
};
