/*
 * Keeps two tallies of the same agent-days for each date: entries split by category, shift, group
 * and position, and lines per category and shift only. Comptar adds to both, so their sums agree;
 * Comptador reads the entries and Comptador2 the lines, and both give 0 for a date never added.
 */
#include "roster/QuaDisponibilitat.h"

#include <algorithm>

TLiniaDis& TQuaDisDatTip::Linia(int tipusId, int id) {
    for (TLiniaDis& l : linies_)
        if (l.tipusId == tipusId && l.id == id) return l;
    // Adding a line may move the others, so a returned reference holds only until the next line is
    // added.
    return linies_.emplace_back(TLiniaDis{tipusId, id, 0, 0});
}

const TQuaDisDatTip* TQuaDisDat::Categoria(int categoria) const {
    const auto it = categories_.constFind(categoria);
    return it == categories_.constEnd() ? nullptr : &*it;
}

void TQuaDisDat::Comptar(int categoria, int torn, int grup, int carrec, int vegades) {
    // Whatever id the caller passes for no shift, such counts share one entry per group and
    // position.
    if (categoria == 3) torn = 0;
    auto e = std::find_if(entrades_.begin(), entrades_.end(), [&](const TEntradaDis& x) {
        return x.categoria == categoria && x.torn == torn && x.grup == grup && x.carrec == carrec;
    });
    if (e == entrades_.end()) e = entrades_.insert(e, TEntradaDis{categoria, torn, grup, carrec, 0});
    e->compte += vegades;
    auto c = categories_.find(categoria);
    if (c == categories_.end()) c = categories_.insert(categoria, TQuaDisDatTip(categoria));
    (categoria == 3 ? c->Linia(0, 0) : c->Linia(1, torn)).compte += vegades;
}

TQuaDisDat* TQuaDis::AfegirData(int dia) {
    if (TQuaDisDat* d = Data(dia)) return d;
    // Each date has its own allocation, so the pointers in perDia_ stay valid as dates_ grows.
    dates_.push_back(std::make_unique<TQuaDisDat>(dia));
    perDia_.insert(dia, dates_.back().get());
    return dates_.back().get();
}

int TQuaDis::Comptador(int dia, int categoria, int torn, int grup, int carrec) const {
    const TQuaDisDat* d = Data(dia);
    if (!d) return 0;
    const auto casa = [](int arg, int valor) { return arg == 0 || arg == valor; };
    int suma = 0;
    for (const TEntradaDis& e : d->Entrades())
        if (casa(categoria, e.categoria) && casa(torn, e.torn) && casa(grup, e.grup) && casa(carrec, e.carrec))
            suma += e.compte;
    return suma;
}

// Unlike in Comptador, category 0 is no wildcard here. With shift 7 counted 3 times and shift 9
// twice in category 2, kind and id 0, 0 give 5, and 1, 7 give 3.
int TQuaDis::Comptador2(int dia, int categoria, int tipusId, int id, bool minuts) const {
    const TQuaDisDat* d = Data(dia);
    const TQuaDisDatTip* c = d ? d->Categoria(categoria) : nullptr;
    if (!c) return 0;
    int suma = 0;
    for (const TLiniaDis& l : c->Linies())
        if ((tipusId == 0 && id == 0) || (l.tipusId == tipusId && l.id == id)) suma += minuts ? l.minuts : l.compte;
    return suma;
}
