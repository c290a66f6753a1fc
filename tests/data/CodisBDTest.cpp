// Database sign-in codes from the code file and from table "csy".
#include "BdProva.h"

#include "common/EntornPrograma.h"
#include "data/CodisBD.h"
#include "support/MetadadesProva.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Each test gets its own temporary folder as the program folder, so the code file is written and
// read there. Tests that only touch that file still run once for each kind of database.
class CodisBDProva : public ProvaBd {
protected:
    void SetUp() override {
        ProvaBd::SetUp();
        // A skip or a failed ASSERT in the base SetUp only returns from that function, so it has
        // to be looked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        EstablirCarpetaPrograma(carpeta_.path());
        codis_.SetLlavorCodis("morvalitren");
    }
    void TearDown() override {
        // GoogleTest runs TearDown after a skipped or failed SetUp too, so the program folder is
        // always reset before the next test.
        EstablirCarpetaPrograma({});
        ProvaBd::TearDown();
    }
    // Permissions are set explicitly once the file is closed, so the mode under test does not
    // depend on the umask. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    void escriure(const QByteArray& contingut, QFile::Permissions permisos) {
        QFile f(carpeta_.path() + "/cdcts.kvr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contingut);
        f.close();
        ASSERT_TRUE(f.setPermissions(permisos));
    }
    QTemporaryDir carpeta_;
    TCodisBDComuns codis_;
};

constexpr auto Privat = QFile::ReadOwner | QFile::WriteOwner;

TEST_P(CodisBDProva, ScramblingIsSeededByTheName) {
    const QString desat = codis_.Xifrar("usuari_bd");
    EXPECT_NE(desat, "usuari_bd");
    EXPECT_EQ(codis_.Desxifrar(desat), "usuari_bd");
    EXPECT_EQ(codis_.Desxifrar(desat + "#"), "usuari_bd");  // a trailing separator
    TCodisBDComuns altre;
    altre.SetLlavorCodis("ravididu");
    EXPECT_NE(altre.Desxifrar(desat), "usuari_bd");
    // One bad piece empties the whole result: the valid numbers around it are not returned as a
    // partial text.
    EXPECT_EQ(codis_.Desxifrar("72#x#105"), "");  // not a character code
    // 70000 is a number, but above 65535, the largest value a QChar holds.
    EXPECT_EQ(codis_.Desxifrar("70000"), "");
}

TEST_P(CodisBDProva, ReadsTheCodeFile) {
    // A space parts the two codes, so the one inside the password must come through scrambling
    // without being taken for it. The second line must not disturb the reading.
    escriure((codis_.Xifrar("admin") + " " + codis_.Xifrar("s3cret pass") + "\nignored\n").toLatin1(),
             Privat);
    ASSERT_TRUE(codis_.LlegirFitxerCodis()) << codis_.error().toStdString();
    EXPECT_EQ(codis_.GetCodiUsuari(), "admin");
    EXPECT_EQ(codis_.GetClauUsuari(), "s3cret pass");
}

TEST_P(CodisBDProva, RefusesAMissingShortOrSharedFile) {
    // These contents are valid, so the cases that use them can only be refused for their
    // permissions.
    const QByteArray bo = (codis_.Xifrar("admin") + " " + codis_.Xifrar("clau")).toLatin1();
    const struct {
        const char* cas;
        QByteArray contingut;
        QFile::Permissions permisos;
        const char* motiu;
    } casos[] = {
        {"missing", {}, {}, "missing"},
        {"one field", codis_.Xifrar("admin").toLatin1(), Privat, "two codes"},
        {"readable by others", bo, Privat | QFile::ReadGroup | QFile::ReadOther, "private"},
        {"writable by the group", bo, Privat | QFile::WriteGroup, "private"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        // Each case starts with no file; empty permissions mark the case where none is written.
        QFile::remove(carpeta_.path() + "/cdcts.kvr");
        if (c.permisos) escriure(c.contingut, c.permisos);
        EXPECT_FALSE(codis_.LlegirFitxerCodis());
        EXPECT_EQ(codis_.GetCodiUsuari(), "");
        EXPECT_EQ(codis_.GetClauUsuari(), "");
        EXPECT_TRUE(codis_.error().contains(c.motiu)) << codis_.error().toStdString();
        EXPECT_FALSE(codis_.error().contains(codis_.Xifrar("admin")));  // never the contents
    }
}

TEST_P(CodisBDProva, ReadsTheDatabaseUserFromCsy) {
    // The same object is asked before the table exists, while it is empty and once it has a row,
    // so an empty answer must not be remembered.
    EXPECT_EQ(codis_.GetCodiBD(), "");  // no table
    exec({testdb::createTableStatement("csy")});
    EXPECT_EQ(codis_.GetCodiBD(), "");  // no row
    exec({"INSERT INTO csy (Cd,Cts) VALUES ('" + codis_.Xifrar("morv_user") + "','" + codis_.Xifrar("p@ss") + "')"});
    EXPECT_EQ(codis_.GetCodiBD(), "morv_user");
    EXPECT_EQ(codis_.GetClauBD(), "p@ss");
}

// What an installer writes is what the readers take: the code file private
// (0600, put in place whole), csy with one row.
TEST_P(CodisBDProva, WritesWhatTheReadersTake) {
    const QString fitxer = carpeta_.path() + "/cdcts.kvr";
    const auto mode = [&] {
        struct stat st {};
        // Gives the permission bits, or -1 when the file cannot be examined, which never equals an
        // expected mode.
        return ::stat(QFile::encodeName(fitxer).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // A separate reader with the same seed shows that the codes come from the file and not from
    // what the writer holds in memory.
    TCodisBDComuns lector;
    lector.SetLlavorCodis("morvalitren");
    ASSERT_TRUE(codis_.EscriureFitxerCodis("admin", "s3cret pass")) << codis_.error().toStdString();
    EXPECT_EQ(mode(), 0600);
    ASSERT_TRUE(lector.LlegirFitxerCodis()) << lector.error().toStdString();
    EXPECT_EQ(lector.GetCodiUsuari(), "admin");
    EXPECT_EQ(lector.GetClauUsuari(), "s3cret pass");
    // Over a file others could read: private again, nothing left beside it.
    ASSERT_TRUE(QFile::setPermissions(fitxer, Privat | QFile::ReadOther));
    ASSERT_TRUE(codis_.EscriureFitxerCodis("altre", "clau2"));
    EXPECT_EQ(mode(), 0600);
    // Hidden files are listed too, so a temporary file left by the write would show.
    EXPECT_EQ(QDir(carpeta_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cdcts.kvr"});
    // An empty password is refused and the file stays as it was.
    EXPECT_FALSE(codis_.EscriureFitxerCodis("admin", ""));
    ASSERT_TRUE(lector.LlegirFitxerCodis());
    EXPECT_EQ(lector.GetCodiUsuari(), "altre");

    QString usuari, clau;
    // Unlike GetCodiBD, which answers with an empty text in both cases, LlegirCsy tells a table it
    // cannot read from one without rows.
    EXPECT_EQ(codis_.LlegirCsy(&connexio(), usuari, clau), TCodisBDComuns::EstatCsy::Illegible);  // no table
    exec({testdb::createTableStatement("csy")});
    EXPECT_EQ(codis_.LlegirCsy(&connexio(), usuari, clau), TCodisBDComuns::EstatCsy::Buida);
    // Two rows are there beforehand, so the count of 1 below proves that EscriureCsy replaces what
    // it finds instead of adding to it.
    exec({"INSERT INTO csy (Cd,Cts) VALUES ('1#2','3#4')", "INSERT INTO csy (Cd,Cts) VALUES ('5','6')"});
    ASSERT_TRUE(codis_.EscriureCsy(&connexio(), "morv_user", "p@ss")) << codis_.error().toStdString();
    EXPECT_EQ(codis_.LlegirCsy(&connexio(), usuari, clau), TCodisBDComuns::EstatCsy::Llegida);
    EXPECT_EQ(usuari, "morv_user");
    EXPECT_EQ(clau, "p@ss");
    QSqlQuery q(bd());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), MIN(Cts) FROM csy") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_NE(q.value(1).toString(), "p@ss");  // stored scrambled
}

TEST(LlavorCodis, IsASettingWithTheProgramNameAsDefault) {
    EstablirNomBasePrograma("Morvalitren");
    // The default is the program name in lower case, while a configured value keeps its capitals.
    EXPECT_EQ(LlavorCodisConfigurada({"Idioma=2"}), "morvalitren");
    EXPECT_EQ(LlavorCodisConfigurada({"Idioma=2", "llavorcodis=Instal-1"}), "Instal-1");
    EstablirNomBasePrograma({});
}

MORV_PROVA_BD(CodisBDProva);

}  // namespace
