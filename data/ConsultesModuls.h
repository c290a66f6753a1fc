#pragma once
// Small readers that answer questions about one record (its state, name,
// module, whether it exists) or one module (its letters, caption, profile,
// search panel). Record questions read "reg" (or the record cache of the
// context); module questions read the module structure of the context.
// Nothing raises: a missing row or module, or a failed statement (reported
// by the query object), gives the empty answer named.

#include <QString>
#include <optional>

#include "data/RegistreReg.h"

// Record kinds that live outside "reg": link types (7, "xfi"), literals (9,
// "lit"), grid columns (11, "col"), field definitions (12, "cmp").

// State letter of a record: "" for record 0; "A" for kinds 7, 9, 11 and 12
// without reading; else RegEst of the row, "" when there is none.
QString EstatRegistre(int registre, int tipus = 0);
// For kind 0 or a kind kept in "reg": the record read again through the
// record cache has that state. For 7, 9, 11 and 12: a row with that key
// exists (the letter is not looked at). Any other kind: false. lectura,
// when given, tells a read that failed (Fallada) from a record read, found
// or not.
bool TeEstatRegistre(int registre, const QString& lletra, int tipus = 0, TLecturaFila* lectura = nullptr);
// A row with that key exists in the kind's table ("reg" for any other kind).
bool ExisteixCodi(int id, int tipus = 0);
// The same, telling a missing row from a read that failed: only NoHiEs
// says that the record is not there.
TLecturaFila TrobarCodi(int id, int tipus = 0);
// RegNom of the row; "" when there is none.
QString NomRegistre(int registre);
// RegStr of the row; 0 for record 0 or when there is none.
int ObtRegStr(int registre);

// The StrEst letter as text; "" when the module is not in the structure.
QString ValorStrEstModul(int modul);
// The StrCan letter as text; "S" when the module is missing or its letter empty.
QString ValorStrCanModul(int modul);
// StrFin (the module's window number); 0 when the module is missing.
int EstructuraFinalModul(int modul);
// The caption: the text of StrLit, or StrNom when that is 0 or has no text;
// "" when the module is missing.
QString NomModul(int modul);
// StrEst, StrCan, StrEli, StrRep, StrNum and StrUni followed by the module's
// numbering base for the program's current date-time; "" when missing.
QString PerfilModul(int modul);
// Class name of the module's search panel: the last "rec" row of its window
// (window 0 when StrEst is "B") for the module or for every module; "" when none.
QString PanellRecercaModul(int modul);

// The master row of a record read again from the database through the
// context's record cache, which keeps it (directly when there is no cache);
// nullopt for id 0 or below, a missing row or a failed read (lectura, when
// given, tells which).
std::optional<TRegistreReg> RegistreRecarregat(int registre, TLecturaFila* lectura = nullptr);

// The person's entry of the context's persons-by-document list follows its
// document number: the one given, or HumDNI as the database holds it when
// none is given (a failed read leaves the list as it is). The person's old
// entries go; a blank document adds none. Nothing without the list.
void ActualitzarPersonaDocument(int persona, std::optional<QString> document = std::nullopt);
