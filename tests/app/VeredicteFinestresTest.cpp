// The settings the program stores on its own, on a MariaDB server of the
// test's own, through the native driver and through the ODBC data source:
// the roster window's settings stored at its close and the lists' zebra
// flag. One that cannot be stored (the server stopped, the COMMIT cut
// before it was sent) is told once in its own words; one whose COMMIT reply
// is lost is read back, the window shows what is stored, and a key whose
// COMMIT got no reply does not stop the keys stored after it.
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "QuadrantServidorPrivat.h"
#include "app/PreferenciesMarc.h"
#include "controls/Botons.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"
#include "views/Efectius2.h"
#include "views/FQuaOpcDates.h"

#include <QAction>
#include <QCheckBox>
#include <QSqlQuery>
#include <QTabBar>

namespace {

std::string linies(const QStringList& l) { return l.join(u'\n').toStdString(); }

class VeredicteFinestres : public QuadrantServidorPrivat {
protected:
    void SetUp() override {
        QuadrantServidorPrivat::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        altra_ = p_->connectar();
    }
    void TearDown() override {
        altra_.reset();
        QuadrantServidorPrivat::TearDown();
    }

    // What the user was told since the last call, once the action in
    // progress has ended.
    QStringList missatges() {
        usuari::Bucle();
        return std::exchange(p_->ui.missatges, {});
    }
    QStringList guardat(const QString& sql) const { return testdb::FilesSql(altra_->bd(), sql); }
    // The action with the program's next COMMIT (of those quin picks) cut:
    // after the server ran it (arriba: its reply lost) or before it was sent.
    void ambTall(bool arriba, const std::function<void()>& accio, std::function<bool(TConnexioBD&)> quin = {}) {
        testdb::ConfirmacioSenseResposta tall(
            [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba, std::move(quin));
        accio();
        ASSERT_TRUE(tall.feta()) << linies(p_->ui.missatges);
        ASSERT_EQ(tall.error().toStdString(), "");
    }

    std::unique_ptr<TConnexioBD> altra_;
};

// The roster window remembers its state and its period moves on a step;
// then Tasks > the roster closes it (it stores its settings, the state flag
// first, then its options, then its period) and opens it anew.
TEST_P(VeredicteFinestres, TheRosterWindowsSettingsAtItsCloseAreToldOnceAndAKeyLeftUnknownStopsNoOther) {
    const QString opcions = QStringLiteral("SELECT COUNT(*) FROM cfgext WHERE CfgExtId=%1 AND CfgExtAcc='OPCIONS'")
                                .arg(ConfQuadrant);
    const auto periodeDesat = [this] {
        return guardat(QStringLiteral("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId=%1 AND CfgExtAcc='OPCPERIODE'")
                           .arg(ConfQuadrant))
            .join(u'|');
    };
    const auto tancar = [this] {
        marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
        usuari::Bucle();
    };
    struct Cas {
        const char* nom;
        std::function<void(const std::function<void()>& tancar)> tall;
        int dit;     // what the user is told, once
        bool desat;  // the period is stored
        bool senseServidor = false;  // the server stays out of reach
    };
    // The options' COMMIT, picked inside it: its row is written (none was
    // left before the close).
    const auto commitOpcions = [opcions](TConnexioBD& c) {
        QSqlQuery q(c.bd());
        return q.exec(opcions) && q.next() && q.value(0).toInt() > 0;
    };
    const Cas casos[] = {
        {"options' reply lost",
         [&](const std::function<void()>& t) { ambTall(true, t, commitOpcions); },
         LiteralCanviRellegit, true},
        // Found not stored, the keys after it are not written: the
        // settings stay as stored, whole.
        {"options' COMMIT cut before it was sent",
         [&](const std::function<void()>& t) { ambTall(false, t, commitOpcions); },
         700434, false},
        {"server stopped",
         [&](const std::function<void()>& t) {
             ASSERT_EQ(servidor_->aturar().toStdString(), "");
             t();
         },
         700434, false, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        ASSERT_NO_FATAL_FAILURE(esperarQuadrant());
        auto* pestanyes = quadrant_->findChild<QTabBar*>(QStringLiteral("TabEfe"));
        ASSERT_TRUE(pestanyes);
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(TEfectius2::VistaOpcions - 1).center());
        usuari::Bucle();
        auto* recordar = quadrant_->findChild<QCheckBox*>(QStringLiteral("CBDarrerEstat"));
        ASSERT_TRUE(recordar);
        if (!recordar->isChecked()) QTest::mouseClick(recordar, Qt::LeftButton, {}, QPoint(6, recordar->height() / 2));
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(TEfectius2::VistaGraella - 1).center());
        usuari::Bucle();
        auto* dates = quadrant_->findChild<TFQuaOpcDates*>();
        ASSERT_TRUE(dates);
        QTest::mouseClick(dates->BotoAva, Qt::LeftButton);
        usuari::Bucle();
        const QString periode = quadrant_->Periode()->EscriureOpcions().join(u'#');
        ASSERT_NE(periodeDesat().toStdString(), periode.toStdString());
        const QString abans = periodeDesat();
        testdb::ExecutarSql(altra_->bd(), {QStringLiteral("DELETE FROM cfgext WHERE CfgExtId=%1 AND CfgExtAcc='OPCIONS'")
                                                .arg(ConfQuadrant)});
        missatges();
        c.tall(tancar);
        if (HasFatalFailure()) return;
        // With the lost connection, in the same message, when the server is
        // out of reach (the window opened anew says on its own that it is).
        QStringList dit = missatges();
        dit.removeAll(TextLiteral(80400));
        const QString noDesat = TextLiteral(c.dit);
        EXPECT_EQ(linies(dit), linies({c.senseServidor ? TextLiteral(80400) + "\n\n" + noDesat : noDesat}))
            << "told once";
        ASSERT_EQ(servidor_->engegar().toStdString(), "");
        altra_ = p_->connectar();
        EXPECT_EQ(periodeDesat().toStdString(), (c.desat ? periode : abans).toStdString());
        if (!c.desat) continue;
        // Opened anew, the window starts from the period stored.
        ASSERT_NO_FATAL_FAILURE(esperarQuadrant());
        missatges();
        EXPECT_EQ(quadrant_->Periode()->EscriureOpcions().join(u'#').toStdString(), periode.toStdString());
        DesarPantalla(*quadrant_, QStringLiteral("VeredicteFinestres_Quadrant_%1").arg(&c - casos));
    }
}

// The lists' zebra command: its menu check shows the flag as stored, and
// one that could not be stored says so in its own words.
TEST_P(VeredicteFinestres, TheZebraToggleIsToldByWhatIsStoredAndItsCheckShowsIt) {
    QAction* zebra = marc_->Menus().Accio(QStringLiteral("OpcioZebra"));
    ASSERT_TRUE(zebra && zebra->isCheckable());
    const auto desada = [this] { return TPreferencies::ZebraDesada(marc_->UsuariPreferencies(), altra_.get()); };
    struct Cas {
        const char* nom;
        std::function<void(const std::function<void()>& clic)> tall;
        QStringList dit;  // what the user is told
        bool canvia;      // the stored flag changes
    };
    const Cas casos[] = {
        {"server stopped",
         [&](const std::function<void()>& clic) {
             ASSERT_EQ(servidor_->aturar().toStdString(), "");
             clic();
         },
         {TextLiteral(80400) + "\n\n" + TextLiteral(TMarc::LiteralZebraNoDesada)}, false},
        {"cut before", [&](const std::function<void()>& clic) { ambTall(false, clic); },
         {TextLiteral(TMarc::LiteralZebraNoDesada)}, false},
        {"reply lost", [&](const std::function<void()>& clic) { ambTall(true, clic); },
         {TextLiteral(LiteralCanviRellegit)}, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        missatges();
        const std::optional<bool> abans = desada();
        ASSERT_TRUE(abans);
        ASSERT_EQ(zebra->isChecked(), *abans);
        c.tall([&] {
            zebra->trigger();
            usuari::Bucle();
        });
        if (HasFatalFailure()) return;
        EXPECT_EQ(linies(missatges()), linies(c.dit));
        ASSERT_EQ(servidor_->engegar().toStdString(), "");
        altra_ = p_->connectar();
        EXPECT_EQ(desada(), std::optional<bool>(*abans != c.canvia));
        EXPECT_EQ(zebra->isChecked(), *abans != c.canvia) << "the check shows the stored flag";
        DesarPantalla(*marc_, QStringLiteral("VeredicteFinestres_Zebra_%1").arg(&c - casos));
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, VeredicteFinestres, testing::Values("BDZeos", "BDMySQL"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(QByteArray(i.param) == "BDZeos" ? "Native" : "Odbc");
                         });

}  // namespace
