#pragma once
// Paints the roster grid's cells. A day cell is a stack of bands, one per
// shift of the agent's day in the day's order, each filled with the shift's
// colour (white for colour 0; darkened on weekends when the options shade
// them) and labelled with its abbreviation, shrunk to fit but never below 4
// points. A day of another group or position than the row's key is filled
// with the button face colour. Fixed cells are yellow, group header rows
// light yellow. Columns under 15 pixels are not painted.

#include <QHash>
#include <QStyledItemDelegate>

class TModelGraella;

class TDelegatGraella : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegatGraella(TModelGraella* model, QObject* pare = nullptr);

    void paint(QPainter* p, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override;

    // The point size an abbreviation is drawn at in a cell of that width and
    // band height: from 10 down while it does not fit (6 pixels of the
    // width, 4 of the height kept free), never below 4.
    int MidaAbreviatura(const QString& text, int ampleCella, int altBanda) const;

private:
    void pintarDia(QPainter* p, const QRect& r, int fila, int columna) const;

    TModelGraella* model_;
    QFont font_;
    mutable QHash<QString, int> mides_;  // text + cell size -> point size
};
