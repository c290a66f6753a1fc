// A record list and the record cards opened from it, as a user drives them:
// a card saved updates its own row in the list (the record's current
// texts, its own person, the other rows' colours kept); on SQLite and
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
        for (int m : {3002, 3028, 3105, 3219})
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
