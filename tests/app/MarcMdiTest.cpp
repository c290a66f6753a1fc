// The main window after start-up: its frame installed, the shut-down with
// its question, refusing cards and saved preferences, the data source of
// kind 0, and the roster maintenance commands on the shipped database.
#include "app/ExpImpQuadrant.h"
#include "app/FinestraMdi.h"
#include "app/MantenimentQuadrant.h"
#include "app/MenusMarc.h"
#include "app/PreferenciesMarc.h"
#include "Pantalles.h"
#include "ProgramaProva.h"
#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "controls/MissatgeEdit.h"
#include "data/Context.h"
#include "records/GesDesp.h"
#include "records/MemosPagina.h"
#include "data/ElementsLlista.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "roster/ContextQuadrant.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QHostInfo>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSqlError>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

std::string s(const QString& t) { return t.toStdString(); }

int comptar(TConnexioBD& c, const QString& sql) {
    QSqlQuery q(c.bd());
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
}

QList<int> ids(TConnexioBD& c, int modul) {
    QSqlQuery q(c.bd());
    QList<int> r;
    if (!q.exec(QString("SELECT RegId FROM reg WHERE RegStr=%1 ORDER BY RegId").arg(modul))) return {-1};
    while (q.next()) r << q.value(0).toInt();
    return r;
}

class Carta : public QWidget, public TFitxaRegistrada {
public:
    explicit Carta(int registre) : registre_(registre) {
        show();
        finestraPrincipal()->AfegirFitxaOberta(this);
    }
    QWidget* FinestraFitxa() override { return this; }
    int RegistreFitxa() const override { return registre_; }
    int ModulFitxa() const override { return 3028; }
    QString TitolFitxa() const override { return "Carta"; }
    bool TancarFitxa() override {
        if (refusa) return false;
        finestraPrincipal()->TreureFitxaOberta(this);
        hide();
        return true;
    }
    bool refusa = false;

private:
    int registre_;
};

}  // namespace

TEST(MarcMdi, TancamentSqlite) {
    ProgramaProva p(BD_SQLITE);
    ASSERT_TRUE(p.ok()) << s(p.error());
    p.preparar();
    TMarc marc(p.opcions());
    ASSERT_TRUE(marc.Iniciat()) << s(p.ui.missatges.join('|'));
    EXPECT_EQ(finestraPrincipal(), &marc.Mdi());
    EXPECT_EQ(marc.context().fitxesObertes, &marc.Mdi());
    marc.show();
    QApplication::processEvents();
    EXPECT_TRUE(marc.Menus().Accio("OpcioQuadrant")->isVisible());
    EXPECT_TRUE(marc.Menus().Accio("opcioEliQuadrant")->isVisible());
    EXPECT_FALSE(marc.Menus().Boto("BotoRapid_3028")->isHidden());
    DesarPantalla(marc, "marc-principal");
    for (const char* nom : {"OpcioTasques", "opcEfe", "OpcioAjuda"}) {
        QMenu* menu = marc.Menus().Menu(nom);
        menu->popup(marc.mapToGlobal(QPoint(0, 20)));
        QApplication::processEvents();
        DesarPantalla(*menu, QString("marc-menu-") + nom);
        menu->close();
    }
    auto connexio = p.connectar();
    const QString host = marc.UsuariPreferencies();
    const auto mida = [&] {
        return comptar(*connexio, "SELECT COUNT(*) FROM cfgext WHERE CfgExtAcc='MIDA_FONT' AND CfgExtUsr='" + host + "'");
    };
    // A row colour chosen in the dialog holds for this run only.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TMissatgeEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* combo = d->findChild<TColorBox*>("ComboColor");
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(d->EditText()->isHidden());
        combo->seleccionarColor(Colors::clAqua);
        DesarPantalla(*d, "marc-color-files");
        d->BotoSel()->click();
    });
    marc.OpcioColorFilesClick(true);
    EXPECT_EQ(marc.Preferencies().ColorSenar(), Colors::clAqua);
    EXPECT_EQ(comptar(*connexio, "SELECT COUNT(*) FROM cfgext WHERE CfgExtAcc='COLOR_FIL_SEN'"), 0);

    // The question refused: nothing happens.
    // The memo font step the record pages changed is stored as the font size.
    PasLletra() = 3;
    p.ui.respostes = {2};
    EXPECT_FALSE(marc.close());
    EXPECT_FALSE(marc.Tancat());
    EXPECT_FALSE(marc.Mdi().TancamentPermes());
    // Card A refuses after B closed: the program stays, nothing saved.
    auto* a = new Carta(1);
    auto* b = new Carta(2);
    a->refusa = true;
    auto* llista = new QLabel("Llista");
    marc.Mdi().AfegirFillMDI(llista, 500003028, "Agents");
    p.ui.respostes = {1};
    EXPECT_FALSE(marc.close());
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(marc.Mdi().count(), 1);
    EXPECT_FALSE(marc.Mdi().TancamentPermes());
    EXPECT_NE(marc.Mdi().BuscarFillMDI(500003028), nullptr);
    EXPECT_EQ(mida(), 0);
    // The exit button takes the same path.
    a->refusa = false;
    p.ui.respostes = {1};
    static_cast<QAbstractButton*>(marc.Menus().Boto("BotoAcabarPetit"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(marc.Tancat());
    EXPECT_EQ(marc.Mdi().count(), 0);
    EXPECT_EQ(marc.Mdi().FillsMdi().size(), 0);
    EXPECT_EQ(mida(), 1);
    EXPECT_EQ(comptar(*connexio, "SELECT CfgExtTit FROM cfgext WHERE CfgExtAcc='MIDA_FONT' AND CfgExtUsr='" + host + "'"),
              3);
    PasLletra() = 0;
    EXPECT_EQ(marc.context().connexio, nullptr);
    delete a;
    delete b;
}

// The menus as a user meets them at 900 x 700: each title its own keyboard
// accelerator, the presence-control page reachable from the menu when its
// button gives way, and the greyed module commands saying why.
TEST(MarcMdi, MenusAFinestraEstreta) {
    ProgramaProva p(BD_SQLITE);
    ASSERT_TRUE(p.ok()) << s(p.error());
    p.preparar();
    TMarc marc(p.opcions());
    ASSERT_TRUE(marc.Iniciat()) << s(p.ui.missatges.join('|'));
    marc.setWindowState(Qt::WindowNoState);
    marc.resize(900, 700);
    marc.show();
    QApplication::processEvents();
    DesarPantalla(marc, "marc-900");
    QString lletres;
    for (QAction* a : marc.menuBar()->actions()) {
        if (!a->isVisible()) continue;
        const qsizetype i = a->text().indexOf('&');
        ASSERT_GE(i, 0) << s(a->text());
        EXPECT_FALSE(lletres.contains(a->text().at(i + 1).toLower())) << s(a->text());
        lletres += a->text().at(i + 1).toLower();
    }
    EXPECT_EQ(lletres.size(), 6);
    QAction* cp = marc.Menus().Accio("OpcioControlPresencial");
    ASSERT_NE(cp, nullptr);
    EXPECT_TRUE(cp->isVisible());
    EXPECT_TRUE(cp->isEnabled());
    EXPECT_EQ(cp->text(), "Control presencial");
    EXPECT_TRUE(marc.Menus().Menu("OpcioAjuda")->actions().contains(cp));
    const QString perque = "No disponible hasta que existan las listas de registros";
    QWidget* agents = marc.Menus().Boto("BotoRapid_3028");
    EXPECT_FALSE(agents->isEnabled());
    EXPECT_TRUE(agents->toolTip().endsWith(perque)) << s(agents->toolTip());
    EXPECT_TRUE(agents->toolTip().startsWith(marc.Menus().Accio("opcEfeAge")->text())) << s(agents->toolTip());
    QAction* senseLlistes = marc.Menus().Accio("opcEfeSenseLlistes");
    EXPECT_TRUE(senseLlistes->isVisible());
    EXPECT_EQ(senseLlistes->text(), perque);
    EXPECT_EQ(marc.Menus().Accio("opcEfeAge")->toolTip(), perque);
    for (const char* nom : {"opcEfe", "OpcioAjuda"}) {
        QMenu* menu = marc.Menus().Menu(nom);
        menu->popup(marc.mapToGlobal(QPoint(0, 20)));
        QApplication::processEvents();
        DesarPantalla(*menu, QString("marc-900-menu-") + nom);
        menu->close();
    }
    p.ui.respostes = {1};
    marc.close();
}

// The stored last folder is where the file dialogs of the roster exchange
// and of the value lists start; the folder chosen in one is where the next
// starts, and the last one is stored at shut-down.
TEST(MarcMdi, DarrerCamiDelsDialegs) {
    ProgramaProva p(BD_SQLITE);
    ASSERT_TRUE(p.ok()) << s(p.error());
    p.preparar();
    QTemporaryDir desada, quadrant, llistes;
    const QString host = QHostInfo::localHostName();
    {
        auto c = p.connectar();
        QSqlQuery q(c->bd());
        q.prepare("INSERT INTO cfgext (CfgExtId, CfgExtAcc, CfgExtTit, CfgExtTxt, CfgExtUsr) VALUES (?,?,?,?,?)");
        for (const QVariant& v : {QVariant(-10), QVariant("DarrerCami"), QVariant(""), QVariant(desada.path()),
                                  QVariant(host)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << s(q.lastError().text());
    }
    TMarc marc(p.opcions());
    ASSERT_TRUE(marc.Iniciat()) << s(p.ui.missatges.join('|'));
    ASSERT_EQ(marc.UsuariPreferencies(), host);
    // The roster export (its entry is hidden, its command is there).
    QString inici;
    PosarDialegFitxerQuadrant([&](QWidget*, bool, const QString&, const QString&, const QString&, const QString& c) {
        inici = c;
        return quadrant.filePath("quadrant.xml");
    });
    marc.Menus().Accio("opcioExpQuadrant")->trigger();
    PosarDialegFitxerQuadrant({});
    EXPECT_EQ(inici, desada.path());
    EXPECT_TRUE(QFileInfo::exists(quadrant.filePath("quadrant.xml")));
    // A value list's export then starts where the roster export ended.
    QStringList opcions;
    const auto dialegAnterior = dialegFitxer();
    dialegFitxer() = [&](const QStringList& o, bool) {
        opcions = o;
        return llistes.filePath("dies.txt");
    };
    {
        TGesDesp gestor;
        gestor.Preparar(2011000, false, 0);
        gestor.BotoExportarClick();
    }
    dialegFitxer() = dialegAnterior;
    EXPECT_TRUE(opcions.contains("DIR=" + quadrant.path())) << s(opcions.join('|'));
    EXPECT_TRUE(QFileInfo::exists(llistes.filePath("dies.txt")));
    // The last folder is stored at shut-down.
    p.ui.respostes = {1};
    marc.close();
    ASSERT_TRUE(marc.Tancat());
    auto c = p.connectar();
    QSqlQuery q(c->bd());
    q.prepare("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId=-10 AND CfgExtAcc='DarrerCami' AND CfgExtUsr=?");
    q.addBindValue(host);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), llistes.path());
    EXPECT_FALSE(q.next()) << "one row per workstation";
}

// Kind 0 leaves the user's data source file as it was, while it runs and
// after shut-down, even with a data source of the user's named as the base.
TEST(MarcMdi, Tipus0NoToquaLesFontsDeDades) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    ProgramaProva p(BD_MYSQL);
    ASSERT_TRUE(p.ok()) << s(p.error());
    const QString propia = "[Altre]\nDriver=MariaDB Unicode\nSERVER=localhost\n\n[" + p.connectar()->BASE +
                           "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=1\n";
    odbc.write(propia);
    p.preparar("BDMySQL");
    TMarc marc(p.opcions());
    ASSERT_TRUE(marc.Iniciat()) << s(p.ui.missatges.join('|'));
    EXPECT_EQ(s(odbc.read()), s(propia));
    p.ui.respostes = {1};
    EXPECT_TRUE(marc.close());
    EXPECT_EQ(s(odbc.read()), s(propia));
}

class Manteniment : public testing::TestWithParam<int> {};

TEST_P(Manteniment, EliminarQuadrantDeMostra) {
    if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
    ProgramaProva p(GetParam());
    ASSERT_TRUE(p.ok()) << s(p.error());
    p.preparar(GetParam() == BD_SQLITE ? "BDSQLite" : "BDZeos");
    int vistes = 0;
    auto o = p.opcions();
    o.vistaInicial = [&](TMarc&) { ++vistes; };
    TMarc marc(o);
    ASSERT_TRUE(marc.Iniciat()) << s(p.ui.missatges.join('|'));
    ASSERT_TRUE(marc.HiHaDadesMostra());
    QAction* entrada = marc.Menus().Accio("opcioEliQuadrant");
    ASSERT_TRUE(entrada->isVisible());
    auto c = p.connectar();
    const auto moduls = manteniment::ModulsMostra(quadrant().Grups());
    ASSERT_EQ(moduls.size(), 6);
    EXPECT_EQ(moduls[3].second.size(), 2) << "the two fixed shifts";
    EXPECT_FALSE(moduls[5].second.isEmpty()) << "the relative calendars";
    QString taula, clau, text;
    DadesLlistaDesplegable(3028, taula, clau, text);
    ASSERT_FALSE(taula.isEmpty());
    // An orphan detail row: not a sample record's, so it stays.
    ASSERT_EQ(comptar(*c, "SELECT COUNT(*) FROM reg WHERE RegId=999999"), 0);
    {
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec(QString("INSERT INTO %1 (%2) VALUES (999999)").arg(taula, clau))) << s(q.lastError().text());
    }
    const auto foto = [&] {
        QStringList r;
        for (const QString& t : {QString("reg"), QString("xno"), QString("detloc"), taula})
            r << t + ":" + QString::number(comptar(*c, "SELECT COUNT(*) FROM " + t));
        r << "NODEMO:" + QString::number(comptar(*c, "SELECT COUNT(*) FROM cfg WHERE CfgId=92 AND CfgAcc='NODEMO'"));
        return r.join(' ');
    };
    // The groups stay (no sample module holds them), each with its own
    // rotation and the links between the two.
    QList<int> rotacionsGrups;
    {
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec("SELECT XnoDst FROM xno WHERE XnoXfi=3227 ORDER BY XnoDst"));
        while (q.next()) rotacionsGrups << q.value(0).toInt();
    }
    ASSERT_EQ(rotacionsGrups.size(), 3);
    const QString vinclesGrups = "SELECT COUNT(*) FROM xno WHERE XnoXfi IN (3225,3227)";
    ASSERT_EQ(comptar(*c, vinclesGrups), 6);
    // The records that are to go.
    QStringList esborrats;
    for (const auto& [modul, conservats] : moduls)
        for (int id : ids(*c, modul))
            if (!conservats.contains(id) && !rotacionsGrups.contains(id)) esborrats << QString::number(id);
    ASSERT_FALSE(esborrats.isEmpty());
    // The last module's deletion fails: every table stays as it was.
    const QString abans = foto();
    {
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec(GetParam() == BD_SQLITE
                               ? "CREATE TRIGGER prova_no BEFORE DELETE ON reg WHEN OLD.RegStr=3034 "
                                 "BEGIN SELECT RAISE(ABORT, 'no'); END"
                               : "CREATE TRIGGER prova_no BEFORE DELETE ON reg FOR EACH ROW BEGIN IF OLD.RegStr=3034 "
                                 "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no'; END IF; END"))
            << s(q.lastError().text());
    }
    // A list window open: the failed deletion leaves it, and every window, as it was.
    marc.Mdi().AfegirFillMDI(new QLabel("Llista"), 500003028, "Agents");
    p.ui.respostes = {1};
    marc.opcioEliQuadrantClick();
    ASSERT_FALSE(p.ui.missatges.isEmpty());
    EXPECT_EQ(p.ui.missatges.last(), TextLiteral(30296));
    EXPECT_EQ(s(foto()), s(abans));
    EXPECT_TRUE(entrada->isVisible());
    EXPECT_TRUE(marc.HiHaDadesMostra());
    EXPECT_EQ(marc.Mdi().FillsMdi().size(), 1) << "nothing closed";
    EXPECT_EQ(vistes, 0) << "the windows stay on the model as it was";
    ASSERT_TRUE(QSqlQuery(c->bd()).exec("DROP TRIGGER prova_no"));
    // A refused question does nothing.
    p.ui.respostes = {2};
    marc.opcioEliQuadrantClick();
    EXPECT_EQ(s(foto()), s(abans));
    // Now it goes through: the rebuild closes every child and reopens the start view.
    marc.Mdi().AfegirFillMDI(new QLabel("Quadrant"), 800002, "Quadrant");
    p.ui.respostes = {1};
    marc.opcioEliQuadrantClick();
    QApplication::processEvents();
    EXPECT_EQ(marc.Mdi().FillsMdi().size(), 0);
    EXPECT_EQ(vistes, 1);
    EXPECT_FALSE(entrada->isVisible());
    EXPECT_FALSE(marc.HiHaDadesMostra());
    EXPECT_EQ(comptar(*c, "SELECT COUNT(*) FROM cfg WHERE CfgId=92 AND CfgAcc='NODEMO' AND CfgVal='1'"), 1);
    for (int m : {3028, 3219, 3223}) EXPECT_EQ(ids(*c, m), QList<int>()) << m;
    for (int i : {3, 4, 5}) {
        QList<int> esperats = moduls[i].second;
        if (moduls[i].first == 3224) esperats += rotacionsGrups;
        std::sort(esperats.begin(), esperats.end());
        EXPECT_EQ(ids(*c, moduls[i].first), esperats) << moduls[i].first;
    }
    const QString llista = esborrats.join(',');
    EXPECT_EQ(comptar(*c, "SELECT COUNT(*) FROM xno WHERE XnoOri IN (" + llista + ") OR XnoDst IN (" + llista + ")"), 0);
    EXPECT_EQ(comptar(*c, vinclesGrups), 6);
    EXPECT_EQ(comptar(*c, QString("SELECT COUNT(*) FROM %1 WHERE %2=999999").arg(taula, clau)), 1)
        << "only the deleted records' detail rows go";
    EXPECT_EQ(comptar(*c, QString("SELECT COUNT(*) FROM %1").arg(taula)), 1);
    EXPECT_NE(quadrant().Grups(), nullptr);
    // Hidden at the next start too.
    TMarc seguent(p.opcions());
    ASSERT_TRUE(seguent.Iniciat());
    EXPECT_FALSE(seguent.Menus().Accio("opcioEliQuadrant")->isVisible());
    EXPECT_TRUE(seguent.Menus().Accio("OpcioQuadrant")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Bases, Manteniment, testing::Values(int(BD_SQLITE), int(BD_MYSQL)),
                         [](const testing::TestParamInfo<int>& i) { return i.param == BD_SQLITE ? "SQLite" : "MariaDB"; });
