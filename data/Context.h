#pragma once
// The shared state of the main program: connection, language, literal tables,
// metadata caches and the user-interface hooks. One context is reached through
// marc(); the program installs its own at start-up and tests install theirs.
// Until one is installed, marc() gives an empty built-in context.

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "common/DataHora.h"
#include "data/RellotgeServidor.h"

class QObject;
class TConnexioBD;
class TInterficieUsuari;
class TInterficieOrdenada;
class TLit;
class TLiteralsNucli;
class TEstructModuls;
class TLlistaXfi;
class TLlistesDesp;
class TTaulaPag;
class TCmp;
class TTaulaMeta;
class TCol;
class TRec;
class TCampsOblig;
class TVinclesOblig;
class TTaulaCfg;
class TMemoriaMetadades;
class TDetReg;
class TLlistaReg;
class TFitxesObertes;
class TGrups;

class TContextMarc {
public:
    TContextMarc();
    ~TContextMarc();
    TContextMarc(const TContextMarc&) = delete;
    TContextMarc& operator=(const TContextMarc&) = delete;

    // Language in use: 1 Catalan, 2 Spanish, 3 French, 4 Galician, 9 English.
    int idioma = 2;
    // The main connection; every data routine not given another one uses it.
    std::unique_ptr<TConnexioBD> connexio;

    // Built-in start-up literals (never null) and the literal table of the
    // language, null until the loader hands it over.
    std::unique_ptr<TLiteralsNucli> literalsNucli;
    std::unique_ptr<TLit> literals;

    // Metadata caches, null until loaded.
    std::unique_ptr<TEstructModuls> estructModuls;
    std::unique_ptr<TLlistaXfi> llistaXfi;
    std::unique_ptr<TLlistesDesp> llistesDesp;
    std::unique_ptr<TTaulaPag> taulaPag;
    std::unique_ptr<TCmp> cmp;
    std::unique_ptr<TTaulaMeta> taulaMeta;
    std::unique_ptr<TCol> col;
    std::unique_ptr<TRec> rec;
    std::unique_ptr<TCampsOblig> campsOblig;
    std::unique_ptr<TVinclesOblig> vinclesOblig;

    // ---- Settings, workstation, server clock and start-up loading ----
    // Settings table "cfg", loaded after the first connection.
    std::unique_ptr<TTaulaCfg> taulaCfg;
    // Workstation number (0 when unknown) and host name, which keys the
    // per-workstation preferences.
    int numeroSessio = 0;
    QString nomMaquina;
    // Modules the loader leaves out of the enabled-modules list.
    QList<int> modulsExclosos;
    // The program's "today" (DataHoraActual) and its server clock. Only
    // RellotgeServidor writes them.
    TDateTime dataHoraActual = DataHoraLocal();
    TRellotgeServidor rellotgeServidor;
    // The keyed lists the loader hands over (enabled modules, table
    // descriptors, preloaded value-list elements, name lists ...), null until then.
    std::unique_ptr<TMemoriaMetadades> memoria;
    // Loaded flag: set once the loader has handed every cache over.
    std::atomic<bool> carregat{false};
    // ---- end of settings, clock and loading ----

    // ---- Record service and record cache ----
    // The record service on the main connection (workstation number, column
    // types, table caches, module structure), null until start-up creates it.
    std::unique_ptr<TDetReg> detReg;
    // The cache of master rows by id, on the main connection.
    std::unique_ptr<TLlistaReg> llistaReg;
    // The open record cards and the opening of a new one, registered by the
    // windows (not owned); null without windows.
    TFitxesObertes* fitxesObertes = nullptr;
    // The roster model held by the roster side (roster/ContextQuadrant.h),
    // not owned: it follows the holder, null while there is none.
    TGrups* grups = nullptr;
    // ---- end of record service ----

    // The INI file's [Config] and [Ent] sections as name=value lines (read at
    // start-up; empty without the file).
    QStringList valorsConfig;
    QStringList valorsEntorns;
    // Called after a calendar's stored data changed outside the roster
    // model (a copy), so that the roster reloads it; empty: nothing to reload.
    std::function<void(int calendari)> recarregarCalendari;

    // The user interface (not owned); the silent default when none is set.
    // What is asked of it goes through one door, which shows messages one
    // at a time in the order they came (TInterficieOrdenada).
    TInterficieUsuari& ui() const;
    TInterficieOrdenada& uiOrdenada() const { return *ordenada_; }
    void posarUi(TInterficieUsuari* ui) { ui_ = ui; }

    // Busy count: the busy cursor shows while it is above 0; at 0 or below
    // the normal cursor comes back and the count restarts from 0.
    void Ocupat(int canvi);
    int ocupat() const { return ocupat_; }
    // Set by the stop button: a long task that reads it ends at its next step.
    bool aturar = false;

private:
    TInterficieUsuari* ui_ = nullptr;
    std::unique_ptr<TInterficieOrdenada> ordenada_;
    int ocupat_ = 0;
};

// The installed context.
TContextMarc& marc();
// The connection given, or the main connection when none is given.
TConnexioBD* connexioDe(TConnexioBD* connexio);
// The connection given (or the main one) was cut from its server and could
// not be opened again yet: a read that found nothing may have found nothing
// for that reason (the user has been told of the lost connection).
bool ConnexioPerduda(TConnexioBD* connexio = nullptr);
// A writer's "not stored" words (a change the user asked for stored
// nothing), told to the user. A server found out of reach in the same
// action is told once that action has ended: while that notice waits, the
// words join it, and the user hears one message, that the connection is
// lost (80400) and then the words. So with the notice that a wait for
// another workstation ran out, or that the server undid the change then
// (data/Transaccio.h). Otherwise they show as any message.
void AvisarNoDesat(const QString& paraules);
// The user has been told, in the action in progress, that the server is out
// of reach, in the words of a question of its own (a card's close question
// while its save waits to be read back): the notice of the lost connection
// that the action meets says it no more; what joins it (AvisarNoDesat)
// still shows, in one message.
void SenseServidorDit();
// Whether the server answers a read on the connection given (or the main
// one). A connection the server cut is opened again by that read, without
// a word; so a change begun next does not meet the loss on its first
// statement. False when the read failed (a lost connection has been told).
bool ServidorRespon(TConnexioBD* connexio = nullptr);
// Runs accio once, on the main thread, when the main connection is open:
// after it has been opened again when it is lost now, once the action in
// progress has ended (TConnexioBD::EnObrir); nothing when receptor is gone
// by then. Unlike a read-back it holds back no change. A window that could
// not read something while the server was out of reach reads it then.
void AlTornarConnexio(QObject* receptor, std::function<void()> accio);
// Installs a context (not owned; nullptr goes back to the built-in one) and
// returns the one installed before.
TContextMarc* instalarMarc(TContextMarc* context);
