// Workstation preferences and saved column layouts on SQLite and MariaDB:
// defaults, bad stored values, one zebra flag per host, what is written back.
#include "app/PreferenciesMarc.h"
#include "data/Transaccio.h"
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs each test on a new database holding just the cfgext table; the parameter is true for
// MariaDB and false for SQLite. The preferences are given no connection, so they must find it
// through the installed context.
class Preferencies : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) MORV_REQUIRE_MARIADB();
        base_ = std::make_unique<testdb::BaseBuida>(GetParam());
        context_.connexio = base_->connectar();
        anterior_ = instalarMarc(&context_);
        // The table has no unique key, so a save that inserted where it should update would leave
        // a second row, which the counts below would show.
        exec("CREATE TABLE cfgext (CfgExtId INTEGER NOT NULL DEFAULT 0, CfgExtAcc VARCHAR(100) NOT NULL DEFAULT '', "
             "CfgExtTit VARCHAR(255) NOT NULL DEFAULT '', CfgExtTxt TEXT, CfgExtUsr VARCHAR(100) NOT NULL DEFAULT '')");
    }
    void TearDown() override {
        // The context is taken out of use before its connection closes, and the connection closes
        // before base_ is destroyed.
        instalarMarc(anterior_);
        context_.connexio.reset();
    }
    void exec(const QString& sql) {
        QSqlQuery q(context_.connexio->bd());
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    void fila(int id, const QString& clau, const QString& titol, const QString& text, const QString& usuari) {
        QSqlQuery q(context_.connexio->bd());
        q.prepare("INSERT INTO cfgext (CfgExtId, CfgExtAcc, CfgExtTit, CfgExtTxt, CfgExtUsr) VALUES (?,?,?,?,?)");
        for (const QVariant& v : {QVariant(id), QVariant(clau), QVariant(titol), QVariant(text), QVariant(usuari)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }
    // Gives -1 when the query fails, so an error cannot pass for an empty table.
    int files(const QString& condicio = "1=1") {
        QSqlQuery q(context_.connexio->bd());
        if (!q.exec("SELECT COUNT(*) FROM cfgext WHERE " + condicio) || !q.next()) return -1;
        return q.value(0).toInt();
    }
    std::unique_ptr<testdb::BaseBuida> base_;
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
};

}  // namespace

TEST_P(Preferencies, PerDefecteIEntradesDolentes) {
    QTemporaryDir carpeta;
    TPreferencies p;
    // An empty table is a good read: it returns true and leaves the defaults.
    ASSERT_TRUE(p.CarregarPreferencies("hostA"));
    EXPECT_FALSE(p.zebra);
    EXPECT_EQ(p.midaFont, 0);
    EXPECT_EQ(p.ColorParell(), Colors::clBtnHighlight);
    EXPECT_EQ(p.ColorSenar(), Colors::clBtnShadow);
    EXPECT_TRUE(p.darrerCami.isEmpty());
    // Unknown colours, a size that is no number and a folder that went.
    fila(-10, "COLOR_FIL_PAR", "clVermellEstrany", "", "hostA");
    // Colours, size and zebra flag are stored in the title column, the folder in the text column,
    // and the host name in the user column.
    fila(-10, "color_fil_sen", "clAqua", "", "hostA");
    fila(-10, "MIDA_FONT", "dotze", "", "hostA");
    fila(-10, "DarrerCami", "", carpeta.path() + "/ja-no-hi-es", "hostA");
    fila(-10, "ZEBRA", "1", "", "hostA");
    // Five rows. Saving must add none, even though three of them held values that could not be
    // used.
    const int abans = files();
    ASSERT_TRUE(p.CarregarPreferencies("hostA"));
    EXPECT_EQ(p.ColorParell(), Colors::clBtnHighlight);
    EXPECT_EQ(p.ColorSenar(), Colors::clAqua) << "keys compare without case";
    EXPECT_EQ(p.midaFont, 0);
    EXPECT_TRUE(p.darrerCami.isEmpty());
    EXPECT_TRUE(p.zebra);
    ASSERT_TRUE(p.DesarPreferencies("hostA"));
    EXPECT_EQ(files(), abans) << "nothing changed, nothing written";
    // A folder and a size set this run are written back, once.
    p.darrerCami = carpeta.path();
    p.midaFont = 11;
    ASSERT_TRUE(p.DesarPreferencies("hostA"));
    TPreferencies llegides;
    ASSERT_TRUE(llegides.CarregarPreferencies("hostA"));
    EXPECT_EQ(llegides.darrerCami, carpeta.path());
    EXPECT_EQ(llegides.midaFont, 11);
    // The row that held "dotze" has given way to the new size; no second row stands beside it.
    EXPECT_EQ(files("CfgExtUsr='hostA' AND CfgExtAcc='MIDA_FONT'"), 1);
    // A failed read leaves every default.
    exec("DROP TABLE cfgext");
    TPreferencies fallada;
    // Set before the failed read to show that darrerCamiLlegit takes over the current folder.
    // Saving compares the two, so equal values mean no write.
    fallada.darrerCami = carpeta.path();
    EXPECT_FALSE(fallada.CarregarPreferencies("hostA"));
    EXPECT_FALSE(fallada.zebra);
    EXPECT_EQ(fallada.midaFont, 0);
    EXPECT_EQ(fallada.darrerCamiLlegit, carpeta.path()) << "nothing will be written back";
}

TEST_P(Preferencies, ZebraPerEstacioIColumnes) {
    TPreferencies a, b;
    ASSERT_TRUE(a.CarregarPreferencies("hostA"));
    // Host A toggles once and ends true; host B toggles twice and ends false again. B's row stays
    // in the table after the second toggle, hence two ZEBRA rows.
    ASSERT_EQ(a.CanviarZebra("hostA"), TResultatCanvi::Desat);
    ASSERT_TRUE(b.CarregarPreferencies("hostB"));
    EXPECT_FALSE(b.zebra);
    ASSERT_EQ(b.CanviarZebra("hostB"), TResultatCanvi::Desat);
    ASSERT_EQ(b.CanviarZebra("hostB"), TResultatCanvi::Desat);
    TPreferencies a2, b2;
    ASSERT_TRUE(a2.CarregarPreferencies("hostA"));
    ASSERT_TRUE(b2.CarregarPreferencies("hostB"));
    EXPECT_TRUE(a2.zebra);
    EXPECT_FALSE(b2.zebra);
    EXPECT_EQ(files("CfgExtAcc='ZEBRA'"), 2) << "one row per host";
    // Column layouts: the key "Cols%" itself, not a pattern.
    fila(500003028, "Cols%", "", "capa 1", "hostA");
    fila(500003028, "Cols%", "", "capa 2", "hostB");
    fila(500003105, "Cols%", "", "torns", "");
    fila(500003030, "Cols1", "", "no", "");
    fila(500003034, "Colsx", "", "no", "");
    const auto columnes = CarregarColumnes();
    ASSERT_EQ(columnes.size(), 2);
    EXPECT_EQ(columnes[0].first, 500003028);
    EXPECT_TRUE(columnes[0].second.startsWith("capa "));
    EXPECT_EQ(columnes[1], (QPair<int, QString>{500003105, "torns"}));
    // A toggle that cannot be stored changes nothing: the flag stays as
    // stored, and the caller is told so.
    exec("DROP TABLE cfgext");
    // a2 was loaded as true, so a toggle kept in memory alone would show here as false.
    EXPECT_EQ(a2.CanviarZebra("hostA"), TResultatCanvi::NoDesat);
    EXPECT_TRUE(a2.zebra);
}

// The second argument names the runs, so a report shows SQLite or MariaDB instead of an index.
INSTANTIATE_TEST_SUITE_P(Bases, Preferencies, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "MariaDB" : "SQLite"; });
