// Writing links: checks of both records first, replacement of the same
// active link in one change, redirection to the version in force, and the
// next ids, on the database built from the shipped script.
#include "BaseRegistres.h"

#include "data/EscripturaVincles.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"
#include "data/RellotgeServidor.h"

namespace {

class Vincles : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Calendars: 81001, 81002 active, 81003 deactivated, 81004 superseded
        // by the active 81005, 81006 superseded by the deactivated 81007.
        for (const auto& [id, est, ant] : QList<std::tuple<int, QString, int>>{
                 {81001, "A", 0}, {81002, "A", 0}, {81003, "D", 0}, {81004, "X", 0}, {81005, "A", 81004},
                 {81006, "X", 0}, {81007, "D", 81006}})
            exec({QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegAnt) VALUES (%1, 3034, '%2', %3)")
                      .arg(id).arg(est).arg(ant)});
    }
    TDadesVincle vincle(int tipus, int origen, int desti, bool silenci = false) {
        TDadesVincle v;
        v.Tipus = tipus, v.Origen = origen, v.Desti = desti, v.Silenci = silenci;
        return v;
    }
    QStringList vincles(int tipus) {
        return files(QStringLiteral("SELECT XnoOri, XnoDst, XnoEst FROM xno WHERE XnoXfi=%1 ORDER BY XnoId").arg(tipus));
    }
    QString avis(std::initializer_list<int> literals) {
        QStringList t;
        for (int l : literals) t << TextLiteral(l);
        return t.join("\r\n");
    }
};

TEST_P(Vincles, RefusalsKeepTheOldLinkAndAreTold) {
    struct Cas {
        const char* nom;
        int origen, desti;
        bool silenci;
        QStringList avisos;
    };
    // An active link of the same type is there before each case.
    for (const Cas& c : {Cas{"deactivated destination", 81001, 81003, false, {avis({90249, 29459})}},
                         Cas{"missing destination", 81001, 99999999, false, {avis({90249, 29457, 29458})}},
                         Cas{"silent", 99999999, 81001, true, {}},
                         Cas{"superseded without a version in force", 81006, 81002, false,
                             {avis({90249, 29457, 29458})}}}) {
        exec({"DELETE FROM xno WHERE XnoXfi=3058",
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, %1, %2, 0)")
                  .arg(c.origen).arg(c.desti)});
        ui_.missatges.clear();
        EXPECT_EQ(DesarVincles(vincle(3058, c.origen, c.desti, c.silenci)), 0) << c.nom;
        EXPECT_EQ(vincles(3058), QStringList(QStringLiteral("%1|%2|0").arg(c.origen).arg(c.desti))) << c.nom;
        EXPECT_EQ(ui_.missatges, c.avisos) << c.nom;
    }
    // A failed insert rolls the replacement back: the old link stays.
    exec({GetParam() == BD_SQLITE
              ? "CREATE TRIGGER falla BEFORE INSERT ON xno WHEN NEW.XnoAtr=99 BEGIN SELECT RAISE(ABORT, 'prova'); END"
              : "CREATE TRIGGER falla BEFORE INSERT ON xno FOR EACH ROW BEGIN IF NEW.XnoAtr=99 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prova'; END IF; END",
          "DELETE FROM xno WHERE XnoXfi=3058", "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 81001, 81002, 0)"});
    TDadesVincle v = vincle(3058, 81001, 81002);
    v.Atribut = 99;
    EXPECT_EQ(DesarVincles(v), 0);
    EXPECT_EQ(vincles(3058), QStringList("81001|81002|0"));
}

TEST_P(Vincles, ReplacesRedirectsAndSkipsTheChecksWhenAsked) {
    const int primer = DesarVincles(vincle(3057, 81001, 81002));
    ASSERT_GT(primer, 0);
    const int segon = DesarVincles(vincle(3057, 81001, 81002));
    ASSERT_GT(segon, 0);
    EXPECT_EQ(vincles(3057), QStringList("81001|81002|0"));
    EXPECT_EQ(enter("SELECT XnoId FROM xno WHERE XnoXfi=3057"), segon);

    // A superseded origin: the link is written from its version in force,
    // and told before; a superseded destination: told after.
    ASSERT_GT(DesarVincles(vincle(3058, 81004, 81001)), 0);
    ASSERT_GT(DesarVincles(vincle(3058, 81002, 81004)), 0);
    EXPECT_EQ(vincles(3058), QStringList({"81005|81001|0", "81002|81005|0"}));
    EXPECT_EQ(ui_.missatges, QStringList(2, avis({90249, 29460, 29461})));

    // Type 1013 and a withdrawn link are written without looking at the records.
    EXPECT_GT(DesarVincles(vincle(1013, 81003, 99999999)), 0);
    TDadesVincle retirat = vincle(3058, 99999999, 81003);
    retirat.Estat = 1;
    EXPECT_GT(DesarVincles(retirat), 0);
    EXPECT_EQ(vincles(1013), QStringList("81003|99999999|0"));
    EXPECT_EQ(vincles(3058).last(), "99999999|81003|1");

    // With a start date in the key, only the link of that start date is replaced.
    const_cast<TRegistreXfi*>(marc().llistaXfi->Registre(3106))->XfiDt1 = 1;
    const TDateTime d1 = DataHora(QDate(2024, 1, 1)), d2 = DataHora(QDate(2024, 6, 1));
    for (TDateTime d : {d1, d2, d1}) {
        TDadesVincle v = vincle(3106, 81001, 81002);
        v.DataInici = d;
        v.Atribut = d == d1 ? 1 : 2;
        EXPECT_GT(DesarVincles(v), 0);
    }
    EXPECT_EQ(files("SELECT XnoAtr FROM xno WHERE XnoXfi=3106 AND XnoOri=81001 ORDER BY XnoId"), QStringList({"2", "1"}));
    // The link date defaults to today; the fixed flag is kept.
    TDadesVincle fix = vincle(3529, 81001, 81002);
    fix.Fix = 1;
    ASSERT_GT(DesarVincles(fix), 0);
    EXPECT_EQ(files("SELECT XnoFix FROM xno WHERE XnoXfi=3529"), QStringList("1"));
    EXPECT_EQ(files("SELECT XnoDat FROM xno WHERE XnoXfi=3529").value(0).left(10),
              aQDate(DataHoraActual()).toString("yyyy-MM-dd"));

    EXPECT_TRUE(TreureVincle(3057, 81001, 81002, false));
    EXPECT_EQ(vincles(3057), QStringList("81001|81002|1"));
    EXPECT_TRUE(TreureVincle(3106, 81001, 81002, true));
    EXPECT_EQ(enter("SELECT COUNT(*) FROM xno WHERE XnoXfi=3106 AND XnoOri=81001"), 0);
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(Vincles, IdsComeFromTheirRangesAndMessagesWaitForTheChange) {
    // Link types below 1000 take range 0 ids; range 0 full goes on above 100000.
    EXPECT_EQ(DesarVincles(vincle(94, 81001, 81002)), 202);
    exec({"INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst) VALUES (89999, 1, 0, 0)"});
    TTitularNumeracio titular;
    EXPECT_EQ(SeguentXnoId(0, titular), 100001);
    EXPECT_TRUE(titular->Bloquejat());
    titular.reset();
    EXPECT_EQ(SeguentXnoId(1, titular), 90001);
    titular.reset();
    EXPECT_EQ(SeguentRegId(0), 81008);
    EXPECT_EQ(SeguentRegId(1), 90003);
    EXPECT_EQ(SeguentRegId(2), 100087);

    // A refusal told while the caller holds a change is shown once it ends.
    auto torn = std::make_unique<TNumBase>("xno", "XnoId", "", "", 0, 7, DataHoraActual(), QChar('G'));
    ASSERT_TRUE(torn->Bloquejar());
    EXPECT_EQ(DesarVincles(vincle(3058, 81001, 81003)), 0);
    EXPECT_TRUE(ui_.missatges.isEmpty());
    torn.reset();
    EXPECT_EQ(ui_.missatges, QStringList(avis({90249, 29459})));

    // Versions: the first active one, none, or a loop (reported).
    EXPECT_EQ(VersioActivaSeguent(81004), 81005);
    EXPECT_EQ(VersioActivaSeguent(81006), 0);
    EXPECT_EQ(VersioActivaSeguent(81001), 0);
    exec({"UPDATE reg SET RegAnt=81007 WHERE RegId=81006"});
    EXPECT_EQ(VersioActivaSeguent(81006), 0);
    EXPECT_FALSE(informes().isEmpty());
    // Sequences are an Oracle thing; names are checked.
    EXPECT_EQ(SeguentValorSequencia("XNO; DROP", ""), -1);
}

MORV_PROVA_REGISTRES(Vincles);

}  // namespace
