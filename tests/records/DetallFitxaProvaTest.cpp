// The record card over the record tests' fixture: the page order text of the
// test module and the embedded list of its inverse hierarchical link type,
// whose records inherit the links of their ancestors; the header's links and
// requirements icons, which reach the record lists' dialogs.

#include "FitxaProva.h"
#include "LlistesMudes.h"

#include "data/DefElement.h"
#include "data/MemoriaMetadades.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/ServeisLlistes.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Keeps the embedded lists the card asks for.
class LlistesFitxa : public TLlistesMudes {
public:
    struct Llista {
        int tipus = 0;
        TDefElement element;
        QList<int> ids, atributs;
    };
    int ObrirRegistre(const TPeticioLlista& p) override {
        if (p.mode != 3) return 0;
        Llista l;
        l.tipus = p.tipusLlista;
        CopiarDefElement(*p.element, l.element);
        l.ids = p.ids ? *p.ids : QList<int>();
        l.atributs = p.atributs ? *p.atributs : QList<int>();
        llistes << l;
        delete p.element;
        return 0;
    }
    void MostrarVinclesRegistre(const TDefElement& element) override { vincles << element.RegId; }
    void MostrarNodesLlista(int modul, const QList<int>& ids) override { nodes << qMakePair(modul, ids); }
    QList<Llista> llistes;
    QList<int> vincles;
    QList<QPair<int, QList<int>>> nodes;
};

}  // namespace

class DetallFitxaProva : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registrarPaginesDeClasse({QStringLiteral("TRegProva01"), QStringLiteral("TRegProva02")});
        for (int m : {fitxa::ModulProva, fitxa::ModulArbre, fitxa::ModulEnllacats})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        anteriorsServeis_ = posarServeisLlistes(&llistes_);
    }
    void TearDown() override {
        tancarFitxes();
        posarServeisLlistes(anteriorsServeis_);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }
    LlistesFitxa llistes_;
    TServeisLlistes* anteriorsServeis_ = nullptr;
};

TEST_P(DetallFitxaProva, PageOrderAndInheritedLinkList) {
    TObrirDetall o;
    o.registre = fitxa::RegProvaU;
    o.estructura = fitxa::ModulProva;
    o.tipus = 3;
    ObrirDetallRegistre(o);
    ASSERT_EQ(FitxesObertes().size(), 1);
    TDetallRegistre* f = FitxesObertes().first();
    ASSERT_EQ(f->PageControlDetall->count(), 2);
    // "P9902#...": the second page comes first; the main page stays the one created first.
    EXPECT_EQ(f->PaginaReg(0)->NomClasse(), "TRegProva02");
    EXPECT_EQ(f->ElementPrincipal()->NumPagina, 0);
    EXPECT_EQ(f->OrdreCreacio, (QList<int>{1, 0}));
    // Embedded lists: each page's multiple links without a control (in page
    // creation order), then the inverse type.
    ASSERT_EQ(llistes_.llistes.size(), 3);
    EXPECT_EQ(llistes_.llistes[0].element.TipusVincle, fitxa::VincleMultiple);
    EXPECT_EQ(llistes_.llistes[0].tipus, fitxa::ModulEnllacats);
    EXPECT_EQ(llistes_.llistes[0].element.IdElementPare, 0);
    EXPECT_EQ(llistes_.llistes[1].element.TipusVincle, fitxa::VincleCampsUsuari);
    // The single link without a control has no list (its module has no pages here).
    for (const auto& l : llistes_.llistes) EXPECT_NE(l.element.TipusVincle, fitxa::VincleUnic);
    // The inverse type's list: the root linked with 3, its child inheriting
    // -3, the grandchild linked with 2 under a 3 giving -3, the record apart
    // left out; the link type's count first.
    const auto& l = llistes_.llistes[2];
    EXPECT_EQ(l.tipus, fitxa::ModulArbre);
    EXPECT_EQ(l.ids, (QList<int>{0, fitxa::RegArrel, fitxa::RegBranca, fitxa::RegFulla}));
    EXPECT_EQ(l.atributs, (QList<int>{3, -3, -3}));
    EXPECT_EQ(l.element.TipusVincle, fitxa::VincleArbre);
    EXPECT_EQ(l.element.Invers, 1);
    EXPECT_EQ(l.element.RegEnllac, fitxa::RegProvaU);
    EXPECT_EQ(l.element.RegOrigen, fitxa::RegProvaU);
    EXPECT_EQ(llistes_.llistes[0].element.IdElement, 1);
    EXPECT_EQ(llistes_.llistes[1].element.IdElement, 2);
    EXPECT_EQ(l.element.IdElement, 3);
    EXPECT_EQ(l.element.IdElementPare, 0);
    EXPECT_EQ(l.element.VincleHer, 1);
}

TEST_P(DetallFitxaProva, HeaderIconsOpenTheRecordListsDialogs) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    auto* vincles = p->findChild<QWidget*>(QStringLiteral("ImgVincles"));
    auto* requisits = p->findChild<QWidget*>(QStringLiteral("ImgReq"));
    ASSERT_TRUE(vincles && requisits);
    const auto clicar = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    clicar(vincles);
    EXPECT_EQ(llistes_.vincles, QList<int>{fitxa::RegProvaU});
    // Several requirements: their list in module 3022.
    p->Requisits = {fitxa::RegEnllacatU, fitxa::RegEnllacatDos};
    clicar(requisits);
    ASSERT_EQ(llistes_.nodes.size(), 1);
    EXPECT_EQ(llistes_.nodes[0].first, 3022);
    EXPECT_EQ(llistes_.nodes[0].second, (QList<int>{fitxa::RegEnllacatU, fitxa::RegEnllacatDos}));
    // One requirement opens its own card, not a list; none does nothing.
    p->Requisits = {fitxa::RegEnllacatU};
    p->ImgReqClick();
    p->Requisits.clear();
    p->ImgReqClick();
    EXPECT_EQ(llistes_.nodes.size(), 1);
}

MORV_PROVA_FITXA(DetallFitxaProva);
