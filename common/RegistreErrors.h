#pragma once
// The central error entry: every failure that data code reports goes to the
// one installed sink as (unit, routine, code, detail, message). The main
// program installs its own sink at start-up, the update tool one that writes
// its run log; until then reports go to a private error log file. Details
// never carry parameter values (the query object masks them).

#include <QFile>
#include <QMutex>
#include <QString>

class TRegistreErrors {
public:
    virtual ~TRegistreErrors() = default;
    // Takes one report; never throws.
    virtual void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                                const QString& detall, const QString& missatge) = 0;
};

// Writes every report to a log file in a private folder: by default
// <temporary folder>/<program>-<user id> (or the user's state folder when
// the temporary one is not usable), see FitxerPrivat.h; a folder given is
// used as it is once checked private. The file <yyyymmdd_hhnnss>.log (0600)
// is created on the first report, kept open and flushed after each one.
// Write failures are swallowed.
class TRegistreErrorsFitxer : public TRegistreErrors {
public:
    explicit TRegistreErrorsFitxer(const QString& carpeta = QString());
    ~TRegistreErrorsFitxer() override;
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
    QFile obert_;
    bool refusat_ = false;
};

// The installed sink, or the default file sink when none is installed.
TRegistreErrors* registreErrors();
// Installs a sink (not owned; it must outlive its installation) and returns
// the previous one; nullptr goes back to the default file sink. Reports in
// progress on other threads end before it returns, so the sink it replaces
// may be destroyed right after. A sink must not wait for another thread that
// installs a sink.
TRegistreErrors* instalarRegistreErrors(TRegistreErrors* registre);
// Sends one report to the installed sink (after the captures of this thread).
void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& detall,
                    const QString& missatge = QString());

// While it lives, keeps the last report made on the thread that created it
// (a worker that wants its own failures' detail), without changing the
// installed sink: every report still goes there. Captures nest; each is used
// on its own thread only.
class TCapturaErrorsFil {
public:
    TCapturaErrorsFil();
    ~TCapturaErrorsFil();
    TCapturaErrorsFil(const TCapturaErrorsFil&) = delete;
    TCapturaErrorsFil& operator=(const TCapturaErrorsFil&) = delete;
    // The detail and message of the last report since the previous call ("" when none).
    QString treure();
    // What the last report says to a person: its message, or its detail when
    // it has none ("" when none since the previous call of treure).
    QString missatge() const { return missatge_; }

private:
    friend void RegistrarError(const QString&, const QString&, const QString&, const QString&, const QString&);
    TCapturaErrorsFil* anterior_;
    QString darrer_;
    QString missatge_;
};
