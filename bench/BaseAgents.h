#pragma once
// The start-up benchmarks' databases: the shipped SQLite database built by the
// update tool from db/base.nuc (MORV_OMBRELIX, MORV_BASE_NUC), and 10,000
// agents (module 3028) each with a person (module 3002), linked as agent and
// person (link type 3029), written in one transaction.
#include "common/ConnexioBD.h"
#include "support/AgentsPersones.h"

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
    const bool ok = testdb::CrearAgentsPersones(connexio, {AgentsGran, 5, QStringLiteral(" Segon"), std::nullopt});
    if (!ok) std::fprintf(stderr, "the agents could not be written\n");
    return ok;
}

}  // namespace banc
