#include "data/Transaccio.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "common/ConnexioBD.h"
#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"

namespace {

// The open change of each connection of this thread (a connection belongs
// to the thread that opened it).
struct Estat {
    int nivells = 0;
    bool fallada = false;
    QList<std::function<void(bool)>> enAcabar;
};
thread_local QHash<const TConnexioBD*, Estat> estats;

const QString unitat = QStringLiteral("PTransaccio");
// The server lock that gives the numbering turn on MySQL/MariaDB. Locks are server-wide: the name holds
// the database's own (hashed, to stay within the 64 characters a lock name
// may have), so that databases on one server do not wait on each other.
const QString nomTorn = QStringLiteral("CONCAT('morvalitren_num_', MD5(COALESCE(DATABASE(), '')))");

bool esMySql(const TConnexioBD* c) { return c->tipus() == BD_MYSQL || c->tipus() == BD_MYSQL_ODBC; }

// How a try for the turn ended.
enum class Intent { Fet, Ocupat, Error };

// GET_LOCK answers 1 when had, 0 when its wait ran out (someone holds it).
Intent provarTornMySql(QSqlDatabase bd, QString& error) {
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(nomTorn).arg(SegonsEsperaTorn());
    if (!q.exec(sql) || !q.next()) {
        error = QStringLiteral("SQL:[") + sql + QStringLiteral("] ") + q.lastError().text();
        return Intent::Error;
    }
    if (q.value(0).isNull()) {
        error = QStringLiteral("SQL:[") + sql + QStringLiteral("] NULL");
        return Intent::Error;
    }
    return q.value(0).toInt() == 1 ? Intent::Fet : Intent::Ocupat;
}

// SQLite's write lock at the start; "database is locked" (SQLITE_BUSY) when
// the busy timeout ran out.
Intent provarTornSqlite(QSqlDatabase bd, QString& error) {
    QSqlQuery q(bd);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Intent::Fet;
    error = QStringLiteral("SQL:[BEGIN IMMEDIATE] ") + q.lastError().text();
    const QString codi = q.lastError().nativeErrorCode();
    return codi == QLatin1String("5") || codi == QLatin1String("6") ? Intent::Ocupat : Intent::Error;
}

// Tries for the turn, and while someone else holds it past a wait, tells the
// user and waits once more (at most EsperesTornMaximes() waits).
Intent esperarTorn(const std::function<Intent(QString&)>& provar, QString& error) {
    Intent r = provar(error);
    bool avisat = false;
    for (int vegada = 1; r == Intent::Ocupat && vegada < EsperesTornMaximes(); ++vegada) {
        if (!avisat) {
            marc().ui().cursorOcupat(true);
            marc().ui().espera(TextLiteral(37356));
            avisat = true;
        }
        r = provar(error);
    }
    if (avisat) {
        marc().ui().espera(QString());
        marc().ui().cursorOcupat(false);
    }
    return r;
}

void informar(const QString& rutina, const QString& detall, const QString& missatge) {
    RegistrarError(unitat, rutina, QStringLiteral("C00003"), detall, missatge);
}

// Runs a control statement; with a result, its first value must be 1.
bool executar(QSqlDatabase bd, const QString& sql, bool resultat, const QString& rutina) {
    QSqlQuery q(bd);
    if (q.exec(sql) && (!resultat || (q.next() && q.value(0).toInt() == 1))) return true;
    informar(rutina, QStringLiteral("SQL:[") + sql + QLatin1Char(']'), q.lastError().text());
    return false;
}

}  // namespace

int& SegonsEsperaTorn() {
    static int segons = 30;
    return segons;
}

int& EsperesTornMaximes() {
    static int maximes = 20;
    return maximes;
}

TTransaccio::TTransaccio(TConnexioBD* connexio, bool torn) : connexio_(connexio) {
    if (!connexio_) {
        informar(QStringLiteral("Iniciar"), QStringLiteral("Sense connexió"), QString());
        acabada_ = true;
        return;
    }
    Estat& e = estats[connexio_];
    if (e.nivells > 0) {
        ++e.nivells;
        iniciada_ = true;
        return;
    }
    QSqlDatabase bd = connexio_->bd();
    QString error;
    if (torn && esMySql(connexio_)) {
        if (esperarTorn([&](QString& e) { return provarTornMySql(bd, e); }, error) != Intent::Fet) {
            informar(QStringLiteral("Torn"), error, QString());
            estats.remove(connexio_);
            acabada_ = true;
            return;
        }
        torn_ = true;
    }
    // SQLite takes its write lock at the start, so that writers queue up
    // (busy timeout) instead of failing halfway.
    bool ok = true;
    if (connexio_->tipus() == BD_SQLITE) {
        ok = esperarTorn([&](QString& e) { return provarTornSqlite(bd, e); }, error) == Intent::Fet;
        if (!ok) informar(QStringLiteral("Iniciar"), error, QString());
    } else {
        ok = bd.transaction();
    }
    if (!ok) {
        if (connexio_->tipus() != BD_SQLITE)
            informar(QStringLiteral("Iniciar"), QStringLiteral("BEGIN"), bd.lastError().text());
        if (torn_) executar(bd, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nomTorn), false, QStringLiteral("Torn"));
        estats.remove(connexio_);
        acabada_ = true;
        return;
    }
    e = Estat{1, false, {}};
    iniciada_ = principal_ = true;
}

TTransaccio::~TTransaccio() {
    if (!acabada_) acabar(false);
}

void TTransaccio::Fallar() {
    if (iniciada_ && estats.contains(connexio_)) estats[connexio_].fallada = true;
}

bool TTransaccio::Confirmar() {
    if (acabada_) return false;
    const bool ok = !estats.value(connexio_).fallada;
    acabar(true);
    return ok && (!principal_ || confirmada_);
}

void TTransaccio::acabar(bool confirmar) {
    acabada_ = true;
    Estat& e = estats[connexio_];
    if (!confirmar) e.fallada = true;
    if (!principal_) {
        --e.nivells;
        return;
    }
    QSqlDatabase bd = connexio_->bd();
    if (!e.fallada) {
        confirmada_ = bd.commit();
        if (!confirmada_) {
            informar(QStringLiteral("Confirmar"), QStringLiteral("COMMIT"), bd.lastError().text());
            bd.rollback();
        }
    } else {
        bd.rollback();
    }
    if (torn_) executar(bd, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nomTorn), false, QStringLiteral("Torn"));
    const bool confirmat = !e.fallada && confirmada_;
    const QList<std::function<void(bool)>> accions = std::move(e.enAcabar);
    estats.remove(connexio_);
    for (const auto& accio : accions) accio(confirmat);
}

bool CanviObert(const TConnexioBD* connexio) {
    const auto it = estats.constFind(connexio);
    return connexio && it != estats.constEnd() && it->nivells > 0;
}

void AlAcabarCanvi(TConnexioBD* connexio, const std::function<void(bool)>& accio) {
    if (!accio) return;
    auto it = estats.find(connexio);
    if (!connexio || it == estats.end() || it->nivells <= 0) {
        accio(true);
        return;
    }
    it->enAcabar.append(accio);
}

bool ferTransaccio(TConnexioBD* connexio, bool torn, const std::function<bool()>& cos,
                   const std::function<bool()>& conflicte) {
    for (int intent = 0; intent < 2; ++intent) {
        TTransaccio t(connexio, torn);
        if (!t.iniciada()) return false;
        if (!cos()) t.Fallar();
        if (t.Confirmar()) return true;
        if (!t.principal() || !conflicte || !conflicte()) return false;
    }
    return false;
}
