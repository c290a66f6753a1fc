#pragma once
// Grid columns of the record list windows (table "col"), by window.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TConnexioBD;
class TResultat;

// One row of "col".
struct TColBas {
    int ColId = 0;
    int ColFin = 0;
    int ColStr = 0;
    int ColCap = 0;
    int ColOrd = 0;
    int ColAmp = 0;
    int ColSor = 0;
    int ColIni = 0;
    int ColSty = 0;
    int ColEsm = 0;
    int ColInv = 0;
    int ColChk = 0;
    int ColBot = 0;
    int ColCmb = 0;
    int ColOpe = 0;
    int ColCmp = 0;
    int ColDis = 0;
    QString ColTau;
    QString ColCam;
    QString ColQry;
};

class TCol {
public:
    TCol() = default;
    TCol(const TCol&) = delete;
    TCol& operator=(const TCol&) = delete;

    // Replaces the table with the rows of an opened query; rows with a
    // negative window are not kept.
    void Carregar(TResultat& r);
    void Buidar();
    int count() const { return int(files_.size()); }

    // The columns of a window for a module (any module when it is -2), by
    // ColOrd; empty for a negative window. A new list; the rows stay here.
    QList<const TColBas*> ColumnesFinestra(int finestra, int modul) const;
    // ColTau, ColCam or ColQry (by name) of the column with that id; "" when
    // none or for any other name. Among rows sharing an id, the last one in
    // the order of window number mod 49, then load order, counts.
    QString ValorText(int id, const QString& nom) const;

private:
    std::vector<std::unique_ptr<TColBas>> files_;  // in load order
    QHash<int, QList<const TColBas*>> perFinestra_;
    QHash<int, const TColBas*> perId_;
};

// Loads every grid column. A failed statement leaves the table empty and
// returns false with the detail in *error.
bool CarregarCol(TConnexioBD& connexio, TCol& col, QString* error = nullptr);
