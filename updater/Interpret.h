#pragma once
// The update-script interpreter as the run sees it: one object per run,
// created when the run starts and freed when it ends. It reaches the
// connection, folders, texts, progress and run log through Entorn().

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ombrelix {

class TInterpret {
public:
    virtual ~TInterpret() = default;
    // Runs the script; true when every phase went well. The interpreter
    // opens the run log (Log_<script name>.log in the log folder) and shows
    // no message itself: the run reports a failed script ("KO;", exit code,
    // text 76) and stores the new version only after a successful one.
    virtual bool Executar(const QString& camiNuc) = 0;
    // The same over the script's lines, already read from that file.
    virtual bool Executar(const QString& camiNuc, const QStringList& linies) = 0;
    // The run stores a new version (versio, -n): each of its phases keeps,
    // in its own transaction, the mark of where the run stands
    // (updater/MarcaExecucio.h, under the command's fingerprint empremta),
    // and its last phase, when every line before went well, writes the
    // version instead (escriptura) and removes the mark. A phase whose
    // COMMIT loses its answer is read back once the server answers again.
    virtual void PosarVersioNova(const QString& versio, const QString& empremta,
                                 std::function<bool()> escriptura) = 0;
    // The check a run makes once it holds the database, before it writes
    // anything (the stored version): a run holds it from there to its end,
    // inside its one transaction on SQLite, under a lock that another run
    // on the same server database waits for. When the check refuses, the
    // run writes nothing and ends (it has said why); Executar answers false.
    virtual void PosarComprovacio(std::function<bool()> comprovacio) = 0;
    // Called by the check with what it read there: the stored version, the
    // mark of a run under way, and, when that mark is one of this very
    // command that can go on, the position the run goes on from.
    virtual void PosarEstatInicial(const QString& versio, const std::optional<QString>& marca,
                                   std::optional<std::pair<int, int>> represa) = 0;
    // What the run says on the standard error besides its result: that it
    // went on from where a run of the same command stopped, what a COMMIT
    // whose answer was lost was found to have stored.
    virtual QStringList avisos() const = 0;
    // True when the check refused the run.
    virtual bool rebutjada() const = 0;
};

// The interpreter the run uses.
std::unique_ptr<TInterpret> CrearInterpret();

// The run log's path for a script: log folder + "Log_" + name without
// extension + ".log"; empty when there is no log folder.
QString CamiRegistre(const QString& camiNuc);

}  // namespace ombrelix
