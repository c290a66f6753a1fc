/*
 * Holds the rows of "pag" in memory by window, each window sorted by a text key made from PagOrd,
 * and deletes a window's pages. The records belong to files_ and perFinestra_ points at them, so a
 * removal must update both. CarregarTaulaPag empties the table, opens the query and checks its
 * columns before Carregar fills it.
 */
#include "data/TaulaPag.h"

#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"

#include <algorithm>

namespace {
using P = TRegistrePag;

const CampsFila<P>& campsPag() {
    static const CampsFila<P> camps{MORV_CAMP(P, PagId),   MORV_CAMP(P, PagFin), MORV_CAMP(P, PagOrd),
                                    MORV_CAMP(P, PagNom), MORV_CAMP(P, PagCla), MORV_CAMP(P, PagLit),
                                    MORV_CAMP(P, PagVis), MORV_CAMP(P, PagRel)};
    return camps;
}
}  // namespace

void TTaulaPag::Buidar() {
    files_.clear();
    perFinestra_.clear();
}

void TTaulaPag::Carregar(TResultat& r) {
    Buidar();
    const auto lector = campsPag().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        auto pag = std::make_unique<P>();
        lector.omplir(*pag, r);
        QList<Pagina>& pagines = perFinestra_[pag->PagFin];
        const QString clau = clauSisXifres(pag->PagOrd);
        // Keys compare as text: 7 gives "000007" and 12 gives "000012", so the zeros keep 7 before
        // 12. This matches numeric order for values from 0 to 999999.
        const auto lloc = std::lower_bound(pagines.begin(), pagines.end(), clau,
                                           [](const Pagina& p, const QString& c) { return p.clau < c; });
        // lower_bound gives the first entry not below the key, so a duplicate can only be at this
        // spot. The skipped record is freed with pag.
        if (lloc != pagines.end() && lloc->clau == clau) continue;  // one page per key
        pagines.insert(lloc, Pagina{clau, pag.get()});
        // Moving the unique_ptr leaves the record where it is, so the pointer just stored in the
        // list stays good.
        files_.push_back(std::move(pag));
    }
}

int TTaulaPag::Valor(int finestra, int posicio, const QString& columna) const {
    const auto it = perFinestra_.constFind(finestra);
    if (it == perFinestra_.cend() || posicio < 0 || posicio >= int(it->size())) return -1;
    const CampFila<P>* c = campsPag().camp(columna);
    // A column without an integer reader gives -1, just as an unknown name does.
    return c && c->enter ? c->enter(*it->at(posicio).pag) : -1;
}

QList<const TRegistrePag*> TTaulaPag::PaginesFinestra(int finestra) const {
    QList<const TRegistrePag*> llista;
    const auto it = perFinestra_.constFind(finestra);
    if (it != perFinestra_.cend())
        for (const Pagina& p : *it) llista.append(p.pag);
    return llista;
}

void TTaulaPag::TreurePaginesFinestra(int finestra) {
    // The pointers go before the records they lead to, so no list entry is left dangling.
    perFinestra_.remove(finestra);
    std::erase_if(files_, [finestra](const auto& p) { return p->PagFin == finestra; });
}

bool TTaulaPag::EsborrarPaginesFinestra(int finestra, TConnexioBD* connexio) {
    // Memory is not restored if the DELETE fails; the pages stay out until the next load.
    TreurePaginesFinestra(finestra);
    TConsulta q(connexioDe(connexio));
    q.Param.Tipus = QLatin1Char('D');
    q.Param.Taules = QStringList{QStringLiteral("pag")};
    afegirCondicio(q, {QStringLiteral("PagFin=:_PagFin"), {{QStringLiteral("_PagFin"), finestra}}});
    return q.Executar();
}

bool CarregarTaulaPag(TConnexioBD& connexio, TTaulaPag& pagines, QString* error) {
    pagines.Buidar();
    TConsulta q(&connexio);
    // PagId orders pages that share a window and position, so that the same
    // one is kept on every database.
    llegirTaula(q, connexio, QStringLiteral("pag"),
                {QStringLiteral("PagFin"), QStringLiteral("PagOrd"), QStringLiteral("PagId")});
    if (!obrirLectura(q, error) || !teTotesLesColumnes(campsPag(), *q.Resultat(), QStringLiteral("pag"), error))
        return false;
    pagines.Carregar(*q.Resultat());
    return true;
}
