// The ombrelix program applying a whole small script as an installer runs
// it, on a new SQLite file and an empty MariaDB database: exit code, result
// file, run log, and what the database holds afterwards.
#include "ScriptPetit.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The start value -100 survives when the program doesn't finish in time, so a run that hung can't
// match the exit codes 0 or 1 the tests expect.
struct Resultat {
    int codi = -100;
    QByteArray resultat;
    QString log;
};

// Runs the program unattended on the script.
Resultat Aplicar(const QStringList& script, const QStringList& connexio, const QString& clau, QTemporaryDir& dir) {
    // The script's base name also names the run log read back below: script.nuc gives
    // Log_script.log.
    const QString nuc = dir.filePath("script.nuc");
    QFile f(nuc);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(script.join("\r\n").toUtf8() + "\r\n");
    // Closing flushes Qt's write buffer, so the whole script is on disk before the program starts.
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display to reach and the offscreen platform, the run can't depend on the desktop of
    // whoever starts the tests.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("OMBRELIX_PASSWORD", clau);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QCoreApplication::applicationDirPath() + "/../updater/ombrelix",
            QStringList{"-f" + nuc, "-l" + dir.filePath("log")} + connexio);
    Resultat r;
    // Two minutes at most. After the kill, the second wait lets the process end before its
    // QProcess is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.codi = p.exitCode();
    // A file that can't be opened leaves its field empty, so the caller's comparison with "OK;" or
    // "KO;" fails and shows it.
    QFile res(dir.filePath("log/Resultat.log"));
    if (res.open(QIODevice::ReadOnly)) r.resultat = res.readAll();
    QFile log(dir.filePath("log/Log_script.log"));
    if (log.open(QIODevice::ReadOnly)) r.log = QString::fromUtf8(log.readAll());
    return r;
}

// Gives the first column of each row, in query order. A failed query gives the single row "ERROR",
// which can't be mistaken for a query that found nothing.
QStringList Files(QSqlDatabase bd, const QString& sql) {
    QSqlQuery q(bd);
    QStringList files;
    if (!q.exec(sql)) return {"ERROR"};
    while (q.next()) files << q.value(0).toString();
    return files;
}

// What the script leaves: the records, the tree under Arrel and the links.
void ComprovarDades(QSqlDatabase bd) {
    EXPECT_EQ(Files(bd, "SELECT RegNom FROM reg WHERE RegStr = 3000 ORDER BY RegNum"),
              QStringList({"Arrel", "Fill u", "Fill dos", "Especial"}));
    // Joins each record to its parent through RegPare, so the check needs no knowledge of the
    // RegId values the database assigned.
    EXPECT_EQ(Files(bd,
                    "SELECT f.RegNom FROM reg f JOIN reg p ON f.RegPare = p.RegId WHERE p.RegNom = 'Arrel' "
                    "AND f.RegGran = 0"),
              QStringList({"Fill u"}));
    EXPECT_EQ(Files(bd, "SELECT COUNT(*) FROM xno"), QStringList({"3"}));
    EXPECT_EQ(Files(bd, "SELECT LocAdrTxt FROM detloc ORDER BY LocId"), QStringList({"Carrer Major", "Carrer Major"}));
}

TEST(OmbrelixScript, SqliteNou) {
    // Both passes expect the same data: the script's errors change the exit code, result and log,
    // but must not cost the records that ComprovarDades reads. Each pass has its own folder and
    // database file.
    for (bool ambErrors : {false, true}) {
        QTemporaryDir dir;
        testdb::SqliteFile fitxer;
        const Resultat r = Aplicar(prova::ScriptPetit(ambErrors),
                                   {"-tL", "-b" + fitxer.fileName(), "-d" + fitxer.folder()}, QString(), dir);
        EXPECT_EQ(r.codi, ambErrors ? 1 : 0) << r.log.toStdString();
        EXPECT_EQ(r.resultat, ambErrors ? "KO;" : "OK;");
        EXPECT_EQ(r.log.contains("Proceso finalizado con errores"), ambErrors) << r.log.toStdString();
        const QString nom = testdb::uniqueConnectionName("ombrelix");
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", nom);
            bd.setDatabaseName(fitxer.path());
            ASSERT_TRUE(bd.open());
            ComprovarDades(bd);
        }
        QSqlDatabase::removeDatabase(nom);
    }
}

TEST(OmbrelixScript, MariaDbBuida) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase base;
    const testdb::MariaDbServer& s = base.server();
    QTemporaryDir dir;
    // The password goes through OMBRELIX_PASSWORD, not through an option on the command line.
    const Resultat r = Aplicar(
        prova::ScriptPetit(false),
        {"-tZ", "-b" + base.name(), "-u" + s.user, "-h" + s.host, "-r" + QString::number(s.port)}, s.password, dir);
    EXPECT_EQ(r.codi, 0) << r.log.toStdString();
    EXPECT_EQ(r.resultat, "OK;");
    const QString nom = testdb::uniqueConnectionName("ombrelix");
    {
        // A connection of the test's own, opened after the program has ended, sees only what the
        // run really stored on the server.
        QSqlDatabase bd = QSqlDatabase::addDatabase("QMYSQL", nom);
        bd.setHostName(s.host);
        bd.setPort(s.port);
        bd.setUserName(s.user);
        bd.setPassword(s.password);
        bd.setDatabaseName(base.name());
        ASSERT_TRUE(bd.open());
        ComprovarDades(bd);
    }
    QSqlDatabase::removeDatabase(nom);
}

}  // namespace
