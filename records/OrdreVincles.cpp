/*
 * Orders owned links by XnoOrd, and plain pointers by address.
 */
#include "records/OrdreVincles.h"

#include "data/VinclesRelacio.h"

#include <algorithm>
#include <functional>

int CompararOrdreVincles(const DefVincle* a, const DefVincle* b) {
    if (!a || !b) return 0;
    return a->XnoOrd < b->XnoOrd ? -1 : (a->XnoOrd > b->XnoOrd ? 1 : 0);
}

void OrdenarLlista(std::vector<std::unique_ptr<DefVincle>>& vincles) {
    if (vincles.size() < 2) return;
    // Stable, so links with equal XnoOrd keep their relative order.
    std::stable_sort(vincles.begin(), vincles.end(), [](const auto& a, const auto& b) {
        return CompararOrdreVincles(a.get(), b.get()) < 0;
    });
}

int CompararIdentitat(const void* a, const void* b) {
    // std::less totally orders even unrelated pointers, where a bare < is unspecified.
    const std::less<const void*> menor;
    return menor(a, b) ? -1 : (menor(b, a) ? 1 : 0);
}
