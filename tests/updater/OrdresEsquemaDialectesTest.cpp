// Schema lines of SQL Server, Oracle and Access through the dispatcher and
// the interpreter, on the recording executor.
#include "CasosEsquema.h"
#include "updater/IdentityInsert.h"
#include "updater/OrdresEsquema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using casos::T;

// Puts a tool state in force for one test with no database connection: Spanish texts, a temporary
// folder for logs and scripts, and an identity switch that only records. Member order matters.
// enviades precedes the callback that fills it, and actiu comes last, so it is destroyed first,
// while entorn and identitat still exist.
struct Entorn {
    Entorn() {
        entorn.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
        entorn.identitat = &identitat;
        entorn.carpetaLog = dir.path() + QStringLiteral("/");
        entorn.carpetaNuc = dir.path() + QStringLiteral("/");
        actiu = std::make_unique<ombrelix::TEntornActiu>(entorn);
    }
    QTemporaryDir dir;
    QStringList enviades;
    // The callback answers true for each statement, so switching identity insert appears to
    // succeed and the text can be read back from enviades.
    ombrelix::TIdentityInsert identitat{[this](const QString& sql, QString&) {
        enviades << sql;
        return true;
    }};
    ombrelix::TEntorn entorn;
    std::unique_ptr<ombrelix::TEntornActiu> actiu;
};

TEST(ExecutarDDL, DespatxIErrorsPerTipus) {
    Entorn e;
    // One row per line and dialect. An error with no sentencies means the line was refused before
    // reaching the executor; a failed statement is still recorded, so the DROP TABLE t row has it
    // in both lists. MODIFICAR TAULA t gives neither error nor statement.
    struct {
        int tipus;
        const char* linia;
        QString error;
        QStringList sentencies;
        QStringList fallen = {};
    } const casos[] = {
        {BD_SQLSERVER, "CREAR TAULA", T(56), {}},
        {BD_SQLSERVER, "MODIFICAR TAULA t", "", {}},
        {BD_SQLSERVER, "crear taula t CAMPS (Id,INT,11,,,,AUTO_INCREMENT)", T(69) + " t",
         {"CREATE TABLE t (\nId INT IDENTITY(1,1) NOT NULL) "}, {"CREATE TABLE t (\nId INT IDENTITY(1,1) NOT NULL) "}},
        {BD_SQLSERVER, "DESTRUIR CAMP t.a.b", T(70) + " DESTRUIR CAMP t.a.b", {}},
        {BD_SQLSERVER, "DESTRUIR TAULA t", T(68) + " t", {"DROP TABLE t"}, {"DROP TABLE t"}},
        {BD_ORACLE, "DESTRUIR INDEX t (IdxNom)", T(73) + " DESTRUIR INDEX t (IdxNom)", {}},
        {BD_ORACLE, "CREAR INDEX t (S,IdxA,a)", T(74) + " CREAR INDEX t (S,IdxA,a)", {"CREATE UNIQUE INDEX IdxA ON t (a)"},
         {"CREATE UNIQUE INDEX IdxA ON t (a)"}},
        {BD_ORACLE, "CREAR CAMP t (a,GEOMETRY,,,,,)", T(71) + " CREAR CAMP t (a,GEOMETRY,,,,,)", {}},
        {BD_ACCESS, "MODIFICAR CAMP t (Id,INT,11,,,,AUTO_INCREMENT)",
         T(72) + " MODIFICAR CAMP t (Id,INT,11,,,,AUTO_INCREMENT)", {}},
        {BD_ACCESS, "Crear Camp t (a,INT,11,YES,,,)", "", {"ALTER TABLE t ADD COLUMN a INTEGER DEFAULT NULL"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linia);
        prova::TExecutorProva ex;
        ex.fallen = c.fallen;
        ombrelix::TImpExp ie;
        ie.EstablirExecutorEsquema(&ex, c.tipus);
        // Starts non-empty so that the rows expecting "" prove the call clears an earlier error.
        QString error = QStringLiteral("x");
        ombrelix::ExecutarDDL(ie, c.linia, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ex.sentencies, c.sentencies);
        // SQL Server reloads its identity tables after every line, whatever it did.
        EXPECT_EQ(ex.lectures.contains("SELECT OBJECT_NAME(object_id) NomTaula FROM sys.identity_columns"),
                  c.tipus == BD_SQLSERVER);
    }
}

TEST(ExecutarDDL, TaulaAmbIdentitatEntraALaLlista) {
    Entorn e;
    prova::TExecutorProva ex;
    // The recording executor creates nothing, so the catalogue read after the line is answered
    // here as if t already existed beside reg.
    ex.files = {{"sys.identity_columns", {{{"reg"}, {"t"}}}}};
    ombrelix::TImpExp ie;
    ie.EstablirExecutorEsquema(&ex, BD_SQLSERVER);
    QString error;
    ombrelix::ExecutarDDL(ie, "CREAR TAULA t CAMPS (Id,INT,11,,,,AUTO_INCREMENT)", error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(e.identitat.ConteTaula("t"));
    // The list holds t and the question is T: the match ignores case, and the statement keeps the
    // caller's spelling.
    EXPECT_TRUE(e.identitat.ActivarTaula("T"));
    EXPECT_EQ(e.enviades, (QStringList{"SET IDENTITY_INSERT T ON"}));
}

// The sequences are repaired after every Oracle run, also one without
// record or link lines; a failed repair makes the run fail.
TEST(ExecutarDDL, ExecucioOracleReparaSequencies) {
    Entorn e;
    const QString cami = e.dir.filePath(QStringLiteral("prova.nuc"));
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The TABLESPACE line yields no statement itself; its value appears, quoted, at the end of the
    // CREATE TABLE.
    f.write("TABLESPACE = DADES\nCREAR TAULA t CAMPS (ID,INT,11,,,,AUTO_INCREMENT)\n");
    f.close();
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla);
        prova::TExecutorProva ex;
        // The repair finds the sequence S_T_ID for column ID of T. The table answers 500 and the
        // sequence only 21, so the sequence is dropped and made again from 500 + 1 = 501.
        ex.files = {{"CAT", {{{"S_T_ID"}}}}, {"USER_TAB_COLUMNS", {{{"T", "ID"}}}}, {"T", {{{"500"}}}},
                    {"USER_SEQUENCES", {{{"21"}}}}};
        if (falla) ex.fallen = {"DROP SEQUENCE S_T_ID"};
        ombrelix::TImpExp ie;
        ie.EstablirExecutorEsquema(&ex, BD_ORACLE);
        EXPECT_EQ(ie.Executar(cami), !falla);
        QStringList esperades = {
            "CREATE TABLE t (\nID NUMBER(10,0) NOT NULL\n) TABLESPACE \"DADES\"",
            "CREATE SEQUENCE S_t_ID START WITH 1 INCREMENT BY 1 MINVALUE 1 CACHE 100 NOCYCLE NOORDER",
            "DROP SEQUENCE S_T_ID",
            "CREATE SEQUENCE S_T_ID START WITH 501 INCREMENT BY 1 MINVALUE 501 CACHE 100 NOCYCLE NOORDER"};
        // The failed DROP is still recorded, but the CREATE that would follow it is not sent.
        if (falla) esperades.removeLast();
        EXPECT_EQ(ex.sentencies, esperades);
    }
}

}  // namespace
