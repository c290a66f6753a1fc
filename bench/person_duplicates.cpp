// Persons carrying an identity document number among 100,000 persons: the
// number-to-persons index the persons list keeps entry by entry. The first
// look up of a fresh process is measured apart (cold), the others warm; the
// list's filling with its index is printed too. The goal is 1 ms a look up.
#include "data/IndexDocuments.h"
#include "data/MemoriaMetadades.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <chrono>
#include <cstdio>

namespace {

constexpr int Persones = 100000;
constexpr double ObjectiuMs = 1.0;

// Documents as the loader reads them: national numbers with their letter,
// foreigner numbers, some written with dots, one number in every 1,000
// carried by two persons.
TLlistaNoms llistaPersones() {
    TLlistaNoms l;
    l.IndexarNumeros();
    const QString lletres = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    for (int i = 0; i < Persones; ++i) {
        const int n = 10000000 + (i * 7919) % 89999999;
        const QString document = i % 10 == 3 ? QStringLiteral("X%1%2").arg(n % 10000000, 7, 10, QLatin1Char('0')).arg(lletres[n % 23])
                                 : i % 10 == 7 ? QStringLiteral("%1.%2.%3-%4").arg(n / 1000000).arg((n / 1000) % 1000, 3, 10, QLatin1Char('0')).arg(n % 1000, 3, 10, QLatin1Char('0')).arg(lletres[n % 23])
                                               : QStringLiteral("%1%2").arg(n).arg(lletres[n % 23]);
        l.afegir(document, i + 1);
        if (i % 1000 == 0) l.afegir(document, Persones + i + 1);
    }
    l.ordenar();
    return l;
}

// The duplicates of a number, the record itself left out.
int duplicats(const TLlistaNoms& llista, int numero, int propi) {
    int r = 0;
    for (int id : llista.Numeros()->Persones(numero))
        if (id != propi) ++r;
    return r;
}

const TLlistaNoms& llista() {
    static const TLlistaNoms l = llistaPersones();
    return l;
}

void BM_DuplicatsPerNumero(benchmark::State& state) {
    const TLlistaNoms& l = llista();
    int i = 0;
    for (auto _ : state) {
        const int n = 10000000 + (i * 7919) % 89999999;
        benchmark::DoNotOptimize(duplicats(l, n, i + 1));
        i = (i + 104729) % Persones;
    }
    state.counters["objectiu_ms"] = ObjectiuMs;
}
BENCHMARK(BM_DuplicatsPerNumero);

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    const TLlistaNoms& l = llista();
    const auto t1 = std::chrono::steady_clock::now();
    // Cold: the first look up of this process.
    const int d = duplicats(l, 10000000, 0);
    const auto t2 = std::chrono::steady_clock::now();
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("list of %d persons filled and sorted with its index: %.1f ms\n", l.count(), ms(t0, t1));
    std::printf("cold first look up: %.4f ms (%d found); goal %.1f ms a look up\n", ms(t1, t2), d, ObjectiuMs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
