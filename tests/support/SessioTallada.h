#pragma once
// A session of the MariaDB test server cut from another one, as the
// server's idle time-out or a restart would cut it.

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class TConnexioBD;

namespace testdb {

// KILL CONNECTION of the session behind the program's connection, run on
// another session of the server; returns once the server has let it go.
// "" when done, else what failed.
QString TallarSessio(const QSqlDatabase& programa, const QSqlDatabase& altra);

// While it lives, the next COMMIT of a change of the program (that one
// only) reaches the server, which stores the change; then tallar cuts the
// program off (its session killed, the server stopped) before the program
// reads the reply, as a network or a server that goes down at that moment
// would. "" from tallar when done, else what failed.
// With arriba false tallar cuts the program off just before it sends the
// COMMIT, which the server then never runs: nothing is stored, and the
// program, which finds the connection lost as it commits, cannot tell.
// With quina, the COMMIT cut is the first one of a change for which quina,
// asked on the program's connection just before that COMMIT (inside the
// change, so it sees what the change wrote), answers true; the others go
// through.
class ConfirmacioSenseResposta {
public:
    explicit ConfirmacioSenseResposta(std::function<QString(TConnexioBD&)> tallar, bool arriba = true,
                                      std::function<bool(TConnexioBD&)> quina = {});
    ~ConfirmacioSenseResposta();
    ConfirmacioSenseResposta(const ConfirmacioSenseResposta&) = delete;
    ConfirmacioSenseResposta& operator=(const ConfirmacioSenseResposta&) = delete;

    // Whether it happened, and what failed on the way ("" when nothing).
    bool feta() const { return estat_->feta; }
    const QString& error() const { return estat_->error; }

private:
    struct Estat {
        bool feta = false;
        QString error;
    };
    std::shared_ptr<Estat> estat_ = std::make_shared<Estat>();
};

}  // namespace testdb
