/*
 * Keeps value lists in memory with two layers over them: relations between list numbers, and
 * dependencies that say which element allows which. CarregarLlistesDesp empties a TLlistesDesp,
 * then runs three queries and passes each result to the loader that rebuilds one part. Definitions
 * and relations are owned by vectors of unique_ptr while the hashes hold plain pointers into them,
 * so both must be cleared together. Dependencies are stored twice, forward from element 1 and
 * backward from element 2; AfegirDependencia and TreureDependencies keep both sides in step, along
 * with the walk order that ElementsLlista follows.
 */
#include "data/LlistesDesp.h"

#include "common/CondicionsLot.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/FilaPerNom.h"
#include "data/LectorSql.h"
#include "data/Literals.h"
#include "data/ValorsTaula.h"

#include <algorithm>

namespace {
using D = TRegistreDesp;

// Built on the first call and shared by the loader and the access by column name. A field is
// reachable through ValorText, ValorEnter and CanviarValor only if it is listed here.
const CampsFila<D>& campsDesp() {
    static const CampsFila<D> camps{
        MORV_CAMP(D, LisId),   MORV_CAMP(D, LisNom), MORV_CAMP(D, LisDsc), MORV_CAMP(D, LisMod),
        MORV_CAMP(D, LisVal), MORV_CAMP(D, LisVeu), MORV_CAMP(D, LisImg), MORV_CAMP(D, LisDef),
        MORV_CAMP(D, LisLis), MORV_CAMP(D, LisCst), MORV_CAMP(D, LisAlf)};
    return camps;
}

struct FilaRelacio {
    // The names match the columns of the relations query in CarregarLlistesDesp, so the two must
    // change together.
    int l1Lis = 0, l2Lis = 0, XnoAtr = 0;
};

const CampsFila<FilaRelacio>& campsRelacio() {
    static const CampsFila<FilaRelacio> camps{
        MORV_CAMP(FilaRelacio, l1Lis), MORV_CAMP(FilaRelacio, l2Lis), MORV_CAMP(FilaRelacio, XnoAtr)};
    return camps;
}

// Element LisDepEle of list LisDepLis allows element LisDepEl2 of list LisDepLi2.
struct FilaDependencia {
    int LisDepLis = 0, LisDepEle = 0, LisDepLi2 = 0, LisDepEl2 = 0;
};

const CampsFila<FilaDependencia>& campsDependencia() {
    static const CampsFila<FilaDependencia> camps{
        MORV_CAMP(FilaDependencia, LisDepLis), MORV_CAMP(FilaDependencia, LisDepEle),
        MORV_CAMP(FilaDependencia, LisDepLi2), MORV_CAMP(FilaDependencia, LisDepEl2)};
    return camps;
}

// Bound to XnoXfi in the relations query, so links of other types are not read.
constexpr int tipusVincleLlistes = 8;
}  // namespace

// An element without an entry is left alone. Since an emptied entry is dropped, a plain contains
// on the index tells whether the element still has dependencies; TreureDependencies relies on this
// for ordreEnrere_.
void TLlistesDesp::treureClau(QHash<int, TDependenciesElement>& index, int element, int llista) {
    const auto it = index.find(element);
    if (it == index.end()) return;
    it->treure(llista);
    if (it->buida()) index.erase(it);
}

const QList<int>* TDependenciesElement::elements(int llista) const {
    for (const Entrada& e : entrades_)
        if (e.first == llista) return &e.second;
    return nullptr;
}

QList<int>* TDependenciesElement::trobar(int llista) {
    for (Entrada& e : entrades_)
        if (e.first == llista) return &e.second;
    return nullptr;
}

// A new entry starts with an empty list, so callers append to it at once. The reference holds only
// until another entry is added or removed.
QList<int>& TDependenciesElement::crear(int llista) {
    if (QList<int>* l = trobar(llista)) return *l;
    entrades_.append(Entrada{llista, {}});
    return entrades_.last().second;
}

void TDependenciesElement::treure(int llista) {
    entrades_.removeIf([llista](const Entrada& e) { return e.first == llista; });
}

int LlistaElement(int element) {
    if (element <= 0 || element % 1000 == 0) return 0;
    // Integer division drops the last three digits: 3001005 / 1000 is 3001, and times 1000 gives
    // 3001000.
    return element / 1000 * 1000;
}

// The filter lists set by AssignarFiltres stay as they are.
void TLlistesDesp::Buidar() {
    files_.clear();
    llistes_.clear();
    relacions_.clear();
    perOrigen_.clear();
    perDesti_.clear();
    perParell_.clear();
    endavant_.clear();
    enrere_.clear();
    ordreEnrere_.clear();
}

void TLlistesDesp::CarregarLlistes(TResultat& r) {
    files_.clear();
    llistes_.clear();
    const auto lector = campsDesp().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        // Each row sits behind its own unique_ptr, so growth of the vector does not move it and
        // the pointers in llistes_ stay good. A row with a repeated LisLis stays in files_, but no
        // lookup reaches it.
        files_.push_back(std::make_unique<D>());
        D* d = files_.back().get();
        lector.omplir(*d, r);
        if (!llistes_.contains(d->LisLis)) llistes_.insert(d->LisLis, d);
    }
}

void TLlistesDesp::CarregarRelacions(TResultat& r) {
    relacions_.clear();
    perOrigen_.clear();
    perDesti_.clear();
    perParell_.clear();
    const auto lector = campsRelacio().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        FilaRelacio f;
        lector.omplir(f, r);
        const int t = f.XnoAtr;
        if (t == 0) continue;  // the link only relates the two lists
        // Attribute 2 sets primer, 3 sets segon and 4 sets both; another non-zero value, such as
        // 1, still records a relation, with both flags false.
        relacions_.push_back(std::make_unique<TRelacioLlistes>(
            TRelacioLlistes{f.l1Lis, f.l2Lis, t == 2 || t == 4, t == 3 || t == 4}));
        const TRelacioLlistes* r = relacions_.back().get();
        perOrigen_[r->origen].append(r);
        perDesti_[r->desti].append(r);
        // Repeated links of a pair all stay in perOrigen_ and perDesti_, but Dependencia finds
        // only the first.
        if (!perParell_.contains({r->origen, r->desti})) perParell_.insert({r->origen, r->desti}, r);
    }
}

void TLlistesDesp::CarregarDependencies(TResultat& r) {
    endavant_.clear();
    enrere_.clear();
    ordreEnrere_.clear();
    const auto lector = campsDependencia().lector(r.Registre());
    for (; !r.Eof(); r.Next()) {
        FilaDependencia f;
        lector.omplir(f, r);
        // Each row goes into both indexes. If 13001 of list 13000 allows 33002 of list 33000,
        // endavant_[13001] gets 33002 under 33000 and enrere_[33002] gets 13001 under 13000.
        endavant_[f.LisDepEle].crear(f.LisDepLi2).append(f.LisDepEl2);
        enrere_[f.LisDepEl2].crear(f.LisDepLis).append(f.LisDepEle);
    }
    // Walk order of the backward index: its keys as text.
    ordreEnrere_ = enrere_.keys();
    // Text order is not numeric: -5, 10001 and 2001 come in that order, because the minus sign
    // sorts before digits and "1" before "2".
    std::sort(ordreEnrere_.begin(), ordreEnrere_.end(),
              [](int a, int b) { return QString::number(a) < QString::number(b); });
}

QString TLlistesDesp::ValorText(int llista, const QString& columna) const {
    const D* d = llistes_.value(llista);
    return d ? campsDesp().text(*d, columna) : QString();
}

int TLlistesDesp::ValorEnter(int llista, const QString& columna) const {
    const D* d = llistes_.value(llista);
    return d ? campsDesp().enter(*d, columna) : 0;
}

void TLlistesDesp::CanviarValor(int llista, const QString& columna, int valor) {
    if (D* d = llistes_.value(llista)) campsDesp().posarEnter(*d, columna, valor);
}

int TLlistesDesp::IdLlista(int llista) const {
    const D* d = llistes_.value(llista);
    return d ? d->LisId : 0;
}

QString TLlistesDesp::NomLlista(int llista) const {
    const D* d = llistes_.value(llista);
    return d && d->LisNom > 0 ? TextLiteral(d->LisNom) : QString();
}

// The pointer leads into perDesti_ and is good only until the relations are loaded again or
// cleared.
const QList<const TRelacioLlistes*>* TLlistesDesp::LlistesRelacionades(int llista) const {
    const auto it = perDesti_.constFind(llista);
    return it == perDesti_.cend() ? nullptr : &*it;
}

bool TLlistesDesp::TeDependencies(int llista) const {
    return perOrigen_.contains(llista) || perDesti_.contains(llista);
}

// When links run both ways, the one from a to b wins. The caller must read origen and desti to
// know which direction it got.
const TRelacioLlistes* TLlistesDesp::Dependencia(int a, int b) const {
    if (const TRelacioLlistes* r = perParell_.value({a, b})) return r;
    return perParell_.value({b, a});
}

const TDependenciesElement* TLlistesDesp::Dependencies(int element2) const {
    const auto it = enrere_.constFind(element2);
    return it == enrere_.cend() ? nullptr : &*it;
}

const QList<int>* TLlistesDesp::ElementsDependents(int element1, int llista2) const {
    const auto it = endavant_.constFind(element1);
    return it == endavant_.cend() ? nullptr : it->elements(llista2);
}

const QList<int>* TLlistesDesp::ElementsOrigen(int element2, int llista1) const {
    const auto it = enrere_.constFind(element2);
    return it == enrere_.cend() ? nullptr : it->elements(llista1);
}

QList<int> TLlistesDesp::ElementsLlista(int llista1, int llista2, TConnexioBD* connexio) const {
    // Elements of negative id are shared by every list: their rows say which,
    // read together (none read: no list).
    QHash<int, int> llistaCompartit;
    QList<int> compartits;
    for (int e : ordreEnrere_)
        if (e < 0) compartits << e;
    for (const QString& condicio : CondicionsInPerLots(QStringLiteral("LidId"), compartits, 500)) {
        TConsulta q(connexio);
        q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidLis");
        q.Param.Taules << QStringLiteral("lid");
        q.Param.Condicions << condicio;
        // A failed read ends the loop; negative ids whose list is still unknown are left out of
        // the result.
        if (!q.Executar() || !q.Resultat()) break;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
            if (!llistaCompartit.contains(r->Enter(QStringLiteral("LidId"))))
                llistaCompartit.insert(r->Enter(QStringLiteral("LidId")), r->Enter(QStringLiteral("LidLis")));
    }
    QList<int> resultat;
    for (int e : ordreEnrere_) {
        if (e == 0) continue;
        // An unread negative id and a plain list number both give 0 here, and the next check drops
        // them even when llista2 is 0.
        const int llista = e > 0 ? LlistaElement(e) : llistaCompartit.value(e);
        if (llista != llista2 || llista == 0) continue;
        const QList<int>* origen = ElementsOrigen(e, llista1);
        if (origen && !origen->isEmpty()) resultat.append(e);
    }
    return resultat;
}

void TLlistesDesp::AfegirDependencia(int llista1, int element1, int llista2, int element2) {
    // This reference and the one taken below point into different hashes, so growing enrere_ does
    // not disturb it.
    QList<int>& endavant = endavant_[element1].crear(llista2);
    if (!endavant.contains(element2)) endavant.append(element2);
    // Tested before the next line, whose operator[] creates the key and would hide that element2
    // is new.
    if (!enrere_.contains(element2)) ordreEnrere_.append(element2);
    QList<int>& enrere = enrere_[element2].crear(llista1);
    if (!enrere.contains(element1)) enrere.append(element1);
}

void TLlistesDesp::TreureDependencies(int llista2, int element2, int llista1) {
    // The backward entry names the elements 1 to visit, so the forward side is cleaned first and
    // this entry is dropped last.
    const QList<int>* origen = ElementsOrigen(element2, llista1);
    if (!origen) return;
    const QList<int> elements1 = *origen;
    for (int element1 : elements1) {
        const auto it = endavant_.find(element1);
        // An element repeated in the list may have lost its entry on an earlier pass, since
        // removeAll takes out every repetition at once.
        if (it == endavant_.end()) continue;
        QList<int>* permesos = it->trobar(llista2);
        if (!permesos) continue;
        permesos->removeAll(element2);
        if (permesos->isEmpty()) treureClau(endavant_, element1, llista2);
    }
    treureClau(enrere_, element2, llista1);
    // Elements of other lists may still allow element2; it leaves the walk order only when none is
    // left.
    if (!enrere_.contains(element2)) ordreEnrere_.removeOne(element2);
}

bool CarregarLlistesDesp(TConnexioBD& connexio, TLlistesDesp& llistes, QString* error) {
    llistes.Buidar();
    bool ok = true;
    // Each part stands alone: a failure is collected and the next part loads.
    const auto carregar = [&](TConsulta& q, void (TLlistesDesp::*omplir)(TResultat&)) {
        QString err;
        // The loader runs only on an opened query; otherwise the part stays as Buidar left it.
        if (obrirLectura(q, &err)) {
            (llistes.*omplir)(*q.Resultat());
        } else {
            ok = false;
            afegirError(error, err);
        }
    };
    {
        TConsulta q(&connexio);
        TParamConsulta& p = q.Param;
        p.Esquema = connexio.CODI;
        p.Camps = QStringList{QStringLiteral("*")};
        p.Taules = QStringList{QStringLiteral("detlis"), QStringLiteral("reg")};
        p.CampsUnio = QStringList{QStringLiteral("LisId"), QStringLiteral("RegId")};
        p.Unions = QStringList{QStringLiteral("I0011")};
        afegirCondicio(q, {QStringLiteral("RegEst=:_RegEst"), {{QStringLiteral("_RegEst"), QStringLiteral("A")}}});
        carregar(q, &TLlistesDesp::CarregarLlistes);
    }
    {
        TConsulta q(&connexio);
        TParamConsulta& p = q.Param;
        p.Esquema = connexio.CODI;
        p.Camps = QStringList{QStringLiteral("l1.LisLis l1Lis"), QStringLiteral("l2.LisLis l2Lis"),
                              QStringLiteral("XnoAtr")};
        // The list table takes part twice, as l1 and l2, so one row gives the list numbers of both
        // ends of a link. No condition on "reg" applies here, so a relation may name a list
        // without a loaded definition.
        p.Taules = QStringList{QStringLiteral("detlis"), QStringLiteral("xno"), QStringLiteral("detlis")};
        p.Alies = QStringList{QStringLiteral("l1"), QString(), QStringLiteral("l2")};
        p.CampsUnio = QStringList{QStringLiteral("LisId"), QStringLiteral("XnoOri"), QStringLiteral("XnoDst")};
        p.Unions = QStringList{QStringLiteral("I0011"), QStringLiteral("I1220")};
        afegirCondicio(q, {QStringLiteral("XnoXfi=:_XnoXfi"), {{QStringLiteral("_XnoXfi"), tipusVincleLlistes}}});
        afegirCondicio(q, {QStringLiteral("XnoEst=:_XnoEst"), {{QStringLiteral("_XnoEst"), 0}}});
        carregar(q, &TLlistesDesp::CarregarRelacions);
    }
    {
        TConsulta q(&connexio);
        llegirTaula(q, connexio, QStringLiteral("lisdep"));
        carregar(q, &TLlistesDesp::CarregarDependencies);
    }
    return ok;
}
