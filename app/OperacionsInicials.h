#pragma once
// The start-up progress window: borderless, centred, a black frame around an
// orange panel with a bold green caption and a progress bar. It exists only
// while start-up waits for the metadata loader.

#include <QWidget>

class QLabel;
class QProgressBar;

class TOperacionsInicials : public QWidget {
    Q_OBJECT
public:
    explicit TOperacionsInicials(QWidget* parent = nullptr);

    void PosarText(const QString& text);
    // The bar's position first, then its range (the step is always 1).
    void PosarRang(int minim, int maxim, int pas, int posicio);
    void PosarPosicio(int posicio);

    QString text() const;
    int posicio() const;
    int maxim() const;

private:
    QLabel* etiqInici_;
    QProgressBar* barra_;
};
