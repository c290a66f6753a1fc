/*
 * Answers small questions about settings, folders, record positions and permissions. Settings come
 * from the shared context (marc()) already in memory, and a missing settings table reads as empty;
 * the position and permission lookups query the database each time.
 */
#include "data/ParametresPrograma.h"

#include <QDir>

#include "common/Consulta.h"
#include "common/EntornPrograma.h"
#include "data/Context.h"
#include "data/TaulaCfg.h"

QStringList LlistaCfg(int grup) {
    TTaulaCfg* cfg = marc().taulaCfg.get();
    return cfg ? cfg->Valors(grup) : QStringList();
}

QString LlegirCfg(int grup, const QString& clau) {
    const TTaulaCfg* cfg = marc().taulaCfg.get();
    return cfg ? cfg->Valor(grup, clau) : QString();
}

QString DirectoriTemporalAplicacio() {
    QString carpeta;
    const QString clau = QStringLiteral("DirectoriTemporal=");
    for (const QString& l : marc().valorsConfig)
        if (l.startsWith(clau, Qt::CaseInsensitive)) {
            // The first matching line decides, even when its value is blank; a blank one falls
            // back to the system folder below.
            carpeta = l.mid(clau.size()).trimmed();
            break;
        }
    if (carpeta.isEmpty()) carpeta = CarpetaTemporal();
    // Either slash is accepted as an ending, so "C:/tmp/" is not given a second separator.
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')) &&
        !carpeta.endsWith(QDir::separator()))
        carpeta += QDir::separator();
    return carpeta;
}

int RegIdPerPosicio(int posicio, TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("RegId");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << QStringLiteral("RegPos = %1").arg(posicio);
    if (!q.Executar() || !q.Resultat()) return -1;
    return q.Resultat()->Eof() ? 0 : q.Resultat()->Enter(QStringLiteral("RegId"));
}

bool UsuariAutoritzat(int objecte, bool perDefecte, TConnexioBD* connexio) {
    TConsulta q(connexioDe(connexio));
    q.Param.Camps << QStringLiteral("XnoDst");
    q.Param.Taules << QStringLiteral("xno");
    q.Param.Condicions << QStringLiteral("XnoXfi=1014") << QStringLiteral("XnoEst=0")
                       << QStringLiteral("XnoOri=%1").arg(objecte);
    if (!q.Executar() || !q.Resultat()) return false;
    // Must come before the loop: no links at all means the default, whereas links that all lead to
    // other workstations mean refusal.
    if (q.Resultat()->Eof()) return perDefecte;
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        if (r->Enter(QStringLiteral("XnoDst")) == marc().numeroSessio) return true;
    return false;
}
