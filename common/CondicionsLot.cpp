/*
 * Builds IN conditions from integer ids, either as literal numbers in runs or as parameters bound
 * to a query.
 */
#include "common/CondicionsLot.h"

#include "common/Consulta.h"

#include <algorithm>

QStringList CondicionsInPerLots(const QString& columna, const QList<int>& ids, int mida) {
    QStringList condicions;
    // At least 1, or the loop would never advance; five ids with mida 2 give runs of 2, 2 and 1.
    const qsizetype pas = std::max(1, mida);
    for (qsizetype i = 0; i < ids.size(); i += pas) {
        QStringList llista;
        for (int id : ids.mid(i, pas)) llista << QString::number(id);
        condicions << columna + QStringLiteral(" IN (") + llista.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return condicions;
}

QString CondicioInLligada(TConsulta& q, const QString& columna, const QList<int>& ids, const QString& nom) {
    QStringList marques;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Lists bound to the same query need different values of nom, or their parameter names
        // would repeat.
        const QString parametre = nom + QString::number(i);
        marques << QLatin1Char(':') + parametre;
        q.AfegirParametre(parametre, QString::number(ids[i]), QLatin1Char('I'));
    }
    return columna + QStringLiteral(" IN (") + marques.join(QLatin1Char(',')) + QLatin1Char(')');
}
