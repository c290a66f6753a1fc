// Private log folders and files: created for the user alone, refused when
// another user could reach them, never written through a link.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FitxerPrivat.h"
#include "support/FitxersProva.h"

namespace {

using testdb::contingut;
using testdb::permisos;

// Sets an environment variable for one scope.
struct Entorn {
    Entorn(const char* nom, const QByteArray& valor) : nom_(nom), abans_(qgetenv(nom)), hiEra_(qEnvironmentVariableIsSet(nom)) {
        qputenv(nom, valor);
    }
    ~Entorn() {
        if (hiEra_) qputenv(nom_, abans_);
        else qunsetenv(nom_);
    }
    const char* nom_;
    QByteArray abans_;
    bool hiEra_;
};

}  // namespace

TEST(FitxerPrivat, FolderIsCreatedPrivateAndOpenOrLinkedFoldersAreRefused) {
    QTemporaryDir arrel;
    const QString nova = arrel.filePath("a/b/registres");
    ASSERT_TRUE(AssegurarCarpetaPrivada(nova));
    EXPECT_EQ(permisos(nova), mode_t(0700));
    EXPECT_TRUE(AssegurarCarpetaPrivada(nova));  // an existing private folder is accepted

    const QString oberta = arrel.filePath("oberta");
    ASSERT_TRUE(QDir().mkdir(oberta));
    ASSERT_EQ(::chmod(QFile::encodeName(oberta).constData(), 0755), 0);
    QString motiu;
    EXPECT_FALSE(AssegurarCarpetaPrivada(oberta, &motiu));
    EXPECT_FALSE(motiu.isEmpty());
    EXPECT_EQ(permisos(oberta), mode_t(0755));  // left as it was

    const QString enllac = arrel.filePath("enllac");
    ASSERT_TRUE(QFile::link(nova, enllac));
    EXPECT_FALSE(AssegurarCarpetaPrivada(enllac));

    EXPECT_FALSE(AssegurarCarpetaPrivada("relativa/registres"));
    EXPECT_FALSE(AssegurarCarpetaPrivada("/"));
    EXPECT_FALSE(AssegurarCarpetaPrivada(""));
}

TEST(FitxerPrivat, FolderOwnedByAnotherUserIsRefused) {
    QTemporaryDir arrel;
    QString aliena = arrel.filePath("aliena");
    if (::geteuid() == 0) {
        // Run as root: a private folder handed to another user.
        ASSERT_TRUE(QDir().mkdir(aliena));
        ASSERT_EQ(::chmod(QFile::encodeName(aliena).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(aliena).constData(), 65534, 65534), 0);
    } else {
        // Otherwise the system's temporary folder belongs to the root.
        aliena = QStringLiteral("/tmp");
        struct stat st {};
        ASSERT_EQ(::stat("/tmp", &st), 0);
        if (st.st_uid == ::geteuid()) GTEST_SKIP() << "/tmp is ours";
    }
    QString motiu;
    EXPECT_FALSE(AssegurarCarpetaPrivada(aliena, &motiu));
    EXPECT_TRUE(motiu.contains("altre usuari")) << motiu.toStdString();
}

TEST(FitxerPrivat, FilesAre0600AppendedOrEmptiedAndLinksAreNotFollowed) {
    QTemporaryDir arrel;
    const QString cami = arrel.filePath("registre.log");
    {
        QFile f;
        ASSERT_TRUE(ObrirFitxerPrivat(f, cami, ModeFitxerPrivat::Nou));
        f.write("u\n");
    }
    EXPECT_EQ(permisos(cami), mode_t(0600));
    QFile repetit;
    EXPECT_FALSE(ObrirFitxerPrivat(repetit, cami, ModeFitxerPrivat::Nou));  // no clobbering
    {
        QFile f;
        ASSERT_TRUE(ObrirFitxerPrivat(f, cami, ModeFitxerPrivat::Afegir));
        f.write("dos\n");
    }
    EXPECT_EQ(contingut(cami), QByteArray("u\ndos\n"));
    {
        QFile f;
        ASSERT_TRUE(ObrirFitxerPrivat(f, cami, ModeFitxerPrivat::Truncar));
        f.write("tres\n");
    }
    EXPECT_EQ(contingut(cami), QByteArray("tres\n"));

    // An existing file open to others is narrowed to the owner.
    ASSERT_EQ(::chmod(QFile::encodeName(cami).constData(), 0644), 0);
    {
        QFile f;
        ASSERT_TRUE(ObrirFitxerPrivat(f, cami, ModeFitxerPrivat::Afegir));
    }
    EXPECT_EQ(permisos(cami), mode_t(0600));
    if (::geteuid() == 0) {
        // A file another user owns is not written to.
        const QString aliena = arrel.filePath("aliena.log");
        QFile(aliena).open(QIODevice::WriteOnly);
        ASSERT_EQ(::chown(QFile::encodeName(aliena).constData(), 65534, 65534), 0);
        QFile f;
        EXPECT_FALSE(ObrirFitxerPrivat(f, aliena, ModeFitxerPrivat::Afegir));
    }

    // A link swapped in for the log: nothing is written to its target, in any mode.
    const QString objectiu = arrel.filePath("objectiu");
    {
        QFile o(objectiu);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("intacte");
    }
    const QString enllac = arrel.filePath("enllac.log");
    ASSERT_TRUE(QFile::link(objectiu, enllac));
    for (ModeFitxerPrivat mode : {ModeFitxerPrivat::Afegir, ModeFitxerPrivat::Truncar, ModeFitxerPrivat::Nou}) {
        QFile f;
        QString motiu;
        EXPECT_FALSE(ObrirFitxerPrivat(f, enllac, mode, &motiu));
        EXPECT_FALSE(f.isOpen());
        EXPECT_FALSE(motiu.isEmpty());
    }
    EXPECT_EQ(contingut(objectiu), QByteArray("intacte"));
    // A dangling link is not followed to create its target either.
    const QString penjant = arrel.filePath("penjant.log");
    ASSERT_TRUE(QFile::link(arrel.filePath("nou"), penjant));
    QFile f;
    EXPECT_FALSE(ObrirFitxerPrivat(f, penjant, ModeFitxerPrivat::Afegir));
    EXPECT_FALSE(QFile::exists(arrel.filePath("nou")));
}

TEST(FitxerPrivat, ProgramFolderFallsBackToTheStateFolderNeverTheCurrentOne) {
    QTemporaryDir arrel;
    const Entorn estat("XDG_STATE_HOME", QFile::encodeName(arrel.filePath("estat")));

    // A usable temporary folder: <temp>/<program>-<uid>, private.
    const QString temporal = arrel.filePath("tmp");
    ASSERT_TRUE(QDir().mkdir(temporal));
    const QString normal = CarpetaPrivadaPrograma("prova", temporal);
    EXPECT_EQ(normal, temporal + "/prova-" + QString::number(::geteuid()));
    EXPECT_EQ(permisos(normal), mode_t(0700));

    // The name taken by a folder open to others, a missing temporary folder or
    // a relative one: the state folder.
    const QString ocupat = arrel.filePath("tmp2");
    ASSERT_TRUE(QDir().mkpath(ocupat + "/prova-" + QString::number(::geteuid())));
    ASSERT_EQ(::chmod(QFile::encodeName(ocupat + "/prova-" + QString::number(::geteuid())).constData(), 0777), 0);
    for (const QString& tmp : {ocupat, arrel.filePath("no-hi-es"), QStringLiteral("relativa"), QStringLiteral("/")}) {
        EXPECT_EQ(CarpetaPrivadaPrograma("prova", tmp), arrel.filePath("estat/prova")) << tmp.toStdString();
    }
    EXPECT_EQ(permisos(arrel.filePath("estat/prova")), mode_t(0700));

    // No state variable either: ~/.local/state; and with no absolute home, nothing.
    const Entorn senseEstat("XDG_STATE_HOME", "");
    const Entorn casa("HOME", QFile::encodeName(arrel.filePath("casa")));
    EXPECT_EQ(CarpetaEstatUsuari("prova"), arrel.filePath("casa/.local/state/prova"));
    const Entorn senseCasa("HOME", "relativa");
    QString motiu;
    EXPECT_TRUE(CarpetaPrivadaPrograma("prova", "relativa", &motiu).isEmpty());
    EXPECT_FALSE(motiu.isEmpty());
    EXPECT_FALSE(QDir("relativa").exists());
}
