// The bulk actions of a record list's row popup, as a user runs them: rows
// chosen and the popup opened by mouse events on the list window, the entry
// clicked, "Continuar" clicked in the confirm dialog. Over the shipped
// sample with the roster model loaded: what the list shows afterwards, what
// the roster model and the persons' document index hold after a removal and
// a reactivation, a copy whose change is rolled back, and that no message or
// question comes up while a record's change is open.

#include "ProvaLlistes.h"

#include "browser/ConfirmarLlista.h"
#include "browser/PanellsRecerca.h"
#include "common/Consulta.h"
#include "controls/Botons.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/Transaccio.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QApplication>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using namespace fitxa;

// The user interface of these tests: every message and question, with
// whether a change was open on the program's connection when it came up (a
// box up while a change holds the numbering turn keeps every other
// workstation's save waiting). Questions are closed without a choice.
class UiCanvis : public TInterficieUsuari {
public:
    struct Vist {
        QString text;
        bool canviObert;
    };
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString& text, const QStringList&) override {
        vistos << Vist{text, obert()};
        return 0;
    }
    void missatge(const QString& text) override { vistos << Vist{text, obert()}; }
    void progres(const QString&, int) override {}
    QList<Vist> vistos;

private:
    static bool obert() { return CanviObert(marc().connexio.get()); }
};

// A record page that always has changes to lose: its card asks before closing.
class PaginaAmbCanvis : public PaginaDeClasse {
public:
    using PaginaDeClasse::PaginaDeClasse;
    bool HiHaCanvis() override { return true; }
};

}  // namespace

class AccionsPopup : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPanellsRecerca();
        for (int m : {3002, 3028, 3034, 3219, ModulProva})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&uiCanvis_);
        tancadorAnterior_ = tancadorFitxes();
        InstalarFitxes();
    }
    void TearDown() override {
        exec({QStringLiteral("DROP TRIGGER IF EXISTS falla")});
        tancarFitxes();
        tancarLlistes();
        tancadorFitxes() = tancadorAnterior_;
        if (quadrantInstalat_) {
            instalarQuadrant(anteriorQuadrant_);
            quadrant_.Buidar();
        }
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"})
            TreureClassePanel(QLatin1String(c));
        restaurarClasses();
        ProvaLlistes::TearDown();
    }

    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    QString estat(int id) const { return files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId=%1").arg(id)).value(0); }
    // The roster model of the sample, installed as the program's.
    void carregarQuadrant() {
        ASSERT_TRUE(quadrant_.Carregar(marc_, DataHora(QDate(2026, 3, 2))));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
        quadrantInstalat_ = true;
        ASSERT_TRUE(marc_.grups);
    }
    // The active links that keep an agent from being removed (the sample's
    // cycle assignments point at every agent) are withdrawn.
    void alliberar(const QList<int>& agents) const {
        for (int a : agents)
            exec({QStringLiteral("UPDATE xno SET XnoEst=1 WHERE XnoXfi=3523 AND XnoDst=%1").arg(a)});
    }
    // A trigger that refuses the state change of one record (its removal fails).
    void fallaEstat(int id) const {
        if (GetParam() == BD_SQLITE)
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=%1 AND NEW.RegEst<>OLD.RegEst "
                                 "BEGIN SELECT RAISE(ABORT,'provat'); END")
                      .arg(id)});
        else
            exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=%1 AND "
                                 "NEW.RegEst<>OLD.RegEst THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END")
                      .arg(id)});
    }

    UiCanvis uiCanvis_;
    std::function<bool(int)> tancadorAnterior_;
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    bool quadrantInstalat_ = false;
};
MORV_PROVA_FITXA(AccionsPopup);

TEST_P(AccionsPopup, RemovedRowsLeaveTheListAndTheCount) {
    const int asanchez = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ASANCHEZ'"));
    const int atorres = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='ATORRES'"));
    ASSERT_GT(asanchez, 0);
    ASSERT_GT(atorres, 0);
    alliberar({asanchez, atorres});
    carregarQuadrant();
    TRegistre* r = obrirLlista(3028);
    ASSERT_TRUE(r);
    r->resize(760, 560);
    r->show();
    QCoreApplication::processEvents();
    const int abans = r->NombreFilesReals();
    DesarPantalla(r, QStringLiteral("popup-esborrar-abans"));
    accioPopup(r, {asanchez, atorres}, r->Esborrar, QStringLiteral("popup-esborrar-dialeg"));
    EXPECT_EQ(estat(asanchez), QStringLiteral("D"));
    EXPECT_EQ(estat(atorres), QStringLiteral("D"));
    // The list is for active records: the removed ones leave it, the others stay.
    EXPECT_EQ(r->Arbre->TrobarId(asanchez), nullptr);
    EXPECT_EQ(r->Arbre->TrobarId(atorres), nullptr);
    EXPECT_EQ(r->NombreFilesReals(), abans - 2);
    EXPECT_EQ(finestra_.estat[2], TextLiteral(26007) + QStringLiteral(" : ") + QString::number(abans - 2));
    EXPECT_EQ(marc_.grups->Agents()->Agent(asanchez), nullptr);
    DesarPantalla(r, QStringLiteral("popup-esborrar-despres"));
}

TEST_P(AccionsPopup, ReactivatedAgentAndPersonComeBackIntoMemory) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='JGARCIA'"));
    const int persona = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoOri=%1").arg(agent));
    const QString document = files(QStringLiteral("SELECT HumDNI FROM dethum WHERE HumId=%1").arg(persona)).value(0);
    ASSERT_GT(agent, 0);
    ASSERT_FALSE(document.isEmpty());
    alliberar({agent});
    carregarQuadrant();
    TMemoriaMetadades& m = *marc_.memoria;
    ASSERT_TRUE(marc_.grups->Agents()->Agent(agent));
    ASSERT_EQ(m.persones.valor(document), persona);

    // Removed from the agents list, then its person (no longer held by it)
    // from the persons list: both leave memory.
    TRegistre* agents = obrirLlista(3028);
    ASSERT_TRUE(agents);
    accioPopup(agents, {agent}, agents->Esborrar, QStringLiteral("popup-treure-agent"));
    ASSERT_EQ(estat(agent), QStringLiteral("D"));
    EXPECT_EQ(marc_.grups->Agents()->Agent(agent), nullptr);
    TRegistre* persones = obrirLlista(3002);
    ASSERT_TRUE(persones);
    accioPopup(persones, {persona}, persones->Esborrar, QStringLiteral("popup-treure-persona"));
    ASSERT_EQ(estat(persona), QStringLiteral("D"));
    EXPECT_EQ(m.persones.valor(document), -1);

    // Listed again (the search shows every state) and reactivated: each is
    // back in memory as the database holds it.
    for (TRegistre* r : {persones, agents}) {
        QTest::keyClick(r->Arbre, Qt::Key_F5);
        esperar(r);
    }
    accioPopup(persones, {persona}, persones->Esborrar, QStringLiteral("popup-reactivar-persona"),
               [](TConfirmarLlista* d) { EXPECT_EQ(d->windowTitle(), TextLiteral(90488)); });
    EXPECT_EQ(estat(persona), QStringLiteral("A"));
    EXPECT_EQ(m.persones.valor(document), persona);
    accioPopup(agents, {agent}, agents->Esborrar, QStringLiteral("popup-reactivar-agent"));
    EXPECT_EQ(estat(agent), QStringLiteral("A"));
    const TAgent* a = marc_.grups->Agents()->Agent(agent);
    ASSERT_TRUE(a) << "the reactivated agent is in the roster model";
    EXPECT_EQ(marc_.grups->Agents()->Codi(agent), QStringLiteral("JGARCIA"));
    // Active again, it stays listed.
    EXPECT_NE(agents->Arbre->TrobarId(agent), nullptr);
}

TEST_P(AccionsPopup, RolledBackCalendarCopyLeavesNoCalendarInMemory) {
    carregarQuadrant();
    const int calendari =
        enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3034 AND RegNom='Caps de setmana 2026-2027'"));
    ASSERT_GT(calendari, 0);
    const auto idsModel = [this] {
        QList<int> ids;
        for (int i = 0; i < marc_.grups->Calendaris()->count(); ++i) ids << marc_.grups->Calendaris()->at(i)->CalId;
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const QList<int> model = idsModel();
    const QString calendaris = QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegStr=3034");
    const QString abans = files(calendaris).value(0);
    TRegistre* r = obrirLlista(3034);
    ASSERT_TRUE(r);
    // The copy is made, then its change fails before it commits.
    QList<int> copiats;
    accioPopup(r, {calendari}, r->Copiar, QStringLiteral("popup-copia-desfeta"), [this, &copiats](TConfirmarLlista* d) {
        d->provaDinsTransaccio = [this, &copiats](int) {
            copiats << enter(QStringLiteral("SELECT MAX(RegId) FROM reg WHERE RegStr=3034"));
            return false;
        };
    });
    ASSERT_EQ(copiats.size(), 1);
    EXPECT_GT(copiats.first(), calendari) << "the copy existed inside its change";
    EXPECT_EQ(files(calendaris).value(0), abans);
    EXPECT_EQ(marc_.grups->Calendari(copiats.first()), nullptr);
    EXPECT_EQ(idsModel(), model);
}

TEST_P(AccionsPopup, MessagesAndQuestionsComeOnceTheChangeHasEnded) {
    // A calendar that an assignment uses (through a link type that does not
    // block by itself): the removal rule refuses it with literal 30356.
    exec({QStringLiteral("UPDATE xfi SET XfiEsb=0 WHERE XfiId=3538")});
    const int enUs = enter(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3034 AND RegNom='Dies laborables 2026-2027'"));
    ASSERT_GT(enUs, 0);
    carregarQuadrant();
    TRegistre* calendaris = obrirLlista(3034);
    ASSERT_TRUE(calendaris);
    accioPopup(calendaris, {enUs}, calendaris->Esborrar, QStringLiteral("popup-calendari-en-us"));
    EXPECT_EQ(estat(enUs), QStringLiteral("A"));

    // A record whose card, opened from the list, is being changed (its close
    // question is answered by staying), and a record whose removal the
    // database refuses.
    registrarClasse(QStringLiteral("TRegProva01"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaAmbCanvis(QStringLiteral("TRegProva01"));
        p->FormCreate();
        return p;
    });
    fallaEstat(RegProvaDos);
    TRegistre* r = obrirLlista(ModulProva);
    ASSERT_TRUE(r);
    TDetallRegistre* fitxa = obrir(RegProvaU, ModulProva, 0, nullptr, r);
    ASSERT_TRUE(fitxa);
    QTest::mouseClick(fitxa->BotoCanviar, Qt::LeftButton);
    accioPopup(r, {RegProvaU, RegProvaDos}, r->Esborrar, QStringLiteral("popup-missatges"));
    EXPECT_EQ(estat(RegProvaU), QStringLiteral("A"));
    EXPECT_EQ(estat(RegProvaDos), QStringLiteral("A"));
    EXPECT_TRUE(FitxesObertes().contains(fitxa));

    // Each came up with no change open: the refusal, the failure (with the
    // database's reason) and the card's close question.
    QStringList textos;
    for (const UiCanvis::Vist& v : uiCanvis_.vistos) {
        textos << v.text;
        EXPECT_FALSE(v.canviObert) << v.text.toStdString();
    }
    ASSERT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos[0], TextLiteral(30356));
    EXPECT_EQ(textos.filter(TextLiteral(LiteralEsborratFallit)).size(), 1) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(TextLiteral(23041))) << textos.join(u'|').toStdString();
}

// A person that an active agent links to through a blocking link type is
// refused from the persons list, and the message names both with the
// blanks between the words.
TEST_P(AccionsPopup, ALinkedPersonIsRefusedNamingItsAgent) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='DGOMEZ'"));
    const int persona = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoOri=%1").arg(agent));
    ASSERT_GT(persona, 0);
    carregarQuadrant();
    TRegistre* persones = obrirLlista(3002);
    ASSERT_TRUE(persones);
    accioPopup(persones, {persona}, persones->Esborrar, QStringLiteral("popup-persona-vinculada"));
    EXPECT_EQ(estat(persona), QStringLiteral("A"));
    QStringList textos;
    for (const UiCanvis::Vist& v : uiCanvis_.vistos) textos << v.text;
    EXPECT_EQ(textos, QStringList{QStringLiteral("El registro 38055433R está vinculado a:\n\rDGOMEZ\n\r"
                                                 "No se puede eliminar mientras tenga estos vínculos.")});
}
