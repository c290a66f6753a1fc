#pragma once
// A stretch of time between two date-times: a shift's work or rest slot, a
// range chosen in a dialog, an uncovered range found while resolving
// assignments.

#include "common/DataHora.h"

struct TInterval {
    TDateTime inici = 0;
    TDateTime fi = 0;  // exclusive in the containment test

    // Whether a time of day lies inside, by the times of day of both ends
    // only: an end at or before the start runs past midnight (equal times are
    // a whole 24 hours); the start itself is always inside, the end never.
    bool Conte(TDateTime hora) const;
    // The name of a slot's record: its times of day as "hh:mm-hh:mm", after
    // the shift's abbreviation and a blank when there is one ("M 06:00-14:00").
    QString Nom(const QString& abreviatura = QString()) const;
};
