// Record and link lines, and a whole small script, on real databases.
#include "ProvaScript.h"
#include "ScriptPetit.h"

#include <gtest/gtest.h>

using prova::Script;

namespace {

class Registres : public ::testing::TestWithParam<int> {};

TEST_P(Registres, ScriptSencer) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    EXPECT_FALSE(s.Executar(prova::ScriptPetit()));
    const std::string log = s.Log();
    auto id = [&](const char* nom) {
        return s.Text(QStringLiteral("SELECT RegId FROM reg WHERE RegNom = '%1'").arg(nom));
    };

    // Elements: one record per element line with a good detail row; module
    // numbering from 1.
    EXPECT_EQ(s.Text("SELECT r.RegNom, r.RegNum, r.RegEst, d.ProNom FROM reg r JOIN detpro d ON d.ProId = r.RegId "
                     "ORDER BY r.RegNum"),
              "Arrel|1|A|arrel\nFill u|2|A|fill u\nFill dos|3|A|fill dos\nEspecial|4|A|esp");
    EXPECT_EQ(s.Text("SELECT COUNT(*) FROM reg WHERE RegNom IN ('Sense detall', 'Detall dolent')"), "0");
    // A module definition comes first, whatever its place in the script, and
    // at the top level joins the chain of the modules' records.
    const std::string modul = id("Mòdul nou");
    EXPECT_EQ(s.Text("SELECT RegNum FROM reg WHERE RegNom = 'Mòdul nou'"), "1");
    EXPECT_EQ(s.Text("SELECT RegPare, RegGran, RegPetit FROM reg WHERE RegNom = 'Mòdul nou'"), "0|1|0");
    EXPECT_EQ(s.Text("SELECT RegPetit FROM reg WHERE RegId = 1"), modul);
    EXPECT_EQ(s.Text("SELECT StrStr FROM detstr WHERE StrId = " + QString::fromStdString(modul)), "3100");
    EXPECT_NE(log.find("     - 006.- No se encuentra la instrucción INSERT de la tabla para el elemento 13"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("     - 007.- No se ha podido hacer el INSERT:INSERT INTO detpro VALUES (@14, 'x', 'massa');"),
              std::string::npos)
        << log;

    // Tree: the children of Arrel in order, elder sibling first.
    const std::string arrel = id("Arrel"), u = id("Fill u"), dos = id("Fill dos");
    EXPECT_EQ(s.Text("SELECT RegPare, RegFill, RegDarrer, RegGran, RegPetit FROM reg WHERE RegNom = 'Arrel'"),
              "0|" + u + "|" + dos + "|0|0");
    EXPECT_EQ(s.Text("SELECT RegPare, RegGran, RegPetit FROM reg WHERE RegNom = 'Fill u'"), arrel + "|0|" + dos);
    EXPECT_EQ(s.Text("SELECT RegPare, RegGran, RegPetit FROM reg WHERE RegNom = 'Fill dos'"), arrel + "|" + u + "|0");
    EXPECT_NE(log.find("  .- Error al actualizar el nodo padre: # ELEMENT (@10,detpro,ProId,PARE{ProNom='cap'})"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  .- Aviso: No se encuentra el nuevo identificador del elemento\n     Id: (@99"),
              std::string::npos)
        << log;

    // The NOUREG record, its link to record 2 and its copied place.
    const std::string esp = id("Especial");
    EXPECT_EQ(s.Text("SELECT XnoOri, XnoDst FROM xno WHERE XnoXfi = 5000"), esp + "|2");
    EXPECT_EQ(s.Text("SELECT LocId, LocAdrTxt, LocAdrNum1 FROM detloc ORDER BY LocId"),
              "2|Carrer Major|7\n" + esp + "|Carrer Major|7");
    const QString data =
        QString::fromStdString(s.Text("SELECT LocAlt FROM detloc WHERE LocId = " + QString::fromStdString(esp)));
    EXPECT_TRUE(data.startsWith("2024-03-15") && data.contains("09:30:00")) << data.toStdString();

    // Links: by conditions (once), and to an element by its script number.
    EXPECT_EQ(s.Text("SELECT XnoOri, XnoDst, XnoOrd FROM xno WHERE XnoXfi = 5001 ORDER BY XnoOri"),
              "2|" + arrel + "|0\n" + u + "|" + dos + "|1");
    EXPECT_EQ(s.Text("SELECT XnoAtr FROM xno WHERE XnoXfi = 5001 AND XnoOri = 2"), "3");
    for (const char* error :
         {"     - 2. No hay suficientes campos:\n          2,5001,>,{ProId=@10}",
          "     - 3. El sentido de la relación no está definido:\n     - 2,5001,?,3,0,,,0",
          "     - 5. El identificador de la relación no existe en xfi:", "     - 6. No se encuentra la ficha origen:"})
        EXPECT_NE(log.find(error), std::string::npos) << error << "\n" << log;
    EXPECT_NE(log.find("     - Error:COPIALLOC (999,@ID=ESP1);"), std::string::npos) << log;
}

// A query that fails inside the link handler is an error of its line; the
// handler goes on with the next line.
TEST_P(Registres, ConsultaFallidaDeVincle) {
    MORV_BD_PROVA(GetParam());
    Script s(GetParam());
    QStringList script = prova::ScriptPetit(false);
    script.removeIf(
        [](const QString& l) { return l.startsWith("CREAR TAULA xfi") || l.startsWith("INSERT INTO xfi"); });
    EXPECT_FALSE(s.Executar(script));
    // Each of the three link lines has its error, after the failed statement's entry.
    EXPECT_EQ(s.log().count("     - 9. Error:\n     - "), 3) << s.Log();
    EXPECT_TRUE(
        s.log().contains("     - 9. Error:\n     - 2,5001,>,{ProId=@10},3,,detpro,0\nProceso finalizado con errores"));
    EXPECT_EQ(s.Text("SELECT COUNT(*) FROM xno"), "0");
}

INSTANTIATE_TEST_SUITE_P(Bases, Registres, ::testing::Values(BD_SQLITE, BD_MYSQL), prova::NomTipus);

}  // namespace
