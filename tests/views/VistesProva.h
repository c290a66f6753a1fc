#pragma once
// A small roster in a real database with the analysis views' environment
// over it: the roster model, its staffing cache, the roster window's period
// (March 2026) and the view options.

#include "QuadrantProva.h"

#include "roster/ModelQuadrant.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "views/EntornVistes.h"

#include <QString>
#include <QWidget>
#include <memory>

class ProvaVistes : public ProvaQuadrant {
protected:
    // The sample of the roster tests, plus: 1005 (A5) M from 1 February and
    // inactive from 1 March; 1006 (A6) and 1007 (A7) M from 10 February;
    // 316 G3 of the total class that nobody works; 317 E1 and 318 E2, the
    // shifts with fixed identifiers 1 and 2. Every shift has a colour.
    void SetUp() override;
    void TearDown() override;
    // A new model, cache, window period and options (after changing rows).
    void carregar();
    // Saves a picture of the widget under the build folder's screens/.
    static void desar(QWidget* w, const QString& nom);

    static constexpr int A5 = 1005, A6 = 1006, A7 = 1007, G3 = 316, E1 = 317, E2 = 318;

    std::unique_ptr<TGrups> grups_;
    std::unique_ptr<TQuaEfectius> cache_;
    std::unique_ptr<TQuaOpcDat> periode_;
    std::unique_ptr<TQuaOpcions> opcions_;
    TEntornVistes entorn_;
};
