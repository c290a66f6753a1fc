// The agent page on real cards over the shipped database and its sample
// roster: the code made from the person's name, the keys the code accepts,
// the inactive date's checks, the save through the card's change and the
// roster model, and a save that fails.

#include "../records/AuditoriaNoms.h"
#include "../records/FitxaProva.h"
#include "ProvaPaginaQuadrant.h"
#include "support/UiRegistrada.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Control.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegAgent01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"
#include "roster/Agents.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QDate>
#include <QTabWidget>
#include <QKeyEvent>

namespace {

// Opens the agent page on real cards, works it through its fields and the card's buttons, and
// compares three places that must agree: the page, the database rows and the roster model in
// memory. A successful save has to reach the rows and raise the model's revision; a failed one has
// to leave both as they were and the card in edit mode. ProvaAgent prepares the roster and opens
// the page, while the plain TEST cases check the static code rules without a card. Handlers are
// mostly called directly, because setting a value from code does not stand for a user's click or
// for leaving a field.
TDateTime DiaAgent(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

TEST(AgentRegles, CodiDeNom) {
    struct Cas {
        const char* nom;
        const char* cognoms;
        const char* codi;
    };
    // The code is the first letter of the name and up to seven letters of the first word of the
    // surname, eight at most: "Martinezvidal" gives PMARTINE and "de la Vega" just DE. Accents are
    // removed but Ñ and Ç stay. A hyphen or an apostrophe is dropped without ending the word, so
    // "Çanet-Roig" gives ÇANETRO.
    for (const Cas& c : {Cas{"Jordi", "Garcia Puig", "JGARCIA"}, Cas{"marta", "de la Vega", "MDE"},
                         Cas{"Pere", "Martinezvidal", "PMARTINE"}, Cas{"Àngela", "Ñúñez", "AÑUÑEZ"},
                         Cas{"Joan", "Çanet-Roig", "JÇANETRO"}, Cas{"Èric", "O'Brien", "EOBRIEN"},
                         Cas{"", "", ""}, Cas{"  Anna ", "  Solé  Mas", "ASOLE"}, Cas{"Zoë", "", "Z"}}) {
        EXPECT_EQ(TRegAgent01::CodiDeNom(QString::fromUtf8(c.nom), QString::fromUtf8(c.cognoms)),
                  QString::fromUtf8(c.codi))
            << c.nom << " " << c.cognoms;
    }
}

TEST(AgentRegles, TeclesDelCodi) {
    struct Cas {
        char16_t tecla, resultat;  // 0: dropped
    };
    // An accented letter typed by hand is dropped, whereas CodiDeNom turns it into its plain
    // letter. Characters 8 and 13, backspace and return, must pass, or the field could not be
    // corrected or left by keyboard.
    for (const Cas& c : {Cas{u'a', u'A'}, Cas{u'Z', u'Z'}, Cas{u'7', u'7'}, Cas{u'\u00F1', u'\u00D1'},
                         Cas{u'\u00D1', u'\u00D1'}, Cas{u'\u00E7', u'\u00C7'}, Cas{u'\u00E9', 0}, Cas{u'-', 0},
                         Cas{u' ', 0}, Cas{8, 8}, Cas{13, 13}}) {
        const QChar r = TRegAgent01::TeclaCodi(QChar(c.tecla));
        EXPECT_EQ(r.unicode(), c.resultat) << int(c.tecla);
    }
}

class ProvaAgent : public ProvaPaginaQuadrant {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 3219 is among the prepared modules because a later case enables and disables it to show
        // and hide a tab.
        PrepararQuadrant({3028, 3002, 3219}, DiaAgent(2026, 3, 2));
    }
    // Looks the person up by a document number of the sample data, so the cases do not depend on
    // ids.
    int persona(const char* dni) const {
        return enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='%1'").arg(QLatin1String(dni)));
    }
    void vincularPersona(int agent, int persona) {
        exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3029,%1,1,%2,0,0)")
                  .arg(agent)
                  .arg(persona)});
    }
    // Gives the card through f and the page as the result, null when the card does not open.
    // Pending events are run first, so work queued by the opening is done before a case looks at
    // the page.
    TRegAgent01* obrirAgent(int id, TDetallRegistre*& f) {
        f = obrir(id, TRegAgent01::Modul);
        if (!f) return nullptr;
        auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
        QCoreApplication::processEvents();
        return p;
    }
    TGrups* grups() const { return quadrant_.Grups(); }
};

TEST_P(ProvaAgent, CadaNomDeLaPaginaExisteix) {
    EXPECT_EQ(AuditarNomsClasse([] {
                  auto* p = new TRegAgent01;
                  p->FormCreate();
                  return static_cast<TReg*>(p);
              }),
              QStringList());
}

TEST_P(ProvaAgent, DesaITornaACarregarPelModel) {
    const int a = agent("JGARCIA"), h = persona("38007919M");
    ASSERT_GT(a, 0);
    ASSERT_GT(h, 0);
    TDetallRegistre* f = nullptr;
    TRegAgent01* p = obrirAgent(a, f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("JGARCIA"));
    EXPECT_EQ(p->IdPersona, h);
    EXPECT_EQ(p->EditNomP->text(), QStringLiteral("Garcia Puig, Jordi"));
    EXPECT_EQ(p->ComboDNI->currentData(RolsControl::Objecte).toInt(), h);
    EXPECT_TRUE(p->BotoDNI->isEnabled());
    EXPECT_FALSE(p->BotoUsr->isEnabled());
    EXPECT_FALSE(p->PanelExtra->isVisible());
    // A new link of kind 3523 starts with the agent's id filled in, while kind 3029 gets no
    // initial data.
    EXPECT_EQ(p->DadesNouVincle(3523), QStringList{QStringLiteral("Graella=%1").arg(a)});
    EXPECT_TRUE(p->DadesNouVincle(3029).isEmpty());
    DesarPantalla(f, QStringLiteral("agent_vista"));

    // An empty code takes the person's; the order number is saved; the model follows the commit.
    f->BotoCanviarClick();
    // Emptied so that the save has to build the code again. For "Garcia Puig, Jordi" that gives
    // JGARCIA, the code the agent had, so the row below differs just in its order number.
    p->EditCodi->clear();
    p->SpinAgeOrd->setValue(42);
    // Taken before the save, so that a higher number afterwards shows that the model was changed
    // by it.
    const quint64 revisio = grups()->Revisio();
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    // Mode 0 means that the card has left editing. If the save was refused, the collected messages
    // are printed as the reason.
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCod, AgeOrd FROM detage WHERE AgeId=%1").arg(a)),
              QStringList{QStringLiteral("JGARCIA|42")});
    EXPECT_GT(grups()->Revisio(), revisio);
    const TAgent* m = grups()->Agents()->Agent(a);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->AgeOrd, 42);
    EXPECT_EQ(m->AgeCod, QStringLiteral("JGARCIA"));
    // The card is closed so that the next opening loads from the database; f and p are both
    // assigned again before further use.
    tancarFitxes();

    // Opened again: what was saved.
    p = obrirAgent(a, f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SpinAgeOrd->value(), 42);
}

TEST_P(ProvaAgent, DataDInactiuComprovada) {
    const int a = agent("MLOPEZ");
    TDetallRegistre* f = nullptr;
    TRegAgent01* p = obrirAgent(a, f);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    EXPECT_TRUE(p->BotoDNI->isEnabled());
    p->CBInact->setChecked(true);
    // Qt's setChecked does not emit a click, so the handler that follows the box is called by
    // hand.
    p->CBInactClick();
    struct Cas {
        TDateTime data;  // 0: no date
        bool bo;
        int literal;
    };
    // The program's working date (the server's on MariaDB).
    const TDateTime avui = double(qint64(DataHoraActual()));
    // Today and sixty days ago are accepted; tomorrow is refused with 29988 and a missing date
    // with 29792.
    for (const Cas& c : {Cas{avui, true, 0}, Cas{avui + 1, false, 29988}, Cas{avui - 60, true, 0},
                         Cas{0, false, 29792}}) {
        if (c.data > 0) {
            // The date control shows "no date" by a format of one blank. A real date needs the
            // normal format back first, or it would still count as missing.
            p->DataIna->setFormat(QString());
            p->DataIna->setValor(c.data);
        } else {
            p->DataIna->setFormat(QStringLiteral(" "));
        }
        // -2 is not a field index, so a value of zero or more afterwards proves that the check
        // named the field at fault.
        int camp = -2;
        QString missatge;
        EXPECT_EQ(p->ComprovarDades(camp, missatge), c.bo) << c.data;
        if (!c.bo) {
            EXPECT_EQ(missatge, TextLiteral(c.literal));
            EXPECT_GE(camp, 0);
        }
    }
}

TEST_P(ProvaAgent, CodiDeLaPersonaTriadaONoCap) {
    TObrirDetall o;
    o.estructura = TRegAgent01::Modul;
    o.mode = 1;
    o.tipus = 4;
    TDetallRegistre* f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->IdPersona, 0);
    int camp = -2;
    QString missatge;
    // No person: the code stays empty.
    EXPECT_TRUE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(p->EditCodi->text(), QString());
    // A person chosen in the list: name shown, link set, code made from it.
    const int h = persona("38031676A");
    // The list has to be filled before the search, as findData gives -1 for a person who is not in
    // it. The assertion below catches that case.
    OmplirControlLlista(p->ComboDNI, 3002, true);
    p->ComboDNI->setCurrentIndex(p->ComboDNI->findData(h, RolsControl::Objecte));
    ASSERT_GE(p->ComboDNI->currentIndex(), 0);
    p->ComboDNIExit();
    EXPECT_EQ(p->IdPersona, h);
    EXPECT_EQ(p->EditNomP->text(), QStringLiteral("Sanchez Roca, Anna"));
    EXPECT_EQ(p->LlistaVincles(TRegAgent01::VinclePersona), QList<int>{h});
    // The code made from it is the sample agent's of that person: refused as
    // another agent's code, the code left in the field.
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    // "Sanchez Roca, Anna" gives A and SANCHEZ, a code that another agent of the sample already
    // holds.
    EXPECT_EQ(missatge, TextLiteral(23037));
    EXPECT_EQ(camp, p->Ext->IndexCamp(QStringLiteral("EditCodi")));
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("ASANCHEZ"));
    DesarPantalla(f, QStringLiteral("agent_nou"));
    // Typed into the code: capitals, ñ and ç kept, accents and signs refused.
    p->EditCodi->clear();
    p->EditCodi->setFocus();
    // The characters are sent as key presses because the filter works on keys and setText would
    // pass it by. Of the seven, é, the hyphen and the blank are dropped and the rest are raised,
    // which leaves AÑ1Ç.
    for (const QChar c : QStringLiteral("aé-ñ1ç ")) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(p->EditCodi, &tecla);
    }
    EXPECT_EQ(p->EditCodi->text(), QStringLiteral("AÑ1Ç"));
}

TEST_P(ProvaAgent, UnaSentenciaFallidaNoCanviaRes) {
    // The trigger makes every update of the agent's table fail, written in the form each database
    // understands. It stays in place until it is dropped further down.
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON detage BEGIN SELECT RAISE(ABORT,'provat'); END")});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON detage FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'")});
    const int a = agent("ASANCHEZ");
    const QStringList abans = files(QStringLiteral("SELECT AgeCod, AgeOrd FROM detage WHERE AgeId=%1").arg(a));
    const QStringList abansReg = files(QStringLiteral("SELECT RegNom, RegMod FROM reg WHERE RegId=%1").arg(a));
    const quint64 revisio = grups()->Revisio();
    // The number is copied, not the agent's pointer, so the later comparison is with the value
    // from before the save.
    const int ordre = grups()->Agents()->Agent(a)->AgeOrd;
    TDetallRegistre* f = nullptr;
    TRegAgent01* p = obrirAgent(a, f);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    p->SpinAgeOrd->setValue(77);
    p->EditCodi->setText(QStringLiteral("ASANCHE2"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(files(QStringLiteral("SELECT AgeCod, AgeOrd FROM detage WHERE AgeId=%1").arg(a)), abans);
    // The trigger is on detage alone, so an unchanged reg row shows that the card's save is undone
    // as a whole and not statement by statement.
    EXPECT_EQ(files(QStringLiteral("SELECT RegNom, RegMod FROM reg WHERE RegId=%1").arg(a)), abansReg);
    EXPECT_EQ(grups()->Revisio(), revisio);
    EXPECT_EQ(grups()->Agents()->Agent(a)->AgeOrd, ordre);
    // The card is still editing with the typed values in its fields. The second save sends them
    // without typing anything again, and 77 then reaches the model.
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_FALSE(ui_.missatges.isEmpty());
    exec({QStringLiteral("DROP TRIGGER falla")});
    ui_.missatges.clear();
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(grups()->Agents()->Agent(a)->AgeOrd, 77);
}

// A sibling page standing for the agent roster page.
class PaginaQuadrantAgent : public TReg {
public:
    // The test finds the page by this name, which matches the one it is registered under.
    QString NomClasse() const override { return QStringLiteral("TRegAgent04"); }
};

TEST_P(ProvaAgent, PestanyaDelQuadrantSegonsElModul) {
    // Replaces the factory of this class for the whole program, so restaurarClasses must follow
    // once the cards are closed.
    registrarClasse(QStringLiteral("TRegAgent04"), [](TFormSheet*) -> TChildForm* {
        auto* p = new PaginaQuadrantAgent;
        p->FormCreate();
        return p;
    });
    const int a = agent("JGARCIA");
    for (const bool permes : {true, false}) {
        SCOPED_TRACE(permes);
        if (permes) {
            // Added just when absent, so the list does not gain a second entry for the module.
            if (!marc_.memoria->modulsHabilitats.contains(3219)) marc_.memoria->modulsHabilitats << 3219;
        } else {
            marc_.memoria->modulsHabilitats.removeAll(3219);
        }
        TDetallRegistre* f = nullptr;
        TRegAgent01* p = obrirAgent(a, f);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->PaginesHoste, nullptr);
        int pestanya = -1;
        // The page is searched for inside each tab, so the test does not depend on the order of
        // the tabs. The tab exists in both passes, and the module decides whether it is visible.
        for (int i = 0; i < p->PaginesHoste->count(); ++i)
            for (TReg* r : p->PaginesHoste->widget(i)->findChildren<TReg*>())
                if (r->NomClasse() == QLatin1String("TRegAgent04")) pestanya = i;
        ASSERT_GE(pestanya, 0);
        EXPECT_EQ(p->PaginesHoste->isTabVisible(pestanya), permes);
        // The next pass has to open a new card, which then sees the changed list of modules.
        tancarFitxes();
    }
    restaurarClasses();
}

MORV_PROVA_FITXA(ProvaAgent);

}  // namespace
