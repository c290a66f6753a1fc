#pragma once
// The literal table of one language: every user-visible text by its number,
// read once from table "lit". "&euro" in a text is the euro sign.

#include <QHash>
#include <QString>

class TConnexioBD;
class TResultat;

// One row of "lit".
struct TLitBas {
    int Num = 0;
    int Idi = 0;
    int Opc = 0;
    QString Mis;
};

class TLit {
public:
    explicit TLit(int idioma = 2) : idioma_(idioma) {}

    int idioma() const { return idioma_; }
    int count() const { return int(textos_.size()); }

    // Reads every row of an opened query by column name (Num, Idi, Opc, Mis;
    // other columns ignored). The first row of a number wins; rows with a
    // negative number are not kept. "&euro" becomes the euro sign here, once.
    void Carregar(TResultat& r);

    // The text of a number; "" for numbers below 1 and numbers without a row.
    QString Text(int numero) const {
        if (numero < 1) return {};
        return textos_.value(numero);
    }

    // Replaces the text of a number that has a row; adds nothing.
    void CanviarText(int numero, const QString& text);

private:
    int idioma_;
    QHash<int, QString> textos_;
};

// The euro sign in place of every "&euro" (case-sensitive).
QString ambEuro(QString text);

// Loads the literals of the table's language from "lit", ordered by number;
// with nomesOpcio0 only rows whose Opc is 0 (the program named "Nucli").
// A failed statement leaves the table empty and returns false with the
// detail in *error.
bool CarregarLiterals(TConnexioBD& connexio, TLit& lit, bool nomesOpcio0, QString* error = nullptr);
