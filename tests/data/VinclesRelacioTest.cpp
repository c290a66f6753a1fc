// Links of a relation: own and inherited links, the own-link flag, and the
// readers of linked ids, on the database built from the shipped script.
#include "BaseRegistres.h"

#include "data/DefElement.h"
#include "data/LlistaXfi.h"
#include "data/VinclesRelacio.h"

namespace {

class Relacio : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 84001 <- 84002 <- 84003 (grandparent, parent, record).
        exec({"INSERT INTO reg (RegId, RegStr, RegEst) VALUES (84001, 3034, 'A')",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegPare) VALUES (84002, 3034, 'A', 84001)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegPare) VALUES (84003, 3034, 'A', 84002)"});
        rel_.XfiId = 8201, rel_.XfiHer = 1;
    }
    void vincle(int ori, int dst, int atr, int ord, int est = 0) {
        exec({QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoAtr, XnoOrd, XnoEst) "
                             "VALUES (8201, %1, %2, %3, %4, %5)").arg(ori).arg(dst).arg(atr).arg(ord).arg(est)});
    }
    // Each entry as other end, attribute, order, own end and the own-link flag.
    QStringList llegir(int registre, const TDefElement& e) {
        rel_.Vincles.clear();
        LlegirVinclesRelacio(rel_, registre, e);
        QStringList r;
        for (const auto& v : rel_.Vincles)
            r << QStringLiteral("%1 %2 %3 %4 %5").arg(v->Altre).arg(v->XnoAtr).arg(v->XnoOrd).arg(v->Propi)
                     .arg(v->LlegitPropi ? "propi" : "heretat");
        return r;
    }
    TDefElement element(int id, const QString& estat = "A") {
        TDefElement e;
        e.RegId = id, e.Estat = estat;
        return e;
    }
    DefRelacio rel_;
};

TEST_P(Relacio, OwnAndInheritedLinks) {
    vincle(84003, 84500, 0, 1);      // own, overridden by the parent's attribute 1
    vincle(84003, 84504, 0, 2, 1);   // own, withdrawn
    vincle(84002, 84500, 1, 1);
    vincle(84002, 84501, 3, 2);      // attribute 3 is not inherited
    vincle(84002, 84502, 2, 3);
    vincle(84002, 84503, 1, 4);
    vincle(84001, 84502, 1, 1);      // overrides the parent's -2
    EXPECT_EQ(llegir(84003, element(84003)),
              QStringList({"84500 -1 1 84003 propi", "84502 -1 2 84003 heretat", "84503 -1 3 84003 heretat"}));
    EXPECT_EQ(llegir(84003, element(84003, "D")),
              QStringList({"84500 -1 1 84003 propi", "84504 0 2 84003 propi", "84502 -1 3 84003 heretat",
                            "84503 -1 4 84003 heretat"}));
    // A new record under the parent: the parent's links, numbered 1, 2, 3.
    TDefElement nou = element(0);
    nou.Mode = 1, nou.RegPare = 84002;
    EXPECT_EQ(llegir(0, nou), QStringList({"84500 -1 1 0 heretat", "84502 -1 2 0 heretat", "84503 -1 3 0 heretat"}));
    // Not inherited: own links only.
    rel_.XfiHer = 0;
    EXPECT_EQ(llegir(84003, element(84003)), QStringList("84500 0 1 84003 propi"));
    EXPECT_EQ(informes(), QStringList());
}

// A RegPare cycle (84001 under 84003) ends the walk: each ancestor read once,
// the cycle reported once, the record's own links not taken as inherited.
TEST_P(Relacio, AParentCycleEndsTheWalkAndIsReportedOnce) {
    exec({"UPDATE reg SET RegPare = 84003 WHERE RegId = 84001"});
    vincle(84003, 84500, 0, 1);
    vincle(84002, 84502, 2, 1);
    vincle(84001, 84503, 1, 1);
    EXPECT_EQ(llegir(84003, element(84003)),
              QStringList({"84500 0 1 84003 propi", "84502 -2 2 84003 heretat", "84503 -1 3 84003 heretat"}));
    ASSERT_EQ(informes().size(), 1);
    EXPECT_TRUE(informes().first().contains("RegPare cycle")) << informes().first().toStdString();
}

TEST_P(Relacio, ReversedRelationReadsByDestination) {
    vincle(84600, 84003, 0, 1);
    rel_.XfiRev = 1, rel_.XfiHer = 0;
    EXPECT_EQ(llegir(84003, element(84003)), QStringList("84600 0 1 84003 propi"));
}

TEST_P(Relacio, FillingFromTheCache) {
    DefRelacio r;
    r.XfiId = 5;
    EXPECT_FALSE(OmplirDefRelacio(r, 999999));
    EXPECT_EQ(r.XfiId, 5);
    const TRegistreXfi* x = marc_.llistaXfi->Registre(3058);
    ASSERT_NE(x, nullptr);
    r.Vincles.push_back(std::make_unique<DefVincle>());
    r.Canviat = true;
    ASSERT_TRUE(OmplirDefRelacio(r, 3058));
    EXPECT_EQ(r.XfiId, 3058);
    EXPECT_EQ(r.XfiDst, x->XfiDst);
    EXPECT_TRUE(r.Vincles.empty());
    EXPECT_FALSE(r.Canviat);
    EXPECT_FALSE(r.Titol.isEmpty());
}

TEST_P(Relacio, LinkedIds) {
    vincle(84001, 84003, 0, 2, 1);
    vincle(84002, 84003, 0, 1);
    vincle(84003, 84003, 0, 3, 1);
    EXPECT_EQ(LlistaVinclesOrigen(8201, 84003), QList<int>{84002});
    exec({"UPDATE xno SET XnoEst=1 WHERE XnoXfi=8201"});
    EXPECT_EQ(LlistaVinclesOrigen(8201, 84003, {}, "XnoOrd").size(), 3);
    vincle(84003, 84500, 0, 2);
    vincle(84003, 84501, 0, 1);
    vincle(84003, 84502, 0, 4, 1);
    EXPECT_EQ(LlistaVinclesDesti(8201, 84003, true), QList<int>({84501, 84500}));
    EXPECT_EQ(LlistaVinclesDesti(8201, 84003, false), QList<int>({84003, 84502}));
    EXPECT_EQ(LlistaVinclesDesti(8201, 84003, true, "XnoDst > 84500"), QList<int>{84501});
}

MORV_PROVA_REGISTRES(Relacio);

}  // namespace
