#pragma once
// Kit date controls: the date or time picker and the planner date picker,
// both of which can be blank (format " ") while they keep their value, and
// the planner calendar with a set of chosen days.

#include "common/DataHora.h"
#include "controls/Control.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QSet>

// A picker's value cut to its part: the whole day for a date picker; for a
// time picker the time to the minute (seconds and milliseconds dropped),
// keeping the day the picker carries.
TDateTime TallarValorSelector(TDateTime valor, bool data);

// The year that a year typed with two digits stands for: the one ending in
// those digits nearest to the reference year (the current one), from 50 years
// before it to 49 after it, so a tie goes to the past. With 2026 as the
// reference: 79 -> 1979, 76 -> 1976, 75 -> 2075, 26 -> 2026, 0 -> 2000.
int AnyDeDuesXifres(int duesXifres, int anyReferencia);

// The date a day, a month and a year typed with two digits stand for: the
// year as AnyDeDuesXifres reads it from today's; for a date that is never in
// the future (a date of birth) a century earlier when it would come after
// today. Invalid when the day is not one of that month.
QDate DataDeDuesXifres(int dia, int mes, int duesXifres, const QDate& avui, bool passada);

// What a time picker says when the time typed is none (25:00, 12:75): the
// times it takes, 00:00 to 23:59, or to 24:00 for the end of a span of the
// day (TSelectorDataHora::finalDelDia).
inline constexpr int LitHoraNoValida = 700465;
inline constexpr int LitHoraFinalNoValida = 700491;

// A picker of a date or of a time of day. Its format is a Qt display format;
// "" is the picker's own format, the single blank " " shows nothing (the
// picker counts as "not set") but keeps the value.
//
// The picker has one value, the one committed: valor(), format() and
// enBlanc() answer it, and the change hook (Events.alCanviar) runs only when
// the user changes it. What is typed is a pending edit, shown but not the
// value, until the edit ends: the focus leaves the picker within its window,
// Return, the end of the editing asked for by a save or a check of unsaved
// changes (AcabarEdicio), an arrow or wheel step (which ends a typed text
// first), the calendar opening (the same) and a pick from it. The states the
// text passes through while digits are typed, or while the cursor moves
// between the day, the month and the year, are no value. The program sets
// the value with setValor and setFormat, which drop a pending edit (but a
// format the picker already shows keeps it).
class TSelectorDataHora : public QDateTimeEdit, public TControl {
    Q_OBJECT
public:
    enum class Tipus { Data, Hora };
    explicit TSelectorDataHora(Tipus tipus, QWidget* parent = nullptr);

    Tipus tipus() const { return tipus_; }
    // Makes the picker a date or a time picker (a designed picker is a date
    // picker until its form says otherwise).
    void setTipus(Tipus tipus);
    TDateTime valor() const { return valor_; }
    void setValor(TDateTime valor);
    QString format() const { return format_; }
    void setFormat(const QString& format);
    bool enBlanc() const { return format_ == QLatin1String(" "); }
    // A date that is never in the future (a date of birth): a year typed
    // with two digits that would give a later date than today is read in
    // the century before (DataDeDuesXifres).
    bool dataPassada() const { return dataPassada_; }
    void setDataPassada(bool passada) { dataPassada_ = passada; }
    // A time that ends a span of the day (a shift's slot, whose end not
    // after its start is on the next day): 24:00 typed is the midnight that
    // ends the day, which the picker holds and shows as 00:00. Elsewhere a
    // time typed past 23:59 is refused.
    bool finalDelDia() const { return finalDelDia_; }
    void setFinalDelDia(bool final) { finalDelDia_ = final; }
    // The user has typed into the picker since its value was last
    // committed or set.
    bool EdicioPendent() const { return editant_; }
    // Ends the pending edit as leaving the picker within its window, Return
    // or a card's Save does: the date typed is taken (a year typed with two
    // digits read as DataDeDuesXifres says), a time typed too; a text that
    // is no date the picker can take (a year of one or three digits, a day
    // the month has not, as 30/02/1980) or no time (25:00, 12:75; 24:00
    // unless finalDelDia) is refused with a message, and the picker shows
    // again the value (or the blank) it held before the typing began. False when the text was refused; true when it was taken or
    // there was nothing to take (no pending edit, a locked picker).
    bool AcabarEdicio();
    // The same, but a text that is no date stays as typed, pending, without
    // a word (a check of unsaved changes counts it as one; the save that
    // follows refuses it). False when such a text stays.
    bool PrendreEdicio();

signals:
    // The committed value or format changed: the user committed another
    // one, or the program set it.
    void valorCanviat();
    // A text refused gave back the blank the picker held when the user came
    // to it, which a click (the page's click hook) had left: the picker is
    // empty again, as its erase button leaves it.
    void blancRecuperat();

protected:
    // A blank picker shows today (a date) or now (a time) when a key or the
    // wheel first edits it, so that typing and stepping work from a real
    // value instead of the widget's minimum; the blank comes back when that
    // edit is refused.
    // Typing overwrites a field of the picker as a whole, as on the system's
    // date pickers: a click selects the field under the mouse (the first
    // one when it falls in the space after the text or the picker was
    // blank), and the first digit
    // typed after the focus came, after a click or after any other key
    // selects the field at the cursor; a separator typed just after a field
    // that filled up (and so moved on) is taken as already passed. So "1500"
    // or "15:00" gives 15:00, "01012027" or "01/01/2027" gives 01/01/2027
    // (the text is always full, and a digit put into a full field would be
    // refused). A digit typed over a selection that is not one whole field
    // (all the text selected, or a drag across fields) starts in the field
    // where the selection begins, so "20:00" typed over the whole text
    // gives 20:00.
    // Moving to another field (Tab, Shift+Tab, a separator, the arrows,
    // Home, End, a click) keeps a date as typed: the edit would put the day
    // back to the month's last, or the value held before, and show a date
    // nobody typed; the end of the editing takes or refuses the text.
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool seguent) override;
    void wheelEvent(QWheelEvent* event) override;
    // An arrow or wheel step ends a typed text first (taken or refused,
    // nothing stepped then) and commits the date it steps to.
    void stepBy(int passos) override;
    // The calendar opens on the date the picker holds: a typed text is
    // taken first, or refused (and the calendar stays closed).
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A date picker's text stays as typed while each of its numbers can
    // still be a day, a month or a year, whatever the others hold: a day 30
    // typed in February, a month that has not the day typed, a year of one
    // to three digits (the edit would pad, move on or put a day back to the
    // month's last, and so show a date nobody typed). A time picker's text
    // stays as typed where the edit would drop a digit (the 4 of 24:00, the
    // 5 of 12:75) rather than show a time nobody typed. Such a text changes
    // no value; AcabarEdicio takes or refuses it when the editing ends.
    QValidator::State validate(QString& text, int& posicio) const override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // Shows the committed value in the committed format, dropping what was typed.
    void mostrar();
    // Shows a value in a format, the committed one or a pending one.
    void mostrarValor(TDateTime valor, const QString& format);
    bool blancMostrat() const { return formatMostrat_ == QLatin1String(" "); }
    // Leaves the blank for today or now, shown in the visible format: a
    // pending edit that the end of the editing commits or drops.
    void sortirDelBlanc();
    // The value the edit holds becomes the committed one, in the format
    // shown; the change hook runs when value or format changed.
    void confirmar(TDateTime valor);
    // The end of a pending edit; a text that is no date is refused with a
    // message when refusar, else kept as typed.
    bool acabar(bool refusar);
    // The text shows something else than the value the edit holds (digits
    // typed and not read yet).
    bool textPendent() const;
    // A date typed and not taken is kept from the edit's own reading while
    // the cursor moves between fields.
    bool protegirText() const;
    // Puts back the text typed when the edit rewrote it to another date,
    // with the field the edit moved to selected.
    void conservarText(const QString& escrit);
    Tipus tipus_;
    TDateTime valor_ = 0;
    QString format_;
    QString formatMostrat_;
    bool intern_ = false;
    bool triarCamp_ = true;  // the next digit selects the field at the cursor first
    bool primerCamp_ = false;  // a click after the text: that field is the first one
    bool saltat_ = false;      // the last digit filled its field and the next one was selected
    bool sortitBlanc_ = false;  // the picker left the blank since the focus came or the last key
    bool dataPassada_ = false;
    bool finalDelDia_ = false;
    bool editant_ = false;     // a pending edit
    // The picker held the blank when the user came to it (the focus came),
    // or the program blanked it since, and the user has committed no value
    // since: a click that gave it a visible format is no value of the
    // user's, and a refusal gives the blank back.
    bool blancTrobat_ = false;
    bool clicant_ = false;     // a click on the text is being handled
    // The text of a time that validate kept as typed during a key.
    mutable QString retingut_;
    // Refuses the typed text with the message of that literal: the
    // committed value and format show again, or the blank the user found
    // (blancTrobat_).
    void refusarText(int literal);
    // A digit filled its field and the edit stayed in it (the text is not a
    // date yet): the next field is selected, as when it is.
    void passarAlCampSeguent();
    // Selects the field at the cursor (the first one after a click past the text).
    void triarCampCursor();
    // Some text is selected, but not one whole field.
    bool seleccioNoEsUnCamp() const;
    // Selects the field where the selection begins.
    void triarCampSeleccio();
};

class TDateTimePicker : public TSelectorDataHora {
    Q_OBJECT
    MORV_CONTROL(TDateTimePicker, DataHora)
public:
    explicit TDateTimePicker(Tipus tipus = Tipus::Data, QWidget* parent = nullptr)
        : TSelectorDataHora(tipus, parent) {}
    // A date picker, as designed forms make it.
    explicit TDateTimePicker(QWidget* parent) : TSelectorDataHora(Tipus::Data, parent) {}
};

class TPlannerDatePicker : public TSelectorDataHora {
    Q_OBJECT
    MORV_CONTROL(TPlannerDatePicker, PlannerData)
public:
    explicit TPlannerDatePicker(QWidget* parent = nullptr) : TSelectorDataHora(Tipus::Data, parent) {}
};

// A month calendar in which clicking a day adds it to or takes it from the
// set of chosen days; chosen days are drawn marked.
class TPlannerCalendar : public QCalendarWidget, public TControl {
    Q_OBJECT
    MORV_CONTROL(TPlannerCalendar, PlannerCalendari)
public:
    explicit TPlannerCalendar(QWidget* parent = nullptr);
    const QSet<QDate>& diesTriats() const { return dies_; }
    void setDiesTriats(const QSet<QDate>& dies);
    void alternarDia(const QDate& dia);
    void buidarDies();

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QSet<QDate> dies_;
};
