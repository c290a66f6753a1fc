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
        const QList<int>* dia = buffer.TornsDia(A1, d);
        EXPECT_EQ(dia ? *dia : QList<int>(), c.esperat) << c.nom;
        EXPECT_EQ(buffer.TornsDia(A2, d), nullptr);
        EXPECT_EQ(buffer.TornsDia(A1, d + 1), nullptr);
    }
    // A day entry without shifts is answered as none.
    TQuaAsg buffer(torns.get());
    buffer.NouAgent(A1)->NouDia(M, d);
    EXPECT_NE(buffer.Agent(A1)->Dia(d), nullptr);
    EXPECT_EQ(buffer.TornsDia(A1, d), nullptr);
}

}  // namespace

MORV_PROVA_ROSTER(EdicioGraella);
