// Deleting records with the roster's rules, on the sample roster and its
// model: refusals change nothing, dependent assignments go with the record
// in the same change, a failure leaves tables and model as they were.

#include "../controls/BaseControls.h"
#include "support/UiRegistrada.h"

#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "records/EsborrarRegistre.h"
#include "roster/Grups.h"

#include <functional>

namespace {

// Runs EsborrarRegistre and RellegirRegistresEscrits against a test database while a roster model
// of the same data is loaded, then checks that both agree. A test adds its own rows with exec or
// assignacio and calls model(), which also hands the model to marc_.grups; rows written after that
// are unknown to the model until something reloads them. Outcomes are read twice, by SQL through
// estat and comptar and through the TGrups accessors, and Revisio, saved beforehand, tells whether
// the model was touched.
class EsborrarRegistreTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the rest would run on a half-prepared fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&avisos_);
    }
    void TearDown() override {
        // The card test installs a closer that refuses and holds a reference to its own local
        // list; putting back one that agrees keeps that dead reference out of later tests.
        tancadorFitxes() = [](int) { return true; };
        marc_.grups = nullptr;
        ProvaControls::TearDown();
    }
    // Builds the roster model now (after the test's own rows).
    TGrups& model() {
        marc_.grups = &grups();
        return grups();
    }
    // The condition is pasted into the WHERE as it is, and the first match wins. No match gives 0,
    // which callers test for with > 0 where a wrong name would otherwise pass unnoticed.
    int id(const QString& condicio) {
        const QStringList f = files("SELECT RegId FROM reg WHERE " + condicio);
        return f.isEmpty() ? 0 : f.first().toInt();
    }
    // A dash means the row is gone, which is different from a row kept and marked 'D'.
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
        // Links are numbered from 1 in the order given: {3523, jgarcia}, {3523, mlopez} are stored
        // with XnoOrd 1 and 2.
        for (const auto& [tipus, desti] : vincles)
            exec({QString("INSERT INTO xno (XnoOri,XnoDst,XnoXfi,XnoEst,XnoOrd) VALUES (%1,%2,%3,0,%4)")
                      .arg(registre).arg(desti).arg(tipus).arg(ordre++)});
        return registre;
    }
    // An empty result also counts as 0, because value(0) then yields an empty string.
    int comptar(const QString& sql) { return files(sql).value(0).toInt(); }

    // Collects the messages shown during a test: none are expected after a clean deletion, and
    // exactly one after a refusal.
    testdb::UiRegistrada avisos_;
};

TEST_P(EsborrarRegistreTest, AnAgentTakesTheAssignmentsOnlyItHeld) {
    const int jgarcia = id("RegStr=3028 AND RegNom='JGARCIA'");
    const int mlopez = id("RegStr=3028 AND RegNom='MLOPEZ'");
    const int sola = assignacio(990001, {{3523, jgarcia}});
    // The shared assignment still has mlopez when jgarcia goes, so it must stay active, while
    // 990001 loses its one agent and goes with him.
    const int compartida = assignacio(990002, {{3523, jgarcia}, {3523, mlopez}});
    TGrups& g = model();
    ASSERT_TRUE(g.Agents()->Agent(jgarcia));
    const auto abans = g.Revisio();
    EXPECT_TRUE(esborrar(3028, jgarcia));
    // The agent's own row stays, marked 'D', whereas the assignment's row is removed outright and
    // so reads as a dash.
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
    // Marking the agent 'D' is an UPDATE of his reg row, and the trigger makes just that statement
    // fail. SQLite takes the condition in WHEN and aborts with RAISE; the other engine tests it in
    // the body and raises SQLSTATE 45000.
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
    // The link row is checked as well as the state, since a partial undo could bring back the reg
    // row and still lose the links.
    EXPECT_EQ(comptar(QString("SELECT COUNT(*) FROM xno WHERE XnoOri=%1").arg(sola)), 1);
    EXPECT_TRUE(g.Agents()->Agent(jgarcia));
    EXPECT_EQ(g.Revisio(), abans);
}

TEST_P(EsborrarRegistreTest, RefusalsChangeNothing) {
    const int calendari = id("RegStr=3034 AND RegNom='Dies laborables 2026-2027'");
    const int mati = id("RegStr=3105 AND RegNom='Matí'");
    const int guardies = id("RegStr=3224 AND RegNom='Guàrdies de 24 hores'");
    // A record missing from the sample would give id 0, and its case would no longer test the
    // intended refusal.
    ASSERT_TRUE(calendari > 0 && mati > 0 && guardies > 0);
    TGrups& g = model();
    const auto abans = g.Revisio();
    // Each module is paired with its own message, so a refusal for the wrong reason fails too.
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
    // The test adds no assignments, so 6 is what the sample itself holds; changing the sample's
    // assignments means changing this number.
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM reg WHERE RegStr=3219 AND RegEst='A'"), 6);
}

TEST_P(EsborrarRegistreTest, ARotationTakesItsAssignmentsAndAShiftLeavesTheModel) {
    // A rotation that no loaded assignment uses, with an assignment made
    // after the model was loaded.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990100,3224,'A','Rotacio sola')",
          "INSERT INTO detrot (RotId,RotNom,RotDur,RotRot,RotMod) VALUES (990100,'Rotacio sola',1,'0',3105)"});
    TGrups& g = model();
    // Inserted after model(), so the loaded model does not hold this assignment; the deletion has
    // to find it in the tables.
    const int lligada = assignacio(990003, {{3531, 990100}});
    EXPECT_TRUE(esborrar(3224, 990100));
    EXPECT_EQ(estat(990100), "-");
    EXPECT_EQ(estat(lligada), "-");
    // Both ends are covered: links leaving the assignment and links pointing at the rotation.
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM xno WHERE XnoOri=990003 OR XnoDst=990100"), 0);

    // A shift of no rotation and no assignment.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990200,3105,'A','Sol')",
          "INSERT INTO dettor (TorId,TorNom,TorAlt) VALUES (990200,'Sol','S')"});
    // The shift was inserted after the model was loaded, so it is read in by hand; otherwise its
    // absence at the end would prove nothing.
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
    // Returning false stands for a card that stays open, and the list records which records were
    // asked about.
    tancadorFitxes() = [&](int r) {
        demanats << r;
        return false;
    };
    EXPECT_FALSE(esborrar(3028, jgarcia, true));
    // The closer is asked once, for the agent, and not for the assignment that would have gone
    // with him.
    EXPECT_EQ(demanats, QList<int>{jgarcia});
    EXPECT_EQ(estat(jgarcia), "A");
    EXPECT_EQ(estat(sola), "A");
    EXPECT_TRUE(g.Agents()->Agent(jgarcia));
    // Without closing cards the closer is not asked.
    demanats.clear();
    // The refusing closer is still installed, so success here shows it was not consulted.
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
    // TearDown does not clear this hook, so the test does it itself.
    marc_.recarregarCalendari = nullptr;
}

// The read-back of the records a change wrote (a change whose COMMIT got no
// reply) when the change removed them: no row is left to say their module,
// and each leaves the roster model all the same, whatever module the model
// holds it in. Records still stored are read into it as they are stored.
TEST_P(EsborrarRegistreTest, RecordsReadBackLeaveTheModelWhenGoneAndFollowItWhenStored) {
    const int grup = id("RegStr=3030 AND RegNom='Equip de torns'");
    const int rotacio = id("RegStr=3224 AND RegNom='Jornada diària'");
    // The group check below searches the assignment lists, so the group is given an assignment to
    // be found by.
    assignacio(990001, {{3531, rotacio}, {3506, grup}});
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (990200,3105,'A','Sol')",
          "INSERT INTO dettor (TorId,TorNom,TorAlt) VALUES (990200,'Sol','S')"});
    TGrups& g = model();
    const auto grupTe = [&g](int id) {
        for (int i = 0; i < g.Assignacions()->NombreModuls(); ++i)
            if (g.Assignacions()->Modul(i)->Llista(id, 1)) return true;
        return false;
    };
    struct Cas {
        const char* nom;
        int registre;
        // Split at the space further down: "dettor TorId" becomes DELETE FROM dettor WHERE
        // TorId=990200.
        QString detall;  // the module's own row: table and key column
        std::function<bool(int)> te;
    };
    // The cases share one model and one database and run in this order, so no case may rely on a
    // record that an earlier one deleted.
    const Cas casos[] = {
        {"agent", id("RegStr=3028 AND RegNom='JGARCIA'"), "detage AgeId",
         [&g](int i) { return g.Agents()->Agent(i) != nullptr; }},
        {"group", grup, "detgru GruId", grupTe},
        {"shift", 990200, "dettor TorId", [&g](int i) { return g.Torn(i) != nullptr; }},
        {"shift class", id("RegStr=3106 AND RegNom='Vacances'"), "dettcl TclId",
         [&g](int i) { return g.Torns()->Classe(i) != nullptr; }},
        {"rotation", id("RegStr=3224 AND RegNom='Guàrdies de 24 hores'"), "detrot RotId",
         [&g](int i) { return g.Cicles()->Rotacio(i) != nullptr; }},
        {"calendar", id("RegStr=3034 AND RegNom='Caps de setmana 2026-2027'"), "detcal CalId",
         [&g](int i) { return g.Calendari(i) != nullptr; }},
        {"assignment", id("RegStr=3219 AND RegNom='Torns rotatius 2026-2027'"), "detagecic AgeCicId",
         [&g](int i) { return g.Assignacions()->MultiplePerId(i) != nullptr; }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        ASSERT_GT(c.registre, 0);
        // Without this, a record the model never held would pass the "gone" check.
        ASSERT_TRUE(c.te(c.registre)) << "held before";
        const QStringList taula = c.detall.split(' ');
        // Deleted by plain SQL, so the model still holds the record until the read-back.
        exec({QString("DELETE FROM reg WHERE RegId=%1").arg(c.registre),
              QString("DELETE FROM %1 WHERE %2=%3").arg(taula[0], taula[1]).arg(c.registre)});
        const auto abans = g.Revisio();
        EXPECT_TRUE(RellegirRegistresEscrits({c.registre}));
        EXPECT_FALSE(c.te(c.registre)) << "gone from the model";
        EXPECT_GT(g.Revisio(), abans);
    }

    // Still stored: a calendar renamed and a group given an assignment meanwhile.
    const int calendari = id("RegStr=3034 AND RegNom='Dies laborables 2026-2027'");
    const int grup2 = id("RegStr=3030 AND RegNom='Oficina'");
    ASSERT_TRUE(calendari > 0 && grup2 > 0);
    exec({QString("UPDATE detcal SET CalNom='Feiners' WHERE CalId=%1").arg(calendari),
          QString("UPDATE reg SET RegNom='Feiners' WHERE RegId=%1").arg(calendari)});
    // Uses a rotation and a group the loop above left in place. The new assignment's id is not
    // passed to the read-back: rereading the group has to bring 990002 into the model.
    assignacio(990002, {{3531, rotacio}, {3506, grup2}});
    EXPECT_TRUE(RellegirRegistresEscrits({calendari, grup2}));
    ASSERT_TRUE(g.Calendari(calendari));
    EXPECT_EQ(g.Calendari(calendari)->Nom, "Feiners");
    EXPECT_TRUE(g.Assignacions()->ModulPerId(3105)->Assignacio(grup2, 1, 990002));
}

MORV_PROVA_CONTROLS(EsborrarRegistreTest);

}  // namespace
