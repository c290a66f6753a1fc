// Deleting records with the roster's rules, on the sample roster and its
// model: refusals change nothing, dependent assignments go with the record
// in the same change, a failure leaves tables and model as they were.

#include "../controls/BaseControls.h"
#include "support/UiRegistrada.h"

#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "records/EsborrarRegistre.h"
#include "roster/Grups.h"

namespace {

class EsborrarRegistreTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&avisos_);
    }
    void TearDown() override {
        tancadorFitxes() = [](int) { return true; };
        marc_.grups = nullptr;
        ProvaControls::TearDown();
    }
    // Builds the roster model now (after the test's own rows).
    TGrups& model() {
        marc_.grups = &grups();
        return grups();
    }
    int id(const QString& condicio) {
        const QStringList f = files("SELECT RegId FROM reg WHERE " + condicio);
        return f.isEmpty() ? 0 : f.first().toInt();
    }
    QString estat(int registre) {
        const QStringList f = files(QString("SELECT RegEst FROM reg WHERE RegId=%1").arg(registre));
        return f.isEmpty() ? "-" : f.first();
    }
    bool esborrar(int modul, int registre, bool tancar = false) {
        return EsborrarRegistre(TaulesSupressioModul(modul), DefElementSupressio(modul, registre), tancar);
    }
    // A cycle assignment of module 3105 with its links (type, destination).
    int assignacio(int registre, const QList<QPair<int, int>>& vincles) {
        exec({QString("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (%1,3219,'A','Prova %1')").arg(registre),
              QString("INSERT INTO detagecic (AgeCicId,AgeCicMod,AgeCicPri) VALUES (%1,3105,1)").arg(registre)});
        int ordre = 1;
        for (const auto& [tipus, desti] : vincles)
            exec({QString("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (%1,%2,%3,0,%4)")
                      .arg(registre).arg(desti).arg(tipus).arg(ordre++)});
        return registre;
    }
    int comptar(const QString& sql) { return files(sql).value(0).toInt(); }

    testdb::UiRegistrada avisos_;
};

TEST_P(EsborrarRegistreTest, AnAgentTakesTheAssignmentsOnlyItHeld) {
    const int jgarcia = id("RegStr=3028 AND RegNom='JGARCIA'");
    const int mlopez = id("RegStr=3028 AND RegNom='MLOPEZ'");
    const int sola = assignacio(990001, {{3523, jgarcia}});
    const int compartida = assignacio(990002, {{3523, jgarcia}, {3523, mlopez}});
    TGrups& g = model();
    ASSERT_TRUE(g.Agents()->Agent(jgarcia));
    const auto abans = g.Revisio();
    EXPECT_TRUE(esborrar(3028, jgarcia));
    EXPECT_EQ(estat(jgarcia), "D");
    EXPECT_EQ(estat(sola), "-");
    EXPECT_EQ(comptar(QString("SELECT COUNT(*) FROM detagecic WHERE AgeCicId=%1").arg(sola)), 0);
    EXPECT_EQ(estat(compartida), "A");
    EXPECT_FALSE(g.Agents()->Agent(jgarcia));
    EXPECT_GT(g.Revisio(), abans);
    EXPECT_TRUE(avisos_.missatges.isEmpty()) << avisos_.missatges.join('\n').toStdString();
}

TEST_P(EsborrarRegistreTest, AFailureAfterTheAssignmentsChangesNothing) {
    const int jgarcia = id("RegStr=3028 AND RegNom='JGARCIA'");
    const int sola = assignacio(990001, {{3523, jgarcia}});
    TGrups& g = model();
    if (GetParam() == BD_SQLITE)
        exec({QString("CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=%1 BEGIN "
                      "SELECT RAISE(ABORT,'provat'); END").arg(jgarcia)});
    else
        exec({QString("CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=%1 THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END").arg(jgarcia)});
    const auto abans = g.Revisio();
    EXPECT_FALSE(esborrar(3028, jgarcia));
    EXPECT_EQ(estat(jgarcia), "A");
    EXPECT_EQ(estat(sola), "A");
    EXPECT_EQ(comptar(QString("SELECT COUNT(*) FROM xno WHERE XnoOri=%1").arg(sola)), 1);
    EXPECT_TRUE(g.Agents()->Agent(jgarcia));
    EXPECT_EQ(g.Revisio(), abans);
}

TEST_P(EsborrarRegistreTest, RefusalsChangeNothing) {
    const int calendari = id("RegStr=3034 AND RegNom='Dies laborables 2026-2027'");
    const int mati = id("RegStr=3105 AND RegNom='Matí'");
    const int guardies = id("RegStr=3224 AND RegNom='Guàrdies de 24 hores'");
    ASSERT_TRUE(calendari > 0 && mati > 0 && guardies > 0);
    TGrups& g = model();
    const auto abans = g.Revisio();
    struct Cas {
        int modul;
        int registre;
        int literal;
    } casos[] = {{3034, calendari, 30356}, {3105, mati, 30360}, {3224, guardies, 30493}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.modul);
        avisos_.missatges.clear();
        EXPECT_FALSE(esborrar(c.modul, c.registre));
        EXPECT_EQ(avisos_.missatges, QStringList{TextLiteral(c.literal)});
        EXPECT_EQ(estat(c.registre), "A");
    }
    EXPECT_TRUE(g.Torns()->Torn(mati));
    EXPECT_EQ(g.Revisio(), abans);
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM reg WHERE RegStr=3219 AND RegEst='A'"), 6);
}

TEST_P(EsborrarRegistreTest, ARotationTakesItsAssignmentsAndAShiftLeavesTheModel) {
    // A rotation that no loaded assignment uses, with an assignment made
    // after the model was loaded.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990100,3224,'A','Rotacio sola')",
          "INSERT INTO detrot (RotId,RotNom,RotDur,RotRot,RotMod) VALUES (990100,'Rotacio sola',1,'0',3105)"});
    TGrups& g = model();
    const int lligada = assignacio(990003, {{3531, 990100}});
    EXPECT_TRUE(esborrar(3224, 990100));
    EXPECT_EQ(estat(990100), "-");
    EXPECT_EQ(estat(lligada), "-");
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM xno WHERE XnoOri=990003 OR XnoDst=990100"), 0);

    // A shift of no rotation and no assignment.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990200,3105,'A','Sol')",
          "INSERT INTO dettor (TorId,TorNom,TorAlt) VALUES (990200,'Sol','S')"});
    ASSERT_TRUE(g.RecarregarTorn(990200));
    ASSERT_TRUE(g.Torns()->Torn(990200));
    EXPECT_TRUE(esborrar(3105, 990200));
    EXPECT_EQ(estat(990200), "-");
    EXPECT_FALSE(g.Torns()->Torn(990200));
}

TEST_P(EsborrarRegistreTest, ACardKeptOpenRemovesNothing) {
    const int jgarcia = id("RegStr=3028 AND RegNom='JGARCIA'");
    const int sola = assignacio(990001, {{3523, jgarcia}});
    TGrups& g = model();
    QList<int> demanats;
    tancadorFitxes() = [&](int r) {
        demanats << r;
        return false;
    };
    EXPECT_FALSE(esborrar(3028, jgarcia, true));
    EXPECT_EQ(demanats, QList<int>{jgarcia});
    EXPECT_EQ(estat(jgarcia), "A");
    EXPECT_EQ(estat(sola), "A");
    EXPECT_TRUE(g.Agents()->Agent(jgarcia));
    // Without closing cards the closer is not asked.
    demanats.clear();
    EXPECT_TRUE(esborrar(3028, jgarcia, false));
    EXPECT_TRUE(demanats.isEmpty());
}

TEST_P(EsborrarRegistreTest, ACopiedCalendarIsReloadedThroughTheHook) {
    const int calendari = id("RegStr=3034 AND RegNom='Caps de setmana 2026-2027'");
    TGrups& g = model();
    InstalarRecarregaCalendari();
    const auto abans = g.Revisio();
    ASSERT_TRUE(marc_.recarregarCalendari);
    marc_.recarregarCalendari(calendari);
    EXPECT_GT(g.Revisio(), abans);
    EXPECT_TRUE(g.Calendari(calendari));
    marc_.recarregarCalendari = nullptr;
}

MORV_PROVA_CONTROLS(EsborrarRegistreTest);

}  // namespace
