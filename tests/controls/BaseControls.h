#pragma once
// A database built from the shipped script, with some records of the
// modules whose names the loader keeps (3001, 3008), every metadata cache
// loaded into an installed context, and the roster model on demand: run once
// on SQLite and once on MariaDB. Error reports are captured.

#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "support/BaseProva.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class TGrups;
class TServeiRegistres;

// Takes the error reports while it lives.
class InformesProva : public TRegistreErrors {
public:
    InformesProva() : anterior_(instalarRegistreErrors(this)) {}
    ~InformesProva() override { instalarRegistreErrors(anterior_); }
    void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                        const QString&) override {
        linies << unitat + '/' + rutina + '/' + codi + ": " + detall;
    }
    QStringList linies;

private:
    TRegistreErrors* anterior_;
};

class ProvaControls : public testing::TestWithParam<int> {
protected:
    ProvaControls();
    ~ProvaControls() override;
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase bd() const;
    QStringList files(const QString& sql) const;
    void exec(const QStringList& sentencies) const;
    // Marks records as changed at a moment (RegMod, bound as a date-time).
    void modificat(const QString& condicio, TDateTime moment) const;
    // The roster model of the database (built on first use).
    TGrups& grups();

    InformesProva informes_;
    std::unique_ptr<testdb::BaseProva> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
    std::unique_ptr<TServeiRegistres> servei_;
    std::unique_ptr<TGrups> grups_;
};

#define MORV_PROVA_CONTROLS(Fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName)

// Saves a picture of the widget under the build folder's screens/.
void DesarPantalla(QWidget* w, const QString& nom);
