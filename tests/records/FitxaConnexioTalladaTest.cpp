// Change on an open card whose connection the server cut (its idle
// time-out, a restart): the record is looked up again on the connection
// opened again and the card goes into editing; when the connection cannot
// be opened again the card says so and stays open. Never "the record no
// longer exists" for a lost connection.
#include "../controls/BaseControls.h"
#include "FitxaProva.h"
#include "support/SessioTallada.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "records/DetallRegistre.h"

#include <QApplication>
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

INSTANTIATE_TEST_SUITE_P(Bd, FitxaConnexioTallada, testing::Values(int(BD_MYSQL)), testdb::kindName);

}  // namespace
