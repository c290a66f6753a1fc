#include "updater/Transaccio.h"

#include "common/ConnexioBD.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace ombrelix {

namespace {
// Transactions open on the tool's connection (one connection, one thread).
int g_nivell = 0;
}  // namespace

TTransaccio::TTransaccio() : TTransaccio(Entorn().connexio) {}

TTransaccio::TTransaccio(TConnexioBD* connexio) : connexio_(connexio) {
    if (!connexio_) return;
    if (g_nivell == 0) {
        // SQLite takes its write lock at the start, as the roster program's
        // writers do: numbers read inside are not read by another writer.
        if (connexio_->tipus() == BD_SQLITE) {
            iniciada_ = Executar(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            iniciada_ = connexio_->bd().transaction();
            if (!iniciada_) Fallada(connexio_->bd().lastError());
        }
    } else if (connexio_->tipus() != BD_ACCESS) {
        punt_ = QStringLiteral("omb_%1").arg(g_nivell);
        iniciada_ = Executar(connexio_->tipus() == BD_SQLSERVER ? QStringLiteral("SAVE TRANSACTION ") + punt_
                                                                : QStringLiteral("SAVEPOINT ") + punt_);
    } else {
        iniciada_ = true;  // Access has no savepoints: part of the outer transaction
    }
    if (iniciada_) ++g_nivell;
}

TTransaccio::~TTransaccio() {
    if (iniciada_ && !acabada_) Desfer();
}

bool TTransaccio::Executar(const QString& sql) {
    QSqlQuery q(connexio_->bd());
    if (q.exec(sql)) return true;
    Fallada(q.lastError());
    return false;
}

void TTransaccio::Fallada(const QSqlError& error) {
    error_ = MotiuBaseDades(error);
    const QStringList codis = TConnexioBD::CodisNatius(error.nativeErrorCode());
    if (connexio_->tipus() == BD_SQLITE) {
        // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes.
        const int primari = codis.value(0).toInt() & 0xff;
        esperaEsgotada_ = primari == 5 || primari == 6;
    } else {
        esperaEsgotada_ = codis.contains(QLatin1String("1205"));  // lock wait timeout
    }
}

TResultatCanvi TTransaccio::Confirmar() {
    if (!iniciada_ || acabada_) return TResultatCanvi::NoDesat;
    acabada_ = true;
    --g_nivell;
    if (g_nivell == 0) {
        // On SQLite the COMMIT runs as a statement, as its BEGIN does: the
        // driver's commit drops SQLite's error code, which tells that another
        // connection's lock (an open read) outlasted the wait.
        if (connexio_->tipus() == BD_SQLITE ? Executar(QStringLiteral("COMMIT")) : connexio_->bd().commit())
            return TResultatCanvi::Desat;
        if (connexio_->tipus() != BD_SQLITE) {
            const QSqlError error = connexio_->bd().lastError();
            Fallada(error);
            // The COMMIT reached the server, or not: nobody can tell here.
            // The connection is lost from here on, and the run says so.
            if (connexio_->FalladaDeConnexio(error)) {
                if (!AvisarPerdua(error.text())) connexio_->TractarPerdua(false);
                return TResultatCanvi::Incert;
            }
        }
        connexio_->bd().rollback();
        return TResultatCanvi::NoDesat;
    }
    const int tipus = connexio_->tipus();
    if (punt_.isEmpty() || tipus == BD_SQLSERVER || tipus == BD_ORACLE) return TResultatCanvi::Desat;
    return Executar(QStringLiteral("RELEASE SAVEPOINT ") + punt_) ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
}

bool TTransaccio::Desfer() {
    if (!iniciada_ || acabada_) return false;
    acabada_ = true;
    --g_nivell;
    if (g_nivell == 0) return connexio_->bd().rollback();
    if (punt_.isEmpty()) return true;
    return Executar(connexio_->tipus() == BD_SQLSERVER ? QStringLiteral("ROLLBACK TRANSACTION ") + punt_
                                                      : QStringLiteral("ROLLBACK TO SAVEPOINT ") + punt_);
}

}  // namespace ombrelix
