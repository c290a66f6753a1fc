// Start-up from the metadata loader to the staffing cache on the shipped
// SQLite database (built by ombrelix from db/base.nuc): loader thread,
// record service, roster model and staffing cache. The first run of the
// process (cold) is reported apart from the warm repeats.
//
// The same on a copy grown to 10,000 agents, each with its person: it runs
// first, so its figure is the cold start of a fresh process; "loader_ms" is
// the metadata loader, "roster_ms" the roster model with its agent list, and
// "peak_rss_MB" the process's peak resident size.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"

#include "MemoriaPic.h"

#include "InsercioLots.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QStringList parametres, parametresGran;
constexpr int AgentsGran = 10000;

bool construir(const QString& carpeta, const QString& base) {
    QProcess ombrelix;
    ombrelix.start(QStringLiteral(MORV_OMBRELIX),
                   {QStringLiteral("-tL"), QStringLiteral("-d") + carpeta, QStringLiteral("-b") + base,
                    QStringLiteral("-f") + QStringLiteral(MORV_BASE_NUC), QStringLiteral("-l") + carpeta + "/log"});
    if (!ombrelix.waitForFinished(300000) || ombrelix.exitCode() != 0) {
        std::fprintf(stderr, "ombrelix could not build the database\n");
        return false;
    }
    return true;
}

// 10,000 agents (module 3028) with a person each (module 3002), linked as
// agent and person (link type 3029), in one transaction.
bool crearAgents(TConnexioBD& connexio) {
    QSqlDatabase bd = connexio.bd();
    QSqlQuery max(bd);
    if (!max.exec(QStringLiteral("SELECT COALESCE(MAX(RegId),0), (SELECT COALESCE(MAX(XnoId),0) FROM xno) FROM reg")) ||
        !max.next())
        return false;
    const int primerReg = max.value(0).toInt() + 1, primerXno = max.value(1).toInt() + 1;
    QVariantList regId, regStr, regNom, ageId, ageCod, humId, humCog, humNom, xnoId, xnoOri, xnoDst, xfi;
    for (int i = 0; i < AgentsGran; ++i) {
        const int agent = primerReg + 2 * i, persona = agent + 1;
        const QString codi = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
        regId << agent << persona;
        regStr << 3028 << 3002;
        regNom << codi << QStringLiteral("Cognom%1 Segon, Nom%2").arg(i % 977).arg(i % 131);
        ageId << agent;
        ageCod << codi;
        humId << persona;
        humCog << QStringLiteral("Cognom%1 Segon").arg(i % 977);
        humNom << QStringLiteral("Nom%1").arg(i % 131);
        xnoId << primerXno + i;
        xnoOri << agent;
        xnoDst << persona;
        xfi << 3029;
    }
    const QVariantList estat(regId.size(), QStringLiteral("A"));
    const QVariantList zeros(ageId.size(), 0);
    bool ok = bd.transaction() &&
              banc::InserirLot(bd, QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (?,?,?,?)"),
                      {regId, regStr, estat, regNom}) &&
              banc::InserirLot(bd, QStringLiteral("INSERT INTO detage (AgeId,AgeCod,AgeOrd) VALUES (?,?,?)"),
                      {ageId, ageCod, zeros}) &&
              banc::InserirLot(bd, QStringLiteral("INSERT INTO dethum (HumId,HumCog,HumNom) VALUES (?,?,?)"),
                      {humId, humCog, humNom}) &&
              banc::InserirLot(bd,
                      QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (?,?,?,?,?,?)"),
                      {xnoId, xfi, xnoOri, zeros, xnoDst, zeros});
    ok = ok ? bd.commit() : (bd.rollback(), false);
    if (!ok) std::fprintf(stderr, "the agents could not be written\n");
    return ok;
}

bool prepararBase(const QString& carpeta) {
    parametres = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta};
    parametresGran = {QStringLiteral("BASE=gran.db3"), QStringLiteral("CAMI=") + carpeta};
    if (!construir(carpeta, QStringLiteral("base.db3")) || !construir(carpeta, QStringLiteral("gran.db3")))
        return false;
    TConnexioBD connexio(BD_SQLITE, &parametresGran);
    return crearAgents(connexio);
}

// One start-up from the loader to the staffing cache.
bool Arrencar(benchmark::State& state, const QStringList& parametres) {
    TContextMarc context;
    context.connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres);
    context.modulsExclosos = {91, 92, 1, 4, 93, 6};
    TContextMarc* anterior = instalarMarc(&context);
    QElapsedTimer t;
    t.start();
    bool ok = CarregarMetadadesInici(context);
    state.counters["loader_ms"] = t.nsecsElapsed() / 1e6;
    if (ok) {
        TObjectesDetReg objectes{context.taulaMeta.get(), &context.memoria->taules, &context.memoria->taulesModuls,
                                 context.estructModuls.get()};
        context.detReg = std::make_unique<TDetReg>(0, context.connexio.get(), objectes);
        TContextQuadrant quadrant;
        t.restart();
        ok = quadrant.Carregar(context, DataHoraLocal());
        state.counters["roster_ms"] = t.nsecsElapsed() / 1e6;
        if (quadrant.Grups()) state.counters["agents"] = double(quadrant.Grups()->Agents()->count());
        context.llistaReg = std::make_unique<TLlistaReg>(context.connexio.get());
        benchmark::DoNotOptimize(quadrant.Grups());
    } else {
        state.SkipWithError("the loader did not complete");
    }
    instalarMarc(anterior);
    return ok;
}

void BM_Arrencada(benchmark::State& state, const QStringList* p) {
    for (auto _ : state)
        if (!Arrencar(state, *p)) break;
    state.counters["peak_rss_MB"] = banc::PicResidentMB();
}
// First the cold run of the process on 10,000 agents, then the shipped
// database cold and warm.
BENCHMARK_CAPTURE(BM_Arrencada, agents10000_freda, &parametresGran)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, freda, &parametres)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Arrencada, calenta, &parametres)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || !prepararBase(carpeta.path())) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
