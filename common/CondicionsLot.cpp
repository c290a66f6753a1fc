#include "common/CondicionsLot.h"

#include <algorithm>

QStringList CondicionsInPerLots(const QString& columna, const QList<int>& ids, int mida) {
    QStringList condicions;
    const qsizetype pas = std::max(1, mida);
    for (qsizetype i = 0; i < ids.size(); i += pas) {
        QStringList llista;
        for (int id : ids.mid(i, pas)) llista << QString::number(id);
        condicions << columna + QStringLiteral(" IN (") + llista.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return condicions;
}
