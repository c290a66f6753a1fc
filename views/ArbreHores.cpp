/*
 * Builds one top-level node per given agent, in list order.
 */
#include "views/ArbreHores.h"

TArbreHores::TArbreHores(const TObjectesArbre& objectes, const QList<int>& agents) : objectes_(objectes) {
    for (int a : agents) Arrel()->Afegir(std::make_unique<TNodeHores>(a));
}
