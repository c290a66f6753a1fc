// The links of a record page: the two reads by the record's state, the
// entries handed to descriptors, the look-ups, moving links to a newer
// record, and inherited links with a parent chain that loops.

#include "../controls/BaseControls.h"

#include "data/DefElement.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"
#include "records/VinclesPagina.h"
#include "records/RefrescComboVincle.h"
#include "controls/Combos.h"
#include "controls/OmplirControls.h"

namespace {

class VinclesPaginaTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Calendars 95001 <- 95002 <- 95003 (parents), 95004 and 95005 to link to.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare) VALUES (95001,3034,'A','C1',0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare) VALUES (95002,3034,'A','C2',95001)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare) VALUES (95003,3034,'A','C3',95002)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare) VALUES (95004,3034,'A','C4',0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare) VALUES (95005,3034,'A','C5',0)"});
    }
    void vincle(int id, int tipus, int ori, int dst, int est, int atr = 0, int ordre = 1) {
        exec({QString("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoDst,XnoEst,XnoAtr,XnoOrd,XnoFix) "
                      "VALUES (%1,%2,%3,%4,%5,%6,%7,0)").arg(95100 + id).arg(tipus).arg(ori).arg(dst).arg(est).arg(atr).arg(ordre)});
    }
    static QList<int> ids(const TLlistaVincles& l) {
        QList<int> r;
        for (const auto& v : l) r << v->XnoId - 95100;
        return r;
    }
};

TEST(VinclesPagina, LinkTags) {
    const struct { qint64 tag; int index; } casos[] = {
        {4999999, -1}, {6000000, -1}, {5000000, 0}, {5000003, 3}, {5999999, 999999}, {0, -1}, {-5000001, -1}};
    for (const auto& c : casos) EXPECT_EQ(IndexPerTagVincle(c.tag), c.index) << c.tag;
}

TEST(VinclesPagina, CurrentLinkTable) {
    const auto entrada = [](int altre, TDateTime dat, TDateTime dt1, int edicio = 0) {
        auto v = std::make_unique<DefVincle>();
        v->Altre = altre, v->XnoDat = dat, v->XnoDt1 = dt1, v->EstatEdicio = edicio;
        return v;
    };
    DefRelacio r;
    EXPECT_EQ(VincleActual(nullptr), -1);
    EXPECT_EQ(VincleActual(&r), -1);
    // Start dates of 1000 or below do not count: the latest link date wins.
    r.Vincles.push_back(entrada(1, 45000, 900));
    r.Vincles.push_back(entrada(2, 45500, 1000));
    r.Vincles.push_back(entrada(3, 45200, 0));
    EXPECT_EQ(VincleActual(&r), 2);
    // A real start date wins over link dates.
    r.Vincles.push_back(entrada(4, 40000, 44000));
    r.Vincles.push_back(entrada(5, 40000, 43000));
    EXPECT_EQ(VincleActual(&r), 4);
    // An unsaved entry wins over everything.
    r.Vincles.push_back(entrada(6, 0, 0, 1));
    EXPECT_EQ(VincleActual(&r), 6);
    EXPECT_EQ(IndexEntradaVincle(r, 5, 0), 4);
    r.XfiDt1 = 1;  // dated: the start date must match too
    EXPECT_EQ(IndexEntradaVincle(r, 5, 0), -1);
    EXPECT_EQ(IndexEntradaVincle(r, 5, 43000), 4);
    EXPECT_EQ(IdsEntrades(r), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_P(VinclesPaginaTest, ActiveRecordReadsActiveLinksOnly) {
    vincle(1, 3058, 95003, 95004, 0);   // leaving, active
    vincle(2, 3058, 95003, 95005, 1);   // leaving, withdrawn
    vincle(3, 3057, 95004, 95003, 0);   // pointing at it, active
    vincle(4, 3057, 95005, 95003, 1);   // pointing at it, withdrawn
    vincle(5, 3058, 95003, 95003, 0);   // to itself: once
    TLlistaVincles directes, inversos;
    ASSERT_TRUE(LlegirVinclesRegistre(95003, true, directes, inversos, marc_.connexio.get()));
    EXPECT_EQ(ids(directes), (QList<int>{1, 5}));
    EXPECT_EQ(ids(inversos), QList<int>{3});
    // Any other state: withdrawn links leaving the record too, never those pointing at it.
    ASSERT_TRUE(LlegirVinclesRegistre(95003, false, directes, inversos, marc_.connexio.get()));
    EXPECT_EQ(ids(directes), (QList<int>{1, 2, 5}));
    EXPECT_EQ(ids(inversos), QList<int>{3});

    // Entries are normalised: the record on this side, the other record linked.
    std::vector<std::unique_ptr<DefRelacio>> rel;
    for (const auto& [tipus, rev, her] : {std::tuple{3058, 0, 0}, std::tuple{3057, 3057, 0}, std::tuple{3058, 0, 1}}) {
        auto r = std::make_unique<DefRelacio>();
        r->XfiId = tipus, r->XfiRev = rev, r->XfiHer = her, r->XfiOst = 3034, r->XfiDst = 3034;
        rel.push_back(std::move(r));
    }
    RepartirVincles(rel, 95003, directes, inversos);
    EXPECT_EQ(IdsEntrades(*rel[0]), (QList<int>{95004, 95005, 95003}));
    EXPECT_EQ(IdsEntrades(*rel[1]), QList<int>{95004});
    EXPECT_EQ(rel[1]->Vincles[0]->Propi, 95003);
    EXPECT_TRUE(rel[2]->Vincles.empty());  // inherited descriptors read their own links
    EXPECT_EQ(IndexDescriptorVincle(rel, 3057), 1);
    EXPECT_EQ(IndexDescriptorVincle(rel, 1), -1);
    EXPECT_EQ(IdsVinculatsModul(rel, inversos, 3034), (QList<int>{95004, 95005, 95003}));
    EXPECT_TRUE(IdsVinculatsModul(rel, inversos, 3028).isEmpty());

    // A copy holds the same entries and owns its own.
    TLlistaVincles copia;
    CopiarVincles(directes, copia);
    ASSERT_EQ(ids(copia), ids(directes));
    EXPECT_NE(copia[0].get(), directes[0].get());
}

TEST_P(VinclesPaginaTest, MovingLinksJoinsTheSaveAndLeavesExcludedTypes) {
    vincle(1, 3058, 95003, 95004, 0);
    vincle(2, 3057, 95005, 95003, 0);
    vincle(3, 1013, 1011, 95003, 0);
    vincle(4, 3058, 95003, 95005, 1);
    const QString sql = "SELECT XnoId - 95100, XnoOri, XnoDst FROM xno WHERE XnoId BETWEEN 95101 AND 95104 ORDER BY XnoId";
    const QStringList abans = files(sql);
    {
        TTransaccio t(marc_.connexio.get());
        ASSERT_TRUE(TraspassarVincles(95002, 95003, {1013}, marc_.connexio.get()));
        t.Fallar();
    }
    EXPECT_EQ(files(sql), abans);
    ASSERT_TRUE(TraspassarVincles(95002, 95003, {1013, 3}, marc_.connexio.get()));
    EXPECT_EQ(files(sql), (QStringList{"1|95002|95004", "2|95005|95002", "3|1011|95003", "4|95003|95005"}));
}

TEST_P(VinclesPaginaTest, InheritanceKeepsTheLargestAttributeAndStopsOnACycle) {
    vincle(1, 3058, 95003, 95004, 0, 1);
    vincle(2, 3058, 95002, 95004, 0, 2);   // same id, larger attribute from the parent
    vincle(3, 3058, 95002, 95005, 0, 1);   // new id from the parent
    vincle(4, 3058, 95001, 95005, 0, 3);   // grandparent: larger again
    vincle(5, 3058, 95001, 95004, 0, 1);   // grandparent: smaller, the larger stays
    DefRelacio r;
    r.XfiId = 3058, r.XfiHer = 1;
    TDefElement e;
    e.RegId = 95003, e.Mode = 0;
    QList<int> vinculats, atributs;
    VinculatsAmbHerencia(r, e, vinculats, atributs, marc_.connexio.get());
    EXPECT_EQ(vinculats, (QList<int>{95004, 95005}));
    EXPECT_EQ(atributs, (QList<int>{-2, -3}));

    // A new record starts at its description's parent.
    TDefElement nou;
    nou.Mode = 1, nou.RegPare = 95002;
    vinculats.clear(), atributs.clear();
    VinculatsAmbHerencia(r, nou, vinculats, atributs, marc_.connexio.get());
    EXPECT_EQ(vinculats, (QList<int>{95004, 95005}));
    EXPECT_EQ(atributs, (QList<int>{-2, -3}));

    // A parent chain that loops ends instead of reading for ever.
    exec({"UPDATE reg SET RegPare=95003 WHERE RegId=95001"});
    vinculats.clear(), atributs.clear();
    VinculatsAmbHerencia(r, e, vinculats, atributs, marc_.connexio.get());
    EXPECT_EQ(vinculats, (QList<int>{95004, 95005}));

    // Not inherited: the record's own links only.
    r.XfiHer = 0;
    vinculats.clear(), atributs.clear();
    VinculatsAmbHerencia(r, e, vinculats, atributs, marc_.connexio.get());
    EXPECT_EQ(vinculats, QList<int>{95004});
    EXPECT_EQ(atributs, QList<int>{1});
}

// A record made while the page was open shows in its link combo after the
// refill, and the combo keeps the record it showed.
TEST_P(VinclesPaginaTest, RefillShowsANewRecordAndKeepsTheChoice) {
    exec({"INSERT INTO detcal (CalId, CalNom) VALUES (95004, 'C4')"});
    TComboBox combo;
    OmplirControlLlista(&combo, 3034, true);
    SeleccionarComboPerId(&combo, 95004);
    ASSERT_GE(combo.currentIndex(), 0);
    const int abans = combo.count();
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (95006,3034,'A','Nou calendari')",
          "INSERT INTO detcal (CalId, CalNom) VALUES (95006, 'Nou calendari')"});
    ASSERT_TRUE(RefrescarComboVincle(&combo, 'C', 3034, 0, QString(), "C"));
    EXPECT_EQ(combo.count(), abans + 1);
    EXPECT_GE(combo.findText("Nou calendari"), 0);
    EXPECT_EQ(IdObjecte(combo.objecte(combo.currentIndex())), 95004);
    // Typed history is left alone.
    EXPECT_FALSE(RefrescarComboVincle(&combo, 'K', 3034, 0, QString(), "K"));
    // After a choice: refilled and the chosen record selected.
    OmplirComboVincleAmb(&combo, "C", 3034, QString(), 95006);
    EXPECT_EQ(combo.currentText(), "Nou calendari");
}

MORV_PROVA_CONTROLS(VinclesPaginaTest);

}  // namespace
