/*
 * Runs record changes inside a transaction and holds back user messages until the outermost one
 * has ended. A counter and a message queue, both per thread, link TCanviObert with AvisarUsuari.
 */
#include "data/CanviRegistres.h"

#include <QStringList>

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Transaccio.h"

namespace {
thread_local int oberts = 0;
thread_local QStringList pendents;
}  // namespace

TCanviObert::TCanviObert() { ++oberts; }

TCanviObert::~TCanviObert() {
    if (--oberts > 0) return;
    oberts = 0;
    // The queue is emptied before anything is shown, so a message queued meanwhile is neither lost
    // nor repeated.
    const QStringList avisos = std::exchange(pendents, {});
    for (const QString& a : avisos) marc().ui().missatge(a);
}

TResultatCanvi ferCanviRegistres(TConnexioBD* connexio, bool torn, const std::function<bool()>& cos) {
    // Declared before the transaction runs, so it is destroyed after the transaction has ended,
    // and only then can messages appear.
    TCanviObert obert;
    return ferTransaccio(connexioDe(connexio), torn, cos);
}

void LecturaBloquejada(TConsulta& q, int tipus, const QString& camps, const QString& taula) {
    q.Param.Tipus = QLatin1Char('O');
    q.Param.TextInicial = QStringLiteral("SELECT ") + camps + QStringLiteral(" FROM ") + taula;
    if (tipus == BD_SQLSERVER) q.Param.TextInicial += QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    if (tipus == BD_MYSQL || tipus == BD_MYSQL_ODBC || tipus == BD_ORACLE)
        q.Param.TextFinal = QStringLiteral("FOR UPDATE");
}

void AvisarUsuari(const QString& text) {
    if (oberts > 0)
        pendents << text;
    else
        marc().ui().missatge(text);
}

void InformarRegistres(const QString& rutina, const QString& codi, const QString& detall) {
    RegistrarError(QStringLiteral("PRegistres"), rutina, codi, detall, QString());
}
