// The calendar page: the weekday number both ways, the planner marking the
// days the roster model holds, the explicit day list edited in the planner,
// saves through the card's change into the tables and the model (weekdays,
// dates, days, included and excluded calendars), a failed statement that
// leaves everything as it was, the validation, bad stored values, a row
// that is missing; and the audit of both page classes' names.

#include "RotacioCalendariProva.h"

#include "../records/AuditoriaNoms.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "controls/RutinesControl.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "pages/RegCalendari01.h"
#include "pages/RegRotacio01.h"
#include "records/DetallRegistre.h"
#include "roster/Calendari.h"
#include "roster/Grups.h"

#include <QTabWidget>

namespace {

// The number is read digit by digit in decimal: each marked weekday adds its position counted from
// 1, in ascending order. Positions 1, 3 and 7 marked give 137, and none marked gives 0.
TEST(CalendariDiesSet, WeekdayNumberBothWays) {
    struct Cas {
        QList<bool> marcats;
        int numero;
    } casos[] = {
        {{true, true, true, true, true, false, false}, 12345},
        {{false, false, false, false, false, true, true}, 67},
        {{false, false, false, false, false, false, false}, 0},
        {{true, false, true, false, false, false, true}, 137},
    };
    TCheckListEdit edit;
    // The items are indexed from 0 but stand for the digits 1 to 7, so digit d is item d - 1.
    for (int i = 1; i <= 7; ++i) edit.afegir(QString::number(i), i);
    for (const Cas& c : casos) {
        EXPECT_EQ(TRegCalendari01::NumeroDiesSet(c.marcats), c.numero);
        // One list serves all the cases in turn, so this call must also clear old marks: 67
        // follows 12345 and passes only if items 0 to 4 are unmarked again.
        TRegCalendari01::MarcarDiesSet(&edit, c.numero);
        QList<bool> llegits;
        for (int i = 0; i < edit.count(); ++i) llegits << edit.marcat(i);
        EXPECT_EQ(llegits, c.marcats) << c.numero;
    }
    // A digit beyond the items is ignored.
    TRegCalendari01::MarcarDiesSet(&edit, 129);
    // 129 marks the digits 1 and 2, which are items 0 and 1, while 9 finds no item. Item 6 was
    // still marked from the last case, 137, so it also has to be cleared here.
    EXPECT_TRUE(edit.marcat(0) && edit.marcat(1));
    EXPECT_FALSE(edit.marcat(6));
}

// Fixture that opens calendar cards and compares two lists of days: those the planner marks
// (marcats) and those the calendar in the model holds (delModel). Both come out in ascending
// order, so they can be compared directly.
class PaginaCalendari : public ProvaRotacioCalendari {
protected:
    // The card comes back through f and the page as the result. The result is null when either is
    // absent, so a test must check it before use. A new calendar is opened with id 0 and mode 1.
    TRegCalendari01* obrirCalendari(TDetallRegistre*& f, int id, int mode = 0) {
        f = obrir(id, ModulCalendaris, mode);
        return f ? dynamic_cast<TRegCalendari01*>(pagina(f, "TRegCalendari01")) : nullptr;
    }
    // The planner shows a month; the days it marks.
    static QList<QDate> marcats(TRegCalendari01* p, int any, int mes) {
        // The page is turned first because the marks are read for the month on show. They include
        // days of the neighbouring months that share its grid, so a caller can get dates outside
        // mes.
        auto* planner = control<TPlannerCalendar>(p, "FullMes");
        planner->setCurrentPage(any, mes);
        QList<QDate> r(planner->diesTriats().cbegin(), planner->diesTriats().cend());
        std::sort(r.begin(), r.end());
        return r;
    }
    // The days of the 42 cells of a month that a calendar holds.
    static QList<QDate> delModel(const TCalendari* c, int any, int mes) {
        QList<QDate> r;
        const QDate primer(any, mes, 1);
        // Goes back to the Monday on or before the 1st. 1 March 2026 is a Sunday (7), so the grid
        // starts 6 days earlier, on 23 February, and its 42 cells end on 5 April. A month that
        // begins on a Monday starts with itself.
        const QDate dilluns = primer.addDays(1 - primer.dayOfWeek());
        for (int i = 0; i < 42; ++i)
            if (c->ConteDia(DataHora(dilluns.addDays(i)))) r << dilluns.addDays(i);
        return r;
    }
    // Selecting a date in code does not send the calendar's clicked signal, so it is emitted by
    // hand to reach the page as a user's click would.
    static void clicarDia(TRegCalendari01* p, const QDate& dia) {
        auto* planner = control<TPlannerCalendar>(p, "FullMes");
        planner->setSelectedDate(dia);
        emit planner->clicked(dia);
    }
    // Fills both pickers and then runs the page's change handler once, so the handler sees the new
    // pair and not one new date beside an old one. An invalid QDate means no date.
    static void dates(TRegCalendari01* p, const QDate& ini, const QDate& fin) {
        for (auto [nom, d] : {std::pair{"DataIni", ini}, std::pair{"DataFin", fin}}) {
            auto* picker = control<TDateTimePicker>(p, nom);
            // A missing date is the value 0 together with a format of one space, which shows
            // nothing. Both are set, since the format alone would leave the old value behind.
            picker->setValor(d.isValid() ? DataHora(d) : 0);
            picker->setFormat(d.isValid() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral(" "));
        }
        p->DataIniChange();
    }
};

TEST_P(PaginaCalendari, ThePlannerMarksTheDaysOfTheModelsCalendar) {
    TDetallRegistre* f = nullptr;
    TRegCalendari01* p = obrirCalendari(f, rotcal::Feiners);
    ASSERT_NE(p, nullptr);
    // The card's pages: the calendar and its links page; its links get no tab of their own.
    EXPECT_EQ(f->Pagines().size(), 2);
    // The page itself still has to know both kinds of link, even though they have no tab.
    ASSERT_NE(p->DescriptorVincle(VincleCalendariInclos), nullptr);
    ASSERT_NE(p->DescriptorVincle(VincleCalendariExclos), nullptr);
    EXPECT_EQ(control<TEdit>(p, "EditNom")->text(), "Feiners");
    EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataIni")->valor()), QDate(2026, 3, 1));
    EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataFin")->valor()), QDate(2026, 3, 31));
    EXPECT_FALSE(control<TDateTimePicker>(p, "DataIni")->enBlanc());
    EXPECT_EQ(p->NumeroDiesSet(), 12345);
    const QList<QDate> marc = marcats(p, 2026, 3);
    // March 2026 has 5 Sundays and 4 Saturdays, so 31 - 9 = 22 weekdays remain. The February and
    // April cells of the same grid lie outside the calendar's dates and add none.
    EXPECT_EQ(marc.size(), 22);
    EXPECT_EQ(marc, delModel(grups()->Calendari(rotcal::Feiners), 2026, 3));
    // 1 April 2026 is a Wednesday, so the April grid begins on Monday 30 March, a day the calendar
    // still covers.
    EXPECT_EQ(marcats(p, 2026, 4).first(), QDate(2026, 3, 30));
    f->show();
    // The last check left the planner on April, so March is brought back for the picture.
    control<TPlannerCalendar>(p, "FullMes")->setCurrentPage(2026, 3);
    DesarPantalla(f, QStringLiteral("PaginaCalendari_Feiners"));

    // An included calendar marks its days whatever the weekdays.
    tancarFitxes();
    p = obrirCalendari(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    const QList<QDate> ambFestes = marcats(p, 2026, 3);
    EXPECT_EQ(ambFestes, delModel(grups()->Calendari(rotcal::AmbFestes), 2026, 3));
    // 2 and 4 March are days of the included calendar Festes, a Monday and a Wednesday.
    EXPECT_TRUE(ambFestes.contains(QDate(2026, 3, 2)) && ambFestes.contains(QDate(2026, 3, 4)));
}

// Changes weekdays, dates and links on the page, checks the planner before saving, and after
// saving checks the same change in the tables, in the model and in the planner again.
TEST_P(PaginaCalendari, WeekdaysDatesAndLinksRoundTripThroughTheModel) {
    TDetallRegistre* f = nullptr;
    TRegCalendari01* p = obrirCalendari(f, rotcal::AmbFestes);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    ASSERT_EQ(p->Element->Mode, 2);
    auto* dies = control<TCheckListEdit>(p, "CLEDiesSet");
    // Items 5 and 6 are Saturday and Sunday, the digits 6 and 7. The stored number becomes exactly
    // 67, so no other weekday was marked before.
    dies->marcar(5, true);
    dies->marcar(6, true);
    p->Refrescar();
    dates(p, QDate(2026, 3, 1), QDate(2026, 3, 15));
    // The links page excludes Feiners and drops Festes: the planner follows at once.
    p->EliminarVincle(VincleCalendariInclos, rotcal::Festes);
    // The second argument lists the links taken out and the third those put in. The page is told
    // after each change to its links, so the planner can be checked before anything is saved.
    p->VinclesModificats(VincleCalendariInclos, {rotcal::Festes}, {});
    p->AfegirVincle(VincleCalendariExclos, rotcal::Feiners);
    p->VinclesModificats(VincleCalendariExclos, {}, {rotcal::Feiners});
    // These are the Saturdays and Sundays from 1 to 15 March. Excluding Feiners takes nothing from
    // them, as it holds Monday to Friday, and 2 and 4 March are gone along with Festes.
    EXPECT_EQ(marcats(p, 2026, 3), (QList<QDate>{QDate(2026, 3, 1), QDate(2026, 3, 7), QDate(2026, 3, 8),
                                                 QDate(2026, 3, 14), QDate(2026, 3, 15)}));
    // Taken before the save, so that a higher number afterwards shows the model has changed.
    const quint64 revisio = grups()->Revisio();
    f->BotoSalvarClick();
    // A successful save returns the card to view mode, 0. If it does not, the messages collected
    // by the interface are printed as the reason.
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    const QStringList fila =
        files(QStringLiteral("SELECT CalSet, CalInx, CalIni, CalFix, CalFin, CalTot, CalLis FROM detcal WHERE CalId = %1")
                  .arg(rotcal::AmbFestes));
    ASSERT_EQ(fila.size(), 1);
    // The row is one text with its columns joined by a bar: CalSet 67 and CalInx 1 at the start,
    // CalTot 0 and CalLis 0 at the end. The dates in between are checked through Inici and Fi of
    // the model below.
    EXPECT_TRUE(fila[0].startsWith("67|1|")) << fila[0].toStdString();
    EXPECT_TRUE(fila[0].endsWith("|0|0")) << fila[0].toStdString();
    // A single row in state 0 may remain, the excluded Feiners under 3057. The dropped Festes must
    // leave none under 3058.
    EXPECT_EQ(files(QStringLiteral("SELECT XnoXfi, XnoDst FROM xno WHERE XnoOri = %1 AND XnoEst = 0 AND XnoXfi IN "
                                   "(3057, 3058)")
                        .arg(rotcal::AmbFestes)),
              QStringList{QStringLiteral("3057|%1").arg(rotcal::Feiners)});
    // The model holds the calendar read again from the tables.
    const TCalendari* c = grups()->Calendari(rotcal::AmbFestes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CalSet(), 67);
    EXPECT_EQ(aQDate(c->Inici()), QDate(2026, 3, 1));
    EXPECT_EQ(aQDate(c->Fi()), QDate(2026, 3, 15));
    EXPECT_EQ(c->IdsInclosos(), QList<int>{});
    EXPECT_EQ(c->IdsExclosos(), QList<int>{rotcal::Feiners});
    EXPECT_GT(grups()->Revisio(), revisio);
    // The planner was right before the save from the page's own values. Now it must also agree
    // with the calendar the model holds.
    EXPECT_EQ(marcats(p, 2026, 3), delModel(c, 2026, 3));
}

TEST_P(PaginaCalendari, TheExplicitListIsEditedInThePlanner) {
    TDetallRegistre* f = nullptr;
    TRegCalendari01* p = obrirCalendari(f, 0, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    f->show();
    control<TEdit>(p, "EditNom")->setText(QStringLiteral("Tres dies"));
    auto* llista = control<TCheckBox>(p, "CBLisDia");
    // Setting the box in code does not count as a click, so the page's click handler is called
    // after it. It swaps the panel of dates for the panel of days.
    llista->setChecked(true);
    p->CBLisDiaClick();
    EXPECT_FALSE(control<QWidget>(p, "PanelDies")->isHidden());
    EXPECT_TRUE(control<QWidget>(p, "PanelDates")->isHidden());
    control<TPlannerCalendar>(p, "FullMes")->setCurrentPage(2026, 3);
    // The days are clicked out of order, 9, 2 and 4, so the ascending list below shows that the
    // page sorts them.
    for (const QDate& d : {QDate(2026, 3, 9), QDate(2026, 3, 2), QDate(2026, 3, 4)}) clicarDia(p, d);
    auto* g = control<TAdvStringGrid>(p, "Graella");
    // Days are kept as serial numbers: 46083 is 2 March 2026, so 4 March is 46085 and 9 March is
    // 46090. Row 0 of the grid is the header, which puts the earliest day in row 1.
    EXPECT_EQ(p->DiesDeGraella(), (QList<int>{46083, 46085, 46090}));
    EXPECT_EQ(g->cell(1, 1), "02/03/2026");
    // With an explicit list the two dates follow it: the start is its first day and the end its
    // last.
    EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataIni")->valor()), QDate(2026, 3, 2));
    EXPECT_EQ(aQDate(control<TDateTimePicker>(p, "DataFin")->valor()), QDate(2026, 3, 9));
    EXPECT_EQ(control<TLabel>(p, "EtiqNumDia")->text(), QStringLiteral("3 %1").arg(TextLiteral(7104)));
    EXPECT_EQ(marcats(p, 2026, 3), (QList<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 4), QDate(2026, 3, 9)}));
    DesarPantalla(f, QStringLiteral("PaginaCalendari_Llista"));
    // Clicking a day again takes it out.
    clicarDia(p, QDate(2026, 3, 4));
    EXPECT_EQ(p->DiesDeGraella(), (QList<int>{46083, 46090}));

    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    // The card was opened with id 0, so the id of the new record is read after the save.
    const int id = p->Element->RegId;
    // The list is stored in CalDia as ascending serial numbers separated by commas, with CalLis at
    // 1 and no weekdays in CalSet.
    EXPECT_EQ(files(QStringLiteral("SELECT CalLis, CalDia, CalSet FROM detcal WHERE CalId = %1").arg(id)),
              QStringList{"1|46083,46090|0"});
    const TCalendari* c = grups()->Calendari(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DiesExplicits(), (QList<int>{46083, 46090}));
    EXPECT_EQ(c->Nom, "Tres dies");

    // Removing the checked days: the last one leaves an empty row, the header
    // unchecked and both dates blank.
    f->BotoCanviarClick();
    // Checking the header box checks the rows below it. Row 2 is the last of the two days, so it
    // stands for the whole list here.
    g->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(g->checkBoxMarcat(0, 2));
    EXPECT_TRUE(control<TSpeedButton>(p, "BotoTreuDia")->isEnabled());
    clicarDia(p, QDate(2026, 3, 2));
    clicarDia(p, QDate(2026, 3, 9));
    // The grid keeps the header and one empty row, so a row count of 2 does not mean there is a
    // day. DiesDeGraella has to skip that row.
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_TRUE(p->DiesDeGraella().isEmpty());
    EXPECT_FALSE(g->checkBoxMarcat(0, 0));
    EXPECT_TRUE(control<TDateTimePicker>(p, "DataIni")->enBlanc());
    EXPECT_TRUE(control<TDateTimePicker>(p, "DataFin")->enBlanc());
    // An empty list is refused and nothing is written.
    int camp = 0;
    QString missatge;
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(missatge, TextLiteral(30313));
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    // The row still holds both days from the first save, and the card stays in change mode with
    // its empty list.
    EXPECT_EQ(files(QStringLiteral("SELECT CalDia FROM detcal WHERE CalId = %1").arg(id)), QStringList{"46083,46090"});
}

// Makes the update of detcal fail, checks that tables, model and card stay as they were, then
// removes the obstacle and saves the same card again.
TEST_P(PaginaCalendari, AFailedStatementLeavesTablesAndModelAsTheyWere) {
    TDetallRegistre* f = nullptr;
    TRegCalendari01* p = obrirCalendari(f, rotcal::Feiners);
    ASSERT_NE(p, nullptr);
    f->BotoCanviarClick();
    control<TEdit>(p, "EditNom")->setText(QStringLiteral("Laborables"));
    control<TCheckListEdit>(p, "CLEDiesSet")->marcar(5, true);
    p->Refrescar();
    const QString fila = QStringLiteral("SELECT CalNom, CalSet FROM detcal WHERE CalId = %1").arg(rotcal::Feiners);
    const QStringList abans = files(fila);
    const quint64 revisio = grups()->Revisio();
    // Installs a trigger under the name no_cal that makes any update of detcal fail. The same name
    // removes it below.
    fallarSentencia(QStringLiteral("no_cal"), QStringLiteral("BEFORE UPDATE"), QStringLiteral("detcal"));
    f->BotoSalvarClick();
    EXPECT_EQ(p->Element->Mode, 2);
    EXPECT_EQ(files(fila), abans);
    // An unchanged revision shows that the model was not touched, beyond the two values compared
    // next.
    EXPECT_EQ(grups()->Revisio(), revisio);
    EXPECT_EQ(grups()->Calendari(rotcal::Feiners)->CalSet(), 12345);
    EXPECT_EQ(grups()->Calendari(rotcal::Feiners)->Nom, "Feiners");
    treureTrigger(QStringLiteral("no_cal"));
    // Emptied so that a message printed by the next check belongs to the second save.
    ui_.missatges.clear();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    // Nothing was typed again, so both edits survived the failure: the new name, and Saturday
    // added to 12345 as the digit 6.
    EXPECT_EQ(files(fila), QStringList{"Laborables|123456"});
    EXPECT_EQ(grups()->Calendari(rotcal::Feiners)->CalSet(), 123456);
}

TEST_P(PaginaCalendari, BadStoredValuesAndMissingDatesOrRows) {
    // A day text with items that are no days, a weekday digit beyond Sunday.
    exec({"UPDATE detcal SET CalDia = 'x,0,46085,-5,,46083', CalSet = 129 WHERE CalId = 9300021"});
    TDetallRegistre* f = nullptr;
    TRegCalendari01* p = obrirCalendari(f, rotcal::Festes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DiesDeGraella(), (QList<int>{46083, 46085}));
    EXPECT_EQ(p->NumeroDiesSet(), 12);
    tancarFitxes();

    // Neither dates nor always: refused, nothing written.
    const int calendaris = compta("SELECT COUNT(*) FROM detcal");
    p = obrirCalendari(f, 0, 1);
    ASSERT_NE(p, nullptr);
    control<TEdit>(p, "EditNom")->setText(QStringLiteral("Sense dates"));
    dates(p, QDate(), QDate());
    int camp = 0;
    QString missatge;
    EXPECT_FALSE(p->ComprovarDades(camp, missatge));
    EXPECT_EQ(missatge, TextLiteral(30314));
    f->BotoSalvarClick();
    // The card stays in new mode, 1, and the count taken before shows that no row was added.
    EXPECT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(compta("SELECT COUNT(*) FROM detcal"), calendaris);
    // One date of the two is enough.
    dates(p, QDate(2026, 3, 1), QDate());
    EXPECT_TRUE(p->ComprovarDades(camp, missatge));
    // The start date alone: the end stays empty and the model runs on to its end.
    MostrarDataHoraControls(0, control<TDateTimePicker>(p, "DataFin"), nullptr, 0);
    // The helper dates runs only the handler of the start date, so the one of the end date is
    // called here after blanking it.
    p->DataFinChange();
    f->BotoSalvarClick();
    ASSERT_EQ(p->Element->Mode, 0) << ui_.missatges.join('\n').toStdString();
    // CalInx 1 says there is a start date and CalFix 0 that there is no end date. The model then
    // gives FiRang as the end.
    EXPECT_EQ(files(QStringLiteral("SELECT CalInx, CalFix FROM detcal WHERE CalId = %1").arg(p->Element->RegId)),
              QStringList{"1|0"});
    const TCalendari* c = grups()->Calendari(p->Element->RegId);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aQDate(c->Inici()), QDate(2026, 3, 1));
    EXPECT_EQ(c->Fi(), TCalendari::FiRang);
    tancarFitxes();

    // The record exists in reg but gets no row in detcal. Its card must still open, with a message
    // that ends in the id.
    exec({"INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom) VALUES (9300098,3034,0,9300098,0,'A','Sense fila')"});
    marc_.llistaReg->Registre(9300098, true);
    // Emptied so that the last message can only come from opening this card.
    ui_.missatges.clear();
    p = obrirCalendari(f, 9300098);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(ui_.missatges.isEmpty());
    EXPECT_EQ(ui_.missatges.last(), QStringLiteral("[1002] : %1 9300098").arg(TextLiteral(28013)));
}

// A new calendar opened from another record (as a calendar's link chooser
// opens one) starts with that record's name; one opened plainly starts empty.
TEST_P(PaginaCalendari, ANewCalendarFromASourceRecordStartsWithItsName) {
    // The source record must have a name. With an empty one the comparison below would also pass
    // if nothing were copied.
    ASSERT_FALSE(files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(rotcal::AmbFestes)).value(0).isEmpty());
    TObrirDetall o;
    o.estructura = ModulCalendaris;
    o.mode = 1;
    o.tipus = 4;
    o.registreEnllac = rotcal::AmbFestes;
    TDetallRegistre* f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    auto* p = dynamic_cast<TRegCalendari01*>(pagina(f, "TRegCalendari01"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Element->Mode, 1);
    EXPECT_EQ(control<TEdit>(p, "EditNom")->text(),
              files(QStringLiteral("SELECT RegNom FROM reg WHERE RegId = %1").arg(rotcal::AmbFestes)).value(0));
    tancarFitxes();

    // The same request is used again with just the source record removed, so any difference in the
    // name comes from that field.
    o.registreEnllac = 0;
    f = obrirFitxa(o);
    ASSERT_NE(f, nullptr);
    p = dynamic_cast<TRegCalendari01*>(pagina(f, "TRegCalendari01"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(control<TEdit>(p, "EditNom")->text(), QString());
}

// The audit receives a function that creates the page and returns the names it could not find, so
// an empty list means none is missing.
TEST_P(PaginaCalendari, BothPageClassesHaveEveryNameTheirMetadataGives) {
    EXPECT_EQ(AuditarNomsClasse([] { return static_cast<TReg*>(new TRegCalendari01); }), QStringList());
    EXPECT_EQ(AuditarNomsClasse([] { return static_cast<TReg*>(new TRegRotacio01); }), QStringList());
}

MORV_PROVA_FITXA(PaginaCalendari);

}  // namespace
