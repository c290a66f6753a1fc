#pragma once
// What the data routines need from the user interface, without any window:
// the busy cursor, the question box, the message box and the start-up
// progress. The program implements it with dialogs; the default answers
// every question "no" and shows nothing.

#include <QString>
#include <QStringList>

class TInterficieUsuari {
public:
    virtual ~TInterficieUsuari();

    // Shows or hides the busy cursor.
    virtual void cursorOcupat(bool ocupat) = 0;
    // Modal question with one button per caption, in the given order. Returns
    // the 1-based number of the button pressed, or 0 when the box was closed
    // without choosing one.
    virtual int pregunta(const QString& titol, const QString& text, const QStringList& botons) = 0;
    // Plain message box.
    virtual void missatge(const QString& text) = 0;
    // Caption and position of the start-up progress window, when there is one.
    virtual void progres(const QString& text, int posicio) = 0;
    // A wait the user should know about (another workstation holds the
    // write turn): the text shown, with the busy state, while the program
    // goes on waiting; an empty text takes it away. Shows nothing unless
    // overridden.
    virtual void espera(const QString& text);
    // Between two tries of such a wait: the windows repaint and the timers
    // run for about the milliseconds given. False when the user chose to
    // stop waiting. The default only lets the time pass.
    virtual bool continuarEspera(int milisegons);
};

// Shows nothing; every question is closed without a choice.
class TInterficieMuda final : public TInterficieUsuari {
public:
    void cursorOcupat(bool ocupat) override;
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override;
    void missatge(const QString& text) override;
    void progres(const QString& text, int posicio) override;
};
