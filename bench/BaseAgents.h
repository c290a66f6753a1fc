#pragma once
// The start-up benchmarks' databases: the shipped SQLite database built by the
// update tool from db/base.nuc (MORV_OMBRELIX, MORV_BASE_NUC), and 10,000
// agents (module 3028) each with a person (module 3002), linked as agent and
// person (link type 3029), written in one transaction.
#include "common/ConnexioBD.h"

#include "InsercioLots.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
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
    QVariantList regId, regStr, regNom, ageId, ageCod, humId, humCog, humNom, xnoId, xnoOri, xnoDst, xfi;
    for (int i = 0; i < AgentsGran; ++i) {
        const int agent = primerReg + 2 * i, persona = agent + 1;
        const QString codi = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
        regId << agent << persona;
        regStr << 3028 << 3002;
        regNom << codi << QStringLiteral("Cognom%1 Segon, Nom%2").arg(i % 977).arg(i % 131);
        ageId << agent;
        ageCod << codi;
        humId << persona;
        humCog << QStringLiteral("Cognom%1 Segon").arg(i % 977);
        humNom << QStringLiteral("Nom%1").arg(i % 131);
        xnoId << primerXno + i;
        xnoOri << agent;
        xnoDst << persona;
        xfi << 3029;
    }
    const QVariantList estat(regId.size(), QStringLiteral("A"));
    const QVariantList zeros(ageId.size(), 0);
    bool ok = bd.transaction() &&
              InserirLot(bd, QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (?,?,?,?)"),
                         {regId, regStr, estat, regNom}) &&
              InserirLot(bd, QStringLiteral("INSERT INTO detage (AgeId,AgeCod,AgeOrd) VALUES (?,?,?)"),
                         {ageId, ageCod, zeros}) &&
              InserirLot(bd, QStringLiteral("INSERT INTO dethum (HumId,HumCog,HumNom) VALUES (?,?,?)"),
                         {humId, humCog, humNom}) &&
              InserirLot(bd,
                         QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (?,?,?,?,?,?)"),
                         {xnoId, xfi, xnoOri, zeros, xnoDst, zeros});
    ok = ok ? bd.commit() : (bd.rollback(), false);
    if (!ok) std::fprintf(stderr, "the agents could not be written\n");
    return ok;
}

}  // namespace banc
