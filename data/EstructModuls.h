#pragma once
// The module structure: every active module definition (table "detstr" with
// the module's own "reg" row), by module number, by record id, or by
// position in module-number order, with its columns readable by name.

#include "common/DataHora.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One module definition. One-letter flags hold the first character of their
// column (QChar() when empty or NULL).
struct TModul {
    int StrId = 0;
    int StrStr = 0;
    int StrFin = 0;
    QChar StrEst;
    QString StrNom;
    QChar StrNum;
    int StrBas = 0;
    QString StrPrf;
    QString StrSuf;
    QChar StrUni;
    QChar StrEli;
    QChar StrCan;
    QChar StrRep;
    int StrLit = 0;
    int StrPer = 0;
    int StrNot = 0;
    int StrAss = 0;
    int StrNVI = 0;
    QString StrCod;
    int StrOpc = 0;
    int StrGIS = 0;
    int StrPare = 0;
    QString StrCop;
    int StrBui = 0;
    int RegTip = 0;
    QString RegNom;
    int RegPare = 0;
    int RegGran = 0;
    int RegPetit = 0;
    int RegFill = 0;
    int StrVis = 0;
    int StrAcc = 0;
    QString StrOri;
};

class TEstructModuls {
public:
    TEstructModuls() = default;
    TEstructModuls(const TEstructModuls&) = delete;
    TEstructModuls& operator=(const TEstructModuls&) = delete;

    // Replaces the structure with the rows of an opened query (detstr columns
    // with RegTip, RegNom, RegPare, RegGran, RegPetit and RegFill of "reg",
    // in module-number order). Rows sharing a module number fill one module
    // in turn, the last row's values standing. Then the parent module numbers
    // are taken from the parent records, and the modules whose records are
    // changed in place get StrCan "S".
    void Carregar(TResultat& r);
    void Buidar();

    // The module of a number; nullptr for 0 or below or an unknown number.
    const TModul* Modul(int numero) const;
    TModul* Modul(int numero);
    // The module whose StrId is the id; nullptr when none.
    const TModul* ModulPerId(int id) const;
    // The module at a 0-based position in module-number order; nullptr
    // outside the list.
    const TModul* ModulIndex(int posicio) const;
    TModul* ModulIndex(int posicio);
    int NombreModuls() const { return int(ordre_.size()); }

    // Integer column of a module by name (StrStr, StrFin, StrGIS, StrNot,
    // StrAss, StrLit, StrPer, StrId, StrPare, RegTip, StrVis, StrAcc,
    // RegPare, RegGran, RegPetit, RegFill); 0 for an unknown module or name.
    int ValorEnter(int numero, const QString& columna) const;
    // Flag (StrCan, StrEst, StrNum, StrUni, StrEli) as a one-letter text or
    // text column (StrNom, StrPrf, StrSuf, StrOri, RegNom) by name; "" for an
    // unknown module or name.
    QString ValorText(int numero, const QString& columna) const;

private:
    struct Entrada {
        QString clau;  // module number, "%.6d"
        int numero;
        int strId;     // StrId of the module's first row
    };
    std::vector<std::unique_ptr<TModul>> moduls_;  // in load order
    QHash<int, TModul*> perNumero_;
    QHash<int, TModul*> perId_;
    QList<Entrada> ordre_;
};

// Numbering base of a module on a date: the date's year when StrNum is "A",
// otherwise StrBas.
int BaseNumeracio(const TModul& modul, TDateTime data);

// Loads every module whose "reg" row is active. A failed statement leaves the
// structure empty and returns false with the detail in *error.
bool CarregarEstructModuls(TConnexioBD& connexio, TEstructModuls& moduls, QString* error = nullptr);
