/*
 * Builds the totals tree in two stages. The constructor first settles the columns, the surviving
 * shifts and the row kinds, then adds one top-level node per kind. Each node, on being attached,
 * works out its own shift from its level and position and adds the child rows for the next column,
 * so those lists must be complete before the first node is added.
 */
#include "views/ArbreTotals.h"

#include "data/Literals.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaDisponibilitat.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Torn.h"

#include <QSet>

QString TextTipusTotal(int tipus) {
    switch (tipus) {
    case 1:
        return TextLiteral(29817);
    case 2:
        return TextLiteral(29818);
    case 3:
        return TextLiteral(71019);
    default:
        return QString();
    }
}

QString TextFilaTorn(int entrada, const TDadesTotals& d, const TModelQuadrant* model) {
    if (entrada != TQuaOpcions::TotalSegon) return QString();
    if (d.torn == SenseTorn) return TextLiteral(70530);
    if (d.subtipus == 1 && model && model->Torns()) return model->Torns()->Abreviatura(d.torn);
    return QString();
}

void TNodeTotals::Enganxar() {
    auto* arbre = static_cast<TArbreTotals*>(Arbre());
    const auto* pare = dynamic_cast<const TNodeTotals*>(Pare());
    // Values pass down from the parent first; a shift column further on replaces tornCompte with
    // the row's own shift.
    if (pare) {
        if (dades.tipus == 0) dades.tipus = pare->dades.tipus;
        dades.tornCompte = pare->dades.tornCompte;
        dades.clau1 = pare->dades.clau1;
        dades.clau2 = pare->dades.clau2;
    }
    dades.nivell = Nivell();
    const QList<int>& columnes = arbre->Columnes();
    const int n = Nivell();
    if (n < 0 || n >= columnes.size()) return;
    if (columnes[n] == TQuaOpcions::TotalSegon) {
        const TLlistaTorns* torns = arbre->Objectes().QUA ? arbre->Objectes().QUA->Torns() : nullptr;
        if (dades.tipus == 1) {
            dades.subtipus = 1;
            // The row's position is its index into the surviving shifts; a position past the end
            // becomes the no-shift value.
            dades.torn = Index() < arbre->TornsTotal().size() ? arbre->TornsTotal()[Index()].second : SenseTorn;
        } else if (dades.tipus == 2) {
            dades.subtipus = 1;
            // Kind 2 has two rows: positions 0 and 1 look up identifiers 1 and 2. A failed lookup
            // leaves shift 0.
            const TTorn* t = torns && Index() < 2 ? torns->TornPerIdf(Index() + 1, 0) : nullptr;
            dades.torn = t ? t->TorId : 0;
        } else {
            dades.subtipus = 0;
            dades.torn = 0;
        }
        dades.tornCompte = dades.torn;
    }
    // With columns {TotalPrimer, TotalSegon} and three surviving shifts, a kind 1 row adds three
    // children, kind 2 adds two and kind 3 none.
    if (n + 1 < columnes.size() && columnes[n + 1] == TQuaOpcions::TotalSegon) {
        const int fills = dades.tipus == 1 ? int(arbre->TornsTotal().size()) : dades.tipus == 2 ? 2 : 0;
        for (int i = 0; i < fills; ++i) Afegir(std::make_unique<TNodeTotals>());
    }
}

TArbreTotals::TArbreTotals(const TObjectesArbre& o) : objectes_(o) {
    TQuaOpcions* opc = objectes_.OPC;
    const TLlistaTorns* torns = objectes_.QUA ? objectes_.QUA->Torns() : nullptr;
    columnes_ = opc ? opc->ColumnesTotals() : QList<int>{TQuaOpcions::TotalPrimer, TQuaOpcions::TotalSegon};
    if (columnes_.isEmpty()) columnes_ = {TQuaOpcions::TotalPrimer};
    if (torns) tornsTotal_ = torns->TornsDeClasse(3);
    copia_ = tornsTotal_;
    if (objectes_.DAT && opc && !opc->TornsBuits()) {
        // The shifts worked by the shown agents over the period, as the
        // availability counters filled from the cache hold them.
        QSet<int> treballats;
        // Without DIS the set stays empty and the removal below drops every shift.
        if (objectes_.DIS)
            for (int d : objectes_.DAT->Dies())
                if (const TQuaDisDat* dat = objectes_.DIS->Data(d))
                    for (const TEntradaDis& e : dat->Entrades()) treballats.insert(e.torn);
        copia_.removeIf([&](const QPair<QString, int>& t) { return !treballats.contains(t.second); });
    }
    if (opc && opc->FiltreTorns()) {
        const QList<int>& filtre = opc->Filtre(QChar('T'));
        const QSet<int> f(filtre.begin(), filtre.end());
        copia_.removeIf([&](const QPair<QString, int>& t) { return !f.contains(t.second); });
        // Kind 1 is listed only if some shift survived both removals; kinds 2 and 3 depend on the
        // filter alone.
        if (!copia_.isEmpty()) tipus_ << 1;
        bool especial = false;
        if (torns)
            for (int id : torns->TornsEspecials()) especial = especial || f.contains(id);
        if (especial) tipus_ << 2;
        if (f.contains(SenseTorn)) tipus_ << 3;
    } else {
        tipus_ = {1, 2, 3};
    }
    for (int t : tipus_) Arrel()->Afegir(std::make_unique<TNodeTotals>(t));
}
