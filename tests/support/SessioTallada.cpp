/*
 * Cuts database sessions on purpose, so that tests can see how a program copes with a lost
 * connection. One part kills a session from another one; the other hangs a function on
 * EnConfirmar() that cuts the program off around a single COMMIT.
 */
#include "support/SessioTallada.h"

#include "common/ConnexioBD.h"
#include "data/Transaccio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace testdb {

QString TallarSessio(const QSqlDatabase& programa, const QSqlDatabase& altra) {
    QSqlQuery q(programa);
    if (!q.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !q.next())
        return QStringLiteral("CONNECTION_ID: ") + q.lastError().text();
    const QString id = q.value(0).toString();
    QSqlQuery k(altra);
    if (!k.exec(QStringLiteral("KILL CONNECTION ") + id)) return QStringLiteral("KILL: ") + k.lastError().text();
    // KILL only asks the session to end, so its entry in the process list is polled, for about 5
    // seconds (500 times 10 ms).
    for (int i = 0; i < 500; ++i) {
        if (!k.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=") + id) ||
            !k.next())
            return QStringLiteral("PROCESSLIST: ") + k.lastError().text();
        if (k.value(0).toInt() == 0) return QString();
        QThread::msleep(10);
    }
    return QStringLiteral("the session was not let go");
}

ConfirmacioSenseResposta::ConfirmacioSenseResposta(std::function<QString(TConnexioBD&)> tallar, bool arriba,
                                                   std::function<bool(TConnexioBD&)> quina) {
    EnConfirmar() = [estat = estat_, tallar, arriba, quina](TConnexioBD& c) {
        if (estat->feta || (quina && !quina(c))) return;
        // Set before anything can fail, so a failed COMMIT or cut is not tried again on a later
        // change.
        estat->feta = true;
        QSqlQuery q(c.bd());
        if (arriba && !q.exec(QStringLiteral("COMMIT"))) {
            estat->error = QStringLiteral("COMMIT: ") + q.lastError().text();
            return;
        }
        estat->error = tallar(c);
    };
}

ConfirmacioSenseResposta::~ConfirmacioSenseResposta() { EnConfirmar() = nullptr; }

}  // namespace testdb
