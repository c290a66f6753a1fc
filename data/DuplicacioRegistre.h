#pragma once
// Copies of whole records: a new master row with the next number of the
// module, copies of the record's detail rows (from the table descriptors
// behind the module's pages), of its annotation sub-records (module 1002)
// and, on request, of its links. One copy is one change: a failure anywhere
// rolls it all back.

#include <QList>
#include <QString>
#include <QVariant>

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
    // The copy's name is cut to it, and to every column that holds the name
    // (reg.RegNom and the name column of each table copied, as the column
    // metadata gives them), before it is tested for being free, so the card
    // shows it whole and a save keeps it as stored.
    int LongitudNom = 0;
};

// A value a copied detail row takes instead of its source's, by table and
// column (names compared without case); a column the source holds as NULL
// stays NULL.
struct TValorCopia {
    QString Taula, Columna;
    QVariant Valor;
};

// Copies the element's record (RegId, Modul, StrNum, StrUni, Base, StrPrf and
// StrSuf are read). The counter moves on with each name tried when renaming.
// The answer is the copy's id, and the element then names the copy; 0 when
// nothing was copied (nothing is left of the attempt). For a calendar the
// copy's CalLit is 0, and the context's calendar reload hook is called once
// the outermost change on the connection is committed (never after a
// rollback).
// A copy is a record of its own that its card saves as it is: a code its
// card wants unique (a shift's abbreviation) is made free as the name is,
// within its column; a fixed identifier (the holiday shift's, the class the
// roster totals) stays its source's alone; a renamed person's document, no
// longer a number with its check letter, is of the kind "other" (the
// element of the kind's list whose code is "A") and holds no generated
// number. A cycle assignment's copy keeps its source's modification stamp
// (its creation stamp is now), so that it ranks next to its source and the
// roster shows what it showed until the copy is changed and saved; it is
// the planner's record, never marked as the one-day row of a direct edit.
int DuplicarRegistre(TDefElement& element, const TDadesDuplicacio& dades, int& comptador,
                     TConnexioBD* connexio = nullptr);

// Copies every row keyed by the source id of each table whose name contains
// "det" or is "crk": the key column gets the new id, the name column the new
// name, a column given in valors that value, every other non-null column its
// value with its type. False (nothing
// written) when a read or an insert failed or a name is no plain identifier.
bool CopiarDetallsRegistre(int origen, int nou, const QString& nouNom, const TLlistaTau& taules,
                           TConnexioBD* connexio = nullptr, const QList<TValorCopia>& valors = {});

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
