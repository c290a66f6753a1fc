/*
 * Keeps a start reading per clock object and a non-owning pointer that ExecutarPrograma clears
 * before its local instance dies.
 */
#include "app/AccionsComuns.h"

#include "common/Rellotge.h"

namespace {
TAccionsComuns* instal = nullptr;
}

TAccionsComuns::TAccionsComuns() : inici_(MilisegonsTranscorreguts()) {}

qint64 TAccionsComuns::Milisegons() const { return MilisegonsTranscorreguts() - inici_; }

TAccionsComuns* AccionsComuns() { return instal; }
void InstalarAccionsComuns(TAccionsComuns* accions) { instal = accions; }
