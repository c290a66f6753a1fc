#pragma once
// Reads for the checks over a built database: the rows of a query as text.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace provabase {

// Rows of a query, each row's values joined with "|" (NULL as "<null>"); a
// failed statement gives one row "ERROR: " and the driver's text.
inline QStringList Files(const QSqlDatabase& bd, const QString& sql) {
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!q.exec(sql)) return {QStringLiteral("ERROR: ") + q.lastError().text()};
    QStringList files;
    while (q.next()) {
        QStringList valors;
        for (int i = 0; i < q.record().count(); ++i)
            valors << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        files << valors.join(u'|');
    }
    return files;
}

inline std::string Text(const QStringList& files) { return files.join(u'\n').toStdString(); }

}  // namespace provabase
