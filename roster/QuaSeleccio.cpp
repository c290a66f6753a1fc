/*
 * Stores the selected days of each row as periods in files_, in order of first selection, while
 * posicio_ maps a row id to its index there. Both adding methods find or create the row and then
 * replace its periods with a merged list. Rows are only removed all together, so the stored
 * indexes stay right.
 */
#include "roster/QuaSeleccio.h"

#include "roster/FormatData.h"

#include <algorithm>
#include <set>

void TQuaSel::AfegirDia(int fila, TDateTime data) {
    auto it = posicio_.constFind(fila);
    if (it == posicio_.constEnd()) {
        // The size before appending is the index the new entry will get, so this must come before
        // emplace_back.
        it = posicio_.insert(fila, files_.size());
        files_.emplace_back(fila, TPeriodes());
    }
    // Rebuilt from its days, so that a day that bridges two periods joins
    // them whatever order the cells were selected in.
    TPeriodes& periodes = files_[*it].second;
    const int dia = DiaDe(data);
    if (DataEnPeriodes(periodes, dia)) return;
    QList<int> dies = DiesPeriodes(periodes);
    dies.append(dia);
    TPeriodes nous;
    nous.Fusionar(&dies);
    periodes = std::move(nous);
}

void TQuaSel::AfegirPeriode(int fila, TDateTime inici, TDateTime fi) {
    const int primer = DiaDe(inici), darrer = DiaDe(fi);
    // Tested before the row is looked up, so a reversed run leaves no empty row behind.
    if (darrer < primer) return;
    auto it = posicio_.constFind(fila);
    if (it == posicio_.constEnd()) {
        it = posicio_.insert(fila, files_.size());
        files_.emplace_back(fila, TPeriodes());
    }
    // The held periods and the new one, by start, each joined to the one
    // before it when they touch.
    TPeriodes& periodes = files_[*it].second;
    std::vector<TPeriode> tots = periodes.periodes();
    tots.emplace_back(primer, darrer);
    std::sort(tots.begin(), tots.end(), [](const TPeriode& a, const TPeriode& b) { return a.inici < b.inici; });
    std::vector<TPeriode> units;
    for (const TPeriode& p : tots) {
        // The + 1 joins adjacent days: 3 to 5 and 6 to 8 become 3 to 8, while 3 to 5 and 7 to 8
        // stay apart.
        if (!units.empty() && p.inici <= units.back().fi + 1) {
            // The later end wins, since a period may lie inside the one before: 1 to 10 followed
            // by 2 to 4 stays 1 to 10.
            units.back().fi = std::max(units.back().fi, p.fi);
            continue;
        }
        units.push_back(p);
    }
    TPeriodes nous;
    for (const TPeriode& p : units) nous.AfegirCopia(p);
    periodes = std::move(nous);
}

void TQuaSel::Buidar() {
    files_.clear();
    posicio_.clear();
}

QList<int> TQuaSel::Agents() const {
    QList<int> ids;
    for (const auto& f : files_)
        if (f.first != 0) ids.append(f.first);
    return ids;
}

// The pointer leads into files_, so do not keep it across a call that adds a row, clears or copies
// into this selection.
const TPeriodes* TQuaSel::PeriodesAgent(int fila) const {
    const auto it = posicio_.constFind(fila);
    return it == posicio_.constEnd() ? nullptr : &files_[*it].second;
}

QList<int> TQuaSel::Dies() const {
    std::set<int> dies;
    for (const auto& f : files_)
        for (int d : DiesPeriodes(f.second)) dies.insert(d);
    return QList<int>(dies.begin(), dies.end());
}

bool TQuaSel::EsSeleccionat(int fila, TDateTime data) const {
    const TPeriodes* p = PeriodesAgent(fila);
    return p && DataEnPeriodes(*p, DataDe(data));
}

bool TQuaSel::EsCellaUnica() const {
    // The order of the tests matters: front() needs a row and at(0) a period.
    return files_.size() == 1 && files_.front().second.count() == 1 &&
           files_.front().second.at(0).NombreDies() == 1;
}

void TQuaSel::Copiar(const TQuaSel& altra) {
    // Without this, copying onto itself would clear the rows before reading them.
    if (&altra == this) return;
    Buidar();
    tipus_ = altra.tipus_;
    for (const auto& f : altra.files_) {
        TPeriodes p;
        p.AfegirLlista(f.second);
        posicio_.insert(f.first, files_.size());
        files_.emplace_back(f.first, std::move(p));
    }
}
