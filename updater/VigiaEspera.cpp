#include "updater/VigiaEspera.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/Entorn.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <optional>

namespace ombrelix {

namespace {

// A statement that ends sooner is never looked at: most do, and no
// connection is opened for them.
constexpr std::chrono::milliseconds kPrimeraMirada(250);
// Between two looks. The server refreshes what it shows of its
// transactions only when nobody has read it for a tenth of a second.
constexpr std::chrono::milliseconds kEntreMirades(150);

// How long the session has waited so far for what is watched, when it
// waits for it; nullopt otherwise. ambFiles goes false for good when the
// server does not show its transactions to this user.
std::optional<qint64> EsperaSessio(const QSqlDatabase& bd, qint64 sessio, int que, bool& ambFiles) {
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT STATE, TIME_MS FROM information_schema.PROCESSLIST WHERE ID = ?"));
    q.addBindValue(sessio);
    if (!q.exec() || !q.next()) return std::nullopt;
    const qint64 ms = qint64(q.value(1).toDouble());
    // A metadata lock: a table another session locked, a schema change, the
    // whole server's read lock (a backup) or its commit lock.
    if ((que & TVigiaEspera::Taules) && q.value(0).toString().startsWith(QLatin1String("Waiting for "))) return ms;
    if (!(que & TVigiaEspera::Files) || !ambFiles) return std::nullopt;
    QSqlQuery t(bd);
    t.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                             "WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT'"));
    t.addBindValue(sessio);
    if (!t.exec() || !t.next()) {
        ambFiles = false;
        return std::nullopt;
    }
    if (t.value(0).toInt() > 0) return ms;
    return std::nullopt;
}

}  // namespace

TVigiaEspera::TVigiaEspera(TConnexioBD* connexio) {
    if (!connexio) return;
    QSqlDatabase bd = TConsulta::BaseDades(connexio);
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !q.next()) return;
    sessio_ = q.value(0).toLongLong();
    nomConnexio_ = bd.connectionName();
    que_ = TextLiteralNucli(160);
}

TVigiaEspera::~TVigiaEspera() {
    {
        std::lock_guard<std::mutex> l(mutex_);
        aturar_ = true;
    }
    canvi_.notify_all();
    if (fil_.joinable()) fil_.join();
}

void TVigiaEspera::Vigilar(int que) {
    if (sessio_ < 0) return;
    {
        std::lock_guard<std::mutex> l(mutex_);
        if (que == vigilar_) return;
        vigilar_ = que;
        ++generacio_;
        if (que != Res && !fil_.joinable()) fil_ = std::thread([this] { Fil(); });
    }
    canvi_.notify_all();
}

void TVigiaEspera::Fil() {
    const QString nom = QStringLiteral("ombrelix_vigia_%1").arg(quintptr(this), 0, 16);
    {
        // The connection is this thread's: a clone of the run's, with its
        // settings and time-outs.
        QSqlDatabase bd;
        bool obert = false;
        bool fallat = false;   // it could not be opened: nothing is watched
        bool ambFiles = true;  // the server shows its transactions
        quint64 vista = 0;     // the watch under way
        bool esperant = false;
        qint64 esperat = 0;    // of the wait under way, what was taken from the bound
        QElapsedTimer darrera;
        std::unique_lock<std::mutex> l(mutex_);
        while (!aturar_) {
            if (vigilar_ == Res || fallat) {
                canvi_.wait(l);
                continue;
            }
            if (generacio_ != vista) {
                vista = generacio_;
                esperant = false;
                if (canvi_.wait_for(l, kPrimeraMirada, [&] { return aturar_ || generacio_ != vista; })) continue;
            }
            const int que = vigilar_;
            l.unlock();
            if (!obert) {
                bd = QSqlDatabase::cloneDatabase(nomConnexio_, nom);
                obert = bd.open();
                fallat = !obert;
            }
            const std::optional<qint64> ms = obert ? EsperaSessio(bd, sessio_, que, ambFiles) : std::nullopt;
            l.lock();
            // A watch that ended meanwhile: what was seen belongs to it.
            if (generacio_ != vista) continue;
            if (!ms) {
                esperant = false;
            } else {
                // The time waited goes from the bound as it passes: first
                // what the server says so far, then from look to look.
                qint64 pas = 0;
                if (esperant) {
                    pas = darrera.restart();
                } else {
                    esperant = true;
                    esperat = 0;
                    pas = *ms;
                    darrera.start();
                }
                esperat += pas;
                AnotarEspera(pas);
                DirEsperaVigilada(que_, esperat);
            }
            canvi_.wait_for(l, kEntreMirades, [&] { return aturar_ || generacio_ != vista; });
        }
    }
    QSqlDatabase::removeDatabase(nom);
}

}  // namespace ombrelix
