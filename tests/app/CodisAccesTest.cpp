// The installer's path from an empty database server to a program that
// starts: ombrelix builds the database from the shipped script, the program's
// "--codis-acces" writes the sign-in code file and the csy row, and the
// start-up signs in with them, on both MySQL kinds and two workstations.
#include "app/CodisAcces.h"
#include "app/Marc.h"
#include "app/Nucli.h"
#include "common/Cataleg.h"
#include "common/ConnexioBD.h"
#include "data/CodisBD.h"
#include "ProgramaProva.h"
#include "support/BaseProva.h"
#include "support/BloqueigExtern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string txt(const QString& t) { return t.toStdString(); }

// The file's permission bits (-1 when it is not there).
int ModeFitxer(const QString& cami) {
    struct stat st {};
    return ::stat(QFile::encodeName(cami).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

struct SortidaCodis {
    int codi = -100;
    QString sortida, errors;
};

// Runs a program without a display, with extra environment entries.
// When avis is given, alAvis is called once the program has written it on
// its standard error (or has ended without).
SortidaCodis ExecutarCodis(const QString& programa, const QStringList& arguments, const QStringList& entorn,
                 const QByteArray& entrada = {}, const QString& avis = {}, const std::function<void()>& alAvis = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("OMBRELIX_PASSWORD");
    env.remove(kVariableClauCodis);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& e : entorn) env.insert(e.section('=', 0, 0), e.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, arguments);
    p.write(entrada);
    p.closeWriteChannel();
    SortidaCodis r;
    if (!avis.isEmpty()) {
        while (!r.errors.contains(avis) && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            r.errors += QString::fromLocal8Bit(p.readAllStandardError());
        }
        alAvis();
    }
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.codi = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.sortida = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.errors += QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// One workstation: a program folder with a copy of the program and its INI
// file naming the database.
class Estacio {
public:
    explicit Estacio(const QByteArray& ini) {
        programa_ = dir_.filePath("morvalitren");
        QFile f(dir_.filePath("carvmorvalitren.ini"));
        copiat_ = QFile::copy(MORV_MORVALITREN, programa_) && f.open(QIODevice::WriteOnly) &&
                  f.write(ini) == ini.size();
    }
    bool copiat() const { return copiat_; }
    QString cami(const QString& nom) const { return dir_.filePath(nom); }
    QString fitxerCodis() const { return cami("cdcts.kvr"); }
    // The installer's command, the password in the environment.
    SortidaCodis Codis(const QString& usuari, const QString& clau, const QStringList& mes = {}) const {
        return ExecutarCodis(programa_, QStringList{"--codis-acces", usuari} + mes, {QString(kVariableClauCodis) + "=" + clau});
    }
    // The same, alAvis called once it has written avis on its standard error.
    SortidaCodis CodisFinsAvis(const QString& usuari, const QString& clau, const QString& avis,
                               const std::function<void()>& alAvis) const {
        return ExecutarCodis(programa_, {"--codis-acces", usuari}, {QString(kVariableClauCodis) + "=" + clau}, {}, avis,
                             alAvis);
    }
    SortidaCodis CodisPerEntrada(const QString& usuari, const QByteArray& entrada) const {
        return ExecutarCodis(programa_, {"--codis-acces", usuari}, {}, entrada);
    }
    // The program's own start-up in this folder: the message it showed ("" when it started).
    // The notices of its waits for another connection's lock go to esperes;
    // alEsperar is called at each.
    QString Arrencar(QString* usuariBD = nullptr, bool* benvinguda = nullptr, QStringList* esperes = nullptr,
                     const std::function<void()>& alEsperar = {}) const {
        UiRespostes ui;
        ui.alEsperar = alEsperar;
        TOpcionsMarc o;
        o.carpetaPrograma = dir_.path();
        o.nomFitxer = "morvalitren";
        o.ui = &ui;
        o.benvinguda = [benvinguda](TMarc&) {
            if (benvinguda) *benvinguda = true;
        };
        TMarc marc(o);
        if (esperes) *esperes = ui.esperes;
        if (usuariBD) *usuariBD = marc.UsuariBD();
        if (marc.Iniciat()) return ui.missatges.isEmpty() ? QString() : "unexpected: " + ui.missatges.join('|');
        return ui.missatges.isEmpty() ? QStringLiteral("<no message>") : ui.missatges.join('|');
    }

private:
    QTemporaryDir dir_;
    QString programa_;
    bool copiat_ = false;
};

QByteArray IniServidor(const testdb::MariaDbDatabase& bd, const char* paraula) {
    return "[Config]\nServidor=" + bd.server().host.toUtf8() + "\nPort=" + QByteArray::number(bd.server().port) +
           "\n[Ent]\nn1=" + bd.name().toUtf8() + "\nt1=" + paraula + "\n";
}

QString LiteralNucli(int idioma, int numero) { return TNucli::Text(idioma, numero, 2026); }

// The value of a connection parameter's "NAME=value" line ("" when none).
QString ValorParametre(const QStringList& parametres, const char* nom) {
    for (const QString& l : parametres)
        if (l.startsWith(QString(nom) + "=")) return l.mid(int(qstrlen(nom)) + 1);
    return QString();
}

// An English INI file naming the database of the connection parameters.
QByteArray IniAngles(const QStringList& parametres, const char* paraula) {
    const auto valor = [&](const char* nom) { return ValorParametre(parametres, nom).toUtf8(); };
    return "[Config]\nIdioma=english\nServidor=" + valor("SERV") + "\nPort=" + valor("PORT") + "\n[Ent]\nn1=" +
           valor("BASE") + "\nt1=" + paraula + "\n";
}

// A user of the test server with its rights on the database cut down to
// those given (GRANT's words, ON the database's tables).
void DretsNomes(const testdb::MariaDbServer& servidor, const QString& base, const QString& usuari,
                const QStringList& drets) {
    ASSERT_EQ(txt(testdb::execOn(servidor, QString(),
                                 QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM '%1'@'%'").arg(usuari))),
              "");
    for (const QString& dret : drets)
        ASSERT_EQ(txt(testdb::execOn(servidor, QString(), QStringLiteral("GRANT %1 TO '%2'@'%'")
                                                               .arg(QString(dret).arg(base), usuari))),
                  "");
}

// A code file in a workstation's folder, written as the program writes it.
void EscriureFitxerCodis(const QString& cami, const QString& usuari, const QString& clau) {
    TCodisBDComuns codis;
    codis.SetLlavorCodis("morvalitren");
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((codis.Xifrar(usuari) + " " + codis.Xifrar(clau) + "\n").toUtf8());
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray Contingut(const QString& cami) {
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

}  // namespace

TEST(CodisAcces, OrdreDelPrograma) {
    const struct {
        QStringList args;
        bool demanada, valida, csy;
        const char* usuari;
    } casos[] = {
        {{}, false, false, false, ""},
        {{"--codis-acces", "morv"}, true, true, false, "morv"},
        {{"--csy", "--codis-acces", "morv"}, true, true, true, "morv"},
        {{"--codis-acces"}, true, false, false, ""},
        {{"--codis-acces", "--csy"}, true, false, false, ""},
        {{"--codis-acces", "morv", "clau"}, true, false, false, "morv"},  // no password on the command line
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(txt(c.args.join(' ')));
        const TOrdreCodis o = LlegirOrdreCodis(c.args);
        EXPECT_EQ(o.demanada, c.demanada);
        EXPECT_EQ(o.valida, c.valida);
        EXPECT_EQ(o.csy, c.csy);
        EXPECT_EQ(o.usuari, QString::fromLatin1(c.usuari));
    }
}

// A SQLite program folder: the code file written 0600 from the environment
// or the standard input, never the password on the command line, and the
// program starts.
TEST(CodisAcces, FitxerPrivatSqlite) {
    testdb::BaseProva base(BD_SQLITE);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    Estacio e("[Config]\nIdioma=english\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n");
    ASSERT_TRUE(e.copiat());
    ASSERT_TRUE(QFile::copy(base.sqlitePath(), e.cami("Morvalitren.db3")));

    SortidaCodis r = e.Codis("morv", "S3cret clau");
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_EQ(r.sortida.trimmed(), LiteralNucli(9, 80603) + ": " + e.fitxerCodis());
    EXPECT_EQ(ModeFitxer(e.fitxerCodis()), 0600);
    EXPECT_EQ(QDir(e.cami("")).entryList({"cdcts.kvr*"}, QDir::Files | QDir::Hidden), QStringList{"cdcts.kvr"});
    {
        QFile f(e.fitxerCodis());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("S3cret")) << text.toStdString();
        EXPECT_FALSE(text.contains("morv"));
    }
    EXPECT_EQ(e.Arrencar(), "");

    // From the standard input; a file left readable by others is put right.
    QFile::setPermissions(e.fitxerCodis(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    r = e.CodisPerEntrada("altre", "Clau-2\n");
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_EQ(ModeFitxer(e.fitxerCodis()), 0600);
    EXPECT_EQ(e.Arrencar(), "");

    // No password, no user: nothing written, the usage in the INI's language.
    const QByteArray abans = [&] {
        QFile f(e.fitxerCodis());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const auto& [arguments, entrada, missatge] :
         {std::tuple{QStringList{"--codis-acces", "morv"}, QByteArray("\n"), LiteralNucli(9, 80610)},
          std::tuple{QStringList{"--codis-acces"}, QByteArray("x\n"), LiteralNucli(9, 80606)}}) {
        r = ExecutarCodis(e.cami("morvalitren"), arguments, {}, entrada);
        EXPECT_EQ(r.codi, 1);
        EXPECT_EQ(r.errors.trimmed(), missatge);
    }
    QFile f(e.fitxerCodis());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), abans);
}

// A server workstation without its code file: the start-up says only that
// the file is missing, before it tries any sign-in (a listening port sees no
// connection, kind 0 writes no data source), and leaves the folder as it was.
TEST(CodisAcces, SenseFitxerDeCodisNoEsConnecta) {
    testdb::OdbcUserFile odbc;
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    for (const char* paraula : {"BDZeos", "BDMySQL"}) {
        SCOPED_TRACE(paraula);
        const QByteArray ini = "[Config]\nIdioma=english\nServidor=127.0.0.1\nPort=" +
                               QByteArray::number(servidor.serverPort()) +
                               "\nTempsConnexio=2\nTempsLectura=2\n[Ent]\nn1=morv\nt1=" + paraula + "\n";
        Estacio e(ini);
        ASSERT_TRUE(e.copiat());
        const QStringList abans = QDir(e.cami("")).entryList(QDir::Files | QDir::Hidden);
        bool benvinguda = false;
        EXPECT_EQ(txt(e.Arrencar(nullptr, &benvinguda)), txt(LiteralNucli(9, 80600) + ": " + e.fitxerCodis()));
        EXPECT_FALSE(benvinguda);
        EXPECT_FALSE(servidor.waitForNewConnection(300)) << "no sign-in was tried";
        EXPECT_EQ(odbc.dataSources(), QStringList());
        EXPECT_EQ(QDir(e.cami("")).entryList(QDir::Files | QDir::Hidden), abans);
        QFile f(e.cami("carvmorvalitren.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini);
    }
}

// From an empty MariaDB database: ombrelix (-tM, server:port in -h) builds
// it as the first user, each workstation writes its codes, and the program
// starts on both MySQL kinds; csy keeps its database user for a second
// workstation unless --csy replaces it.
TEST(CodisAcces, DUnServidorBuitAlProgramaQueArrenca) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase bd;
    testdb::MariaDbUser u1(bd, "Prim3ra clau"), u2(bd, "Segon@-clau");
    QTemporaryDir logs;
    const SortidaCodis o = ExecutarCodis(MORV_OMBRELIX,
                               {"-tM", "-b" + bd.name(), "-u" + u1.name(),
                                "-h" + bd.server().host + ":" + QString::number(bd.server().port),
                                "-f" + testdb::baseScriptPath(), "-l" + logs.path(), "-v-", "-n5.3.2"},
                               {"OMBRELIX_PASSWORD=" + u1.password()});
    ASSERT_EQ(o.codi, 0) << txt(o.errors);

    // Workstation 1 through ODBC (BDMySQL), workstation 2 through the native driver (BDZeos).
    Estacio e1(IniServidor(bd, "BDMySQL")), e2(IniServidor(bd, "BDZeos"));
    ASSERT_TRUE(e1.copiat() && e2.copiat());
    // Before the codes: the start-up names the missing code file.
    QString missatge = e1.Arrencar();
    EXPECT_EQ(txt(missatge), txt(LiteralNucli(2, 80600) + ": " + e1.fitxerCodis()));

    SortidaCodis r = e1.Codis(u1.name(), u1.password());
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    // The csy line names the database user it wrote.
    EXPECT_EQ(txt(r.sortida), txt(LiteralNucli(2, 80603) + ": " + e1.fitxerCodis() + "\n" + LiteralNucli(2, 80604) +
                                  ": " + u1.name() + "\n"));
    EXPECT_FALSE((r.sortida + r.errors).contains(u1.password()));
    EXPECT_EQ(ModeFitxer(e1.fitxerCodis()), 0600);
    // The command wrote no data source for its sign-in (kind 0).
    EXPECT_EQ(odbc.dataSources(), QStringList());
    QString usuariBD;
    EXPECT_EQ(e1.Arrencar(&usuariBD), "");
    EXPECT_EQ(usuariBD, u1.name());

    // A second workstation with its own user: csy keeps the first one.
    r = e2.Codis(u2.name(), u2.password());
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_TRUE(r.sortida.contains(LiteralNucli(2, 80605))) << txt(r.sortida);
    EXPECT_EQ(e2.Arrencar(&usuariBD), "");
    EXPECT_EQ(usuariBD, u1.name());
    // --csy makes it the database user of both.
    r = e2.Codis(u2.name(), u2.password(), {"--csy"});
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_TRUE(r.sortida.contains(LiteralNucli(2, 80604) + ": " + u2.name() + "\n")) << txt(r.sortida);
    EXPECT_EQ(e1.Arrencar(&usuariBD), "");
    EXPECT_EQ(usuariBD, u2.name());

    // A refused sign-in writes nothing.
    const QByteArray abans = [&] {
        QFile f(e2.fitxerCodis());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    r = e2.Codis(u2.name(), "Dolenta-clau");
    EXPECT_EQ(r.codi, 1);
    EXPECT_TRUE(r.errors.startsWith(LiteralNucli(2, 71112))) << txt(r.errors);
    EXPECT_FALSE(r.errors.contains("Dolenta-clau"));
    QFile f(e2.fitxerCodis());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), abans);
}

// What the start-up says when csy is empty or its password is refused: the
// reason, before the welcome window, never the password.
TEST(CodisAcces, MissatgesDArrencada) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    const QStringList p = base.parameters();
    const auto valor = [&](const char* nom) { return ValorParametre(p, nom); };
    Estacio e(IniAngles(p, "BDZeos"));
    ASSERT_TRUE(e.copiat());
    ASSERT_EQ(e.Codis(valor("CODI"), valor("CLAU")).codi, 0);
    auto connexio = base.connect();
    QSqlQuery q(connexio->bd());
    TCodisBDComuns codis;
    codis.SetLlavorCodis("morvalitren");

    ASSERT_TRUE(q.exec("DELETE FROM csy"));
    bool benvinguda = false;
    EXPECT_EQ(e.Arrencar(nullptr, &benvinguda), LiteralNucli(9, 80601));
    EXPECT_FALSE(benvinguda);

    q.prepare("INSERT INTO csy (Cd, Cts) VALUES (?, ?)");
    q.addBindValue(codis.Xifrar(valor("CODI")));
    q.addBindValue(codis.Xifrar("No-es-la-clau"));
    ASSERT_TRUE(q.exec());
    const QString missatge = e.Arrencar(nullptr, &benvinguda);
    EXPECT_FALSE(benvinguda) << "the refusal comes before the welcome window";
    EXPECT_TRUE(missatge.startsWith(LiteralNucli(9, 71112) + "\r\n" + LiteralNucli(9, 80602) + "\r\n")) << txt(missatge);
    // Where the database is, and the server's reason, in the program's words.
    EXPECT_TRUE(missatge.contains(LiteralNucli(9, 80613) + ": " + valor("SERV") + ":" + valor("PORT") + "\r\n" +
                                  LiteralNucli(9, 37210) + ": " + valor("BASE") + "\r\n" + LiteralNucli(9, 80615) +
                                  ": Access denied for user '" + valor("CODI") + "'@"))
        << txt(missatge);
    for (const char* fora : {"GetZeos", "zeos", "QMYSQL", "Unable to connect"})
        EXPECT_FALSE(missatge.contains(QLatin1String(fora))) << fora << ": " << txt(missatge);
    EXPECT_FALSE(missatge.contains("No-es-la-clau"));
    EXPECT_FALSE(missatge.contains(valor("CLAU")));
}

// Hostile values on both MySQL kinds. A server or database name that no
// server holds is refused, naming it, by the installer's command and by the
// start-up alike, and nothing is signed in to: its ";socket=" would reach
// this very server through its local socket. So is a port that is not a port
// ([Config] Port), never read as 3306; a port named is the one used,
// "localhost" included, where the native driver would take its local
// socket. Passwords with blanks at either
// end or the connection string's syntax sign in through ODBC as natively:
// the command writes the csy row and the program starts on both kinds. A
// refused password is told in the program's words with the server's reason,
// never a routine name or Qt's words.
TEST(CodisAcces, ValorsHostilsEnAmbduesMenes) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    const testdb::MariaDbServer& servidor = *testdb::MariaDbServer::fromEnvironment();
    ASSERT_FALSE(servidor.socket.isEmpty());
    const QStringList p = base.parameters();
    const auto valor = [&](const char* nom) { return ValorParametre(p, nom); };
    const QString serv = valor("SERV"), port = valor("PORT"), nomBase = valor("BASE");
    const QString codi = valor("CODI"), clau = valor("CLAU");
    const auto ini = [&](const QString& servidorIni, const QString& baseIni, const char* paraula,
                         const QString& portIni = QString()) {
        return ("[Config]\nIdioma=english\nServidor=" + servidorIni + "\nPort=" +
                (portIni.isNull() ? port : portIni) + "\n[Ent]\nn1=" + baseIni + "\nt1=" + paraula + "\n")
            .toUtf8();
    };
    auto connexio = base.connect();
    const auto filesCsy = [&] {
        QSqlQuery q(connexio->bd());
        return q.exec("SELECT COUNT(*) FROM csy") && q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("DELETE FROM csy"));

    // What is refused: the INI file's server, database and port, the literal
    // that says so and the value it names.
    struct Refusat {
        QString servidor, base, port;
        int literal;
        QString nom;
    };
    QList<Refusat> refusats;
    for (const testdb::HostileName& n : testdb::hostileNames(servidor, serv, nomBase))
        refusats << Refusat{n.server, n.database, port, n.ofServer ? 80616 : 80617, n.name};
    for (const QString& dolent : {QStringLiteral("abc"), QStringLiteral("99999"), port + "x", QStringLiteral("0")})
        refusats << Refusat{serv, nomBase, dolent, 80618, dolent};
    for (const char* paraula : {"BDZeos", "BDMySQL"}) {
        for (const Refusat& n : refusats) {
            SCOPED_TRACE(std::string(paraula) + " " + txt(n.nom));
            Estacio e(ini(n.servidor, n.base, paraula, n.port));
            ASSERT_TRUE(e.copiat());
            const QString missatge = LiteralNucli(9, 71112) + "\r\n" + LiteralNucli(9, n.literal) + ": " + n.nom;
            const SortidaCodis r = e.Codis(codi, clau);
            EXPECT_EQ(r.codi, 1);
            EXPECT_EQ(txt(r.errors.trimmed()), txt(missatge));
            EXPECT_FALSE(QFile::exists(e.fitxerCodis()));
            EXPECT_EQ(filesCsy(), 0) << "nothing was signed in to";
            // The start-up, with a code file in place, says the same.
            EscriureFitxerCodis(e.fitxerCodis(), codi, clau);
            bool benvinguda = false;
            EXPECT_EQ(txt(e.Arrencar(nullptr, &benvinguda)), txt(missatge));
            EXPECT_FALSE(benvinguda);
        }
        // "localhost" and the port named: this server.
        Estacio e(ini("localhost", nomBase, paraula));
        ASSERT_TRUE(e.copiat());
        const SortidaCodis r = e.Codis(codi, clau);
        ASSERT_EQ(r.codi, 0) << paraula << ": " << txt(r.errors);
        QString usuariBD;
        EXPECT_EQ(txt(e.Arrencar(&usuariBD)), "") << paraula;
        EXPECT_EQ(txt(usuariBD), txt(codi));
        ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("DELETE FROM csy"));
    }

    // Passwords the server takes, through ODBC (the command) and on both
    // kinds (the start-up signs in again with csy's).
    const char* const claus[] = {" tots dos ", "p;w={x}}=y.DSN"};
    for (const char* text : claus) {
        const QString clauHostil = QString::fromUtf8(text);
        SCOPED_TRACE("[" + txt(clauHostil) + "]");
        const testdb::MariaDbUser u(servidor, nomBase, clauHostil);
        const QString usuari = u.name();
        Estacio e(ini(serv, nomBase, "BDMySQL"));
        ASSERT_TRUE(e.copiat());
        const SortidaCodis r = e.Codis(usuari, clauHostil, {"--csy"});
        ASSERT_EQ(r.codi, 0) << txt(r.errors);
        EXPECT_TRUE(r.sortida.contains(LiteralNucli(9, 80604) + ": " + usuari + "\n")) << txt(r.sortida);
        EXPECT_EQ(filesCsy(), 1);
        for (const char* paraula : {"BDMySQL", "BDZeos"}) {
            QFile f(e.cami("carvmorvalitren.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini(serv, nomBase, paraula));
            f.close();
            QString usuariBD;
            EXPECT_EQ(txt(e.Arrencar(&usuariBD)), "") << paraula;
            EXPECT_EQ(txt(usuariBD), txt(usuari));
        }
    }

    // A refused password: where, and the server's reason; no step tag, no
    // kind's internal name, no Qt words, no password.
    for (const char* paraula : {"BDZeos", "BDMySQL"}) {
        SCOPED_TRACE(paraula);
        Estacio e(ini(serv, nomBase, paraula));
        ASSERT_TRUE(e.copiat());
        const SortidaCodis r = e.Codis(codi, " Dolenta;clau ");
        EXPECT_EQ(r.codi, 1);
        EXPECT_TRUE(r.errors.startsWith(LiteralNucli(9, 71112) + "\r\n" + LiteralNucli(9, 80613) + ": " + serv + ":" +
                                        port + "\r\n" + LiteralNucli(9, 37210) + ": " + nomBase + "\r\n" +
                                        LiteralNucli(9, 80615) + ": Access denied for user '" + codi + "'@"))
            << txt(r.errors);
        for (const char* fora : {"GetZeos", "GetMySql", "zeos", "QMYSQL", "QODBC", "Unable to connect", "[ma-", "Dolenta"})
            EXPECT_FALSE(r.errors.contains(QLatin1String(fora))) << fora << ": " << txt(r.errors);
        EXPECT_FALSE(QFile::exists(e.fitxerCodis()));
    }
}

// A password whose stored form table csy cannot keep whole is refused before
// anything is written (no code file, csy as it was), in the INI file's
// language and never shown; the longest one it keeps is written, and the
// program starts with it.
TEST(CodisAcces, ClauQueLaTaulaCsyNoGuardaSencera) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    const testdb::MariaDbServer& servidor = *testdb::MariaDbServer::fromEnvironment();
    const QStringList p = base.parameters();
    const auto valor = [&](const char* nom) { return ValorParametre(p, nom); };
    auto connexio = base.connect();
    const TColumnesTaula columnes = LlegirCataleg(connexio.get(), "csy");
    const TColumnaCataleg* cts = columnes.Columna("Cts");
    ASSERT_NE(cts, nullptr);
    const int mida = cts->mida.toInt();
    ASSERT_GT(mida, 0);
    // The longest password of this pattern whose stored form fits, and the
    // one a character longer.
    TCodisBDComuns codis;
    codis.SetLlavorCodis("morvalitren");
    const QString patro = QStringLiteral("Llarga-Clau_0123456789.~");
    QString cap, massa;
    for (int n = 1; massa.isEmpty(); ++n) {
        const QString c = patro.repeated(20).left(n);
        if (codis.Xifrar(c).size() <= mida)
            cap = c;
        else
            massa = c;
    }
    ASSERT_EQ(massa.size(), cap.size() + 1);
    ASSERT_LT(massa.size(), 200) << "the server and the update tool take it";
    const testdb::MariaDbUser llarg(servidor, valor("BASE"), massa), justa(servidor, valor("BASE"), cap);
    ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("DELETE FROM csy"));
    Estacio e(IniAngles(p, "BDZeos"));
    ASSERT_TRUE(e.copiat());
    SortidaCodis r = e.Codis(llarg.name(), massa);
    EXPECT_EQ(r.codi, 1);
    EXPECT_EQ(txt(r.errors.trimmed()),
              txt(LiteralNucli(9, 80619).arg(codis.Xifrar(massa).size()).arg(mida)));
    EXPECT_EQ(txt(r.sortida), "");
    EXPECT_FALSE(r.errors.contains(massa));
    EXPECT_FALSE(QFile::exists(e.fitxerCodis()));
    {
        QSqlQuery q(connexio->bd());
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM csy") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }

    r = e.Codis(justa.name(), cap);
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_TRUE(r.sortida.contains(LiteralNucli(9, 80604) + ": " + justa.name())) << txt(r.sortida);
    QString usuariBD;
    EXPECT_EQ(txt(e.Arrencar(&usuariBD)), "");
    EXPECT_EQ(txt(usuariBD), txt(justa.name()));
}

// A workstation's own user (its code file's) reads tables csy, cfg, lit and
// reg before the program signs in as csy's database user, who needs SELECT,
// INSERT, UPDATE and DELETE on the database. A right the workstation's user
// lacks is told as a missing right, naming the user and the table, by the
// start-up and by the installer's command, which then writes nothing; one
// whose csy row cannot be written leaves the code file there was.
TEST(CodisAcces, UsuariDeLEstacioSenseDrets) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    const testdb::MariaDbServer& servidor = *testdb::MariaDbServer::fromEnvironment();
    const QStringList p = base.parameters();
    const auto valor = [&](const char* nom) { return ValorParametre(p, nom); };
    const QString nomBase = valor("BASE");
    const QByteArray ini = IniAngles(p, "BDZeos");
    auto connexio = base.connect();
    ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("DELETE FROM csy"));
    const auto usuariCsy = [&] {
        QSqlQuery q(connexio->bd());
        TCodisBDComuns codis;
        codis.SetLlavorCodis("morvalitren");
        return q.exec("SELECT Cd FROM csy") && q.next() ? codis.Desxifrar(q.value(0).toString()) : QString();
    };
    // The database user: the rights the README names, and no more.
    const testdb::MariaDbUser bd(servidor, nomBase, "Clau-de-la-BD"), estacio(servidor, nomBase, "Clau-estacio");
    DretsNomes(servidor, nomBase, bd.name(), {"SELECT, INSERT, UPDATE, DELETE ON `%1`.*"});
    Estacio e1(ini), e2(ini);
    ASSERT_TRUE(e1.copiat() && e2.copiat());
    ASSERT_EQ(e1.Codis(bd.name(), bd.password()).codi, 0);
    ASSERT_EQ(txt(usuariCsy()), txt(bd.name()));

    // The workstation's user may read csy alone: so on both kinds.
    DretsNomes(servidor, nomBase, estacio.name(), {"SELECT ON `%1`.csy"});
    const QString senseDret = LiteralNucli(9, 80621).arg(estacio.name(), "cfg") + ": ";
    for (const char* paraula : {"BDZeos", "BDMySQL"}) {
        SCOPED_TRACE(paraula);
        testdb::OdbcUserFile odbc;
        Estacio e(IniAngles(p, paraula));
        ASSERT_TRUE(e.copiat());
        const SortidaCodis r = e.Codis(estacio.name(), estacio.password());
        EXPECT_EQ(r.codi, 1);
        EXPECT_TRUE(r.errors.startsWith(senseDret)) << txt(r.errors);
        EXPECT_FALSE(r.errors.contains(LiteralNucli(9, 37202))) << txt(r.errors);
        EXPECT_FALSE(QFile::exists(e.fitxerCodis()));
        EXPECT_EQ(txt(usuariCsy()), txt(bd.name()));
        EscriureFitxerCodis(e.fitxerCodis(), estacio.name(), estacio.password());
        bool benvinguda = false;
        const QString missatge = e.Arrencar(nullptr, &benvinguda);
        EXPECT_TRUE(missatge.startsWith(LiteralNucli(9, 71112) + "\r\n" + senseDret)) << txt(missatge);
        EXPECT_FALSE(missatge.contains(LiteralNucli(9, 37202))) << txt(missatge);
        EXPECT_FALSE(benvinguda);
    }

    // With SELECT on the four tables its codes are written, csy keeps the
    // database user, and the program starts as that user.
    DretsNomes(servidor, nomBase, estacio.name(),
               {"SELECT ON `%1`.csy", "SELECT ON `%1`.cfg", "SELECT ON `%1`.lit", "SELECT ON `%1`.reg"});
    SortidaCodis r = e2.Codis(estacio.name(), estacio.password());
    ASSERT_EQ(r.codi, 0) << txt(r.errors);
    EXPECT_TRUE(r.sortida.contains(LiteralNucli(9, 80605))) << txt(r.sortida);
    QString usuariBD;
    EXPECT_EQ(txt(e2.Arrencar(&usuariBD)), "");
    EXPECT_EQ(txt(usuariBD), txt(bd.name()));

    // A csy row it may not write: the command says so and leaves the code
    // file there was (or none), with csy as it was.
    ASSERT_TRUE(QSqlQuery(connexio->bd()).exec("DELETE FROM csy"));
    const QByteArray abans = Contingut(e2.fitxerCodis());
    Estacio e3(ini);
    ASSERT_TRUE(e3.copiat());
    for (const Estacio* e : {&e2, &e3}) {
        r = e->Codis(estacio.name(), estacio.password());
        EXPECT_EQ(r.codi, 1);
        EXPECT_TRUE(r.errors.startsWith(LiteralNucli(9, 80612) + ": ")) << txt(r.errors);
        EXPECT_TRUE(r.errors.contains("DELETE command denied")) << txt(r.errors);
        EXPECT_EQ(txt(r.sortida), "");
        EXPECT_EQ(Contingut(e->fitxerCodis()), e == &e2 ? abans : QByteArray("<absent>"));
        EXPECT_EQ(ModeFitxer(e2.fitxerCodis()), 0600);
        EXPECT_EQ(QDir(e->cami("")).entryList({"cdcts.kvr*"}, QDir::Files | QDir::Hidden),
                  e == &e2 ? QStringList{"cdcts.kvr"} : QStringList{});
        EXPECT_EQ(txt(usuariCsy()), "");
    }
}

// A table another connection holds (as a dump or another tool takes it):
// the sign-in code command and the start-up say once that they wait and for
// how long at most, and wait within the INI file's bound. Run out, the code
// command writes nothing and says so, and the start-up ends naming the table
// it read, whether the table check or the loader met it; let go once told,
// both go on as usual. On both kinds.
TEST(CodisAcces, UnaTaulaRetingudaEsDiuIEsEsperaFinsAlLimit) {
    MORV_REQUIRE_MARIADB();
    testdb::BaseProva base(BD_MYSQL);
    ASSERT_TRUE(base.ok()) << txt(base.error());
    const QStringList p = base.parameters();
    const auto iniAmbLimit = [&](const char* paraula, int segons) {
        return IniAngles(p, paraula).replace("[Config]\n", "[Config]\nTempsBloqueig=" + QByteArray::number(segons) + "\n");
    };
    // The code file and the csy row, written with nothing held.
    {
        Estacio e(IniAngles(p, "BDZeos"));
        ASSERT_TRUE(e.copiat());
        const SortidaCodis r = e.Codis(ValorParametre(p, "CODI"), ValorParametre(p, "CLAU"));
        ASSERT_EQ(r.codi, 0) << txt(r.errors);
    }
    const QString avis2 = LiteralNucli(9, 80623).arg(2);
    const auto esgotada = [](const char* taula) { return LiteralNucli(9, 80625).arg(taula).arg(2); };
    for (const char* paraula : {"BDZeos", "BDMySQL"}) {
        SCOPED_TRACE(paraula);
        testdb::OdbcUserFile odbc;
        {
            SCOPED_TRACE("cfg held, run out");
            Estacio e(iniAmbLimit(paraula, 2));
            ASSERT_TRUE(e.copiat());
            testdb::BloqueigExtern pres(BD_MYSQL, p, -1, {"LOCK TABLES cfg WRITE"});
            ASSERT_EQ(txt(pres.error()), "");
            const SortidaCodis r = e.Codis(ValorParametre(p, "CODI"), ValorParametre(p, "CLAU"));
            EXPECT_EQ(r.codi, 1);
            EXPECT_EQ(r.errors.count(avis2), 1) << txt(r.errors);
            EXPECT_TRUE(r.errors.contains(esgotada("cfg"))) << txt(r.errors);
            EXPECT_TRUE(r.errors.contains(LiteralNucli(9, 80627))) << txt(r.errors);
            EXPECT_FALSE(QFile::exists(e.fitxerCodis()));
            EscriureFitxerCodis(e.fitxerCodis(), ValorParametre(p, "CODI"), ValorParametre(p, "CLAU"));
            bool benvinguda = false;
            QStringList esperes;
            const QString missatge = e.Arrencar(nullptr, &benvinguda, &esperes);
            EXPECT_TRUE(missatge.startsWith(esgotada("cfg") + "\r\n")) << txt(missatge);
            EXPECT_EQ(esperes, QStringList{avis2});
            EXPECT_FALSE(benvinguda);
        }
        {
            SCOPED_TRACE("a table of the loader held, run out");
            Estacio e(iniAmbLimit(paraula, 2));
            ASSERT_TRUE(e.copiat());
            EscriureFitxerCodis(e.fitxerCodis(), ValorParametre(p, "CODI"), ValorParametre(p, "CLAU"));
            testdb::BloqueigExtern pres(BD_MYSQL, p, -1, {"LOCK TABLES detmeta WRITE"});
            ASSERT_EQ(txt(pres.error()), "");
            QStringList esperes;
            const QString missatge = e.Arrencar(nullptr, nullptr, &esperes);
            EXPECT_TRUE(missatge.contains(esgotada("detmeta"))) << txt(missatge);
            EXPECT_EQ(esperes, QStringList{avis2});
        }
        {
            SCOPED_TRACE("cfg held, let go once told");
            Estacio e(iniAmbLimit(paraula, 60));
            ASSERT_TRUE(e.copiat());
            const QString avis60 = LiteralNucli(9, 80623).arg(60);
            {
                testdb::BloqueigExtern pres(BD_MYSQL, p, -1, {"LOCK TABLES cfg WRITE"});
                ASSERT_EQ(txt(pres.error()), "");
                const SortidaCodis r = e.CodisFinsAvis(ValorParametre(p, "CODI"), ValorParametre(p, "CLAU"), avis60,
                                                       [&pres] { pres.Deixar(); });
                EXPECT_EQ(r.codi, 0) << txt(r.errors);
                EXPECT_EQ(r.errors.count(avis60), 1) << txt(r.errors);
            }
            testdb::BloqueigExtern pres(BD_MYSQL, p, -1, {"LOCK TABLES cfg WRITE"});
            ASSERT_EQ(txt(pres.error()), "");
            QStringList esperes;
            EXPECT_EQ(txt(e.Arrencar(nullptr, nullptr, &esperes, [&pres] { pres.Deixar(); })), "");
            EXPECT_EQ(esperes, QStringList{avis60});
        }
    }
}
