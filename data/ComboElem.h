#pragma once
// One element of a value list as the list controls hold it.

#include <QString>

struct TComboElem {
    qint32 id = 0;         // LidId
    QString alternatiu;    // LidAlt, the alternative code
    QString nom;           // LidNom, or the text of literal LidLit when LidNom is empty
    QString lletra;        // the list's display letter (LisVeu)
    qint32 literal = 0;    // LidLit when the name came from the literal, else 0
};
