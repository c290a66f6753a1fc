// Applying an update script of many INSERT lines: the whole run of the
// interpreter (reading, typing the values against the catalogue, optimistic
// batches of lines under one savepoint inside the phase's transaction), next
// to the database's own command-line client running the same rows as plain
// SQL in one transaction. SQLite always; MariaDB (native driver and ODBC)
// when the test server's MORV_TEST_MYSQL_* variables are set. Prints the
// ratios of the tool's time to the client's at the end: the first run of each
// (cold, in this fresh process) and the mean of the runs.
#include "common/ConnexioBD.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/ImpExp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kLinies = 30000;

// Seconds of each run, by benchmark name.
std::map<std::string, std::vector<double>>& Temps() {
    static std::map<std::string, std::vector<double>> t;
    return t;
}

// Row i (from 0): an integer key, a language, a text with a quote and
// accents, a code, a date and a small number. With one bad line in every
// thousand, that line repeats the key of the line before it.
struct Fila {
    int num, opc;
    QString mis, alt;
};
Fila FilaN(int i, bool dolentes) {
    const int num = (dolentes && i % 1000 == 999) ? i : i + 1;
    return {num, i % 7, QStringLiteral("Texto n'%1 de la lista, con acentos: àéí").arg(i + 1),
            QStringLiteral("A%1").arg(i + 1)};
}

QByteArray ScriptOmbrelix(bool dolentes) {
    QByteArray text =
        "CREAR TAULA lit CAMPS (Num,INT,11,,,0,) (Idi,INT,11,,,0,) (Mis,VARCHAR,1000,,,,) (Alt,VARCHAR,20,YES,,,) "
        "(Dat,DATETIME,,YES,,,) (Opc,INT,11,,,0,) INDEXOS (S,PRIMARY,Num;Idi)\n"
        "COLSTAU lit (Num,Idi,Mis,Alt,Dat,Opc)\n";
    for (int i = 0; i < kLinies; ++i) {
        const Fila f = FilaN(i, dolentes);
        QString mis = f.mis;
        mis.replace(QLatin1String("'"), QLatin1String("\\'"));
        text += QStringLiteral("INSERT INTO lit VALUES (%1, 2, '%2', '%3', '20240131103015', %4);\n")
                    .arg(f.num)
                    .arg(mis, f.alt)
                    .arg(f.opc)
                    .toUtf8();
    }
    return text;
}

// The same table and rows as plain SQL in one transaction, for the client.
QByteArray ScriptClient(bool mysql) {
    QByteArray text = mysql ? "SET NAMES utf8mb4;\n" : "";
    text += "CREATE TABLE lit (Num INT NOT NULL DEFAULT 0, Idi INT NOT NULL DEFAULT 0, Mis VARCHAR(1000) NOT NULL "
            "DEFAULT '', Alt VARCHAR(20), Dat DATETIME, Opc INT NOT NULL DEFAULT 0, PRIMARY KEY (Num, Idi));\n";
    text += mysql ? "START TRANSACTION;\n" : "BEGIN;\n";
    for (int i = 0; i < kLinies; ++i) {
        const Fila f = FilaN(i, false);
        QString mis = f.mis;
        mis.replace(QLatin1String("'"), QLatin1String("''"));
        text += QStringLiteral("INSERT INTO lit VALUES (%1, 2, '%2', '%3', '2024-01-31 10:30:15', %4);\n")
                    .arg(f.num)
                    .arg(mis, f.alt)
                    .arg(f.opc)
                    .toUtf8();
    }
    text += "COMMIT;\n";
    return text;
}

// ---- MariaDB test server ----------------------------------------------------

struct Servidor {
    QString host, user, password;
    int port = 0;
};
bool ServidorMariaDb(Servidor& s) {
    s.host = qEnvironmentVariable("MORV_TEST_MYSQL_HOST");
    s.port = qEnvironmentVariableIntValue("MORV_TEST_MYSQL_PORT");
    s.user = qEnvironmentVariable("MORV_TEST_MYSQL_USER");
    s.password = qEnvironmentVariable("MORV_TEST_MYSQL_PASSWORD");
    return !s.host.isEmpty() && s.port > 0 && !s.user.isEmpty();
}

// Runs one administrative statement on the server (no database selected).
bool Administrar(const Servidor& s, const QString& sql) {
    const QString nom = QStringLiteral("bench_admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        if (db.open()) ok = QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return ok;
}

// A fresh database for one run; dropped when destroyed.
class BaseNova {
public:
    explicit BaseNova(const Servidor& s) : s_(s) {
        static int comptador = 0;
        nom_ = QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++comptador);
        ok_ = Administrar(s_, QStringLiteral("CREATE DATABASE ") + nom_ + QStringLiteral(" CHARACTER SET utf8mb4"));
    }
    ~BaseNova() { Administrar(s_, QStringLiteral("DROP DATABASE IF EXISTS ") + nom_); }
    bool ok() const { return ok_; }
    const QString& nom() const { return nom_; }

private:
    Servidor s_;
    QString nom_;
    bool ok_ = false;
};

// ---- runs ---------------------------------------------------------------------

// The interpreter on a new connection of the kind, over the script's bytes;
// the seconds it took, or a negative value when it did not apply as expected.
double ExecutarOmbrelix(int tipus, const QStringList& parametres, const QByteArray& script, bool dolentes) {
    QTemporaryDir carpeta;
    const QString cami = carpeta.path() + QStringLiteral("/script.nuc");
    QFile f(cami);
    f.open(QIODevice::WriteOnly);
    f.write(script);
    f.close();
    TConnexioBD connexio(tipus, &parametres);
    if (!connexio.connectada()) return -1;
    ombrelix::TConsultesOmbrelix consultes;
    ombrelix::TEntorn entorn;
    entorn.connexio = &connexio;
    entorn.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
    entorn.carpetaLog = carpeta.path() + QLatin1Char('/');
    entorn.carpetaNuc = carpeta.path() + QLatin1Char('/');
    ombrelix::TEntornActiu actiu(entorn);
    QElapsedTimer rellotge;
    rellotge.start();
    bool ok = false;
    {
        ombrelix::TImpExp ie;
        ok = ie.Executar(cami);
    }
    const double segons = double(rellotge.nsecsElapsed()) / 1e9;
    if (tipus == BD_MYSQL_ODBC) connexio.EsborrarODBC();
    return ok != dolentes ? segons : -1;
}

// The client program over the SQL on its standard input; seconds, or negative.
double ExecutarClient(const QString& programa, const QStringList& arguments, const QByteArray& sql) {
    QProcess p;
    QElapsedTimer rellotge;
    rellotge.start();
    p.start(programa, arguments);
    if (!p.waitForStarted()) return -1;
    p.write(sql);
    p.closeWriteChannel();
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double segons = double(rellotge.nsecsElapsed()) / 1e9;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? segons : -1;
}

// Records one run's time under the key the ratios read.
void Registrar(benchmark::State& state, const std::string& clau, double segons) {
    if (segons < 0) {
        state.SkipWithError("the run did not apply as expected");
        return;
    }
    state.SetIterationTime(segons);
    Temps()[clau].push_back(segons);
}

void Comptadors(benchmark::State& state) {
    state.counters["lines_per_second"] =
        benchmark::Counter(double(kLinies) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- SQLite -------------------------------------------------------------------------

void BM_OmbrelixSqlite(benchmark::State& state) {
    const bool dolentes = state.range(0) != 0;
    const QByteArray script = ScriptOmbrelix(dolentes);
    for (auto _ : state) {
        QTemporaryDir carpeta;
        const QStringList parametres = {QStringLiteral("BASE=bench.db3"), QStringLiteral("CAMI=") + carpeta.path()};
        Registrar(state, dolentes ? "sqlite_bad" : "sqlite", ExecutarOmbrelix(BD_SQLITE, parametres, script, dolentes));
    }
    Comptadors(state);
}

void BM_Sqlite3Client(benchmark::State& state) {
    const QByteArray sql = ScriptClient(false);
    for (auto _ : state) {
        QTemporaryDir carpeta;
        Registrar(state, "sqlite3",
                  ExecutarClient(QStringLiteral("sqlite3"), {carpeta.path() + QStringLiteral("/bench.db3")}, sql));
    }
    Comptadors(state);
}

// ---- MariaDB ------------------------------------------------------------------------

void BM_OmbrelixMariaDb(benchmark::State& state) {
    Servidor s;
    if (!ServidorMariaDb(s)) {
        state.SkipWithError("no MariaDB test server");
        return;
    }
    const int tipus = int(state.range(0));
    const bool dolentes = state.range(1) != 0;
    const QByteArray script = ScriptOmbrelix(dolentes);
    for (auto _ : state) {
        BaseNova base(s);
        const QStringList parametres = {QStringLiteral("BASE=") + base.nom(), QStringLiteral("CODI=") + s.user,
                                        QStringLiteral("CLAU=") + s.password, QStringLiteral("SERV=") + s.host,
                                        QStringLiteral("PORT=") + QString::number(s.port)};
        const std::string clau = std::string(tipus == BD_MYSQL_ODBC ? "odbc" : "mariadb") + (dolentes ? "_bad" : "");
        Registrar(state, clau, base.ok() ? ExecutarOmbrelix(tipus, parametres, script, dolentes) : -1);
    }
    Comptadors(state);
}

void BM_MariaDbClient(benchmark::State& state) {
    Servidor s;
    if (!ServidorMariaDb(s)) {
        state.SkipWithError("no MariaDB test server");
        return;
    }
    const QByteArray sql = ScriptClient(true);
    for (auto _ : state) {
        BaseNova base(s);
        // The password goes through the environment, never the command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), s.password);
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer rellotge;
        rellotge.start();
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + s.host,
                                            QStringLiteral("-P") + QString::number(s.port),
                                            QStringLiteral("-u") + s.user, base.nom()});
        double segons = -1;
        if (base.ok() && p.waitForStarted()) {
            p.write(sql);
            p.closeWriteChannel();
            if (p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                segons = double(rellotge.nsecsElapsed()) / 1e9;
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        Registrar(state, "mariadb_client", segons);
    }
    Comptadors(state);
}

BENCHMARK(BM_OmbrelixSqlite)->ArgName("bad_per_1000")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3Client)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OmbrelixMariaDb)
    ->ArgNames({"kind", "bad_per_1000"})
    ->Args({BD_MYSQL, 0})
    ->Args({BD_MYSQL, 1})
    ->Args({BD_MYSQL_ODBC, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_MariaDbClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The ratio of two benchmarks' times: first runs and means.
void Ratio(const char* titol, const std::string& eina, const std::string& client) {
    const auto& t = Temps();
    const auto a = t.find(eina), b = t.find(client);
    if (a == t.end() || b == t.end() || a->second.empty() || b->second.empty()) {
        std::printf("%-52s n/a\n", titol);
        return;
    }
    auto mitjana = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    std::printf("%-52s %5.2f (first run %5.2f)\n", titol, mitjana(a->second) / mitjana(b->second),
                a->second.front() / b->second.front());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nombrelix time / client time (%d INSERT lines):\n", kLinies);
    Ratio("SQLite vs sqlite3", "sqlite", "sqlite3");
    Ratio("SQLite, 1 bad line in 1000, vs sqlite3", "sqlite_bad", "sqlite3");
    Ratio("MariaDB native vs mariadb", "mariadb", "mariadb_client");
    Ratio("MariaDB native, 1 bad line in 1000, vs mariadb", "mariadb_bad", "mariadb_client");
    Ratio("MariaDB ODBC vs mariadb", "odbc", "mariadb_client");
    return 0;
}
