/*
 * Each agent node copies its figures from the EFE summary as it is attached, so the constructor
 * sets the days and keys before adding nodes.
 */
#include "views/ArbreResum.h"

#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"

void TNodeResum::Enganxar() {
    dades.nivell = Nivell();
    auto* arbre = static_cast<TArbreResum*>(Arbre());
    TQuaEfectius* efe = arbre->Objectes().EFE;
    const TQuaEfeResum* r = efe ? efe->Resum(dades.agent, arbre->Dies()) : nullptr;
    const QList<TClauResum>& claus = arbre->Claus();
    // Sized before the null check, so an agent without a summary still has one empty figure per
    // key.
    dades.xifres.assign(size_t(claus.size()), {});
    if (!r) return;
    for (qsizetype i = 1; i < claus.size(); ++i)
        if (const TQuaEfeResDet* d = r->Detall(claus[i].tipus, claus[i].id))
            dades.xifres[size_t(i)] = {true, d->compte, d->minuts};
}

TArbreResum::TArbreResum(const TObjectesArbre& objectes, const QList<TClauResum>& claus)
    : objectes_(objectes), claus_(claus) {
    if (objectes_.DAT) dies_ = objectes_.DAT->Dies();
    if (!objectes_.OPC || !objectes_.DAT) return;
    for (int agent : objectes_.OPC->AgentsVisibles(*objectes_.DAT)) Arrel()->Afegir(std::make_unique<TNodeResum>(agent));
}
