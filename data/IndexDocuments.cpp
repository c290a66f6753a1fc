#include "data/IndexDocuments.h"

#include "data/MemoriaMetadades.h"

int TIndexDocuments::NumeroDocument(const QString& document) {
    qint64 n = 0;
    bool digit = false;
    for (const QChar c : document) {
        if (c < u'0' || c > u'9') continue;
        digit = true;
        n = n * 10 + (c.unicode() - u'0');
        if (n > 0x7FFFFFFF) return -1;
    }
    return digit ? int(n) : -1;
}

void TIndexDocuments::construir(const TLlistaNoms& llista) const {
    persones_.clear();
    persones_.reserve(llista.count());
    for (const TLlistaNoms::Entrada& e : llista.entrades()) {
        const int n = NumeroDocument(e.text);
        if (n >= 0) persones_[n].append(e.valor);
    }
    llista_ = &llista;
    revisio_ = llista.revisio();
    construit_ = true;
}

const QList<int>& TIndexDocuments::Persones(const TLlistaNoms& llista, int numero) const {
    static const QList<int> cap;
    if (!construit_ || llista_ != &llista || revisio_ != llista.revisio()) construir(llista);
    const auto i = persones_.constFind(numero);
    return i == persones_.cend() ? cap : *i;
}
