#pragma once
// The roster side of the program's shared state: the roster's record layer,
// the one roster model and its effective-staffing cache, reached through
// quadrant(). The program installs its own at start-up (after the record
// service of the context exists) and tests install theirs; until one is
// installed, quadrant() gives an empty built-in holder.
//
// The context (data/Context.h) keeps a non-owning pointer to the roster
// model, which follows the holder: set by Carregar, cleared when the holder
// lets go of the model. The holder must go before the context whose record
// service it uses.

#include "common/DataHora.h"

#include <memory>

class TContextMarc;
class TServeiRegistres;
class TGrups;
class TQuaEfectius;

class TContextQuadrant {
public:
    TContextQuadrant();
    ~TContextQuadrant();
    TContextQuadrant(const TContextQuadrant&) = delete;
    TContextQuadrant& operator=(const TContextQuadrant&) = delete;

    // Builds, in this order, the roster's record layer on the context's record
    // service and connection, the roster model (the context's language and
    // literal table, the reference day given) and the staffing cache on it;
    // a holder that had them lets the old ones go first. The context's roster
    // model pointer follows. Without a record service nothing is built and
    // the answer is false.
    bool Carregar(TContextMarc& context, TDateTime dataReferencia);
    // Replaces only the staffing cache by an empty one on the same model
    // (after a roster rebuild); nothing without a model.
    void RenovarEfectius();
    // Lets everything go (cache, model, record layer) and clears the
    // context's pointer when it still names this model.
    void Buidar();

    TServeiRegistres* Servei() const { return servei_.get(); }
    TGrups* Grups() const { return grups_.get(); }
    TQuaEfectius* Efectius() const { return efectius_.get(); }

private:
    TContextMarc* context_ = nullptr;
    // Declared so that the cache goes before the model, the model before the
    // record layer.
    std::unique_ptr<TServeiRegistres> servei_;
    std::unique_ptr<TGrups> grups_;
    std::unique_ptr<TQuaEfectius> efectius_;
};

// The installed holder.
TContextQuadrant& quadrant();
// Installs a holder (not owned; nullptr goes back to the built-in one) and
// returns the one installed before.
TContextQuadrant* instalarQuadrant(TContextQuadrant* holder);
