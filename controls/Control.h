#pragma once
// What every control of the widget kit shares: a 64-bit Tag, the kind of
// control it is, and single assignable event hooks.
//
// The control routines dispatch on the exact kind of a control: a class
// derived from a kit class under another name is not that kind (it is "any
// other class"), and so is a plain Qt widget. Only three families also take
// their descendants: buttons (a bit button is a button), grids, and the
// containers (panel, panel with a caption bar, group box).

#include <QObject>
#include <QString>
#include <functional>
#include <typeinfo>

class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

enum class TipusControl {
    Cap,               // not a kit control, or a class derived from one
    Edit,              // one-line edit
    EditMascara,       // masked edit
    EditBoto,          // edit with a button at its right end
    Memo,              // plain multi-line text
    TextRic,           // rich text
    Etiqueta,          // label
    Imatge,            // picture
    Combo,             // combo box
    ComboEx,           // extended combo box (items with images)
    ColorBox,          // colour box of the standard colour names
    CheckListEdit,     // drop-down list with check boxes
    ComboArbre,        // drop-down tree
    ListBox,           // list box
    CheckListBox,      // list box with check boxes
    ListBoxRic,        // list box of rich-text items
    EditListBox,       // list box with mouse enter and leave events
    RadioGroup,        // group of radio buttons
    RadioGroupOffice,  // group of radio buttons, office look
    RadioButton,
    CheckBox,
    DataHora,          // date or time picker that can be blank
    PlannerData,       // planner date picker
    PlannerCalendari,  // planner calendar with a set of chosen days
    SpinEdit,
    AdvSpinEdit,
    UpDown,
    Boto,              // push button
    BotoBit,           // push button with a glyph (a button)
    BotoSpeed,         // flat tool button with a glyph
    BotoGlow,          // button with a picture and a glow
    Graella,           // grid with fixed rows and columns
    Arbre,             // tree with header sections
    VArbre,            // virtual tree with header-paint hooks
    Panel,
    AdvPanel,          // panel with a caption bar
    GroupBox,
    Llibre,            // page control
    Full,              // page of a page control
    TabControl,
    BarraEstat,        // status bar with rich-text panels
    Vincle,            // link-editing control
};

// Single assignable event hooks. A routine that installs a hook "only when
// none is assigned yet" tests the member for emptiness.
struct TEventsControl {
    std::function<void(QWidget*)> alEntrar;     // the control took the focus
    std::function<void(QWidget*)> alSortir;     // the focus went to another widget of the window
    // Value or text changed; for combo boxes and colour boxes only a change
    // the user made (an item chosen or text typed).
    std::function<void(QWidget*)> alCanviar;
    std::function<void(QWidget*)> alSeleccionar;  // an item was chosen
    std::function<void(QWidget*)> alClicar;     // click, button pressed
    std::function<void(QWidget*)> alDesplegar;  // a drop-down is about to open
    std::function<void(QWidget*)> alTancar;     // a drop-down closed
    // Key pressed; returning true consumes the key. Select all (Ctrl+A),
    // undo (Ctrl+Z) and redo do not come here: they stay the control's own.
    std::function<bool(QWidget*, QKeyEvent*)> alTecla;
    // Owner drawing of one item (combo boxes): the control, the painter
    // (font and colours already set for the item's state), the item's index,
    // its rectangle and its state (EstatDibuix flags).
    std::function<void(QWidget*, QPainter*, int, const QRect&, int)> alDibuixar;
};

// State flags handed to an owner-drawing hook.
namespace EstatDibuix {
inline constexpr int Seleccionat = 1;  // the item is the selected one
inline constexpr int Enfocat = 2;      // the control has the focus
inline constexpr int Caixa = 4;        // drawn in the closed box, not in the list
}  // namespace EstatDibuix

// The shared part of every kit control (mixed into a QWidget subclass).
class TControl {
public:
    virtual ~TControl();
    // The Parts' Tag: a list id, a link descriptor index, a window number...
    qint64 Tag = 0;
    TEventsControl Events;
    // The kind this class stands for.
    virtual TipusControl kind() const = 0;
    // True when the object is of the kind's own class, not of a class
    // derived from it (exact-class dispatch).
    virtual bool classeExacta() const = 0;

protected:
    // Sends focus and key events of the widget to the hooks.
    void enllacarEvents(QWidget* widget);
};

// The kit part of a widget; nullptr for a plain Qt widget.
TControl* ControlKit(const QObject* objecte);
// The exact kind of a widget: the kind of a kit control whose class is the
// kind's own class; Cap for a derived class under another name, a plain Qt
// widget or nullptr.
TipusControl TipusExacte(const QObject* objecte);
// True when the widget is a button (push button or bit button), by class or
// descent.
bool EsBoto(const QObject* objecte);
// True for a grid, by class or descent.
bool EsGraella(const QObject* objecte);
// True for a panel, a panel with a caption bar or a group box, by class or
// descent.
bool EsContenidor(const QObject* objecte);
// The Tag of a kit control; 0 for any other object.
qint64 TagControl(const QObject* objecte);

// A spin box or a date or time picker takes the text typed into it as its
// value, as it does when the focus leaves it (typing may leave a field half
// typed, or keyboard tracking off, so that the value still lags behind the
// text); nothing for other widgets. A date picker reads a two-digit year or
// refuses, with a message, a text that is no date (TSelectorDataHora::
// AcabarEdicio): false then, and the picker shows its value again. A
// control's exit hook runs after this.
bool PrendreTextEscrit(QWidget* control);
// Ends the editing of the control that has the focus within arrel (the
// window's focus child) as a move of the focus would: its typed text is
// taken and its exit hook runs, so that what is computed from it follows
// its final value; a spin box outside the kit takes its typed text too, and
// the open cell editor of any item view within arrel is committed to its
// model and closed, as the view does when its editor loses the focus. The
// pending edit of every other date or time picker within arrel ends the same
// way (AcabarEdicionsDates): one that lost the focus to another window, or
// whose window moved the focus elsewhere while it was not active, keeps what
// was typed until then. The focus stays where it is otherwise. False when a
// typed text was refused (told to the user) or the exit work stopped the
// save (AturarDesament); true otherwise, also when the focus is elsewhere.
bool AcabarEdicioEnfocada(QWidget* arrel);
// Ends the pending edit of every date or time picker within arrel but
// excepte, as leaving it does: what was typed is taken and the picker's exit
// hook runs, or a text that is no date is refused with a message (and the
// pickers after it are left as they are). False when a text was refused.
bool AcabarEdicionsDates(QWidget* arrel, QWidget* excepte = nullptr);
// For a check of unsaved changes: the pending edit of every date or time
// picker within arrel whose text can be taken ends as leaving it does (its
// value committed, its exit hook run), so that the check sees it and what is
// computed from it; a text that is no date stays as typed, without a word,
// for the save to refuse. True when such a text stays: an unsaved change.
bool PrendreEdicionsDates(QWidget* arrel);
// Called by exit work that refused, replaced or cleared the value the user
// typed, cleared a link, or asked the card to close: the AcabarEdicioEnfocada
// that ran it answers false, so that the save stops with nothing stored and
// the user sees the field as it now is. Nothing outside such a call.
void AturarDesament();

// Defines kind() and classeExacta() of a kit class.
#define MORV_CONTROL(Classe, Tipus)                                      \
public:                                                                  \
    TipusControl kind() const override { return TipusControl::Tipus; }   \
    bool classeExacta() const override { return typeid(*this) == typeid(Classe); }

// Data roles of the items of list-like controls.
namespace RolsControl {
// The item's object: a record id (int) or a TComboElem (value-list element).
inline constexpr int Objecte = Qt::UserRole + 10;
}  // namespace RolsControl

class QColor;
// The background colour of a control (the palette's Base and Window roles,
// filled); for trees and grids it is the colour of their item area.
void PosarColorFons(QWidget* control, const QColor& color);
// The background of a container (the Window role only, so that the
// controls inside keep their own field colour).
void PosarColorContenidor(QWidget* contenidor, const QColor& color);
// The colour set: Window of a container, Base of any other control.
QColor ColorFons(const QWidget* control);

// Hints (tool tips) that can be switched off while their text is kept.
void PosarHint(QWidget* control, const QString& hint, bool mostrar);
QString HintControl(const QWidget* control);
bool HintMostrat(const QWidget* control);
