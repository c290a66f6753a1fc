#include "data/Transaccio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <memory>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

namespace {

// The open change of each connection of this thread (a connection belongs
// to the thread that opened it).
struct Estat {
    int nivells = 0;
    bool fallada = false;
    QList<std::function<void(bool)>> enAcabar;
    // What to read back should the COMMIT get no reply, as stated; the
    // records written, for a change that stated nothing.
    QList<TRelectura> relectures;
    QList<int> escrits;
    // A wait of the change for another connection's lock was stopped by
    // the user or ran out, or the server undid the change meanwhile: the
    // change fails, and its later statements run no more.
    bool esperaAcabada = false;
};
thread_local QHash<const TConnexioBD*, Estat> estats;
// The connections whose last change lost them while its COMMIT ran.
thread_local QSet<const TConnexioBD*> incerts;

const QString unitat = QStringLiteral("PTransaccio");
// What the error log says of a wait for the turn, and of one for another
// connection's lock, that the user stopped.
constexpr int LiteralEsperaTornAturada = 700492;
constexpr int LiteralEsperaBloqueigAturada = 700493;
// The server lock that gives the numbering turn on MySQL/MariaDB. Locks are server-wide: the name holds
// the database's own (hashed, to stay within the 64 characters a lock name
// may have), so that databases on one server do not wait on each other.
const QString nomTorn = QStringLiteral("CONCAT('morvalitren_num_', MD5(COALESCE(DATABASE(), '')))");

bool esMySql(const TConnexioBD* c) { return c->tipus() == BD_MYSQL || c->tipus() == BD_MYSQL_ODBC; }

// How a try for the turn ended.
enum class Intent { Fet, Ocupat, Error, Perduda };

// One try waits this long on the server (GET_LOCK, SQLite's busy timeout);
// between two tries the windows have this long.
const QString segonsIntent = QStringLiteral("0.2");
constexpr int msIntentSqlite = 200;
constexpr int msEntreIntents = 100;
// A statement on the program's connection waits this long on the server
// for another connection's lock before the user is told (on MySQL/MariaDB a
// row, a table another session locked, the whole server under a backup's
// read lock; on SQLite the file's lock): a wait that short is no news.
constexpr int msMomentBloqueig = 1000;

Intent fallada(TConnexioBD* c, const QSqlQuery& q, const QString& sql, QString& error) {
    error = QStringLiteral("SQL:[") + sql + QStringLiteral("] ") + q.lastError().text();
    return c->FalladaDeConnexio(q.lastError(), &q) ? Intent::Perduda : Intent::Error;
}

// GET_LOCK answers 1 when had, 0 when its wait ran out (someone holds it).
Intent provarTornMySql(TConnexioBD* c, QString& error) {
    QSqlQuery q(c->bd());
    const QString sql = QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(nomTorn, segonsIntent);
    if (!q.exec(sql) || !q.next()) return fallada(c, q, sql, error);
    if (q.value(0).isNull()) {
        error = QStringLiteral("SQL:[") + sql + QStringLiteral("] NULL");
        return Intent::Error;
    }
    return q.value(0).toInt() == 1 ? Intent::Fet : Intent::Ocupat;
}

// The busy timeout of a SQLite connection (milliseconds), -1 when unknown.
int esperaSqlite(TConnexioBD* c) {
    QSqlQuery q(c->bd());
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : -1;
}

// SQLite's write lock at the start, waiting a short while for it (the
// connection's busy timeout, espera, comes back after the try); "database
// is locked" (SQLITE_BUSY) when the wait ran out.
Intent provarTornSqlite(TConnexioBD* c, int espera, QString& error) {
    QSqlQuery q(c->bd());
    const bool curta = espera > msIntentSqlite;
    if (curta) q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(msIntentSqlite));
    const bool fet = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QSqlError e = q.lastError();
    if (curta) QSqlQuery(c->bd()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(espera));
    if (fet) return Intent::Fet;
    error = QStringLiteral("SQL:[BEGIN IMMEDIATE] ") + e.text();
    const QString codi = e.nativeErrorCode();
    return codi == QLatin1String("5") || codi == QLatin1String("6") ? Intent::Ocupat : Intent::Error;
}

// The waits of this thread stopped by the user or run out (EsperesAturades).
thread_local quint64 esperesAturades = 0;

// Tells the user once the action in progress has ended, in the place of
// the messages it has now: what the action's windows say meanwhile (their
// "not stored" words, AvisarNoDesat) follows in the same message.
void avisarDespresAccio(int literal) {
    // Only the program's main thread has a user to tell; once per action.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    static QSet<int> pendents;
    if (pendents.contains(literal)) return;
    pendents.insert(literal);
    TInterficieOrdenada* ui = &marc().uiOrdenada();
    const int lloc = ui->Reservar(literal);
    QMetaObject::invokeMethod(
        app,
        [ui, lloc, literal] {
            pendents.remove(literal);
            // Told by the user interface that kept its place, while it is
            // still the program's.
            if (&marc().uiOrdenada() == ui) ui->Omplir(lloc, TextLiteral(literal));
        },
        Qt::QueuedConnection);
}

// After a try that found what it needs held by someone else: tells the
// user (avis) and, between new tries, keeps the windows alive; stops when
// the user stops the wait (error: the words of the literal aturada) or
// after msMaxim in all, and final says which. Without a user interface
// (another thread than the program's main one) nothing is told and the
// tries go on within the same bound.
Intent esperarAlliberament(TInterficieUsuari* ui, const QString& avis, const std::function<Intent(QString&)>& provar,
                           qint64 msMaxim, int aturada, QString& error, TEsperesInici::Final& final) {
    TInterficieMuda quieta;
    if (ui)
        ui->espera(avis);
    else
        ui = &quieta;
    QElapsedTimer rellotge;
    rellotge.start();
    Intent r = Intent::Ocupat;
    final = TEsperesInici::Final::Cap;
    while (r == Intent::Ocupat) {
        if (!ui->continuarEspera(msEntreIntents)) {
            // The log speaks the program's language, as the rest of it does.
            error = TextLiteral(aturada);
            final = TEsperesInici::Final::Aturada;
            ++esperesAturades;
            break;
        }
        if (rellotge.elapsed() >= msMaxim) {
            final = TEsperesInici::Final::Esgotada;
            ++esperesAturades;
            break;
        }
        r = provar(error);
    }
    if (ui != &quieta) ui->espera(QString());
    return r;
}

// Tries for the turn. While someone else holds it, tells the user after
// the first try and waits for it (esperarAlliberament).
Intent esperarTorn(const std::function<Intent(QString&)>& provar, qint64 msMaxim, QString& error) {
    const Intent r = provar(error);
    if (r != Intent::Ocupat) return r;
    TEsperesInici::Final final;
    const Intent fi = esperarAlliberament(&marc().ui(), TextLiteral(37356), provar, msMaxim, LiteralEsperaTornAturada,
                                          error, final);
    // Stopped, the user knows why; run out, the user is told first.
    if (final == TEsperesInici::Final::Esgotada) avisarDespresAccio(LiteralEsperaEsgotada);
    return fi;
}

}  // namespace

// The start-up's waits of each thread (TEsperesInici), the last made first.
class TEsperesIniciFil {
public:
    static TEsperesInici*& actual() {
        thread_local TEsperesInici* esperes = nullptr;
        return esperes;
    }
    // Those of the connection on this thread; nullptr when it has none.
    static TEsperesInici* de(const TConnexioBD* connexio) {
        for (TEsperesInici* e = actual(); e; e = e->anterior_)
            if (&e->connexio_ == connexio) return e;
        return nullptr;
    }
    static TInterficieUsuari& ui(TEsperesInici& e) { return e.ui_; }
    static QString avis(const TEsperesInici& e) {
        const QString text = e.literal_(TEsperesInici::LiteralAvis);
        return text.isEmpty() ? text : text.arg(SegonsEsperaBloqueig());
    }
    static void acabar(TEsperesInici& e, TEsperesInici::Final final) { e.final_ = final; }
};

namespace {

// A change whose COMMIT got no reply, from then until every read-back it
// stated has found what stands.
struct CanviPerRellegir {
    QList<TRelectura> relectures;  // still to read
    QTime moment;                  // when its COMMIT was sent
    bool llegit = false;           // every read-back has found what stands
    bool noDesat = false;          // a read-back found it not stored
    bool indecis = false;          // a read-back could not tell
    bool pendents = false;         // found stored, its window keeps edits still to be saved
    QStringList paraules;          // the writers' "not stored" words
    // Its notice has not shown yet: the notice tells the verdict.
    bool avisPendent = true;
};

// The changes of each connection (on this thread) whose notice has not
// shown yet.
thread_local QHash<const TConnexioBD*, QList<std::shared_ptr<CanviPerRellegir>>> perAvisar;

// A verdict found once the change's notice has shown is told on its own,
// after whatever action came since: it names the attempt it is about.
void dirVeredicte(const CanviPerRellegir& canvi) {
    if (canvi.avisPendent) return;
    const QString intent = TextLiteral(LiteralIntentCanvi).arg(canvi.moment.toString(QStringLiteral("HH:mm:ss")));
    const auto dir = [&intent](const QString& text) { marc().ui().missatge(intent + QStringLiteral(": ") + text); };
    if (!canvi.noDesat) {
        dir(TextLiteral(canvi.pendents  ? LiteralIntentPendent
                        : canvi.indecis ? LiteralIntentMostrat
                                        : LiteralIntentDesat));
        return;
    }
    if (canvi.paraules.isEmpty()) dir(TextLiteral(LiteralCanviNoDesat));
    for (const QString& p : canvi.paraules) dir(p);
}

// What a read-back found. Whether a change stands is told only by what was
// read in the database: a read-back that answered without reading anything
// (a window gone, a list closed, a program closing) cannot tell, and its
// answer is taken as unknown.
TResultatCanvi llegirRelectura(const TRelectura& relectura) {
    const quint64 abans = TConsulta::LecturesFetes();
    const TResultatCanvi r = relectura();
    if (r == TResultatCanvi::Incert || TConsulta::LecturesFetes() != abans) return r;
    RegistrarError(unitat, QStringLiteral("Rellegir"), QStringLiteral("C00003"),
                   QStringLiteral("Relectura sense cap lectura de la base de dades"), QString());
    return TResultatCanvi::Incert;
}

// Runs the read-backs once the connection is open; those whose read fails
// because the connection was lost again run at the next opening. Once all
// have read, their verdict is told.
void rellegir(TConnexioBD* connexio, std::shared_ptr<CanviPerRellegir> canvi) {
    connexio->RellegirEnObrir([connexio, canvi] {
        QList<TRelectura> queden;
        for (const TRelectura& r : std::as_const(canvi->relectures)) {
            switch (llegirRelectura(r)) {
            case TResultatCanvi::Desat:
                if (!r.decideix()) canvi->indecis = true;
                if (r.edicionsPendents()) canvi->pendents = true;
                break;
            case TResultatCanvi::NoDesat:
                canvi->noDesat = true;
                if (const QString p = r.noDesat(); !p.isEmpty() && !canvi->paraules.contains(p)) canvi->paraules << p;
                break;
            case TResultatCanvi::Incert:
                // Lost again: read at the next opening. A read that failed
                // otherwise cannot tell, and is left as it is.
                if (connexio->perduda())
                    queden << r;
                else
                    canvi->indecis = true;
                break;
            }
        }
        canvi->relectures = queden;
        if (!queden.isEmpty()) {
            rellegir(connexio, canvi);
            return;
        }
        canvi->llegit = true;
        dirVeredicte(*canvi);
    });
}

void informar(const QString& rutina, const QString& detall, const QString& missatge) {
    RegistrarError(unitat, rutina, QStringLiteral("C00003"), detall, missatge);
}

// Runs a control statement; with a result, its first value must be 1.
bool executar(QSqlDatabase bd, const QString& sql, bool resultat, const QString& rutina) {
    QSqlQuery q(bd);
    if (q.exec(sql) && (!resultat || (q.next() && q.value(0).toInt() == 1))) return true;
    informar(rutina, QStringLiteral("SQL:[") + sql + QLatin1Char(']'), q.lastError().text());
    return false;
}

// The waits for another connection's lock that the program bounds and
// tells are those of its own connection (the installed context's), whose
// user interface tells them; any other connection (a second workstation's
// in a test, the update tool's) waits as its server or file has it.
// The start-up's reads wait so too (TEsperesInici), on the connection and
// thread they are made for.
bool esperaDelPrograma(const TConnexioBD* c) {
    return c && (c == marc().connexio.get() || TEsperesIniciFil::de(c));
}

// The open change of the connection on this thread, nullptr when none.
Estat* canviObert(const TConnexioBD* connexio) {
    const auto it = estats.find(connexio);
    return it != estats.end() && it->nivells > 0 ? &*it : nullptr;
}

// The moment the program's own connection waits on the server for another
// connection's lock, set once per session before its statements run; any
// other connection waits as its server or file has it.
int momentBloqueig(const TConnexioBD& c) {
    return esperaDelPrograma(&c) && (esMySql(&c) || c.tipus() == BD_SQLITE) ? msMomentBloqueig : -1;
}

const bool momentInstallat = (TConsulta::establirMomentBloqueig(momentBloqueig), true);

// The change cannot go on: it fails, its later statements run nothing (the
// session may be out of its transaction) and its later waits end at once.
void aturarCanvi(TConnexioBD& connexio, Estat* canvi) {
    if (!canvi) return;
    canvi->fallada = true;
    canvi->esperaAcabada = true;
    connexio.AturarCanvi();
}

// A statement (or a COMMIT, or what a COMMIT waits for) whose short wait for
// another connection's lock ran out: tried again in tries that do not wait
// on the server, told to the user on the program's main thread, as long as
// the lock is held, the user waits and SegonsEsperaBloqueig() has not
// passed. A wait stopped or run out fails the change it belongs to, and
// any later wait of that change ends at once: the user is not asked twice.
// A server that undoes the whole change when such a wait runs out
// (innodb_rollback_on_timeout) has undone it by now: when the change had
// done nothing that is lost with it (no write, no locking read), each try
// begins it again first, and it goes on whole once a try runs; otherwise
// it is over, and stores nothing (the user is told why).
bool esperarBloqueig(TConnexioBD& connexio, const std::function<TIntentBloqueig()>& provar) {
    if (!esperaDelPrograma(&connexio)) return false;
    Estat* canvi = canviObert(&connexio);
    if (canvi && canvi->esperaAcabada) return false;
    bool reprendre = false;
    if (canvi && esMySql(&connexio) && !connexio.TransaccioOberta()) {
        if (connexio.efecteCanvi()) {
            aturarCanvi(connexio, canvi);
            informar(QStringLiteral("Bloqueig"), TextLiteral(LiteralCanviDesfetEspera), QString());
            avisarDespresAccio(LiteralCanviDesfetEspera);
            return false;
        }
        reprendre = true;
    }
    const int moment = connexio.momentBloqueig();
    const bool curtes = moment > 0 && connexio.PosarEsperaBloqueig(0);
    // The start-up's are told through its own user interface, in its words.
    TEsperesInici* inici = TEsperesIniciFil::de(&connexio);
    const QCoreApplication* app = QCoreApplication::instance();
    TInterficieUsuari* ui = inici ? &TEsperesIniciFil::ui(*inici)
                            : app && QThread::currentThread() == app->thread() ? &marc().ui()
                                                                                : nullptr;
    QString error;
    bool fora = false;  // a try found the session out of its transaction and could not begin it again
    TEsperesInici::Final final;
    const Intent r = esperarAlliberament(
        ui, inici ? TEsperesIniciFil::avis(*inici) : TextLiteral(37356),
        [&](QString& e) {
            // Begun again where the server ended it: nothing of it was
            // lost, and what it goes on with runs inside it.
            if (reprendre && !connexio.TransaccioOberta() && !connexio.bd().transaction()) {
                fora = true;
                e = QStringLiteral("BEGIN ") + connexio.bd().lastError().text();
                return Intent::Error;
            }
            switch (provar()) {
            case TIntentBloqueig::Fet: return Intent::Fet;
            case TIntentBloqueig::Ocupat: return Intent::Ocupat;
            case TIntentBloqueig::Fallat: break;
            }
            e.clear();  // the statement's own failure is reported by its caller
            // Outside its transaction nothing more of the change may run.
            fora = reprendre && !connexio.TransaccioOberta();
            return Intent::Error;
        },
        qint64(SegonsEsperaBloqueig()) * 1000, LiteralEsperaBloqueigAturada, error, final);
    if (curtes) connexio.PosarEsperaBloqueig(moment);
    // Stopped, the user knows why; run out, the user is told first. The
    // start-up says either in its own words.
    if (inici && final != TEsperesInici::Final::Cap)
        TEsperesIniciFil::acabar(*inici, final);
    else if (ui && final == TEsperesInici::Final::Esgotada)
        avisarDespresAccio(LiteralEsperaEsgotada);
    if (r == Intent::Fet) return true;
    // The change's window may have gone while the wait ran the event loop:
    // the change is looked up again.
    if (r == Intent::Ocupat || fora) aturarCanvi(connexio, canviObert(&connexio));
    if (r == Intent::Ocupat || !error.isEmpty())
        informar(QStringLiteral("Bloqueig"), error.isEmpty() ? QStringLiteral("Espera esgotada") : error, QString());
    return false;
}

const bool esperaInstallada = (TConsulta::establirEsperaBloqueig(esperarBloqueig), true);

// Runs a statement of the change's end on the connection, waiting as any
// statement does for another connection's lock; error: its failure.
bool executarEsperant(TConnexioBD* c, const QString& sql, QSqlError& error) {
    QSqlQuery q(c->bd());
    const bool ok = ExecutarEsperantBloqueig(*c, q, sql);
    error = q.lastError();
    return ok;
}

// Sends the COMMIT of the change's outermost level. SQLite's waits for the
// readers of other connections to end, its transaction still open; a wait
// stopped leaves it to be rolled back. On MySQL/MariaDB the COMMIT of a
// change that wrote waits for the whole server's read lock (a backup's
// FLUSH TABLES WITH READ LOCK), and the server undoes the change when that
// wait runs out: what it waits for is waited for first, where nothing is
// lost, with a read of a table the change wrote that would lock it (and
// locks nothing, its condition false).
bool enviarCommit(TConnexioBD* c, QSqlError& error) {
    QSqlDatabase bd = c->bd();
    if (esperaDelPrograma(c)) {
        if (c->tipus() == BD_SQLITE) return executarEsperant(c, QStringLiteral("COMMIT"), error);
        static const QRegularExpression nom(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (const QString taula = c->taulaEscritaCanvi(); esMySql(c) && nom.match(taula).hasMatch()) {
            const QString sonda = QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0 FOR UPDATE").arg(taula);
            QSqlError e;
            // A probe that fails otherwise tells nothing: the COMMIT goes on.
            if (!executarEsperant(c, sonda, e) && c->canviAturat()) {
                error = e;
                return false;
            }
        }
    }
    const bool ok = bd.commit();
    error = bd.lastError();
    return ok;
}

}  // namespace

quint64 EsperesAturades() { return esperesAturades; }

bool ExecutarEsperantBloqueig(TConnexioBD& connexio, QSqlQuery& q, const QString& sql) {
    connexio.FixarMomentBloqueig(momentBloqueig(connexio));
    bool ok = q.exec(sql);
    if (!ok && connexio.BloqueigEsgotat(q.lastError())) {
        // The tries follow each other fast: the ODBC driver's warning of
        // each one that finds the lock still held is left out of the
        // standard error.
        const TSenseAvisosSentencia senseAvisos;
        ok = esperarBloqueig(connexio, [&] {
            if (q.exec(sql)) return TIntentBloqueig::Fet;
            return connexio.BloqueigEsgotat(q.lastError()) ? TIntentBloqueig::Ocupat : TIntentBloqueig::Fallat;
        });
    }
    return ok;
}

TEsperesInici::TEsperesInici(TConnexioBD& connexio, TInterficieUsuari& ui, const Literal& literal)
    : connexio_(connexio), ui_(ui), literal_(literal), anterior_(TEsperesIniciFil::actual()) {
    TEsperesIniciFil::actual() = this;
}

TEsperesInici::~TEsperesInici() {
    // Made and freed in order on its thread.
    TEsperesIniciFil::actual() = anterior_;
}

QString TEsperesInici::Missatge(const QString& taules) const {
    if (final_ == Final::Cap) return {};
    const QString text = literal_(final_ == Final::Aturada ? LiteralAturada : LiteralEsgotada);
    if (text.isEmpty()) return text;
    return final_ == Final::Aturada ? text.arg(taules) : text.arg(taules).arg(SegonsEsperaBloqueig());
}

int& SegonsEsperaBloqueig() {
    static int segons = 600;
    return segons;
}

TTransaccio::TTransaccio(TConnexioBD* connexio, bool torn, TRelectura relectura) : connexio_(connexio) {
    if (!connexio_) {
        informar(QStringLiteral("Iniciar"), QStringLiteral("Sense connexió"), QString());
        acabada_ = true;
        return;
    }
    Estat& e = estats[connexio_];
    if (e.nivells > 0) {
        ++e.nivells;
        iniciada_ = true;
        if (relectura) e.relectures.append(std::move(relectura));
        return;
    }
    incerts.remove(connexio_);
    // A change whose outcome is unknown is read back before any other
    // begins. The writers of the user's actions run the read-back first
    // (EsperaRelectura); one that meets it still waiting here begins
    // nothing, and the user is told why. The connection, lost, is opened
    // again, so that the read-back runs once this action has ended.
    if (connexio_->relecturaPendent()) {
        informar(QStringLiteral("Iniciar"), TextLiteral(LiteralRelecturaPendent), QString());
        if (!connexio_->perduda() || connexio_->TractarPerdua(true))
            marc().ui().missatge(TextLiteral(LiteralRelecturaPendent));
        estats.remove(connexio_);
        acabada_ = true;
        return;
    }
    // A connection lost before the change opened holds nothing of it: it
    // is opened again and the beginning tried once more. One known to be
    // lost is opened again first: no statement runs on a closed connection.
    bool perduda = connexio_->perduda();
    for (int intent = 0; intent < 2 && !iniciada_; ++intent) {
        if (perduda ? !connexio_->TractarPerdua(true) : intent > 0) break;
        perduda = false;
        iniciar(torn, perduda);
    }
    if (!iniciada_) {
        estats.remove(connexio_);
        acabada_ = true;
        return;
    }
    connexio_->ObrirCanvi();
    estats[connexio_] = Estat();
    estats[connexio_].nivells = 1;
    if (relectura) estats[connexio_].relectures.append(std::move(relectura));
    principal_ = true;
}

// Takes the turn (when asked) and begins the transaction; perduda tells
// that a failure came from a lost connection.
void TTransaccio::iniciar(bool torn, bool& perduda) {
    QString error;
    // Every wait for another connection, the turn's included, is bounded
    // by the program's one bound.
    const qint64 msMaxim = qint64(SegonsEsperaBloqueig()) * 1000;
    connexio_->FixarMomentBloqueig(momentBloqueig(*connexio_));
    if (torn && esMySql(connexio_)) {
        const Intent r = esperarTorn([&](QString& e) { return provarTornMySql(connexio_, e); }, msMaxim, error);
        if (r != Intent::Fet) {
            perduda = r == Intent::Perduda;
            informar(QStringLiteral("Torn"), error, QString());
            return;
        }
        torn_ = true;
    }
    QSqlDatabase bd = connexio_->bd();
    // SQLite takes its write lock at the start, so that writers queue up
    // instead of failing halfway.
    bool ok = true;
    if (connexio_->tipus() == BD_SQLITE) {
        const int espera = esperaSqlite(connexio_);
        ok = esperarTorn([&](QString& e) { return provarTornSqlite(connexio_, espera, e); }, msMaxim, error) ==
             Intent::Fet;
        if (!ok) informar(QStringLiteral("Iniciar"), error, QString());
    } else {
        ok = bd.transaction();
        if (!ok) {
            perduda = connexio_->FalladaDeConnexio(bd.lastError());
            informar(QStringLiteral("Iniciar"), QStringLiteral("BEGIN"), bd.lastError().text());
        }
    }
    if (!ok) {
        if (torn_) executar(bd, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nomTorn), false, QStringLiteral("Torn"));
        torn_ = false;
        return;
    }
    iniciada_ = true;
}

TTransaccio::~TTransaccio() {
    if (!acabada_) acabar(false);
}

void TTransaccio::Fallar() {
    if (iniciada_ && estats.contains(connexio_)) estats[connexio_].fallada = true;
}

TResultatCanvi TTransaccio::Confirmar() {
    if (acabada_) return TResultatCanvi::NoDesat;
    const bool ok = !estats.value(connexio_).fallada;
    acabar(true);
    if (principal_ && incert_) return TResultatCanvi::Incert;
    return ok && (!principal_ || confirmada_) ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
}

void TTransaccio::acabar(bool confirmar) {
    acabada_ = true;
    if (!confirmar) estats[connexio_].fallada = true;
    if (!principal_) {
        --estats[connexio_].nivells;
        return;
    }
    QSqlDatabase bd = connexio_->bd();
    // A change whose connection was lost on the way lost its writes with it.
    if (connexio_->perduda()) estats[connexio_].fallada = true;
    const QTime moment = QTime::currentTime();
    if (!estats[connexio_].fallada) {
        if (EnConfirmar()) EnConfirmar()(*connexio_);
        QSqlError error;
        // It may wait for another connection's lock while the windows run:
        // the change's state is looked up again afterwards.
        confirmada_ = enviarCommit(connexio_, error);
        // Its wait for the whole server's read lock ran out (a backup's
        // lock taken after the change made sure it was free): the server
        // undid the change.
        if (!confirmada_ && esMySql(connexio_) && esperaDelPrograma(connexio_) && !connexio_->canviAturat() &&
            connexio_->BloqueigEsgotat(error))
            avisarDespresAccio(LiteralCanviDesfetEspera);
        if (!confirmada_) {
            // Lost while the COMMIT ran: the server may have committed
            // before its reply was lost.
            incert_ = connexio_->FalladaDeConnexio(error);
            if (incert_) connexio_->TractarPerdua(false);
            informar(QStringLiteral("Confirmar"), QStringLiteral("COMMIT"), error.text());
            bd.rollback();
        }
    } else {
        bd.rollback();
    }
    Estat& e = estats[connexio_];
    // A lost connection held no lock: nothing to release.
    if (torn_ && !connexio_->perduda())
        executar(bd, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nomTorn), false, QStringLiteral("Torn"));
    const bool confirmat = !e.fallada && confirmada_;
    const QList<std::function<void(bool)>> accions = std::move(e.enAcabar);
    QList<TRelectura> relectures = std::move(e.relectures);
    const QList<int> escrits = std::move(e.escrits);
    estats.remove(connexio_);
    if (incert_) incerts.insert(connexio_);
    // Opened again, and the user told, when it was lost during the change.
    connexio_->TancarCanvi(incert_);
    // Whether the change stands is unknown: what its writer stated (else
    // the records it wrote) is read back once the connection is open, after
    // the user has been told.
    if (incert_) {
        if (relectures.isEmpty())
            relectures << TRelectura::NomesMostra([escrits] {
                return RellegirRegistres(escrits) ? TResultatCanvi::Desat : TResultatCanvi::Incert;
            });
        auto canvi = std::make_shared<CanviPerRellegir>();
        canvi->relectures = std::move(relectures);
        canvi->moment = moment;
        perAvisar[connexio_].append(canvi);
        rellegir(connexio_, std::move(canvi));
    }
    for (const auto& accio : accions) accio(confirmat);
}

bool CanviIncert(const TConnexioBD* connexio) { return connexio && incerts.contains(connexio); }

TRelecturaPrevia EsperaRelectura(TConnexioBD* connexio, bool dirSenseServidor) {
    if (!connexio || !connexio->relecturaPendent()) return TRelecturaPrevia::Cap;
    // Opened again first; a server still out of reach has been told.
    if (connexio->perduda() && !connexio->TractarPerdua(true, dirSenseServidor)) return TRelecturaPrevia::Pendent;
    connexio->ExecutarEsperes();
    return connexio->relecturaPendent() ? TRelecturaPrevia::Pendent : TRelecturaPrevia::Rellegida;
}

bool SeguirDespresRelectura(TConnexioBD* connexio, const std::function<bool()>& seguir) {
    switch (EsperaRelectura(connexio)) {
    case TRelecturaPrevia::Cap: return true;
    case TRelecturaPrevia::Rellegida: return !seguir || seguir();
    case TRelecturaPrevia::Pendent: return false;
    }
    return false;
}

bool DirResultat(TResultatCanvi resultat, const QString& noDesat) {
    if (resultat == TResultatCanvi::NoDesat) AvisarNoDesat(noDesat);
    return resultat == TResultatCanvi::Desat;
}

QString AvisCanviIncert(TConnexioBD* connexio, bool rellegir) {
    if (connexio && rellegir) connexio->ExecutarEsperes();
    bool callat = false, indecis = false, pendent = false, edicions = false;
    QStringList noDesat;
    for (const std::shared_ptr<CanviPerRellegir>& c : perAvisar.take(connexio)) {
        c->avisPendent = false;
        if (!c->llegit)
            pendent = true;  // it will be told, naming its attempt, once read back
        else if (c->noDesat && c->paraules.isEmpty())
            callat = true;  // its writer has no words of its own for it
        else if (c->noDesat)
            for (const QString& p : std::as_const(c->paraules)) {
                if (!noDesat.contains(p)) noDesat << p;
            }
        else if (c->pendents)
            edicions = true;  // found stored, shown with edits still to be saved
        else if (c->indecis)
            indecis = true;  // found stored otherwise
    }
    // The writers' own "not stored" words first: their windows keep what
    // was not stored.
    if (callat) noDesat << TextLiteral(LiteralCanviNoDesat);
    if (!noDesat.isEmpty()) return noDesat.join(QStringLiteral("\n\n"));
    // Some change still waits to be read back: it may have been stored,
    // and will be read again once the connection is back.
    if (pendent || !connexio || connexio->relecturaPendent()) return TextLiteral(700330);
    return TextLiteral(edicions ? LiteralCanviPendent : indecis ? LiteralCanviMostrat : LiteralCanviRellegit);
}

std::function<void(TConnexioBD&)>& EnConfirmar() {
    static std::function<void(TConnexioBD&)> accio;
    return accio;
}

bool CanviObert(const TConnexioBD* connexio) {
    const auto it = estats.constFind(connexio);
    return connexio && it != estats.constEnd() && it->nivells > 0;
}

void AlAcabarCanvi(TConnexioBD* connexio, const std::function<void(bool)>& accio) {
    if (!accio) return;
    auto it = estats.find(connexio);
    if (!connexio || it == estats.end() || it->nivells <= 0) {
        accio(true);
        return;
    }
    it->enAcabar.append(accio);
}

void RellegirSiIncert(TConnexioBD* connexio, TRelectura relectura) {
    auto it = estats.find(connexio);
    if (!relectura || !connexio || it == estats.end() || it->nivells <= 0) return;
    it->relectures.append(std::move(relectura));
}

void MarcarRegistreEscrit(TConnexioBD* connexio, int registre) {
    auto it = estats.find(connexio);
    if (registre <= 0 || !connexio || it == estats.end() || it->nivells <= 0) return;
    if (!it->escrits.contains(registre)) it->escrits.append(registre);
}

QList<int> RegistresEscrits(const TConnexioBD* connexio) {
    const auto it = estats.constFind(connexio);
    return connexio && it != estats.constEnd() && it->nivells > 0 ? it->escrits : QList<int>();
}

std::function<bool(const QList<int>&)>& RelecturaRegistres() {
    static std::function<bool(const QList<int>&)> relectura;
    return relectura;
}

bool RellegirRegistres(const QList<int>& registres) {
    return !RelecturaRegistres() || RelecturaRegistres()(registres);
}

TResultatCanvi ferTransaccio(TConnexioBD* connexio, bool torn, const std::function<bool()>& cos,
                             const std::function<bool()>& conflicte, const TRelectura& relectura) {
    for (int intent = 0; intent < 2; ++intent) {
        TTransaccio t(connexio, torn, relectura);
        if (!t.iniciada()) return TResultatCanvi::NoDesat;
        if (!cos()) t.Fallar();
        const TResultatCanvi r = t.Confirmar();
        // A change that may have been stored is never run again.
        if (r != TResultatCanvi::NoDesat || !t.principal() || !conflicte || !conflicte()) return r;
    }
    return TResultatCanvi::NoDesat;
}
