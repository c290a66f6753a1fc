/*
 * Keeps the progress mark of a versioned run as text and works out what a COMMIT without an answer
 * really stored. Text and DeText are inverse conversions, and EmpremtaOrdre ties a mark to one
 * command. After a lost answer the order matters: AcabarSessioPerduda must succeed before
 * LlegirEstatVersio reads cfg, or the old session could still commit after the reading.
 * VeredicteRelectura then compares that reading with the states before and after the phase.
 */
#include "updater/MarcaExecucio.h"

#include "common/ConnexioBD.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace ombrelix {

QString TMarcaExecucio::Text() const {
    return QStringLiteral("%1%2.%3:%4").arg(QChar(char(estat))).arg(fase).arg(linia).arg(empremta);
}

std::optional<TMarcaExecucio> TMarcaExecucio::DeText(const QString& text) {
    // Nine digits at most keep the line number within an int, so toInt below cannot overflow.
    static const QRegularExpression forma(QStringLiteral("^([BKD])([2-5])\\.([0-9]{1,9}):([0-9a-f]+)$"));
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    TMarcaExecucio marca;
    marca.estat = Estat(m.captured(1).at(0).toLatin1());
    marca.fase = m.captured(2).toInt();
    marca.linia = m.captured(3).toInt();
    marca.empremta = m.captured(4);
    return marca;
}

QString EmpremtaOrdre(const QStringList& linies, const QString& versioNova) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& linia : linies) {
        h.addData(linia.toUtf8());
        // The line feed keeps line limits in the hash: "ab", "c" and "a", "bc" give different
        // input.
        h.addData(QByteArrayView("\n"));
    }
    h.addData(QByteArrayView("\x1f"));
    h.addData(versioNova.toUtf8());
    return QString::fromLatin1(h.result().toHex().left(8));
}

namespace {

bool EsMySql(const TConnexioBD& c) { return c.tipus() == BD_MYSQL || c.tipus() == BD_MYSQL_ODBC; }

}  // namespace

bool AcabarSessioPerduda(TConnexioBD& connexio, qint64 sessio, int segons, QString& motiu) {
    if (!EsMySql(connexio) || sessio <= 0) return true;
    QSqlQuery q(connexio.bd());
    // A session that has gone already is not there to end (1094, unknown thread).
    if (!q.exec(QStringLiteral("KILL CONNECTION %1").arg(sessio)) &&
        !TConnexioBD::CodisNatius(q.lastError().nativeErrorCode()).contains(QLatin1String("1094"))) {
        motiu = q.lastError().databaseText();
        return false;
    }
    // The server ends it once what it runs stops: a lock wait at once, a
    // COMMIT once it is written.
    const qint64 maxim = qint64(segons) * 1000;  // 0: for ever
    QElapsedTimer rellotge;
    rellotge.start();
    for (;;) {
        QSqlQuery p(connexio.bd());
        // COUNT(*) gives a row even when the session is gone, so a missing row is a failure, not
        // an end.
        if (!p.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(sessio)) ||
            !p.next()) {
            motiu = p.lastError().databaseText();
            return false;
        }
        if (p.value(0).toLongLong() == 0) return true;
        if (maxim > 0 && rellotge.elapsed() >= maxim) return false;
        QThread::msleep(100);
    }
}

bool LlegirEstatVersio(TConnexioBD& connexio, TEstatVersio& estat, QString& motiu) {
    // Without a row, versio stays empty and marca stays nullopt, which differs from a row with
    // empty text.
    estat = TEstatVersio{};
    QSqlQuery q(connexio.bd());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CfgAcc, CfgVal FROM cfg WHERE CfgId = 92 AND CfgAcc IN ('Versio', '%1')")
                    .arg(QLatin1String(kClauMarca)))) {
        motiu = q.lastError().databaseText();
        return false;
    }
    while (q.next()) {

        if (q.value(0).toString() == QLatin1String("Versio"))
            estat.versio = q.value(1).toString();
        else
            estat.marca = q.value(1).toString();
    }
    return true;
}

TResultatCanvi VeredicteRelectura(const TEstatVersio& llegit, const TEstatVersio& abans,
                                  const TEstatVersio& despres) {
    // Tested first, because a reading equal to both states would otherwise pass as Desat.
    if (abans == despres) return TResultatCanvi::Incert;
    if (llegit == despres) return TResultatCanvi::Desat;
    if (llegit == abans) return TResultatCanvi::NoDesat;
    return TResultatCanvi::Incert;
}

}  // namespace ombrelix
