/*
 * Finds linked records with one query that joins a module's detail table, "reg" and "xno". The
 * cached link types give the direction and the module, DadesLlistaDesplegable gives that module's
 * table and key, and only then can the query be put together.
 */
#include "data/RegistresVinculats.h"

#include "common/Consulta.h"
#include "data/Context.h"
#include "data/ElementsLlista.h"
#include "data/LectorSql.h"
#include "data/LlistaXfi.h"

#include <QSet>

QList<int> idsVinculats(int tipus, int registre, TConnexioBD* connexio) {
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    if (!xfi || !xfi->Registre(tipus)) return {};
    // With XfiRev 8 on type 5, the query looks for links of type 8 whose XnoDst is the record and
    // returns their origins; with XfiRev 0 it looks for type 5 with the record in XnoOri.
    const int rev = xfi->ValorEnter(tipus, QStringLiteral("XfiRev"));
    const bool invers = rev != 0;
    const int tipusUsat = invers ? rev : tipus;
    const int modul = invers ? xfi->ValorEnter(rev, QStringLiteral("XfiOst")) : xfi->ValorEnter(tipus, QStringLiteral("XfiDst"));
    QString taula, clau, text;
    DadesLlistaDesplegable(modul, taula, clau, text);
    if (taula.isEmpty() || clau.isEmpty()) return {};

    TConsulta q(connexioDe(connexio));
    q.Param.Camps = {clau};
    q.Param.Taules = {taula, QStringLiteral("reg"), QStringLiteral("xno")};
    q.Param.CampsUnio = {clau, QStringLiteral("RegId"), QStringLiteral("RegEst"), QStringLiteral("XnoOri"),
                         QStringLiteral("XnoDst"), QStringLiteral("XnoXfi")};
    // The target's key meets the link's destination (forwards) or origin.
    q.Param.Unions = {QStringLiteral("I0011"), invers ? QStringLiteral("I0023") : QStringLiteral("I0024")};
    q.Param.Condicions << QStringLiteral("RegEst='A'") << QStringLiteral("XnoEst=0");
    afegirCondicio(q, TCondicio(QStringLiteral("XnoXfi=:_XnoXfi"), {{QStringLiteral("_XnoXfi"), tipusUsat}}));
    if (registre > 0) {
        const QString cond = invers ? QStringLiteral("XnoDst=:_Registre") : QStringLiteral("XnoOri=:_Registre");
        afegirCondicio(q, TCondicio(cond, {{QStringLiteral("_Registre"), registre}}));
    }
    q.Param.Ordre = {clau};
    QList<int> ids;
    if (!obrirLectura(q)) return ids;
    // Several links can lead to one record, above all when no record filters them, so its id can
    // come back in several rows; only the first is kept, which preserves the key order.
    QSet<int> vistos;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int id = r->Valor(0).toInt();
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    return ids;
}
