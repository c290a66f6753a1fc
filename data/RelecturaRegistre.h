#pragma once
// The read-back of one record that a change whose COMMIT got no reply
// wrote: the verdict comes from the record's row as the database holds it,
// never from what the program holds in memory.

#include <functional>
#include <optional>

#include "data/RegistreReg.h"
#include "data/Transaccio.h"

class TConnexioBD;

// The record's row read from the database by its id (on connexio; without
// one the program's connection, through the record cache, which then holds
// the row as stored), then what the program shows made to follow what is
// stored (seguir; unset: the record read again through RellegirRegistres),
// then the verdict: desat, asked of the row as read (nullopt: no row has
// that id), says whether the change stands. A read that fails, a seguir
// that fails, or an id that names no record (0 or below: nothing to read)
// leaves the outcome unknown.
TResultatCanvi RellegirRegistre(int registre,
                                const std::function<bool(const std::optional<TRegistreReg>& fila)>& desat,
                                const std::function<bool()>& seguir = {}, TConnexioBD* connexio = nullptr);

// Whether two modification stamps are the same one, as stored: to the
// second (the resolution every database kind keeps).
bool MateixSegell(TDateTime a, TDateTime b);
