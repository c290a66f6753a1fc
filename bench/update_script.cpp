// Applying an update script of many INSERT lines: the update tool started as
// an installer starts it (process start, reading, typing the values against
// the catalogue, optimistic batches of lines under one savepoint inside the
// phase's transaction, the run log and the result file), next to the
// database's own command-line client running the same rows as plain SQL in
// one transaction, each timed as a whole process. SQLite always; MariaDB
// (native driver and ODBC) when the test server's MORV_TEST_MYSQL_* variables
// are set. A run counts only when the table holds the rows it should (with
// one bad line in every thousand: all but those). Prints the ratios of the
// tool's time to the client's beside their goals.
#include "common/ConnexioBD.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// Rows in table lit after a run, or -1 when they cannot be counted.
qint64 FilesLit(const QString& driver, const std::function<void(QSqlDatabase&)>& configurar) {
    const QString nom = QStringLiteral("bench_comptar");
    qint64 files = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nom);
        configurar(db);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM lit")) && q.next()) files = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return files;
}

// A program over the input on its standard input (may be empty), timed from
// its start to its end; seconds, or negative when it did not end with the
// expected exit code.
double ExecutarProces(const QString& programa, const QStringList& arguments, const QProcessEnvironment& env,
                      const QByteArray& entrada, int codiEsperat) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer rellotge;
    rellotge.start();
    p.start(programa, arguments);
    double segons = -1;
    if (p.waitForStarted()) {
        if (!entrada.isEmpty()) p.write(entrada);
        p.closeWriteChannel();
        if (p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == codiEsperat)
            segons = double(rellotge.nsecsElapsed()) / 1e9;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return segons;
}

// The script written into the folder; its path.
QString EscriureScript(const QString& carpeta, const QByteArray& script) {
    const QString cami = carpeta + QStringLiteral("/script.nuc");
    QFile f(cami);
    if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size()) return QString();
    return cami;
}

// The tool as an installer starts it, process start included: 0 when every
// line applied, 1 when the bad lines failed (and only they: the other rows
// are there).
double ExecutarOmbrelix(const QStringList& opcions, const QString& carpeta, const QByteArray& script,
                        bool dolentes, const QString& clau, const std::function<qint64()>& files) {
    const QString cami = EscriureScript(carpeta, script);
    if (cami.isEmpty()) return -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment, never the command line.
    if (!clau.isEmpty()) env.insert(QStringLiteral("OMBRELIX_PASSWORD"), clau);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QStringList arguments = opcions;
    arguments << QStringLiteral("-f") + cami << QStringLiteral("-l") + carpeta + QStringLiteral("/log");
    const double segons = ExecutarProces(QStringLiteral(MORV_OMBRELIX), arguments, env, {}, dolentes ? 1 : 0);
    const qint64 esperades = dolentes ? kLinies - kLinies / 1000 : kLinies;
    return segons >= 0 && files() == esperades ? segons : -1;
}

double ExecutarClient(const QString& programa, const QStringList& arguments, const QByteArray& sql,
                      const QString& clau = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!clau.isEmpty()) env.insert(QStringLiteral("MYSQL_PWD"), clau);
    return ExecutarProces(programa, arguments, env, sql, 0);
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
        const QString fitxer = carpeta.path() + QStringLiteral("/bench.db3");
        const double segons = ExecutarOmbrelix(
            {QStringLiteral("-tL"), QStringLiteral("-d") + carpeta.path(), QStringLiteral("-bbench.db3")},
            carpeta.path(), script, dolentes, QString(), [&] {
                return FilesLit(QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(fitxer); });
            });
        Registrar(state, dolentes ? "sqlite_bad" : "sqlite", segons);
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
        QTemporaryDir carpeta;
        const QStringList opcions = {QStringLiteral("-t") + (tipus == BD_MYSQL_ODBC ? u'M' : u'Z'),
                                     QStringLiteral("-b") + base.nom(), QStringLiteral("-u") + s.user,
                                     QStringLiteral("-h") + s.host, QStringLiteral("-r") + QString::number(s.port)};
        const std::string clau = std::string(tipus == BD_MYSQL_ODBC ? "odbc" : "mariadb") + (dolentes ? "_bad" : "");
        const double segons =
            base.ok() ? ExecutarOmbrelix(opcions, carpeta.path(), script, dolentes, s.password,
                                         [&] {
                                             return FilesLit(QStringLiteral("QMYSQL"), [&](QSqlDatabase& db) {
                                                 db.setHostName(s.host);
                                                 db.setPort(s.port);
                                                 db.setUserName(s.user);
                                                 db.setPassword(s.password);
                                                 db.setDatabaseName(base.nom());
                                             });
                                         })
                      : -1;
        Registrar(state, clau, segons);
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
        const double segons =
            base.ok() ? ExecutarClient(QStringLiteral("mariadb"),
                                       {QStringLiteral("--no-defaults"), QStringLiteral("-h") + s.host,
                                        QStringLiteral("-P") + QString::number(s.port), QStringLiteral("-u") + s.user,
                                        base.nom()},
                                       sql, s.password)
                      : -1;
        Registrar(state, "mariadb_client", segons);
    }
    Comptadors(state);
}

constexpr int kRuns = 5;
BENCHMARK(BM_Sqlite3Client)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_OmbrelixSqlite)
    ->ArgName("bad_per_1000")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK(BM_MariaDbClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_OmbrelixMariaDb)
    ->ArgNames({"kind", "bad_per_1000"})
    ->Args({BD_MYSQL, 0})
    ->Args({BD_MYSQL, 1})
    ->Args({BD_MYSQL_ODBC, 0})
    ->Args({BD_MYSQL_ODBC, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);

// The ratio of two benchmarks' mean times beside its goal, and the ratio of
// their fastest runs (less touched by a busy machine).
void Ratio(const char* titol, const std::string& eina, const std::string& client, double objectiu) {
    const auto& t = Temps();
    const auto a = t.find(eina), b = t.find(client);
    if (a == t.end() || b == t.end() || a->second.empty() || b->second.empty()) {
        std::printf("%-48s   n/a\n", titol);
        return;
    }
    auto mitjana = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    auto minim = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double r = mitjana(a->second) / mitjana(b->second);
    std::printf("%-48s %5.2f  goal %4.1f  %-6s (fastest runs %5.2f; %.2f s against %.2f s)\n", titol, r, objectiu,
                r <= objectiu ? "met" : "missed", minim(a->second) / minim(b->second), mitjana(a->second),
                mitjana(b->second));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nombrelix process time / client process time, mean of %d runs (%d INSERT lines):\n", kRuns,
                kLinies);
    Ratio("SQLite vs sqlite3", "sqlite", "sqlite3", 1.5);
    Ratio("SQLite, 1 bad line in 1000, vs sqlite3", "sqlite_bad", "sqlite3", 2.0);
    Ratio("MariaDB native vs mariadb", "mariadb", "mariadb_client", 1.2);
    Ratio("MariaDB native, 1 bad line in 1000, vs mariadb", "mariadb_bad", "mariadb_client", 2.0);
    Ratio("MariaDB ODBC vs mariadb", "odbc", "mariadb_client", 1.2);
    Ratio("MariaDB ODBC, 1 bad line in 1000, vs mariadb", "odbc_bad", "mariadb_client", 2.0);
    return 0;
}
