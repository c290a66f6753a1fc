#pragma once
// What the data routines need from the user interface, without any window:
// the busy cursor, the question box, the message box and the start-up
// progress. The program implements it with dialogs; the default answers
// every question "no" and shows nothing.

#include <QString>
#include <QStringList>
#include <functional>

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

// Hands everything to the interface it is given, but messages reach the
// user one at a time, in the order they happened: a message asked for while
// a box is up (a message or a question, whose own event loop may run other
// work) waits until that box is closed, and then shows; one asked for after
// a notice that is to show once the action in progress has ended (Reservar)
// waits for that notice. Questions cannot wait (their answer is needed at
// once): they show over a message. Only the program's main thread waits so;
// other threads pass through. A text already waiting is not queued again.
class TInterficieOrdenada final : public TInterficieUsuari {
public:
    explicit TInterficieOrdenada(std::function<TInterficieUsuari&()> desti) : desti_(std::move(desti)) {}
    void cursorOcupat(bool ocupat) override { desti_().cursorOcupat(ocupat); }
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override;
    void missatge(const QString& text) override;
    void progres(const QString& text, int posicio) override { desti_().progres(text, posicio); }
    void espera(const QString& text) override { desti_().espera(text); }
    bool continuarEspera(int milisegons) override { return desti_().continuarEspera(milisegons); }

    // Keeps the place of a message that is to be told later (a notice shown
    // once the action in progress has ended): messages asked for meanwhile
    // wait behind it. 0 off the main thread (nothing kept). clau names the
    // notice, for Afegir.
    int Reservar(int clau = 0);
    // The message for that place (an empty text: none); a place not kept
    // here shows as a message asked for now.
    void Omplir(int lloc, const QString& text);
    // A text that belongs to the notice of the place kept with that key and
    // not filled yet (the last such): it shows in the same box, after the
    // notice's own text, a blank line between; a text it holds already is
    // not added twice. False when no such place is kept (or off the main
    // thread): the caller shows it as it would.
    bool Afegir(int clau, const QString& text);
    // The notices of the places kept with that key and not filled yet were
    // told another way: they show only what joined them (Afegir).
    void Callar(int clau);

private:
    struct Espera {
        int lloc = 0;   // a place kept, not filled yet
        QString text;
        int clau = 0;          // the notice a place is kept for
        QStringList afegits;   // what shows after its text (Afegir)
        bool callat = false;   // its own text was told another way (Callar)
    };
    void mostrarEnEspera();
    // The text waits already, as a message of its own.
    bool jaEspera(const QString& text) const;

    std::function<TInterficieUsuari&()> desti_;
    int oberts_ = 0;           // boxes up on the main thread
    int darrerLloc_ = 0;
    QList<Espera> enEspera_;   // messages that wait, in order
};
