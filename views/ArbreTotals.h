#pragma once
// The totals view's node tree: the row kinds (1 shifts of the total class,
// 2 other shifts, 3 no shift) and under them, as the options' totals columns
// (TOTCOL) ask, one row per shift.

#include "views/EntornVistes.h"
#include "views/ModelVista.h"

#include <QList>
#include <QPair>
#include <QString>

struct TDadesTotals {
    int tipus = 0;
    int subtipus = 0;  // 1 a shift row
    int torn = 0;      // the shift, the no-shift value -999, or 0 for none
    int tornCompte = 0;
    int clau1 = 0, clau2 = 0;
    int nivell = 0;
};

class TNodeTotals : public TNodeVista {
public:
    explicit TNodeTotals(int tipus = 0) { dades.tipus = tipus; }
    TDadesTotals dades;

protected:
    void Enganxar() override;
};

class TArbreTotals : public TArbreVista {
public:
    // "QUA", "OPC", "DIS" and optionally "DAT"; the agents the options show
    // over that period (their worked shifts are read from "DIS").
    explicit TArbreTotals(const TObjectesArbre& objectes);
    const TObjectesArbre& Objectes() const { return objectes_; }
    // The total-class shifts left after the empty and filter rules.
    const QList<QPair<QString, int>>& TornsTotal() const { return copia_; }
    const QList<int>& Tipus() const { return tipus_; }
    const QList<int>& Columnes() const { return columnes_; }

private:
    TObjectesArbre objectes_;
    QList<QPair<QString, int>> tornsTotal_, copia_;
    QList<int> tipus_;
    QList<int> columnes_;
};

// Caption of a row kind: literal 29817, 29818, 71019; "" for another.
QString TextTipusTotal(int tipus);
// Caption of a shift row for a totals column entry.
QString TextFilaTorn(int entrada, const TDadesTotals& dades, const TModelQuadrant* model);
