#pragma once
// The description of one page of a record card: which record of which
// module it shows and in which edit mode, which element of the card it
// belongs to and how that element hangs from its parent element (link type,
// origin record, direction), the module letters that steer numbering,
// changes and deletion, and the initial control values of a new record.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/DataHora.h"

struct TDefElement {
    int RegId = 0;              // the record shown (0 while it is new and not saved)
    int Modul = 0;              // module (reg.RegStr)
    int RegPare = 0;            // parent in the record tree; for a new record, where it will be created
    int RegAnt = 0;             // previous version (reg.RegAnt)
    int RegPos = 0;             // next version (reg.RegPos)
    TDateTime DataMod = 0;      // last modification of the loaded record (reg.RegMod)
    int UsuMod = 0;             // user who modified it last (reg.RegUMo)
    int Tancat = 0;             // reg.RegTan: 1 closed
    int NumPagina = 0;          // page index within the element's window
    int IdElement = 0;          // element within the card; 0 for the card's own record
    int IdElementPare = -1;     // parent element; -1 for element 0
    int Mode = 0;               // 0 view, 1 new, 2 change, 5 default-values editing
    int RegEnllac = 0;          // record a new record is linked to; origin of a list of inverse links
    QString Estat = QStringLiteral("A");  // reg.RegEst; empty for a new record
    int TipusVincle = 0;        // link type through which the element hangs from its parent
    int RegOrigen = 0;          // the parent element's record (the link's origin side)
    int Invers = 0;             // 1: lists records pointing at the origin, or opened from the card's toolbar
    int VincleNum = 0;          // XfiNum: 1 shows the linked record as pages, else as a list
    int VincleSel = 0;          // XfiSel: 1 follows the parent element into new/change mode
    int VincleHer = 0;          // XfiHer: 1 inherits links from the record's ancestors
    int VincleExc = 0;          // XfiExc
    int VincleRev = 0;          // XfiRev
    int VinclesFixats = 0;      // 1: default values fixed this link type's links
    QChar ModEst = QLatin1Char('Z');
    QChar ModCan = QLatin1Char('Z');  // "N" forbids changes
    QChar ModEli = QLatin1Char('Z');  // "N" forbids deletion
    QChar ModRep = QLatin1Char('Z');  // name uniqueness: "L" free, "A" per parent, else per module
    QChar ModNum = QLatin1Char('Z');
    QChar ModUni = QLatin1Char('Z');
    int BaseNum = 0;            // numbering base of the module for the start-up date
    QString Prefix;             // StrPrf
    QString Sufix;              // StrSuf
    int ModVis = 0;             // StrVis
    int ModAcc = 0;             // StrAcc
    int RegAbansNou = 0;        // the record the element showed before New (Cancel returns to it)
    // Initial control values ("control=value" lines) of a new record, or
    // none; an empty list is not none.
    std::optional<QStringList> ValorsInicials;
};

// Copies every field; the target gets its own copy of the initial values
// (none when the source has none), so the two never share a list.
void CopiarDefElement(const TDefElement& origen, TDefElement& desti);

// Back to the description of no record: every number 0, IdElementPare -1,
// Estat "A", the six module letters "Z", both texts empty, no initial values.
void InicialitzarDefElement(TDefElement& element);
