#pragma once
// The central error entry: every failure that data code reports goes to the
// one installed sink as (unit, routine, code, detail, message). The main
// program installs its own sink at start-up, the update tool one that writes
// its run log; until then reports go to an error log file in the temporary
// folder. Details never carry parameter values (the query object masks them).

#include <QMutex>
#include <QString>

class TRegistreErrors {
public:
    virtual ~TRegistreErrors() = default;
    // Takes one report; never throws.
    virtual void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                                const QString& detall, const QString& missatge) = 0;
};

// Writes every report to a log file in a folder (by default the system's
// temporary folder): <folder>/<user>/<yyyymmdd_hhnnss>.log, created on the
// first report and flushed after each one. Write failures are swallowed.
class TRegistreErrorsFitxer : public TRegistreErrors {
public:
    explicit TRegistreErrorsFitxer(const QString& carpeta = QString());
    void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                        const QString& detall, const QString& missatge) override;
    // The log file's full name; empty until the first report.
    QString fitxer() const;

protected:
    // The text of one entry (its lines, each ending with a line break).
    virtual QString TextEntrada(const QString& unitat, const QString& rutina, const QString& codi,
                                const QString& detall, const QString& missatge) const;

private:
    bool obrir();

    mutable QMutex mutex_;
    QString carpeta_;
    QString fitxer_;
};

// The installed sink, or the default file sink when none is installed.
TRegistreErrors* registreErrors();
// Installs a sink (not owned; it must outlive its installation) and returns
// the previous one; nullptr goes back to the default file sink.
TRegistreErrors* instalarRegistreErrors(TRegistreErrors* registre);
// Sends one report to the installed sink.
void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                    const QString& missatge = QString());
