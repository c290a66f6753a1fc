// A record list and the record cards opened from it, as a user drives them:
// a card saved updates its own row in the list (the record's current
// texts, its own person, the other rows' colours kept); a new record of a
// tree list shows where the list shows it when it opens; on SQLite and
// MariaDB from the shipped script and its sample roster.
#include "ProvaLlistes.h"

#include "browser/PanellsModel.h"
#include "browser/PanellsRecerca.h"
#include "browser/RecercaAgents.h"
#include "controls/Colors.h"
#include "data/DefElement.h"
#include "data/MemoriaMetadades.h"
#include "pages/RegAgent01.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// A Monday of the sample's roster years.
const TDateTime Dilluns = DataHora(QDate(2026, 3, 2));

}  // namespace

class LlistaIFitxa : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPanellsRecerca();
        RegistrarPagines();
        for (int m : {3002, 3028, 3030, 3105, 3219})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        avuiAnterior_ = marc_.dataHoraActual;
        marc_.dataHoraActual = Dilluns + 0.5;
    }
    void TearDown() override {
        tancarFitxes();
        tancarLlistes();
        if (quadrantInstalat_) {
            instalarQuadrant(anteriorQuadrant_);
            quadrant_.Buidar();
        }
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"})
            TreureClassePanel(QLatin1String(c));
        marc_.dataHoraActual = avuiAnterior_;
        ProvaLlistes::TearDown();
    }
    int agent(const char* codi) const {
        return files(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(QLatin1String(codi))).value(0).toInt();
    }
    // The roster model of the sample, installed.
    void carregarQuadrant() {
        marc_.posarUi(&ui_);
        ASSERT_TRUE(quadrant_.Carregar(marc_, Dilluns));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
        quadrantInstalat_ = true;
    }
    // The card of the row, opened as a user does: the row chosen, Enter.
    static TDetallRegistre* obrirFila(TRegistre* r, int id) {
        const TFila f = r->Arbre->TrobarId(id);
        if (!f) return nullptr;
        r->Arbre->setFocus();
        r->Arbre->PosarFilaActual(f);
        QTest::keyClick(r->Arbre, Qt::Key_Return);
        QCoreApplication::processEvents();
        const QList<TDetallRegistre*> fitxes = r->findChildren<TDetallRegistre*>();
        return fitxes.isEmpty() ? nullptr : fitxes.last();
    }
    // The text of the row in the column named.
    static QString cella(const TRegistre* r, int id, const char* columna) {
        const TFila f = r->Arbre->TrobarId(id);
        const int s = f ? SeccioDeColumna(*r->Arbre, QLatin1String(columna)) : -1;
        return s < 0 ? QStringLiteral("<none>") : r->Arbre->Text(f, s);
    }

    // The tree's rows in order: "parent>row" by main text, the root's as
    // "-", each row a line.
    static std::string arbre(const TRegistre* r) {
        QStringList l;
        for (TFila f : r->Arbre->Files())
            l << (f->Pare ? r->Arbre->TextPrincipal(f->Pare) : QStringLiteral("-")) + u'>' + r->Arbre->TextPrincipal(f);
        return l.join(u'\n').toStdString();
    }

    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    bool quadrantInstalat_ = false;
    TDateTime avuiAnterior_ = 0;
};
MORV_PROVA_FITXA(LlistaIFitxa);

TEST_P(LlistaIFitxa, AnAgentSavedThroughItsCardUpdatesItsOwnRow) {
    const int jgarcia = agent("JGARCIA"), mlopez = agent("MLOPEZ");
    ASSERT_GT(jgarcia, 0);
    // Both follow the office's weekday assignment: a shift (with its colour) today.
    const QString oficina = files(QStringLiteral("SELECT AgeCicId FROM detagecic JOIN reg ON RegId=AgeCicId "
                                                 "WHERE RegNom='Oficina en dies laborables 2026-2027'"))
                                .value(0);
    for (int a : {jgarcia, mlopez})
        exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (3523,%1,0,%2,0,0)")
                  .arg(oficina)
                  .arg(a)});
    carregarQuadrant();
    if (HasFatalFailure()) return;
    TRegistre* r = obrirLlista(3028);
    ASSERT_TRUE(r);
    r->resize(800, 560);
    r->show();
    auto* panel = qobject_cast<TRecercaAgents*>(r->Panel());
    ASSERT_TRUE(panel);
    const QList<int> abans = ids(r->Arbre);
    ASSERT_GT(abans.size(), 2);
    ASSERT_NE(abans.last(), jgarcia) << "the search's last row is another agent's";
    const QColor colorJ = panel->ColorsTorn()->Colors.value(jgarcia), colorM = panel->ColorsTorn()->Colors.value(mlopez);
    ASSERT_TRUE(colorJ.isValid() && colorM.isValid()) << "today's shift paints both";
    const QString persona = cella(r, jgarcia, "Pers");
    ASSERT_EQ(persona, QStringLiteral("Garcia Puig,Jordi"));

    // The code changed in the card opened from the row, and saved.
    TDetallRegistre* f = obrirFila(r, jgarcia);
    ASSERT_TRUE(f);
    auto* p = static_cast<TRegAgent01*>(pagina(f, "TRegAgent01"));
    ASSERT_TRUE(p);
    f->BotoCanviarClick();
    p->EditCodi->selectAll();
    QTest::keyClick(p->EditCodi, Qt::Key_Delete);
    QTest::keyClicks(p->EditCodi, QStringLiteral("jgnou"));
    ASSERT_EQ(p->EditCodi->text(), QStringLiteral("JGNOU"));
    f->BotoSalvarClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    ASSERT_EQ(files(QStringLiteral("SELECT AgeCod FROM detage WHERE AgeId=%1").arg(jgarcia)), QStringList{"JGNOU"});

    // Its row, in its place, shows the new code and its own person; the
    // other rows keep theirs, and today's shift colours stay.
    EXPECT_EQ(ids(r->Arbre), abans);
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(jgarcia)), QStringLiteral("JGNOU"));
    EXPECT_EQ(cella(r, jgarcia, "Pers"), persona);
    EXPECT_EQ(cella(r, mlopez, "Pers"), QStringLiteral("Lopez Soler,Marta"));
    EXPECT_EQ(panel->ColorsTorn()->Colors.value(jgarcia), colorJ);
    EXPECT_EQ(panel->ColorsTorn()->Colors.value(mlopez), colorM);
    DesarPantalla(r, QStringLiteral("llista-agent-desat"));
}

// A new group saved from the groups list's Record > New: with the root
// (captioned as the window, "Grupos") current it shows under the root, with a group current under that
// group (the record it is made in), in the list's order among its
// siblings, as a list opened anew shows it.
TEST_P(LlistaIFitxa, ANewGroupShowsWhereTheListShowsItWhenItOpens) {
    const int equip = files(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3030 AND RegNom='Equip de torns'")).value(0).toInt();
    ASSERT_GT(equip, 0);
    const struct {
        const char* nom;
        int actual;          // the current row's record (0: the root)
        const char* sotaDe;  // the row it shows under (nullptr: the root)
    } casos[] = {{"Alfa", 0, nullptr}, {"Brigada", equip, "Equip de torns"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        TRegistre* r = obrirLlista(3030);
        ASSERT_TRUE(r);
        r->resize(800, 560);
        r->show();
        ASSERT_TRUE(r->Arbre->VistaJerarquia());
        ASSERT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(0)), r->windowTitle());
        r->Arbre->setFocus();
        r->Arbre->PosarFilaActual(r->Arbre->TrobarId(c.actual));
        const QList<TDetallRegistre*> abans = r->findChildren<TDetallRegistre*>();
        ASSERT_TRUE(r->OpcioNou->isVisible() && r->OpcioNou->isEnabled());
        r->OpcioNou->trigger();
        QCoreApplication::processEvents();
        const QList<TDetallRegistre*> fitxes = r->findChildren<TDetallRegistre*>();
        ASSERT_EQ(fitxes.size(), abans.size() + 1);
        TDetallRegistre* f = fitxes.last();
        TReg* p = pagina(f, "TRegNomGrup01");
        ASSERT_TRUE(p);
        auto* nom = control<QLineEdit>(p, "EditNom");
        ASSERT_TRUE(nom);
        nom->setFocus();
        QTest::keyClicks(nom, QLatin1String(c.nom));
        f->BotoSalvarClick();
        QCoreApplication::processEvents();
        ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
        const int id = p->Element->RegId;
        ASSERT_GT(id, 0);
        esperar(r);
        const TFila fila = r->Arbre->TrobarId(id);
        ASSERT_TRUE(fila);
        ASSERT_TRUE(fila->Pare);
        EXPECT_EQ(r->Arbre->TextPrincipal(fila->Pare), c.sotaDe ? QString::fromUtf8(c.sotaDe) : r->windowTitle());
        EXPECT_EQ(r->Arbre->FilaActual(), fila);
        const std::string mostrat = arbre(r);
        DesarPantalla(r, QStringLiteral("llista-grup-nou-%1").arg(QLatin1String(c.nom)));
        tancarFitxes();
        tancarLlistes();
        TRegistre* nova = obrirLlista(3030);
        ASSERT_TRUE(nova);
        EXPECT_EQ(arbre(nova), mostrat);
        tancarLlistes();
    }
}
