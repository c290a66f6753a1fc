#pragma once
// A record card fixture with the roster model in place, for the pages that
// read or change it: the modules enabled, the page classes registered, a
// model of the sample roster installed for the test, and all of it put back
// afterwards.

#include "../records/FitxaProva.h"
#include "support/UiRegistrada.h"

#include "common/DataHora.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegistrePagines.h"
#include "roster/ContextQuadrant.h"

#include <initializer_list>

class ProvaPaginaQuadrant : public ProvaFitxa {
protected:
    // Call from SetUp after ProvaFitxa::SetUp.
    void PrepararQuadrant(std::initializer_list<int> moduls, TDateTime dia) {
        for (int m : moduls)
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&ui_);
        RegistrarPagines();
        ASSERT_TRUE(quadrant_.Carregar(marc_, dia));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
    }
    void TearDown() override {
        tancarFitxes();
        instalarQuadrant(anteriorQuadrant_);
        quadrant_.Buidar();
        marc_.posarUi(nullptr);
        ProvaFitxa::TearDown();
    }

    // The first column of the first row a query answers, as a whole number.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    // An agent of the sample roster by its code.
    int agent(const char* codi) const {
        return enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(QLatin1String(codi)));
    }

    testdb::UiRegistrada ui_{1};
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
};
