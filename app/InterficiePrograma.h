#pragma once
// The program's user interface for the data routines: message boxes, the
// question box laid out by DisposicioPregunta, the busy cursor, and the
// start-up progress handed to whoever shows it.

#include "data/InterficieUsuari.h"

#include <QDialog>
#include <functional>

class QWidget;

// The question box: the question word-wrapped above one button per caption.
class TFormPregunta : public QDialog {
    Q_OBJECT
public:
    TFormPregunta(const QString& titol, const QString& text, const QStringList& botons, QWidget* parent = nullptr);
    // 1-based number of the button pressed; 0 when closed without one.
    int resposta() const { return resposta_; }

private:
    int resposta_ = 0;
};

class TInterficiePrograma : public TInterficieUsuari {
public:
    explicit TInterficiePrograma(QWidget* finestra = nullptr) : finestra_(finestra) {}
    void posarFinestra(QWidget* finestra) { finestra_ = finestra; }
    // Receives the start-up progress (the main window's progress window).
    void posarProgres(std::function<void(const QString&, int)> progres) { progres_ = std::move(progres); }

    void cursorOcupat(bool ocupat) override;
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override;
    void missatge(const QString& text) override;
    void progres(const QString& text, int posicio) override;
    void espera(const QString& text) override;

    // False on the offscreen and minimal platforms: no one can answer a box
    // there, so messages only go to the standard error and questions are
    // closed without a choice.
    static bool HiHaPantalla();

private:
    QWidget* finestra_;
    std::function<void(const QString&, int)> progres_;
    bool cursor_ = false;
};
