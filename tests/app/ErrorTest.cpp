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
        TNucli::Carregar(*context_.literalsNucli, 2, 2026);
        anterior_ = instalarMarc(&context_);
    }
    void TearDown() override { instalarMarc(anterior_); }
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ErrorLog, SenseEntradaNoHiHaFitxer) {
    { TError log(dir_.path()); }
    EXPECT_TRUE(fitxersLog(dir_.path()).isEmpty());
}

TEST_F(ErrorLog, DuesEntradesUnFitxer) {
    TError log(dir_.path());
    log.EscriureLog("Marc", "ControlarBDE", "X00002", "primer");
    // A report of the data routines is an entry too: message, then detail.
    log.RegistrarError("TConsulta", "Obrir", "C00003", "detall", "missatge");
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
    EXPECT_EQ(linies[12], "      Descripción: Error al intentar establecer la conexión con la base de datos");
    EXPECT_EQ(linies[13], "      Comentarios: missatge - detall");
}

TEST_F(ErrorLog, ExecucionsDelMateixSegon) {
    TError a(dir_.path()), b(dir_.path());
    a.EscriureLog("Marc", "R", "X00009", "a");
    b.EscriureLog("Marc", "R", "X00009", "b");
    EXPECT_NE(a.fitxer(), b.fitxer());
    EXPECT_EQ(fitxersLog(dir_.path()).size(), 2);
    EXPECT_EQ(TError::DescripcioCodi("X00009"), QString());
    EXPECT_EQ(TError::DescripcioCodi("Z00001"), TextLiteralNucli(71108));
}
