#pragma once
// Copies of whole records: a new master row with the next number of the
// module, copies of the record's detail rows (from the table descriptors
// behind the module's pages), of its annotation sub-records (module 1002)
// and, on request, of its links. One copy is one change: a failure anywhere
// rolls it all back.

#include <QList>
#include <QString>

#include "data/DefElement.h"
#include "data/DescriptorsTaula.h"

class TConnexioBD;

// The link from an item (shift, group, position, incidence) to its own
// one-day rotation, by the item's module: its type (0 for a module whose
// items have none), and whether a link type is one of them. The rotation
// belongs to that item alone.
int TipusVincleRotacioPropia(int modul);
bool EsVincleRotacioPropia(int tipus);

struct TDadesDuplicacio {
    int TipusNumeracio = 0;     // record type the number is counted in
    QString Nom;                // the copy's name (before renaming)
    TLlistaTau Taules;          // descriptors of the tables to copy
    bool VinclesOrigen = false; // copy the links whose origin is the record
    bool VinclesDesti = false;  // copy the links whose destination is the record
    bool Reanomenar = false;    // name "C" + counter + "-" + name, the first one free
    // The most characters of a name the record's card shows (0: no limit).
    // A renamed copy is cut to it before its name is tested for being free,
    // so the card shows the copy's name whole and a save keeps it as stored.
    int LongitudNom = 0;
};

// Copies the element's record (RegId, Modul, StrNum, StrUni, Base, StrPrf and
// StrSuf are read). The counter moves on with each name tried when renaming.
// The answer is the copy's id, and the element then names the copy; 0 when
// nothing was copied (nothing is left of the attempt). For a calendar the
// copy's CalLit is 0, and the context's calendar reload hook is called once
// the outermost change on the connection is committed (never after a
// rollback).
int DuplicarRegistre(TDefElement& element, const TDadesDuplicacio& dades, int& comptador,
                     TConnexioBD* connexio = nullptr);

// Copies every row keyed by the source id of each table whose name contains
// "det" or is "crk": the key column gets the new id, the name column the new
// name, every other non-null column its value with its type. False (nothing
// written) when a read or an insert failed or a name is no plain identifier.
bool CopiarDetallsRegistre(int origen, int nou, const QString& nouNom, const TLlistaTau& taules,
                           TConnexioBD* connexio = nullptr);

// Copies the active links of the record (but types 1008, 1015, 3443, 3458)
// to the new record: as origin (but the links to the record's own one-day
// rotation, 3105, 3227, 3228, 3229) and/or as destination (not for link
// types with XfiNum 1), with today as link date and the source's fixed flag.
bool CopiarVinclesRegistre(int origen, int nou, bool comOrigen, bool comDesti, TConnexioBD* connexio = nullptr);

// The active records of a module with that name.
QList<int> RegistresAmbNom(const QString& nom, int modul, TConnexioBD* connexio = nullptr);
// RegTip and RegNom of a row; -1 and "" when it is missing or the read failed.
void TipusINomRegistre(int registre, int& tipus, QString& nom, TConnexioBD* connexio = nullptr);

// Clears the literal of a calendar (CalLit=0 in "detcal") and has the roster
// reload it through the context's hook once the change that holds the write
// is committed; nothing for other modules.
bool NetejarLiteralCalendari(const TDefElement& element, TConnexioBD* connexio = nullptr);
