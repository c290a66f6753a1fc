#include "data/CampsOblig.h"

#include "data/FilaPerNom.h"
#include "common/ConnexioBD.h"
#include "data/LectorSql.h"

namespace {
struct FilaExt {
    int ceMod = 0, ceCmp = 0;
};

const CampsFila<FilaExt>& campsExt() {
    static const CampsFila<FilaExt> camps{MORV_CAMP(FilaExt, ceMod), MORV_CAMP(FilaExt, ceCmp)};
    return camps;
}
}  // namespace

void TObligatorisModul::Carregar(QSqlQuery& q) {
    Buidar();
    const auto lector = campsExt().lector(q.record());
    int actual = 0;
    QList<int>* ids = nullptr;  // where the current module's ids go; nullptr: not kept
    while (q.next()) {
        FilaExt f;
        lector.omplir(f, q);
        if (f.ceMod != actual) {
            actual = f.ceMod;
            ids = perModul_.contains(actual) ? nullptr : &perModul_[actual];
        }
        if (ids) ids->append(f.ceCmp);
    }
}

bool TObligatorisModul::EsObligatori(int modul, int id) const {
    const auto it = perModul_.constFind(modul);
    return it != perModul_.cend() && it->contains(id);
}

bool CarregarObligatoris(const TConnexioBD& connexio, TObligatorisModul& obligatoris, QString* error) {
    static const QString sql =
        QStringLiteral("SELECT * FROM cmpext WHERE ceTip=:tip AND ceObl=:obl ORDER BY ceMod,ceCmp");
    obligatoris.Buidar();
    QSqlQuery q(connexio.bd());
    if (!executarSql(q, sql, {{QStringLiteral(":tip"), obligatoris.tipus()}, {QStringLiteral(":obl"), 1}}, error))
        return false;
    obligatoris.Carregar(q);
    return true;
}
