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

const TTau* TMemoriaMetadades::Tau(const QString& taula) const {
    const auto it = tauPerNom_.constFind(taula.toLower());
    return it == tauPerNom_.cend() ? nullptr : &taules[size_t(*it)];
}

const TTau* TMemoriaMetadades::TauPerId(int id) const {
    for (const TTau& t : taules)
        if (t.TauId == id) return &t;
    return nullptr;
}

const TElementsLlista* TMemoriaMetadades::ElementsLlista(int llista) const {
    for (const TElementsLlista& e : elementsLlistes)
        if (e.llista == llista) return &e;
    return nullptr;
}

void TMemoriaMetadades::afegirTau(const TTau& tau) {
    const QString clau = tau.TauNom.toLower();
    if (!tauPerNom_.contains(clau)) tauPerNom_.insert(clau, int(taules.size()));
    taules.push_back(tau);
}
