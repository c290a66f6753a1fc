/*
 * Loads the rows of "col" into memory and answers lookups by window and by id. CarregarCol runs
 * the query and Carregar fills the table from it. files_ owns the rows while perFinestra_ and
 * perId_ hold bare pointers to them, so the three are cleared and refilled together, and pointers
 * handed out earlier end with the next load.
 */
#include "data/Col.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"

#include <algorithm>

namespace {
using C = TColBas;

const CampsFila<C>& campsCol() {
    static const CampsFila<C> camps{
        MORV_CAMP(C, ColId),   MORV_CAMP(C, ColFin), MORV_CAMP(C, ColStr), MORV_CAMP(C, ColCap),
        MORV_CAMP(C, ColOrd), MORV_CAMP(C, ColAmp), MORV_CAMP(C, ColSor), MORV_CAMP(C, ColIni),
        MORV_CAMP(C, ColSty), MORV_CAMP(C, ColEsm), MORV_CAMP(C, ColInv), MORV_CAMP(C, ColChk),
        MORV_CAMP(C, ColBot), MORV_CAMP(C, ColCmb), MORV_CAMP(C, ColOpe), MORV_CAMP(C, ColCmp),
        MORV_CAMP(C, ColDis), MORV_CAMP(C, ColTau), MORV_CAMP(C, ColCam), MORV_CAMP(C, ColQry)};
    return camps;
}

// The only names ValorText answers to; the numeric columns are left out on purpose of this shorter
// list.
const CampsFila<C>& campsText() {
    static const CampsFila<C> camps{MORV_CAMP(C, ColTau), MORV_CAMP(C, ColCam), MORV_CAMP(C, ColQry)};
    return camps;
}

constexpr int calaixos = 49;  // the lookup by id keeps the scan order of 49 buckets
}  // namespace

void TCol::Buidar() {
    files_.clear();
    perFinestra_.clear();
    perId_.clear();
}

void TCol::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsCol().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        auto c = std::make_unique<C>();
        lector.omplir(*c, r);
        if (c->ColFin < 0) continue;
        // The pointer is taken before the move; it stays valid because moving a unique_ptr, or
        // growing the vector, leaves the row itself in place.
        perFinestra_[c->ColFin].append(c.get());
        files_.push_back(std::move(c));
    }
    std::vector<const C*> perCalaix(files_.size());
    std::transform(files_.begin(), files_.end(), perCalaix.begin(), [](const auto& c) { return c.get(); });
    // Example: rows of windows 3 and 50 share an id. 50 % 49 = 1 sorts before 3, so the row of
    // window 3 is inserted last and counts, whichever was loaded first. Stability keeps load order
    // within a bucket.
    std::stable_sort(perCalaix.begin(), perCalaix.end(), [](const C* a, const C* b) {
        return a->ColFin % calaixos < b->ColFin % calaixos;
    });
    for (const C* c : perCalaix) perId_.insert(c->ColId, c);  // the last one counts
}

QList<const TColBas*> TCol::ColumnesFinestra(int finestra, int modul) const {
    QList<const TColBas*> llista;
    if (finestra < 0) return llista;
    for (const C* c : perFinestra_.value(finestra))
        if (modul == -2 || c->ColStr == modul) llista.append(c);
    // Stable, so columns with equal ColOrd keep their load order.
    std::stable_sort(llista.begin(), llista.end(), [](const C* a, const C* b) { return a->ColOrd < b->ColOrd; });
    return llista;
}

QString TCol::ValorText(int id, const QString& nom) const {
    const C* c = perId_.value(id);
    return c ? campsText().text(*c, nom) : QString();
}

bool CarregarCol(TConnexioBD& connexio, TCol& col, QString* error) {
    col.Buidar();
    TConsulta q(&connexio);
    llegirTaula(q, connexio, QStringLiteral("col"));
    if (!obrirLectura(q, error)) return false;
    col.Carregar(*q.Resultat());
    return true;
}
