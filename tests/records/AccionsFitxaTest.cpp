// The record card's actions as the pages take part in them: a refused save
// shows the failing field on its page; the related-record buttons hand on
// the place page's values; default links mark every page of their link type,
// embedded lists included; a page's version buttons and its closing icon
// reach the child elements and the owning list; leaving without asking runs
// the card's Cancel; a record made from typed text refills the combos of its
// module; a deletion in a card speaks and changes memory only once the
// card's change has ended; a module whose pages this program lacks is
// reported and said.

#include "../controls/BaseControls.h"
#include "FitxaProva.h"
#include "LlistesMudes.h"
#include "RegProva01.h"
#include "support/FilesSql.h"
#include "support/UiRegistrada.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/FitxesObertes.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaPag.h"
#include "data/Transaccio.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "records/Reg.h"
#include "records/RegExt.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

constexpr int PaginaLloc = 991500;       // page row of window 3990 for the place page
constexpr int CampLloc = 991501;         // its field: EditCodi
constexpr int VincleCombo = 991502;      // ComboCodi's link type (single, to 3991, button BotoVincle1)
constexpr int PaginaTorn = 991505;       // page row of window 3991 naming a listed class
constexpr int Persona = 991510;          // a person (module 3002) and its document number
constexpr int Calendari = 991511;        // a calendar (module 3034) that a test record links to
constexpr int VincleInterna = 1011;      // internal notes (module 3031)

// The test page as an entity page loads it, under the class name it is
// registered with; it counts the cancellations it hears of.
class PaginaAccions : public TRegProva01Carregada {
public:
    explicit PaginaAccions(const QString& classe) : classe_(classe) {}
    QString NomClasse() const override { return classe_; }
    void CancelarEdicio() override { ++cancelacions; }
    int cancelacions = 0;

private:
    QString classe_;
};

// A person page whose card's change fails after the page deleted its record.
class PaginaPersona : public PaginaDeClasse {
public:
    PaginaPersona() : PaginaDeClasse(QStringLiteral("TRegPersona01")) {}
    bool EsborrarFitxa() override {
        const bool esborrat = PaginaDeClasse::EsborrarFitxa();
        if (fallarDespres) ferTransaccio(marc().connexio.get(), false, [] { return false; });
        return esborrat;
    }
    static inline bool fallarDespres = false;
};

// Embeds the lists a card asks for; keeps the other list requests with the
// values handed on; owns cards as a record list; notes the closed flags its
// lines take, with the flag stored at that moment.
class LlistesAccions : public TLlistesIncrustades {
public:
    struct Peticio {
        int mode = 0, tipus = 0;
        QStringList destins, valors;
    };
    int ObrirRegistre(const TPeticioLlista& p) override {
        if (p.mode == 3) {
            incrustar(p);
            return 0;
        }
        Peticio r{p.mode, p.tipusLlista, {}, {}};
        if (p.valorsDefecte) {
            r.destins = p.valorsDefecte->Destins;
            r.valors = p.valorsDefecte->ValorsDesti;
        }
        peticions << r;
        return 0;
    }
    bool EsLlista(const QObject* o) const override { return o && o == propietaria; }
    int PosicioSeleccionada(const QObject* o) const override { return EsLlista(o) ? 2 : -1; }
    int NombreItems(const QObject* o) const override { return EsLlista(o) ? 5 : 0; }
    void PosarTancatItem(QObject* llista, int posicio, int tancat) override {
        if (!EsLlista(llista)) return;
        const QStringList desat = testdb::FilesSql(marc().connexio->bd(),
                                                   QStringLiteral("SELECT RegTan FROM reg WHERE RegId = %1").arg(registre));
        linies << QStringLiteral("%1 %2 %3").arg(posicio).arg(tancat).arg(desat.value(0));
    }
    QList<Peticio> peticions;
    QObject* propietaria = nullptr;
    int registre = 0;
    QStringList linies;
};

// The user interface of the tests, noting for every message whether a
// database change was open on the connection when it was shown.
class UiCanvis : public testdb::UiRegistrada {
public:
    UiCanvis() : UiRegistrada(1) {}
    void missatge(const QString& text) override {
        UiRegistrada::missatge(text);
        // Runs at once unless a change is open (then when it ends).
        auto tancat = std::make_shared<bool>(false);
        AlAcabarCanvi(marc().connexio.get(), [tancat](bool) { *tancat = true; });
        ambCanviObert << !*tancat;
    }
    QList<bool> ambCanviObert;
};

// The program's opening of a card for a record typed in a field: the record
// is made as that card would save it.
class FitxesNoves : public TFitxesObertes {
public:
    int count() const override { return 0; }
    int RegistreFitxa(int) const override { return 0; }
    int ModulFitxa(int) const override { return 0; }
    void PortarDavant(int) override {}
    int ObrirDetallRegistre(int, int modul, const QStringList& valors, QObject*) override {
        const QString nom = valors.value(0).section(QLatin1Char('='), 1);
        testdb::ExecutarSql(marc().connexio->bd(),
                            {QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                                            "VALUES (%1,%2,0,99,0,'A','%3')")
                                 .arg(nou)
                                 .arg(modul)
                                 .arg(nom)});
        return nou;
    }
    int nou = 991520;
};

}  // namespace

class AccionsFitxa : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The test record passes the module's mandatory fields.
        exec({"UPDATE detprv SET PrvDfi='2026-03-01 00:00:00', PrvDfx=1, PrvQua=4, PrvCle='3990001' "
              "WHERE PrvId=9100010"});
        for (const QString& c : {QStringLiteral("TRegProva01"), QStringLiteral("TRegLloc01")})
            registrarClasse(c, [c](TFormSheet*) -> TChildForm* {
                auto* p = new PaginaAccions(c);
                p->FormCreate();
                return p;
            });
        registrarPaginesDeClasse({QStringLiteral("TRegProva02"), QStringLiteral("TRegCalendari01")});
        registrarClasse(QStringLiteral("TRegPersona01"), [](TFormSheet*) -> TChildForm* {
            auto* p = new PaginaPersona;
            p->FormCreate();
            return p;
        });
        // Fresh: not reported yet.
        registrarClasse(QStringLiteral("TRegTorn01"), TFabricaPagina());
        PaginaPersona::fallarDespres = false;
        for (int m : {fitxa::ModulProva, fitxa::ModulArbre, fitxa::ModulEnllacats, 3002, 3034, 3031})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        marc_.posarUi(&ui_);
        anteriorsServeis_ = posarServeisLlistes(&llistes_);
        anteriorsFitxes_ = std::exchange(marc_.fitxesObertes, &fitxesNoves_);
    }
    void TearDown() override {
        tancarFitxes();
        marc_.fitxesObertes = anteriorsFitxes_;
        posarServeisLlistes(anteriorsServeis_);
        marc_.posarUi(nullptr);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }
    static PaginaAccions* accions(const TDetallRegistre* f, const char* classe) {
        return dynamic_cast<PaginaAccions*>(pagina(f, classe));
    }
    QString estat(int registre) const {
        return files(QStringLiteral("SELECT RegEst FROM reg WHERE RegId = %1").arg(registre)).value(0);
    }

    UiCanvis ui_;
    LlistesAccions llistes_;
    FitxesNoves fitxesNoves_;
    TServeisLlistes* anteriorsServeis_ = nullptr;
    TFitxesObertes* anteriorsFitxes_ = nullptr;
};

TEST_P(AccionsFitxa, RefusedSaveBringsTheFailingFieldsPageForward) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->show();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    // The mandatory list emptied on the first page; the user is on the other one.
    auto* combo = control<TComboBox>(p, "ComboLlista");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(-1);
    const int propia = f->PageControlDetall->indexOf(p->FullaPagina);
    const int altra = propia == 0 ? 1 : 0;
    f->PageControlDetall->setCurrentIndex(altra);
    ASSERT_EQ(f->PageControlDetall->currentIndex(), altra);
    ui_.missatges.clear();
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(ui_.missatges.size(), 1) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(f->PageControlDetall->currentIndex(), propia);
    EXPECT_EQ(f->focusWidget(), combo);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    DesarPantalla(f, QStringLiteral("AccionsFitxa_CampRefusat"));
}

TEST_P(AccionsFitxa, InternalNoteTakesThePlacePagesValues) {
    exec({QStringLiteral("INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
                         "VALUES (%1,3990,3,'Lloc','TRegLloc01',0,1,0)").arg(PaginaLloc),
          QStringLiteral("INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpT01,"
                         "CmpT02,CmpT03,CmpCtr,CmpXfi,CmpMod,CmpDef,CmpEti) VALUES "
                         "(%1,0,'TRegLloc01',0,1,'detloc','LocCod',0,0,'N','','','EditCodi',0,0,'','')")
              .arg(CampLloc),
          // The record has an internal note already: the button opens their list.
          QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,9100011,1,%2,0,0)")
              .arg(VincleInterna)
              .arg(fitxa::RegProvaU)});
    recarregar();
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    PaginaAccions* lloc = accions(f, "TRegLloc01");
    ASSERT_NE(lloc, nullptr);
    control<QLineEdit>(lloc, "EditCodi")->setText(QStringLiteral("L7"));
    for (TSpeedButton* boto : {f->BotoInt, f->BotoAvi}) {
        llistes_.peticions.clear();
        f->BotoAgendaClick(boto);
        ASSERT_EQ(llistes_.peticions.size(), 1);
        const auto& r = llistes_.peticions.first();
        EXPECT_EQ(r.tipus, boto == f->BotoInt ? 3031 : 3035);
        const qsizetype i = r.destins.indexOf(QStringLiteral("TRegLloc01.EditCodi"));
        ASSERT_GE(i, 0) << r.destins.join(',').toStdString();
        EXPECT_EQ(r.valors.value(i), QStringLiteral("L7"));
    }
    // Other related records take nothing of it.
    llistes_.peticions.clear();
    f->BotoAgendaClick(f->BotoDocs);
    ASSERT_EQ(llistes_.peticions.size(), 1);
    EXPECT_TRUE(llistes_.peticions.first().destins.isEmpty());
}

TEST_P(AccionsFitxa, FixedDefaultLinksMarkTheEmbeddedListOfTheirType) {
    TValorsDefecte valors;
    valors.AfegirVincles(QList<QList<int>>{{fitxa::RegEnllacatDos}},
                         QList<QPair<QString, int>>{{QStringLiteral("TRegProva01"), fitxa::VincleMultiple}},
                         QList<int>{1});
    TDetallRegistre* f = obrir(0, fitxa::ModulProva, 1, &valors);
    ASSERT_NE(f, nullptr);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->LlistaVincles(fitxa::VincleMultiple), QList<int>{fitxa::RegEnllacatDos});
    LlistaIncrustada* llista = llistes_.llistaDeTipus(fitxa::VincleMultiple);
    ASSERT_NE(llista, nullptr);
    const int index = f->PageControlDetall->indexOf(llista->parentWidget()->parentWidget());
    ASSERT_GE(index, 0);
    ASSERT_EQ(f->DescripcioPagina(index), llista->element.get());
    EXPECT_EQ(llista->element->VinclesFixats, 1);
}

TEST_P(AccionsFitxa, VersionButtonsMoveTheChildElementsToo) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    LlistaIncrustada* llista = llistes_.llistaDeTipus(fitxa::VincleMultiple);
    ASSERT_NE(llista, nullptr);
    ASSERT_EQ(llista->element->IdElementPare, p->Element->IdElement);
    ASSERT_EQ(llista->element->RegOrigen, fitxa::RegProvaU);
    // An earlier version of the record, as its row would name it.
    p->Element->RegAnt = fitxa::RegProvaDos;
    p->BotoAntClick(p->findChild<QWidget*>(QStringLiteral("BotoAnt")));
    for (TReg* q : f->Pagines()) {
        if (q->Element->IdElement == p->Element->IdElement) {
            EXPECT_EQ(q->Element->RegId, fitxa::RegProvaDos);
        }
    }
    EXPECT_EQ(llista->element->RegOrigen, fitxa::RegProvaDos);
    EXPECT_EQ(control<QLineEdit>(p, "EditCodi")->text(), QStringLiteral("D"));
}

TEST_P(AccionsFitxa, ClosingIconUpdatesTheListLineWithTheWrittenFlag) {
    QObject propietaria;
    llistes_.propietaria = &propietaria;
    llistes_.registre = fitxa::RegProvaU;
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva, 0, nullptr, &propietaria);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetPosicioLlista(), 2);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    // A module whose records can be closed.
    p->Element->ModEst = QLatin1Char('A');
    p->ImgTanClick();
    p->ImgTanClick();
    EXPECT_EQ(llistes_.linies, (QStringList{"2 1 1", "2 0 0"}));
}

TEST_P(AccionsFitxa, LeavingWithoutAskingCancelsThroughTheCard) {
    QPointer<TDetallRegistre> f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    control<QLineEdit>(p, "EditCodi")->setText(QStringLiteral("Canviat"));
    p->SortirSensePreguntar();
    EXPECT_EQ(p->cancelacions, 1);
    EXPECT_EQ(p->Element->Mode, 0);
    EXPECT_EQ(control<QLineEdit>(p, "EditCodi")->text(), QStringLiteral("U"));
    // The card closes on its own, asking nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }));
    EXPECT_TRUE(ui_.missatges.isEmpty()) << ui_.missatges.join('\n').toStdString();
    EXPECT_EQ(files(QStringLiteral("SELECT PrvCod FROM detprv WHERE PrvId = %1").arg(fitxa::RegProvaU)),
              QStringList{"U"});
}

TEST_P(AccionsFitxa, RecordMadeFromTypedTextRefillsTheCombosOfItsModule) {
    exec({QStringLiteral("INSERT INTO xfi (XfiId,XfiOtn,XfiOst,XfiDtn,XfiDst,XfiOrd,XfiCla,XfiCon,XfiSel,XfiNum,XfiInv,"
                         "XfiObl,XfiEsb,XfiHer,XfiRev,XfiNom,XfiLit,XfiExc,XfiNum2,XfiLit2,XfiEDe,XfiCDe,XfiDt1,XfiPDe) "
                         "VALUES (%1,0,3990,0,3991,7,'TRegProva01','BotoVincle1',0,1,0,0,0,0,0,'Combo',0,0,0,0,'','',0,'')")
              .arg(VincleCombo),
          QStringLiteral("UPDATE cmp SET CmpAct = 1, CmpN01 = 3991, CmpT01 = 'CLN', CmpT02 = 'BotoVincle1' "
                         "WHERE CmpId = 990024"),
          QStringLiteral("UPDATE cmp SET CmpAct = 1, CmpN01 = 3991, CmpT01 = 'CN', CmpT02 = '' WHERE CmpId = 990017")});
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi));
    recarregar();
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    PaginaAccions* p = accions(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    auto* combo = control<TComboBox>(p, "ComboCodi");
    auto* germa = control<TComboBox>(p, "ComboText");
    ASSERT_TRUE(combo && germa);
    ASSERT_GE(germa->findText(QStringLiteral("Enllaçat dos")), 0);
    ASSERT_LT(germa->findText(QStringLiteral("Nou enllaçat")), 0);
    combo->setEditable(true);
    combo->setCurrentIndex(-1);
    combo->setEditText(QStringLiteral("Nou enllaçat"));
    p->OnComboEnllacExit(combo);
    EXPECT_EQ(p->LlistaVincles(VincleCombo), QList<int>{fitxesNoves_.nou});
    EXPECT_GE(germa->findText(QStringLiteral("Nou enllaçat")), 0);
}

TEST_P(AccionsFitxa, DeletionInACardSpeaksAndForgetsOnlyOnceItsChangeEnds) {
    // A calendar that a test record uses: the deletion rules refuse it, and
    // say so once the card's change has ended.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                         "VALUES (%1,3034,0,99,0,'A','Calendari de prova')").arg(Calendari),
          QStringLiteral("INSERT INTO detcal (CalId,CalNom) VALUES (%1,'Calendari de prova')").arg(Calendari),
          QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,%2,1,%3,0,0)")
              .arg(fitxa::VincleUnic)
              .arg(fitxa::RegProvaU)
              .arg(Calendari)});
    const int calendari = Calendari;
    TDetallRegistre* c = obrir(calendari, 3034);
    ASSERT_NE(c, nullptr);
    c->BotoEliminarClick();
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(30356)});
    EXPECT_EQ(ui_.ambCanviObert, QList<bool>{false});
    EXPECT_EQ(estat(calendari), "A");
    EXPECT_TRUE(FitxesObertes().contains(c));

    // A person: memory forgets the document only when the card's change stands.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) "
                         "VALUES (%1,3002,0,99,0,'A','Persona de prova')").arg(Persona),
          QStringLiteral("INSERT INTO dethum (HumId,HumNom,HumDNI) VALUES (%1,'Persona','99999999R')").arg(Persona)});
    marc_.memoria->persones.afegir(QStringLiteral("99999999R"), Persona);
    TDetallRegistre* f = obrir(Persona, 3002);
    ASSERT_NE(f, nullptr);
    ui_.missatges.clear();
    ui_.ambCanviObert.clear();
    PaginaPersona::fallarDespres = true;
    f->BotoEliminarClick();
    EXPECT_EQ(estat(Persona), "A");
    EXPECT_EQ(marc_.memoria->persones.valor(QStringLiteral("99999999R")), Persona);
    EXPECT_TRUE(FitxesObertes().contains(f));
    EXPECT_EQ(ui_.missatges, QStringList{TextLiteral(LiteralEsborratFallit) + QStringLiteral("\n")});
    EXPECT_EQ(ui_.ambCanviObert, QList<bool>{false});
    PaginaPersona::fallarDespres = false;
    f->BotoEliminarClick();
    EXPECT_EQ(estat(Persona), "D");
    EXPECT_EQ(marc_.memoria->persones.valor(QStringLiteral("99999999R")), -1);
}

TEST_P(AccionsFitxa, FailedDeletionTellsTheUserWhy) {
    if (GetParam() == BD_SQLITE)
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=%1 BEGIN "
                             "SELECT RAISE(ABORT,'provat'); END").arg(fitxa::RegProvaDos)});
    else
        exec({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=%1 THEN "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END").arg(fitxa::RegProvaDos)});
    TDetallRegistre* f = obrir(fitxa::RegProvaDos, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    f->BotoEliminarClick();
    EXPECT_EQ(estat(fitxa::RegProvaDos), "A");
    EXPECT_TRUE(FitxesObertes().contains(f));
    ASSERT_EQ(ui_.missatges.size(), 1);
    EXPECT_TRUE(ui_.missatges.first().startsWith(TextLiteral(LiteralEsborratFallit) + QStringLiteral("\n")))
        << ui_.missatges.first().toStdString();
    EXPECT_TRUE(ui_.missatges.first().contains(QStringLiteral("provat"))) << ui_.missatges.first().toStdString();
    EXPECT_FALSE(ui_.missatges.first().contains(QStringLiteral("SQL:["))) << ui_.missatges.first().toStdString();
    EXPECT_EQ(ui_.ambCanviObert, QList<bool>{false});
    // The database in order again: the same card deletes the record.
    exec({QStringLiteral("DROP TRIGGER falla")});
    f->BotoEliminarClick();
    EXPECT_EQ(estat(fitxa::RegProvaDos), "D");
    EXPECT_EQ(ui_.missatges.size(), 1);
}

TEST_P(AccionsFitxa, ModuleWithoutItsPagesIsReportedOnceAndSaid) {
    exec({QStringLiteral("INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
                         "VALUES (%1,3991,1,'Torn','TRegTorn01',0,1,0)").arg(PaginaTorn)});
    recarregar();
    informes_.linies.clear();
    for (int vegada = 0; vegada < 2; ++vegada) {
        obrir(fitxa::RegEnllacatU, fitxa::ModulEnllacats);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FitxesObertes().isEmpty());
    }
    EXPECT_EQ(ui_.missatges, QStringList(2, TextLiteral(TDetallRegistre::LiteralSensePagines)));
    EXPECT_EQ(informes_.linies.filter(QStringLiteral("D00002")).size(), 1) << informes_.linies.join('\n').toStdString();
    EXPECT_EQ(informes_.linies.filter(QStringLiteral("TRegTorn01")).size(), 1);
}

MORV_PROVA_FITXA(AccionsFitxa);
