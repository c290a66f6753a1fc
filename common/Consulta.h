#pragma once
// The query object through which every statement passes: a statement held as
// parts (TParamConsulta), rendered for the connection's dialect (TRenderSQL),
// run with its values bound as typed parameters, and its result kept open for
// the caller to read. It never throws: a failure answers false and is
// reported to the central error entry (RegistreErrors.h).

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "common/DataHora.h"
#include "common/ParamConsulta.h"

class TConnexioBD;

// The open result of a query, positioned on its first row once opened.
class TResultat {
public:
    // connexio (optional) is the connection the query runs on, sql its text.
    explicit TResultat(QSqlQuery& q, const TConnexioBD* connexio = nullptr, const QStringList& sql = {});
    // No current row (empty result, or past the last row).
    bool Eof() const { return !q_.isValid(); }
    // The next row; false at the end. Opening the connection again ends
    // every result open on it: a read that comes to its end after that is
    // reported to the error entry (it may have ended short).
    bool Next();
    // Back to the first row: only on a scrollable result, or when still there.
    bool First();
    int NombreCamps() const { return int(registre_.count()); }
    QString NomCamp(int i) const { return registre_.fieldName(i); }
    // Field descriptions (names and types).
    const QSqlRecord& Registre() const { return registre_; }
    // The value of the current row; an invalid value for an unknown field or
    // no current row. Field names are compared without case.
    QVariant Valor(int i) const;
    QVariant Valor(const QString& camp) const;
    // The position of a field by its name (compared without case), -1 when
    // none: found once per result and name, then read from what was found.
    int Posicio(const QString& camp) const;
    QString Text(const QString& camp) const { return Valor(camp).toString(); }
    int Enter(const QString& camp) const { return Valor(camp).toInt(); }
    double Real(const QString& camp) const { return Valor(camp).toDouble(); }
    QByteArray Bytes(const QString& camp) const { return Valor(camp).toByteArray(); }
    bool EsNul(const QString& camp) const { return Valor(camp).isNull(); }
    // A date-time column as a day serial (0 for NULL or no date): from the
    // driver's date-time by its parts, or from SQLite's "yyyy-mm-dd hh:nn:ss".
    TDateTime DataHora(const QString& camp) const { return DataHoraDe(Valor(camp)); }
    // The same of a value read (or bound).
    static TDateTime DataHoraDe(const QVariant& v);
    QSqlQuery& query() { return q_; }

private:
    QSqlQuery& q_;
    QSqlRecord registre_;
    const TConnexioBD* connexio_;
    int generacio_;  // of the connection when the result was opened
    QStringList sql_;
    bool acabat_ = false;  // Next came to the end once
    // Positions found so far, by the name as the caller spelled it.
    mutable QHash<QString, int> posicions_;
};

// How a statement's new try, while it waits for another connection's lock,
// ended: it ran, the lock is still held, or it failed otherwise.
enum class TIntentBloqueig { Fet, Ocupat, Fallat };

// While one lives, the warnings Qt's ODBC driver gives of statements that
// fail are left out of the standard error: the tries of a wait for another
// connection's lock follow each other fast, and each says nothing.
class TSenseAvisosSentencia {
public:
    TSenseAvisosSentencia();
    ~TSenseAvisosSentencia();
    TSenseAvisosSentencia(const TSenseAvisosSentencia&) = delete;
    TSenseAvisosSentencia& operator=(const TSenseAvisosSentencia&) = delete;
};

class TConsulta {
public:
    // On a connection (nullptr: connexioPerDefecte()). Kinds 4
    // and 5 run on the native-driver connection (made on demand, engine "Z"),
    // kind 0 on its ODBC connection (engine "B"), the others on theirs ("A").
    explicit TConsulta(TConnexioBD* connexio = nullptr);
    // With an explicit engine letter: "Z" runs on the native-driver connection;
    // any other letter makes no data set (only the description is usable).
    TConsulta(TConnexioBD* connexio, QChar motor);
    ~TConsulta();
    TConsulta(const TConsulta&) = delete;
    TConsulta& operator=(const TConsulta&) = delete;

    // The statement description, filled by the caller.
    TParamConsulta Param;

    // Renders and runs: "D", "E", "I", "T", "U" execute; "S", "K" and "O" open
    // and keep their result ("K" on a scrollable cursor). Any other letter
    // runs nothing, reports and answers false. The SQL text is cleared first.
    bool Executar();
    // The SQL lines of the description in this query's dialect (empty when
    // the description is refused). Fixes the kind letter.
    QStringList TextSQL();
    // Appends the lines to the SQL text, binds the parameters and opens / executes.
    bool ObrirConsulta(const QStringList* linies = nullptr);
    bool ExecConsulta(const QStringList& linies);
    // Appends lines to the SQL text (nothing for nullptr).
    void AssignarSQL(const QStringList* linies);
    // Prepares, binds and executes the SQL text; no report.
    bool ExecutarSQL();
    // The SQL text held for the data set.
    QStringList TextSQLComplet() const { return sql_; }
    // Closes the result and clears the SQL text; description and parameters stay.
    void Buidar();
    // Back to an empty SELECT and no parameters; schema and result stay.
    void NovaConsulta();

    // Named parameters, written ":" + name in the SQL text (callers use
    // "_" + column). Type letters: "S" text, "I" integer (64-bit when it does
    // not fit in 32; 0 when not a number), "D" date-time text
    // (yyyymmddhhnnss and the other lengths of TextADataHora), "Y" number
    // (ValorNumeric), "N" a NULL date-time; any other letter is not bound.
    void AfegirParametre(const QString& nom, const QString& valor, QChar tipus);
    // A date-time parameter bound as NULL (a date the record does not have).
    void AfegirParametreDataNula(const QString& nom) { AfegirParametre(nom, QString(), QLatin1Char('N')); }
    // A binary parameter; a name already present keeps its first value.
    void AfegirParametreBlob(const QString& nom, const QByteArray& dades);
    void BuidarParametres();
    bool TeParametres() const { return !parametres_.isEmpty() || !blobs_.isEmpty(); }
    const Array2& Parametres() const { return parametres_; }
    int NombreParametres() const { return int(parametres_.size()); }

    // "K": scrollable cursor for the reads; any other letter forward-only.
    void TipusCursor(QChar lletra) { desplacable_ = lletra == QLatin1Char('K'); }
    // Reports on or off (off: failures answer false silently). Returns the value set.
    bool InformarErrors(bool informar) { return informar_ = informar; }

    // Rows the last "D", "U" or "I" run changed (MySQL/MariaDB: rows whose
    // values changed, not rows matched); -1 when unknown.
    int FilesAfectades() const;
    // The open result after a successful "S", "K" or "O" run; nullptr otherwise.
    TResultat* Resultat() { return resultat_.get(); }

    // Dialect pieces of the connection and of the renderer.
    QString ExprTrim(const QString& e) const;
    QString CondicioNoBuit(const QString& c) const;
    QString ExpandirMacros(const QString& item) const;
    QString PrefixEsquema() const;
    QString Concatenar(const QStringList& parts) const;
    QString FuncioData(QChar lletra, const QString& e) const;
    QString Condicional(const QString& c, const QString& si, const QString& sino) const;
    static QStringList AdaptarSqlite(const QStringList& linies);
    // The value a parameter of a type letter is bound with on a kind of
    // database (the rules of AfegirParametre); an invalid value for a letter
    // that is not bound.
    static QVariant ValorParametre(int tipusBd, QChar tipus, const QString& valor);
    // The database the query objects of a connection run on: for kinds 4 and
    // 5 its native-driver connection (made on demand), else its own.
    static QSqlDatabase BaseDades(TConnexioBD* connexio);

    int TipusBD() const { return tipus_; }
    QChar Motor() const { return motor_; }
    TConnexioBD* Connexio() const { return connexio_; }
    bool CondicionsObertes() const { return obertes_; }
    TVariantConsulta& Variant() { return variant_; }

    // Releases the data set, the description and the parameters; the object
    // is not used afterwards (the destructor runs it when not yet run).
    void TANCAR();

    // What new query objects do differently (the update tool sets its own at
    // start-up).
    static void establirVariant(const TVariantConsulta& variant);
    static TVariantConsulta variantPerDefecte();
    // The connection that a query object or direct write given none uses:
    // the main connection of the installed program context (the context
    // installs the provider; without one there is none).
    static void establirProveidorConnexio(TConnexioBD* (*proveidor)());
    static TConnexioBD* connexioPerDefecte();
    // How many reads (statements that opened a result) this thread has run
    // so far, on any connection: what reads back a change tells by it that
    // its verdict comes from the database.
    static quint64 LecturesFetes();
    // What the program does with a statement whose wait for another
    // connection's lock ran out (TConnexioBD::BloqueigEsgotat): the wait
    // runs provar, a new try of the statement, as long as it answers Ocupat
    // and the wait goes on, and answers whether a try ran it; false leaves
    // the failure as it is (a connection it does not wait on). Without one
    // (the update tool's), the failure stands.
    using EsperaBloqueig = bool (*)(TConnexioBD& connexio, const std::function<TIntentBloqueig()>& provar);
    static void establirEsperaBloqueig(EsperaBloqueig espera);
    // The one installed (nullptr: none), for a wait that hands on the
    // connections it does not wait on.
    static EsperaBloqueig esperaBloqueigInstallada();
    // How long a statement waits on the server for another connection's
    // lock before that wait takes over, for each connection, asked before
    // each statement and set once per session
    // (TConnexioBD::FixarMomentBloqueig): the program gives its own
    // connection a moment; -1 leaves a connection as its server or driver
    // has it. Without one, every connection waits so.
    using MomentBloqueig = int (*)(const TConnexioBD& connexio);
    static void establirMomentBloqueig(MomentBloqueig moment);
    // Whether a warning of Qt's SQL drivers (its text, a leading quote
    // left out) is the ODBC driver's word that a statement failed: the
    // failure is the statement's own, which its caller reports.
    static bool AvisSentenciaFallida(QStringView avis);

private:
    void crearConjunt();
    bool preparar();
    bool obrir();
    bool executar();
    bool perdudaConnexio() const;
    // A statement of a change that ran: the connection is told what its
    // undoing would lose (TConnexioBD::MarcarEfecteCanvi).
    void marcarEfecte() const;
    // The failure's text for the report: the driver's, or why the
    // connection is lost.
    QString missatgeFallada() const;
    QString detall(bool ambMissatge, const QString& missatge) const;
    void informar(const QString& rutina, const QString& codi, const QString& detall, const QString& missatge);

    TConnexioBD* connexio_ = nullptr;
    int generacio_ = 0;  // of the connection when the data set was made
    int tipus_ = 6;
    QChar motor_;
    TVariantConsulta variant_;
    std::unique_ptr<QSqlQuery> q_;
    std::unique_ptr<TResultat> resultat_;
    QStringList sql_;
    Array2 parametres_;
    QList<QPair<QString, QByteArray>> blobs_;
    bool informar_ = true;
    bool desplacable_ = false;
    bool obertes_ = false;
    bool refusat_ = false;
    bool tancat_ = false;
    QString errorPreparacio_;
};

// Direct writes: one UPDATE or DELETE in a short-lived query object on the
// connection (nullptr: connexioPerDefecte()). A failure is reported by the
// query object ("C00003") and then by the routine ("C00001").
// ferUpdate: the set text may hold several assignments; no condition updates
// every row.
bool ferUpdate(const QString& taula, const QString& sets, const QString& condicio,
               TConnexioBD* connexio = nullptr);
// Refuses an empty condition (it would delete every row).
bool ferDelete(const QString& taula, const QString& condicio, TConnexioBD* connexio = nullptr);
// Sets column to the date-time (bound), and second column (when given) to the integer.
bool ferUpdateData(const QString& taula, const QString& camp, const QString& camp2, TDateTime data, int valor,
                   const QString& condicio, TConnexioBD* connexio = nullptr);
// Sets column to the text (bound).
bool ferUpdateCadena(const QString& taula, const QString& camp, const QString& valor, const QString& condicio,
                     TConnexioBD* connexio = nullptr);
