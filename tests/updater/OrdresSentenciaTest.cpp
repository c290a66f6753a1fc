// Statement lines (INSERT, UPDATE, DELETE, GRANT, rows of col and lid, ICONA)
// applied to real databases.
#include "ProvaScript.h"

#include "common/EntornPrograma.h"

#include <gtest/gtest.h>

using prova::Script;

namespace {

// Common start of most scripts here: a table with one column per kind of value under test. COLSTAU
// names the columns that the bare VALUES lists fill, in that order, so a changed column needs a
// change in both lines and in each INSERT.
const QStringList kTaules = {
    "CREAR TAULA t CAMPS (id,INT,11,,,,) (txt,VARCHAR,50,YES,,,) (d,DATETIME,,YES,,,) (b,BLOB,,YES,,,) "
    "(f,FLOAT,,YES,,,) INDEXOS (S,PRIMARY,id)",
    "COLSTAU t (id,txt,d,b,f)",
};

// The parameter is the database kind, given by the instantiation at the end of the file.
class Sentencies : public ::testing::TestWithParam<int> {};

TEST_P(Sentencies, ValorsTipats) {
    // Must come before Script, whose constructor creates the MariaDB database.
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    QFile f(s.carpeta() + "stream_logo.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the second byte is zero; without it the array would stop after
    // the first byte.
    f.write(QByteArray("\x01\x00\x02", 3));
    f.close();
    // After C++ has taken its own escapes, the script still holds backslash pairs that the tool
    // decodes: \' and \" give the quote, \n a line break, \c a single backslash and \d the byte
    // 0x92. A decimal comma is accepted, so '2,5' is stored as 2.5. The last UPDATE shows that the
    // closing semicolon is optional.
    const bool ok = s.Executar(
        kTaules + QStringList{
                      "INSERT INTO t VALUES (1, 'it\\'s, \\\"a\\\"\\nb \\c', '20240131103015', 'x\\dy', '2,5');",
                      "INSERT INTO t VALUES (2, NULL, '2024-02-01 08:00', '@stream_logo.bin', NULL);",
                      "INSERT INTO t VALUES (3, 'NULL', NULL, '', '1.234,5');",
                      "UPDATE t SET txt='a,b\\'c', f='7' WHERE id = 3;",
                      "UPDATE t SET txt='ú' WHERE id=2",
                  });
    EXPECT_TRUE(ok) << s.Log();
    // Row 3 shows the values of its UPDATE, not of its INSERT; the comma inside 'a,b\'c' did not
    // split the assignment.
    EXPECT_EQ(s.Text("SELECT id, txt, f FROM t ORDER BY id"), "1|it's, \"a\"\nb \\|2.5\n2|ú|<null>\n3|a,b'c|7");
    EXPECT_EQ(s.Text("SELECT id FROM t WHERE d IS NULL"), "3");
    // Date and time are checked separately, which leaves open how the driver's text joins them.
    // The compact 20240131103015 reads as 2024-01-31 10:30:15.
    const QString d1 = QString::fromStdString(s.Text("SELECT d FROM t WHERE id = 1"));
    EXPECT_TRUE(d1.startsWith("2024-01-31") && d1.contains("10:30:15")) << d1.toStdString();
    EXPECT_TRUE(QString::fromStdString(s.Text("SELECT d FROM t WHERE id = 2")).contains("08:00:00"));
    // Read through a query of its own because Text() turns values into strings, and these bytes
    // must be compared raw.
    QSqlQuery q(s.connexio().bd());
    ASSERT_TRUE(q.exec("SELECT b FROM t ORDER BY id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toByteArray(), QByteArray("x\x92y"));
    ASSERT_TRUE(q.next());
    // '@stream_logo.bin' stands for the content of that file in the script's folder; the @ is not
    // part of the file name.
    EXPECT_EQ(q.value(0).toByteArray(), QByteArray("\x01\x00\x02", 3));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toByteArray().isEmpty());
}

TEST_P(Sentencies, LiniaFallidaEsRegistraISaltaSenseDesferLesAltres) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    // The dettau row ties table t and its key id to the records in reg. That is why DELETE FROM t
    // WHERE id = 2 reaches further than t. The failing lines are mixed with good ones so that each
    // failure has earlier work it could undo.
    const bool ok = s.Executar(
        kTaules + QStringList{
                      "CREAR TAULA dettau CAMPS (TauNom,VARCHAR,20,,,,) (TauCla,VARCHAR,20,,,,) (TauReg,INT,11,,,,)",
                      "CREAR TAULA reg CAMPS (RegId,INT,11,,,,)",
                      "CREAR TAULA xno CAMPS (XnoOri,INT,11,,,,) (XnoDst,INT,11,,,,)",
                      "COLSTAU dettau (TauNom,TauCla,TauReg)",
                      "COLSTAU reg (RegId)",
                      "COLSTAU xno (XnoOri,XnoDst)",
                      "INSERT INTO dettau VALUES ('t', 'id', 1);",
                      "INSERT INTO reg VALUES (1);",
                      "INSERT INTO reg VALUES (2);",
                      "INSERT INTO xno VALUES (1, 2);",
                      "INSERT INTO t VALUES (1, 'u', NULL, NULL, NULL);",
                      "INSERT INTO t VALUES (2, 'dos', NULL, NULL, NULL);",
                      "INSERT INTO t VALUES (1, 'repetit', NULL, NULL, NULL);",
                      "INSERT INTO t VALUES (3, 'massa valors', NULL, NULL, NULL, 9);",
                      "INSERT INTO t VALUES (4, 'fora', NULL, '@stream_../prova.nuc', NULL);",
                      "UPDATE t SET nohiés=1 WHERE id=1;",
                      "UPDATE t SET txt = 'x' WHERE id=1",
                      "DELETE FROM t WHERE id = 2;",
                      "DELETE FROM nohiés WHERE 1=1",
                      "GRANT ALL ON t TO ningu",
                  });
    EXPECT_FALSE(ok);
    // Row 1 was inserted as 'u' and updated to 'x', and row 2 was inserted and then deleted. The
    // repeated key, the surplus value and the stream name with ../ left no row.
    EXPECT_EQ(s.Text("SELECT id, txt FROM t"), "1|x");
    // The deleted row of a record table also loses its record and its links.
    EXPECT_EQ(s.Text("SELECT RegId FROM reg"), "1");
    // The only link ran from 1 to 2, so it goes when its destination is deleted, although record 1
    // stays.
    EXPECT_EQ(s.Text("SELECT COUNT(*) FROM xno"), "0");
    const std::string log = s.Log();
    // Each entry repeats the whole source line, with its semicolon if it had one.
    for (const char* error :
         {"Error al hacer INSERT: INSERT INTO t VALUES (1, 'repetit', NULL, NULL, NULL);",
          "Error al hacer INSERT: INSERT INTO t VALUES (3, 'massa valors', NULL, NULL, NULL, 9);",
          "Error al hacer INSERT: INSERT INTO t VALUES (4, 'fora', NULL, '@stream_../prova.nuc', NULL);",
          "Error al hacer UPDATE: UPDATE t SET nohiés=1 WHERE id=1;",
          "Error al hacer DELETE: DELETE FROM nohiés WHERE 1=1"})
        EXPECT_NE(log.find(error), std::string::npos) << error << "\n" << log;
    // The three kinds of statement share one section of the log.
    EXPECT_NE(log.find("# DELETE,INSERT,UPDATE"), std::string::npos);
    EXPECT_NE(log.find("Proceso finalizado con errores"), std::string::npos);
}

TEST_P(Sentencies, FilesDeColILid) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    // The ids in the script are proposals. Both col rows ask for 77 and get 1 and 2. In list 15000
    // the second 15001 becomes 15002, while 15999 is free and kept; the next row asking for 15999
    // has no id left below 16000 and fails.
    const bool ok = s.Executar(QStringList{
        "CREAR TAULA col CAMPS (ColId,INT,11,,,,) (ColCam,VARCHAR,20,,,,)",
        "CREAR TAULA detlis CAMPS (LisLis,INT,11,,,,) (LisMod,CHAR,1,YES,,,)",
        "CREAR TAULA lid CAMPS (LidId,INT,11,,,,) (LidLis,INT,11,,,,) (LidAlt,VARCHAR,10,,,,) (LidOrd,INT,11,,,,)",
        "COLSTAU col (ColId,ColCam)",
        "COLSTAU detlis (LisLis,LisMod)",
        "COLSTAU lid (LidId,LidLis,LidAlt,LidOrd)",
        "INSERT INTO detlis VALUES (15000, NULL);",
        "INSERT INTO detlis VALUES (16000, 'D');",
        "INSERT INTO col VALUES (77, 'a');",
        "INSERT INTO col VALUES (77, 'b');",
        "INSERT INTO col VALUES (77);",
        "INSERT INTO lid VALUES (15001, 15000, 'D', 9);",
        "INSERT INTO lid VALUES (15001, 15000, 'S', 9);",
        "INSERT INTO lid VALUES (15999, 15000, 'X', 9);",
        "INSERT INTO lid VALUES (15999, 15000, 'Y', 9);",
        "INSERT INTO lid VALUES (16500, 16000, 'Z', 4);",
        "UPDATE lid SET LidAlt='@@A[15000,S]' WHERE LidId=16500",
        "INSERT INTO lid VALUES (1, 15000, 'W', 9);",
    });
    EXPECT_FALSE(ok);
    // The third col line has one value for two columns and is refused, so it adds no row.
    EXPECT_EQ(s.Text("SELECT ColId, ColCam FROM col ORDER BY ColId"), "1|a\n2|b");
    // Ids continue inside the list's range; the order always continues.
    EXPECT_EQ(s.Text("SELECT LidId, LidAlt, LidOrd FROM lid ORDER BY LidId"),
              "15001|D|1\n15002|S|2\n15999|X|3\n16500|15002|4");
    const std::string log = s.Log();
    // The exact text from heading to closing line also proves that the two good rows left no
    // entry.
    EXPECT_NE(log.find("# INSERTS col\n\nError: INSERT INTO col VALUES (77);\n\nProceso finalizado con errores"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error: INSERT INTO lid VALUES (15999, 15000, 'Y', 9);"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: INSERT INTO lid VALUES (1, 15000, 'W', 9);"), std::string::npos) << log;
}

TEST_P(Sentencies, IconaNomesDeLaCarpetaDelPrograma) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    // The program folder is a setting outside Script, so the test points it at the script's folder
    // and has to put it back itself.
    EstablirCarpetaPrograma(s.carpeta());
    QFile f(s.carpeta() + "icona.ico");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ICO");
    f.close();
    // ICONA takes a file, a table, a column and a condition. The first line stores the icon; the
    // other two, a path climbing out of the folder and a file that does not exist, aim at the same
    // cell.
    const bool ok = s.Executar(kTaules + QStringList{
                                             "INSERT INTO t VALUES (1, 'u', NULL, NULL, NULL);",
                                             "ICONA icona.ico t b id=1",
                                             "ICONA ../prova.nuc t b id=1",
                                             "ICONA nohies.ico t b id=1",
                                         });
    // Reset before the checks, so that a failed expectation cannot leave the folder set for later
    // tests.
    EstablirCarpetaPrograma(QString());
    EXPECT_FALSE(ok);
    // Still the first icon's bytes: the failed lines did not empty or replace them.
    EXPECT_EQ(s.Text("SELECT b FROM t"), "ICO");
    EXPECT_NE(s.Log().find("Error: ICONA ../prova.nuc t b id=1"), std::string::npos) << s.Log();
    EXPECT_NE(s.Log().find("Error: ICONA nohies.ico t b id=1"), std::string::npos) << s.Log();
}

// MySQL commits a GRANT on its own: the lines before it stay, and the lines
// after it still fail one by one.
TEST(SentenciesMariaDb, GrantEntreLinies) {
    MORV_REQUIRE_MARIADB();
    Script s(BD_MYSQL);
    // A duplicate key stands right before the first GRANT and another right before the failing
    // one, so falling back to single lines is exercised on both sides of a commit.
    const bool ok = s.Executar(kTaules + QStringList{
                                             "INSERT INTO t VALUES (1, 'u', NULL, NULL, NULL);",
                                             "INSERT INTO t VALUES (1, 'repetit', NULL, NULL, NULL);",
                                             "GRANT SELECT ON " + s.nomBase() + ".t TO 'morvtest'@'localhost'",
                                             "INSERT INTO t VALUES (2, 'dos', NULL, NULL, NULL);",
                                             "INSERT INTO t VALUES (2, 'repetit', NULL, NULL, NULL);",
                                             "GRANT SELECT ON nohies.t TO 'ningu'@'enlloc'",
                                             "INSERT INTO t VALUES (3, 'tres', NULL, NULL, NULL);",
                                         });
    EXPECT_FALSE(ok);
    // Rows 2 and 3 come after a GRANT, one that worked and one that failed, and both are kept.
    EXPECT_EQ(s.Text("SELECT id, txt FROM t ORDER BY id"), "1|u\n2|dos\n3|tres");
    EXPECT_NE(s.Log().find("Error al hacer GRANT: GRANT SELECT ON nohies.t TO 'ningu'@'enlloc'"), std::string::npos)
        << s.Log();
    // The successful GRANT must leave no error entry. The database name is part of the searched
    // text, which tells it apart from the failing one on nohies.
    EXPECT_EQ(s.Log().find("Error al hacer GRANT: GRANT SELECT ON " + s.nomBase().toStdString()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Bases, Sentencies, ::testing::Values(BD_SQLITE, BD_MYSQL), prova::NomTipus);

}  // namespace
