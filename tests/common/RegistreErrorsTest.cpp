// The error log: a private file in a private folder, written through the
// handle it was created with; and the chain of sinks under threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <sys/stat.h>

#include "common/RegistreErrors.h"
#include "support/FitxersProva.h"

namespace {

using testdb::contingut;
using testdb::permisos;

// Counts the reports it takes; slow on purpose, so that a replacement of the
// sink happens while reports are in progress.
class Comptador : public TRegistreErrors {
public:
    void RegistrarError(const QString&, const QString&, const QString&, const QString&, const QString&) override {
        viu.store(true);
        QThread::usleep(200);
        ++informes;
        EXPECT_TRUE(viu.load());
    }
    ~Comptador() override { viu.store(false); }
    std::atomic<bool> viu{false};
    std::atomic<int> informes{0};
};

}  // namespace

TEST(RegistreErrors, TheLogIsPrivateAndAReplacedLinkGetsNothing) {
    QTemporaryDir arrel;
    const QString carpeta = arrel.filePath("registres");
    TRegistreErrorsFitxer registre(carpeta);
    registre.RegistrarError("PConsulta", "ObrirConsulta", "C00002", "SQL:[SELECT 1]", "");
    const QString nom = registre.fitxer();
    ASSERT_TRUE(nom.startsWith(carpeta + '/') && nom.endsWith(".log")) << nom.toStdString();
    EXPECT_EQ(permisos(carpeta), mode_t(0700));
    EXPECT_EQ(permisos(nom), mode_t(0600));

    // The file swapped for a link to another file: the next report goes to
    // the log's own (now unlinked) file, never through the link.
    const QString objectiu = arrel.filePath("objectiu");
    {
        QFile o(objectiu);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("intacte");
    }
    ASSERT_TRUE(QFile::remove(nom));
    ASSERT_TRUE(QFile::link(objectiu, nom));
    registre.RegistrarError("PComuns", "ferDelete", "C00001", "SQL:[x]", "missatge");
    EXPECT_EQ(contingut(objectiu), QByteArray("intacte"));
}

TEST(RegistreErrors, AFolderOpenToOthersIsNotWrittenTo) {
    QTemporaryDir arrel;
    const QString oberta = arrel.filePath("oberta");
    ASSERT_TRUE(QDir().mkdir(oberta));
    ASSERT_EQ(::chmod(QFile::encodeName(oberta).constData(), 0777), 0);
    TRegistreErrorsFitxer registre(oberta);
    registre.RegistrarError("u", "r", "C00001", "detall", "");
    EXPECT_TRUE(registre.fitxer().isEmpty());
    EXPECT_TRUE(QDir(oberta).entryList(QDir::Files).isEmpty());
}

TEST(RegistreErrors, TheDefaultLogGoesToTheUsersPrivateFolder) {
    // With the temporary folder unusable, the user's state folder.
    QTemporaryDir arrel;
    const QByteArray tmpAbans = qgetenv("TMPDIR"), estatAbans = qgetenv("XDG_STATE_HOME");
    qputenv("TMPDIR", QFile::encodeName(arrel.filePath("no-hi-es")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(arrel.filePath("estat")));
    TRegistreErrorsFitxer registre;
    registre.RegistrarError("u", "r", "C00001", "detall", "");
    qputenv("TMPDIR", tmpAbans);
    qputenv("XDG_STATE_HOME", estatAbans);
    EXPECT_TRUE(registre.fitxer().startsWith(arrel.filePath("estat") + '/')) << registre.fitxer().toStdString();
    EXPECT_FALSE(registre.fitxer().startsWith(QDir::currentPath() + '/'));
}

TEST(RegistreErrors, ReplacingTheSinkWaitsForReportsInProgress) {
    // A worker reports without pause while the main thread installs and
    // destroys sinks: no report reaches a destroyed sink, and the sink
    // restored at the end is the one that was there first.
    TRegistreErrors* inicial = registreErrors();
    Comptador primer;
    TRegistreErrors* abans = instalarRegistreErrors(&primer);
    std::atomic<bool> parar{false};
    QThread* fil = QThread::create([&] {
        while (!parar.load()) RegistrarError("u", "r", "C00001", "d");
    });
    fil->start();
    // The worker is reporting before the sinks start to change.
    while (primer.informes.load() == 0) QThread::yieldCurrentThread();
    for (int i = 0; i < 50; ++i) {
        auto segon = std::make_unique<Comptador>();
        TRegistreErrors* previ = instalarRegistreErrors(segon.get());
        QThread::usleep(300);
        EXPECT_EQ(instalarRegistreErrors(previ), segon.get());
    }
    parar.store(true);
    fil->wait();
    delete fil;
    EXPECT_EQ(instalarRegistreErrors(abans), &primer);
    EXPECT_EQ(registreErrors(), inicial);
}

TEST(RegistreErrors, AThreadsCaptureSeesOnlyItsOwnReports) {
    Comptador sink;
    TRegistreErrors* abans = instalarRegistreErrors(&sink);
    {
        TCapturaErrorsFil captura;
        QThread* altre = QThread::create([] { RegistrarError("u", "r", "C00001", "d'un altre fil"); });
        altre->start();
        altre->wait();
        delete altre;
        EXPECT_EQ(captura.treure(), QString());
        RegistrarError("u", "r", "C00003", "SQL:[x]", "missatge");
        // What a person is told: the message alone, or the detail of a report without one.
        EXPECT_EQ(captura.missatge(), QStringLiteral("missatge"));
        EXPECT_EQ(captura.treure(), QStringLiteral("SQL:[x] missatge"));
        EXPECT_EQ(captura.treure(), QString());
        EXPECT_EQ(captura.missatge(), QString());
        RegistrarError("u", "r", "C00001", "Taula no vàlida");
        EXPECT_EQ(captura.missatge(), QStringLiteral("Taula no vàlida"));
        EXPECT_EQ(captura.treure(), QStringLiteral("Taula no vàlida"));
    }
    // Every report reached the installed sink as well.
    EXPECT_EQ(sink.informes.load(), 3);
    EXPECT_EQ(instalarRegistreErrors(abans), &sink);
}
