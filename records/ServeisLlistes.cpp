/*
 * Holds the single pointer to the installed list services without owning it: replacing it deletes
 * nothing.
 */
#include "records/ServeisLlistes.h"

namespace {
TServeisLlistes* instal_lats = nullptr;
}

TServeisLlistes::~TServeisLlistes() = default;

TServeisLlistes* serveisLlistes() { return instal_lats; }

TServeisLlistes* posarServeisLlistes(TServeisLlistes* serveis) {
    TServeisLlistes* abans = instal_lats;
    instal_lats = serveis;
    return abans;
}
