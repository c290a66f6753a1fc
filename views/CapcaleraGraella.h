#pragma once
// The three fixed rows of the roster grid, drawn as one header in three
// bands of equal height: the month (one merged cell across the days of each
// month), the weekday and the day of the month (or the fixed column's
// caption). Weekend days are red. A click on the day band asks for a sort by
// that column; clicks on the other bands do nothing.

#include <QHeaderView>

class TCapcaleraGraella : public QHeaderView {
    Q_OBJECT
public:
    explicit TCapcaleraGraella(QWidget* pare = nullptr);

    // The height of one band.
    int AltBanda() const;
    // The band (0 month, 1 weekday, 2 day) at a height, -1 outside.
    int BandaA(int y) const;

signals:
    // A click on the day band of a column.
    void ClicBandaDia(int columna);

protected:
    QSize sizeHint() const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int bandaPremuda_ = -1;
};
