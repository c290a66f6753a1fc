#pragma once
// Search panels of the record list windows (table "rec"), by window.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One row of "rec".
struct TRecBas {
    int RecId = 0;
    int RecFin = 0;
    int RecStr = 0;   // module; 0 for every module of the window
    QString RecNom;   // class name of the search panel
};

class TRec {
public:
    TRec() = default;
    TRec(const TRec&) = delete;
    TRec& operator=(const TRec&) = delete;

    // Replaces the table with the rows of an opened query; rows with a
    // negative window are not kept.
    void Carregar(TResultat& r);
    void Buidar();
    int count() const { return int(files_.size()); }

    // The rows of a window for a module and those for every module (RecStr
    // 0), or all of the window's rows when the module is -2; by RecStr, so
    // the most specific row comes last. Empty for a negative window.
    QList<const TRecBas*> Registres(int finestra, int modul) const;

private:
    std::vector<std::unique_ptr<TRecBas>> files_;
    QHash<int, QList<const TRecBas*>> perFinestra_;
};

// Loads every search panel row. A failed statement leaves the table empty
// and returns false with the detail in *error.
bool CarregarRec(TConnexioBD& connexio, TRec& rec, QString* error = nullptr);
