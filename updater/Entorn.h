#pragma once
// The state the update tool's units share during one program run: the
// connection, the identity-insert switch, the folders, the texts of the
// chosen language, the progress display and the run log. The run installs
// one; tests install their own.

#include "updater/Nucli.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TConnexioBD;

namespace ombrelix {

class TIdentityInsert;

// Progress operations the interpreter and the data commands call.
class TProgres {
public:
    virtual ~TProgres() = default;
    virtual void IniciarBarra(int posicio, int passos, int total) = 0;
    virtual void Avancar() = 0;
    virtual void MostrarFase(const QString& text) = 0;
    virtual void MostrarPas(const QString& text) = 0;
};

// The run log: a text file written line by line, flushed after each line.
// It is open only while an update run is in progress.
class TRegistreExecucio {
public:
    // Created (mode 0600), or emptied when it exists; false for a link, a
    // file of another user or a folder that cannot take it.
    bool Obrir(const QString& cami);
    void Tancar();
    bool obert() const { return fitxer_.isOpen(); }
    QString cami() const { return fitxer_.fileName(); }
    // Appends the text and a line break; an empty text writes an empty line.
    void EscriureLog(const QString& text);
    // While held, lines are kept aside instead of written; Alliberar keeps
    // the lines of the hold it ends (escriure) or drops them. Holds nest: the
    // lines an inner hold keeps are held by the outer one, and are written
    // when the outermost hold ends with them kept.
    void Retenir() { marques_ << retingudes_.size(); }
    void Alliberar(bool escriure);
    // Writes the text unless it is the last line written already (a failed
    // run ends its log with its closing line once).
    void Acabar(const QString& text);

private:
    QFile fitxer_;
    QString darrera_;  // the last line written
    QList<qsizetype> marques_;  // where each open hold's lines begin
    QStringList retingudes_;
};

struct TEntorn {
    TConnexioBD* connexio = nullptr;      // the tool's one connection (not owned)
    TIdentityInsert* identitat = nullptr; // SQL Server identity-insert switch (not owned)
    TTextosNucli textos;                  // the texts of the chosen language
    int idioma = IDIOMA_CASTELLA;
    QString carpetaLog;                   // with a trailing '/'
    QString carpetaNuc;                   // the script's folder, with a trailing '/'
    TProgres* progres = nullptr;          // the progress display (may be absent)
    TRegistreExecucio registre;           // the run log (open during a run)
    // How long a run waits for the locks others hold, all its waits
    // together, before a wait fails naming what it waited for (the reads
    // that decide the run, each statement, BEGIN and COMMIT, another run's
    // hold of the database or of the log folder, the numbering turn); 0
    // waits for ever. As long as the roster program's changes wait for the
    // write lock (twenty of its connection's five-second waits).
    int segonsBloqueig = 100;
    // What the run has waited so far for the locks others hold, which that
    // bound covers in all (ComunsOmbrelix.h, MsEsperaRestant), and the
    // things waited for that the run has told.
    qint64 msEsperats = 0;
    QStringList esperesDites;
    // Opens another connection to the run's database with the run's
    // settings (unset, or nullptr: none can be): a run whose connection is
    // lost ends its session on the server there, and reads back what a
    // COMMIT whose answer was lost stored.
    std::function<std::unique_ptr<TConnexioBD>()> novaConnexio;
};

// The installed state; a default empty one when none is installed.
TEntorn& Entorn();

// Installs a state for the lifetime of this object, restoring the previous
// one afterwards.
class TEntornActiu {
public:
    explicit TEntornActiu(TEntorn& entorn);
    ~TEntornActiu();
    TEntornActiu(const TEntornActiu&) = delete;
    TEntornActiu& operator=(const TEntornActiu&) = delete;

private:
    TEntorn* anterior_;
};

// Text n of the tool's table in the chosen language; empty when absent.
QString TextLiteralNucli(int numero);

// Writes a line to the run log when one is open; nothing otherwise.
void EscriureLog(const QString& text);

}  // namespace ombrelix
