/*
 * Reads single values, dates, maxima, counts, lists and blobs from tables whose names are given at
 * run time. The table and column names that callers pass become part of the SQL text, so they are
 * checked first, while the values of the built-in conditions travel as named parameters. The query
 * functions then hand a local TConsulta to obrir, which fills its parameters and runs it, and they
 * read the columns by position while that query is still in scope. Failures come back as an empty
 * or sentinel value, so callers need to know which one each function uses.
 */
#include "data/ValorsTaula.h"

#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "common/RegistreErrors.h"
#include "common/RenderSQL.h"
#include "data/Context.h"
#include "data/FilaPerNom.h"
#include "data/Literals.h"

namespace {
const QString unitat = QStringLiteral("ValorsTaula");

// Checks every name; a refused one is reported.
bool nomsValids(const char* rutina, std::initializer_list<QString> noms) {
    // Stops at the first refused name, so one call reports at most one error.
    for (const QString& nom : noms) {
        if (TRenderSQL::NomValid(nom)) continue;
        RegistrarError(unitat, QLatin1String(rutina), QStringLiteral("C00002"),
                       QStringLiteral("Nom no vàlid:[") + nom + QLatin1Char(']'));
        return false;
    }
    return true;
}

// Opens "SELECT columns FROM taula" under the condition; with a join column,
// only rows whose "reg" row (joined on that column) is active. A failure is
// reported by the query object; the result is nullptr then.
TResultat* obrir(TConsulta& q, const QStringList& columnes, const QString& taula, const TCondicio& condicio,
                 const QString& columnaUnio = {}) {
    TParamConsulta& p = q.Param;
    p.Camps = columnes;
    p.Taules = QStringList{taula};
    if (!columnaUnio.isEmpty()) {
        // The lists run in parallel: entry 0 is taula, which keeps its own name, and entry 1 is
        // reg under the alias r_. Both tables are then in scope, so callers that join qualify
        // their columns with the table name.
        p.Taules.append(QStringLiteral("reg"));
        p.Alies = QStringList{QString(), QStringLiteral("r_")};
        p.CampsUnio = QStringList{columnaUnio, QStringLiteral("RegId")};
        p.Unions = QStringList{QStringLiteral("I0011")};
        afegirCondicio(q, {QStringLiteral("r_.RegEst=:_RegEst"), {{QStringLiteral("_RegEst"), QStringLiteral("A")}}});
    }
    afegirCondicio(q, condicio);
    // A failed query gives nullptr, while a query without rows gives a result already at Eof;
    // primeraFila turns both into nullptr.
    return q.Executar() ? q.Resultat() : nullptr;
}

// The first row of a result, or nullptr when there is none.
TResultat* primeraFila(TResultat* r) { return r && !r->Eof() ? r : nullptr; }

// The whole text must be an integer: "12" gives 12, but "12a", "12.5" and empty text give 0.
int enterDeText(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    return ok ? n : 0;
}

QString qualificat(const QString& taula, const QString& columna) { return taula + QLatin1Char('.') + columna; }
}  // namespace

QString ValorTextTaula(const QString& taula, const QString& columna, const TCondicio& condicio,
                       TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    // An empty condition is refused here, before any query, rather than reading an arbitrary row.
    if (t.isEmpty() || c.isEmpty() || condicio.buida() || !nomsValids("ValorTextTaula", {t, c})) return {};
    TConsulta q(connexioDe(connexio));
    const TResultat* r = primeraFila(obrir(q, {c}, t, condicio));
    return r ? textDeValor(r->Valor(0)) : QString();
}

int ValorEnterTaula(const QString& taula, const QString& columna, const TCondicio& condicio,
                    TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    // Unlike ValorTextTaula, an empty condition is accepted; the value then comes from whichever
    // row is returned first. The 0 of a refused name, a failed query or no row looks the same as a
    // stored 0.
    if (t.isEmpty() || c.isEmpty() || !nomsValids("ValorEnterTaula", {t, c})) return 0;
    TConsulta q(connexioDe(connexio));
    // Set before obrir, because obrir runs the query; obrir leaves this field as it is.
    if (q.Connexio()) q.Param.Esquema = q.Connexio()->CODI;  // the signed-in user's schema
    const TResultat* r = primeraFila(obrir(q, {c}, t, condicio));
    return r ? enterDeText(r->Valor(0)) : 0;
}

bool ValorDataTaula(const QString& taula, const QString& columnaData, const QString& columnaTipus,
                    const TCondicio& condicio, QString& data, int& tipus) {
    // Cleared before any check, so a false answer always leaves data empty; tipus keeps the
    // caller's value in that case.
    data.clear();
    const QString t = taula.trimmed(), d = columnaData.trimmed(), k = columnaTipus.trimmed();
    if (t.isEmpty() || d.isEmpty() || condicio.buida()) return false;
    if (!nomsValids("ValorDataTaula", {t, d}) || (!k.isEmpty() && !nomsValids("ValorDataTaula", {k})))
        return false;
    TConsulta q(connexioDe(nullptr));
    const TResultat* r = primeraFila(obrir(q, k.isEmpty() ? QStringList{d} : QStringList{d, k}, t, condicio));
    if (!r) return false;
    // A null date still answers true with empty data, which tells a row without a date from no row
    // at all.
    if (!r->Valor(0).isNull()) data = DataHoraAText(QLatin1Char('D'), r->DataHora(r->NomCamp(0)));
    // The second column is selected only when a kind column was named; without one the kind is 3.
    tipus = k.isEmpty() ? 3 : enterDeValor(r->Valor(1));
    return true;
}

int MaxCamp(const QString& taula, const QString& columna, const TCondicio& condicio, TConnexioBD* connexio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty() || !nomsValids("MaxCamp", {t, c})) return -1;
    TConsulta q(connexioDe(connexio));
    // COUNT of a column skips nulls, so it tells "no value" from a real maximum of 0: values 4, 7
    // and null give 7 with count 2, while no rows or only nulls give count 0 and the answer -1. A
    // caller that numbers new rows from this maximum needs the numbering turn (TTransaccio with
    // torn) on the same connection.
    const QStringList columnes{QStringLiteral("MAX(%1) CampMax").arg(c), QStringLiteral("COUNT(%1) CampCount").arg(c)};
    const TResultat* r = primeraFila(obrir(q, columnes, t, condicio));
    return r && enterDeValor(r->Valor(1)) > 0 ? enterDeValor(r->Valor(0)) : -1;
}

int ComptarFiles(const QString& taula, const QString& columna, const TCondicio& condicio) {
    const QString t = taula.trimmed(), c = columna.trimmed();
    if (t.isEmpty() || c.isEmpty()) return -1;
    // The asterisk is not a column name, so it skips the name check. It counts rows, whereas a
    // column counts only its non-null values; -1 means the count could not be made, 0 that nothing
    // matched.
    if (!nomsValids("ComptarFiles", {t}) || (c != QLatin1String("*") && !nomsValids("ComptarFiles", {c})))
        return -1;
    TConsulta q(connexioDe(nullptr));
    const TResultat* r = primeraFila(obrir(q, {QStringLiteral("COUNT(%1) CampCount").arg(c)}, t, condicio));
    return r ? enterDeValor(r->Valor(0)) : -1;
}

bool ExisteixValor(const QString& taula, const QString& columna, int id) {
    if (!nomsValids("ExisteixValor", {taula, columna})) return false;
    TConsulta q(connexioDe(nullptr));
    // The pointer becomes the answer, so a failed query also reads as false.
    return primeraFila(obrir(q, {columna}, taula, {columna + QStringLiteral("=:_id"), {{QStringLiteral("_id"), id}}}));
}

int FitFitPerId(int id) {
    // The names below are fixed in the code, so they need no check.
    TConsulta q(connexioDe(nullptr));
    const TResultat* r = primeraFila(obrir(q, {QStringLiteral("FitFit")}, QStringLiteral("detfit"),
                                           {QStringLiteral("FitId=:_FitId"), {{QStringLiteral("_FitId"), id}}}));
    return r ? enterDeValor(r->Valor(0)) : 0;
}

QList<TNomId> LlistaNomsIds(const QString& taula, const QString& columnaNom, const QString& columnaId,
                            TConnexioBD* connexio, const QString& columnaUnio, const QString& columnaLiteral,
                            bool nomesActius, const TCondicio& condicio) {
    QList<TNomId> llista;
    // Without a join column, the id column itself is matched to RegId. The join is made only when
    // nomesActius is set, but the name is checked either way.
    const QString unio = columnaUnio.isEmpty() ? columnaId : columnaUnio;
    if (!nomsValids("LlistaNomsIds", {taula, columnaNom, columnaId, unio}) ||
        (!columnaLiteral.isEmpty() && !nomsValids("LlistaNomsIds", {columnaLiteral})))
        return llista;
    // The order fixes the positions read below: 0 the name, 1 the id, 2 the literal number when
    // there is one.
    QStringList columnes{qualificat(taula, columnaNom), qualificat(taula, columnaId)};
    if (!columnaLiteral.isEmpty()) columnes.append(qualificat(taula, columnaLiteral));
    TConsulta q(connexioDe(connexio));
    TResultat* r = obrir(q, columnes, taula, condicio, nomesActius ? unio : QString());
    for (; r && !r->Eof(); r->Next()) {
        // The literal's text wins; the name column is used when no literal column was given or its
        // text is empty.
        QString nom = columnaLiteral.isEmpty() ? QString() : TextLiteral(enterDeValor(r->Valor(2)));
        if (nom.isEmpty()) nom = textDeValor(r->Valor(0));
        llista.append({nom, enterDeValor(r->Valor(1))});
    }
    return llista;
}

QList<int> LlistaIdsTaula(const QString& taula, const QString& columnaId, const TCondicio& condicio,
                          TConnexioBD* connexio, const QString& columnaUnio, bool nomesActius) {
    QList<int> ids;
    const QString unio = columnaUnio.isEmpty() ? columnaId : columnaUnio;
    if (!nomsValids("LlistaIdsTaula", {taula, columnaId, unio})) return ids;
    TConsulta q(connexioDe(connexio));
    // An empty join column makes obrir leave out reg, so inactive records are listed too. A failed
    // query gives an empty list.
    TResultat* r = obrir(q, {qualificat(taula, columnaId)}, taula, condicio, nomesActius ? unio : QString());
    for (; r && !r->Eof(); r->Next()) ids.append(enterDeValor(r->Valor(0)));
    return ids;
}

// Builds two matching lists from one row: with A=1, B null and C=3 they are "A,C" and ":A,:C". The
// values are not included, so the caller binds them under the same names; a row of nulls gives two
// empty strings.
void ColumnesNoNulesFila(const TResultat& fila, QString& columnes, QString& parametres) {
    QStringList c, p;
    for (int i = 0; i < fila.NombreCamps(); ++i) {
        if (fila.Valor(i).isNull()) continue;
        c.append(fila.NomCamp(i));
        p.append(QLatin1Char(':') + fila.NomCamp(i));
    }
    columnes = c.join(QLatin1Char(','));
    parametres = p.join(QLatin1Char(','));
}

QByteArray LlegirBlob(const QString& taula, const QString& columnaClau, const QString& columnaBlob,
                      TConnexioBD* connexio, int id) {
    if (!nomsValids("LlegirBlob", {taula, columnaClau, columnaBlob})) return {};
    TConsulta q(connexioDe(connexio));
    const TResultat* r = primeraFila(
        obrir(q, {columnaBlob}, taula, {columnaClau + QStringLiteral("=:_id"), {{QStringLiteral("_id"), id}}}));
    // A null blob, a missing row and a failed query all come back as an empty array.
    return r ? r->Valor(0).toByteArray() : QByteArray();
}
