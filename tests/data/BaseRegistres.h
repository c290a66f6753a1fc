#pragma once
// A database built from the shipped script, with every metadata cache
// loaded into an installed context, for the record routines: run once on
// SQLite and once on MariaDB. The user interface records its messages.

#include "BdProva.h"
#include "data/InterficieUsuari.h"
#include "support/BaseProva.h"

#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class UiProva : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void progres(const QString&, int) override {}
    void missatge(const QString& text) override { missatges << text; }
    void espera(const QString& text) override { esperes << text; }
    // aturar: the user stops every wait.
    bool continuarEspera(int milisegons) override {
        return !aturar && TInterficieUsuari::continuarEspera(milisegons);
    }
    QStringList missatges, esperes;
    bool aturar = false;
};

class ProvaRegistres : public testing::TestWithParam<int> {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnexioBD& connexio() const { return *marc_.connexio; }
    QSqlDatabase bd() const;
    // A second connection to the same database.
    std::unique_ptr<TConnexioBD> altraConnexio() const { return base_->connect(); }
    // The rows of a statement, each as its values joined by "|".
    QStringList files(const QString& sql) const;
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    void exec(const QStringList& sentencies) const;
    // The reports sent to the error entry so far, one line each.
    QStringList informes() const;

    CapturaErrors errors_;
    std::unique_ptr<testdb::BaseProva> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
    UiProva ui_;
};

#define MORV_PROVA_REGISTRES(Fixture)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName)
