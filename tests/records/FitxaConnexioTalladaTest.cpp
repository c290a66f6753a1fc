// Change on an open card whose connection the server cut (its idle
// time-out, a restart): the record is looked up again on the connection
// opened again and the card goes into editing; when the connection cannot
// be opened again the card says so and stays open. Never "the record no
// longer exists" for a lost connection. A save of default values whose
// COMMIT gets no reply is read back.
#include "../controls/BaseControls.h"
#include "FitxaProva.h"
#include "RegProva01.h"
#include "support/SessioTallada.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class FitxaConnexioTallada : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registrarPaginesDeClasse({QStringLiteral("TRegProva01"), QStringLiteral("TRegProva02")});
        marc_.connexio->PosarRestabliment(true);
        marc_.posarUi(&ui_);
        altra_ = base_->connect();
    }
    void TearDown() override {
        tancarFitxes();
        marc_.posarUi(nullptr);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }

    testdb::UiRegistrada ui_;
    std::unique_ptr<TConnexioBD> altra_;
};

TEST_P(FitxaConnexioTallada, ChangeNeverSaysTheRecordIsGone) {
    for (const bool obrible : {true, false}) {
        SCOPED_TRACE(obrible ? "opened again" : "cannot be opened again");
        ui_.missatges.clear();
        QPointer<TDetallRegistre> f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
        ASSERT_TRUE(f);
        f->show();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        const QString clau = marc_.connexio->CLAU;
        if (!obrible) marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
        ASSERT_EQ(testdb::TallarSessio(bd(), altra_->bd()).toStdString(), "");

        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        marc_.connexio->CLAU = clau;
        ASSERT_TRUE(f) << "the card stays open";
        EXPECT_FALSE(ui_.missatges.contains(TextLiteral(90013))) << ui_.missatges.join('\n').toStdString();
        if (obrible) {
            EXPECT_EQ(f->ElementActual->Mode, 2);
            EXPECT_EQ(ui_.missatges, QStringList());
            DesarPantalla(f, QStringLiteral("FitxaConnexioTallada_Canviar"));
        } else {
            EXPECT_TRUE(f->isVisible());
            EXPECT_NE(f->ElementActual->Mode, 2);
            EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(80400)});
        }
        tancarFitxes();
    }
}

// A card in default-values editing saved with its COMMIT cut: after the
// server ran it (its reply lost) the defaults are read back as stored, the
// field definitions follow them and the card closes, as after a save that
// went through; cut before it was sent, the card stays with what was typed,
// says that nothing was stored, and Save then stores it once.
TEST_P(FitxaConnexioTallada, DefaultValuesWhoseCommitGetsNoReplyAreReadBack) {
    constexpr int camp = 990002;  // EditCodi of TRegProva01
    exec({QStringLiteral("UPDATE cmp SET CmpDex=1, CmpDef='' WHERE CmpId=%1").arg(camp)});
    recarregar();
    // The designed page, its bound fields loaded.
    registrarClasse(QStringLiteral("TRegProva01"), [](TFormSheet*) -> TChildForm* {
        auto* p = new TRegProva01Carregada;
        p->FormCreate();
        return p;
    });
    const QString guardat = QStringLiteral("SELECT CmpDef FROM cmp WHERE CmpId=%1").arg(camp);
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        ui_.missatges.clear();
        const QString valor = arriba ? QStringLiteral("DEF1") : QStringLiteral("DEF2");
        QPointer<TDetallRegistre> f = obrir(fitxa::RegProvaU, fitxa::ModulProva, 5);
        ASSERT_TRUE(f);
        f->show();
        QApplication::setActiveWindow(f);
        TReg* p = pagina(f, "TRegProva01");
        auto* codi = control<QLineEdit>(p, "EditCodi");
        ASSERT_TRUE(codi && !codi->isReadOnly());
        codi->setFocus();
        codi->selectAll();
        QTest::keyClicks(codi, valor);
        const QStringList abans = files(guardat);
        {
            testdb::ConfirmacioSenseResposta tall(
                [this](TConnexioBD& c) { return testdb::TallarSessio(c.bd(), altra_->bd()); }, arriba);
            QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            ASSERT_TRUE(tall.feta());
            ASSERT_EQ(tall.error().toStdString(), "");
        }
        // One message: found stored, that what is shown is what is stored;
        // found not stored, the card's own words alone.
        const QStringList dit{arriba ? TextLiteral(LiteralCanviRellegit)
                                     : TextLiteral(TReg::LiteralValorsDefecteNoDesats)};
        EXPECT_EQ(ui_.missatges, dit);
        EXPECT_EQ(files(guardat), arriba ? QStringList{valor} : abans);
        if (!arriba) {
            ASSERT_TRUE(f) << "the card stays";
            EXPECT_EQ(p->Element->Mode, 5);
            EXPECT_EQ(codi->text(), valor);
            DesarPantalla(f, QStringLiteral("FitxaConnexioTallada_ValorsDefecte"));
            QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(files(guardat), QStringList{valor});
            EXPECT_EQ(ui_.missatges, dit);
        }
        QApplication::processEvents();
        EXPECT_FALSE(f && f->isVisible()) << "the card closes once stored";
        EXPECT_EQ(marc_.cmp->Definicio(camp)->CmpDef, valor) << "the field definitions follow";
        tancarFitxes();
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, FitxaConnexioTallada, testing::Values(int(BD_MYSQL)), testdb::kindName);

}  // namespace
