// What the compact form of single assignments must keep: dates far from
// today as the very days given, and master rows (long texts, date-times one
// step apart) read back exactly while equal rows are held once.
#include "roster/CiclesAssig.h"
#include "roster/QuaAssig.h"
#include "roster/Torn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

double dia(int a, int m, int d) { return DataHora(QDate(a, m, d)); }

TEST(AssignacioCompacta, DatesKeepTheirDayFarFromToday) {
    // Both limits fit a double exactly, so the clamped days can be compared for equality.
    const double maxim = std::numeric_limits<qint32>::max(), minim = std::numeric_limits<qint32>::min();
    struct Cas {
        // The fraction is cut towards zero, not rounded down: -1.25 is 06:00 of day -1, and
        // rounding down would give -2, the day before. Values beyond 32 bits stop at the nearest
        // limit instead of wrapping round, and a value that is not a number becomes 0.
        double donat, esperat;
    } casos[] = {
        {dia(1, 1, 1), dia(1, 1, 1)},
        {dia(9999, 12, 31), dia(9999, 12, 31)},
        {dia(1800, 3, 1), dia(1800, 3, 1)},
        {FiObert, FiObert},
        {0, 0},
        {dia(2026, 2, 28) + 0.75, dia(2026, 2, 28)},  // the time of day goes, as DataDe drops it
        {-1.25, -1},                                  // 29/12/1899 06:00
        {1e12, maxim},
        {-1e12, minim},
        {std::nan(""), 0},
    };
    for (const Cas& c : casos) {
        TCicleAssig a(nullptr, nullptr, ModulTorns, nullptr, nullptr);
        a.inici = c.donat;
        a.fi = c.donat;
        // The cast reads the held day back as a date, so the comparison is with what was kept and
        // not with what was given.
        EXPECT_EQ(TDateTime(a.inici), c.esperat) << c.donat;
        EXPECT_EQ(TDateTime(a.fi), c.esperat) << c.donat;
    }
    // An assignment over the whole range of dates counts its days from the first.
    TCicleAssig a(nullptr, nullptr, ModulTorns, nullptr, nullptr);
    a.inici = dia(1, 1, 1);
    a.fi = dia(9999, 12, 31);
    EXPECT_TRUE(a.ConteDia(dia(1, 1, 1)));
    EXPECT_TRUE(a.ConteDia(dia(9999, 12, 31)));
    // The end day belongs to the assignment; the day after it does not.
    EXPECT_FALSE(a.ConteDia(dia(9999, 12, 31) + 1));
    // Indexes start at 0, so the last day's index is the plain difference, 2958465 - (-693593) =
    // 3652058.
    EXPECT_EQ(a.IndexDia(dia(9999, 12, 31)), int(dia(9999, 12, 31) - dia(1, 1, 1)));
}

// Every column of a row, date-times to the bit.
QString text(const TRegistreReg& r) {
    // Hexadecimal floating point writes a double exactly, so two date-times one step apart give
    // different texts, which a short decimal form would merge. A column added to the row must be
    // added here too, or its loss would go unnoticed.
    QStringList t;
    for (int v : {r.RegId, r.RegStr, r.RegTip, r.RegNum, r.RegBase, r.RegPare, r.RegFill, r.RegDarrer, r.RegGran,
                  r.RegPetit, r.RegAnt, r.RegPos, r.RegUlt, r.RegUMo, r.RegTan})
        t << QString::number(v);
    t << r.RegEst << r.RegNom << r.RegBlo << r.RegPrf << r.RegSuf;
    t << QString::asprintf("%a", r.RegCre) << QString::asprintf("%a", r.RegMod);
    return t.join(QLatin1Char('|'));
}

TEST(AssignacioCompacta, EqualRowsAreHeldOnceAndEveryColumnReadsBack) {
    TRegistreReg base;
    base.RegId = 700001;
    base.RegStr = ModulAssignacions;
    base.RegNom = QString(10000, QLatin1Char('n'));
    base.RegPrf = QStringLiteral("PRF");
    base.RegCre = dia(2026, 1, 1) + 0.5;
    // A third has no exact binary form, so storing this date-time with less precision would alter
    // it.
    base.RegMod = dia(2026, 6, 30) + 1.0 / 3;
    using Canvi = std::function<void(TRegistreReg&)>;
    // Each case changes one column of the base row and nothing else, so a column left out of the
    // comparison shows up by name. The long name differs only in its last character, which catches
    // a comparison of the beginning alone. One step on at these dates is about 0.6 microseconds.
    struct Cas {
        const char* nom;
        Canvi canvi;
    } casos[] = {
        {"RegId", [](TRegistreReg& r) { ++r.RegId; }},
        {"RegStr", [](TRegistreReg& r) { ++r.RegStr; }},
        {"RegTip", [](TRegistreReg& r) { ++r.RegTip; }},
        {"RegNum", [](TRegistreReg& r) { ++r.RegNum; }},
        {"RegBase", [](TRegistreReg& r) { ++r.RegBase; }},
        {"RegPare", [](TRegistreReg& r) { ++r.RegPare; }},
        {"RegFill", [](TRegistreReg& r) { ++r.RegFill; }},
        {"RegDarrer", [](TRegistreReg& r) { ++r.RegDarrer; }},
        {"RegGran", [](TRegistreReg& r) { ++r.RegGran; }},
        {"RegPetit", [](TRegistreReg& r) { ++r.RegPetit; }},
        {"RegAnt", [](TRegistreReg& r) { ++r.RegAnt; }},
        {"RegPos", [](TRegistreReg& r) { ++r.RegPos; }},
        {"RegUlt", [](TRegistreReg& r) { ++r.RegUlt; }},
        {"RegUMo", [](TRegistreReg& r) { ++r.RegUMo; }},
        {"RegTan", [](TRegistreReg& r) { ++r.RegTan; }},
        {"RegEst", [](TRegistreReg& r) { r.RegEst = QStringLiteral("D"); }},
        {"RegNom, last of 10,000 characters", [](TRegistreReg& r) { r.RegNom[9999] = QLatin1Char('m'); }},
        {"RegBlo", [](TRegistreReg& r) { r.RegBlo = QStringLiteral("B"); }},
        {"RegPrf", [](TRegistreReg& r) { r.RegPrf.clear(); }},
        {"RegSuf", [](TRegistreReg& r) { r.RegSuf = QStringLiteral("S"); }},
        {"RegCre, one step on", [](TRegistreReg& r) { r.RegCre = std::nextafter(r.RegCre, 1e9); }},
        {"RegMod, one step on", [](TRegistreReg& r) { r.RegMod = std::nextafter(r.RegMod, 1e9); }},
    };
    // Rows are counted against this starting figure, as the count is shared by all handles and not
    // tied to this test.
    const std::size_t abans = TRegistreCompartit::FilesComunes();
    {
        const TRegistreCompartit a(base), b(base);
        EXPECT_TRUE(a.Comparteix(b));
        EXPECT_EQ(text(*a), text(base));
        for (const Cas& c : casos) {
            TRegistreReg altre = base;
            c.canvi(altre);
            // Made while the base row is still held, so a wrong match would share that row. The
            // handle ends with each turn of the loop and its row goes with it.
            const TRegistreCompartit d(altre);
            EXPECT_FALSE(d.Comparteix(a)) << c.nom;
            EXPECT_EQ(text(*d), text(altre)) << c.nom;
            EXPECT_EQ(text(*a), text(base)) << c.nom;
        }
        // A last change of 0 and one of -0 stay apart, each as given.
        TRegistreReg zero = base, menysZero = base;
        zero.RegMod = 0;
        menysZero.RegMod = -0.0;
        const TRegistreCompartit z(zero), mz(menysZero);
        EXPECT_FALSE(z.Comparteix(mz));
        EXPECT_FALSE(std::signbit(z->RegMod));
        EXPECT_TRUE(std::signbit(mz->RegMod));
        // Three rows are held here: the base one, shared by two handles, and one for each zero.
        EXPECT_EQ(TRegistreCompartit::FilesComunes(), abans + 3);
    }
    // Rows no handle holds any more are let go.
    EXPECT_EQ(TRegistreCompartit::FilesComunes(), abans);
}

TEST(AssignacioCompacta, AChangedRowLeavesTheOtherHoldersTheirs) {
    TRegistreReg fila;
    fila.RegMod = 46000.25;
    TRegistreCompartit a(fila);
    TRegistreCompartit b = a;
    // The row has two holders at this point, so asking to modify it gives this handle a copy first
    // and the change stays out of the other.
    b.Modificar().RegMod = 46001;
    EXPECT_EQ(a->RegMod, 46000.25);
    EXPECT_EQ(b->RegMod, 46001);
    EXPECT_FALSE(a.Comparteix(b));
    // A row of its own is changed in place.
    TRegistreReg& propia = b.Modificar();
    // The reference is to the very row the handle reads, so a write through it shows there.
    EXPECT_EQ(&propia, &*b);

    TRegistreCompartit buit;
    EXPECT_FALSE(buit.has_value());
    // An empty handle fails as an empty std::optional does, while modifying it starts a default
    // row, with state A.
    EXPECT_THROW(buit.value(), std::bad_optional_access);
    buit.Modificar().RegNom = QStringLiteral("nou");
    EXPECT_EQ(buit->RegNom, QStringLiteral("nou"));
    EXPECT_EQ(buit->RegEst, QStringLiteral("A"));
    buit.reset();
    EXPECT_FALSE(buit);
}

// Two agents and one group expand into three single assignments, which must point at the
// multiple's row instead of holding copies of its long name.
TEST(AssignacioCompacta, ExpansionsShareTheirMultiplesRowAndHours) {
    TQuaAssig q(ModulTorns, nullptr, nullptr, nullptr, nullptr);
    TCicleAssigMul m(nullptr, nullptr, ModulTorns, nullptr, nullptr);
    m.AgeCicId = 5;
    m.agents = {1, 2};
    m.grups = {3};
    // Hours are fractions of a day, here 22:00 and 06:00 on the same date, so the end is earlier
    // than the start and must come through the expansion as given.
    m.PosarHores(dia(2026, 1, 1) + 22.0 / 24, dia(2026, 1, 1) + 6.0 / 24);
    TRegistreReg fila;
    fila.RegId = 5;
    fila.RegNom = QString(300, QLatin1Char('x'));
    // The row has to be set before expanding, as the expansions take the one the multiple holds
    // then.
    m.reg = fila;
    const QList<TCicleAssig*> expandides = q.Expandir(m);
    ASSERT_EQ(expandides.size(), 3);
    for (const TCicleAssig* a : expandides) {
        EXPECT_TRUE(a->reg.Comparteix(m.reg));
        EXPECT_TRUE(a->ambHores);
        EXPECT_EQ(a->HoraInici(), m.HoraInici());
        EXPECT_EQ(a->HoraFi(), m.HoraFi());
        EXPECT_EQ(a->DiesAcumulats(), nullptr);
    }
}

}  // namespace
