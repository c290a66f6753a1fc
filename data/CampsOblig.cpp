/*
 * Loads the mandatory ids from table cmpext and answers whether a module requires one.
 * CarregarObligatoris filters by the table's kind and hands the opened query to Carregar, which
 * groups the rows by module for EsObligatori to look up.
 */
#include "data/CampsOblig.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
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

void TObligatorisModul::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsExt().lector(r.Registre());
    int actual = 0;
    QList<int>* ids = nullptr;  // where the current module's ids go; nullptr: not kept
    for (; !r.Eof(); r.Next()) {
        FilaExt f;
        lector.omplir(f, r);
        if (f.ceMod != actual) {
            actual = f.ceMod;
            // For modules 4, 4, 7, 4 the last row finds 4 already listed and is dropped. The
            // pointer into the hash is good only until the next insertion, which can happen only
            // here, where it is replaced.
            ids = perModul_.contains(actual) ? nullptr : &perModul_[actual];
        }
        if (ids) ids->append(f.ceCmp);
    }
}

bool TObligatorisModul::EsObligatori(int modul, int id) const {
    const auto it = perModul_.constFind(modul);
    return it != perModul_.cend() && it->contains(id);
}

bool CarregarObligatoris(TConnexioBD& connexio, TObligatorisModul& obligatoris, QString* error) {
    obligatoris.Buidar();
    TConsulta q(&connexio);
    llegirTaula(q, connexio, QStringLiteral("cmpext"), {QStringLiteral("ceMod"), QStringLiteral("ceCmp")});
    afegirCondicio(q, {QStringLiteral("ceTip=:_ceTip"), {{QStringLiteral("_ceTip"), obligatoris.tipus()}}});
    afegirCondicio(q, {QStringLiteral("ceObl=:_ceObl"), {{QStringLiteral("_ceObl"), 1}}});
    if (!obrirLectura(q, error)) return false;
    obligatoris.Carregar(*q.Resultat());
    return true;
}
