// The run's progress steps and the exact bytes of its result and version files.
#include "updater/Barra.h"

#include <gtest/gtest.h>

using namespace ombrelix;

TEST(Barra, PosicioDelPasArrodonidaAlParell) {
    const struct {
        int n, total, posicio;
    } casos[] = {
        {0, 1, 100}, {0, 2, 50}, {1, 2, 100}, {0, 3, 33}, {1, 3, 67}, {2, 3, 100},
        {0, 8, 12},    // 12.5 -> 12
        {2, 8, 38},    // 37.5 -> 38
        {0, 40, 2},    // 2.5 -> 2
        {0, 200, 0},   // 0.5 -> 0
        {2, 200, 2},   // 1.5 -> 2
        {5, 0, 100},   // no total
    };
    for (const auto& c : casos) EXPECT_EQ(TBarra::PosicioPas(c.n, c.total), c.posicio) << c.n << "/" << c.total;
}

TEST(Barra, BytesDelResultatIDelFitxerDeVersio) {
    EXPECT_EQ(TextResultat(Resultat::OK), QByteArray("OK;"));
    EXPECT_EQ(TextResultat(Resultat::KO), QByteArray("KO;"));
    EXPECT_EQ(TextResultat(Resultat::NP), QByteArray("NP;"));
    EXPECT_EQ(TextFitxerVersio("2.4.1"), QByteArray("[Morvalitren]\nVer=2.4.1\n"));
    EXPECT_EQ(TextFitxerVersio(""), QByteArray("[Morvalitren]\nVer=\n"));
}
