#include "QuadrantProva.h"

#include "roster/ModelQuadrant.h"
#include "roster/QuaDisponibilitat.h"
#include "roster/QuaEfectius.h"

namespace {

class Efectius : public ProvaQuadrant {
protected:
    void SetUp() override {
        ProvaQuadrant::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mostra();
        grups_ = model();
        cache_ = std::make_unique<TQuaEfectius>(grups_.get());
    }
    QList<int> torns(int agent, int d) {
        const TQuaEfeAgent* a = cache_->Agent(agent);
        const TQuaEfeAgeDia* r = a ? a->Dia(d) : nullptr;
        return r ? r->LlistaTorns() : QList<int>{-1};
    }
    std::unique_ptr<TGrups> grups_;
    std::unique_ptr<TQuaEfectius> cache_;
    const int d1 = dia(2026, 3, 1);  // A2 works N on odd days of March
};

TEST_P(Efectius, DaysFiledOnTheirOwnDayWhateverTheCallersOrder) {
    const QList<int> agents = {A1, A2, A3, A4};
    cache_->Calcular(agents, {d1 + 3, d1, d1 + 2, d1 + 1, d1, d1 + 4});
    EXPECT_EQ(cache_->DiesCalculats(), (QList<int>{d1, d1 + 1, d1 + 2, d1 + 3, d1 + 4}));
    for (int a : agents) {
        const TDiesTorns model = grups_->TornsAgentDies(a, false, ModulTorns, d1, d1 + 4);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(torns(a, d1 + i), model[size_t(i)].isEmpty() ? QList<int>{SenseTorn} : model[size_t(i)])
                << a << " day " << i;
        ASSERT_EQ(cache_->Agent(a)->Claus().size(), 1u);
        EXPECT_EQ(cache_->Agent(a)->Claus()[0], (TClauEfe{a, ClauBuida, ClauBuida}));
    }
    EXPECT_EQ(torns(A2, d1), QList<int>{N});
    EXPECT_EQ(torns(A2, d1 + 1), QList<int>{SenseTorn});
    EXPECT_EQ(torns(A3, d1), (QList<int>{G1, G2}));
    EXPECT_EQ(cache_->TornsDelDia(d1, agents), (QList<int>{M, N, G1, G2, SenseTorn}));

    // The reverse view, in shift order with the no-shift id last.
    cache_->OmplirTorns({d1, d1 + 1}, agents);
    const TQuaEfeLisTor& lt = cache_->LlistesTorns();
    QList<int> ordre;
    for (int i = 0; i < lt.count(); ++i) ordre << lt.at(i)->Torn();
    EXPECT_EQ(ordre, (QList<int>{M, N, G1, G2, SenseTorn}));
    const TQuaEfeTorn* lliure = lt.Torn(SenseTorn);
    EXPECT_EQ(lliure->Dia(d1)->NombreAgents(), 1);
    EXPECT_EQ(lliure->MaxAgentsDia(), 2);
    for (const auto& [pos, agent] : {std::pair{0, A2}, {1, A4}, {2, 0}, {-1, 0}})
        EXPECT_EQ(lliure->AgentDia(d1 + 1, pos), agent) << pos;
    EXPECT_EQ(lt.Torn(N)->Dia(d1 + 1), nullptr);
    // One shift only, on top of what is held; a clear empties the view.
    cache_->OmplirTorns({d1 + 2}, agents, N);
    EXPECT_EQ(lt.Torn(N)->Dia(d1 + 2)->NombreAgents(), 1);
    EXPECT_EQ(lt.Torn(M)->Dia(d1 + 2), nullptr);
    cache_->Esborrar(9999);
    EXPECT_EQ(lt.count(), 0);
    EXPECT_NE(cache_->Agent(A1), nullptr);
}

TEST_P(Efectius, ShiftEntriesHeldAcrossAnEmptyingAndRefill) {
    const QList<int> agents = {A1, A2, A3, A4};
    cache_->Calcular(agents, {d1, d1 + 1});
    cache_->OmplirTorns({d1, d1 + 1}, agents);
    const TQuaEfeLisTor& lt = cache_->LlistesTorns();
    const TQuaEfeTorn* n = lt.Torn(N);
    const TQuaEfeTorn* m = lt.Torn(M);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(m, nullptr);
    const int agentsN = n->Dia(d1)->NombreAgents();
    ASSERT_GT(agentsN, 0);
    // Emptied and filled again with the same: a holder of the entries reads
    // the same agents from them.
    cache_->BuidarLlistesTorns();
    EXPECT_EQ(n->Dia(d1), nullptr);
    cache_->OmplirTorns({d1, d1 + 1}, agents);
    EXPECT_EQ(lt.Torn(N), n);
    ASSERT_NE(n->Dia(d1), nullptr);
    EXPECT_EQ(n->Dia(d1)->NombreAgents(), agentsN);
    EXPECT_EQ(n->AgentDia(d1, 0), A2);
    // Filled with one shift only: the other entry is out of the lists and
    // empty, still there to read.
    cache_->BuidarLlistesTorns();
    cache_->OmplirTorns({d1, d1 + 1}, agents, N);
    EXPECT_EQ(lt.Torn(M), nullptr);
    EXPECT_EQ(m->Dia(d1), nullptr);
    EXPECT_EQ(m->MaxAgentsDia(), 0);
    EXPECT_EQ(n->AgentDia(d1, 0), A2);
    cache_->Esborrar();
    EXPECT_EQ(lt.count(), 0);
    EXPECT_EQ(n->Dia(d1), nullptr);
}

struct CasFiltre {
    const char* nom;
    QList<int> filtre;
    bool nomesBuits;
    QList<int> a1, a2, a3;  // on 1 March
};

TEST_P(Efectius, OneCellEditedInPlace) {
    cache_->Calcular({A1, A2}, {d1, d1 + 1});
    // Three shifts go to the overflow area; two back inline; none is the no-shift id.
    EXPECT_TRUE(cache_->PosarTornsDia(A1, d1, {M, N, G1, M}));
    EXPECT_EQ(torns(A1, d1), (QList<int>{M, N, G1}));
    EXPECT_TRUE(cache_->PosarTornsDia(A1, d1, {G2, G1}));
    EXPECT_EQ(torns(A1, d1), (QList<int>{G2, G1}));
    EXPECT_TRUE(cache_->PosarTornsDia(A1, d1, {}));
    EXPECT_EQ(torns(A1, d1), QList<int>{SenseTorn});
    // The other days and agents keep theirs; an agent not held is refused.
    EXPECT_EQ(torns(A2, d1), QList<int>{N});
    EXPECT_EQ(torns(A1, d1 + 1), QList<int>{M});
    EXPECT_FALSE(cache_->PosarTornsDia(A3, d1, {M}));
    // A day not computed yet gets a record.
    EXPECT_TRUE(cache_->PosarTornsDia(A2, d1 + 9, {T}));
    EXPECT_EQ(torns(A2, d1 + 9), QList<int>{T});
}

TEST_P(Efectius, FilterAndEmptyOnly) {
    const CasFiltre casos[] = {
        {"no filter", {}, false, {M}, {N}, {G1, G2}},
        {"filter N", {N}, false, {SenseTorn}, {N}, {SenseTorn}},
        {"filter G2 and M", {G2, M}, false, {M}, {SenseTorn}, {G2}},
        {"empty only", {}, true, {SenseTorn}, {SenseTorn}, {SenseTorn}},
    };
    for (const CasFiltre& c : casos) {
        cache_->Calcular({A1, A2, A3}, {d1}, c.filtre, c.nomesBuits);
        EXPECT_EQ(torns(A1, d1), c.a1) << c.nom;
        EXPECT_EQ(torns(A2, d1), c.a2) << c.nom;
        EXPECT_EQ(torns(A3, d1), c.a3) << c.nom;
    }
}

TEST_P(Efectius, RecomputeReplacesTotalClassShifts) {
    cache_->Calcular({A3}, {d1}, {G1});
    EXPECT_EQ(torns(A3, d1), QList<int>{G1});
    cache_->Calcular({A3}, {d1}, {G2});
    EXPECT_EQ(torns(A3, d1), QList<int>{G2});
}

TEST_P(Efectius, RecordsOnDemandKeysAndClearing) {
    EXPECT_EQ(cache_->Dia(A1, d1), nullptr);  // agent not held
    cache_->Calcular({A1}, {d1, d1 + 1});
    TQuaEfeAgeDia* nou = cache_->Dia(A1, d1 + 9);
    ASSERT_NE(nou, nullptr);
    EXPECT_TRUE(nou->Torns().isEmpty());
    EXPECT_FALSE(nou->Clau().has_value());
    cache_->Calcular({A1}, {d1 + 9});
    EXPECT_EQ(torns(A1, d1 + 9), QList<int>{M});
    // The earlier days stay, without key, after a computation of others.
    EXPECT_EQ(torns(A1, d1), QList<int>{M});
    EXPECT_FALSE(cache_->Agent(A1)->Dia(d1)->Clau().has_value());
    EXPECT_TRUE(cache_->Agent(A1)->Dia(d1 + 9)->Clau().has_value());

    EXPECT_EQ(cache_->Dia(A1, 2000000000), nullptr);  // no date
    EXPECT_EQ(cache_->DiaDeClau({A1, 0, 0}, d1 + 9), cache_->Dia(A1, d1 + 9));
    EXPECT_EQ(cache_->DiaDeClau(cache_->Agent(A1)->Claus()[0], d1 + 9), cache_->Dia(A1, d1 + 9));
    EXPECT_EQ(cache_->DiaDeClau({A1, 5, 0}, d1 + 9), nullptr);
    EXPECT_EQ(cache_->DiaDeClau({A1, 0, 6}, d1 + 9), nullptr);

    // An empty day list registers a new agent with empty records of the
    // last computed days, and computes nothing.
    cache_->Calcular({A4}, {});
    ASSERT_NE(cache_->Agent(A4), nullptr);
    EXPECT_EQ(cache_->Agent(A4)->NombreDies(), 1);
    EXPECT_TRUE(cache_->Agent(A4)->Dia(d1 + 9)->Torns().isEmpty());

    cache_->EsborrarClaus(A1);
    EXPECT_TRUE(cache_->Agent(A1)->Claus().empty());
    EXPECT_EQ(torns(A1, d1 + 9), QList<int>{M});
    cache_->Esborrar(A1);
    EXPECT_EQ(cache_->Agent(A1), nullptr);
    EXPECT_NE(cache_->Agent(A4), nullptr);
    cache_->Esborrar();
    EXPECT_EQ(cache_->NombreAgents(), 0);
}

struct CasMoment {
    int agent;
    TDateTime moment;
    int torn;  // 0: none
};

TEST_P(Efectius, ShiftAtAMoment) {
    cache_->Calcular({A1, A2, A3}, {d1 - 1, d1, d1 + 1, d1 + 2});
    const auto h = [](int hora) { return hora / 24.0; };
    const CasMoment casos[] = {
        {A2, d1 + 1 + h(2), N},    // the night shift of the day before
        {A2, d1 + h(23), N},       // the night shift's own start
        {A2, d1 + h(5), 0},        // before its start, and the day before was free
        {A2, d1 + 1 + h(10), 0},   // a free day
        {A1, d1 + h(10), M},       {A1, d1 + h(15), 0},  // the end is not inside
        {A3, d1 + h(10), 0},       // shifts without slots
        {A4, d1 + h(10), 0},       // not held
    };
    for (const CasMoment& c : casos) {
        const TQuaEfeAgent* a = cache_->Agent(c.agent);
        const TTorn* t = a ? a->TornEnMoment(c.moment) : nullptr;
        EXPECT_EQ(t ? t->TorId : 0, c.torn) << c.agent << " at " << c.moment;
    }
    // Stepping carries the first value's time of day.
    EXPECT_EQ(cache_->Agent(A2)->TornsEntreDates(d1 + h(15), d1 + 2 + h(10)), (QList<int>{N, SenseTorn}));
    EXPECT_EQ(cache_->Agent(A2)->TornsEntreDates(d1 + 1, d1 + 1), QList<int>{SenseTorn});
}

// A 24-hour shift runs past midnight: until its end the next morning it is
// the shift of the day it started on, and before its start it is not yet on.
TEST_P(Efectius, TwentyFourHourShiftAtAMoment) {
    constexpr int Guardia = 316;
    torn(Guardia, "GU", 202, 6);
    slot(Guardia, 416, "07:00", "07:00");
    rotacio(516, "0.L", {Guardia});
    FilaAssig f;
    f.id = 616;
    f.rotacio = 516;
    f.inici = "2026-02-01";
    f.agents = {{A4, 0}};
    assignacio(f);  // A4 on guard on odd days of March, like A2 at night
    grups_ = model();
    cache_ = std::make_unique<TQuaEfectius>(grups_.get());
    cache_->Calcular({A4}, {d1 - 1, d1, d1 + 1});
    const auto h = [](int hora) { return hora / 24.0; };
    const CasMoment casos[] = {
        {A4, d1 + h(6), 0},            // before its start, and the day before was free
        {A4, d1 + h(7), Guardia},      // its start
        {A4, d1 + h(23), Guardia},
        {A4, d1 + 1 + h(6), Guardia},  // the next morning, a free day
        {A4, d1 + 1 + h(7), 0},        // its end is not inside
    };
    for (const CasMoment& c : casos) {
        const TTorn* t = cache_->Agent(c.agent)->TornEnMoment(c.moment);
        EXPECT_EQ(t ? t->TorId : 0, c.torn) << "at " << c.moment;
    }
}

struct CasResum {
    const char* nom;
    int agent;
    QList<int> dies, filtre;
    // kind, id, count, minutes; lines not listed are missing
    QList<std::array<int, 4>> linies;
};

TEST_P(Efectius, Summaries) {
    cache_->Calcular({A1, A3, A4}, {d1, d1 + 1, d1 + 2});
    const int lluny = d1 + 40;  // never computed
    const CasResum casos[] = {
        {"first shift counts its classes", A3, {d1}, {},
         {{1, G1, 1, 480}, {1, G2, 1, 240}, {3, 201, 1, 720}, {3, 202, 1, 480}, {3, 203, 0, 240}}},
        {"filter leaves out the first shift", A3, {d1, d1 + 1}, {G2}, {{1, G2, 2, 480}, {3, 201, 0, 480}, {3, 203, 0, 480}}},
        {"a missing day is skipped, the next still counted", A1, {d1, d1 + 1, lluny, d1 + 2}, {},
         {{1, M, 3, 1440}, {3, 202, 3, 1440}}},
        {"no shift adds nothing", A4, {d1, d1 + 1}, {}, {}},
    };
    for (const CasResum& c : casos) {
        const TQuaEfeResum* r = cache_->Resum(c.agent, c.dies, c.filtre);
        ASSERT_NE(r, nullptr) << c.nom;
        EXPECT_EQ(r->Linies().size(), size_t(c.linies.size())) << c.nom;
        for (const auto& [tipus, id, compte, minuts] : c.linies) {
            const TQuaEfeResDet* l = r->Detall(tipus, id);
            ASSERT_NE(l, nullptr) << c.nom << " " << id;
            EXPECT_EQ(l->compte, compte) << c.nom << " " << id;
            EXPECT_EQ(l->minuts, minuts) << c.nom << " " << id;
        }
    }
    // One summary per agent, rebuilt in place.
    const TQuaEfeResum* primer = cache_->Resum(A1, {d1});
    EXPECT_EQ(cache_->Resum(A1, {d1, d1 + 1}), primer);
    EXPECT_EQ(primer->Detall(1, M)->compte, 2);
    EXPECT_EQ(cache_->Resum(A2, {d1}), nullptr);
}

// An agent working thirty shifts in turn: its summary holds more lines than
// are searched in place, and each count and total equals the days' shifts.
TEST_P(Efectius, SummaryOfManyShiftsCountsEachDay) {
    QList<int> ids;
    QStringList dies;
    for (int i = 0; i < 30; ++i) {
        ids << 700 + i;
        torn(700 + i, QString("S%1").arg(i), 202 + i % 2, 10 + i);
        exec({QString("UPDATE dettor SET TorNmi=%1 WHERE TorId=%2").arg(60 + i).arg(700 + i)});
        dies << QString::number(i);
    }
    rotacio(540, dies.join('.'), ids);
    FilaAssig f;
    f.id = 640;
    f.rotacio = 540;
    f.inici = "2026-02-01";
    f.agents = {{A4, 0}};
    assignacio(f);
    grups_ = model();
    cache_ = std::make_unique<TQuaEfectius>(grups_.get());
    QList<int> periode;
    for (int d = d1; d < d1 + 45; ++d) periode << d;
    cache_->Calcular({A4}, periode);
    // What the days hold, counted here one by one.
    QMap<std::pair<int, int>, std::pair<int, int>> esperat;  // (kind, id) -> (count, minutes)
    QList<std::pair<int, int>> ordre;
    const auto sumar = [&](int tipus, int id, int compte, int minuts) {
        if (!esperat.contains({tipus, id})) ordre << std::pair{tipus, id};
        esperat[{tipus, id}].first += compte;
        esperat[{tipus, id}].second += minuts;
    };
    for (int d : periode) {
        const QList<int> t = torns(A4, d);
        ASSERT_EQ(t.size(), 1) << d;
        const int i = t[0] - 700;
        sumar(1, t[0], 1, 60 + i);
        sumar(3, 202 + i % 2, 1, 60 + i);
    }
    const TQuaEfeResum* r = cache_->Resum(A4, periode);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Linies().size(), size_t(ordre.size()));
    ASSERT_GT(ordre.size(), 24);
    for (qsizetype i = 0; i < ordre.size(); ++i) {
        const auto [tipus, id] = ordre[i];
        EXPECT_EQ(r->Linies()[size_t(i)].tipus, tipus) << i;
        EXPECT_EQ(r->Linies()[size_t(i)].id, id) << i;
        const TQuaEfeResDet* l = r->Detall(tipus, id);
        ASSERT_NE(l, nullptr) << id;
        const std::pair<int, int> x = esperat.value({tipus, id});
        EXPECT_EQ(l->compte, x.first) << id;
        EXPECT_EQ(l->minuts, x.second) << id;
    }
    EXPECT_EQ(r->Detall(1, 799), nullptr);
    EXPECT_EQ(r->Detall(3, 700), nullptr);
    // Rebuilt in place over fewer days: back to a few lines, still found.
    r = cache_->Resum(A4, {d1, d1 + 1});
    ASSERT_EQ(r->Linies().size(), 4u);
    EXPECT_EQ(r->Detall(1, r->Linies()[0].id)->compte, 1);
    EXPECT_EQ(r->Detall(1, 705), nullptr);
}

TEST_P(Efectius, AvailabilityCounters) {
    const QList<int> agents = {A1, A2, A3, A4, 9999};
    cache_->Calcular({A1, A2, A3, A4}, {d1, d1 + 1});
    TQuaDis dis;
    cache_->OmplirDisponibilitat(&dis, agents, {d1, d1 + 1, d1 + 5});
    EXPECT_EQ(cache_->Disponibilitat(), &dis);
    EXPECT_EQ(dis.NombreDates(), 2);  // no record of the sixth day
    struct {
        int dia, categoria, torn, grup, carrec, compte;
    } comptadors[] = {
        {d1, 0, 0, 0, 0, 5},      {d1, 3, 0, 0, 0, 1},          {d1, 2, 0, 0, 0, 2}, {d1, 2, M, 0, 0, 1},
        {d1, 1, 0, 0, 0, 2},      {d1, 0, 0, ClauBuida, ClauBuida, 5}, {d1, 0, 0, 7, 0, 0},
        {d1 + 1, 3, 0, 0, 0, 2},  {d1 + 5, 0, 0, 0, 0, 0},
    };
    for (const auto& c : comptadors)
        EXPECT_EQ(dis.Comptador(c.dia, c.categoria, c.torn, c.grup, c.carrec), c.compte)
            << c.dia - d1 << " " << c.categoria << " " << c.torn << " " << c.grup;
    EXPECT_EQ(dis.Comptador2(d1 + 1, 3, 0, 0, false), 2);
    EXPECT_EQ(dis.Comptador2(d1 + 1, 3, 0, 0, true), 0);
    EXPECT_EQ(dis.Comptador2(d1, 2, 1, N, false), 1);
    EXPECT_EQ(dis.Comptador2(d1, 2, 1, G1, false), 0);
    EXPECT_EQ(dis.Comptador2(d1, 4, 0, 0, false), 0);

    // Filling again adds up; a shift the shift list no longer holds is not counted.
    EstablirAra(dia(2026, 3, 20));
    ASSERT_TRUE(grups_->TreureTorn(M, false));
    cache_->OmplirDisponibilitat(&dis, agents, {d1});
    EXPECT_EQ(dis.Comptador(d1, 0, 0, 0, 0), 9);
    EXPECT_EQ(dis.Comptador(d1, 2, M, 0, 0), 1);
}

// A model that answers, per agent and day, a list of shifts of a length that
// changes with each computation (0 to 5 ids, some repeated); the cache keeps
// up to two in the record and the others in the agent's overflow area.
class ModelVariable final : public TModelQuadrant {
public:
    int volta = 0;
    static QList<int> torns(int agent, int dia, int volta) {
        QList<int> r;
        for (int k = (agent + dia + volta) % 6; k > 0; --k) r << 300 + (dia * k + volta) % 4;
        return r;
    }
    const TLlistaTorns* Torns() const override { return nullptr; }
    TDateTime DarrerCanvi() const override { return 1; }
    QList<int> AgentsActiusDates(TDateTime, TDateTime) override { return {}; }
    QList<int> AgentsActiusDies(const QList<int>&) override { return {}; }
    QList<int> DiesCalendari(int, TDateTime, TDateTime) override { return {}; }
    TDiesTorns TornsAgentPeriodes(int agent, bool, const QList<int>& dies, int) override {
        TDiesTorns r;
        for (int d : dies) r.push_back(torns(agent, d, volta));
        return r;
    }
};

TEST(EfectiusMemoria, ManyShiftsADayRefilledAndRecordsThatStayPut) {
    ModelVariable model;
    TQuaEfectius cache(&model);
    const int d0 = dia(2026, 1, 1);
    QList<int> mes;
    for (int i = 0; i < 31; ++i) mes << d0 + i;
    auto esperat = [&](int agent, int d) {
        QList<int> r;
        for (int t : ModelVariable::torns(agent, d, model.volta))
            if (!r.contains(t)) r << t;
        return r.isEmpty() ? QList<int>{SenseTorn} : r;
    };
    cache.Calcular({1, 2, 3}, mes);
    cache.OmplirTorns(mes, {1, 2, 3});
    const TQuaEfeAgeDia* primer = cache.Agent(2)->Dia(d0);
    const TQuaEfeTorDia* vist = cache.LlistesTorns().at(0)->Dies().front().get();
    const TQuaEfeAgeDia* vistDia = vist->DiaAgent(0);
    // Computed again and again with other lengths, then a year of new days
    // (new blocks of records): every day reads what was filed last, and the
    // records held before are still the same ones.
    for (model.volta = 1; model.volta <= 4; ++model.volta) cache.Calcular({1, 2, 3}, mes);
    QList<int> any;
    for (int i = 31; i < 400; ++i) any << d0 + i;
    model.volta = 4;
    cache.Calcular({1, 2, 3}, any);
    for (int agent : {1, 2, 3})
        for (int d : mes + any)
            ASSERT_EQ(cache.Agent(agent)->Dia(d)->LlistaTorns(), esperat(agent, d)) << agent << " " << d - d0;
    EXPECT_EQ(cache.Agent(2)->Dia(d0), primer);
    EXPECT_EQ(vist->DiaAgent(0), vistDia);
    EXPECT_EQ(vistDia->Dia(), vist->Dia());
    EXPECT_EQ(cache.Agent(3)->NombreDies(), 400);
    // A dropped agent's records are used again for the next one.
    cache.Esborrar(2);
    cache.Calcular({4}, mes);
    EXPECT_EQ(cache.Agent(4)->Dia(d0)->LlistaTorns(), esperat(4, d0));
    EXPECT_EQ(cache.Agent(4)->NombreDies(), 400);
}

}  // namespace

MORV_PROVA_ROSTER(Efectius);
