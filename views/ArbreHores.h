#pragma once
// The hours view's node tree: one node per agent the options show over the
// three days the view fills.

#include "views/EntornVistes.h"
#include "views/ModelVista.h"

#include <QList>

struct TDadesHores {
    int agent = 0;
    int nivell = 0;
};

class TNodeHores : public TNodeVista {
public:
    explicit TNodeHores(int agent) { dades.agent = agent; }
    TDadesHores dades;

protected:
    void Enganxar() override { dades.nivell = Nivell(); }
};

class TArbreHores : public TArbreVista {
public:
    // "QUA", "EFE", "OPC", "OPH"; the agents to list.
    TArbreHores(const TObjectesArbre& objectes, const QList<int>& agents);
    const TObjectesArbre& Objectes() const { return objectes_; }

private:
    TObjectesArbre objectes_;
};
