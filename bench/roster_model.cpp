// The roster model's main job: the items of every agent on every day of a
// range. A generated model held in memory (the shifts come from a small
// SQLite file): about 150 assignments per agent (a base rotation, seasonal
// ones, by-calendar, accumulating and one-day cell edits). Agent-days per
// second of the day-by-day resolution and of the resolution through pieces,
// side by side; start-up duplicate detection over 100,000 and 1,000,000
// multiple assignments; tearing an expanded model down.
#include "common/ConnexioBD.h"
#include "roster/Grups.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

std::unique_ptr<TConnexioBD> connexio;
std::unique_ptr<TServeiRegistres> servei;
std::unique_ptr<TLlistaCalendaris> calendarisTorns;
std::unique_ptr<TLlistaTorns> torns;

bool prepararTorns(const QString& carpeta) {
    const QStringList parametres{QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta};
    TLlistaErrors errors;
    connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres, &errors);
    if (!errors.isEmpty()) return false;
    QStringList sql{
        "CREATE TABLE reg (RegId INT PRIMARY KEY, RegStr INT, RegEst VARCHAR(1), RegNom VARCHAR(255), RegMod DATETIME)",
        "CREATE TABLE xno (XnoId INT PRIMARY KEY, XnoXfi INT, XnoOri INT, XnoOrd INT, XnoDst INT, XnoAtr INT, XnoEst INT)",
        "CREATE TABLE dettor (TorId INT PRIMARY KEY, TorNom VARCHAR(50), TorAlt VARCHAR(10), TorCol INT, TorOrd INT, "
        "TorPri INT, TorIna INT, TorNca INT, TorNmi INT, TorTot INT, TorCom INT, TorLit INT, TorIdf INT)",
        "CREATE TABLE dettcl (TclId INT PRIMARY KEY, TclNom VARCHAR(50), TclAlt VARCHAR(10), TclCol INT, TclIna INT, "
        "TclLit INT, TclIdf INT, TclExp INT, TclOrd INT)",
        "CREATE TABLE dethor (HorId INT PRIMARY KEY, HorIni DATETIME, HorFin DATETIME)",
        "INSERT INTO reg VALUES (201,3106,'A','Comparteixen',NULL)",
        "INSERT INTO dettcl VALUES (201,'Comparteixen','C',0,0,0,3,0,1)"};
    for (int id = 301; id <= 308; ++id) {
        sql << QStringLiteral("INSERT INTO reg VALUES (%1,3105,'A','T%1',NULL)").arg(id)
            << QStringLiteral("INSERT INTO dettor VALUES (%1,'T%1','T%1',0,%2,0,0,0,480,0,0,0,0)").arg(id).arg(id % 4);
        if (id >= 307) sql << QStringLiteral("INSERT INTO xno VALUES (%1,3106,%1,1,201,0,0)").arg(id);
    }
    for (const QString& s : sql)
        if (QSqlQuery q(connexio->bd()); !q.exec(s)) return false;
    servei = std::make_unique<TServeiRegistres>(nullptr, connexio.get());
    calendarisTorns = std::make_unique<TLlistaCalendaris>(servei.get(), nullptr);
    torns = std::make_unique<TLlistaTorns>(servei.get(), 0, nullptr, calendarisTorns.get());
    return torns->count() == 8;
}

// Rotations, calendars and every agent's assignments.
struct Model {
    TLlistaCalendaris calendaris{nullptr, nullptr};
    TCiclesModuls cicles;
    std::unique_ptr<TQuaAssig> assig;
    int agents = 0;
    qint64 assignacions = 0;
};

void afegirRotacio(Model& m, int id, const QString& text, const QList<int>& items) {
    m.cicles.Rotacions(ModulTorns)->AfegirRotacioText(id, text, items);
}

std::unique_ptr<Model> generar(int agents) {
    auto m = std::make_unique<Model>();
    m->agents = agents;
    m->cicles.Posar(ModulTorns, std::make_unique<TLlistaRotacions>(torns.get(), nullptr, nullptr, ModulTorns));
    m->assig = std::make_unique<TQuaAssig>(ModulTorns, &m->calendaris, &m->cicles, nullptr, nullptr);
    std::mt19937 g(12345);
    auto n = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    // 40 cycles of 7 to 28 days over the six ordinary shifts and two sharing ones.
    for (int r = 1; r <= 40; ++r) {
        QStringList dies;
        for (int d = n(7, 28); d > 0; --d) dies << (n(1, 10) <= 3 ? QStringLiteral("L") : QString::number(n(0, 3)));
        afegirRotacio(*m, r, dies.join('.'), {300 + n(1, 6), 300 + n(1, 6), 300 + n(1, 6), 306 + n(1, 2)});
    }
    // One-day rotations of each shift.
    for (int t = 1; t <= 8; ++t) afegirRotacio(*m, 100 + t, QStringLiteral("0"), {300 + t});
    for (int c = 1; c <= 4; ++c) {
        TOpcionsCalendari o;
        o.valors = {QStringLiteral("INI=01/01/2026"), QStringLiteral("FIN=31/12/2026"),
                    QStringLiteral("SET=%1").arg(QStringList{"67", "135", "24", "7"}[c - 1])};
        TCalendari cal(&m->calendaris, nullptr, &o, nullptr);
        cal.CalId = c;
        m->calendaris.Afegir(cal);
    }
    const int any = dia(2026, 1, 1);
    int id = 1;
    auto nova = [&](int agent, int rotacio, int inici, int fi, int pri) {
        auto a = std::make_unique<TCicleAssig>(nullptr, &m->calendaris, ModulTorns, &m->cicles, nullptr);
        a->AgeCicId = id++;
        a->objectiu = agent;
        a->rotacio = rotacio;
        a->inici = inici;
        a->fi = fi;
        a->AgeCicPri = pri;
        a->desplacament = n(-10, 10);
        a->reg = TRegistreReg();
        a->reg->RegMod = 46000 + n(0, 1000) / 86400.0;
        ++m->assignacions;
        return m->assig->Afegir(std::move(a));
    };
    for (int agent = 1; agent <= agents; ++agent) {
        nova(agent, n(1, 40), any - n(0, 400), FiObert, n(0, 1));
        for (int k = 0; k < 4; ++k) {
            const int ini = any + n(0, 330);
            nova(agent, n(1, 40), ini, ini + n(30, 90), n(2, 5))->ambBuits = n(0, 1);
        }
        for (int k = 0; k < 2; ++k) {
            TCicleAssig* a = nova(agent, n(1, 40), 0, 0, n(2, 6));
            a->perCalendari = true;
            a->calendari = n(1, 4);
        }
        for (int k = 0; k < 2; ++k) {
            const int ini = any + n(0, 300);
            nova(agent, 107 + k, ini, ini + n(5, 40), 7)->acumula = true;
        }
        // Cell edits: one day each, above what covers them.
        for (int k = 0; k < 141; ++k) {
            const int d = any + n(0, 364);
            nova(agent, 100 + n(1, 8), d, d, 8);
        }
    }
    return m;
}

std::map<int, std::unique_ptr<Model>> models;

Model* model(int agents) {
    auto& m = models[agents];
    if (!m) m = generar(agents);
    return m.get();
}

// Every agent over the range once per iteration; items = agent-days.
void resoldre(benchmark::State& state, bool referencia) {
    Model* m = model(int(state.range(0)));
    const int dies = int(state.range(1));
    const int agents = referencia ? std::min(m->agents, int(state.range(2))) : m->agents;
    const int f = dia(2026, 1, 1), l = f + dies - 1;
    qint64 ocupats = 0;
    for (auto _ : state)
        for (int a = 1; a <= agents; ++a) {
            const TDiesTorns r = referencia ? m->assig->TornsDiesReferencia(a, 0, f, l) : m->assig->TornsDies(a, 0, f, l);
            for (const QList<int>& d : r) ocupats += !d.isEmpty();
            benchmark::DoNotOptimize(r.data());
        }
    state.SetItemsProcessed(state.iterations() * qint64(agents) * dies);
    if (referencia) {
        // The same agents both ways, timed here: how many times faster the day-by-day path is.
        auto temps = [&](bool peces) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int a = 1; a <= agents; ++a)
                benchmark::DoNotOptimize(peces ? m->assig->TornsDiesReferencia(a, 0, f, l) : m->assig->TornsDies(a, 0, f, l));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        state.counters["ratio"] = temps(true) / temps(false);
    }
    state.counters["agents"] = agents;
    state.counters["assignments"] = double(m->assignacions);
    state.counters["days_with_items"] = double(ocupats) / double(state.iterations());
}

void BM_TornsAgentDies(benchmark::State& state) { resoldre(state, false); }
void BM_TornsAgentDiesPeces(benchmark::State& state) { resoldre(state, true); }

// N multiples, one agent target each; about 1 in 100 repeats another.
std::unique_ptr<TLisQuaAssig> multiples(TCiclesModuls* cicles, TLlistaCalendaris* calendaris, int nombre) {
    auto llista = std::make_unique<TLisQuaAssig>(calendaris, cicles, nullptr, nullptr, false);
    std::mt19937 g(7);
    for (int i = 0; i < nombre; ++i) {
        auto m = llista->NouBuit(ModulTorns);
        const int base = (g() % 100 == 0 && i > 0) ? int(g() % unsigned(i)) : i;
        m->AgeCicId = i + 1;
        m->rotacio = 1 + base % 40;
        m->inici = 46000 + base % 365;
        m->fi = m->inici + 30;
        m->AgeCicDfx = 1;
        m->AgeCicPri = base % 5;
        m->agents = {1 + base % 10000};
        m->desplacamentsAgents = {{QString::number(base % 7), 0}};
        m->reg = TRegistreReg();
        m->reg->RegMod = 46000 + (i % 1000) / 86400.0;
        llista->AfegirMultiple(std::move(m));
    }
    return llista;
}

void BM_Duplicats(benchmark::State& state) {
    Model* m = model(2000);
    auto llista = multiples(&m->cicles, &m->calendaris, int(state.range(0)));
    qsizetype trobats = 0;
    for (auto _ : state) trobats = llista->Duplicats().size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["duplicates"] = double(trobats);
}

void BM_Desmuntar(benchmark::State& state) {
    Model* m = model(2000);
    for (auto _ : state) {
        state.PauseTiming();
        auto llista = multiples(&m->cicles, &m->calendaris, int(state.range(0)));
        llista->RecarregarMultiple(0);
        state.ResumeTiming();
        llista.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    if (!prepararTorns(carpeta.path())) {
        std::fprintf(stderr, "cannot prepare the shift list\n");
        return 1;
    }
    const int mes = 31, any = 365;
    auto registrar = [](const char* nom, void (*f)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(nom, f)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    for (int agents : {2000, 10000})
        for (int dies : {mes, any}) {
            registrar("TornsAgentDies", BM_TornsAgentDies)->Args({agents, dies, 0})->MinTime(1.0);
            // The pieces are far slower: a sample of agents gives their rate.
            registrar("TornsAgentDiesPeces", BM_TornsAgentDiesPeces)->Args({agents, dies, 200})->Iterations(1);
        }
    registrar("DuplicatsArrencada", BM_Duplicats)->Arg(100000)->Arg(1000000)->Iterations(3);
    registrar("DesmuntarModel", BM_Desmuntar)->Arg(100000)->Arg(1000000)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    models.clear();
    torns.reset();
    calendarisTorns.reset();
    servei.reset();
    connexio.reset();
    return 0;
}
