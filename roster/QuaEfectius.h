#pragma once
// The effective-staffing cache: for a set of agents and days, the shifts each
// agent works on each day as the roster model computes them, and from that,
// on request, the agents per shift and day (in shift order), per-agent
// summaries of counts and minutes per shift and class, the availability
// counters, and the shift an agent works at a given moment.
//
// Every grid cell reads this cache, so reading a day is constant time: an
// agent is found by its id in a hash, and its days sit in blocks indexed by
// the cache's day index (every day number the cache has seen gets the next
// index; IndexDia and TQuaEfeAgent::DiaIndex let a grid resolve a column
// once). Filling is linear in agents x days and allocates nothing per
// agent-day: the day records are fixed-size blocks cut from large slabs the
// cache holds (records never move, so pointers to them stay valid while the
// agent is held), the shift ids of a day sit inside its record when there
// are one or two, and in the agent's overflow area when there are more.
//
// The cache keeps no change stamp of its own: its users compare the roster
// model's last-change stamp with the moment they computed, and clear the
// cache (wholly or for one agent) when the model is newer. It caches shifts
// only (module 3105).

#include "common/DataHora.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class TGrups;
class TModelQuadrant;
class TQuaDis;
class TQuaEfectius;
class TQuaEfeAgent;
class TTorn;

// The row key under which an agent's days were filed. A group or position
// that is not given is ClauBuida here.
inline constexpr int ClauBuida = -999;
struct TClauEfe {
    int agent = 0;
    int grup = 0;
    int carrec = 0;
    bool operator==(const TClauEfe&) const = default;
};

// The shift ids of one agent-day as the cache holds them: a read-only view,
// valid until that day is filed again or its agent is dropped.
class TTornsDia {
public:
    TTornsDia() = default;
    TTornsDia(const int* ids, qsizetype n) : ids_(ids), n_(n) {}
    const int* begin() const { return ids_; }
    const int* end() const { return ids_ + n_; }
    qsizetype size() const { return n_; }
    qsizetype count() const { return n_; }
    bool isEmpty() const { return n_ == 0; }
    bool empty() const { return n_ == 0; }
    bool contains(int id) const { return std::find(begin(), end(), id) != end(); }
    int operator[](qsizetype i) const { return ids_[i]; }
    int at(qsizetype i) const { return ids_[i]; }
    int first() const { return ids_[0]; }

private:
    const int* ids_ = nullptr;
    qsizetype n_ = 0;
};

// One agent on one day. The record holds only its shifts and the
// generation of its last filing: its agent, and through the agent its id;
// its day follows from the block and the position the record sits at.
// Records are packed to 20 bytes (a year of 10,000 agents is 3.6 million of
// them).
#pragma pack(push, 4)
class TQuaEfeAgeDia {
public:
    // The key of the last filing; none until filed, and none again once the
    // agent's keys are dropped (TQuaEfectius::EsborrarClaus). Days are filed
    // without group and position.
    std::optional<TClauEfe> Clau() const;
    // The day's shifts in computed order, each once, or the single no-shift
    // id (-999); empty for a record not filed yet.
    TTornsDia Torns() const;
    QList<int> LlistaTorns() const {
        const TTornsDia t = Torns();
        return QList<int>(t.begin(), t.end());
    }
    bool Conte(int torn) const { return Torns().contains(torn); }

    int Agent() const;
    int Dia() const;

private:
    friend class TQuaEfeAgent;
    friend class TQuaEfectius;
    // How the shifts are held (the low two bits of estat_): 0 to 2 ids in
    // torns_, or more in the agent's overflow area.
    static constexpr quint32 Desbordat = 3;
    static constexpr quint32 MascaraGeneracio = 0x3FFFFFFF;
    quint32 forma() const { return estat_ & 3; }
    quint32 generacio() const { return estat_ >> 2; }
    void posarGeneracio(quint32 g) { estat_ = ((g & MascaraGeneracio) << 2) | forma(); }

    const TQuaEfeAgent* agent_ = nullptr;  // nullptr: no record in this slot
    // The agent's key generation at the last filing (upper 30 bits), and the form.
    quint32 estat_ = 0;
    // Up to two shift ids; in the overflow form, [0] is where they start in
    // the agent's overflow area (the room they have there sits just before)
    // and [1] how many there are.
    int torns_[2] = {0, 0};
};
#pragma pack(pop)

// One agent of the cache.
class TQuaEfeAgent {
public:
    TQuaEfeAgent(TQuaEfectius* cache, int id) : cache_(cache), id_(id) {}
    TQuaEfeAgent(const TQuaEfeAgent&) = delete;
    TQuaEfeAgent& operator=(const TQuaEfeAgent&) = delete;

    int Id() const { return id_; }
    // The record of a day, or nullptr; never created here.
    const TQuaEfeAgeDia* Dia(int dia) const;
    // Day records per block of the cache's store.
    static constexpr int DiesBloc = 64;

    // The record at a day index of the cache (TQuaEfectius::IndexDia), or nullptr.
    const TQuaEfeAgeDia* DiaIndex(int index) const {
        if (index < 0 || size_t(index) / DiesBloc >= blocs_.size()) return nullptr;
        const TQuaEfeAgeDia& d = blocs_[size_t(index) / DiesBloc][size_t(index) % DiesBloc];
        return d.agent_ ? &d : nullptr;
    }
    // The keys under which this agent's days were filed, each once, in
    // first-filing order; the grid shows one row per key.
    const std::vector<TClauEfe>& Claus() const { return claus_; }
    int NombreDies() const { return nombreDies_; }

    // The shift worked at a moment: a shift of the previous day that runs
    // past midnight, is still going on and holds the time in a slot; else
    // the first shift of the day that holds the time (one that runs past
    // midnight only from its start on); else none.
    const TTorn* TornEnMoment(TDateTime x) const;
    // The ids of the days from the first value, stepping one day while not
    // after the last, each once (the no-shift id included).
    QList<int> TornsEntreDates(TDateTime primer, TDateTime darrer) const;

private:
    friend class TQuaEfectius;
    friend class TQuaEfeAgeDia;
    TQuaEfeAgeDia& crear(int index, int dia);
    // Puts a day's shift ids (already without repeats) into its record.
    void posarTorns(TQuaEfeAgeDia& d, const int* ids, qsizetype n);

    // The block and the position of a record of this agent's (-1: none).
    int indexDe(const TQuaEfeAgeDia* d) const;

    TQuaEfectius* cache_;
    int id_;
    // Where the agent sits in the cache's list (the agents per shift name
    // agents by it).
    quint32 posicio_ = 0;
    // The number of the cache's last computation that filed this agent and
    // still holds for it (0: none).
    quint64 omplert_ = 0;
    // Block b holds the records of day indexes b * DiesBloc onwards; the
    // blocks belong to the cache's store and never move.
    std::vector<TQuaEfeAgeDia*> blocs_;
    // Shift ids of the days that have more than two, each run after a cell
    // that holds its room.
    std::vector<int> desbord_;
    int nombreDies_ = 0;
    std::vector<TClauEfe> claus_;
    quint32 generacio_ = 1;
};

// One shift on one day: the agents that work it, in the order added, held
// by their position in the cache's list of agents (valid while the list is:
// dropping an agent empties the agents per shift).
class TQuaEfeTorDia {
public:
    TQuaEfeTorDia(const TQuaEfectius* cache, int torn, int dia) : cache_(cache), torn_(torn), dia_(dia) {}
    int Torn() const { return torn_; }
    int Dia() const { return dia_; }
    int NombreAgents() const { return int(agents_.size()); }
    // The id of the agent at a position (from 0), and its record of the day.
    int Agent(int posicio) const;
    const TQuaEfeAgeDia* DiaAgent(int posicio) const;
    // The place in the cache's list of the agent at a position (from 0).
    size_t PosicioAgent(int posicio) const { return agents_[size_t(posicio)]; }

private:
    friend class TQuaEfectius;
    // Puts an agent (by its position in the cache), keeping its place when
    // the list holds it already.
    void Posar(quint32 agent);

    const TQuaEfectius* cache_;
    int torn_, dia_;
    std::vector<quint32> agents_;
    // Places by agent, brought up to date when Posar needs them: the first
    // `indexats_` agents are in it.
    QHash<quint32, size_t> posicio_;
    size_t indexats_ = 0;
};

// One shift with its days.
class TQuaEfeTorn {
public:
    TQuaEfeTorn(const TQuaEfectius* cache, int torn) : cache_(cache), torn_(torn) {}
    int Torn() const { return torn_; }
    TQuaEfeTorDia* Dia(int dia) const { return perDia_.value(dia); }
    TQuaEfeTorDia* AfegirDia(int dia);
    // The agent at a position (from 0) of the day's agents; 0 when none.
    int AgentDia(int dia, int posicio) const;
    int MaxAgentsDia() const;
    const std::vector<std::unique_ptr<TQuaEfeTorDia>>& Dies() const { return dies_; }

private:
    friend class TQuaEfeLisTor;
    const TQuaEfectius* cache_;
    int torn_;
    std::vector<std::unique_ptr<TQuaEfeTorDia>> dies_;
    QHash<int, TQuaEfeTorDia*> perDia_;
};

// The reverse view: for each shift and day the agents that work it.
// A shift's entry, once made, lives as long as the lists: emptying them
// takes the entries out and drops their days, and a later fill takes the
// same entry again for the shift, so that whoever holds one (several views
// share these lists) reads the latest fill and never a freed entry.
class TQuaEfeLisTor {
public:
    TQuaEfeTorn* Torn(int torn) const { return perId_.value(torn); }
    TQuaEfeTorn* AfegirTorn(const TQuaEfectius* cache, int torn);
    int count() const { return int(torns_.size()); }
    TQuaEfeTorn* at(int i) const { return torns_[size_t(i)]; }
    void Buidar();
    // Shift order for the ids the shift list holds (the no-shift id last),
    // then the others in text order of their ids.
    void Ordenar(const TQuaEfectius& cache);

private:
    std::vector<TQuaEfeTorn*> torns_;
    QHash<int, TQuaEfeTorn*> perId_;
    // Every entry made, by shift id, whether in the lists now or not.
    std::unordered_map<int, std::unique_ptr<TQuaEfeTorn>> fets_;
};

// A summary line: kind 1 a shift, 3 a shift class.
struct TQuaEfeResDet {
    int tipus = 0;
    int id = 0;
    int compte = 0;
    int minuts = 0;
    int extra = 0;
};

// Counts and minutes of one agent's shifts and classes over a list of days.
class TQuaEfeResum {
public:
    explicit TQuaEfeResum(const TQuaEfeAgent* agent) : agent_(agent) {}
    const TQuaEfeResDet* Detall(int tipus, int id) const;
    const std::vector<TQuaEfeResDet>& Linies() const { return linies_; }
    const QList<int>& Dies() const { return dies_; }
    int Agent() const { return agent_->Id(); }

private:
    friend class TQuaEfectius;
    TQuaEfeResDet& linia(int tipus, int id);
    TQuaEfeResDet* cercar(int tipus, int id);

    const TQuaEfeAgent* agent_;
    std::vector<TQuaEfeResDet> linies_;
    QHash<qint64, size_t> posicio_;  // (kind, id) -> line, once the lines are many
    QList<int> dies_;
};

inline TTornsDia TQuaEfeAgeDia::Torns() const {
    const quint32 f = forma();
    if (f != Desbordat) return TTornsDia(torns_, f);
    return TTornsDia(agent_->desbord_.data() + torns_[0], torns_[1]);
}

class TQuaEfectius {
public:
    explicit TQuaEfectius(TModelQuadrant* model);
    // On the roster model itself.
    explicit TQuaEfectius(TGrups* grups);
    ~TQuaEfectius();
    TQuaEfectius(const TQuaEfectius&) = delete;
    TQuaEfectius& operator=(const TQuaEfectius&) = delete;

    TQuaEfeAgent* Agent(int agent) const { return perId_.value(agent); }
    int NombreAgents() const { return int(agents_.size()); }
    TQuaEfeAgent* AgentAt(int i) const { return agents_[size_t(i)].get(); }
    // Adds an agent (dropping a held one first) with an empty record for
    // every computed day.
    void AfegirAgent(int agent);
    // Drops the agents per shift wholly, then the agent's summary, days and
    // keys (0: every agent).
    void Esborrar(int agent = 0);
    // Drops the agent's keys (0: every agent's); its days stay, without key.
    void EsborrarClaus(int agent = 0);

    // Computes the agents' shifts over the days (in any order; repeats
    // count once; numbers that are no date are left out) and files each
    // day, replacing its shifts. With a filter
    // a day keeps only the filter's shifts, or the no-shift id when none is
    // left; with nomesBuits every day is filed without shifts.
    void Calcular(const QList<int>& agents, const QList<int>& dies, const QList<int>& filtre = {},
                  bool nomesBuits = false);

    // The agent's record of a day, created empty when missing; nullptr when
    // the agent is not held or the number is no date of years 1 to 9999.
    TQuaEfeAgeDia* Dia(int agent, int dia);
    // Dia, or nullptr when the row key names a group or position (not 0)
    // other than the day's; ClauBuida names none, as in the agents' keys.
    TQuaEfeAgeDia* DiaDeClau(const TClauEfe& fila, int dia);
    // Replaces the shifts of the agent's day record (created when missing;
    // an empty list files the no-shift id), as a direct edit of one cell
    // does; false when the agent is not held or the number is no date.
    bool PosarTornsDia(int agent, int dia, const QList<int>& torns);
    // The union of the agents' shift ids on the day, in agent order.
    QList<int> TornsDelDia(int dia, const QList<int>& agents);

    // Adds the agents' days to the agents per shift (only one shift when
    // torn is not 0), then puts the shifts in shift order.
    void OmplirTorns(const QList<int>& dies, const QList<int>& agents, int torn = 0);
    const TQuaEfeLisTor& LlistesTorns() const { return llistesTorns_; }
    // Empties the agents per shift only (a view that fills them afresh).
    void BuidarLlistesTorns() { llistesTorns_.Buidar(); }

    // The agent's summary over the days, rebuilt in place; nullptr when the
    // agent is not held. Days the agent has no record of are skipped. An
    // empty filter counts every shift.
    const TQuaEfeResum* Resum(int agent, const QList<int>& dies, const QList<int>& filtre = {});
    // Adds the agents' days to the availability counters.
    void OmplirDisponibilitat(TQuaDis* disponibilitat, const QList<int>& agents, const QList<int>& dies);

    // Whether the last computation filed these agents over these days with
    // this filter (as a set; empty for none), none of them was dropped or
    // edited since, and the model has not changed: computing them again
    // would file the same shifts.
    bool Cobreix(const QList<int>& agents, const QList<int>& dies, const QList<int>& filtre = {}) const;
    // Every shift id the agents' records of the days hold, each once (the
    // no-shift id left out), in order of first appearance agent by agent.
    QList<int> TornsUsats(const QList<int>& agents, const QList<int>& dies) const;
    TQuaDis* Disponibilitat() const { return disponibilitat_; }

    // The days of the last computation, ascending.
    const QList<int>& DiesCalculats() const { return diesCalculats_; }
    // The cache's index of a day number, -1 when it has never seen it.
    int IndexDia(int dia) const {
        const qint64 i = qint64(dia) - base_;
        return i >= 0 && i < qint64(index_.size()) ? index_[size_t(i)] : -1;
    }
    TModelQuadrant* Model() const { return model_; }

private:
    friend class TQuaEfeAgent;
    friend class TQuaEfeAgeDia;
    int indexPerDia(int dia);
    TQuaEfeAgeDia& dia(TQuaEfeAgent& agent, int dia);
    // The day number of a day index.
    int diaDeIndex(int index) const { return diaPerIndex_[size_t(index)]; }
    // Forgets that an agent (0: every agent) was filed as the last computation says.
    void descobrir(int agent);
    // A block of DiesBloc empty records, and giving one back.
    TQuaEfeAgeDia* bloc();
    void tornarBlocs(TQuaEfeAgent& agent);

    std::unique_ptr<TModelQuadrant> propi_;
    TModelQuadrant* model_;
    std::vector<std::unique_ptr<TQuaEfeAgent>> agents_;
    QHash<int, TQuaEfeAgent*> perId_;
    std::unordered_map<int, std::unique_ptr<TQuaEfeResum>> resums_;
    TQuaEfeLisTor llistesTorns_;
    QList<int> diesCalculats_;
    TQuaDis* disponibilitat_ = nullptr;
    // Day number - base_ -> day index (-1: none yet).
    qint64 base_ = 0;
    std::vector<int> index_;
    int nombreIndexos_ = 0;
    std::vector<int> diaPerIndex_;
    // What the last computation filed, while it still holds.
    // The agents it filed carry its number (TQuaEfeAgent::omplert_).
    struct TCobertura {
        bool valida = false;
        quint64 ompliment = 0;
        QList<int> dies;    // ascending
        QList<int> filtre;  // ascending, each once
        TDateTime model = 0;
        quint64 revisio = 0;
    } cobertura_;
    // The day records: slabs of blocks, each slab twice the last up to a
    // ceiling, handed out in order; and the blocks of dropped agents, handed
    // out again first.
    struct TLlosa {
        TQuaEfeAgeDia* dies = nullptr;
        size_t blocs = 0;
        TLlosa(size_t blocs);
        ~TLlosa();
        TLlosa(const TLlosa&) = delete;
        TLlosa& operator=(const TLlosa&) = delete;
    };
    std::vector<std::unique_ptr<TLlosa>> lloses_;
    size_t blocsUsats_ = 0;  // of the last slab
    std::vector<TQuaEfeAgeDia*> blocsLliures_;
    // Room the summaries use again from one agent to the next: each shift
    // met once, whether it counts, its minutes and the lines it adds to.
    struct TTornResum {
        int id;
        bool compta;
        int minuts;
        size_t linia;
        size_t primeraClasse, nombreClasses;
    };
    std::vector<TTornResum> tornsResum_;
    std::vector<size_t> classesResum_;
    std::vector<TQuaEfeResDet> liniesResum_;
};
