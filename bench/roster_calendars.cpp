// Calendar membership and day index, which the per-day computation asks for
// every agent and day: a calendar with included and excluded calendars,
// answered from its bitset; the index of a calendar whose stored start lies
// long before the global range (1990), which must cost the same; and the
// first answer after a change, which rebuilds it.
#include "roster/Calendari.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

struct Calendaris {
    TLlistaCalendaris llista{nullptr, nullptr};
    TCalendari* principal = nullptr;

    Calendaris() {
        for (int id = 1; id <= 5; ++id) {
            TOpcionsCalendari o;
            o.valors = {QStringLiteral("INI=01/01/2015"), QStringLiteral("FIN=31/12/2027"),
                        QStringLiteral("SET=%1").arg(id)};
            TCalendari c(&llista, nullptr, &o, nullptr);
            c.CalId = id;
            if (id == 1) {
                c.AfegirCalendaris({2, 3, 4}, 1);
                c.AfegirCalendaris({5}, -1);
            }
            llista.Afegir(c);
        }
        principal = llista.Calendari(1);
    }
};

void BM_ConteDia(benchmark::State& state) {
    Calendaris c;
    int dia = TCalendari::IniciRang;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.principal->ConteDia(dia));
        if (++dia > TCalendari::FiRang) dia = TCalendari::IniciRang;
    }
}
BENCHMARK(BM_ConteDia);

void BM_IndexDia(benchmark::State& state) {
    Calendaris c;
    int dia = TCalendari::IniciRang;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.principal->IndexDia(dia));
        if (++dia > TCalendari::FiRang) dia = TCalendari::IniciRang;
    }
}
BENCHMARK(BM_IndexDia);

void BM_IndexDiaInici1990(benchmark::State& state) {
    Calendaris c;
    // A stored start and an included calendar's days far below the global range.
    TCalendari* antic = c.llista.Calendari(2);
    antic->PosarRang(DataHora(QDate(1990, 1, 1)), DataHora(QDate(2027, 12, 31)));
    c.principal->PosarRang(DataHora(QDate(1990, 1, 1)), DataHora(QDate(2027, 12, 31)));
    int dia = TCalendari::IniciRang;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.principal->IndexDia(dia));
        if (++dia > TCalendari::FiRang) dia = TCalendari::IniciRang;
    }
}
BENCHMARK(BM_IndexDiaInici1990);

void BM_ConteDiaDespresDUnCanvi(benchmark::State& state) {
    Calendaris c;
    for (auto _ : state) {
        c.llista.Calendari(3)->PosarCalSet(3);
        benchmark::DoNotOptimize(c.principal->ConteDia(TCalendari::IniciRang + 100));
    }
}
BENCHMARK(BM_ConteDiaDespresDUnCanvi);

}  // namespace

BENCHMARK_MAIN();
