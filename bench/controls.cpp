// The control routines on big inputs (offscreen): filling a combo box with
// 10,000 records through its query (SQLite), the type-ahead edit's key over
// 100,000 names, and fitting the columns of a 10,000-row model grid. The
// first fill of each process is reported apart (cold).
#include "common/ConnexioBD.h"
#include "controls/AEdit.h"
#include "controls/AuxGraella.h"
#include "controls/Combos.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/OmplirControls.h"
#include "data/Context.h"
#include "data/MemoriaMetadades.h"
#include "data/RellotgeServidor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int nombreRegistres = 10000;
constexpr int nombreNoms = 100000;
constexpr int modul = 4001;

TContextMarc* context = nullptr;

bool prepararBase(const QString& carpeta) {
    const QStringList parametres = {QStringLiteral("BASE=base.db3"), QStringLiteral("CAMI=") + carpeta};
    context->connexio = std::make_unique<TConnexioBD>(BD_SQLITE, &parametres);
    QSqlDatabase bd = context->connexio->bd();
    QSqlQuery q(bd);
    if (!q.exec("CREATE TABLE reg (RegId INT PRIMARY KEY, RegStr INT, RegEst CHAR(1), RegNom VARCHAR(255))") ||
        !q.exec("CREATE INDEX ix_reg_est ON reg (RegStr, RegEst)"))
        return false;
    bd.transaction();
    QVariantList id, str, est, nom;
    for (int i = 1; i <= nombreRegistres; ++i) {
        id << i;
        str << modul;
        est << QStringLiteral("A");
        nom << QStringLiteral("Registre %1 %2").arg(QRandomGenerator::global()->bounded(100000)).arg(i);
    }
    q.prepare("INSERT INTO reg VALUES (?,?,?,?)");
    q.addBindValue(id);
    q.addBindValue(str);
    q.addBindValue(est);
    q.addBindValue(nom);
    const bool ok = q.execBatch();
    bd.commit();
    return ok;
}

QString nomAleatori(QRandomGenerator& g) {
    static const char* sil[] = {"ga", "ro", "mar", "ti", "pe", "lo", "san", "che", "vi", "dal", "bo", "ne"};
    QString n;
    const int parts = 2 + int(g.bounded(3));
    for (int i = 0; i < parts; ++i) n += QString::fromLatin1(sil[g.bounded(12)]);
    n[0] = n[0].toUpper();
    return n + QLatin1Char(' ') + QString::number(g.bounded(1000));
}

void prepararNoms() {
    context->memoria = std::make_unique<TMemoriaMetadades>();
    QRandomGenerator g(7);
    for (int i = 0; i < nombreNoms; ++i) context->memoria->noms3001.afegir(nomAleatori(g), i + 1);
    context->memoria->noms3001.ordenar();
    context->memoria->refresc3001 = DataHoraActual();  // no refresh during the run
    context->carregat = true;
}

void BM_OmplirCombo10000Fred(benchmark::State& state) {
    for (auto _ : state) {
        TComboBox c;
        OmplirControlLlista(&c, modul, true);
        if (c.count() != nombreRegistres) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_OmplirCombo10000Fred)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OmplirCombo10000(benchmark::State& state) {
    TComboBox c;
    for (auto _ : state) OmplirControlLlista(&c, modul, true);
}
BENCHMARK(BM_OmplirCombo10000)->Unit(benchmark::kMillisecond);

// One key typed while the list is open: the text changes by a letter and the
// list is refilled from the names that begin with it. The argument is the
// length of the text; "entrades" the names listed on average.
void BM_TeclaAEdit100000(benchmark::State& state) {
    QWidget finestra;
    auto* edit = new TAdvEditBtn(&finestra);
    TAEdit a(edit, 3001);
    const QString complet = QStringLiteral("Garotiga");
    const int n = int(state.range(0));
    const QStringList textos = {complet.left(n), complet.left(n + 1)};
    edit->setText(textos[0]);
    a.Filtrar(true);
    int i = 0;
    double entrades = 0;
    for (auto _ : state) {
        edit->setText(textos[++i % 2]);
        entrades += a.llista()->count();
    }
    state.counters["entrades"] = entrades / double(state.iterations());
}
BENCHMARK(BM_TeclaAEdit100000)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_PrefixBinari100000(benchmark::State& state) {
    const TLlistaNoms& l = context->memoria->noms3001;
    for (auto _ : state) benchmark::DoNotOptimize(TAEdit::EntradesAmbPrefix(l, QStringLiteral("GAROTI")));
}
BENCHMARK(BM_PrefixBinari100000)->Unit(benchmark::kMicrosecond);

void BM_AjustarColumnesModel10000(benchmark::State& state) {
    QStandardItemModel m(10000, 8);
    QRandomGenerator g(3);
    for (int f = 0; f < 10000; ++f)
        for (int c = 0; c < 8; ++c) m.setItem(f, c, new QStandardItem(QString(1 + int(g.bounded(30)), QChar('x'))));
    QTableView v;
    v.setModel(&m);
    for (auto _ : state) AjustarAmpladesColumnes(&v, 40, 300, true);
}
BENCHMARK(BM_AjustarColumnesModel10000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    TContextMarc c;
    context = &c;
    TContextMarc* anterior = instalarMarc(&c);
    if (!prepararBase(carpeta.path())) {
        std::fprintf(stderr, "could not build the benchmark database\n");
        return 1;
    }
    prepararNoms();
    {
        // The program has its fonts and styles loaded long before any fill:
        // one combo box measured here keeps that start-up cost out of the
        // cold figure, which is then the first statement and the first fill.
        TComboBox c;
        c.addItem(QStringLiteral("x"));
        c.grab();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instalarMarc(anterior);
    c.connexio.reset();
    return 0;
}
