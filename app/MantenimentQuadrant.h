#pragma once
// The roster maintenance of the main menu: the sample-data test ("NODEMO"
// of group 92), the records that the deletion of the sample roster keeps,
// and the deletion itself, as one change over every sample module and the
// "NODEMO" mark: a failure anywhere rolls everything back.

#include <QList>
#include <QPair>
#include <QString>

class TConnexioBD;
class TGrups;
class TTaulaCfg;

namespace manteniment {

// The sample data is still there while "NODEMO" of group 92 is not "1".
bool HiHaDadesMostra(const TTaulaCfg& cfg);

// The sample modules in deletion order with the ids each keeps: 3028, 3219
// and 3223 nothing; 3105 the two fixed shifts; 3224 the rotations of those
// shifts; 3034 the relative calendars.
QList<QPair<int, QList<int>>> ModulsMostra(const TGrups* grups);

// Deletes one module's records but the kept ones: their links (both ends),
// address rows, detail rows and master rows, each set at once. Without a
// detail table or key column for the module nothing happens (true). Joins
// the transaction open on the connection.
bool EliminarDadesMostra(TConnexioBD* connexio, int modul, const QList<int>& conservats);

// The whole deletion and the "NODEMO" mark as one change; false (nothing
// changed, the mark not stored) when any statement failed.
bool EliminarQuadrantMostra(TConnexioBD* connexio, TTaulaCfg& cfg, const QList<QPair<int, QList<int>>>& moduls);

}  // namespace manteniment
