#pragma once
// Paints the roster grid's cells. A day cell is a stack of bands, one per
// shift of the agent's day in the day's order, each filled with the shift's
// colour (white for colour 0; darkened on weekends when the options shade
// them) and labelled with its abbreviation, shrunk to fit but never below 4
// points. A day of another group or position than the row's key is filled
// with the button face colour. Fixed cells are yellow, group header rows
// light yellow. Columns under 15 pixels are not painted.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <array>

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
    // Forgets what was prepared for the shifts (their colours or
    // abbreviations may have changed).
    void Oblidar();

private:
    // A shift's band as drawn in cells of one size: its fill (before
    // shading), the abbreviation laid out once, and its font.
    struct TBanda {
        QColor color;
        QColor ombra;
        QStaticText text;
        int mida = 10;
    };
    const TBanda* banda(int torn, int ampleCella, int altBanda) const;
    void pintarDia(QPainter* p, const QRect& r, int fila, int columna) const;

    TModelGraella* model_;
    QFont font_;
    std::array<QFont, 11> fonts_;  // by point size, 4 to 10
    mutable QHash<quint64, TBanda> bandes_;  // shift, cell width and band height
};
