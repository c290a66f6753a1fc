#pragma once
// Closing and reopening a record (column RegTan of "reg": 1 closed, 0 open)
// and the header icon that shows it.

#include "data/Transaccio.h"

#include <QString>

class TConnexioBD;
class TLlistaReg;

// Whether a workstation may close or reopen a record that the lock service
// says is held by titular: 0 means nobody holds it, so any workstation may;
// otherwise only the workstation that holds it.
bool PotCanviarTancament(int titular, int sessio);

// The closed flag after a click: 1 becomes 0, anything else becomes 1.
int AlternarTancament(int tancat);

// What the closing icon shows for a module state letter, a page mode and a
// closed flag. Only modules of letter "A" or "L" have the icon; it is visible
// only in view mode (0).
struct TIconaTancament {
    bool teIcona = false;  // the module supports closing
    bool visible = false;
    bool tancat = false;   // picture "TANCAT-16" (else "OBERT-16")
    int pista = 0;         // literal of the hint
    int flag = 0;          // the flag as kept: 1, or 0 for any other value
};
TIconaTancament IconaTancament(const QString& lletraModul, int mode, int tancat);

// Result of writing the flag.
enum class EscripturaTancament {
    Cap,     // nothing to write: the cached row holds the flag already
    Escrit,  // written and committed
    Error,   // not written: nothing changed
    Incert,  // its COMMIT got no reply: read back by relectura once the connection is open
};

// Writes the closed flag of a saved record (id > 0) to "reg", as a change of
// its own, when the cached row's RegTan differs from it, and then reloads the
// cached row, so that the next load sees the value written. RegTan alone is
// written: the record's modification date (RegMod), which also orders
// assignments of equal priority, stays as it is; a card that loaded the
// record before sees the change by its closed flag when it saves. Nothing
// is written for id <= 0 or when the cache agrees (a row that is not cached
// counts as RegTan 0). relectura: what the caller reads back should the
// COMMIT get no reply.
EscripturaTancament DesarTancament(int registre, int tancat, TLlistaReg* cache, TConnexioBD* connexio = nullptr,
                                   TRelectura relectura = {});
