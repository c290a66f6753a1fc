/*
 * Holds inclusive stretches of whole days and turns day lists into periods and back. Additions
 * pass through AfegirPeriode, which merges and then sorts, so the list is ordered by start between
 * calls. Fusionar feeds it runs of consecutive days, and DiesPeriodes expands the result again.
 */
#include "roster/Periodes.h"

#include "roster/FormatData.h"

#include <algorithm>
#include <set>

TPeriode::TPeriode(TDateTime i, TDateTime f) : inici(DataDe(i)), fi(DataDe(f)) {}

// Both ends count: days 10 to 12 give 3. An end one day before the start gives 0.
int TPeriode::NombreDies() const { return int(fi - inici) + 1; }

QList<int> TPeriode::Dies() const {
    QList<int> dies;
    for (int d = int(inici); d <= int(fi); ++d) dies.append(d);
    return dies;
}

bool TPeriode::Toca(const TPeriode& q) const {
    return (inici <= q.fi && fi >= q.inici) || fi + 1 == q.inici || q.fi + 1 == inici;
}

void TPeriodes::AfegirPeriode(TDateTime inici, TDateTime fi) {
    periodes_.emplace_back(inici, fi);
    // Each merge shortens the list and leaves another period last, so the pass repeats. With 1-3
    // and 7-9 held, adding 4-6 first makes 1-6; then 7-9 is last, touches it, and 1-9 remains.
    for (bool fusionat = true; fusionat && periodes_.size() > 1;) {
        fusionat = false;
        const TPeriode darrer = periodes_.back();
        for (size_t i = 0; i + 1 < periodes_.size(); ++i) {
            TPeriode& p = periodes_[i];
            if (!p.Toca(darrer)) continue;
            p.inici = std::min(p.inici, darrer.inici);
            p.fi = std::max(p.fi, darrer.fi);
            periodes_.pop_back();
            fusionat = true;
            break;
        }
    }
    std::sort(periodes_.begin(), periodes_.end(), [](const TPeriode& a, const TPeriode& b) {
        return a.inici != b.inici ? a.inici < b.inici : a.fi < b.fi;
    });
}

void TPeriodes::AfegirLlista(const TPeriodes& altres) {
    const std::vector<TPeriode> copia = altres.periodes_;  // the list may be this one
    for (const TPeriode& p : copia) AfegirCopia(p);
}

void TPeriodes::Fusionar(QList<int>* dies) {
    if (!dies || dies->isEmpty()) return;
    std::sort(dies->begin(), dies->end());
    int primer = dies->first(), darrer = primer;
    for (qsizetype i = 1; i < dies->size(); ++i) {
        const int d = dies->at(i);
        if (d == darrer + 1) {
            darrer = d;
            continue;
        }
        AfegirPeriode(primer, darrer);
        primer = darrer = d;
    }
    // The loop adds a run only when the next day breaks it, so the last run is still open here.
    // Days 1, 2, 2, 3, 5 add 1-2, 2-3 and 5-5, which end as 1-3 and 5-5.
    AfegirPeriode(primer, darrer);
}

QList<int> DiesPeriodes(const TPeriodes& periodes) {
    // Periods in the list may still overlap, so a set removes the repeated days.
    std::set<int> dies;
    for (const TPeriode& p : periodes.periodes())
        for (int d = int(p.inici); d <= int(p.fi); ++d) dies.insert(d);
    return QList<int>(dies.begin(), dies.end());
}

bool RangEnPeriodes(const TPeriodes& periodes, TDateTime des, TDateTime fins) {
    return std::any_of(periodes.periodes().begin(), periodes.periodes().end(),
                       [&](const TPeriode& p) { return p.inici <= des && fins <= p.fi; });
}
