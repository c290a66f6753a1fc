#pragma once
// The record and link lines of an update script, kept by phase 3 and run in
// phase 4 in this order:
//   1. element lines ("VALUES (@"): new records numbered inside the script,
//      each with its detail rows;
//   2. NOUREG lines: new records with their detail row and an optional link;
//   3. COPIALLOC lines: a place's address copied to another place;
//   4. "# NOUXNO (" lines: links between records;
//   5. "ELEMENT (@" lines: new elements hung into their record tree.
// Each handler runs every line under the savepoint the caller gives it (a
// failed line is undone alone), writes its errors into the run log and
// answers true when no line failed.

#include <QString>
#include <QStringList>
#include <functional>

namespace ombrelix {

class TImpExp;

// Runs one line's work under its own savepoint; true when it held.
using TPuntLinia = std::function<bool(const std::function<bool()>& linia)>;

bool InserirElements(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt);
bool InserirElementsEspecifics(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt);
bool CopiarDadesLloc(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt);
bool CrearVincles(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt);
bool UbicarElements(TImpExp& ie, const QStringList& linies, const TPuntLinia& punt);

// The active record of the table named by a condition list: a value whose
// first and last characters enclose conditions separated by ";" (named ids
// "@ID=..." replaced). RegId, or 0 when none.
int RegIdPerCondicions(TImpExp& ie, const QString& valor, const QString& taula);
// The text with each comma-separated item that is a named id replaced by its RegId.
QString ResoldreIds(TImpExp& ie, const QString& text);
// Copies the row of the source key onto the target key (the target's row is
// replaced); false when the source has no row.
bool CopiarFila(TImpExp& ie, const QString& taula, const QString& clau, int origen, int desti);
// Hangs the record as the last child of the parent (0: at the top level; the
// top-level records of modules 31, 32 and 3030 form one chain): the parent's
// last child becomes its elder sibling (RegGran) and points to it as its
// younger one (RegPetit); the parent's RegDarrer, and RegFill when it had no
// child, become the record. False when the parent has no row or an update failed.
bool PenjarDePare(int registre, int pare);

}  // namespace ombrelix
