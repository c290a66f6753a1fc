#pragma once
// The master row ("reg") of an assignment, held as a handle on a shared row
// that does not change: equal rows (every column alike, date-times to the
// bit) are held once in the process, and the single assignments expanded
// from one multiple share its row. An assignment thus costs one pointer for
// its row, however many assignments carry the same one.
//
// It reads as an optional row: empty until a row is given; -> and * read.
// A change goes through Modificar, which first gives the handle a row of its
// own, so the other holders keep theirs. Handles may be copied and dropped
// from several threads.

#include "data/RegistreReg.h"

#include <cstddef>
#include <optional>

class TRegistreCompartit {
public:
    TRegistreCompartit() = default;
    TRegistreCompartit(std::nullopt_t) {}
    TRegistreCompartit(const TRegistreReg& fila);
    TRegistreCompartit(const std::optional<TRegistreReg>& fila);
    TRegistreCompartit(const TRegistreCompartit& altre);
    TRegistreCompartit(TRegistreCompartit&& altre) noexcept : fila_(altre.fila_) { altre.fila_ = nullptr; }
    TRegistreCompartit& operator=(const TRegistreCompartit& altre);
    TRegistreCompartit& operator=(TRegistreCompartit&& altre) noexcept;
    ~TRegistreCompartit() { alliberar(fila_); }

    bool has_value() const { return fila_ != nullptr; }
    explicit operator bool() const { return fila_ != nullptr; }
    // Only while it holds a row.
    const TRegistreReg* operator->() const;
    const TRegistreReg& operator*() const { return *operator->(); }
    // The row; std::bad_optional_access when empty.
    const TRegistreReg& value() const;
    void reset();
    // The row to change, this handle's own (the defaults when it was empty).
    TRegistreReg& Modificar();
    // Both hold the very same row.
    bool Comparteix(const TRegistreCompartit& altre) const { return fila_ && fila_ == altre.fila_; }
    // How many different rows the process holds shared.
    static std::size_t FilesComunes();

private:
    struct Fila;
    static Fila* comuna(const TRegistreReg& fila);
    static void alliberar(Fila* f);

    Fila* fila_ = nullptr;
};
