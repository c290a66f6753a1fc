// The mark a run that stores a version keeps of where it stands, and what a
// COMMIT whose answer was lost is found to have stored.
#include "updater/MarcaExecucio.h"

#include <gtest/gtest.h>

using namespace ombrelix;

TEST(MarcaExecucio, TextDeLaMarca) {
    TMarcaExecucio m;
    m.estat = TMarcaExecucio::Estat::AmbErrors;
    m.fase = 3;
    m.linia = 123456;
    m.empremta = EmpremtaOrdre({"UPDATE a SET b = 1;"}, "5.3.3");
    // It fits the cfg of every database built so far (older test schemas keep 20 characters).
    EXPECT_LE(m.Text().size(), 20);
    EXPECT_EQ(m.Text(), "K3.123456:" + m.empremta);
    const std::optional<TMarcaExecucio> llegida = TMarcaExecucio::DeText(m.Text());
    ASSERT_TRUE(llegida);
    EXPECT_EQ(llegida->estat, m.estat);
    EXPECT_EQ(llegida->fase, 3);
    EXPECT_EQ(llegida->linia, 123456);
    EXPECT_EQ(llegida->empremta, m.empremta);
    for (const char* text : {"", "B3", "X3.0:ab", "B9.0:ab", "B3.0:", "B3.-1:ab", "5.3.3"})
        EXPECT_FALSE(TMarcaExecucio::DeText(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(TMarcaExecucio::DeText("B2.0:ab")->Inicial());
    EXPECT_FALSE(TMarcaExecucio::DeText("D2.0:ab")->Inicial());
    // Another script, or the same one storing another version, is another command.
    EXPECT_NE(EmpremtaOrdre({"UPDATE a SET b = 1;"}, "5.3.4"), m.empremta);
    EXPECT_NE(EmpremtaOrdre({"UPDATE a SET b = 2;"}, "5.3.3"), m.empremta);
    EXPECT_NE(EmpremtaOrdre({"UPDATE a SET b", "= 1;"}, "5.3.3"), EmpremtaOrdre({"UPDATE a SET b =", "1;"}, "5.3.3"));
}

TEST(MarcaExecucio, VeredicteDeLaRelectura) {
    const TEstatVersio abans{"5.3.2", QStringLiteral("B3.0:ab")}, fase{"5.3.2", QStringLiteral("B4.0:ab")},
        final{"5.3.3", std::nullopt}, sense{"5.3.3", std::nullopt};
    const struct {
        TEstatVersio llegit, abans, despres;
        TResultatCanvi veredicte;
    } casos[] = {
        {fase, abans, fase, TResultatCanvi::Desat},
        {abans, abans, fase, TResultatCanvi::NoDesat},
        {final, fase, final, TResultatCanvi::Desat},
        {fase, fase, final, TResultatCanvi::NoDesat},
        // Something else is there (another run wrote since): nobody can tell.
        {TEstatVersio{"5.3.2", QStringLiteral("B4.7:cd")}, abans, fase, TResultatCanvi::Incert},
        // The phase would have left what was there already.
        {sense, sense, final, TResultatCanvi::Incert},
    };
    for (const auto& c : casos) EXPECT_EQ(VeredicteRelectura(c.llegit, c.abans, c.despres), c.veredicte);
}
