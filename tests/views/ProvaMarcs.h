#pragma once
// The roster frames on the database built from the shipped script: the
// context of the controls' fixture, a record service with its metadata, the
// roster model and staffing cache of the roster holder, a period and view
// options on them, and a user interface that keeps the messages shown.

#include "BaseControls.h"
#include "support/UiRegistrada.h"

#include "data/InterficieUsuari.h"
#include "roster/ContextQuadrant.h"

#include <QStringList>
#include <memory>

class TQuaOpcDat;
class TQuaOpcions;

using UiProva = testdb::UiRegistrada;

class ProvaMarcs : public ProvaControls {
protected:
    ProvaMarcs();
    ~ProvaMarcs() override;
    void SetUp() override;
    void TearDown() override;

    TGrups& model() { return *quadrant_.Grups(); }
    int agent(const QString& codi);
    int torn(const QString& alt);
    int calendari(const QString& nom);
    int enter(const QString& sql);
    // Period and options built anew (period options as name=value lines).
    void novesOpcions(const QStringList* periode = nullptr, const QStringList* opcions = nullptr);

    UiProva ui_;
    TContextQuadrant quadrant_;
    std::unique_ptr<TQuaOpcDat> periode_;
    std::unique_ptr<TQuaOpcions> opcions_;
};
