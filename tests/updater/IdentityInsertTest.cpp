// SQL Server's identity-insert switching, with a recording executor.
#include "updater/IdentityInsert.h"

#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

struct Gravador {
    QStringList enviades;
    QString falla;  // a statement that fails
    TIdentityInsert::Executor executor() {
        return [this](const QString& sql, QString& error) {
            enviades.append(sql);
            if (sql == falla) {
                error = QStringLiteral("refused");
                return false;
            }
            return true;
        };
    }
};

}  // namespace

TEST(IdentityInsert, NomesLesTaulesAmbIdentitatIUnaDeCadaVegada) {
    Gravador g;
    {
        TIdentityInsert ii(g.executor());
        // No catalogue read yet: nothing is sent.
        EXPECT_TRUE(ii.ActivarTaula("reg"));
        EXPECT_TRUE(g.enviades.isEmpty());

        ii.AfegirTaula("reg");
        ii.AfegirTaula("xno");
        ii.AfegirTaula("REG");  // once, without regard to case
        EXPECT_EQ(ii.taules(), QStringList({"reg", "xno"}));

        EXPECT_TRUE(ii.ActivarTaula("reg"));
        EXPECT_TRUE(ii.ActivarTaula("reg"));
        EXPECT_TRUE(ii.ActivarTaula("xno"));
        EXPECT_TRUE(ii.ActivarTaula("lid"));  // no identity column
        EXPECT_TRUE(ii.ActivarTaula("XNO"));  // the current one is compared with exact case
        EXPECT_EQ(ii.actual(), "XNO");
    }
    EXPECT_EQ(g.enviades, QStringList({"SET IDENTITY_INSERT reg ON", "SET IDENTITY_INSERT reg OFF",
                                       "SET IDENTITY_INSERT xno ON", "SET IDENTITY_INSERT xno OFF",
                                       "SET IDENTITY_INSERT XNO ON",
                                       "SET IDENTITY_INSERT XNO OFF"}));  // at the end
}

TEST(IdentityInsert, UnaActivacioFallidaNoQuedaComAActual) {
    Gravador g;
    g.falla = "SET IDENTITY_INSERT xno ON";
    TIdentityInsert ii(g.executor());
    ii.AfegirTaula("reg");
    ii.AfegirTaula("xno");
    ASSERT_TRUE(ii.ActivarTaula("reg"));
    EXPECT_FALSE(ii.ActivarTaula("xno"));
    EXPECT_EQ(ii.error(), "refused");
    // reg was switched off: it is no longer current, so writing it again switches it on.
    EXPECT_TRUE(ii.actual().isEmpty());
    g.enviades.clear();
    EXPECT_TRUE(ii.ActivarTaula("reg"));
    EXPECT_EQ(g.enviades, QStringList({"SET IDENTITY_INSERT reg ON"}));
}

TEST(IdentityInsert, DesactivarPerAInsercionsSenseId) {
    Gravador g;
    TIdentityInsert ii(g.executor());
    ii.AfegirTaula("xno");
    EXPECT_TRUE(ii.DesactivarTaula("xno"));  // not on: nothing sent
    EXPECT_TRUE(g.enviades.isEmpty());
    ii.ActivarTaula("xno");
    EXPECT_TRUE(ii.DesactivarTaula("XNO"));
    EXPECT_EQ(g.enviades, QStringList({"SET IDENTITY_INSERT xno ON", "SET IDENTITY_INSERT xno OFF"}));
    EXPECT_TRUE(ii.actual().isEmpty());
}

TEST(IdentityInsert, RefusaNomsQueNoSonIdentificadors) {
    Gravador g;
    TIdentityInsert ii(g.executor());
    ii.AfegirTaula("x; DROP TABLE reg");
    EXPECT_FALSE(ii.ActivarTaula("x; DROP TABLE reg"));
    EXPECT_TRUE(g.enviades.isEmpty());
    ii.AfegirTaula("1t");
    EXPECT_FALSE(ii.ActivarTaula("1t"));
    EXPECT_TRUE(g.enviades.isEmpty());
}
