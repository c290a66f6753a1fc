#pragma once
// Mandatory fields and mandatory link types per module (table "cmpext").

#include <QHash>
#include <QList>

class TConnexioBD;
class TResultat;

// The ids of one kind (0 field definitions, 1 link types) that each module
// must have filled, in id order.
class TObligatorisModul {
public:
    explicit TObligatorisModul(int tipus) : tipus_(tipus) {}
    int tipus() const { return tipus_; }

    // Replaces the table with the rows of an opened query (ceMod, ceCmp, in
    // module order). Rows of module 0 read before any other module are not
    // kept, nor a later run of a module already listed.
    void Carregar(TResultat& r);
    void Buidar() { perModul_.clear(); }

    // True when the module's list holds the id.
    bool EsObligatori(int modul, int id) const;
    QList<int> ids(int modul) const { return perModul_.value(modul); }

private:
    int tipus_;
    QHash<int, QList<int>> perModul_;
};

// Mandatory fields: field definition ids per module.
class TCampsOblig : public TObligatorisModul {
public:
    TCampsOblig() : TObligatorisModul(0) {}
};

// Mandatory links: link type ids per module.
class TVinclesOblig : public TObligatorisModul {
public:
    TVinclesOblig() : TObligatorisModul(1) {}
};

// Loads the mandatory rows (ceObl 1) of the table's kind. A failed statement
// leaves the table empty and returns false with the detail in *error.
bool CarregarObligatoris(TConnexioBD& connexio, TObligatorisModul& obligatoris, QString* error = nullptr);
