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
        int refusat, motiu;  // the record that refuses the link, and the literal of why
    };
    // An active link of the same type is there before each case.
    for (const Cas& c : {Cas{"deactivated destination", 81001, 81003, false, {avis({90249, 29459})}, 81003, 29459},
                         Cas{"missing destination", 81001, 99999999, false, {avis({90249, 29457, 29458})}, 99999999, 29457},
                         Cas{"silent", 99999999, 81001, true, {}, 99999999, 29457},
                         Cas{"superseded without a version in force", 81006, 81002, false,
                             {avis({90249, 29457, 29458})}, 81006, 29457}}) {
        exec({"DELETE FROM xno WHERE XnoXfi=3058",
              QStringLiteral("INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, %1, %2, 0)")
                  .arg(c.origen).arg(c.desti)});
        ui_.missatges.clear();
        TRefusVincle refus;
        EXPECT_EQ(DesarVincles(vincle(3058, c.origen, c.desti, c.silenci), nullptr, &refus), 0) << c.nom;
        EXPECT_EQ(vincles(3058), QStringList(QStringLiteral("%1|%2|0").arg(c.origen).arg(c.desti))) << c.nom;
        EXPECT_EQ(ui_.missatges, c.avisos) << c.nom;
        EXPECT_EQ(refus.Registre, c.refusat) << c.nom;
        EXPECT_EQ(refus.Literal, c.motiu) << c.nom;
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

// Many links written at once leave the rows, in the order, that writing
// them one by one leaves: replaced links, repeated keys, start dates, ids of
// range 0, redirected versions and a refusal that stops the rest.
TEST_P(Vincles, ManyLinksAtOnceWriteWhatOneByOneWrites) {
    // Records 990500-990595 active, 990596 deactivated, 990597 superseded by 990598.
    QStringList regs;
    for (int id = 990500; id <= 990598; ++id)
        regs << QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegAnt) VALUES (%1, 3034, '%2', %3)")
                    .arg(id)
                    .arg(id == 990596 ? "D" : id == 990597 ? "X" : "A")
                    .arg(id == 990598 ? 990597 : 0);
    // Ids the database assigns go above range 0.
    regs << "INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (100000, 1, 0, 0, 1)";
    exec(regs);
    const_cast<TRegistreXfi*>(marc().llistaXfi->Registre(3106))->XfiDt1 = 1;
    const TDateTime ara = DataHora(QDate(2025, 3, 4), QTime(10, 11, 12));
    const TDateTime d1 = DataHora(QDate(2024, 1, 1)), d2 = DataHora(QDate(2024, 6, 1));
    auto nou = [&](int tipus, int origen, int desti, int ordre) {
        TDadesVincle v = vincle(tipus, origen, desti, true);
        v.Ordre = ordre, v.DataVincle = ara, v.LlegirId = false, v.Fix = ordre % 3;
        return v;
    };
    QList<TDadesVincle> llista;
    // Links from one record (one run of 200 and more), each with its own date.
    for (int i = 1; i <= 230; ++i) {
        TDadesVincle v = nou(3058, 990500, 990500 + i % 95 + 1, i);
        v.DataVincle = ara + i % 4;
        v.Atribut = i;  // the second of a repeated pair replaces the first
        llista << v;
    }
    // Links to one record, start dates, a type written by its own routine,
    // a withdrawn link, type 1013 and a superseded origin.
    for (int i = 1; i <= 20; ++i) llista << nou(3057, 990500 + i, 990550, i);
    for (TDateTime d : {d1, d2, d1}) {
        TDadesVincle v = nou(3106, 990501, 990502, 1);
        v.DataInici = d, v.DataFi = d2, v.Atribut = d == d1 ? 1 : 2;
        llista << v;
    }
    llista << nou(94, 990501, 990503, 1) << nou(3058, 990503, 990504, 2);
    TDadesVincle retirat = nou(3058, 990596, 990505, 1);
    retirat.Estat = 1;
    TDadesVincle versio = nou(3058, 990597, 990507, 1);
    versio.Silenci = false;
    llista << retirat << nou(1013, 990596, 990506, 1) << versio << nou(3057, 990510, 990550, 99);
    TDadesVincle ambId = nou(3058, 990508, 990509, 1);
    ambId.LlegirId = true;
    llista << ambId;
    const QList<TDadesVincle> refusada = QList<TDadesVincle>(llista.mid(0, 210))
                                         << nou(3058, 990501, 990596, 1) << llista.mid(210);

    const QString meus = QStringLiteral("(XnoOri BETWEEN 990500 AND 990598 OR XnoDst BETWEEN 990500 AND 990598)");
    auto escriure = [&](const QList<TDadesVincle>& vincles, bool junts) {
        // Active links there before: some are replaced.
        exec({"DELETE FROM xno WHERE " + meus,
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoAtr) VALUES (3058, 990500, 990510, 0, -1)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoAtr) VALUES (3057, 990505, 990550, 0, -1)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoAtr) VALUES (3058, 990500, 990520, 1, -1)"});
        ui_.missatges.clear();
        bool escrits = true;
        if (junts) {
            escrits = DesarVinclesLot(vincles);
        } else {
            for (const TDadesVincle& v : vincles)
                if (DesarVincles(v) <= 0) {
                    escrits = false;
                    break;
                }
        }
        // Ids of range 0 alike; SQLite assigns the same ids again, MariaDB goes on counting.
        const QString id = GetParam() == BD_SQLITE ? "XnoId" : "CASE WHEN XnoXfi < 1000 THEN XnoId ELSE 0 END";
        return std::make_pair(escrits, files("SELECT " + id + ", XnoXfi, XnoOri, "
                                             "XnoOrd, XnoDst, XnoAtr, XnoEst, XnoDat, XnoDt1, XnoDt2, XnoFix FROM xno "
                                             "WHERE " + meus + " ORDER BY XnoId") +
                                           ui_.missatges);
    };
    for (const auto& [nom, vincles, escrits] :
         {std::make_tuple("all written", llista, true), std::make_tuple("a refusal stops", refusada, false)}) {
        const auto perUn = escriure(vincles, false);
        const auto junts = escriure(vincles, true);
        EXPECT_EQ(perUn.first, escrits) << nom;
        EXPECT_EQ(junts.first, escrits) << nom;
        EXPECT_EQ(junts.second, perUn.second) << nom;
        EXPECT_GT(perUn.second.size(), 90) << nom;
    }
    EXPECT_TRUE(informes().isEmpty()) << informes().join('\n').toStdString();
}

TEST_P(Vincles, IdsComeFromTheirRangesAndMessagesWaitForTheChange) {
    // Link types below 1000 take range 0 ids, after the highest the shipped
    // links took; range 0 full goes on above 100000.
    const int seguent = files("SELECT MAX(XnoId) FROM xno WHERE XnoId < 90000").value(0).toInt() + 1;
    ASSERT_GT(seguent, 1);
    EXPECT_EQ(DesarVincles(vincle(94, 81001, 81002)), seguent);
    exec({"INSERT INTO xno (XnoId, XnoXfi, XnoOri, XnoDst) VALUES (89999, 1, 0, 0)"});
    TTitularNumeracio titular;
    EXPECT_EQ(SeguentXnoId(0, titular), 100001);
    EXPECT_TRUE(titular->Bloquejat());
    titular.reset();
    EXPECT_EQ(SeguentXnoId(1, titular), 90001);
    titular.reset();
    EXPECT_EQ(SeguentRegId(0), 81008);
    EXPECT_EQ(SeguentRegId(1), 90003);
    // Range 2 after the highest record the database holds (the shipped ones).
    EXPECT_EQ(SeguentRegId(2), files("SELECT MAX(RegId) FROM reg").value(0).toInt() + 1);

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
