#include "data/Rec.h"

#include "data/FilaPerNom.h"
#include "common/ConnexioBD.h"
#include "data/LectorSql.h"

#include <algorithm>

namespace {
using R = TRecBas;

const CampsFila<R>& campsRec() {
    static const CampsFila<R> camps{
        MORV_CAMP(R, RecId), MORV_CAMP(R, RecFin), MORV_CAMP(R, RecStr), MORV_CAMP(R, RecNom)};
    return camps;
}
}  // namespace

void TRec::Buidar() {
    files_.clear();
    perFinestra_.clear();
}

void TRec::Carregar(QSqlQuery& q) {
    Buidar();
    const auto lector = campsRec().lector(q.record());
    while (q.next()) {
        auto r = std::make_unique<R>();
        lector.omplir(*r, q);
        if (r->RecFin < 0) continue;
        perFinestra_[r->RecFin].append(r.get());
        files_.push_back(std::move(r));
    }
}

QList<const TRecBas*> TRec::Registres(int finestra, int modul) const {
    QList<const TRecBas*> llista;
    if (finestra < 0) return llista;
    for (const R* r : perFinestra_.value(finestra))
        if (modul == -2 || r->RecStr == modul || r->RecStr == 0) llista.append(r);
    std::stable_sort(llista.begin(), llista.end(), [](const R* a, const R* b) { return a->RecStr < b->RecStr; });
    return llista;
}

bool CarregarRec(const TConnexioBD& connexio, TRec& rec, QString* error) {
    static const QString sql = QStringLiteral("SELECT * FROM rec");
    rec.Buidar();
    QSqlQuery q(connexio.bd());
    if (!executarSql(q, sql, {}, error)) return false;
    rec.Carregar(q);
    return true;
}
