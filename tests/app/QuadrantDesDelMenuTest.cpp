// The roster opened from the main menu (Tasks > Roster), the way a user
// opens it right after the start: the program's own start view and services,
// the menu's action, then a click on each of the roster's tabs.
#include "AccionsUsuari.h"
#include "Pantalles.h"
#include "ProgramaObert.h"
#include "support/FilesSql.h"
#include "app/FinestraMdi.h"
#include "app/MenusMarc.h"
#include "common/EntornPrograma.h"
#include "browser/Registre.h"
#include "controls/Arbres.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/Llistes.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "data/ComparacioLlistes.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "pages/PrevisioCicle.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegRotacio01.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "roster/Rotacions.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcDates.h"
#include "views/FQuaOpcHoresDia.h"
#include "views/GanxosQuadrant.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"
#include "views/QuaHores.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string textMenu(const QString& t) { return t.toStdString(); }

class QuadrantDesDelMenu : public EstacioProva {
protected:
    void SetUp() override {
        EstacioProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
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

// Cards hold the roster model (a rotation's shifts, a cycle assignment's
// preview, a group's calendar): one with an unsaved change that the user
// keeps when the roster is rebuilt from the menu is asked once, and then
// nothing is rebuilt: the model stays, the roster window shows again on it,
// and the card goes on working on it and saves. Once the card has gone the
// rebuild goes ahead.
TEST_P(QuadrantDesDelMenu, ACardKeptAtTheRebuildKeepsTheModelItWorksOn) {
    marc_->show();
    usuari::Bucle();
    const auto fila = [&](QTabWidget* llibre, const char* classe) {
        for (int i = 0; i < llibre->count(); ++i)
            if (auto* f = qobject_cast<TDetallRegistre*>(llibre->window());
                f && f->PaginaReg(i) && f->PaginaReg(i)->NomClasse() == QLatin1String(classe))
                return i;
        return -1;
    };
    const auto clicarPestanya = [](QTabWidget* llibre, int i) {
        QTest::mouseClick(llibre->tabBar(), Qt::LeftButton, {}, llibre->tabBar()->tabRect(i).center());
        usuari::Bucle();
    };
    const auto escriure = [](QWidget* camp, const QString& text, bool triarTot) {
        camp->setFocus();
        if (triarTot) QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        else QTest::keyClick(camp, Qt::Key_End);
        QTest::keyClicks(camp, text);
        QTest::keyClick(camp, Qt::Key_Tab);
        usuari::Bucle();
    };
    const struct {
        const char* nom;
        int modul;
        const char* registre;
        const char* pagina;  // the page that holds the model
        std::function<void(TDetallRegistre*, TReg*)> canviar;
        std::function<void(TDetallRegistre*, TReg*)> usar;  // after the rebuild was refused
        std::function<const void*(TReg*)> model;            // the model the page works on (nullptr: not shown)
    } casos[] = {
        {"rotation: a shift placed on a day", 3224, "Rotació de tres torns", "TRegRotacio01",
         [&](TDetallRegistre*, TReg* p) { escriure(p->findChild<TEdit*>("EditNom"), " X", false); },
         [&](TDetallRegistre*, TReg* p) {
             auto* pagina = qobject_cast<TRegRotacio01*>(p);
             ASSERT_NE(pagina, nullptr);
             auto* torn = p->findChild<TComboBox*>("ComboTor");
             ASSERT_NE(torn, nullptr);
             const int tarda = torn->findText(QStringLiteral("Tarda"), Qt::MatchContains);
             ASSERT_GE(tarda, 0);
             torn->setCurrentIndex(tarda);
             pagina->ComboTorSelect();
             auto* doble = p->findChild<TCheckBox*>("CBDobleTorn");
             ASSERT_NE(doble, nullptr);
             QTest::mouseClick(doble, Qt::LeftButton, {}, QPoint(6, doble->height() / 2));
             ASSERT_NE(pagina->Rotacio()->Dia(1), nullptr);
             const QList<int> abans = *pagina->Rotacio()->Dia(1);
             pagina->GraellaClickCell(1, 0);
             EXPECT_NE(*pagina->Rotacio()->Dia(1), abans) << "day 1 takes Tarda";
         },
         nullptr},
        {"cycle assignment: its preview painted and scrolled", 3219, "Torns rotatius 2026-2027", "TRegAgentCicle01",
         [&](TDetallRegistre*, TReg* p) { escriure(p->findChild<TEdit*>("EditPri"), "1", true); },
         [&](TDetallRegistre*, TReg* p) {
             auto* pagina = qobject_cast<TRegAgentCicle01*>(p);
             ASSERT_NE(pagina, nullptr);
             QAbstractItemView* taula = pagina->Graella;
             ASSERT_NE(taula, nullptr);
             const QPoint mig = taula->viewport()->rect().center();
             QWheelEvent roda(mig, taula->viewport()->mapToGlobal(mig), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
             QApplication::sendEvent(taula->viewport(), &roda);
             (void)pagina->grab();
             EXPECT_GT(pagina->Previsio()->rowCount(), 0);
         },
         [](TReg* p) -> const void* { return qobject_cast<TRegAgentCicle01*>(p)->Previsio()->Grups(); }},
        {"group: its shifts calendar shown", 3030, "Equip de torns", "TRegAgent04",
         [&](TDetallRegistre* f, TReg*) {
             // The calendar was shown once before the change, as a user looks at it.
             clicarPestanya(f->PageControlDetall, fila(f->PageControlDetall, "TRegAgent04"));
             clicarPestanya(f->PageControlDetall, 0);
             QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
             usuari::Bucle();
             escriure(f->PaginaReg(0)->findChild<TEdit*>("EditNom"), "z", false);
         },
         [&](TDetallRegistre* f, TReg* p) {
             clicarPestanya(f->PageControlDetall, fila(f->PageControlDetall, "TRegAgent04"));
             (void)p->grab();
             auto* graella = p->findChild<QTableView*>(QStringLiteral("Graella"));
             ASSERT_TRUE(graella && graella->model());
             EXPECT_GT(graella->model()->rowCount(), 0);
         },
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        TRegistre* llista = usuari::Llista(*marc_, c.modul);
        ASSERT_NE(llista, nullptr);
        QSqlQuery q(connexio_->bd());
        q.prepare("SELECT RegId FROM reg WHERE RegStr=? AND RegNom=?");
        q.addBindValue(c.modul);
        q.addBindValue(QString::fromUtf8(c.registre));
        ASSERT_TRUE(q.exec() && q.next());
        const int id = q.value(0).toInt();
        q.finish();
        TDetallRegistre* f = usuari::ObrirFila(llista, id);
        ASSERT_NE(f, nullptr);
        const int i = fila(f->PageControlDetall, c.pagina);
        ASSERT_GE(i, 0);
        TReg* pagina = f->PaginaReg(i);
        if (c.modul != 3030) {
            QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
            usuari::Bucle();
        }
        c.canviar(f, pagina);
        ASSERT_EQ(f->ElementActual ? f->ElementActual->Mode : -1, 2);

        const TGrups* model = quadrant().Grups();
        const QPointer<TEfectius2> finestra = finestresQuadrant().value(0);
        ASSERT_FALSE(finestra.isNull());
        p_->ui.preguntes = 0;
        p_->ui.textosPreguntes.clear();
        p_->ui.respostes = {2};
        marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
        usuari::Bucle();
        EXPECT_EQ(p_->ui.preguntes, 1) << textMenu(p_->ui.textosPreguntes.join('|'));
        EXPECT_EQ(p_->ui.textosPreguntes.value(0), TextLiteral(23041));
        ASSERT_TRUE(FitxesObertes().contains(f));
        EXPECT_EQ(f->ElementActual ? f->ElementActual->Mode : -1, 2) << "the card keeps its change";
        EXPECT_EQ(quadrant().Grups(), model) << "nothing was rebuilt";
        EXPECT_FALSE(finestra.isNull()) << "the roster window stays";
        EXPECT_EQ(finestresQuadrant(), QList<TEfectius2*>{finestra.data()});
        EXPECT_EQ(finestra->Model(), model);
        EXPECT_EQ(marc_->Mdi().BuscarFillMDI(500000000 + c.modul), llista) << "its list stays";
        EXPECT_EQ(marc_->Mdi().AreaMdi()->activeSubWindow() ? marc_->Mdi().AreaMdi()->activeSubWindow()->widget() : nullptr,
                  finestra.data()) << "the roster window shows again";
        EXPECT_TRUE(marc_->updatesEnabled()) << "the main window is not left busy";
        EXPECT_EQ(marc().ocupat(), 0);
        if (c.model) EXPECT_EQ(c.model(pagina), static_cast<const void*>(quadrant().Grups()));

        c.usar(f, pagina);
        DesarPantalla(*f, QStringLiteral("quadrant-menu-fitxa-conservada-%1").arg(c.modul));
        p_->ui.missatges.clear();
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        usuari::Bucle();
        EXPECT_EQ(f->ElementActual ? f->ElementActual->Mode : -1, 0) << textMenu(p_->ui.missatges.join('|'));
        QTest::mouseClick(f->BotoSortir, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_FALSE(FitxesObertes().contains(f));

        // With the card gone the rebuild goes ahead: the roster window is
        // built again on the model loaded anew.
        p_->ui.preguntes = 0;
        marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
        usuari::Bucle();
        EXPECT_EQ(p_->ui.preguntes, 0);
        EXPECT_TRUE(finestra.isNull());
        const QList<TEfectius2*> despres = finestresQuadrant();
        ASSERT_EQ(despres.size(), 1);
        comprovarQuadrantPle(despres.first(), "rebuilt once the card went");
        EXPECT_EQ(despres.first()->Model(), quadrant().Grups());
    }
}

// An agent's card opened from the roster grid with a change in it: the
// rebuild and the removal of the sample roster ask it first, as the
// shut-down does. No keeps the card and everything as it was (nothing is
// deleted); Yes closes it without saving and the command goes ahead.
TEST_P(QuadrantDesDelMenu, ACardOpenedFromTheGridIsAskedBeforeTheRosterGoes) {
    marc_->show();
    usuari::Bucle();
    QSqlQuery q(connexio_->bd());
    ASSERT_TRUE(q.exec("SELECT RegId FROM reg WHERE RegStr=3028 AND RegNom='ASANCHEZ'") && q.next());
    const int agent = q.value(0).toInt();
    q.finish();
    const auto valor = [&](const QString& sql) {
        QSqlQuery v(connexio_->bd());
        return v.exec(sql) && v.next() ? v.value(0) : QVariant();
    };
    const auto agents = [&] { return valor("SELECT COUNT(*) FROM reg WHERE RegStr=3028").toInt(); };
    const int nombreAgents = agents();
    ASSERT_GT(nombreAgents, 0);

    QPointer<TEfectius2> finestra = finestresQuadrant().value(0);
    ASSERT_FALSE(finestra.isNull());
    TModelGraella* model = finestra->ModelGraella();
    int filaAgent = -1;
    for (int i = 0; i < model->rowCount() && filaAgent < 0; ++i)
        if (model->Clau(i) && model->Clau(i)->agent == agent) filaAgent = i;
    ASSERT_GE(filaAgent, 0);
    QTableView* graella = finestra->Graella();
    const QModelIndex cella = model->index(filaAgent, ColGraella::PosCodi);
    graella->scrollTo(cella);
    const QPoint punt = graella->visualRect(cella).center();
    const QList<TDetallRegistre*> oberts = FitxesObertes();
    QTest::mouseClick(graella->viewport(), Qt::LeftButton, {}, punt);
    QTest::mouseDClick(graella->viewport(), Qt::LeftButton, {}, punt);
    TDetallRegistre* f = usuari::FitxaNova(oberts);
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    usuari::Bucle();
    auto* ordre = f->findChild<TSpinEdit*>(QStringLiteral("SpinAgeOrd"));
    ASSERT_NE(ordre, nullptr);
    ordre->setFocus();
    QTest::keyClick(ordre, Qt::Key_End);
    QTest::keyClicks(ordre, QStringLiteral("7"));
    QTest::keyClick(ordre, Qt::Key_Tab);
    usuari::Bucle();
    ASSERT_EQ(ordre->value(), 407);

    const TGrups* grups = quadrant().Grups();
    const struct {
        const char* nom;
        const char* opcio;
        QList<int> respostes;
        int preguntes;
    } ordres[] = {
        {"rebuild", "OpcioQuadrant", {2}, 1},
        {"removal of the sample roster", "opcioEliQuadrant", {1, 2}, 2},
    };
    for (const auto& o : ordres) {
        SCOPED_TRACE(o.nom);
        p_->ui.preguntes = 0;
        p_->ui.textosPreguntes.clear();
        p_->ui.respostes = o.respostes;
        marc_->Menus().Accio(QString::fromLatin1(o.opcio))->trigger();
        usuari::Bucle();
        EXPECT_EQ(p_->ui.preguntes, o.preguntes) << textMenu(p_->ui.textosPreguntes.join('|'));
        EXPECT_EQ(p_->ui.textosPreguntes.value(o.preguntes - 1), TextLiteral(23041));
        ASSERT_TRUE(FitxesObertes().contains(f));
        EXPECT_EQ(ordre->value(), 407) << "the change stays";
        EXPECT_EQ(quadrant().Grups(), grups);
        EXPECT_FALSE(finestra.isNull());
        EXPECT_EQ(agents(), nombreAgents) << "nothing deleted";
        EXPECT_NE(valor("SELECT CfgVal FROM cfg WHERE CfgId=92 AND CfgAcc='NODEMO'").toString(), "1");
        EXPECT_TRUE(marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"))->isVisible());
    }
    DesarPantalla(*marc_, QStringLiteral("quadrant-menu-fitxa-graella"));

    // Yes: the card closes without its change and the removal goes ahead.
    p_->ui.preguntes = 0;
    p_->ui.respostes = {1, 1};
    marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"))->trigger();
    usuari::Bucle();
    EXPECT_EQ(p_->ui.preguntes, 2);
    EXPECT_FALSE(FitxesObertes().contains(f));
    EXPECT_EQ(agents(), 0);
    EXPECT_TRUE(finestra.isNull());
    EXPECT_FALSE(marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"))->isVisible());
    ASSERT_EQ(finestresQuadrant().size(), 1);
    EXPECT_EQ(finestresQuadrant().first()->Model(), quadrant().Grups());
}

// Tasks > "Eliminar el cuadrante" after the planner made records of their
// own in every module it touches, as a planner makes them: copied from each
// module's list (an agent, two shifts, a rotation, a calendar, a cycle
// assignment), one shift copy saved on its card since (it has slot records
// of its own) and the other still sharing its source's slot. The rotation
// copy keeps the sample shift G on day 1 and takes the planner's shift on
// day 2 on its card; the assignment copy runs the sample rotation "Jornada
// diària" on the sample calendar "Dies laborables 2026-2027". The database
// is as the earlier shipped script built it (the split shift with its rest
// slot). The removal deletes the sample's records and only those: the
// planner's stay unchanged, with their links to what stays (the agent's
// person, the shifts' class and slots, the shared slot too, the rotation's
// days, the assignment's rotation and calendar) and without those to the
// sample's agents; the sample records the planner's use stay whole (G with
// its slot and own rotation, the rotation with its shift, the shift's own
// parts, the calendar), and so do the sample's groups with their own
// rotations and the links between them; the rebuilt roster holds them. The
// assignment copy, whose agents were all the sample's, is still in the
// assignments list: its card opened from there asks for a target on Save,
// and saves once it has one.
TEST_P(QuadrantDesDelMenu, TheSampleRemovalKeepsWhatThePlannerMade) {
    marc_->show();
    usuari::Bucle();
    const auto valor = [&](const QString& sql) {
        QSqlQuery v(connexio_->bd());
        return v.exec(sql) && v.next() ? v.value(0) : QVariant();
    };
    const auto ids = [&](const QString& sql) {
        QStringList r;
        QSqlQuery v(connexio_->bd());
        if (v.exec(sql))
            while (v.next()) r << v.value(0).toString();
        return r;
    };
    const auto id = [&](int modul, const QString& nom) {
        return valor(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=%1 AND RegNom='%2'").arg(modul).arg(nom)).toInt();
    };
    const QString mostra = QStringLiteral("RegCre='2026-01-01 00:00:00'");
    // The split shift's rest slot as the earlier script shipped it.
    {
        const int partida = id(3105, QStringLiteral("Jornada partida"));
        QSqlQuery q(connexio_->bd());
        ASSERT_TRUE(q.exec("INSERT INTO reg (RegStr, RegTip, RegNum, RegBase, RegEst, RegNom, RegCre, RegMod, RegBlo) "
                           "VALUES (3223, 0, 0, 0, 'A', 'P 13:00-15:00', '2026-01-01 00:00:00', "
                           "'2026-01-01 00:00:00', 'D')"))
            << textMenu(q.lastError().text());
        const QString descans = QString::number(q.lastInsertId().toInt());
        ASSERT_TRUE(q.exec("INSERT INTO dethor (HorId, HorIni, HorFin) VALUES (" + descans +
                           ", '1899-12-30 13:00:00', '1899-12-30 15:00:00')"));
        ASSERT_TRUE(q.exec("INSERT INTO xno (XnoXfi, XnoOri, XnoOrd, XnoDst, XnoAtr, XnoEst, XnoFix) VALUES (3532, " +
                           QString::number(partida) + ", 1, " + descans + ", 0, 0, 0)"));
    }

    // The planner's copies, each from its module's list, each named as its
    // card shows it whole (an agent's code holds 8 characters).
    const struct {
        int modul;
        const char *font, *copia;
    } copies[] = {{3028, "ASANCHEZ", "C1-ASANC"},
                  {3105, "Matí", "C1-Matí"},
                  {3105, "Tarda", "C1-Tarda"},
                  {3224, "Guàrdies de 24 hores", "C1-Guàrdies de 24 hores"},
                  {3034, "Dies laborables 2026-2027", "C1-Dies laborables 2026-2027"},
                  {3219, "Oficina en dies laborables 2026-2027", "C1-Oficina en dies laborables 2026-2027"}};
    QHash<QString, int> propis;
    for (const auto& c : copies) {
        const QString font = QString::fromUtf8(c.font);
        SCOPED_TRACE(font.toStdString());
        TRegistre* r = usuari::Llista(*marc_, c.modul);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(usuari::AccioFila(r, id(c.modul, font), r->Copiar));
        const int copia = id(c.modul, QString::fromUtf8(c.copia));
        ASSERT_GT(copia, 0);
        propis.insert(QStringLiteral("C1-") + font, copia);
    }
    const int agent = propis.value(QStringLiteral("C1-ASANCHEZ"));
    const int mati = propis.value(QStringLiteral("C1-Matí")), tarda = propis.value(QStringLiteral("C1-Tarda"));
    const int persona = valor(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3029").arg(agent)).toInt();
    ASSERT_GT(persona, 0);
    // The copy of Matí saved on its card: slot records of its own.
    {
        TDetallRegistre* f = usuari::ObrirFila(usuari::Llista(*marc_, 3105), mati);
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
        usuari::Bucle();
        auto* alt = f->findChild<QLineEdit*>(QStringLiteral("EditAlt"));
        ASSERT_NE(alt, nullptr);
        alt->setFocus();
        alt->selectAll();
        QTest::keyClicks(alt, QStringLiteral("CM"));
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_EQ(f->ElementActual->Mode, 0) << textMenu(p_->ui.missatges.join('|'));
        f->close();
        usuari::Bucle();
    }
    const QString slotsMati = QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530").arg(mati);
    const QStringList propisMati = ids(slotsMati);
    ASSERT_EQ(propisMati.size(), 1);
    ASSERT_EQ(valor("SELECT COUNT(*) FROM reg WHERE RegId=" + propisMati.first() + " AND " + mostra).toInt(), 0);
    const QString slotsTarda = QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530").arg(tarda);
    const QStringList compartit = ids(slotsTarda);
    ASSERT_EQ(compartit, ids(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3530")
                                 .arg(id(3105, QStringLiteral("Tarda")))));
    const QString classe = QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3106").arg(tarda);
    const QStringList classes = ids(classe);
    ASSERT_EQ(classes.size(), 1);
    // The rotation copy on its card: the planner's shift on day 2, beside
    // the sample shift G on day 1.
    const int rotacio = propis.value(QStringLiteral("C1-Guàrdies de 24 hores"));
    const int guardia = id(3105, QStringLiteral("Guàrdia de 24 hores"));
    {
        TDetallRegistre* f = usuari::ObrirFila(usuari::Llista(*marc_, 3224), rotacio);
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
        usuari::Bucle();
        auto* pagina = f->findChild<TRegRotacio01*>();
        ASSERT_NE(pagina, nullptr);
        auto* torn = pagina->findChild<TComboBox*>(QStringLiteral("ComboTor"));
        ASSERT_NE(torn, nullptr);
        const int fila = torn->findText(QStringLiteral("C1-Tarda"), Qt::MatchContains);
        ASSERT_GE(fila, 0);
        torn->setCurrentIndex(fila);
        pagina->ComboTorSelect();
        auto* graella = pagina->findChild<TAdvStringGrid*>(QStringLiteral("Graella"));
        ASSERT_NE(graella, nullptr);
        const QModelIndex dia2 = graella->model()->index(pagina->ModeGraella() - 1, 1);
        QTest::mouseClick(graella->viewport(), Qt::LeftButton, {}, graella->visualRect(dia2).center());
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_EQ(f->ElementActual->Mode, 0) << textMenu(p_->ui.missatges.join('|'));
        DesarPantalla(*f, QStringLiteral("quadrant-eliminat-rotacio-propia"));
        f->close();
        usuari::Bucle();
    }
    const QString textRotacio = QStringLiteral("SELECT RotRot FROM detrot WHERE RotId=%1").arg(rotacio);
    const QString diesRotacio =
        QStringLiteral("SELECT XnoOrd, XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3224 ORDER BY XnoOrd").arg(rotacio);
    // Rows as one text, so that a difference shows.
    const auto files = [&](const QString& sql) {
        return testdb::FilesSql(connexio_->bd(), sql).join(QLatin1Char('\n')).toStdString();
    };
    const auto linies = [](const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); };
    ASSERT_EQ(valor(textRotacio).toString(), "0.1.L");
    const std::string dies = linies({QStringLiteral("1|%1").arg(guardia), QStringLiteral("2|%1").arg(tarda)});
    ASSERT_EQ(files(diesRotacio), dies);
    // The assignment copy: its rotation and calendar, and its agents.
    const int assignacio = propis.value(QStringLiteral("C1-Oficina en dies laborables 2026-2027"));
    const int diaria = id(3224, QStringLiteral("Jornada diària"));
    const int laborables = id(3034, QStringLiteral("Dies laborables 2026-2027"));
    const QString usosAssignacio =
        QStringLiteral("SELECT XnoXfi, XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi IN (3531,3538) ORDER BY XnoXfi")
            .arg(assignacio);
    const std::string usos = linies({QStringLiteral("3531|%1").arg(diaria), QStringLiteral("3538|%1").arg(laborables)});
    ASSERT_EQ(files(usosAssignacio), usos);
    ASSERT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3523").arg(assignacio)).toInt(), 0);

    // Each record that is to stay, as stored: its reg row, detail row and
    // links from it.
    const auto guardat = [&](int modul, int registre) {
        QString taula, clau, text;
        DadesLlistaDesplegable(modul, taula, clau, text);
        return files(QStringLiteral("SELECT * FROM reg WHERE RegId=%1").arg(registre)) + '\n' +
               files(QStringLiteral("SELECT * FROM %1 WHERE %2=%3").arg(taula, clau).arg(registre)) + '\n' +
               files(QStringLiteral("SELECT * FROM xno WHERE XnoOri=%1 AND XnoXfi<>3523 ORDER BY XnoId").arg(registre));
    };
    // The sample records that the planner's use, and what those use: they
    // stay whole.
    const struct {
        int modul;
        const char* nom;
    } usats[] = {{3105, "Guàrdia de 24 hores"}, {3223, "G 08:00-08:00"},  {3224, "Guàrdia de 24 hores"},
                 {3224, "Jornada diària"},      {3105, "Jornada de dia"}, {3223, "D 08:00-15:00"},
                 {3224, "Jornada de dia"},      {3034, "Dies laborables 2026-2027"}};
    QList<QPair<int, int>> queden;
    for (const auto& u : usats) queden << qMakePair(u.modul, id(u.modul, QString::fromUtf8(u.nom)));
    for (const auto& c : copies)
        queden << qMakePair(c.modul, propis.value(QStringLiteral("C1-") + QString::fromUtf8(c.font)));
    // The sample's groups, which no sample module holds, stay, and each
    // keeps its own rotation and the links between the two.
    QList<int> rotacionsGrups;
    for (const char* nom : {"Equip de torns", "Oficina", "Guàrdies"}) {
        const int grup = id(3030, QString::fromUtf8(nom));
        const int propia = valor(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3227").arg(grup)).toInt();
        ASSERT_GT(propia, 0) << nom;
        ASSERT_EQ(valor(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3225").arg(propia)).toInt(), grup)
            << nom;
        queden << qMakePair(3030, grup) << qMakePair(3224, propia);
        rotacionsGrups << propia;
    }
    std::vector<std::string> abans;
    for (const auto& [modul, registre] : queden) {
        ASSERT_GT(registre, 0) << modul;
        abans.push_back(guardat(modul, registre));
    }

    // The sample records that go: the stamped ones of the six modules but
    // the fixed shifts, their rotations, the relative calendars, the slot a
    // copy shares and those the planner's records use.
    const QString moduls = QStringLiteral("RegStr IN (3028,3219,3223,3105,3224,3034)");
    QStringList conservats =
        ids("SELECT TorId FROM dettor WHERE TorIdf IN (1,2)") +
        ids("SELECT XnoDst FROM xno WHERE XnoXfi=3105 AND XnoOri IN (SELECT TorId FROM dettor WHERE TorIdf IN (1,2))") +
        ids("SELECT CalId FROM detcal WHERE CalIdf IN (20,30)") + compartit;
    for (const auto& u : usats) conservats << QString::number(id(u.modul, QString::fromUtf8(u.nom)));
    for (int r : rotacionsGrups) conservats << QString::number(r);
    ASSERT_EQ(conservats.size(), 18);
    const QStringList surten =
        ids("SELECT RegId FROM reg WHERE " + moduls + " AND " + mostra + " AND RegId NOT IN (" + conservats.join(',') + ")");
    ASSERT_GT(surten.size(), 40);
    const QString llista = surten.join(',');

    p_->ui.respostes = {1};
    marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"))->trigger();
    usuari::Bucle();
    EXPECT_TRUE(p_->ui.missatges.isEmpty()) << textMenu(p_->ui.missatges.join('|'));
    EXPECT_FALSE(marc_->Menus().Accio(QStringLiteral("opcioEliQuadrant"))->isVisible());
    EXPECT_EQ(valor("SELECT CfgVal FROM cfg WHERE CfgId=92 AND CfgAcc='NODEMO'").toString(), "1");
    DesarPantalla(*marc_, QStringLiteral("quadrant-eliminat-propis"));

    // The sample's records are gone, with every link and detail row.
    EXPECT_EQ(ids("SELECT RegId FROM reg WHERE RegId IN (" + llista + ")"), QStringList());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM xno WHERE XnoOri IN (" + llista + ") OR XnoDst IN (" + llista + ")").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM reg WHERE " + moduls + " AND " + mostra).toInt(), conservats.size());
    for (const char* detall : {"SELECT COUNT(*) FROM detage WHERE AgeId IN (%1)", "SELECT COUNT(*) FROM dettor WHERE TorId IN (%1)",
                               "SELECT COUNT(*) FROM dethor WHERE HorId IN (%1)", "SELECT COUNT(*) FROM detrot WHERE RotId IN (%1)",
                               "SELECT COUNT(*) FROM detcal WHERE CalId IN (%1)",
                               "SELECT COUNT(*) FROM detagecic WHERE AgeCicId IN (%1)"})
        EXPECT_EQ(valor(QString::fromLatin1(detall).arg(llista)).toInt(), 0) << detall;
    // What the planner made stays, with its links to what stays.
    for (auto i = propis.cbegin(); i != propis.cend(); ++i)
        EXPECT_EQ(valor(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(i.value())).toString(), "A")
            << textMenu(i.key());
    EXPECT_EQ(valor(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3029").arg(agent)).toInt(), persona);
    EXPECT_EQ(ids(slotsMati), propisMati);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor WHERE HorId=" + propisMati.first()).toInt(), 1);
    EXPECT_EQ(ids(slotsTarda), compartit);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM dethor WHERE HorId=" + compartit.first()).toInt(), 1);
    EXPECT_EQ(ids(classe), classes);
    // Nothing that stays changed: the planner's rotation keeps its days and
    // text, the assignment its rotation and calendar, and the sample
    // records they use are whole. Only the assignment's links to the
    // sample's agents went.
    for (qsizetype i = 0; i < queden.size(); ++i)
        EXPECT_EQ(guardat(queden[i].first, queden[i].second), abans[size_t(i)]);
    EXPECT_EQ(valor(textRotacio).toString(), "0.1.L");
    EXPECT_EQ(files(diesRotacio), dies);
    EXPECT_EQ(files(usosAssignacio), usos);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3523").arg(assignacio)).toInt(),
              0);
    // The rebuilt roster holds the planner's records.
    const TGrups* g = quadrant().Grups();
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->Agents()->Agent(agent), nullptr);
    EXPECT_NE(g->Torn(mati), nullptr);
    EXPECT_NE(g->Torn(tarda), nullptr);
    EXPECT_EQ(g->Torn(tarda)->horaris.size(), 1u);
    const TRotacio* propia = g->Rotacio(rotacio, 3105);
    ASSERT_NE(propia, nullptr);
    EXPECT_EQ(propia->items, (QList<int>{guardia, tarda}));
    ASSERT_NE(g->Torn(guardia), nullptr);
    EXPECT_EQ(g->Torn(guardia)->horaris.size(), 1u);
    EXPECT_NE(g->Calendari(propis.value(QStringLiteral("C1-Dies laborables 2026-2027"))), nullptr);
    EXPECT_NE(g->Rotacio(diaria, 3105), nullptr);
    EXPECT_NE(g->Calendari(laborables), nullptr);
    EXPECT_EQ(g->Torn(id(3105, QStringLiteral("Matí"))), nullptr);
    EXPECT_EQ(finestresQuadrant().size(), 1);

    // The planner's assignment whose agents all went is still in its list;
    // its card, opened from there, asks for a target on Save and stores
    // nothing, and saves once it is given one.
    TRegistre* llistaAssignacions = usuari::Llista(*marc_, 3219);
    ASSERT_NE(llistaAssignacions, nullptr);
    ASSERT_TRUE(llistaAssignacions->Arbre->TrobarId(assignacio));
    DesarPantalla(*llistaAssignacions, QStringLiteral("quadrant-eliminat-llista-assignacions"));
    TDetallRegistre* f = usuari::ObrirFila(llistaAssignacions, assignacio);
    ASSERT_NE(f, nullptr);
    auto* pagina = f->findChild<TRegAgentCicle01*>();
    ASSERT_NE(pagina, nullptr);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    usuari::Bucle();
    p_->ui.missatges.clear();
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    usuari::Bucle();
    EXPECT_NE(f->ElementActual->Mode, 0);
    EXPECT_TRUE(p_->ui.missatges.join('|').contains(TextLiteral(35058))) << textMenu(p_->ui.missatges.join('|'));
    const qsizetype assignacioAbans = queden.indexOf(qMakePair(3219, assignacio));
    ASSERT_GE(assignacioAbans, 0);
    EXPECT_EQ(guardat(3219, assignacio), abans[size_t(assignacioAbans)]);
    for (int i = 0; i < pagina->ArbreAge->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = pagina->ArbreAge->topLevelItem(i); item->data(0, RolsControl::Objecte).toInt() == agent)
            item->setCheckState(0, Qt::Checked);
    QTest::mouseClick(pagina->BotoAfegir, Qt::LeftButton);
    p_->ui.missatges.clear();
    QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
    usuari::Bucle();
    EXPECT_EQ(f->ElementActual->Mode, 0) << textMenu(p_->ui.missatges.join('|'));
    DesarPantalla(*f, QStringLiteral("quadrant-eliminat-assignacio-sense-objectius"));
    EXPECT_EQ(ids(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoOri=%1 AND XnoXfi=3523").arg(assignacio)),
              QStringList{QString::number(agent)});
    EXPECT_EQ(files(usosAssignacio), usos);
    f->close();
    usuari::Bucle();
}

// The hours view reached as a user reaches it (Tasks > Roster, its tab), its
// options typed with the keyboard: each typed value is taken when the field's
// editing ends, shown in its field, and the view rebuilt once for it, its
// slots following the new window; the arrow key still steps a time.
// A calendar removed from its list leaves the roster: the roster's calendar
// combos (the period's and the assignment tab's) no longer offer it, and the
// period that showed it (the sample's current month, chosen by default)
// shows the days of its own range again, drawn from no calendar.
TEST_P(QuadrantDesDelMenu, ACalendarRemovedFromItsListLeavesTheRoster) {
    marc_->show();
    marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
    bucle();
    ASSERT_EQ(finestresQuadrant().size(), 1);
    TEfectius2* q = finestresQuadrant().first();
    const auto enter = [this](const QString& sql) {
        QSqlQuery v(connexio_->bd());
        return v.exec(sql) && v.next() ? v.value(0).toInt() : -1;
    };
    const int mes = enter(QStringLiteral("SELECT CalId FROM detcal WHERE CalIdf=20"));
    ASSERT_GT(mes, 0);
    ASSERT_EQ(q->Periode()->IdCalendari(), mes);
    auto* pestanyes = q->findChild<QTabBar*>(QStringLiteral("TabEfe"));
    ASSERT_NE(pestanyes, nullptr);
    // Whether each combo offers the calendar, its tab clicked.
    const auto ofert = [&] {
        std::string r;
        for (const int vista : {int(TEfectius2::VistaGraella), int(TEfectius2::VistaAssig)}) {
            QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(vista - 1).center());
            bucle();
            QComboBox* c = nullptr;
            if (vista == TEfectius2::VistaGraella) {
                if (auto* d = q->findChild<TFQuaOpcDates*>()) c = d->ComboCal;
            } else if (TVistaQuadrant* w = q->VistaCreada(vista)) {
                if (auto* f = qobject_cast<TFQuaAssig*>(w->Finestra())) c = f->ComboCal;
            }
            bool hi = false;
            for (int i = 0; c && i < c->count(); ++i) hi = hi || IdObjecte(c->itemData(i, RolsControl::Objecte)) == mes;
            r += c ? (hi ? "offered " : "not offered ") : "no combo ";
        }
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(0).center());
        bucle();
        return r;
    };
    EXPECT_EQ(ofert(), "offered offered ");

    TRegistre* r = usuari::Llista(*marc_, 3034);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(usuari::AccioFila(r, mes, r->Esborrar));
    ASSERT_EQ(enter(QStringLiteral("SELECT COUNT(*) FROM detcal WHERE CalId=%1").arg(mes)), 0)
        << textMenu(p_->ui.missatges.join('|'));

    marc_->Mdi().MostrarFillMDI(TFinestraMdi::TagQuadrant);
    bucle();
    EXPECT_EQ(ofert(), "not offered not offered ");
    EXPECT_EQ(q->Periode()->Calendari(), nullptr);
    const QList<int> rang = DiesEntreDates(q->Periode()->Primer(), q->Periode()->Darrer());
    EXPECT_EQ(q->Periode()->Dies(), rang);
    EXPECT_EQ(q->ModelGraella()->NombreDies(), rang.size());
    DesarPantalla(*marc_, QStringLiteral("quadrant-calendari-esborrat"));
}

TEST_P(QuadrantDesDelMenu, ValuesTypedIntoTheHoursOptionsAreTaken) {
    marc_->show();
    QApplication::setActiveWindow(marc_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(marc_));
    marc_->Menus().Accio(QStringLiteral("OpcioQuadrant"))->trigger();
    bucle();
    TEfectius2* q = finestresQuadrant().value(0);
    ASSERT_NE(q, nullptr);
    auto* pestanyes = q->findChild<QTabBar*>(QStringLiteral("TabEfe"));
    ASSERT_NE(pestanyes, nullptr);
    QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(TEfectius2::VistaHores - 1).center());
    bucle();
    ASSERT_EQ(q->VistaActual(), TEfectius2::VistaHores);
    auto* hores = qobject_cast<TFQuaHores*>(q->VistaCreada(TEfectius2::VistaHores)->Finestra());
    ASSERT_NE(hores, nullptr);
    TFQuaOpcHoresDia* f = hores->FrameOpcions();
    const TQuaOpcHorDia& o = f->Opcions();
    ASSERT_EQ(f->HoraIni->text().toStdString(), "00:00");
    ASSERT_EQ(f->HoraFin->text().toStdString(), "00:00");
    const QDate dema = aQDate(o.Dia()).addDays(1);

    const struct {
        const char* nom;
        QAbstractSpinBox* camp;
        const char* abansDelClic;  // the text left of the click; nullptr: all selected (Ctrl+A)
        QStringList tecles;        // typed one group after the other
        Qt::Key final;             // Qt::Key_unknown: none
        int inici, fi, interval;   // minutes after 00:00 of the day
        const char* text;          // the field's text afterwards
    } casos[] = {
        {"start, its hour clicked, 08 then 30, Tab", f->HoraIni, "", {"08", "30"}, Qt::Key_Tab, 510, 1440, 60, "08:30"},
        {"end, all selected, 20:00, Return", f->HoraFin, nullptr, {"20:00"}, Qt::Key_Return, 510, 1200, 60, "20:00"},
        {"end, its hour clicked, arrow up", f->HoraFin, "", {}, Qt::Key_Up, 510, 1260, 60, "21:00"},
        {"slot length, all selected, 30, Tab", f->SpinInt1, nullptr, {"30"}, Qt::Key_Tab, 510, 1260, 30, "30"},
        {"day, clicked, typed, Tab", f->DataData, "", {dema.toString("dd/MM/yyyy")}, Qt::Key_Tab, 510, 1260, 30,
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int abans = hores->Reconstruccions();
        QLineEdit* e = c.camp->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        const int x = e->contentsRect().left() + 4 +
                      e->fontMetrics().horizontalAdvance(QString::fromLatin1(c.abansDelClic ? c.abansDelClic : ""));
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x, e->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.camp->hasFocus());
        if (!c.abansDelClic) QTest::keyClick(c.camp, Qt::Key_A, Qt::ControlModifier);
        for (const QString& t : c.tecles) QTest::keyClicks(c.camp, t);
        if (c.final != Qt::Key_unknown) QTest::keyClick(c.camp, c.final);
        bucle();
        if (c.final == Qt::Key_Tab) {
            EXPECT_FALSE(c.camp->hasFocus()) << "Tab leaves the field";
        }

        EXPECT_EQ(c.camp->text().toStdString(), c.text ? std::string(c.text) : dema.toString("dd/MM/yyyy").toStdString());
        EXPECT_NEAR(o.HoraInici() * 1440, c.inici, 1e-6);
        EXPECT_NEAR(o.HoraFinal() * 1440, c.fi, 1e-6);
        EXPECT_EQ(o.Interval1(), c.interval);
        EXPECT_EQ(f->HoraIni->text().toStdString(), QString::asprintf("%.2d:%.2d", c.inici / 60, c.inici % 60).toStdString());
        EXPECT_EQ(f->HoraFin->text().toStdString(), QString::asprintf("%.2d:%.2d", c.fi / 60 % 24, c.fi % 60).toStdString());
        EXPECT_EQ(hores->Reconstruccions(), abans + 1) << "the view is told once";
        QList<int> franges;
        for (int m = c.inici; m < c.fi; m += c.interval) franges << m;
        QList<int> vistes = hores->Franges();
        vistes.removeAll(-1);
        EXPECT_EQ(vistes, franges) << "the slots follow the window";
    }
    EXPECT_EQ(aQDate(o.Dia()).toString(Qt::ISODate).toStdString(), dema.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(f->EtiqDiaSet->text().toStdString(), NomDiaLlarg(dema.dayOfWeek() % 7 + 1).toStdString());
    const QStringList desades = hores->OpcionsHores();
    EXPECT_TRUE(desades.contains("HORINI=0830") && desades.contains("HORFIN=2100") && desades.contains("INT1=30"))
        << desades.join('|').toStdString();
    DesarPantalla(*f, QStringLiteral("quadrant-menu-opcions-hores"));
    DesarPantalla(*marc_, QStringLiteral("quadrant-menu-hores-teclejades"));
}

INSTANTIATE_TEST_SUITE_P(Bases, QuadrantDesDelMenu, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });

}  // namespace
