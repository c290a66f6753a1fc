// Applying an update script of many INSERT lines to a new SQLite file: the
// whole run of the interpreter (reading, typing the values against the
// catalogue, one savepoint per line inside the phase's transaction).
// Reports lines per second.
#include "common/ConnexioBD.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/ImpExp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The script: one table, its column list and n INSERT lines of an integer,
// two texts (one with escapes), a date and a number.
QByteArray ScriptInserts(int n) {
    QByteArray text =
        "CREAR TAULA lit CAMPS (Num,INT,11,,,0,) (Idi,INT,11,,,0,) (Mis,VARCHAR,1000,,,,) (Alt,VARCHAR,20,YES,,,) "
        "(Dat,DATETIME,,YES,,,) (Opc,INT,11,,,0,) INDEXOS (S,PRIMARY,Num;Idi)\n"
        "COLSTAU lit (Num,Idi,Mis,Alt,Dat,Opc)\n";
    for (int i = 0; i < n; ++i)
        text += QStringLiteral(
                    "INSERT INTO lit VALUES (%1, 2, 'Texto n\\'%1 de la lista, con acentos: àéí', 'A%1', "
                    "'20240131103015', %2);\n")
                    .arg(i + 1)
                    .arg(i % 7)
                    .toUtf8();
    return text;
}

void BM_ScriptInsertsSqlite(benchmark::State& state) {
    const int linies = int(state.range(0));
    const QByteArray script = ScriptInserts(linies);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir carpeta;
        const QString cami = carpeta.path() + QStringLiteral("/script.nuc");
        QFile f(cami);
        f.open(QIODevice::WriteOnly);
        f.write(script);
        f.close();
        const QStringList parametres = {QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta.path()};
        TConnexioBD connexio(BD_SQLITE, &parametres);
        ombrelix::TConsultesOmbrelix consultes;
        ombrelix::TEntorn entorn;
        entorn.connexio = &connexio;
        entorn.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
        entorn.carpetaLog = carpeta.path() + QLatin1Char('/');
        entorn.carpetaNuc = carpeta.path() + QLatin1Char('/');
        ombrelix::TEntornActiu actiu(entorn);
        state.ResumeTiming();

        ombrelix::TImpExp ie;
        if (!ie.Executar(cami)) state.SkipWithError("the script did not apply");
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(linies + 2) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptInsertsSqlite)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
