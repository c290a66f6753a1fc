#include "roster/QuaEfectius.h"

#include "roster/FormatData.h"
#include "roster/ModelGrups.h"
#include "roster/QuaDisponibilitat.h"
#include "roster/Torn.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

int senseZero(int v) { return v == 0 ? ClauBuida : v; }

// Calls f(agent, day, record) for every day the cache holds of each agent.
template <typename F>
void perCadaDia(const TQuaEfectius& cache, const QList<int>& agents, const QList<int>& dies, F f) {
    for (int agent : agents) {
        const TQuaEfeAgent* a = cache.Agent(agent);
        if (!a) continue;
        for (int d : dies)
            if (const TQuaEfeAgeDia* r = a->Dia(d)) f(agent, d, *r);
    }
}

// Day numbers of real dates (years 1 to 9999); others are never filed.
bool diaValid(int dia) { return dia >= -693593 && dia <= 2958465; }

}

// --- one agent on one day ---------------------------------------------------

std::optional<TClauEfe> TQuaEfeAgeDia::Clau() const {
    if (!agent_ || generacio_ != agent_->generacio_) return std::nullopt;
    return TClauEfe{agentId_, senseZero(grup_), senseZero(carrec_)};
}

// --- one agent --------------------------------------------------------------

const TQuaEfeAgeDia* TQuaEfeAgent::Dia(int dia) const { return DiaIndex(cache_->IndexDia(dia)); }

TQuaEfeAgeDia& TQuaEfeAgent::crear(int index, int dia) {
    const size_t b = size_t(index) / DiesBloc;
    while (blocs_.size() <= b) blocs_.push_back(cache_->bloc());
    TQuaEfeAgeDia& d = blocs_[b][size_t(index) % DiesBloc];
    if (!d.agent_) {
        d.agent_ = this;
        d.agentId_ = id_;
        d.dia_ = dia;
        ++nombreDies_;
    }
    return d;
}

void TQuaEfeAgent::posarTorns(TQuaEfeAgeDia& d, const int* ids, qsizetype n) {
    if (n <= 2) {
        std::copy(ids, ids + n, d.torns_);
    } else {
        // The room a day had in the overflow area is used again when the new
        // ids fit; else they go at its end.
        if (d.nombreTorns_ <= 2 || d.torns_[1] < n) {
            d.torns_[0] = int(desbord_.size());
            d.torns_[1] = int(n);
            desbord_.resize(desbord_.size() + size_t(n));
        }
        std::copy(ids, ids + n, desbord_.begin() + d.torns_[0]);
    }
    d.nombreTorns_ = quint32(n);
}

const TTorn* TQuaEfeAgent::TornEnMoment(TDateTime x) const {
    const TLlistaTorns* llista = cache_->Model() ? cache_->Model()->Torns() : nullptr;
    if (!llista) return nullptr;
    const TDateTime t = HoraDe(x);
    const int d = DiaDe(x);
    if (const TQuaEfeAgeDia* abans = Dia(d - 1))
        for (int id : abans->Torns()) {
            const TTorn* torn = llista->Torn(id);
            if (torn && torn->CreuaMitjanit() && torn->HoraFi() > t && !MateixaHora(torn->HoraFi(), t) &&
                torn->ConteHora(t))
                return torn;
        }
    if (const TQuaEfeAgeDia* avui = Dia(d))
        for (int id : avui->Torns()) {
            const TTorn* torn = llista->Torn(id);
            if (!torn || !torn->ConteHora(t)) continue;
            if (!torn->CreuaMitjanit() || MateixaHora(t, torn->HoraInici()) || t > torn->HoraInici()) return torn;
        }
    return nullptr;
}

QList<int> TQuaEfeAgent::TornsEntreDates(TDateTime primer, TDateTime darrer) const {
    QList<int> ids;
    for (TDateTime x = primer; x <= darrer; x += 1)
        if (const TQuaEfeAgeDia* d = Dia(DiaDe(x)))
            for (int id : d->Torns())
                if (!ids.contains(id)) ids.append(id);
    return ids;
}

// --- agents per shift -------------------------------------------------------

void TQuaEfeTorDia::Posar(int agent, const TQuaEfeAgeDia* dia) {
    for (; indexats_ < agents_.size(); ++indexats_) posicio_.insert(agents_[indexats_].first, indexats_);
    const auto it = posicio_.constFind(agent);
    if (it != posicio_.constEnd()) {
        agents_[*it].second = dia;
        return;
    }
    posicio_.insert(agent, agents_.size());
    agents_.emplace_back(agent, dia);
    indexats_ = agents_.size();
}

TQuaEfeTorDia* TQuaEfeTorn::AfegirDia(int dia) {
    if (TQuaEfeTorDia* d = Dia(dia)) return d;
    dies_.push_back(std::make_unique<TQuaEfeTorDia>(torn_, dia));
    perDia_.insert(dia, dies_.back().get());
    return dies_.back().get();
}

int TQuaEfeTorn::AgentDia(int dia, int posicio) const {
    const TQuaEfeTorDia* d = Dia(dia);
    return d && posicio >= 0 && posicio < d->NombreAgents() ? d->Agents()[size_t(posicio)].first : 0;
}

int TQuaEfeTorn::MaxAgentsDia() const {
    int maxim = 0;
    for (const auto& d : dies_) maxim = std::max(maxim, d->NombreAgents());
    return maxim;
}

TQuaEfeTorn* TQuaEfeLisTor::AfegirTorn(int torn) {
    if (TQuaEfeTorn* t = Torn(torn)) return t;
    torns_.push_back(std::make_unique<TQuaEfeTorn>(torn));
    perId_.insert(torn, torns_.back().get());
    return torns_.back().get();
}

void TQuaEfeLisTor::Buidar() {
    torns_.clear();
    perId_.clear();
}

void TQuaEfeLisTor::Ordenar(const TQuaEfectius& cache) {
    const TLlistaTorns* llista = cache.Model() ? cache.Model()->Torns() : nullptr;
    QList<int> ids;
    for (const auto& t : torns_) ids.append(t->Torn());
    QList<int> ordenats = ids;
    if (llista) llista->Ordenar(ordenats);
    else ordenats.clear();
    const QSet<int> posats(ordenats.begin(), ordenats.end());
    QList<int> altres;
    for (int id : ids)
        if (!posats.contains(id)) altres.append(id);
    std::sort(altres.begin(), altres.end(),
              [](int a, int b) { return QString::number(a) < QString::number(b); });
    std::vector<std::unique_ptr<TQuaEfeTorn>> abans;
    abans.swap(torns_);
    QHash<int, std::unique_ptr<TQuaEfeTorn>*> perId;
    for (auto& t : abans) perId.insert(t->Torn(), &t);
    for (const QList<int>* llistaIds : {&ordenats, &altres})
        for (int id : *llistaIds) torns_.push_back(std::move(*perId.value(id)));
}

// --- summaries ----------------------------------------------------------------

TQuaEfeResDet& TQuaEfeResum::linia(int tipus, int id) {
    const qint64 clau = (qint64(tipus) << 32) | quint32(id);
    const auto it = posicio_.constFind(clau);
    if (it != posicio_.constEnd()) return linies_[*it];
    posicio_.insert(clau, linies_.size());
    return linies_.emplace_back(TQuaEfeResDet{tipus, id, 0, 0, 0});
}

const TQuaEfeResDet* TQuaEfeResum::Detall(int tipus, int id) const {
    const auto it = posicio_.constFind((qint64(tipus) << 32) | quint32(id));
    return it == posicio_.constEnd() ? nullptr : &linies_[*it];
}

// --- the cache ----------------------------------------------------------------

TQuaEfectius::TQuaEfectius(TModelQuadrant* model) : model_(model) {}

TQuaEfectius::TQuaEfectius(TGrups* grups) : propi_(std::make_unique<TModelGrups>(grups)), model_(propi_.get()) {}

TQuaEfectius::~TQuaEfectius() = default;

namespace {
// Slabs from 64 blocks (160 kB) up to 16 MB. From 2 MB on a slab is aligned
// to 2 MB and asks for huge pages where the system gives them on request:
// a year of 10,000 agents then takes a few hundred page faults instead of
// tens of thousands, which is most of the cost of filling cold memory.
constexpr size_t BlocsPrimeraLlosa = 64;
constexpr size_t MidaPaginaGran = size_t(2) << 20;
constexpr size_t MidaMaximaLlosa = size_t(16) << 20;
constexpr size_t MidaBloc = sizeof(TQuaEfeAgeDia) * TQuaEfeAgent::DiesBloc;
}  // namespace

TQuaEfectius::TLlosa::TLlosa(size_t n) : blocs(n) {
    const size_t bytes = blocs * MidaBloc;
    void* p = nullptr;
    if (bytes >= MidaPaginaGran) {
        const size_t arrodonit = (bytes + MidaPaginaGran - 1) / MidaPaginaGran * MidaPaginaGran;
        blocs = arrodonit / MidaBloc;  // the rounding's room holds blocks too
        p = std::aligned_alloc(MidaPaginaGran, arrodonit);
#ifdef MADV_HUGEPAGE
        if (p) madvise(p, arrodonit, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes);
    }
    if (!p) throw std::bad_alloc();
    dies = static_cast<TQuaEfeAgeDia*>(p);
    std::uninitialized_value_construct_n(dies, blocs * TQuaEfeAgent::DiesBloc);
}

TQuaEfectius::TLlosa::~TLlosa() {
    std::destroy_n(dies, blocs * TQuaEfeAgent::DiesBloc);
    std::free(dies);
}

TQuaEfeAgeDia* TQuaEfectius::bloc() {
    if (!blocsLliures_.empty()) {
        TQuaEfeAgeDia* b = blocsLliures_.back();
        blocsLliures_.pop_back();
        return b;
    }
    if (lloses_.empty() || blocsUsats_ == lloses_.back()->blocs) {
        const size_t blocs = lloses_.empty() ? BlocsPrimeraLlosa
                                             : std::min(lloses_.back()->blocs * 2, MidaMaximaLlosa / MidaBloc);
        lloses_.push_back(std::make_unique<TLlosa>(blocs));
        blocsUsats_ = 0;
    }
    return lloses_.back()->dies + TQuaEfeAgent::DiesBloc * blocsUsats_++;
}

void TQuaEfectius::tornarBlocs(TQuaEfeAgent& agent) {
    for (TQuaEfeAgeDia* b : agent.blocs_) {
        std::fill(b, b + TQuaEfeAgent::DiesBloc, TQuaEfeAgeDia());
        blocsLliures_.push_back(b);
    }
    agent.blocs_.clear();
}

int TQuaEfectius::indexPerDia(int dia) {
    if (index_.empty()) {
        base_ = dia;
    } else if (dia < base_) {
        index_.insert(index_.begin(), size_t(base_ - dia), -1);
        base_ = dia;
    }
    const size_t i = size_t(qint64(dia) - base_);
    if (i >= index_.size()) index_.resize(i + 1, -1);
    if (index_[i] < 0) index_[i] = nombreIndexos_++;
    return index_[i];
}

TQuaEfeAgeDia& TQuaEfectius::dia(TQuaEfeAgent& agent, int d) { return agent.crear(indexPerDia(d), d); }

void TQuaEfectius::AfegirAgent(int agent) {
    if (Agent(agent)) Esborrar(agent);
    agents_.push_back(std::make_unique<TQuaEfeAgent>(this, agent));
    TQuaEfeAgent* a = agents_.back().get();
    perId_.insert(agent, a);
    for (int d : diesCalculats_) dia(*a, d);
}

void TQuaEfectius::Esborrar(int agent) {
    llistesTorns_.Buidar();
    if (agent == 0) {
        resums_.clear();
        EsborrarClaus(0);
        agents_.clear();
        perId_.clear();
        blocsLliures_.clear();
        lloses_.clear();
        return;
    }
    TQuaEfeAgent* a = Agent(agent);
    if (!a) return;
    resums_.erase(agent);
    EsborrarClaus(agent);
    tornarBlocs(*a);
    perId_.remove(agent);
    agents_.erase(std::find_if(agents_.begin(), agents_.end(), [agent](const auto& a) { return a->Id() == agent; }));
}

// A key is recognised by the agent's key generation: moving it leaves every
// day filed before without key, in constant time.
void TQuaEfectius::EsborrarClaus(int agent) {
    const auto buidar = [](TQuaEfeAgent& a) {
        a.claus_.clear();
        ++a.generacio_;
    };
    if (agent == 0) {
        for (auto& a : agents_) buidar(*a);
    } else if (TQuaEfeAgent* a = Agent(agent)) {
        buidar(*a);
    }
}

void TQuaEfectius::Calcular(const QList<int>& agents, const QList<int>& dies, const QList<int>& filtre,
                            bool nomesBuits) {
    for (int a : agents) {
        if (!Agent(a)) AfegirAgent(a);
        else EsborrarClaus(a);
    }
    if (agents.isEmpty() || dies.isEmpty()) return;
    // The model answers one entry per distinct day, ascending: the days are
    // put so first, whatever order the caller's list has.
    diesCalculats_ = DiesOrdenats(dies);
    diesCalculats_.removeIf([](int d) { return !diaValid(d); });
    std::vector<int> indexos;
    indexos.reserve(size_t(diesCalculats_.size()));
    for (int d : diesCalculats_) indexos.push_back(indexPerDia(d));
    const QSet<int> filtrat(filtre.begin(), filtre.end());
    // A day's shifts as filed: each id once, only the filter's when there is
    // one, the no-shift id alone when none is left.
    std::vector<int> ids;
    for (int id : agents) {
        TQuaEfeAgent* a = Agent(id);
        if (!a) continue;
        const TDiesTorns entrades =
            model_ ? model_->TornsAgentPeriodes(id, nomesBuits, diesCalculats_, ModulTorns) : TDiesTorns();
        for (qsizetype i = 0; i < diesCalculats_.size(); ++i) {
            TQuaEfeAgeDia& d = a->crear(indexos[size_t(i)], diesCalculats_[i]);
            ids.clear();
            if (size_t(i) < entrades.size())
                for (int t : entrades[size_t(i)])
                    if ((filtrat.isEmpty() || filtrat.contains(t)) && std::find(ids.begin(), ids.end(), t) == ids.end())
                        ids.push_back(t);
            if (ids.empty()) ids.push_back(SenseTorn);
            a->posarTorns(d, ids.data(), qsizetype(ids.size()));
            // Filed without group and position.
            d.grup_ = d.carrec_ = 0;
            d.generacio_ = a->generacio_;
        }
        const TClauEfe clau{id, ClauBuida, ClauBuida};
        if (!diesCalculats_.isEmpty() && std::find(a->claus_.begin(), a->claus_.end(), clau) == a->claus_.end())
            a->claus_.push_back(clau);
    }
}

TQuaEfeAgeDia* TQuaEfectius::Dia(int agent, int d) {
    TQuaEfeAgent* a = Agent(agent);
    return a && diaValid(d) ? &dia(*a, d) : nullptr;
}

TQuaEfeAgeDia* TQuaEfectius::DiaDeClau(const TClauEfe& fila, int d) {
    TQuaEfeAgeDia* r = Dia(fila.agent, d);
    // A row key's ClauBuida names "no group" (or position), as the keys the
    // cache hands out do, and matches the days filed without one.
    if (!r || (fila.grup != 0 && fila.grup != senseZero(r->grup_)) ||
        (fila.carrec != 0 && fila.carrec != senseZero(r->carrec_)))
        return nullptr;
    return r;
}

bool TQuaEfectius::PosarTornsDia(int agent, int d, const QList<int>& torns) {
    TQuaEfeAgent* a = Agent(agent);
    if (!a || !diaValid(d)) return false;
    TQuaEfeAgeDia& r = dia(*a, d);
    std::vector<int> ids;
    for (int t : torns)
        if (std::find(ids.begin(), ids.end(), t) == ids.end()) ids.push_back(t);
    if (ids.empty()) ids.push_back(SenseTorn);
    a->posarTorns(r, ids.data(), qsizetype(ids.size()));
    return true;
}

QList<int> TQuaEfectius::TornsDelDia(int d, const QList<int>& agents) {
    QList<int> ids;
    for (int agent : agents)
        if (const TQuaEfeAgeDia* r = Dia(agent, d))
            for (int id : r->Torns())
                if (!ids.contains(id)) ids.append(id);
    return ids;
}

void TQuaEfectius::OmplirTorns(const QList<int>& dies, const QList<int>& agents, int torn) {
    // Day by day, each agent and day once: a shift's list of a day made in
    // this fill takes its agents without a lookup, one made before replaces
    // an agent it holds already.
    std::vector<std::pair<int, const TQuaEfeAgent*>> tinguts;
    QSet<int> vistos;
    for (int id : agents)
        if (const TQuaEfeAgent* a = Agent(id); a && !vistos.contains(id)) {
            vistos.insert(id);
            tinguts.emplace_back(id, a);
        }
    struct TLlistaDia {
        int torn;
        TQuaEfeTorDia* llista;
        bool nova;
    };
    std::vector<TLlistaDia> delDia;
    QSet<int> diesVistos;
    for (int d : dies) {
        const int index = IndexDia(d);
        if (index < 0 || diesVistos.contains(d)) continue;
        diesVistos.insert(d);
        delDia.clear();
        for (const auto& [id, a] : tinguts) {
            const TQuaEfeAgeDia* r = a->DiaIndex(index);
            if (!r) continue;
            for (int t : r->Torns()) {
                if (torn != 0 && t != torn) continue;
                auto it = std::find_if(delDia.begin(), delDia.end(), [t](const TLlistaDia& l) { return l.torn == t; });
                if (it == delDia.end()) {
                    TQuaEfeTorn* et = llistesTorns_.AfegirTorn(t);
                    const bool nova = !et->Dia(d);
                    delDia.push_back({t, et->AfegirDia(d), nova});
                    it = delDia.end() - 1;
                }
                if (it->nova) it->llista->Afegir(id, r);
                else it->llista->Posar(id, r);
            }
        }
    }
    llistesTorns_.Ordenar(*this);
}

const TQuaEfeResum* TQuaEfectius::Resum(int agent, const QList<int>& dies, const QList<int>& filtre) {
    const TQuaEfeAgent* a = Agent(agent);
    if (!a) return nullptr;
    std::unique_ptr<TQuaEfeResum>& r = resums_[agent];
    if (!r) r = std::make_unique<TQuaEfeResum>(a);
    r->linies_.clear();
    r->posicio_.clear();
    r->dies_ = dies;
    const TLlistaTorns* llista = model_ ? model_->Torns() : nullptr;
    if (!llista) return r.get();
    const QSet<int> filtrat(filtre.begin(), filtre.end());
    for (int d : dies) {
        const TQuaEfeAgeDia* dia = a->Dia(d);
        if (!dia) continue;  // a day the cache lacks adds nothing; the others still count
        for (qsizetype i = 0; i < dia->Torns().size(); ++i) {
            const int id = dia->Torns()[i];
            const TTorn* t = llista->Torn(id);
            if ((!filtrat.isEmpty() && !filtrat.contains(id)) || !t) continue;
            TQuaEfeResDet& l = r->linia(1, id);
            ++l.compte;
            l.minuts += t->Minuts();
            for (int classe : t->classes) {
                if (!llista->Classe(classe)) continue;
                TQuaEfeResDet& c = r->linia(3, classe);
                c.minuts += t->Minuts();
                if (i == 0) ++c.compte;
            }
        }
    }
    return r.get();
}

void TQuaEfectius::OmplirDisponibilitat(TQuaDis* dis, const QList<int>& agents, const QList<int>& dies) {
    if (!dis) return;
    disponibilitat_ = dis;
    const TLlistaTorns* llista = model_ ? model_->Torns() : nullptr;
    perCadaDia(*this, agents, dies, [&](int, int d, const TQuaEfeAgeDia& r) {
        TQuaDisDat* data = dis->AfegirData(d);
        const std::optional<TClauEfe> clau = r.Clau();
        const int grup = clau ? senseZero(clau->grup) : ClauBuida;
        const int carrec = clau ? senseZero(clau->carrec) : ClauBuida;
        for (int id : r.Torns()) {
            const TTorn* t = llista && id != SenseTorn ? llista->Torn(id) : nullptr;
            if (id != SenseTorn && !t) continue;
            data->Comptar(!t ? 3 : t->EsDeClasseTotal() ? 1 : 2, id, grup, carrec);
        }
    });
}
