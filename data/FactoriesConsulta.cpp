/*
 * Builds queries from plain text arguments. Both factories create a TConsulta on the given or
 * default connection, fill its Param and only then run it; the caller owns the result, and a query
 * that fails to run is destroyed on return. Column lists are split differently: obrirTaula uses
 * LlegirTextComes, while obrirDetall splits only at commas outside parentheses.
 */
#include "data/FactoriesConsulta.h"

#include "common/Cadenes.h"
#include "common/Consulta.h"
#include "data/Context.h"

// Each pass takes one item and the comma after it. The text a,"b ""c""" d gives a, b "c" and d;
// a,,b gives an empty middle item, while a trailing comma adds none. An unclosed quote runs to the
// end of the text.
QStringList LlegirTextComes(const QString& text) {
    QStringList items;
    const auto blanc = [](QChar c) { return c.unicode() <= ' '; };
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && blanc(text[i])) ++i;
        if (i >= n) break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != QLatin1Char(',') && !blanc(text[i])) item += text[i++];
        }
        items << item;
        while (i < n && blanc(text[i])) ++i;
        if (i < n && text[i] == QLatin1Char(',')) ++i;
    }
    return items;
}

std::unique_ptr<TConsulta> obrirTaula(const QString& taula, const QString& columnes, const QString& condicio,
                                      QChar motor, const QString& ordre, const QString& esquema, QChar cursor,
                                      TConnexioBD* connexio) {
    TConnexioBD* c = connexioDe(connexio);
    auto q = motor.isNull() ? std::make_unique<TConsulta>(c) : std::make_unique<TConsulta>(c, motor);
    if (cursor != QLatin1Char('F')) q->TipusCursor(cursor);
    if (!esquema.isEmpty()) q->Param.Esquema = esquema;
    q->Param.Taules = {taula};
    // Blanks split as well, so an expression such as MAX(a, b) needs double quotes around it to
    // stay one column.
    q->Param.Camps = LlegirTextComes(columnes);
    if (!condicio.isEmpty()) q->Param.Condicions = {condicio};
    if (!ordre.isEmpty()) q->Param.Ordre = {ordre};
    if (!q->Executar()) return nullptr;
    return q;
}

std::unique_ptr<TConsulta> obrirDetall(const QString& taula, const QString& columnes, const QString& columnaClau,
                                       const QString& condicio, const QString& esquema, const QString& ordre,
                                       bool executar, TConnexioBD* connexio) {
    auto q = std::make_unique<TConsulta>(connexioDe(connexio));
    TParamConsulta& p = q->Param;
    if (!esquema.isEmpty()) p.Esquema = esquema;
    if (!columnes.trimmed().isEmpty())
        for (const QString& camp : SepararNivell(columnes, QLatin1Char(','), QLatin1Char('('), QLatin1Char(')')))
            p.Camps << camp.trimmed();
    p.Taules = {taula, QStringLiteral("reg")};
    p.CampsUnio = {columnaClau, QStringLiteral("RegId")};
    p.Unions = {QStringLiteral("I0011")};
    p.Condicions = {QStringLiteral("RegEst='A'")};
    if (!condicio.trimmed().isEmpty()) p.Condicions << condicio;
    // Blanks separate items here too, so an item with a direction needs double quotes: "RegNom
    // DESC".
    if (!ordre.trimmed().isEmpty()) p.Ordre = LlegirTextComes(ordre);
    // Without executar the query comes back unrun, so the caller can still change Param.
    if (executar && !q->Executar()) return nullptr;
    return q;
}
