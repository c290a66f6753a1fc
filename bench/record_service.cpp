// Creating whole records with links through the record service: records per
// second on SQLite, and on MariaDB when the MORV_TEST_MYSQL_* variables name
// a server. Each record is one transaction (master row, detail row, two
// links), as the program writes them.
#include "common/ConnexioBD.h"
#include "data/DetReg.h"
#include "tests/data/EsquemaRegistres.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Measures how fast the record service creates complete records, with the same fixed number of
// records on each database so that the tables grow alike. The main function prepares a SQLite base
// in a temporary folder and, if a server is configured, a MariaDB base under a random name, and
// registers one case for each. The cases reach their base through the global owners, which must be
// filled before the run starts. Afterwards the bases are released before the server database is
// dropped and the folder disappears.
constexpr int nombreRegistres = 10000;

// The order of the fields matters: the service is destroyed first, then the metadata it was given,
// and the connection last.
struct Base {
    std::unique_ptr<TConnexioBD> connexio;
    esquemareg::Metadades meta;
    std::unique_ptr<TDetReg> servei;
};

std::unique_ptr<Base> sqlite, mariadb;

// Connection errors arrive through the list, so it has to be checked before the connection is
// used. The schema must exist before the metadata is loaded from it, and the service needs that
// metadata. Any failure gives null, which the case later reports as "no database".
std::unique_ptr<Base> preparar(int tipus, const QStringList& parametres) {
    auto b = std::make_unique<Base>();
    TLlistaErrors errors;
    b->connexio = std::make_unique<TConnexioBD>(tipus, &parametres, &errors);
    if (!errors.isEmpty()) return nullptr;
    const QString error = esquemareg::crear(b->connexio->bd());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    if (!b->meta.carregar(*b->connexio)) return nullptr;
    b->servei = std::make_unique<TDetReg>(1, b->connexio.get(), b->meta.objectes());
    return b;
}

void crearRegistres(benchmark::State& state, Base* b) {
    if (!b) {
        state.SkipWithError("no database");
        return;
    }
    // The counter gives each record its own name and spreads the links over fifty records on each
    // side: n = 73 gives "Calendari 73" with links to 123 and 223, and n = 100 starts again at 100
    // and 200.
    int n = 0, fallats = 0;
    for (auto _ : state) {
        QStringList valors{QStringLiteral("RegNom=Calendari %1").arg(n), QStringLiteral("CalNom=Calendari %1").arg(n),
                           QStringLiteral("CalSet=12345"), QStringLiteral("CalId=0")};
        const TLlistaVincles vincles{{QStringLiteral("D3057=%1").arg(100 + n % 50), {QStringLiteral("XnoOrd=1")}},
                                     {QStringLiteral("I3058=%1").arg(200 + n % 50), {}}};
        if (b->servei->CrearRegistreComplet(3034, valors, &vincles) <= 0) ++fallats;
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    // A single failure marks the whole run as an error, since its rate would count records that
    // were not created.
    if (fallats) state.SkipWithError("some records were not created");
}

void BM_CrearRegistresSqlite(benchmark::State& state) { crearRegistres(state, sqlite.get()); }
void BM_CrearRegistresMariaDb(benchmark::State& state) { crearRegistres(state, mariadb.get()); }

QString env(const char* nom) { return qEnvironmentVariable(nom); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder is deleted when main returns, so the SQLite base inside it has to be closed
    // earlier.
    QTemporaryDir carpeta;
    sqlite = preparar(BD_SQLITE, {QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta.path()});
    // The count is fixed so that the library does not choose another one for each database. Real
    // time is used because waiting for the disk or the server does not show in processor time.
    benchmark::RegisterBenchmark("CrearRegistres/SQLite", BM_CrearRegistresSqlite)
        ->Iterations(nombreRegistres)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    // A fresh MariaDB database, dropped at the end.
    QString base;
    const QString conn = QStringLiteral("bench_admin");
    if (!env("MORV_TEST_MYSQL_HOST").isEmpty()) {
        // Sixteen hexadecimal digits of a random identifier keep runs on the same server apart.
        // The name also serves as a flag: while it is not empty, there is a database to drop at
        // the end.
        base = QStringLiteral("morv_b_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // This handle lives only inside the block; a handle still alive at the end would keep the
        // connection in use when it is removed.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conn);
        admin.setHostName(env("MORV_TEST_MYSQL_HOST"));
        admin.setPort(env("MORV_TEST_MYSQL_PORT").toInt());
        admin.setUserName(env("MORV_TEST_MYSQL_USER"));
        admin.setPassword(env("MORV_TEST_MYSQL_PASSWORD"));
        if (admin.open() && QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE `%1`").arg(base))) {
            // If this preparation fails the name is kept, so the database just created is still
            // dropped.
            mariadb = preparar(BD_MYSQL, {QStringLiteral("BASE=") + base,
                                          QStringLiteral("CODI=") + env("MORV_TEST_MYSQL_USER"),
                                          QStringLiteral("CLAU=") + env("MORV_TEST_MYSQL_PASSWORD"),
                                          QStringLiteral("SERV=") + env("MORV_TEST_MYSQL_HOST"),
                                          QStringLiteral("PORT=") + env("MORV_TEST_MYSQL_PORT")});
            benchmark::RegisterBenchmark("CrearRegistres/MariaDB", BM_CrearRegistresMariaDb)
                ->Iterations(nombreRegistres)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        } else {
            std::fprintf(stderr, "MariaDB: cannot create the benchmark database\n");
            // Nothing was created, so the final drop must not run.
            base.clear();
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Both bases close their connections here, before the database and the folder they use are
    // removed.
    sqlite.reset();
    mariadb.reset();
    // The query and its handle are temporaries that end with this statement, which leaves the
    // connection free to be removed on the next line. Without a configured server that removal
    // finds no such name and does nothing.
    if (!base.isEmpty()) QSqlQuery(QSqlDatabase::database(conn)).exec(QStringLiteral("DROP DATABASE `%1`").arg(base));
    QSqlDatabase::removeDatabase(conn);
    return 0;
}
