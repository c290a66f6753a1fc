#pragma once
// A record list fixture with the roster model in place, for cards opened from
// their lists: the modules enabled, the page classes and the search panels
// registered as the program registers them, a model of the sample roster
// installed for the test, and all of it put back afterwards.

#include "../browser/ProvaLlistes.h"

#include "browser/PanelForm0.h"
#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "common/DataHora.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegistrePagines.h"
#include "roster/ContextQuadrant.h"

#include <initializer_list>

class ProvaLlistesQuadrant : public ProvaLlistes {
protected:
    // Call from SetUp after ProvaLlistes::SetUp. The lists get the search
    // panels of agents, persons and calendars (recerca) and those read from
    // the roster model, shifts, cycle assignments and rotations (model).
    void PrepararQuadrant(std::initializer_list<int> moduls, TDateTime dia, bool recerca = true, bool model = true) {
        for (int m : moduls)
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        RegistrarPagines();
        recerca_ = recerca;
        model_ = model;
        if (recerca) RegistrarPanellsRecerca();
        if (model) RegistrarPanellsModel();
        ASSERT_TRUE(quadrant_.Carregar(marc_, dia));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
    }
    void TearDown() override {
        tancarFitxes();
        tancarLlistes();
        instalarQuadrant(anteriorQuadrant_);
        quadrant_.Buidar();
        if (recerca_)
            for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"}) TreureClassePanel(QLatin1String(c));
        if (model_)
            for (const char* c : {"TRecercaTorns", "TRecercaAgentCicle", "TRecercaRotacions"}) TreureClassePanel(QLatin1String(c));
        ProvaLlistes::TearDown();
    }

    // The first column of the first row a query answers, as a whole number.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }

    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;

private:
    bool recerca_ = false, model_ = false;
};
