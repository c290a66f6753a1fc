/*
 * Loads table "rec" into memory and serves its rows by window. CarregarRec empties the object,
 * opens the read and hands the result to Carregar, so a failed read leaves it empty. files_ owns
 * the rows and perFinestra_ only points to them, so pointers from Registres last until the next
 * Buidar or load.
 */
#include "data/Rec.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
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

void TRec::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsRec().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        auto fila = std::make_unique<R>();
        lector.omplir(*fila, r);
        if (fila->RecFin < 0) continue;
        // The pointer is taken before the move below, which leaves fila null.
        perFinestra_[fila->RecFin].append(fila.get());
        files_.push_back(std::move(fila));
    }
}

QList<const TRecBas*> TRec::Registres(int finestra, int modul) const {
    QList<const TRecBas*> llista;
    if (finestra < 0) return llista;
    // Module -2 takes every row, and rows with RecStr 0 belong to all modules. The stable sort
    // puts those first when no RecStr is negative, keeping load order among equals.
    for (const R* r : perFinestra_.value(finestra))
        if (modul == -2 || r->RecStr == modul || r->RecStr == 0) llista.append(r);
    std::stable_sort(llista.begin(), llista.end(), [](const R* a, const R* b) { return a->RecStr < b->RecStr; });
    return llista;
}

bool CarregarRec(TConnexioBD& connexio, TRec& rec, QString* error) {
    rec.Buidar();
    TConsulta q(&connexio);
    llegirTaula(q, connexio, QStringLiteral("rec"));
    if (!obrirLectura(q, error)) return false;
    rec.Carregar(*q.Resultat());
    return true;
}
