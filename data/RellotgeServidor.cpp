/*
 * Gives the server's time without asking the server each time: Ara adds a remembered difference to
 * the local clock and renews it when it is old. DataHoraServidor stores the result in the context,
 * where DataHoraActual reads it. One mutex guards the difference, the replaceable local clock and
 * that stored time, but is released while the server is queried.
 */
#include "data/RellotgeServidor.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/Context.h"

#include <QMutex>
#include <QMutexLocker>
#include <cmath>

namespace {
// The main thread and the start-up loader both read the clock.
QMutex mutexRellotge;
std::function<TDateTime()> rellotgeLocal;

// Call with mutexRellotge held: EstablirRellotgeLocal replaces the function under it.
TDateTime araLocal() { return rellotgeLocal ? rellotgeLocal() : DataHoraLocal(); }

// The server's time as read by one statement; 0 when it cannot be read.
TDateTime llegirServidor(TConnexioBD* connexio) {
    const int tipus = connexio->tipus();
    TConsulta q(connexio);
    switch (tipus) {
        case BD_MYSQL_ODBC:
        case BD_MYSQL:
            q.Param.Camps = {SqlFormatData(QStringLiteral("NOW()"), 4, tipus) + QStringLiteral(" AS Ara")};
            break;
        case BD_SQLSERVER: q.Param.Camps = {QStringLiteral("GetDate()  AS Ara")}; break;
        case BD_ORACLE:
            q.Param.Camps = {SqlFormatData(QStringLiteral("SysDate"), 4, tipus) + QStringLiteral(" AS Ara")};
            q.Param.Taules = {QStringLiteral("dual")};
            break;
        default: return 0;
    }
    if (!q.Executar() || !q.Resultat() || q.Resultat()->Eof()) return 0;
    const QVariant v = q.Resultat()->Valor(QStringLiteral("Ara"));
    // SQL Server gives a date-time value; the others the text "yyyymmddhhnnss".
    if (v.typeId() == QMetaType::QDateTime) return DataHora(v.toDateTime());
    return TextADataHora(v.toString().trimmed());
}
}  // namespace

TDateTime TRellotgeServidor::Ara(TConnexioBD* connexio) {
    QMutexLocker lock(&mutexRellotge);
    const TDateTime t = araLocal();
    // TDateTime counts days, so 86400 turns the gap into seconds; 59.9 becomes 59 and does not
    // renew. fabs also renews after the local clock is set back a minute or more.
    const double segons = std::floor(std::fabs(t - lectura_) * 86400.0);
    if (lectura_ == 0 || segons >= 60) {
        // Set before unlocking, so a second thread arriving during the query does not start its
        // own; it gets plain local time meanwhile. A failed read likewise waits out the 60
        // seconds.
        lectura_ = t;
        desfas_ = 0;
        if (connexio && connexio->tipus() != BD_ACCESS && connexio->tipus() != BD_SQLITE) {
            lock.unlock();
            const TDateTime servidor = llegirServidor(connexio);
            lock.relock();
            if (servidor != 0) desfas_ = servidor - t;
        }
    }
    return t + desfas_;
}

void TRellotgeServidor::Oblidar() {
    QMutexLocker lock(&mutexRellotge);
    lectura_ = 0;
    desfas_ = 0;
}

TDateTime DataHoraServidor(TConnexioBD* connexio) { return DataHoraServidor(marc(), connexio); }

TDateTime DataHoraServidor(TContextMarc& m, TConnexioBD* connexio) {
    // Ara locks the same non-recursive mutex, so the lock here is taken only after it returns.
    const TDateTime ara = m.rellotgeServidor.Ara(connexio ? connexio : m.connexio.get());
    QMutexLocker lock(&mutexRellotge);
    m.dataHoraActual = ara;
    return ara;
}

TDateTime DataHoraActual() {
    QMutexLocker lock(&mutexRellotge);
    return marc().dataHoraActual;
}

void OblidarLecturaServidor() { marc().rellotgeServidor.Oblidar(); }

void EstablirRellotgeLocal(std::function<TDateTime()> rellotge) {
    QMutexLocker lock(&mutexRellotge);
    rellotgeLocal = std::move(rellotge);
}
