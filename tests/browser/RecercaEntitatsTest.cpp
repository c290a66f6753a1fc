// The search panels of the agents, persons and calendars lists, in their
// record list windows over the shipped sample: what each item shows, the
// agents' state and active/inactive filters, the shift of today from the
// roster model, the persons' columns and address texts, the calendars the
// lists hide, the restriction list on every panel and the agents' panel
// outside the MDI list.

#include "ProvaLlistes.h"

#include "browser/PanellsRecerca.h"
#include "browser/RecercaAgents.h"
#include "browser/RecercaCalendari.h"
#include "browser/RecercaPersones.h"
#include "common/Consulta.h"
#include "common/RenderSQL.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/RutinesControl.h"
#include "controls/ControlsLlista.h"
#include "data/ElementsLlistes.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/TaulaCfg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDate>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QKeyEvent>
#include <cmath>

namespace {

TDateTime DataDia(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

// The program's today in these tests: a Monday of the sample's roster years.
const TDateTime Avui = DataDia(2026, 3, 2);

// The zeros in the format are plain characters, so the time of day is dropped: noon of a day gives
// the same text as its midnight.
QString textData(TDateTime d) { return aQDateTime(d).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

// Finds a section by its column's field name, in any case. Section 0 is skipped because its text
// is read with TextPrincipal; -1 means that no other section has the field.
int seccio(const TArbreLlista* a, const char* columna) {
    for (int s = 1; s < a->NombreSeccions(); ++s)
        if (a->Columna(s)->ColCam.compare(QLatin1String(columna), Qt::CaseInsensitive) == 0) return s;
    return -1;
}

// The text an item shows in the column named; "<no row>" / "<no column>".
QString cella(const TRegistre* r, int id, const char* columna) {
    // A missing row or column gives a text of its own rather than an empty one, so a check for an
    // empty cell cannot pass because the record or the column is absent.
    const TFila f = r->Arbre->TrobarId(id);
    if (!f) return QStringLiteral("<no row>");
    const int s = seccio(r->Arbre, columna);
    return s < 0 ? QStringLiteral("<no column>") : r->Arbre->Text(f, s);
}

}  // namespace

// Adds to the list fixture what the entity panels depend on: their registered classes, enabled
// modules, a fixed today and, for the test that needs it, a roster context. The small query
// helpers look up sample records by code, so tests do not depend on their ids.
class RecercaEntitats : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Has to come before a list is opened, as the windows take their search panel from the
        // registered classes. TearDown removes the three classes tested here.
        RegistrarPanellsRecerca();
        for (int m : {30, 3002, 3028, 3030, 3034, 3105, 3219})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        anteriorAvui_ = marc_.dataHoraActual;
        // Dates count in days, so adding 0.5 sets the clock to noon. Today then has a time of day,
        // and code that compares it with dates stored at midnight has to work by whole days.
        marc_.dataHoraActual = Avui + 0.5;
    }
    void TearDown() override {
        // The lists close first, while the roster context and the panel classes they use still
        // exist. The base TearDown then finds no list left to close.
        tancarLlistes();
        if (quadrantInstalat_) {
            // The earlier context is put back before this one is emptied, so the installed context
            // is never the emptied one.
            instalarQuadrant(anteriorQuadrant_);
            quadrant_.Buidar();
            quadrantInstalat_ = false;
        }
        for (const char* c : {"TRecercaAgents", "TRecercaPersones", "TRecercaCalendari"})
            TreureClassePanel(QLatin1String(c));
        marc_.dataHoraActual = anteriorAvui_;
        ProvaLlistes::TearDown();
    }

    // A query without rows gives 0, because the missing value reads as an empty text. Tests can
    // therefore check that a sample record exists by asking for an id above 0.
    int enter(const QString& sql) const { return files(sql).value(0).toInt(); }
    int agent(const char* codi) const {
        return enter(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(QLatin1String(codi)));
    }
    int persona(const char* dni) const {
        return enter(QStringLiteral("SELECT HumId FROM dethum WHERE HumDNI='%1'").arg(QLatin1String(dni)));
    }
    // Writes a link from one record to another. State 0 is an active link, the only kind the
    // agents' statement joins; 1 makes it inactive.
    void vincle(int xfi, int origen, int desti, int estat = 0) const {
        exec({QStringLiteral("INSERT INTO xno (XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst) VALUES (%1,%2,0,%3,0,%4)")
                  .arg(xfi)
                  .arg(origen)
                  .arg(desti)
                  .arg(estat)});
    }
    // Searches again with the criteria now in the panel and returns when the rows are all in, so
    // the tree can be read straight after.
    static void cercar(TRegistre* r) {
        r->BotoCercarClick(r->BotoCercar);
        esperar(r);
    }

    TDateTime anteriorAvui_ = 0;
    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    // Kept apart from the pointer above because the earlier context may be null, which could not
    // be told from nothing having been installed.
    bool quadrantInstalat_ = false;
};
MORV_PROVA_FITXA(RecercaEntitats);

// An agent counts as inactive only with the flag set and its date reached, compared by whole days.
// With now at Avui + 0.3, a date of Avui + 0.9 is later today and already inactive, while Avui +
// 10 is still active but shows the date in brackets. Without the flag, a past date is ignored and
// not shown.
TEST(RecercaAgentsEstat, InactiveOnlyFromItsDateOn) {
    const QString data = TextDataTipus(1, Avui + 10);
    const struct {
        int ina;
        TDateTime din;
        bool inactiu;
        QString text;
    } casos[] = {
        {0, Avui - 5, false, TextLiteral(29025)},
        {1, Avui + 10, false, TextLiteral(29025) + QStringLiteral(" (") + data + u')'},
        {1, Avui + 0.9, true, TextLiteral(29026) + QStringLiteral(" (") + TextDataTipus(1, Avui) + u')'},
        {1, Avui - 5, true, TextLiteral(29026) + QStringLiteral(" (") + TextDataTipus(1, Avui - 5) + u')'},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TRecercaAgents::Inactiu(c.ina, c.din, Avui + 0.3), c.inactiu) << c.ina << " " << c.din;
        EXPECT_EQ(TRecercaAgents::TextEstat(c.ina, c.din, Avui + 0.3), c.text) << c.ina << " " << c.din;
    }
}

// Several link keys share one attribute list and caption, while 3043 has its own. Keys that have
// no attribute, the agent to person link 3029 among them, must give 0 for both.
TEST(RecercaPersonesAtribut, ListAndCaptionByLinkKey) {
    const struct {
        int clau, llista, titol;
    } casos[] = {{3033, 4007000, 28055}, {2124, 4007000, 28055}, {2129, 4007000, 28055},
                 {3043, 2008000, 90513}, {3029, 0, 0},           {0, 0, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(TRecercaPersones::LlistaAtribut(c.clau), c.llista) << c.clau;
        EXPECT_EQ(TRecercaPersones::TitolAtribut(c.clau), c.titol) << c.clau;
    }
}

// Sets up one agent for each case, checks the unfiltered list and then tries the filters one after
// another in the same window. Criteria left in the panel add up, so each is taken back before the
// next is tried.
TEST_P(RecercaEntitats, AgentsShowCodePersonShiftOfTodayAndState) {
    const int jgarcia = agent("JGARCIA"), mlopez = agent("MLOPEZ"), pmartine = agent("PMARTINE"),
              asanchez = agent("ASANCHEZ");
    // The lookup gives 0 for an unknown code, and the updates below would then change nothing
    // without an error.
    ASSERT_GT(jgarcia, 0);
    // The sample links each agent to its person. Another link of the same
    // agent (a second row of the record); a person whose link is inactive.
    ASSERT_EQ(enter(QStringLiteral("SELECT XnoDst FROM xno WHERE XnoXfi=3029 AND XnoEst=0 AND XnoOri=%1").arg(jgarcia)),
              persona("38007919M"));
    vincle(3529, jgarcia, 30007);
    exec({QStringLiteral("UPDATE xno SET XnoEst=1 WHERE XnoXfi=3029 AND XnoOri=%1").arg(mlopez)});
    // Inactive from a date ahead, from today, from a past date.
    exec({QStringLiteral("UPDATE detage SET AgeIna=1, AgeDin='%1' WHERE AgeId=%2").arg(textData(Avui + 10)).arg(mlopez),
          QStringLiteral("UPDATE detage SET AgeIna=1, AgeDin='%1' WHERE AgeId=%2").arg(textData(Avui)).arg(pmartine),
          QStringLiteral("UPDATE detage SET AgeIna=1, AgeDin='%1' WHERE AgeId=%2").arg(textData(Avui - 5)).arg(asanchez)});
    // JGARCIA follows the office's weekday assignment: a shift today.
    vincle(3523,
           enter(QStringLiteral("SELECT AgeCicId FROM detagecic JOIN reg ON RegId=AgeCicId "
                                "WHERE RegNom='Oficina en dies laborables 2026-2027'")),
           jgarcia);
    marc_.posarUi(&ui_);
    // Loaded after the assignment link is written, so that the model includes it, and before the
    // list opens, since the shift column is filled from the model during the search.
    ASSERT_TRUE(quadrant_.Carregar(marc_, Avui));
    anteriorQuadrant_ = instalarQuadrant(&quadrant_);
    // Set at once, so that TearDown restores the earlier context even if one of the assertions
    // below ends the test.
    quadrantInstalat_ = true;
    ASSERT_TRUE(marc_.grups);
    const TDiesTorns dies = marc_.grups->TornsAgent(jgarcia, false, false, 3105, Avui, Avui);
    ASSERT_FALSE(dies.empty());
    ASSERT_FALSE(dies.front().isEmpty()) << "the sample gives JGARCIA a shift on a weekday";
    // The expected text comes from the roster model itself rather than a fixed word, so the check
    // follows whatever shift the sample assigns. The range asked for is one day, so the first
    // entry is today.
    const QString torn = marc_.grups->Torns()->Abreviatura(dies.front().first());
    ASSERT_FALSE(torn.isEmpty());

    TRegistre* r = obrirLlista(3028);
    ASSERT_TRUE(r);
    EXPECT_TRUE(informes_.linies.isEmpty()) << "every definition binds: " << informes_.linies.join(u'\n').toStdString();
    auto* panel = qobject_cast<TRecercaAgents*>(r->Panel());
    ASSERT_TRUE(panel);
    // Lives to the end of the test, so it also checks the model through each later search and
    // stops the run at the first inconsistency.
    QAbstractItemModelTester tester(r->Arbre->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<int> esperats;
    for (const QString& f : files(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3028 ORDER BY RegId"))) esperats << f.toInt();
    QList<int> vistos = ids(r->Arbre);
    // The statement joins active links of any type, so JGARCIA comes back at least twice, through
    // its 3029 and 3529 links. The panel has to fold those rows into one item.
    EXPECT_EQ(vistos.size(), esperats.size()) << "one item per agent, however many rows its links give";
    // Both lists are put in id order because the tree has a row order of its own, which is not
    // what is checked here.
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, esperats);
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(jgarcia)), QStringLiteral("JGARCIA"));
    EXPECT_EQ(cella(r, jgarcia, "Pers"), QStringLiteral("Garcia Puig,Jordi"));
    // With its link inactive the agent stays listed, but both names are null and the statement's
    // name item comes out as a lone comma. The cell must be empty all the same.
    EXPECT_EQ(cella(r, mlopez, "Pers"), QString());
    EXPECT_EQ(cella(r, jgarcia, "TorNom"), torn);
    // Painted with the shift's colour, in bold, on the TorNom cells alone.
    {
        const TTorn* t = marc_.grups->Torn(dies.front().first());
        ASSERT_TRUE(t);
        ASSERT_NE(t->TorCol, 0) << "the sample's shifts have colours";
        // The colours are kept by record id, so an agent without a shift has no entry at all
        // rather than a default colour.
        EXPECT_EQ(panel->ColorsTorn()->Colors.value(jgarcia), aQColor(t->TorCol));
        EXPECT_FALSE(panel->ColorsTorn()->Colors.contains(mlopez));
        EXPECT_EQ(r->Arbre->itemDelegateForColumn(seccio(r->Arbre, "TorNom")), panel->ColorsTorn());
        EXPECT_NE(r->Arbre->itemDelegateForColumn(seccio(r->Arbre, "AgeIna")), panel->ColorsTorn());
    }
    EXPECT_EQ(cella(r, mlopez, "TorNom"), QString());
    EXPECT_EQ(cella(r, jgarcia, "AgeIna"), TextLiteral(29025));
    EXPECT_EQ(cella(r, mlopez, "AgeIna"), TextLiteral(29025) + QStringLiteral(" (") + TextDataTipus(1, Avui + 10) + u')');
    EXPECT_EQ(cella(r, pmartine, "AgeIna"), TextLiteral(29026) + QStringLiteral(" (") + TextDataTipus(1, Avui) + u')');
    EXPECT_EQ(cella(r, jgarcia, "RegNum"),
              files(QStringLiteral("SELECT RegNum FROM reg WHERE RegId=%1").arg(jgarcia)).value(0));
    EXPECT_EQ(cella(r, jgarcia, "RegCre"), QStringLiteral("01/01/2026 00:00"));
    EXPECT_EQ(cella(r, jgarcia, "UsrCod"), QString());
    EXPECT_EQ(seccio(r->Arbre, "GruNom"), -1) << "left out of the list's columns";
    // ColumnaTorn counts the columns without section 0, so it is one less than the section number.
    EXPECT_EQ(panel->ColumnaTorn(), seccio(r->Arbre, "TorNom") - 1);
    r->resize(760, 560);
    fotografiar(r, QStringLiteral("recerca-agents"));

    // Active only: the agent whose inactivity is still ahead stays.
    panel->CBAct->setChecked(true);
    cercar(r);
    vistos = ids(r->Arbre);
    EXPECT_TRUE(vistos.contains(jgarcia));
    EXPECT_TRUE(vistos.contains(mlopez));
    // This agent's date is today, which counts as reached, so it is left out together with the one
    // from five days ago.
    EXPECT_FALSE(vistos.contains(pmartine));
    EXPECT_FALSE(vistos.contains(asanchez));
    // Inactive only; the two boxes exclude each other.
    panel->CBInact->setChecked(true);
    // The other box is cleared by the check itself, before a search runs.
    EXPECT_FALSE(panel->CBAct->isChecked());
    cercar(r);
    vistos = ids(r->Arbre);
    std::sort(vistos.begin(), vistos.end());
    QList<int> inactius{pmartine, asanchez};
    std::sort(inactius.begin(), inactius.end());
    // The whole list is compared, so this relies on the sample having no inactive agents of its
    // own. MLOPEZ has the flag but a date ahead, and must not appear.
    EXPECT_EQ(vistos, inactius);
    panel->CBAct->setChecked(true);
    EXPECT_FALSE(panel->CBInact->isChecked());

    // A person name typed: the person leads and the agent is reached through
    // its active link, so an agent whose person link is inactive is not listed.
    panel->CBAct->setChecked(false);
    panel->EditNomP->setText(QStringLiteral("Garcia"));
    cercar(r);
    // The order of the joins is checked in the text because the rows alone would not show it.
    // Starting from the person with an inner join is what drops agents without an active link,
    // which the outer joins of the plain list keep.
    EXPECT_TRUE(panel->Consulta().TextSQL().join(u' ').contains(QLatin1String("FROM (((dethum  INNER JOIN xno X1"))) << panel->Consulta().TextSQL().join(u' ').toStdString();
    vistos = ids(r->Arbre);
    EXPECT_TRUE(vistos.contains(jgarcia));
    EXPECT_FALSE(vistos.contains(mlopez));
    EXPECT_EQ(cella(r, jgarcia, "Pers"), QStringLiteral("Garcia Puig,Jordi"));
    // The typed surname is the person criterion: only the agent of that person.
    EXPECT_EQ(vistos, QList<int>{jgarcia});
    panel->EditNomP->clear();
    // The code criterion.
    panel->EditCodi->setText(QStringLiteral("PMARTINE"));
    cercar(r);
    EXPECT_EQ(ids(r->Arbre), QList<int>{pmartine});
    panel->EditCodi->clear();
}

TEST_P(RecercaEntitats, AgentsUserPickShowsTheCodeReadOnly) {
    // A user takes two rows with the same id, the general record and its detail, and the code
    // shown in the edit comes from the detail.
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,RegPare) "
                         "VALUES (9700001,30,0,1,0,'A','usuari','20260101000000','20260101000000','D',0)"),
          QStringLiteral("INSERT INTO detusr (UsrId,UsrCod,UsrNom) VALUES (9700001,'JUSR','Usuari')")});
    TRegistre* r = obrirLlista(3028);
    ASSERT_TRUE(r);
    auto* panel = qobject_cast<TRecercaAgents*>(r->Panel());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->EditUsr->isVisibleTo(panel));
    // A user id shows that user's code and locks the edit, since the text then stands for a chosen
    // record. Id 0 means no user and gives the edit back for typing.
    panel->MostrarUsuari(9700001);
    EXPECT_EQ(panel->EditUsr->text(), QStringLiteral("JUSR"));
    EXPECT_TRUE(panel->EditUsr->isReadOnly());
    panel->MostrarUsuari(0);
    EXPECT_EQ(panel->EditUsr->text(), QString());
    EXPECT_FALSE(panel->EditUsr->isReadOnly());
    // The pick button: the user chosen shows read-only; an empty choice
    // empties the edit and makes it editable again.
    panel->AplicantCriteris = true;
    // While AplicantCriteris is set the button takes its choice from SeleccioExterna, so the click
    // opens no list that would have to be driven.
    panel->SeleccioExterna = {9700001};
    panel->BotoUsr->click();
    EXPECT_EQ(panel->EditUsr->text(), QStringLiteral("JUSR"));
    EXPECT_TRUE(panel->EditUsr->isReadOnly());
    panel->SeleccioExterna = {};
    panel->BotoUsr->click();
    EXPECT_EQ(panel->EditUsr->text(), QString());
    EXPECT_FALSE(panel->EditUsr->isReadOnly());
    // Cleared so that the panel leaves the test in its ordinary state.
    panel->AplicantCriteris = false;
}

TEST_P(RecercaEntitats, AgentsOutsideTheMdiListShowFourColumnsAndNoNameUserOrTimes) {
    QList<int> res{1};
    bool vist = false;
    // Registered before the list is opened, because ObrirRegistre does not return until this list
    // is closed. The checks therefore run from the timer, inside that call.
    quanObert([&vist](TRegistre* r) {
        vist = true;
        auto* panel = qobject_cast<TRecercaAgents*>(r->Panel());
        // An expectation and a plain test are used instead of an assertion: an assertion would
        // leave the lambda early, skip the closing click at its end and keep the list open.
        EXPECT_TRUE(panel);
        if (panel) {
            EXPECT_FALSE(panel->PanelNom->isVisibleTo(panel));
            EXPECT_FALSE(panel->EditUsr->isVisibleTo(panel));
            EXPECT_FALSE(panel->BotoUsr->isVisibleTo(panel));
            EXPECT_FALSE(panel->LlibreRecerca->isTabVisible(panel->LlibreRecerca->indexOf(panel->FullTemps)));
        }
        int mostrades = 0;
        for (int s = 0; s < r->Arbre->NombreSeccions(); ++s)
            if (!r->Arbre->header()->isSectionHidden(s)) ++mostrades;
        // Fewer than four is accepted because one of the first sections may be hidden too. The
        // loop after it makes sure that no section from the fifth on is shown.
        EXPECT_LE(mostrades, 4);
        for (int s = 4; s < r->Arbre->NombreSeccions(); ++s) EXPECT_TRUE(r->Arbre->header()->isSectionHidden(s)) << s;
        DesarPantalla(r, QStringLiteral("recerca-agents-tria"));
        // Closing the list is what lets ObrirRegistre return to the test.
        r->BotoTancarClick();
    });
    TObrirRegistre o;
    o.tipusLlista = 3028;
    o.mode = 0;
    o.resultat = &res;
    ObrirRegistre(o);
    // If the list had never opened, the checks above would have been skipped without a failure;
    // this catches that.
    EXPECT_TRUE(vist);
}

TEST_P(RecercaEntitats, PersonsShowTheirColumnsAndAddress) {
    const int garcia = persona("38007919M"), lopez = persona("38015838N"), martinez = persona("38023757L");
    ASSERT_GT(garcia, 0);
    // Gives three persons one address form each: a full street address, a free text of two lines,
    // and a road with a kilometre and a second street. The expected texts further down are built
    // from these fields.
    exec({QStringLiteral("UPDATE dethum SET HumCog='García Puig', HumOrig=3045001 WHERE HumId=%1").arg(garcia),
          QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrTip,LocAdrNom,LocAdrNum1,LocAdrNum2,LocKm,LocAdrEsc,"
                         "LocAdrPis,LocAdrPor,LocAdrZona,LocAdrPob,LocAdrCod,LocAdrProv,LocAdrTel,LocCru) VALUES "
                         "(%1,0,'C.','Major','5','7','0','B','2n','1a','Centre','Girona','17001','Girona',"
                         "'1#972000000#600000000','')")
              .arg(garcia),
          QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrTxt,LocAdrPob) VALUES (%1,1,'Mas Roig\nCamí vell','Olot')")
              .arg(lopez),
          QStringLiteral("INSERT INTO detloc (LocId,LocAdrMun,LocAdrTip,LocAdrNom,LocAdrNum1,LocKm,LocCru,LocAdrTip2,"
                         "LocAdrNom2) VALUES (%1,0,'Ctra.','N-II','','12','s','C.','Nou')")
              .arg(martinez)});
    TRegistre* r = obrirLlista(3002);
    ASSERT_TRUE(r);
    EXPECT_TRUE(informes_.linies.isEmpty()) << "every definition binds: " << informes_.linies.join(u'\n').toStdString();
    auto* panel = qobject_cast<TRecercaPersones*>(r->Panel());
    ASSERT_TRUE(panel);
    // Only the data page shows.
    for (int i = 0; i < panel->LlibreRecerca->count(); ++i)
        EXPECT_EQ(panel->LlibreRecerca->isTabVisible(i), panel->LlibreRecerca->widget(i) == panel->FullDades) << i;
    EXPECT_EQ(panel->LlibreRecerca->tabText(panel->LlibreRecerca->indexOf(panel->FullPersona3)), TextLiteral(7004));
    // The zone appears neither as a criterion nor as a column, although the first person's address
    // has one stored.
    EXPECT_TRUE(panel->ComboAdrZona->isHidden());
    // The list controls as their definitions bind them: the sex and origin
    // lists empty (their elements read on demand), the provinces filled.
    panel->ComboSexe->Tag = 3001000;
    panel->ComboOrigenPer->Tag = 3045000;
    panel->ComboAdrProv->Tag = 3165000;
    omplirCombo(panel->ComboAdrProv);
    // Filling the list must not leave a province chosen, as it would narrow the search to the
    // persons living there.
    panel->ComboAdrProv->setCurrentIndex(-1);
    cercar(r);
    // Addresses are joined with an outer join, so persons without one are listed too and the count
    // equals that of the person records.
    EXPECT_EQ(r->Arbre->NombreFiles(),
              int(files(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3002")).size()));
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(garcia)), QStringLiteral("García Puig"));
    EXPECT_EQ(cella(r, garcia, "HumNom"), QStringLiteral("Jordi"));
    EXPECT_EQ(cella(r, garcia, "HumDNI"), QStringLiteral("38007919M"));
    EXPECT_EQ(cella(r, garcia, "HumSexe"), elementDeLlista(3001000, 3001001).value_or(TComboElem{}).nom);
    // An element not found would turn the expected text above into an empty one and match an empty
    // cell, so the text is also required to hold something.
    EXPECT_FALSE(cella(r, garcia, "HumSexe").isEmpty());
    EXPECT_EQ(cella(r, garcia, "HumOrig"), elementDeLlista(3045000, 3045001).value_or(TComboElem{}).nom);
    EXPECT_FALSE(cella(r, garcia, "HumOrig").isEmpty());
    // Elements read for the texts join the lists without being chosen.
    EXPECT_EQ(panel->ComboSexe->currentIndex(), -1);
    EXPECT_GE(panel->ComboSexe->count(), 1);
    EXPECT_EQ(panel->ComboOrigenPer->currentIndex(), -1);
    EXPECT_EQ(cella(r, garcia, "HumNaixDat"), QStringLiteral("15/01/1980"));
    // Type, name and the two numbers give "C. Major 5-7", then come the staircase and "2n-1a" for
    // floor and door. The kilometre is 0 and adds nothing.
    EXPECT_EQ(cella(r, garcia, "LocAdrNom"), QStringLiteral("C. Major 5-7, Esc. B, 2n-1a"));
    EXPECT_EQ(cella(r, garcia, "LocAdrPob"), QStringLiteral("Girona"));
    EXPECT_EQ(cella(r, garcia, "LocAdrProv"), QStringLiteral("Girona"));
    // The stored text is "1#972000000#600000000": the part before the first mark is left out and
    // the two numbers are joined with a slash.
    EXPECT_EQ(cella(r, garcia, "LocAdrTel"), QStringLiteral("972000000/600000000"));
    EXPECT_EQ(cella(r, garcia, "RegCre"), QStringLiteral("01/01/2026 00:00"));
    // The free text replaces the street fields, and its line break becomes a space so that it fits
    // in one row.
    EXPECT_EQ(cella(r, lopez, "LocAdrNom"), QStringLiteral("Mas Roig Camí vell"));
    // The crossing flag puts the literal in front and the second street after the dash. The empty
    // number is skipped, and kilometre 12 is written because it is not 0.
    EXPECT_EQ(cella(r, martinez, "LocAdrNom"), TextLiteral(90564) + QStringLiteral(" Ctra. N-II, Km 12 - C. Nou"));
    EXPECT_EQ(seccio(r->Arbre, "LocAdrZona"), -1);
    r->resize(760, 560);
    fotografiar(r, QStringLiteral("recerca-persones"));
    // Names in capitals without accents when the setting asks for them.
    ASSERT_TRUE(marc_.taulaCfg->PosarValor(3002, QStringLiteral("NOMS"), QStringLiteral("1")));
    // The window stays open: the setting is taken up by the next search, and so is its return to 0
    // below.
    cercar(r);
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(garcia)), QStringLiteral("GARCIA PUIG"));
    EXPECT_EQ(cella(r, garcia, "HumNom"), QStringLiteral("JORDI"));
    ASSERT_TRUE(marc_.taulaCfg->PosarValor(3002, QStringLiteral("NOMS"), QStringLiteral("0")));
    // The document criterion finds one person.
    panel->EditDNI->setText(QStringLiteral("38015838N"));
    cercar(r);
    EXPECT_EQ(ids(r->Arbre), QList<int>{lopez});
}

TEST_P(RecercaEntitats, CalendarsHiddenFromListsStayOutAndLiteralsNameThem) {
    // Writes a calendar as its general record and its detail under one id. A calendar is listed
    // when CalVis is 0, so the last argument is 0 for those that show and 1 for the hidden one.
    // The record number is the id less 9800000, which makes 9800001 number 1.
    const auto calendari = [this](int id, const char* nom, int literal, int visible) {
        exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,"
                             "RegPare) VALUES (%1,3034,0,%2,0,'A','%3','2026-01-01 00:00:00','2026-01-01 00:00:00','D',0)")
                  .arg(id)
                  .arg(id - 9800000)
                  .arg(QLatin1String(nom)),
              QStringLiteral("INSERT INTO detcal (CalId,CalNom,CalLit,CalVis) VALUES (%1,'%2',%3,%4)")
                  .arg(id)
                  .arg(QLatin1String(nom))
                  .arg(literal)
                  .arg(visible)});
    };
    calendari(9800001, "Festius", 0, 0);
    calendari(9800002, "Ocult", 0, 1);
    calendari(9800003, "Amb literal", 510010, 0);
    TRegistre* r = obrirLlista(3034);
    ASSERT_TRUE(r);
    EXPECT_TRUE(informes_.linies.isEmpty()) << "every definition binds: " << informes_.linies.join(u'\n').toStdString();
    ASSERT_TRUE(qobject_cast<TRecercaCalendari*>(r->Panel()));
    const QList<int> vistos = ids(r->Arbre);
    // The expected ids are read from the database, so calendars that the sample already has are
    // counted along with the three added here.
    QList<int> esperats;
    for (const QString& f : files(QStringLiteral("SELECT CalId FROM detcal JOIN reg ON RegId=CalId "
                                                 "WHERE RegStr=3034 AND CalVis=0 ORDER BY CalId")))
        esperats << f.toInt();
    QList<int> ordenats = vistos;
    std::sort(ordenats.begin(), ordenats.end());
    EXPECT_EQ(ordenats, esperats);
    EXPECT_FALSE(vistos.contains(9800002));
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(9800001)), QStringLiteral("Festius"));
    // The record is stored as "Amb literal", but a literal number other than 0 takes precedence
    // over the stored name. The check below makes sure that the literal has a text, so that two
    // empty names cannot pass as equal.
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->TrobarId(9800003)), TextLiteral(510010));
    EXPECT_FALSE(TextLiteral(510010).isEmpty());
    EXPECT_EQ(cella(r, 9800001, "RegNum"), QStringLiteral("1"));
    EXPECT_EQ(cella(r, 9800001, "RegCre"), QStringLiteral("01/01/2026 00:00"));
    // A record stored without its creation shows none.
    exec({QStringLiteral("UPDATE reg SET RegCre=NULL WHERE RegId=9800001")});
    cercar(r);
    EXPECT_EQ(cella(r, 9800001, "RegCre"), QString());
    // The name criterion.
    auto* panel = qobject_cast<TRecercaCalendari*>(r->Panel());
    panel->EditNom->setText(QStringLiteral("Festius"));
    cercar(r);
    EXPECT_EQ(ids(r->Arbre), QList<int>{9800001});
    // Emptied before the picture, because fotografiar searches again and would otherwise show only
    // the one calendar.
    panel->EditNom->clear();
    r->resize(760, 480);
    fotografiar(r, QStringLiteral("recerca-calendari"));
}

// A person's name typed in the agents' or the persons' list finds the
// person by any word of the surname or the first name, in any case and
// without regard to accents.
TEST_P(RecercaEntitats, NameSearchFindsSurnameOrFirstName) {
    // The same two persons are looked for in both lists: directly in the persons' list, and
    // through the agents linked to them in the agents' list.
    const int anna = persona("38031676A"), laura = persona("38047514V");
    const int asanchez = agent("ASANCHEZ"), lfernand = agent("LFERNAND");
    ASSERT_GT(anna, 0);
    // The stored names carry accents while most of the typed texts do not, so a match needs
    // accents to be ignored on the stored side as well as the typed one.
    exec({QStringLiteral("UPDATE dethum SET HumCog='S\u00e1nchez Roca', HumNom='\u00c0nna' WHERE HumId=%1").arg(anna)});
    struct Cas {
        const char* text;
        bool anna, laura;
    };
    // Every word typed has to be found in the same person, in either name and in any order. "laura
    // sanchez" therefore finds nobody: one person has the first word, the other has the second,
    // and neither has both.
    const Cas casos[] = {
        {"Anna", true, false},     {"sanchez", true, false},         {"ROCA", true, false},
        {"Fernandez", false, true}, {"laura FERNÁNDEZ", false, true}, {"anna sánchez", true, false},
        {"laura sanchez", false, false},
    };
    for (const int modul : {3028, 3002}) {
        TRegistre* r = obrirLlista(modul);
        ASSERT_TRUE(r) << modul;
        r->resize(760, 520);
        r->show();
        r->BotoFiltrarClick(nullptr);
        QLineEdit* nom = modul == 3028 ? qobject_cast<TRecercaAgents*>(r->Panel())->EditNomP
                                       : qobject_cast<TRecercaPersones*>(r->Panel())->EditNom;
        ASSERT_TRUE(nom) << modul;
        // The rows of the agents' list are agents, so there the ids to look for are those of the
        // linked agents rather than the persons.
        const int idAnna = modul == 3028 ? asanchez : anna, idLaura = modul == 3028 ? lfernand : laura;
        for (const Cas& c : casos) {
            nom->clear();
            // Typed key by key, accented letters too (their Latin-1 keys).
            for (const QChar ch : QString::fromUtf8(c.text)) {
                // Qt's key codes for Latin-1 letters equal the code of the capital, so "á"
                // (U+00E1) becomes 0xC1, the key for A with an acute accent. The event's text
                // still carries the letter as typed.
                const int tecla = ch.isLetter() ? ch.toUpper().unicode() : (ch == u' ' ? Qt::Key_Space : Qt::Key_unknown);
                QKeyEvent prem(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
                QKeyEvent deixa(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(nom, &prem);
                QApplication::sendEvent(nom, &deixa);
            }
            // Stops here if the edit took the keys differently, so that a wrong result below
            // cannot come from the typing.
            ASSERT_EQ(nom->text(), QString::fromUtf8(c.text));
            r->BotoCercar->click();
            esperar(r);
            const QList<int> vistos = ids(r->Arbre);
            EXPECT_EQ(vistos.contains(idAnna), c.anna) << modul << " " << c.text;
            EXPECT_EQ(vistos.contains(idLaura), c.laura) << modul << " " << c.text;
            // The flags add up to the number of rows expected, 1 or 0 in these cases, so an
            // unrelated person who also matched would fail here.
            EXPECT_EQ(vistos.size(), int(c.anna) + int(c.laura)) << modul << " " << c.text;
        }
        DesarPantalla(r, QStringLiteral("recerca-nom-%1").arg(modul));
        tancarLlistes();
    }
}

// The restriction list holds on every query panel: only its records show,
// also when links give a record several rows.
TEST_P(RecercaEntitats, RestrictionListHoldsOnEveryPanel) {
    const int jgarcia = agent("JGARCIA");
    // Gives this agent a second active link, so that its record comes back in more than one row.
    vincle(3529, jgarcia, 30007);
    const struct {
        int modul;
        QString consulta;
    } casos[] = {
        {3028, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3028 ORDER BY RegId")},
        {3002, QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3002 ORDER BY RegId")},
        {3034, QStringLiteral("SELECT CalId FROM detcal JOIN reg ON RegId=CalId WHERE RegStr=3034 AND CalVis=0 "
                              "ORDER BY CalId")},
    };
    for (const auto& c : casos) {
        QList<int> tots;
        for (const QString& f : files(c.consulta)) tots << f.toInt();
        // The restriction is built from the first and the third id, so at least three records are
        // needed.
        ASSERT_GE(tots.size(), 3) << c.modul;
        // The id between the two is left out on purpose: a restriction treated as a range from
        // lowest to highest would let it in and fail.
        QList<int> restriccio{tots[0], tots[2]};
        // The agent with several rows has to be among those allowed, or the agents' case would not
        // show that the restriction and the folding of rows work together.
        if (c.modul == 3028 && !restriccio.contains(jgarcia)) restriccio << jgarcia;
        std::sort(restriccio.begin(), restriccio.end());
        TRegistre* r = obrirLlista(c.modul, restriccio);
        ASSERT_TRUE(r) << c.modul;
        QList<int> vistos = ids(r->Arbre);
        std::sort(vistos.begin(), vistos.end());
        EXPECT_EQ(vistos, restriccio) << c.modul;
        // A second search keeps it too.
        cercar(r);
        vistos = ids(r->Arbre);
        std::sort(vistos.begin(), vistos.end());
        EXPECT_EQ(vistos, restriccio) << c.modul;
        // Closed before the next module, so each case starts with no list open.
        tancarLlistes();
    }
}

// Each panel's statement in every database kind: its select items after the
// base's, its joins and its conditions.
TEST_P(RecercaEntitats, StatementsPerKind) {
    // The panels are made without a list window, so the module each one searches has to be set by
    // hand before its statement is prepared.
    TRecercaAgents agents(nullptr);
    agents.TipusLlista = 3028;
    TRecercaPersones persones(nullptr);
    persones.TipusLlista = 3002;
    TRecercaCalendari calendaris(nullptr);
    calendaris.TipusLlista = 3034;
    // Indexed by the number of the database kind, so the order of the entries matters. They differ
    // in how text is joined and how a null name becomes empty text.
    const QString pers[] = {
        QStringLiteral("CONCAT(COALESCE(HumCog,''),',',COALESCE(HumNom,'')) Pers"),
        QStringLiteral("Iif(HumCog IS NULL,'',HumCog) & ',' & Iif(HumNom IS NULL,'',HumNom) AS Pers"),
        QStringLiteral("CONCAT(COALESCE(HumCog,''),CONCAT(',',HumNom)) Pers"),
        QStringLiteral("COALESCE(CAST(HumCog AS NVARCHAR(4000)),'')+','+COALESCE(CAST(HumNom AS NVARCHAR(4000)),'') Pers"),
        QStringLiteral("CONCAT(COALESCE(HumCog,''),',',COALESCE(HumNom,'')) Pers"),
        QStringLiteral("COALESCE(HumCog,'') || ',' || COALESCE(HumNom,'') Pers"),
    };
    // The link's state is part of the agents' join condition, not of WHERE, so an agent without an
    // active link keeps its row. The calendars' CalVis condition is in WHERE, because there the
    // record itself must go.
    const struct {
        TPanelForm0* panel;
        QString camps;  // "@" stands for the person's name item
        QString resta;  // "@R" the joined record, "@=" the join's equals sign
    } casos[] = {
        {&agents, QStringLiteral("detage.*,@"),
         QStringLiteral("FROM (((detage\n INNER JOIN @R ON (detage.AgeId@=R.RegId))\n"
                        " LEFT JOIN xno ON (detage.AgeId = xno.XnoOri AND xno.XnoEst=0))\n"
                        " LEFT JOIN dethum ON (xno.XnoDst = dethum.HumId))\nWHERE (R.RegStr = 3028)")},
        {&persones, QStringLiteral("dethum.*,detloc.*"),
         QStringLiteral("FROM ((dethum\n INNER JOIN @R ON (dethum.HumId@=R.RegId))\n"
                        " LEFT JOIN detloc ON (dethum.HumId = detloc.LocId))\nWHERE (R.RegStr = 3002)")},
        {&calendaris, QStringLiteral("detcal.*"),
         QStringLiteral("FROM (detcal\n INNER JOIN @R ON (detcal.CalId@=R.RegId))\nWHERE (R.RegStr = 3034)\n AND (CalVis=0)")},
    };
    for (const auto& c : casos) {
        c.panel->PrepararConsulta();
        for (int tipus = 0; tipus <= 5; ++tipus) {
            // Each kind starts from its own copy of the prepared parameters, so rendering one
            // cannot affect the next. Rendering takes only the kind's number, so all six texts are
            // checked whichever database the test runs on.
            TParamConsulta q = c.panel->Consulta().Param;
            const QStringList sql = TRenderSQL(tipus, q).TextSQL();
            ASSERT_FALSE(sql.isEmpty()) << tipus;
            QString camps = c.camps;
            camps.replace(u'@', pers[tipus]);
            // Takes what follows the last of the base's select items. If that item were missing
            // the result would be empty and the comparison would fail.
            EXPECT_EQ(sql.first().section(QStringLiteral("RRegUMo,"), 1), camps) << c.panel->TipusLlista << " " << tipus;
            QString resta = c.resta;
            resta.replace(QStringLiteral("@R"), tipus == BD_ACCESS ? QStringLiteral("reg AS R") : QStringLiteral("reg R"));
            // Spacing counts, as the texts are compared character by character: Oracle has one
            // space after the equals sign of the record join, the others two.
            resta.replace(QStringLiteral("@="), tipus == BD_ORACLE ? QStringLiteral(" = ") : QStringLiteral(" =  "));
            EXPECT_EQ(sql.mid(1).join(u'\n'), resta) << c.panel->TipusLlista << " " << tipus;
        }
        // And it runs here.
        EXPECT_TRUE(c.panel->Consulta().Executar()) << c.panel->TipusLlista;
        c.panel->Consulta().Buidar();
    }
}
