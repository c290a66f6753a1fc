#include "data/ValorsTaula.h"

#include "data/Context.h"
#include "data/FilaPerNom.h"
#include "data/Literals.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>

namespace {
const QString unitat = QStringLiteral("ValorsTaula");

// Checks every name; a refused one is reported.
bool nomsValids(const char* rutina, std::initializer_list<QString> noms) {
    for (const QString& nom : noms) {
        if (esIdentificadorSql(nom)) continue;
        marc().RegistrarError(unitat, QLatin1String(rutina), QStringLiteral("C00002"),
                              QStringLiteral("name refused: [%1]").arg(nom));
        return false;
    }
    return true;
}

// Runs "SELECT columns FROM taula [joins] [WHERE condition]"; a failure is reported.
bool obrir(QSqlQuery& q, const char* rutina, const QString& columnes, const QString& taula,
           const TCondicio& condicio, const QString& unio = {}, TValorsSql valors = {}) {
    QString sql = QStringLiteral("SELECT ") + columnes + QStringLiteral(" FROM ") + taula + unio;
    QStringList condicions;
    if (!unio.isEmpty()) condicions.append(QStringLiteral("r_.RegEst=:_est"));
    if (!condicio.buida()) condicions.append(QLatin1Char('(') + condicio.sql + QLatin1Char(')'));
    if (!condicions.isEmpty()) sql += QStringLiteral(" WHERE ") + condicions.join(QStringLiteral(" AND "));
    valors += condicio.valors;
    QString error;
    if (executarSql(q, sql, valors, &error)) return true;
    marc().RegistrarError(unitat, QLatin1String(rutina), QStringLiteral("C00002"), error);
    return false;
}

// Join of the table's rows to their active "reg" rows.
QString unioActius(const QString& taula, const QString& columnaUnio) {
    return QStringLiteral(" INNER JOIN reg r_ ON ") + taula + QLatin1Char('.') + columnaUnio +
           QStringLiteral("=r_.RegId");
}
const TValorsSql valorsActius{{QStringLiteral(":_est"), QStringLiteral("A")}};

// A date column's value as "yyyymmddhhnnss"; "" for NULL or a text that is no date.
QString textData(const QVariant& v) {
    if (v.isNull()) return {};
    static const QString format = QStringLiteral("yyyyMMddhhmmss");
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(format);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay().toString(format);
    const QString t = v.toString().trimmed();
    if (t.size() == 14 && t.toLongLong() > 0) return t;
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate).startOfDay();
    return d.isValid() ? d.toString(format) : QString();
}

int enterDeText(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

QString ValorTextTaula(const QString& taula, const QString& columna, const TCondicio& condicio,
                       const TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty() || condicio.buida() || !nomsValids("ValorTextTaula", {t, c})) return {};
    QSqlQuery q(bdDe(connexio));
    if (!obrir(q, "ValorTextTaula", c, t, condicio) || !q.next()) return {};
    return textDeValor(q.value(0));
}

int ValorEnterTaula(const QString& taula, const QString& columna, const TCondicio& condicio,
                    const TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty() || !nomsValids("ValorEnterTaula", {t, c})) return 0;
    QSqlQuery q(bdDe(connexio));
    if (!obrir(q, "ValorEnterTaula", c, t, condicio) || !q.next()) return 0;
    return enterDeText(q.value(0));
}

bool ValorDataTaula(const QString& taula, const QString& columnaData, const QString& columnaTipus,
                    const TCondicio& condicio, QString& data, int& tipus) {
    data.clear();
    const QString t = taula.trimmed(), d = columnaData.trimmed(), k = columnaTipus.trimmed();
    if (t.isEmpty() || d.isEmpty() || condicio.buida()) return false;
    if (!nomsValids("ValorDataTaula", {t, d}) || (!k.isEmpty() && !nomsValids("ValorDataTaula", {k})))
        return false;
    QSqlQuery q(bdDe(nullptr));
    const QString columnes = k.isEmpty() ? d : d + QLatin1Char(',') + k;
    if (!obrir(q, "ValorDataTaula", columnes, t, condicio) || !q.next()) return false;
    data = textData(q.value(0));
    tipus = k.isEmpty() ? 3 : enterDeValor(q.value(1));
    return true;
}

int MaxCamp(const QString& taula, const QString& columna, const TCondicio& condicio, const TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty() || !nomsValids("MaxCamp", {t, c})) return -1;
    QSqlQuery q(bdDe(connexio));
    const QString columnes = QStringLiteral("MAX(%1) CampMax,COUNT(%1) CampCount").arg(c);
    if (!obrir(q, "MaxCamp", columnes, t, condicio) || !q.next()) return -1;
    return enterDeValor(q.value(1)) > 0 ? enterDeValor(q.value(0)) : -1;
}

int ComptarFiles(const QString& taula, const QString& columna, const TCondicio& condicio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty()) return -1;
    if (!nomsValids("ComptarFiles", {t}) || (c != QLatin1String("*") && !nomsValids("ComptarFiles", {c})))
        return -1;
    QSqlQuery q(bdDe(nullptr));
    if (!obrir(q, "ComptarFiles", QStringLiteral("COUNT(%1) CampCount").arg(c), t, condicio) || !q.next())
        return -1;
    return enterDeValor(q.value(0));
}

bool ExisteixValor(const QString& taula, const QString& columna, int id) {
    if (!nomsValids("ExisteixValor", {taula, columna})) return false;
    QSqlQuery q(bdDe(nullptr));
    const TCondicio condicio(columna + QStringLiteral("=:id"), {{QStringLiteral(":id"), id}});
    return obrir(q, "ExisteixValor", columna, taula, condicio) && q.next();
}

int FitFitPerId(int id) {
    QSqlQuery q(bdDe(nullptr));
    const TCondicio condicio(QStringLiteral("FitId=:id"), {{QStringLiteral(":id"), id}});
    if (!obrir(q, "FitFitPerId", QStringLiteral("FitFit"), QStringLiteral("detfit"), condicio) || !q.next())
        return 0;
    return enterDeValor(q.value(0));
}

QList<TNomId> LlistaNomsIds(const QString& taula, const QString& columnaNom, const QString& columnaId,
                            const TConnexioBD* connexio, const QString& columnaUnio,
                            const QString& columnaLiteral, bool nomesActius, const TCondicio& condicio) {
    QList<TNomId> llista;
    const QString unio = columnaUnio.isEmpty() ? columnaId : columnaUnio;
    if (!nomsValids("LlistaNomsIds", {taula, columnaNom, columnaId, unio}) ||
        (!columnaLiteral.isEmpty() && !nomsValids("LlistaNomsIds", {columnaLiteral})))
        return llista;
    QStringList columnes{taula + QLatin1Char('.') + columnaNom, taula + QLatin1Char('.') + columnaId};
    if (!columnaLiteral.isEmpty()) columnes.append(taula + QLatin1Char('.') + columnaLiteral);
    QSqlQuery q(bdDe(connexio));
    if (!obrir(q, "LlistaNomsIds", columnes.join(QLatin1Char(',')), taula, condicio,
               nomesActius ? unioActius(taula, unio) : QString(), nomesActius ? valorsActius : TValorsSql()))
        return llista;
    while (q.next()) {
        QString nom = columnaLiteral.isEmpty() ? QString() : TextLiteral(enterDeValor(q.value(2)));
        if (nom.isEmpty()) nom = textDeValor(q.value(0));
        llista.append({nom, enterDeValor(q.value(1))});
    }
    return llista;
}

QList<int> LlistaIdsTaula(const QString& taula, const QString& columnaId, const TCondicio& condicio,
                          const TConnexioBD* connexio, const QString& columnaUnio, bool nomesActius) {
    QList<int> ids;
    const QString unio = columnaUnio.isEmpty() ? columnaId : columnaUnio;
    if (!nomsValids("LlistaIdsTaula", {taula, columnaId, unio})) return ids;
    QSqlQuery q(bdDe(connexio));
    if (!obrir(q, "LlistaIdsTaula", taula + QLatin1Char('.') + columnaId, taula, condicio,
               nomesActius ? unioActius(taula, unio) : QString(), nomesActius ? valorsActius : TValorsSql()))
        return ids;
    while (q.next()) ids.append(enterDeValor(q.value(0)));
    return ids;
}

void ColumnesNoNulesFila(const QSqlRecord& fila, QString& columnes, QString& parametres) {
    QStringList c, p;
    for (int i = 0; i < fila.count(); ++i) {
        if (fila.isNull(i)) continue;
        c.append(fila.fieldName(i));
        p.append(QLatin1Char(':') + fila.fieldName(i));
    }
    columnes = c.join(QLatin1Char(','));
    parametres = p.join(QLatin1Char(','));
}

QByteArray LlegirBlob(const QString& taula, const QString& columnaClau, const QString& columnaBlob,
                      const TConnexioBD* connexio, int id) {
    if (!nomsValids("LlegirBlob", {taula, columnaClau, columnaBlob})) return {};
    QSqlQuery q(bdDe(connexio));
    const TCondicio condicio(columnaClau + QStringLiteral("=:id"), {{QStringLiteral(":id"), id}});
    if (!obrir(q, "LlegirBlob", columnaBlob, taula, condicio) || !q.next()) return {};
    return q.value(0).toByteArray();
}
