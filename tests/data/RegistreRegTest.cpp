// Master record rows and the record cache.
#include "BdProva.h"
#include "EsquemaRegistres.h"

#include "data/RegistreReg.h"

namespace {

// Checks single records of "reg" and the cache that hands them out. The fixture builds the schema
// and inserts row 40; the cache tests then change or delete that row directly in the database and
// compare what the cache gives before and after a forced reload. The last test needs no database:
// it builds records from name=value lines and shows how bad or overlong values are settled.
class LlistaRegProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested again here.
        if (IsSkipped() || HasFatalFailure()) return;
        const QString error = esquemareg::crear(bd());
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        exec({"INSERT INTO reg (RegId, RegStr, RegNum, RegBase, RegNom, RegCre, RegPare, RegTan) "
              "VALUES (40, 3034, 17, 2024, 'Festius', '2024-03-15 06:30:00', 3, 1)"});
    }
};

TEST_P(LlistaRegProva, KeepsRowsUntilReloaded) {
    TLlistaReg cache(&connexio());
    const TRegistreReg* r = cache.Registre(40);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RegNom, "Festius");
    EXPECT_EQ(r->TextNumero(), "17/2024");
    EXPECT_EQ(DataHoraAText('D', r->RegCre), "20240315063000");
    EXPECT_EQ(r->RegEst, "A");
    EXPECT_EQ(r->RegBlo, "D");

    // Cached: a change in the database is not seen until a reload.
    exec({"UPDATE reg SET RegNom='Canviat', RegPare=9 WHERE RegId=40"});
    // The same pointer comes back: the row was not read again.
    EXPECT_EQ(cache.Registre(40), r);
    EXPECT_EQ(cache.ValorCamp(40, "regpare"), 3);
    const TRegistreReg* nou = cache.Registre(40, true);
    ASSERT_NE(nou, nullptr);
    // A reload makes a separate object, so callers holding r keep the old values.
    EXPECT_NE(nou, r);
    EXPECT_EQ(nou->RegNom, "Canviat");
    EXPECT_EQ(r->RegNom, "Festius");  // the earlier row stays valid
    EXPECT_EQ(cache.ValorCamp(40, "RegPare"), 9);

    // Deleted and reloaded: nothing, and the id is no longer found.
    exec({"DELETE FROM reg WHERE RegId=40"});
    EXPECT_EQ(cache.Registre(40, true), nullptr);
    EXPECT_EQ(nou->RegNom, "Canviat");
    EXPECT_EQ(cache.ValorCamp(40, "RegPare"), 0);
    EXPECT_EQ(cache.Registre(0), nullptr);
}

TEST_P(LlistaRegProva, ReadsColumnsOfCachedRowsOnly) {
    TLlistaReg cache(&connexio());
    // Asking for a column does not load the row: the stored 17 reads as 0 until Registre(40) has
    // run.
    EXPECT_EQ(cache.ValorCamp(40, "RegNum"), 0);  // never loaded
    ASSERT_NE(cache.Registre(40), nullptr);
    EXPECT_EQ(cache.ValorCamp(40, "RegNum"), 17);
    EXPECT_EQ(cache.ValorCamp(40, "RegTan"), 1);
    // A text column gives 0.
    EXPECT_EQ(cache.ValorCamp(40, "RegNom"), 0);
    EXPECT_EQ(cache.Registre(41), nullptr);
    // A missing id gives a record with RegId 0, which callers must test.
    EXPECT_EQ(TRegistreReg::CreatePerId(41, &connexio()).RegId, 0);
    EXPECT_EQ(TRegistreReg::CreatePerId(40, &connexio()).RegNum, 17);
}

MORV_PROVA_BD(LlistaRegProva);

TEST(RegistreReg, FromValues) {
    // The name "regtan" matches without case.
    const QStringList valors{"RegId=5", "RegNum=x", "RegEst=DX", "RegBlo=Q", "RegPrf=ABCDEFGHIJ",
                             "RegNom=" + QString(300, 'n'), "RegMod=20240101120000", "regtan=1"};
    const TRegistreReg r = TRegistreReg::CreateDeValors(&valors);
    EXPECT_EQ(r.RegId, 5);
    EXPECT_EQ(r.RegNum, 0);
    EXPECT_EQ(r.RegEst, "D");
    EXPECT_EQ(r.RegBlo, "D");
    EXPECT_EQ(r.RegPrf, "ABCDEF");
    EXPECT_EQ(r.RegNom.size(), 255);
    EXPECT_EQ(DataHoraAText('D', r.RegMod), "20240101120000");
    EXPECT_EQ(r.RegTan, 1);
    const QStringList b{"RegBlo=B", "RegEst="};
    EXPECT_EQ(TRegistreReg::CreateDeValors(&b).RegBlo, "B");
    EXPECT_EQ(TRegistreReg::CreateDeValors(&b).RegEst, "A");
    EXPECT_EQ(TRegistreReg::CreateDeValors(nullptr).RegBlo, "D");

    TRegistreReg n;
    // Without a RegBase the number stands alone, unlike "17/2024" above.
    n.RegNum = 5;
    EXPECT_EQ(n.TextNumero(), "5");
    EXPECT_EQ(TRegistreReg::CreateCopia(&r).RegPrf, "ABCDEF");
}

}  // namespace
