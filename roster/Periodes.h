#pragma once
// Stretches of whole days and a sorted list of them that merges each new
// period into the periods it touches, with the day-list routines over it.

#include "common/DataHora.h"

#include <QList>
#include <vector>

struct TPeriode {
    TDateTime inici = 0;  // first day (a date)
    TDateTime fi = 0;     // last day, inclusive (a date)

    TPeriode() = default;
    // Keeps the dates of both values; no check keeps inici <= fi.
    TPeriode(TDateTime inici, TDateTime fi);
    int NombreDies() const;
    // Every day number from the first to the last day, ascending.
    QList<int> Dies() const;
    // Overlapping or adjacent.
    bool Toca(const TPeriode& altre) const;
};

class TPeriodes {
public:
    // Adds a period and merges the period standing last into the first one
    // before it that it touches, as long as one does; then sorts by start and
    // end. Only the last period takes part, so periods added in ascending
    // order always merge into whole runs.
    void AfegirPeriode(TDateTime inici, TDateTime fi);
    void AfegirCopia(const TPeriode& periode) { AfegirPeriode(periode.inici, periode.fi); }
    void AfegirLlista(const TPeriodes& altres);
    // The days as periods: sorted (in the caller's list), split into runs of
    // consecutive numbers (a repeated number closes a run), each run added.
    void Fusionar(QList<int>* dies);

    int count() const { return int(periodes_.size()); }
    bool isEmpty() const { return periodes_.empty(); }
    const TPeriode& at(int i) const { return periodes_[size_t(i)]; }
    const std::vector<TPeriode>& periodes() const { return periodes_; }

private:
    std::vector<TPeriode> periodes_;
};

// The union of the days of all periods, without repeats, ascending.
QList<int> DiesPeriodes(const TPeriodes& periodes);
// True when one single period has start <= des and fins <= end (values
// compared unchanged: callers pass dates without a time of day).
bool RangEnPeriodes(const TPeriodes& periodes, TDateTime des, TDateTime fins);
inline bool DataEnPeriodes(const TPeriodes& periodes, TDateTime data) {
    return RangEnPeriodes(periodes, data, data);
}
