#pragma once
// The description of one opened record handed to a record page: which
// record of which module, how the page shows it, how it hangs from the card's
// other elements, the module letters that steer numbering, and the initial
// control values of a new record.

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

struct TDefElement {
    int RegId = 0;            // the record (0 for a new record)
    int Modul = 0;            // module
    int Pare = 0;             // parent record
    int Auxiliar1 = 0;
    int Auxiliar2 = 0;
    int Propi = 0;            // kept by the copy and the reset
    int Auxiliar3 = 0;
    int Auxiliar4 = 0;
    int Auxiliar5 = 0;
    int RegTan = 0;           // open/closed value of the record
    int Comptador = 0;        // page counter: above 0 the save maps the id to the record in force
    int Clau = 0;             // element key within one record card
    int ClauPare = -1;        // parent element key (-1: none)
    int Mode = 0;             // 0 viewing, 1 new record, 2 editing
    int IdRelacionat = 0;     // for a link page: the record whose links it shows
    QString Estat = QStringLiteral("A");  // RegEst of the record
    int TipusVincle = 0;      // link type of a link page
    int IdCostatPare = 0;     // record id on the parent element's side
    int TipusRelacio = 0;     // link kind to the parent element (1 for a link page)
    int Auxiliar6 = 0;
    int XfiSel = 0;           // XfiSel of a link page's link type
    int XfiHer = 0;           // kept by the copy and the reset (the next three too)
    int Conservat2 = 0;
    int Conservat3 = 0;
    int Conservat4 = 0;
    QChar StrEst = QLatin1Char('Z');
    QChar StrCan = QLatin1Char('Z');
    QChar StrEli = QLatin1Char('Z');
    QChar StrRep = QLatin1Char('Z');
    QChar StrNum = QLatin1Char('Z');
    QChar StrUni = QLatin1Char('Z');
    int Base = 0;             // numbering base of the module for the current date-time
    QString StrPrf;           // prefix
    QString StrSuf;           // suffix
    int StrVis = 0;           // kept by the copy and the reset
    int StrAcc = 0;           // kept by the copy and the reset
    int IdRecordat = 0;       // the id a new record started from the card returns to
    // Initial control values ("control=value" lines), or none.
    std::optional<QStringList> ValorsInicials;
};

// Copies every field of the source into the target except Propi, XfiHer,
// Conservat2 to Conservat4, StrVis and StrAcc, which the target keeps. The
// target gets its own copy of the initial values (none when the source has
// none).
void CopiarDefElement(const TDefElement& origen, TDefElement& desti);

// Resets every field that the copy writes to its value for no record: ids,
// counters and kinds 0, ClauPare -1, Estat "A", the module letters "Z",
// affixes empty, no initial values.
void InicialitzarDefElement(TDefElement& element);
