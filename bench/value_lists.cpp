// Value lists: importing a file of 999 elements into an empty list (one
// change, ids from the list's numbering), on SQLite and, when the
// MORV_TEST_MYSQL_* variables name a server, on MariaDB; and nesting and
// ordering 10,000 records into a record tree. The first run of each in this
// process is measured apart (cold).
#include "common/ConnexioBD.h"
#include "controls/ArbreModul.h"
#include "data/Context.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaTaules.h"
#include "records/OperacionsLlista.h"
#include "support/BaseProva.h"
#include "DuesBases.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Members are destroyed in reverse order, so the context, which holds the connection, goes before
// the database it is connected to. Keep marc after base.
struct Base {
    std::unique_ptr<testdb::BaseProva> base;
    TContextMarc marc;
};

// Gives back null as soon as a step fails; importar takes a null Base and reports it as a
// benchmark error.
std::unique_ptr<Base> preparar(int tipus) {
    auto b = std::make_unique<Base>();
    b->base = std::make_unique<testdb::BaseProva>(tipus);
    if (!b->base->ok()) return nullptr;
    b->marc.connexio = b->base->connect();
    {
        QSqlQuery q(b->marc.connexio->bd());
        // 906000, written in the detlis row, is the list number that importar fills and empties.
        // The rows go in before the loader below starts, so what it reads from these tables
        // includes them.
        if (!q.exec("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (90600,5,'A','BANC')") ||
            !q.exec("INSERT INTO detlis VALUES (90600,0,0,'F','I','N','',0,906000,'BANC',0)"))
            return nullptr;
    }
    TMemoriaTaules carregador(b->marc);
    carregador.start();
    if (!carregador.Esperar()) return nullptr;
    return b;
}

std::unique_ptr<Base> sqlite, mariadb;

QByteArray fitxer() {
    QByteArray f;
    for (int i = 1; i <= 999; ++i) f += "Element " + QByteArray::number(i) + "\tC" + QByteArray::number(i) + "\r\n";
    return f;
}

void importar(benchmark::State& state, Base* b) {
    if (!b) {
        state.SkipWithError("no database");
        return;
    }
    instalarMarc(&b->marc);
    const QByteArray dades = fitxer();
    // Failures are counted and reported after the loop, so one bad import does not cut the run
    // short.
    int fallats = 0;
    for (auto _ : state) {
        // Emptying the list is untimed. Without it the second import would meet the 999 elements
        // of the first.
        state.PauseTiming();
        QSqlQuery q(b->marc.connexio->bd());
        if (!q.exec("DELETE FROM lid WHERE LidLis=906000")) ++fallats;
        state.ResumeTiming();
        const TResultatImportacio r = ImportarElementsLlista(906000, dades);
        if (r.resultat != TResultatCanvi::Desat || r.inserits != 999) ++fallats;
    }
    state.SetItemsProcessed(state.iterations() * 999);
    if (fallats) state.SkipWithError("some imports failed");
}

QList<TNodeArbre> arbre10000() {
    // 100 roots, each with 99 children, siblings chained in reverse name order.
    QList<TNodeArbre> nodes;
    for (int a = 0; a < 100; ++a) {
        // Ids run without gaps from 1 to 10,000: root 0 is 1 with children 2 to 100, root 1 is
        // 101. The third field links siblings: root 101 names 1, child 2 names 3, and child 100
        // names 0.
        const int arrel = 1 + a * 100;
        nodes.append({arrel, 0, a == 0 ? 0 : arrel - 100, QStringLiteral("R%1").arg(a, 3, 10, QLatin1Char('0'))});
        for (int f = 1; f < 100; ++f)
            nodes.append({arrel + f, arrel, f == 99 ? 0 : arrel + f + 1, QStringLiteral("F%1").arg(f, 3, 10, QLatin1Char('0'))});
    }
    return nodes;
}

void arbre(benchmark::State& state) {
    const QList<TNodeArbre> nodes = arbre10000();
    for (auto _ : state) {
        const TArbreOrdenat r = OrdenarArbre(nodes, true);
        benchmark::DoNotOptimize(r.arrels.data());
        if (r.arrels.size() != 100) state.SkipWithError("wrong tree");
    }
    state.SetItemsProcessed(state.iterations() * nodes.size());
}

void registrar(const char* nom, Base* b) { banc::RegistrarFredICalent<Base>(nom, b, {{"Importar999", importar, 5}}); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Benchmarks run in the order they are registered, so the single cold iteration has to come
    // before the repeated one.
    benchmark::RegisterBenchmark("ArbreRegistres10000/primer", arbre)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ArbreRegistres10000", arbre)->Unit(benchmark::kMillisecond);
    return banc::ExecutarSobreBases(argc, argv, sqlite, mariadb, preparar, registrar);
}
