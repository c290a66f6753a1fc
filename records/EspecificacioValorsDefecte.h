#pragma once
// The default-value rules of a link type (columns XfiEDe, XfiCDe and XfiPDe
// of "xfi"): what a new record created through the link takes from the
// current card. Each column is a list of entries joined by "#"; each entry
// starts with a three-character prefix, "[F]" marking the copied values as
// fixed on the new record.
//
//   XfiEDe  "[F]3029=3075;3076"  links of type 3029 to create, with the ids
//           the card links now through the source types 3075 and 3076
//   XfiCDe  "[ ][TC=Nom]101=202" field 101 of the card copied into field 202
//           of the new record, converted by the kinds, with the constants
//   XfiPDe  "[F]TRegPersona01"   every value of that page of the card

#include <QList>
#include <QString>

struct TEntradaVinclesDefecte {
    QString prefix;         // the entry's first three characters
    bool fix = false;       // prefix "[F]", without regard to case
    int tipus = 0;          // link type to create on the new record
    bool ambOrigens = false;  // "=" and a source list follow the type
    QList<int> origens;     // source link types, zeros left out
};

struct TEntradaCampDefecte {
    QString prefix;
    bool fix = false;       // prefix "[F]" exactly
    QString tipus;          // conversion kinds (before "=" inside the brackets)
    QString constants;      // constants (after "=" inside the brackets)
    int origen = 0;         // CmpId of the card's field
    int desti = 0;          // CmpId of the new record's field
};

struct TEntradaPaginaDefecte {
    QString prefix;
    bool fix = false;       // prefix "[F]" exactly
    QString classe;         // page class whose values are all copied
};

struct TEspecificacioValorsDefecte {
    QList<TEntradaVinclesDefecte> vincles;
    QList<TEntradaCampDefecte> camps;
    QList<TEntradaPaginaDefecte> pagines;
    // XfiEDe entries left out because they could not be read (no number).
    QStringList vinclesIllegibles;
    // The XfiCDe entry whose ids are no numbers: it ends the field entries
    // (those before it stand) and the page entries are not taken. Empty
    // when every field entry was read.
    QString campIllegible;

    bool buida() const { return vincles.isEmpty() && camps.isEmpty() && pagines.isEmpty(); }
};

// The entries of one column ("#"-joined); blank entries are passed over.
QStringList EntradesEspecificacio(const QString& columna);

// Reads one XfiEDe entry; false when its type or a source type is no number.
bool LlegirEntradaVincles(const QString& entrada, TEntradaVinclesDefecte& resultat);
// Reads one XfiCDe entry; false when the source or target id is no number.
bool LlegirEntradaCamp(const QString& entrada, TEntradaCampDefecte& resultat);
// Reads one XfiPDe entry (the class name trimmed).
TEntradaPaginaDefecte LlegirEntradaPagina(const QString& entrada);

// Reads the three columns of a link type by the rules above.
TEspecificacioValorsDefecte LlegirEspecificacioValorsDefecte(const QString& xfiEDe, const QString& xfiCDe,
                                                             const QString& xfiPDe);
