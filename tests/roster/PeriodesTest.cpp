/*
 * Checks the date arithmetic beneath the roster: time-of-day intervals, lists of day periods and
 * the conversion between days and periods. Dates are numbers whose whole part is the day and whose
 * fraction is the time, so many cases add a fraction to see whether it is dropped or counts.
 */
#include "data/ComparacioLlistes.h"
#include "roster/Intervals.h"
#include "roster/ModelQuadrant.h"
#include "roster/Periodes.h"

#include <QTime>
#include <gtest/gtest.h>

namespace {

// A time as a fraction of the day: h(6) is 360/1440, or 0.25.
TDateTime h(int hora, int minut = 0) { return (hora * 60 + minut) / 1440.0; }

struct CasInterval {
    TDateTime inici, fi, t;
    bool dins;
};

// The start belongs to the interval and the end doesn't. An end before the start passes midnight,
// so 22:00 to 6:00 holds 23:00 and 5:59 but not 6:00; equal ends cover the whole day.
TEST(Interval, ContainsTimesOfDayAlsoPastMidnight) {
    const CasInterval casos[] = {
        {h(22), h(6), h(23), true},          {h(22), h(6), h(0), true},
        {h(22), h(6), h(5, 59), true},       {h(22), h(6), h(6), false},
        {h(22), h(6), h(21, 59), false},     {h(22), h(6), h(22), true},
        {h(8), h(16), h(8), true},           {h(8), h(16), h(16), false},
        {h(8), h(8), h(0), true},            {h(8), h(8), h(7, 59), true},
        {h(8), h(8), h(8), true},            {40000 + h(22), 40001 + h(6), h(23), true},  // dates ignored
    };
    for (const CasInterval& c : casos) {
        const TInterval i{c.inici, c.fi};
        EXPECT_EQ(i.Conte(c.t), c.dins) << c.inici << "-" << c.fi << " @ " << c.t;
    }
}

QList<QPair<int, int>> periodes(const TPeriodes& p) {
    QList<QPair<int, int>> r;
    for (const TPeriode& x : p.periodes()) r.append({int(x.inici), int(x.fi)});
    return r;
}

TEST(Periodes, OnlyThePeriodStandingLastMerges) {
    TPeriodes p;
    // Day 2 joins day 1, but the resulting 1-2 is not joined to the 3 already there, although they
    // touch.
    for (int d : {1, 5, 3, 2}) p.AfegirPeriode(d, d);
    EXPECT_EQ(periodes(p), (QList<QPair<int, int>>{{1, 2}, {3, 3}, {5, 5}}));

    TPeriodes ascendent;
    // Each end has an earlier time than its start; with the times dropped both are the same day.
    // Day 4 is missing, so 5 stays apart.
    for (int d : {1, 2, 3, 5}) ascendent.AfegirPeriode(d + 0.75, d + 0.25);  // times of day are dropped
    EXPECT_EQ(periodes(ascendent), (QList<QPair<int, int>>{{1, 3}, {5, 5}}));
}

TEST(Periodes, DaysBecomeRunsAndBack) {
    TPeriodes p;
    // The repeated 2 neither breaks the run 1-3 nor adds a period.
    QList<int> dies{3, 1, 2, 2, 7};
    p.Fusionar(&dies);
    EXPECT_EQ(dies, (QList<int>{1, 2, 2, 3, 7}));  // sorted in place
    EXPECT_EQ(periodes(p), (QList<QPair<int, int>>{{1, 3}, {7, 7}}));
    p.Fusionar(nullptr);
    EXPECT_EQ(p.count(), 2);

    TPeriodes solapats;
    solapats.AfegirPeriode(10, 14);
    solapats.AfegirPeriode(20, 21);
    solapats.AfegirPeriode(12, 16);  // grows 10-14
    EXPECT_EQ(DiesPeriodes(solapats), (QList<int>{10, 11, 12, 13, 14, 15, 16, 20, 21}));
    // Both ends count: 16 - 10 + 1.
    EXPECT_EQ(TPeriode(10, 16).NombreDies(), 7);
}

TEST(Periodes, RangeMustLieInOnePeriod) {
    TPeriodes p;
    p.AfegirPeriode(10, 12);
    p.AfegirPeriode(14, 15);
    EXPECT_TRUE(RangEnPeriodes(p, 10, 12));
    // Both ends lie in a period, but not in the same one, as day 13 is in neither.
    EXPECT_FALSE(RangEnPeriodes(p, 11, 14));
    EXPECT_TRUE(DataEnPeriodes(p, 12));
    EXPECT_FALSE(DataEnPeriodes(p, 12.5));  // a time of day on the last day
    EXPECT_FALSE(DataEnPeriodes(p, 13));
}

// The roster and the list routines share one day-list routine: a program
// that uses both links.
TEST(Periodes, DaysOfAPeriodAreTheDaysBetweenItsDates) {
    TPeriodes p;
    p.AfegirPeriode(10, 12);
    const QList<int> periode = DiesPeriodes(p), entre = DiesEntreDates(10.5, 12.9);
    EXPECT_TRUE(LlistesIguals(&periode, &entre));
    EXPECT_TRUE(DiesEntreDates(13, 12).isEmpty());
}

}  // namespace
