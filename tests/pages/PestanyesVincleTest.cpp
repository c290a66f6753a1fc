// The tab captions of the person and address pages by the link through
// which a card shows them: an agent's card, opened from the agents list as a
// user does, shows its linked person (a single link without a control of its
// own) as a child element, whose person and address tabs are named by the
// link type.

#include "ProvaLlistesQuadrant.h"
#include "../controls/BaseControls.h"

#include "browser/Arbre.h"
#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "browser/Registre.h"
#include "common/DataHora.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegLloc01.h"
#include "pages/RegPersona01.h"
#include "pages/RegistrePagines.h"
#include "records/ChildForm.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>

namespace {

class ProvaPestanyesVincle : public ProvaLlistesQuadrant {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrepararQuadrant({3002, 3014, 3028}, DataHora(QDate(2026, 3, 2)));
    }
    static QString textPestanya(const TReg* p) {
        return p->PaginesHoste ? p->PaginesHoste->tabText(p->PaginesHoste->indexOf(p->FullaPagina)) : QString();
    }
};

TEST_P(ProvaPestanyesVincle, PersonAndAddressTabsAreNamedByTheLink) {
    const int agent = enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='MALVAREZ'"));
    const int persona = enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='38095028J'"));
    ASSERT_GT(agent, 0);
    ASSERT_GT(persona, 0);
    // Four single links from agents to persons, each shown inside the card.
    const struct {
        int clau;
        int persona;  // the person tab's literal; 0: the page's own caption
        int adreca;   // the address tab's literal
    } casos[] = {{3003, 50106, 50114}, {3080, 50309, 50114}, {3078, 28110, 42080}, {3085, 0, 50114}};
    QStringList sentencies;
    int ordre = 1;
    for (const auto& c : casos) {
        sentencies << QStringLiteral("INSERT INTO xfi VALUES (%1,0,3028,0,3002,%2,'TRegAgent01','',0,1,0,0,0,0,0,"
                                     "'Persona %1',0,0,0,0,'','',0,'')")
                          .arg(c.clau)
                          .arg(ordre++)
                   << QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoDst,XnoEst) VALUES (%1,%2,%3,0)")
                          .arg(c.clau)
                          .arg(agent)
                          .arg(persona);
    }
    exec(sentencies);
    ASSERT_TRUE(CarregarLlistaXfi(*marc_.connexio, *marc_.llistaXfi));

    // The agents list, the agent's row, Enter.
    TRegistre* llista = obrirLlista(3028);
    ASSERT_NE(llista, nullptr);
    TFila fila = llista->Arbre->TrobarId(agent);
    ASSERT_TRUE(fila);
    llista->Arbre->PosarFilaActual(fila);
    QList<TDetallRegistre*> abans;
    for (TDetallRegistre* o : FitxesObertes()) abans << o;
    QTest::keyClick(llista->Arbre, Qt::Key_Return);
    QCoreApplication::processEvents();
    TDetallRegistre* f = nullptr;
    for (TDetallRegistre* o : FitxesObertes())
        if (!abans.contains(o)) f = o;
    ASSERT_NE(f, nullptr) << "no card opened";
    f->resize(1100, 720);
    QCoreApplication::processEvents();

    for (const auto& c : casos) {
        SCOPED_TRACE(c.clau);
        TRegPersona01* p = nullptr;
        TRegLloc01* l = nullptr;
        for (TReg* r : f->Pagines()) {
            if (!r->Element || r->Element->TipusVincle != c.clau) continue;
            if (auto* h = dynamic_cast<TRegPersona01*>(r)) p = h;
            if (auto* a = dynamic_cast<TRegLloc01*>(r)) l = a;
        }
        ASSERT_NE(p, nullptr) << "no person page";
        ASSERT_NE(l, nullptr) << "no address page";
        EXPECT_EQ(p->Element->RegId, persona);
        EXPECT_EQ(textPestanya(p), TextLiteral(c.persona ? c.persona : 50001));
        EXPECT_EQ(textPestanya(l), TextLiteral(c.adreca));
        EXPECT_EQ(TRegPersona01::LiteralPestanya(c.clau), c.persona);
        EXPECT_EQ(TRegLloc01::LiteralPestanya(3002, c.clau), c.adreca);
    }
    // Without a link key the pages keep their module's captions.
    EXPECT_EQ(TRegPersona01::LiteralPestanya(0), 0);
    EXPECT_EQ(TRegLloc01::LiteralPestanya(3002, 0), 7004);
    DesarPantalla(f, QStringLiteral("pestanyes_per_vincle"));
}

MORV_PROVA_FITXA(ProvaPestanyesVincle);

}  // namespace
