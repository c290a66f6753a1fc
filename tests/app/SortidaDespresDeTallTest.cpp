// Leaving the program after the database server went away while the program
// stood idle, on a MariaDB server of the test's own, through the native
// driver and through the ODBC data source: the program's loop ends (the
// process would end with it) whatever the shut-down met, the shut-down's
// writes reach a server that came back, what still fails is told once, and
// the next start works.
#include "AccionsUsuari.h"
#include "ProgramaEnMarxa.h"
#include "ProgramaServidorPrivat.h"
#include "app/Aplicacio.h"
#include "controls/Botons.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "support/SessioTallada.h"
#include "views/Efectius2.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace {

std::string textTall(const QString& t) { return t.toStdString(); }

// A user at the screen: every message is a modal box over the main window,
// as the program shows it, read and closed a moment later; every question is
// answered with its first button.
struct UsuariDavant : UiRespostes {
    QWidget* finestra = nullptr;
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override {
        UiRespostes::pregunta(titol, text, botons);
        return 1;
    }
    void missatge(const QString& text) override {
        UiRespostes::missatge(text);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Morvalitren"), text, QMessageBox::Ok, finestra);
        QTimer::singleShot(300, &box, &QDialog::accept);
        box.exec();
    }
};

struct Cas {
    const char* paraula;  // the kind word of the INI file
    bool servidorTornat;  // the server is back when the user leaves
    bool finestres;       // two lists and a card are open besides the roster
    friend void PrintTo(const Cas& c, std::ostream* os) {
        *os << c.paraula << (c.servidorTornat ? " back" : " down") << (c.finestres ? " windows" : "");
    }
};

class SortidaDespresDeTall : public ProgramaServidorPrivat<Cas> {
protected:
    void SetUp() override {
        prepararEstacio(GetParam().paraula);
        if (IsSkipped() || HasFatalFailure()) return;
        connexio_ = p_->connectar();
    }
    void TearDown() override {
        ProgramaServidorPrivat::TearDown();
        programa_.reset();
    }

    bool iniciar(TInterficieUsuari* ui) {
        TOpcionsMarc opcions = p_->opcions();
        opcions.ui = ui;
        opcions.vistaInicial = VistaInicialPrograma;
        programa_ = std::make_unique<ProgramaEnMarxa>(opcions);
        return programa_->marc->Iniciat();
    }

    int estats() const {
        QSqlQuery q(connexio_->bd());
        q.prepare("SELECT COUNT(*) FROM cfgext WHERE CfgExtId=? AND CfgExtAcc='OPCPERIODE'");
        q.addBindValue(ConfQuadrant);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    UsuariDavant usuari_;
    UiRespostes segonaEstacio_;
    std::unique_ptr<ProgramaEnMarxa> programa_;
    std::unique_ptr<TConnexioBD> connexio_;
};

TEST_P(SortidaDespresDeTall, LeavingEndsTheProgramAndTheNextStartWorks) {
    UsuariDavant& usuari = usuari_;
    ASSERT_TRUE(iniciar(&usuari)) << textTall(usuari.missatges.join('|'));
    TMarc& marc = *programa_->marc;
    usuari.finestra = &marc;
    // The roster keeps its settings from one run to the next.
    for (const auto& [clau, valor] : {std::pair{"ESTAT2", "1"}, {"OPCIONS", "RECEST=1"}}) {
        QSqlQuery q(connexio_->bd());
        q.prepare("INSERT INTO cfgext (CfgExtId, CfgExtAcc, CfgExtUsr, CfgExtTit, CfgExtTxt) VALUES (?, ?, ?, '', ?)");
        q.addBindValue(ConfQuadrant);
        q.addBindValue(QString::fromLatin1(clau));
        q.addBindValue(marc.UsuariPreferencies());
        q.addBindValue(QString::fromLatin1(valor));
        ASSERT_TRUE(q.exec()) << textTall(q.lastError().text());
    }
    marc.show();
    usuari::Bucle();
    ASSERT_NE(marc.Mdi().BuscarFillMDI(TagQuadrant), nullptr) << "the roster is the start view";
    ASSERT_EQ(estats(), 0);
    if (GetParam().finestres) {
        TRegistre* agents = usuari::Llista(marc, 3028);
        ASSERT_NE(agents, nullptr);
        ASSERT_NE(usuari::Llista(marc, 3030), nullptr);
        QSqlQuery q(connexio_->bd());
        ASSERT_TRUE(q.exec("SELECT MIN(RegId) FROM reg WHERE RegStr=3028 AND RegEst='A'") && q.next());
        ASSERT_NE(usuari::ObrirFila(agents, q.value(0).toInt()), nullptr);
        ASSERT_TRUE(usuari.missatges.isEmpty()) << textTall(usuari.missatges.join('|'));
    }

    // The server goes away and, as the case says, comes back, while nobody
    // touches the program.
    ASSERT_EQ(textTall(servidor_->aturar()), "");
    if (GetParam().servidorTornat) ASSERT_EQ(textTall(servidor_->engegar()), "");

    // EXIT, "Sí", then the program's own loop: it has to end by itself.
    QTimer::singleShot(0, &marc, [&marc] { marc.close(); });
    bool penjat = false;
    QTimer vigilant;
    vigilant.setSingleShot(true);
    QObject::connect(&vigilant, &QTimer::timeout, [&penjat] {
        penjat = true;
        QCoreApplication::exit(99);
    });
    vigilant.start(30000);
    const int codi = ExecutarFinsAcabar(marc);
    vigilant.stop();
    EXPECT_FALSE(penjat) << "the program kept running after its window went";
    EXPECT_EQ(codi, 0);
    EXPECT_TRUE(marc.Tancat());
    EXPECT_FALSE(marc.isVisible());
    EXPECT_EQ(usuari.preguntes, 1) << "only the leave question";

    if (!GetParam().servidorTornat) ASSERT_EQ(textTall(servidor_->engegar()), "");
    connexio_ = p_->connectar();
    if (GetParam().servidorTornat) {
        // The shut-down found the connection gone, opened it again without a
        // word and stored the roster's settings.
        EXPECT_TRUE(usuari.missatges.isEmpty()) << textTall(usuari.missatges.join('|'));
        EXPECT_EQ(estats(), 1);
    } else {
        // Told once, while the window was still there, however many windows
        // the shut-down closed, in the one message that says too that the
        // roster's settings were not stored.
        EXPECT_EQ(usuari.missatges, QStringList({TextLiteral(80400) + QStringLiteral("\n\n") + TextLiteral(700434)}))
            << textTall(usuari.missatges.join(QLatin1Char('|')));
        EXPECT_EQ(estats(), 0);
    }

    // The next start of the workstation.
    programa_.reset();
    ASSERT_TRUE(iniciar(&segonaEstacio_)) << textTall(segonaEstacio_.missatges.join('|'));
}

// EXIT while an agent card holds a save whose COMMIT's reply was lost (the
// server stopped as it answered: it may have been stored) and a change
// typed since. The card's question names both, that nobody knows yet
// whether its save was stored and that the change typed since is not saved;
// "Sí" to it, and the program ends with no other message: the question
// said that the server is out of reach.
class SortidaAmbFitxaIncerta : public SortidaDespresDeTall {};

TEST_P(SortidaAmbFitxaIncerta, LeavingWithACardWhoseSaveIsUnknownAsksOnceNamingTheChangesSince) {
    UsuariDavant& usuari = usuari_;
    ASSERT_TRUE(iniciar(&usuari)) << textTall(usuari.missatges.join('|'));
    TMarc& marc = *programa_->marc;
    usuari.finestra = &marc;
    marc.show();
    usuari::Bucle();
    TRegistre* agents = usuari::Llista(marc, 3028);
    ASSERT_NE(agents, nullptr);
    QSqlQuery q(connexio_->bd());
    ASSERT_TRUE(q.exec("SELECT MIN(RegId) FROM reg WHERE RegStr=3028 AND RegEst='A'") && q.next());
    TDetallRegistre* f = usuari::ObrirFila(agents, q.value(0).toInt());
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->BotoCanviar, Qt::LeftButton);
    auto* codi = f->findChild<TEdit*>(QStringLiteral("EditCodi"));
    ASSERT_NE(codi, nullptr);
    const auto teclejar = [codi](const QString& text) {
        codi->setFocus();
        codi->selectAll();
        QTest::keyClicks(codi, text);
    };
    teclejar(QStringLiteral("DESAT"));
    {
        testdb::ConfirmacioSenseResposta sense([this](TConnexioBD&) { return servidor_->aturar(); });
        QTest::mouseClick(f->BotoSalvar, Qt::LeftButton);
        usuari::Bucle();
        ASSERT_TRUE(sense.feta());
        ASSERT_EQ(textTall(sense.error()), "");
    }
    EXPECT_EQ(usuari.missatges, QStringList{TextLiteral(700330)}) << "it may have been stored";
    teclejar(QStringLiteral("DESPRES"));
    usuari.missatges.clear();
    usuari.textosPreguntes.clear();

    // EXIT, "Sí" to leaving, "Sí" to closing the card.
    QTimer::singleShot(0, &marc, [&marc] { marc.close(); });
    QTimer vigilant;
    vigilant.setSingleShot(true);
    QObject::connect(&vigilant, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    vigilant.start(30000);
    EXPECT_EQ(ExecutarFinsAcabar(marc), 0);
    vigilant.stop();
    EXPECT_TRUE(marc.Tancat());
    EXPECT_EQ(usuari.textosPreguntes,
              QStringList({TextLiteral(29389), TextLiteral(TDetallRegistre::LiteralTancarIncertICanvis)}))
        << textTall(usuari.textosPreguntes.join(QLatin1Char('|')));
    EXPECT_EQ(usuari.missatges, QStringList()) << textTall(usuari.missatges.join(QLatin1Char('|')));
    ASSERT_EQ(textTall(servidor_->engegar()), "");
}

INSTANTIATE_TEST_SUITE_P(Bases, SortidaDespresDeTall,
                         testing::Values(Cas{"BDZeos", true, false}, Cas{"BDZeos", false, false},
                                         Cas{"BDMySQL", true, false}, Cas{"BDMySQL", false, false},
                                         Cas{"BDZeos", true, true}, Cas{"BDZeos", false, true},
                                         Cas{"BDMySQL", false, true}),
                         [](const testing::TestParamInfo<Cas>& i) {
                             return std::string(QByteArray(i.param.paraula) == "BDZeos" ? "Native" : "Odbc") +
                                    (i.param.servidorTornat ? "ServerBack" : "ServerStillDown") +
                                    (i.param.finestres ? "WithWindowsOpen" : "");
                         });

INSTANTIATE_TEST_SUITE_P(Bases, SortidaAmbFitxaIncerta,
                         testing::Values(Cas{"BDZeos", false, false}, Cas{"BDMySQL", false, false}),
                         [](const testing::TestParamInfo<Cas>& i) {
                             return std::string(QByteArray(i.param.paraula) == "BDZeos" ? "Native" : "Odbc");
                         });

}  // namespace
