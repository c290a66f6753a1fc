#pragma once
// Another connection's hold on a test database, taken on a thread of its own.

#include "common/ConnexioBD.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace testdb {

// Another connection holding the database, as a workstation's long save
// does: a SQLite file whole (BEGIN EXCLUSIVE), a MariaDB database's cfg table
// (LOCK TABLES cfg WRITE); or as the statements given take it on a SQLite
// file (a workstation's save, "BEGIN IMMEDIATE"; its open read, "BEGIN" and a
// SELECT). It is held, on a thread of its own, once this is built; let go
// when this goes, or after ms milliseconds when given.
class BloqueigExtern {
public:
    BloqueigExtern(int tipus, const QStringList& parametres, int ms = -1, const QStringList& sentencies = {}) {
        std::promise<QString> pres;
        std::future<QString> fet = pres.get_future();
        fil_ = std::thread([this, tipus, parametres, ms, sentencies, pres = std::move(pres)]() mutable {
            TConnexioBD c(tipus, &parametres);
            QSqlQuery q(c.bd());
            const bool sqlite = tipus == BD_SQLITE;
            const QStringList presa = !sentencies.isEmpty() ? sentencies
                                      : sqlite ? QStringList{QStringLiteral("BEGIN EXCLUSIVE")}
                                               : QStringList{QStringLiteral("LOCK TABLES cfg WRITE")};
            for (const QString& sentencia : presa)
                if (!q.exec(sentencia)) {
                    pres.set_value(q.lastError().text() + c.errors().texts().join(u' '));
                    return;
                }
            pres.set_value(QString());
            std::unique_lock<std::mutex> l(mutex_);
            const auto deixat = [this] { return deixar_; };
            if (ms < 0)
                cv_.wait(l, deixat);
            else
                cv_.wait_for(l, std::chrono::milliseconds(ms), deixat);
            q.exec(sqlite ? QStringLiteral("COMMIT") : QStringLiteral("UNLOCK TABLES"));
        });
        error_ = fet.get();
    }
    ~BloqueigExtern() {
        Deixar();
        fil_.join();
    }
    // Lets it go now (as a test does once the other side has told its wait).
    void Deixar() {
        {
            std::lock_guard<std::mutex> l(mutex_);
            deixar_ = true;
        }
        cv_.notify_all();
    }
    BloqueigExtern(const BloqueigExtern&) = delete;
    BloqueigExtern& operator=(const BloqueigExtern&) = delete;

    // Why it could not be held; empty when held.
    const QString& error() const { return error_; }

private:
    std::thread fil_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool deixar_ = false;
    QString error_;
};

}  // namespace testdb
