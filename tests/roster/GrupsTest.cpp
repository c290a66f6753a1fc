// The roster model loaded from a database: multiple assignments with agent
// and group targets, start-up duplicate removal, the per-day computation,
// one-day assignments from cell edits, copies and reloads.
#include "ModelProva.h"

#include "common/RegistreErrors.h"
#include "roster/Grups.h"

namespace {

// Keeps each report as "routine:detail", so a test can pick out one routine's lines with filter()
// and compare them as text.
class Informes : public TRegistreErrors {
public:
    void RegistrarError(const QString&, const QString& rutina, const QString&, const QString& detall,
                        const QString&) override {
        linies << rutina + ":" + detall;
    }
    QStringList linies;
};

// Rows are written straight to the database in SetUp and read when a test calls model(). Extra
// rows have to be written before that call, because loading is also what removes the duplicates.
class Grups : public ProvaModel {
protected:
    void SetUp() override {
        ProvaModel::SetUp();
        // A skipped or failed base set-up returns normally to this point, so without this check
        // the inserts would run on a database that isn't ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The previous recorder is kept for TearDown to put back, since informes_ is destroyed
        // with the fixture.
        anteriorInformes_ = instalarRegistreErrors(&informes_);
        tornsBasics();
        for (int a : {1001, 1002, 1003, 1004}) agent(a, QString("A%1").arg(a));
        rotacio(501, "0", {301});
        // A two-day cycle: 302 on the first day, free on the second. On a free day, an assignment
        // of lower rank shows through.
        rotacio(502, "0.L", {302});
        // The modification time decides which of two equal assignments stays: 602 carries the
        // newer one, 603 the older.
        const QString nou = "2024-05-01 10:00:00", vell = "2024-04-01 10:00:00";
        auto fila = [](int id, int rot, const QString& inici, const QString& fi, int pri, int agent, int dsp = 0,
                       const QString& regMod = "2024-01-01 00:00:00") {
            FilaAssig f;
            f.id = id;
            f.rotacio = rot;
            f.inici = inici;
            f.fi = fi;
            f.pri = pri;
            f.agents = {{agent, dsp}};
            f.regMod = regMod;
            return f;
        };
        // Open-ended, with low priority and three targets: it gives 301 wherever nothing above it
        // has a shift for agents 1001 and 1002, and is the only one that reaches group 2001.
        FilaAssig f = fila(601, 501, "2025-01-01", "", 1, 1001);
        f.agents << qMakePair(1002, 0);
        f.grups = {{2001, 0}};
        assignacio(f);
        // 602 and 603 as the roster's direct edits store them.
        f = fila(602, 502, "2025-07-01", "2025-07-31", 5, 1001, 0, nou);
        f.dir = 1;
        assignacio(f);
        // The same as 602, under its name, but for its unit, and older:
        // deleted at start-up.
        f = fila(603, 502, "2025-07-01", "2025-07-31", 5, 1001, 0, vell);
        f.uni = 15003;
        f.nom = "A602";
        f.dir = 1;
        assignacio(f);
        // Not the same: a group target more, another displacement.
        f = fila(604, 502, "2025-07-01", "2025-07-31", 5, 1001, 0, vell);
        f.grups = {{2002, 0}};
        assignacio(f);
        // Equal to 602 except for a displacement of one day, so its 302 falls on the days that 602
        // leaves free.
        assignacio(fila(605, 502, "2025-07-01", "2025-07-31", 5, 1001, 1, vell));
        // 606 and 607 have priority 9, above 608. If the deleted or the inactive one counted,
        // 1002's days would show it.
        f = fila(606, 502, "2025-01-01", "", 9, 1002);
        f.estat = "D";
        assignacio(f);
        f = fila(607, 502, "2025-01-01", "", 9, 1002);
        f.ina = 1;
        assignacio(f);
        assignacio(fila(608, 502, "2025-08-01", "2025-08-31", 7, 1002));
        // Ten days at priority 0, the only assignment of 1004: the days around it are empty, and
        // copies to this agent need only rank above 0.
        assignacio(fila(609, 501, "2025-03-01", "2025-03-10", 0, 1004));
    }
    void TearDown() override {
        instalarRegistreErrors(anteriorInformes_);
        ProvaModel::TearDown();
    }
    // Loads everything anew from the database on each call, so a second call in a test stands for
    // a restart of the program.
    std::unique_ptr<TGrups> model() {
        return std::make_unique<TGrups>(2, QString(), dia(2025, 7, 1), &lit_, servei_.get());
    }
    // The agent's days both ways.
    static QString dies(const TGrups& g, int agent, int f, int l) {
        // The days are computed by two separate methods that must agree, so each expectation made
        // through this helper checks both of them.
        const QString rapid = textDies(g.TornsAgentDies(agent, false, ModulTorns, f, l));
        EXPECT_EQ(rapid, textDies(g.TornsAgentDiesReferencia(agent, ModulTorns, f, l)));
        return rapid;
    }
    Informes informes_;
    TRegistreErrors* anteriorInformes_ = nullptr;
};

TEST_P(Grups, LoadsActiveMultiplesAndDeletesOnlyTrueDuplicates) {
    const auto g = model();
    // 603 is missing as a duplicate and 606 because of its status D. 607 is inactive but still
    // listed; it just gives no shifts.
    EXPECT_EQ(g->Assignacions()->IdsMultiples(), (QList<int>{601, 602, 604, 605, 607, 608, 609}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM reg WHERE RegId=603"), 0);
    // The links of the deleted assignment must go together with its record.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM xno WHERE XnoOri=603"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM reg WHERE RegId=604"), 1);
    EXPECT_EQ(informes_.linies.filter("EliminarDuplicats").join(' '), "EliminarDuplicats:AgeCicId=603");
    const TQuaAssig* q = g->Assignacions()->ModulPerId(ModulTorns);
    // Kind 1 selects the group targets: 2001 comes from 601 and 2002 from 604.
    EXPECT_EQ(q->Objectius(1), (QList<int>{2001, 2002}));
    EXPECT_EQ(q->TornsDies(2001, 1, dia(2025, 7, 1), dia(2025, 7, 2)), (TDiesTorns{{301}, {301}}));
    // On 29 and 30 June only 601 applies, giving 301. On 1 July 602 gives 302; on 2 July it is
    // free and 605, one day displaced, gives 302.
    EXPECT_EQ(dies(*g, 1001, dia(2025, 6, 29), dia(2025, 7, 2)), "301,301,302,302");
    EXPECT_EQ(dies(*g, 1002, dia(2025, 7, 31), dia(2025, 8, 3)), "301,302,301,302");  // 607 is inactive
}

// Assignments that give other days or hours than a newer equal one are not
// duplicates, nor is one under another name (a copy, renamed or not, or its
// source renamed), nor one the planner saved (no direct edit's one-day row,
// equal or not): starting the program must not delete them.
TEST_P(Grups, StartUpKeepsAssignmentsThatDifferInHoursOrFlagsOrNameOrThatThePlannerSaved) {
    // Older than 602, so if one of these rows were taken for its duplicate, that row would be the
    // one deleted.
    const QString vell = "2024-04-01 10:00:00";
    const struct {
        int id;
        const char* canvi;
    } casos[] = {
        {610, "AgeCicAcu=1"},
        {611, "AgeCicBui=1"},
        {612, "AgeCicPar=1, AgeCicHin='1899-12-30 08:00:00', AgeCicHfi='1899-12-30 10:00:00'"},
        {613, "AgeCicUni=15003"},  // equal for the comparison, but named as a copy of 602
        {614, "AgeCicDir=0"},      // equal, under 602's name, but saved by the planner
    };
    for (const auto& c : casos) {
        FilaAssig f;  // 602 but older, with one change
        f.id = c.id;
        f.rotacio = 502;
        f.inici = "2025-07-01";
        f.fi = "2025-07-31";
        f.pri = 5;
        f.agents = {{1001, 0}};
        f.regMod = vell;
        f.nom = c.id == 613 ? "C1-A602" : "A602";
        f.dir = 1;
        assignacio(f);
        // The change is an SQL fragment because FilaAssig has no members for some of these
        // columns, such as the hours. It runs after the insert, so it overrides values set above,
        // as 614 does with AgeCicDir.
        exec({QString("UPDATE detagecic SET %1 WHERE AgeCicId=%2").arg(c.canvi).arg(c.id)});
    }
    const auto g = model();
    // 603 is still reported, which shows that the removal did run and passed over the five rows.
    EXPECT_EQ(informes_.linies.filter("EliminarDuplicats").join(' '), "EliminarDuplicats:AgeCicId=603");
    for (const auto& c : casos) {
        EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM reg WHERE RegId=%1").arg(c.id)), 1) << c.canvi;
        EXPECT_NE(g->Assignacions()->MultiplePerId(c.id), nullptr) << c.canvi;
    }
}

TEST_P(Grups, DaySlotsOfARange) {
    const auto g = model();
    // An end before the start gives no slots at all, unlike a day without shifts, which keeps an
    // empty slot.
    EXPECT_TRUE(g->TornsAgentDies(1004, false, ModulTorns, dia(2025, 3, 2), dia(2025, 3, 1)).empty());
    // The time of day in the start is dropped; otherwise 2 March at 18:00 would lie after the end
    // and the day would be lost.
    EXPECT_EQ(textDies(g->TornsAgentDies(1004, false, ModulTorns, dia(2025, 3, 2) + 0.75, dia(2025, 3, 2))), "301");
    EXPECT_EQ(textDies(g->TornsAgentDies(1004, true, ModulTorns, dia(2025, 3, 1), dia(2025, 3, 3))), "-,-,-");
    EXPECT_EQ(dies(*g, 1004, dia(2025, 2, 25), dia(2025, 3, 5)), "-,-,-,-,301,301,301,301,301");
    // The answer is in date order, not in the order asked: 28 February is empty, 1 March has 301
    // and 12 March is past the end of 609.
    EXPECT_EQ(textDies(g->TornsAgentPeriodes(1004, false, {dia(2025, 3, 12), dia(2025, 2, 28), dia(2025, 3, 1)}, ModulTorns)),
              "-,301,-");
    // One list for both agents without repeats: 1004 has nothing in July and 1001 has 302 on both
    // days.
    EXPECT_EQ(g->TotsTornsAgents({1004, 1001}, false, ModulTorns, dia(2025, 7, 1), dia(2025, 7, 2)), (QList<int>{302}));
    EXPECT_EQ(g->TextAgentExportacio(1004, true, dia(2025, 2, 1), dia(2025, 2, 1)), "?");
    EXPECT_EQ(g->TextAgentExportacio(1004, true, dia(2025, 3, 2), dia(2025, 3, 2)), "301");
}

TEST_P(Grups, CellEditShowsAboveTheCoveringAssignmentAndSurvivesARestart) {
    auto g = model();
    const int d = dia(2025, 8, 10);
    EXPECT_EQ(dies(*g, 1002, d - 1, d + 1), "302,301,302");  // 608 (priority 7), its free day from 601
    TRotacio* r = g->Cicles()->Rotacions(ModulTorns)->CrearPerTorns({303}, 1);
    ASSERT_NE(r, nullptr);
    const TCicleAssigMul* m = g->Assignacions()->NouMultiple(1002, 0, ModulTorns, r->RotId, d);
    ASSERT_NE(m, nullptr);
    // One above 608's 7, even though 608 is free on that day. The inactive 607, with 9, isn't
    // counted, or this would be 10.
    EXPECT_EQ(m->AgeCicPri, 8);
    EXPECT_EQ(dies(*g, 1002, d - 1, d + 1), "302,303,302");
    // The new model sees only what was stored, so this also checks that the edit was saved and
    // that start-up doesn't delete it.
    g = model();
    EXPECT_EQ(dies(*g, 1002, d - 1, d + 1), "302,303,302");
    EXPECT_EQ(dies(*g, 1001, dia(2025, 7, 1), dia(2025, 7, 1)), "302");
}

TEST_P(Grups, CopiesRankAboveTheDestinationsAssignments) {
    const auto g = model();
    // A group source with an agent destination is refused, and the checks below see that 1003 got
    // nothing.
    EXPECT_FALSE(g->CopiarAssignacions({"TIPORI=1", "TIPDES=0", "OBJORI=1002", "OBJDES=1003"}));
    const TQuaAssig* q = g->Assignacions()->ModulPerId(ModulTorns);
    ASSERT_NE(q->Llista(1003, 0), nullptr);
    EXPECT_TRUE(q->Llista(1003, 0)->empty());
    const int f = dia(2025, 8, 1), l = dia(2025, 8, 6);
    const auto copies = g->CopiarAssignacions({"OBJORI=1002", "OBJDES=1004", "DATINI=01/08/2025", "DATFIN=06/08/2025"});
    ASSERT_TRUE(copies);
    ASSERT_FALSE(copies->isEmpty());
    for (const TCicleAssig* c : *copies) {
        EXPECT_EQ(c->AgeCicPri, 1);  // 1004 has priority 0 only
        EXPECT_EQ(c->objectiu, 1004);
    }
    // The copies are already in the model when CopiarAssignacions returns, without a reload.
    EXPECT_EQ(dies(*g, 1004, f, l), dies(*g, 1002, f, l));
    g->CanviarAssignacio(1004, 0, *copies);
    // Handing the copies to CanviarAssignacio took them out again, and 609 ended in March, so
    // August is empty.
    EXPECT_EQ(dies(*g, 1004, f, l), "-,-,-,-,-,-");
}

TEST_P(Grups, ReloadsTakeActiveRecordsAndRemovedAgentsLeaveNothing) {
    const auto g = model();
    // Changed behind the model's back: 608 keeps counting in memory until the agent is reloaded.
    exec({"UPDATE reg SET RegEst='D' WHERE RegId=608"});
    EXPECT_TRUE(g->RecarregarAgent(1002, 1002));
    // Without 608 both days fall to 601; before, the first of them was 302.
    EXPECT_EQ(dies(*g, 1002, dia(2025, 8, 1), dia(2025, 8, 2)), "301,301");
    g->TreureAgent(1001);
    EXPECT_EQ(g->Agents()->Agent(1001), nullptr);
    EXPECT_EQ(g->Assignacions()->ModulPerId(ModulTorns)->Llista(1001, 0), nullptr);
    // Asking for a removed agent is allowed and still gives one empty slot per day.
    EXPECT_EQ(dies(*g, 1001, dia(2025, 7, 1), dia(2025, 7, 1)), "-");
    // Dropping a multiple whose agent has gone.
    g->Assignacions()->TreureMultiple(602);
    EXPECT_EQ(g->Assignacions()->MultiplePerId(602), nullptr);
    const TDateTime abans = g->DarrerCanvi();
    // There is no agent 0, so nothing is removed and the time of the last change must not move.
    g->TreureAgent(0);
    EXPECT_EQ(g->DarrerCanvi(), abans);
}

MORV_PROVA_ROSTER(Grups);

}  // namespace
