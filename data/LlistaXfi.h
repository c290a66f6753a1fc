#pragma once
// Link types (table "xfi"): every link type by id, the link types of each
// record page class in display order, and any column of a link type by name.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One row of "xfi".
struct TRegistreXfi {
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
    int XfiObl = 0;
    int XfiEsb = 0;
    int XfiHer = 0;
    int XfiRev = 0;
    QString XfiNom;
    int XfiLit = 0;
    int XfiExc = 0;
    int XfiNum2 = 0;
    int XfiLit2 = 0;
    QString XfiEDe;
    QString XfiCDe;
    int XfiDt1 = 0;
    QString XfiPDe;
};

// A link type of a page class: its display order as "%.6d" of XfiOrd, and its id.
struct TEntradaXfi {
    QString clau;
    int XfiId = 0;
};

class TLlistaXfi {
public:
    TLlistaXfi() = default;
    TLlistaXfi(const TLlistaXfi&) = delete;
    TLlistaXfi& operator=(const TLlistaXfi&) = delete;

    // Replaces the table with the rows of an opened query (in XfiId order)
    // and builds the page-class index.
    void Carregar(TResultat& r);
    void Buidar();

    // The link type of an id (the first row read of that id); nullptr when none.
    const TRegistreXfi* Registre(int id) const { return perId_.value(id); }
    // Integer column by name (XfiId, XfiOtn, XfiOst, XfiDtn, XfiDst, XfiOrd,
    // XfiSel, XfiNum, XfiInv, XfiObl, XfiEsb, XfiHer, XfiRev, XfiLit, XfiExc,
    // XfiNum2, XfiLit2, XfiDt1); 0 for an unknown id or any other name.
    int ValorEnter(int id, const QString& columna) const;
    // Text column by name (XfiCla, XfiCon, XfiNom, XfiEDe, XfiCDe, XfiPDe);
    // "" for an unknown id or any other name.
    QString ValorText(int id, const QString& columna) const;
    // The link types of a page class (name without case), sorted by their
    // order key; nullptr when no link type has that class.
    const QList<TEntradaXfi>* LlistaClasse(const QString& classe) const;

    int count() const { return int(files_.size()); }

private:
    std::vector<std::unique_ptr<TRegistreXfi>> files_;  // in load order
    QHash<int, TRegistreXfi*> perId_;
    QHash<QString, QList<TEntradaXfi>> perClasse_;      // key: class name without case
};

// Loads every link type. A failed statement, or a result without one of the
// columns, leaves the table empty and returns false with the detail in *error.
bool CarregarLlistaXfi(TConnexioBD& connexio, TLlistaXfi& xfi, QString* error = nullptr);
