#pragma once
// Field definitions (table "cmp"): the definitions that bind the controls of
// each record page class to table columns, found by class name (without
// case) or by id.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TLit;
class TResultat;

// One field definition.
struct TCBas {
    int CmpId = 0;
    int CmpOpt = 0;
    QString CmpCla;
    int CmpLit = 0;
    int CmpOrd = 0;
    QString CmpTau;
    QString CmpCol;
    int CmpAct = 0;
    int CmpN01 = 0;
    QString CmpT01;
    QString CmpT02;
    QString CmpT03;
    QString CmpCtr;
    int CmpXfi = 0;
    int CmpMod = 0;
    int CmpDex = 0;
    QString CmpDef;
    int CmpPare = 0;
    int CmpGrd = 0;
    QString CmpApE;
    QString CmpWhe;
    QString CmpEti;
    // Text of literal CmpLit in the current language, taken while loading.
    QString Titol;
    // Run-time flag and values of definitions that record pages create
    // themselves; false and 0 for loaded ones.
    bool Dinamic = false;
    int ValorDinamic = 0;
    int ValorDinamic2 = 0;
};

class TCmp {
public:
    TCmp() = default;
    TCmp(const TCmp&) = delete;
    TCmp& operator=(const TCmp&) = delete;

    // Replaces the table with the rows of an opened query (by class, then
    // order). Columns it does not know are ignored, absent ones stay 0 or "".
    // Captions come from the literal table given (nullptr: the installed
    // context's).
    void Carregar(TResultat& r, const TLit* literals = nullptr);
    void Buidar();
    int count() const { return int(defs_.size()); }

    // The definitions of a class (name trimmed, compared without case), by
    // CmpOrd. Mode -1 takes every definition, any other mode leaves out those
    // with CmpOpt 3. A new list; the definitions stay owned here.
    QList<TCBas*> DefinicionsClasse(const QString& classe, int mode) const;
    // The definition of an id: the first one read with that id, within the
    // class of the first one read; nullptr when none or its class is empty.
    TCBas* Definicio(int id) const { return perId_.value(id); }
    // Frees the definition of an id. Its id keeps naming its class, so a
    // later definition of that id in another class is not found in its place.
    void TreureDefinicio(int id);
    // Overwrites, from rows of "cmp", the stored columns of the definitions
    // found by CmpId (CmpApE, CmpWhe and CmpEti stay) and their title with the
    // current text of CmpLit; rows of unknown ids are passed over.
    void Refrescar(TResultat& r);

private:
    std::vector<std::unique_ptr<TCBas>> defs_;  // in load order
    QHash<QString, QList<TCBas*>> perClasse_;    // key: class without case; load order
    QHash<int, TCBas*> perId_;
    QHash<int, QString> classePerId_;  // class key of the first definition read with each id
};

// Copies the columns that describe the field (CmpId, CmpTau, CmpLit,
// CmpCol, CmpAct, CmpN01, CmpT01 to CmpT03, CmpCtr, CmpPare) and takes the
// current text of CmpLit as title; the placing columns of the target stay.
void CopiarDefinicioCamp(TCBas& desti, const TCBas& origen);

// Loads every field definition. A failed statement leaves the table empty
// and returns false with the detail in *error.
bool CarregarCmp(TConnexioBD& connexio, TCmp& cmp, QString* error = nullptr, const TLit* literals = nullptr);
