#include "support/SessioTallada.h"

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
    for (int i = 0; i < 500; ++i) {
        if (!k.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=") + id) ||
            !k.next())
            return QStringLiteral("PROCESSLIST: ") + k.lastError().text();
        if (k.value(0).toInt() == 0) return QString();
        QThread::msleep(10);
    }
    return QStringLiteral("the session was not let go");
}

}  // namespace testdb
