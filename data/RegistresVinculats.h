#pragma once
// The records linked to a record through a link type.

#include <QList>

class TConnexioBD;

// The active records of the link type's target module that the record is
// linked to by an active link of the type, each once, in key order. The
// type's XfiRev decides the direction: 0 reads the links leaving the record
// (targets in XfiDst's module); otherwise the links of type XfiRev pointing
// at the record (origins in XfiRev's XfiOst module). A record of 0 or below
// gives every active target record that has an active link of the type.
// Empty when the type is unknown, its module has no detail table, or the
// statement fails (reported).
QList<int> idsVinculats(int tipus, int registre, TConnexioBD* connexio = nullptr);
