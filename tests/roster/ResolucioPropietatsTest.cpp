// On randomly built models the day-by-day resolution gives, for every target
// and day, what the resolution through pieces gives, and a day's items do not
// depend on the range asked. By-calendar assignments run on calendars with
// member days before their start (explicit days, included calendars), whose
// phase a fixed table of hand-worked cases pins down.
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
        const int nCal = n(0, 4);
        for (int c = 1; c <= nCal; ++c) {
            // A start inside the days, so that some member days come before it.
            const QString ini = TextData(base + n(-30, 40));
            if (p(50)) {
                QList<int> dies;
                for (int k = n(1, 25); k > 0; --k) dies << base + n(-20, 100);
                m.calendari(c, p(60) ? QStringList{"INI=" + ini} : QStringList{}, dies);
            } else {
                const QString fin = TextData(base + n(41, 120));
                m.calendari(c, {"INI=" + ini, "FIN=" + fin, QString("SET=%1").arg(p(50) ? "135" : "24567")});
            }
            if (c > 1 && p(40)) m.calendaris.Calendari(c)->AfegirCalendaris({n(1, c - 1)}, 1);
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
                    a->reg.Modificar().RegMod = 45000 + n(0, 3) / 86400.0;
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
                    // The same days asked from a later start.
                    const int f2 = f + n(0, l - f);
                    const TDiesTorns cua(rapid.begin() + (f2 - f), rapid.end());
                    ASSERT_EQ(text(m.assig->TornsDies(objectiu, tipus, f2, l), f2), text(cua, f2))
                        << "seed " << llavor << " target " << objectiu << " kind " << tipus << " from " << f2;
                    ASSERT_EQ(text(m.assig->TornsDiesReferencia(objectiu, tipus, f2, l), f2), text(cua, f2))
                        << "seed " << llavor << " target " << objectiu << " kind " << tipus << " from " << f2;
                }
        }
    }
    EXPECT_GT(diesComparats, 50000);
}

// By-calendar days before the calendar's start: the member-day index runs on
// through the start (-1 the last member day before it), and the rotation day
// is that index less the displacement, modulo the cycle. Rotation A, B, C
// (301, 302, 303); March 2025 begins on a Saturday.
TEST_P(ResolucioPropietats, ByCalendarDaysBeforeTheStartKeepTheirPhase) {
    tornsBasics();
    const auto torns = carregarTorns();
    auto d = [](int dia) { return ::dia(2025, 3, dia); };
    struct Cas {
        const char* nom;
        int desplacament;
        int primer, darrer;  // days of March asked
        const char* esperat;
    } casos[] = {
        // Explicit days 2, 4, 6, 8, 10 from the 6th: indexes -2, -1, 0, 1, 2.
        {"explicit days", 0, 1, 10, "-,302,-,303,-,301,-,302,-,303"},
        // Days 10 to 20 from the 10th, including the days 3 and 5: indexes
        // -2, -1, then 0 on; displaced by 1.
        {"included days", 1, 1, 12, "-,-,301,-,302,-,-,-,-,303,301,302"},
        // Mondays, Wednesdays and Fridays from the 17th, including those of
        // 1 to 16 March: the 3rd is -6 ... the 14th -1; displaced by -1.
        {"included weekdays", -1, 3, 19, "302,-,303,-,301,-,-,302,-,303,-,301,-,-,302,-,303"},
    };
    for (size_t k = 0; k < std::size(casos); ++k) {
        const Cas& c = casos[k];
        ModelMemoria m(torns.get());
        m.rotacio(1, "0.1.2", {301, 302, 303});
        if (k == 0) {
            m.calendari(1, {"INI=" + TextData(d(6))}, {d(2), d(4), d(6), d(8), d(10)});
        } else if (k == 1) {
            m.calendari(2, {}, {d(3), d(5)});
            m.calendari(1, {"INI=" + TextData(d(10)), "FIN=" + TextData(d(20))});
            m.calendaris.Calendari(1)->AfegirCalendaris({2}, 1);
        } else {
            m.calendari(2, {"INI=" + TextData(d(1)), "FIN=" + TextData(d(16)), "SET=135"});
            m.calendari(1, {"INI=" + TextData(d(17)), "FIN=" + TextData(d(31)), "SET=135"});
            m.calendaris.Calendari(1)->AfegirCalendaris({2}, 1);
        }
        TCicleAssig* a = m.assignacio(1, 1, d(1), FiObert, 0, c.desplacament);
        a->perCalendari = true;
        a->calendari = 1;
        const QString esperat = c.esperat;
        const QStringList dies = esperat.split(',');
        EXPECT_EQ(textDies(m.assig->TornsDies(1, 0, d(c.primer), d(c.darrer))), esperat) << c.nom;
        EXPECT_EQ(textDies(m.assig->TornsDiesReferencia(1, 0, d(c.primer), d(c.darrer))), esperat) << c.nom;
        // Asked from each later day, the days show the same.
        for (int des = c.primer + 1; des <= c.darrer; ++des) {
            const QString cua = dies.mid(des - c.primer).join(',');
            EXPECT_EQ(textDies(m.assig->TornsDies(1, 0, d(des), d(c.darrer))), cua) << c.nom << " from " << des;
            EXPECT_EQ(textDies(m.assig->TornsDiesReferencia(1, 0, d(des), d(c.darrer))), cua)
                << c.nom << " from " << des;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bd, ResolucioPropietats, testing::Values(TipusBdRoster::Sqlite), nomTipusBdRoster);

}  // namespace
