#include "data/MemoriaMetadades.h"

#include <algorithm>

void TLlistaNoms::ordenar() {
    std::stable_sort(entrades_.begin(), entrades_.end(), [](const Entrada& a, const Entrada& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
}

int TLlistaNoms::index(const QString& text) const {
    for (int i = 0; i < entrades_.size(); ++i)
        if (entrades_[i].text.compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TLlistaNoms::valor(const QString& text, int valorSiNo) const {
    const int i = index(text);
    return i < 0 ? valorSiNo : entrades_[i].valor;
}

const TElementsLlista* TMemoriaMetadades::ElementsLlista(int llista) const {
    for (const TElementsLlista& e : elementsLlistes)
        if (e.llista == llista) return &e;
    return nullptr;
}
