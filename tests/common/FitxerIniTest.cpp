// INI files: both encodings, section rules, and writes that keep every other line.
#include "common/Codificacio.h"
#include "common/FitxerIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as empty, the same as one with no content.
QByteArray llegir(const QString& cami) {
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces the whole content. The file is closed when f goes out of scope, so the bytes are on
// disk before the test reads them.
void escriure(const QString& cami, const QByteArray& dades) {
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dades);
}

}  // namespace

TEST(FitxerIni, Windows1252IUtf8) {
    QTemporaryDir dir;
    const struct {
        const char* nom;
        QByteArray dades;
    } casos[] = {
        {"w1252.ini", QByteArray("[Config]\r\nIdioma=espa\xF1ol\r\nNom=\x80 \x93x\x94\r\n")},
        {"utf8.ini", QByteArray("\xEF\xBB\xBF[config]\nidioma = español\nNom=\"€ “x”\"\n")},
    };
    // Both files must give the same values: section and key names match without regard to case,
    // spaces around "=" are dropped, and the straight quotes around a value are removed while the
    // curly ones inside it stay.
    for (const auto& c : casos) {
        const QString cami = dir.filePath(c.nom);
        escriure(cami, c.dades);
        TFitxerIni ini;
        ASSERT_TRUE(ini.Llegir(cami));
        EXPECT_EQ(ini.Valor("CONFIG", "Idioma"), QString::fromUtf8("español")) << c.nom;
        EXPECT_EQ(ini.Valor("Config", "nom"), QString::fromUtf8("€ “x”")) << c.nom;
    }
    TFitxerIni absent;
    EXPECT_FALSE(absent.Llegir(dir.filePath("cap.ini")));
}

TEST(FitxerIni, LiniesIlegiblesSaltades) {
    QTemporaryDir dir;
    const QString cami = dir.filePath("c.ini");
    // Only two lines survive: "abans" comes before a section, "sense igual" has no equals sign,
    // "=buit" has no key, and N1 repeats n1, where the first one wins.
    escriure(cami, "abans=fora\n[Ent]\nsense igual\n; n1=comentari\n=buit\nn1=Primer\nN1=Repetit\nt1=BDSQLite\n[Altre\n");
    TFitxerIni ini;
    ASSERT_TRUE(ini.Llegir(cami));
    EXPECT_EQ(ini.Seccio("Ent"), (QStringList{"n1=Primer", "t1=BDSQLite"}));
    EXPECT_TRUE(ini.Seccio("").isEmpty());
}

TEST(FitxerIni, DuesSessionsIAltresLiniesIntactes) {
    QTemporaryDir dir;
    const QString cami = dir.filePath("c.ini");
    // Windows-1252, CRLF, a comment and a value with an accent.
    const QByteArray original("; fitxer del lloc\r\n[Config]\r\nIdioma=catal\xE0\r\n[Sessio12]\r\nPos=0\r\nAltra=1\r\n\r\n[Ent]\r\nn1=Prova\r\n");
    escriure(cami, original);
    ASSERT_TRUE(TFitxerIni::Escriure(cami, "Sessio12", {{"Pos", "1"}, {"Esq", "5"}}));
    ASSERT_TRUE(TFitxerIni::Escriure(cami, "Sessio37", {{"Pos", "0"}}));
    // Pos is replaced in its place, Esq goes after the last key and before the blank line, and the
    // new section is added at the end. The CRLF endings and the \xE0 byte are kept.
    EXPECT_EQ(llegir(cami), QByteArray("; fitxer del lloc\r\n[Config]\r\nIdioma=catal\xE0\r\n[Sessio12]\r\nPos=1\r\n"
                                       "Altra=1\r\nEsq=5\r\n\r\n[Ent]\r\nn1=Prova\r\n\r\n[Sessio37]\r\nPos=0\r\n"));
    TFitxerIni ini;
    ASSERT_TRUE(ini.Llegir(cami));
    EXPECT_EQ(ini.Valor("sessio12", "Esq"), "5");
    EXPECT_EQ(ini.Valor("Sessio37", "Pos"), "0");
    // A missing file is never created.
    EXPECT_FALSE(TFitxerIni::Escriure(dir.filePath("cap.ini"), "Sessio1", {{"Pos", "0"}}));
    EXPECT_FALSE(QFile::exists(dir.filePath("cap.ini")));
}

TEST(Codificacio, Windows1252) {
    QByteArray b;
    ASSERT_TRUE(AWindows1252(QString::fromUtf8("€àŸ"), b));
    EXPECT_EQ(b, QByteArray("\x80\xE0\x9F"));
    EXPECT_EQ(DesdeWindows1252(b), QString::fromUtf8("€àŸ"));
    // Omega has no code in Windows-1252, so the conversion reports failure.
    EXPECT_FALSE(AWindows1252(QString::fromUtf8("ω"), b));
    bool utf8 = true;
    // A lone \xE9 is not valid UTF-8, so the text is read as Windows-1252 and the flag, set to
    // true beforehand, must turn false.
    EXPECT_EQ(DescodificarText(QByteArray("a\xE9"), &utf8), QString::fromUtf8("aé"));
    EXPECT_FALSE(utf8);
}
