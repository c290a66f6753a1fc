// The roster XML exchange: import of a file of 2,000 agents with 20
// assignments each (42,000 records) into the shipped database (SQLite and
// MariaDB), cold and warm, with the peak resident size beside the file's;
// the export of the model it gives, and the export of 10,000 agents. Each
// runs once, in a fresh database and a fresh process.
#include "roster/BdQuadrant.h"
#include "roster/QuaExpImp.h"
#include "ProcesPerCas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int Agents = 2000;
constexpr int AssignacionsPerAgent = 20;

// A file of agents, the sample's morning shift (reused) with a rotation of
// its own, and assignments of that rotation, one agent each.
QByteArray Fitxer(const TTorn& mati, int agents, int assignacions) {
    QStringList l{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<quadrant>", "<llista_agents lis_mod=\"3028\">"};
    for (int a = 1; a <= agents; ++a)
        l << QStringLiteral("<agent id=\"%1\" modul=\"3028\"><codi>B%1</codi><ordre>%1</ordre></agent>").arg(a);
    l << "</llista_agents>" << "<llista_assig_quadrant lis_mod=\"3219\">";
    int id = 0;
    for (int a = 1; a <= agents; ++a)
        for (int k = 0; k < assignacions; ++k)
            l << QStringLiteral("<assig_mult_quadrant id=\"%1\" mod=\"3219\"><cicle_id>7</cicle_id><modul>3105</modul>"
                                "<data_ini>%2/01/2027</data_ini><data_fin>%2/01/2027</data_fin><qas_pri>%3</qas_pri>"
                                "<qas_age_lis><qas_age id=\"%4\" mod=\"3028\"/></qas_age_lis></assig_mult_quadrant>")
                     .arg(++id)
                     .arg(k + 1, 2, 10, QLatin1Char('0'))
                     .arg(k)
                     .arg(a);
    l << "</llista_assig_quadrant>"
      << "<llista_cicles lis_mod=\"3224\"><cicle id=\"7\" mod=\"3224\"><nom>Banc</nom><durada>2</durada>"
         "<unitats>15001</unitats><cicle_text>0.L</cicle_text><modul>3105</modul>"
         "<llista_id_torns><torn_id ord=\"0\">9</torn_id></llista_id_torns></cicle></llista_cicles>"
      << QStringLiteral("<llista_torns lis_mod=\"3105\"><torn id=\"9\" modul=\"3105\"><torn_nom>%1</torn_nom>"
                        "<torn_alt>%2</torn_alt><torn_minuts>%3</torn_minuts></torn></llista_torns>")
             .arg(mati.Nom, mati.TorAlt)
             .arg(mati.TorNmi)
      << "</quadrant>";
    return l.join("\r\n").toUtf8();
}

// Peak resident size of the process so far, in MB.
double PicMb() {
    rusage us{};
    getrusage(RUSAGE_SELF, &us);
    return double(us.ru_maxrss) / 1024.0;
}

// One import of the file into a fresh shipped database; the seconds it took
// (negative with the error told).
double Importar(int tipus, benchmark::State& state, int* registres = nullptr) {
    BdQuadrant bd(tipus);
    if (!bd.Obrir()) {
        state.SkipWithError("database");
        return -1;
    }
    const TTorn* mati = bd.grups()->Torns()->TornPerAlt(QStringLiteral("M"), 0);
    QTemporaryDir dir;
    const QString cami = dir.filePath(QStringLiteral("quadrant.xml"));
    {
        QFile f(cami);
        if (!f.open(QIODevice::WriteOnly) || f.write(Fitxer(*mati, Agents, AssignacionsPerAgent)) < 0) {
            state.SkipWithError("file");
            return -1;
        }
        state.counters["file_MB"] = double(f.size()) / (1024.0 * 1024.0);
    }
    QElapsedTimer rellotge;
    rellotge.start();
    TQuaExpImp importador(bd.grups(), bd.marc.taulaMeta.get(), DataHoraLocal());
    if (!importador.ImportarFitxer(cami)) {
        state.SkipWithError(importador.Error().toStdString().c_str());
        return -1;
    }
    const double segons = rellotge.nsecsElapsed() / 1e9;
    const auto& c = importador.Comptes();
    if (registres) *registres = c.agents + c.assignacions + c.rotacions + c.torns;
    return segons;
}

// 42,000 records (2,000 agents and 40,000 assignments, one rotation) read
// from a file; "cold" is the first import of a fresh process, "warm" one
// after an import in the same process. Goal: under 5 s.
void ImportXml(benchmark::State& state) {
    const int tipus = int(state.range(0));
    const bool calent = state.range(1) == 1;
    if (tipus == BD_MYSQL && !testdb::MariaDbServer::fromEnvironment()) {
        state.SkipWithError("no MariaDB test server");
        return;
    }
    // Outside the timed loop: an import that warms the process.
    if (calent && Importar(tipus, state) < 0) return;
    int registres = 0;
    double segons = 0;
    for (auto _ : state) {
        segons = Importar(tipus, state, &registres);
        if (segons < 0) return;
    }
    state.counters["imported"] = registres;
    state.counters["import_s"] = segons;
    state.counters["goal_s"] = 5;
    state.counters["records_per_s"] = registres / segons;
    state.counters["peak_RSS_MB"] = PicMb();
}
BENCHMARK(ImportXml)
    ->ArgNames({"db", "warm"})
    ->Args({BD_SQLITE, 0})
    ->Args({BD_SQLITE, 1})
    ->Args({BD_MYSQL, 0})
    ->Args({BD_MYSQL, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The export of the model an import gives.
void ExportarImportat(benchmark::State& state) {
    BdQuadrant bd(BD_SQLITE);
    if (!bd.Obrir()) {
        state.SkipWithError("database");
        return;
    }
    const TTorn* mati = bd.grups()->Torns()->TornPerAlt(QStringLiteral("M"), 0);
    TQuaExpImp importador(bd.grups(), bd.marc.taulaMeta.get(), DataHoraLocal());
    if (!importador.ImportarDades(Fitxer(*mati, Agents, AssignacionsPerAgent))) {
        state.SkipWithError(importador.Error().toStdString().c_str());
        return;
    }
    const auto& c = importador.Comptes();
    const double registres = c.agents + c.assignacions + c.rotacions + c.torns;
    for (auto _ : state) {
        TQuaExpImp exportador(bd.grups(), bd.marc.taulaMeta.get(), DataHoraLocal());
        const auto linies = exportador.Exportar(TQuaExpImp::ExportTot, nullptr, 0, FiObert);
        benchmark::DoNotOptimize(linies);
    }
    state.counters["exported"] = registres;
    state.counters["export_records_per_s"] = benchmark::Counter(registres, benchmark::Counter::kIsRate);
}
BENCHMARK(ExportarImportat)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 agents held in the model, written with the sample roster.
void Exportar10000Agents(benchmark::State& state) {
    BdQuadrant bd(BD_SQLITE);
    if (!bd.Obrir()) {
        state.SkipWithError("database");
        return;
    }
    for (int i = 1; i <= 10000; ++i) {
        auto a = std::make_unique<TAgent>(bd.grups()->Servei());
        a->AgeId = 5000000 + i;
        a->AgeCod = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
        a->AgeOrd = i;
        bd.grups()->Agents()->Afegir(std::move(a));
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        TQuaExpImp exportador(bd.grups(), bd.marc.taulaMeta.get(), DataHoraLocal());
        const auto linies = exportador.Exportar(TQuaExpImp::ExportTot, nullptr, 0, FiObert);
        bytes = xmlquadrant::Codificar(*linies).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(Exportar10000Agents)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Each case in a fresh process: the cold figures are those of a first import.
    if (const auto codi = banc::UnProcesPerCas(argc, argv,
                                               {"ImportXml/db:5/warm:0", "ImportXml/db:5/warm:1", "ImportXml/db:4/warm:0",
                                                "ImportXml/db:4/warm:1", "ExportarImportat", "Exportar10000Agents"}))
        return *codi;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
