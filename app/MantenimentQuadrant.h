#pragma once
// The roster maintenance of the main menu: the sample-data test ("NODEMO"
// of group 92), the records that the deletion of the sample roster keeps,
// and the deletion itself, as one change over every sample module and the
// "NODEMO" mark: a failure anywhere rolls everything back.
//
// The sample roster is what the shipped database brings: its records carry
// the creation stamp of the shipped script (DataCreacioMostra), while a
// record made in the program carries the moment it was made (a copy too).
// The deletion removes the sample's records and only them, and changes none
// of those it keeps: what the planner made stays, and loses only its links
// to records it does not need, such as an assignment's sample agents (an
// assignment left without targets stays in the assignments list, where its
// card asks for a target). A sample record that a record which stays uses
// stays with it, whole: a shift on a day of a rotation, a rotation or
// calendar of an assignment, a calendar included in or excluded from
// another, a shift's slots and own rotation, the own rotation of a group
// (groups are no sample module, so they all stay), and in turn what those
// use. A shift's slot records (module 3223) and its own one-day rotation
// belong to it: they go with a sample shift that goes, whoever made them,
// unless a record that stays uses them too (a copy of the shift shares its
// slots).

#include "common/DataHora.h"
#include "data/Transaccio.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class TConnexioBD;
class TGrups;
class TTaulaCfg;

namespace manteniment {

// The sample data is still there while "NODEMO" of group 92 is not "1".
bool HiHaDadesMostra(const TTaulaCfg& cfg);

// The creation stamp (RegCre) of the sample roster's records: 01/01/2026
// 00:00:00, as the shipped script writes it.
TDateTime DataCreacioMostra();

// The sample modules in deletion order with the ids each keeps: 3028, 3219
// and 3223 nothing; 3105 the two fixed shifts; 3224 the rotations of those
// shifts; 3034 the relative calendars.
QList<QPair<int, QList<int>>> ModulsMostra(const TGrups* grups);

// The records the deletion removes, module by module in the same order: the
// sample's records of each module but the kept ones, with the slot records
// and own rotations of the sample shifts that go, less whatever an active
// record that stays uses (and what that uses in turn). Empty (no value)
// when a read failed.
std::optional<QList<QPair<int, QList<int>>>> RegistresMostra(TConnexioBD* connexio,
                                                             const QList<QPair<int, QList<int>>>& moduls);

// Deletes those records of one module: their links (both ends), address
// rows, detail rows and master rows. Without a detail table or key column
// for the module nothing happens (true). Joins the transaction open on the
// connection.
bool EliminarDadesMostra(TConnexioBD* connexio, int modul, const QList<int>& registres);

// The whole deletion (the records RegistresMostra finds) and the "NODEMO"
// mark as one change; NoDesat (nothing changed, the mark not stored) when
// any statement failed. relectura: what is read back should the COMMIT get
// no reply (Incert: the change may then stand).
TResultatCanvi EliminarQuadrantMostra(TConnexioBD* connexio, TTaulaCfg& cfg, const QList<QPair<int, QList<int>>>& moduls,
                            TRelectura relectura = {});

}  // namespace manteniment
