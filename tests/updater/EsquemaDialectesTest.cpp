// The schema statements of SQL Server, Oracle and Access, as text, through
// the recording executor.
#include "CasosEsquema.h"

#include <gtest/gtest.h>

using casos::Cas;
using ombrelix::TFilesCataleg;

namespace {

// The cases come through a function pointer, so the list is built inside ComprovarCasos, after its
// textos object exists, and not while the test's arguments are being set up.
struct Dialecte {
    int tipus;
    QList<Cas> (*casos)();
};

// Runs each case of one dialect on a recorder of its own, so statements of one case can't show up
// in the next. Both the answer and the exact order of the statements must match. The log is
// compared only when the case lists log lines: a case with an empty log does not claim that
// nothing was logged.
void ComprovarCasos(const Dialecte& d) {
    casos::Textos textos;
    for (const Cas& cas : d.casos()) {
        SCOPED_TRACE(cas.nom);
        prova::TExecutorProva ex;
        EXPECT_EQ(casos::Executar(d.tipus, cas, ex), cas.ok);
        EXPECT_EQ(ex.sentencies, cas.sentencies);
        if (!cas.log.isEmpty()) {
            EXPECT_EQ(ex.log, cas.log);
        }
    }
}

TEST(EsquemaSqlServer, Sentencies) { ComprovarCasos({BD_SQLSERVER, casos::CasosSqlServer}); }
TEST(EsquemaOracle, Sentencies) { ComprovarCasos({BD_ORACLE, casos::CasosOracle}); }
TEST(EsquemaAccess, Sentencies) { ComprovarCasos({BD_ACCESS, casos::CasosAccess}); }

// The catalogue reads bind the names they look for.
TEST(EsquemaSqlServer, DefecteBuscatAmbNomsLligats) {
    prova::TExecutorProva ex;
    // The keys are the read's table names joined with a comma, so the two-table read needs
    // "sysobjects,sysconstraints" exactly. The first read answers 3 and the second the constraint
    // name DF_x, which is the result expected below.
    ex.files = {{"syscolumns", {{{"3"}}}}, {"sysobjects,sysconstraints", {{{"DF_x"}}}}};
    ombrelix::TOrdresSqlServer ordres(ex, QStringLiteral("dbo"));
    EXPECT_EQ(ordres.NomDefecteSqlServer(QStringLiteral("t"), QStringLiteral("o'Nom")), "DF_x");
    ASSERT_EQ(ex.lectures.size(), 2);
    EXPECT_EQ(ex.lectures[0], "SELECT Colid FROM syscolumns WHERE Id = Object_Id(:_OBJECTE) AND name = :_COLUMNA");
    // The column name holds an apostrophe and "Nom". If it were pasted into the SQL text instead
    // of bound, this case-sensitive search would find it in one of the two reads.
    EXPECT_FALSE(ex.lectures.join(u' ').contains(QStringLiteral("Nom")));
}

TEST(EsquemaOracle, DecisioDelCanviDeTipus) {
    struct {
        const char* tipus;
        bool fila;
        int precisio;
        const char* tipusDades;
        // The expected answer depends on the wanted type, the catalogue row and its precision.
        // NUMBER(5,0) against a NUMBER of precision 10 gives 1, while NUMBER(10,0) against the
        // same column gives 0. Crossing between CLOB and VARCHAR2 gives 2 in either direction.
        // Without a catalogue row the answer is 0 even for CLOB, and so it is for a length that is
        // not a number, as in VARCHAR2(x).
        int resposta;
    } const casos[] = {
        {"VARCHAR2(10)", true, 0, "VARCHAR2", 0}, {"CLOB", true, 0, "VARCHAR2", 2},   {"VARCHAR2(10)", true, 0, "CLOB", 2},
        {"NUMBER(5,0)", true, 10, "NUMBER", 1},  {"NUMBER(10,0)", true, 10, "NUMBER", 0}, {"NUMBER(10,0)", true, 0, "FLOAT", 1},
        {"FLOAT", true, 0, "NUMBER", 2},          {"DATE", true, 0, "VARCHAR2", 0},   {"NUMBER", true, 0, "FLOAT", 0},
        {"CLOB", false, -1, "", 0},               {"VARCHAR2(x)", true, 0, "CHAR", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ombrelix::DecisioCanviTipusOracle(c.tipus, c.fila, c.precisio, c.tipusDades), c.resposta) << c.tipus;
}

TEST(EsquemaOracle, ReparacioDeSequencies) {
    prova::TExecutorProva ex;
    // USER_SEQUENCES is a queue, so its answers go to the sequences in the order they are read: T
    // gets 21, U 600, DET_AGE 5. With maxima of 500, 500 and 20, T and DET_AGE are behind and U is
    // ahead. S_SOLTA matches no table and column, V has no maximum, and S_DET_AGE_ID must be
    // matched to DET_AGE although DET is a table too.
    ex.files = {
        {"CAT", {{{"S_T_ID"}, {"S_U_ID"}, {"S_DET_AGE_ID"}, {"S_SOLTA"}, {"S_V_ID"}}}},
        {"USER_TAB_COLUMNS", {{{"T", "ID"}, {"U", "ID"}, {"DET_AGE", "ID"}, {"DET", "NOM"}, {"V", "ID"}}}},
        {"T", {{{"500"}}}},
        {"U", {{{"500"}}}},
        {"DET_AGE", {{{"20"}}}},
        {"V", {{{""}}}},
        {"USER_SEQUENCES", {{{"21"}}, {{"600"}}, {{"5"}}, {{"1"}}}},
    };
    // The first repair fails: the others still run, and the answer says so.
    ex.fallen = {"DROP SEQUENCE S_T_ID"};
    EXPECT_FALSE(ombrelix::RepararSequencies(ex));
    // After the failed DROP no CREATE is sent for S_T_ID, since that sequence still exists.
    // DET_AGE restarts at its maximum plus one, 20 + 1 = 21.
    EXPECT_EQ(ex.sentencies, (QStringList{"DROP SEQUENCE S_T_ID", "DROP SEQUENCE S_DET_AGE_ID",
                                          "CREATE SEQUENCE S_DET_AGE_ID START WITH 21 INCREMENT BY 1 MINVALUE 21 "
                                          "CACHE 100 NOCYCLE NOORDER"}));
    EXPECT_TRUE(ex.lectures.contains("SELECT MAX(ID) AS VALMAX FROM DET_AGE"));

    // The same T without a failure: the maximum is 500 and the sequence stands at 21, so it is
    // dropped and made again from 501.
    prova::TExecutorProva ex2;
    ex2.files = {{"CAT", {{{"S_T_ID"}}}}, {"USER_TAB_COLUMNS", {{{"T", "ID"}}}}, {"T", {{{"500"}}}},
                 {"USER_SEQUENCES", {{{"21"}}}}};
    EXPECT_TRUE(ombrelix::RepararSequencies(ex2));
    EXPECT_EQ(ex2.sentencies, (QStringList{"DROP SEQUENCE S_T_ID",
                                           "CREATE SEQUENCE S_T_ID START WITH 501 INCREMENT BY 1 MINVALUE 501 "
                                           "CACHE 100 NOCYCLE NOORDER"}));
    // A sequence already at 600 needs no statements when 501 is enough, and a negative current
    // value gives none either.
    EXPECT_EQ(ombrelix::SentenciesRepararSequencia("S_T_ID", 600, 501).size(), 0);
    EXPECT_EQ(ombrelix::SentenciesRepararSequencia("S_T_ID", -1, 501).size(), 0);
}

TEST(EsquemaAccess, LectorDIndexos) {
    // Each row is index name, column, primary flag and unique flag. The two IdxAB rows are
    // deliberately not adjacent: they must merge into one index, at the place of its first row and
    // with the columns in row order. The primary flag turns the name PrimaryKey into PRIMARY.
    const TFilesCataleg files = {{"PrimaryKey", "Id", "1", "1"}, {"IdxAB", "a", "0", "0"}, {"IdxNom", "Nom", "0", "1"},
                                 {"IdxAB", "b", "0", "0"}};
    const QList<ombrelix::TDefIndex> indexos = ombrelix::IndexosAccess(files);
    ASSERT_EQ(indexos.size(), 3);
    EXPECT_EQ((QStringList{indexos[0].tipus, indexos[0].nom, indexos[0].columnes.join(u';')}),
              (QStringList{"S", "PRIMARY", "Id"}));
    EXPECT_EQ((QStringList{indexos[1].tipus, indexos[1].nom, indexos[1].columnes.join(u';')}),
              (QStringList{"N", "IdxAB", "a;b"}));
    EXPECT_EQ((QStringList{indexos[2].tipus, indexos[2].nom, indexos[2].columnes.join(u';')}),
              (QStringList{"S", "IdxNom", "Nom"}));
}

TEST(EsquemaAccess, CampsAmbIndexos) {
    casos::Textos textos;
    {
        // DESTRUIR CAMP drops the index that holds the column first.
        prova::TExecutorProva ex;
        // The command says B and the catalogue b, so the match ignores case. IdxC doesn't hold the
        // column and must stay.
        ex.indexos = {{"IdxAB", "a", "0", "0"}, {"IdxAB", "b", "0", "0"}, {"IdxC", "c", "0", "0"}};
        ombrelix::TOrdresAccess ordres(ex);
        EXPECT_TRUE(ordres.DestruirCamp({"DESTRUIR", "CAMP", "t.B"}));
        EXPECT_EQ(ex.sentencies, (QStringList{"DROP INDEX IdxAB ON t", "ALTER TABLE t DROP COLUMN B"}));
    }
    const QStringList modificar = {"MODIFICAR", "CAMP", "t", "(Nom,VARCHAR,100,YES,,,)"};
    {
        prova::TExecutorProva ex;
        ex.indexos = {{"IdxNom", "Nom", "0", "1"}};
        ombrelix::TOrdresAccess ordres(ex);
        EXPECT_TRUE(ordres.CanviarCamp(modificar, u'M'));
        // The values travel through a second column: copy Nom to Nom_1, drop and add Nom with the
        // new definition, copy back, then drop Nom_1. The index goes first and returns last, still
        // unique as the catalogue had it.
        EXPECT_EQ(ex.sentencies,
                  (QStringList{"DROP INDEX IdxNom ON t", "ALTER TABLE t ADD COLUMN Nom_1 TEXT(100) DEFAULT NULL",
                               "UPDATE t SET Nom_1=Nom", "ALTER TABLE t DROP COLUMN Nom",
                               "ALTER TABLE t ADD COLUMN Nom TEXT(100) DEFAULT NULL", "UPDATE t SET Nom=Nom_1",
                               "ALTER TABLE t DROP COLUMN Nom_1", "CREATE \nUNIQUE INDEX IdxNom ON t (Nom)"}));
    }
    {
        // A change that stops early still makes the dropped index again; the column keeps its values.
        prova::TExecutorProva ex;
        ex.indexos = {{"IdxNom", "Nom", "0", "1"}};
        // The failing copy comes before the original column is dropped, which is why its values
        // survive.
        ex.fallen = {"UPDATE t SET Nom_1=Nom"};
        ombrelix::TOrdresAccess ordres(ex);
        EXPECT_FALSE(ordres.CanviarCamp(modificar, u'M'));
        EXPECT_EQ(ex.sentencies, (QStringList{"DROP INDEX IdxNom ON t",
                                              "ALTER TABLE t ADD COLUMN Nom_1 TEXT(100) DEFAULT NULL",
                                              "UPDATE t SET Nom_1=Nom", "CREATE \nUNIQUE INDEX IdxNom ON t (Nom)"}));
    }
    {
        // An index catalogue that cannot be read: a run-log line, no dialog, no indexes.
        prova::TExecutorProva ex;
        // With this set the recorder returns no rows and a failure. The command still succeeds and
        // drops the column, only without any DROP INDEX before it.
        ex.errorIndexos = QStringLiteral("no schema rowset");
        ombrelix::TOrdresAccess ordres(ex);
        EXPECT_TRUE(ordres.DestruirCamp({"DESTRUIR", "CAMP", "t.b"}));
        EXPECT_EQ(ex.sentencies, (QStringList{"ALTER TABLE t DROP COLUMN b"}));
        EXPECT_EQ(ex.log, (QStringList{"t: no schema rowset"}));
    }
}

}  // namespace
