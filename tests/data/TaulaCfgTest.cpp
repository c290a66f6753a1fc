// Settings tables: "cfg" through TTaulaCfg and the per-workstation
// preferences of "cfgext".
#include "BdProva.h"

#include "common/Consulta.h"
#include "data/TaulaCfg.h"
#include "support/MetadadesProva.h"

#include <QSqlQuery>

namespace {

// Checks two ways of keeping settings: TTaulaCfg, which holds the groups of "cfg" in memory and
// writes changes through to the table, and the functions that store preferences in "cfgext" by
// number, key and user. The tests write through one object and then look at the table directly or
// through a second object, to tell memory from stored data. Triggers that refuse certain inserts
// show what survives a failed write. A last test, without a database, compares the key conditions
// for each kind of database.
class TaulaCfgProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec({testdb::createTableStatement("cfg"), testdb::createTableStatement("cfgext"),
              "INSERT INTO cfg (CfgId,CfgAcc,CfgVal) VALUES (92,'Versio','5.3.2'),(3002,'NOMS','1'),"
              "(3002,'tels','0')"});
    }
    TConnexioBD* c() { return marc_.connexio.get(); }
    // Counts the rows of a table, with an optional WHERE clause after its name, straight from the
    // database. Returns -1 when there is no result, so a failed query cannot pass for an empty
    // table.
    int files(const QString& sql) {
        QSqlQuery q(bd());
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM " + sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Makes the inserts of a value "KO" fail in a table.
    void insercioFallida(const QString& taula, const QString& columna) {
        // SQLite can filter in the trigger's WHEN clause; MySQL has none, so the test goes inside
        // the body.
        if (GetParam() == TipusBdProva::Sqlite)
            exec({"CREATE TRIGGER ko_" + taula + " BEFORE INSERT ON " + taula + " WHEN NEW." + columna +
                  "='KO' BEGIN SELECT RAISE(ABORT,'refused'); END"});
        else
            exec({"CREATE TRIGGER ko_" + taula + " BEFORE INSERT ON " + taula + " FOR EACH ROW BEGIN IF NEW." +
                  columna + "='KO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END"});
    }
};

TEST_P(TaulaCfgProva, ReadsEveryGroupAndFindsKeysWithoutCase) {
    TTaulaCfg cfg(c());
    EXPECT_EQ(cfg.Valor(92, "Versio"), "5.3.2");
    EXPECT_EQ(cfg.Valor(3002, "TELS"), "0");
    EXPECT_EQ(cfg.Valor(3002, "x"), "");
    EXPECT_EQ(cfg.Valor(5, "NOMS"), "");
    EXPECT_EQ(cfg.Valors(3002), (QStringList{"NOMS=1", "tels=0"}));
    EXPECT_TRUE(cfg.Valors(5).isEmpty());
}

TEST_P(TaulaCfgProva, WritesKeepOneRowPerGroupAndKey) {
    TTaulaCfg cfg(c());
    ASSERT_TRUE(cfg.PosarValor(3002, "TELS", "1"));  // the stored "tels", in another case
    // The stored spelling "tels" is kept; only the value changes.
    EXPECT_EQ(cfg.Valors(3002), (QStringList{"NOMS=1", "tels=1"}));
    EXPECT_EQ(files("cfg WHERE CfgId=3002 AND UPPER(CfgAcc)='TELS'"), 1);
    ASSERT_TRUE(cfg.PosarValor(5, "Nova", "a"));
    EXPECT_EQ(cfg.Valors(5), QStringList{"Nova=a"});

    // Moving within one group only replaces the value and must not leave two rows.
    ASSERT_TRUE(cfg.MoureValor(5, 5, "Nova", "b"));
    EXPECT_EQ(files("cfg WHERE CfgId=5"), 1);
    // Moving to another group removes the key from 5 and stores it in 6.
    ASSERT_TRUE(cfg.MoureValor(5, 6, "Nova", "c"));
    EXPECT_EQ(cfg.Valor(5, "Nova"), "");
    EXPECT_EQ(files("cfg WHERE CfgId=5"), 0);
    ASSERT_TRUE(cfg.TreureValor(92, "versio"));
    EXPECT_EQ(cfg.Valor(92, "Versio"), "");

    // Another start reads what was written.
    TTaulaCfg altra(c());
    EXPECT_EQ(altra.Valor(3002, "tels"), "1");
    EXPECT_EQ(altra.Valor(6, "Nova"), "c");
    EXPECT_EQ(altra.Valor(92, "Versio"), "");
    // Three rows at the start, plus Nova, minus Versio: the moves added none.
    EXPECT_EQ(files("cfg"), 3);
}

TEST_P(TaulaCfgProva, ReloadingAGroupMergesTheStoredRows) {
    TTaulaCfg cfg(c());
    exec({"UPDATE cfg SET CfgVal='9' WHERE CfgAcc='NOMS'", "DELETE FROM cfg WHERE CfgAcc='tels'",
          "INSERT INTO cfg (CfgId,CfgAcc,CfgVal) VALUES (3002,'NIFVAL','1')"});
    // With false the group comes from memory, so the changes just made in the table do not show.
    EXPECT_EQ(cfg.Valors(3002, false), (QStringList{"NOMS=1", "tels=0"}));
    // Deleted keys stay in memory until the next start.
    EXPECT_EQ(cfg.Valors(3002, true), (QStringList{"NOMS=9", "tels=0", "NIFVAL=1"}));
}

TEST_P(TaulaCfgProva, AFailedWriteLosesNothingStored) {
    insercioFallida("cfg", "CfgVal");
    TTaulaCfg cfg(c());
    // The trigger acts on inserts only, so this failure shows that changing an existing key
    // inserts a row; the old one must survive the refusal.
    EXPECT_FALSE(cfg.PosarValor(3002, "NOMS", "KO"));
    EXPECT_EQ(cfg.Valor(3002, "NOMS"), "KO");  // memory keeps it for this run
    // A new object reads the table, where the value is still the earlier one.
    EXPECT_EQ(TTaulaCfg(c()).Valor(3002, "NOMS"), "1");
}

TEST_P(TaulaCfgProva, PreferencesPerWorkstation) {
    ASSERT_EQ(DesarConfUsuari(3214, "OPCIONS", "pc-1", "", "A=1#B=2"), TResultatCanvi::Desat);
    ASSERT_EQ(DesarConfUsuari(3214, "OPCIONS", "pc-2", "t", "A=2"), TResultatCanvi::Desat);
    ASSERT_EQ(DesarConfUsuari(3214, "OPCIONS", "pc-1", "", "A=3"), TResultatCanvi::Desat);  // replaces
    ASSERT_EQ(DesarConfUsuari(3214, "ESTAT2", "o'neil", "títol", "x"), TResultatCanvi::Desat);
    ASSERT_EQ(DesarConfUsuari(3214, "ESTAT2", "o'neil", "", "y"), TResultatCanvi::Desat);  // a quote in the user
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-1"), "A=3");
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-2"), "A=2");
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-3"), "");
    EXPECT_EQ(LlegirConfUsuari(3214, "ESTAT2", "o'neil"), "y");
    // Five saves leave three rows, since number, key and user together identify a preference and
    // two of the saves replaced one.
    EXPECT_EQ(files("cfgext"), 3);

    // An empty user or key does not filter: "OPCIONS" alone finds pc-1 and pc-2, and both empty
    // find all three rows.
    const struct {
        QString usuari, clau;
        int files;
    } casos[] = {{"", "", 3}, {"pc-1", "", 1}, {"", "OPCIONS", 2}, {"o'neil", "ESTAT2", 1}, {"pc-9", "", 0}};
    for (const auto& cas : casos) {
        auto q = ObrirConfUsuari(3214, cas.usuari, cas.clau);
        ASSERT_TRUE(q);
        int n = 0;
        // The result already stands on its first row when opened, so Eof is tested before the
        // first Next.
        for (TResultat* r = q->Resultat(); !r->Eof(); r->Next()) ++n;
        EXPECT_EQ(n, cas.files) << cas.usuari.toStdString() << "/" << cas.clau.toStdString();
    }
    auto q = ObrirConfUsuari(3214, "pc-2", "OPCIONS");
    EXPECT_EQ(q->Resultat()->Text("CfgExtTit"), "t");  // the title is read through the open query

    // Only the row of this user goes; pc-2 keeps its own under the same key.
    ASSERT_EQ(EsborrarConfUsuari(3214, "OPCIONS", "pc-1"), TResultatCanvi::Desat);
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-1"), "");
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-2"), "A=2");
}

TEST_P(TaulaCfgProva, AFailedPreferenceSaveKeepsTheEarlierRow) {
    ASSERT_EQ(DesarConfUsuari(3214, "OPCIONS", "pc-1", "", "bo"), TResultatCanvi::Desat);
    insercioFallida("cfgext", "CfgExtTxt");
    // The save has to put a new row in place of "bo"; when that is refused, "bo" must still be
    // readable.
    EXPECT_EQ(DesarConfUsuari(3214, "OPCIONS", "pc-1", "", "KO"), TResultatCanvi::NoDesat);
    EXPECT_EQ(LlegirConfUsuari(3214, "OPCIONS", "pc-1"), "bo");
}

MORV_PROVA_BD(TaulaCfgProva);

}  // namespace

TEST(TaulaCfg, KeysCompareWithoutCaseInEachKindsOwnFunction) {
    // Access has no UPPER function and uses UCASE instead. Both sides are converted, so neither
    // the stored key nor the one asked for needs a fixed case.
    EXPECT_EQ(CondicionsClauCfg(BD_ACCESS), QStringList({"CfgId=:_Id", "UCASE(CfgAcc)=UCASE(:_Acc)"}));
    for (int tipus : {BD_MYSQL_ODBC, BD_ORACLE, BD_SQLSERVER, BD_MYSQL, BD_SQLITE})
        EXPECT_EQ(CondicionsClauCfg(tipus), QStringList({"CfgId=:_Id", "UPPER(CfgAcc)=UPPER(:_Acc)"})) << tipus;
}
