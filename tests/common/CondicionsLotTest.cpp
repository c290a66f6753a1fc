// Id conditions in runs: every id once, in order, each run within its size.

#include "common/CondicionsLot.h"

#include <gtest/gtest.h>

TEST(CondicionsLot, RunsOfIdsInOrder) {
    struct Cas {
        QList<int> ids;
        int mida;
        QStringList esperat;
    };
    const QList<Cas> casos = {
        {{}, 500, {}},
        {{7}, 500, {"RegId IN (7)"}},
        {{1, -2, 3}, 2, {"RegId IN (1,-2)", "RegId IN (3)"}},
        {{4, 5}, 0, {"RegId IN (4)", "RegId IN (5)"}},  // a size below 1 counts as 1
    };
    for (const Cas& c : casos) EXPECT_EQ(CondicionsInPerLots("RegId", c.ids, c.mida), c.esperat);
}
