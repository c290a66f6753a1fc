/*
 * Edits one calendar record and previews its days on a month planner. Changes to dates, weekdays,
 * the day list or the linked calendars go through Refrescar, which turns the controls into
 * columns, has a new TCalendari read them and repaints the planner from it. The day list lives in
 * the grid, with day numbers as cell objects, while the linked calendars live in inclosos_ and
 * exclosos_. Loading fills the controls with construida_ off, so that one rebuild at the end
 * replaces one per control. Saving reads the stored calendar back only after the transaction is
 * confirmed and then passes it to the roster.
 */
#include "pages/RegCalendari01.h"

#include "common/Consulta.h"
#include "common/DataHora.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/IdiomaQt.h"
#include "controls/Llistes.h"
#include "controls/Recursos.h"
#include "controls/RutinesControl.h"
#include "controls/ValorsControls.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "pages/NomLiteral.h"
#include "pages/PestanyaPagina.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"
#include "roster/Calendari.h"
#include "roster/Grups.h"

#include <QLocale>
#include <QTextCharFormat>
#include <algorithm>

#include "ui_RegCalendari01.h"

namespace {

constexpr int LitPestanya = 100398, LitSel = 28575, LitDis = 29911, LitAvui = 28902, LitDilluns = 28741,
              LitGener = 28748, LitTreuDia = 30361, LitData = 18001, LitDies = 7104, LitLlistaBuida = 30313,
              LitSenseDates = 30314;
// Units of the relative range: day, week, month, year (28159 for the year, not 28158).
constexpr int LitsUnitats[4] = {28155, 28156, 28157, 28159};

// Text that is not a whole number counts as 0: " 12 " gives 12, while "" and "12a" give 0. Callers
// can therefore not tell a typed 0 from a blank.
int enter(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString textData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A null picker, a blank one and one holding 0 all count as having no date.
bool teData(const TSelectorDataHora* p) { return p && !p->enBlanc() && p->valor() > 0; }

// Ids as a text of the page's state, and back.
QString textIds(const QList<int>& ids) {
    QStringList t;
    for (int id : ids) t << QString::number(id);
    return t.join(QLatin1Char(','));
}

// Empty parts are skipped, so the empty text that textIds makes of an empty list comes back as an
// empty list and not as a single 0.
QList<int> idsDeText(const QString& text) {
    QList<int> ids;
    for (const QString& t : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) ids << t.toInt();
    return ids;
}

}  // namespace

// Plain pointers to the form's widgets, which this struct does not delete. The constructor fills
// it by position, so a field added or moved here has to be added or moved in that initializer too.
struct TRegCalendari01::Controls {
    TEdit *EditNom, *EditLit, *EditCalIdf, *EditCalRni, *EditCalRnn;
    TCheckBox *CBSempre, *CBLisDia, *CBCalRel, *CBCalVis;
    TPanel *PanelDates, *PanelDies, *PanelDiesCap, *PanelDisseny;
    TDateTimePicker *DataIni, *DataFin;
    TCheckListEdit* CLEDiesSet;
    TLabel *EtiqDiesSet, *EtiqSel, *EtiqNumDia, *EtiqDis, *EtiqRelIni, *EtiqRelNum;
    TSpeedButton* BotoTreuDia;
    TButton* BotoLit;
    TAdvStringGrid* Graella;
    TPlannerCalendar* FullMes;
    TSpinEdit* SpinCalOrd;
    TComboBox *ComboCalRpi, *ComboCalRpn;
};

TRegCalendari01::TRegCalendari01(QWidget* pare) : TReg(pare), c_(std::make_unique<Controls>()) {
    auto* disseny = new QWidget;
    Ui::RegCalendari01 ui;
    ui.setupUi(disseny);
    *c_ = Controls{ui.EditNom,     ui.EditLit,      ui.EditCalIdf,  ui.EditCalRni,  ui.EditCalRnn,   ui.CBSempre,
                   ui.CBLisDia,    ui.CBCalRel,     ui.CBCalVis,    ui.PanelDates,  ui.PanelDies,    ui.PanelDiesCap,
                   ui.PanelDisseny, ui.DataIni,     ui.DataFin,     ui.CLEDiesSet,  ui.EtiqDiesSet,  ui.EtiqSel,
                   ui.EtiqNumDia,  ui.EtiqDis,      ui.EtiqRelIni,  ui.EtiqRelNum,  ui.BotoTreuDia,  ui.BotoLit,
                   ui.Graella,     ui.FullMes,      ui.SpinCalOrd,  ui.ComboCalRpi, ui.ComboCalRpn};
    InstallarDisseny(disseny);
    // The page's own handlers, before the binding gives the controls its own.
    Controls& c = *c_;
    // Both pickers share one set of handlers. The flag is worked out per picker and captured by
    // value, because the loop variable is gone by the time an event arrives.
    for (TDateTimePicker* d : {c.DataIni, c.DataFin}) {
        const bool ini = d == c.DataIni;
        d->Events.alCanviar = [this, ini](QWidget*) { ini ? DataIniChange() : DataFinChange(); };
        d->Events.alSortir = [this, ini](QWidget*) { ini ? DataIniChange() : DataFinChange(); };
        d->Events.alTancar = [this, ini](QWidget*) { ini ? DataIniChange() : DataFinChange(); };
        d->Events.alClicar = [this, d](QWidget*) {
            FormatDataHora(d);
            Refrescar();
        };
    }
    c.CBSempre->Events.alClicar = [this](QWidget*) { CBSempreClick(); };
    c.CBLisDia->Events.alClicar = [this](QWidget*) { CBLisDiaClick(); };
    // The relative box shares the list box's handler, since both change which panels show as well
    // as the calendar's columns.
    c.CBCalRel->Events.alClicar = [this](QWidget*) { CBLisDiaClick(); };
    auto refrescar = [this](QWidget*) { Refrescar(); };
    c.CLEDiesSet->Events.alClicar = refrescar;
    c.CLEDiesSet->Events.alCanviar = refrescar;
    c.CLEDiesSet->Events.alSortir = refrescar;
    c.CLEDiesSet->Events.alTancar = refrescar;
    c.ComboCalRpi->Events.alSeleccionar = refrescar;
    c.ComboCalRpn->Events.alSeleccionar = refrescar;
    c.EditCalRni->Events.alCanviar = refrescar;
    c.EditCalRnn->Events.alCanviar = refrescar;
    c.FullMes->Events.alClicar = [this](QWidget*) { FullMesDaySelect(c_->FullMes->selectedDate()); };
    connect(c.FullMes, &QCalendarWidget::currentPageChanged, this, [this](int, int) { MarcarMes(); });
    // Qt emits cellChanged for changes made by code as well as by the user, which is why the
    // methods that fill the grid hold a QSignalBlocker while they write.
    connect(c.Graella, &QTableWidget::cellChanged, this, [this](int fila, int col) { GraellaCheckBoxClick(fila, col); });
    c.BotoTreuDia->Events.alClicar = [this](QWidget*) { BotoTreuDiaClick(); };
    c.EditNom->Events.alCanviar = [this](QWidget*) { EditNomChange(); };
    c.EditLit->Events.alSortir = [this](QWidget*) { EditLitExit(); };
    c.BotoLit->Events.alClicar = [this](QWidget*) { BotoLitClick(); };

    // A calendar exists from construction on, so MarcarMes and TextDies can use cal_ without a
    // null test before any record is loaded.
    cal_ = NouCalendari(nullptr);
}

// Without a roster in the context the calendar is built with null lists and a null service, so the
// page can still be created.
std::unique_ptr<TCalendari> TRegCalendari01::NouCalendari(const TOpcionsCalendari* opcions) {
    TGrups* grups = marc().grups;
    return std::make_unique<TCalendari>(grups ? grups->Calendaris() : nullptr, grups ? grups->Lit() : nullptr, opcions,
                                        grups ? grups->Servei() : nullptr);
}

// Replaces the working calendar and both link lists with what the stored record says, so links
// changed on the page but not stored are dropped. Used on loading and after a confirmed save.
void TRegCalendari01::LlegirCalendariDesat() {
    TOpcionsCalendari opcions;
    opcions.valors = {QStringLiteral("CAL=%1").arg(Element ? Element->RegId : 0)};
    cal_ = NouCalendari(&opcions);
    inclosos_ = cal_->IdsInclosos();
    exclosos_ = cal_->IdsExclosos();
}

// Defined here and not in the header, because unique_ptr can only destroy Controls and TCalendari
// where both types are complete.
TRegCalendari01::~TRegCalendari01() = default;

// ---------------------------------------------------------------- creation

void TRegCalendari01::PrepararControls() {
    TReg::PrepararControls();
    Controls& c = *c_;
    // The day list stands for the stored day text (CalDia): the page reads
    // and writes it, the binding leaves grids alone.
    if (Ext && Ext->IndexCamp(QStringLiteral("Graella")) >= 0)
        CampsControls.insert(IndexComponent(c.Graella), Ext->IndexCamp(QStringLiteral("Graella")));
    PosarTitolPestanya(*this, LitPestanya);
    c.EtiqSel->setText(TextLiteral(LitSel) + QLatin1Char(':'));
    c.EtiqDis->setText(TextLiteral(LitDis));
    c.EtiqNumDia->clear();
    c.EtiqNumDia->setContentsMargins(4, 0, 0, 0);
    // The planner's texts: the weekday and month names of the literals.
    // The planner names weekdays and months in the program's language.
    c.FullMes->setLocale(LocaleIdioma(marc().idioma));
    c.FullMes->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c.FullMes->setFirstDayOfWeek(Qt::Monday);
    c.FullMes->setToolTip(QStringLiteral("%1 %2").arg(TextLiteral(LitAvui), textData(QDate::currentDate())));
    // Qt numbers weekdays from Monday as 1, while d starts at 0. The texts must have consecutive
    // ids from LitDilluns on: d = 2 takes 28743 for Wednesday, Qt's day 3.
    for (int d = 0; d < 7; ++d) {
        QTextCharFormat f = c.FullMes->weekdayTextFormat(Qt::DayOfWeek(d + 1));
        f.setToolTip(TextLiteral(LitDilluns + d));
        c.FullMes->setWeekdayTextFormat(Qt::DayOfWeek(d + 1), f);
    }
    Q_UNUSED(LitGener);
    c.PanelDisseny->setVisible(false);
    for (TComboBox* combo : {c.ComboCalRpi, c.ComboCalRpn}) {
        combo->clear();
        combo->setEditable(false);
        for (int u = 0; u < 4; ++u) {
            combo->addItem(TextLiteral(LitsUnitats[u]));
            // The unit's position, 0 for day to 3 for year, is kept as the item's object. Columnes
            // sends that number to the model, so reordering the units changes the meaning of the
            // stored values.
            combo->setItemData(u, u, RolsControl::Objecte);
        }
    }
    c.BotoTreuDia->setToolTip(TextLiteral(LitTreuDia));
    c.BotoTreuDia->setGlyph(CarregarBitmapRecurs(QStringLiteral("ESB-16")));
    // The day list: check boxes in column 0 (the header's checks every row), dates in column 1.
    TAdvStringGrid* g = c.Graella;
    // Held to the end of the method, so that setting up the cells does not call
    // GraellaCheckBoxClick.
    QSignalBlocker b(g);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setColumnCount(2);
    // The header plus one row is the smallest size the grid takes. An empty list is shown as a
    // single row without a day number, which AfegirDiaGraella fills and TreureDia restores.
    g->setRowCount(2);
    g->setFixedCols(0);
    g->setFixedRows(1);
    g->afegirCheckBox(0, 0, false);
    g->afegirCheckBox(0, 1, false);
    g->setCell(1, 0, TextLiteral(LitData));
    g->autoSizeCol(0);
    g->autoSizeCol(1);
    g->setColumnWidth(1, std::max(80, g->columnWidth(1)));
    // From here on Refrescar and the date handlers do their work; events fired during creation
    // were ignored.
    construida_ = true;
}

// ---------------------------------------------------------------- weekdays and days

int TRegCalendari01::NumeroDiesSet(const QList<bool>& marcats) {
    // Items 1, 3 and 5 checked build up as 1, 13, 135. The limit of nine keeps every position a
    // single digit and the largest result, 123456789, within an int.
    int n = 0;
    for (int i = 0; i < marcats.size() && i < 9; ++i)
        if (marcats[i]) n = n * 10 + (i + 1);
    return n;
}

int TRegCalendari01::NumeroDiesSet() const {
    QList<bool> marcats;
    for (int i = 0; i < c_->CLEDiesSet->count(); ++i) marcats << c_->CLEDiesSet->marcat(i);
    return NumeroDiesSet(marcats);
}

void TRegCalendari01::MarcarDiesSet(TCheckListEdit* edit, int numero) {
    if (!edit) return;
    for (int i = 0; i < edit->count(); ++i) edit->marcar(i, false);
    // 135 checks the items at indexes 0, 2 and 4. A digit 0 gives index -1 and is skipped, so 0 or
    // a negative number leaves everything unchecked.
    for (const QChar d : QString::number(std::max(0, numero))) {
        const int i = d.digitValue() - 1;
        if (i >= 0 && i < edit->count()) edit->marcar(i, true);
    }
}

QString TRegCalendari01::TextDies() const {
    QStringList t;
    for (int d : cal_->DiesExplicits()) t << QString::number(d);
    return t.join(QLatin1Char(','));
}

QList<int> TRegCalendari01::DiesDeGraella() const {
    QList<int> dies;
    const TAdvStringGrid* g = c_->Graella;
    for (int f = 1; f < g->rowCount(); ++f) {
        const QVariant o = g->objecte(1, f);
        // Stopping at the first row without a day is enough because days are added and sorted from
        // the top with no gaps.
        if (!o.isValid() || o.toInt() <= 0) break;
        dies << o.toInt();
    }
    return dies;
}

// Adds the day at the bottom without looking for a duplicate or keeping the order, so callers run
// OrdenarGraella afterwards.
void TRegCalendari01::AfegirDiaGraella(const QDate& dia) {
    TAdvStringGrid* g = c_->Graella;
    QSignalBlocker b(g);
    int f = g->rowCount() - 1;
    // The last row is in use, so a new one is needed, and its check box starts like the header's.
    // Otherwise the last row is the empty one of a blank list and is filled in place.
    if (g->objecte(1, f).toInt() > 0) {
        g->setRowCount(g->rowCount() + 1);
        ++f;
        g->afegirCheckBox(0, f, g->checkBoxMarcat(0, 0));
    }
    g->setCell(1, f, textData(dia));
    // The object, not the shown text, is the day the other methods read. It is cut to a whole
    // number so that it can be compared for equality.
    g->setObjecte(1, f, int(DataHora(dia)));
}

// Each day is sorted together with its check mark, so a checked row stays checked when it moves.
// The row count is not touched, and a list with no days writes nothing.
void TRegCalendari01::OrdenarGraella() {
    TAdvStringGrid* g = c_->Graella;
    QList<QPair<int, bool>> files;
    for (int f = 1; f < g->rowCount(); ++f)
        if (const int d = g->objecte(1, f).toInt(); d > 0) files.append({d, g->checkBoxMarcat(0, f)});
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QSignalBlocker b(g);
    for (int i = 0; i < files.size(); ++i) {
        g->setCheckBox(0, i + 1, files[i].second);
        g->setCell(1, i + 1, textData(aQDate(files[i].first)));
        g->setObjecte(1, i + 1, files[i].first);
    }
}

// Replaces the whole list; empty text clears it. Parts that are not positive numbers are dropped,
// so "45000,,x,44990" gives two rows, 44990 above 45000.
void TRegCalendari01::CarregarDies(const QString& text) {
    TAdvStringGrid* g = c_->Graella;
    {
        QSignalBlocker b(g);
        g->setRowCount(2);
        // takeItem counts row first and column second, the reverse of the grid's own cell calls,
        // and hands over the item, which must be deleted here. Removing it also removes the old
        // day number.
        delete g->takeItem(1, 0);
        delete g->takeItem(1, 1);
        g->afegirCheckBox(0, 1, false);
    }
    QList<int> dies;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const int d = enter(part);
        if (d <= 0) continue;
        dies << d;
        AfegirDiaGraella(aQDate(d));
    }
    // The working calendar gets the days at once, in text order. A later Refrescar builds it anew
    // from the sorted grid.
    cal_->PosarDiesExplicits(dies);
    OrdenarGraella();
}

void TRegCalendari01::TreureDia(int fila) {
    TAdvStringGrid* g = c_->Graella;
    QSignalBlocker b(g);
    // With more than one day the row goes away. The last day's row is emptied instead, keeping the
    // two-row minimum, and the header's mark is cleared with it.
    if (g->rowCount() > 2) {
        g->removeRow(fila);
        return;
    }
    delete g->takeItem(1, 0);
    delete g->takeItem(1, 1);
    g->afegirCheckBox(0, 1, false);
    g->setCheckBox(0, 0, false);
}

// Takes the first and last rows as the range, so the grid must already be sorted. An empty list
// gives both pickers flags 0 and value 0.
void TRegCalendari01::MostrarRang() {
    const QList<int> dies = DiesDeGraella();
    if (dies.isEmpty()) {
        for (TDateTimePicker* d : {c_->DataIni, c_->DataFin}) MostrarDataHoraControls(0, d, nullptr, 0);
        return;
    }
    MostrarDataHoraControls(FlagsDataHora::Data, c_->DataIni, nullptr, dies.first());
    MostrarDataHoraControls(FlagsDataHora::Data, c_->DataFin, nullptr, dies.last());
}

// ---------------------------------------------------------------- the working calendar

QStringList TRegCalendari01::Columnes() const {
    const Controls& c = *c_;
    auto u = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    auto objecte = [](TComboBox* combo) { return combo->currentIndex() >= 0 ? combo->objecte(combo->currentIndex()).toInt() : 0; };
    const bool llista = c.CBLisDia->isChecked();
    QStringList dies;
    for (int d : DiesDeGraella()) dies << QString::number(d);
    // The weekday number and the day list exclude each other: list mode sends CalSet=0, the other
    // mode an empty CalDia. Each date has a flag beside it, so a start of 5 March 2024 without an
    // end gives CalInx=1, CalIni=05/03/2024, CalFix=0 and an empty CalFin.
    return {QStringLiteral("CalId=%1").arg(Element ? Element->RegId : 0),
            QStringLiteral("CalNom=") + c.EditNom->text(),
            QStringLiteral("CalTot=") + u(c.CBSempre->isChecked()),
            QStringLiteral("CalInx=") + u(teData(c.DataIni)),
            QStringLiteral("CalIni=") + (teData(c.DataIni) ? textData(aQDate(c.DataIni->valor())) : QString()),
            QStringLiteral("CalFix=") + u(teData(c.DataFin)),
            QStringLiteral("CalFin=") + (teData(c.DataFin) ? textData(aQDate(c.DataFin->valor())) : QString()),
            QStringLiteral("CalSet=%1").arg(llista ? 0 : NumeroDiesSet()),
            QStringLiteral("CalLis=") + u(llista),
            QStringLiteral("CalDia=") + (llista ? dies.join(QLatin1Char(',')) : QString()),
            QStringLiteral("CalRel=") + u(c.CBCalRel->isChecked()),
            QStringLiteral("CalRpi=%1").arg(objecte(c.ComboCalRpi)),
            QStringLiteral("CalRni=%1").arg(enter(c.EditCalRni->text())),
            QStringLiteral("CalRpn=%1").arg(objecte(c.ComboCalRpn)),
            QStringLiteral("CalRnn=%1").arg(enter(c.EditCalRnn->text()))};
}

void TRegCalendari01::Refrescar() {
    if (!construida_) return;
    // A fresh calendar read by the model from the controls' columns, with
    // the calendars it includes and excludes.
    std::unique_ptr<TCalendari> nou = NouCalendari(nullptr);
    // The calendar's own columns are read first and the linked calendars added after, with 1 for
    // the included and -1 for the excluded.
    nou->Carregar(Columnes());
    nou->AfegirCalendaris(inclosos_, 1);
    nou->AfegirCalendaris(exclosos_, -1);
    // The old calendar is destroyed here, so a pointer obtained from Calendari() must not be kept
    // across a refresh. The planner and the day count below read the new one.
    cal_ = std::move(nou);
    MarcarMes();
    c_->EtiqNumDia->setText(QStringLiteral("%1 %2").arg(cal_->DiesExplicits().size()).arg(TextLiteral(LitDies)));
}

void TRegCalendari01::MarcarMes() {
    TPlannerCalendar* p = c_->FullMes;
    QSet<QDate> dies;
    // In list mode an empty list marks nothing, whatever the working calendar would answer.
    if (!(c_->CBLisDia->isChecked() && DiesDeGraella().isEmpty())) {
        const QDate primer(p->yearShown(), p->monthShown(), 1);
        // Steps back to the Monday on or before the first. 1 March 2024 is a Friday, day 5, so it
        // goes back 4 days to 26 February; 42 days from there reach 7 April, and any month fits.
        const QDate dilluns = primer.addDays(1 - primer.dayOfWeek());
        for (int i = 0; i < 42; ++i) {
            const QDate d = dilluns.addDays(i);
            if (cal_->ConteDia(DataHora(d))) dies.insert(d);
        }
    }
    p->setDiesTriats(dies);
}

// ---------------------------------------------------------------- handlers

bool TRegCalendari01::Editant() const { return Element && (Element->Mode == 1 || Element->Mode == 2); }

void TRegCalendari01::DataIniChange() {
    if (!construida_) return;
    // With a start of 10 May, an end of 3 May becomes 10 May and the save is stopped, while a
    // blank end is filled with 10 May without stopping it.
    if (teData(c_->DataIni) && (!teData(c_->DataFin) || c_->DataFin->valor() < c_->DataIni->valor())) {
        // An end before the start moves to the start: a save stops there,
        // so that the user sees the end it now has.
        if (teData(c_->DataFin)) AturarDesament();
        MostrarDataHoraControls(FlagsDataHora::Data, c_->DataFin, nullptr, c_->DataIni->valor());
    }
    Refrescar();
}

void TRegCalendari01::DataFinChange() {
    if (construida_) Refrescar();
}

void TRegCalendari01::CBSempreClick() {
    ActualitzarEstat();
    Refrescar();
}

void TRegCalendari01::CBLisDiaClick() {
    Refrescar();
    ActualitzarEstat();
}

void TRegCalendari01::FullMesDaySelect(const QDate& dia) {
    // The planner has already switched the day's mark; outside the list's
    // editing the marks go back to the calendar's days.
    if (!Editant() || !c_->CBLisDia->isChecked() || !dia.isValid()) {
        MarcarMes();
        return;
    }
    // The mark already shows the state after the click: a marked day is one to add, an unmarked
    // one is to be taken out of the list.
    if (c_->FullMes->diesTriats().contains(dia)) {
        AfegirDiaGraella(dia);
        OrdenarGraella();
    } else {
        const int d = int(DataHora(dia));
        for (int f = 1; f < c_->Graella->rowCount(); ++f)
            if (c_->Graella->objecte(1, f).toInt() == d) {
                // Removing a row shifts the ones below it, so the search ends here.
                TreureDia(f);
                break;
            }
    }
    // The pickers must follow the list before the refresh, since Columnes reads them for the start
    // and end dates.
    MostrarRang();
    Refrescar();
}

void TRegCalendari01::GraellaCheckBoxClick(int fila, int columna) {
    if (columna != 0) return;
    TAdvStringGrid* g = c_->Graella;
    if (fila == 0) {
        // Without the blocker each row set below would come back into this handler through
        // cellChanged.
        QSignalBlocker b(g);
        const bool marcat = g->checkBoxMarcat(0, 0);
        for (int f = 1; f < g->rowCount(); ++f) g->setCheckBox(0, f, marcat);
    } else if (!Editant() || DiesDeGraella().isEmpty()) {
        // Only the rows of a list that holds days can be checked.
        QSignalBlocker b(g);
        g->setCheckBox(0, fila, false);
    }
    ActualitzarEstat();
}

void TRegCalendari01::BotoTreuDiaClick() {
    TAdvStringGrid* g = c_->Graella;
    // Goes from the bottom up so that a removal does not move rows still to be visited. With every
    // row checked, the last call finds only row 1 and empties it.
    for (int f = g->rowCount() - 1; f >= 1; --f)
        if (g->checkBoxMarcat(0, f)) TreureDia(f);
    Refrescar();
    ActualitzarEstat();
}

void TRegCalendari01::EditNomChange() {
    // A name typed by the user no longer matches the literal, so the literal is dropped. While
    // guarda_ is set, which is the flag passed to NomDeLiteral and TriarLiteral, a name change
    // leaves it alone.
    if (Editant() && !guarda_) c_->EditLit->clear();
}

void TRegCalendari01::EditLitExit() {
    NomDeLiteral(c_->EditLit, c_->EditNom, guarda_);
    ActualitzarEstat();
}

void TRegCalendari01::BotoLitClick() {
    TriarLiteral(*this, c_->EditLit, c_->EditNom, guarda_);
    ActualitzarEstat();
}

// ---------------------------------------------------------------- operations

void TRegCalendari01::CarregarRegistre() {
    TReg::CarregarRegistre();
    if (!Element) return;
    Controls& c = *c_;
    c.FullMes->buidarDies();
    // The planner opens on the host's reference date when it has one, otherwise on the current
    // local date.
    const QDate avui = aQDate(Hoste && Hoste->DataReferencia > 0 ? Hoste->DataReferencia : DataHoraLocal());
    c.FullMes->setCurrentPage(avui.year(), avui.month());
    // Emptied before the branches below, so a new calendar does not keep the links of the record
    // shown before.
    inclosos_.clear();
    exclosos_.clear();
    if (Element->RegId > 0) {
        TConsulta* q = ObrirFilaRegistre();
        if (!q) return;
        TResultat* r = q->Resultat();
        // Comes before the controls are filled because the Refrescar at the end needs the link
        // lists it reads.
        LlegirCalendariDesat();
        // Filling the controls can fire their change events. With the flag off these do not
        // rebuild from half-filled controls or move the end date; it must be on again before the
        // Refrescar below.
        construida_ = false;
        for (const char* nom : {"EditNom", "CBSempre", "CBLisDia", "DataIni", "DataFin", "EditLit", "SpinCalOrd",
                                "CBCalRel", "CBCalVis", "EditCalIdf", "ComboCalRpi", "ComboCalRpn", "EditCalRni",
                                "EditCalRnn"})
            OmplirCampConsulta(q, QLatin1String(nom));
        NomDeLiteral(c.EditLit, c.EditNom, guarda_);
        // The weekdays are stored as digits of one number, so they are checked here and not
        // through OmplirCampConsulta.
        MarcarDiesSet(c.CLEDiesSet, r->Enter(QStringLiteral("CalSet")));
        // Stored days are loaded only for a list calendar. Any other one gets a cleared grid, so
        // days of an earlier record do not remain.
        if (c.CBLisDia->isChecked()) CarregarDies(r->Text(QStringLiteral("CalDia")));
        else CarregarDies(QString());
        construida_ = true;
        Refrescar();
        FinalitzarCarrega();
        ActualitzarEstat();
        return;
    }
    // A new calendar opened from another record (a calendar's link chooser)
    // starts with that record's name.
    if (Element->RegEnllac > 0) c.EditNom->setText(NomRegistre(Element->RegEnllac));
    CarregarDies(QString());
    Refrescar();
    if (!ModeMultiple) FinalitzarCarrega();
    ActualitzarEstat();
}

void TRegCalendari01::ActualitzarEstat() {
    Controls& c = *c_;
    const bool editant = Editant();
    c.BotoLit->setEnabled(editant);
    bool marcada = false;
    for (int f = 1; f < c.Graella->rowCount(); ++f) marcada = marcada || c.Graella->checkBoxMarcat(0, f);
    // Removing needs editing mode, list mode and at least one checked row, so whatever changes a
    // check mark has to call this method.
    c.BotoTreuDia->setEnabled(editant && c.CBLisDia->isChecked() && marcada);
    const QList<QWidget*> relatius = {c.EtiqRelIni, c.ComboCalRpi, c.EditCalRni, c.EtiqRelNum, c.ComboCalRpn, c.EditCalRnn};
    // The relative layout wins over the list layout: with both boxes checked, the list and its own
    // box are hidden and the weekdays stay visible.
    if (c.CBCalRel->isChecked()) {
        for (QWidget* w : {static_cast<QWidget*>(c.PanelDates), static_cast<QWidget*>(c.CBSempre),
                           static_cast<QWidget*>(c.PanelDies), static_cast<QWidget*>(c.CBLisDia)})
            w->setVisible(false);
        c.CLEDiesSet->setVisible(true);
        c.EtiqDiesSet->setVisible(true);
        for (QWidget* w : relatius) w->setVisible(true);
    } else {
        if (c.CBLisDia->isChecked()) {
            c.PanelDates->setVisible(false);
            c.CBSempre->setVisible(false);
            c.CLEDiesSet->setVisible(false);
            c.EtiqDiesSet->setVisible(false);
            c.PanelDies->setVisible(true);
        } else {
            c.CBSempre->setVisible(true);
            c.CLEDiesSet->setVisible(true);
            c.EtiqDiesSet->setVisible(true);
            c.PanelDies->setVisible(false);
            // A calendar that always applies has no use for a range, so the dates show only while
            // CBSempre is unchecked.
            c.PanelDates->setVisible(!c.CBSempre->isChecked());
        }
        c.CBLisDia->setVisible(true);
        for (QWidget* w : relatius) w->setVisible(false);
    }
    // Runs before the grid's settings below so that the page has the last word on them: the grid
    // stays enabled in view mode and only its background changes.
    TReg::ActualitzarEstat();
    // The day list: read-only look in view mode, its check boxes in the others.
    c.Graella->setEnabled(true);
    PosarColorFons(c.Graella, editant ? aQColor(Colors::clWindow) : aQColor(ColorVista()));
}

bool TRegCalendari01::ComprovarDades(int& indexCamp, QString& missatge) {
    // The page's own two checks concern no single field, so they fail with the index at -1. The
    // base class checks run only once both pass.
    indexCamp = -1;
    missatge.clear();
    if (c_->CBLisDia->isChecked() && DiesDeGraella().isEmpty()) {
        missatge = TextLiteral(LitLlistaBuida);
        return false;
    }
    // One date, either start or end, is enough. List, always and relative calendars need none.
    if (!c_->CBLisDia->isChecked() && !c_->CBSempre->isChecked() && !c_->CBCalRel->isChecked() &&
        !teData(c_->DataIni) && !teData(c_->DataFin)) {
        missatge = TextLiteral(LitSenseDates);
        return false;
    }
    return TReg::ComprovarDades(indexCamp, missatge);
}

void TRegCalendari01::LlegirValors() {
    TReg::LlegirValors();
    if (!Ext) return;
    // The weekdays and the day list need a text built by the page, so these values are put after
    // the base class has read the controls.
    Ext->PosarValor(Ext->IndexCamp(QStringLiteral("CLEDiesSet")), QString::number(NumeroDiesSet()));
    if (c_->CBLisDia->isChecked()) {
        QStringList dies;
        for (int d : DiesDeGraella()) dies << QString::number(d);
        Ext->PosarValor(Ext->IndexCamp(QStringLiteral("Graella")), dies.join(QLatin1Char(',')));
    }
    // A blank relative amount is stored as 0, the same value enter gives Columnes for the preview.
    for (const char* nom : {"EditCalRni", "EditCalRnn"})
        if (QWidget* w = ControlPerNom(QLatin1String(nom)); w && static_cast<TEdit*>(w)->text().trimmed().isEmpty())
            Ext->PosarValor(Ext->IndexCamp(QLatin1String(nom)), QStringLiteral("0"));
}

bool TRegCalendari01::DesarRegistre() {
    // The roster model reads the stored calendar on the card's connection.
    Q_ASSERT(!marc().grups || !marc().grups->Servei() || marc().grups->Servei()->Connexio() == marc().connexio.get());
    if (!TReg::DesarRegistre()) return false;
    if (!Element) return true;
    // The reading waits for the transaction's result. If it is not confirmed, neither the working
    // calendar nor the roster changes. Element is tested again because this runs later than the
    // test above.
    DespresTransaccio([this](bool confirmat) {
        if (!confirmat || !Element) return;
        // The stored calendar, read again with its links, replaces the model's.
        LlegirCalendariDesat();
        if (TGrups* grups = marc().grups) grups->AfegirCalendari(*cal_);
        MarcarMes();
    });
    return true;
}

// The base class call comes first, so the columns are read from the controls as it leaves them.
void TRegCalendari01::DataEsborrada(int index) {
    TReg::DataEsborrada(index);
    Refrescar();
}

void TRegCalendari01::VinclesModificats(int clau, const QList<int>& trets, const QList<int>& afegits) {
    TReg::VinclesModificats(clau, trets, afegits);
    // Keys other than the two calendar links get only the base class handling and cause no
    // rebuild.
    QList<int>* llista = clau == VincleCalendariExclos ? &exclosos_ : clau == VincleCalendariInclos ? &inclosos_ : nullptr;
    if (!llista) return;
    // Removals come before additions, so an id in both lists ends up present, and one already
    // there is not added twice. From 4,7 with 7 removed and 9,4 added, the result is 4,9.
    for (int id : trets) llista->removeAll(id);
    for (int id : afegits)
        if (!llista->contains(id)) llista->append(id);
    Refrescar();
}

void TRegCalendari01::EstatPropi(QMap<QString, QString>& estat) {
    // Day numbers are plain integers, so textIds serves for them as well, and CarregarDies reads
    // the text back. The rows' check marks are not part of the state.
    estat.insert(QStringLiteral("cal:dies"), textIds(DiesDeGraella()));
    estat.insert(QStringLiteral("cal:inclosos"), textIds(inclosos_));
    estat.insert(QStringLiteral("cal:exclosos"), textIds(exclosos_));
}

// Only puts the values back; the planner and the day count follow in DespresDesfer, which calls
// Refrescar.
void TRegCalendari01::PosarEstatPropi(const QString& clau, const QString& valor) {
    if (clau == QLatin1String("cal:dies")) CarregarDies(valor);
    else if (clau == QLatin1String("cal:inclosos")) inclosos_ = idsDeText(valor);
    else if (clau == QLatin1String("cal:exclosos")) exclosos_ = idsDeText(valor);
}

QString TRegCalendari01::ObjectiuControl(QWidget* control, const QString& clau) {
    return control == c_->FullMes ? QStringLiteral("cal:dies") : clau;
}

void TRegCalendari01::DespresDesfer(const QStringList& claus) {
    Refrescar();
    TReg::DespresDesfer(claus);
}

// The sheet argument is not used and the page is made without a parent. FormCreate is called after
// the constructor has finished, so it works on a complete page.
TChildForm* CrearRegCalendari01(TFormSheet*) {
    auto* p = new TRegCalendari01;
    p->FormCreate();
    return p;
}
