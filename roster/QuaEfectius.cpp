#include "roster/QuaEfectius.h"

#include "roster/FormatData.h"
#include "roster/ModelGrups.h"
#include "roster/QuaDisponibilitat.h"
#include "roster/Torn.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <type_traits>
#include <memory>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Shift ids numbered from 0 in the order first asked: ids of the usual
// range through a table, others through a hash.
class TPosicionsTorns {
public:
    size_t Posicio(int id) {
        const qint64 i = qint64(id) - Base;
        if (i >= 0 && i < LimitTaula) {
            if (size_t(i) >= taula_.size()) taula_.resize(size_t(i) + 1, -1);
            int& p = taula_[size_t(i)];
            if (p < 0) p = nova(id);
            return size_t(p);
        }
        const auto it = altres_.constFind(id);
        return it != altres_.constEnd() ? size_t(*it) : size_t(altres_[id] = nova(id));
    }
    int Id(size_t posicio) const { return ids_[posicio]; }
    size_t Nombre() const { return ids_.size(); }

private:
    static constexpr qint64 Base = SenseTorn, LimitTaula = qint64(1) << 20;
    int nova(int id) {
        ids_.push_back(id);
        return int(ids_.size() - 1);
    }
    std::vector<int> taula_;
    QHash<int, int> altres_;
    std::vector<int> ids_;
};

// Day numbers of real dates (years 1 to 9999); others are never filed.
bool diaValid(int dia) { return dia >= -693593 && dia <= 2958465; }

}

// --- one agent on one day ---------------------------------------------------

std::optional<TClauEfe> TQuaEfeAgeDia::Clau() const {
    if (!agent_ || generacio() != (agent_->generacio_ & MascaraGeneracio)) return std::nullopt;
    return TClauEfe{agent_->Id(), ClauBuida, ClauBuida};
}

int TQuaEfeAgeDia::Agent() const { return agent_ ? agent_->Id() : 0; }

int TQuaEfeAgeDia::Dia() const {
    const int index = agent_ ? agent_->indexDe(this) : -1;
    return index < 0 ? 0 : agent_->cache_->diaDeIndex(index);
}

// --- one agent --------------------------------------------------------------

const TQuaEfeAgeDia* TQuaEfeAgent::Dia(int dia) const { return DiaIndex(cache_->IndexDia(dia)); }

TQuaEfeAgeDia& TQuaEfeAgent::crear(int index, int) {
    const size_t b = size_t(index) / DiesBloc;
    while (blocs_.size() <= b) blocs_.push_back(cache_->bloc());
    TQuaEfeAgeDia& d = blocs_[b][size_t(index) % DiesBloc];
    if (!d.agent_) {
        d.agent_ = this;
        ++nombreDies_;
    }
    return d;
}

int TQuaEfeAgent::indexDe(const TQuaEfeAgeDia* d) const {
    for (size_t b = 0; b < blocs_.size(); ++b)
        if (d >= blocs_[b] && d < blocs_[b] + DiesBloc) return int(b * DiesBloc + size_t(d - blocs_[b]));
    return -1;
}

void TQuaEfeAgent::posarTorns(TQuaEfeAgeDia& d, const int* ids, qsizetype n) {
    if (n <= 2) {
        std::copy(ids, ids + n, d.torns_);
        d.estat_ = (d.estat_ & ~quint32(3)) | quint32(n);
        return;
    }
    // The room a day had in the overflow area is used again when the new ids
    // fit; else they go at its end, after a cell that holds their room.
    if (d.forma() != TQuaEfeAgeDia::Desbordat || desbord_[size_t(d.torns_[0]) - 1] < n) {
        desbord_.push_back(int(n));
        d.torns_[0] = int(desbord_.size());
        desbord_.resize(desbord_.size() + size_t(n));
    }
    std::copy(ids, ids + n, desbord_.begin() + d.torns_[0]);
    d.torns_[1] = int(n);
    d.estat_ |= TQuaEfeAgeDia::Desbordat;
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

int TQuaEfeTorDia::Agent(int posicio) const {
    return posicio >= 0 && size_t(posicio) < agents_.size() ? cache_->AgentAt(int(agents_[size_t(posicio)]))->Id() : 0;
}

const TQuaEfeAgeDia* TQuaEfeTorDia::DiaAgent(int posicio) const {
    if (posicio < 0 || size_t(posicio) >= agents_.size()) return nullptr;
    return cache_->AgentAt(int(agents_[size_t(posicio)]))->DiaIndex(cache_->IndexDia(dia_));
}

void TQuaEfeTorDia::Posar(quint32 agent) {
    for (; indexats_ < agents_.size(); ++indexats_) posicio_.insert(agents_[indexats_], indexats_);
    if (posicio_.contains(agent)) return;
    posicio_.insert(agent, agents_.size());
    agents_.push_back(agent);
    indexats_ = agents_.size();
}

TQuaEfeTorDia* TQuaEfeTorn::AfegirDia(int dia) {
    if (TQuaEfeTorDia* d = Dia(dia)) return d;
    dies_.push_back(std::make_unique<TQuaEfeTorDia>(cache_, torn_, dia));
    perDia_.insert(dia, dies_.back().get());
    return dies_.back().get();
}

int TQuaEfeTorn::AgentDia(int dia, int posicio) const {
    const TQuaEfeTorDia* d = Dia(dia);
    return d ? d->Agent(posicio) : 0;
}

int TQuaEfeTorn::MaxAgentsDia() const {
    int maxim = 0;
    for (const auto& d : dies_) maxim = std::max(maxim, d->NombreAgents());
    return maxim;
}

TQuaEfeTorn* TQuaEfeLisTor::AfegirTorn(const TQuaEfectius* cache, int torn) {
    if (TQuaEfeTorn* t = Torn(torn)) return t;
    std::unique_ptr<TQuaEfeTorn>& fet = fets_[torn];
    if (!fet) fet = std::make_unique<TQuaEfeTorn>(cache, torn);
    torns_.push_back(fet.get());
    perId_.insert(torn, fet.get());
    return fet.get();
}

void TQuaEfeLisTor::Buidar() {
    for (TQuaEfeTorn* t : torns_) {
        t->dies_.clear();
        t->perDia_.clear();
    }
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
    torns_.clear();
    for (const QList<int>* llistaIds : {&ordenats, &altres})
        for (int id : *llistaIds) torns_.push_back(perId_.value(id));
}

// --- summaries ----------------------------------------------------------------

// An agent's summary mostly holds a few lines: they are searched in place,
// and only a summary that grows past LiniesSenseIndex gets an index by key.
constexpr size_t LiniesSenseIndex = 24;

TQuaEfeResDet* TQuaEfeResum::cercar(int tipus, int id) {
    if (!posicio_.isEmpty()) {
        const auto it = posicio_.constFind((qint64(tipus) << 32) | quint32(id));
        return it == posicio_.constEnd() ? nullptr : &linies_[*it];
    }
    for (TQuaEfeResDet& l : linies_)
        if (l.id == id && l.tipus == tipus) return &l;
    return nullptr;
}

TQuaEfeResDet& TQuaEfeResum::linia(int tipus, int id) {
    if (TQuaEfeResDet* l = cercar(tipus, id)) return *l;
    linies_.emplace_back(TQuaEfeResDet{tipus, id, 0, 0, 0});
    if (!posicio_.isEmpty()) {
        posicio_.insert((qint64(tipus) << 32) | quint32(id), linies_.size() - 1);
    } else if (linies_.size() > LiniesSenseIndex) {
        for (size_t i = 0; i < linies_.size(); ++i)
            posicio_.insert((qint64(linies_[i].tipus) << 32) | quint32(linies_[i].id), i);
    }
    return linies_.back();
}

const TQuaEfeResDet* TQuaEfeResum::Detall(int tipus, int id) const {
    return const_cast<TQuaEfeResum*>(this)->cercar(tipus, id);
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
    // Raw memory: a block's records are made when the block is handed out,
    // so the part of a slab never used is never touched.
    dies = static_cast<TQuaEfeAgeDia*>(p);
}

// Records hold nothing to release: a slab is freed without visiting them.
static_assert(std::is_trivially_destructible_v<TQuaEfeAgeDia>);
static_assert(sizeof(TQuaEfeAgeDia) <= 20);

TQuaEfectius::TLlosa::~TLlosa() { std::free(dies); }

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
    TQuaEfeAgeDia* b = lloses_.back()->dies + TQuaEfeAgent::DiesBloc * blocsUsats_++;
    std::uninitialized_value_construct_n(b, TQuaEfeAgent::DiesBloc);
    return b;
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
    if (index_[i] < 0) {
        index_[i] = nombreIndexos_++;
        diaPerIndex_.push_back(dia);
    }
    return index_[i];
}

TQuaEfeAgeDia& TQuaEfectius::dia(TQuaEfeAgent& agent, int d) { return agent.crear(indexPerDia(d), d); }

void TQuaEfectius::AfegirAgent(int agent) {
    if (Agent(agent)) Esborrar(agent);
    agents_.push_back(std::make_unique<TQuaEfeAgent>(this, agent));
    TQuaEfeAgent* a = agents_.back().get();
    a->posicio_ = quint32(agents_.size() - 1);
    perId_.insert(agent, a);
    for (int d : diesCalculats_) dia(*a, d);
}

void TQuaEfectius::Esborrar(int agent) {
    llistesTorns_.Buidar();
    descobrir(agent);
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
    const size_t p = a->posicio_;
    agents_.erase(agents_.begin() + qsizetype(p));
    for (size_t i = p; i < agents_.size(); ++i) agents_[i]->posicio_ = quint32(i);
}

void TQuaEfectius::descobrir(int agent) {
    if (agent == 0) cobertura_.valida = false;
    else if (TQuaEfeAgent* a = Agent(agent)) a->omplert_ = 0;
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
            d.posarGeneracio(a->generacio_);
        }
        const TClauEfe clau{id, ClauBuida, ClauBuida};
        if (!diesCalculats_.isEmpty() && std::find(a->claus_.begin(), a->claus_.end(), clau) == a->claus_.end())
            a->claus_.push_back(clau);
    }
    // What was filed, for Cobreix.
    ++cobertura_.ompliment;
    if (nomesBuits || diesCalculats_.isEmpty()) {
        cobertura_.valida = false;
        return;
    }
    for (int id : agents) Agent(id)->omplert_ = cobertura_.ompliment;
    cobertura_.valida = true;
    cobertura_.dies = diesCalculats_;
    cobertura_.filtre = DiesOrdenats(filtre);
    cobertura_.model = model_ ? model_->DarrerCanvi() : 0;
    cobertura_.revisio = model_ ? model_->Revisio() : 0;
}

bool TQuaEfectius::Cobreix(const QList<int>& agents, const QList<int>& dies, const QList<int>& filtre) const {
    const TCobertura& c = cobertura_;
    if (!c.valida || (model_ && (c.model != model_->DarrerCanvi() || c.revisio != model_->Revisio()))) return false;
    if (DiesOrdenats(filtre) != c.filtre) return false;
    for (int id : agents) {
        const TQuaEfeAgent* a = Agent(id);
        if (!a || a->omplert_ != c.ompliment) return false;
    }
    for (int d : dies)
        if (diaValid(d) && !std::binary_search(c.dies.begin(), c.dies.end(), d)) return false;
    return true;
}

QList<int> TQuaEfectius::TornsUsats(const QList<int>& agents, const QList<int>& dies) const {
    QList<int> r;
    TPosicionsTorns vistos;
    std::vector<int> indexos;
    for (int d : dies) indexos.push_back(IndexDia(d));
    for (int id : agents) {
        const TQuaEfeAgent* a = Agent(id);
        if (!a) continue;
        for (int index : indexos)
            if (const TQuaEfeAgeDia* dia = a->DiaIndex(index))
                for (int t : dia->Torns()) {
                    const size_t abans = vistos.Nombre();
                    if (vistos.Posicio(t) == abans && t != SenseTorn) r.append(t);
                }
    }
    return r;
}

TQuaEfeAgeDia* TQuaEfectius::Dia(int agent, int d) {
    TQuaEfeAgent* a = Agent(agent);
    return a && diaValid(d) ? &dia(*a, d) : nullptr;
}

TQuaEfeAgeDia* TQuaEfectius::DiaDeClau(const TClauEfe& fila, int d) {
    TQuaEfeAgeDia* r = Dia(fila.agent, d);
    // A row key's ClauBuida names "no group" (or position), as the keys the
    // cache hands out do, and matches the days filed without one.
    if (!r || (fila.grup != 0 && fila.grup != ClauBuida) || (fila.carrec != 0 && fila.carrec != ClauBuida))
        return nullptr;
    return r;
}

bool TQuaEfectius::PosarTornsDia(int agent, int d, const QList<int>& torns) {
    TQuaEfeAgent* a = Agent(agent);
    if (!a || !diaValid(d)) return false;
    TQuaEfeAgeDia& r = dia(*a, d);
    descobrir(agent);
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
    // The held agents, each once, by their place in the cache; the days the
    // cache has seen, each once, by their day index.
    std::vector<const TQuaEfeAgent*> tinguts;
    {
        std::vector<char> vist(agents_.size(), 0);
        for (int id : agents)
            if (const TQuaEfeAgent* a = Agent(id); a && !vist[a->posicio_]) {
                vist[a->posicio_] = 1;
                tinguts.push_back(a);
            }
    }
    std::vector<int> diesFill, indexos;
    {
        std::vector<char> vist(size_t(nombreIndexos_), 0);
        for (int d : dies) {
            const int index = IndexDia(d);
            if (index < 0 || vist[size_t(index)]) continue;
            vist[size_t(index)] = 1;
            diesFill.push_back(d);
            indexos.push_back(index);
        }
    }
    const size_t nDies = indexos.size();
    if (tinguts.empty() || nDies == 0) {
        llistesTorns_.Ordenar(*this);
        return;
    }
    // First the agents of each shift and day are counted, agent by agent;
    // each shift keeps the place it is first met at walking the days in
    // order and, within a day, the agents in order: that is the order the
    // shifts are added in, as a walk day by day meets them.
    TPosicionsTorns posicions;
    std::vector<std::vector<quint32>> comptes;  // per shift position, per day
    struct TPrimer {
        size_t dia, agent;
        qsizetype ordre;
    };
    std::vector<TPrimer> primers;
    const auto perCadaTorn = [&](auto f) {
        for (size_t ai = 0; ai < tinguts.size(); ++ai) {
            const TQuaEfeAgent& a = *tinguts[ai];
            for (size_t j = 0; j < nDies; ++j) {
                const TQuaEfeAgeDia* r = a.DiaIndex(indexos[j]);
                if (!r) continue;
                const TTornsDia ts = r->Torns();
                for (qsizetype k = 0; k < ts.size(); ++k)
                    if (torn == 0 || ts[k] == torn) f(ai, j, k, ts[k]);
            }
        }
    };
    perCadaTorn([&](size_t ai, size_t j, qsizetype k, int t) {
        const size_t p = posicions.Posicio(t);
        if (p == comptes.size()) {
            comptes.emplace_back(nDies, 0);
            primers.push_back({j, ai, k});
        } else {
            TPrimer& pr = primers[p];
            if (std::tie(j, ai, k) < std::tie(pr.dia, pr.agent, pr.ordre)) pr = {j, ai, k};
        }
        ++comptes[p][j];
    });
    // The lists, made (or found from an earlier fill) in that order, each
    // new one with room for its agents.
    std::vector<size_t> ordre(comptes.size());
    for (size_t p = 0; p < ordre.size(); ++p) ordre[p] = p;
    std::sort(ordre.begin(), ordre.end(), [&](size_t x, size_t y) {
        return std::tie(primers[x].dia, primers[x].agent, primers[x].ordre) <
               std::tie(primers[y].dia, primers[y].agent, primers[y].ordre);
    });
    struct TLlista {
        TQuaEfeTorDia* llista = nullptr;
        bool nova = false;
    };
    std::vector<std::vector<TLlista>> llistes(comptes.size());
    for (size_t p : ordre) {
        TQuaEfeTorn* et = llistesTorns_.AfegirTorn(this, posicions.Id(p));
        llistes[p].resize(nDies);
        for (size_t j = 0; j < nDies; ++j) {
            if (comptes[p][j] == 0) continue;
            const bool nova = !et->Dia(diesFill[j]);
            TQuaEfeTorDia* l = et->AfegirDia(diesFill[j]);
            if (nova) l->agents_.reserve(comptes[p][j]);
            llistes[p][j] = {l, nova};
        }
    }
    // Then each agent goes into its lists: a list made in this fill takes it
    // without a lookup, one made before keeps an agent it holds already.
    perCadaTorn([&](size_t ai, size_t j, qsizetype, int t) {
        const TLlista& l = llistes[posicions.Posicio(t)][j];
        if (l.nova) l.llista->agents_.push_back(tinguts[ai]->posicio_);
        else l.llista->Posar(tinguts[ai]->posicio_);
    });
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
    // The lines grow in a list the cache keeps for every summary; the
    // agent's summary then takes them at their exact size.
    std::swap(r->linies_, liniesResum_);
    r->linies_.clear();
    const QSet<int> filtrat(filtre.begin(), filtre.end());
    // Each shift met is looked up once: whether it counts, its minutes and
    // the lines it adds to (made in the order a count at a time makes them).
    // The lines of the classes sit in one list, a run per shift.
    std::vector<TTornResum>& vistos = tornsResum_;
    std::vector<size_t>& classes = classesResum_;
    vistos.clear();
    classes.clear();
    const auto tornResum = [&](int id) -> const TTornResum& {
        for (const TTornResum& v : vistos)
            if (v.id == id) return v;
        TTornResum v{id, false, 0, 0, classes.size(), 0};
        const TTorn* t = llista->Torn(id);
        if ((filtrat.isEmpty() || filtrat.contains(id)) && t) {
            v.compta = true;
            v.minuts = t->Minuts();
            v.linia = size_t(&r->linia(1, id) - r->linies_.data());
            for (int classe : t->classes)
                if (llista->Classe(classe)) classes.push_back(size_t(&r->linia(3, classe) - r->linies_.data()));
            v.nombreClasses = classes.size() - v.primeraClasse;
        }
        return vistos.emplace_back(v);
    };
    for (int d : dies) {
        const TQuaEfeAgeDia* dia = a->Dia(d);
        if (!dia) continue;  // a day the cache lacks adds nothing; the others still count
        const TTornsDia torns = dia->Torns();
        for (qsizetype i = 0; i < torns.size(); ++i) {
            const TTornResum& t = tornResum(torns[i]);
            if (!t.compta) continue;
            TQuaEfeResDet& l = r->linies_[t.linia];
            ++l.compte;
            l.minuts += t.minuts;
            for (size_t c = t.primeraClasse; c < t.primeraClasse + t.nombreClasses; ++c) {
                TQuaEfeResDet& lc = r->linies_[classes[c]];
                lc.minuts += t.minuts;
                if (i == 0) ++lc.compte;
            }
        }
    }
    std::swap(r->linies_, liniesResum_);
    r->linies_.assign(liniesResum_.begin(), liniesResum_.end());
    return r.get();
}

void TQuaEfectius::OmplirDisponibilitat(TQuaDis* dis, const QList<int>& agents, const QList<int>& dies) {
    if (!dis) return;
    disponibilitat_ = dis;
    const TLlistaTorns* llista = model_ ? model_->Torns() : nullptr;
    // Agent by agent, each day's counts gather in an array by shift
    // position (with the category of each shift found once); each day keeps
    // the order its shifts are first met in, and the days the order they
    // are first met in, so that the counters get their entries in the order
    // one count at a time would give them. A day listed twice counts twice.
    std::vector<int> indexos;
    indexos.reserve(size_t(dies.size()));
    for (int d : dies) indexos.push_back(IndexDia(d));
    struct TDiaComptes {
        int dia = 0;
        std::vector<int> comptes;  // by shift position
        std::vector<int> ordre;    // shift positions, first met first
    };
    std::vector<int> ranura(size_t(nombreIndexos_), -1);  // day index -> place in perDia
    std::vector<TDiaComptes> perDia;
    TPosicionsTorns posicions;
    std::vector<int> categories;  // by shift position; 0: not counted
    for (int id : agents) {
        const TQuaEfeAgent* a = Agent(id);
        if (!a) continue;
        for (qsizetype j = 0; j < dies.size(); ++j) {
            const TQuaEfeAgeDia* r = a->DiaIndex(indexos[size_t(j)]);
            if (!r) continue;
            int& s = ranura[size_t(indexos[size_t(j)])];
            if (s < 0) {
                s = int(perDia.size());
                perDia.push_back({dies[j], {}, {}});
            }
            TDiaComptes& dc = perDia[size_t(s)];
            for (int t : r->Torns()) {
                const size_t p = posicions.Posicio(t);
                if (p == categories.size()) {
                    const TTorn* torn = llista && t != SenseTorn ? llista->Torn(t) : nullptr;
                    categories.push_back(t != SenseTorn && !torn ? 0 : !torn ? 3 : torn->EsDeClasseTotal() ? 1 : 2);
                }
                if (categories[p] == 0) continue;
                if (dc.comptes.size() <= p) dc.comptes.resize(p + 1, 0);
                if (dc.comptes[p]++ == 0) dc.ordre.push_back(int(p));
            }
        }
    }
    // Days are filed without group and position.
    for (const TDiaComptes& dc : perDia) {
        TQuaDisDat* data = dis->AfegirData(dc.dia);
        for (int p : dc.ordre)
            data->Comptar(categories[size_t(p)], posicions.Id(size_t(p)), ClauBuida, ClauBuida, dc.comptes[size_t(p)]);
    }
}
