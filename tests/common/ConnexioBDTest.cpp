#include "common/ConnexioBD.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::string s(const QString& t) { return t.toStdString(); }

// Runs statements on a database and returns the single value of the last one.
QString valorDe(const QSqlDatabase& db, const QStringList& sentencies) {
    QSqlQuery q(db);
    for (const QString& sql : sentencies)
        if (!q.exec(sql)) ADD_FAILURE() << s(sql) << ": " << s(q.lastError().text());
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

// A round trip of a table through the connection, with text beyond Latin-1.
void comprovarUs(const QSqlDatabase& db) {
    ASSERT_TRUE(db.isOpen());
    const QString text = QStringLiteral("Àngels Ñúñez € 😀");
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE prova (id INTEGER PRIMARY KEY, nom VARCHAR(40))")))
        << s(q.lastError().text());
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO prova (id, nom) VALUES (?, ?)")));
    q.addBindValue(7);
    q.addBindValue(text);
    ASSERT_TRUE(q.exec()) << s(q.lastError().text());
    EXPECT_EQ(s(valorDe(db, {QStringLiteral("SELECT nom FROM prova WHERE id = 7")})), s(text));
}

QStringList amb(QStringList parametres, const QString& nom, const QString& valor) {
    parametres.erase(std::remove_if(parametres.begin(), parametres.end(),
                                    [&](const QString& l) { return l.startsWith(nom + QLatin1Char('=')); }),
                     parametres.end());
    parametres.append(nom + QLatin1Char('=') + valor);
    return parametres;
}

// A local TCP port that nothing listens on.
int portTancat() {
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost)) return 1;
    const int port = servidor.serverPort();
    servidor.close();
    return port;
}

// The error list after a failed connect: the driver's message, then the tag.
void comprovarFallada(const TLlistaErrors& errors, const QString& tag, int codi, const QString& clau) {
    ASSERT_EQ(errors.count(), 2) << s(errors.texts().join(QLatin1Char('|')));
    EXPECT_FALSE(errors.linies[0].text.isEmpty());
    EXPECT_EQ(errors.linies[0].codi, 0);
    EXPECT_EQ(s(errors.linies[1].text), s(tag));
    EXPECT_EQ(errors.linies[1].codi, codi);
    for (const QString& linia : errors.texts())
        EXPECT_FALSE(linia.contains(clau)) << s(linia);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names, parameters and SQL pieces

TEST(ConnexioBD, NomTipusBD) {
    const std::pair<int, const char*> casos[] = {
        {0, "MySQL"}, {1, "Access"}, {2, "Oracle"}, {3, "SQL Server"}, {4, "MySQL (zeos)"},
        {5, "SQLite"}, {6, "?"}, {7, "?"}, {-1, "?"}, {255, "?"}};
    for (const auto& [tipus, nom] : casos) EXPECT_EQ(s(NomTipusBD(tipus)), nom) << tipus;
}

TEST(ConnexioBD, PecesSqlPerTipus) {
    struct Cas {
        int tipus;
        const char *trim, *noBuit, *buit, *majuscules, *longitud;
    };
    const Cas casos[] = {
        {0, "TRIM(e)", "RegNom<>''", "RegNom=''", "UPPER", "LENGTH(e)"},
        {1, "TRIM(e)", "RegNom<>''", "RegNom=''", "UCASE", "LEN(e)"},
        {2, "TRIM(e)", "TRIM(REGNOM) IS NOT NULL", "TRIM(REGNOM) IS NULL", "UPPER", "LENGTH(e)"},
        {3, "LTRIM(RTRIM(e))", "RegNom<>''", "RegNom=''", "UPPER", "DATALENGTH(e)"},
        {4, "TRIM(e)", "RegNom<>''", "(RegNom='') OR (RegNom IS NULL)", "UPPER", "LENGTH(e)"},
        {5, "TRIM(e)", "(RegNom<>'') AND (RegNom IS NOT NULL)", "(RegNom='') OR (RegNom IS NULL)", "UPPER",
         "LENGTH(e)"},
        {6, "TRIM(e)", "RegNom<>''", "RegNom=''", "UPPER", "LENGTH(e)"},
    };
    const QString e = QStringLiteral("e"), c = QStringLiteral("RegNom");
    for (const Cas& k : casos) {
        SCOPED_TRACE(k.tipus);
        EXPECT_EQ(s(TConnexioBD::SqlTrim(k.tipus, e)), k.trim);
        EXPECT_EQ(s(TConnexioBD::SqlNoBuit(k.tipus, c)), k.noBuit);
        EXPECT_EQ(s(TConnexioBD::SqlBuit(k.tipus, c)), k.buit);
        EXPECT_EQ(s(TConnexioBD::SqlMajuscules(k.tipus)), k.majuscules);
        EXPECT_EQ(s(TConnexioBD::SqlLongitud(k.tipus, e)), k.longitud);
    }
    // Oracle upper-cases the whole column text, qualifier included.
    EXPECT_EQ(s(TConnexioBD::SqlBuit(2, QStringLiteral("r.RegNom"))), "TRIM(R.REGNOM) IS NULL");
}

TEST(ConnexioBD, SenseTipusNomesConnectTip) {
    for (int tipus : {6, 9, -3}) {
        TLlistaErrors errors;
        errors.afegir(QStringLiteral("línia d'abans"), 9);
        const QStringList parametres = {QStringLiteral("base=dades"), QStringLiteral("CODI=u"),
                                        QStringLiteral("CLAU=a=b"), QStringLiteral("BASE=segona")};
        TConnexioBD c(tipus, &parametres, &errors);
        ASSERT_EQ(errors.count(), 1) << tipus;
        EXPECT_EQ(s(errors.linies[0].text), "Connect tip");
        EXPECT_EQ(errors.linies[0].codi, 6);
        EXPECT_FALSE(c.bd().isValid());
        EXPECT_FALSE(c.teZeos());
        EXPECT_FALSE(c.CrearConnexioZeos());
        // Names without case, first line wins, values keep their "=".
        EXPECT_EQ(s(c.BASE), "dades");
        EXPECT_EQ(s(c.CLAU), "a=b");
        EXPECT_EQ(s(c.SERV), "localhost");
        EXPECT_EQ(s(c.ALIAS), "dades");
        EXPECT_EQ(s(c.CAMI), s(QDir::currentPath()));
    }
    // Without parameters and without a list of its own the connection keeps one.
    TConnexioBD c(6, nullptr);
    EXPECT_EQ(c.errors().texts(), QStringList{QStringLiteral("Connect tip")});
    EXPECT_EQ(s(c.BASE), "");
    EXPECT_EQ(s(c.SERV), "localhost");
}

// ---------------------------------------------------------------------------
// What the ODBC kinds open (no Access, Oracle or SQL Server driver here: the
// rendered file and strings are what is checked, then the failure lines)

TEST(ConnexioBD, FitxerAccessPerCarpetaINom) {
    struct Cas {
        const char *cami, *base, *fitxer;
    };
    const Cas casos[] = {
        {"/srv/db", "dades", "/srv/db/dades.mdb"},
        {"/srv/db", "dades.accdb", "/srv/db/dades.accdb"},
        {"/srv/db/", "dades", "/srv/db/dades.mdb"},
        // A folder setting that names the file itself is cut back to its folder.
        {"/srv/db/dades.mdb", "dades", "/srv/db/dades.mdb"},
        {"/srv/db/DADES.MDB", "dades", "/srv/db/dades.mdb"},
        {"/srv/db/dades.accdb", "dades.accdb", "/srv/db/dades.accdb"},
        // ...but only when it ends with that name.
        {"/srv/dades.mdb.copia", "dades", "/srv/dades.mdb.copia/dades.mdb"},
        {"/srv/v1.0", "dades", "/srv/v1.0/dades.mdb"},
    };
    for (const Cas& k : casos) {
        const QStringList parametres = {QStringLiteral("CAMI=") + QLatin1String(k.cami),
                                        QStringLiteral("BASE=") + QLatin1String(k.base)};
        TConnexioBD c(BD_ACCESS, &parametres);
        EXPECT_EQ(s(c.fitxerAccess()), k.fitxer) << k.cami << " " << k.base;
    }
}

TEST(ConnexioBD, CadenesOdbcSenseCredencials) {
    const QString clau = QStringLiteral("x;PWD=y}z");
    const QStringList parametres = {QStringLiteral("CAMI=/srv/a;b"), QStringLiteral("BASE=gestio"),
                                    QStringLiteral("SERV=sqlhost"), QStringLiteral("CODI=usuari"),
                                    QStringLiteral("CLAU=") + clau, QStringLiteral("ALIAS=ORCL")};
    TConnexioBD c(BD_ACCESS, &parametres);
    EXPECT_EQ(s(c.cadenaAccess()), "DRIVER={MDBTools};DBQ={/srv/a;b/gestio.mdb}");
    EXPECT_EQ(s(c.cadenaOracle(c.ALIAS)), "DRIVER={Oracle};DBQ=ORCL");
    EXPECT_EQ(s(c.cadenaSqlServer()), "DRIVER={FreeTDS};SERVER=sqlhost;DATABASE=gestio;ClientCharset=UTF-8");
    // Kind 0 names its driver, server and port itself: no data source.
    EXPECT_EQ(s(c.cadenaMySqlODBC()), "DRIVER={MariaDB Unicode};SERVER=sqlhost;PORT=3306;DATABASE=gestio;CHARSET=utf8mb4");
    for (const QString& cadena : {c.cadenaAccess(), c.cadenaOracle(c.ALIAS), c.cadenaSqlServer(),
                                  c.cadenaMySqlODBC(), c.bd().databaseName()}) {
        EXPECT_FALSE(cadena.contains(clau)) << s(cadena);
        EXPECT_FALSE(cadena.contains(QLatin1String("persist"), Qt::CaseInsensitive)) << s(cadena);
    }

    // Driver names are settings; a value with syntax in it stays one value.
    TControladorsODBC controladors;
    controladors.oracle = QStringLiteral("Oracle 21 {ODBC}");
    controladors.mysql = QStringLiteral("MariaDB {3}");
    const QStringList altres = {QStringLiteral("BASE=x;DRIVER=y"), QStringLiteral("CODI=u"),
                                QStringLiteral("SERV=h;PORT=1"), QStringLiteral("PORT=3307")};
    TConnexioBD o(BD_ORACLE, &altres, nullptr, controladors);
    EXPECT_EQ(s(o.cadenaOracle(o.ALIAS)), "DRIVER={Oracle 21 {ODBC}}};DBQ={x;DRIVER=y}");
    EXPECT_EQ(s(o.cadenaMySqlODBC()), "DRIVER={MariaDB {3}}};SERVER={h;PORT=1};PORT=3307;DATABASE={x;DRIVER=y};CHARSET=utf8mb4");

    // A folder holding ".dsn": the string goes to QODBC behind a ";", which
    // makes the file data source it puts first an empty one.
    const QStringList dsn = {QStringLiteral("CAMI=/srv/x.DSN"), QStringLiteral("BASE=gestio")};
    TConnexioBD a(BD_ACCESS, &dsn);
    EXPECT_EQ(s(a.bd().databaseName()), ";DRIVER={MDBTools};DBQ=/srv/x.DSN/gestio.mdb");
}

TEST(ConnexioBD, FalladesDeTipusOdbcSenseControlador) {
    TControladorsODBC absents;
    absents.access = absents.oracle = absents.sqlServer = QStringLiteral("Morv Absent Driver");
    const QString clau = QStringLiteral("Sec;ret}pw");
    const QStringList parametres = {QStringLiteral("BASE=dades"), QStringLiteral("CODI=u"),
                                    QStringLiteral("CLAU=") + clau};
    const std::tuple<int, const char*, int> casos[] = {
        {BD_ACCESS, "GetAccess", 3}, {BD_ORACLE, "GetOra", 2}, {BD_SQLSERVER, "GetSqlSvr", 4}};
    for (const auto& [tipus, tag, codi] : casos) {
        SCOPED_TRACE(tipus);
        TLlistaErrors errors;
        TConnexioBD c(tipus, &parametres, &errors, absents);
        comprovarFallada(errors, QLatin1String(tag), codi, clau);
        // No native connection for Access and SQL Server; Oracle's adds no line.
        EXPECT_FALSE(c.CrearConnexioZeos());
        EXPECT_EQ(errors.count(), 2);
        EXPECT_EQ(c.teZeos(), tipus == BD_ORACLE);
    }
}

// ---------------------------------------------------------------------------
// SQLite

TEST(ConnexioBD, SqliteFitxerObertIUsat) {
    testdb::SqliteFile fitxer(QStringLiteral("dades"));
    const QStringList parametres = fitxer.parameters();
    TLlistaErrors errors;
    TConnexioBD c(BD_SQLITE, &parametres, &errors);
    ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
    EXPECT_EQ(s(c.fitxerSqlite()), s(fitxer.path()));  // no extension added
    comprovarUs(c.bd());
    EXPECT_TRUE(QFile::exists(fitxer.path()));
    // The native connection of SQLite is the kind's own.
    EXPECT_TRUE(c.CrearConnexioZeos());
    EXPECT_EQ(s(c.bdZeos().connectionName()), s(c.bd().connectionName()));
    // The connection belongs to the thread that made it.
    bool validaAlFil = true;
    std::unique_ptr<QThread> fil(QThread::create([&] { validaAlFil = c.bd().isValid(); }));
    fil->start();
    fil->wait();
    EXPECT_FALSE(validaAlFil);
}

TEST(ConnexioBD, SqliteCercaEnMajusculesSenseAccents) {
    testdb::SqliteFile fitxer;
    const QStringList parametres = fitxer.parameters();
    TConnexioBD c(BD_SQLITE, &parametres);
    ASSERT_TRUE(c.errors().isEmpty());
    EXPECT_EQ(s(TConnexioBD::SqlMajusculesCerca(BD_SQLITE)), "MAJUSCULES_SENSE_ACCENTS");
    EXPECT_EQ(s(TConnexioBD::SqlMajusculesCerca(BD_MYSQL)), "UPPER");
    EXPECT_EQ(s(TConnexioBD::SqlMajusculesCerca(BD_ACCESS)), "UCASE");
    QSqlQuery q(c.bd());
    ASSERT_TRUE(q.exec(QString::fromUtf8("SELECT MAJUSCULES_SENSE_ACCENTS('S\u00e1nchez \u00f1u\u00f1ez \u00c7a'), "
                                         "MAJUSCULES_SENSE_ACCENTS(NULL), "
                                         "MAJUSCULES_SENSE_ACCENTS('S\u00e0nchez') LIKE MAJUSCULES_SENSE_ACCENTS('%sanch%')")))
        << s(q.lastError().text());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(s(q.value(0).toString()), "SANCHEZ NUNEZ CA");
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toInt(), 1);
    // A second connection to the same file has it too.
    TConnexioBD altra(BD_SQLITE, &parametres);
    QSqlQuery q2(altra.bd());
    EXPECT_TRUE(q2.exec(QStringLiteral("SELECT MAJUSCULES_SENSE_ACCENTS('x')")) && q2.next() && q2.value(0).toString() == QStringLiteral("X"));
}

TEST(ConnexioBD, SqliteReconnectarAUnAltreFitxer) {
    testdb::SqliteFile fitxer;
    const QStringList parametres = fitxer.parameters();
    TConnexioBD c(BD_SQLITE, &parametres);
    ASSERT_TRUE(c.errors().isEmpty());
    EXPECT_TRUE(c.Reconnectar(QStringLiteral("segona.db3"), QStringLiteral("u"), QStringLiteral("k")));
    EXPECT_EQ(s(c.BASE), "segona.db3");
    EXPECT_EQ(s(c.CODI), "u");
    EXPECT_EQ(s(c.CLAU), "k");
    comprovarUs(c.bd());
    EXPECT_TRUE(QFile::exists(fitxer.folder() + QStringLiteral("/segona.db3")));
}

TEST(ConnexioBD, SqliteCarpetaInexistent) {
    const QStringList parametres = {QStringLiteral("CAMI=/nonexistent/morv"), QStringLiteral("BASE=x.db3"),
                                    QStringLiteral("CLAU=pw;1")};
    TLlistaErrors errors;
    TConnexioBD c(BD_SQLITE, &parametres, &errors);
    comprovarFallada(errors, QStringLiteral("GetSqllite"), 5, QStringLiteral("pw;1"));
    EXPECT_FALSE(c.connectada());
}

// ---------------------------------------------------------------------------
// MariaDB, native driver (kind 4) and through an ODBC data source (kind 0)

TEST(ConnexioBD, MariaDbTipus4) {
    MORV_REQUIRE_MARIADB();
    testdb::MariaDbDatabase base;
    const QStringList parametres = base.parameters();
    TLlistaErrors errors;
    TConnexioBD c(BD_MYSQL, &parametres, &errors);
    ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
    comprovarUs(c.bd());
    EXPECT_TRUE(c.CrearConnexioZeos());
    EXPECT_EQ(s(c.bdZeos().connectionName()), s(c.bd().connectionName()));
}

TEST(ConnexioBD, MariaDbTipus0PerCadenaDeControlador) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const QStringList parametres = base.parameters();
    // A data source of the user's named as the base, on a server that is not
    // there: kind 0 neither connects through it nor touches it.
    const QString propia = QStringLiteral("[%1]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%2\n")
                               .arg(base.name())
                               .arg(portTancat());
    odbc.write(propia);
    {
        TLlistaErrors errors;
        TConnexioBD c(BD_MYSQL_ODBC, &parametres, &errors);
        ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
        EXPECT_EQ(s(c.ALIAS), s(base.name()));
        EXPECT_EQ(s(odbc.read()), s(propia));
        // The driver, server, port and database in the string, with the
        // driver's time-outs, the user and the password; Qt is given no
        // user or password of its own to append.
        const QString cadena = c.bd().databaseName();
        for (const QString& part : {QStringLiteral("DRIVER={MariaDB Unicode};"),
                                    QStringLiteral(";SERVER=") + base.server().host + QLatin1Char(';'),
                                    QStringLiteral(";PORT=%1;").arg(base.server().port),
                                    QStringLiteral(";DATABASE=") + base.name() + QLatin1Char(';'),
                                    QStringLiteral(";CONN_TIMEOUT=15;READ_TIMEOUT=600;WRITE_TIMEOUT=600;"),
                                    QStringLiteral(";UID=") + base.server().user + QStringLiteral(";PWD=") +
                                        base.server().password})
            EXPECT_TRUE(cadena.contains(part)) << s(cadena) << " lacks " << s(part);
        EXPECT_FALSE(cadena.contains(QLatin1String("DSN="), Qt::CaseInsensitive)) << s(cadena);
        EXPECT_TRUE(c.bd().userName().isEmpty());
        EXPECT_TRUE(c.bd().password().isEmpty());
        EXPECT_FALSE(c.cadenaMySqlODBC().contains(base.server().password));
        comprovarUs(c.bd());
        EXPECT_EQ(s(c.bd().driverName()), "QODBC");

        // The native connection on demand: same database, through QMYSQL.
        EXPECT_FALSE(c.bdZeos().isValid());
        ASSERT_TRUE(c.CrearConnexioZeos());
        EXPECT_EQ(s(c.bdZeos().driverName()), "QMYSQL");
        EXPECT_EQ(s(valorDe(c.bdZeos(), {QStringLiteral("SELECT COUNT(*) FROM prova")})), "1");
    }
    EXPECT_EQ(s(odbc.read()), s(propia));
}

TEST(ConnexioBD, MariaDbClauAmbSintaxiNoAfegeixAtributs) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    // Were the password pasted into the string, ";DATABASE=mysql" would switch databases.
    testdb::MariaDbUser usuari(base, QStringLiteral("p;DATABASE=mysql;}{ w"));
    for (int tipus : {BD_MYSQL_ODBC, BD_MYSQL}) {
        SCOPED_TRACE(tipus);
        const QStringList parametres = amb(amb(base.parameters(), QStringLiteral("CODI"), usuari.name()),
                                           QStringLiteral("CLAU"), usuari.password());
        TLlistaErrors errors;
        TConnexioBD c(tipus, &parametres, &errors);
        ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
        EXPECT_EQ(s(valorDe(c.bd(), {QStringLiteral("SELECT DATABASE()")})), s(base.name()));
        EXPECT_TRUE(valorDe(c.bd(), {QStringLiteral("SELECT CURRENT_USER()")}).startsWith(usuari.name()));
        EXPECT_FALSE(c.bd().databaseName().contains(usuari.password()));
        EXPECT_FALSE(odbc.read().contains(usuari.password()));
    }
}

// Every password the server takes signs in on both MariaDB kinds: blanks at
// either end (which the MariaDB ODBC driver trims from every value of its
// connection string) and the string's own syntax. None is left in the
// environment after.
TEST(ConnexioBD, MariaDbClausQueElServidorPren) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const char* const claus[] = {" davant", "darrere ", " tots dos ", "\tpunt;i=coma", "{claus}", "tanca}obre{",
                                 "k=v;UID=root", "fitxer.DSN"};
    for (const char* text : claus) {
        const QString clau = QString::fromUtf8(text);
        testdb::MariaDbUser usuari(base, clau);
        for (int tipus : {BD_MYSQL_ODBC, BD_MYSQL}) {
            SCOPED_TRACE("[" + s(clau) + "] kind " + std::to_string(tipus));
            const QStringList parametres =
                amb(amb(base.parameters(), QStringLiteral("CODI"), usuari.name()), QStringLiteral("CLAU"), clau);
            TLlistaErrors errors;
            TConnexioBD c(tipus, &parametres, &errors);
            ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
            EXPECT_TRUE(valorDe(c.bd(), {QStringLiteral("SELECT CURRENT_USER()")}).startsWith(usuari.name() + u'@'));
            EXPECT_EQ(s(valorDe(c.bd(), {QStringLiteral("SELECT DATABASE()")})), s(base.name()));
            // Signed in again as the same user (the second sign-in's path).
            EXPECT_TRUE(c.Reconnectar(base.name(), usuari.name(), clau));
            EXPECT_FALSE(qEnvironmentVariableIsSet("MYSQL_PWD"));
        }
    }
}

// A server or database name that no server holds is refused before any
// driver sees it, on both MariaDB kinds: a server name holding
// ";socket=<socket>" would otherwise sign in through that local socket.
TEST(ConnexioBD, MariaDbNomsQueCapServidorTe) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const testdb::MariaDbServer& servidor = base.server();
    ASSERT_FALSE(servidor.socket.isEmpty());
    const QString socket = QStringLiteral(";socket=") + servidor.socket;
    const QString port = QString::number(servidor.port);
    struct Cas {
        const char* camp;
        QString valor;
        TNomNoValid nom;
    };
    const Cas casos[] = {
        {"SERV", QStringLiteral("nohost.invalid") + socket, TNomNoValid::Servidor},
        {"SERV", QStringLiteral("socket=") + servidor.socket, TNomNoValid::Servidor},
        {"SERV", QStringLiteral("nohost.invalid;host=") + servidor.host + QStringLiteral(";port=") + port,
         TNomNoValid::Servidor},
        {"SERV", QLatin1Char('{') + servidor.host + QLatin1Char('}'), TNomNoValid::Servidor},
        {"SERV", servidor.host + QStringLiteral("}"), TNomNoValid::Servidor},
        {"SERV", QStringLiteral("replication://") + servidor.host, TNomNoValid::Servidor},
        {"BASE", base.name() + socket, TNomNoValid::Base},
        {"BASE", base.name() + QStringLiteral("=x"), TNomNoValid::Base},
        {"BASE", QLatin1Char('{') + base.name() + QLatin1Char('}'), TNomNoValid::Base},
        {"BASE", base.name() + QStringLiteral("}"), TNomNoValid::Base},
        // A port that is not one: never read as 3306 (nor as its digits).
        {"PORT", QStringLiteral("abc"), TNomNoValid::Port},
        {"PORT", QStringLiteral("99999"), TNomNoValid::Port},
        {"PORT", port + QStringLiteral("x"), TNomNoValid::Port},
        {"PORT", QStringLiteral("0"), TNomNoValid::Port},
        {"PORT", QStringLiteral("-") + port, TNomNoValid::Port},
        {"PORT", QStringLiteral("+") + port, TNomNoValid::Port},
        {"PORT", QStringLiteral(" ") + port, TNomNoValid::Port},
    };
    for (const Cas& k : casos) {
        for (int tipus : {BD_MYSQL, BD_MYSQL_ODBC}) {
            SCOPED_TRACE(std::string(k.camp) + " [" + s(k.valor) + "] kind " + std::to_string(tipus));
            const QStringList parametres = amb(base.parameters(), QLatin1String(k.camp), k.valor);
            TLlistaErrors errors;
            TConnexioBD c(tipus, &parametres, &errors);
            EXPECT_EQ(errors.texts(), QStringList{k.nom == TNomNoValid::Servidor ? QStringLiteral("NomServidor")
                                                  : k.nom == TNomNoValid::Base   ? QStringLiteral("NomBase")
                                                                                 : QStringLiteral("Port")});
            EXPECT_EQ(errors.linies.value(0).codi, 7);
            EXPECT_EQ(c.nomNoValid(), k.nom);
            EXPECT_EQ(TConnexioBD::NomNoValid(tipus, c.SERV, c.BASE, c.PORT), k.nom);
            EXPECT_FALSE(c.connectada());
            EXPECT_TRUE(c.motiuFallada().isEmpty());
            EXPECT_FALSE(c.CrearConnexioZeos());
        }
    }
    // Signing in again to such a database is refused too.
    const QStringList bons = base.parameters();
    TLlistaErrors errors;
    TConnexioBD c(BD_MYSQL, &bons, &errors);
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_FALSE(c.Reconnectar(base.name() + socket, servidor.user, servidor.password));
    EXPECT_EQ(errors.texts(), QStringList{QStringLiteral("NomBase")});
}

// A port named is the port used, "localhost" included, on both MariaDB
// kinds (and kind 0's native connection): MariaDB's client library reads
// that very name as its local socket and would leave the port aside.
TEST(ConnexioBD, MariaDbLocalhostVaAlPortNomenat) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const QString port = QString::number(base.server().port);
    const QStringList parametres = amb(base.parameters(), QStringLiteral("SERV"), QStringLiteral("localhost"));
    for (int tipus : {BD_MYSQL, BD_MYSQL_ODBC}) {
        SCOPED_TRACE("kind " + std::to_string(tipus));
        TLlistaErrors errors;
        TConnexioBD c(tipus, &parametres, &errors);
        ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
        EXPECT_EQ(s(c.SERV), "localhost");
        EXPECT_EQ(s(valorDe(c.bd(), {QStringLiteral("SELECT @@port")})), s(port));
        EXPECT_EQ(s(valorDe(c.bd(), {QStringLiteral("SELECT DATABASE()")})), s(base.name()));
        ASSERT_TRUE(c.CrearConnexioZeos());
        EXPECT_EQ(s(valorDe(c.bdZeos(), {QStringLiteral("SELECT @@port")})), s(port));
    }
}

// Only the password given signs in: with none, an empty one reaches the
// server on both kinds (kind 0's native connection and a sign-in again
// included), never the MYSQL_PWD the program was started with, which
// MariaDB's client library reads when it is handed none. A password given
// still signs in, one with blanks at an end too (it travels to the ODBC
// driver through that variable), and the variable is left as it was.
TEST(ConnexioBD, MariaDbSenseClauNoEsLaDeLEntorn) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const QString clauEntorn = QStringLiteral("Clau-de-l-entorn");
    testdb::MariaDbUser usuari(base, clauEntorn);
    testdb::MariaDbUser blancs(base, QStringLiteral(" blancs "));
    const bool hiEra = qEnvironmentVariableIsSet("MYSQL_PWD");
    const QByteArray abans = qgetenv("MYSQL_PWD");
    qputenv("MYSQL_PWD", clauEntorn.toUtf8());
    QStringList senseClau = amb(base.parameters(), QStringLiteral("CODI"), usuari.name());
    senseClau.removeIf([](const QString& l) { return l.startsWith(QLatin1String("CLAU=")); });
    const QStringList clauBuida = amb(senseClau, QStringLiteral("CLAU"), QString());
    for (const QStringList& parametres : {senseClau, clauBuida}) {
        for (int tipus : {BD_MYSQL, BD_MYSQL_ODBC}) {
            SCOPED_TRACE(s(parametres.join(u' ').remove(base.server().password)) + " kind " + std::to_string(tipus));
            TLlistaErrors errors;
            TConnexioBD c(tipus, &parametres, &errors);
            EXPECT_FALSE(c.connectada());
            EXPECT_TRUE(c.motiuFallada().contains(QLatin1String("Access denied"))) << s(c.motiuFallada());
            EXPECT_TRUE(c.motiuFallada().contains(QLatin1String("using password: NO"))) << s(c.motiuFallada());
            EXPECT_FALSE(c.Reconnectar(base.name(), usuari.name(), QString()));
            EXPECT_EQ(qgetenv("MYSQL_PWD"), clauEntorn.toUtf8());
            // The password given signs in.
            ASSERT_TRUE(c.Reconnectar(base.name(), usuari.name(), clauEntorn));
            EXPECT_TRUE(c.CrearConnexioZeos());
            ASSERT_TRUE(c.Reconnectar(base.name(), blancs.name(), blancs.password()));
            EXPECT_TRUE(valorDe(c.bd(), {QStringLiteral("SELECT CURRENT_USER()")}).startsWith(blancs.name() + u'@'));
            EXPECT_EQ(qgetenv("MYSQL_PWD"), clauEntorn.toUtf8());
        }
    }
    if (hiEra)
        qputenv("MYSQL_PWD", abans);
    else
        qunsetenv("MYSQL_PWD");
}

// The names each kind refuses: the separators in any server's names, "/" in
// a server's; a server's own forms pass (IPv6, SQL Server's instance), and
// files are no server's. A port that is not one is refused where a port is
// connected to (MySQL/MariaDB); none means 3306.
TEST(ConnexioBD, NomsQueCapServidorTePerTipus) {
    const struct {
        int tipus;
        const char *servidor, *base;
        TNomNoValid nom;
        const char* port = "";
    } casos[] = {
        {BD_MYSQL, "db-1.example", "morv_5", TNomNoValid::Cap},
        {BD_MYSQL, "[::1]", "morv", TNomNoValid::Cap},
        {BD_MYSQL_ODBC, "fe80::1%eth0", "a b.c", TNomNoValid::Cap},
        {BD_SQLSERVER, "sql\\GESTIO,1433", "gestio", TNomNoValid::Cap},
        {BD_MYSQL, "h/x", "morv", TNomNoValid::Servidor},
        {BD_MYSQL_ODBC, "h=1", "morv", TNomNoValid::Servidor},
        {BD_SQLSERVER, "h;x", "gestio", TNomNoValid::Servidor},
        {BD_SQLSERVER, "sqlhost", "g{x", TNomNoValid::Base},
        {BD_MYSQL, "localhost", "a;b", TNomNoValid::Base},
        // Oracle names its data source only.
        {BD_ORACLE, "h;x", "ORCL", TNomNoValid::Cap},
        {BD_ORACLE, "", "ORCL;x=y", TNomNoValid::Base},
        {BD_SQLITE, "h;x", "a;b=c.db3", TNomNoValid::Cap},
        {BD_ACCESS, "h;x", "{a}", TNomNoValid::Cap},
        {BD_MYSQL, "db", "morv", TNomNoValid::Cap, "3307"},
        {BD_MYSQL_ODBC, "db", "morv", TNomNoValid::Cap, "65535"},
        {BD_MYSQL, "db", "morv", TNomNoValid::Cap, "1"},
        {BD_MYSQL, "db", "morv", TNomNoValid::Port, "65536"},
        {BD_MYSQL_ODBC, "db", "morv", TNomNoValid::Port, "abc"},
        {BD_MYSQL, "db", "morv", TNomNoValid::Port, "33322x"},
        {BD_MYSQL_ODBC, "db", "morv", TNomNoValid::Port, "0"},
        {BD_MYSQL, "db", "morv", TNomNoValid::Port, "3307 "},
        {BD_MYSQL, "db", "morv", TNomNoValid::Port, "0x10"},
        {BD_MYSQL, "db", "morv", TNomNoValid::Port, "３３０７"},  // digits of another script
        // The names first; kinds that connect to no port of theirs.
        {BD_MYSQL, "h;x", "morv", TNomNoValid::Servidor, "abc"},
        {BD_SQLSERVER, "sqlhost", "gestio", TNomNoValid::Cap, "abc"},
        {BD_SQLITE, "", "a.db3", TNomNoValid::Cap, "abc"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(TConnexioBD::NomNoValid(k.tipus, QString::fromUtf8(k.servidor), QString::fromUtf8(k.base),
                                          QString::fromUtf8(k.port)),
                  k.nom)
            << k.tipus << " " << k.servidor << " " << k.base << " " << k.port;
}

TEST(ConnexioBD, MariaDbFallades) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const QString clauDolenta = QStringLiteral("Dol;enta}pw");
    testdb::MariaDbUser usuari(base, QStringLiteral("b0n;a}"));
    // A password a database name can hold (no server holds a name with ";").
    testdb::MariaDbUser eco(base, QStringLiteral("Eco-b0na.clau"));
    const QStringList bons =
        amb(amb(amb(base.parameters(), QStringLiteral("CODI"), usuari.name()), QStringLiteral("CLAU"),
                usuari.password()),
            QStringLiteral("ALIAS"), base.name());
    struct Cas {
        const char* que;
        QStringList parametres;
        QString clau;
    };
    const Cas casos[] = {
        {"wrong password", amb(bons, QStringLiteral("CLAU"), clauDolenta), clauDolenta},
        {"no server", amb(bons, QStringLiteral("PORT"), QString::number(portTancat())), usuari.password()},
        // The server names the missing database, which holds the password.
        {"echoed password",
         amb(amb(amb(bons, QStringLiteral("CODI"), eco.name()), QStringLiteral("CLAU"), eco.password()),
             QStringLiteral("BASE"), QStringLiteral("falta_") + eco.password()),
         eco.password()},
    };
    for (const Cas& k : casos) {
        for (const auto& [tipus, tag] : {std::pair{BD_MYSQL, "GetZeos"}, std::pair{BD_MYSQL_ODBC, "GetMySql"}}) {
            SCOPED_TRACE(std::string(k.que) + " kind " + std::to_string(tipus));
            TLlistaErrors errors;
            TConnexioBD c(tipus, &k.parametres, &errors);
            comprovarFallada(errors, QLatin1String(tag), 5, k.clau);
            EXPECT_FALSE(c.connectada());
            // The server's or driver's own words, without Qt's or the password.
            EXPECT_FALSE(c.motiuFallada().isEmpty());
            for (const char* fora : {"QMYSQL", "QODBC", "Unable to connect", "[ma-"})
                EXPECT_FALSE(c.motiuFallada().contains(QLatin1String(fora))) << s(c.motiuFallada());
            EXPECT_FALSE(c.motiuFallada().contains(k.clau)) << s(c.motiuFallada());
        }
    }
}

TEST(ConnexioBD, MariaDbReconnectar) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base, altra;
    const QStringList parametres = base.parameters();
    const QString usuariBo = base.server().user, clauBona = base.server().password;

    // Kind 4: a failed sign-in replaces the fields and appends its lines.
    TLlistaErrors errors4;
    TConnexioBD c4(BD_MYSQL, &parametres, &errors4);
    ASSERT_TRUE(errors4.isEmpty());
    EXPECT_FALSE(c4.Reconnectar(base.name(), usuariBo, QStringLiteral("dolenta")));
    EXPECT_EQ(s(c4.CLAU), "dolenta");
    EXPECT_EQ(s(errors4.linies.value(1).text), "GetZeos");
    EXPECT_TRUE(c4.Reconnectar(altra.name(), usuariBo, clauBona));
    EXPECT_EQ(s(valorDe(c4.bd(), {QStringLiteral("SELECT DATABASE()")})), s(altra.name()));

    // Kind 0 connects again with the same string, whatever the base: the
    // user's data source file is never touched.
    TLlistaErrors errors0;
    TConnexioBD c0(BD_MYSQL_ODBC, &parametres, &errors0);
    ASSERT_TRUE(errors0.isEmpty()) << s(errors0.texts().join(QLatin1Char('|')));
    const QString marcat = QStringLiteral("[marca]\nDriver=cap\n");
    odbc.write(marcat);
    EXPECT_TRUE(c0.Reconnectar(base.name(), usuariBo, clauBona));
    EXPECT_TRUE(c0.Reconnectar(altra.name(), usuariBo, clauBona));
    EXPECT_EQ(s(c0.ALIAS), s(altra.name()));
    EXPECT_EQ(s(valorDe(c0.bd(), {QStringLiteral("SELECT DATABASE()")})), s(altra.name()));

    // A base that the server does not hold, named as no data source could
    // be: a failed sign-in, as on kind 4.
    EXPECT_FALSE(c0.Reconnectar(QStringLiteral("a/b"), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(s(c0.ALIAS), "a/b");
    EXPECT_EQ(s(c0.BASE), "a/b");
    EXPECT_EQ(s(c0.CODI), "x");
    EXPECT_EQ(s(errors0.linies.value(1).text), "GetMySql");
    EXPECT_EQ(errors0.linies.value(1).codi, 5);
    EXPECT_EQ(s(odbc.read()), s(marcat));
}

// ---------------------------------------------------------------------------
// The user's data source file

// Kind 0 writes nothing into it and reads nothing from it, whatever the
// base is called: a data source of the user's named as the base, names the
// driver manager keeps for itself, or names that hold its syntax.
TEST(ConnexioBD, Tipus0NoEscriuLaFontDeDades) {
    testdb::OdbcUserFile odbc;
    const QString inicial = QStringLiteral("[nomina]\nDriver=MariaDB Unicode\nServer=srv\nPort=3307\n\n"
                                           "[ODBC]\nTrace=No\n");
    odbc.write(inicial);
    const QString port = QString::number(portTancat());
    for (const char* nom : {"nomina", "", "ODBC", "Default", "ODBC Data Sources", "a/b", "[a]", "a=b", "a;b",
                            "a\nb"}) {
        SCOPED_TRACE(nom);
        const QStringList parametres = {QStringLiteral("BASE=") + QString::fromUtf8(nom),
                                        QStringLiteral("SERV=127.0.0.1"), QStringLiteral("PORT=") + port};
        TLlistaErrors errors;
        { TConnexioBD c(BD_MYSQL_ODBC, &parametres, &errors); }
        // The server is not there: the driver's message and its tag only; a
        // name that holds the string's syntax is refused before.
        if (QString::fromUtf8(nom).contains(QRegularExpression(QStringLiteral("[;={}]")))) {
            EXPECT_EQ(errors.texts(), QStringList{QStringLiteral("NomBase")});
            continue;
        }
        EXPECT_EQ(s(errors.linies.value(1).text), "GetMySql");
        EXPECT_EQ(errors.count(), 2) << s(errors.texts().join(QLatin1Char('|')));
    }
    EXPECT_EQ(s(odbc.read()), s(inicial));
}

// A database name holding ".dsn" reaches the driver as a connection string,
// not as a file data source.
TEST(ConnexioBD, MariaDbNomAmbDsnEsCadenaDeConnexio) {
    MORV_REQUIRE_MARIADB();
    testdb::OdbcUserFile odbc;
    testdb::MariaDbDatabase base;
    const QString nom = base.name() + QStringLiteral(".dsn");
    ASSERT_EQ(s(base.exec(QStringLiteral("CREATE DATABASE `%1`").arg(nom))), "");
    ASSERT_EQ(s(base.exec(QStringLiteral("CREATE TABLE `%1`.t (a INTEGER)").arg(nom))), "");
    const QStringList parametres = amb(base.parameters(), QStringLiteral("BASE"), nom);
    TLlistaErrors errors;
    {
        TConnexioBD c(BD_MYSQL_ODBC, &parametres, &errors);
        ASSERT_TRUE(errors.isEmpty()) << s(errors.texts().join(QLatin1Char('|')));
        EXPECT_EQ(s(valorDe(c.bd(), {QStringLiteral("SELECT DATABASE()")})), s(nom));
    }
    base.exec(QStringLiteral("DROP DATABASE `%1`").arg(nom));
}
