#pragma once
// The context a record card needs, on a benchmark's database: the
// connection, the settings, every metadata cache, the record service (its
// first argument given) and the record cache; false when the caches could
// not be loaded.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "support/BaseProva.h"

#include <memory>

namespace banc {

inline bool PrepararMarcFitxes(TContextMarc& marc, const testdb::BaseProva& base, int detReg = 3) {
    marc.connexio = base.connect();
    marc.numeroSessio = 1;
    marc.taulaCfg = std::make_unique<TTaulaCfg>(marc.connexio.get());
    {
        TMemoriaTaules carregador(marc);
        carregador.start();
        if (!carregador.Esperar()) return false;
    }
    TObjectesDetReg objectes;
    objectes.META = marc.taulaMeta.get();
    objectes.TAU = marc.memoria ? &marc.memoria->taules : nullptr;
    objectes.TAUMOD = marc.memoria ? &marc.memoria->taulesModuls : nullptr;
    objectes.MOD = marc.estructModuls.get();
    marc.detReg = std::make_unique<TDetReg>(detReg, marc.connexio.get(), objectes);
    marc.llistaReg = std::make_unique<TLlistaReg>(marc.connexio.get());
    return true;
}

}  // namespace banc
