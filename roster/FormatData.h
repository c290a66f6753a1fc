#pragma once
// Dates that the roster tables keep as text (calendar ranges, time slots).
// They are written in one fixed form, "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss",
// whatever the workstation's regional settings, so that every workstation
// reads the same database the same way. Reading also takes the other forms
// the date routines know (yyyymmddhhnnss and its shorter lengths, and the ISO
// form SQLite keeps date-time columns in).

#include "common/DataHora.h"

#include <QString>
#include <QVariant>
#include <optional>

// "dd/mm/yyyy" of the date of x.
QString TextData(TDateTime x);
// "dd/mm/yyyy hh:nn:ss" of x (the day part included).
QString TextDataHora(TDateTime x);
// The date-time of a text in any of the forms above; none when unreadable.
std::optional<TDateTime> LlegirDataHora(const QString& text);
// A column value: a driver date-time by its parts, or a text as above; none
// for NULL or an unreadable text.
std::optional<TDateTime> DataHoraDeValor(const QVariant& valor);

// Date and time of day of a date-time (before day 0 the integer part is the
// day and the fraction still counts forward from midnight).
inline TDateTime DataDe(TDateTime x) { return double(qint64(x)); }
inline TDateTime HoraDe(TDateTime x) { return x < 0 ? DataDe(x) - x : x - DataDe(x); }
inline int DiaDe(TDateTime x) { return int(DataDe(x)); }

// The roster model's "now": the local clock, unless fixed (tests, or a view
// computed as of another moment); 0 goes back to the clock.
TDateTime Ara();
void EstablirAra(TDateTime ara);
