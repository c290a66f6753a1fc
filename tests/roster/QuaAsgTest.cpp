/*
 * Tests the buffer that collects clicks on roster cells before they are saved. Each click gives a
 * shift, an agent, a day, the state of the box and the cell's effective shifts, and returns the
 * day's new set. Canviat compares that set with the effective one, and Desar turns it into a
 * one-day assignment in the model and the database.
 */
#include "QuadrantProva.h"

#include "roster/QuaAsg.h"

namespace {

class EdicioGraella : public ProvaQuadrant {};

struct Clic {
    int torn;
    bool doble;
};

TEST_P(EdicioGraella, ClicksOnACell) {
    mostra();
    const auto torns = carregarTorns();
    const int d = dia(2026, 3, 2);
    // Each case replays its clicks on a new buffer. The expected list is both the last click's
    // answer and what the buffer then holds. In the seventh, the set goes from G1 to G1 and G2,
    // and the last click, with the box clear, leaves G1 alone.
    struct {
        const char* nom;
        QList<int> efectius;
        QList<Clic> clics;
        QList<int> esperat;
    } casos[] = {
        {"box clear: the second shift replaces", {}, {{M, false}, {N, false}}, {N}},
        {"box set: an ordinary shift replaces", {M}, {{N, true}}, {N}},
        {"box set: total-class shifts share the day, in shift order", {}, {{G2, true}, {G1, true}}, {G1, G2}},
        {"box set: seeded with the effective total-class shift", {G2}, {{G1, true}}, {G1, G2}},
        {"box set: the same shift twice stays once", {}, {{G1, true}, {G1, true}}, {G1}},
        {"box set: a total-class shift on an ordinary day replaces it", {}, {{M, true}, {G1, true}}, {G1}},
        {"box clear: a total-class shift replaces total-class ones", {}, {{G1, true}, {G2, true}, {G1, false}}, {G1}},
        {"unknown shift: nothing", {}, {{999, false}}, {}},
    };
    for (const auto& c : casos) {
        TQuaAsg buffer(torns.get());
        QList<int> darrer;
        for (const Clic& clic : c.clics) darrer = buffer.Clicar(clic.torn, A1, d, clic.doble, c.efectius);
        EXPECT_EQ(darrer, c.esperat) << c.nom;
        // This name hides the function dia() until the end of the loop body, so dates needed here
        // must be worked out before it.
        const QList<int>* dia = buffer.TornsDia(A1, d);
        EXPECT_EQ(dia ? *dia : QList<int>(), c.esperat) << c.nom;
        // The clicks must leave the other agent and the next day without an entry.
        EXPECT_EQ(buffer.TornsDia(A2, d), nullptr);
        EXPECT_EQ(buffer.TornsDia(A1, d + 1), nullptr);
    }
    // A day entry without shifts is answered as none.
    TQuaAsg buffer(torns.get());
    buffer.NouAgent(A1)->NouDia(M, d);
    EXPECT_NE(buffer.Agent(A1)->Dia(d), nullptr);
    EXPECT_EQ(buffer.TornsDia(A1, d), nullptr);
}

TEST_P(EdicioGraella, ChangedDaysBecomeOneDayAssignments) {
    mostra();
    const auto grups = model();
    const int d = dia(2026, 3, 2);
    // Asks the model again on each call, so after a save it gives the new shifts. One day asked
    // means one slot, hence the [0].
    const auto efectius = [&](int agent) { return grups->TornsAgentDies(agent, false, ModulTorns, d, d)[0]; };
    TQuaAsg buffer(grups->Torns());
    EXPECT_FALSE(buffer.Canviat(A1, d, efectius(A1)));  // nothing clicked
    buffer.Clicar(M, A1, d, true, efectius(A1));
    // Clicking the shift the cell already has leaves the set equal to the effective one, so there
    // is nothing to save.
    EXPECT_FALSE(buffer.Canviat(A1, d, efectius(A1)));  // the same shift
    buffer.Clicar(T, A1, d, false, efectius(A1));
    ASSERT_TRUE(buffer.Canviat(A1, d, efectius(A1)));

    // A shift set without a one-day rotation gets an automatic one.
    EstablirAra(dia(2026, 3, 20));
    // Counted before the first save, so the checks below can tell a new rotation from a reused
    // one.
    const int rotacions = valor("SELECT COUNT(*) FROM detrot");
    ASSERT_NE(buffer.Desar(*grups, A1, d), nullptr);
    EXPECT_EQ(efectius(A1), QList<int>{T});
    // The next day keeps M: the edit covers a single day and doesn't cut what lies beneath it.
    EXPECT_EQ(grups->TornsAgentDies(A1, false, ModulTorns, d + 1, d + 1)[0], QList<int>{M});
    // The change is stamped with the time set through EstablirAra, not with the real clock.
    EXPECT_EQ(grups->DarrerCanvi(), dia(2026, 3, 20));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM detrot"), rotacions + 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM detrot WHERE RotAut=1 AND RotDur=1"), 1);

    // The same set on another day finds that rotation again; a set that a
    // stored one-day rotation holds (G1 and G2) uses it.
    buffer.Clicar(T, A2, d, false, efectius(A2));
    ASSERT_NE(buffer.Desar(*grups, A2, d), nullptr);
    buffer.Clicar(G2, A4, d, true, efectius(A4));
    buffer.Clicar(G1, A4, d, true, efectius(A4));
    ASSERT_NE(buffer.Desar(*grups, A4, d), nullptr);
    EXPECT_EQ(efectius(A2), QList<int>{T});
    EXPECT_EQ(efectius(A4), (QList<int>{G1, G2}));
    // Still only one more than at the start, after three saves: T was created once and reused, and
    // G1 with G2 was already stored.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM detrot"), rotacions + 1);
    EXPECT_EQ(buffer.Desar(*grups, A3, d), nullptr);  // nothing clicked there
}

}  // namespace

MORV_PROVA_ROSTER(EdicioGraella);
