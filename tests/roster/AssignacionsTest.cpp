// Expansion of single assignments and their resolution by priority, on
// models held in memory over the database's shifts. Every resolution is
// checked both ways: day by day and through the pieces.
#include "ModelProva.h"

namespace {

class Assignacions : public ProvaModel {
protected:
    void SetUp() override {
        ProvaModel::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it is tested
        // for here before anything is built on the database.
        if (IsSkipped() || HasFatalFailure()) return;
        tornsBasics();
        torns_ = carregarTorns();
        m_ = std::make_unique<ModelMemoria>(torns_.get());
    }
    // The agent's days, after checking that both resolutions agree.
    QString dies(int agent, int f, int l) {
        // A difference between the two resolutions fails the test even when the first one matches
        // the caller's expected text.
        const QString rapid = textDies(m_->assig->TornsDies(agent, 0, f, l));
        EXPECT_EQ(rapid, textDies(m_->assig->TornsDiesReferencia(agent, 0, f, l)));
        return rapid;
    }
    // m_ is given a bare pointer to these shifts. Members are destroyed in reverse order, so
    // torns_ must stay declared before m_.
    std::unique_ptr<TLlistaTorns> torns_;
    std::unique_ptr<ModelMemoria> m_;
};

// The position in the rotation is (day - start - displacement) modulo its three days. With 7, 30
// March lies 29 days after the start: 29 - 7 = 22 leaves 1, so 302 comes first, then the free day.
TEST_P(Assignacions, ExpansionFollowsDisplacementAndRange) {
    m_->rotacio(1, "0.1.L", {301, 302});
    struct Cas {
        int desplacament, primer, darrer;
        const char* dies;
    } casos[] = {
        {0, dia(2025, 3, 1), dia(2025, 3, 6), "301,302,-,301,302,-"},
        {1, dia(2025, 3, 1), dia(2025, 3, 6), "-,301,302,-,301,302"},
        {-1, dia(2025, 3, 1), dia(2025, 3, 6), "302,-,301,302,-,301"},
        {0, dia(2025, 2, 27), dia(2025, 3, 2), "-,-,301,302"},
        {7, dia(2025, 3, 30), dia(2025, 4, 1), "302,-,-"},  // past the end
    };
    for (const Cas& c : casos) {
        TCicleAssig a(nullptr, &m_->calendaris, ModulTorns, &m_->cicles, nullptr);
        a.rotacio = 1;
        a.inici = dia(2025, 3, 1);
        a.fi = dia(2025, 3, 31);
        a.desplacament = c.desplacament;
        EXPECT_EQ(textDies(a.TornsPerDia(c.primer, c.darrer)), c.dies) << c.desplacament;
    }
}

// The date part is dropped, and an end that is not later than the start gets a whole day added:
// 22:00 to 06:00 ends at 1.25.
TEST_P(Assignacions, OwnHoursEndOnTheNextDayWhenNotAfterTheStart) {
    TCicleAssig a(nullptr, nullptr, ModulTorns, nullptr, nullptr);
    for (const auto& [ini, fi, esperat] : {std::tuple{22.0 / 24, 6.0 / 24, 1 + 6.0 / 24}, {8.0 / 24, 8.0 / 24, 1 + 8.0 / 24},
                                           {8.0 / 24, 15.0 / 24, 15.0 / 24}}) {
        a.PosarHores(40000 + ini, 40000 + fi);
        EXPECT_NEAR(a.HoraFi(), esperat, 1e-9);
        EXPECT_NEAR(a.HoraInici(), ini, 1e-9);
    }
}

TEST_P(Assignacions, PeriodsAreRunsOfDaysWithItems) {
    m_->rotacio(1, "0.0.L.0.L", {301});
    TCicleAssig* a = m_->assignacio(1, 1, dia(2025, 5, 1), FiObert);
    auto text = [](const TPeriodes& p) {
        QStringList t;
        for (const TPeriode& x : p.periodes()) t << QString("%1-%2").arg(int(x.inici)).arg(int(x.fi));
        return t.join(' ');
    };
    // The rotation has shifts on days 1, 2 and 4 of its five, which makes two runs. With ambBuits
    // the free days count as well and one run covers all five.
    const int d1 = dia(2025, 5, 1);
    EXPECT_EQ(text(a->Periodes(d1, d1 + 4)), QString("%1-%2 %3-%3").arg(d1).arg(d1 + 1).arg(d1 + 3));
    a->ambBuits = true;
    EXPECT_EQ(text(a->Periodes(d1, d1 + 4)), QString("%1-%2").arg(d1).arg(d1 + 4));
    EXPECT_EQ(text(a->Periodes(d1 - 10, d1 - 1)), "");
}

TEST_P(Assignacions, HighestPriorityTakesItsDaysAndLowerOnesFillTheRest) {
    m_->rotacio(1, "0", {301});
    m_->rotacio(2, "0.L", {302});
    const int f = dia(2025, 6, 28), l = dia(2025, 7, 3);
    m_->assignacio(1, 1, dia(2025, 1, 1), dia(2025, 12, 31), 1);
    TCicleAssig* estiu = m_->assignacio(1, 2, dia(2025, 7, 1), dia(2025, 7, 31), 5);
    EXPECT_EQ(dies(1, f, l), "301,301,301,302,301,302");
    // The free 2 July first falls through to the lower assignment; with ambBuits the higher one
    // holds it empty. With AgeCicIna set it takes no day. Each change shows in the next resolution
    // without a call to Ordenar.
    estiu->ambBuits = true;
    EXPECT_EQ(dies(1, f, l), "301,301,301,302,-,302");
    estiu->AgeCicIna = 1;
    EXPECT_EQ(dies(1, f, l), "301,301,301,301,301,301");
}

TEST_P(Assignacions, EqualPriorityGoesToTheLaterChange) {
    m_->rotacio(1, "0", {301});
    m_->rotacio(2, "0", {302});
    TCicleAssig* a = m_->assignacio(1, 1, dia(2025, 1, 1), FiObert, 3);
    TCicleAssig* b = m_->assignacio(1, 2, dia(2025, 1, 1), FiObert, 3);
    const int d = dia(2025, 2, 1);
    for (const auto& [modA, modB, esperat] : {std::tuple{45001.5, 45001.0, "301"}, {45001.0, 45001.5, "302"},
                                              {45001.0, 45001.0, "302"}}) {  // same second: the later id
        a->reg.Modificar().RegMod = modA;
        b->reg.Modificar().RegMod = modB;
        // The change date breaks the tie in priority, so the agent's list is sorted again after
        // the dates are altered and before it is resolved.
        m_->assig->Ordenar(1, 0);
        EXPECT_EQ(dies(1, d, d), esperat);
    }
    // The last case leaves a at 45001.0, midnight on 16 March 2023. The key is the priority in
    // three digits, then that moment.
    EXPECT_EQ(a->ClauPrioritat(), "003.20230316000000");
}

TEST_P(Assignacions, AccumulatingShiftsShareTheDayOnlyWithinTheSharingClass) {
    m_->rotacio(1, "0", {304});  // sharing class
    m_->rotacio(2, "0", {305});  // sharing class
    m_->rotacio(3, "0", {301});  // ordinary
    const int d = dia(2025, 4, 1);
    m_->assignacio(1, 2, d - 5, d + 5, 0);
    m_->assignacio(2, 3, d - 5, d + 5, 0);
    for (int agent : {1, 2}) m_->assignacio(agent, 1, d, d + 5, 2)->acumula = true;
    // From d on both agents have 304 on top. Agent 1 has 305 below it, of the sharing class too,
    // so both stay; agent 2's ordinary 301 gives way.
    EXPECT_EQ(dies(1, d - 1, d + 1), "305,304+305,304+305");
    EXPECT_EQ(dies(2, d - 1, d + 1), "301,304,304");
}

TEST_P(Assignacions, UncoveredRangesOfThePieces) {
    m_->rotacio(1, "0", {301});
    TCicleAssig* a = m_->assignacio(1, 1, dia(2025, 5, 4), dia(2025, 5, 6));
    TAssignacionsDies r(m_->cicles.Rotacions(ModulTorns), &m_->calendaris);
    r.AfegirTrossos(*a, nullptr, dia(2025, 5, 1), dia(2025, 5, 10));
    QStringList t;
    // Days are numbered from 30 April, so the covered days are 4 to 6. The later gap is expected
    // first.
    for (const TInterval& i : r.Buits(dia(2025, 5, 1), dia(2025, 5, 10)))
        t << QString("%1-%2").arg(int(i.inici) - dia(2025, 4, 30)).arg(int(i.fi) - dia(2025, 4, 30));
    EXPECT_EQ(t.join(' '), "7-10 1-3");
}

TEST_P(Assignacions, ByCalendarRunsOnTheCalendarsDays) {
    m_->rotacio(1, "0.1.2", {301, 302, 303});
    m_->rotacio(2, "0", {306});
    m_->calendari(7, {}, {dia(2025, 6, 2), dia(2025, 6, 3), dia(2025, 6, 9)});
    m_->assignacio(1, 2, dia(2025, 1, 1), FiObert, 0);
    TCicleAssig* a = m_->assignacio(1, 1, 0, 0, 4);
    // The rotation advances only on the calendar's days: 2, 3 and 9 June take 301, 302 and 303,
    // whatever lies between. Adjacent days form one piece, and the assignment's own dates, both 0,
    // do not limit it.
    a->perCalendari = true;
    a->calendari = 7;
    const int f = dia(2025, 6, 1);
    const auto res = m_->assig->AssignacionsDies(1, 0, f, dia(2025, 6, 10));
    QStringList trossos;
    for (const auto& t : res->Trossos())
        if (t->rotacio == 1) trossos << QString("%1-%2").arg(int(t->inici) - f + 1).arg(int(t->fi) - f + 1);
    EXPECT_EQ(trossos.join(' '), "9-9 2-3");
    EXPECT_EQ(dies(1, f, dia(2025, 6, 10)), "306,301,302,306,306,306,306,306,303,306");
    a->calendari = 8;  // a calendar the model does not hold: no days
    EXPECT_EQ(dies(1, f, f + 2), "306,306,306");
}

TEST_P(Assignacions, RotationsWithoutDaysGiveNothing) {
    m_->rotacio(1, "0", {301});
    TRotacio* buida = m_->rotacio(2, "", {301});
    m_->assignacio(1, 1, dia(2025, 1, 1), FiObert, 0);
    TCicleAssig* a = m_->assignacio(1, 2, dia(2025, 1, 1), FiObert, 1);
    a->ambBuits = true;
    buida->RotDur = 1;  // a duration but no day: it holds its range, empty
    EXPECT_EQ(dies(1, dia(2025, 1, 1), dia(2025, 1, 2)), "-,-");
    buida->RotDur = 0;  // no duration: it takes nothing
    EXPECT_EQ(dies(1, dia(2025, 1, 1), dia(2025, 1, 2)), "301,301");
}

TEST_P(Assignacions, MultipleWithoutTargetsIsNotSaved) {
    TCicleAssigMul m(nullptr, nullptr, ModulTorns, nullptr, servei_.get());
    m.rotacio = 1;
    EXPECT_EQ(m.Desar(), 0);
    // valor gives -1 when a query fails, so 0 also shows that the table exists.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM detagecic"), 0);
}

INSTANTIATE_TEST_SUITE_P(Bd, Assignacions, testing::Values(TipusBdRoster::Sqlite), nomTipusBdRoster);

}  // namespace
