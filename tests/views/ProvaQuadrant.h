#pragma once
// The roster window over the shipped database: a context and a roster
// holder on a fresh database (SQLite, or MariaDB for the cases that run on
// both), the reference day in March 2026 (the sample roster's assignments
// run through 2026 and 2027), and a small main window of our own that keeps
// the MDI children in a map.

#include "controls/FinestraPrincipal.h"
#include "data/Context.h"
#include "roster/ContextQuadrant.h"
#include "common/ConnexioBD.h"
#include "support/BaseProva.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class TEfectius2;

class FinestraPrincipalProva : public TFinestraPrincipal {
public:
    void AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& icona = {}) override;
    QWidget* BuscarFillMDI(int tag) const override { return fills.value(tag).data(); }
    bool MostrarFillMDI(int tag) override;
    void AfegirPestanya(const QString&, int, const QIcon& = {}) override {}
    void TreurePestanya(int tag) override { pestanyesTretes << tag; }
    void SeleccionarPestanya(int) override {}
    bool TancamentPermes() const override { return permes; }
    void Ocupat(int canvi, QWidget* = nullptr) override { ocupat += canvi; }
    void AfegirFitxaOberta(TFitxaRegistrada*) override {}
    void TitolFitxaCanviat(TFitxaRegistrada*) override {}
    void TreureFitxaOberta(TFitxaRegistrada*) override {}

    QHash<int, QPointer<QWidget>> fills;
    QList<int> pestanyesTretes;
    int mostrats = 0, ocupat = 0;
    bool permes = false;
};

class ProvaFinestraQuadrant : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window, created and shown on its first view, 1200 x 700.
    TEfectius2* obrir();
    // The same, on March 2026 without calendar (the default period follows
    // the current month's calendar).
    TEfectius2* obrirMarc();
    // Closes and deletes the window (the close allowed).
    void tancar();
    // Runs a statement; a failure fails the test.
    void exec(const QString& sql);
    // A stored cfgext value of the window's state ("" when none), and whether the row exists.
    QString estat(const QString& clau);
    bool teEstat(const QString& clau);
    int comptar(const QString& sql);

    // The database kind: SQLite unless a parametrised case says otherwise.
    virtual int tipus() const { return BD_SQLITE; }
    TConnexioBD* connexio() const { return context_.connexio.get(); }

    std::unique_ptr<testdb::BaseProva> base_;
    TContextMarc context_;
    TContextMarc* anteriorContext_ = nullptr;
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    FinestraPrincipalProva principal_;
    TFinestraPrincipal* anteriorPrincipal_ = nullptr;
    QPointer<TEfectius2> finestra_;
};

// Saves a picture of a widget under the build folder's screens/.
// DesarPantalla (the window pictures under screens/) comes from the controls fixture.
void DesarPantalla(QWidget* w, const QString& nom);

std::string nomTipus(const testing::TestParamInfo<int>& info);
