// Running an external program while events keep being processed, and the
// MariaDB dump with its sign-in data kept off the command line.
#include "common/ConnexioBD.h"
#include "data/ExecucioPrograma.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The permission bits with the set-id and sticky bits, or -1 when the file cannot be examined, a
// value that no real mode equals.
int Mode(const QString& fitxer) {
    struct stat s {};
    return ::stat(QFile::encodeName(fitxer).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

// A dump program that writes what the script text says, then exits with
// the code.
QString ProgramaBolcat(const QTemporaryDir& dir, const QString& sortida, int codi) {
    // The name depends on the exit code alone, so a second program with the same code in the same
    // directory replaces the first.
    const QString programa = dir.filePath(QStringLiteral("bolcat%1").arg(codi));
    QFile f(programa);
    f.open(QIODevice::WriteOnly);
    // The text becomes the format of the shell's printf inside single quotes: a backslash and n in
    // it come out as a line end, and it must hold no single quote or percent sign. The "--" before
    // it keeps a text that starts with dashes from being read as options. The file is written
    // before the exit, so a full dump can go with a failure code.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --result-file=*) printf -- '%1' > "
                           "\"${a#--result-file=}\";; esac; done\nexit %2\n")
                .arg(sortida)
                .arg(codi)
                .toUtf8());
    // Closing writes out the buffered script and drops the write handle; Linux can refuse to
    // execute a file still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return programa;
}

// Three calls share one exit code variable: the 3 from the first has to be replaced by the 0 of
// the second. A program that cannot be started gives false.
TEST(ExecutarIEsperar, ExitCodeEventsAndMissingProgram) {
    int codi = 0;
    EXPECT_TRUE(ExecutarIEsperar("/bin/sh", {"-c", "exit 3"}, &codi));
    EXPECT_EQ(codi, 3);

    // In 0.3 seconds a 20 ms timer could fire about 15 times; asking for 3 leaves room for a
    // loaded machine.
    int tics = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++tics; });
    timer.start(20);
    EXPECT_TRUE(ExecutarIEsperar("/bin/sleep", {"0.3"}, &codi));
    EXPECT_EQ(codi, 0);
    EXPECT_GE(tics, 3) << "the timer fires while the program runs";

    // The limit catches a call that goes on waiting for the end of a program that did not start.
    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_FALSE(ExecutarIEsperar("/no/such/program", {}, &codi));
    EXPECT_LT(rellotge.elapsed(), 5000);
}

// The application quits while the program runs: the call returns only once
// the program has ended by itself, with its exit code.
TEST(ExecutarIEsperar, QuittingWaitsForTheProgram) {
    QTemporaryDir dir;
    const QString senyal = dir.filePath("fet");
    bool ok = false;
    int codi = -1;
    // The call has to run inside the event loop, or there would be nothing to quit. The inner
    // timer is set first because ExecutarIEsperar blocks this function; it fires at 100 ms, while
    // the shell sleeps for 600 ms, only because events are processed during the wait.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(100, [] { QCoreApplication::quit(); });
        ok = ExecutarIEsperar("/bin/sh", {"-c", "sleep 0.6; echo fet > '" + senyal + "'; exit 4"}, &codi);
    });
    // Returns after the lambda has unwound, so ok and codi are already set below. Their starting
    // values, false and -1, would fail the checks if the lambda had not run.
    QCoreApplication::exec();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFileInfo::exists(senyal)) << "the program was not killed";
    EXPECT_EQ(codi, 4);
}

// A dump that fails or stops short: false, and the file already there stays
// as it was.
TEST(BolcarMySql, AFailedOrShortDumpLeavesTheFile) {
    QTemporaryDir dir;
    const QStringList parametres{"BASE=prova", "CODI=usuari", "CLAU=x"};
    TConnexioBD connexio(BD_MYSQL, &parametres);
    const QString sortida = dir.filePath("bolcat.sql");
    struct Cas {
        const char* escrit;
        int codi;
        bool ok;
    };
    // Success needs both an exit code of 0 and the closing "Dump completed" line. The second case
    // has the line but exits with 2, the third exits with 0 but breaks off inside an INSERT, and
    // the fourth writes an empty file.
    for (const Cas& cas : {Cas{"-- dump\\n-- Dump completed on 2026\\n", 0, true},
                           Cas{"-- dump\\n-- Dump completed on 2026\\n", 2, false},
                           Cas{"-- dump\\nINSERT INTO x VALUES (1", 0, false}, Cas{"", 0, false}}) {
        SCOPED_TRACE(cas.escrit);
        QFile f(sortida);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Put back in each round, so that the dump left by the successful first case cannot pass
        // for the old content in the later ones.
        f.write("anterior");
        f.close();
        EXPECT_EQ(BolcarMySql(connexio, sortida, ProgramaBolcat(dir, cas.escrit, cas.codi)), cas.ok);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (cas.ok)
            EXPECT_TRUE(f.readAll().startsWith("-- dump"));
        else
            EXPECT_EQ(f.readAll(), "anterior");
    }
}

// A dump program that records its arguments and the option file it is given.
TEST(BolcarMySql, SignInDataOnlyInAPrivateOptionFile) {
    QTemporaryDir dir;
    const QString registre = dir.filePath("registre.txt");
    const QString programa = dir.filePath("bolcat");
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nfor a in \"$@\"; do case \"$a\" in --defaults-file=*) "
                           "f=\"${a#--defaults-file=}\"; stat -c %a \"$f\" >> '%1'; cat \"$f\" >> '%1';; "
                           "--result-file=*) printf -- '-- dump\\n-- Dump completed\\n' > \"${a#--result-file=}\";; "
                           "esac; done\n")
                .arg(registre)
                .toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The password holds a double quote and a backslash, the two characters that need escaping in
    // a quoted option value.
    const QStringList parametres{"BASE=prova", "CODI=usuari", "CLAU=se\"cr\\et", "SERV=127.0.0.1", "PORT=1"};
    TConnexioBD connexio(BD_MYSQL, &parametres);  // not connected: only its fields are read
    const QString sortida = dir.filePath("bolcat.sql");
    ASSERT_TRUE(BolcarMySql(connexio, sortida, programa));
    QFile r(registre);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QStringList linies = QString::fromUtf8(r.readAll()).split('\n');
    EXPECT_FALSE(linies.value(0).contains("se\"cr")) << "no password among the arguments";
    EXPECT_TRUE(linies.value(0).endsWith(" prova"));
    // The MariaDB and MySQL clients accept this option only as the first argument.
    EXPECT_TRUE(linies.value(0).startsWith("--defaults-file=")) << "no other option file is read";
    EXPECT_EQ(linies.value(1), "600");
    // In the file the password reads se\"cr\\et between double quotes: one backslash is added
    // before the quote and one before the backslash.
    EXPECT_TRUE(linies.contains("password=\"se\\\"cr\\\\et\""));
    EXPECT_TRUE(linies.contains("user=\"usuari\""));
    // Cuts the path out of the argument line, from after the equals sign to the next space, so it
    // counts on a temporary path without spaces.
    const QString opcions = linies.value(0).section("--defaults-file=", 1).section(' ', 0, 0);
    EXPECT_FALSE(QFileInfo::exists(opcions)) << "the option file is removed after";
    QFile bolcat(sortida);
    ASSERT_TRUE(bolcat.open(QIODevice::ReadOnly));
    EXPECT_EQ(bolcat.readAll(), "-- dump\n-- Dump completed\n");
    EXPECT_EQ(Mode(sortida), 0600) << "the dump holds the database's rows";

    // Two refusals: a program that does not exist, and a connection of another database kind, even
    // with a program that works.
    EXPECT_FALSE(BolcarMySql(connexio, sortida, dir.filePath("no_hi_es")));
    const QStringList sqlite{"BASE=x.db3", "CAMI=" + dir.path()};
    TConnexioBD altra(BD_SQLITE, &sqlite);
    EXPECT_FALSE(BolcarMySql(altra, sortida, programa));
}

// No program is passed here, so this runs the default dump program against a real server, where
// the tests above use shell scripts in its place.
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

// The user's own client settings ask for a dump without rows: they are not
// read, the rows are in the dump.
TEST(BolcarMySql, TheUsersOptionFileIsNotRead) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase base;
    ASSERT_EQ(base.exec("CREATE TABLE bolcada (BolId INT PRIMARY KEY)"), "");
    ASSERT_EQ(base.exec("INSERT INTO bolcada VALUES (37351)"), "");
    const QStringList parametres = base.parameters();
    TConnexioBD connexio(BD_MYSQL, &parametres);
    ASSERT_TRUE(connexio.errors().isEmpty());
    QTemporaryDir casa;
    {
        // The option stands in three groups, so it would take effect whether the dump program goes
        // by its MariaDB or its MySQL name.
        QFile cnf(casa.filePath(".my.cnf"));
        ASSERT_TRUE(cnf.open(QIODevice::WriteOnly));
        cnf.write("[mariadb-dump]\nno-data\n[mysqldump]\nno-data\n[client]\nno-data\n");
    }
    const QByteArray casaAbans = qgetenv("HOME");
    // The dump program inherits the environment, so its home directory is the temporary one. The
    // connection was opened before the change and does not depend on it.
    qputenv("HOME", QFile::encodeName(casa.path()));
    const QString sortida = casa.filePath("bolcat.sql");
    const bool ok = BolcarMySql(connexio, sortida);
    // Put back before the first assertion, because a failing ASSERT leaves the function and later
    // tests would run with a home directory that has been removed.
    qputenv("HOME", casaAbans);
    ASSERT_TRUE(ok);
    QFile f(sortida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The number occurs only as a row value; a dump without rows would hold the CREATE TABLE but
    // not this.
    EXPECT_TRUE(f.readAll().contains("37351"));
    EXPECT_EQ(Mode(sortida), 0600);
}

}  // namespace
