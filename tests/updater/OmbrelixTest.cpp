// The built ombrelix program run as a process, as an installer runs it:
// exit code, "Resultat.log", the stored version, the version file and the
// run log, on a SQLite file and on a MariaDB database.
#include "EsquemaProva.h"

#include "common/ConnexioBD.h"
#include "db/FilesBd.h"
#include "support/BaseProva.h"
#include "support/ReleServidor.h"
#include "support/ServidorPrivat.h"
#include "updater/LiniaOrdres.h"
#include "updater/Nucli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

using ombrelix::TNucli::LiteralsCastella;
using ombrelix::TNucli::LiteralsCatala;

namespace {

struct Sortida {
    bool acabat = false;
    int codi = -100;
    QString errors;
};

// Starts the program without a display: it must never wait for a person.
// Extra environment entries "NAME=value" ("NAME=" removes it) go last.
void Iniciar(QProcess& p, const QStringList& arguments, const QString& carpeta, const QString& clauEntorn = QString(),
             const QStringList& entorn = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("OMBRELIX_PASSWORD"));
    if (!clauEntorn.isEmpty()) env.insert(QStringLiteral("OMBRELIX_PASSWORD"), clauEntorn);
    for (const QString& e : entorn) {
        const qsizetype igual = e.indexOf(u'=');
        if (e.mid(igual + 1).isEmpty())
            env.remove(e.left(igual));
        else
            env.insert(e.left(igual), e.mid(igual + 1));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral(MORV_OMBRELIX), arguments);
}

// Waits for the program that Iniciar started (a minute at most).
Sortida Esperar(QProcess& p) {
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

// Runs the program to its end.
Sortida Executar(const QStringList& arguments, const QString& carpeta, const QString& clauEntorn = QString(),
                 const QStringList& entorn = {}) {
    QProcess p;
    Iniciar(p, arguments, carpeta, clauEntorn, entorn);
    return Esperar(p);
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

// A lock another connection holds while a run waits for it.
struct CasEspera {
    const char* nom;
    bool deixada;  // the lock let go once the run has told its wait (else after the run)
    const char* espera;
    int codi;
    QString limit;  // for how long at most, as the run tells it
};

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
        // The script's own required version: checked as -v, the line itself runs nothing.
        {"script's version", {"-n1.1"}, "VERSIO REQUERIDA 1.0\n", true, 0, "OK;", "1.1", ""},
        {"script's version differs", {"-n1.1"},
         "VERSIO REQUERIDA 0.9\nUPDATE cfg SET CfgVal = 'x' WHERE CfgId = 92;\n", true, 2, "NP;", "1.0",
         LiteralsCastella()[117] + ": [1.0] <> [0.9]"},
        {"script needs no version", {"-n1.1"}, "VERSIO REQUERIDA -\n", true, 2, "NP;", "1.0", LiteralsCastella()[117]},
        {"script and -v disagree", {"-v1.0", "-n1.1"}, "VERSIO REQUERIDA -\n", true, 2, "NP;", "1.0",
         LiteralsCastella()[117]},
        {"script's line without version", {"-n1.1"}, "VERSIO REQUERIDA\n", false, 2, "NP;", "<none>",
         LiteralsCastella()[117]},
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
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[136] + ": " + bd.folder() + "/mistyped.db3")) << s.errors.toStdString();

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

// An option the tool does not take (a help request, a mistyped letter)
// stops it before anything is opened, naming each one, with the usage text
// (NP;, exit code 2): no script runs, no database file is made. The letters
// it takes are read in either case: -V checks the version as -v does.
TEST(Ombrelix, OpcionsQueNoPren) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
    Escriure(inst.nuc(), "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 1;\n");
    const QStringList opcions = {"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-n2.0"};
    for (const QStringList& mes : {QStringList{"--help"}, QStringList{"-q"}, QStringList{"-x"}, QStringList{"-k", "-q"}}) {
        SCOPED_TRACE(mes.join(u' ').toStdString());
        const Sortida s = Executar(inst.arguments(opcions + mes), inst.actual());
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        for (const QString& a : mes)
            EXPECT_TRUE(s.errors.contains(LiteralsCastella()[162] + ": " + a + "\n")) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[26])) << s.errors.toStdString();
        EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
        // The run log says why nothing ran.
        EXPECT_TRUE(QString::fromUtf8(inst.registre()).startsWith(LiteralsCastella()[162] + ": " + mes[0] + "\n"))
            << inst.registre().toStdString();
    }
    Sortida s = Executar(inst.arguments({"-tL", "-bnew.db3", "-d" + bd.folder(), "-q"}), inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_FALSE(QFile::exists(bd.folder() + "/new.db3"));

    s = Executar(inst.arguments(opcions + QStringList{"-V0.9"}), inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[117] + ": [1.0] <> [0.9]")) << s.errors.toStdString();
    EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
    s = Executar(inst.arguments(opcions + QStringList{"-V1.0"}), inst.actual());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(VersioSqlite(bd.path()), "2.0");
}

// A time-out that is not a whole number of seconds is refused before
// anything is opened, naming it (NP;, exit code 2), as any other value the
// tool does not take; one given with blanks around it is taken.
TEST(Ombrelix, TempsDEsperaQueNoSonSegons) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path()), "");
    const QString nova = bd.folder() + "/new.db3";
    for (const char* valor : {"OMBRELIX_LOCK_TIMEOUT=2.5", "OMBRELIX_LOCK_TIMEOUT=-1", "OMBRELIX_LOCK_TIMEOUT=3s",
                              "OMBRELIX_CONNECT_TIMEOUT=x", "OMBRELIX_READ_TIMEOUT=1e3"}) {
        SCOPED_TRACE(valor);
        const Sortida s = Executar(inst.arguments({"-tL", "-bnew.db3", "-d" + bd.folder()}), inst.actual(), QString(),
                                   {valor});
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        const QString motiu = LiteralsCastella()[164] + ": " + valor;
        EXPECT_EQ(s.errors.trimmed(), motiu);
        EXPECT_EQ(QString::fromUtf8(inst.registre()).trimmed(), motiu);
        EXPECT_FALSE(QFile::exists(nova));
    }
    const Sortida s = Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-n1.0"}), inst.actual(),
                               QString(), {"OMBRELIX_LOCK_TIMEOUT= 7 "});
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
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

// "-hserver:port" names the server's port, a -r that names another one is
// refused (in the run's language, with the usage text), and a database the
// server does not hold is named as missing, on both MySQL kinds.
TEST(Ombrelix, ServidorAmbPortIBaseQueNoHiEs) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase bd;
    ASSERT_EQ(esquema::Executar(bd, esquema::Sentencies(true)), "");
    const testdb::MariaDbServer& srv = bd.server();
    const QString servidorPort = "-h" + srv.host + ":" + QString::number(srv.port);
    {
        Installacio inst;
        const Sortida s = Executar(inst.arguments({"-tZ", "-b" + bd.name(), "-u" + srv.user, servidorPort, "-n5.0"}),
                                   inst.actual(), srv.password);
        EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), "OK;");
    }
    for (const char* tipus : {"-tZ", "-tM"}) {
        SCOPED_TRACE(tipus);
        Installacio inst;
        const QString absent = "absent_" + bd.name();
        const Sortida s = Executar(inst.arguments({tipus, "-b" + absent, "-u" + srv.user, servidorPort, "-n5.0"}),
                                   inst.actual(), srv.password);
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        // The database by its name, the server on a line of its own.
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[136] + ": " + absent + "\n")) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[148] + ": " + srv.host + ":" + QString::number(srv.port) + "\n"))
            << s.errors.toStdString();
        EXPECT_FALSE(s.errors.contains(srv.host + "." + absent)) << s.errors.toStdString();
    }
    Installacio inst;
    const Sortida s = Executar(inst.arguments({"-iC", "-tZ", "-b" + bd.name(), "-u" + srv.user, servidorPort, "-r1", "-n6.0"}),
                               inst.actual(), srv.password);
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_TRUE(s.errors.contains(LiteralsCatala()[134] + ": " + servidorPort + " -r1")) << s.errors.toStdString();
    EXPECT_TRUE(s.errors.contains(LiteralsCatala()[27]));
    EXPECT_EQ(odbc.dataSources(), QStringList());
}

// Hostile values on both MySQL kinds, reading the version (-z). A server or
// database name that no server holds opens nothing and is named: its
// ";socket=" would reach this very server through its local socket. So does
// a port that is not a port (-r), never read as 3306; a port named is the
// one used, "localhost" included, where the native driver would take its
// local socket.
// Passwords with blanks at either end or the connection string's syntax
// sign in through ODBC as natively. A refused password is told in the
// tool's words with the server's reason, never a step tag or Qt's words;
// with none given, none is used, never the environment's MYSQL_PWD.
TEST(Ombrelix, ValorsHostilsEnAmbduesMenes) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase bd;
    ASSERT_EQ(esquema::Executar(bd, esquema::Sentencies(true) + QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '4.1')"}),
              "");
    const testdb::MariaDbServer& srv = bd.server();
    ASSERT_FALSE(srv.socket.isEmpty());
    const QString port = QString::number(srv.port);
    // What is refused: the server, database and port given, and what the
    // tool says.
    struct Refusat {
        QString servidor, base, port, missatge;
    };
    QList<Refusat> refusats;
    for (const testdb::HostileName& n : testdb::hostileNames(srv, srv.host, bd.name()))
        refusats << Refusat{n.server, n.database, port,
                            LiteralsCastella()[106] + "\n" + LiteralsCastella()[n.ofServer ? 152 : 153] + ": " + n.name};
    for (const QString& dolent : {QStringLiteral("abc"), QStringLiteral("99999"), port + "x", QStringLiteral("0")})
        refusats << Refusat{srv.host, bd.name(), dolent, LiteralsCastella()[157] + ": -r" + dolent};
    for (const char* tipus : {"-tZ", "-tM"}) {
        for (const Refusat& n : refusats) {
            SCOPED_TRACE(std::string(tipus) + " " + n.missatge.toStdString());
            Installacio inst;
            const Sortida s = Executar({tipus, "-b" + n.base, "-u" + srv.user, "-h" + n.servidor, "-r" + n.port,
                                        "-l" + inst.log(), "-z"},
                                       inst.actual(), srv.password);
            ASSERT_TRUE(s.acabat);
            EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
            EXPECT_EQ(inst.resultat(), "NP;");
            EXPECT_TRUE(s.errors.contains(n.missatge)) << s.errors.toStdString();
            EXPECT_FALSE(QFile::exists(inst.actual() + "/MorvalitrenVer.txt"));
        }
        for (const QStringList& servidor : {QStringList{"-hlocalhost", "-r" + port}, QStringList{"-hlocalhost:" + port}}) {
            SCOPED_TRACE(std::string(tipus) + " " + servidor.join(' ').toStdString());
            Installacio inst;
            const Sortida s = Executar(QStringList{tipus, "-b" + bd.name(), "-u" + srv.user, "-l" + inst.log(), "-z"} +
                                           servidor,
                                       inst.actual(), srv.password);
            EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
            EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=4.1\n");
        }
    }
    for (const char* clau : {" tots dos ", "p;w={x}}=y.DSN"}) {
        const testdb::MariaDbUser usuari(bd, QString::fromUtf8(clau));
        for (const char* tipus : {"-tZ", "-tM"}) {
            SCOPED_TRACE(std::string(tipus) + " [" + clau + "]");
            Installacio inst;
            const Sortida s = Executar({tipus, "-b" + bd.name(), "-u" + usuari.name(), "-h" + srv.host + ":" + port,
                                        "-l" + inst.log(), "-z"},
                                       inst.actual(), usuari.password());
            EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
            EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=4.1\n");
        }
    }
    for (const char* tipus : {"-tZ", "-tM"}) {
        SCOPED_TRACE(tipus);
        Installacio inst;
        const QStringList arguments{tipus, "-b" + bd.name(), "-u" + srv.user, "-h" + srv.host + ":" + port,
                                    "-l" + inst.log(), "-z"};
        Sortida s = Executar(arguments, inst.actual(), QStringLiteral(" Dolenta;clau "));
        EXPECT_EQ(s.codi, 2);
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[148] + ": " + srv.host + ":" + port + "\n" +
                                      LiteralsCastella()[149] + ": " + bd.name() + "\n" + LiteralsCastella()[151] +
                                      ": Access denied for user '" + srv.user + "'@"))
            << s.errors.toStdString();
        for (const char* fora : {"GetZeos", "GetMySql", "QMYSQL", "QODBC", "Unable to connect", "[ma-", "Dolenta"})
            EXPECT_FALSE(s.errors.contains(QLatin1String(fora))) << fora << ": " << s.errors.toStdString();
        // Only the password given signs in: without -p or OMBRELIX_PASSWORD,
        // none, never a MYSQL_PWD the tool was started with (which MariaDB's
        // client library would read).
        s = Executar(arguments, inst.actual(), QString(), {"MYSQL_PWD=" + srv.password});
        EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains("Access denied for user '" + srv.user + "'@")) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains("using password: NO")) << s.errors.toStdString();
        EXPECT_FALSE(QFile::exists(inst.actual() + "/MorvalitrenVer.txt"));
        s = Executar(arguments, inst.actual(), srv.password, {"MYSQL_PWD=Una-altra"});
        EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
        EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=4.1\n");
    }
}

// A log folder that others may write to is refused, and the tool says so in
// the run's language (the run goes on in its own private folder).
TEST(Ombrelix, CarpetaDeLogRefusadaEnLIdiomaDeLExecucio) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path()), "");
    QTemporaryDir oberta;
    ASSERT_TRUE(QFile::setPermissions(oberta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const Sortida s = Executar({"-iC", "-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-f" + inst.nuc(),
                                "-l" + oberta.path()},
                               inst.actual());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_TRUE(s.errors.contains(LiteralsCatala()[108] + " :\n" + oberta.path() + "/ (" + LiteralsCatala()[139] + ")"))
        << s.errors.toStdString();
    EXPECT_FALSE(QFile::exists(oberta.path() + "/Resultat.log"));
}

// ---- As an installer finds the tool: no display, silent servers, files that
// are not scripts, the base script applied twice or killed midway.

namespace {

// A SQLite database's single value (an empty text when the query fails).
QString ValorSqlite(const QString& fitxer, const QString& sql) {
    const QString nom = testdb::uniqueConnectionName("valor");
    QString valor;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fitxer);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) valor = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return valor;
}

}  // namespace

TEST(Ombrelix, UnaPantallaQueNoEsPotObrir) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
    const QStringList pantalla = {"DISPLAY=:987", "QT_QPA_PLATFORM="};
    // A complete command line never needs the display.
    Sortida s = Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-v1.0", "-n1.1"}),
                         inst.actual(), QString(), pantalla);
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(inst.resultat(), "OK;");
    EXPECT_EQ(VersioSqlite(bd.path()), "1.1");
    // An incomplete one would ask: no display, so it says so and stops.
    s = Executar(inst.arguments({"-tZ", "-bmorv"}), inst.actual(), QString(), pantalla);
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
#ifdef MORV_OMBRELIX_GUI
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[123] + ": :987")) << s.errors.toStdString();
#endif
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[107])) << s.errors.toStdString();
}

// A server that accepts the connection and never answers: the native driver
// and ODBC give up within the connect timeout; no ODBC data source is left
// behind.
TEST(Ombrelix, ServidorQueNoRespon) {
    QTcpServer mut;  // never accepts: the kernel completes the connections
    ASSERT_TRUE(mut.listen(QHostAddress::LocalHost));
    testdb::OdbcUserFile odbc;
    for (const char* tipus : {"-tZ", "-tM"}) {
        SCOPED_TRACE(tipus);
        Installacio inst;
        const Sortida s = Executar(inst.arguments({tipus, "-bmuda", "-uu", "-h127.0.0.1",
                                                   "-r" + QString::number(mut.serverPort()), "-v1", "-n2"}),
                                   inst.actual(), QStringLiteral("x"), {"OMBRELIX_CONNECT_TIMEOUT=2"});
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[106])) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains((QString(tipus) == "-tZ" ? "MySQL/MariaDB (controlador nativo)\n"
                                                                 : "MySQL/MariaDB (ODBC)\n") +
                                      LiteralsCastella()[148] + ": 127.0.0.1:" + QString::number(mut.serverPort()) +
                                      "\n" + LiteralsCastella()[149] + ": muda\n" + LiteralsCastella()[151] + ": "))
            << s.errors.toStdString();
        EXPECT_FALSE(s.errors.contains("MySQL (zeos)"));
    }
    EXPECT_FALSE(odbc.dataSources().contains("muda")) << odbc.read().toStdString();
}

// Runs at once through ODBC, each on a database of its own, with the user's
// one data source file, while the roster program's connection is open on
// one of them: round after round every run connects and reads its own
// database's version, the file stays as it was, and the program's
// connection opens again after the runs have ended.
TEST(Ombrelix, ExecucionsOdbcAlhora) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    const QString propi = "[Altre]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=1\n";
    odbc.write(propi);
    testdb::MariaDbDatabase bases[2];
    const testdb::MariaDbServer& srv = bases[0].server();
    Installacio inst[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(esquema::Executar(bases[i], {"CREATE TABLE cfg (CfgId INTEGER NOT NULL, CfgAcc VARCHAR(40) NOT NULL, "
                                               "CfgVal VARCHAR(250))",
                                               QString("INSERT INTO cfg VALUES (92, 'Versio', '%1.0')").arg(i + 1)}),
                  "");
    const QStringList parametres = bases[0].parameters();
    TConnexioBD programa(BD_MYSQL_ODBC, &parametres);
    ASSERT_TRUE(programa.errors().isEmpty()) << programa.errors().texts().join('|').toStdString();
    for (int ronda = 0; ronda < 4; ++ronda) {
        SCOPED_TRACE(ronda);
        QProcess p[2];
        for (int i = 0; i < 2; ++i) {
            QFile::remove(inst[i].actual() + "/MorvalitrenVer.txt");
            Iniciar(p[i],
                    inst[i].arguments({"-tM", "-z", "-b" + bases[i].name(), "-u" + srv.user, "-h" + srv.host,
                                       "-r" + QString::number(srv.port)}),
                    inst[i].actual(), srv.password);
        }
        for (int i = 0; i < 2; ++i) {
            const Sortida s = Esperar(p[i]);
            EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
            EXPECT_EQ(Contingut(inst[i].actual() + "/MorvalitrenVer.txt"),
                      QString("[Morvalitren]\nVer=%1.0\n").arg(i + 1).toUtf8());
        }
    }
    EXPECT_EQ(odbc.read().toStdString(), propi.toStdString());
    EXPECT_TRUE(programa.Reconnectar(programa.BASE, programa.CODI, programa.CLAU))
        << programa.errors().texts().join('|').toStdString();
    QSqlQuery q(programa.bd());
    EXPECT_TRUE(q.exec("SELECT CfgVal FROM cfg") && q.next() && q.value(0).toString() == "1.0");
}

TEST(Ombrelix, FitxersQueNoSonScripts) {
    Installacio inst;
    testdb::SqliteFile nova;
    // Compressed bytes: nothing runs and no database file is made.
    Escriure(inst.nuc(), QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xAB\xAE\x05\x00", 14));
    Sortida s = Executar(inst.arguments({"-tL", "-b" + nova.fileName(), "-d" + nova.folder(), "-n1"}),
                         inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[122]));
    EXPECT_TRUE(QString::fromUtf8(inst.registre()).contains(LiteralsCastella()[122]));
    EXPECT_FALSE(QFile::exists(nova.path()));
    // A script that is not there: no database file either.
    s = Executar({"-tL", "-b" + nova.fileName(), "-d" + nova.folder(), "-f" + inst.cami("cap.nuc"),
                  "-l" + inst.log()},
                 inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_FALSE(QFile::exists(nova.path()));

    // A UTF-16 script with its byte-order mark is read as UTF-16.
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path()), "");
    const QString text = QStringLiteral("COLSTAU cfg (CfgId,CfgAcc,CfgVal)\r\nINSERT INTO cfg VALUES (7, 'k', 'Caf\u00e9');\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    Escriure(inst.nuc(), utf16);
    s = Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder()}), inst.actual());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString() << inst.registre().toStdString();
    EXPECT_EQ(ValorSqlite(bd.path(), "SELECT CfgVal FROM cfg WHERE CfgId = 7"), QString::fromUtf8("Café"));
}

// The phase's transaction cannot begin (another writer holds the SQLite
// file past the run's lock wait): no line runs without its savepoint, the
// run fails.
TEST(Ombrelix, FaseQueNoPotComencar) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
    Escriure(inst.nuc(), "COLSTAU cfg (CfgId,CfgAcc,CfgVal)\nINSERT INTO cfg VALUES (8, 'k', 'v');\n");
    const QString nom = testdb::uniqueConnectionName("escriptor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(bd.path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        const Sortida s =
            Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-v1.0", "-n1.1"}), inst.actual(),
                     QString(), {"OMBRELIX_LOCK_TIMEOUT=1"});
        EXPECT_EQ(s.codi, 1);
        EXPECT_EQ(inst.resultat(), "KO;");
        const QString registre = QString::fromUtf8(inst.registre());
        EXPECT_TRUE(registre.contains(LiteralsCastella()[90] + ": BEGIN: database is locked") &&
                    registre.contains(": " + LiteralsCastella()[145] + " 1 s (OMBRELIX_LOCK_TIMEOUT)\n" +
                                      LiteralsCastella()[147] + "\n"))
            << registre.toStdString();
        // Its log ends as the log of every run that failed.
        EXPECT_TRUE(registre.endsWith(LiteralsCastella()[76] + "\n")) << registre.toStdString();
        q.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    EXPECT_EQ(ValorSqlite(bd.path(), "SELECT COUNT(*) FROM cfg WHERE CfgId = 8"), "0");
    EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
}

namespace {

// Where the base script goes: a new SQLite file or a fresh MariaDB database
// (on the shared test server, or on the server given), the command-line
// options that name it, and reads of what it holds.
class Desti {
public:
    explicit Desti(int tipus, const testdb::MariaDbServer* servidor = nullptr) : tipus_(tipus) {
        if (tipus == BD_SQLITE) {
            sqlite_ = std::make_unique<testdb::SqliteFile>();
            opcions_ = {"-tL", "-b" + sqlite_->fileName(), "-d" + sqlite_->folder()};
        } else {
            maria_ = std::make_unique<testdb::MariaDbDatabase>(servidor);
            const testdb::MariaDbServer& srv = maria_->server();
            opcions_ = {"-tZ", "-b" + maria_->name(), "-u" + srv.user, "-h" + srv.host,
                        "-r" + QString::number(srv.port)};
            clau_ = srv.password;
        }
    }
    const QStringList& opcions() const { return opcions_; }
    const QString& clau() const { return clau_; }
    QStringList parametres() const { return sqlite_ ? sqlite_->parameters() : maria_->parameters(); }
    // Runs a statement on the MariaDB database as the test user; the error text or "".
    QString Exec(const QString& sql) const { return maria_->exec(sql); }
    const testdb::MariaDbDatabase& maria() const { return *maria_; }
    QString fitxer() const { return sqlite_->path(); }
    QString Valor(const QString& sql) const {
        if (sqlite_) return ValorSqlite(sqlite_->path(), sql);
        const QStringList parametres = maria_->parameters();
        TConnexioBD c(BD_MYSQL, &parametres);
        QSqlQuery q(c.bd());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // Every row of every table, each table's rows in one order: equal
    // before and after when nothing was written.
    QString Bolcat() const {
        const QStringList parametres = this->parametres();
        TConnexioBD c(tipus_, &parametres);
        QStringList taules = c.bd().tables();
        taules.sort();
        QString text;
        for (const QString& taula : std::as_const(taules)) {
            QStringList files = provabase::Files(c.bd(), QStringLiteral("SELECT * FROM ") + taula);
            files.sort();
            text += taula + u'\n' + files.join(u'\n') + u'\n';
        }
        return text;
    }
    // How many rows the script wrote, table by table.
    QString Recompte() const {
        QStringList n;
        for (const char* taula : {"reg", "xno", "lid", "col", "detage", "dethum", "cfg", "lit"})
            n << Valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(taula));
        return n.join(u',');
    }

private:
    int tipus_;
    std::unique_ptr<testdb::SqliteFile> sqlite_;
    std::unique_ptr<testdb::MariaDbDatabase> maria_;
    QStringList opcions_;
    QString clau_;
};

const QString kVersioBase = QStringLiteral("5.3.2");

class OmbrelixBase : public ::testing::TestWithParam<int> {};

// The base script on a database without a version, then again: the second
// run is refused before it runs anything, whatever the command line says.
TEST_P(OmbrelixBase, DuesVegades) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    Desti bd(GetParam());
    const QStringList base = {"-f" + testdb::baseScriptPath(), "-n" + kVersioBase};
    Installacio inst;
    Sortida s = Executar(QStringList{"-l" + inst.log()} + base + bd.opcions(), inst.actual(), bd.clau());
    ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(inst.resultat(), "OK;");
    EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
    const QString abans = bd.Recompte();

    // The script itself needs a database without a version: refused with or
    // without -v- on the command line.
    for (const QStringList& opcions : {QStringList{"-v-"}, QStringList{}, QStringList{"-v" + kVersioBase}}) {
        SCOPED_TRACE(opcions.join(u' ').toStdString());
        s = Executar(QStringList{"-l" + inst.log()} + base + opcions + bd.opcions(), inst.actual(), bd.clau());
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[117])) << s.errors.toStdString();
        EXPECT_EQ(bd.Recompte(), abans);
        EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM cfg WHERE CfgId = 92"), "1");
    }
}

// Another connection holds the database (a workstation's long save) while
// the base script is applied again, a script that needs no version runs, or
// -v or -z asks for the version. Held past the wait (on a server, also past
// the read timeout: the wait is made of tries shorter than it, so the
// connection is not taken for lost), the version is not read: the tool
// stops and says why (NP;, exit code 2) and writes nothing. Let go within
// the wait, the version is read.
TEST_P(OmbrelixBase, UnaBaseQueUnAltreRete) {
    const bool sqlite = GetParam() == BD_SQLITE;
    if (!sqlite) MORV_REQUIRE_MARIADB();
    Desti bd(GetParam());
    Installacio inst;
    Sortida s = Executar(QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase} +
                             bd.opcions(), inst.actual(), bd.clau());
    ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    const QString abans = bd.Bolcat();
    Escriure(inst.nuc(), "VERSIO REQUERIDA -\nUPDATE cfg SET CfgVal = 'x' WHERE CfgId = 92;\n");
    const QString bloqueig = sqlite ? "database is locked" : "Lock wait timeout";
    const QStringList esperaCurta = {"OMBRELIX_LOCK_TIMEOUT=1"};
    const struct {
        const char* nom;
        QStringList opcions;
        QStringList entorn;
        QString motiu;
        QString registre;  // the run log that says why ("": none)
        bool servidor;     // a server's case only (a file has no read timeout)
    } casos[] = {
        {"base again", {"-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase}, esperaCurta, bloqueig,
         inst.log() + "Log_base.log", false},
        {"script that needs none", {"-f" + inst.nuc(), "-n1.0.0"}, esperaCurta, bloqueig, inst.log() + "Log_canvis.log",
         false},
        {"-v", {"-f" + inst.nuc(), "-v" + kVersioBase, "-n5.4"}, esperaCurta, bloqueig, inst.log() + "Log_canvis.log",
         false},
        {"-z", {"-z"}, esperaCurta, bloqueig, "", false},
        {"-z, a wait longer than the read timeout", {"-z"}, {"OMBRELIX_LOCK_TIMEOUT=3", "OMBRELIX_READ_TIMEOUT=2"},
         bloqueig, "", true},
    };
    for (const auto& c : casos) {
        if (sqlite && c.servidor) continue;
        SCOPED_TRACE(c.nom);
        esquema::BloqueigExtern ocupada(GetParam(), bd.parametres());
        ASSERT_EQ(ocupada.error(), "");
        QFile::remove(inst.actual() + "/MorvalitrenVer.txt");
        s = Executar(QStringList{"-l" + inst.log()} + c.opcions + bd.opcions(), inst.actual(), bd.clau(), c.entorn);
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), "NP;");
        const QString motiu = LiteralsCastella()[141] + ": ";
        EXPECT_TRUE(s.errors.contains(motiu) && s.errors.contains(c.motiu)) << s.errors.toStdString();
        const QString registre = c.registre.isEmpty() ? s.errors : QString::fromUtf8(Contingut(c.registre));
        EXPECT_TRUE(registre.contains(motiu) && registre.contains(c.motiu)) << registre.toStdString();
        EXPECT_FALSE(QFile::exists(inst.actual() + "/MorvalitrenVer.txt"));
    }
    EXPECT_EQ(bd.Bolcat(), abans);

    {
        esquema::BloqueigExtern ocupada(GetParam(), bd.parametres(), 1000);
        ASSERT_EQ(ocupada.error(), "");
        s = Executar(QStringList{"-l" + inst.log(), "-z"} + bd.opcions(), inst.actual(), bd.clau(), {"OMBRELIX_LOCK_TIMEOUT=60"});
    }
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(Contingut(inst.actual() + "/MorvalitrenVer.txt"), "[Morvalitren]\nVer=" + kVersioBase.toUtf8() + "\n");
    EXPECT_EQ(bd.Bolcat(), abans);
}

INSTANTIATE_TEST_SUITE_P(Bases, OmbrelixBase, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL)), testdb::kindName);

// Runs of the tool started together on one database: a SQLite file, a
// MariaDB database through the native driver and through ODBC.
class OmbrelixAlhora : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
        if (GetParam() == BD_MYSQL_ODBC) odbc_ = std::make_unique<testdb::OdbcUserFile>();
        bd_ = std::make_unique<Desti>(GetParam() == BD_SQLITE ? BD_SQLITE : BD_MYSQL);
        opcions_ = bd_->opcions();
        if (GetParam() == BD_MYSQL_ODBC) opcions_[0] = QStringLiteral("-tM");
    }
    // Starts the runs together, each with its own log folder, and waits for
    // them all; then exactly one of them must have run (exit code 0, "OK;"),
    // and every other one stopped before writing anything (exit code 2,
    // "NP;"), saying that the database no longer holds the version it needs.
    void UnaIAltresRebutjades(const QStringList& arguments, int nombre) {
        std::vector<std::unique_ptr<Installacio>> inst;
        std::vector<std::unique_ptr<QProcess>> p;
        for (int i = 0; i < nombre; ++i) {
            inst.push_back(std::make_unique<Installacio>());
            p.push_back(std::make_unique<QProcess>());
        }
        for (int i = 0; i < nombre; ++i)
            Iniciar(*p[i], QStringList{"-l" + inst[i]->log()} + arguments + opcions_, inst[i]->actual(), bd_->clau());
        int fetes = 0;
        for (int i = 0; i < nombre; ++i) {
            const Sortida s = Esperar(*p[i]);
            ASSERT_TRUE(s.acabat);
            if (s.codi == 0) {
                ++fetes;
                EXPECT_EQ(inst[i]->resultat(), "OK;");
                continue;
            }
            EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
            EXPECT_EQ(inst[i]->resultat(), "NP;");
            EXPECT_TRUE(s.errors.contains(LiteralsCastella()[117])) << s.errors.toStdString();
        }
        EXPECT_EQ(fetes, 1);
    }
    // Builds the database from the base script, alone.
    void Construir() {
        Installacio inst;
        const Sortida s = Executar(QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-",
                                               "-n" + kVersioBase} + bd_->opcions(),
                                   inst.actual(), bd_->clau());
        ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    }
    Desti& bd() { return *bd_; }
    const QStringList& opcions() const { return opcions_; }

private:
    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<Desti> bd_;
    QStringList opcions_;
};

// The base script, three runs at once on a new database: one builds it, the
// others read the version it stored and are refused; the sample is there
// once.
TEST_P(OmbrelixAlhora, ConstruccionsAlhora) {
    UnaIAltresRebutjades({"-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase}, 3);
    EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM detage"), "20");
    EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM dethum"), "20");
    EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM cfg WHERE CfgId = 92"), "1");
    EXPECT_EQ(bd().Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
}

// Two upgrades from the same version at once, both past the version check
// made before the run holds the database (a workstation held the SQLite
// file's write lock, or the server's cfg table, while they started): one
// applies its script and stores the new version, the other then finds that
// version and applies nothing.
TEST_P(OmbrelixAlhora, ActualitzacionsAlhora) {
    ASSERT_NO_FATAL_FAILURE(Construir());
    Installacio script;
    Escriure(script.nuc(), "COLSTAU cfgext (CfgExtId,CfgExtAcc,CfgExtTit,CfgExtTxt,CfgExtUsr)\n"
                           "INSERT INTO cfgext VALUES (77,'Prova','t','x','u');\n");
    {
        const bool sqlite = GetParam() == BD_SQLITE;
        esquema::BloqueigExtern ocupada(sqlite ? BD_SQLITE : BD_MYSQL, bd().parametres(), 1500,
                                        sqlite ? QStringList{"BEGIN IMMEDIATE"} : QStringList{});
        ASSERT_EQ(ocupada.error(), "");
        UnaIAltresRebutjades({"-f" + script.nuc(), "-v" + kVersioBase, "-n5.3.3"}, 2);
    }
    EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM cfgext WHERE CfgExtId = 77"), "1");
    EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM cfg WHERE CfgId = 92"), "1");
    EXPECT_EQ(bd().Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), "5.3.3");
}

namespace {

// Waits (half a minute at most) until the file is there.
bool EsperarFitxer(const QString& cami) {
    QElapsedTimer rellotge;
    rellotge.start();
    while (!QFile::exists(cami)) {
        if (rellotge.elapsed() > 30000) return false;
        QThread::msleep(20);
    }
    return true;
}

// Waits (half a minute at most) until the program has written the text on
// its standard error, which is kept in llegit; false when it did not.
bool EsperarAvis(QProcess& p, const QString& text, QString& llegit) {
    QElapsedTimer rellotge;
    rellotge.start();
    for (;;) {
        llegit += QString::fromLocal8Bit(p.readAllStandardError());
        if (llegit.contains(text)) return true;
        if (p.state() == QProcess::NotRunning || rellotge.elapsed() > 30000) return false;
        p.waitForReadyRead(100);
    }
}

// Runs the program to its end while another connection holds what it needs;
// when deixar is given, that hold is let go once the program has told on its
// standard error that it waits (or has ended without telling it).
Sortida ExecutarDeixant(const QStringList& arguments, const QString& carpeta, const QString& clauEntorn,
                        const QStringList& entorn, esquema::BloqueigExtern* deixar) {
    if (!deixar) return Executar(arguments, carpeta, clauEntorn, entorn);
    QProcess p;
    Iniciar(p, arguments, carpeta, clauEntorn, entorn);
    QString llegit;
    EsperarAvis(p, LiteralsCastella()[146] + ": ", llegit);
    deixar->Deixar();
    Sortida s = Esperar(p);
    s.errors.prepend(llegit);
    return s;
}

}  // namespace

// Two runs started together with one log folder, as one installer started
// twice: the second waits for the folder until the first has written its
// whole log and its result, so that neither empties nor mixes into the
// other's. Asked for the update the first applied, it finds the version it
// was to store and leaves the first one's log and "OK;" for the installer
// that reads them (exit code 2, and it says why). Asked for another version,
// it is refused on its own, after the first: its own log and "NP;". Its wait
// honours OMBRELIX_LOCK_TIMEOUT: run out, it writes nothing in the folder.
TEST_P(OmbrelixAlhora, DuesExecucionsEnUnaCarpetaDeLogs) {
    ASSERT_NO_FATAL_FAILURE(Construir());
    const bool sqlite = GetParam() == BD_SQLITE;
    const QStringList parametres = bd().parametres();
    Installacio inst;
    Escriure(inst.nuc(), "COLSTAU cfgext (CfgExtId,CfgExtAcc,CfgExtTit,CfgExtTxt,CfgExtUsr)\n"
                         "INSERT INTO cfgext VALUES (77,'Prova','t','x','u');\n");
    const QStringList actualitzacio = {"-f" + inst.nuc(), "-v" + kVersioBase, "-n5.3.3"};
    const QString l = inst.log();
    const QString registreSol = "\n# " + LiteralsCastella()[67] + "\n\n" + LiteralsCastella()[75] + "\n\n# " +
                                LiteralsCastella()[63] + "\n\n" + LiteralsCastella()[75] + "\n";
    const QString espera = LiteralsCastella()[146] + ": " + LiteralsCastella()[155] + ": ";
    const struct {
        const char* nom;
        QStringList segona;  // the second run's options
        QStringList entorn;  // and environment
        int codi;            // its exit code
        QString errors;      // what its standard error says
        QByteArray resultat; // "Resultat.log" after both
        QString registre;    // the run log after both
    } casos[] = {
        {"the same update", actualitzacio, {}, 2,
         LiteralsCastella()[117] + ": [5.3.3] <> [" + kVersioBase + "]\n" + LiteralsCastella()[156], "OK;",
         registreSol},
        {"another version", {"-f" + inst.nuc(), "-v9.9", "-n9.9.1"}, {}, 2,
         LiteralsCastella()[117] + ": [5.3.3] <> [9.9]", "NP;", LiteralsCastella()[117] + ": [5.3.3] <> [9.9]\n"},
        {"its wait runs out", actualitzacio, {"OMBRELIX_LOCK_TIMEOUT=1"}, 2,
         LiteralsCastella()[90] + ": " + LiteralsCastella()[155] + ": " + QDir::cleanPath(l) + ": " +
             LiteralsCastella()[145] + " 1 s (OMBRELIX_LOCK_TIMEOUT)",
         "OK;", registreSol},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        {
            // The database as the update found it.
            TConnexioBD connexio(sqlite ? BD_SQLITE : BD_MYSQL, &parametres);
            ASSERT_EQ(esquema::Executar(connexio.bd(), {"DELETE FROM cfgext WHERE CfgExtId = 77",
                                                         "UPDATE cfg SET CfgVal='" + kVersioBase + "' WHERE CfgId=92"}),
                      "");
        }
        QFile::remove(l + "Log_canvis.log");
        QFile::remove(l + "Resultat.log");
        QProcess primera, segona;
        QString errors;
        Sortida s;
        {
            // The first run takes the folder, opens its log and then waits
            // for the database, which another connection holds (its write
            // lock; on a server, the runs' own lock) until the second run
            // says that it waits for the folder.
            esquema::BloqueigExtern ocupada(
                sqlite ? BD_SQLITE : BD_MYSQL, parametres, -1,
                {sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                        : QStringLiteral("SELECT GET_LOCK(CONCAT('ombrelix_', MD5(DATABASE())), 0)")});
            ASSERT_EQ(ocupada.error(), "");
            Iniciar(primera, QStringList{"-l" + l} + actualitzacio + opcions(), inst.actual(), bd().clau());
            ASSERT_TRUE(EsperarFitxer(l + "Log_canvis.log"));
            Iniciar(segona, QStringList{"-l" + l} + c.segona + opcions(), inst.actual(), bd().clau(), c.entorn);
            EXPECT_TRUE(EsperarAvis(segona, espera + QDir::cleanPath(l), errors)) << errors.toStdString();
            if (!c.entorn.isEmpty()) {
                // Its wait ran out while the first run still waits: it has
                // written nothing in the folder.
                s = Esperar(segona);
                EXPECT_EQ(inst.resultat(), "<absent>");
                EXPECT_EQ(inst.registre().toStdString(), "");
            }
        }
        const Sortida s1 = Esperar(primera);
        EXPECT_EQ(s1.codi, 0) << s1.errors.toStdString();
        if (c.entorn.isEmpty()) s = Esperar(segona);
        errors += s.errors;
        EXPECT_EQ(s.codi, c.codi) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.errors)) << errors.toStdString();
        EXPECT_EQ(inst.resultat(), c.resultat);
        EXPECT_EQ(inst.registre().toStdString(), c.registre.toStdString());
        EXPECT_EQ(bd().Valor("SELECT COUNT(*) FROM cfgext WHERE CfgExtId = 77"), "1");
        EXPECT_EQ(bd().Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), "5.3.3");
    }
}

// A workstation holds the tables a script writes (a SQLite file's write
// lock, a server's LOCK TABLES on two of them): the run says once on the
// standard error what it waits for and for how long at most, with no
// driver's word. Held past OMBRELIX_LOCK_TIMEOUT, the run stores nothing
// (KO;); let go within it (0: no limit), the run goes on (OK;).
TEST_P(OmbrelixAlhora, EsperesDites) {
    ASSERT_NO_FATAL_FAILURE(Construir());
    const bool sqlite = GetParam() == BD_SQLITE;
    Installacio inst;
    // Rows held for an INSERT line (a prepared statement), then statements.
    Escriure(inst.nuc(), "COLSTAU cfg (CfgId,CfgAcc,CfgVal)\n"
                         "INSERT INTO cfg VALUES (500, 'cap', 'x');\n"
                         "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 92 AND CfgAcc = 'cap';\n"
                         "UPDATE lit SET Mis = 'x' WHERE Num = -1;\n"
                         "DELETE FROM cfg WHERE CfgId = 500;\n");
    const QString que = LiteralsCastella()[sqlite ? 161 : 160];
    const CasEspera casos[] = {
        {"held", false, "OMBRELIX_LOCK_TIMEOUT=2", 1, LiteralsCastella()[158] + " [12] s, OMBRELIX_LOCK_TIMEOUT"},
        {"let go, no limit", true, "OMBRELIX_LOCK_TIMEOUT=0", 0, LiteralsCastella()[159] + ", OMBRELIX_LOCK_TIMEOUT=0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QString abans = bd().Bolcat();
        Sortida s;
        {
            esquema::BloqueigExtern ocupada(sqlite ? BD_SQLITE : BD_MYSQL, bd().parametres(), -1,
                                            sqlite ? QStringList{} : QStringList{"LOCK TABLES cfg WRITE, lit WRITE"});
            ASSERT_EQ(ocupada.error(), "");
            s = ExecutarDeixant(inst.arguments(opcions()), inst.actual(), bd().clau(), {c.espera},
                                c.deixada ? &ocupada : nullptr);
        }
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, c.codi) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), c.codi == 0 ? "OK;" : "KO;");
        EXPECT_EQ(s.errors.count(LiteralsCastella()[146] + ": "), 1) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains(QRegularExpression(
            "^" + QRegularExpression::escape(LiteralsCastella()[146] + ": " + que + " (") + c.limit + "\\)$",
            QRegularExpression::MultilineOption)))
            << s.errors.toStdString();
        EXPECT_FALSE(s.errors.contains("QODBC") || s.errors.contains("QMYSQL")) << s.errors.toStdString();
        EXPECT_EQ(bd().Bolcat(), abans);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, OmbrelixAlhora, ::testing::Values(int(BD_SQLITE), int(BD_MYSQL), int(BD_MYSQL_ODBC)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == BD_SQLITE ? "SQLite" : info.param == BD_MYSQL ? "MariaDB" : "MariaDBOdbc";
                         });

// The roster program holds the numbering turn while the base script is
// applied. The run takes the turn before it writes anything and waits for
// it as long as OMBRELIX_LOCK_TIMEOUT says: held past that, the run writes
// nothing and its log says what it waited for, for how long, and that it
// can be run again; let go within it (0: for ever), the database is built.
TEST(Ombrelix, TornDeNumeracioRetingut) {
    MORV_REQUIRE_MARIADB();
    Desti bd(BD_MYSQL);
    const QString torn = QStringLiteral("SELECT GET_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())), 0)");
    const QString taules = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    const CasEspera casos[] = {
        {"held", false, "OMBRELIX_LOCK_TIMEOUT=1", 1, LiteralsCastella()[158] + " 1 s, OMBRELIX_LOCK_TIMEOUT"},
        {"let go, waits for ever", true, "OMBRELIX_LOCK_TIMEOUT=0", 0,
         LiteralsCastella()[159] + ", OMBRELIX_LOCK_TIMEOUT=0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Installacio inst;
        Sortida s;
        {
            esquema::BloqueigExtern programa(BD_MYSQL, bd.parametres(), -1, {torn});
            ASSERT_EQ(programa.error(), "");
            s = ExecutarDeixant(QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase} +
                                    bd.opcions(),
                                inst.actual(), bd.clau(), {c.espera}, c.deixada ? &programa : nullptr);
        }
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, c.codi) << s.errors.toStdString();
        // The wait is told once, with its bound.
        EXPECT_EQ(s.errors.count(LiteralsCastella()[146] + ": "), 1) << s.errors.toStdString();
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[146] + ": " + LiteralsCastella()[144] + " (" + c.limit + ")\n"))
            << s.errors.toStdString();
        const QString registre = QString::fromUtf8(Contingut(inst.log() + "Log_base.log"));
        if (c.codi == 0) {
            EXPECT_EQ(inst.resultat(), "OK;");
            EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM detage"), "20");
            EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
            continue;
        }
        EXPECT_EQ(inst.resultat(), "KO;");
        EXPECT_TRUE(registre.contains(LiteralsCastella()[90] + ": " + LiteralsCastella()[144] + ": " +
                                      LiteralsCastella()[145] + " 1 s (OMBRELIX_LOCK_TIMEOUT)\n" +
                                      LiteralsCastella()[147] + "\n"))
            << registre.toStdString();
        EXPECT_TRUE(registre.endsWith(LiteralsCastella()[76] + "\n")) << registre.toStdString();
        EXPECT_EQ(bd.Valor(taules), "0");
    }
}

namespace {

// What a run started by Iniciar says on the standard error until it has
// told so many waits ("Esperando: "), or has ended (30 s at most); Esperar
// reads the rest.
QString LlegirAvisos(QProcess& p, int avisos) {
    QString dit;
    const QString avis = LiteralsCastella()[146] + ": ";
    QElapsedTimer rellotge;
    rellotge.start();
    while (avisos > 0 && dit.count(avis) < avisos && p.state() != QProcess::NotRunning && rellotge.elapsed() < 30000) {
        p.waitForReadyRead(100);
        dit += QString::fromLocal8Bit(p.readAllStandardError());
    }
    return dit;
}

// Cuts, from another session, the run's session caught running a statement
// like semblant (a LIKE pattern), and waits for the run: it stops (KO;) and
// says once, in one line, that its connection was lost, with none of the
// drivers' warnings of each statement it would still send; besides, only
// the notices of the waits it told (avisos) and its closing line.
// fase: the number of the text that says what became of the phase the
// session was cut in (undone, or where the same command goes on), 0 none.
void TallarSessio(const Desti& bd, QProcess& p, const Installacio& inst, const QString& semblant, int avisos = 0,
                  int fase = 0) {
    // A run that waits is cut once it has told its wait.
    const QString dit = LlegirAvisos(p, avisos);
    QString sessio = "<none>";
    for (int i = 0; i < 1500 && sessio == "<none>" && p.state() != QProcess::NotRunning; ++i) {
        // Only a session on this test's database: other test programs on
        // the same server run statements of the same shape at the same time.
        sessio = bd.Valor("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE '" + semblant +
                          "' AND ID <> CONNECTION_ID() AND DB = DATABASE()");
        if (sessio == "<none>") QThread::msleep(20);
    }
    ASSERT_NE(sessio, "<none>");
    bd.Valor("KILL CONNECTION " + sessio);
    Sortida s = Esperar(p);
    s.errors.prepend(dit);
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 1) << s.errors.toStdString();
    EXPECT_EQ(inst.resultat(), "KO;");
    EXPECT_EQ(s.errors.count(LiteralsCastella()[ombrelix::TEXT_CONNEXIO_PERDUDA]), 1) << s.errors.toStdString();
    EXPECT_FALSE(s.errors.contains("QODBC") || s.errors.contains("QMYSQL")) << s.errors.toStdString();
    EXPECT_EQ(s.errors.count(LiteralsCastella()[146] + ": "), avisos) << s.errors.toStdString();
    // Besides the loss and the closing line, what became of the phase.
    EXPECT_LE(s.errors.count(u'\n'), 2 + avisos + (fase ? 1 : 0)) << s.errors.toStdString();
    if (fase) EXPECT_TRUE(s.errors.contains(LiteralsCastella()[fase])) << s.errors.toStdString();
}

}  // namespace

// A run waiting for ever for the numbering turn whose connection is cut,
// on both MySQL kinds: it stops (KO;), having written nothing, and says
// once, in one line, that its connection was lost.
TEST(Ombrelix, ConnexioTalladaEsperantElTorn) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    for (const char* tipus : {"-tM", "-tZ"}) {
        SCOPED_TRACE(tipus);
        Desti bd(BD_MYSQL);
        esquema::BloqueigExtern programa(
            BD_MYSQL, bd.parametres(), -1, {"SELECT GET_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())), 0)"});
        ASSERT_EQ(programa.error(), "");
        Installacio inst;
        QStringList opcions = bd.opcions();
        opcions[0] = tipus;
        QProcess p;
        Iniciar(p, QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase} + opcions,
                inst.actual(), bd.clau(), {"OMBRELIX_LOCK_TIMEOUT=0"});
        // The run's session, caught in one of its tries for the turn.
        ASSERT_NO_FATAL_FAILURE(TallarSessio(bd, p, inst, "%GET_LOCK(CONCAT(''morvalitren_num_%", 1));
        EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"), "0");
    }
}

// Statements of an ODBC run that wait past OMBRELIX_LOCK_TIMEOUT for a row
// another session holds: the run log tells each failed line with the
// server's reason; the standard error carries no driver warning of them.
TEST(Ombrelix, EsperesOdbcSenseAvisosDelControlador) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    Desti bd(BD_MYSQL);
    ASSERT_EQ(esquema::Executar(bd.maria(), esquema::Sentencies(true) +
                                                QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '1.0')",
                                                            "INSERT INTO cfg VALUES (1, 'a', 'b')"}),
              "");
    Installacio inst;
    Escriure(inst.nuc(), "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 1;\nUPDATE cfg SET CfgVal = 'y' WHERE CfgId = 1;\n");
    QStringList opcions = bd.opcions();
    opcions[0] = QStringLiteral("-tM");
    Sortida s;
    {
        esquema::BloqueigExtern fila(BD_MYSQL, bd.parametres(), -1,
                                     {"START TRANSACTION", "SELECT CfgVal FROM cfg WHERE CfgId = 1 FOR UPDATE"});
        ASSERT_EQ(fila.error(), "");
        s = Executar(inst.arguments(opcions + QStringList{"-v1.0"}), inst.actual(), bd.clau(),
                     {"OMBRELIX_LOCK_TIMEOUT=1"});
    }
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 1);
    EXPECT_EQ(inst.resultat(), "KO;");
    const QString registre = QString::fromUtf8(inst.registre());
    EXPECT_EQ(registre.count(LiteralsCastella()[86] + ": UPDATE cfg"), 2) << registre.toStdString();
    EXPECT_TRUE(registre.contains("Lock wait timeout")) << registre.toStdString();
    EXPECT_FALSE(s.errors.contains("QODBC")) << s.errors.toStdString();
    // The wait is told once, then the run's end.
    EXPECT_EQ(s.errors.trimmed(), LiteralsCastella()[146] + ": " + LiteralsCastella()[160] + " (" +
                                      LiteralsCastella()[158] + " 1 s, OMBRELIX_LOCK_TIMEOUT)\n" +
                                      LiteralsCastella()[76]);
    EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 1"), "b");
}

namespace {

// Another session of a MariaDB database in a transaction of its own, on a
// thread of its own: it runs its first statements at once, the others when
// told to, and then rolls back.
class SessioEnDuesPasses {
public:
    SessioEnDuesPasses(const QStringList& parametres, const QStringList& primeres, const QStringList& segones) {
        std::future<QString> fet = primer_.get_future();
        fil_ = std::thread([this, parametres, primeres, segones, seguir = seguir_.get_future()]() mutable {
            TConnexioBD c(BD_MYSQL, &parametres);
            primer_.set_value(esquema::Executar(c.bd(), primeres));
            seguir.wait();
            segon_.set_value(esquema::Executar(c.bd(), segones));
            QSqlQuery(c.bd()).exec(QStringLiteral("ROLLBACK"));
        });
        error_ = fet.get();
    }
    ~SessioEnDuesPasses() {
        if (!seguida_) Seguir();
        fil_.join();
    }
    SessioEnDuesPasses(const SessioEnDuesPasses&) = delete;
    SessioEnDuesPasses& operator=(const SessioEnDuesPasses&) = delete;

    // The first statements' first error, or "".
    const QString& error() const { return error_; }
    // Runs the other statements; their first error, or "".
    QString Seguir() {
        seguida_ = true;
        std::future<QString> fet = segon_.get_future();
        seguir_.set_value();
        return fet.get();
    }

private:
    std::promise<QString> primer_, segon_;
    std::promise<void> seguir_;
    std::thread fil_;
    QString error_;
    bool seguida_ = false;
};

}  // namespace

// A line of an update phase that meets another session's rows in a deadlock
// on MariaDB: the server undoes the run's whole transaction, the line's
// savepoint with it. The phase ends there, failed (KO;, no new version): no
// later line runs on its own, nothing of it stays, no line is told as done,
// and the log says that the phase was undone and why; through both drivers.
// The line is a statement, or rows held for an INSERT that are sent when a
// GRANT, which the server would commit on its own, comes: the GRANT does not
// run either.
TEST(Ombrelix, FaseDesfetaPerUnBloqueigMutu) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    const QString esperant = QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p "
        "ON p.ID = t.trx_mysql_thread_id WHERE t.trx_state = 'LOCK WAIT' AND p.DB = DATABASE()");
    const QString permisos = QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.TABLE_PRIVILEGES WHERE TABLE_SCHEMA = DATABASE()");
    QStringList pes;
    for (int i = 1; i <= 300; ++i) pes << QString("(%1, 'pes')").arg(i);
    const struct {
        const char* nom;
        const char* fila;    // the session's write on the row the run meets
        const char* segona;  // the script's line that meets it
        const char* despres; // the lines after it
    } casos[] = {
        {"a statement", "UPDATE cfg SET CfgVal = 's' WHERE CfgId = 2 AND CfgAcc = 'dos'",
         "UPDATE cfg SET CfgVal = 'y' WHERE CfgId = 2 AND CfgAcc = 'dos';",
         "UPDATE cfg SET CfgVal = 'z' WHERE CfgId = 3 AND CfgAcc = 'tres';\n"},
        {"rows held until a GRANT", "INSERT INTO cfg VALUES (4, 'quatre', 's')",
         "INSERT INTO cfg VALUES (4, 'quatre', 'y');",
         "GRANT SELECT ON cfg TO CURRENT_USER\nUPDATE cfg SET CfgVal = 'z' WHERE CfgId = 3 AND CfgAcc = 'tres';\n"},
    };
    for (const auto& c : casos)
        for (const char* tipus : {"-tZ", "-tM"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + tipus);
            Desti bd(BD_MYSQL);
            ASSERT_EQ(esquema::Executar(bd.maria(), esquema::Sentencies(true) +
                                                        QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '1.0')",
                                                                    "INSERT INTO cfg VALUES (1, 'u', 'a')",
                                                                    "INSERT INTO cfg VALUES (2, 'dos', 'b')",
                                                                    "INSERT INTO cfg VALUES (3, 'tres', 'c')"}),
                      "");
            Installacio inst;
            Escriure(inst.nuc(), QByteArray("COLSTAU cfg (CfgId,CfgAcc,CfgVal)\n"
                                            "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 1 AND CfgAcc = 'u';\n") +
                                     c.segona + '\n' + c.despres);
            QStringList opcions = bd.opcions();
            opcions[0] = QLatin1String(tipus);
            Sortida s;
            QString sessioBloquejada;
            {
                // The session holds the row of the script's second line, in
                // a transaction that has written more than the run will have.
                SessioEnDuesPasses sessio(bd.parametres(),
                                          {"START TRANSACTION",
                                           "INSERT INTO reg (RegId, RegNom) VALUES " + pes.join(','), c.fila},
                                          {"UPDATE cfg SET CfgVal = 's' WHERE CfgId = 1 AND CfgAcc = 'u'"});
                ASSERT_EQ(sessio.error(), "");
                QProcess p;
                Iniciar(p, inst.arguments(opcions + QStringList{"-v1.0", "-n2.0"}), inst.actual(), bd.clau());
                // Once the run, having written the first line's row, waits
                // for the second's, the session asks for the first: the
                // server ends the deadlock by undoing the lighter
                // transaction, the run's. (The server refreshes what it shows
                // of its transactions only when nobody has read it for a
                // tenth of a second.)
                QElapsedTimer rellotge;
                rellotge.start();
                while (bd.Valor(esperant) != "1" && rellotge.elapsed() < 30000) QThread::msleep(250);
                ASSERT_EQ(bd.Valor(esperant), "1");
                sessioBloquejada = sessio.Seguir();
                s = Esperar(p);
            }
            EXPECT_EQ(sessioBloquejada, "");
            ASSERT_TRUE(s.acabat);
            EXPECT_EQ(s.codi, 1) << s.errors.toStdString();
            EXPECT_EQ(inst.resultat(), "KO;");
            EXPECT_EQ(bd.Valor("SELECT GROUP_CONCAT(CfgVal ORDER BY CfgId) FROM cfg WHERE CfgId < 92").toStdString(),
                      "a,b,c");  // nor the session's, which it rolled back
            EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92").toStdString(), "1.0");
            if (bd.Valor(permisos) != "0") {
                ADD_FAILURE() << "the GRANT ran";
                bd.Exec("REVOKE SELECT ON cfg FROM CURRENT_USER");
            }
            const QString registre = QString::fromUtf8(inst.registre());
            EXPECT_TRUE(registre.contains(QRegularExpression(LiteralsCastella()[90] + ": [^\n]*Deadlock[^\n]*\n" +
                                                             QRegularExpression::escape(LiteralsCastella()[154]) +
                                                             "\n" + LiteralsCastella()[76] + "\n$")))
                << registre.toStdString();
            // The phase's lines are not told at all.
            EXPECT_FALSE(registre.contains("# " + LiteralsCastella()[63])) << registre.toStdString();
        }
}

// The corrections, as scripts/run.sh applies them at every start, on a
// SQLite file that a workstation holds: its save (the write lock) or its
// open read. Every statement of the run, BEGIN and COMMIT included, waits
// for it: let go within the wait, the texts are changed in place and the
// new version stored; held past it, the run stores nothing, says why (KO;)
// and its log claims no line applied. No run leaves a text missing.
TEST(Ombrelix, CorreccionsQueUnAltreRete) {
    Desti bd(BD_SQLITE);
    Installacio inst;
    Sortida s = Executar(QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase} + bd.opcions(),
                         inst.actual());
    ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    const QString lit = QStringLiteral("SELECT COUNT(*) FROM lit");
    const QString nombre = bd.Valor(lit);
    const QString text = QStringLiteral("SELECT Mis FROM lit WHERE Num=700420 AND Idi=1");
    const QString enviat = bd.Valor(text);
    ASSERT_EQ(enviat, "No s'han pogut desar els vincles: la llista queda com estava.");
    const QString versio = QStringLiteral("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'");
    const QString correccions = QFileInfo(testdb::baseScriptPath()).dir().filePath(QStringLiteral("correccions-5.3.2.nuc"));
    const QStringList escriptura = {"BEGIN IMMEDIATE"};
    const QStringList lectura = {"BEGIN", "SELECT COUNT(*) FROM lit"};
    const struct {
        const char* nom;
        QStringList presa;  // how the workstation holds the file
        int ms;             // let go after (-1: after the run)
        QStringList entorn;
        QString registre;   // what the run log says when nothing was stored
    } casos[] = {
        {"save let go", escriptura, 1200, {}, ""},
        {"open read let go", lectura, 1200, {}, ""},
        {"save held", escriptura, -1, {"OMBRELIX_LOCK_TIMEOUT=1"}, LiteralsCastella()[90] + ": BEGIN: database is locked"},
        {"open read held", lectura, -1, {"OMBRELIX_LOCK_TIMEOUT=1"},
         LiteralsCastella()[90] + ": COMMIT: database is locked"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        {
            // A text as an earlier script shipped it, one it did not ship in
            // every language, and the version the corrections need.
            const QStringList parametres = bd.parametres();
            TConnexioBD connexio(BD_SQLITE, &parametres);
            ASSERT_EQ(esquema::Executar(connexio.bd(), {"UPDATE lit SET Mis='No s''''han pogut' WHERE Num=700420 AND Idi=1",
                                                         "DELETE FROM lit WHERE Num=700424 AND Idi=3",
                                                         "UPDATE cfg SET CfgVal='" + kVersioBase + "' WHERE CfgId=92"}),
                      "");
        }
        const QString abans = c.registre.isEmpty() ? QString() : bd.Bolcat();
        {
            esquema::BloqueigExtern ocupada(BD_SQLITE, bd.parametres(), c.ms, c.presa);
            ASSERT_EQ(ocupada.error(), "");
            s = Executar(QStringList{"-l" + inst.log(), "-f" + correccions, "-v" + kVersioBase, "-n5.3.3"} + bd.opcions(),
                         inst.actual(), QString(), c.entorn);
        }
        ASSERT_TRUE(s.acabat);
        const QString registre = QString::fromUtf8(Contingut(inst.log() + "Log_correccions-5.3.2.log"));
        if (c.registre.isEmpty()) {
            EXPECT_EQ(s.codi, 0) << s.errors.toStdString() << registre.toStdString();
            EXPECT_EQ(inst.resultat(), "OK;");
            EXPECT_EQ(bd.Valor(text), enviat);
            EXPECT_EQ(bd.Valor(lit), nombre);
            EXPECT_EQ(bd.Valor(versio), "5.3.3");
        } else {
            EXPECT_EQ(s.codi, 1);
            EXPECT_EQ(inst.resultat(), "KO;");
            EXPECT_TRUE(registre.contains(c.registre)) << registre.toStdString();
            // It says that its wait for the workstation ran out, and after how long.
            EXPECT_TRUE(registre.contains(": " + LiteralsCastella()[145] + " 1 s (OMBRELIX_LOCK_TIMEOUT)\n"))
                << registre.toStdString();
            EXPECT_FALSE(registre.contains(LiteralsCastella()[75])) << registre.toStdString();
            EXPECT_EQ(bd.Bolcat(), abans);
        }
        EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM lit WHERE Num < 0"), "0");
    }
}

// A run whose connection is cut while one of its lines runs, on both MySQL
// kinds: the lines after it fail (KO;), and the run says once, in one line,
// that its connection was lost, with none of the drivers' warnings of each
// statement it would still send; then that the server, its session ended,
// has undone the phase.
TEST(Ombrelix, ConnexioTalladaDurantLExecucio) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    QByteArray script = "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 92 AND SLEEP(20) = 0;\n";
    for (int i = 0; i < 40; ++i) script += "UPDATE cfg SET CfgVal = 'y" + QByteArray::number(i) + "' WHERE CfgId = 92;\n";
    for (const char* tipus : {"-tM", "-tZ"}) {
        SCOPED_TRACE(tipus);
        Desti bd(BD_MYSQL);
        ASSERT_EQ(bd.Valor("CREATE TABLE cfg (CfgId INTEGER, CfgAcc VARCHAR(40), CfgVal VARCHAR(250))"), "<none>");
        ASSERT_EQ(bd.Valor("INSERT INTO cfg VALUES (92, 'Versio', '1.0')"), "<none>");
        Installacio inst;
        Escriure(inst.nuc(), script);
        QStringList opcions = bd.opcions();
        opcions[0] = tipus;
        QProcess p;
        Iniciar(p, inst.arguments(opcions), inst.actual(), bd.clau());
        // The session asleep in the first line is cut from another one.
        ASSERT_NO_FATAL_FAILURE(TallarSessio(bd, p, inst, "%SLEEP(20)%", 0, 176));
        EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg"), "1.0");
    }
}

// A run whose connection is cut while a statement runs, through both
// drivers: rows held for INSERT lines (the server asleep in the table's
// trigger), or a schema line waiting for a table another session holds,
// with more schema lines after it. The run says once on the standard error
// and once in its log, in the run's language, that the connection was
// lost, with the server's reason and none of the drivers' words ("QMYSQL:
// Unable to ...", "[ma-...]", their warnings of each statement it frees);
// the lines after it, which never reached the server, say only that they
// failed.
TEST(Ombrelix, ConnexioTalladaDitaUnCop) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    QByteArray insercions = "COLSTAU cfg (CfgId,CfgAcc,CfgVal)\n";
    for (int i = 0; i < 40; ++i) insercions += "INSERT INTO cfg VALUES (" + QByteArray::number(i) + ", 'a', 'b');\n";
    QByteArray esquema = "DESTRUIR TAULA cfg\n";
    for (int i = 0; i < 20; ++i) esquema += "CREAR TAULA t" + QByteArray::number(i) + " CAMPS (Id,INT,11,,,0,)\n";
    const struct {
        const char* nom;
        QByteArray script;
        const char* sentencia;  // the statement the session is caught in
        int avisos;             // waits told before
        int fase;               // the text that says what became of the phase
    } casos[] = {
        {"rows held", insercions, "INSERT INTO cfg%", 0, 176},
        {"schema line", esquema, "DROP TABLE%cfg%", 1, 171},
    };
    for (const auto& c : casos)
        for (const char* tipus : {"-tM", "-tZ"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + tipus);
            Desti bd(BD_MYSQL);
            ASSERT_EQ(bd.Exec("CREATE TABLE cfg (CfgId INTEGER, CfgAcc VARCHAR(40), CfgVal VARCHAR(250))"), "");
            ASSERT_EQ(bd.Exec("INSERT INTO cfg VALUES (92, 'Versio', '1.0')"), "");
            ASSERT_EQ(bd.Exec("CREATE TRIGGER cfg_lenta BEFORE INSERT ON cfg FOR EACH ROW "
                              "SET NEW.CfgVal = IF(SLEEP(20) = 0, NEW.CfgVal, NEW.CfgVal)"),
                      "");
            Installacio inst;
            Escriure(inst.nuc(), c.script);
            QStringList opcions = bd.opcions();
            opcions[0] = tipus;
            {
                // The schema line waits for the table, in tries, until it is cut.
                std::unique_ptr<esquema::BloqueigExtern> taula;
                if (c.avisos > 0) {
                    taula = std::make_unique<esquema::BloqueigExtern>(BD_MYSQL, bd.parametres());
                    ASSERT_EQ(taula->error(), "");
                }
                QProcess p;
                Iniciar(p, inst.arguments(opcions), inst.actual(), bd.clau(), {"OMBRELIX_LOCK_TIMEOUT=0"});
                ASSERT_NO_FATAL_FAILURE(TallarSessio(bd, p, inst, c.sentencia, c.avisos, c.fase));
            }
            const QString registre = QString::fromUtf8(inst.registre());
            EXPECT_EQ(registre.count(LiteralsCastella()[ombrelix::TEXT_CONNEXIO_PERDUDA] + ": "), 1)
                << registre.toStdString();
            for (const char* paraula : {"Connexió", "QMYSQL", "QODBC", "Unable to", "[ma-"})
                EXPECT_FALSE(registre.contains(QLatin1String(paraula))) << paraula << "\n" << registre.toStdString();
            EXPECT_EQ(bd.Valor("SELECT GROUP_CONCAT(CfgVal) FROM cfg"), "1.0");
        }
}

// The corrections script on a database built by the earlier base script,
// whose split shift "Jornada partida" (P) had a rest slot 13:00-15:00
// outside its work slots, and where a shift of the planner's has a rest slot
// of the same name and times of its own: the shipped slot goes with its link
// and detail row, P keeps its two work slots, the planner's slot stays, the
// literals shipped since come in, the version stays; a second run changes
// nothing.
TEST_P(OmbrelixBase, TheCorrectionsFixTheSplitShiftOfADatabaseBuiltBeforeOnce) {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    Desti bd(GetParam());
    Installacio inst;
    Sortida s = Executar(QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-n" + kVersioBase} +
                             bd.opcions(), inst.actual(), bd.clau());
    ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    const QString partida = bd.Valor("SELECT TorId FROM dettor WHERE TorAlt='P'");
    const QString dia = bd.Valor("SELECT TorId FROM dettor WHERE TorAlt='D'");
    {
        const QStringList parametres = bd.parametres();
        TConnexioBD c(GetParam(), &parametres);
        QSqlQuery q(c.bd());
        const auto slot = [&](const QString& creat, const QString& shift) {
            const QString reg = QStringLiteral(
                "INSERT INTO reg (RegStr, RegTip, RegNum, RegBase, RegEst, RegNom, RegCre, RegMod, RegBlo) "
                "VALUES (3223, 0, 0, 0, 'A', 'P 13:00-15:00', '%1', '%1', 'D')").arg(creat);
            EXPECT_TRUE(q.exec(reg)) << q.lastError().text().toStdString();
            const QString id = QString::number(q.lastInsertId().toInt());
            EXPECT_TRUE(q.exec("INSERT INTO dethor (HorId, HorIni, HorFin) VALUES (" + id +
                               ", '1899-12-30 13:00:00', '1899-12-30 15:00:00')"))
                << q.lastError().text().toStdString();
            EXPECT_TRUE(q.exec("INSERT INTO xno (XnoXfi, XnoOri, XnoOrd, XnoDst, XnoAtr, XnoEst, XnoFix) VALUES (3532, " +
                               shift + ", 1, " + id + ", 0, 0, 0)"))
                << q.lastError().text().toStdString();
            return id;
        };
        // The earlier script shipped no word for elements of the system kept by a deletion, and
        // texts with their apostrophes doubled; a database may lack one language of a text.
        EXPECT_TRUE(q.exec("DELETE FROM lit WHERE Num=700424")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("UPDATE lit SET Mis='No s''''han pogut desar els vincles' WHERE Num=700420 AND Idi=1"))
            << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("DELETE FROM lit WHERE Num=37900 AND Idi=3")) << q.lastError().text().toStdString();
        // As the earlier script shipped it, and as the planner saved one.
        const QString enviat = slot("2026-01-01 00:00:00", partida);
        const QString propi = slot("2026-06-15 10:20:30", dia);
        ASSERT_NE(enviat, propi);
    }
    const auto descansos = [&](const QString& torn) {
        return bd.Valor("SELECT COUNT(*) FROM xno WHERE XnoXfi=3532 AND XnoOri=" + torn) + "/" +
               bd.Valor("SELECT COUNT(*) FROM reg WHERE RegStr=3223 AND RegNom='P 13:00-15:00'") + "/" +
               bd.Valor("SELECT COUNT(*) FROM dethor WHERE HorIni='1899-12-30 13:00:00'");
    };
    ASSERT_EQ(descansos(partida), "1/2/2");
    const QString treball = "SELECT COUNT(*) FROM xno WHERE XnoXfi=3530 AND XnoOri=" + partida;
    ASSERT_EQ(bd.Valor(treball), "2");
    const QString abans = bd.Recompte();

    const QString correccions = QFileInfo(testdb::baseScriptPath()).dir().filePath(QStringLiteral("correccions-5.3.2.nuc"));
    for (int vegada = 1; vegada <= 2; ++vegada) {
        SCOPED_TRACE(vegada);
        s = Executar(QStringList{"-l" + inst.log(), "-f" + correccions, "-v" + kVersioBase} + bd.opcions(), inst.actual(),
                     bd.clau());
        ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), "OK;");
        EXPECT_EQ(descansos(partida), "0/1/1");
        EXPECT_EQ(descansos(dia), "1/1/1") << "the planner's rest slot stays";
        EXPECT_EQ(bd.Valor(treball), "2");
        EXPECT_EQ(bd.Valor("SELECT TorNmi FROM dettor WHERE TorId=" + partida), "480");
        EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
        EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM lit WHERE Num=700424"), "5");
        EXPECT_EQ(bd.Valor("SELECT Mis FROM lit WHERE Num=700420 AND Idi=1"),
                  "No s'han pogut desar els vincles: la llista queda com estava.");
        EXPECT_EQ(bd.Valor("SELECT Mis FROM lit WHERE Num=37900 AND Idi=3"),
                  "La disposition des colonnes n'a pas pu être enregistrée");
        EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM lit WHERE Num < 0"), "0");
        // One master row and one link fewer, the literal's five languages and a text's language
        // more, whatever the run.
        QStringList n = abans.split(u',');
        n[0] = QString::number(n[0].toInt() - 1);
        n[1] = QString::number(n[1].toInt() - 1);
        n[7] = QString::number(n[7].toInt() + 6);
        EXPECT_EQ(bd.Recompte(), n.join(u','));
    }
}

// Killed while it waits for the numbering turn that the roster program
// holds: the run takes the turn before it writes anything, so it leaves
// nothing of itself. The database claims no version, so an update is
// refused; the base script builds it whole. A database that holds tables
// but no version (as one whose building stopped midway) is refused, saying
// how to start again, and nothing is written.
TEST(Ombrelix, MortAMigIRepres) {
    MORV_REQUIRE_MARIADB();
    Desti bd(BD_MYSQL);
    // The roster program's session on the same database, holding the turn.
    const QStringList parametres = bd.parametres();
    TConnexioBD programa(BD_MYSQL, &parametres);
    QSqlQuery torn(programa.bd());
    ASSERT_TRUE(torn.exec("SELECT GET_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())), 0)") && torn.next() &&
                torn.value(0).toInt() == 1);

    Installacio inst;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OMBRELIX_PASSWORD"), bd.clau());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(inst.actual());
    const QStringList construir = QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-",
                                              "-n" + kVersioBase} + bd.opcions();
    p.start(QStringLiteral(MORV_OMBRELIX), construir);
    // Waits until the run asks for the turn.
    QElapsedTimer rellotge;
    rellotge.start();
    bool esperant = false;
    while (!esperant && rellotge.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        QSqlQuery q(programa.bd());
        // Only a session on this test's database: other test programs on the
        // same server take locks of their own (their template databases).
        esperant = q.exec("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                          "'SELECT GET_LOCK(%morvalitren_num_%' AND ID <> CONNECTION_ID() AND DB = DATABASE()") &&
                   q.next() && q.value(0).toInt() > 0;
        if (!esperant) QThread::msleep(50);
    }
    ASSERT_TRUE(esperant);
    p.kill();
    p.waitForFinished();
    torn.exec("SELECT RELEASE_LOCK(CONCAT('morvalitren_num_', MD5(DATABASE())))");

    const QString taules = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    EXPECT_EQ(bd.Valor(taules), "0");
    Sortida s = Executar(inst.arguments(bd.opcions() + QStringList{"-v" + kVersioBase, "-n5.4"}),
                         inst.actual(), bd.clau());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_EQ(bd.Valor(taules), "0");

    // A table and no version: the base script is not run on it.
    ASSERT_EQ(bd.Exec("CREATE TABLE lit (Num INT)"), "");
    const QString abans = bd.Bolcat();
    s = Executar(construir, inst.actual(), bd.clau());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[142] + ": " + LiteralsCastella()[148] + ": " +
                                  bd.maria().server().host + ":" + QString::number(bd.maria().server().port) + ", " +
                                  LiteralsCastella()[149] + ": " + bd.maria().name()))
        << s.errors.toStdString();
    EXPECT_EQ(bd.Bolcat(), abans);

    ASSERT_EQ(bd.Exec("DROP TABLE lit"), "");
    s = Executar(construir, inst.actual(), bd.clau());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(inst.resultat(), "OK;");
    EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM detage"), "20");
    EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
}

namespace {

// An upgrade from 5.3.2 to 5.3.3 that changes a text, adds two and makes two
// agents (phase 3 the texts, phase 4 the records).
const QByteArray kActualitzacio =
    "VERSIO REQUERIDA 5.3.2\n"
    "COLSTAU lit (Num,Mis,Idi,Opc)\n"
    "INSERT INTO lit VALUES (799001,'Text de prova',1,0);\n"
    "UPDATE lit SET Mis='Enviar al m\xc3\xb2" "bil (2)' WHERE Num=10 AND Idi=1;\n"
    "INSERT INTO lit VALUES (799002,'Un altre text',1,0);\n"
    "NOUREG detage (3028, RegNom='ZUPGA', AgeCod='ZUPGA', AgeOrd=900, AgeCrc=3029001, AgeSit=3207001, "
    "RegCre=20260101000000, RegMod=20260101000000);\n"
    "NOUREG detage (3028, RegNom='ZUPGB', AgeCod='ZUPGB', AgeOrd=901, AgeCrc=3029001, AgeSit=3207001, "
    "RegCre=20260101000000, RegMod=20260101000000);\n";

}  // namespace

// The upgrade run through a relay that loses a COMMIT's answer, cuts the
// connection before a statement or puts the server out of reach, or with a
// line refused by another session's row lock, on both MySQL kinds; then the
// same command again. No run stores anything twice: a COMMIT whose answer
// was lost is read back on another connection and told as what was read
// (stored: the run ends OK when that was the last phase, else it stops and
// the same command goes on from there; unknown when the server is out of
// reach); a run cut before the version's statement stored nothing of its
// last phase, which the same command stores; a run whose line was refused
// stored the others and the same command refuses it whole.
TEST(Ombrelix, ActualitzacioTalladaIRepresa) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    const auto& T = LiteralsCastella();
    enum Parany { PerdreResposta, PerdreRespostaSenseServidor, TallarAbans, LiniaRetinguda };
    const struct {
        const char* nom;
        Parany parany;
        const char* patro;
        int codi1;
        QStringList registre1;  // in the first run's log, in this order
        QString estat1;         // agents, texts added, version and mark after the first run
        int codi2;
        QString registre2;
    } casos[] = {
        {"records' answer lost", PerdreResposta, "INSERT INTO detage", 0, {T[166], T[167]},
         "ZUPGA,ZUPGB|2|5.3.3|", 2, T[179]},
        {"texts' answer lost", PerdreResposta, "INSERT INTO lit", 1, {T[166], T[167], T[171]},
         "|2|5.3.2|B4.0", 0, T[172] + " 4/4"},
        {"records' answer lost, server out of reach", PerdreRespostaSenseServidor, "INSERT INTO detage", 1,
         {T[166], T[169], T[170]}, "ZUPGA,ZUPGB|2|5.3.3|", 2, T[179]},
        {"cut before the version", TallarAbans, "DELETE FROM cfg.*'Versio'\\)", 1, {T[176], T[170]},
         "|2|5.3.2|B4.0", 0, T[172] + " 4/4"},
        {"a line refused", LiniaRetinguda, "", 1,
         {T[86] + ": UPDATE lit SET Mis='Enviar al m\xc3\xb2" "bil (2)' WHERE Num=10 AND Idi=1;", T[180]},
         "ZUPGA,ZUPGB|2|5.3.2|K5.0", 2, T[174]},
    };
    for (const auto& c : casos)
        for (const char* tipus : {"-tZ", "-tM"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + tipus);
            testdb::BaseProva bd(BD_MYSQL);
            ASSERT_TRUE(bd.ok()) << bd.error().toStdString();
            const QStringList parametres = bd.parameters();
            const std::unique_ptr<TConnexioBD> connexio = bd.connect();
            auto valor = [&](const QString& sql) {
                QSqlQuery q(connexio->bd());
                return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
            };
            ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("INSERT INTO cfg VALUES (92, 'Versio', '5.3.2')"));
            // Agents made, texts added, the version, and the mark's state and position.
            auto estat = [&] {
                return valor("SELECT COALESCE(GROUP_CONCAT(AgeCod ORDER BY AgeCod), '') FROM detage WHERE AgeCod LIKE 'ZUPG%'") +
                       u'|' + valor("SELECT COUNT(*) FROM lit WHERE Num IN (799001, 799002)") + u'|' +
                       valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'") + u'|' +
                       valor("SELECT COALESCE(MAX(LEFT(CfgVal, 4)), '') FROM cfg WHERE CfgId = 92 AND CfgAcc = 'VersioEnCurs'");
            };
            testdb::ReleServidor rele(ombrelix::ValorLlista(parametres, "PORT").toInt());
            ASSERT_TRUE(rele.ok());
            Installacio inst;
            Escriure(inst.nuc(), kActualitzacio);
            const QStringList ordre =
                inst.arguments({QLatin1String(tipus), "-b" + ombrelix::ValorLlista(parametres, "BASE"),
                                "-u" + ombrelix::ValorLlista(parametres, "CODI"), "-h127.0.0.1",
                                "-r" + QString::number(rele.port()), "-v5.3.2", "-n5.3.3"});
            const QString clau = ombrelix::ValorLlista(parametres, "CLAU");
            Sortida s;
            if (c.parany == LiniaRetinguda) {
                SessioEnDuesPasses sessio(parametres, {"START TRANSACTION", "UPDATE lit SET Opc = Opc WHERE Num = 10 AND Idi = 1"}, {});
                ASSERT_EQ(sessio.error(), "");
                s = Executar(ordre, inst.actual(), clau, {"OMBRELIX_LOCK_TIMEOUT=1"});
            } else {
                if (c.parany == TallarAbans)
                    rele.TallarAbans(QLatin1String(c.patro));
                else
                    rele.PerdreResposta(QLatin1String(c.patro), c.parany == PerdreRespostaSenseServidor);
                s = Executar(ordre, inst.actual(), clau);
                EXPECT_TRUE(rele.disparat());
                rele.Bloquejar(false);
            }
            ASSERT_TRUE(s.acabat);
            QString registre = QString::fromUtf8(inst.registre());
            EXPECT_EQ(s.codi, c.codi1) << s.errors.toStdString() << registre.toStdString();
            EXPECT_EQ(inst.resultat(), c.codi1 == 0 ? "OK;" : "KO;");
            qsizetype on = 0;
            for (const QString& linia : c.registre1) {
                on = registre.indexOf(linia + u'\n', on);
                EXPECT_GE(on, 0) << linia.toStdString() << "\n" << registre.toStdString();
                if (on < 0) break;
            }
            // What was read back or made sure of goes to the standard error too.
            EXPECT_TRUE(s.errors.contains(c.registre1.last())) << s.errors.toStdString();
            EXPECT_EQ(estat().toStdString(), c.estat1.toStdString());
            // The text the refused line was to change stays as it was.
            EXPECT_EQ(valor("SELECT Mis FROM lit WHERE Num = 10 AND Idi = 1"),
                      QString::fromUtf8(c.parany == LiniaRetinguda ? "Enviar al m\xc3\xb2" "bil"
                                                                    : "Enviar al m\xc3\xb2" "bil (2)"));

            // The same command again: it goes on, or is refused, and nothing is there twice.
            s = Executar(ordre, inst.actual(), clau);
            ASSERT_TRUE(s.acabat);
            registre = QString::fromUtf8(inst.registre());
            EXPECT_EQ(s.codi, c.codi2) << s.errors.toStdString() << registre.toStdString();
            EXPECT_EQ(inst.resultat(), c.codi2 == 0 ? "OK;" : "NP;");
            EXPECT_TRUE(registre.contains(c.registre2)) << registre.toStdString();
            EXPECT_TRUE(s.errors.contains(c.registre2)) << s.errors.toStdString();
            EXPECT_EQ(estat().toStdString(), (c.codi2 == 0 ? QString("ZUPGA,ZUPGB|2|5.3.3|") : c.estat1).toStdString());
            EXPECT_EQ(valor("SELECT COUNT(*) FROM reg WHERE RegNom LIKE 'ZUPG%'"),
                      c.estat1.startsWith("ZUPG") || c.codi2 == 0 ? "2" : "0");
        }
}

namespace {

// Suites on a MariaDB server of their own: a backup's global read lock holds
// every database of its server, and a server that undoes the whole
// transaction when a row's wait runs out is started so.
class ServidorDeCopies : public ::testing::Test {};
class ServidorQueDesfaTot : public ::testing::Test {};

template <class Base>
class OmbrelixServidorPropi : public testdb::AmbServidorPrivat<Base> {
protected:
    void SetUp() override { this->comprovarServidor(); }

    // A database of the tool's tables on the server, at version 1.0, with a
    // setting and two records.
    std::unique_ptr<Desti> Base10() {
        auto bd = std::make_unique<Desti>(BD_MYSQL, &this->servidor_->servidor());
        EXPECT_EQ(esquema::Executar(bd->maria(), esquema::Sentencies(true) +
                                                     QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '1.0')",
                                                                 "INSERT INTO cfg VALUES (1, 'u', 'a')",
                                                                 "INSERT INTO reg (RegId, RegNom) VALUES (1, 'a'), (2, 'b')"}),
                  "");
        return bd;
    }
    // The command that upgrades it to 2.0 with the script of inst, with the
    // kind given and through the port given (the server's when 0).
    static QStringList Ordre(const Installacio& inst, const Desti& bd, const char* tipus, int port = 0) {
        QStringList opcions = bd.opcions();
        opcions[0] = QLatin1String(tipus);
        if (port) {
            opcions[3] = QStringLiteral("-h127.0.0.1");
            opcions[4] = "-r" + QString::number(port);
        }
        return inst.arguments(opcions + QStringList{"-v1.0", "-n2.0"});
    }
};

class OmbrelixCopiaDeSeguretat : public OmbrelixServidorPropi<ServidorDeCopies> {};

class OmbrelixServidorQueDesfaTot : public OmbrelixServidorPropi<ServidorQueDesfaTot> {
protected:
    static void SetUpTestSuite() { iniciarServidor({QStringLiteral("--innodb-rollback-on-timeout=ON")}); }
};

// Waits for a run that meets the lock another session holds (altra), let
// go once the run has told its wait (deixar), else once the run has ended.
// Every such run ends with its exit code and result, and tells its one wait
// first, with its bound (OMBRELIX_LOCK_TIMEOUT, segons) and no driver's
// word.
Sortida EsperarRetinguda(QProcess& p, std::optional<esquema::BloqueigExtern>& altra, bool deixar,
                         const Installacio& inst, int codi, int segons) {
    const auto& T = LiteralsCastella();
    const QString dit = deixar ? LlegirAvisos(p, 1) : QString();
    if (deixar) altra.reset();
    Sortida s = Esperar(p);
    altra.reset();
    s.errors.prepend(dit);
    EXPECT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, codi) << s.errors.toStdString() << inst.registre().toStdString();
    EXPECT_EQ(inst.resultat(), codi == 0 ? "OK;" : "KO;");
    EXPECT_EQ(s.errors.count(T[146] + ": "), 1) << s.errors.toStdString();
    EXPECT_TRUE(s.errors.startsWith(T[146] + ": " + T[160] + " (" + T[158] + " " + QString::number(segons) +
                                    " s, OMBRELIX_LOCK_TIMEOUT)\n"))
        << s.errors.toStdString();
    EXPECT_FALSE(s.errors.contains("QODBC") || s.errors.contains("QMYSQL")) << s.errors.toStdString();
    return s;
}

}  // namespace

// A backup takes the server's global read lock (FLUSH TABLES WITH READ
// LOCK) between a phase's last statement and its COMMIT, on both MySQL
// kinds. The COMMIT waits for it on the server within OMBRELIX_LOCK_TIMEOUT
// (the server would undo the phase were it tried again), and the run says
// so once. Let go within it, the phase is stored once (OK;). Held past it,
// the server undoes the phase: the run says that nothing of it is stored
// and that the same command goes on (KO;), which it then does. Either way,
// the command once more finds nothing left to do.
TEST_F(OmbrelixCopiaDeSeguretat, CommitQueEsperaUnaCopia) {
    testdb::OdbcUserFile odbc;
    const auto& T = LiteralsCastella();
    const struct {
        const char* nom;
        bool deixar;  // the backup lets go once the run has told its wait
        int segons;   // OMBRELIX_LOCK_TIMEOUT
        int codi;
    } casos[] = {{"let go", true, 30, 0}, {"held past the bound", false, 2, 1}};
    const QString fila = QStringLiteral("SELECT COUNT(*) FROM cfg WHERE CfgId = 500");
    const QString versio = QStringLiteral("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'");
    for (const auto& c : casos)
        for (const char* tipus : {"-tZ", "-tM"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + tipus);
            const std::unique_ptr<Desti> bd = Base10();
            Installacio inst;
            Escriure(inst.nuc(), "COLSTAU cfg (CfgId,CfgAcc,CfgVal)\nINSERT INTO cfg VALUES (500, 'nou', 'x');\n");
            testdb::ReleServidor rele(servidor_->servidor().port);
            ASSERT_TRUE(rele.ok());
            const QStringList espera = {"OMBRELIX_LOCK_TIMEOUT=" + QString::number(c.segons)};
            rele.RetenirCommit("INSERT INTO cfg");
            QProcess p;
            Iniciar(p, Ordre(inst, *bd, tipus, rele.port()), inst.actual(), bd->clau(), espera);
            // The phase's COMMIT is held before it reaches the server, and
            // the backup takes its lock meanwhile.
            QElapsedTimer rellotge;
            rellotge.start();
            while (!rele.disparat() && !p.waitForFinished(20) && rellotge.elapsed() < 30000) {
            }
            ASSERT_TRUE(rele.disparat());
            std::optional<esquema::BloqueigExtern> copia;
            copia.emplace(BD_MYSQL, bd->parametres(), -1, QStringList{"FLUSH TABLES WITH READ LOCK"});
            ASSERT_EQ(copia->error(), "");
            rele.Deixar();
            Sortida s = EsperarRetinguda(p, copia, c.deixar, inst, c.codi, c.segons);
            ASSERT_TRUE(s.acabat);
            const QString registre = QString::fromUtf8(inst.registre());
            if (c.codi != 0) {
                // Nothing of the phase: the server undid it with its COMMIT.
                EXPECT_TRUE(registre.contains(T[90] + ": COMMIT: ")) << registre.toStdString();
                EXPECT_TRUE(registre.contains("Lock wait timeout exceeded")) << registre.toStdString();
                EXPECT_TRUE(registre.contains(": " + T[145] + " 2 s (OMBRELIX_LOCK_TIMEOUT)\n" + T[168] + "\n" + T[170] +
                                              "\n" + T[76] + "\n"))
                    << registre.toStdString();
                EXPECT_TRUE(s.errors.endsWith(T[168] + "\n" + T[170] + "\n" + T[76] + "\n")) << s.errors.toStdString();
                EXPECT_EQ(bd->Valor(fila), "0");
                EXPECT_EQ(bd->Valor(versio), "1.0");
                EXPECT_EQ(bd->Valor("SELECT COUNT(*) FROM cfg WHERE CfgAcc = 'VersioEnCurs'"), "0");
                // The same command, the backup gone, stores it.
                s = Executar(Ordre(inst, *bd, tipus), inst.actual(), bd->clau(), espera);
                ASSERT_TRUE(s.acabat);
                EXPECT_EQ(s.codi, 0) << s.errors.toStdString() << inst.registre().toStdString();
                EXPECT_EQ(inst.resultat(), "OK;");
            }
            EXPECT_EQ(bd->Valor(fila), "1");
            EXPECT_EQ(bd->Valor(versio), "2.0");
            // Once more: nothing left to do, nothing stored twice.
            s = Executar(Ordre(inst, *bd, tipus), inst.actual(), bd->clau(), espera);
            ASSERT_TRUE(s.acabat);
            EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
            EXPECT_TRUE(s.errors.contains(T[179])) << s.errors.toStdString();
            EXPECT_EQ(bd->Valor(fila), "1");
        }
}

// On a server that undoes the whole transaction when a row's wait runs out
// (innodb_rollback_on_timeout), on both MySQL kinds. A phase's line that
// meets a row another session holds waits on the server for what is left
// of OMBRELIX_LOCK_TIMEOUT, and the run says so once: let go within it, the
// phase is stored (OK;); held past it, the server undoes the phase, and the
// run says that nothing of it is stored (KO;); the same command, the row
// let go, stores it. A table another session locked is waited for in
// tries, as on any server (a table's wait that runs out undoes the
// statement alone), and told once; the line waits whole, with nothing of
// its transaction lost.
TEST_F(OmbrelixServidorQueDesfaTot, EsperesDites) {
    testdb::OdbcUserFile odbc;
    const auto& T = LiteralsCastella();
    const QStringList fila = {"START TRANSACTION", "SELECT RegNom FROM reg WHERE RegId = 2 FOR UPDATE"};
    const struct {
        const char* nom;
        QStringList presa;  // how the other session holds it
        bool deixar;        // let go once the run has told its wait
        int segons;         // OMBRELIX_LOCK_TIMEOUT
        int codi;
    } casos[] = {
        {"a row, let go", fila, true, 30, 0},
        {"a row held past the bound", fila, false, 2, 1},
        {"a table, let go", {"LOCK TABLES reg WRITE"}, true, 30, 0},
    };
    const QString estat = QStringLiteral(
        "SELECT CONCAT((SELECT GROUP_CONCAT(RegNom ORDER BY RegId) FROM reg), '|', "
        "(SELECT CfgVal FROM cfg WHERE CfgId = 1), '|', (SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'))");
    for (const auto& c : casos)
        for (const char* tipus : {"-tZ", "-tM"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + tipus);
            const std::unique_ptr<Desti> bd = Base10();
            ASSERT_EQ(bd->Valor("SELECT @@innodb_rollback_on_timeout"), "1");
            Installacio inst;
            // The table's lock meets the phase's first line, with nothing
            // of its transaction done yet; the row, its third.
            Escriure(inst.nuc(), "UPDATE reg SET RegNom = 'x' WHERE RegId = 1;\n"
                                 "UPDATE cfg SET CfgVal = 'x' WHERE CfgId = 1 AND CfgAcc = 'u';\n"
                                 "UPDATE reg SET RegNom = 'y' WHERE RegId = 2;\n");
            const QStringList espera = {"OMBRELIX_LOCK_TIMEOUT=" + QString::number(c.segons)};
            std::optional<esquema::BloqueigExtern> altra;
            altra.emplace(BD_MYSQL, bd->parametres(), -1, c.presa);
            ASSERT_EQ(altra->error(), "");
            QProcess p;
            Iniciar(p, Ordre(inst, *bd, tipus), inst.actual(), bd->clau(), espera);
            Sortida s = EsperarRetinguda(p, altra, c.deixar, inst, c.codi, c.segons);
            ASSERT_TRUE(s.acabat);
            const QString registre = QString::fromUtf8(inst.registre());
            if (c.codi != 0) {
                EXPECT_TRUE(registre.contains(QRegularExpression(
                    QRegularExpression::escape(T[90] + ": UPDATE reg SET RegNom = 'y' WHERE RegId = 2;\n" + T[90] + ": ") +
                    "[^\n]*Lock wait timeout exceeded[^\n]*\n" + QRegularExpression::escape(T[154] + "\n" + T[76] + "\n") +
                    "$")))
                    << registre.toStdString();
                EXPECT_TRUE(s.errors.endsWith(T[154] + "\n" + T[76] + "\n")) << s.errors.toStdString();
                EXPECT_EQ(bd->Valor(estat).toStdString(), "a,b|a|1.0");
                s = Executar(Ordre(inst, *bd, tipus), inst.actual(), bd->clau(), espera);
                ASSERT_TRUE(s.acabat);
                EXPECT_EQ(s.codi, 0) << s.errors.toStdString() << inst.registre().toStdString();
                EXPECT_EQ(inst.resultat(), "OK;");
            }
            EXPECT_EQ(bd->Valor(estat).toStdString(), "x,y|x|2.0");
        }
}

// On SQLite, whose whole run is one transaction, a run that stores a
// version and has a line refused stores the other lines and says that the
// same command will refuse them; run again, it is refused whole (NP;) and
// stores nothing twice. A run of another command on it is refused too.
TEST(Ombrelix, LiniaRefusadaIOrdreRepetidaSqlite) {
    Installacio inst;
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
    Escriure(inst.nuc(), "COLSTAU reg (RegNom)\nINSERT INTO reg VALUES ('fila');\n"
                         "UPDATE nohies SET CfgVal = 'x' WHERE CfgId = 1;\n");
    const QStringList ordre = inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-v1.0", "-n1.1"});
    const QString files = QStringLiteral("SELECT COUNT(*) FROM reg");
    Sortida s = Executar(ordre, inst.actual());
    ASSERT_TRUE(s.acabat);
    EXPECT_EQ(s.codi, 1);
    EXPECT_EQ(inst.resultat(), "KO;");
    EXPECT_TRUE(QString::fromUtf8(inst.registre()).contains(LiteralsCastella()[180])) << inst.registre().toStdString();
    EXPECT_EQ(ValorSqlite(bd.path(), files), "1");
    EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
    for (const auto& [nom, mes, text] : {std::tuple{"the same command", QStringList{}, 174},
                                         std::tuple{"another version", QStringList{"-n1.2"}, 178}}) {
        SCOPED_TRACE(nom);
        QStringList altra = ordre;
        if (!mes.isEmpty()) altra.replace(altra.indexOf("-n1.1"), mes.first());
        s = Executar(altra, inst.actual());
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2);
        EXPECT_EQ(inst.resultat(), "NP;");
        EXPECT_TRUE(s.errors.contains(LiteralsCastella()[text])) << s.errors.toStdString();
        EXPECT_EQ(ValorSqlite(bd.path(), files), "1");
        EXPECT_EQ(VersioSqlite(bd.path()), "1.0");
    }
}

// A SQLite build killed midway (here while its commit waits for a
// workstation's open read, every line run and the version written) leaves
// nothing of itself; the next run builds the database whole, its sample
// once.
TEST(Ombrelix, ConstruccioMortaAMigSqlite) {
    Desti bd(BD_SQLITE);
    Installacio inst;
    const QStringList construir = QStringList{"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-",
                                              "-n" + kVersioBase} + bd.opcions();
    const QString cami = bd.fitxer();
    // Whether the process holds the file's pending lock, as a SQLite writer
    // does when it is about to write the file out (here: to commit), read
    // from the kernel's list of locks. The file is not opened here: closing
    // it would let go of this process's own locks on it.
    const auto escriuria = [&cami](qint64 pid) {
        struct stat info {};
        if (::stat(QFile::encodeName(cami).constData(), &info) != 0) return false;
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly)) return false;
        const QString inode = QLatin1Char(':') + QString::number(quint64(info.st_ino));
        for (const QByteArray& linia : locks.readAll().split('\n')) {
            const QStringList camps = QString::fromLatin1(linia).simplified().split(u' ');
            // "1: POSIX ADVISORY WRITE <pid> <dev>:<inode> <start> <end>"
            if (camps.size() >= 8 && camps[3] == u"WRITE" && camps[4] == QString::number(pid) &&
                camps[5].endsWith(inode) && camps[6] == u"1073741824")
                return true;
        }
        return false;
    };
    {
        esquema::BloqueigExtern lectura(BD_SQLITE, bd.parametres(), -1,
                                        {"BEGIN", "SELECT COUNT(*) FROM sqlite_master"});
        ASSERT_EQ(lectura.error(), "");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("OMBRELIX_LOCK_TIMEOUT"), QStringLiteral("60"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(inst.actual());
        p.start(QStringLiteral(MORV_OMBRELIX), construir);
        QElapsedTimer rellotge;
        rellotge.start();
        bool esperant = false;
        while (!esperant && rellotge.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
            esperant = escriuria(p.processId());
            if (!esperant) QThread::msleep(20);
        }
        ASSERT_TRUE(esperant);
        p.kill();
        p.waitForFinished();
    }
    EXPECT_EQ(ValorSqlite(cami, "SELECT COUNT(*) FROM sqlite_master"), "0");
    const Sortida s = Executar(construir, inst.actual());
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    EXPECT_EQ(inst.resultat(), "OK;");
    EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM detage"), "20");
    EXPECT_EQ(bd.Valor("SELECT CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc = 'Versio'"), kVersioBase);
}

// A database built without its version (no -n) holds tables and no version,
// as one whose building stopped midway: the base script is refused on it,
// saying how to start again, and writes nothing (its sample is never
// inserted twice).
TEST(Ombrelix, BaseAmbTaulesISenseVersio) {
    Desti bd(BD_SQLITE);
    Installacio inst;
    const QStringList base = {"-l" + inst.log(), "-f" + testdb::baseScriptPath(), "-v-"};
    Sortida s = Executar(base + bd.opcions(), inst.actual());
    ASSERT_EQ(s.codi, 0) << s.errors.toStdString();
    const QString abans = bd.Bolcat();
    s = Executar(base + QStringList{"-n" + kVersioBase} + bd.opcions(), inst.actual());
    EXPECT_EQ(s.codi, 2);
    EXPECT_EQ(inst.resultat(), "NP;");
    const QString motiu = LiteralsCastella()[142] + ": " + bd.fitxer();
    EXPECT_TRUE(s.errors.contains(motiu)) << s.errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Contingut(inst.log() + "Log_base.log")).contains(motiu));
    EXPECT_EQ(bd.Bolcat(), abans);
    EXPECT_EQ(bd.Valor("SELECT COUNT(*) FROM detage"), "20");
}

// A user with rights on every table but cfg: the tool cannot read the
// version, so it never takes it for none. The base script, -z and the
// corrections stop (NP;, exit code 2) with the server's reason on the
// standard error and in the run log, and write nothing; through the native
// driver and through ODBC.
TEST(Ombrelix, UsuariSenseDretsSobreCfg) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    Desti bd(BD_MYSQL);
    ASSERT_EQ(esquema::Executar(bd.maria(), esquema::Sentencies(true) +
                                                QStringList{"INSERT INTO cfg VALUES (92, 'Versio', '" + kVersioBase + "')"}),
              "");
    Installacio inst;
    const testdb::MariaDbUser usuari(bd.maria(), QStringLiteral("S3nse-cfg"));
    const QString nom = "'" + usuari.name() + "'@'%'";
    ASSERT_EQ(bd.Exec("REVOKE ALL PRIVILEGES ON `" + bd.maria().name() + "`.* FROM " + nom), "");
    const QStringList taules = bd.Valor("SELECT GROUP_CONCAT(TABLE_NAME) FROM information_schema.TABLES "
                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME <> 'cfg'")
                                   .split(u',');
    ASSERT_EQ(taules.size(), 5);
    for (const QString& taula : taules)
        ASSERT_EQ(bd.Exec("GRANT SELECT, INSERT, UPDATE, DELETE ON `" + bd.maria().name() + "`.`" + taula + "` TO " + nom),
                  "");
    const QString abans = bd.Bolcat();
    const QString correccions = QFileInfo(testdb::baseScriptPath()).dir().filePath(QStringLiteral("correccions-5.3.2.nuc"));
    const testdb::MariaDbServer& srv = bd.maria().server();
    const struct {
        const char* tipus;
        QStringList opcions;
        QString registre;  // the run log that says why ("": none)
    } casos[] = {
        {"-tZ", {"-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase}, "Log_base.log"},
        {"-tZ", {"-z"}, ""},
        {"-tZ", {"-f" + correccions, "-v" + kVersioBase}, "Log_correccions-5.3.2.log"},
        {"-tM", {"-f" + testdb::baseScriptPath(), "-v-", "-n" + kVersioBase}, "Log_base.log"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipus) + " " + c.opcions.join(u' ').toStdString());
        const QStringList connexio = {c.tipus, "-b" + bd.maria().name(), "-u" + usuari.name(),
                                      "-h" + srv.host + ":" + QString::number(srv.port), "-l" + inst.log()};
        QFile::remove(inst.log() + c.registre);
        const Sortida s = Executar(connexio + c.opcions, inst.actual(), usuari.password());
        ASSERT_TRUE(s.acabat);
        EXPECT_EQ(s.codi, 2) << s.errors.toStdString();
        EXPECT_EQ(inst.resultat(), "NP;");
        const QString motiu = LiteralsCastella()[141] + ": ";
        EXPECT_TRUE(s.errors.contains(motiu) && s.errors.contains("denied")) << s.errors.toStdString();
        if (!c.registre.isEmpty()) {
            const QString registre = QString::fromUtf8(Contingut(inst.log() + c.registre));
            EXPECT_TRUE(registre.contains(motiu) && registre.contains("denied")) << registre.toStdString();
        }
        EXPECT_FALSE(QFile::exists(inst.actual() + "/MorvalitrenVer.txt"));
    }
    EXPECT_EQ(bd.Bolcat(), abans);
}

}  // namespace

// Logs: by default in a folder only this user can use, files 0600; a link
// put in place of a log file is never followed; a -l folder open to others
// is not used.
TEST(Ombrelix, LogsPrivats) {
    testdb::SqliteFile bd;
    ASSERT_EQ(esquema::CrearSqlite(bd.path(), {"INSERT INTO cfg VALUES (92, 'Versio', '1.0')"}), "");
    Installacio inst;
    QTemporaryDir temporal;
    const QStringList base = {"-tL", "-b" + bd.fileName(), "-d" + bd.folder(), "-f" + inst.nuc()};
    Sortida s = Executar(base, inst.actual(), QString(), {"TMPDIR=" + temporal.path()});
    EXPECT_EQ(s.codi, 0) << s.errors.toStdString();
    const QString carpeta = temporal.path() + QStringLiteral("/ombrelix-") + QString::number(::geteuid());
    const QFileInfo info(carpeta);
    EXPECT_TRUE(info.isDir());
    // Qt's user bits (0x0700) and group and other bits: rwx------.
    EXPECT_EQ(int(info.permissions() & 0x0777), 0x0700);
    EXPECT_EQ(Contingut(carpeta + "/Resultat.log"), "OK;");
    EXPECT_EQ(int(QFileInfo(carpeta + "/Resultat.log").permissions() & 0x0777), 0x0600);
    EXPECT_FALSE(QFile::exists(inst.actual() + "/Resultat.log"));

    // Links in place of the result file and the run log: their targets stay as they were.
    QDir().mkpath(inst.log());
    ASSERT_TRUE(QFile(inst.log()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner));
    Escriure(inst.cami("preuat.txt"), "keep");
    ASSERT_TRUE(QFile::link(inst.cami("preuat.txt"), inst.log() + "Resultat.log"));
    ASSERT_TRUE(QFile::link(inst.cami("preuat.txt"), inst.log() + "Log_canvis.log"));
    Escriure(inst.nuc(), "UPDATE nohies SET a = 1 WHERE b = 2;\n");
    s = Executar(inst.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder()}), inst.actual());
    EXPECT_EQ(s.codi, 1);
    EXPECT_EQ(Contingut(inst.cami("preuat.txt")), "keep");

    // A -l folder others may write to: the run uses its private folder instead.
    Installacio oberta;
    QDir().mkpath(oberta.log());
    ASSERT_TRUE(QFile(oberta.log()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));
    s = Executar(oberta.arguments({"-tL", "-b" + bd.fileName(), "-d" + bd.folder()}), oberta.actual(), QString(),
                 {"TMPDIR=" + temporal.path()});
    EXPECT_EQ(s.codi, 0);
    EXPECT_EQ(oberta.resultat(), "<absent>");
    EXPECT_EQ(Contingut(carpeta + "/Resultat.log"), "OK;");
    EXPECT_TRUE(s.errors.contains(LiteralsCastella()[108])) << s.errors.toStdString();
}
