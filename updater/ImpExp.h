#pragma once
// The update-script interpreter: one object per run. It reads the script
// (UTF-8, or Windows-1252 for older scripts; LF or CRLF lines) and runs it in
// four phases:
//   1. count the lines;
//   2. aliases, INSERT column lists (COLSTAU), tablespace and schema lines;
//   3. statement lines, run at once; record and link lines are kept;
//   4. the kept record and link lines, in their fixed order.
// Each phase runs in one transaction where the database allows it (MySQL and
// Oracle commit schema statements on their own, Access has no savepoints),
// with a savepoint per line: a failed line is logged and undone alone, and
// the run goes on with the next line. The run log names every failed line
// under its group; any failure makes the run fail. On SQLite the whole run
// is one transaction too, so that a run killed anywhere leaves nothing. A
// phase whose transaction does not begin runs nothing, and neither do the
// phases after it or after one whose commit failed; what a phase logs is
// written once it is committed. A run holds the database from the check of
// its stored version to its end (SQLite: in that one transaction; a server:
// under a named lock that another run waits for), and takes the numbering
// turn, when its script makes records, before it writes anything.
// Statement lines run in optimistic batches under one savepoint, their
// statements prepared once per shape; the rows of INSERT lines are held and
// sent several to a statement. When a line of a batch fails, the batch is
// undone and its lines run again one by one, each under its own savepoint,
// so that the outcome and the run log are those of a run line by line; when
// a statement of held rows fails, the lines before its first row run again
// as before and the others with each row on its own, until the failing line
// shows.

#include "updater/Cataleg.h"
#include "updater/Interpret.h"
#include "updater/MarcaExecucio.h"
#include "updater/SentenciesPreparades.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

namespace ombrelix {

class TExecutorEsquema;
class TTransaccio;
class TTransaccioFase;

class TImpExp : public TInterpret {
    friend class TTransaccioFase;

public:
    TImpExp();
    ~TImpExp() override;
    TImpExp(const TImpExp&) = delete;
    TImpExp& operator=(const TImpExp&) = delete;

    // Runs the script; false when the script could not be read, the run log
    // could not be written, or any line failed.
    bool Executar(const QString& camiNuc) override;
    bool Executar(const QString& camiNuc, const QStringList& linies) override;
    void PosarVersioNova(const QString& versio, const QString& empremta, std::function<bool()> escriptura) override;
    void PosarComprovacio(std::function<bool()> comprovacio) override { comprovacio_ = std::move(comprovacio); }
    void PosarEstatInicial(const QString& versio, const std::optional<QString>& marca,
                           std::optional<std::pair<int, int>> represa) override;
    bool rebutjada() const override { return rebutjada_; }
    QStringList avisos() const override { return avisos_; }

    // The words of a line: trimmed, cut at blanks, empty pieces dropped. The
    // dispatcher takes them from the first 100 characters only.
    static QStringList Paraules(const QString& linia);
    // The first words of a line's first 100 characters (at most maxim), as
    // Paraules cuts them: the words the dispatcher reads.
    static QStringList ParaulesOrdre(const QString& linia, int maxim);
    // Only the first words of a line (at most maxim of them), as Paraules cuts them.
    static QStringList PrimeresParaules(QStringView linia, int maxim);
    // The same as views into the line, put in paraules; their count.
    static int PrimeresParaules(QStringView linia, QStringView* paraules, int maxim);

    // Replaces each list-element marker "@@A[list,code]" by the LidId of that
    // code in that list (-1 when there is none); a marker whose text is not
    // two items is removed.
    QString ResoldreMarcadors(const QString& linia);
    // LidId of the element of the list with that LidAlt; -1 when none.
    int LidIdPerCodi(int llista, const QString& codi);

    // "ALIES name value": the upper-cased NAME=VALUE is kept; the error text
    // says when the line is too short.
    void LlegirAlies(const QString& linia, QString& error);
    // The upper-cased name, replaced by its alias when there is one.
    QString NomAlies(const QString& nom) const;
    // "COLSTAU table (col,col,...)": the columns the INSERT lines of the
    // table give their values for. The first line of a table counts.
    void LlegirColsTaula(const QString& linia, QString& error);
    // The COLSTAU columns of a table (any case); empty when none.
    QStringList ColumnesInsert(const QString& taula) const;
    // Position (from 0) of the column in the table's COLSTAU list, any case; -1 when absent.
    int PosicioColumna(const QString& taula, const QString& columna) const;

    // The table's columns from the catalogue, kept until the next schema line.
    const TColumnesTaula& LlegirColumnes(const QString& taula);
    bool ExisteixTaula(const QString& taula) { return !LlegirColumnes(taula).isEmpty(); }
    // Forgets what the catalogue said: a schema line may have changed any table.
    void OblidarCataleg() { cataleg_.clear(); }

    // Appends the text and a line break to the run log.
    void EscriureLog(const QString& text);
    // One step of the progress bar.
    void Avancar();

    // True while a line runs inside an optimistic batch: its statement may run
    // on a prepared statement, and a failure need not be reported (the line
    // runs again on its own when it fails).
    bool optimista() const { return optimista_; }
    // True while an INSERT line runs inside an optimistic batch: its row may
    // be held and sent with the next rows of its shape (any other line sends
    // the rows held before it runs).
    bool retenirFiles() const { return optimista_ && retenir_; }
    // Lines per optimistic batch (1 or less: every line under its own savepoint).
    void PosarMidaLot(int mida) { midaLot_ = mida; }
    TSentenciesPreparades& preparades() { return preparades_; }

    // Oracle tablespace of a TABLESPACE line.
    const QString& tablespace() const { return tablespace_; }

    // The schema commands of SQL Server, Oracle and Access run their
    // statements and catalogue reads through this executor: the
    // connection's, unless one was given with the database kind it stands for.
    TExecutorEsquema& ExecutorEsquema();
    void EstablirExecutorEsquema(TExecutorEsquema* executor, int tipus);
    // The database kind of the schema commands.
    int TipusEsquema() const;
    // Oracle, at the end of every run: each sequence that has fallen behind
    // its column's highest value is made again. False when one failed.
    bool ReferSequencies();

    // The next ColId for a row of col (grows also when the row then fails).
    int SeguentColId() { return ++colId_; }

    // Script number of an element -> its new RegId; the first one counts.
    int IdAssignat(const QString& numero) const { return idsElements_.value(numero, -1); }
    void AssignarIdElement(const QString& numero, int id);
    bool TeElements() const { return !idsElements_.isEmpty(); }
    // "@ID=" items of NOUREG lines -> the RegId of their record.
    QHash<QString, int>& IdsNoms() { return idsNoms_; }

private:
    struct Grup {
        explicit Grup(int t) : titol(t) {}
        int titol;
        bool usat = false;
        QStringList errors;
    };
    void Usar(Grup& grup, const QString& error);
    // One line's work: sets the error text when the line fails.
    using AccioLinia = std::function<void(QString& error)>;
    void LiniaAmbPunt(TTransaccioFase& t, Grup& grup, const QString& linia, const AccioLinia& accio);
    // acumulable: an INSERT line, whose row may be held.
    void LiniaEnLot(TTransaccioFase& t, Grup& grup, const QString& linia, AccioLinia accio, bool acumulable);
    void TancarLot(TTransaccioFase& t);
    void RepetirLot(TTransaccioFase& t);
    void RepetirSenseRetenir(TTransaccioFase& t);
    // Undoes the open batch; false when its savepoint was gone (the phase
    // is then undone, and the batch's lines are dropped).
    bool DesferLot(TTransaccioFase& t);
    void EscriureGrups(std::initializer_list<Grup*> grups);
    struct Pendent;
    bool ExecutarOptimista(Pendent& p);
    // The run once its log is open: takes the database, checks, runs.
    bool ExecutarPres(const QStringList& linies);
    bool ExecutarFases(const QStringList& linies);
    // A lock the run needed before writing anything was not had: the log
    // says which, why, and that nothing was written; false.
    bool SenseEscriure(const QString& motiu);
    bool ExecutarFase2(const QStringList& linies);
    bool ExecutarFase3(const QStringList& linies);
    bool ExecutarFase4();
    // Logs that a phase's transaction did not begin, with the database's
    // reason, and ends the run; false.
    bool FaseNoIniciada(const QString& motiu);
    // Ends a phase: writes in its transaction where the run will stand once
    // it is stored (the mark of the position (fase, linia); at the end of
    // the last phase the new version, or, after failed lines, the mark that
    // the run cannot be finished), then commits it. A COMMIT whose answer
    // was lost is read back. True when the phase is stored; otherwise, or
    // when the connection was lost, nothing more of the run runs.
    bool ConfirmarFase(TTransaccioFase& transaccio, int fase, int linia, bool darrera, bool errors);
    // What cfg is to hold once the position (fase, linia) is stored.
    bool EscriureEstat(const TEstatVersio& estat);
    TEstatVersio EstatPosicio(int fase, int linia, TMarcaExecucio::Estat estat) const;
    // A COMMIT lost its answer: what the phase stored, read on another
    // connection once the run's session is ended on the server; logged.
    TResultatCanvi Rellegir(const TEstatVersio& despres);
    // The connection was lost during a phase: the run's session is ended on
    // the server (so that the phase is undone there before the run says
    // so), from another connection, which is handed back open; nullptr when
    // that could not be made sure of.
    std::unique_ptr<TConnexioBD> AcabarSessio(QString& motiu);
    // Whether a line of a phase stored, or of the phase under way, failed.
    bool AmbErrors() const;
    // Writes the lines to the run log and keeps them for the standard error
    // (avisos).
    void Avisar(const QStringList& linies);
    bool TransaccioDeFase(bool esquema) const;

    QString tablespace_;
    std::unique_ptr<TExecutorEsquema> executorConnexio_;
    TExecutorEsquema* executor_ = nullptr;
    int tipusEsquema_ = -1;
    int colId_ = 0;
    QHash<QString, QStringList> columnesInsert_;  // lower-case table -> its COLSTAU columns
    QHash<QString, QString> alies_;
    QHash<QString, TColumnesTaula> cataleg_;
    QHash<QString, int> idsElements_;
    QHash<QString, int> idsNoms_;

    Grup alies_g_{66}, colstau_{67}, esquema_{54}, col_{64}, lid_{65}, sentencies_{63};
    QStringList elements_, especifics_, copiesLloc_, vincles_, ubicacions_;
    bool fallat_ = false;
    bool aturada_ = false;   // a phase did not begin or was not committed: no later one runs
    bool completa_ = false;  // the last phase is stored, with the version when there is one
    QString versioNova_, empremta_;       // a run that stores a version keeps its marks
    std::function<bool()> escripturaVersio_;
    std::function<bool()> comprovacio_;
    bool rebutjada_ = false;
    TEstatVersio desat_;                  // what cfg holds as of the last phase stored
    int represaFase_ = 2, represaLinia_ = 0;  // where a run that goes on begins writing
    qint64 sessio_ = -1;                  // the run's session on a MySQL/MariaDB server
    QStringList avisos_;

    struct Pendent {
        Grup* grup;
        QString linia;
        AccioLinia accio;
        bool retenir;   // its row may be held
        qint64 fila;    // the row it gave the statements of its shape, -1 none
    };
    QList<Pendent> lot_;                 // the lines of the open batch
    std::unique_ptr<TTransaccio> puntLot_;
    int colIdLot_ = 0;
    qsizetype falladesLot_ = 0;        // the phase's failed statements when the batch began
    bool optimista_ = false;
    bool retenir_ = false;           // the line running may hold its row
    int midaLot_;
    TSentenciesPreparades preparades_;
};

}  // namespace ombrelix
