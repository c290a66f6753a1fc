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

}  // namespace
