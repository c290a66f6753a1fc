#pragma once
// Deleting a record of any module with the roster's rules: what the roster
// still uses is refused, cycle assignments left without a target go with
// the record, an open card of the record is closed first, and afterwards the
// record leaves the roster model and the caches.
//
// Every check runs before anything changes. The record, the assignments
// that depend on it, a shift's own one-day rotation and slot records (when
// the shift is deleted for good), and (module 1) its window's pages are
// removed as one database change; memory follows only once that change
// stands. A shift that is deactivated or reactivated keeps its own rotation,
// its slot records and its links to them as they are. A record that the
// removal reactivates (removal letter "D", state "D") comes back into the
// roster model and the caches instead.

#include "data/DefElement.h"
#include "data/SupressioRegistres.h"

#include <QList>
#include <functional>
#include <optional>

// The message of a removal that the database refused (followed by the reason).
inline constexpr int LiteralEsborratFallit = 37150;

// The tables of the module's pages, as the removal routine takes them.
QList<TTaulaSupressio> TaulesSupressioModul(int modul);
// The description of a stored record for its removal: module, id, state and
// the module's removal letter.
TDefElement DefElementSupressio(int modul, int registre);

// True when the record was removed; false when a rule refused it (said to
// the user), an open card of it stayed open, or the database change failed
// (nothing changed then; the user is told, with the reason reported). The
// checks and the close question of an open card come before the change
// begins; a caller that asks for the card to be closed must hold no change
// of its own, so that nothing waits on a question. Within a change that the
// caller holds, the messages wait until it ends and the memory changes until
// it is committed. A change whose COMMIT lost its reply may have removed
// the record (incert, when given, says so; the connection has told the
// user): once the connection is open again the record's state is read
// back, memory follows it, and rellegit, when given, is told whether the
// removal stands; noDesat are the caller's words for a removal found not
// done (none: the general ones).
bool EsborrarRegistre(const QList<TTaulaSupressio>& taules, const TDefElement& element, bool tancarFitxa,
                      bool* incert = nullptr, std::function<void(bool fet)> rellegit = {}, QString noDesat = {});
// Whether the removal of the record described (with the state it had
// before) stands in the database: the record is gone or its state is no
// longer that one. None when the read failed.
std::optional<bool> SupressioDesada(const TDefElement& element);
// The roster model and the caches take the record as the database now
// holds it (agents, persons, shifts, cycle assignments; the record cache).
void RellegirRegistreMemoria(int modul, int registre);
// The read-back of a change whose COMMIT got no reply and whose writer
// stated none: each record it wrote is read again, the roster model and the
// caches follow it, and the open lists that show it or its module reload.
// False when the read failed (the connection lost again).
bool RellegirRegistresEscrits(const QList<int>& registres);

// The roster reload that the copy of a calendar calls back once the copy
// has lost its literal name: the calendar is read again into the roster
// model. InstalarRecarregaCalendari sets it as the context's hook.
void RecarregarCalendariCopiat(int calendari);
void InstalarRecarregaCalendari();
// A copied agent (module 3028) is loaded into the roster model; always true.
bool CarregarAgentCopiat(const TDefElement& element);
// A record copied from a list is loaded into the roster model where the
// model holds its module (agents, shifts, cycle assignments), so that the
// list, which reads them from the model, shows the copy.
void CarregarRegistreCopiat(const TDefElement& element);

// Closes the open card of a record and answers whether none is left open.
// The main window installs the closing of its registered cards; the default
// answers true only when no card of the record is open.
std::function<bool(int registre)>& tancadorFitxes();
