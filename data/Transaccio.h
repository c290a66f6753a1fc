#pragma once
// One logical change as one database transaction on a connection.
//
// Transactions on one connection nest: the outermost begins, commits or
// rolls back; an inner one joins it, and its failure makes the whole change
// fail. A write that numbers new rows by MAX + 1 asks for the numbering turn:
// writers on other connections then wait for it (a named server lock on
// MySQL/MariaDB; the write lock taken at the start on SQLite), so two
// workstations never read the same maximum.

#include <QList>
#include <functional>

class TConnexioBD;

// What a change reads back when its COMMIT gets no reply. The server may
// have stored the change before its answer was lost, so nobody can tell
// whether it stands: the commit path then tells the user so (once), and
// runs the read-back once the connection is open again, before any new
// change begins on it, so that the writer's window shows what is stored and
// a retry never stores the change twice. Nothing is retried. The answer is
// false when the read itself could not be made (the connection lost again):
// it then runs at the next opening.
using TRelectura = std::function<bool()>;

// The line a list of actions gives an action whose COMMIT got no reply:
// that it may have been done.
inline constexpr int LiteralCanviIncert = 700331;
// The notice of a change whose COMMIT got no reply once what it stored has
// been read back (the screen shows it); before that, 700330 says it will be
// read again when the connection is back.
inline constexpr int LiteralCanviRellegit = 700332;
// What a change that meets an earlier change still waiting to be read back
// tells the user: nothing was done, try again.
inline constexpr int LiteralRelecturaPendent = 700333;

// How a change ended. Not a Boolean on purpose: a change whose COMMIT got
// no reply (Incert) may stand, so a writer that took it for a failure would
// tell the user that nothing was stored when it was, and one that took it
// for a success would show what it meant to store rather than what is
// stored. Every writer says what it does with each: its "not stored"
// message belongs to NoDesat alone; on Incert the commit path has told the
// user and reads back what the writer stated.
enum class TResultatCanvi {
    Desat,    // committed: the change stands
    NoDesat,  // rolled back, refused or never begun: nothing of it stands
    Incert,   // its COMMIT got no reply: it may stand; read back once the connection is open
};

// A change that meets another workstation's long change (an import holding
// the write turn) waits for it in short tries. After the first try that
// finds the turn taken it tells the user (literal 37356, the user
// interface's espera) and, between tries, lets the windows repaint and the
// timers run (continuarEspera); the user may stop the wait there. It fails
// when the user stops it, or once it has waited as long as this many waits
// of SegonsEsperaTorn() on MySQL/MariaDB, or of the connection's busy
// timeout on SQLite. Tests may lower them.
int& EsperesTornMaximes();
int& SegonsEsperaTorn();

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
TRelecturaPrevia EsperaRelectura(TConnexioBD* connexio);

// Runs just before the outermost level of a change sends its COMMIT, with
// its connection (nothing by default). Tests reproduce there what a server
// or a network may do at that moment.
std::function<void(TConnexioBD&)>& EnConfirmar();

// Runs accio once the change open on the connection ends, with true when it
// was committed and false when it was rolled back (in the order given).
// Without an open change it runs at once, with true. Lets a window keep
// its state as it was until the change it wrote stands.
void AlAcabarCanvi(TConnexioBD* connexio, const std::function<void(bool confirmat)>& accio);
