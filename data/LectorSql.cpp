#include "data/LectorSql.h"

#include <QSqlError>

bool esIdentificadorSql(const QString& nom) {
    if (nom.isEmpty()) return false;
    for (int i = 0; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        const bool lletra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool xifra = c >= u'0' && c <= u'9';
        if (!lletra && !(i > 0 && xifra)) return false;
    }
    return true;
}

QString detallErrorSql(const QString& sql, const QString& missatge) {
    QString t = QStringLiteral("SQL:[") + sql + QLatin1Char(']');
    if (!missatge.isEmpty()) t += QStringLiteral(" Message:[") + missatge + QLatin1Char(']');
    return t;
}

bool executarSql(QSqlQuery& q, const QString& sql, const TValorsSql& valors, QString* error) {
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const auto& [nom, valor] : valors) q.bindValue(nom, valor);
        ok = q.exec();
    }
    if (!ok && error) *error = detallErrorSql(sql, q.lastError().text());
    return ok;
}

void afegirError(QString* error, const QString& linia) {
    if (!error) return;
    if (!error->isEmpty()) error->append(QLatin1Char('\n'));
    error->append(linia);
}
