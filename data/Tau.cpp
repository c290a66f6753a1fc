/*
 * Two in-memory lookups. Table descriptors are owned through unique_ptr, so the pointers held in
 * the name index stay good while the vector grows; module entries are sorted as they go in, which
 * lets a plain scan find the first table by name.
 */
#include "data/Tau.h"

#include <algorithm>

void TTaules::Afegir(const TTau& tau) {
    files_.push_back(std::make_unique<TTau>(tau));
    const QString clau = tau.TauNom.toLower();
    // A later descriptor of the same name is still stored and counted, and DescriptorPerId can
    // return it.
    if (!perNom_.contains(clau)) perNom_.insert(clau, files_.back().get());
}

const TTau* TTaules::DescriptorPerId(int id) const {
    for (const auto& t : files_)
        if (t->TauId == id) return t.get();
    return nullptr;
}

void TTaulesModul::Afegir(const QString& taula, int modul) {
    const auto abans = [](const QPair<QString, int>& e, const QString& nom) {
        return e.first.compare(nom, Qt::CaseInsensitive) <= 0;
    };
    // After the entries of the same name: the earlier one stays first.
    auto pos = std::partition_point(entrades_.begin(), entrades_.end(),
                                    [&](const QPair<QString, int>& e) { return abans(e, taula); });
    entrades_.insert(pos, {taula, modul});
}

QString TTaulesModul::TaulaModul(int modul) const {
    for (const auto& [taula, m] : entrades_)
        if (m == modul) return taula;
    return QString();
}
