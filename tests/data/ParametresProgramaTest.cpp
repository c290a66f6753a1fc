// Settings shortcuts, the temporary folder, the position lookup and the
// user check of the value-list manager.
#include "BaseRegistres.h"

#include <QDir>

#include "common/EntornPrograma.h"
#include "data/ParametresPrograma.h"

namespace {

class Parametres : public ProvaRegistres {};

TEST_P(Parametres, TemporaryFolderEndsWithASeparator) {
    marc_.valorsConfig = QStringList{"Altre=1"};
    EXPECT_EQ(DirectoriTemporalAplicacio(), CarpetaTemporal() + QDir::separator());
    marc_.valorsConfig = QStringList{"DirectoriTemporal=/tmp/morv"};
    EXPECT_EQ(DirectoriTemporalAplicacio(), "/tmp/morv" + QString(QDir::separator()));
    marc_.valorsConfig = QStringList{"DirectoriTemporal=/tmp/morv/"};
    EXPECT_EQ(DirectoriTemporalAplicacio(), "/tmp/morv/");
}

TEST_P(Parametres, PositionsAndAuthorisedUsers) {
    exec({"INSERT INTO reg (RegId, RegStr, RegEst, RegPos) VALUES (85001, 3034, 'X', 85002)"});
    EXPECT_EQ(RegIdPerPosicio(85002), 85001);
    EXPECT_EQ(RegIdPerPosicio(85999), 0);
    EXPECT_FALSE(EsPrimerCop());
    EXPECT_EQ(IdInicialModul(3034), -1);

    // Workstation 7: no links give the default; links decide once there are any.
    EXPECT_TRUE(UsuariAutoritzat(85100, true));
    EXPECT_FALSE(UsuariAutoritzat(85100, false));
    exec({"INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (1014, 85100, 3, 0)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (1014, 85100, 7, 1)"});
    EXPECT_FALSE(UsuariAutoritzat(85100, true));
    exec({"INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (1014, 85100, 7, 0)"});
    EXPECT_TRUE(UsuariAutoritzat(85100, false));
    exec({"ALTER TABLE xno RENAME TO xnoprv"});
    EXPECT_FALSE(UsuariAutoritzat(85100, true));  // a failed read authorises nobody
    exec({"ALTER TABLE xnoprv RENAME TO xno"});
}

MORV_PROVA_REGISTRES(Parametres);

}  // namespace
