// The record card keeping the links of its pages in step with what the user
// does elsewhere in it: a save made from a list embedded in another card
// rebuilds that card's link list, a search on a linked element relinks or
// unlinks it, and the chooser of a link hands on the default values of a
// record made new through it. Over the record tests' fixture, with page
// classes that save without writing and a scripted record-list service.

#include "../controls/BaseControls.h"
#include "LlistesMudes.h"
#include "support/UiRegistrada.h"
#include "FitxaProva.h"

#include "common/Consulta.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaPag.h"
#include "data/VinclesRelacio.h"
#include "records/ChildForm.h"
#include "records/ConstructorPagines.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"

#include <QPointer>

namespace {

constexpr int RegAntic = 990401;   // module 3991, superseded by RegVigent
constexpr int RegVigent = 990402;
const QString ClasseEnllac = QStringLiteral("TRegEnllacProva");

bool desarPagines = true;  // what the pages' save answers
bool canvisPagines = false;  // the pages hold a change to save (else: as their values say)

// A record page of the fixture's classes whose save writes nothing.
class PaginaVincles : public TReg {
public:
    explicit PaginaVincles(const QString& classe) : classe_(classe) {}
    QString NomClasse() const override { return classe_; }
    bool ValidarRegistre() override { return true; }
    bool DesarRegistre() override { return desarPagines; }
    bool HiHaCanvis() override { return canvisPagines || TReg::HiHaCanvis(); }
    QStringList ParametresVincle(QWidget* control) override {
        return {QStringLiteral("PAGINA=") + classe_, QStringLiteral("FORM=") + (control ? control->objectName() : "")};
    }
    QList<int> LlistaIdsCerca() override { return {int(classe_.size())}; }

private:
    QString classe_;
};

// Embeds the lists a card asks for; answers choosers from a script.
class LlistesVincles : public TLlistesIncrustades {
public:
    struct Peticio {
        int mode = 0, tipus = 0;
        TValorsDefecte* valors = nullptr;
        QStringList parametres;
        QList<int> idsPagina, parella, ids;
    };
    int ObrirRegistre(const TPeticioLlista& p) override {
        if (p.mode == 3) {
            incrustar(p);
            return 0;
        }
        peticions << Peticio{p.mode, p.tipusLlista, p.valorsDefecte, p.parametres, p.idsPagina, p.parella,
                             p.ids ? *p.ids : QList<int>()};
        if (resposta == 1 && p.ids) *p.ids = tria;
        return resposta;
    }
    bool EsLlista(const QObject* o) const override { return llista(o); }
    int ModeLlista(const QObject* o) const override { return llista(o) ? 3 : -1; }
    const TDefElement* ElementLlista(const QObject* o) const override {
        const LlistaIncrustada* l = llista(o);
        return l ? l->element.get() : nullptr;
    }
    QList<int> IdsArbre(QObject*, QList<int>* atributs) override {
        if (atributs) *atributs = QList<int>(arbre.size(), 0);
        return arbre;
    }

    QList<Peticio> peticions;
    QList<int> arbre, tria;
    int resposta = 0;
};

}  // namespace

class VinclesFitxa : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Module 3991 gets a page; two versions of one of its records.
        exec({"INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) "
              "VALUES (990401,3991,1,'Enllac','TRegEnllacProva',0,1,0)",
              "INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegPare) "
              "VALUES (990401,3991,0,50,0,'X','Antic',0)",
              "INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegPare) "
              "VALUES (990402,3991,0,50,0,'A','Vigent',0)"});
        ASSERT_TRUE(CarregarTaulaPag(*marc_.connexio, *marc_.taulaPag));
        for (const QString& c : {QStringLiteral("TRegProva01"), QStringLiteral("TRegProva02"), ClasseEnllac}) {
            registrarClasse(c, [c](TFormSheet*) -> TChildForm* {
                auto* p = new PaginaVincles(c);
                p->FormCreate();
                // The page's link descriptors with the record's links.
                p->ConstruirRelacions();
                p->RefrescarRelacions();
                return p;
            });
        }
        for (int m : {fitxa::ModulProva, fitxa::ModulArbre, fitxa::ModulEnllacats})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        desarPagines = true;
        canvisPagines = false;
        marc_.posarUi(&ui_);
        anteriorsServeis_ = posarServeisLlistes(&llistes_);
    }
    void TearDown() override {
        tancarFitxes();
        posarServeisLlistes(anteriorsServeis_);
        marc_.posarUi(nullptr);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }

    testdb::UiRegistrada ui_{1};
    LlistesVincles llistes_;
    TServeisLlistes* anteriorsServeis_ = nullptr;
};

TEST_P(VinclesFitxa, SaveFromAnEmbeddedListRebuildsTheHoldingCardsLinkList) {
    TDetallRegistre* a = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(a, nullptr);
    // The multiple link without a control shows as a list embedded in the card.
    LlistaIncrustada* llista = llistes_.llistaDeTipus(fitxa::VincleMultiple);
    ASSERT_NE(llista, nullptr);
    TReg* pagina = a->PaginaAmbVincle(fitxa::VincleMultiple);
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->NomClasse(), "TRegProva01");
    const QList<int> desats{fitxa::RegEnllacatU, fitxa::RegEnllacatDos};
    ASSERT_EQ(pagina->LlistaVincles(fitxa::VincleMultiple), desats);

    // The list now holds a superseded record, one in force and an empty item.
    llistes_.arbre = {RegAntic, fitxa::RegEnllacatDos, 0};
    TDetallRegistre* b = obrir(fitxa::RegEnllacatU, fitxa::ModulEnllacats, 0, nullptr, llista);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, a);
    // A failed save rebuilds nothing.
    b->BotoCanviarClick();
    canvisPagines = true;
    desarPagines = false;
    b->BotoSalvarClick();
    EXPECT_EQ(b->ModeElement(0), 2);
    EXPECT_EQ(pagina->LlistaVincles(fitxa::VincleMultiple), desats);
    desarPagines = true;
    b->BotoSalvarClick();
    EXPECT_EQ(b->ModeElement(0), 0);
    // Each item by its version in force (written with the card's next save):
    // the record linked already keeps its stored link, the other is made on the page.
    EXPECT_EQ(pagina->LlistaVincles(fitxa::VincleMultiple), (QList<int>{RegVigent, fitxa::RegEnllacatDos}));
    const DefRelacio* r = pagina->DescriptorVincle(fitxa::VincleMultiple);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Canviat);
    ASSERT_EQ(r->Vincles.size(), 2u);
    EXPECT_EQ(r->Vincles[0]->EstatEdicio, 1);
    EXPECT_EQ(r->Vincles[1]->EstatEdicio, 0);
    // The other link list of the page is left alone.
    EXPECT_EQ(pagina->LlistaVincles(fitxa::VincleUnic), QList<int>{fitxa::RegEnllacatU});
    a->PageControlDetall->setCurrentWidget(llista->parentWidget()->parentWidget());
    a->resize(520, 360);
    DesarPantalla(a, "VinclesFitxa_LlistaIncrustada");
}

TEST_P(VinclesFitxa, SearchOnALinkedElementRelinksOrUnlinksIt) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* mare = f->PaginaAmbVincle(fitxa::VincleUnic);
    ASSERT_NE(mare, nullptr);
    ASSERT_EQ(mare->LlistaVincles(fitxa::VincleUnic), QList<int>{fitxa::RegEnllacatU});
    // The record linked through the single link, as an element of the card.
    auto* e = new TDefElement;
    InicialitzarDefElement(*e);
    e->Modul = fitxa::ModulEnllacats;
    e->RegId = fitxa::RegEnllacatU;
    e->Estat = "A";
    e->IdElement = mare->SeguentIdElement();
    e->IdElementPare = 0;
    e->TipusVincle = fitxa::VincleUnic;
    e->RegOrigen = fitxa::RegProvaU;
    const int abans = f->PageControlDetall->count();
    ASSERT_TRUE(ConstruirPaginesDetall(e, f->PageControlDetall));
    ASSERT_EQ(f->PageControlDetall->count(), abans + 1);
    f->PageControlDetall->setCurrentIndex(abans);
    f->SincronitzarElement();
    ASSERT_EQ(f->ElementActual, e);
    TValorsDefecte propis;
    f->SetValorsDefecte(&propis);

    // Cancelled: nothing changes.
    llistes_.resposta = 0;
    f->BotoCercarClick();
    ASSERT_EQ(llistes_.peticions.size(), 1);
    EXPECT_EQ(e->RegId, fitxa::RegEnllacatU);
    // The chooser gets the linked record's default values from the page
    // that holds the link, with that page's parameters and search ids.
    const LlistesVincles::Peticio p = llistes_.peticions.first();
    EXPECT_EQ(p.mode, 2);
    EXPECT_EQ(p.tipus, fitxa::ModulEnllacats);
    EXPECT_EQ(p.ids, (QList<int>{0, fitxa::RegEnllacatU}));
    ASSERT_NE(p.valors, nullptr);
    EXPECT_EQ(p.valors, mare->ValorsDefectePropis.back().get());
    EXPECT_EQ(p.valors->TipusVincle, fitxa::VincleUnic);
    EXPECT_EQ(p.parametres, (QStringList{"PAGINA=TRegProva01", "FORM=" + f->PaginaReg(abans)->objectName()}));
    EXPECT_EQ(p.idsPagina, QList<int>{int(QStringLiteral("TRegProva01").size())});
    // The card's own default values come back after the search.
    EXPECT_EQ(f->GetValorsDefecte(), &propis);

    // Another record chosen: the element shows it and the page holding the link links it.
    llistes_.resposta = 1;
    llistes_.tria = {fitxa::RegEnllacatDos};
    f->BotoCercarClick();
    EXPECT_EQ(e->RegId, fitxa::RegEnllacatDos);
    EXPECT_EQ(mare->LlistaVincles(fitxa::VincleUnic), QList<int>{fitxa::RegEnllacatDos});
    EXPECT_TRUE(mare->DescriptorVincle(fitxa::VincleUnic)->Canviat);
    EXPECT_EQ(f->GetValorsDefecte(), &propis);
    f->resize(520, 360);
    DesarPantalla(f, "VinclesFitxa_Cerca");

    // Nothing chosen: the element shows no record and the link goes.
    llistes_.tria = {};
    f->BotoCercarClick();
    EXPECT_EQ(e->RegId, 0);
    EXPECT_TRUE(mare->LlistaVincles(fitxa::VincleUnic).isEmpty());
    f->SetValorsDefecte(nullptr);
}

TEST_P(VinclesFitxa, LinkChooserHandsOnTheDefaultValuesOfALinkedRecord) {
    // The multiple link copies the record's code into a new linked record and its own links.
    exec({"UPDATE xfi SET XfiCDe='[F]990002=990050', XfiExc=1 WHERE XfiId=39902"});
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi));
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* pagina = f->PaginaAmbVincle(fitxa::VincleMultiple);
    ASSERT_NE(pagina, nullptr);
    DefRelacio* r = pagina->DescriptorVincle(fitxa::VincleMultiple);
    ASSERT_NE(r, nullptr);
    const qint64 tag = TReg::BaseTagVincle + pagina->IndexDescriptorVincle(fitxa::VincleMultiple);

    // View mode opens a browse of the linked records: no default values.
    llistes_.resposta = 0;
    EXPECT_FALSE(pagina->ObrirVincle(tag));
    ASSERT_EQ(llistes_.peticions.size(), 1);
    EXPECT_EQ(llistes_.peticions[0].valors, nullptr);

    f->BotoCanviarClick();
    ASSERT_EQ(pagina->Element->Mode, 2);
    llistes_.resposta = 1;
    llistes_.tria = {fitxa::RegEnllacatDos};
    EXPECT_TRUE(pagina->ObrirVincle(tag));
    ASSERT_EQ(llistes_.peticions.size(), 2);
    const LlistesVincles::Peticio& p = llistes_.peticions[1];
    EXPECT_EQ(p.mode, 2);
    EXPECT_EQ(p.ids, (QList<int>{0, fitxa::RegEnllacatU, fitxa::RegEnllacatDos}));
    EXPECT_EQ(p.parella, (QList<int>{fitxa::VincleMultiple, fitxa::RegProvaU}));
    ASSERT_NE(p.valors, nullptr);
    EXPECT_EQ(p.valors, pagina->ValorsDefectePropis.back().get());
    EXPECT_EQ(p.valors->TipusVincle, fitxa::VincleMultiple);
    EXPECT_EQ(p.valors->CampsSenseCanvi(), (QList<QPair<QString, int>>{{"TRegProva02", 990050}}));
    EXPECT_EQ(pagina->LlistaVincles(fitxa::VincleMultiple), QList<int>{fitxa::RegEnllacatDos});
}

MORV_PROVA_FITXA(VinclesFitxa);
