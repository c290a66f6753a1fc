#pragma once
// The strip of open record cards at the foot of the main window: one module
// icon per registered card, 32 pixels apart, in registration order. The icon
// under horizontal position x is row x div 32; the hint of an icon is the
// card's current title, asked when the mouse rests on it.

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class TBarraFitxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int AmpleIcona = 32;

    explicit TBarraFitxes(QWidget* parent = nullptr);

    // One icon per row (a null icon leaves its place empty).
    void PosarIcones(const QList<QIcon>& icones);
    int NombreFiles() const { return int(icones_.size()); }
    // The row under x; -1 past the last icon or left of the first.
    static int FilaA(int x, int files);
    int FilaA(int x) const { return FilaA(x, NombreFiles()); }
    // The hint of the icon under x: the title the registry gives for its row.
    QString HintA(int x) const;
    std::function<QString(int fila)> titolFila;

    QSize sizeHint() const override;

signals:
    // A mouse press at x (any button); the main window decides what it means.
    void premut(int x, Qt::MouseButton boto);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    QList<QIcon> icones_;
};
