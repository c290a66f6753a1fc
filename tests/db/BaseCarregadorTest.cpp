// The start-up loader run on the database built from the shipped script, on
// SQLite and on MariaDB: every step runs, every cache is handed over and the
// loaded flag is set.
#include "common/ConnexioBD.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/Context.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/Rec.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "support/BaseProva.h"

#include <gtest/gtest.h>

namespace {

class Progres : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    void progres(const QString&, int posicio) override { posicions << posicio; }
    void missatge(const QString& text) override { missatges << text; }
    QList<int> posicions;
    QStringList missatges;
};

class BaseCarregador : public testing::TestWithParam<int> {};

TEST_P(BaseCarregador, EveryStepRunsAndEveryCacheIsHandedOver) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(GetParam());
    ASSERT_TRUE(base.ok());

    TContextMarc marc;
    marc.connexio = base.connect();
    ASSERT_TRUE(marc.connexio->errors().isEmpty());
    marc.modulsExclosos = {91, 92, 1, 4, 93, 6};
    Progres ui;
    marc.posarUi(&ui);

    TMemoriaTaules carregador(marc);
    carregador.start();
    ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
    EXPECT_TRUE(marc.carregat);
    ASSERT_TRUE(marc.literals && marc.memoria && marc.estructModuls && marc.llistesDesp && marc.taulaPag &&
                marc.llistaXfi && marc.taulaMeta && marc.cmp && marc.col && marc.rec && marc.campsOblig &&
                marc.vinclesOblig);
    EXPECT_TRUE(ui.missatges.isEmpty()) << ui.missatges.join('\n').toStdString();

    // Every step reported, in order, ending at the end of the range.
    ASSERT_FALSE(ui.posicions.isEmpty());
    EXPECT_EQ(ui.posicions.last(), TMemoriaTaules::PosicioMaxima);
    for (int i = 1; i < ui.posicions.size(); ++i) EXPECT_GT(ui.posicions[i], ui.posicions[i - 1]);

    // The roster modules are enabled and their structure, pages and value
    // lists are there.
    const TMemoriaMetadades& m = *marc.memoria;
    for (int modul : {3028, 3030, 3034, 3105, 3106, 3219, 3224}) {
        EXPECT_TRUE(m.modulsHabilitats.contains(modul)) << modul;
        EXPECT_NE(marc.estructModuls->Modul(modul), nullptr) << modul;
    }
    EXPECT_FALSE(marc.literals->Text(19004).isEmpty());  // January
    EXPECT_GT(marc.llistesDesp->count(), 0);
    EXPECT_GT(marc.llistaXfi->count(), 0);
    EXPECT_GT(m.elementsLlistes.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bd, BaseCarregador, testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

}  // namespace
