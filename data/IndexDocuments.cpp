/*
 * Keeps two maps in step, number to persons and person to numbers, so that removing a person
 * visits just the numbers filed for that person.
 */
#include "data/IndexDocuments.h"

int TIndexDocuments::NumeroDocument(const QString& document) {
    qint64 n = 0;
    bool digit = false;
    for (const QChar c : document) {
        if (c < u'0' || c > u'9') continue;
        digit = true;
        n = n * 10 + (c.unicode() - u'0');
        // Tested after each digit, so the 64-bit product cannot overflow. "12.345-X" gives 12345.
        if (n > 0x7FFFFFFF) return -1;
    }
    return digit ? int(n) : -1;
}

void TIndexDocuments::Afegir(const QString& document, int persona) {
    const int n = NumeroDocument(document);
    if (n < 0) return;
    persones_[n].append(persona);
    numeros_[persona].append(n);
}

void TIndexDocuments::Treure(int persona) {
    const auto i = numeros_.constFind(persona);
    if (i == numeros_.cend()) return;
    for (int n : *i) {
        auto p = persones_.find(n);
        // A person filed twice under one number lost both entries on the first pass, so the second
        // may find the number gone.
        if (p == persones_.end()) continue;
        p->removeAll(persona);
        if (p->isEmpty()) persones_.erase(p);
    }
    numeros_.erase(i);
}

void TIndexDocuments::Buidar() {
    persones_.clear();
    numeros_.clear();
}

const QList<int>& TIndexDocuments::Persones(int numero) const {
    static const QList<int> cap;
    const auto i = persones_.constFind(numero);
    return i == persones_.cend() ? cap : *i;
}
