/*
 * Builds and lets go of the roster's record layer, model and staffing cache as one set, and
 * decides which holder quadrant() gives. Carregar empties the holder before it looks for a record
 * service, so a refused load also loses the earlier set.
 */
#include "roster/ContextQuadrant.h"

#include "data/Context.h"
#include "roster/Grups.h"
#include "roster/QuaEfectius.h"
#include "roster/ServeiRegistres.h"

namespace {
TContextQuadrant* instalat = nullptr;
}  // namespace

TContextQuadrant::TContextQuadrant() = default;

TContextQuadrant::~TContextQuadrant() { Buidar(); }

bool TContextQuadrant::Carregar(TContextMarc& context, TDateTime dataReferencia) {
    Buidar();
    if (!context.detReg) return false;
    context_ = &context;
    servei_ = std::make_unique<TServeiRegistres>(context.detReg.get(), context.connexio.get());
    grups_ = std::make_unique<TGrups>(context.idioma, QString(), dataReferencia, context.literals.get(),
                                      servei_.get());
    efectius_ = std::make_unique<TQuaEfectius>(grups_.get());
    context.grups = grups_.get();
    return true;
}

void TContextQuadrant::RenovarEfectius() {
    if (!grups_) return;
    efectius_.reset();
    efectius_ = std::make_unique<TQuaEfectius>(grups_.get());
}

void TContextQuadrant::Buidar() {
    // Has to come before the resets, while grups_ still names the model to compare; a context that
    // already points to another model keeps it.
    if (context_ && context_->grups == grups_.get()) context_->grups = nullptr;
    efectius_.reset();
    grups_.reset();
    servei_.reset();
    context_ = nullptr;
}

TContextQuadrant& quadrant() {
    static TContextQuadrant propi;
    return instalat ? *instalat : propi;
}

// A nullptr answer means the built-in holder was in force, and passing it back restores that.
TContextQuadrant* instalarQuadrant(TContextQuadrant* holder) {
    TContextQuadrant* abans = instalat;
    instalat = holder;
    return abans;
}
