#pragma once
// The common run of the benchmarks that measure one database of each kind:
// a base prepared on SQLite, and on MariaDB when the MORV_TEST_MYSQL_*
// variables name a server; each base registers its cases, the chosen cases
// run, and the bases go before the program ends.
#include "common/ConnexioBD.h"
#include "data/Context.h"
#include "support/BaseProva.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace banc {

// A case measured on a base: its name, what its runs do, and how many warm
// runs it makes (0: as many as the benchmark library chooses).
template <class Base>
struct Cas {
    const char* nom;
    void (*fer)(benchmark::State&, Base*);
    int iteracions = 0;
};

// Registers each case twice on a base: its first run in this process alone
// ("name/base/primer", cold), then its warm runs ("name/base").
template <class Base>
void RegistrarFredICalent(const char* base, Base* b, std::initializer_list<Cas<Base>> casos) {
    for (const Cas<Base>& c : casos) {
        benchmark::RegisterBenchmark((std::string(c.nom) + "/" + base + "/primer").c_str(),
                                     [c, b](benchmark::State& s) { c.fer(s, b); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        auto* calent = benchmark::RegisterBenchmark((std::string(c.nom) + "/" + base).c_str(),
                                                    [c, b](benchmark::State& s) { c.fer(s, b); })
                           ->UseRealTime()
                           ->Unit(benchmark::kMillisecond);
        if (c.iteracions > 0) calent->Iterations(c.iteracions);
    }
}

template <class Base, class Preparar, class Registrar>
int ExecutarSobreBases(int argc, char** argv, std::unique_ptr<Base>& sqlite, std::unique_ptr<Base>& mariadb,
                       Preparar preparar, Registrar registrar) {
    sqlite = preparar(BD_SQLITE);
    if (!sqlite) std::fprintf(stderr, "SQLite: cannot prepare the benchmark database\n");
    registrar("SQLite", sqlite.get());
    if (testdb::MariaDbServer::fromEnvironment()) {
        mariadb = preparar(BD_MYSQL);
        if (!mariadb) std::fprintf(stderr, "MariaDB: cannot prepare the benchmark database\n");
        registrar("MariaDB", mariadb.get());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instalarMarc(nullptr);
    sqlite.reset();
    mariadb.reset();
    return 0;
}

}  // namespace banc
