// Removing records: deactivation and reactivation, deletion of every version
// with its detail rows and links as one change, and the guard of blocking
// link types, on the database built from the shipped script.
#include "BaseRegistres.h"

#include "data/ConsultesModuls.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/SupressioRegistres.h"

namespace {

// Runs SuprimirRegistre and TipusVinclesDesti against a small family of records and compares the
// tables afterwards. SetUp lays out one record with three versions, a parent, an elder sibling,
// two children, links in both directions, two detail tables and a five-element list. The tests
// then delete, deactivate or reactivate that record, or make a step fail, and read the rows back
// with plain queries. Refused or failed calls are judged by comparing a snapshot of the tables
// taken before and after. Besides the tables, the name index in memory and the messages shown to
// the user are checked.
class Supressio : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Calendar 82003 (versions 82001 <- 82002 <- 82003) hangs under 82100
        // with the children 82010 and 82011; 82100 has the elder child 82099.
        exec({"CREATE TABLE prvdet1 (DetId INTEGER, DetLis VARCHAR(20))",
              "CREATE TABLE prvdet2 (Det2Id INTEGER, Det2Txt VARCHAR(20))",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegAnt, RegNom) VALUES (82001, 3034, 'X', 0, 'v1')",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegAnt, RegNom) VALUES (82002, 3034, 'X', 82001, 'v2')",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegAnt, RegNom, RegPare, RegGran, RegFill, RegDarrer) "
              "VALUES (82003, 3034, 'A', 82002, 'Cal', 82100, 82099, 82010, 82011)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegPare, RegPetit) VALUES (82010, 3034, 'A', 82003, 82011)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegPare, RegGran) VALUES (82011, 3034, 'A', 82003, 82010)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegFill, RegDarrer) VALUES (82100, 3034, 'A', 82099, 82003)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegPare, RegPetit) VALUES (82099, 3034, 'A', 82100, 82003)",
              "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82500, 3034, 'A', 'Altre')",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82003, 82500, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82500, 82003, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82001, 82500, 1)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82500, 82002, 0)",
              "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst) VALUES (3058, 82500, 82099, 0)",
              "INSERT INTO prvdet1 VALUES (82001, '3')", "INSERT INTO prvdet1 VALUES (82002, '3')",
              "INSERT INTO prvdet1 VALUES (82003, '3')", "INSERT INTO prvdet1 VALUES (82999, '1')",
              "INSERT INTO prvdet2 VALUES (82001, 'a')", "INSERT INTO prvdet2 VALUES (82003, 'c')",
              "INSERT INTO prvdet2 VALUES (82999, 'z')"});
        // The second argument fills both places marked %2, so i = 3 gives element 4003 with LidAlt
        // '3' and LidOrd 3, the one the prvdet1 rows of the record point to.
        for (int i = 1; i <= 5; ++i)
            exec({QStringLiteral("INSERT INTO lid (LidId, LidLis, LidAlt, LidOrd) VALUES (%1, 4000, '%2', %2)")
                      .arg(4000 + i).arg(i)});
        // The index is filled by hand so that a deletion can be seen to drop the name and a failed
        // one to keep it.
        marc_.memoria->noms3001.afegir("Cal", 82003);
    }
    // The record is 82003 in every test. The letter chooses the action: 'S' deletes and 'D'
    // switches the active state. The state given here decides the direction of 'D': "A"
    // deactivates and "D" reactivates.
    TDefElement element(QChar lletra, const QString& estat = "A") const {
        TDefElement e;
        e.RegId = 82003, e.Modul = 3034, e.ModEli = lletra, e.Estat = estat;
        return e;
    }
    // Each entry holds a detail table, its record id column and the column naming the list
    // element; the last is empty where the table has none.
    const QList<TTaulaSupressio> taules{{"prvdet1", "DetId", "DetLis"}, {"prvdet2", "Det2Id", ""}};
    // Snapshot of all the rows a removal may touch, as one text. Each query is ordered, so two
    // snapshots differ only when the data does.
    QString tot() const {
        QStringList t;
        for (const char* s : {"SELECT * FROM reg WHERE RegId>=82000 AND RegId<83000 ORDER BY RegId",
                              "SELECT XnoXfi, XnoOri, XnoDst, XnoEst FROM xno WHERE XnoOri>=82000 AND XnoOri<83000 "
                              "ORDER BY XnoOri, XnoDst",
                              "SELECT * FROM prvdet1 ORDER BY DetId", "SELECT * FROM prvdet2 ORDER BY Det2Id",
                              "SELECT LidId, LidAlt, LidOrd FROM lid WHERE LidLis=4000 ORDER BY LidId"})
            t << files(s).join(';');
        return t.join('\n');
    }
    // The five tree links of a record in the order parent, elder sibling, younger sibling, first
    // child, last child; 0 means none.
    QString arbre(int id) const {
        return files(QStringLiteral("SELECT RegPare, RegGran, RegPetit, RegFill, RegDarrer FROM reg WHERE RegId=%1").arg(id))
            .value(0);
    }
};

TEST_P(Supressio, DeletionTakesEveryVersionDetailRowLinkAndListElement) {
    // List 4000 goes with DetLis '3' in the detail rows, which is how element 3 is found.
    ASSERT_TRUE(SuprimirRegistre(4000, taules, element('S')));
    EXPECT_EQ(files("SELECT RegId FROM reg WHERE RegId BETWEEN 82001 AND 82003"), QStringList());
    EXPECT_EQ(files("SELECT DetId FROM prvdet1"), QStringList("82999"));
    EXPECT_EQ(files("SELECT Det2Id FROM prvdet2"), QStringList("82999"));  // an older version's row too
    // Four of the five links touch some version, as origin or as destination, and the withdrawn
    // one (XnoEst 1) goes too. Only 82500 to 82099 names no version and stays.
    EXPECT_EQ(files("SELECT XnoOri, XnoDst FROM xno WHERE XnoXfi=3058"), QStringList("82500|82099"));
    // Element 3 is gone and the order closes up, 4 becoming 3 and 5 becoming 4, while LidAlt keeps
    // its value because detail rows refer to it.
    EXPECT_EQ(files("SELECT LidAlt, LidOrd FROM lid WHERE LidLis=4000 ORDER BY LidOrd"),
              QStringList({"1|1", "2|2", "4|3", "5|4"}));
    // The children now follow 82099 under the former parent.
    EXPECT_EQ(arbre(82100), "0|0|0|82099|82011");
    // The gap left by 82003 is filled by its children: 82099 gets 82010 as younger sibling, 82010
    // gets 82099 as elder, and 82011 replaces 82003 as last child of 82100.
    EXPECT_EQ(arbre(82099), "82100|0|82010|0|0");
    EXPECT_EQ(arbre(82010), "82100|82099|82011|0|0");
    EXPECT_EQ(marc_.memoria->noms3001.valor("Cal"), -1);
    EXPECT_EQ(informes(), QStringList());
}

TEST_P(Supressio, AFailureAfterTheDetailRowsLeavesEverything) {
    // The trigger refuses every delete from xno, so whatever was removed before that step must be
    // undone for the snapshots to match. MySQL and SQLite raise the error with different syntax.
    exec({GetParam() == BD_MYSQL ? "CREATE TRIGGER prvfalla BEFORE DELETE ON xno FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prova'"
                                 : "CREATE TRIGGER prvfalla BEFORE DELETE ON xno BEGIN SELECT RAISE(ABORT, 'prova'); END"});
    const QString abans = tot();
    EXPECT_FALSE(SuprimirRegistre(4000, taules, element('S')));
    EXPECT_EQ(tot(), abans);
    EXPECT_FALSE(informes().isEmpty());
    // The name may leave the index only when the deletion has succeeded.
    EXPECT_EQ(marc_.memoria->noms3001.valor("Cal"), 82003);
}

TEST_P(Supressio, DeactivationAndReactivation) {
    ASSERT_TRUE(SuprimirRegistre(-1, taules, element('D')));
    EXPECT_EQ(files("SELECT RegEst FROM reg WHERE RegId=82003"), QStringList("D"));
    EXPECT_NE(files("SELECT RegMod FROM reg WHERE RegId=82003").value(0), "");
    // A deactivated record leaves the tree entirely, and its children move up to the former parent
    // just as in a deletion.
    EXPECT_EQ(arbre(82003), "0|0|0|0|0");
    EXPECT_EQ(arbre(82100), "0|0|0|82099|82011");
    // The two links naming 82003 itself are withdrawn, not deleted.
    EXPECT_EQ(files("SELECT XnoEst FROM xno WHERE XnoOri=82003 OR XnoDst=82003"), QStringList({"1", "1"}));
    EXPECT_EQ(files("SELECT COUNT(*) FROM prvdet1"), QStringList("4"));  // detail rows stay
    ASSERT_TRUE(SuprimirRegistre(-1, taules, element('D', "D")));
    EXPECT_EQ(files("SELECT RegEst FROM reg WHERE RegId=82003"), QStringList("A"));
    // Reactivation brings back the state but not the former place in the tree: all five links
    // remain 0.
    EXPECT_EQ(arbre(82003), "0|0|0|0|0");
    // The record cache has to agree with the table after both changes.
    EXPECT_EQ(marc_.llistaReg->Registre(82003)->RegEst, "A");
}

TEST_P(Supressio, OtherStatesAndLettersChangeNothing) {
    const QString abans = tot();
    EXPECT_FALSE(SuprimirRegistre(-1, taules, element('D', "X")));
    // State "X" is refused without a message, whereas the letter 'N' below is refused with one.
    EXPECT_EQ(ui_.missatges, QStringList());
    EXPECT_FALSE(SuprimirRegistre(-1, taules, element('N')));
    EXPECT_EQ(ui_.missatges, QStringList(TextLiteral(36037)));
    // A table name that is more than a plain name makes the call fail, and the snapshot shows that
    // nothing changed.
    EXPECT_FALSE(SuprimirRegistre(-1, {{"prvdet1; DROP TABLE reg", "DetId", ""}}, element('S')));
    EXPECT_EQ(tot(), abans);
}

TEST_P(Supressio, BlockingLinkTypes) {
    // XfiEsb 1 makes a type block and 2 does not, so 8101 blocks and 8102 does not. The origins
    // are two active records and a deactivated one.
    exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiEsb) VALUES (8101, 3034, 3034, 1)",
          "INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiEsb) VALUES (8102, 3034, 3034, 2)",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82601, 3034, 'A', 'Primer')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82602, 3034, 'A', 'Segon')",
          "INSERT INTO reg (RegId, RegStr, RegEst, RegNom) VALUES (82603, 3034, 'D', 'Desactivat')",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8101, 82601, 82003, 0, 1)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8101, 82602, 82003, 0, 2)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8101, 82603, 82003, 0, 3)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8101, 82601, 82010, 1, 1)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8102, 82601, 82011, 0, 1)"});
    // 82500 links to it through the shipped type 3058, which blocks too.
    ASSERT_EQ(enter("SELECT XfiEsb FROM xfi WHERE XfiId=3058"), 1);
    EXPECT_TRUE(TipusVinclesDesti(82003, 3034));
    const QString salt = "\n\r";
    // The origins are named in one message, separated by commas. "Desactivat" is missing although
    // its link is active, because the record itself is in state D.
    EXPECT_EQ(ui_.missatges, QStringList(TextLiteral(33325) + " Cal" + TextLiteral(33326) + salt + "Altre,Primer,Segon" +
                                         salt + TextLiteral(33327)));
    // Messages pile up across calls, so they are cleared before the checks that expect none.
    ui_.missatges.clear();
    EXPECT_FALSE(TipusVinclesDesti(82010, 3034));  // withdrawn link
    EXPECT_FALSE(TipusVinclesDesti(82011, 3034));  // type that does not block
    EXPECT_FALSE(TipusVinclesDesti(82003, 3028));  // other module
    EXPECT_EQ(ui_.missatges, QStringList());
    // An origin kept outside "reg" (a literal) is named by its kind and id.
    exec({"INSERT INTO xfi (XfiId, XfiOst, XfiDst, XfiEsb) VALUES (8103, 9, 3034, 1)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8103, 37357, 82010, 0, 1)",
          "INSERT INTO xno (XnoXfi, XnoOri, XnoDst, XnoEst, XnoOrd) VALUES (8101, 82602, 82010, 0, 2)"});
    EXPECT_TRUE(TipusVinclesDesti(82010, 3034));
    // When the module has no name its number stands in, giving "9 37357".
    const QString tipus = NomModul(9).isEmpty() ? QStringLiteral("9") : NomModul(9);
    // Record 82010 was inserted without a name, hence nothing between the first two literals.
    // "Primer" is absent because its link to 82010 is withdrawn.
    EXPECT_EQ(ui_.missatges, QStringList(TextLiteral(33325) + " " + TextLiteral(33326) + salt + "Segon," + tipus +
                                         " 37357" + salt + TextLiteral(33327)));
    ui_.missatges.clear();
    exec({"ALTER TABLE xno RENAME TO xnoprv"});
    // The same call returned false above, so the true comes from the failed read alone.
    EXPECT_TRUE(TipusVinclesDesti(82011, 3034));  // a failed check blocks and says so
    EXPECT_EQ(ui_.missatges.size(), 1);
    exec({"ALTER TABLE xnoprv RENAME TO xno"});
}

MORV_PROVA_REGISTRES(Supressio);

}  // namespace
