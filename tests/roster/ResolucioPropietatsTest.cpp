// On randomly built models the day-by-day resolution gives, for every target
// and day, what the resolution through pieces gives.
#include "ModelProva.h"

#include <random>

namespace {

class ResolucioPropietats : public ProvaModel {};

QString text(const TDiesTorns& dies, int primer) {
    QStringList t;
    for (size_t s = 0; s < dies.size(); ++s) {
        QStringList items;
        for (int i : dies[s]) items << QString::number(i);
        t << QString("%1:%2").arg(primer + int(s)).arg(items.join('+'));
    }
    return t.join(' ');
}

TEST_P(ResolucioPropietats, FastPathMatchesPieces) {
    tornsBasics();
    const auto torns = carregarTorns();
    ASSERT_EQ(torns->count(), 6);
    const int base = dia(2025, 3, 1);
    int diesComparats = 0;
    for (unsigned llavor = 1; llavor <= 300; ++llavor) {
        std::mt19937 g(llavor);
        auto n = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
        auto p = [&](int percent) { return n(1, 100) <= percent; };
        ModelMemoria m(torns.get());
        const int nRot = n(1, 6);
        for (int r = 1; r <= nRot; ++r) {
            QList<int> items;
            for (int k = n(1, 4); k > 0; --k) items << 300 + n(1, 6);
            QStringList dies;
            for (int d = n(1, 9); d > 0; --d) {
                if (p(30)) {
                    dies << "L";
                    continue;
                }
                QStringList peces;
                for (int k = n(1, 2); k > 0; --k) peces << QString::number(n(0, int(items.size()) - 1 + (p(5) ? 1 : 0)));
                dies << peces.join('#');
            }
            m.rotacio(r, dies.join('.'), items);
        }
        const int nCal = n(0, 3);
        for (int c = 1; c <= nCal; ++c) {
            if (p(50)) {
                QList<int> dies;
                for (int k = n(1, 25); k > 0; --k) dies << base + n(-20, 100);
                m.calendari(c, {}, dies);
            } else {
                const QString ini = TextData(base + n(-30, 40)), fin = TextData(base + n(41, 120));
                m.calendari(c, {"INI=" + ini, "FIN=" + fin, QString("SET=%1").arg(p(50) ? "135" : "24567")});
            }
        }
        for (int tipus : {0, 1})
            for (int objectiu = 1; objectiu <= 3; ++objectiu)
                for (int k = n(0, 12); k > 0; --k) {
                    const int inici = base + n(-40, 60);
                    const int fi = p(20) ? FiObert : inici + n(0, 120);
                    TCicleAssig* a = m.assignacio(objectiu, p(5) ? 99 : n(1, nRot), inici, fi, n(0, 4), n(-10, 10), tipus);
                    a->AgeCicIna = p(10) ? 1 : 0;
                    a->ambBuits = p(25);
                    a->acumula = p(25);
                    if (nCal > 0 && p(20)) {
                        a->perCalendari = true;
                        a->calendari = p(10) ? 77 : n(1, nCal);
                    }
                    a->reg->RegMod = 45000 + n(0, 3) / 86400.0;
                }
        for (int tipus : {0, 1})
            m.assig->Ordenar(0, tipus);
        for (int consulta = 0; consulta < 3; ++consulta) {
            const int f = base + n(-15, 60), l = f + n(0, 70);
            for (int tipus : {0, 1})
                for (int objectiu = 1; objectiu <= 3; ++objectiu) {
                    const TDiesTorns rapid = m.assig->TornsDies(objectiu, tipus, f, l);
                    const TDiesTorns peces = m.assig->TornsDiesReferencia(objectiu, tipus, f, l);
                    ASSERT_EQ(text(rapid, f), text(peces, f))
                        << "seed " << llavor << " target " << objectiu << " kind " << tipus;
                    diesComparats += int(rapid.size());
                }
        }
    }
    EXPECT_GT(diesComparats, 50000);
}

INSTANTIATE_TEST_SUITE_P(Bd, ResolucioPropietats, testing::Values(TipusBdRoster::Sqlite), nomTipusBdRoster);

}  // namespace
