/*
 * Builds two levels: a row per shift, which on being attached adds its own child rows.
 */
#include "views/ArbreTorns.h"

#include "roster/QuaEfectius.h"
#include "roster/Torn.h"

void TNodeTorns::Enganxar() {
    dades.nivell = Nivell();
    const auto* pare = dynamic_cast<const TNodeTorns*>(Pare());
    // A child is made with shift 0 and copies its parent's values, so the parent must set entrada
    // before adding children.
    if (dades.torn == 0 && pare) {
        dades.torn = pare->dades.torn;
        dades.entrada = pare->dades.entrada;
    }
    // Only level 0 goes on to add children, which ends the recursion.
    if (Nivell() != 0) return;
    const TQuaEfectius* efe = static_cast<TArbreTorns*>(Arbre())->Objectes().EFE;
    dades.entrada = efe ? efe->LlistesTorns().Torn(dades.torn) : nullptr;
    if (!dades.entrada) return;
    const int n = dades.entrada->MaxAgentsDia();
    for (int i = 0; i < n; ++i) Afegir(std::make_unique<TNodeTorns>());
}

TArbreTorns::TArbreTorns(const TObjectesArbre& objectes) : objectes_(objectes) {
    if (objectes_.EFE) {
        const TQuaEfeLisTor& llista = objectes_.EFE->LlistesTorns();
        for (int i = 0; i < llista.count(); ++i) {
            const int id = llista.at(i)->Torn();
            // Ids of 0 or below are skipped; the SenseTorn row is added once, after the loop.
            if (id > 0) Arrel()->Afegir(std::make_unique<TNodeTorns>(id));
        }
    }
    Arrel()->Afegir(std::make_unique<TNodeTorns>(SenseTorn));
}
