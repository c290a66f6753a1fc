// Lines that must fail rather than pass for done: record lines naming a
// table, column, record, link type or element that is not there, unclosed
// link lines, a DELETE whose condition is empty; and the optimistic batches
// of statement lines, whose outcome and run log are those of a run line by
// line.
#include "ProvaScript.h"
#include "ScriptPetit.h"

#include <gtest/gtest.h>

using prova::Script;

namespace {

// ScriptPetit's schema and metadata rows, without its records.
QStringList EsquemaPetit() {
    const QStringList tot = prova::ScriptPetit(false);
    return tot.mid(0, tot.indexOf("# Elements numbered in the script"));
}

class LiniesFallides : public ::testing::TestWithParam<int> {};

TEST_P(LiniesFallides, RegistresIVinclesQueNoTrobenElQueNomenen) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    const bool ok = s.Executar(EsquemaPetit() + QStringList{
                                                    "NOUREG nohies (3000, RegNom='A1');",
                                                    "NOUREG detpro (3000, RegNom='A2', ProNom='x', ProNoHi='y');",
                                                    "NOUREG detpro (3000, RegNom='A3', ProNom='y', ->(5000)=999);",
                                                    "NOUREG detpro (3000, RegNom='A4', ProNom='z', ->(7777)=2);",
                                                    "NOUREG detpro (3000, RegNom='A5', ProNom='bo', ->(5000)=2);",
                                                    "# NOUXNO (2,5001,>,3",
                                                    "# ELEMENT (@77,detpro,ProId,PARE{})",
                                                    "DELETE FROM detloc WHERE ;",
                                                    "DELETE FROM detloc WHERE",
                                                });
    EXPECT_FALSE(ok) << s.Log();
    // Each failed line left nothing: no record, no detail row, no link.
    EXPECT_EQ(s.Text("SELECT RegNom FROM reg WHERE RegStr = 3000"), "A5");
    EXPECT_EQ(s.Text("SELECT ProNom FROM detpro"), "bo");
    EXPECT_EQ(s.Text("SELECT COUNT(*) FROM xno"), "1");
    EXPECT_EQ(s.Text("SELECT COUNT(*) FROM detloc"), "1");
    const std::string log = s.Log();
    for (const char* esperat : {
             "     - 004.- Problemas con la tabla:NOUREG nohies (3000, RegNom='A1');",
             "     - 005.- No se encuentra la columna:NOUREG detpro (3000, RegNom='A2', ProNom='x', ProNoHi='y');",
             "     - 007.- No se encuentra la ficha destino:NOUREG detpro (3000, RegNom='A3', ProNom='y', ->(5000)=999);",
             "     - 006.- El identificador de la relación no está definido:NOUREG detpro (3000, RegNom='A4'",
             "     - 1. No hay suficientes campos:\n     - # NOUXNO (2,5001,>,3",
             "No se encuentra el nuevo identificador del elemento\n     Id: (@77",
             "Error al hacer DELETE: DELETE FROM detloc WHERE ;",
             "Error al hacer DELETE: DELETE FROM detloc WHERE\n",
         })
        EXPECT_NE(log.find(esperat), std::string::npos) << esperat << "\n" << log;
}

// Statement lines with failures scattered through several batches, and rows
// of col (whose ids the run numbers): the same rows, ids and run log with
// batches as line by line.
TEST_P(LiniesFallides, LotsOptimistesComLiniaALinia) {
    MORV_BD_PROVA(GetParam());
    QStringList script = {
        "CREAR TAULA t CAMPS (id,INT,11,,,,) (txt,VARCHAR,50,YES,,,) INDEXOS (S,PRIMARY,id)",
        "CREAR TAULA col CAMPS (ColId,INT,11,,,0,) (ColNom,VARCHAR,20,,,,) INDEXOS (S,PRIMARY,ColId)",
        "COLSTAU t (id,txt)",
        "COLSTAU col (ColId,ColNom)",
    };
    for (int i = 1; i <= 700; ++i) {
        // Lines 150, 151, 420 and 699 repeat a key: they fail.
        const int id = (i == 150 || i == 151 || i == 420 || i == 699) ? 1 : i;
        script << QStringLiteral("INSERT INTO t VALUES (%1, 'fila %2');").arg(id).arg(i);
        if (i % 100 == 50) script << QStringLiteral("INSERT INTO col VALUES (0, 'c%1');").arg(i);
        if (i == 300) script << "UPDATE t SET txt = 'canviada' WHERE id = 7;";
    }
    struct Sortida {
        bool ok;
        QString log;
        QStringList files, columnes;
    };
    auto executar = [&](int mida) {
        Script s(GetParam());
        s.PosarMidaLot(mida);
        const bool ok = s.Executar(script);
        return Sortida{ok, s.log(), s.Files("SELECT id, txt FROM t ORDER BY id"),
                       s.Files("SELECT ColId, ColNom FROM col ORDER BY ColId")};
    };
    const Sortida linia = executar(1), lots = executar(64);
    EXPECT_FALSE(lots.ok);
    EXPECT_EQ(lots.files.size(), 696);
    EXPECT_EQ(lots.files, linia.files);
    EXPECT_EQ(lots.columnes, linia.columnes);
    EXPECT_EQ(lots.columnes.first(), "1|c50");
    EXPECT_EQ(lots.log, linia.log);
    EXPECT_EQ(lots.log.count("Error al hacer INSERT: INSERT INTO t VALUES (1, 'fila"), 4) << lots.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, LiniesFallides, ::testing::Values(BD_SQLITE, BD_MYSQL), prova::NomTipus);

// Rows of INSERT lines held and sent several to a statement: rows of two
// tables in turn, NULLs in different places, every kind of value, an UPDATE
// and a DELETE of rows just held, and failing lines at the start, in the
// middle and at the end of statements and batches. The rows, their stored
// types and the run log are those of a run line by line, whatever the batch
// and statement sizes.
class FilesRetingudes : public ::testing::TestWithParam<int> {};

TEST_P(FilesRetingudes, ComLiniaALinia) {
    MORV_BD_PROVA(GetParam());
    QStringList script = {
        "CREAR TAULA t CAMPS (id,INT,11,,,,) (txt,VARCHAR,50,YES,,,) (d,DATETIME,,YES,,,) (f,FLOAT,,YES,,,) "
        "(n,BIGINT,20,YES,,,) INDEXOS (S,PRIMARY,id)",
        "CREAR TAULA u CAMPS (k,INT,11,,,,) (v,VARCHAR,20,YES,,,) INDEXOS (S,PRIMARY,k)",
        "COLSTAU t (id,txt,d,f,n)",
        "COLSTAU u (k,v)",
    };
    const QStringList dates = {"'20240131103015'", "'2024-02-01 08:00'", "NULL", "'31/12/2023 23:59:59'",
                               "'20240229'"};
    const QStringList reals = {"'2,5'", "NULL", "'1.234,5'", "'7'"};
    for (int i = 1; i <= 300; ++i) {
        const bool repetida = i == 5 || i == 37 || i == 38 || i == 129 || i == 200 || i == 300;
        const QString txt = i % 3 == 0 ? QStringLiteral("NULL") : QStringLiteral("'it\\'s %1, àé'").arg(i);
        const QString n = i % 5 == 0 ? QStringLiteral("NULL") : QString::number(qint64(i) * 100000000);
        script << QStringLiteral("INSERT INTO t VALUES (%1, %2, %3, %4, %5);")
                      .arg(repetida ? 1 : i)
                      .arg(txt, dates[i % dates.size()], reals[i % reals.size()], n);
        if (i % 7 == 0) script << QStringLiteral("INSERT INTO u VALUES (%1, 'u%1');").arg(i);
        if (i == 150) script << "UPDATE t SET txt = 'canviada' WHERE id = 149;";
        if (i == 151) script << "DELETE FROM t WHERE id = 150;";
        if (i == 250) script << "INSERT INTO u VALUES (7, 'repetida');";
    }
    const bool sqlite = GetParam() == BD_SQLITE;
    struct Sortida {
        bool ok;
        QString log;
        QStringList t, u;
    };
    auto executar = [&](int mida, int maxim) {
        Script s(GetParam());
        s.PosarMidaLot(mida);
        s.PosarMaximFiles(maxim);
        const bool ok = s.Executar(script);
        return Sortida{ok, s.log(),
                       s.Files(sqlite ? "SELECT id, txt, d, f, n, typeof(txt), typeof(d), typeof(f), typeof(n) "
                                        "FROM t ORDER BY id"
                                      : "SELECT id, txt, d, f, n FROM t ORDER BY id"),
                       s.Files("SELECT k, v FROM u ORDER BY k")};
    };
    const Sortida linia = executar(1, 1);
    EXPECT_FALSE(linia.ok);
    EXPECT_EQ(linia.t.size(), 293) << linia.log.toStdString();
    EXPECT_EQ(linia.u.size(), 42);
    const QStringList esperades =
        sqlite ? QStringList{"148|it's 148, àé|2023-12-31 23:59:59|2.5|14800000000|text|text|real|integer",
                             "149|canviada|2024-02-29 00:00:00|<null>|14900000000|text|text|null|integer"}
               : QStringList{"148|it's 148, àé|2023-12-31T23:59:59.000|2.5|14800000000",
                             "149|canviada|2024-02-29T00:00:00.000|<null>|14900000000"};
    for (const QString& fila : esperades) EXPECT_TRUE(linia.t.contains(fila)) << fila.toStdString();
    for (const auto& [mida, maxim] : {std::pair{256, 4}, std::pair{256, 64}, std::pair{16, 64}, std::pair{64, 1}}) {
        const Sortida lots = executar(mida, maxim);
        EXPECT_FALSE(lots.ok);
        EXPECT_EQ(lots.t, linia.t) << mida << " " << maxim;
        EXPECT_EQ(lots.u, linia.u) << mida << " " << maxim;
        EXPECT_EQ(lots.log, linia.log) << mida << " " << maxim;
    }
}

// More shapes (which values are NULL) than the statements kept prepared.
TEST_P(FilesRetingudes, MoltesFormes) {
    MORV_BD_PROVA(GetParam());
    QStringList script = {"CREAR TAULA m CAMPS (id,INT,11,,,,) (a,INT,11,YES,,,) (b,INT,11,YES,,,) (c,INT,11,YES,,,) "
                          "(d,INT,11,YES,,,) (e,INT,11,YES,,,) (f,INT,11,YES,,,) (g,INT,11,YES,,,) (h,INT,11,YES,,,) "
                          "INDEXOS (S,PRIMARY,id)",
                          "COLSTAU m (id,a,b,c,d,e,f,g,h)"};
    for (int i = 1; i <= 600; ++i) {
        QStringList valors = {QString::number(i == 333 || i == 600 ? 1 : i)};
        for (int bit = 0; bit < 8; ++bit)
            valors << ((i * 37) % 256 & (1 << bit) ? QStringLiteral("NULL") : QString::number(i + bit));
        script << QStringLiteral("INSERT INTO m VALUES (%1);").arg(valors.join(QStringLiteral(", ")));
    }
    auto executar = [&](int mida) {
        Script s(GetParam());
        s.PosarMidaLot(mida);
        s.Executar(script);
        return std::pair{s.Files("SELECT * FROM m ORDER BY id"), s.log()};
    };
    const auto linia = executar(1), lots = executar(256);
    EXPECT_EQ(linia.first.size(), 598);
    EXPECT_EQ(lots.first, linia.first);
    EXPECT_EQ(lots.second, linia.second);
}

INSTANTIATE_TEST_SUITE_P(Bases, FilesRetingudes, ::testing::Values(BD_SQLITE, BD_MYSQL, BD_MYSQL_ODBC),
                         prova::NomTipus);

}  // namespace
