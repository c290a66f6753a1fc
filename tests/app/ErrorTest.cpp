// The error log: created on the first entry, one file per run, seven lines
// per entry in the built-in literals.
#include "app/Error.h"
#include "app/Nucli.h"
#include "data/Context.h"
#include "data/Literals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// QDirIterator gives files in no fixed order, so the list is sorted to make an index such as [0]
// mean the same on each run. Subfolders are searched too, so a log counts wherever below carpeta
// it was put.
QStringList fitxersLog(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << it.next();
    r.sort();
    return r;
}

class ErrorLog : public testing::Test {
protected:
    void SetUp() override {
        // The literals go into context_ before it is installed, and the Spanish texts the tests
        // compare depend on this load.
        TNucli::Carregar(*context_.literalsNucli, 2, 2026);
        anterior_ = instalarMarc(&context_);
    }
    // Puts back the context that instalarMarc returned in SetUp, since context_ dies with the
    // fixture and must not stay installed.
    void TearDown() override { instalarMarc(anterior_); }
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
    // A new folder for each test, so file counts start from zero.
    QTemporaryDir dir_;
};

}  // namespace

// The inner block also ends the life of the log, so neither its constructor nor its destructor may
// leave a file behind.
TEST_F(ErrorLog, SenseEntradaNoHiHaFitxer) {
    { TError log(dir_.path()); }
    EXPECT_TRUE(fitxersLog(dir_.path()).isEmpty());
}

TEST_F(ErrorLog, DuesEntradesUnFitxer) {
    TError log(dir_.path());
    log.EscriureLog("Marc", "ControlarBDE", "X00002", "primer");
    // A report of the data routines is an entry too: message, then detail.
    log.RegistrarError("TConsulta", "Obrir", "C00003", "detall", "missatge");
    // The folder is read while log is still alive, so an entry has to be on disk by the time the
    // call that wrote it returns.
    const QStringList fitxers = fitxersLog(dir_.path());
    ASSERT_EQ(fitxers.size(), 1);
    EXPECT_EQ(fitxers[0], log.fitxer());
    QFile f(fitxers[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linies = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linies.size(), 14);
    EXPECT_TRUE(linies[0].endsWith(";  ERROR [X00002]")) << linies[0].toStdString();
    EXPECT_EQ(linies[1], "      Unidad: Marc");
    EXPECT_EQ(linies[2], "      Ubicación: ControlarBDE");
    EXPECT_EQ(linies[3], "      Categoría: Conexión");
    EXPECT_EQ(linies[4], "      Gravedad: Grave");
    EXPECT_EQ(linies[5], "      Descripción: Error al comprobar los recursos de BDE");
    EXPECT_EQ(linies[6], "      Comentarios: primer");
    // A data report is no connection error: its code says what it is.
    EXPECT_EQ(linies[10], "      Categoría: Base de datos");
    EXPECT_EQ(linies[11], "      Gravedad: Moderada");
    EXPECT_EQ(linies[12], "      Descripción: No se ha podido ejecutar una sentencia");
    // RegistrarError takes the detail before the message, but the line shows them the other way
    // round.
    EXPECT_EQ(linies[13], "      Comentarios: missatge - detall");
}

// The letter alone does not decide the result: X00001 is Conexión but X03219 is Programa, and
// G00003 is Grave but G00009 Moderada.
TEST_F(ErrorLog, CategoriaGravetatIDescripcioSegonsElCodi) {
    const struct {
        const char* codi;
        const char* categoria;
        const char* gravetat;
        const char* descripcio;
        // Message and detail joined by " - " when the code has its own description; the detail
        // alone when the message already fills the Descripción line.
        const char* comentari;
    } casos[] = {
        {"X00001", "Conexión", "Grave", "Error al crear la entrada en ODBC", "missatge - SQL:[x]"},
        {"X00003", "Conexión", "Grave", "Error al intentar establecer la conexión con la base de datos",
         "missatge - SQL:[x]"},
        {"C00001", "Base de datos", "Moderada", "Ha fallado una escritura directa en la base de datos",
         "missatge - SQL:[x]"},
        {"C00004", "Base de datos", "Aviso", "Un valor se ha recortado al ancho de la columna", "missatge - SQL:[x]"},
        {"G00003", "Programa", "Grave", "Error no controlado", "missatge - SQL:[x]"},
        // Codes without a description of their own: the message describes them.
        {"R03219", "Cuadrante", "Moderada", "missatge", "SQL:[x]"},
        {"D00001", "Ficha", "Moderada", "missatge", "SQL:[x]"},
        {"B00001", "Ficha", "Moderada", "missatge", "SQL:[x]"},
        {"G00009", "Programa", "Moderada", "missatge", "SQL:[x]"},
        {"X03219", "Programa", "Moderada", "missatge", "SQL:[x]"},
    };
    TError log(dir_.path());
    for (const auto& c : casos) log.RegistrarError("Unitat", "Rutina", c.codi, "SQL:[x]", "missatge");
    QFile f(log.fitxer());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linies = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linies.size(), 7 * int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        EXPECT_TRUE(linies[7 * i].endsWith(QString("[") + c.codi + "]")) << c.codi;
        EXPECT_EQ(linies[7 * i + 3], QString("      Categoría: ") + c.categoria) << c.codi;
        EXPECT_EQ(linies[7 * i + 4], QString("      Gravedad: ") + c.gravetat) << c.codi;
        EXPECT_EQ(linies[7 * i + 5], QString("      Descripción: ") + c.descripcio) << c.codi;
        EXPECT_EQ(linies[7 * i + 6], QString("      Comentarios: ") + c.comentari) << c.codi;
    }
}

TEST_F(ErrorLog, ExecucionsDelMateixSegon) {
    // Both logs are open on the same folder at once, so the second has to take another file name
    // instead of adding to the first one's file.
    TError a(dir_.path()), b(dir_.path());
    a.EscriureLog("Marc", "R", "X00009", "a");
    b.EscriureLog("Marc", "R", "X00009", "b");
    EXPECT_NE(a.fitxer(), b.fitxer());
    EXPECT_EQ(fitxersLog(dir_.path()).size(), 2);
    // An unlisted number under a known letter gives an empty text, just as the unknown letter Z
    // does below.
    EXPECT_EQ(TError::DescripcioCodi("X00009"), QString());
    EXPECT_EQ(TError::DescripcioCodi("X00001"), TextLiteralNucli(71108));
    EXPECT_EQ(TError::DescripcioCodi("Z00001"), QString());
}
