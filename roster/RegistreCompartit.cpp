/*
 * Lets holders of equal registry rows share one stored row. Building a holder from a row goes
 * through comuna, which finds an equal row in a process-wide pool or adds it; an atomic count
 * tracks the holders, and alliberar takes the row out of the pool and deletes it when the last one
 * leaves. The pool is touched only under its mutex, while copying a holder just raises the count.
 * Modificar gives a holder a private row outside the pool, so the shared rows keep their content.
 */
#include "roster/RegistreCompartit.h"

#include <QHash>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// Every column takes part in the hash and the comparison below: a new column
// of TRegistreReg must join both, or rows that differ in it would be merged.
// The row is counted by how many values brace it.
struct QualsevolValor {
    // Converts to whatever type a column has. It needs no body because it is used only in checks
    // at compile time.
    template <class T>
    operator T() const;
};
template <class T, class... V>
constexpr bool ambValors = requires { T{V{}...}; };
template <std::size_t... I>
constexpr bool columnes(std::index_sequence<I...>) {
    return ambValors<TRegistreReg, decltype(void(I), QualsevolValor())...>;
}
// Accepting 22 values but not 23 means exactly 22 columns: the 15 integers and 5 texts listed
// below plus the 2 dates.
static_assert(columnes(std::make_index_sequence<22>()) && !columnes(std::make_index_sequence<23>()),
              "a column of TRegistreReg is missing from the hash and comparison of shared rows");

}  // namespace

// The count starts at 1 for the holder that creates the row. The hash is kept so that alliberar
// can find the pool entry without computing it again.
struct TRegistreCompartit::Fila {
    explicit Fila(const TRegistreReg& f, std::size_t h, bool c) : fila(f), hash(h), comuna(c) {}
    TRegistreReg fila;
    std::atomic<int> referencies{1};
    const std::size_t hash;
    const bool comuna;  // in the pool of equal rows
};

namespace {

template <class F>
void perEnters(F&& f) {
    for (int TRegistreReg::*c :
         {&TRegistreReg::RegId, &TRegistreReg::RegStr, &TRegistreReg::RegTip, &TRegistreReg::RegNum,
          &TRegistreReg::RegBase, &TRegistreReg::RegPare, &TRegistreReg::RegFill, &TRegistreReg::RegDarrer,
          &TRegistreReg::RegGran, &TRegistreReg::RegPetit, &TRegistreReg::RegAnt, &TRegistreReg::RegPos,
          &TRegistreReg::RegUlt, &TRegistreReg::RegUMo, &TRegistreReg::RegTan})
        f(c);
}

template <class F>
void perTextos(F&& f) {
    for (QString TRegistreReg::*c : {&TRegistreReg::RegEst, &TRegistreReg::RegNom, &TRegistreReg::RegBlo,
                                     &TRegistreReg::RegPrf, &TRegistreReg::RegSuf})
        f(c);
}

// Dates are hashed and compared by their bits, so the two always agree: 0.0 and -0.0 count as
// different, and a NaN equals itself.
quint64 bits(TDateTime x) {
    quint64 b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

std::size_t hashFila(const TRegistreReg& r) {
    std::size_t h = qHash(bits(r.RegCre), qHash(bits(r.RegMod)));
    perEnters([&](int TRegistreReg::*c) { h = qHash(r.*c, h); });
    perTextos([&](QString TRegistreReg::*c) { h = qHash(r.*c, h); });
    return h;
}

bool iguals(const TRegistreReg& a, const TRegistreReg& b) {
    bool r = bits(a.RegCre) == bits(b.RegCre) && bits(a.RegMod) == bits(b.RegMod);
    perEnters([&](int TRegistreReg::*c) { r = r && a.*c == b.*c; });
    perTextos([&](QString TRegistreReg::*c) { r = r && a.*c == b.*c; });
    return r;
}

struct Comunes {
    std::mutex mutex;
    // A multimap, because different rows can have the same hash, and a row being dropped can
    // briefly sit beside its equal replacement.
    std::unordered_multimap<std::size_t, void*> files;
};

Comunes& comunes() {
    static Comunes c;
    return c;
}

}  // namespace

// The returned row already counts the caller as a holder, so the constructors do not raise the
// count again.
TRegistreCompartit::Fila* TRegistreCompartit::comuna(const TRegistreReg& fila) {
    const std::size_t h = hashFila(fila);
    Comunes& c = comunes();
    const std::lock_guard<std::mutex> bloqueig(c.mutex);
    auto [it, fi] = c.files.equal_range(h);
    for (; it != fi; ++it) {
        Fila* f = static_cast<Fila*>(it->second);
        if (!iguals(f->fila, fila)) continue;
        // A row whose last holder is dropping it is not taken again.
        int n = f->referencies.load();
        // The count is raised only while above 0; a failed exchange reloads n and tries again. At
        // 0 another thread is about to delete the row, so the search goes on and may end in a new
        // one.
        while (n > 0 && !f->referencies.compare_exchange_weak(n, n + 1)) {
        }
        if (n > 0) return f;
    }
    Fila* f = new Fila(fila, h, true);
    c.files.emplace(h, f);
    return f;
}

void TRegistreCompartit::alliberar(Fila* f) {
    // fetch_sub returns the earlier value, so only the holder that saw 1 goes on to delete.
    if (!f || f->referencies.fetch_sub(1) != 1) return;
    if (f->comuna) {
        Comunes& c = comunes();
        const std::lock_guard<std::mutex> bloqueig(c.mutex);
        for (auto [it, fi] = c.files.equal_range(f->hash); it != fi; ++it)
            if (it->second == f) {
                c.files.erase(it);
                break;
            }
    }
    delete f;
}

TRegistreCompartit::TRegistreCompartit(const TRegistreReg& fila) : fila_(comuna(fila)) {}

TRegistreCompartit::TRegistreCompartit(const std::optional<TRegistreReg>& fila)
    : fila_(fila ? comuna(*fila) : nullptr) {}

TRegistreCompartit::TRegistreCompartit(const TRegistreCompartit& altre) : fila_(altre.fila_) {
    if (fila_) fila_->referencies.fetch_add(1);
}

TRegistreCompartit& TRegistreCompartit::operator=(const TRegistreCompartit& altre) {
    // Raised before the release, so assigning a holder to itself cannot delete the row in between.
    if (altre.fila_) altre.fila_->referencies.fetch_add(1);
    alliberar(fila_);
    fila_ = altre.fila_;
    return *this;
}

TRegistreCompartit& TRegistreCompartit::operator=(TRegistreCompartit&& altre) noexcept {
    if (this != &altre) {
        alliberar(fila_);
        fila_ = altre.fila_;
        // The count does not change: the reference passes over and the source is left empty.
        altre.fila_ = nullptr;
    }
    return *this;
}

// Requires a held row; value() is the form that checks and throws.
const TRegistreReg* TRegistreCompartit::operator->() const { return &fila_->fila; }

const TRegistreReg& TRegistreCompartit::value() const {
    if (!fila_) throw std::bad_optional_access();
    return fila_->fila;
}

void TRegistreCompartit::reset() {
    alliberar(fila_);
    fila_ = nullptr;
}

TRegistreReg& TRegistreCompartit::Modificar() {
    // A pooled row is copied even with a single holder, since changing it in place would no longer
    // match its hash. A private row is copied only when shared.
    if (!fila_ || fila_->comuna || fila_->referencies.load() != 1) {
        Fila* propia = new Fila(fila_ ? fila_->fila : TRegistreReg(), 0, false);
        // Released after the copy, because this may delete the row it was copied from.
        alliberar(fila_);
        fila_ = propia;
    }
    return const_cast<TRegistreReg&>(fila_->fila);
}

std::size_t TRegistreCompartit::FilesComunes() {
    Comunes& c = comunes();
    const std::lock_guard<std::mutex> bloqueig(c.mutex);
    return c.files.size();
}
