// The start-up loader against a real database: every cache filled, progress
// in order, the hand-over with the loaded flag, and the clear failure of a
// broken database.
#include "BdProva.h"

#include "common/EntornPrograma.h"
#include "data/CampsOblig.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/Rec.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "common/RenderSQL.h"
#include "support/MetadadesProva.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Records what the loader sends to the user interface, checking that it
// arrives on the main thread.
class InterficieProva : public TInterficieUsuari {
public:
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return 0; }
    struct Informe {
        QString text;
        int posicio;
    };
    void progres(const QString& text, int posicio) override {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        informes.append({text, posicio});
    }
    void missatge(const QString& text) override { missatges << text; }
    QList<Informe> informes;
    QStringList missatges;
};

QStringList textos(const TLlistaNoms& l) {
    QStringList r;
    for (const auto& e : l.entrades()) r << e.text + "=" + QString::number(e.valor);
    return r;
}

class MemoriaTaulesProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(testdb::createMetadataDatabase(bd()), "");
        marc_.modulsExclosos = {91, 92, 1, 4, 93, 6};
        ui_.informes.clear();
        ui_.missatges.clear();
        marc_.posarUi(&ui_);
    }
    void TearDown() override {
        EstablirNomBasePrograma({});
        establirFontColumnes({});  // a complete run installs the loaded column metadata
        ProvaBd::TearDown();
    }
    bool carregar() {
        TMemoriaTaules carregador(marc_);
        carregador.start();
        const bool ok = carregador.Esperar();
        pasFallat_ = carregador.pasFallat();
        error_ = carregador.errorFallada();
        missatge_ = carregador.MissatgeError();
        literalsFallats_ = carregador.literalsFallats();
        return ok;
    }
    InterficieProva ui_;
    QString pasFallat_, error_, missatge_;
    bool literalsFallats_ = false;
};

TEST_P(MemoriaTaulesProva, FillsEveryCacheAndHandsThemOver) {
    ASSERT_TRUE(carregar()) << missatge_.toStdString();
    EXPECT_TRUE(marc_.carregat);
    ASSERT_TRUE(marc_.literals && marc_.memoria && marc_.estructModuls && marc_.llistesDesp && marc_.taulaPag &&
                marc_.llistaXfi && marc_.taulaMeta && marc_.cmp && marc_.col && marc_.rec && marc_.campsOblig &&
                marc_.vinclesOblig);
    const TMemoriaMetadades& m = *marc_.memoria;

    // Literals of the language, with 10004 taking the text of 36364.
    EXPECT_EQ(marc_.literals->Text(1), "Hola");
    EXPECT_EQ(marc_.literals->Text(10004), "nou");
    // Enabled modules leave out the excluded ones; a module whose parent
    // module is not enabled keeps no parent record.
    EXPECT_EQ(m.modulsHabilitats, (QList<int>{3001, 3002, 3008, 3028, 3030}));
    EXPECT_EQ(marc_.estructModuls->Modul(3028)->RegPare, 102);
    EXPECT_EQ(marc_.estructModuls->Modul(3030)->RegPare, 0);
    EXPECT_TRUE(m.modulsInformes.isEmpty());

    // Preloaded value lists: sorted by name (LisAlf 1), code and name sorted
    // ("C"), codes in their order ("A") with no default element.
    const struct {
        int llista;
        QString clau;
        QStringList textos;
    } llistes[] = {
        {13000, "13000=Alfa", {"Alfa", "Element del literal", "Zeta"}},
        {3005000, "3005000=Segon", {"A Primer", "B Segon"}},
        {2019000, "2019000=", {"U1", "D2"}},
    };
    ASSERT_EQ(m.elementsLlistes.size(), 3);
    for (const auto& c : llistes) {
        const TElementsLlista* e = m.ElementsLlista(c.llista);
        ASSERT_TRUE(e) << c.llista;
        EXPECT_EQ(e->clau(), c.clau);
        QStringList t;
        for (const auto& el : e->elements) t << el.text;
        EXPECT_EQ(t, c.textos) << c.llista;
    }
    const TComboElem& literal = m.ElementsLlista(13000)->elements[1].elem;
    EXPECT_EQ(literal.id, 13003);
    EXPECT_EQ(literal.literal, 500);
    EXPECT_EQ(m.ElementsLlista(3005000)->elements[0].elem.lletra, "C");
    EXPECT_EQ(m.ElementsLlista(99000), nullptr);

    EXPECT_EQ(m.xfiInverses, (QStringList{"3028#1=50", "3030#1=12", "3030#2=40"}));
    EXPECT_TRUE(m.definicionsErrors.contains("ErrConnErrLit=35000"));
    EXPECT_TRUE(m.definicionsErrors.contains("ErrConnErrGra=2"));
    EXPECT_FALSE(m.definicionsErrors.join(",").contains("Buit"));
    EXPECT_EQ(textos(m.persones), (QStringList{"11111111A=602", "22222222B=601"}));
    EXPECT_EQ(textos(m.noms3001), (QStringList{"Area sud=702", "Zona nord=701"}));
    EXPECT_EQ(textos(m.noms3008), (QStringList{"Comarca 0=802", "Comarca 1=801"}));
    EXPECT_GT(m.refrescPersones, 0);
    EXPECT_GT(m.refresc3008, 0);
    ASSERT_EQ(m.taules.count(), 2);
    ASSERT_TRUE(m.taules.Descriptor("dethum"));
    EXPECT_EQ(m.taules.Descriptor("DETHUM")->TauCla, "HumId");
    EXPECT_EQ(m.taules.DescriptorPerId(203), nullptr);
    EXPECT_EQ(textos(m.constantsLlistes), (QStringList{"LLISTA_13=13000", "LLISTA_3005=3005000"}));
    EXPECT_EQ(textos(m.fitxes), (QStringList{"Pag3=3002", "Pag1#Pag2=3028"}));
    QStringList taulesModuls;
    for (const auto& [taula, modul] : m.taulesModuls.entrades()) taulesModuls << taula + "=" + QString::number(modul);
    EXPECT_EQ(taulesModuls, (QStringList{"detage=3028", "DetHum=3002"}));
    EXPECT_EQ(m.taulesModuls.TaulaModul(3002), "DetHum");
    EXPECT_EQ(textos(m.unitatsFitxa), (QStringList{"WREGAGENT01=201", "WREGPERSONA01=202"}));

    // The metadata caches.
    EXPECT_EQ(marc_.llistesDesp->count(), 3);
    EXPECT_EQ(marc_.llistaXfi->count(), 6);
    EXPECT_EQ(marc_.cmp->count(), 2);
    EXPECT_EQ(marc_.cmp->Definicio(1)->Titol, "Camp Nom");
    EXPECT_EQ(marc_.col->count(), 1);
    EXPECT_EQ(marc_.rec->count(), 1);
    EXPECT_EQ(marc_.taulaMeta->count(), 2);
    EXPECT_EQ(marc_.taulaPag->PaginesFinestra(3028).size(), 2);
    EXPECT_TRUE(marc_.campsOblig->EsObligatori(3028, 1));
    EXPECT_FALSE(marc_.campsOblig->EsObligatori(3028, 9012));
    EXPECT_TRUE(marc_.vinclesOblig->EsObligatori(3028, 50));

    // Progress: on the main thread, in order, inside the range, every step
    // named; the last report is the end of the range.
    ASSERT_FALSE(ui_.informes.isEmpty());
    EXPECT_EQ(ui_.informes.first().posicio, 0);
    EXPECT_EQ(ui_.informes.last().posicio, TMemoriaTaules::PosicioMaxima);
    for (int i = 1; i < ui_.informes.size(); ++i) {
        EXPECT_GT(ui_.informes[i].posicio, ui_.informes[i - 1].posicio);
        EXPECT_FALSE(ui_.informes[i].text.isEmpty());
    }
    EXPECT_EQ(ui_.informes.size(), TMemoriaTaules::PosicioMaxima + 1);  // every step ran
    EXPECT_EQ(ui_.informes[1].text, "lit");  // no built-in caption: the step's tables
}

TEST_P(MemoriaTaulesProva, CaptionsAreTheBuiltInLiteralsAndOptionalStepsSendNothing) {
    marc_.literalsNucli->afegir(3011, "Persones");
    marc_.literalsNucli->afegir(3010, "Definicions");
    marc_.modulsExclosos << 3002;  // no persons step
    ASSERT_TRUE(carregar());
    QStringList captions;
    QList<int> posicions;
    for (const auto& i : ui_.informes) {
        captions << i.text;
        posicions << i.posicio;
    }
    EXPECT_FALSE(captions.contains("Persones"));
    EXPECT_FALSE(posicions.contains(9));
    EXPECT_TRUE(captions.contains("Definicions"));
    EXPECT_TRUE(captions.contains("Definicions (3)"));
    EXPECT_TRUE(marc_.memoria->persones.entrades().isEmpty());
}

TEST_P(MemoriaTaulesProva, ProgramNucliLoadsOnlyOption0Literals) {
    EstablirNomBasePrograma("nucli");
    ASSERT_TRUE(carregar());
    EXPECT_EQ(marc_.literals->Text(7), "");
    EXPECT_EQ(marc_.literals->Text(1), "Hola");
}

// A broken database: the run stops at the step that failed, names it and its
// error, hands nothing over and leaves the loaded flag clear.
TEST_P(MemoriaTaulesProva, BrokenDatabaseFailsClearly) {
    const struct {
        const char* taula;
        bool literals;
    } casos[] = {{"lit", true}, {"lid", false}, {"xfi", false}, {"dettau", false}, {"detuni", false},
                 {"cmpext", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taula);
        TearDown();
        SetUp();
        marc_.literals.reset();
        exec({QString("DROP TABLE ") + c.taula});
        EXPECT_FALSE(CarregarMetadadesInici(marc_));
        EXPECT_FALSE(marc_.carregat);
        EXPECT_FALSE(marc_.memoria || marc_.cmp || marc_.campsOblig || marc_.estructModuls);
        EXPECT_EQ(bool(marc_.literals), !c.literals);
        ASSERT_EQ(ui_.missatges.size(), 1);
        const QString missatge = ui_.missatges.first();
        EXPECT_TRUE(missatge.contains(c.taula)) << missatge.toStdString();
        EXPECT_EQ(missatge.contains(" LIT"), c.literals) << missatge.toStdString();
        EXPECT_TRUE(ui_.informes.last().text.contains(c.taula));
    }
}

TEST_P(MemoriaTaulesProva, NoLiteralsOfTheLanguageIsALiteralFailure) {
    marc_.idioma = 9;
    EXPECT_FALSE(carregar());
    EXPECT_TRUE(literalsFallats_);
    EXPECT_TRUE(error_.contains("9")) << error_.toStdString();
    EXPECT_FALSE(marc_.literals);
}

// The literal step's report reaches the main thread before its hand-over,
// which the thread waits for: a stop asked there ends the run after step 1.
TEST_P(MemoriaTaulesProva, AStopRequestHandsNothingOverButTheLiterals) {
    TMemoriaTaules carregador(marc_);
    QObject::connect(&carregador, &TMemoriaTaules::progres, &carregador,
                     [&](const QString&, int posicio) {
                         if (posicio == 1) carregador.requestInterruption();
                     });
    carregador.start();
    EXPECT_FALSE(carregador.Esperar());
    EXPECT_FALSE(marc_.carregat);
    EXPECT_FALSE(marc_.memoria || marc_.estructModuls);
    EXPECT_TRUE(marc_.literals);
    EXPECT_TRUE(carregador.pasFallat().isEmpty());
    EXPECT_EQ(ui_.informes.size(), 2);
}

// Closing while the thread runs: it is asked to stop and waited for; the
// caches and the flag are handed over together or not at all.
TEST_P(MemoriaTaulesProva, DestroyedWhileRunningLeavesNoHalfHandOver) {
    {
        TMemoriaTaules carregador(marc_);
        carregador.start();
    }
    EXPECT_EQ(bool(marc_.carregat), bool(marc_.memoria));
    EXPECT_EQ(bool(marc_.carregat), bool(marc_.cmp));
    TMemoriaTaules mai(marc_);
    EXPECT_FALSE(mai.Esperar());  // never started
}

MORV_PROVA_BD(MemoriaTaulesProva);

}  // namespace

// A context that is not the installed one: every literal, caption and list
// name comes from it, and the installed context is not touched.
TEST_P(MemoriaTaulesProva, AContextNotYetInstalledIsFilledFromItsOwnLiterals) {
    TContextMarc propi;
    propi.connexio = base_->connectar();
    propi.literalsNucli->afegir(3017, "Camps");
    propi.posarUi(&ui_);
    TDateTime rellotgeAbans = marc_.dataHoraActual;
    {
        TMemoriaTaules carregador(propi);
        carregador.start();
        ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
    }
    ASSERT_TRUE(propi.carregat && propi.cmp && propi.memoria);
    EXPECT_EQ(propi.cmp->Definicio(1)->Titol, "Camp Nom");
    EXPECT_EQ(propi.memoria->ElementsLlista(13000)->elements[1].text, "Element del literal");
    QStringList captions;
    for (const auto& i : ui_.informes) captions << i.text;
    EXPECT_TRUE(captions.contains("Camps"));
    EXPECT_FALSE(marc_.literals || marc_.cmp || marc_.memoria);
    EXPECT_EQ(marc_.dataHoraActual, rellotgeAbans);
}

// The user sees the step by name; the statement and the driver's words go to
// the error log only.
TEST_P(MemoriaTaulesProva, AFailedStepShowsItsNameAndLogsItsDetail) {
    marc_.literalsNucli->afegir(3017, "Camps");
    exec({"DROP TABLE cmp"});
    errors_.informes.clear();
    EXPECT_FALSE(CarregarMetadadesInici(marc_));
    ASSERT_EQ(ui_.missatges.size(), 1);
    const QString missatge = ui_.missatges.first();
    EXPECT_TRUE(missatge.contains("Camps [cmp]")) << missatge.toStdString();
    EXPECT_FALSE(missatge.contains("SELECT", Qt::CaseInsensitive)) << missatge.toStdString();
    bool registrat = false;
    for (const auto& i : errors_.informes)
        registrat = registrat || (i.detall.contains("Camps [cmp]") && i.detall.contains("SELECT"));
    EXPECT_TRUE(registrat);
}

// Once loaded, the column metadata feeds the Oracle INSERT width check.
TEST_P(MemoriaTaulesProva, TheLoadedColumnMetadataFeedsTheOracleWidthCheck) {
    ASSERT_TRUE(carregar());
    // detage.AgeCod is a VARCHAR of 20 in the test metadata.
    const TElemDetMeta* col = marc_.taulaMeta->ElementCamp("detage", "AgeCod");
    ASSERT_TRUE(col);
    ASSERT_EQ(col->MetaMid.toInt(), 20);
    auto inserir = [&](int llargada) {
        TParamConsulta p;
        p.Taules << "detage";
        p.Camps << col->MetaCol;
        p.Valors << ":_V";
        TRenderSQL r(BD_ORACLE, p);
        r.valorParametre = [&](const QString&) { return QString(llargada, 'x'); };
        r.TextSQL();
        return !r.refusat();
    };
    EXPECT_TRUE(inserir(col->MetaMid.toInt()));
    EXPECT_FALSE(inserir(col->MetaMid.toInt() + 1));
}

TEST(LlistaNoms, FindsTheFirstEntryOfATextWithoutCaseBeforeAndAfterSorting) {
    TLlistaNoms l;
    for (int i = 0; i < 2000; ++i) l.afegir(QStringLiteral("Nom %1").arg(1999 - i), i);
    l.afegir("nom 5", 9999);  // a second entry of a text: the first counts
    EXPECT_EQ(l.valor("NOM 5"), 1994);
    EXPECT_EQ(l.index("nom 1999"), 0);
    EXPECT_EQ(l.valor("absent"), -1);
    l.ordenar();
    EXPECT_EQ(l.entrades()[l.index("Nom 0")].text, "Nom 0");
    EXPECT_EQ(l.valor("nom 5"), 1994);
    EXPECT_EQ(l.index("Nom 5") + 2, l.index("Nom 50"));  // the second "nom 5" sits between
    EXPECT_EQ(l.valor("Nom 1999", 7), 0);
    EXPECT_EQ(l.valor("", 7), 7);
}
