#pragma once
// Links of a relation: the records linked to one record by a link type.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "common/DataHora.h"

class TConnexioBD;
struct TDefElement;

// One link as a record page holds it.
struct DefVincle {
    int XnoId = 0;
    int Propi = 0;      // the record whose relation this is (0 for an inherited entry of a record without own links)
    int Altre = 0;      // the linked record
    int XnoOrd = 0;
    int XnoAtr = 0;     // -1 and -2: inherited from an ancestor whose attribute was 1 or 2
    int XnoXfi = 0;
    int XnoEst = 0;     // 0 active, 1 withdrawn
    TDateTime XnoDat = 0;
    TDateTime XnoDt1 = 0;
    TDateTime XnoDt2 = 0;
    int XnoFix = 0;
    int EstatEdicio = 0;  // 0 as read; the record page's own changes otherwise
    // Read as a link of the record itself: an ancestor's link to the same
    // record may turn its attribute into -1 or -2, but the link is still the
    // record's own row and the page's save keeps it.
    bool LlegitPropi = false;
};

// One relation of a record page: a link type's settings and the record's
// links of that type (owned here).
struct DefRelacio {
    int XfiId = 0;
    int XfiOtn = 0;
    int XfiOst = 0;
    int XfiDtn = 0;
    int XfiDst = 0;
    int XfiOrd = 0;
    QString XfiCla;
    QString XfiCon;
    int XfiSel = 0;
    int XfiNum = 0;
    int XfiInv = 0;
    int Auxiliar1 = 0;
    int Auxiliar2 = 0;
    int XfiHer = 0;   // 1: the links of the record's ancestors show too
    int XfiRev = 0;   // not 0: the links are read with the record as destination
    QString Titol;    // text of XfiLit, else XfiNom
    int XfiLit = 0;
    int XfiExc = 0;
    int XfiNum2 = 0;
    int XfiLit2 = 0;
    QString XfiEDe;
    QString XfiCDe;
    int XfiDt1 = 0;
    QString XfiPDe;
    int Auxiliar3 = 0;
    int Auxiliar4 = 0;
    std::vector<std::unique_ptr<DefVincle>> Vincles;
    bool Canviat = false;  // set by the record page when the links changed
    bool Marca2 = false;
    int Comptador = 0;
};

// Fills the relation from the link type in the context's link-type cache,
// with an empty link list; an unknown type leaves it untouched (false).
bool OmplirDefRelacio(DefRelacio& relacio, int tipus);
// Appends the record's links of the relation (active ones only for a record
// in state "A"), by XnoOrd; for an inherited relation also those of its
// ancestors (the element's parent for a new record), the nearest first,
// whose attribute 1 or 2 becomes -1 or -2; a further ancestor's row of an
// attribute not smaller overrides. Failed reads keep what was appended. A
// parent chain that loops ends at the first record met again (reported once).
void LlegirVinclesRelacio(DefRelacio& relacio, int registre, const TDefElement& element,
                          TConnexioBD* connexio = nullptr);
// Destination ids of the origin's active (or withdrawn) links of a type,
// under the extra condition (program text) when given, by XnoEst and XnoOrd.
QList<int> LlistaVinclesDesti(int tipus, int origen, bool actius, const QString& condicio = {},
                              TConnexioBD* connexio = nullptr);

// The origins of the links of a type to a destination, joined with their
// "reg" rows under the condition (program text, may be empty; exactly
// "RegEst='A'" also keeps to active links), ordered by XnoEst and then by
// the order text when given. When an active link is found, the withdrawn
// links after it are passed over. Empty on failure.
QList<int> LlistaVinclesOrigen(int tipus, int desti, const QString& condicio = {}, const QString& ordre = {},
                               TConnexioBD* connexio = nullptr);
