#pragma once
// The start-up loader: reads every metadata cache of the database on a
// worker thread while the main thread keeps its windows alive.
//
// The thread opens its own connection with the main connection's kind and
// parameters (a connection belongs to the thread that opened it) and runs
// the loading steps in order. Before each step it reports the step's caption
// and position to the main thread by a queued signal; it never touches a
// widget. The literal table is handed to the context as soon as it is read,
// on the main thread, because later steps name things through it. At the end
// the main thread moves every cache into the context and sets the loaded
// flag, in one step. Any failed step ends the run: nothing is handed over,
// the flag stays clear, the step and its error go to the error log, and the
// start-up message names the step (never the statement or the driver's
// words). Everything the loader reads and fills is the given context's,
// installed or not.
//
// A read that meets a table another connection holds waits for it as the
// program's reads do (TEsperesInici): after a moment the main thread shows
// the start-up's wait notice through the context's user interface, with its
// Cancelar, while the thread tries again; the user's stop reaches the
// thread through a flag it checks between tries. A wait stopped, or one
// that runs out (SegonsEsperaBloqueig), ends the run, and the start-up
// message says so, naming the step's tables.

#include "common/ConnexioBD.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class TConnexioBD;
class TConsulta;
class TContextMarc;
class TEsperesInici;
class TLlistaNoms;
struct TCarregaMetadades;

class TMemoriaTaules : public QThread {
    Q_OBJECT
public:
    // The last progress position: the report sent when every step is done.
    static constexpr int PosicioMaxima = 23;

    // On the main thread: clears the context's loaded flag and takes the main
    // connection's kind and parameters. The thread starts with start().
    explicit TMemoriaTaules(TContextMarc& context, QObject* parent = nullptr);
    // Asks a running thread to stop and waits for it, carrying out its
    // pending calls to the main thread meanwhile.
    ~TMemoriaTaules() override;

    // The loader of a context while it exists (created and not yet freed);
    // nullptr when there is none.
    static TMemoriaTaules* EnCurs(const TContextMarc& context);

    // Waits in an event loop until the started thread has ended and its end
    // has been handled on the main thread. True when every cache was handed
    // over; false at once for a thread that was never started.
    bool Esperar();
    // True once the run's end has been handled on the main thread.
    bool Acabat() const { return acabat_; }

    // After a run that did not complete: the step that failed (its caption
    // and tables) and the error; both empty after a stop request.
    const QString& pasFallat() const { return pasFallat_; }
    const QString& errorFallada() const { return errorFallada_; }
    bool literalsFallats() const { return literalsFallats_; }
    // The run ended in a wait for another connection's lock that the user
    // stopped or that ran out.
    bool esperaAcabada() const { return esperaAcabada_; }
    // The message start-up shows when the run did not complete: the literal
    // and the failed step's caption.
    QString MissatgeError() const;

signals:
    // Caption and position of the step being done (queued to the main thread).
    void progres(const QString& text, int posicio);
    // The notice of a wait for another connection's lock that the thread
    // has begun (queued to the main thread, which shows it while the wait
    // lasts).
    void espera(const QString& text);
    // The run has ended and its end has been handled; carregat tells whether
    // the caches were handed over.
    void acabat(bool carregat);

protected:
    void run() override;

private:
    void CarregarTot();
    bool pas(int posicio, int literal, const char* taules, const std::function<bool(QString&)>& feina,
             const QString& sufix = QString());
    void informar(const QString& text, int posicio);
    void mostrarEspera(const QString& text);
    void alTerminar();
    void Publicar();

    bool pasLiterals(QString& error);
    bool pasModuls(QString& error);
    bool pasElementsLlistes(QString& error);
    bool pasXfiInverses(QString& error);
    bool pasErrors(QString& error);
    bool pasPersones(QString& error);
    bool pasNoms3001(QString& error);
    bool pasNoms3008(QString& error);
    bool llegirNoms(TConsulta& q, const QString& text, const QString& valor, TLlistaNoms& llista,
                    double& refresc, QString& error);
    bool pasDescriptors(QString& error);
    bool pasConstants(QString& error);
    bool pasFitxes(QString& error);
    bool pasTaulesModuls(QString& error);
    bool pasUnitats(QString& error);

    TContextMarc& context_;
    int tipus_;
    QStringList parametres_;
    TControladorsODBC controladors_;
    TTempsEspera tempsEspera_;
    QList<int> exclosos_;
    int idioma_;
    bool nomesOpcio0_;
    std::unique_ptr<TCarregaMetadades> carrega_;
    TConnexioBD* connexio_ = nullptr;  // the thread's own, while it runs
    QString esquema_;
    bool complet_ = false;
    bool acabat_ = false;
    QString pasFallat_;
    QString errorFallada_;
    bool literalsFallats_ = false;
    // The thread's waits for another connection's lock, while it runs; the
    // words of the one that ended the run.
    TEsperesInici* esperes_ = nullptr;
    bool esperaAcabada_ = false;
    QString missatgeEspera_;
    // A wait of the thread is going on; the user stopped it (the main
    // thread sets it, the thread reads it between tries); the main thread
    // shows its notice.
    std::atomic<bool> esperant_{false};
    std::atomic<bool> aturada_{false};
    bool avisMostrat_ = false;
    friend class TInterficieCarrega;
};

// What start-up shows while the loader runs: the welcome window (modal; the
// call returns when it is closed), then, only when the loader is still
// running, the progress window until it ends. Each may be empty.
struct TEsperaCarrega {
    std::function<void()> benvinguda;
    std::function<void()> obrirProgres;
    std::function<void()> tancarProgres;
    // Closes the welcome window when the run ends in a wait for another
    // connection's lock (stopped or run out): the start-up is over.
    std::function<void()> tancarBenvinguda;
};

// Start-up's use of the loader: runs it, waits with the windows alive and,
// when it did not complete, shows its message through the context's user
// interface. True when every cache was loaded.
bool CarregarMetadadesInici(TContextMarc& context, const TEsperaCarrega& espera = {});
