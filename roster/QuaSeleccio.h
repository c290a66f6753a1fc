#pragma once
// The selected cells of the roster grid: for each selected row (an agent, or
// a target of the other assignment kind) its selected days, held as merged
// periods, rows in the order they were first selected. The assignment frame
// creates assignments for exactly those rows and days, of the selection's
// target kind.

#include "common/DataHora.h"
#include "roster/Periodes.h"

#include <QHash>
#include <QList>
#include <utility>
#include <vector>

class TQuaSel {
public:
    // Target kind: 0 agents, 1 the second target kind.
    explicit TQuaSel(int tipus = 0) : tipus_(tipus) {}

    // Adds the date's day to the row's periods; touching periods merge.
    void AfegirDia(int fila, TDateTime data);
    // Adds a run of days (first to last, inclusive) to the row's periods at
    // once; touching and overlapping periods merge.
    void AfegirPeriode(int fila, TDateTime inici, TDateTime fi);
    void Buidar();
    int NumAgents() const { return int(files_.size()); }
    // Row ids in selection order; id 0 is skipped.
    QList<int> Agents() const;
    // The row's periods (owned by the selection), or nullptr.
    const TPeriodes* PeriodesAgent(int fila) const;
    // Every selected day of every row, once, ascending.
    QList<int> Dies() const;
    bool EsSeleccionat(int fila, TDateTime data) const;
    bool EsCellaUnica() const;
    void Copiar(const TQuaSel& altra);

    int Tipus() const { return tipus_; }

private:
    int tipus_;
    std::vector<std::pair<int, TPeriodes>> files_;
    QHash<int, size_t> posicio_;
};
