/*
 * Moves the IDENTITY_INSERT switch from table to table, remembering in actual_ the one to switch
 * OFF before the next goes ON. Activating, deactivating and destruction all send their statement
 * through Establir to the executor. The table list must be filled first, since ActivarTaula
 * reports success for unlisted tables without sending anything.
 */
#include "updater/IdentityInsert.h"

#include "common/ConnexioBD.h"
#include "common/RenderSQL.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ombrelix {

// The lambda keeps the raw pointer and the destructor may still run it, so the connection must
// outlive this object.
TIdentityInsert::TIdentityInsert(TConnexioBD* connexio)
    : executor_([connexio](const QString& sql, QString& error) {
          if (!connexio) {
              error = QStringLiteral("no connection");
              return false;
          }
          QSqlQuery q(connexio->bd());
          if (q.exec(sql)) return true;
          error = q.lastError().text();
          return false;
      }) {}

TIdentityInsert::TIdentityInsert(Executor executor) : executor_(std::move(executor)) {}

TIdentityInsert::~TIdentityInsert() {
    if (!actual_.isEmpty()) Establir(actual_, QStringLiteral("OFF"));
}

void TIdentityInsert::AfegirTaula(const QString& taula) {
    if (!ConteTaula(taula)) taules_.append(taula);
}

bool TIdentityInsert::ConteTaula(const QString& taula) const {
    return taules_.contains(taula, Qt::CaseInsensitive);
}

bool TIdentityInsert::ActivarTaula(const QString& taula) {
    if (!ConteTaula(taula) || taula == actual_) return true;
    if (!actual_.isEmpty()) {
        if (!Establir(actual_, QStringLiteral("OFF"))) return false;
        // Cleared before the ON is tried: if that fails, actual_ truthfully says none, and the
        // destructor sends no second OFF.
        actual_.clear();
    }
    if (!Establir(taula, QStringLiteral("ON"))) return false;
    actual_ = taula;
    return true;
}

bool TIdentityInsert::DesactivarTaula(const QString& taula) {
    if (actual_.isEmpty() || actual_.compare(taula, Qt::CaseInsensitive) != 0) return true;
    if (!Establir(actual_, QStringLiteral("OFF"))) return false;
    actual_.clear();
    return true;
}

bool TIdentityInsert::Establir(const QString& taula, const QString& mode) {
    error_.clear();
    // The name is concatenated into the statement, so it is checked before anything is sent.
    if (!TRenderSQL::NomValid(taula)) {
        error_ = QStringLiteral("not a table name: ") + taula;
        return false;
    }
    return executor_(QStringLiteral("SET IDENTITY_INSERT ") + taula + QLatin1Char(' ') + mode, error_);
}

void DescripcioTaulesIdentitat(TParamConsulta& p) {
    p.Camps = {QStringLiteral("OBJECT_NAME(object_id) NomTaula")};
    p.Taules = {QStringLiteral("sys.identity_columns")};
}

}  // namespace ombrelix
