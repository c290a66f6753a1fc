#pragma once
// The update-script interpreter as the run sees it: one object per run,
// created when the run starts and freed when it ends. It reaches the
// connection, folders, texts, progress and run log through Entorn().

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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
    // The write a run makes last, once every phase went well, inside the
    // run's transaction where it has one (the new version): a run killed
    // before its end stores neither. When it fails, so does the run.
    virtual void PosarEscripturaFinal(std::function<bool()> escriptura) = 0;
    // The check a run makes once it holds the database, before it writes
    // anything (the stored version): a run holds it from there to its end,
    // inside its one transaction on SQLite, under a lock that another run
    // on the same server database waits for. When the check refuses, the
    // run writes nothing and ends (it has said why); Executar answers false.
    virtual void PosarComprovacio(std::function<bool()> comprovacio) = 0;
    // True when the check refused the run.
    virtual bool rebutjada() const = 0;
};

// The interpreter the run uses.
std::unique_ptr<TInterpret> CrearInterpret();

// The run log's path for a script: log folder + "Log_" + name without
// extension + ".log"; empty when there is no log folder.
QString CamiRegistre(const QString& camiNuc);

}  // namespace ombrelix
