#pragma once
// The start-up benchmarks' databases: the shipped SQLite database built by the
// update tool from db/base.nuc (MORV_OMBRELIX, MORV_BASE_NUC), and 10,000
// agents (module 3028) each with a person (module 3002), linked as agent and
// person (link type 3029), written in one transaction.
#include "common/ConnexioBD.h"
#include "common/InsercioLot.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace banc {

constexpr int AgentsGran = 10000;

// db/base.nuc applied by ombrelix to a new SQLite file "base" in "carpeta".
inline bool ConstruirBase(const QString& carpeta, const QString& base) {
    QProcess ombrelix;
    ombrelix.start(QStringLiteral(MORV_OMBRELIX),
                   {QStringLiteral("-tL"), QStringLiteral("-d") + carpeta, QStringLiteral("-b") + base,
                    QStringLiteral("-f") + QStringLiteral(MORV_BASE_NUC), QStringLiteral("-l") + carpeta + "/log"});
    if (!ombrelix.waitForFinished(300000) || ombrelix.exitCode() != 0) {
        std::fprintf(stderr, "ombrelix could not build the database\n");
        return false;
    }
    return true;
}

inline bool CrearAgents(TConnexioBD& connexio) {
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
        const QStringList reg{"RegId", "RegStr", "RegEst", "RegNom"}, age{"AgeId", "AgeCod", "AgeOrd"},
            hum{"HumId", "HumCog", "HumNom"}, xno{"XnoId", "XnoXfi", "XnoOri", "XnoOrd", "XnoDst", "XnoEst"};
        const TValorLot estat{QStringLiteral("A")};
        for (int i = 0; ok && i < AgentsGran; ++i) {
            const int agent = primerReg + 2 * i, persona = agent + 1;
            const QString codi = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
            const QString cognom = QStringLiteral("Cognom%1 Segon").arg(i % 977), nom = QStringLiteral("Nom%1").arg(i % 131);
            ok = lot.Afegir(QStringLiteral("reg"), reg, {{agent}, {3028}, estat, {codi}}) &&
                 lot.Afegir(QStringLiteral("reg"), reg, {{persona}, {3002}, estat, {cognom + QStringLiteral(", ") + nom}}) &&
                 lot.Afegir(QStringLiteral("detage"), age, {{agent}, {codi}, {0}}) &&
                 lot.Afegir(QStringLiteral("dethum"), hum, {{persona}, {cognom}, {nom}}) &&
                 lot.Afegir(QStringLiteral("xno"), xno, {{primerXno + i}, {3029}, {agent}, {0}, {persona}, {0}});
        }
        ok = ok && lot.Buidar();
    }
    ok = ok ? bd.commit() : (bd.rollback(), false);
    if (!ok) std::fprintf(stderr, "the agents could not be written\n");
    return ok;
}

}  // namespace banc
