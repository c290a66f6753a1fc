#pragma once
// The shifts view's node tree: one row per shift of the staffing cache's
// agents-per-shift lists (in shift order), then the no-shift row; under each
// shift as many rows as the most agents working it on one day.

#include "views/EntornVistes.h"
#include "views/ModelVista.h"

class TQuaEfeTorn;

struct TDadesTorns {
    int torn = 0;
    int nivell = 0;
    const TQuaEfeTorn* entrada = nullptr;
};

class TNodeTorns : public TNodeVista {
public:
    explicit TNodeTorns(int torn = 0) { dades.torn = torn; }
    TDadesTorns dades;

protected:
    void Enganxar() override;
};

class TArbreTorns : public TArbreVista {
public:
    // "QUA", "EFE", "OPC", "DAT".
    explicit TArbreTorns(const TObjectesArbre& objectes);
    const TObjectesArbre& Objectes() const { return objectes_; }

private:
    TObjectesArbre objectes_;
};
