/*
 * Checks calendars as sets of days, from their stored rows to the answers they give. The fixture
 * writes sample calendars and links with SQL, and a TLlistaCalendaris built afterwards reads them
 * through the record service, so rows have to be in place before the list is made. The tests then
 * ask for membership, day indexes, periods, display order and the effect of saving. Days are whole
 * numbers with the time as the fraction, so plain arithmetic moves between them. Expected values
 * rest on the real weekdays of 2026, where 1 January is a Thursday.
 */
#include "BdRoster.h"

#include "common/RegistreErrors.h"
#include "roster/Calendari.h"
#include "roster/FormatData.h"

#include <QDate>

namespace {

int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

class Calendaris : public ProvaRoster {
protected:
    // A calendar row: name, then column=value pairs over the defaults.
    void calendari(int id, const QString& nom, const QString& columnes, const QString& valors) {
        // Both rows are needed: the master row under the calendar module and the detail row with
        // the same id.
        registre(id, ModulCalendaris, nom);
        // The column and value texts are pasted in as SQL, so they must match in number and order,
        // and text values bring their own quotes.
        exec({QStringLiteral("INSERT INTO detcal (CalId,CalNom%1) VALUES (%2,'%3'%4)")
                  .arg(columnes.isEmpty() ? QString() : "," + columnes)
                  .arg(id)
                  .arg(nom, valors.isEmpty() ? QString() : "," + valors)});
    }
    void mostra() {
        // The weekdays in CalSet are digits from 1 for Monday to 7 for Sunday, so 12345 is the
        // working week and 67 the weekend.
        const QString rang = "CalInx,CalIni,CalFix,CalFin,CalSet";
        calendari(101, "Laborables", rang + ",CalOrd", "1,'01/01/2026',1,'31/12/2027',12345,10");
        calendari(102, "Caps de setmana", rang, "1,'01/01/2026',1,'31/12/2027',67");
        // The days are stored out of order on purpose: a later test expects 7, 10, 9 March back
        // just so.
        calendari(103, "Llista", "CalLis,CalDia",
                  QString("1,'%1,%2,%3'").arg(dia(2026, 3, 7)).arg(dia(2026, 3, 10)).arg(dia(2026, 3, 9)));
        calendari(104, "Festes", "CalLis,CalDia", QString("1,'%1'").arg(dia(2026, 3, 10)));
        calendari(105, "Marc", rang, "1,'01/03/2026',1,'31/03/2026',12345");
        vincle(VincleCalendariInclos, 105, 103);
        vincle(VincleCalendariExclos, 105, 104);
        vincle(VincleCalendariExclos, 105, 102, 0, 1);  // withdrawn
        vincle(VincleCalendariInclos, 105, 999);        // not a calendar
        // Two calendars that include each other.
        calendari(106, "Cicle A", rang, "1,'01/03/2026',1,'31/03/2026',0");
        calendari(107, "Cicle B", rang, "1,'01/04/2026',1,'30/04/2026',0");
        vincle(VincleCalendariInclos, 106, 107);
        vincle(VincleCalendariInclos, 107, 106);
        calendari(108, "Sempre", "CalTot", "1");
    }
};

struct CasDia {
    int calendari;
    int dia;
    bool membre;
};

TEST_P(Calendaris, MembershipByRangeWeekdaysListsIncludesAndExcludes) {
    mostra();
    TLlistaCalendaris llista(servei_.get(), nullptr);
    // The cases below use the result of Calendari(id) directly, so the test stops here if a
    // calendar did not load.
    ASSERT_EQ(llista.count(), 8);
    const CasDia casos[] = {
        {101, dia(2026, 1, 1), true},    {101, dia(2026, 1, 3), false},  {101, dia(2025, 12, 31), false},
        {101, dia(2027, 12, 31), true},  {101, dia(2028, 1, 3), false},  {102, dia(2026, 1, 3), true},
        {102, dia(2026, 1, 5), false},   {103, dia(2026, 3, 9), true},   {103, dia(2026, 3, 11), false},
        {105, dia(2026, 3, 7), true},    // a Saturday of the included list
        {105, dia(2026, 3, 10), false},  // in the excluded and the included calendar: exclusion wins
        {105, dia(2026, 3, 11), true},   {105, dia(2026, 3, 14), false}, {105, dia(2026, 3, 15), false},
        {105, dia(2026, 4, 1), false},   {108, TCalendari::IniciRang, true}, {108, TCalendari::FiRang, true},
        {108, TCalendari::FiRang + 1, false},
    };
    // Half a day is added to show that the time of day does not affect membership. The Saturday 7
    // March also proves that the withdrawn exclusion of the weekends is ignored, as it would
    // remove that day.
    for (const CasDia& c : casos)
        EXPECT_EQ(llista.Calendari(c.calendari)->ConteDia(c.dia + 0.5), c.membre)
            << c.calendari << " " << TextData(c.dia).toStdString();
    // Neither the withdrawn link nor the one to 999 appears among the ids.
    EXPECT_EQ(llista.Calendari(105)->IdsInclosos(), QList<int>{103});
    EXPECT_EQ(llista.Calendari(105)->IdsExclosos(), QList<int>{104});

    // A change of an included calendar reaches the calendars that include it.
    llista.Calendari(103)->PosarDiesExplicits({dia(2026, 3, 14)});
    // Both days are Saturdays, outside the weekdays of 105, so they depend wholly on the list. The
    // new days replace the old ones, which is why 7 March is gone.
    EXPECT_TRUE(llista.Calendari(105)->ConteDia(dia(2026, 3, 14)));
    EXPECT_FALSE(llista.Calendari(105)->ConteDia(dia(2026, 3, 7)));

    // A new calendar with no options has no days of its own. The second argument of
    // AfegirCalendaris is 1 to include and -1 to exclude.
    TCalendari nou(&llista, nullptr, nullptr, servei_.get());
    EXPECT_FALSE(nou.ConteDia(dia(2026, 3, 7)));
    nou.AfegirCalendaris({102}, 1);
    EXPECT_TRUE(nou.ConteDia(dia(2026, 3, 7)));
}

// Keeps the reports of the error entry.
struct Informes : TRegistreErrors {
    QStringList codis;
    void RegistrarError(const QString&, const QString&, const QString& codi, const QString&, const QString&) override {
        codis << codi;
    }
};

TEST_P(Calendaris, CyclicLinksAreReportedNotFollowedForEver) {
    mostra();
    Informes informes;
    // The recorder goes in before the list is built, so that a report made while loading is caught
    // too. It is a local object and has to be taken out before the test ends.
    TRegistreErrors* abans = instalarRegistreErrors(&informes);
    TLlistaCalendaris llista(servei_.get(), nullptr);
    const TCalendari* a = llista.Calendari(106);
    const TCalendari* b = llista.Calendari(107);
    EXPECT_TRUE(a->ConteDia(dia(2026, 3, 2)));
    // This day lies only in the April range of B, so A can have it only by following the link.
    EXPECT_TRUE(a->ConteDia(dia(2026, 4, 2)));  // through B
    EXPECT_TRUE(b->ConteDia(dia(2026, 4, 2)));
    EXPECT_FALSE(a->ConteDia(dia(2026, 5, 2)));
    EXPECT_FALSE(a->ConteDia(dia(2030, 5, 2)));  // outside the bitset's range
    instalarRegistreErrors(abans);
    EXPECT_EQ(informes.codis, QStringList{"R03034"});  // once per rebuild
    // The tree starts with the calendar itself and names each one once, although the links lead
    // back to the start.
    EXPECT_EQ(a->IdsArbre(), (QList<int>{106, 107}));
    EXPECT_TRUE(a->IncloCalendari(107));
    EXPECT_FALSE(a->IncloCalendari(105));
}

TEST_P(Calendaris, DayIndexMarkedDaysAndPeriods) {
    mostra();
    TLlistaCalendaris llista(servei_.get(), nullptr);
    const TCalendari* lab = llista.Calendari(101);
    EXPECT_EQ(lab->IndexDia(dia(2026, 1, 1)), 0);
    // Only member days are counted: 1 and 2 January take 0 and 1, the weekend is skipped and
    // Monday the 5th takes 2.
    EXPECT_EQ(lab->IndexDia(dia(2026, 1, 5)), 2);
    EXPECT_EQ(lab->IndexDia(dia(2026, 1, 3)), TCalendari::SenseIndex);
    // A stored start long before the global range, and explicit days on
    // both sides of a start: the index runs on through the start.
    TCalendari antic(&llista, nullptr, nullptr, nullptr);
    antic.PosarRang(dia(1990, 1, 1), dia(2027, 12, 31));
    EXPECT_EQ(antic.IndexDia(dia(2026, 1, 1)), dia(2026, 1, 1) - dia(1990, 1, 1));
    EXPECT_EQ(antic.IndexDia(dia(1990, 1, 1)), 0);
    EXPECT_EQ(antic.IndexDia(dia(1989, 12, 31)), TCalendari::SenseIndex);
    TCalendari llista3(&llista, nullptr, nullptr, nullptr);
    llista3.PosarRang(dia(2026, 1, 10), dia(2026, 1, 31));
    llista3.PosarDiesExplicits({dia(2026, 1, 3), dia(2026, 1, 5), dia(2026, 1, 10), dia(2026, 1, 20)});
    // Listed days before the start count backwards, so 3 and 5 January get -2 and -1. A negative
    // index is therefore valid, and a missing day must be recognised by SenseIndex, not by its
    // sign. The 20th gets 1 because only listed days count, not the days of the range between
    // them.
    for (const auto& [d, index] : {std::pair{3, -2}, {5, -1}, {10, 0}, {20, 1}, {4, TCalendari::SenseIndex}})
        EXPECT_EQ(llista3.IndexDia(dia(2026, 1, d)), index) << d;
    EXPECT_EQ(lab->DiesEntre(dia(2026, 1, 1), dia(2026, 1, 7)),
              (QList<int>{dia(2026, 1, 1), dia(2026, 1, 2), dia(2026, 1, 5), dia(2026, 1, 6), dia(2026, 1, 7)}));
    const TPeriodes p = lab->Periodes(dia(2026, 1, 1), dia(2026, 1, 11));
    // The second period is read below, so the count must be certain first. The range ends on a
    // weekend, which adds no third period.
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.at(1).inici, dia(2026, 1, 5));
    EXPECT_EQ(p.at(1).fi, dia(2026, 1, 9));

    // A calendar without limits is cut off: the given day and the 100 after it make 101.
    const QList<int> sempre = llista.Calendari(108)->DiesMarcats(100, dia(2020, 1, 1));
    ASSERT_EQ(sempre.size(), 101);
    EXPECT_EQ(sempre.first(), dia(2020, 1, 1));
    // A list calendar gives its member days in their stored order.
    EXPECT_EQ(llista.Calendari(103)->DiesMarcats(100, 0),
              (QList<int>{dia(2026, 3, 7), dia(2026, 3, 10), dia(2026, 3, 9)}));
    // A range inside the global range gives all of its member days.
    EXPECT_EQ(lab->DiesMarcats(5, 0).size(), 522);
    EXPECT_TRUE(lab->DuraMesDe(12));
    EXPECT_FALSE(llista.Calendari(108)->DuraMesDe(1));
}

TEST_P(Calendaris, RelativeRangesFollowNow) {
    registre(110, ModulCalendaris, "Setmana passada");
    exec({"INSERT INTO detcal (CalId,CalNom,CalRel,CalRpi,CalRni,CalRpn,CalRnn) VALUES (110,'Setmana passada',1,1,255,0,2)"});
    registre(111, ModulCalendaris, "Aquest mes");
    exec({"INSERT INTO detcal (CalId,CalNom,CalRel,CalRpi,CalRni) VALUES (111,'Aquest mes',1,2,0)"});
    // The time is fixed before the list is built, so that the relative ranges are worked out from
    // it. The first range should then run from Monday of the week before up to yesterday, and the
    // second over the whole of June.
    EstablirAra(dia(2026, 6, 17) + 0.4);  // a Wednesday
    TLlistaCalendaris llista(servei_.get(), nullptr);
    EXPECT_EQ(llista.Calendari(110)->Inici(), dia(2026, 6, 8));
    EXPECT_EQ(llista.Calendari(110)->Fi(), dia(2026, 6, 16));
    EXPECT_EQ(llista.Calendari(111)->Inici(), dia(2026, 6, 1));
    EXPECT_EQ(llista.Calendari(111)->Fi(), dia(2026, 6, 30));
    EXPECT_EQ(llista.Ids(true), (QList<int>{111, 110}));
}

TEST_P(Calendaris, DisplayOrderIsTotal) {
    EstablirAra(dia(2026, 6, 15));
    const QString fi = "CalFix,CalFin,CalIdf,CalOrd";
    calendari(121, "Zeta", fi, "1,'14/06/2026',0,0");     // ended
    calendari(122, "Alfa", fi, "1,'14/06/2026',0,0");     // ended
    calendari(123, "Beta", fi, "1,'31/12/2027',0,0");     // running
    calendari(124, "Ordre 3", fi, "1,'14/06/2026',0,3");  // ended, with an order
    calendari(125, "Ordre 7", fi, "1,'31/12/2027',0,7");
    calendari(126, "Fix", fi, "1,'14/06/2026',1,0");
    calendari(127, "Ordre 50", fi, "1,'31/12/2027',0,50");
    calendari(128, "gamma", fi, "1,'31/12/2027',0,0");
    TLlistaCalendaris llista(servei_.get(), nullptr);
    QList<int> ordre;
    for (int i = 0; i < llista.count(); ++i) ordre << llista.at(i)->CalId;
    // CalIdf comes first, even for an ended calendar. Then the higher CalOrd wins, so 124 stays
    // ahead of running calendars without an order. Among the rest, running ones precede ended
    // ones, and names decide last: Beta, gamma, then Alfa, Zeta.
    EXPECT_EQ(ordre, (QList<int>{126, 127, 125, 124, 123, 128, 122, 121}));
    EXPECT_EQ(llista.CalendariPerNom("gamma")->CalId, 128);
    // The search by name distinguishes capitals.
    EXPECT_EQ(llista.CalendariPerNom("Gamma"), nullptr);
}

TEST_P(Calendaris, OptionsBuildARange) {
    TLlistaCalendaris llista(servei_.get(), nullptr);
    TOpcionsCalendari o;
    o.valors = {"INI=01/01/2000", "FIN=15/03/2026", "SET=67"};
    TCalendari c(&llista, nullptr, &o, servei_.get());
    // The start given in the options coincides with the open beginning of the global range, so it
    // is not kept as a start of its own and CalInx stays 0. The end is a real limit and sets
    // CalFix.
    EXPECT_EQ(c.Inici(), TCalendari::IniciRang);
    EXPECT_EQ(c.CalInx, 0);
    EXPECT_EQ(c.Fi(), dia(2026, 3, 15));
    EXPECT_EQ(c.CalFix, 1);
    // The last day, a Sunday, still belongs to the range; the 13th is a Friday and fails on the
    // weekday.
    EXPECT_TRUE(c.ConteDia(dia(2026, 3, 15)));
    EXPECT_FALSE(c.ConteDia(dia(2026, 3, 13)));
}

TEST_P(Calendaris, SavingReplacesOnlyItsOwnLinks) {
    mostra();
    TLlistaCalendaris llista(servei_.get(), nullptr);
    TOpcionsCalendari o;
    o.valors = {"INI=02/03/2026", "FIN=31/03/2026", "SET=1"};
    TCalendari c(&llista, nullptr, &o, servei_.get());
    c.Nom = "Dilluns de març";
    c.AfegirCalendaris({102}, 1);
    c.AfegirCalendaris({104}, -1);
    ASSERT_TRUE(c.Desar());
    const int id = c.CalId;
    // The sample data uses ids up to 108, so a larger one shows that saving created a new record.
    ASSERT_GT(id, 108);
    EXPECT_EQ(c.RegistreReg()->RegNom, QStringLiteral("Dilluns de març"));
    // Other records' links to it.
    vincle(VincleCalendariInclos, 101, id);
    // These two links point to the calendar instead of starting from it, so saving it again must
    // leave them alone.
    vincle(3538, 900, id);

    c.TreureCalendaris({102}, 1);
    ASSERT_TRUE(c.Desar());
    // Type 3058 is the include link, which was just taken out; 3057 is the exclude link to 104,
    // which has to survive the second save.
    EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3058").arg(id)), 0);
    EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM xno WHERE XnoOri=%1 AND XnoXfi=3057").arg(id)), 1);
    EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM xno WHERE XnoDst=%1").arg(id)), 2);

    // A separate object reads the calendar back by its id, so the checks see what was stored and
    // not what c still holds in memory.
    TOpcionsCalendari cal;
    cal.valors = {QString("CAL=%1").arg(id)};
    TCalendari llegit(&llista, nullptr, &cal, servei_.get());
    EXPECT_EQ(llegit.Nom, QStringLiteral("Dilluns de març"));
    EXPECT_EQ(llegit.Inici(), dia(2026, 3, 2));
    EXPECT_EQ(llegit.Fi(), dia(2026, 3, 31));
    EXPECT_EQ(llegit.IdsExclosos(), QList<int>{104});
    EXPECT_TRUE(llegit.ConteDia(dia(2026, 3, 9)));
    EXPECT_FALSE(llegit.ConteDia(dia(2026, 3, 10)));
    EXPECT_EQ(ValorDeLlista(*llegit.Columnes(), "CalIni"), QStringLiteral("02/03/2026"));

    // Into the list: a copy, refreshed in place on a second add.
    llista.Afegir(llegit);
    TCalendari* tingut = llista.Calendari(id);
    ASSERT_NE(tingut, nullptr);
    // The change is made to the caller's object and reaches the list only with the next Afegir.
    llegit.PosarCalSet(2);
    llista.Afegir(llegit);
    // The same address is expected, so pointers that others took from the list stay valid after a
    // refresh.
    EXPECT_EQ(llista.Calendari(id), tingut);
    // The calendar now falls on Tuesdays. The 10th is one but is excluded through 104, while the
    // 17th is free of that.
    EXPECT_TRUE(tingut->ConteDia(dia(2026, 3, 10)) == false && tingut->ConteDia(dia(2026, 3, 17)));
}

MORV_PROVA_ROSTER(Calendaris);

}  // namespace
