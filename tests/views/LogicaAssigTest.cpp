// The assignment frame's arithmetic: displacement limits and days, the
// first preview day of a rotation, the reference date and typed values.
#include "views/LogicaAssig.h"

#include <gtest/gtest.h>

namespace la = logica_assig;

TEST(LogicaAssig, DisplacementLimitsAndDays) {
    // A 7-day rotation: 6 days, or 0 weeks.
    EXPECT_EQ(la::LimitDesplacament(7, false), 6);
    EXPECT_EQ(la::LimitDesplacament(7, true), 0);
    EXPECT_EQ(la::LimitDesplacament(15, true), 2);
    EXPECT_EQ(la::LimitDesplacament(0, false), 0);
    struct Cas {
        int valor;
        bool setmanes;
        int llargada;
        int dies;
    };
    for (const Cas& c : {Cas{2, false, 7, 2}, Cas{-2, false, 7, -2}, Cas{7, false, 7, 0}, Cas{1, true, 14, 7},
                         Cas{2, true, 14, 0}, Cas{3, false, 0, 0}})
        EXPECT_EQ(la::DesplacamentDies(c.valor, c.setmanes, c.llargada), c.dies) << c.valor << " " << c.llargada;
    // A row's own displacement: kept within the rotation, else the general one.
    EXPECT_EQ(la::DesplacamentFila(1, true, true, 10, 3), 7);
    EXPECT_EQ(la::DesplacamentFila(2, true, true, 10, 3), 3);
    EXPECT_EQ(la::DesplacamentFila(2, false, false, 10, 3), 3);
}

TEST(LogicaAssig, FirstPreviewDay) {
    struct Cas {
        int desplacament;
        bool ambReferencia;
        int diesReferencia;
        int dia;
    };
    // A 7-day rotation: +2 days starts at rotation day 5, -2 at day 2; a
    // reference date three days after the start, at day 3.
    for (const Cas& c : {Cas{0, false, 0, 0}, Cas{2, false, 0, 5}, Cas{-2, false, 0, 2}, Cas{0, true, 3, 3},
                         Cas{2, true, 3, 1}, Cas{-2, true, 6, 1}})
        EXPECT_EQ(la::DiaInicialRotacio(7, c.desplacament, c.ambReferencia, c.diesReferencia), c.dia)
            << c.desplacament << " " << c.diesReferencia;
}

TEST(LogicaAssig, ReferenceDateAndTypedValues) {
    const TDateTime ini = 46000, fi = 46010;
    EXPECT_TRUE(la::AmbDataAplicacio("CTO", true, false, ini + 3, ini, true, fi));
    EXPECT_FALSE(la::AmbDataAplicacio("TOR", true, false, ini + 3, ini, true, fi));
    EXPECT_FALSE(la::AmbDataAplicacio("CTO", false, false, ini + 3, ini, true, fi));
    EXPECT_FALSE(la::AmbDataAplicacio("CTO", true, true, ini + 3, ini, true, fi));
    EXPECT_FALSE(la::AmbDataAplicacio("CTO", true, false, ini, ini, true, fi)) << "not after the start";
    EXPECT_FALSE(la::AmbDataAplicacio("CTO", true, false, fi + 1, ini, true, fi));
    EXPECT_TRUE(la::AmbDataAplicacio("CTO", true, false, fi + 100, ini, false, fi)) << "no end";

    EXPECT_EQ(la::CorregirDesplacament("7", 6), "0");
    EXPECT_EQ(la::CorregirDesplacament("-6", 6), "-6");
    EXPECT_EQ(la::FiNoAbansInici(ini, ini - 2), ini);
    EXPECT_EQ(la::FiNoAbansInici(ini, fi), fi);
    for (QChar c : QString("0123456789-")) EXPECT_TRUE(la::TeclaDesplacament(c));
    EXPECT_TRUE(la::TeclaDesplacament(QChar(8)));
    EXPECT_TRUE(la::TeclaDesplacament(QChar(13)));
    for (QChar c : QString("a+. ")) EXPECT_FALSE(la::TeclaDesplacament(c));
}
