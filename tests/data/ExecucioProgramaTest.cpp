// Running an external program while events keep being processed, and the
// MariaDB dump with its sign-in data kept off the command line.
#include "common/ConnexioBD.h"
#include "data/ExecucioPrograma.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ExecutarIEsperar, ExitCodeEventsAndMissingProgram) {
    int codi = 0;
    EXPECT_TRUE(ExecutarIEsperar("/bin/sh", {"-c", "exit 3"}, &codi));
    EXPECT_EQ(codi, 3);

    int tics = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++tics; });
    timer.start(20);
    EXPECT_TRUE(ExecutarIEsperar("/bin/sleep", {"0.3"}, &codi));
    EXPECT_EQ(codi, 0);
    EXPECT_GE(tics, 3) << "the timer fires while the program runs";

    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_FALSE(ExecutarIEsperar("/no/such/program", {}, &codi));
    EXPECT_LT(rellotge.elapsed(), 5000);
}

// A dump program that records its arguments and the option file it is given.
TEST(BolcarMySql, SignInDataOnlyInAPrivateOptionFile) {
    QTemporaryDir dir;
    const QString registre = dir.filePath("registre.txt");
    const QString programa = dir.filePath("bolcat");
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nfor a in \"$@\"; do case \"$a\" in --defaults-extra-file=*) "
                           "f=\"${a#--defaults-extra-file=}\"; stat -c %a \"$f\" >> '%1'; cat \"$f\" >> '%1';; "
                           "--result-file=*) echo '-- dump' > \"${a#--result-file=}\";; esac; done\n")
                .arg(registre)
                .toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList parametres{"BASE=prova", "CODI=usuari", "CLAU=se\"cr\\et", "SERV=127.0.0.1", "PORT=1"};
    TConnexioBD connexio(BD_MYSQL, &parametres);  // not connected: only its fields are read
    const QString sortida = dir.filePath("bolcat.sql");
    ASSERT_TRUE(BolcarMySql(connexio, sortida, programa));
    QFile r(registre);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QStringList linies = QString::fromUtf8(r.readAll()).split('\n');
    EXPECT_FALSE(linies.value(0).contains("se\"cr")) << "no password among the arguments";
    EXPECT_TRUE(linies.value(0).endsWith(" prova"));
    EXPECT_EQ(linies.value(1), "600");
    EXPECT_TRUE(linies.contains("password=\"se\\\"cr\\\\et\""));
    EXPECT_TRUE(linies.contains("user=\"usuari\""));
    const QString opcions = linies.value(0).section("--defaults-extra-file=", 1).section(' ', 0, 0);
    EXPECT_FALSE(QFileInfo::exists(opcions)) << "the option file is removed after";
    QFile bolcat(sortida);
    ASSERT_TRUE(bolcat.open(QIODevice::ReadOnly));
    EXPECT_EQ(bolcat.readAll(), "-- dump\n");

    EXPECT_FALSE(BolcarMySql(connexio, sortida, dir.filePath("no_hi_es")));
    const QStringList sqlite{"BASE=x.db3", "CAMI=" + dir.path()};
    TConnexioBD altra(BD_SQLITE, &sqlite);
    EXPECT_FALSE(BolcarMySql(altra, sortida, programa));
}

TEST(BolcarMySql, TheTestServersDatabase) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase base;
    ASSERT_EQ(base.exec("CREATE TABLE bolcada (BolId INT PRIMARY KEY)"), "");
    const QStringList parametres = base.parameters();
    TConnexioBD connexio(BD_MYSQL, &parametres);
    ASSERT_TRUE(connexio.errors().isEmpty());
    QTemporaryDir dir;
    const QString sortida = dir.filePath("bolcat.sql");
    ASSERT_TRUE(BolcarMySql(connexio, sortida));
    QFile f(sortida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("CREATE TABLE `bolcada`"));
}

}  // namespace
