#pragma once
// Rows written for a benchmark's database: bound value columns, one batch.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace banc {

inline bool InserirLot(QSqlDatabase bd, const QString& sql, const QList<QVariantList>& columnes) {
    QSqlQuery q(bd);
    q.prepare(sql);
    for (const QVariantList& c : columnes) q.addBindValue(c);
    return q.execBatch();
}

}  // namespace banc
