#include "data/VinclesRelacio.h"

#include "common/Consulta.h"
#include "data/Context.h"

QList<int> LlistaVinclesOrigen(int tipus, int desti, const QString& condicio, const QString& ordre,
                               TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("XnoEst");
    q.Param.Taules << QStringLiteral("xno") << QStringLiteral("reg");
    q.Param.CampsUnio << QStringLiteral("XnoOri") << QStringLiteral("RegId");
    q.Param.Unions << QStringLiteral("I0011");
    q.Param.Condicions << QStringLiteral("XnoXfi = %1").arg(tipus) << QStringLiteral("XnoDst = %1").arg(desti);
    if (!condicio.trimmed().isEmpty()) q.Param.Condicions << condicio;
    if (condicio == QLatin1String("RegEst='A'")) q.Param.Condicions << QStringLiteral("XnoEst=0");
    q.Param.Ordre << QStringLiteral("XnoEst");
    if (!ordre.trimmed().isEmpty()) q.Param.Ordre << ordre;
    QList<int> resultat;
    if (!q.Executar() || !q.Resultat()) return resultat;
    bool actiu = false;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const int est = r->Enter(QStringLiteral("XnoEst"));
        if (actiu && est != 0) continue;
        if (est == 0) actiu = true;
        resultat << r->Enter(QStringLiteral("RegId"));
    }
    return resultat;
}
