#include "BdRoster.h"

#include "roster/Calendari.h"
#include "roster/FormatData.h"
#include "roster/QuaOpcDates.h"

#include <QDate>

namespace {

int dia(int a, int m, int d) { return int(DataHora(QDate(a, m, d))); }

// Options with a range, a step and a limit, without a calendar.
std::unique_ptr<TQuaOpcDat> opcions(int primer, int darrer, int pas = 1, int limit = 3) {
    const QStringList o = {"DATINI=" + TextData(primer), "DATFIN=" + TextData(darrer), QString("DATINC=%1").arg(pas),
                           QString("DATLIM=%1").arg(limit)};
    return std::make_unique<TQuaOpcDat>(nullptr, &o, nullptr, dia(2026, 5, 15));
}

TEST(QuaOpcDat, DefaultsAndReading) {
    const TQuaOpcDat d(nullptr, nullptr, nullptr, dia(2026, 5, 15) + 0.5);
    EXPECT_EQ(d.Primer(), dia(2026, 5, 1));
    EXPECT_EQ(d.Darrer(), dia(2026, 5, 31));
    EXPECT_EQ(d.Pas(), 1);
    EXPECT_EQ(d.Limit(), 3);
    EXPECT_EQ(d.Dies().size(), 31);
    // Zero, text and out-of-range values leave the defaults.
    const QStringList o = {"DATINI=abc", "DATFIN=0", "DATINC=7", "DATLIM=-2"};
    const TQuaOpcDat e(nullptr, &o, nullptr, dia(2026, 5, 15));
    EXPECT_EQ(e.Primer(), dia(2026, 5, 1));
    EXPECT_EQ(e.Darrer(), dia(2026, 5, 31));
    EXPECT_EQ(e.Pas(), 1);
    EXPECT_EQ(e.Limit(), 3);
    const auto f = opcions(dia(2026, 1, 10), dia(2026, 1, 20), 3, 2);
    EXPECT_EQ(f->EscriureOpcions(), (QStringList{"DATINI=10/01/2026", "DATFIN=20/01/2026", "DATINC=3", "DATCAL=0",
                                                 "DATLIM=2"}));
}

struct CasMoure {
    int primer, darrer, pas, passos;
    int nouPrimer, nouDarrer;
};

TEST(QuaOpcDat, MovingByMonthsWeeksAndDays) {
    const CasMoure casos[] = {
        {dia(2026, 1, 1), dia(2026, 1, 31), 1, 1, dia(2026, 2, 1), dia(2026, 2, 28)},
        {dia(2026, 2, 1), dia(2026, 2, 28), 1, -1, dia(2026, 1, 1), dia(2026, 1, 31)},
        {dia(2026, 1, 10), dia(2026, 1, 20), 1, 1, dia(2026, 2, 10), dia(2026, 2, 20)},
        {dia(2026, 1, 31), dia(2026, 3, 30), 1, 1, dia(2026, 2, 28), dia(2026, 4, 30)},
        {dia(2026, 1, 10), dia(2026, 1, 20), 2, -2, dia(2025, 12, 27), dia(2026, 1, 6)},
        {dia(2026, 1, 10), dia(2026, 1, 20), 3, 5, dia(2026, 1, 15), dia(2026, 1, 25)},
        {dia(2026, 1, 10), dia(2026, 1, 20), 3, 0, dia(2026, 1, 10), dia(2026, 1, 20)},
    };
    for (const CasMoure& c : casos) {
        auto d = opcions(c.primer, c.darrer, c.pas);
        d->Desplacar(c.passos);
        EXPECT_EQ(d->Primer(), c.nouPrimer) << TextData(c.primer).toStdString() << " by " << c.passos;
        EXPECT_EQ(d->Darrer(), c.nouDarrer) << TextData(c.primer).toStdString() << " by " << c.passos;
    }
}

TEST(QuaOpcDat, WeekAndSettingDays) {
    const int dijous = dia(2026, 1, 15), dilluns = dia(2026, 1, 12);
    for (const auto& [llargada, esperat] : {std::pair{3, 6}, {20, 20}, {60, 34}}) {
        auto d = opcions(dia(2026, 1, 1), dia(2026, 1, 1) + llargada, 1, 12);
        d->Setmana(dijous + 0.7);
        EXPECT_EQ(d->Primer(), dilluns);
        EXPECT_EQ(d->Darrer(), dilluns + esperat) << llargada;
    }
    auto d = opcions(dia(2026, 1, 10), dia(2026, 1, 20));
    d->PosarData("F", dia(2026, 1, 5));
    EXPECT_EQ(d->Darrer(), dia(2026, 2, 9));  // the first day plus one month minus one day
    d = opcions(dia(2026, 1, 10), dia(2026, 6, 10));
    d->PosarData("I", dia(2026, 1, 12) + 0.25);
    EXPECT_EQ(d->Primer(), dia(2026, 1, 12));
    EXPECT_EQ(d->Darrer(), dia(2026, 4, 12));  // cut to the limit of three months
    const TDateTime segell = d->Segell();
    const quint64 revisio = d->Revisio();
    d->PosarData("X", dia(2020, 1, 1));
    EXPECT_EQ(d->Primer(), dia(2026, 1, 12));
    EXPECT_EQ(d->Segell(), segell);
    EXPECT_EQ(d->Revisio(), revisio);
}

class OpcDatCalendaris : public ProvaRoster {
protected:
    void calendari(int id, int idf, const QString& columnes, const QString& valors) {
        registre(id, ModulCalendaris, QString("C%1").arg(id));
        exec({QString("INSERT INTO detcal (CalId,CalNom,CalIdf,%1) VALUES (%2,'C%2',%3,%4)")
                  .arg(columnes)
                  .arg(id)
                  .arg(idf)
                  .arg(valors)});
    }
    void mostra() {
        const QString rang = "CalInx,CalIni,CalFix,CalFin,CalSet";
        calendari(101, 7, rang, "1,'01/03/2026',1,'31/03/2026',12345");  // weekdays of March
        calendari(102, 0, rang, "1,'01/01/2026',1,'30/06/2026',67");     // weekends of a half year
        calendari(108, 0, "CalTot", "1");
        calendaris_ = std::make_unique<TLlistaCalendaris>(servei_.get(), nullptr);
    }
    std::unique_ptr<TQuaOpcDat> llegir(const QStringList& o) {
        return std::make_unique<TQuaOpcDat>(servei_.get(), &o, calendaris_.get(), dia(2026, 3, 15));
    }
    std::unique_ptr<TLlistaCalendaris> calendaris_;
};

TEST_P(OpcDatCalendaris, CalendarByFixedIdentifierOrId) {
    mostra();
    struct {
        QStringList opcions;
        int calendari;
    } casos[] = {
        {{"CALFIX=7", "DATCAL=102"}, 101},
        {{"CALFIX=4", "DATCAL=102"}, 102},   // no calendar has fixed identifier 4
        {{"CALFIX=7 OR 1=1", "DATCAL=102"}, 102},  // not a number: never reaches the statement
        {{"DATCAL=555"}, 0},
    };
    for (const auto& c : casos) {
        const auto d = llegir(c.opcions);
        EXPECT_EQ(d->IdCalendari(), c.calendari) << c.opcions.join(' ').toStdString();
        EXPECT_EQ(d->Calendari() ? d->Calendari()->CalId : 0, c.calendari);
    }
    // A calendar not combined shows its own days and takes its range.
    const auto d = llegir({"DATCAL=101"});
    EXPECT_FALSE(d->Combinar());
    EXPECT_EQ(d->Primer(), dia(2026, 3, 1));
    EXPECT_EQ(d->Darrer(), dia(2026, 3, 31));
    EXPECT_EQ(d->Dies().size(), 22);
}

TEST_P(OpcDatCalendaris, CombiningAndSavedOptionsReadBack) {
    mostra();
    // A calendar of the whole range switches combining on and keeps the range.
    auto d = llegir({"DATINI=01/02/2026", "DATFIN=28/02/2026"});
    d->PosarCalendari(calendaris_->Calendari(108));
    EXPECT_TRUE(d->Combinar());
    EXPECT_EQ(d->Primer(), dia(2026, 2, 1));
    EXPECT_EQ(d->Dies().size(), 28);

    // A combined calendar keeps the stored range when read back.
    d = llegir({"DATINI=01/02/2026", "DATFIN=28/02/2026", "DATCAL=102", "COMBIN=1", "DATLIM=6", "DATINC=2"});
    EXPECT_TRUE(d->Combinar());
    EXPECT_EQ(d->Primer(), dia(2026, 2, 1));
    EXPECT_EQ(d->Dies().size(), 8);  // the weekend days of February
    const QStringList escrites = d->EscriureOpcions();
    EXPECT_EQ(escrites, (QStringList{"DATINI=01/02/2026", "DATFIN=28/02/2026", "DATINC=2", "DATCAL=102", "DATLIM=6",
                                      "COMBIN=1"}));
    EXPECT_EQ(llegir(escrites)->EscriureOpcions(), escrites);
    const auto copia = d->Copia();
    EXPECT_EQ(copia->EscriureOpcions(), escrites);
    EXPECT_EQ(copia->Segell(), d->Segell());

    // Combining moves the stamp only when the days shown change.
    EstablirAra(dia(2026, 3, 20));
    d->PosarCombinar(false);
    EXPECT_EQ(d->Segell(), dia(2026, 3, 20));
    auto e = llegir({"DATINI=01/02/2026", "DATFIN=28/02/2026"});
    EstablirAra(dia(2026, 3, 21));
    const TDateTime abans = e->Segell();
    e->PosarCombinar(true);  // no calendar: the same days
    EXPECT_EQ(e->Segell(), abans);

    // Setting a day outside a combined calendar's days drops the calendar.
    d = llegir({"DATINI=01/03/2026", "DATFIN=31/03/2026", "DATCAL=101", "COMBIN=1"});
    d->PosarData("I", dia(2026, 3, 7));
    d->PosarData("F", dia(2026, 3, 8));  // a weekend: no weekday of the calendar
    EXPECT_EQ(d->Calendari(), nullptr);
    EXPECT_FALSE(d->Combinar());
}

// The chosen calendar removed from the list (deleted, or read back as gone):
// the period reads it as none and shows its own range, and choosing it again
// once it is back finds it.
TEST_P(OpcDatCalendaris, ACalendarRemovedFromTheListIsNoLongerUsed) {
    mostra();
    const auto d = llegir({"DATINI=01/02/2026", "DATFIN=28/02/2026", "DATCAL=102", "COMBIN=1"});
    ASSERT_EQ(d->Dies().size(), 8);
    calendaris_->Treure(102);
    EXPECT_EQ(d->Calendari(), nullptr);
    EXPECT_EQ(d->Dies().size(), 28);
    calendaris_->Carregar(102);
    ASSERT_NE(d->Calendari(), nullptr);
    EXPECT_EQ(d->Dies().size(), 8);
    d->PosarCalendari(nullptr);
    EXPECT_EQ(d->IdCalendari(), 0);
}

}  // namespace

MORV_PROVA_ROSTER(OpcDatCalendaris);
