// The search panels that list the roster model (shifts, cycle assignments,
// rotations) over the shipped database's sample roster: their orders, their
// filters, the window's restriction list, the cycle cell's colour, the
// re-listing after a change of the model, and the time criteria's text.
#include "ProvaLlistes.h"

#include "browser/PanellsModel.h"
#include "browser/RecercaAgentCicle.h"
#include "browser/RecercaRotacions.h"
#include "browser/RecercaTorns.h"
#include "controls/AuxCheckListEdit.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include <QAbstractItemModelTester>
#include <QDate>

namespace {

TDateTime Dia(int a, int m, int d, int h = 0, int n = 0) { return DataHora(QDate(a, m, d), QTime(h, n)); }

TEST(PanellsModel, ShiftSortKeys) {
    struct Cas {
        int ordre;
        bool totDia;
        TDateTime inici;
        qint64 clau;
    };
    const Cas casos[] = {
        {10, false, Dia(1899, 12, 30, 6, 0), 100600},
        {0, false, Dia(1899, 12, 30, 14, 30), 99991430},
        {0, true, Dia(1899, 12, 30, 8, 0), 99999999},  // no order and whole day: last of all
        {95, true, 0, 959999},
    };
    for (const Cas& c : casos) EXPECT_EQ(TRecercaTorns::ClauOrdre(c.ordre, c.totDia, c.inici), c.clau) << c.ordre;
}

TEST(PanellsModel, TimeCriteriaText) {
    const TDateTime obert = TRecercaAgentCicle::FiObertRecerca();
    EXPECT_EQ(obert, 73050);
    using C = TCriteriTemps;
    struct Cas {
        const char* text;
        QList<TCriteriTemps> criteris;
    };
    const Cas casos[] = {
        {"", {}},
        {"UniCicDat=0", {C{"UniCicDat", 0, 0}}},
        {"AgeCicDfi=1", {C{"AgeCicDfi", 0, obert}}},
        {"R.RegCre=01/02/2026 10:00:00,28/02/2026 23:59:00", {C{"R.RegCre", Dia(2026, 2, 1, 10), Dia(2026, 2, 28, 23, 59)}}},
        {"R.RegMod=xx,", {C{"R.RegMod", 0, obert}}},           // unreadable ends: the defaults
        {"R.RegMod=,20260301", {C{"R.RegMod", 0, Dia(2026, 3, 1)}}},
        {"=1", {C{"", 0, obert}}},                             // no "=" after the first character
        {"UniCicDat", {C{"", 0, obert}}},
        {"UniCicDat=7", {C{"", 0, obert}}},                    // neither 0, 1 nor a range
        {"UniCicDat=0#AgeCicDfi=1", {C{"UniCicDat", 0, 0}, C{"AgeCicDfi", 0, obert}}},
    };
    for (const Cas& c : casos) EXPECT_EQ(TRecercaAgentCicle::LlegirCriterisTemps(QLatin1String(c.text)), c.criteris) << c.text;

    // An assignment created 10/02/2026, changed 20/02/2026, from 01/01/2026 to the open end.
    struct Pas {
        TCriteriTemps criteri;
        bool passa;
    };
    const Pas passos[] = {
        {C{"UniCicDat", 0, 0}, false},       // "0": only a start of 0
        {C{"AgeCicDfi", 0, obert}, true},    // "1": every end, the open one too
        {C{"agecicdfi", 0, Dia(2099, 12, 30)}, false},
        {C{"R.RegCre", Dia(2026, 2, 1), Dia(2026, 2, 10)}, true},
        {C{"R.RegMod", Dia(2026, 2, 1), Dia(2026, 2, 10)}, false},
        {C{"TorNom", 0, 0}, true},           // another column passes
        {C{"", 0, 0}, true},
    };
    for (const Pas& p : passos)
        EXPECT_EQ(TRecercaAgentCicle::PassaCriteriTemps(p.criteri, Dia(2026, 2, 10), Dia(2026, 2, 20), Dia(2026, 1, 1), obert),
                  p.passa)
            << p.criteri.columna.toStdString();
}

TEST(PanellsModel, ColumnOfName) {
    TArbreLlista arbre;
    QList<TColumnaArbre> columnes;
    for (int id : {1, 2, 3}) {
        TColumnaArbre c;
        c.ColId = id;
        c.ColCam = QStringLiteral("C%1").arg(id);
        columnes << c;
    }
    arbre.PosarColumnes(columnes);
    EXPECT_EQ(SeccioDeColumna(arbre, QStringLiteral("c3")), 3);
    EXPECT_EQ(SeccioDeColumna(arbre, QStringLiteral("C9")), -1);
}

TEST(PanellsModel, NameFilter) {
    struct Cas {
        const char* nom;
        const char* filtre;
        bool passa;
    };
    for (const Cas& c : {Cas{"Jornada de dia", "  JORNADA ", true}, Cas{"Jornada de dia", "", true},
                         Cas{"Jornada de dia", "   ", true}, Cas{"Matí", "MATÍ", true}, Cas{"Nit", "tarda", false},
                         Cas{"Guàrdies de 24 hores", "guardies", true}, Cas{"Rotacio", "ROTACIÓ", true}})
        EXPECT_EQ(NomPassaFiltre(QString::fromUtf8(c.nom), QString::fromUtf8(c.filtre)), c.passa) << c.nom << "/" << c.filtre;
}

// The list windows over the sample roster, the model panels registered.
class PanellsModelBd : public ProvaLlistes {
protected:
    void SetUp() override {
        ProvaLlistes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (int m : {3028, 3030, 3105, 3219, 3224})
            if (!marc_.memoria->modulsHabilitats.contains(m)) marc_.memoria->modulsHabilitats << m;
        RegistrarPanellsModel();
        ui_.resposta = 1;
    }
    void TearDown() override {
        tancarLlistes();
        for (const char* c : {"TRecercaTorns", "TRecercaAgentCicle", "TRecercaRotacions"}) TreureClassePanel(QLatin1String(c));
        if (instalat_) instalarQuadrant(anteriorQuadrant_);
        quadrant_.Buidar();
        ProvaLlistes::TearDown();
    }
    // The roster model of the database as it stands, installed.
    void carregarQuadrant() {
        ASSERT_TRUE(quadrant_.Carregar(marc_, Dia(2026, 6, 15)));
        anteriorQuadrant_ = instalarQuadrant(&quadrant_);
        instalat_ = true;
    }
    int id(const QString& sql) const { return files(sql).value(0).toInt(); }
    int torn(const char* alt) const { return id(QStringLiteral("SELECT TorId FROM dettor WHERE TorAlt='%1'").arg(QLatin1String(alt))); }
    int assignacio(const char* nom) const {
        return id(QStringLiteral("SELECT RegId FROM reg WHERE RegStr=3219 AND RegNom='%1'").arg(QString::fromUtf8(nom)));
    }
    int agent(const char* codi) const {
        return id(QStringLiteral("SELECT AgeId FROM detage WHERE AgeCod='%1'").arg(QLatin1String(codi)));
    }
    static QStringList textos(TArbreLlista* arbre, int seccio) {
        QStringList t;
        for (TFila f : arbre->Files()) t << arbre->Text(f, seccio);
        return t;
    }

    TContextQuadrant quadrant_;
    TContextQuadrant* anteriorQuadrant_ = nullptr;
    bool instalat_ = false;
};
MORV_PROVA_FITXA(PanellsModelBd);

TEST_P(PanellsModelBd, ShiftsInShiftOrderFilteredByName) {
    // A shift of the ordinary class without order and of the whole day.
    exec({QStringLiteral("UPDATE dettor SET TorOrd=0, TorTot=1 WHERE TorAlt='D'")});
    carregarQuadrant();
    TRegistre* r = obrirLlista(3105);
    ASSERT_TRUE(r);
    auto* p = qobject_cast<TRecercaTorns*>(r->Panel());
    ASSERT_TRUE(p);
    QAbstractItemModelTester tester(r->Arbre->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(ids(r->Arbre), (QList<int>{torn("M"), torn("T"), torn("N"), torn("P"), torn("G"), torn("D")}));
    EXPECT_EQ(textos(r->Arbre, 2), (QStringList{"100600", "201400", "302200", "500900", "600800", "99999999"}));
    // The sort key is a column without width: kept at width 0.
    EXPECT_EQ(r->Arbre->columnWidth(2), 0);
    const TFila d = r->Arbre->TrobarId(torn("D"));
    ASSERT_TRUE(d);
    // No order: empty. The whole-day column says whether the shift takes the whole day.
    EXPECT_EQ(r->Arbre->Text(d, 4), QString());
    const TFila m = r->Arbre->TrobarId(torn("M"));
    ASSERT_EQ(SeccioDeColumna(*r->Arbre, QStringLiteral("TorTot")), 5);
    EXPECT_EQ(r->Arbre->model()->headerData(5, Qt::Horizontal).toString(), TextLiteral(29898));
    EXPECT_EQ(r->Arbre->Text(d, 5), TextLiteral(1034));
    EXPECT_EQ(r->Arbre->Text(m, 5), TextLiteral(1035));
    EXPECT_EQ(r->Arbre->Text(m, 3), QStringLiteral("M"));
    EXPECT_EQ(r->Arbre->Text(m, 6), QStringLiteral("06:00"));
    EXPECT_EQ(r->Arbre->Text(m, 7), QStringLiteral("14:00"));
    EXPECT_EQ(r->Arbre->Text(m, 8), QStringLiteral("08:00"));
    // The abbreviation cell takes the shift's colour.
    auto* pintor = dynamic_cast<TDelegatColorCella*>(r->Arbre->itemDelegateForColumn(3));
    ASSERT_TRUE(pintor);
    EXPECT_EQ(pintor->Colors.value(torn("M")), aQColor(10092543));
    fotografiar(r, QStringLiteral("registre-panell-torns"));

    // The typed name filters, whatever its case and blanks.
    p->EditNom->setText(QStringLiteral("  JORNADA "));
    r->BotoCercarClick(nullptr);
    EXPECT_EQ(ids(r->Arbre), (QList<int>{torn("P"), torn("D")}));
    p->EditNom->setText(QStringLiteral("cap torn"));
    r->BotoCercarClick(nullptr);
    EXPECT_TRUE(ids(r->Arbre).isEmpty());
}

TEST_P(PanellsModelBd, RestrictionListApplies) {
    carregarQuadrant();
    const int rotTres = id(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Rotació de tres torns'"));
    const int rotGuardies = id(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Guàrdies de 24 hores'"));
    struct Cas {
        int modul;
        QList<int> restriccio;
    };
    const Cas casos[] = {
        {3105, {torn("N"), torn("M")}},
        {3219, {assignacio("Guàrdies 2026-2027")}},
        {3224, {rotGuardies, rotTres}},
    };
    for (const Cas& c : casos) {
        TRegistre* r = obrirLlista(c.modul, c.restriccio);
        ASSERT_TRUE(r) << c.modul;
        QList<int> vistos = ids(r->Arbre), esperats = c.restriccio;
        std::sort(vistos.begin(), vistos.end());
        std::sort(esperats.begin(), esperats.end());
        EXPECT_EQ(vistos, esperats) << c.modul;
        tancarLlistes();
    }
}

TEST_P(PanellsModelBd, RotationsFilteredByNameWithoutOwnOnes) {
    carregarQuadrant();
    TRegistre* r = obrirLlista(3224);
    ASSERT_TRUE(r);
    auto* p = qobject_cast<TRecercaRotacions*>(r->Panel());
    ASSERT_TRUE(p);
    // The shifts' and groups' own rotations are not listed.
    EXPECT_EQ(textos(r->Arbre, 1), (QStringList{"Guàrdies de 24 hores", "Jornada diària", "Rotació de tres torns"}));
    fotografiar(r, QStringLiteral("registre-panell-rotacions"));
    struct Cas {
        const char* filtre;
        QStringList noms;
    };
    const Cas casos[] = {{"  ROTACIÓ ", {"Rotació de tres torns"}}, {"   ", {"Guàrdies de 24 hores", "Jornada diària", "Rotació de tres torns"}},
                         {"jORNADA", {"Jornada diària"}}, {"cap", {}}};
    for (const Cas& c : casos) {
        p->EditNom->setText(QString::fromUtf8(c.filtre));
        r->BotoCercarClick(nullptr);
        EXPECT_EQ(textos(r->Arbre, 1), c.noms) << c.filtre;
    }
    // The shifts' own rotations may not be deleted; the others may.
    const QList<int> fixes = p->IdsNoEsborrables();
    const int propiaMati = id(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Matí'"));
    EXPECT_TRUE(fixes.contains(propiaMati));
    EXPECT_FALSE(fixes.contains(id(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Jornada diària'"))));
}

TEST_P(PanellsModelBd, CycleAssignmentsByCheckedAgents) {
    // The 24-hour assignment follows the 24-hour shift's own rotation: its
    // cycle cell takes that shift's colour.
    const int propiaG = id(QStringLiteral("SELECT RotId FROM detrot WHERE RotNom='Guàrdia de 24 hores'"));
    const int guardies = assignacio("Guàrdies 2026-2027");
    exec({QStringLiteral("UPDATE xno SET XnoDst=%1 WHERE XnoXfi=3531 AND XnoOri=%2").arg(propiaG).arg(guardies)});
    carregarQuadrant();
    TRegistre* r = obrirLlista(3219);
    ASSERT_TRUE(r);
    auto* p = qobject_cast<TRecercaAgentCicle*>(r->Panel());
    ASSERT_TRUE(p);
    // One module: chosen and hidden; the active ones.
    EXPECT_TRUE(p->ComboModul->isHidden());
    EXPECT_TRUE(p->CBAct->isChecked());
    EXPECT_GT(p->CLEAgents->count(), 0);
    const int torns = assignacio("Torns rotatius 2026-2027"), oficina = assignacio("Oficina en dies laborables 2026-2027");
    // No agent checked: every assignment of shifts with all its agents.
    QList<int> vistos = ids(r->Arbre);
    std::sort(vistos.begin(), vistos.end());
    QList<int> esperats{torns, oficina, guardies};
    std::sort(esperats.begin(), esperats.end());
    EXPECT_EQ(vistos, esperats);
    const TFila ft = r->Arbre->TrobarId(torns);
    ASSERT_TRUE(ft);
    EXPECT_EQ(r->Arbre->TextPrincipal(ft).split(u',').size(), 10);
    const int seccioRot = SeccioDeColumna(*r->Arbre, QStringLiteral("RotNom"));
    EXPECT_EQ(r->Arbre->Text(ft, seccioRot), QStringLiteral("Rotació de tres torns"));
    // Its start and end as date and time.
    const TCicleAssigMul* mt = quadrant_.Grups()->Assignacions()->MultiplePerId(torns);
    ASSERT_TRUE(mt);
    EXPECT_EQ(r->Arbre->Text(ft, SeccioDeColumna(*r->Arbre, QStringLiteral("AgeCicDat"))),
              aQDateTime(mt->inici).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    EXPECT_EQ(r->Arbre->Text(ft, SeccioDeColumna(*r->Arbre, QStringLiteral("AgeCicDfi"))),
              mt->AgeCicDfx == 1 ? aQDateTime(mt->fi).toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString());
    // The calendar assignment shows the calendar instead of its dates.
    const TFila fo = r->Arbre->TrobarId(oficina);
    EXPECT_EQ(r->Arbre->Text(fo, SeccioDeColumna(*r->Arbre, QStringLiteral("CalNom"))), QStringLiteral("Dies laborables 2026-2027"));
    EXPECT_EQ(r->Arbre->Text(fo, SeccioDeColumna(*r->Arbre, QStringLiteral("AgeCicDat"))), QString());
    auto* pintor = dynamic_cast<TDelegatColorCella*>(r->Arbre->itemDelegateForColumn(seccioRot));
    ASSERT_TRUE(pintor);
    const TTorn* g = quadrant_.Grups()->Torn(torn("G"));
    ASSERT_TRUE(g);
    EXPECT_EQ(pintor->Colors, (QHash<int, QColor>{{guardies, aQColor(g->TorCol)}}));
    fotografiar(r, QStringLiteral("registre-panell-assignacions"));

    // Agents checked: only the assignments that have one of them, with those agents alone.
    const int guardia = quadrant_.Grups()->Assignacions()->MultiplePerId(guardies)->agents.value(0);
    const QList<QVariant> triats{guardia};
    CLEMarcarObjectes(p->CLEAgents, &triats);
    r->BotoCercarClick(nullptr);
    EXPECT_EQ(ids(r->Arbre), QList<int>{guardies});
    EXPECT_EQ(r->Arbre->TextPrincipal(r->Arbre->FilaArrel(0)), quadrant_.Grups()->Agents()->Nom(guardia));
    // A start date on the times page: none starts in 2030; the criterion
    // cleared, the assignment is back.
    CLEDesmarcarTots(p->CLEAgents);
    p->AplicarCriteriTemps(1138, QStringLiteral("EN @ 20300101 20300102"));
    r->BotoCercarClick(nullptr);
    EXPECT_TRUE(ids(r->Arbre).isEmpty());
    p->NetejarTaulaDates();
    CLEMarcarObjectes(p->CLEAgents, &triats);
    r->BotoCercarClick(nullptr);
    EXPECT_EQ(ids(r->Arbre), QList<int>{guardies});
    // The inactive ones only: none.
    CLEDesmarcarTots(p->CLEAgents);
    p->CBInact->setChecked(true);
    EXPECT_FALSE(p->CBAct->isChecked());
    r->BotoCercarClick(nullptr);
    EXPECT_TRUE(ids(r->Arbre).isEmpty());
}

TEST_P(PanellsModelBd, CheckingForChangesListsAgainOnlyAfterAChange) {
    carregarQuadrant();
    TRegistre* r = obrirLlista(3219);
    ASSERT_TRUE(r);
    const int n = r->Arbre->NombreFiles();
    ASSERT_GT(n, 0);
    // A row taken away by hand shows whether the panel listed again.
    r->Arbre->TreureId(assignacio("Torns rotatius 2026-2027"));
    r->Panel()->ComprovarCanvis();
    EXPECT_EQ(r->Arbre->NombreFiles(), n - 1);
    quadrant_.Grups()->MarcarCanvi();
    r->Panel()->ComprovarCanvis();
    EXPECT_EQ(r->Arbre->NombreFiles(), n);
    r->Arbre->TreureId(assignacio("Torns rotatius 2026-2027"));
    r->Panel()->ComprovarCanvis();
    EXPECT_EQ(r->Arbre->NombreFiles(), n - 1);
}

}  // namespace

namespace {

TEST_P(PanellsModelBd, RefreshListsTheModelAgain) {
    carregarQuadrant();
    TRegistre* r = obrirLlista(3224);
    ASSERT_TRUE(r);
    const int n = r->Arbre->NombreFiles();
    // A rotation the model takes after its page saved it shows on the refresh of its item.
    TLlistaRotacions* llista = quadrant_.Grups()->Cicles()->Rotacions(3105);
    ASSERT_TRUE(llista);
    TRotacio* nova = llista->AfegirRotacioText(9500001, QStringLiteral("0.L"), {torn("M")});
    nova->RotNom = QStringLiteral("Matins alterns");
    r->Panel()->RefrescarItem(0, 9500001, u'M');
    EXPECT_EQ(r->Arbre->NombreFiles(), n + 1);
    EXPECT_TRUE(r->Arbre->TrobarId(9500001));
    // Deleted, and gone from the model: gone from the list.
    llista->Treure(9500001);
    r->Panel()->RefrescarItem(-1, 9500001, u'D');
    EXPECT_EQ(r->Arbre->NombreFiles(), n);
    EXPECT_FALSE(r->Arbre->TrobarId(9500001));
}

}  // namespace
