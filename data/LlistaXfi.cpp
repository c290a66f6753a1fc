/*
 * Loads the link types and answers look ups by id, column name and page class. Each row is owned
 * by files_; perId_ points into it, and perClasse_ holds order keys and ids, so a class entry
 * leads to its row through Registre. Column access by name goes through the table in campsXfi,
 * which also serves to fill the rows and to check the result's columns.
 */
#include "data/LlistaXfi.h"

#include "common/ConnexioBD.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"

#include <algorithm>

namespace {
using X = TRegistreXfi;

const CampsFila<X>& campsXfi() {
    static const CampsFila<X> camps{
        MORV_CAMP(X, XfiId),     MORV_CAMP(X, XfiOtn),   MORV_CAMP(X, XfiOst),
        MORV_CAMP(X, XfiDtn),   MORV_CAMP(X, XfiDst),   MORV_CAMP(X, XfiOrd),
        MORV_CAMP(X, XfiCla),   MORV_CAMP(X, XfiCon),   MORV_CAMP(X, XfiSel),
        MORV_CAMP(X, XfiNum),   MORV_CAMP(X, XfiInv),   MORV_CAMP(X, XfiObl),
        MORV_CAMP(X, XfiEsb),   MORV_CAMP(X, XfiHer),   MORV_CAMP(X, XfiRev),
        MORV_CAMP(X, XfiNom),   MORV_CAMP(X, XfiLit),   MORV_CAMP(X, XfiExc),
        MORV_CAMP(X, XfiNum2), MORV_CAMP(X, XfiLit2), MORV_CAMP(X, XfiEDe),
        MORV_CAMP(X, XfiCDe),   MORV_CAMP(X, XfiDt1),   MORV_CAMP(X, XfiPDe)};
    return camps;
}
}  // namespace

// The three containers must be emptied together, since perId_ holds bare pointers to rows of
// files_. Pointers handed out earlier by Registre or LlistaClasse end here too.
void TLlistaXfi::Buidar() {
    files_.clear();
    perId_.clear();
    perClasse_.clear();
}

void TLlistaXfi::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsXfi().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        // Each row has its own allocation, so the pointers in perId_ stay valid when the vector
        // grows.
        files_.push_back(std::make_unique<X>());
        X* x = files_.back().get();
        lector.omplir(*x, r);
        // A later row with the same id still counts and enters its class list, but its id leads to
        // the first row.
        if (!perId_.contains(x->XfiId)) perId_.insert(x->XfiId, x);
        // The key is padded with zeros so that text order follows the number: 9 gives "000009",
        // before "000010", where "10" would sort before "9".
        perClasse_[clauNom(x->XfiCla)].append({clauSisXifres(x->XfiOrd), x->XfiId});
    }
    // The sort is stable, so entries with equal keys keep the order they were read in, which is by
    // XfiId.
    for (QList<TEntradaXfi>& l : perClasse_)
        std::stable_sort(l.begin(), l.end(),
                         [](const TEntradaXfi& a, const TEntradaXfi& b) { return a.clau < b.clau; });
}

int TLlistaXfi::ValorEnter(int id, const QString& columna) const {
    const X* x = Registre(id);
    return x ? campsXfi().enter(*x, columna) : 0;
}

QString TLlistaXfi::ValorText(int id, const QString& columna) const {
    const X* x = Registre(id);
    return x ? campsXfi().text(*x, columna) : QString();
}

const QList<TEntradaXfi>* TLlistaXfi::LlistaClasse(const QString& classe) const {
    const auto it = perClasse_.constFind(clauNom(classe));
    return it == perClasse_.cend() ? nullptr : &*it;
}

bool CarregarLlistaXfi(TConnexioBD& connexio, TLlistaXfi& xfi, QString* error) {
    xfi.Buidar();
    TConsulta q(&connexio);
    llegirTaula(q, connexio, QStringLiteral("xfi"), {QStringLiteral("XfiId")});
    // The order of the tests matters: the result is dereferenced for the column check just after
    // the read has opened.
    if (!obrirLectura(q, error) || !teTotesLesColumnes(campsXfi(), *q.Resultat(), QStringLiteral("xfi"), error))
        return false;
    xfi.Carregar(*q.Resultat());
    return true;
}
