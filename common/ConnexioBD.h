#pragma once
// One database connection of a given kind (SQLite file, MariaDB/MySQL server,
// SQL Server, Oracle, Access), with the kind-specific SQL pieces.
// A connection never throws: failures are written to its error list.

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

// Database kind codes, the same in both programs.
enum TipusBD : int {
    BD_MYSQL_ODBC = 0,  // MySQL/MariaDB through an ODBC data source
    BD_ACCESS = 1,
    BD_ORACLE = 2,
    BD_SQLSERVER = 3,
    BD_MYSQL = 4,       // MySQL/MariaDB through the native driver
    BD_SQLITE = 5,
    BD_CAP = 6          // no database
};

// Display name of a kind: "MySQL", "Access", "Oracle", "SQL Server",
// "MySQL (zeos)", "SQLite", or "?" for any other code.
QString NomTipusBD(int tipus);

// Where a database is, for a person: one line per item, each a label in the
// caller's language, ": " and the value. A file (Access, SQLite) is its
// path; a server database is its server (with the port MySQL/MariaDB
// connect to, "[address]:port" for IPv6; none on Oracle, whose data source
// is the database) and the database.
struct TEtiquetesLloc {
    QString servidor, base, fitxer;
};
QStringList LlocBDPersona(int tipus, const QString& servidor, const QString& port, const QString& base,
                          const QString& fitxer, const TEtiquetesLloc& etiquetes);

// The error list a connection writes to: each line a text and a code
// (0 for driver-message lines; the step code for tag lines).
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

// ODBC driver names (as registered in odbcinst.ini) used by kinds 0 to 3.
// They are settings: each program reads them from its INI file.
struct TControladorsODBC {
    QString mysql = QStringLiteral("MariaDB Unicode");
    QString access = QStringLiteral("MDBTools");
    QString oracle = QStringLiteral("Oracle");
    QString sqlServer = QStringLiteral("FreeTDS");
};

// How long a connection waits on its server, in seconds: to connect (and
// for the server's first answer), and for each read and write of a
// statement. Settings of each program, with these defaults; 0 waits for
// ever. SQLite and Access files have no server and ignore them.
struct TTempsEspera {
    int connexio = 15;
    int lectura = 600;
    int escriptura = 600;
};

// Which value of a server connection is one that no server holds (see
// TConnexioBD::NomNoValid): a server name, a database name, a port.
enum class TNomNoValid { Cap, Servidor, Base, Port };

// Why a statement on a table failed, as the server tells it: the table is
// not there, the user has no right on it, or anything else (a lock, a lost
// connection...).
enum class TFalladaTaula { Altra, TaulaAbsent, SenseDret };

class QSqlError;
class QSqlQuery;
struct sqlite3;

// The SQLite handle of an open connection of Qt's SQLite driver (the same
// system library this program links); nullptr for any other connection.
sqlite3* HandleSqlite(const QSqlDatabase& bd);
// The ODBC handle (an SQLHANDLE) a handle value of Qt's ODBC driver holds:
// its connection's (QSqlDriver::handle) or a statement's
// (QSqlResult::handle); nullptr when the value holds none.
void* HandleOdbc(const QVariant& handle);

// What a connection that found itself cut off from its server did about it
// (see TConnexioBD::TractarPerdua), for the program to tell the user.
enum class TPerduaConnexio {
    LecturaRepetida,    // opened again; the read that failed ran once more
    EscripturaTallada,  // opened again; a write outside a change failed and did not run again
    CanviDesfet,        // a change in progress failed with it and was undone; opened again
    CanviIncert,        // lost while its COMMIT ran: the server may have stored the change; opened again
    SenseServidor       // it could not be opened again
};

class TConnexioBD {
public:
    using Controladors = TControladorsODBC;
    using TempsEspera = TTempsEspera;

    // Builds and connects. Parameters are name=value lines (CODI, CLAU, BASE,
    // SERV, CAMI, ALIAS, PORT; names without case). When errors is given it is
    // cleared first and receives the failures; otherwise the connection keeps
    // its own list. Success is an empty error list. A server or database
    // name that no server holds, or a port that is not a port (NomNoValid),
    // is refused before anything is opened: the list then holds only the tag
    // "NomServidor", "NomBase" or "Port" (code 7).
    // Kind 0 writes no ODBC data source: its connection string names the
    // driver, server, port and database itself (cadenaMySqlODBC), so that no
    // process of either program changes what another one connects through.
    TConnexioBD(int tipus, const QStringList* parametres, TLlistaErrors* errors = nullptr,
                const Controladors& controladors = Controladors(),
                const TempsEspera& tempsEspera = TempsEspera());
    ~TConnexioBD();
    TConnexioBD(const TConnexioBD&) = delete;
    TConnexioBD& operator=(const TConnexioBD&) = delete;

    int tipus() const { return tipus_; }
    const TLlistaErrors& errors() const { return *errors_; }
    // The name of a server connection that no server holds: a server or
    // database (for Oracle, the data source) that holds a separator of the
    // drivers' option grammars, ";", "=", "{" or "}", or a server that holds
    // "/" (MariaDB's client library reads "name://" as a connection plugin).
    // Handed on, a driver would read the rest as more options of its own
    // (MariaDB's client library reads "host;socket=/path" as a host and a
    // local socket, whichever driver passes it on). Files (SQLite, Access)
    // have no server names. On MySQL/MariaDB, the kinds that connect to a
    // port, a port that is not empty (empty: 3306) and not a port
    // (PortValid) is refused too: it is never read as another one.
    static TNomNoValid NomNoValid(int tipus, const QString& servidor, const QString& base, const QString& port);
    TNomNoValid nomNoValid() const;
    // A port as servers take it: digits only, 1 to 65535.
    static bool PortValid(const QString& port);
    // Why a statement on a table failed, from the server's own code:
    // MySQL/MariaDB's 1146 (no table), 1142 and 1143 (no right on the table
    // or a column), SQL Server's 208 and 229, Oracle's 942 and 1031,
    // SQLite's "no such table".
    static TFalladaTaula FalladaTaula(int tipus, const QSqlError& error);
    // A failure in the driver's or server's own words: Qt's text left out,
    // and the bracketed tags of the ODBC driver manager and driver in front
    // ("[unixODBC][Driver Manager]", "[ma-3.1.15]").
    static QString MotiuDelServidor(const QSqlError& error);
    // Why the last connect failed, in the driver's or server's own words
    // (Qt's left out, the password masked); "" when it gave none, or when the
    // last connect succeeded or opened nothing.
    const QString& motiuFallada() const { return motiuFallada_; }
    const Controladors& controladors() const { return controladors_; }
    const TempsEspera& tempsEspera() const { return tempsEspera_; }
    bool connectada() const;

    // Connection fields (read by the query objects; changed only through the
    // operations of this class).
    QString BASE, CODI, CLAU, SERV, CAMI, ALIAS, PORT;

    // Connects again with new sign-in data; for kind 0 ALIAS follows the base.
    bool Reconnectar(const QString& base, const QString& usuari, const QString& clau);
    // Makes (once) and connects the native-driver connection: QMYSQL for kinds
    // 0 and 4, QSQLITE for 5, an Oracle ODBC connection for 2; false for the
    // others. For kinds 4 and 5 it is the kind's own connection.
    bool CrearConnexioZeos();

    // The database handles: the kind's own connection, and the native-driver
    // one (invalid until CrearConnexioZeos made it). Both belong to the thread
    // that created this object: from another thread they are invalid.
    QSqlDatabase bd() const;
    QSqlDatabase bdZeos() const;
    bool teZeos() const { return !nomZeos_.isEmpty(); }

    // ---- A lost connection to the server ----
    // A server connection can be cut under the program (the server's idle
    // timeout, a restart, a kill). Whether a failure says so: its native
    // code (MySQL/MariaDB 2006, 2013, 2055, 1927, 4031...), the SQLSTATE of
    // an ODBC driver (class 08, or HY000 with those texts) or its text;
    // or the connection is already known to be lost. The query that failed
    // gives the ODBC diagnostics when there is one. Files (SQLite, Access)
    // never lose their connection.
    bool FalladaDeConnexio(const QSqlError& error, const QSqlQuery* q = nullptr) const;
    // A failure's native codes: Qt's ODBC driver joins those of all the
    // diagnostic records in one string; one code stays one.
    static QStringList CodisNatius(const QString& codiNatiu);
    static bool ErrorDeConnexio(const QString& codiNatiu, const QString& estatSql, const QString& text);
    // Whether this connection opens itself again after a loss (the roster
    // program's connections; off by default, so that the update tool stops
    // where it lost its connection instead of going on in a new session).
    void PosarRestabliment(bool actiu) { restablir_ = actiu; }
    bool restabliment() const { return restablir_; }
    // After a failure that FalladaDeConnexio recognised. A connection that
    // does not open itself again stays lost: the query objects run nothing
    // more on it, and nothing is told. Inside a change the connection stays
    // lost: every further statement of the change fails and the change is
    // undone when it ends (TancarCanvi). Outside a change it is
    // opened again at once with the same settings (kind, server, database,
    // signed-in user, character set, time-outs), unless a try failed earlier
    // in the same action (on the main thread, before its event loop ran
    // again; on others, in the last few seconds); true when it is open
    // again, so that a read may run once more (lectura). The program is told
    // through the installed notice, each time: while the server stays out
    // of reach every failure says so (unless dirSenseServidor is false: the
    // caller tells it in its own words).
    bool TractarPerdua(bool lectura, bool dirSenseServidor = true);
    // Known to be lost and not yet opened again.
    bool perduda() const { return perduda_; }
    // Why the last try to open it again failed ("" when none failed since
    // it was last open).
    const QString& motiuPerdua() const { return motiuPerdua_; }
    // A change (transaction) of the program opened on this connection; it
    // only steers TractarPerdua and the waits on another connection's lock
    // below (whether a change is open is CanviObert's, data/Transaccio.h).
    void ObrirCanvi();
    bool canviObert() const { return canvi_; }
    // The change ended (committed or rolled back). When the connection was
    // lost during it, it is opened again and the program told that the
    // change was undone, or, when it was lost while the COMMIT itself ran
    // (confirmant), that the change may have been stored: the server may
    // have committed it before the reply was lost. The answer is whether it
    // was lost.
    bool TancarCanvi(bool confirmant = false);
    // Work that waits for the connection: accio runs once the connection is
    // open (again, when it is lost now), after the action in progress has
    // ended (through the event loop of the program's main thread; on
    // another thread, at once), and not while the connection is lost.
    void EnObrir(const std::function<void()>& accio) { esperar(accio, false); }
    // The same for reading back the stored state of a change whose COMMIT
    // lost its reply: until it has run the read-back is pending, and no new
    // change begins (EsperaRelectura, data/Transaccio.h).
    void RellegirEnObrir(const std::function<void()>& accio) { esperar(accio, true); }
    bool relecturaPendent() const;
    // Runs now, in order, the work that waits for the connection, when it
    // is open (nothing while it is lost): what is told or begun next sees
    // what the read-backs found.
    void ExecutarEsperes();
    // Counts the times the connection was opened again: a query object made
    // before makes its data set anew.
    int generacio() const { return generacio_; }
    // The notice the program installs to tell the user (nullptr: none).
    // It may be called on any thread that owns a connection.
    using AvisPerdua = void (*)(TConnexioBD& connexio, TPerduaConnexio que);
    static void establirAvisPerdua(AvisPerdua avis);

    // ---- Waits on another connection's lock ----
    // A statement that meets a lock another connection holds waits for it
    // where it runs, and the thread that runs it can do nothing else
    // meanwhile: on MySQL/MariaDB a row, or a table's or the whole server's
    // metadata lock (another session's LOCK TABLES, a backup's FLUSH TABLES
    // WITH READ LOCK, a schema change); on SQLite the file's lock. This is
    // how long one statement of this session waits so before it fails with
    // a wait that ran out (BloqueigEsgotat), in milliseconds:
    // MySQL/MariaDB's innodb_lock_wait_timeout (whole seconds; 0 does not
    // wait where the server takes it, else it waits a second), SQLite's busy
    // timeout. -1 when it cannot be read (another kind, a closed
    // connection). Opened again, a session has the server's own again.
    int esperaBloqueig() const;
    // Sets it for this session; on MySQL/MariaDB for a row
    // (innodb_lock_wait_timeout) and for a metadata lock
    // (lock_wait_timeout) alike.
    bool PosarEsperaBloqueig(int milisegons);
    // The wait of this session set once (PosarEsperaBloqueig), unless it has
    // it already: every session the connection opens gets it at its first
    // statement that asks. The program's own connection waits only a moment
    // so, and then in short tries of its own that tell the user
    // (data/Transaccio.h). Nothing for a negative value.
    void FixarMomentBloqueig(int milisegons);
    // The wait FixarMomentBloqueig set on this session (-1 none): what a
    // wait of the program's own puts back after its tries.
    int momentBloqueig() const { return moment_; }
    // Whether a wait that ran out undoes only the statement that waited, so
    // that a change can try that statement again as it stands: SQLite's
    // does, and MySQL/MariaDB's unless the server undoes the whole
    // transaction then (innodb_rollback_on_timeout, read once per session).
    bool BloqueigDesfaSentencia() const;
    // Whether a statement failed because its wait for another connection's
    // lock ran out: MySQL/MariaDB's 1205, a row's or a metadata lock's
    // alike (whether the change it belongs to still stands is
    // TransaccioOberta's); SQLite's busy (inside a change only while the
    // transaction is still open).
    bool BloqueigEsgotat(const QSqlError& error) const;
    // Whether the server still holds this session's transaction after a
    // statement of it failed: MariaDB says so (@@in_transaction); a wait for
    // a row that ran out on a server that undoes the whole transaction then
    // (innodb_rollback_on_timeout), or a COMMIT that failed, ended it. On a
    // server that does not say, by that setting (BloqueigDesfaSentencia).
    // SQLite: while its transaction is open. Through ODBC a transaction
    // that has touched no table yet is not held either: nothing of it is
    // lost.
    bool TransaccioOberta() const;
    // What the change open on this connection has done that its undoing
    // would lose: a write or a locking read that ran. The query objects
    // mark each statement of a change on MySQL/MariaDB that is not a plain
    // read, with the table a write names ("" for a locking read); nothing
    // outside a change.
    void MarcarEfecteCanvi(const QString& taulaEscrita);
    bool efecteCanvi() const { return efecte_; }
    // The first table the change wrote ("" none yet).
    const QString& taulaEscritaCanvi() const { return taulaEscrita_; }
    // The change open on this connection goes no further: a wait of it for
    // another connection's lock was stopped or ran out, or the server undid
    // it. Every further statement of it fails without running (none runs
    // outside it, on a session the server took out of its transaction),
    // until it ends (TancarCanvi).
    void AturarCanvi() { aturat_ = canvi_; }
    bool canviAturat() const { return aturat_; }

    // Kind-specific SQL pieces.
    QString SqlTrim(const QString& e) const { return SqlTrim(tipus_, e); }
    QString SqlNoBuit(const QString& c) const { return SqlNoBuit(tipus_, c); }
    QString SqlBuit(const QString& c) const { return SqlBuit(tipus_, c); }
    QString SqlMajuscules() const { return SqlMajuscules(tipus_); }
    QString SqlLongitud(const QString& e) const { return SqlLongitud(tipus_, e); }
    static QString SqlTrim(int tipus, const QString& e);
    static QString SqlNoBuit(int tipus, const QString& c);
    static QString SqlBuit(int tipus, const QString& c);
    static QString SqlMajuscules(int tipus);
    // The function a text search compares both sides with: capitals without
    // accents, so that "sanchez" finds "Sánchez". MariaDB's collations
    // already compare without accents; on SQLite it is a function each
    // connection opened here registers (MAJUSCULES_SENSE_ACCENTS).
    static QString SqlMajusculesCerca(int tipus);
    static QString SqlLongitud(int tipus, const QString& e);

    // What the connection opens. These ODBC connection strings name the
    // database, never a user or password: when it connects, the string
    // handed to the driver adds the driver's time-outs (kind 0) and UID and
    // PWD, each value quoted as the ODBC grammar says (braced, "}" doubled,
    // when it holds a separator or blanks at an end). The MariaDB driver
    // trims every value, braced or not: a kind-0 password with blanks at an
    // end is left out of the string and reaches the driver's client library
    // through MYSQL_PWD, set only while the driver connects.
    // Kind 0's names the MariaDB driver (ControladorMySQL), SERV, PORT (3306
    // when it is empty) and BASE: that driver connects to the port named,
    // "localhost" included. So does the native kind (see
    // ConnectarZeosMySql). With no password, an empty one is handed on, never
    // none: MariaDB's client library, behind both drivers, would read one
    // from MYSQL_PWD.
    QString fitxerAccess() const;  // the Access file: CAMI/BASE, ".mdb" added when BASE has no extension
    QString fitxerSqlite() const;  // CAMI/BASE, nothing added
    QString cadenaMySqlODBC() const;
    QString cadenaAccess() const;
    QString cadenaOracle(const QString& origen) const;
    QString cadenaSqlServer() const;

private:
    bool Connectar();
    bool ConnectarMySqlODBC();
    bool ConnectarAccess();
    bool ConnectarOracle();
    bool ConnectarSqlServer();
    bool ConnectarZeosMySql(const QString& nomConnexio);
    bool ConnectarSqlite(const QString& nomConnexio);
    bool ConnectarZeos();
    bool Restablir();
    void marcarIntentFallit();
    bool intentRecent() const;
    void avisar(TPerduaConnexio que);
    void esperar(const std::function<void()>& accio, bool relectura);
    void enviarEsperes();
    void prepararODBC(const QString& nomConnexio, const QString& cadena, const QString& usuari) const;
    bool clauPerEntorn(const QSqlDatabase& db) const;
    bool obrir(const QString& nomConnexio, const QString& tag, int codi);
    QString SenseClau(QString text) const;
    void afegirError(const QString& missatge, const QString& tag, int codi);

    int tipus_;
    Controladors controladors_;
    TempsEspera tempsEspera_;
    TLlistaErrors propia_;
    TLlistaErrors* errors_;
    QString nom_;      // name of the kind's own QSqlDatabase connection ("" for no kind)
    QString nomZeos_;  // name of the native-driver connection, once made
    // Lost connections (TractarPerdua).
    bool restablir_ = false;
    bool perduda_ = false;
    bool canvi_ = false;
    int generacio_ = 0;
    QElapsedTimer intentFallit_;  // since the last failed try to open it again
    // Set while that try holds (cleared once the main thread's event loop ran).
    std::shared_ptr<std::atomic<bool>> intentVigent_;
    // That try was made during a whole action (TAccioSencera): it holds to
    // the action's end, however long.
    bool intentSencer_ = false;
    QString motiuPerdua_;
    QString motiuFallada_;
    // The session's lock wait as set or read (milliseconds; -1 unknown) and
    // whether a wait that ran out undoes the statement alone (-1 unknown):
    // MySQL/MariaDB, forgotten when the connection opens.
    mutable int esperaBloqueig_ = -1;
    mutable int desfaSentencia_ = -1;
    int moment_ = -1;  // set by FixarMomentBloqueig on this session
    // The change open (ObrirCanvi): what it did that its undoing would
    // lose, and whether it goes no further.
    bool efecte_ = false;
    QString taulaEscrita_;
    bool aturat_ = false;
    // The work waiting for the connection (EnObrir, RellegirEnObrir), in
    // order, the read-backs marked; shared with the queued call that runs
    // it, which finds no connection when this one went first.
    struct Esperes {
        struct Espera {
            std::function<void()> accio;
            bool relectura = false;
        };
        TConnexioBD* connexio = nullptr;
        QList<Espera> accions;
        bool enviades = false;
    };
    std::shared_ptr<Esperes> esperes_;
};
