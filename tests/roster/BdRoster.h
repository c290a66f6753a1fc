#pragma once
// A fresh database of each kind with the roster tables, a record service on
// it, and a context installed for the test's length.

#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/Tau.h"
#include "data/TaulaMeta.h"
#include "roster/ServeiRegistres.h"
#include "support/TestDatabases.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

enum class TipusBdRoster { Sqlite, MariaDb };

class ProvaRoster : public testing::TestWithParam<TipusBdRoster> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements; a failure fails the test with the statement.
    void exec(const QStringList& sentencies);
    // One integer from a query (-1 when it gives no row).
    int valor(const QString& sql);
    // A master row, and a link.
    void registre(int id, int modul, const QString& nom, const QString& estat = QStringLiteral("A"));
    void vincle(int tipus, int origen, int desti, int ordre = 0, int estat = 0);

    TConnexioBD* connexio() const { return marc_.connexio.get(); }

    std::unique_ptr<testdb::BaseBuida> base_;
    TContextMarc marc_;
    TContextMarc* anterior_ = nullptr;
    QStringList metaSql_;
    TTaulaMeta meta_;
    TTaules taulesDesc_;
    TTaulesModul taulesModul_;
    std::unique_ptr<TDetReg> detReg_;
    std::unique_ptr<TServeiRegistres> servei_;
};

std::string nomTipusBdRoster(const testing::TestParamInfo<TipusBdRoster>& info);

#define MORV_PROVA_ROSTER(Fixture)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Bd, Fixture, testing::Values(TipusBdRoster::Sqlite, TipusBdRoster::MariaDb), \
                             nomTipusBdRoster)
