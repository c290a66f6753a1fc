// The period frame over a period of the shipped roster: moving by steps,
// today, calendars, the change report and the step captions.
#include "ProvaMarcs.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Llistes.h"
#include "data/Literals.h"
#include "roster/Calendari.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "views/FQuaOpcDates.h"

#include <QKeyEvent>
#include <QTest>

namespace {
TDateTime data(int a, int m, int d) { return DataHora(QDate(a, m, d)); }
// Gives the period's options as stored key=value lines. The dates go in as day/month/year text,
// pas is the number of a TQuaOpcDat step, and the month limit is 3 for each caller.
QStringList opcionsPeriode(const QString& ini, const QString& fin, int pas) {
    return {"DATINI=" + ini, "DATFIN=" + fin, QString("DATINC=%1").arg(pas), "DATLIM=3"};
}
}  // namespace

class FQuaOpcDates : public ProvaMarcs {
protected:
    // The frame gets periode_ as it stands at the call, so a test loads its options with
    // novesOpcions first. Each change report adds one to avisos, which must outlive the frame
    // because the callback keeps the pointer. Today is pinned to 18 March 2026, so the results do
    // not depend on the machine's clock.
    std::unique_ptr<TFQuaOpcDates> frame(int* avisos) {
        auto f = std::make_unique<TFQuaOpcDates>(nullptr, model().Calendaris(), periode_.get());
        f->canviPeriode = [avisos] { ++*avisos; };
        f->avui = [] { return data(2026, 3, 18); };
        return f;
    }
};

TEST_P(FQuaOpcDates, MovesBySteps) {
    struct Cas {
        const char* nom;
        int pas;
        int passos;
        TDateTime primer, darrer;
    };
    // Each case starts from 1 to 31 March 2026. A month forward ends on 30 April, as April has no
    // 31st; a week back takes 7 days off both ends, giving 22 February to 24 March; a day forward
    // moves both ends by one, to 2 March and 1 April.
    const Cas casos[] = {
        {"month forward", TQuaOpcDat::PasMes, +1, data(2026, 4, 1), data(2026, 4, 30)},
        {"week back", TQuaOpcDat::PasSetmana, -1, data(2026, 2, 22), data(2026, 3, 24)},
        {"day forward", TQuaOpcDat::PasDia, +1, data(2026, 3, 2), data(2026, 4, 1)},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QStringList o = opcionsPeriode("01/03/2026", "31/03/2026", TQuaOpcDat::PasMes);
        // Loading the options again puts the period back to March with the month step, so a case
        // does not start from where the previous one ended.
        novesOpcions(&o);
        int avisos = 0;
        auto f = frame(&avisos);
        // Choosing the step alone moves nothing and reports nothing; the
        // hints follow it.
        (c.pas == TQuaOpcDat::PasDia ? f->RBIncDia : c.pas == TQuaOpcDat::PasSetmana ? f->RBIncSet : f->RBIncMes)->click();
        EXPECT_EQ(periode_->Primer(), data(2026, 3, 1));
        EXPECT_EQ(avisos, 0);
        EXPECT_EQ(HintControl(f->BotoAva), TFQuaOpcDates::HintMoure(c.pas, true));
        (c.passos > 0 ? f->BotoAva : f->BotoRet)->click();
        EXPECT_EQ(periode_->Primer(), c.primer);
        EXPECT_EQ(periode_->Darrer(), c.darrer);
        EXPECT_EQ(f->DataIni->valor(), c.primer);
        EXPECT_EQ(avisos, 1) << "one report per change";
    }
}

// The avisos count runs through the whole test without a reset: 1 after the jump to the week of
// today, 2 after choosing a calendar, and still 2 after the last click on today.
TEST_P(FQuaOpcDates, TodayCalendarsAndReports) {
    const QStringList o = opcionsPeriode("01/03/2026", "31/03/2026", TQuaOpcDat::PasMes);
    novesOpcions(&o);
    int avisos = 0;
    auto f = frame(&avisos);
    // Today inside the period: nothing.
    f->BotoAvui->click();
    EXPECT_EQ(avisos, 0);
    // Outside: the week of today.
    f->avui = [] { return data(2026, 6, 10); };
    f->BotoAvui->click();
    // 10 June 2026 is a Wednesday, and the week starts on its Monday, 8 June.
    EXPECT_EQ(periode_->Primer(), data(2026, 6, 8));
    EXPECT_EQ(avisos, 1);

    // The calendar list: an empty first item, then the calendars.
    ASSERT_GT(f->ComboCal->count(), 1);
    EXPECT_TRUE(f->ComboCal->itemText(0).isEmpty());
    // A calendar of the list (long ones stay out under the month limit).
    const int index = 1;
    const int idCal = IdObjecte(f->ComboCal->objecte(index));
    const TCalendari* cal = model().Calendari(idCal);
    ASSERT_NE(cal, nullptr);
    // A listed calendar fails only when three things hold together: it lasts more than 3 months,
    // has no explicit days and does not cover the whole range. Item 0 is skipped because it stands
    // for no calendar.
    for (int i = 1; i < f->ComboCal->count(); ++i)
        EXPECT_FALSE(model().Calendari(IdObjecte(f->ComboCal->objecte(i)))->DuraMesDe(3) &&
                     model().Calendari(IdObjecte(f->ComboCal->objecte(i)))->DiesExplicits().isEmpty() &&
                     !model().Calendari(IdObjecte(f->ComboCal->objecte(i)))->EsTotElRang());
    f->TriarCalendari(index);
    EXPECT_EQ(periode_->IdCalendari(), idCal);
    EXPECT_EQ(avisos, 2);
    // With a calendar holding today, today does nothing.
    const QList<int> dies = cal->DiesMarcats(20, DataHoraLocal());
    ASSERT_FALSE(dies.isEmpty());
    const TDateTime diaCal = dies.first();
    ASSERT_TRUE(cal->ConteDia(diaCal));
    f->avui = [diaCal] { return diaCal; };
    const TDateTime primer = periode_->Primer(), darrer = periode_->Darrer();
    f->BotoAvui->click();
    EXPECT_EQ(periode_->Primer(), primer);
    EXPECT_EQ(periode_->Darrer(), darrer);
    EXPECT_EQ(avisos, 2);
    // Delete in the list removes the calendar from the period.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the checks can follow at once.
    QApplication::sendEvent(f->ComboCal, &del);
    EXPECT_EQ(periode_->Calendari(), nullptr);
    EXPECT_EQ(f->ComboCal->currentIndex(), 0);
    const int abans = avisos;
    // A change made by another view on the same period is reported once.
    periode_->Desplacar(1);
    f->Refrescar();
    f->Refrescar();
    EXPECT_EQ(avisos, abans + 1);
    f->resize(320, 90);
    DesarPantalla(f.get(), "FQuaOpcDates");
}

TEST_P(FQuaOpcDates, TypedDatesAndWeekCaption) {
    const QStringList o = opcionsPeriode("01/03/2026", "31/03/2026", TQuaOpcDat::PasSetmana);
    novesOpcions(&o);
    int avisos = 0;
    {
        auto f = frame(&avisos);
        EXPECT_TRUE(f->RBIncSet->isChecked());
        EXPECT_EQ(f->RBIncSet->text(), "S");
        // A typed last day applies when the editing ends.
        f->DataFin->setValor(data(2026, 3, 20));
        EXPECT_EQ(periode_->Darrer(), data(2026, 3, 31));
        // Setting the field's value left the period ending on 31 March; this call, with F for the
        // last day, is what carries the 20th into it.
        f->DataCanviada("F");
        EXPECT_EQ(periode_->Darrer(), data(2026, 3, 20));
        EXPECT_EQ(avisos, 1);
    }
    const int idioma = marc_.idioma;
    // The caption is read from a second frame built after the language change. A failed EXPECT
    // does not leave the test, so the old language is put back below in either case.
    marc_.idioma = 9;
    auto f = frame(&avisos);
    EXPECT_EQ(f->RBIncSet->text(), "W");
    marc_.idioma = idioma;
}

TEST_P(FQuaOpcDates, StoredValuesOutOfRangeKeepTheDefaults) {
    // The step 7 and the limit -2 are outside the accepted ranges. The step falls back to 1, which
    // is the month, and the limit to 3.
    const QStringList o = {"DATINI=01/03/2026", "DATFIN=31/03/2026", "DATINC=7", "DATLIM=-2"};
    novesOpcions(&o);
    int avisos = 0;
    auto f = frame(&avisos);
    EXPECT_TRUE(f->RBIncMes->isChecked());
    EXPECT_EQ(periode_->Limit(), 3);
    // The filter looks for the text inside each report line, so a size of 1 also shows that the
    // value was not reported twice.
    EXPECT_EQ(informes_.linies.filter("DATINC=7; default 1").size(), 1);
    EXPECT_EQ(informes_.linies.filter("DATLIM=-2; default 3").size(), 1);
    EXPECT_TRUE(ui_.missatges.isEmpty()) << "no dialog on opening";
}

INSTANTIATE_TEST_SUITE_P(Bd, FQuaOpcDates, testing::Values(int(BD_SQLITE)), testdb::kindName);
