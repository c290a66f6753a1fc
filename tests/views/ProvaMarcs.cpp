/*
 * Prepares the roster objects a frame test works on, over the connection and metadata of the
 * controls' fixture. The record services come first, then the roster holder, then a period and
 * options on its model. TearDown releases them starting from the options.
 */
#include "ProvaMarcs.h"

#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"

// Defined here because the header only forward declares types that the unique_ptr members must
// delete.
ProvaMarcs::ProvaMarcs() = default;
ProvaMarcs::~ProvaMarcs() = default;

void ProvaMarcs::SetUp() {
    ProvaControls::SetUp();
    // A skip or fatal failure in the base returns only from the base's own SetUp.
    if (IsSkipped() || HasFatalFailure()) return;
    marc_.posarUi(&ui_);
    TObjectesDetReg objectes;
    objectes.META = marc_.taulaMeta.get();
    objectes.TAU = marc_.memoria ? &marc_.memoria->taules : nullptr;
    objectes.TAUMOD = marc_.memoria ? &marc_.memoria->taulesModuls : nullptr;
    objectes.MOD = marc_.estructModuls.get();
    marc_.detReg = std::make_unique<TDetReg>(3, marc_.connexio.get(), objectes);
    marc_.llistaReg = std::make_unique<TLlistaReg>(marc_.connexio.get());
    ASSERT_TRUE(quadrant_.Carregar(marc_, DataHoraLocal()));
    novesOpcions();
}

void ProvaMarcs::TearDown() {
    opcions_.reset();
    periode_.reset();
    quadrant_.Buidar();
    marc_.posarUi(nullptr);
    marc_.llistaReg.reset();
    marc_.detReg.reset();
    ProvaControls::TearDown();
}

void ProvaMarcs::novesOpcions(const QStringList* periode, const QStringList* opcions) {
    // The old options point to the period replaced next, so they go first.
    opcions_.reset();
    periode_ = std::make_unique<TQuaOpcDat>(model().Servei(), periode, model().Calendaris(), DataHoraLocal());
    opcions_ = std::make_unique<TQuaOpcions>(periode_.get(), opcions, &model());
}

// Only the text before the first '|' of the first row counts: "12|M" gives 12, and no row gives
// -1.
int ProvaMarcs::enter(const QString& sql) {
    const QStringList r = files(sql);
    return r.isEmpty() ? -1 : r.first().section('|', 0, 0).toInt();
}

int ProvaMarcs::agent(const QString& codi) { return enter("SELECT AgeId FROM detage WHERE AgeCod='" + codi + "'"); }
int ProvaMarcs::torn(const QString& alt) { return enter("SELECT TorId FROM dettor WHERE TorAlt='" + alt + "'"); }
int ProvaMarcs::calendari(const QString& nom) { return enter("SELECT CalId FROM detcal WHERE CalNom='" + nom + "'"); }
