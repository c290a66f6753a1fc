// The roster opened from the main menu (Tasks > Roster), the way a user
// opens it right after the start: the program's own start view and services,
// the menu's action, then a click on each of the roster's tabs.
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaEnMarxa.h"
#include "app/FinestraMdi.h"
#include "app/MenusMarc.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "views/Efectius2.h"
#include "views/ModelGraella.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>

namespace {

std::string textMenu(const QString& t) { return t.toStdString(); }

class QuadrantDesDelMenu : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
        p_ = std::make_unique<ProgramaProva>(GetParam());
        ASSERT_TRUE(p_->ok()) << textMenu(p_->error());
        p_->preparar(GetParam() == BD_SQLITE ? "BDSQLite" : "BDZeos");
        TOpcionsMarc opcions = p_->opcions();
        opcions.vistaInicial = VistaInicialPrograma;
        programa_ = std::make_unique<ProgramaEnMarxa>(opcions);
        marc_ = programa_->marc.get();
        ASSERT_TRUE(marc_->Iniciat()) << textMenu(p_->ui.missatges.join('|'));
        connexio_ = p_->connectar();
    }
    void TearDown() override { programa_.reset(); }

    static void bucle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<TEfectius2*> finestresQuadrant() const {
        QList<TEfectius2*> r;
        for (QWidget* w : marc_->Mdi().FillsMdi())
            if (auto* q = qobject_cast<TEfectius2*>(w)) r << q;
        return r;
    }

    int estats(const QString& clau) const {
        QSqlQuery q(connexio_->bd());
        q.prepare("SELECT COUNT(*) FROM cfgext WHERE CfgExtId=? AND CfgExtAcc=?");
        q.addBindValue(ConfQuadrant);
        q.addBindValue(clau);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    // The roster shown is the full one: every agent of the model as a row,
    // every day of the period as a column, on the model now loaded.
    void comprovarQuadrantPle(TEfectius2* q, const char* on) {
        ASSERT_NE(q, nullptr) << on;
        TModelGraella* model = q->ModelGraella();
        ASSERT_NE(model, nullptr) << on;
        EXPECT_GT(model->NombreDies(), 27) << on;
        EXPECT_GT(model->rowCount(), 5) << on << ": the sample's agents are rows";
        EXPECT_EQ(q->Periode()->Dies().size(), model->NombreDies()) << on;
    }

    std::unique_ptr<ProgramaProva> p_;
    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
    std::unique_ptr<TConnexioBD> connexio_;
};

TEST_P(QuadrantDesDelMenu, TheMenuOpensTheFullRosterAndEveryTabAnswersAClick) {
    // What the views stored at an earlier run, for the host the window keeps
    // its state under: none of them may be lost by a run that never showed them.
    const QString usuari = marc_->UsuariPreferencies();
    for (const auto& [clau, valor] : {std::pair{"ESTAT2", "1"}, {"OPCIONS", "RECEST=1"}, {"OPCTORNS", "X=1"},
                                       {"OPCHORES", "Y=2"}, {"OPCRESUM", "Z=3"}}) {
        QSqlQuery q(connexio_->bd());
        q.prepare("INSERT INTO cfgext (CfgExtId, CfgExtAcc, CfgExtUsr, CfgExtTit, CfgExtTxt) VALUES (?, ?, ?, '', ?)");
        q.addBindValue(ConfQuadrant);
        q.addBindValue(QString::fromLatin1(clau));
        q.addBindValue(usuari);
        q.addBindValue(QString::fromLatin1(valor));
        ASSERT_TRUE(q.exec()) << textMenu(q.lastError().text());
    }
    // Shown but not activated yet: the window becomes active while the
    // menu's command runs, as it does when the menu closes on a desktop.
    marc_->show();
    QAction* accio = marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"));
    ASSERT_TRUE(accio && accio->isVisible());
    accio->trigger();
    bucle();
    QList<TEfectius2*> finestres = finestresQuadrant();
    ASSERT_EQ(finestres.size(), 1);
    TEfectius2* q = finestres.first();
    comprovarQuadrantPle(q, "from the menu");
    EXPECT_EQ(q->Model(), quadrant().Grups()) << "built on the model now loaded";

    // Each tab, clicked with the mouse.
    auto* pestanyes = q->findChild<QTabBar*>(QStringLiteral("TabEfe"));
    ASSERT_NE(pestanyes, nullptr);
    for (int i = pestanyes->count(); i-- > 0;) {
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(i).center());
        bucle();
        EXPECT_EQ(q->VistaActual(), i + 1) << "tab " << i;
        DesarPantalla(*marc_, QStringLiteral("quadrant-menu-pestanya-%1").arg(i + 1));
    }

    // Again from the menu, once the start is long past: still one full roster.
    accio->trigger();
    bucle();
    finestres = finestresQuadrant();
    ASSERT_EQ(finestres.size(), 1);
    comprovarQuadrantPle(finestres.first(), "from the menu again");

    // Leaving the program keeps what the views stored, also for the views
    // this run never showed.
    p_->ui.respostes = {1};
    marc_->close();
    bucle();
    for (const char* clau : {"ESTAT2", "OPCIONS", "OPCPERIODE", "OPCTORNS", "OPCHORES", "OPCRESUM"})
        EXPECT_EQ(estats(QString::fromLatin1(clau)), 1) << clau;
}

// A group's card holds an unsaved change when the roster is rebuilt from the
// menu: the card's question comes once, and No keeps the card, its edit and
// its list, while the roster is built again on the new model.
TEST_P(QuadrantDesDelMenu, ACardWithAnUnsavedChangeIsAskedOnceAndKept) {
    marc_->show();
    usuari::Bucle();
    TRegistre* grups = usuari::Llista(*marc_, 3030);
    ASSERT_NE(grups, nullptr);
    QSqlQuery q(connexio_->bd());
    ASSERT_TRUE(q.exec("SELECT MIN(RegId) FROM reg WHERE RegStr=3030 AND RegEst='A'") && q.next());
    TDetallRegistre* f = usuari::ObrirFila(grups, q.value(0).toInt());
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    usuari::Bucle();
    auto* nom = f->findChild<TEdit*>(QStringLiteral("EditNom"));
    ASSERT_TRUE(nom && nom->isVisible());
    nom->setFocus();
    QTest::keyClick(nom, Qt::Key_End);
    QTest::keyClicks(nom, QStringLiteral(" X"));
    const QString editat = nom->text();
    const QList<TEfectius2*> abans = finestresQuadrant();
    ASSERT_EQ(abans.size(), 1);
    const QPointer<TEfectius2> vell = abans.first();

    p_->ui.preguntes = 0;
    p_->ui.textosPreguntes.clear();
    p_->ui.respostes = {2, 2};
    marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
    usuari::Bucle();
    EXPECT_EQ(p_->ui.preguntes, 1) << textMenu(p_->ui.textosPreguntes.join('|'));
    EXPECT_EQ(p_->ui.textosPreguntes.value(0), TextLiteral(23041));
    ASSERT_TRUE(FitxesObertes().contains(f));
    EXPECT_EQ(nom->text(), editat);
    EXPECT_EQ(f->ElementActual ? f->ElementActual->Mode : -1, 2);
    EXPECT_EQ(marc_->Mdi().BuscarFillMDI(500000000 + 3030), grups);
    // The roster went and came back, once, on the model now loaded.
    EXPECT_TRUE(vell.isNull());
    const QList<TEfectius2*> despres = finestresQuadrant();
    ASSERT_EQ(despres.size(), 1);
    comprovarQuadrantPle(despres.first(), "rebuilt beside the kept card");
    EXPECT_EQ(despres.first()->Model(), quadrant().Grups());
    DesarPantalla(*f, QStringLiteral("quadrant-menu-fitxa-conservada"));
}

INSTANTIATE_TEST_SUITE_P(Bases, QuadrantDesDelMenu, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

}  // namespace
