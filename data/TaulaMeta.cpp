#include "data/TaulaMeta.h"

#include "data/FilaPerNom.h"
#include "common/ConnexioBD.h"
#include "data/LectorSql.h"

namespace {
using E = TElemDetMeta;

const CampsFila<E>& campsMeta() {
    static const CampsFila<E> camps{MORV_CAMP(E, MetaCol), MORV_CAMP(E, MetaTau),
                                    MORV_CAMP(E, MetaMid), MORV_CAMP(E, MetaTip),
                                    MORV_CAMP(E, MetaDic)};
    return camps;
}
}  // namespace

void TTaulaMeta::Buidar() {
    files_.clear();
    taules_.clear();
}

void TTaulaMeta::Carregar(QSqlQuery& q) {
    Buidar();
    const auto lector = campsMeta().lector(q.record());
    QString actual;
    TCampsTaulaMeta* camps = nullptr;  // where the current run goes; nullptr: not kept
    while (q.next()) {
        auto e = std::make_unique<E>();
        lector.omplir(*e, q);
        if (e->MetaTau != actual) {
            actual = e->MetaTau;
            const QString clau = clauNom(actual);
            camps = taules_.contains(clau) ? nullptr : &taules_[clau];
        }
        if (!camps) continue;
        e->MetaTau = actual;
        const QString clauCol = clauNom(e->MetaCol);
        if (!camps->perNom_.contains(clauCol)) camps->perNom_.insert(clauCol, e.get());
        camps->camps_.append(e.get());
        files_.push_back(std::move(e));
    }
}

const TCampsTaulaMeta* TTaulaMeta::CampsTaula(const QString& taula) const {
    const auto it = taules_.constFind(clauNom(taula));
    return it == taules_.cend() ? nullptr : &*it;
}

const TElemDetMeta* TTaulaMeta::ElementCamp(const QString& taula, const QString& columna) const {
    const TCampsTaulaMeta* camps = CampsTaula(taula);
    return camps ? camps->camp(columna) : nullptr;
}

int TTaulaMeta::MidaCamp(const QString& taula, const QString& columna) const {
    const TElemDetMeta* e = ElementCamp(taula, columna);
    if (!e) return 0;
    bool ok = false;
    const int mida = e->MetaMid.toInt(&ok);
    return ok ? mida : 0;
}

bool CarregarTaulaMeta(const TConnexioBD& connexio, TTaulaMeta& meta, QString* error) {
    static const QString sql = QStringLiteral("SELECT * FROM detmeta ORDER BY MetaTau,MetaOrd");
    meta.Buidar();
    QSqlQuery q(connexio.bd());
    if (!executarSql(q, sql, {}, error)) return false;
    if (!teTotesLesColumnes(campsMeta(), q.record(), sql, error)) return false;
    meta.Carregar(q);
    return true;
}
