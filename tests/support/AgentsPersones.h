#pragma once
// Agents (module 3028), each with a person (module 3002) linked to it as
// agent and person (link type 3029), written in one transaction from the
// first free ids. Agent i has the code "A" + i in `ampleCodi` digits; its
// person's surname is "Cognom" + (i % 977) + `sufixCognom`, its name
// "Nom" + (i % 131). With a reference date the records also carry their
// creation (1,500 days before) and modification date (agent i: i % 1000
// days before, at noon).
#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "common/InsercioLot.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

namespace testdb {

struct TAgentsPersones {
    int nombre = 0;
    int ampleCodi = 6;
    QString sufixCognom;
    std::optional<TDateTime> referencia;
};

inline bool CrearAgentsPersones(TConnexioBD& connexio, const TAgentsPersones& a) {
    QSqlDatabase bd = connexio.bd();
    QSqlQuery max(bd);
    if (!max.exec(QStringLiteral("SELECT COALESCE(MAX(RegId),0), (SELECT COALESCE(MAX(XnoId),0) FROM xno) FROM reg")) ||
        !max.next())
        return false;
    const int primerReg = max.value(0).toInt() + 1, primerXno = max.value(1).toInt() + 1;
    max.finish();
    if (!bd.transaction()) return false;
    bool ok = true;
    {
        TInsercioLot lot(&connexio);
        QStringList reg{"RegId", "RegStr", "RegEst", "RegNom"};
        if (a.referencia) reg << QStringLiteral("RegCre") << QStringLiteral("RegMod");
        const QStringList age{"AgeId", "AgeCod", "AgeOrd"}, hum{"HumId", "HumCog", "HumNom"},
            xno{"XnoId", "XnoXfi", "XnoOri", "XnoOrd", "XnoDst", "XnoEst"};
        const TValorLot estat{QStringLiteral("A")};
        const TValorLot creat =
            a.referencia ? lot.Valor(u'D', DataHoraAText(u'D', std::floor(*a.referencia) - 1500)) : TValorLot{};
        for (int i = 0; ok && i < a.nombre; ++i) {
            const int agent = primerReg + 2 * i, persona = agent + 1;
            const QString codi = QStringLiteral("A%1").arg(i, a.ampleCodi, 10, QLatin1Char('0'));
            const QString cognom = QStringLiteral("Cognom%1").arg(i % 977) + a.sufixCognom,
                          nom = QStringLiteral("Nom%1").arg(i % 131);
            std::vector<TValorLot> filaAgent{{agent}, {3028}, estat, {codi}};
            std::vector<TValorLot> filaPersona{{persona}, {3002}, estat, {cognom + QStringLiteral(", ") + nom}};
            if (a.referencia) {
                filaAgent.push_back(creat);
                filaAgent.push_back(lot.Valor(u'D', DataHoraAText(u'D', std::floor(*a.referencia) - i % 1000 + 0.5)));
                filaPersona.push_back(creat);
                filaPersona.push_back(creat);
            }
            ok = lot.Afegir(QStringLiteral("reg"), reg, std::move(filaAgent)) &&
                 lot.Afegir(QStringLiteral("reg"), reg, std::move(filaPersona)) &&
                 lot.Afegir(QStringLiteral("detage"), age, {{agent}, {codi}, {0}}) &&
                 lot.Afegir(QStringLiteral("dethum"), hum, {{persona}, {cognom}, {nom}}) &&
                 lot.Afegir(QStringLiteral("xno"), xno, {{primerXno + i}, {3029}, {agent}, {0}, {persona}, {0}});
        }
        ok = ok && lot.Buidar();
    }
    return ok ? bd.commit() : (bd.rollback(), false);
}

}  // namespace testdb
