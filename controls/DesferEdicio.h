#pragma once
// An undo within one edit. A user's action on a field (a box ticked, an item
// chosen, a date or a text committed) may move other fields with it: their
// values, dates, flags, the links of the record. When a later action of the
// user brings that field back to what it held before its first action, every
// field those actions moved comes back to what it held before them, unless
// the user (or an action on another field) has changed it since. The first
// action itself keeps doing what it does.
//
// It decides by values: a field is what the user sees as one choice (a
// group of radio buttons is one field, held by its first button), and a
// field was changed since an action only when its value differs from what
// that action left, whatever inputs touched it on the way (a text typed
// over and typed back is no change).
//
// A window (a record page, a value-list window) tells the follower what it
// holds, as named texts, how to put one back, and which of them a user's
// input acts on. The follower watches the application's input: what changed
// between one input (a mouse button or a key pressed, the focus moved within
// a window) and the event loop's next turn (or the next input, when that
// comes first) is the work of that input. Only a field the user acts
// on can give back what it moved: a button, a list or a grid row acts on no
// field, and what it changes is the user's own change. Iniciar makes what
// the window holds the starting point (after a load or a save).

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractButton;
class QEvent;
class QWidget;

// The state of a value control as a text, nullopt for a widget that holds
// no value the user edits (labels, containers, push buttons, grids): the
// ticks of a check box or of the items of a check-list drop-down, the item
// of a combo box (and its typed text), the value and format of a date or
// time picker, a spin box's value, a line edit's or memo's text, the days
// chosen on a planner calendar, the button checked in a group of radio
// buttons (its position in the group, -1 for none; read through any of its
// buttons).
std::optional<QString> EstatControl(const QWidget* control);
// Puts such a text back into its control without running the control's
// change handlers (its signals are held): the caller brings what depends on
// it up to date. False when the text does not fit the control.
bool PosarEstatControl(QWidget* control, const QString& estat);
// A widget whose value belongs to a value control around it (the edit of a
// combo or spin box, the parts of a calendar), up to arrel.
bool DinsControlAmbValor(const QWidget* control, const QWidget* arrel);
// The buttons of the group of radio buttons a control is one of, in their
// order (an exclusive button group, else the exclusive radio buttons of one
// parent, as Qt groups them); empty for a control that is no radio button.
QList<QAbstractButton*> BotonsTria(const QWidget* control);
// The control that holds the choice a control belongs to: the first button
// of its group of radio buttons, the control itself otherwise.
const QWidget* ControlDeLaTria(const QWidget* control);

class TDesferEdicio : public QObject {
    Q_OBJECT
public:
    using TEstat = QMap<QString, QString>;
    struct TFonts {
        // What the window holds now.
        std::function<TEstat()> estat;
        // Puts one item back.
        std::function<void(const QString& clau, const QString& valor)> posar;
        // The item an input received by that object acts on: its key; ""
        // for an input within the window that acts on no item; a null
        // string for an input outside the window.
        std::function<QString(QObject* objecte, QEvent* event)> objectiu;
        // An edit is under way (the follower is idle otherwise).
        std::function<bool()> actiu;
        // Runs after items were put back, with their keys.
        std::function<void(const QStringList& claus)> despres;
    };

    TDesferEdicio(QWidget* finestra, TFonts fonts);
    ~TDesferEdicio() override;

    // What the window holds now is the starting point: no action is kept.
    void Iniciar();
    // Takes in what happened since the last input (an undo put back as the
    // next input would). The card calls it before it reads the fields.
    void Actualitzar();

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // A value before an action and as the action left it.
    struct Valors {
        QString abans, deixat;
    };
    struct Accio {
        Valors camp;                   // the field acted on
        QMap<QString, Valors> moguts;  // the fields the actions moved
    };
    // No edit is under way: the follower idles, keeping no action.
    void aturar();
    bool dins(const QObject* objecte) const;
    // Takes in the input's work once the event loop turns again.
    void programar(int ms);
    void desfer(const Accio& accio, const TEstat& ara);

    QPointer<QWidget> finestra_;
    TFonts fonts_;
    bool iniciat_ = false;
    bool posant_ = false;
    bool programat_ = false;
    TEstat conegut_;
    // The input the next update takes in: none, outside, or within the
    // window on an item (empty key: on none).
    enum class Origen { Cap, Fora, Dins } origen_ = Origen::Cap;
    QString objectiu_;
    QMap<QString, Accio> accions_;
};
