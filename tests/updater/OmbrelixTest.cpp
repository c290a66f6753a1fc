// The built ombrelix program run as a process, as an installer runs it:
// exit code, "Resultat.log", the stored version, the version file and the
// run log, on a SQLite file and on a MariaDB database.
#include "EsquemaProva.h"

#include "updater/Nucli.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ombrelix::TNucli::LiteralsCastella;
using ombrelix::TNucli::LiteralsCatala;

namespace {

struct Sortida {
    bool acabat = false;
    int codi = -100;
    QString errors;
};

// Runs the program without a display: it must never wait for a person.
Sortida Executar(const QStringList& arguments, const QString& carpeta, const QString& clauEntorn = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("OMBRELIX_PASSWORD"));
    if (!clauEntorn.isEmpty()) env.insert(QStringLiteral("OMBRELIX_PASSWORD"), clauEntorn);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral(MORV_OMBRELIX), arguments);
    Sortida s;
    s.acabat = p.waitForFinished(60000);
    if (!s.acabat) {
        p.kill();
        p.waitForFinished();
        return s;
    }
    s.codi = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return s;
}

QByteArray Contingut(const QString& cami) {
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void Escriure(const QString& cami, const QByteArray& text) {
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A folder with a script, a log folder and a current folder for the program.
class Installacio {
public:
    Installacio() {
        QDir(dir_.path()).mkpath(QStringLiteral("actual"));
        Escriure(nuc(), "");
    }
    QString cami(const QString& nom) const { return dir_.filePath(nom); }
    QString nuc() const { return cami(QStringLiteral("canvis.nuc")); }
    QString log() const { return cami(QStringLiteral("log")) + QLatin1Char('/'); }
    QString actual() const { return cami(QStringLiteral("actual")); }
    QByteArray resultat() const { return Contingut(log() + QStringLiteral("Resultat.log")); }
    QByteArray registre() const { return Contingut(log() + QStringLiteral("Log_canvis.log")); }
    QStringList arguments(const QStringList& mes) const {
        return QStringList{QStringLiteral("-f") + nuc(), QStringLiteral("-l") + log()} + mes;
    }

private:
    QTemporaryDir dir_;
};

QString VersioSqlite(const QString& fitxer) {
    const QString nom = testdb::uniqueConnectionName("versio");
    QString versio = QStringLiteral("<none>");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fitxer);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'")) && q.next())
                versio = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return versio;
}

}  // namespace

TEST(Ombrelix, SQLite) {
    const struct {
        const char* nom;
        QStringList opcions;     // besides -tL -b -d -f -l
        QByteArray script;
        bool ambVersio;          // the database holds version 1.0
        int codi;
        QByteArray resultat;
        QString versio;          // stored afterwards ("<none>": no row)
        QString registre;        // a text the run log holds ("" : empty log)
    } casos[] = {
        {"applied", {"-v1.0", "-n1.1"}, "", true, 0, "OK;", "1.1", ""},
        {"comments only", {"-n1.1"}, "#\r\n  \r\nlone\n", true, 0, "OK;", "1.1", ""},
        {"wrong version", {"-v0.9", "-n2.0"}, "", true, 2, "NP;", "1.0", LiteralsCastella()[117]},
        {"wrong version, Catalan", {"-iC", "-v0.9", "-n2.0"}, "", true, 2, "NP;", "1.0", LiteralsCatala()[117]},
        {"no version row", {"-v1.0", "-n1.1"}, "", false, 2, "NP;", "<none>", LiteralsCastella()[117]},
        {"phase failed", {"-v1.0", "-n1.1"}, "UPDATE nohies SET CfgVal = 'x' WHERE CfgId = 1;\n", true, 1, "KO;", "1.0",
         LiteralsCastella()[90]},
        {"no new version", {"-v1.0"}, "", true, 0, "OK;", "1.0", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Installacio inst;
        testdb::SqliteFile bd;
        ASSERT_EQ(esquema::CrearSqlite(bd.path(), c.ambVersio ? QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}
                                                             : QStringList{}),
                  "");
        Escriure(inst.nuc(), c.script);
        const Sortida s = Executar(inst.arguments(QStringList{"-tL", "-b" + bd.fileName(), "-d" + bd.folder()} + c.opcions),
                                   inst.actual());
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, c.codi) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), c.resultat);
        EXPECT_EQ(VersioSqlite(bd.path()), c.versio);
        if (c.registre.isEmpty())
            EXPECT_EQ(inst.registre(), QByteArray());
        else
            EXPECT_TRUE(QString::fromUtf8(inst.registre()).contains(c.registre)) << inst.registre().toStdString();
    }
}

TEST(Ombrelix, AturadesSenseConnexioNiScript) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");

    // A mistyped file name with a version to check: no empty database is made.
    Sortida s = Executar(inst.arguments({"-tL", "-bmistyped.db3", "-d" + bd.folder(), "-v1.0", "-n1.1"}), inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_FALSE(QFile::exists(bd.folder() + "/mistyped.db3"));
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[106]));

    // The script is not there.
    s = Executar({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-f" + inst.cami("nowhere.nuc"), "-l" + inst.log()},
                 inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[112]));

    // An incomplete command line without a display: the usage text, password masked.
    s = Executar(inst.arguments({"-tZ", "-bmorv", "-psecret"}), inst.actual());
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_TRUE(s.errors.contains("-p***"));
    EXPECT_FALSE(s.errors.contains("secret"));
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[27]));

    // A stray argument on an otherwise complete line stops as well.
    s = Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "stray"}), inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
}

TEST(Ombrelix, FitxerDeVersio) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '3.2.1')"}), "");
    Sortida s = Executar({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-l" + inst.log(), "-z", "-n9"}, inst.actual());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=3.2.1\n");
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_EQ(VersioSqlite(bd.path()), "3.2.1");  // -z writes no version

    testdb::SqliteFile buida;
    ASSERT_EQ(esquema::CrearSqlite(buida.path()), "");
    s = Executar({"-tL", "-b" + buida.fileName(), "-d" + buida.folder(), "-l" + inst.log(), "-z"}, inst.actual());
    EXPECT_EQ(s.codi, 0);
    EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=\n");
}

TEST(Ombrelix, MariaDB) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase bd;
    ASSERT_EQ(esquema::Executar(bd, esquema::Sentencies(true)), "");
    const testdb::MariaDbServer& srv = bd.server();
    const QStringList connexio = {"-tZ", "-b" + bd.name(), "-u" + srv.user, "-h" + srv.host,
                                  "-r" + QString::number(srv.port)};
    auto versio = [&bd] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), testdb::uniqueConnectionName("v"));
        const QString nom = db.connectionName();
        QString v = QStringLiteral("<none>");
        db.setHostName(bd.server().host);
        db.setPort(bd.server().port);
        db.setUserName(bd.server().user);
        db.setPassword(bd.server().password);
        db.setDatabaseName(bd.name());
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'") && q.next())
                v = q.value(0).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nom);
        return v;
    };

    // No version yet: a run without -v succeeds and stores the new version;
    // the password comes from the environment.
    {
        Installacio inst;
        const Sortida s = Executar(inst.arguments(connexio + QStringList{"-n5.0"}), inst.actual(), srv.password);
        EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), "OK;");
        EXPECT_EQ(versio(), "5.0");
    }
    // A failed run stores nothing.
    {
        Installacio inst;
        Escriure(inst.nuc(), "UPDATE nohies SET CfgVal = '0' WHERE CfgId = 0;\n");
        const Sortida s = Executar(inst.arguments(connexio + QStringList{"-p" + srv.password, "-v5.0", "-n6.0"}),
                                   inst.actual());
        EXPECT_EQ(s.codi, 1);
        EXPECT_EQ(inst.resultat(), "KO;");
        EXPECT_EQ(versio(), "5.0");
    }
    // A wrong password: no connection, and the password is not written anywhere.
    {
        Installacio inst;
        const Sortida s = Executar(inst.arguments(connexio + QStringList{"-pWr0ngPassw0rd", "-n7.0"}), inst.actual());
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[106]));
        EXPECT_FALSE(s.errors.contains("Wr0ngPassw0rd"));
        EXPECT_FALSE(inst.registre().contains("Wr0ngPassw0rd"));
        EXPECT_EQ(versio(), "5.0");
    }
}
