/*
 * Fills a query object and opens it for reading. Condition texts go into the statement, while
 * their values travel apart as parameters, each in text form with a type letter. Callers describe
 * the read first, with llegirTaula or by hand, then add conditions, and call obrirLectura last.
 */
#include "data/LectorSql.h"

#include "common/ConnexioBD.h"
#include "common/DataHora.h"

void afegirCondicio(TConsulta& q, const TCondicio& condicio) {
    // A blank condition binds nothing either, so its values are dropped with it.
    if (condicio.buida()) return;
    q.Param.Condicions.append(condicio.sql);
    for (const auto& [nom, valor] : condicio.valors) {
        // Names are accepted with or without the colon: ":_Idi" and "_Idi" both bind "_Idi".
        const QString n = nom.startsWith(QLatin1Char(':')) ? nom.mid(1) : nom;
        switch (valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: q.AfegirParametre(n, QString::number(valor.toLongLong()), QLatin1Char('I')); break;
        case QMetaType::QDate:
            // Not through QDateTime: local midnight does not exist on the day summer time starts there.
            q.AfegirParametre(n, DataHoraAText(QLatin1Char('D'), DataHora(valor.toDate())), QLatin1Char('D'));
            break;
        case QMetaType::QDateTime:
            q.AfegirParametre(n, DataHoraAText(QLatin1Char('D'), DataHora(valor.toDateTime())), QLatin1Char('D'));
            break;
        // Types not listed above end here too: a bool is bound as the text "true" or "false", not
        // as 1 or 0.
        default: q.AfegirParametre(n, valor.toString(), QLatin1Char('S')); break;
        }
    }
}

void llegirTaula(TConsulta& q, TConnexioBD& connexio, const QString& taula, const QStringList& ordre) {
    q.Param.Esquema = connexio.CODI;
    q.Param.Camps = QStringList{QStringLiteral("*")};
    q.Param.Taules = QStringList{taula};
    q.Param.Ordre = ordre;
}

bool obrirLectura(TConsulta& q, QString* error) {
    if (q.Executar() && q.Resultat()) return true;
    if (error) {
        // An empty statement text means there is no SQL to quote, so the message names the tables
        // instead.
        const QString sql = q.TextSQLComplet().join(QLatin1Char(' '));
        *error = sql.isEmpty() ? QStringLiteral("statement refused on ") + q.Param.Taules.join(QLatin1Char(','))
                               : QStringLiteral("SQL:[") + sql + QLatin1Char(']');
    }
    return false;
}

void afegirError(QString* error, const QString& linia) {
    if (!error) return;
    // The break goes before the new line, so the collected text neither starts nor ends with an
    // added one.
    if (!error->isEmpty()) error->append(QLatin1Char('\n'));
    error->append(linia);
}
