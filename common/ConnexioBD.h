#pragma once
// One database connection of a given kind (SQLite file, MariaDB/MySQL server,
// SQL Server, Oracle, Access), with the kind-specific SQL pieces.
// A connection never throws: failures are written to its error list.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QList>

// Database kind codes, the same in both programs.
enum TipusBD : int {
    BD_MYSQL_ODBC = 0,   // MySQL/MariaDB through an ODBC data source
    BD_ACCESS = 1,
    BD_ORACLE = 2,
    BD_SQLSERVER = 3,
    BD_MYSQL = 4,        // MySQL/MariaDB through the native driver
    BD_SQLITE = 5,
    BD_CAP = 6           // no database
};

// Display name of a kind: "MySQL", "Access", "Oracle", "SQL Server",
// "MySQL (zeos)", "SQLite", or "?" for any other code.
QString NomTipusBD(int tipus);

// The error list a connection writes to: each line a text and a code
// (0 for exception-message lines; the step code for tag lines).
struct TLlistaErrors {
    struct Linia {
        QString text;
        int codi = 0;
    };
    QList<Linia> linies;

    void clear() { linies.clear(); }
    bool isEmpty() const { return linies.isEmpty(); }
    int count() const { return int(linies.size()); }
    void afegir(const QString& text, int codi = 0) { linies.append({text, codi}); }
    QStringList texts() const;
};

class TConnexioBD {
public:
    // Builds and connects. Parameters are name=value lines (CODI, CLAU, BASE,
    // SERV, CAMI, ALIAS, PORT). When errors is given it is cleared first and
    // receives the failures; otherwise the connection keeps its own list.
    // Success is an empty error list.
    TConnexioBD(int tipus, const QStringList* parametres, TLlistaErrors* errors = nullptr);
    ~TConnexioBD();
    TConnexioBD(const TConnexioBD&) = delete;
    TConnexioBD& operator=(const TConnexioBD&) = delete;

    int tipus() const { return tipus_; }
    const TLlistaErrors& errors() const { return *errors_; }
    bool connectada() const;

    // Connection fields.
    QString BASE, CODI, CLAU, SERV, CAMI, ALIAS, PORT;

    // Connects again with new sign-in data.
    bool Reconnectar(const QString& base, const QString& usuari, const QString& clau);
    // Creates (once) and connects the native-driver connection for kinds 0, 2, 4, 5.
    bool CrearConnexioZeos();

    // The database handles: the kind's own connection, and the native-driver
    // one made by CrearConnexioZeos (invalid until then). Both belong to the
    // thread that created this object.
    QSqlDatabase bd() const;
    QSqlDatabase bdZeos() const;
    bool teZeos() const { return !nomZeos_.isEmpty(); }

    // Kind-specific SQL pieces.
    QString SqlTrim(const QString& e) const;
    QString SqlNoBuit(const QString& c) const;
    QString SqlBuit(const QString& c) const;
    QString SqlMajuscules() const;
    QString SqlLongitud(const QString& e) const;
    static QString SqlTrim(int tipus, const QString& e);
    static QString SqlNoBuit(int tipus, const QString& c);
    static QString SqlBuit(int tipus, const QString& c);
    static QString SqlMajuscules(int tipus);
    static QString SqlLongitud(int tipus, const QString& e);

    // The ODBC driver names used for kinds 0 to 3 (settings, with defaults).
    struct Controladors {
        QString mysql = QStringLiteral("MariaDB Unicode");
        QString access = QStringLiteral("MDBTools");
        QString oracle = QStringLiteral("Oracle");
        QString sqlServer = QStringLiteral("FreeTDS");
    };
    static Controladors& controladors();

    // The ODBC connection strings of kinds 1 to 3 (no password inside: it goes
    // through the driver's password option).
    QString cadenaAccess(const QString& fitxer) const;
    QString cadenaOracle() const;
    QString cadenaSqlServer() const;

    // Writes / removes the user data source of ALIAS in the unixODBC user file.
    bool CrearODBC();
    bool EsborrarODBC();
    static bool EsborrarODBC(const QString& alias);

private:
    bool Connectar();
    bool ConnectarMySqlODBC();
    bool ConnectarAccess();
    bool ConnectarOracle();
    bool ConnectarSqlServer();
    bool ConnectarZeosMySql(const QString& nomConnexio);
    bool ConnectarSqlite(const QString& nomConnexio);
    bool obrir(const QString& nomConnexio, const QString& tag, int codi);

    int tipus_;
    TLlistaErrors propia_;
    TLlistaErrors* errors_;
    QString nom_;       // name of the kind's own QSqlDatabase connection
    QString nomZeos_;   // name of the native-driver connection, when made
};
