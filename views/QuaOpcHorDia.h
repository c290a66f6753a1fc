#pragma once
// The settings of the hours view: a day, a time window on it (which may run
// past midnight into the next day) and the slot length. Every setter that
// really changes a value moves the change stamp and the change counter.
// Stored as a name=value list: DATHOR (the day, "dd/mm/yyyy"), HORINI and
// HORFIN ("hhnn"; an end of 24:00 is "0000"), INT1 and INT2 (minutes).

#include "common/DataHora.h"

#include <QString>
#include <QStringList>

class TQuaOpcHorDia {
public:
    // Slot lengths the view accepts; a stored value outside gives 60.
    static constexpr int IntervalMinim = 5, IntervalMaxim = 1440, IntervalDefecte = 60;

    // Carregar, then the stamp is set to now.
    explicit TQuaOpcHorDia(const QStringList* opcions = nullptr);

    // Defaults (today, 00:00 to 24:00, slots of 60, second length 0), then
    // the values of the list that can be read; each one that cannot is
    // reported once (key, value, default used) and its default kept.
    void Carregar(const QStringList* opcions);
    void FixarData(TDateTime data);
    // "I" the start, "F" the end (hours and minutes of the time of day);
    // an end not after the start moves to the next day. Another kind does
    // nothing.
    void FixarHora(const QString& tipus, TDateTime hora);
    // 1 the slot length (kept within 5 and 1440), 2 the second length (kept
    // within 0 and the slot length); another value does nothing.
    void FixarInterval(int minuts, int quin);
    // Moves the window by some minutes (the day follows past midnight).
    void Desplacar(int minuts);
    QStringList ComALlista() const;

    TDateTime Dia() const { return dia_; }
    TDateTime HoraInici() const { return inici_; }
    // The end after 00:00 of the day: above 1 when it falls on the next day.
    TDateTime HoraFinal() const { return fi_; }
    TDateTime Inici() const { return dia_ + inici_; }
    TDateTime Final() const { return dia_ + fi_; }
    int Interval1() const { return int1_; }
    int Interval2() const { return int2_; }
    TDateTime Segell() const { return segell_; }
    quint64 Revisio() const { return revisio_; }

private:
    void marcar();

    TDateTime dia_ = 0;
    TDateTime inici_ = 0;
    TDateTime fi_ = 1;
    int int1_ = IntervalDefecte;
    int int2_ = 0;
    TDateTime segell_ = 0;
    quint64 revisio_ = 0;
};
