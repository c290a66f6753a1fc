// The server clock: read at most once a minute, "now" moving in between.
#include "BdProva.h"

#include "data/RellotgeServidor.h"

#include <cmath>

namespace {

constexpr double Segon = 1.0 / 86400.0;

class RellotgeProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ara_ = DataHora(QDate(2001, 1, 1), QTime(12, 0));
        EstablirRellotgeLocal([this] { return ara_; });
        OblidarLecturaServidor();
    }
    void TearDown() override {
        EstablirRellotgeLocal({});
        OblidarLecturaServidor();
        ProvaBd::TearDown();
    }
    TDateTime ara_ = 0;
};

TEST_P(RellotgeProva, KeepsTheServerTimeMovingBetweenReads) {
    const TDateTime primer = DataHoraServidor();
    EXPECT_TRUE(MateixaDataHora(DataHoraActual(), primer));
    if (GetParam() == TipusBdProva::Sqlite) {
        // No server clock: the local clock.
        EXPECT_TRUE(MateixaDataHora(primer, ara_));
        ara_ += 30 * Segon;
        EXPECT_TRUE(MateixaDataHora(DataHoraServidor(), ara_));
        return;
    }
    // The server's time (today), not the local clock (2001).
    EXPECT_LT(std::fabs(primer - DataHoraLocal()), 1.0);
    // 30 and 50 seconds later: not read again, the first reading moved on.
    for (int s : {30, 50}) {
        ara_ = DataHora(QDate(2001, 1, 1), QTime(12, 0)) + s * Segon;
        EXPECT_TRUE(MateixaDataHora(DataHoraServidor(), primer + s * Segon)) << s;
        EXPECT_TRUE(MateixaDataHora(DataHoraActual(), primer + s * Segon)) << s;
    }
    // 100 seconds after the first read (though only 50 after the last call):
    // the server is read again, and it has not moved by 100 seconds.
    ara_ = DataHora(QDate(2001, 1, 1), QTime(12, 0)) + 100 * Segon;
    EXPECT_GT(std::fabs(DataHoraServidor() - (primer + 100 * Segon)), 30 * Segon);
}

MORV_PROVA_BD(RellotgeProva);

}  // namespace
