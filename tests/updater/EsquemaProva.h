#pragma once
// The tables the update tool reads and writes, for test databases: cfg (with
// the version row's group and key), reg, xno, xfi, detstr and dettau.
// xno refuses a negative order, which lets tests make an insert fail.

#include "common/ConnexioBD.h"
#include "support/TestDatabases.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace esquema {

inline QStringList Sentencies(bool mariadb) {
    const QString idAuto = mariadb ? QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")
                                   : QStringLiteral("INTEGER PRIMARY KEY");
    const QString id = mariadb ? QStringLiteral("INT NOT NULL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    return {
        QStringLiteral("CREATE TABLE cfg (CfgId INTEGER NOT NULL, CfgAcc VARCHAR(40) NOT NULL, "
                       "CfgVal VARCHAR(250) CHECK (LENGTH(CfgVal) <= 20))"),
        QStringLiteral("CREATE UNIQUE INDEX cfg_clau ON cfg (CfgId, CfgAcc)"),
        QStringLiteral("CREATE TABLE reg (RegId %1, RegStr INTEGER, RegTip INTEGER, RegNum INTEGER, "
                       "RegBase INTEGER, RegEst CHAR(1), RegNom VARCHAR(255), RegCre DATETIME, "
                       "RegMod DATETIME, RegPare INTEGER DEFAULT 0, RegFill INTEGER DEFAULT 0, "
                       "RegDarrer INTEGER DEFAULT 0, RegGran INTEGER DEFAULT 0, RegPetit INTEGER DEFAULT 0, "
                       "RegAnt INTEGER DEFAULT 0, RegPos INTEGER DEFAULT 0, RegBlo CHAR(1), "
                       "RegUlt INTEGER DEFAULT 0, RegUMo INTEGER DEFAULT 0, RegPrf VARCHAR(6) DEFAULT '', "
                       "RegSuf VARCHAR(6) DEFAULT '', RegTan INTEGER DEFAULT 0)")
            .arg(idAuto),
        QStringLiteral("CREATE TABLE xno (XnoId %1, XnoXfi INTEGER, XnoOri INTEGER, "
                       "XnoOrd INTEGER CHECK (XnoOrd >= 0), XnoDst INTEGER, XnoAtr INTEGER, XnoEst INTEGER, "
                       "XnoDat DATETIME, XnoDt1 DATETIME, XnoDt2 DATETIME, XnoFix INTEGER)")
            .arg(idAuto),
        QStringLiteral("CREATE TABLE xfi (XfiId %1, XfiOtn INTEGER DEFAULT 0, XfiOst INTEGER, "
                       "XfiDtn INTEGER DEFAULT 0, XfiDst INTEGER, XfiOrd INTEGER DEFAULT 0, XfiCla VARCHAR(40), "
                       "XfiCon VARCHAR(40), XfiSel INTEGER DEFAULT 0, XfiNum INTEGER DEFAULT 0, "
                       "XfiInv INTEGER DEFAULT 0, XfiHer INTEGER DEFAULT 0, XfiRev INTEGER DEFAULT 0, "
                       "XfiDt1 INTEGER DEFAULT 0)")
            .arg(id),
        QStringLiteral("CREATE TABLE detstr (StrId %1, StrStr INTEGER, StrEst CHAR(1), StrCan CHAR(1), "
                       "StrEli CHAR(1), StrRep CHAR(1), StrNum CHAR(1), StrUni CHAR(1), StrBas INTEGER)")
            .arg(id),
        QStringLiteral("CREATE TABLE dettau (TauId %1, TauNom VARCHAR(40), TauCla VARCHAR(40), "
                       "TauRegNom VARCHAR(40), TauColAct VARCHAR(40))")
            .arg(id),
    };
}

// Runs statements on an open database; the first error text, or "".
inline QString Executar(QSqlDatabase db, const QStringList& sentencies) {
    for (const QString& s : sentencies) {
        QSqlQuery q(db);
        if (!q.exec(s)) return s + QStringLiteral(": ") + q.lastError().text();
    }
    return {};
}

inline QString Executar(const testdb::MariaDbDatabase& bd, const QStringList& sentencies) {
    for (const QString& s : sentencies) {
        const QString error = bd.exec(s);
        if (!error.isEmpty()) return s + QStringLiteral(": ") + error;
    }
    return {};
}

// Creates the SQLite file with the tables (and the given further statements).
inline QString CrearSqlite(const QString& cami, const QStringList& mes = {}) {
    const QString nom = testdb::uniqueConnectionName("esquema");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(cami);
        error = db.open() ? Executar(db, Sentencies(false) + mes) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return error;
}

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
        {
            std::lock_guard<std::mutex> l(mutex_);
            deixar_ = true;
        }
        cv_.notify_all();
        fil_.join();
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

}  // namespace esquema
