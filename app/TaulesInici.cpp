/*
 * Probes the start-up tables one at a time with a query that can return no row, so only whether
 * the statement runs matters; the first failure ends the check and is put into words.
 */
#include "app/TaulesInici.h"

#include "app/Configuracio.h"
#include "app/Nucli.h"
#include "common/ConnexioBD.h"
#include "data/Transaccio.h"

#include <QSqlError>
#include <QSqlQuery>

// On success error is left as the caller passed it.
bool LlegirTaulesInici(TConnexioBD& connexio, int idioma, QString& error, const TEsperesInici* esperes) {
    QStringList taules{QStringLiteral("cfg"), QStringLiteral("lit"), QStringLiteral("reg")};
    if (configuracio::TipusServidor(connexio.tipus())) taules << QStringLiteral("csy");
    for (const QString& taula : taules) {
        QSqlQuery q(connexio.bd());
        // The false condition still makes the database resolve the table and check the right to
        // read it.
        if (ExecutarEsperantBloqueig(connexio, q, QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(taula))) continue;
        // Tested before the database error is classified, so an abandoned wait gets its own
        // message.
        if (esperes && esperes->final() != TEsperesInici::Final::Cap) {
            error = esperes->Missatge(taula);
            return false;
        }
        const QString motiu = TConnexioBD::MotiuDelServidor(q.lastError());
        switch (TConnexioBD::FalladaTaula(connexio.tipus(), q.lastError())) {
        case TFalladaTaula::TaulaAbsent:
            error = TNucli::Text(idioma, 37202) + u' ' + taula;
            break;
        case TFalladaTaula::SenseDret:
            error = TNucli::Text(idioma, 80621).arg(connexio.CODI, taula);
            break;
        case TFalladaTaula::Altra:
            error = TNucli::Text(idioma, 80622).arg(taula);
            break;
        }
        // Without a server reason the line ends with no dangling colon.
        if (!motiu.isEmpty()) error += QStringLiteral(": ") + motiu;
        return false;
    }
    return true;
}
