/*
 * Checks the program-wide settings, which are the fixed number and time formats, the month names,
 * the folders and base name, and the database kind, together with the elapsed-time clock. The
 * settings outlive each test, so a test that changes one restores it or clears the override before
 * it ends.
 */
#include "common/EntornPrograma.h"
#include "common/Rellotge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <type_traits>

namespace {

TEST(EntornPrograma, FormatsFixos) {
    EXPECT_EQ(FormatsPrograma::SeparadorDecimal, u',');
    EXPECT_EQ(FormatsPrograma::SeparadorMilers, u'.');
    EXPECT_EQ(FormatsPrograma::SeparadorHora, u':');
    EXPECT_EQ(FormatsPrograma::FormatHoraCurt, QStringLiteral("hh:nn"));
    EXPECT_EQ(FormatsPrograma::FormatHoraLlarg, QStringLiteral("hh:nn:ss"));
    // The date separator can be changed at run time, so only its presence is checked and not its
    // value.
    EXPECT_FALSE(SeparadorData().isNull());
}

TEST(EntornPrograma, NomsDelsMesos) {
    QStringList abans;
    for (int m = 1; m <= 12; ++m) {
        abans << NomMesLlarg(m);
        EXPECT_FALSE(abans.last().isEmpty()) << m;
    }
    EXPECT_EQ(NomMesLlarg(0), QString());
    EXPECT_EQ(NomMesLlarg(13), QString());

    QStringList nous;
    for (int m = 1; m <= 12; ++m) nous << QStringLiteral("mes%1").arg(m);
    EXPECT_TRUE(EstablirNomsMesos(nous));
    EXPECT_EQ(NomMesLlarg(12), QStringLiteral("mes12"));
    // Eleven names are refused as a whole. Had they been stored, month 1 would now read "mes2".
    EXPECT_FALSE(EstablirNomsMesos(nous.mid(1)));
    EXPECT_EQ(NomMesLlarg(1), QStringLiteral("mes1"));
    EXPECT_TRUE(EstablirNomsMesos(abans));
}

TEST(EntornPrograma, CarpetesINomDelPrograma) {
    EXPECT_EQ(CarpetaPrograma(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(NomBasePrograma(), QStringLiteral("test_common"));
    EXPECT_TRUE(QDir(CarpetaTemporal()).exists());
    EXPECT_FALSE(CarpetaTemporal().endsWith(u'/'));

    // The trailing slash is dropped when the folder is set, so callers can always append "/" and a
    // name.
    EstablirCarpetaPrograma(QStringLiteral("/opt/morv/"));
    EstablirNomBasePrograma(QStringLiteral("carv"));
    EXPECT_EQ(CarpetaPrograma(), QStringLiteral("/opt/morv"));
    EXPECT_EQ(NomBasePrograma(), QStringLiteral("carv"));
    // An empty value removes the override, and the folder goes back to the one of the executable.
    EstablirCarpetaPrograma(QString());
    EstablirNomBasePrograma(QString());
    EXPECT_EQ(CarpetaPrograma(), QCoreApplication::applicationDirPath());
}

TEST(EntornPrograma, TipusDeBaseDeDadesEnUs) {
    const int abans = TipusBDEnUs();
    EstablirTipusBDEnUs(5);
    EXPECT_EQ(TipusBDEnUs(), 5);
    EstablirTipusBDEnUs(abans);
}

TEST(Rellotge, SeixantaQuatreBitsIMonoton) {
    // A signed 32-bit count of milliseconds would overflow after about 25 days, so the width is
    // fixed at compile time.
    static_assert(std::is_same_v<decltype(MilisegonsTranscorreguts()), qint64>);
    qint64 anterior = MilisegonsTranscorreguts();
    EXPECT_GE(anterior, 0);
    for (int i = 0; i < 1000; ++i) {
        const qint64 ara = MilisegonsTranscorreguts();
        // Many readings fall within the same millisecond, so equal values are accepted and only a
        // step back fails.
        EXPECT_GE(ara, anterior);
        anterior = ara;
    }
}

}  // namespace
