#include "common/ConnexioBD.h"

#include "common/AccioSencera.h"
#include "common/Cadenes.h"

#include <QAtomicInt>
#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <atomic>
#include <utility>

#include <sqlext.h>
#include <sqlite3.h>

#include "common/RegistreErrors.h"

namespace {

std::atomic<TConnexioBD::AvisPerdua> avisPerdua{nullptr};

// A failed try to open a lost connection again holds for the rest of the
// action in progress: the statements that follow fail at once instead of
// trying again (a server out of reach would otherwise hold each of them for
// its connect time-out). The next action tries again: on the program's main
// thread once its event loop has run, and on any thread after this long.
constexpr qint64 msEntreIntents = 5000;

// The SQLSTATE of the first diagnostic record of an ODBC handle held in a
// handle value of Qt's ODBC driver ("" when there is none).
QString estatOdbc(SQLSMALLINT tipusHandle, const QVariant& handle) {
    SQLHANDLE h = HandleOdbc(handle);
    if (!h) return QString();
    SQLCHAR estat[SQL_SQLSTATE_SIZE + 1] = {};
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLINTEGER natiu = 0;
    SQLSMALLINT mida = 0;
    const SQLRETURN r = SQLGetDiagRec(tipusHandle, h, 1, estat, &natiu, text, sizeof text, &mida);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(estat));
}

}  // namespace

sqlite3* HandleSqlite(const QSqlDatabase& bd) {
    if (!bd.driver()) return nullptr;
    const QVariant h = bd.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

void* HandleOdbc(const QVariant& handle) {
    // Qt 6 names the type "void*" (SQLHANDLE is one); "SQLHANDLE" is the
    // name it was registered under before.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

namespace {

QString nouNomConnexio() {
    static QAtomicInt comptador;
    return QStringLiteral("TConnexioBD_%1").arg(comptador.fetchAndAddRelaxed(1));
}

// The value of NAME in name=value lines: names compared without case, first
// line wins, "" when absent.
QString valor(const QStringList& linies, const QString& nom) {
    for (const QString& linia : linies) {
        const int igual = linia.indexOf(QLatin1Char('='));
        if (igual >= 0 && QStringView(linia).left(igual).compare(nom, Qt::CaseInsensitive) == 0)
            return linia.mid(igual + 1);
    }
    return QString();
}

// An ODBC connection-string value: wrapped in braces (a "}" inside doubled)
// when it holds a character the attribute parser would take as syntax.
QString valorOdbc(const QString& v) {
    static const QString especials = QStringLiteral(";{}=");
    bool cal = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    for (QChar ch : v) cal = cal || especials.contains(ch);
    if (!cal) return v;
    QString escapat = v;
    escapat.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escapat + QLatin1Char('}');
}

QString atribut(const char* nom, const QString& v) {
    return QLatin1String(nom) + QLatin1Char('=') + valorOdbc(v);
}

QString atributDriver(const QString& driver) {
    QString escapat = driver;
    escapat.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QStringLiteral("DRIVER={") + escapat + QLatin1Char('}');
}

// QODBC passes a database name that contains "DRIVER=" as the whole
// connection string (every string here names its driver). It would append
// a user and password given through its own setters as ";UID=" and ";PWD="
// with their text as it stands, never quoted: so none is given that way,
// and the string carries them itself, quoted by the driver's grammar.
// QODBC also takes any name holding ".dsn" (any case, the user and password
// included) for a file data source and puts "FILEDSN=" before it: such a
// string goes with a leading ";", so that the driver manager reads an empty
// file data source and then the connection string itself.
QString perQodbc(const QString& cadena) {
    if (cadena.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)) return QLatin1Char(';') + cadena;
    return cadena;
}

bool teExtensio(const QString& nom) {
    const int punt = nom.lastIndexOf(QLatin1Char('.'));
    return punt >= 0 && punt > nom.lastIndexOf(QLatin1Char('/'));
}

QString unirCami(const QString& carpeta, const QString& nom) {
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/'))) return carpeta + nom;
    return carpeta + QLatin1Char('/') + nom;
}

// The port MySQL/MariaDB connect to: the one named, 3306 when none is (a
// port that is not one never reaches here: NomNoValid refuses it).
int portMySql(const QString& port) {
    return TConnexioBD::PortValid(port) ? port.toInt() : 3306;
}

// The host name handed to MariaDB's client library behind the native
// driver. That library reads the exact name "localhost" as its local socket
// and leaves the port aside; Qt's driver offers no option for the protocol.
// Any other spelling of it resolves to the same addresses (host names are
// compared without case) and goes by TCP to the port named, as the ODBC
// driver does with the same name.
QString servidorTcp(const QString& servidor) {
    return servidor == QLatin1String("localhost") ? QStringLiteral("LOCALHOST") : servidor;
}

// Whether a name holds any of these characters.
bool teAlgun(const QString& nom, QStringView caracters) {
    return std::any_of(nom.cbegin(), nom.cend(), [&](QChar c) { return caracters.contains(c); });
}

// The MariaDB ODBC driver trims every value of its connection string, braced
// or not: a password with blanks at either end cannot travel there. Left out
// of the string, it reaches the driver's client library (MariaDB
// Connector/C) through MYSQL_PWD, which that library reads when it is given
// no password. The variable holds it only while the driver connects, one
// connect at a time, and is then put back as it was.
QMutex mutexClauEntorn;

bool obrirAmbClauEntorn(QSqlDatabase& db, const QString& clau) {
    static const char variable[] = "MYSQL_PWD";
    const QMutexLocker bloqueig(&mutexClauEntorn);
    const bool hiEra = qEnvironmentVariableIsSet(variable);
    const QByteArray abans = qgetenv(variable);
    qputenv(variable, clau.toUtf8());
    const bool ok = db.open();
    if (hiEra)
        qputenv(variable, abans);
    else
        qunsetenv(variable);
    return ok;
}

}  // namespace

QString TConnexioBD::MotiuDelServidor(const QSqlError& error) {
    QString text = error.databaseText().simplified();
    static const QRegularExpression etiquetes(QStringLiteral("^(\\[[^\\]]*\\]\\s*)+"));
    text.remove(etiquetes);
    return text;
}

TFalladaTaula TConnexioBD::FalladaTaula(int tipus, const QSqlError& error) {
    if (error.type() == QSqlError::NoError) return TFalladaTaula::Altra;
    if (tipus == BD_SQLITE)
        return error.databaseText().contains(QLatin1String("no such table"), Qt::CaseInsensitive)
                   ? TFalladaTaula::TaulaAbsent
                   : TFalladaTaula::Altra;
    QStringList absent, sensDret;
    switch (tipus) {
    case BD_MYSQL:
    case BD_MYSQL_ODBC:
        absent = {QStringLiteral("1146")};
        sensDret = {QStringLiteral("1142"), QStringLiteral("1143")};
        break;
    case BD_SQLSERVER:
        absent = {QStringLiteral("208")};
        sensDret = {QStringLiteral("229")};
        break;
    case BD_ORACLE:
        absent = {QStringLiteral("942")};
        sensDret = {QStringLiteral("1031")};
        break;
    default: return TFalladaTaula::Altra;
    }
    const QStringList codis = CodisNatius(error.nativeErrorCode());
    for (const QString& c : codis) {
        if (absent.contains(c)) return TFalladaTaula::TaulaAbsent;
        if (sensDret.contains(c)) return TFalladaTaula::SenseDret;
    }
    return TFalladaTaula::Altra;
}

QString NomTipusBD(int tipus) {
    switch (tipus) {
    case BD_MYSQL_ODBC: return QStringLiteral("MySQL");
    case BD_ACCESS: return QStringLiteral("Access");
    case BD_ORACLE: return QStringLiteral("Oracle");
    case BD_SQLSERVER: return QStringLiteral("SQL Server");
    case BD_MYSQL: return QStringLiteral("MySQL (zeos)");
    case BD_SQLITE: return QStringLiteral("SQLite");
    default: return QStringLiteral("?");
    }
}

QStringList LlocBDPersona(int tipus, const QString& servidor, const QString& port, const QString& base,
                          const QString& fitxer, const TEtiquetesLloc& etiquetes) {
    const auto linia = [](const QString& etiqueta, const QString& valor) { return etiqueta + QStringLiteral(": ") + valor; };
    if (tipus == BD_ACCESS || tipus == BD_SQLITE) return {linia(etiquetes.fitxer, fitxer)};
    QStringList linies;
    if (tipus != BD_ORACLE && !servidor.isEmpty()) {
        QString lloc = servidor;
        if ((tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC) && !port.isEmpty()) {
            if (lloc.contains(QLatin1Char(':')) && !lloc.startsWith(QLatin1Char('['))) lloc = u'[' + lloc + u']';
            lloc += u':' + port;
        }
        linies << linia(etiquetes.servidor, lloc);
    }
    return linies << linia(etiquetes.base, base);
}

QStringList TLlistaErrors::texts() const {
    QStringList r;
    r.reserve(linies.size());
    for (const Linia& l : linies) r.append(l.text);
    return r;
}

// ---------------------------------------------------------------------------
// Construction and connection

TConnexioBD::TConnexioBD(int tipus, const QStringList* parametres, TLlistaErrors* errors,
                         const Controladors& controladors, const TempsEspera& tempsEspera)
    : tipus_(tipus),
      controladors_(controladors),
      tempsEspera_(tempsEspera),
      errors_(errors ? errors : &propia_),
      esperes_(std::make_shared<Esperes>()) {
    esperes_->connexio = this;
    errors_->clear();
    if (parametres) {
        CODI = valor(*parametres, QStringLiteral("CODI"));
        CLAU = valor(*parametres, QStringLiteral("CLAU"));
        BASE = valor(*parametres, QStringLiteral("BASE"));
        SERV = valor(*parametres, QStringLiteral("SERV"));
        CAMI = valor(*parametres, QStringLiteral("CAMI"));
        ALIAS = valor(*parametres, QStringLiteral("ALIAS"));
        PORT = valor(*parametres, QStringLiteral("PORT"));
    }
    if (SERV.isEmpty()) SERV = QStringLiteral("localhost");
    if (ALIAS.isEmpty()) ALIAS = BASE;
    if (CAMI.isEmpty()) CAMI = QDir::currentPath();

    const auto afegir = [this](const char* driver) {
        nom_ = nouNomConnexio();
        QSqlDatabase::addDatabase(QLatin1String(driver), nom_);
    };
    switch (tipus_) {
    case BD_MYSQL_ODBC:
    case BD_ACCESS:
    case BD_ORACLE:
    case BD_SQLSERVER:
        afegir("QODBC");
        break;
    case BD_MYSQL:
        afegir("QMYSQL");
        nomZeos_ = nom_;
        break;
    case BD_SQLITE:
        afegir("QSQLITE");
        nomZeos_ = nom_;
        break;
    default:
        break;
    }
    Connectar();
}

TConnexioBD::~TConnexioBD() {
    esperes_->connexio = nullptr;
    for (const QString& nom : {nomZeos_, nom_}) {
        if (nom.isEmpty() || !QSqlDatabase::contains(nom)) continue;
        QSqlDatabase::database(nom, false).close();
        QSqlDatabase::removeDatabase(nom);
    }
}

QSqlDatabase TConnexioBD::bd() const {
    return nom_.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(nom_, false);
}

QSqlDatabase TConnexioBD::bdZeos() const {
    return nomZeos_.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(nomZeos_, false);
}

bool TConnexioBD::connectada() const { return bd().isOpen(); }

bool TConnexioBD::PortValid(const QString& port) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(port).hasMatch()) return false;
    const int n = port.toInt();
    return n >= 1 && n <= 65535;
}

TNomNoValid TConnexioBD::NomNoValid(int tipus, const QString& servidor, const QString& base, const QString& port) {
    // The separators of an ODBC connection string (values braced, "}"
    // doubled) and of the connection string that MariaDB's client library
    // reads in a host name.
    static const QString separadors = QStringLiteral(";={}");
    switch (tipus) {
    case BD_MYSQL_ODBC:
    case BD_MYSQL:
    case BD_SQLSERVER:
        // "/" too: that library reads "name://..." as a connection plugin.
        if (teAlgun(servidor, separadors) || servidor.contains(QLatin1Char('/'))) return TNomNoValid::Servidor;
        [[fallthrough]];
    case BD_ORACLE:
        if (teAlgun(base, separadors)) return TNomNoValid::Base;
        // The kinds that connect to a port: one named is the one used.
        if ((tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC) && !port.isEmpty() && !PortValid(port))
            return TNomNoValid::Port;
        return TNomNoValid::Cap;
    default:
        return TNomNoValid::Cap;
    }
}

TNomNoValid TConnexioBD::nomNoValid() const {
    // Oracle's data source is ALIAS, else BASE; the others name no ALIAS.
    const TNomNoValid nom = NomNoValid(tipus_, SERV, BASE, PORT);
    if (nom == TNomNoValid::Cap && tipus_ == BD_ORACLE) return NomNoValid(tipus_, SERV, ALIAS, PORT);
    return nom;
}

bool TConnexioBD::Connectar() {
    motiuFallada_.clear();
    // A new session: its lock wait is the server's own.
    esperaBloqueig_ = desfaSentencia_ = moment_ = -1;
    // A name no server holds is never handed to a driver: its separators
    // would be read as more options (";socket=..." a local server's socket);
    // nor is a port that is not one (it would be read as the default).
    if (const TNomNoValid nom = nomNoValid(); nom != TNomNoValid::Cap) {
        errors_->afegir(nom == TNomNoValid::Servidor ? QStringLiteral("NomServidor")
                        : nom == TNomNoValid::Base   ? QStringLiteral("NomBase")
                                                     : QStringLiteral("Port"),
                        7);
        return false;
    }
    switch (tipus_) {
    case BD_MYSQL_ODBC: return ConnectarMySqlODBC();
    case BD_ACCESS: return ConnectarAccess();
    case BD_ORACLE: return ConnectarOracle();
    case BD_SQLSERVER: return ConnectarSqlServer();
    case BD_MYSQL: return ConnectarZeosMySql(nom_);
    case BD_SQLITE: return ConnectarSqlite(nom_);
    default:
        errors_->afegir(QStringLiteral("Connect tip"), 6);
        return false;
    }
}

void TConnexioBD::prepararODBC(const QString& nomConnexio, const QString& cadena,
                               const QString& usuari) const {
    QSqlDatabase db = QSqlDatabase::database(nomConnexio, false);
    db.close();
    const TempsEspera& t = tempsEspera_;
    // Login and query timeouts of the driver manager; the MariaDB driver
    // takes its socket timeouts from its own keywords.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                             .arg(std::max(0, t.connexio))
                             .arg(std::max(0, t.lectura)));
    QString text = cadena;
    if (tipus_ == BD_MYSQL_ODBC)
        text += QStringLiteral(";CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%3")
                    .arg(std::max(0, t.connexio))
                    .arg(std::max(0, t.lectura))
                    .arg(std::max(0, t.escriptura));
    // The user and password, each quoted as one value. This string is the
    // driver's alone: it holds the password, so it is never logged or shown.
    if (!usuari.isEmpty()) text += QLatin1Char(';') + atribut("UID", usuari);
    if (!CLAU.isEmpty() && !clauPerEntorn(db)) text += QLatin1Char(';') + atribut("PWD", CLAU);
    // No password is an empty one: without PWD the MariaDB driver hands its
    // client library none, and that library then reads MYSQL_PWD from the
    // environment the program was started with.
    if (CLAU.isEmpty() && tipus_ == BD_MYSQL_ODBC) text += QStringLiteral(";PWD=");
    db.setDatabaseName(perQodbc(text));
    db.setUserName(QString());
    db.setPassword(QString());
}

bool TConnexioBD::clauPerEntorn(const QSqlDatabase& db) const {
    return tipus_ == BD_MYSQL_ODBC && db.driverName() == QLatin1String("QODBC") && !CLAU.isEmpty() &&
           (CLAU.front().isSpace() || CLAU.back().isSpace());
}

bool TConnexioBD::obrir(const QString& nomConnexio, const QString& tag, int codi) {
    QSqlDatabase db = QSqlDatabase::database(nomConnexio, false);
    if (clauPerEntorn(db) ? obrirAmbClauEntorn(db, CLAU) : db.open()) return true;
    motiuFallada_ = SenseClau(MotiuDelServidor(db.lastError()));
    afegirError(db.lastError().text(), tag, codi);
    return false;
}

QString TConnexioBD::SenseClau(QString text) const {
    if (CLAU.isEmpty()) return text;
    QString escapat = CLAU;
    escapat.replace(QLatin1Char('}'), QStringLiteral("}}"));
    // The longest forms first, so that none leaves a piece of another.
    for (const QString& forma : {valorOdbc(CLAU), escapat, CLAU}) text.replace(forma, QStringLiteral("****"));
    return text;
}

// The driver's message as one line, with the password masked in every form
// it could have been echoed in, then the step tag line.
void TConnexioBD::afegirError(const QString& missatge, const QString& tag, int codi) {
    QString text = missatge;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    errors_->afegir(SenseClau(text).trimmed(), 0);
    errors_->afegir(tag, codi);
}

bool TConnexioBD::ConnectarMySqlODBC() {
    prepararODBC(nom_, cadenaMySqlODBC(), CODI);
    return obrir(nom_, QStringLiteral("GetMySql"), 5);
}

bool TConnexioBD::ConnectarAccess() {
    prepararODBC(nom_, cadenaAccess(), QString());
    return obrir(nom_, QStringLiteral("GetAccess"), 3);
}

bool TConnexioBD::ConnectarOracle() {
    prepararODBC(nom_, cadenaOracle(ALIAS.isEmpty() ? BASE : ALIAS), CODI);
    return obrir(nom_, QStringLiteral("GetOra"), 2);
}

bool TConnexioBD::ConnectarSqlServer() {
    prepararODBC(nom_, cadenaSqlServer(), CODI);
    return obrir(nom_, QStringLiteral("GetSqlSvr"), 4);
}

bool TConnexioBD::ConnectarZeosMySql(const QString& nomConnexio) {
    QSqlDatabase db = QSqlDatabase::database(nomConnexio, false);
    db.close();
    db.setHostName(servidorTcp(SERV));
    db.setPort(portMySql(PORT));
    // A server that accepts the connection and then never answers must not
    // hold the program for ever: connect, read and write timeouts.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=%3")
                             .arg(std::max(0, tempsEspera_.connexio))
                             .arg(std::max(0, tempsEspera_.lectura))
                             .arg(std::max(0, tempsEspera_.escriptura)));
    db.setUserName(CODI);
    // No password is an empty one, never a null text: Qt's driver hands a
    // null one on as none, and MariaDB's client library then reads
    // MYSQL_PWD from the environment the program was started with.
    db.setPassword(CLAU.isEmpty() ? QStringLiteral("") : CLAU);
    db.setDatabaseName(BASE);
    return obrir(nomConnexio, QStringLiteral("GetZeos"), 5);
}

namespace {

// MAJUSCULES_SENSE_ACCENTS(text): the text in capitals without accents (all
// of Unicode's case, the accented letters to their base letter); NULL stays
// NULL. Text searches compare both sides with it (SqlMajusculesCerca).
void majusculesSenseAccents(sqlite3_context* context, int n, sqlite3_value** valors) {
    const void* text = n == 1 && sqlite3_value_type(valors[0]) != SQLITE_NULL ? sqlite3_value_text16(valors[0]) : nullptr;
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QString r =
        TreureAccents(QString::fromUtf16(static_cast<const char16_t*>(text), sqlite3_value_bytes16(valors[0]) / 2)).toUpper();
    sqlite3_result_text16(context, r.utf16(), int(r.size() * 2), SQLITE_TRANSIENT);
}

// Registers the search functions on an open connection of Qt's SQLite
// driver.
bool registrarFuncionsSqlite(const QSqlDatabase& db) {
    sqlite3* handle = HandleSqlite(db);
    return handle && sqlite3_create_function_v2(handle, "MAJUSCULES_SENSE_ACCENTS", 1,
                                                SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &majusculesSenseAccents,
                                                nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool TConnexioBD::ConnectarSqlite(const QString& nomConnexio) {
    QSqlDatabase db = QSqlDatabase::database(nomConnexio, false);
    db.close();
    db.setDatabaseName(fitxerSqlite());
    if (!obrir(nomConnexio, QStringLiteral("GetSqllite"), 5)) return false;
    // Without it a text search's statement fails and is reported as such.
    registrarFuncionsSqlite(QSqlDatabase::database(nomConnexio, false));
    return true;
}

bool TConnexioBD::Reconnectar(const QString& base, const QString& usuari, const QString& clau) {
    if (tipus_ == BD_MYSQL_ODBC) ALIAS = base;
    CODI = usuari;
    CLAU = clau;
    BASE = base;
    return Connectar();
}

bool TConnexioBD::CrearConnexioZeos() {
    if (bdZeos().isOpen()) return true;
    return ConnectarZeos();
}

bool TConnexioBD::ConnectarZeos() {
    if (nomNoValid() != TNomNoValid::Cap) return false;
    const auto nova = [this](const char* driver) {
        if (nomZeos_.isEmpty()) {
            nomZeos_ = nouNomConnexio() + QStringLiteral("_z");
            QSqlDatabase::addDatabase(QLatin1String(driver), nomZeos_);
        }
    };
    switch (tipus_) {
    case BD_MYSQL_ODBC:
        nova("QMYSQL");
        [[fallthrough]];
    case BD_MYSQL:
        return ConnectarZeosMySql(nomZeos_);
    case BD_SQLITE:
        return ConnectarSqlite(nomZeos_);
    case BD_ORACLE:
        // A failure here leaves no line in the error list.
        nova("QODBC");
        prepararODBC(nomZeos_, cadenaOracle(BASE), CODI);
        return bdZeos().open();
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// A lost connection

void TConnexioBD::establirAvisPerdua(AvisPerdua avis) { avisPerdua = avis; }

QStringList TConnexioBD::CodisNatius(const QString& codiNatiu) {
    static const QRegularExpression separador(QStringLiteral("[^0-9]+"));
    return codiNatiu.split(separador, Qt::SkipEmptyParts);
}

bool TConnexioBD::ErrorDeConnexio(const QString& codiNatiu, const QString& estatSql, const QString& text) {
    // MySQL/MariaDB client and server codes: server gone away, lost
    // connection (during a query, or at a stage), connection killed, server
    // shutting down, disconnected for inactivity, and MariaDB's client
    // library's network read and write errors (a socket the server closed).
    static const QStringList codis{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                   QStringLiteral("1927"), QStringLiteral("1053"), QStringLiteral("4031"),
                                   QStringLiteral("5013"), QStringLiteral("5014")};
    for (const QString& codi : CodisNatius(codiNatiu))
        if (codis.contains(codi)) return true;
    // Class 08 of the SQLSTATEs: connection exceptions (08S01 communication
    // link failure, 08001 unable to connect, 08003 connection not open...).
    if (estatSql.startsWith(QLatin1String("08"))) return true;
    static const char* const textos[] = {"Lost connection to", "server has gone away", "Connection was killed",
                                         "Communication link failure", "Connection not open",
                                         "Server shutdown in progress"};
    for (const char* t : textos)
        if (text.contains(QLatin1String(t), Qt::CaseInsensitive)) return true;
    return false;
}

bool TConnexioBD::FalladaDeConnexio(const QSqlError& error, const QSqlQuery* q) const {
    if (tipus_ != BD_MYSQL_ODBC && tipus_ != BD_MYSQL && tipus_ != BD_ORACLE && tipus_ != BD_SQLSERVER) return false;
    if (perduda_) return true;
    QString estat;
    const QSqlDriver* driver = q ? q->driver() : bd().driver();
    if (driver && qstrcmp(driver->metaObject()->className(), "QODBCDriver") == 0) {
        // ODBC: the statement's diagnostics, else the connection's (a
        // statement handle that could not even be made).
        if (q && q->result()) estat = estatOdbc(SQL_HANDLE_STMT, q->result()->handle());
        if (estat.isEmpty() || estat == QLatin1String("HY000") || estat == QLatin1String("S1000")) {
            const QString delConnexio = estatOdbc(SQL_HANDLE_DBC, driver->handle());
            if (delConnexio.startsWith(QLatin1String("08"))) estat = delConnexio;
        }
    }
    return ErrorDeConnexio(error.nativeErrorCode(), estat, error.text());
}

void TConnexioBD::avisar(TPerduaConnexio que) {
    if (AvisPerdua avis = avisPerdua.load()) avis(*this, que);
}

// Closes and opens both handles again with the fields as they are; the
// failures of the try go to a list of its own (the caller's list given at
// construction may be gone) and to the error entry.
bool TConnexioBD::Restablir() {
    ++generacio_;
    TLlistaErrors errors;
    TLlistaErrors* propies = errors_;
    errors_ = &errors;
    bool ok = Connectar();
    if (ok && !nomZeos_.isEmpty() && nomZeos_ != nom_) ok = ConnectarZeos();
    errors_ = propies;
    perduda_ = !ok;
    if (ok) {
        intentFallit_.invalidate();
        intentVigent_.reset();
        motiuPerdua_.clear();
        RegistrarError(QStringLiteral("PConnexioBD"), QStringLiteral("Restablir"), QStringLiteral("C00007"),
                       QStringLiteral("Connexió restablerta: ") + NomTipusBD(tipus_) + QLatin1Char(' ') + BASE);
        enviarEsperes();
    } else {
        motiuPerdua_ = errors.texts().join(QLatin1Char(' '));
        marcarIntentFallit();
        RegistrarError(QStringLiteral("PConnexioBD"), QStringLiteral("Restablir"), QStringLiteral("C00008"),
                       motiuPerdua_);
    }
    return ok;
}

void TConnexioBD::marcarIntentFallit() {
    intentFallit_.start();
    auto vigent = std::make_shared<std::atomic<bool>>(true);
    intentVigent_ = vigent;
    // The program's main thread: the try holds until its event loop runs
    // again, that is until the action in progress has ended; an action that
    // runs the loop on its way (TAccioSencera) holds it to its end.
    QCoreApplication* app = QCoreApplication::instance();
    intentSencer_ = false;
    if (app && QThread::currentThread() == app->thread()) {
        intentSencer_ = TAccioSencera::Activa();
        if (intentSencer_)
            TAccioSencera::AlFinal([vigent] { *vigent = false; });
        else
            QMetaObject::invokeMethod(app, [vigent] { *vigent = false; }, Qt::QueuedConnection);
    }
}

bool TConnexioBD::intentRecent() const {
    if (!intentVigent_ || !*intentVigent_) return false;
    return intentSencer_ || (intentFallit_.isValid() && intentFallit_.elapsed() < msEntreIntents);
}

bool TConnexioBD::TractarPerdua(bool lectura, bool dirSenseServidor) {
    perduda_ = true;
    if (!restablir_ || canvi_) return false;
    // Every statement that finds the server out of reach says so: the
    // program shows one notice for all those of one action.
    if (intentRecent() || !Restablir()) {
        if (dirSenseServidor) avisar(TPerduaConnexio::SenseServidor);
        return false;
    }
    avisar(lectura ? TPerduaConnexio::LecturaRepetida : TPerduaConnexio::EscripturaTallada);
    return true;
}

void TConnexioBD::ObrirCanvi() {
    canvi_ = true;
    efecte_ = aturat_ = false;
    taulaEscrita_.clear();
}

bool TConnexioBD::TancarCanvi(bool confirmant) {
    canvi_ = efecte_ = aturat_ = false;
    taulaEscrita_.clear();
    if (!perduda_ || !restablir_) return false;
    const bool ok = Restablir();
    avisar(confirmant ? TPerduaConnexio::CanviIncert : TPerduaConnexio::CanviDesfet);
    if (!ok) avisar(TPerduaConnexio::SenseServidor);
    return true;
}

// ---------------------------------------------------------------------------
// Waits on another connection's lock

namespace {

bool esMySql(int tipus) { return tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC; }

// The first value a statement of the session gives, -1 when it fails.
int valorSessio(const QSqlDatabase& bd, const QString& sql) {
    QSqlQuery q(bd);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

int TConnexioBD::esperaBloqueig() const {
    if (!connectada()) return -1;
    if (tipus_ == BD_SQLITE) return valorSessio(bd(), QStringLiteral("PRAGMA busy_timeout"));
    if (!esMySql(tipus_)) return -1;
    if (esperaBloqueig_ < 0) {
        const int segons = valorSessio(bd(), QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"));
        if (segons >= 0) esperaBloqueig_ = segons * 1000;
    }
    return esperaBloqueig_;
}

bool TConnexioBD::PosarEsperaBloqueig(int milisegons) {
    if (milisegons < 0 || !connectada()) return false;
    QSqlQuery q(bd());
    if (tipus_ == BD_SQLITE) return q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milisegons));
    if (!esMySql(tipus_)) return false;
    // Whole seconds, rounded up: a wait of a moment is never none. A row's
    // wait and a metadata lock's (a table another session locked, the
    // whole server under a backup's read lock) alike.
    const int segons = (milisegons + 999) / 1000;
    if (!q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1, lock_wait_timeout = %1").arg(segons)))
        return false;
    // The server may have taken another value (MySQL waits a second at least).
    esperaBloqueig_ = -1;
    return true;
}

void TConnexioBD::FixarMomentBloqueig(int milisegons) {
    if (milisegons < 0 || moment_ == milisegons || !connectada()) return;
    // Once per session even when the server refuses it: the statements
    // that follow do not ask again each time.
    moment_ = milisegons;
    PosarEsperaBloqueig(milisegons);
}

bool TConnexioBD::BloqueigDesfaSentencia() const {
    if (tipus_ == BD_SQLITE) return true;
    if (!esMySql(tipus_) || !connectada()) return false;
    if (desfaSentencia_ < 0) {
        const int tot = valorSessio(bd(), QStringLiteral("SELECT @@innodb_rollback_on_timeout"));
        if (tot < 0) return false;
        desfaSentencia_ = tot == 0 ? 1 : 0;
    }
    return desfaSentencia_ == 1;
}

bool TConnexioBD::BloqueigEsgotat(const QSqlError& error) const {
    if (error.type() == QSqlError::NoError || perduda_) return false;
    if (tipus_ == BD_SQLITE) {
        bool ok = false;
        const int codi = error.nativeErrorCode().toInt(&ok);
        if (!ok || (codi & 0xff) != SQLITE_BUSY) return false;
        // Inside a change, only while its transaction is still open.
        return !canvi_ || TransaccioOberta();
    }
    if (!esMySql(tipus_)) return false;
    // ER_LOCK_WAIT_TIMEOUT, for a row and for a metadata lock alike;
    // through ODBC, among the diagnostics' codes.
    return CodisNatius(error.nativeErrorCode()).contains(QStringLiteral("1205")) ||
           error.databaseText().contains(QLatin1String("Lock wait timeout exceeded"), Qt::CaseInsensitive);
}

bool TConnexioBD::TransaccioOberta() const {
    if (tipus_ == BD_SQLITE) {
        sqlite3* handle = HandleSqlite(bd());
        return handle && sqlite3_get_autocommit(handle) == 0;
    }
    if (!esMySql(tipus_) || !connectada()) return false;
    const int oberta = valorSessio(bd(), QStringLiteral("SELECT @@in_transaction"));
    return oberta < 0 ? BloqueigDesfaSentencia() : oberta == 1;
}

void TConnexioBD::MarcarEfecteCanvi(const QString& taulaEscrita) {
    if (!canvi_) return;
    efecte_ = true;
    if (taulaEscrita_.isEmpty()) taulaEscrita_ = taulaEscrita;
}

void TConnexioBD::esperar(const std::function<void()>& accio, bool relectura) {
    if (!accio) return;
    esperes_->accions.append({accio, relectura});
    enviarEsperes();
}

bool TConnexioBD::relecturaPendent() const {
    return std::any_of(esperes_->accions.cbegin(), esperes_->accions.cend(),
                       [](const Esperes::Espera& e) { return e.relectura; });
}

void TConnexioBD::ExecutarEsperes() {
    if (perduda_) return;
    // The queued run, should it come later, finds nothing left.
    const QList<Esperes::Espera> accions = std::exchange(esperes_->accions, {});
    for (const auto& e : accions) e.accio();
}

// Once the connection is open, the work waiting for it runs after the
// action in progress; found lost again by then, it waits for the next
// opening.
void TConnexioBD::enviarEsperes() {
    Esperes& r = *esperes_;
    if (perduda_ || r.accions.isEmpty() || r.enviades) return;
    r.enviades = true;
    const auto executar = [estat = esperes_] {
        estat->enviades = false;
        if (estat->connexio) estat->connexio->ExecutarEsperes();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QMetaObject::invokeMethod(app, executar, Qt::QueuedConnection);
    else
        executar();
}

// ---------------------------------------------------------------------------
// What each kind opens

QString TConnexioBD::fitxerAccess() const {
    const QString nom = teExtensio(BASE) ? BASE : BASE + QStringLiteral(".mdb");
    // A folder setting that already names the file stands for its folder.
    QString carpeta = CAMI;
    const int barra = carpeta.lastIndexOf(QLatin1Char('/'));
    if (QStringView(carpeta).mid(barra + 1).compare(nom, Qt::CaseInsensitive) == 0)
        carpeta.truncate(barra + 1);
    return unirCami(carpeta, nom);
}

QString TConnexioBD::fitxerSqlite() const { return unirCami(CAMI, BASE); }

QString TConnexioBD::cadenaMySqlODBC() const {
    return atributDriver(controladors_.mysql) + QLatin1Char(';') + atribut("SERVER", SERV) + QLatin1Char(';') +
           atribut("PORT", QString::number(portMySql(PORT))) + QLatin1Char(';') + atribut("DATABASE", BASE) +
           QStringLiteral(";CHARSET=utf8mb4");
}

QString TConnexioBD::cadenaAccess() const {
    return atributDriver(controladors_.access) + QLatin1Char(';') + atribut("DBQ", fitxerAccess());
}

QString TConnexioBD::cadenaOracle(const QString& origen) const {
    return atributDriver(controladors_.oracle) + QLatin1Char(';') + atribut("DBQ", origen);
}

QString TConnexioBD::cadenaSqlServer() const {
    return atributDriver(controladors_.sqlServer) + QLatin1Char(';') + atribut("SERVER", SERV) +
           QLatin1Char(';') + atribut("DATABASE", BASE) + QStringLiteral(";ClientCharset=UTF-8");
}

// ---------------------------------------------------------------------------
// Kind-specific SQL pieces

QString TConnexioBD::SqlTrim(int tipus, const QString& e) {
    if (tipus == BD_SQLSERVER) return QStringLiteral("LTRIM(RTRIM(") + e + QStringLiteral("))");
    return QStringLiteral("TRIM(") + e + QLatin1Char(')');
}

QString TConnexioBD::SqlNoBuit(int tipus, const QString& c) {
    switch (tipus) {
    case BD_ORACLE: return SqlTrim(tipus, c.toUpper()) + QStringLiteral(" IS NOT NULL");
    case BD_SQLITE: return QLatin1Char('(') + c + QStringLiteral("<>'') AND (") + c + QStringLiteral(" IS NOT NULL)");
    default: return c + QStringLiteral("<>''");
    }
}

QString TConnexioBD::SqlBuit(int tipus, const QString& c) {
    switch (tipus) {
    case BD_ORACLE: return SqlTrim(tipus, c.toUpper()) + QStringLiteral(" IS NULL");
    case BD_MYSQL:
    case BD_SQLITE: return QLatin1Char('(') + c + QStringLiteral("='') OR (") + c + QStringLiteral(" IS NULL)");
    default: return c + QStringLiteral("=''");
    }
}

QString TConnexioBD::SqlMajuscules(int tipus) {
    return tipus == BD_ACCESS ? QStringLiteral("UCASE") : QStringLiteral("UPPER");
}

QString TConnexioBD::SqlMajusculesCerca(int tipus) {
    return tipus == BD_SQLITE ? QStringLiteral("MAJUSCULES_SENSE_ACCENTS") : SqlMajuscules(tipus);
}

QString TConnexioBD::SqlLongitud(int tipus, const QString& e) {
    switch (tipus) {
    case BD_ACCESS: return QStringLiteral("LEN(") + e + QLatin1Char(')');
    case BD_SQLSERVER: return QStringLiteral("DATALENGTH(") + e + QLatin1Char(')');
    default: return QStringLiteral("LENGTH(") + e + QLatin1Char(')');
    }
}
