#pragma once
// The summary view's node tree: one node per agent the options show over
// the view's own period, each with its counts and minutes per data column,
// taken from the staffing cache's summary once when the node is attached.

#include "views/EntornVistes.h"
#include "views/ModelVista.h"

#include <QList>
#include <vector>

// A data column of the summary: a shift (kind 1) or a shift class (kind 3).
struct TClauResum {
    int id = 0;
    int tipus = 0;
};

struct TDadesResum {
    int agent = 0;
    int nivell = 0;
    // Per data column (index = the column's key index): whether the summary
    // has a line, its count and its minutes.
    struct TXifra {
        bool hiEs = false;
        int compte = 0;
        int minuts = 0;
    };
    std::vector<TXifra> xifres;
};

class TArbreResum;

class TNodeResum : public TNodeVista {
public:
    explicit TNodeResum(int agent) { dades.agent = agent; }
    TDadesResum dades;

protected:
    void Enganxar() override;
};

class TArbreResum : public TArbreVista {
public:
    // "QUA", "EFE", "OPC", "DAT"; the column keys (entry 0 a placeholder).
    TArbreResum(const TObjectesArbre& objectes, const QList<TClauResum>& claus);
    const QList<int>& Dies() const { return dies_; }
    const TObjectesArbre& Objectes() const { return objectes_; }
    const QList<TClauResum>& Claus() const { return claus_; }

private:
    TObjectesArbre objectes_;
    QList<TClauResum> claus_;
    QList<int> dies_;
};
