// Id conditions in runs: every id once, in order, each run within its size.

#include "common/CondicionsLot.h"
#include "common/Consulta.h"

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

// Ids bound one by one in a single condition, each parameter named by its position.
TEST(CondicionsLot, BoundIdsInOneCondition) {
    TConsulta q(nullptr, QLatin1Char('X'));
    EXPECT_EQ(CondicioInLligada(q, QStringLiteral("RegId"), {7, 9}, QStringLiteral("_Id")),
              QStringLiteral("RegId IN (:_Id0,:_Id1)"));
    ASSERT_EQ(q.NombreParametres(), 2);
    EXPECT_EQ(q.Parametres().value(1).value(0), QStringLiteral("_Id1"));
    EXPECT_EQ(q.Parametres().value(1).value(1), QStringLiteral("9"));
}
