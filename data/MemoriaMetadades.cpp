/*
 * Keeps texts with their integers in a list and finds them through a hash from case-folded text to
 * first position. Changes that move entries must rebuild that hash, while appending only extends
 * it; the optional number index follows additions and removals.
 */
#include "data/MemoriaMetadades.h"

#include <algorithm>

void TLlistaNoms::afegir(const QString& text, int valor) {
    const QString clau = text.toCaseFolded();
    if (!posicions_.contains(clau)) posicions_.insert(clau, int(entrades_.size()));  // the first one counts
    entrades_.append({text, valor});
    if (numeros_) numeros_->Afegir(text, valor);
}

void TLlistaNoms::IndexarNumeros() {
    numeros_.emplace();
    for (const Entrada& e : entrades_) numeros_->Afegir(e.text, e.valor);
}

void TLlistaNoms::ordenar() {
    // Stability keeps equal texts in the order they were added, so the first one still counts.
    std::stable_sort(entrades_.begin(), entrades_.end(), [](const Entrada& a, const Entrada& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    reindexar();
}

void TLlistaNoms::treureValor(int valor) {
    // Positions after a removed entry move: the index is built again.
    if (entrades_.removeIf([valor](const Entrada& e) { return e.valor == valor; }) > 0) {
        reindexar();
        if (numeros_) numeros_->Treure(valor);
    }
}

void TLlistaNoms::reindexar() {
    posicions_.clear();
    // Runs backwards because insert replaces: with Anna at 0 and ANNA at 1, position 0 is written
    // last and stays.
    for (int i = int(entrades_.size()) - 1; i >= 0; --i) posicions_.insert(entrades_[i].text.toCaseFolded(), i);
}

int TLlistaNoms::index(const QString& text) const { return posicions_.value(text.toCaseFolded(), -1); }

int TLlistaNoms::valor(const QString& text, int valorSiNo) const {
    const int i = index(text);
    return i < 0 ? valorSiNo : entrades_[i].valor;
}

const TElementsLlista* TMemoriaMetadades::ElementsLlista(int llista) const {
    for (const TElementsLlista& e : elementsLlistes)
        if (e.llista == llista) return &e;
    return nullptr;
}
