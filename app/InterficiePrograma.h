#pragma once
// The program's user interface for the data routines: message boxes, the
// question box laid out by DisposicioPregunta, the busy cursor, and the
// start-up progress handed to whoever shows it.

#include "data/InterficieUsuari.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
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

// The wait window: what the program waits for, with a button that stops
// the wait. Modal to the whole program (nothing else takes input while a
// change waits), shown while the program goes on; closing it stops the wait too.
class TFormEspera : public QDialog {
    Q_OBJECT
public:
    TFormEspera(const QString& text, QWidget* parent = nullptr);
    void PosarText(const QString& text);
    // The user asked to stop waiting.
    bool aturada() const { return aturada_; }

private:
    QLabel* etiqueta_;
    bool aturada_ = false;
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
    // The wait window over the main window, with the busy cursor; an empty
    // text closes it and gives the cursor back.
    void espera(const QString& text) override;
    // Runs the event loop for the time given: windows repaint, timers run,
    // the wait window takes its button.
    bool continuarEspera(int milisegons) override;

    // False on the offscreen and minimal platforms: no one can answer a box
    // there, so messages only go to the standard error and questions are
    // closed without a choice.
    static bool HiHaPantalla();

private:
    QWidget* finestra_;
    std::function<void(const QString&, int)> progres_;
    bool cursor_ = false;
    QPointer<TFormEspera> formEspera_;
    // The busy cursor of the wait is set (until espera("")).
    bool cursorEspera_ = false;
};
