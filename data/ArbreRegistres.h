#pragma once
// The record tree kept in "reg" (RegPare, RegFill, RegDarrer, RegGran,
// RegPetit) and the versions of records (RegAnt, RegPos, RegEst "X").
//
// Every routine that moves records is one change in the numbering turn
// (NumBase.h), joining the change its caller holds: a failed statement rolls
// all its updates back, so no link is left one-sided, and two writers moving
// records under one parent do not interleave. A chain, parent line or
// version line that loops is not followed: the routine stops and reports it.

class TConnexioBD;

// Hangs the record as the last child of the parent (at the top level for
// parent 0; a missing parent counts as 0). At the top level of modules 31, 32
// and 3030 it goes after the real end of the chain that starts at the
// module's first active top-level record. False when the record is missing,
// the parent is the record or lies under it, a chain loops, or a statement
// failed: then nothing changed.
bool AfegirRegistreArbre(int registre, int pare, TConnexioBD* connexio = nullptr);
// Puts the record into the sibling's chain, before or after it, under the
// sibling's parent. The answer is the record's other neighbour (0 when none);
// 0 when the sibling is missing; -1 when it was refused or failed (nothing changed).
int InserirGermaRegistre(int registre, int germa, bool despres, TConnexioBD* connexio = nullptr);
// Takes the record out of its parent's chain (its own children stay with it);
// with esborrar its row is deleted instead.
bool TreureRegistreArbre(int registre, bool esborrar, TConnexioBD* connexio = nullptr);
// The new record takes the old one's place in the tree; the old one is left unlinked.
bool SubstituirRegistreArbre(int nou, int antic, TConnexioBD* connexio = nullptr);
// The record's children, in their order, go after the last child of the
// record's parent; the record is left without children.
bool PujarFillsRegistre(int registre, TConnexioBD* connexio = nullptr);

// The first active top-level record of a module without elder sibling,
// other than excepte; 0 when none.
int PrimerRegistreArrel(int modul, int excepte, TConnexioBD* connexio = nullptr);
// The last record of the sibling chain from start (RegPetit 0), whatever the
// states in between; start for a record without younger sibling; -1 when
// the chain loops (reported) or a read failed.
int DarrerGermaActiu(int inici, TConnexioBD* connexio = nullptr);
// RegPare of the record; 0 when it is missing.
int ObtRegPare(int registre, TConnexioBD* connexio = nullptr);

// The record in force for an id: the id itself when it is 0, not a "reg"
// kind, or active or deactivated; the newest row of its number when it was
// superseded; -1 when it has no row.
int RegistreVigent(int registre, int modul);
// The newest row not superseded of a number (of the type, when the module
// numbers per type); -1 when none.
int CercarRegPerNum(int modul, int numero, int base, int tipus, TConnexioBD* connexio = nullptr);
// Flags the old version as superseded by the new one (RegEst "X", RegPos,
// RegMod from the server clock, RegBlo "B").
bool EliminarRegistre(int nova, int antiga, TConnexioBD* connexio = nullptr);
