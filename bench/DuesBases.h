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
#include <memory>

namespace banc {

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
