#pragma once
// A fresh database of each kind for the data tests, with the metadata tables
// created on demand, and a context installed for the test's length.

#include "common/ConnexioBD.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "support/TestDatabases.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

enum class TipusBdProva { Sqlite, MariaDb };
inline void PrintTo(TipusBdProva t, std::ostream* os) { *os << (t == TipusBdProva::Sqlite ? "SQLite" : "MariaDB"); }

// Takes the error reports while it lives, so that no error log is written.
class CapturaErrors : public TRegistreErrors {
public:
    struct Informe {
        QString unitat, rutina, codi, detall, missatge;
    };
    CapturaErrors() : anterior_(instalarRegistreErrors(this)) {}
    ~CapturaErrors() override { instalarRegistreErrors(anterior_); }
    void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                        const QString& missatge) override {
        informes.append({unitat, rutina, codi, detall, missatge});
    }
    QList<Informe> informes;

private:
    TRegistreErrors* anterior_;
};

// Test fixture run once on a fresh SQLite file and once on a fresh MariaDB
// database (skipped, or failed when required, without a server). The
// context is installed with a connection to the test's database.
class ProvaBd : public testing::TestWithParam<TipusBdProva> {
protected:
    void SetUp() override;
    void TearDown() override;
    TConnexioBD& connexio() const { return *marc_.connexio; }
    QSqlDatabase bd() const { return marc_.connexio->bd(); }
    // Creates metadata tables by name ("lit", "reg", "detstr", ...) with the
    // columns the program reads.
    void crear(const QStringList& taules);
    // Runs statements; a failure fails the test with the statement.
    void exec(const QStringList& sentencies);

    CapturaErrors errors_;
    std::unique_ptr<testdb::BaseBuida> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
};

std::string nomTipusBdProva(const testing::TestParamInfo<TipusBdProva>& info);

#define MORV_PROVA_BD(Fixture)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(TipusBdProva::Sqlite, TipusBdProva::MariaDb), \
                             nomTipusBdProva)
