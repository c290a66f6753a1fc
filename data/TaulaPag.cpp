#include "data/TaulaPag.h"

#include "data/Context.h"
#include "data/FilaPerNom.h"
#include "common/ConnexioBD.h"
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

void TTaulaPag::Carregar(QSqlQuery& q) {
    Buidar();
    const auto lector = campsPag().lector(q.record());
    while (q.next()) {
        auto pag = std::make_unique<P>();
        lector.omplir(*pag, q);
        QList<Pagina>& pagines = perFinestra_[pag->PagFin];
        const QString clau = clauSisXifres(pag->PagOrd);
        const auto lloc = std::lower_bound(pagines.begin(), pagines.end(), clau,
                                           [](const Pagina& p, const QString& c) { return p.clau < c; });
        if (lloc != pagines.end() && lloc->clau == clau) continue;  // one page per key
        pagines.insert(lloc, Pagina{clau, pag.get()});
        files_.push_back(std::move(pag));
    }
}

int TTaulaPag::Valor(int finestra, int posicio, const QString& columna) const {
    const auto it = perFinestra_.constFind(finestra);
    if (it == perFinestra_.cend() || posicio < 0 || posicio >= int(it->size())) return -1;
    const CampFila<P>* c = campsPag().camp(columna);
    return c && c->enter ? c->enter(*it->at(posicio).pag) : -1;
}

QList<const TRegistrePag*> TTaulaPag::PaginesFinestra(int finestra) const {
    QList<const TRegistrePag*> llista;
    const auto it = perFinestra_.constFind(finestra);
    if (it != perFinestra_.cend())
        for (const Pagina& p : *it) llista.append(p.pag);
    return llista;
}

bool TTaulaPag::EsborrarPaginesFinestra(int finestra, const TConnexioBD* connexio) {
    std::erase_if(files_, [finestra](const auto& p) { return p->PagFin == finestra; });
    perFinestra_.remove(finestra);
    static const QString sql = QStringLiteral("DELETE FROM pag WHERE PagFin=:fin");
    QSqlQuery q(bdDe(connexio));
    QString error;
    if (executarSql(q, sql, {{QStringLiteral(":fin"), finestra}}, &error)) return true;
    marc().RegistrarError(QStringLiteral("TaulaPag"), QStringLiteral("EsborrarPaginesFinestra"),
                          QStringLiteral("C00003"), error);
    return false;
}

bool CarregarTaulaPag(const TConnexioBD& connexio, TTaulaPag& pagines, QString* error) {
    // PagId orders pages that share a window and position, so that the same
    // one is kept on every database.
    static const QString sql = QStringLiteral("SELECT * FROM pag ORDER BY PagFin,PagOrd,PagId");
    pagines.Buidar();
    QSqlQuery q(connexio.bd());
    if (!executarSql(q, sql, {}, error)) return false;
    if (!teTotesLesColumnes(campsPag(), q.record(), sql, error)) return false;
    pagines.Carregar(q);
    return true;
}
