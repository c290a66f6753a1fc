// How the outcome of a change whose COMMIT got no reply is told, on windows
// reached as a user reaches them, on MariaDB through the native driver and
// through the ODBC data source. A new calendar's Save cut while the server
// refuses new connections: the verdict on that attempt, found once the
// server is back, names the attempt and is told before anything else, and
// the card, closed meanwhile, says that nobody knows yet whether its change
// was stored. A value list's default ticked in its window outlives the
// read-back of the order saved meanwhile, and is stored at its close; so
// does every edit made while a change waits to be read back, in each window
// that writes outside a card.

#include "ProvaLlistesQuadrant.h"
#include "support/AvisosQt.h"
#include "support/FilesSql.h"
#include "support/SessioTallada.h"

#include "browser/Columnes.h"
#include "controls/Botons.h"
#include "controls/ControlsLlista.h"
#include "controls/Graella.h"
#include "data/Cmp.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Transaccio.h"
#include "pages/Reg3.h"
#include "pages/TelsEdit.h"
#include "records/EsborrarRegistre.h"
#include "records/GesDesp.h"
#include "records/GesDespEle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTime>
#include <QTimer>

namespace {

// The test's user interface that also keeps the text of each question.
struct UiAmbPreguntes : testdb::UiRegistrada {
    int pregunta(const QString& titol, const QString& text, const QStringList& botons) override {
        preguntes << text;
        return UiRegistrada::pregunta(titol, text, botons);
    }
    QStringList preguntes;
};

class VeredicteCanvi : public ProvaLlistesQuadrant {
protected:
    static constexpr int ModulCalendaris = 3034, ModulPersones = 3002;
    static constexpr int TipusDocument = 3006000;
    // The name and "Por defecto" columns of a value-list window's grid.
    static constexpr int ColNom = 2, ColDef = 3;

    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        marc_.connexio->PosarRestabliment(true);
        marc_.posarUi(&usuari_);
        usuari_.resposta = 1;
        PrepararQuadrant({ModulPersones, 3028, 3030, ModulCalendaris, 3105, 3106, 3219, 3223, 3224}, DataHoraLocal());
        relecturaAnterior_ = RelecturaRegistres();
        tancadorAnterior_ = tancadorFitxes();
        InstalarFitxes();
        gestioAnterior_ = gestioLlistes();
        InstalarGestorLlistes();
        altra_ = base_->connect(BD_MYSQL);
    }
    void TearDown() override {
        RelecturaRegistres() = relecturaAnterior_;
        if (tancadorAnterior_) tancadorFitxes() = tancadorAnterior_;
        gestioLlistes() = gestioAnterior_;
        TReg3::ExecutarDialegTelefons = [](TTelsEdit& d) { return d.exec(); };
        altra_.reset();
        ProvaLlistesQuadrant::TearDown();
    }

    // What the user was told since the last call, once the action in
    // progress has ended.
    QStringList missatges() {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        return std::exchange(usuari_.missatges, {});
    }
    // The action with the program's next COMMIT cut off: after the server
    // ran it (arriba: its reply is lost) or just before it was sent. The
    // times the COMMIT may have been sent at ("HH:mm:ss") are kept.
    void ambTall(bool arriba, const std::function<void()>& accio) {
        const QTime abans = QTime::currentTime();
        QTime enviat;
        testdb::ConfirmacioSenseResposta tall(
            [this, &enviat](TConnexioBD& c) {
                enviat = QTime::currentTime();
                return testdb::TallarSessio(c.bd(), altra_->bd());
            },
            arriba);
        accio();
        ASSERT_TRUE(tall.feta());
        ASSERT_EQ(tall.error().toStdString(), "");
        moments_.clear();
        for (QTime t = abans; t.secsTo(enviat) >= 0; t = t.addSecs(1)) moments_ << t.toString(QStringLiteral("HH:mm:ss"));
        moments_ << enviat.toString(QStringLiteral("HH:mm:ss"));
    }
    // Whether the text tells the verdict on the attempt cut last: "Change
    // of <its time>: " and the verdict.
    bool veredicte(const QString& text, const QString& paraules) const {
        for (const QString& t : moments_)
            if (text == TextLiteral(LiteralIntentCanvi).arg(t) + QStringLiteral(": ") + paraules) return true;
        return false;
    }
    // A click on the "Por defecto" box of a value-list window's row.
    static void marcarDefecte(TAdvStringGrid* g, int fila) { clicMarca(g, fila, ColDef); }
    // The row of a value-list window that shows that name, -1 when none.
    static int fila(const TGesDesp* w, const QString& nom) { return filaDe(w->Graella(), nom); }
    // A person's card opened from the persons list (any other card closed
    // first) and put in Change: its page.
    void personaEnCanvi(int persona, TReg*& p) {
        tancarFitxes();
        TDetallRegistre* f = obrirDesDeLlista(ModulPersones, persona);
        ASSERT_TRUE(f);
        p = pagina(f, "TRegPersona01");
        ASSERT_TRUE(p);
        clicar(f->BotoCanviar);
        missatges();
    }
    // The steps of a window that writes outside a card, while it is up: its
    // first edit stored with its COMMIT's reply lost while the server takes
    // no new connection (what the user hears then: dit1_), an edit made
    // meanwhile, then, the server taking connections again, the save that
    // reads the first back and stores the second (what the user hears then:
    // dit2_). A step may note what it heard itself.
    // Cut before it was sent (arriba false), the first edit's COMMIT never
    // reached the server: nothing of it is stored.
    void editarMentreEspera(const std::function<void()>& primera, const std::function<void()>& mentrestant,
                            const std::function<void()>& desar, bool arriba = true) {
        clauBona_ = marc_.connexio->CLAU;
        marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
        ambTall(arriba, primera);
        if (dit1_.isEmpty()) dit1_ = missatges();
        mentrestant();
        marc_.connexio->CLAU = clauBona_;
        desar();
        if (dit2_.isEmpty()) dit2_ = missatges();
    }
    // The user heard that the first edit may have been stored, then, at the
    // save, the verdict on that attempt: that the window holds changes not
    // saved yet.
    void veredictePendent() { veredicteDesPrimera(TextLiteral(LiteralIntentPendent)); }
    // The same, the verdict on that attempt in those words.
    void veredicteDesPrimera(const QString& paraules) {
        EXPECT_EQ(text(dit1_), text({TextLiteral(700330)})) << "it may have been stored";
        ASSERT_EQ(dit2_.size(), 1) << text(dit2_);
        EXPECT_TRUE(veredicte(dit2_.value(0), paraules)) << text(dit2_) << "\n(sent at " << text(moments_) << ")";
    }
    // Rows as another workstation reads them.
    QStringList guardat(const QString& sql) const { return testdb::FilesSql(altra_->bd(), sql); }
    static std::string text(const QStringList& l) { return l.join(u'\n').toStdString(); }

    // A new calendar from the calendars list's New button, named and valid
    // always, saved with its COMMIT cut (arriba: after the server ran it)
    // while the server refuses new connections: the user hears that it may
    // have been stored, then that the server is out of reach, and the card
    // keeps what was typed. The server then takes connections again.
    QPointer<TDetallRegistre> calendariTallat(const QString& nom, bool arriba) {
        TRegistre* r = llista(ModulCalendaris);
        if (!r) return nullptr;
        const QList<TDetallRegistre*> abans = FitxesObertes();
        clicar(r->BotoNou);
        QPointer<TDetallRegistre> f = novaFitxa(abans);
        TReg* p = f ? pagina(f, "TRegCalendari01") : nullptr;
        if (!p || p->Element->Mode != 1) return nullptr;
        teclejar(p, "EditNom", nom);
        auto* sempre = control<QAbstractButton>(p, "CBSempre");
        if (!sempre) return nullptr;
        QTest::mouseClick(sempre, Qt::LeftButton, {}, QPoint(6, sempre->height() / 2));
        missatges();
        const QString clau = marc_.connexio->CLAU;
        marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
        ambTall(arriba, [&] { clicar(f->BotoSalvar); });
        // One message: it will be read back once the server is back.
        EXPECT_EQ(text(missatges()), text({TextLiteral(700330)}));
        marc_.connexio->CLAU = clau;
        if (!f) return nullptr;
        EXPECT_EQ(p->Element->Mode, 1) << "not read back yet";
        EXPECT_EQ(text(guardat(QStringLiteral("SELECT COUNT(*) FROM detcal WHERE CalNom='%1'").arg(nom))),
                  arriba ? "1" : "0");
        DesarPantalla(f, QStringLiteral("VeredicteCanvi_Calendari_%1").arg(arriba ? "respostaPerduda" : "tallAbans"));
        return f;
    }
    // The calendars list shows the calendar of that name, stored once.
    void llistat(const QString& nom) {
        const QStringList id = guardat(QStringLiteral("SELECT CalId FROM detcal WHERE CalNom='%1'").arg(nom));
        ASSERT_EQ(id.size(), 1) << "stored once";
        TRegistre* r = llista(ModulCalendaris);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Arbre->TrobarId(id.value(0).toInt())) << "its list shows it";
        DesarPantalla(r, QStringLiteral("VeredicteCanvi_Calendaris_") + nom);
    }

    UiAmbPreguntes usuari_;
    QStringList moments_;
    QString clauBona_;
    QStringList dit1_, dit2_;
    std::unique_ptr<TConnexioBD> altra_;
    std::function<bool(const QList<int>&)> relecturaAnterior_;
    std::function<bool(int)> tancadorAnterior_;
    TGestioLlistes gestioAnterior_;
};

// Cut before its COMMIT, the calendar was not stored. Once the server is
// back, Save again: the user first hears the verdict on the first attempt,
// which names it, with the card's own "not stored" words (never a bare
// "could not save" that would answer the second click), and the second
// click stores the calendar, once.
TEST_P(VeredicteCanvi, ASecondSaveTellsTheFirstAttemptsVerdictByItsTimeAndStoresOnce) {
    const QString nom = QStringLiteral("Calendari tallat");
    QPointer<TDetallRegistre> f = calendariTallat(nom, false);
    ASSERT_TRUE(f);
    clicar(f->BotoSalvar);
    const QStringList dit = missatges();
    ASSERT_EQ(dit.size(), 1) << text(dit);
    EXPECT_TRUE(veredicte(dit.value(0), TextLiteral(TDetallRegistre::LiteralDesarFallit)))
        << text(dit) << "\n(sent at " << text(moments_) << ")";
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Pagines().value(0)->Element->Mode, 0) << "stored";
    DesarPantalla(f, QStringLiteral("VeredicteCanvi_Calendari_DesatDeNou"));
    llistat(nom);
}

// Its reply lost, the calendar was stored. Save pressed again while the
// server is still out of reach: nothing is done, and the user hears that an
// earlier change must be read back first (which may have been stored),
// never that the record could not be saved and nothing changed; the card
// keeps what it shows. Once the server is back, Save reads the first one
// back, found stored, and the calendar is there once.
TEST_P(VeredicteCanvi, ASaveWhileTheReadBackStillWaitsSaysThatItWaits) {
    const QString nom = QStringLiteral("Calendari en espera");
    QPointer<TDetallRegistre> f = calendariTallat(nom, true);
    ASSERT_TRUE(f);
    TReg* p = f->Pagines().value(0);
    ASSERT_TRUE(p);
    const QString clau = marc_.connexio->CLAU;
    marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
    clicar(f->BotoSalvar);
    marc_.connexio->CLAU = clau;
    const QStringList dit = missatges();
    ASSERT_EQ(dit.size(), 1) << text(dit);
    EXPECT_TRUE(dit.value(0).endsWith(TextLiteral(LiteralRelecturaPendent))) << text(dit);
    EXPECT_FALSE(dit.value(0).contains(TextLiteral(TDetallRegistre::LiteralDesarFallit))) << text(dit);
    ASSERT_TRUE(f);
    EXPECT_EQ(p->Element->Mode, 1) << "not read back yet";
    EXPECT_EQ(text(guardat(QStringLiteral("SELECT COUNT(*) FROM detcal WHERE CalNom='%1'").arg(nom))), "1");
    DesarPantalla(f, QStringLiteral("VeredicteCanvi_Calendari_DesarEnEspera"));
    clicar(f->BotoSalvar);
    const QStringList verdicte = missatges();
    ASSERT_EQ(verdicte.size(), 1) << text(verdicte);
    EXPECT_TRUE(veredicte(verdicte.value(0), TextLiteral(LiteralIntentDesat)))
        << text(verdicte) << "\n(sent at " << text(moments_) << ")";
    ASSERT_TRUE(f);
    EXPECT_EQ(p->Element->Mode, 0) << "read back as stored";
    llistat(nom);
}

// Its reply lost, the calendar was stored. Closed while the server is out
// of reach, the card asks whether to close saying that nobody knows yet
// whether its changes were stored, not that they are unsaved; closed once
// the server is back, it is read back first, found stored, and closes
// without a question, its list showing the calendar.
TEST_P(VeredicteCanvi, ACardClosedBeforeItsSaveIsReadBackAsksAsUnknownAndClosesOnceFoundStored) {
    const QString nom = QStringLiteral("Calendari incert");
    QPointer<TDetallRegistre> f = calendariTallat(nom, true);
    ASSERT_TRUE(f);
    const QString clau = marc_.connexio->CLAU;
    marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
    usuari_.resposta = 2;  // No: the card stays
    // The card's Exit, as the user leaves it: the record cannot be read
    // while the server is out of reach, and the card goes to its close all
    // the same.
    clicar(f->BotoSortir);
    marc_.connexio->CLAU = clau;
    EXPECT_EQ(text(usuari_.preguntes), text({TextLiteral(TDetallRegistre::LiteralTancarIncert)}));
    ASSERT_TRUE(f && f->isVisible()) << "the card stays";
    DesarPantalla(f, QStringLiteral("VeredicteCanvi_Calendari_TancarIncert"));
    EXPECT_EQ(text(missatges()), "") << "the question says that the server is out of reach";

    usuari_.preguntes.clear();
    usuari_.resposta = 1;
    clicar(f->BotoSortir);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text(usuari_.preguntes), "") << "closed without a question";
    EXPECT_TRUE(!f || !f->isVisible()) << "closed";
    const QStringList dit = missatges();
    ASSERT_EQ(dit.size(), 1) << text(dit);
    EXPECT_TRUE(veredicte(dit.value(0), TextLiteral(LiteralIntentDesat)))
        << text(dit) << "\n(sent at " << text(moments_) << ")";
    llistat(nom);
}

// The person card's "Tipo de documento" list, opened from its list button
// while the card changes: a row's "Por defecto" ticked, a row moved up and
// the order saved with its COMMIT cut. Once read back the window shows the
// stored order with the tick still there, says that it holds a change not
// saved yet, and closing it stores the tick.
TEST_P(VeredicteCanvi, AValueListsDefaultTickOutlivesTheReadBackOfItsOrderAndIsStoredAtClose) {
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(persona, 0);
    const QString defecte = QStringLiteral("SELECT LisDef FROM detlis WHERE LisLis=%1").arg(TipusDocument);
    // The rows of the window: name, and "*" when ticked as the default.
    const auto filesFinestra = [](const TGesDesp* w) {
        QStringList r;
        for (int f = 1; f < w->Graella()->rowCount(); ++f)
            if (!w->Graella()->cell(1, f).isEmpty())
                r << w->Graella()->cell(ColNom, f) + (w->Graella()->checkBoxMarcat(ColDef, f) ? "*" : "");
        return r;
    };
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        const QString pantalla = QStringLiteral("VeredicteCanvi_TipusDocument_%1_%2")
                                     .arg(arriba ? "respostaPerduda" : "tallAbans")
                                     .arg(GetParam() == BD_MYSQL ? "natiu" : "odbc");
        // Each time another element becomes the default, and the last row
        // moves up a place.
        const int element = arriba ? 3006002 : 3006004;
        const QString nom = TextLiteral(arriba ? 700088 : 700090);
        TReg* p = nullptr;
        ASSERT_NO_FATAL_FAILURE(personaEnCanvi(persona, p));
        const bool obert = alGestor(control<QWidget>(p, "BotoTipDNI"), [&](TGesDesp* w) {
            TAdvStringGrid* g = w->Graella();
            const int marcada = fila(w, nom);
            ASSERT_GT(marcada, 0);
            marcarDefecte(g, marcada);
            ASSERT_TRUE(g->checkBoxMarcat(ColDef, marcada));
            int darrera = 1;
            while (!g->cell(1, darrera + 1).isEmpty()) ++darrera;
            g->setCurrentCell(darrera, ColNom);
            w->findChild<QPushButton*>(QStringLiteral("BotoPujar"))->click();
            const QStringList mogudes = filesFinestra(w);
            ambTall(arriba, [&] { w->findChild<QPushButton*>(QStringLiteral("BotoOrdre"))->click(); });
            // Stored, the window shows it with the tick, which is not stored
            // yet: the verdict says so.
            EXPECT_EQ(text(missatges()), text({TextLiteral(arriba ? LiteralCanviPendent : 700360)}));
            DesarPantalla(w, pantalla);
            // Stored, the stored order, read back, as the window opened
            // anew shows it, with the user's tick; not stored, the rows as
            // the user moved them, to store again.
            TGesDesp nou;
            nou.Preparar(TipusDocument, false, 0);
            QStringList desat;
            for (QString r : filesFinestra(&nou)) desat << (r.remove(u'*') == nom ? r + u'*' : r);
            if (arriba) EXPECT_EQ(text(filesFinestra(w)), text(desat));
            EXPECT_EQ(text(filesFinestra(w)), text(mogudes)) << "the user's order stays";
            EXPECT_EQ(desat == mogudes, arriba) << "the move is stored only when stored";
            w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
            EXPECT_FALSE(w->isVisible()) << "closed";
            if (w->isVisible()) w->hide();
        });
        ASSERT_TRUE(obert) << "the window opened";
        EXPECT_EQ(text(guardat(defecte)), std::to_string(element)) << "the tick is stored at close";
        EXPECT_EQ(text(missatges()), "");
    }
}

// The windows that edit outside a card, reached from a person card's list
// button beside "Situación" (Cambiar, then the button): the value-list
// window's order and its default, and a value's rename in the element
// editor opened with "Ver". Each stores an edit whose COMMIT's reply is lost
// while the server takes no new connection (the user hears that it may have
// been stored), then the user edits the window again. Once the server takes
// connections, the window's next save first reads the change back: found
// stored, the window shows what is stored with the edit made since, the
// verdict on that attempt says that the window holds changes not saved yet,
// and the save goes on and stores the edit made since.
TEST_P(VeredicteCanvi, TheWindowsThatEditOutsideACardKeepWhatTheUserDidWhileTheirChangeWaitedToBeReadBack) {
    constexpr int Situacio = 3002000;
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(persona, 0);
    const auto idNom = [&](const TGesDesp* w, const QString& nom) {
        return w->Graella()->objecte(0, fila(w, nom)).toInt();
    };
    const auto noms = [](const TGesDesp* w) {
        QStringList r;
        for (int f = 1; f < w->Graella()->rowCount(); ++f)
            if (!w->Graella()->cell(1, f).isEmpty()) r << w->Graella()->cell(ColNom, f);
        return r;
    };
    // A row moved one place up or down, as its arrow does.
    const auto moure = [&](TGesDesp* w, const QString& nom, bool amunt) {
        w->Graella()->setCurrentCell(fila(w, nom), ColNom);
        w->findChild<QPushButton*>(amunt ? QStringLiteral("BotoPujar") : QStringLiteral("BotoBaixar"))->click();
    };
    const auto marcar = [&](TGesDesp* w, const QString& nom) { marcarDefecte(w->Graella(), fila(w, nom)); };
    const QString activo = TextLiteral(700127), jubilado = TextLiteral(700128);
    const QString ordre = QStringLiteral("SELECT LidId FROM lid WHERE LidLis=%1 ORDER BY LidOrd").arg(Situacio);
    const QString defecte = QStringLiteral("SELECT LisDef FROM detlis WHERE LisLis=%1").arg(Situacio);
    struct Cas {
        const char* nom;
        // The edit stored with its reply lost, then the one made meanwhile,
        // then the save that reads the first back and stores the second;
        // what is stored then.
        std::function<void(TGesDesp*)> primera, mentrestant, desar;
        std::function<void(TGesDesp*)> comprovar;
    };
    QStringList mogudes;
    QString nomEditor;
    // The element editor of a row, opened with "Ver", while accio runs on it.
    const auto alEditor = [](TGesDesp* w, int filaElement, const std::function<void(TGesDespEle*)>& accio) {
        w->Graella()->setCurrentCell(filaElement, ColNom);
        QTimer t;
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* e = qobject_cast<TGesDespEle*>(QApplication::activeModalWidget())) accio(e);
        });
        t.start(0);
        w->findChild<QPushButton*>(QStringLiteral("BotoVeure"))->click();
    };
    const auto teclejarNom = [](TGesDespEle* e, const QString& nom) {
        auto* edit = e->findChild<TEdit*>(QStringLiteral("EditNom"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, nom);
    };
    const std::vector<Cas> casos = {
        {"order",
         [&](TGesDesp* w) {
             moure(w, jubilado, true);
             w->findChild<QPushButton*>(QStringLiteral("BotoOrdre"))->click();
         },
         [&](TGesDesp* w) {
             moure(w, activo, false);
             mogudes = noms(w);
         },
         [&](TGesDesp* w) {
             w->findChild<QPushButton*>(QStringLiteral("BotoOrdre"))->click();
             EXPECT_EQ(text(noms(w)), text(mogudes)) << "the move made meanwhile is shown";
         },
         [&](TGesDesp* w) {
             QStringList esperat;
             for (const QString& n : mogudes) esperat << QString::number(idNom(w, n));
             EXPECT_EQ(text(guardat(ordre)), text(esperat)) << "both moves stored";
         }},
        {"default",
         [&](TGesDesp* w) {
             marcar(w, activo);
             w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
             ASSERT_TRUE(w->isVisible()) << "the window stays while its default may have been stored";
         },
         [&](TGesDesp* w) { marcar(w, jubilado); },
         [&](TGesDesp* w) {
             w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
             EXPECT_FALSE(w->isVisible()) << "closed once stored";
             if (w->isVisible()) w->hide();
         },
         [&](TGesDesp* w) { EXPECT_EQ(text(guardat(defecte)), std::to_string(idNom(w, jubilado))); }},
        {"rename",
         [&](TGesDesp* w) {
             alEditor(w, fila(w, activo), [&](TGesDespEle* e) {
                 QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("BotoCanviar")), Qt::LeftButton);
                 teclejarNom(e, QStringLiteral("En activo"));
                 QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("BotoSalvar")), Qt::LeftButton);
                 QApplication::processEvents();
                 dit1_ = missatges();
                 ASSERT_TRUE(e->isVisible()) << "the editor stays while its save may have been stored";
                 // Meanwhile the name typed again; the server takes
                 // connections again before the next Save.
                 teclejarNom(e, QStringLiteral("En servicio activo"));
                 nomEditor = QStringLiteral("SELECT LidNom FROM lid WHERE LidId=%1").arg(e->Element());
                 marc_.connexio->CLAU = clauBona_;
                 QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("BotoSalvar")), Qt::LeftButton);
                 QApplication::processEvents();
                 dit2_ = missatges();
                 EXPECT_FALSE(e->isVisible()) << "stored, the editor closed";
                 DesarPantalla(e, QStringLiteral("VeredicteCanvi_EditorElement_%1")
                                      .arg(GetParam() == BD_MYSQL ? "natiu" : "odbc"));
                 if (e->isVisible()) e->reject();
             });
         },
         [&](TGesDesp*) {},
         [&](TGesDesp*) {},
         [&](TGesDesp*) { EXPECT_EQ(text(guardat(nomEditor)), "En servicio activo"); }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        TReg* p = nullptr;
        ASSERT_NO_FATAL_FAILURE(personaEnCanvi(persona, p));
        dit1_.clear();
        dit2_.clear();
        // A value of the system is never renamed: this one is the user's.
        if (QLatin1String(c.nom) == QLatin1String("rename"))
            ASSERT_TRUE(QSqlQuery(altra_->bd()).exec(QStringLiteral("UPDATE lid SET LidMod=0 WHERE LidLis=%1").arg(Situacio)));
        const bool obert = alGestor(control<QWidget>(p, "BotoSit"), [&](TGesDesp* w) {
            editarMentreEspera([&] { c.primera(w); }, [&] { c.mentrestant(w); }, [&] { c.desar(w); });
            DesarPantalla(w, QStringLiteral("VeredicteCanvi_Situacio_%1_%2")
                                 .arg(QLatin1String(c.nom))
                                 .arg(GetParam() == BD_MYSQL ? "natiu" : "odbc"));
            c.comprovar(w);
            if (w->isVisible()) w->findChild<QPushButton*>(QStringLiteral("BotoTancar"))->click();
            if (w->isVisible()) w->hide();
        });
        marc_.connexio->CLAU = clauBona_;
        ASSERT_TRUE(obert) << "the window opened";
        veredictePendent();
    }
}

// The other windows that write outside a card, each reached as a user
// reaches it: the persons list's column chooser (its column button) storing
// the layout, the phone list of an agent card's export tab (the card
// changing) stored from its dialog, and a calendar card in default-values
// editing. Each stores an edit whose COMMIT's reply is lost while the
// server takes no new connection, then the user edits the window again.
// Once the server takes connections, the window's next save first reads the
// change back: found stored, the window shows what is stored with the edit
// made since, the verdict on that attempt says that the window holds
// changes not saved yet, and the save goes on and stores the edit made since.
// The phone list's edit cut before its COMMIT was sent is found not stored:
// the verdict says so in the card's own words, the card still shows the
// phones the user accepted, and the next save stores them.
TEST_P(VeredicteCanvi, TheColumnChooserThePhoneListAndTheDefaultValuesKeepWhatTheUserDidWhileTheReadBackWaited) {
    constexpr int ModulAgents = 3028;
    const QString odbc = GetParam() == BD_MYSQL ? QStringLiteral("natiu") : QStringLiteral("odbc");
    struct Cas {
        const char* nom;
        // Reaches the window and runs dins while it is up, then leaves it.
        std::function<void(const std::function<void()>& dins)> obrir;
        // The edit stored with its reply lost, the one made meanwhile, the
        // save that reads the first back and stores the second; what is
        // stored then.
        std::function<void()> primera, mentrestant, desar, comprovar;
        // The window's own "not stored" words when the first edit is cut
        // before its COMMIT was sent (0: its reply is lost once the server
        // ran it).
        int noDesat = 0;
    };
    // The phone list's "not stored" words.
    constexpr int TelefonsNoDesats = 37964;

    // The persons list's column chooser: a column hidden and the layout
    // stored, another hidden meanwhile.
    TRegistre* persones = nullptr;
    QPointer<TColumnes> selector;
    QStringList amagades;
    const auto amagar = [&](int fila) {
        amagades << selector->Graella->cell(TColumnes::ColId, fila);
        clicMarca(selector->Graella, fila, TColumnes::ColVisible);
        ASSERT_FALSE(selector->Graella->checkBoxMarcat(TColumnes::ColVisible, fila));
    };

    // The phone list of the first agent of the list whose person is linked:
    // a mobile added in the dialog, a number typed into the combo meanwhile.
    int agent = 0, telefonsDe = 0;
    QPointer<TReg3> exportacio;
    TRegistre* agents = llista(ModulAgents);
    ASSERT_TRUE(agents);
    for (int id : ids(agents->Arbre)) {
        telefonsDe = enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoOri=%1").arg(id));
        if (telefonsDe <= 0) continue;
        agent = id;
        break;
    }
    ASSERT_GT(agent, 0) << "an agent with a person";
    const auto dialegTelefons = [&](const std::function<void(TTelsEdit&)>& op) {
        TReg3::ExecutarDialegTelefons = [op, pantalla = QStringLiteral("VeredicteCanvi_Telefons_Dialeg_") + odbc](TTelsEdit& d) {
            op(d);
            DesarPantalla(&d, pantalla);
            return int(QDialog::Accepted);
        };
    };
    const QString telefonsDesats = QStringLiteral("SELECT LocAdrTel FROM detloc WHERE LocId=%1").arg(telefonsDe);
    // The agent's card, without the person's address row, in Change on its
    // export tab.
    const auto obrirTelefons = [&](const std::function<void()>& dins) {
        ASSERT_TRUE(QSqlQuery(altra_->bd()).exec(QStringLiteral("DELETE FROM detloc WHERE LocId=%1").arg(telefonsDe)));
        tancarFitxes();
        const QList<TDetallRegistre*> abans = FitxesObertes();
        TDetallRegistre* f = obrirDesDeLlista(ModulAgents, agent);
        // An agent's card takes a while longer to show up.
        for (int i = 0; !f && i < 500; ++i) {
            QTest::qWait(10);
            f = novaFitxa(abans);
        }
        ASSERT_TRUE(f);
        // Change, on the card's first tab, then its export tab.
        clicar(f->BotoCanviar);
        exportacio = static_cast<TReg3*>(pagina(f, "TReg3"));
        ASSERT_TRUE(exportacio);
        exportacio->PaginesHoste->setCurrentWidget(exportacio->FullaPagina);
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        dins();
        tancarFitxes();
    };
    // The entries of the phone list's dialog, opened from its button and
    // accepted as they are (the save that stores them).
    const auto entradesDialeg = [&] {
        QStringList entrades;
        dialegTelefons([&](TTelsEdit& d) {
            auto* l = d.findChild<QListWidget*>(QStringLiteral("LlistaTels"));
            for (int i = 0; i < l->count(); ++i) entrades << l->item(i)->text();
        });
        clicar(exportacio->BotoTels);
        return entrades;
    };
    // A mobile added in the phone list's dialog, stored when it is accepted.
    const auto afegirMobil = [&] {
        dialegTelefons([](TTelsEdit& d) {
            d.Demanar = [](QString& n, TTelsEdit::Tipus& t) {
                n = QStringLiteral("600100200");
                t = TTelsEdit::Mob;
                return true;
            };
            d.findChild<QPushButton*>(QStringLiteral("BotoAfe"))->click();
        });
        clicar(exportacio->BotoTels);
    };

    // A calendar's name as the default of every new calendar's name.
    QPointer<TDetallRegistre> defectes;
    const int camp =
        enter(QStringLiteral("SELECT CmpId FROM cmp WHERE CmpCla='TRegCalendari01' AND CmpCtr='EditNom'"));
    ASSERT_GT(camp, 0);
    const auto nomDefecte = [&](const QString& nom) {
        TReg* p = defectes ? pagina(defectes, "TRegCalendari01") : nullptr;
        ASSERT_TRUE(p);
        teclejar(p, "EditNom", nom);
    };

    const std::vector<Cas> casos = {
        {"columns",
         [&](const std::function<void()>& dins) {
             ASSERT_TRUE(QSqlQuery(altra_->bd()).exec(QStringLiteral("DELETE FROM cfgext WHERE CfgExtId=%1").arg(ModulPersones)));
             persones = llista(ModulPersones);
             ASSERT_TRUE(persones);
             alSelectorColumnes(persones, QStringLiteral("VeredicteCanvi_Columnes_Dialeg_") + odbc, [&](TColumnes* d) {
                 selector = d;
                 dins();
             });
         },
         [&] {
             amagar(2);
             QTest::mouseClick(selector->CheckSalvar, Qt::LeftButton);
             QTest::mouseClick(selector->BotoAcceptar, Qt::LeftButton);
             ASSERT_TRUE(selector && selector->isVisible()) << "the chooser stays while its layout may have been stored";
         },
         [&] {
             amagar(3);
             DesarPantalla(selector, QStringLiteral("VeredicteCanvi_Columnes_Mentrestant_") + odbc);
         },
         [&] {
             QTest::mouseClick(selector->BotoAcceptar, Qt::LeftButton);
             EXPECT_FALSE(selector && selector->isVisible()) << "closed once stored";
         },
         [&] {
             QStringList ocultes;
             const QString desat = guardat(QStringLiteral("SELECT CfgExtTxt FROM cfgext WHERE CfgExtId=%1 AND CfgExtAcc='Cols%'")
                                               .arg(ModulPersones))
                                       .value(0);
             for (const TEntradaColumna& e : LlegirTextColumnes(desat))
                 if (e.visible != 1) ocultes << QString::number(e.id);
             EXPECT_EQ(text(ocultes), text(amagades)) << desat.toStdString();
             for (const QString& id : std::as_const(amagades))
                 EXPECT_FALSE(columnesMostrades(persones).contains(id)) << "the list hides column " << id.toStdString();
             DesarPantalla(persones, QStringLiteral("VeredicteCanvi_Columnes_Llista_") + odbc);
         }},
        {"phones", obrirTelefons, afegirMobil,
         [&] {
             QComboBox* c = exportacio->ComboTels;
             c->setFocus();
             c->lineEdit()->selectAll();
             QTest::keyClicks(c->lineEdit(), QStringLiteral("611222333"));
             // Left for the file name (the combo takes digits only).
             QTest::mouseClick(exportacio->EditLocal, Qt::LeftButton);
             ASSERT_EQ(exportacio->TextTelefons().toStdString(), "1#MOB=600100200#611222333");
             DesarPantalla(exportacio->window(), QStringLiteral("VeredicteCanvi_Telefons_Mentrestant_") + odbc);
         },
         [&] {
             // The dialog starts from the phones shown: both.
             EXPECT_EQ(text(entradesDialeg()), "MOB=600100200\n611222333");
         },
         [&] {
             EXPECT_EQ(text(guardat(telefonsDesats)), "0#MOB=600100200#611222333");
         }},
        {"phones not stored", obrirTelefons, afegirMobil,
         [&] {
             EXPECT_EQ(text(guardat(telefonsDesats)), "") << "nothing stored";
             ASSERT_EQ(exportacio->TextTelefons().toStdString(), "0#MOB=600100200");
             DesarPantalla(exportacio->window(), QStringLiteral("VeredicteCanvi_Telefons_NoDesats_") + odbc);
         },
         [&] {
             // The dialog starts from the phones shown: the mobile accepted.
             EXPECT_EQ(text(entradesDialeg()), "MOB=600100200");
             EXPECT_EQ(exportacio->ComboTels->currentText().toStdString(), "MOB=600100200");
             DesarPantalla(exportacio->window(), QStringLiteral("VeredicteCanvi_Telefons_DesatsDeNou_") + odbc);
         },
         [&] { EXPECT_EQ(text(guardat(telefonsDesats)), "0#MOB=600100200"); }, TelefonsNoDesats},
        {"defaults",
         [&](const std::function<void()>& dins) {
             tancarFitxes();
             exec({QStringLiteral("UPDATE cmp SET CmpDex=1, CmpDef='' WHERE CmpId=%1").arg(camp)});
             recarregar();
             defectes = obrir(enter(QStringLiteral("SELECT MIN(CalId) FROM detcal")), ModulCalendaris, 5);
             ASSERT_TRUE(defectes);
             dins();
             tancarFitxes();
         },
         [&] {
             nomDefecte(QStringLiteral("Calendari nou"));
             clicar(defectes->BotoSalvar);
             ASSERT_TRUE(defectes && defectes->isVisible()) << "the card stays while its defaults may have been stored";
         },
         [&] {
             nomDefecte(QStringLiteral("Calendari per fer"));
             DesarPantalla(defectes, QStringLiteral("VeredicteCanvi_ValorsDefecte_Mentrestant_") + odbc);
         },
         [&] {
             clicar(defectes->BotoSalvar);
             EXPECT_FALSE(defectes && defectes->isVisible()) << "closed once stored";
         },
         [&] {
             EXPECT_EQ(text(guardat(QStringLiteral("SELECT CmpDef FROM cmp WHERE CmpId=%1").arg(camp))),
                       "Calendari per fer");
             EXPECT_EQ(marc_.cmp->Definicio(camp)->CmpDef.toStdString(), "Calendari per fer")
                 << "the field definitions follow";
         }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        dit1_.clear();
        dit2_.clear();
        missatges();
        bool obert = false;
        c.obrir([&] {
            obert = true;
            editarMentreEspera(c.primera, c.mentrestant, c.desar, c.noDesat == 0);
            c.comprovar();
        });
        marc_.connexio->CLAU = clauBona_;
        ASSERT_TRUE(obert) << "the window opened";
        if (c.noDesat)
            veredicteDesPrimera(TextLiteral(c.noDesat));
        else
            veredictePendent();
    }
}

// An agent's "Orden" changed and saved while the server is out of reach,
// its COMMIT's reply lost or the COMMIT cut before it was sent; the card is
// closed before it can be read back (Exit, "Sí"). Once the server is back,
// the agents list opened again: the verdict on that attempt is what the
// database holds (the record by its id and the save's stamp), not what the
// program held; nothing is told twice, and no statement runs on the
// connection while it is closed.
TEST_P(VeredicteCanvi, ACardClosedBeforeItsReadBackIsToldWhatTheDatabaseHolds) {
    constexpr int ModulAgents = 3028;
    for (const bool arriba : {true, false}) {
        SCOPED_TRACE(arriba ? "reply lost" : "cut before");
        // A statement run on a connection that is not open makes Qt say
        // "database not open".
        const testdb::AvisosQt avisos;
        const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'")
                                    .arg(arriba ? QLatin1String("ASANCHEZ") : QLatin1String("ATORRES")));
        const QString ordre = QStringLiteral("SELECT AgeOrd FROM detage WHERE AgeId=%1").arg(agent);
        const QStringList abans = guardat(ordre);
        QPointer<TDetallRegistre> f = obrirDesDeLlista(ModulAgents, agent);
        ASSERT_TRUE(f);
        TReg* p = pagina(f, "TRegAgent01");
        ASSERT_TRUE(p);
        clicar(f->BotoCanviar);
        auto* spin = control<QAbstractSpinBox>(p, "SpinAgeOrd");
        ASSERT_TRUE(spin);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("152"));
        QTest::keyClick(spin, Qt::Key_Tab);
        missatges();
        const QString clau = marc_.connexio->CLAU;
        marc_.connexio->CLAU = QStringLiteral("no-es-la-clau");
        ambTall(arriba, [&] { clicar(f->BotoSalvar); });
        EXPECT_EQ(text(missatges()), text({TextLiteral(700330)}));
        EXPECT_EQ(guardat(ordre), arriba ? QStringList{QStringLiteral("152")} : abans);
        usuari_.preguntes.clear();
        usuari_.resposta = 1;  // Sí: the card closes
        clicar(f->BotoSortir);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(text(usuari_.preguntes), text({TextLiteral(TDetallRegistre::LiteralTancarIncert)}));
        EXPECT_TRUE(!f || !f->isVisible()) << "closed";
        EXPECT_EQ(text(missatges()), "") << "the question says that the server is out of reach";

        // The server is back: the agents list, opened again, reads what
        // waits to be read back first.
        marc_.connexio->CLAU = clau;
        TRegistre* r = llista(ModulAgents);
        ASSERT_TRUE(r);
        clicar(r->BotoRefresc);
        esperar(r);
        const QStringList dit = missatges();
        ASSERT_EQ(dit.size(), 1) << text(dit);
        // Not stored: the changes went with the card, and nothing changed.
        EXPECT_TRUE(veredicte(dit.value(0), TextLiteral(arriba ? LiteralIntentDesat : LiteralCanviNoDesat)))
            << text(dit) << "\n(sent at " << text(moments_) << ")";
        EXPECT_EQ(guardat(ordre), arriba ? QStringList{QStringLiteral("152")} : abans);
        EXPECT_EQ(avisos.amb(QStringLiteral("database not open")), QStringList());
        DesarPantalla(r, QStringLiteral("VeredicteCanvi_FitxaTancada_%1").arg(arriba ? "respostaPerduda" : "tallAbans"));
    }
}

INSTANTIATE_TEST_SUITE_P(MariaDb, VeredicteCanvi, testing::Values(int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == BD_MYSQL ? "Natiu" : "Odbc");
                         });

}  // namespace
