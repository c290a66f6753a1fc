#pragma once
// One logical change as one database transaction on a connection.
//
// Transactions on one connection nest: the outermost begins, commits or
// rolls back; an inner one joins it, and its failure makes the whole change
// fail. A write that numbers new rows by MAX + 1 asks for the numbering turn:
// writers on other connections then wait for it (a named server lock on
// MySQL/MariaDB; the write lock taken at the start on SQLite), so two
// workstations never read the same maximum.

#include "common/ResultatCanvi.h"

#include <QList>
#include <QString>
#include <functional>
#include <type_traits>

class TConnexioBD;

// How a change ended (common/ResultatCanvi.h): on Incert the commit path
// tells the user, with what the read-back the writer stated finds.

// What a change reads back when its COMMIT gets no reply, and what its
// writer tells the user should the change be found not stored. The server
// may have stored the change before its answer was lost, so nobody can
// tell whether it stands: the commit path reads it back once the connection
// is open again, before any new change begins on it, so that the writer's
// window shows what is stored and a retry never stores the change twice.
// Nothing is retried. The read answers what it found:
//   Desat    the change stands, and the writer's windows now show it (each
//            loaded as when it opens, keeping its own edits not yet due);
//   NoDesat  nothing of it stands: the windows keep what the user typed,
//            and the writer's "not stored" words (noDesat) are told;
//   Incert   the read itself could not be made (the connection lost again):
//            it runs again at the next opening.
// The user hears one message per change: the writer's own "not stored"
// words when it was found not stored, "what is shown is what is stored"
// when it was found stored (LiteralCanviRellegit; or, when the writer's
// window keeps edits made since, that those are still to be saved,
// LiteralCanviPendent), or, while it cannot be read back yet, that it will
// be (700330); a verdict told later, after another action, names the
// attempt it is about (LiteralIntentCanvi).
class TRelectura {
public:
    TRelectura() = default;
    template <class F, std::enable_if_t<std::is_invocable_r_v<TResultatCanvi, F&> &&
                                            !std::is_same_v<std::decay_t<F>, TRelectura>, int> = 0>
    TRelectura(F llegir, QString noDesat = {})
        : llegir_(std::move(llegir)), noDesat_([t = std::move(noDesat)] { return t; }) {}
    // Words that depend on what is there when the change is found not
    // stored (a window still open or gone).
    template <class F, std::enable_if_t<std::is_invocable_r_v<TResultatCanvi, F&> &&
                                            !std::is_same_v<std::decay_t<F>, TRelectura>, int> = 0>
    TRelectura(F llegir, std::function<QString()> noDesat)
        : llegir_(std::move(llegir)), noDesat_(std::move(noDesat)) {}

    explicit operator bool() const { return bool(llegir_); }
    // What it found; nothing to read tells nothing (Incert). The commit path
    // takes Desat or NoDesat only from a read-back that read the database
    // (TConsulta::LecturesFetes): one that answered without reading is
    // taken as unknown, whatever it said.
    TResultatCanvi operator()() const { return llegir_ ? llegir_() : TResultatCanvi::Incert; }
    // The writer's own words for a change found not stored ("": it tells nothing).
    QString noDesat() const { return noDesat_ ? noDesat_() : QString(); }
    // A read-back that only shows what is stored, without telling whether
    // the change stands (the records a change wrote, read again): its Desat
    // says that the windows show what is stored, not that the change was.
    static TRelectura NomesMostra(std::function<TResultatCanvi()> llegir) {
        TRelectura r(std::move(llegir));
        r.decideix_ = false;
        return r;
    }
    bool decideix() const { return decideix_; }
    // Asked once the read found the change stored: whether the writer's
    // window shows the stored change with edits the user made since, which
    // are still to be saved (then what is shown is not what is stored, and
    // the verdict says so instead).
    TRelectura& AmbEdicionsPendents(std::function<bool()> pendents) {
        pendents_ = std::move(pendents);
        return *this;
    }
    bool edicionsPendents() const { return pendents_ && pendents_(); }

private:
    std::function<TResultatCanvi()> llegir_;
    std::function<QString()> noDesat_;
    std::function<bool()> pendents_;
    bool decideix_ = true;
};

// The line a list of actions gives an action whose COMMIT got no reply:
// that it may have been done.
inline constexpr int LiteralCanviIncert = 700331;
// The notice of a change whose COMMIT got no reply that the read-back found
// stored (the screen shows it); before it can be read back, 700330 says it
// will be read again when the connection is back.
inline constexpr int LiteralCanviRellegit = 700332;
// A verdict told after another action has begun names the attempt it is
// about: "Change of <time>", then the verdict; found stored, these words.
inline constexpr int LiteralIntentCanvi = 700430;
inline constexpr int LiteralIntentDesat = 700431;
// A change found not stored whose writer has no words of its own for it.
inline constexpr int LiteralCanviNoDesat = 700435;
// A change read back by what it wrote, which tells the windows what is
// stored but not whether the change stands: may have been stored, what is
// shown is what is stored; told later, after the attempt's name.
inline constexpr int LiteralCanviMostrat = 700436;
inline constexpr int LiteralIntentMostrat = 700437;
// A change found stored whose window shows it with edits the user made
// since, not stored yet (TRelectura::AmbEdicionsPendents): the change was
// stored, and those edits are still to be saved; told later, after the
// attempt's name.
inline constexpr int LiteralCanviPendent = 700470;
inline constexpr int LiteralIntentPendent = 700471;
// What a change that meets an earlier change still waiting to be read back
// tells the user: nothing was done, try again.
inline constexpr int LiteralRelecturaPendent = 700333;


// A change that meets another workstation's long change (an import holding
// the write turn) waits for it in short tries. After the first try that
// finds the turn taken it tells the user (literal 37356, the user
// interface's espera) and, between tries, lets the windows repaint and the
// timers run (continuarEspera); the user may stop the wait there. It fails
// when the user stops it, or once it has waited SegonsEsperaBloqueig().

// A statement on the program's connection (the installed context's) that
// meets a lock another connection holds waits for it a moment on the
// server: on MySQL/MariaDB a row, a table another session locked (LOCK
// TABLES), the whole server under a backup's read lock (FLUSH TABLES WITH
// READ LOCK), a COMMIT under that lock; on SQLite the file's lock met by a
// read, a write or a COMMIT. Then it is tried again in short tries, told to
// the user as the wait for the turn is, while the windows repaint and the
// user may stop it. Stopped, or once it has waited this many seconds (the
// program's [Config] TempsBloqueig), the statement fails, and so does the
// change it belongs to, which stores nothing and runs nothing more. A
// server that undoes the whole transaction when such a wait runs out
// (innodb_rollback_on_timeout) has the change begun again where nothing of
// it is lost yet (it has written nothing and locked nothing), so that it
// goes on whole; a change it undid after it wrote stores nothing, and the
// user is told so (LiteralCanviDesfetEspera). A COMMIT first waits, where
// nothing is lost, for the whole server's read lock that it would wait for.
// Tests may lower it.
int& SegonsEsperaBloqueig();

// When a wait for another workstation runs out, the user is told so once
// the action has ended, before the words with which the window whose
// change it ended says that nothing was stored (AvisarNoDesat joins them);
// and so when the server undid a change whose wait ran out.
inline constexpr int LiteralEsperaEsgotada = 700520;
inline constexpr int LiteralCanviDesfetEspera = 700521;
// How many waits for another connection (its lock, the turn) this thread
// has had stopped by the user or run out so far: an action that compares it
// before and after knows whether one ended it on its way, before its change
// as inside it, and says that nothing was stored.
quint64 EsperesAturades();

class QSqlQuery;
class TInterficieUsuari;

// The start-up's reads wait for another connection's lock as the program's
// own do (a moment on the server, then short tries bounded by
// SegonsEsperaBloqueig() that the user may stop), before the program's
// literal table is read: on the program's connection, on the loader's own
// connection (on its thread) and on the sign-in code command's. While this
// object lives, the waits of that connection on the thread that made it are
// told through ui with the start-up's notice (a built-in literal, as the
// rest of the start-up's words): ui tells it in its own way and stops it
// when continuarEspera answers false; it is called on this thread only. A
// wait that lets go of nothing is not told again after the action: the
// start-up fails with its own words (Missatge).
class TEsperesInici {
public:
    // The built-in literal of a number in the start-up's language.
    using Literal = std::function<QString(int numero)>;
    // The notice (%1 the seconds at most) and the words of a wait that ran
    // out (%1 the tables it read, %2 the seconds) or that the user stopped
    // (%1 the tables).
    static constexpr int LiteralAvis = 80623;
    // The notice's button, before the literal table is read.
    static constexpr int LiteralBoto = 80624;
    static constexpr int LiteralEsgotada = 80625;
    static constexpr int LiteralAturada = 80626;

    TEsperesInici(TConnexioBD& connexio, TInterficieUsuari& ui, const Literal& literal);
    ~TEsperesInici();
    TEsperesInici(const TEsperesInici&) = delete;
    TEsperesInici& operator=(const TEsperesInici&) = delete;

    // How the last wait that let go of nothing ended: none did yet, the
    // user stopped it, or it ran out.
    enum class Final { Cap, Aturada, Esgotada };
    Final final() const { return final_; }
    // What the start-up says when one did, naming the tables it read
    // ("" while none did).
    QString Missatge(const QString& taules) const;

private:
    // The thread's current one and the wait's end reach it here.
    friend class TEsperesIniciFil;
    TConnexioBD& connexio_;
    TInterficieUsuari& ui_;
    Literal literal_;
    Final final_ = Final::Cap;
    TEsperesInici* anterior_;
};

// Runs one statement on the connection outside the query objects, waiting
// for another connection's lock as they do; q keeps its outcome.
bool ExecutarEsperantBloqueig(TConnexioBD& connexio, QSqlQuery& q, const QString& sql);

class TTransaccio {
public:
    // Begins a transaction on the connection, or joins the one open on it.
    // With torn, the outermost level also takes the numbering turn first;
    // an inner level joins the change as it is. A connection found lost
    // when the change begins is opened again and the beginning tried once
    // more (nothing was written yet); one lost during the change makes the
    // change fail and be undone, and is opened again when it ends. While an
    // earlier change whose outcome is unknown waits to be read back
    // (EsperaRelectura) no new change begins. relectura is what the writer
    // reads back should the COMMIT get no reply (RellegirSiIncert).
    explicit TTransaccio(TConnexioBD* connexio, bool torn = false, TRelectura relectura = {});
    // Rolls back when the change was neither confirmed nor already failed.
    ~TTransaccio();
    TTransaccio(const TTransaccio&) = delete;
    TTransaccio& operator=(const TTransaccio&) = delete;

    // False when the transaction (or the turn) could not be had; the
    // failure has been reported.
    bool iniciada() const { return iniciada_; }
    bool principal() const { return principal_; }
    // Ends this level. The outermost commits when nothing inside failed,
    // else rolls back; the answer is how the change ended. An inner level
    // answers Desat while nothing has failed so far, else NoDesat. A
    // connection lost while the COMMIT itself runs leaves the outcome
    // unknown (Incert): the server may have stored the change before its
    // reply was lost.
    TResultatCanvi Confirmar();
    // Marks the change as failed; the outermost level will roll it back.
    void Fallar();

private:
    void iniciar(bool torn, bool& perduda);
    void acabar(bool confirmar);

    TConnexioBD* connexio_;
    bool iniciada_ = false;
    bool principal_ = false;
    bool acabada_ = false;
    bool torn_ = false;
    bool confirmada_ = false;
    bool incert_ = false;
};

// Runs cos as one change. At the outermost level a failure rolls everything
// back; when conflicte then says the failure came from a clash with another
// writer (an id taken meanwhile), cos runs once more in a new transaction.
// Nested in an open transaction, cos runs once and a failure fails the
// outer change, which the answer then says nothing of (Desat: nothing
// failed so far). relectura: what to read back should the COMMIT get no
// reply.
TResultatCanvi ferTransaccio(TConnexioBD* connexio, bool torn, const std::function<bool()>& cos,
                   const std::function<bool()>& conflicte = {}, const TRelectura& relectura = {});

// States what the change open on the connection (on this thread) reads back
// should its COMMIT get no reply; a nested level states it for the whole
// change. Several run in the order stated. A change that states nothing
// reads back the records it wrote (MarcarRegistreEscrit) through
// RelecturaRegistres, never taking the change as not made. Without an open
// change it does nothing.
void RellegirSiIncert(TConnexioBD* connexio, TRelectura relectura);

// The record routines mark each record (reg row) a change writes: created,
// changed, removed, or the origin of a link written or taken away.
void MarcarRegistreEscrit(TConnexioBD* connexio, int registre);
// The records the change open on the connection (on this thread) has marked
// so far; none without an open change. A writer that states its own
// read-back reads them back with it.
QList<int> RegistresEscrits(const TConnexioBD* connexio);

// How the records of a change that stated no read-back are read back: the
// program installs it (memory, lists and roster follow what is stored);
// unset, nothing is read.
std::function<bool(const QList<int>& registres)>& RelecturaRegistres();
// Those records read back through it: false when a read failed, true when
// they were read or it is unset (nothing to read).
bool RellegirRegistres(const QList<int>& registres);

// Whether a change is open on the connection (on this thread).
bool CanviObert(const TConnexioBD* connexio);

// Whether the last change begun on the connection (on this thread) lost its
// connection while its COMMIT ran, so that it may have been stored; false
// once another change is begun or refused. The callers of AlAcabarCanvi see
// it already when their actions run.
bool CanviIncert(const TConnexioBD* connexio);

// Before a change the user asked for: the read-backs of earlier changes
// whose outcome is unknown that still wait on the connection
// (TConnexioBD::RellegirEnObrir) run now, the connection opened again
// first when it is known to be lost, so that the change goes on from what
// is stored. Called where the action begins, before the writer holds
// anything a read-back may reload.
enum class TRelecturaPrevia {
    Cap,        // none waited: the change goes on
    Rellegida,  // run now: the windows show what is stored, and the change
                // goes on only if its window still asks for it (a retry of
                // a change found stored has nothing left to do)
    Pendent,    // one still waits (the server is still out of reach, which
                // the user has been told): write nothing, so that a retry
                // never repeats a change that was stored
};
// dirSenseServidor false: a server still out of reach is not told (the
// caller says so in its own words).
TRelecturaPrevia EsperaRelectura(TConnexioBD* connexio, bool dirSenseServidor = true);

// The wait of a change the user asked for, in one step: whether the action
// goes on. It does when no read-back waited; when they ran now, only if
// seguir (the window still asks for the change; unset: it does) says so;
// never while one still waits (the user has been told why).
bool SeguirDespresRelectura(TConnexioBD* connexio, const std::function<bool()>& seguir = {});

// How a change the user asked for ended, told in one place: NoDesat shows
// the writer's "not stored" words (nothing when they are empty; in the
// notice of a server out of reach met in the same action, AvisarNoDesat), Incert
// nothing now (the commit path tells it with what the read-back finds),
// Desat nothing. The answer is whether the change stands.
bool DirResultat(TResultatCanvi resultat, const QString& noDesat);

// The notice of a change on the connection whose COMMIT got no reply: the
// read-backs that wait there run now (when it is open), and the answer is
// what the user is to hear of them, one message: the writers' own "not
// stored" words of a change found not stored (LiteralCanviNoDesat when its
// writer has none), LiteralCanviRellegit when every change read back was
// found stored (LiteralCanviPendent when a window keeps edits made since,
// still to be saved; LiteralCanviMostrat when one only showed what is
// stored without telling whether it stands), and 700330 while one still
// cannot be read back (its verdict is told once it is, naming its
// attempt). Without rellegir nothing is run now (a connection not known to
// be alive): what was read back already is told.
QString AvisCanviIncert(TConnexioBD* connexio, bool rellegir = true);

// Runs just before the outermost level of a change sends its COMMIT, with
// its connection (nothing by default). Tests reproduce there what a server
// or a network may do at that moment.
std::function<void(TConnexioBD&)>& EnConfirmar();

// Runs accio once the change open on the connection ends, with true when it
// was committed and false when it was rolled back (in the order given).
// Without an open change it runs at once, with true. Lets a window keep
// its state as it was until the change it wrote stands.
void AlAcabarCanvi(TConnexioBD* connexio, const std::function<void(bool confirmat)>& accio);
