/*
 * Loads "detmeta" into one column list per table and answers lookups by table and column name. The
 * rows belong to files_, while the lists and name indexes hold plain pointers to them, so the two
 * are always emptied together. CarregarTaulaMeta opens the query and checks its columns before
 * Carregar consumes the rows, which must arrive grouped by table.
 */
#include "data/TaulaMeta.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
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

void TTaulaMeta::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsMeta().lector(r.Registre());
    QString actual;
    TCampsTaulaMeta* camps = nullptr;  // where the current run goes; nullptr: not kept
    for (; !r.Eof(); r.Next()) {
        auto e = std::make_unique<E>();
        lector.omplir(*e, r);
        if (e->MetaTau != actual) {
            actual = e->MetaTau;
            const QString clau = clauNom(actual);
            // After a run "art", a run "ART" has the same key and gets nullptr, so its rows are
            // skipped. contains() must be asked first because [] creates the entry. The pointer is
            // used only until the next insertion, which may move the hash's values.
            camps = taules_.contains(clau) ? nullptr : &taules_[clau];
        }
        if (!camps) continue;
        // The texts are already equal; assigning lets all rows of a run share one string buffer.
        e->MetaTau = actual;
        const QString clauCol = clauNom(e->MetaCol);
        // A repeated column still joins the list below; only the lookup by name keeps to the
        // first.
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

bool CarregarTaulaMeta(TConnexioBD& connexio, TTaulaMeta& meta, QString* error) {
    meta.Buidar();
    TConsulta q(&connexio);
    llegirTaula(q, connexio, QStringLiteral("detmeta"), {QStringLiteral("MetaTau"), QStringLiteral("MetaOrd")});
    if (!obrirLectura(q, error) || !teTotesLesColumnes(campsMeta(), *q.Resultat(), QStringLiteral("detmeta"), error))
        return false;
    meta.Carregar(*q.Resultat());
    return true;
}

TFontColumnes FontColumnes(const TTaulaMeta& meta) {
    // Copies of the returned function share this one hash, and later changes to meta do not show
    // in it.
    auto copia = std::make_shared<QHash<QString, QList<TColumnaMeta>>>();
    for (auto it = meta.taules_.cbegin(); it != meta.taules_.cend(); ++it) {
        QList<TColumnaMeta>& columnes = (*copia)[it.key()];
        for (const TElemDetMeta* e : it->camps()) columnes.append({e->MetaCol, e->MetaTip, e->MetaMid.trimmed().toInt()});
    }
    return [copia](const QString& taula) -> std::optional<QList<TColumnaMeta>> {
        const auto it = copia->constFind(clauNom(taula));
        if (it == copia->cend()) return std::nullopt;
        return *it;
    };
}
