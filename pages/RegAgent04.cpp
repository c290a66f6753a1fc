/*
 * Runs a card's roster page: a calendar grid with one record's shifts by month, from a chosen date
 * on or by year, plus a tab where clicking a day assigns a shift. The page keeps its own months,
 * years and date, and a change in them ends in Refrescar, which gives the grid model its shape and
 * has the effective-shift cache compute the days in it. The model asks for days through a callback
 * and gets none when the page's cache is out of date. ActivarPagina must have taken a cache for
 * the record before there is anything to compute. Groups use a cache owned by the page, other
 * records the shared one. Direct assignment goes through a buffer, and a stored change is then
 * written to the cache.
 */
#include "pages/RegAgent04.h"

#include "controls/AuxCheckListEdit.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ValorsControls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/ParametresPrograma.h"
#include "data/RellotgeServidor.h"
#include "data/RegistreReg.h"
#include "pages/PestanyaPagina.h"
#include "records/DetallRegistre.h"
#include "records/RegDisseny.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/ModelGrups.h"
#include "roster/QuaAsg.h"
#include "roster/QuaEfectius.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui_RegAgent04.h"

namespace {

// The direct-assignment tab is captioned "direct assignment" (the roster
// window's name for it): the card's list of assignments has a page of its
// own, captioned "assignments".
constexpr int LitPagina = 54619, LitTotals = 30289, LitAny = 30381, LitMes = 30382, LitMul = 30383,
              LitAsg = 30380, LitAvui = 28902, LitDobleTorn = 30376, LitTorn = 30377, LitAssignar = 28556,
              LitTorns = 30402;
// Weekday names, Monday (54602) to Sunday (54608).
constexpr int LitDilluns = 54602;
// The settings group that datesInicials reads the CAL rule from.
constexpr int GrupCfgAgents = 3028;

// A year box as wide as a year of four digits needs with its font and
// style, so that none of them is cut.
void AmpleAny(QLineEdit* e) {
    constexpr int MargeText = 2;  // the edit's own margin each side of its text
    const QMargins t = e->textMargins();
    const int text = e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 2 * MargeText + t.left() +
                     t.right() + 1;  // the cursor after the last digit
    // The option is filled as a line edit fills it for itself, so the style adds the same frame
    // and padding around the text width as it will when drawing.
    QStyleOptionFrame o;
    o.initFrom(e);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.state |= QStyle::State_Sunken;
    const int ample = e->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(text, e->fontMetrics().height()), e).width();
    e->setMinimumWidth(ample);
    // A maximum width from the form that is too small is raised too, so that the two limits don't
    // contradict each other.
    if (e->maximumWidth() < ample) e->setMaximumWidth(ample);
}

}  // namespace

// The form struct is local to the constructor, so the widgets used later are copied into members.
// The order counts: widgets, model, menu and handlers come first, and InstallarDisseny takes the
// finished design last. Captions and dates wait for FormCreate.
TRegAgent04::TRegAgent04(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegAgent04 ui;
    ui.setupUi(disseny);
    Llibre = ui.Llibre;
    FullMes = ui.FullMes;
    FullMul = ui.FullMul;
    FullAny = ui.FullAny;
    FullAsg = ui.FullAsg;
    ComboMesMes = ui.ComboMesMes;
    ComboAnyMes = ui.ComboAnyMes;
    ComboMulAsg = ui.ComboMulAsg;
    EditMesAny = ui.EditMesAny;
    EditAnyAny = ui.EditAnyAny;
    AmpleAny(EditMesAny);
    AmpleAny(EditAnyAny);
    BotoMesMesAnt = ui.BotoMesMesAnt;
    BotoMesMesPos = ui.BotoMesMesPos;
    BotoMesAnyAnt = ui.BotoMesAnyAnt;
    BotoMesAnyPos = ui.BotoMesAnyPos;
    BotoAnyMesAnt = ui.BotoAnyMesAnt;
    BotoAnyMesPos = ui.BotoAnyMesPos;
    BotoAnyAnyAnt = ui.BotoAnyAnyAnt;
    BotoAnyAnyPos = ui.BotoAnyAnyPos;
    BotoMulAnt = ui.BotoMulAnt;
    BotoMulPos = ui.BotoMulPos;
    BotoMulAvui = ui.BotoMulAvui;
    BotoTotals = ui.BotoTotals;
    DataMul = ui.DataMul;
    CBDobleTorn = ui.CBDobleTorn;
    CBAmaTor = ui.CBAmaTor;
    CBAmaInc = ui.CBAmaInc;
    EtiqMulAsg = ui.EtiqMulAsg;
    EtiqFilTor = ui.EtiqFilTor;
    CLEFilTor = ui.CLEFilTor;
    CLEFilInc = ui.CLEFilInc;
    PanelFilTor = ui.PanelFilTor;
    PanelFilInc = ui.PanelFilInc;
    PanelAmagar = ui.PanelAmagar;
    PanelTotals = ui.PanelTotals;
    Graella = ui.Graella;
    // Cards are opened through this member, so another function can be put in its place.
    // meqAssigClick checks that it is set and takes a result above 0 as a reason to refresh.
    ObrirFitxa = [](const TObrirDetall& o) { return ObrirDetallRegistre(o); };

    model_ = new TModelGraellaQuadrant(this);
    model_->TextLiteral = [](int n) { return ::TextLiteral(n); };
    // The cache is looked up again on each call rather than captured, so a cell painted after the
    // shared cache was replaced gets no day instead of reading through an old pointer.
    model_->DiaRegistre = [this](int dia) -> const TQuaEfeAgeDia* {
        TQuaEfectius* m = memoriaLligada();
        return m ? m->Dia(Registre(), dia) : nullptr;
    };
    Graella->setModel(model_);

    MenuQua = new QMenu(this);
    MenuQua->setObjectName(QStringLiteral("MenuQua"));
    // Entries start without a caption, which FormCreate sets. The code is copied into a string
    // held by the handler, as the handler outlives this call.
    const auto entrada = [this](const char* nom, const char* codi) {
        QAction* a = MenuQua->addAction(QString());
        a->setObjectName(QLatin1String(nom));
        const QString c = QLatin1String(codi);
        connect(a, &QAction::triggered, this, [this, c] { meqAssigClick(c); });
        return a;
    };
    meqAssigTor = entrada("meqAssigTor", "TOR");
    meqAssigFes = entrada("meqAssigFes", "FES");
    meqAssigVac = entrada("meqAssigVac", "VAC");
    meqAssigCto = entrada("meqAssigCto", "CTO");

    // Own handlers, set before the binding.
    connect(Llibre, &QTabWidget::currentChanged, this, [this] { LlibreChange(); });
    BotoMesMesAnt->Events.alClicar = [this](QWidget*) { BotoMes(-1); };
    BotoMesMesPos->Events.alClicar = [this](QWidget*) { BotoMes(1); };
    BotoMesAnyAnt->Events.alClicar = [this](QWidget*) { BotoMesAny(-1); };
    BotoMesAnyPos->Events.alClicar = [this](QWidget*) { BotoMesAny(1); };
    BotoAnyMesAnt->Events.alClicar = [this](QWidget*) { BotoAnyMes(-1); };
    BotoAnyMesPos->Events.alClicar = [this](QWidget*) { BotoAnyMes(1); };
    BotoAnyAnyAnt->Events.alClicar = [this](QWidget*) { BotoAnyAny(-1); };
    BotoAnyAnyPos->Events.alClicar = [this](QWidget*) { BotoAnyAny(1); };
    BotoMulAnt->Events.alClicar = [this](QWidget*) { BotoMul(-7); };
    BotoMulPos->Events.alClicar = [this](QWidget*) { BotoMul(7); };
    BotoMulAvui->Events.alClicar = [this](QWidget*) { BotoMulAvuiClick(); };
    BotoTotals->Events.alClicar = [this](QWidget*) { BotoTotalsClick(); };
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // posarControls can set the box without coming back here. The index counts from 0 and the
    // month from 1: index 4 gives month 5.
    connect(ComboMesMes, &QComboBox::activated, this, [this](int i) {
        mesMes_ = std::max(0, i) + 1;
        Refrescar();
    });
    connect(ComboAnyMes, &QComboBox::activated, this, [this](int i) {
        mesAny_ = std::max(0, i) + 1;
        Refrescar();
    });
    connect(ComboMulAsg, &QComboBox::activated, this, [this] { ComboMulAsgSelect(); });
    // Leaving the field and finishing the edit can both report the same change. Refrescar stores
    // the date in dataMul_, so the second report finds it equal and does nothing.
    DataMul->Events.alSortir = [this](QWidget*) {
        if (DataMul->valor() != dataMul_) Refrescar();
    };
    connect(DataMul, &QDateTimeEdit::editingFinished, this, [this] {
        if (DataMul->valor() != dataMul_) Refrescar();
    });
    CLEFilTor->Events.alTancar = [this](QWidget*) { CLEFilTorClose(); };
    CLEFilInc->Events.alTancar = [this](QWidget*) {
        filtreIncidencies_.clear();
        for (const QVariant& v : CLEObjectesMarcats(CLEFilInc)) filtreIncidencies_ << v.toInt();
        Graella->viewport()->update();
    };
    for (TCheckBox* cb : {CBAmaTor, CBAmaInc})
        connect(cb, &QCheckBox::clicked, this, [this] { Graella->viewport()->update(); });
    connect(Graella, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { GraellaClickCell(i); });
    // Double click and right button lead to the same menu. On the assignment tab neither does, as
    // a click there assigns a shift.
    connect(Graella, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (Llibre->currentWidget() != FullAsg) MenuCella(i);
    });
    Graella->alBotoDret = [this](const QModelIndex& i, const QPoint&) {
        if (Llibre->currentWidget() != FullAsg) MenuCella(i);
    };
    InstallarDisseny(disseny);
}

// The page's members, its own cache among them, are destroyed before its child objects, so the
// grid and the model outlive them for a moment. Cutting the callback here keeps a late paint from
// reaching a cache that is gone.
TRegAgent04::~TRegAgent04() {
    // The cell painting asks the cache: none is asked once the page goes.
    model_->DiaRegistre = nullptr;
    memoria_ = nullptr;
}

// The base step must come first: the month names are copied from ComboAnyMes, which has to be
// filled by then. The model gets its shape at the end, when dates, shifts and language are set; no
// days are computed until a refresh with a cache.
void TRegAgent04::FormCreate() {
    TReg::FormCreate();
    setWindowTitle(TextLiteral(LitPagina));
    PosarTitolPestanya(*this, LitPagina);
    BotoTotals->setText(TextLiteral(LitTotals));
    // The month names of the year tab come from its field's value list.
    ComboMesMes->clear();
    for (int i = 0; i < ComboAnyMes->count(); ++i) ComboMesMes->addItem(ComboAnyMes->itemText(i));
    Llibre->setTabText(Llibre->indexOf(FullAny), TextLiteral(LitAny));
    Llibre->setTabText(Llibre->indexOf(FullMes), TextLiteral(LitMes));
    Llibre->setTabText(Llibre->indexOf(FullMul), TextLiteral(LitMul));
    Llibre->setTabText(Llibre->indexOf(FullAsg), TextLiteral(LitAsg));
    BotoMulAvui->setText(TextLiteral(LitAvui));
    DataMul->setFormat(QString());
    ActivarDataHora(DataMul, true, true);
    vista_ = TVistaQuadrant::Mes;
    {
        // The signal is held back because LlibreChange must not act before the dates are set;
        // vista_ has been set by hand to match the tab.
        const QSignalBlocker b(Llibre);
        Llibre->setCurrentWidget(FullMes);
    }
    datesInicials();
    CBDobleTorn->setText(TextLiteral(LitDobleTorn));
    CBDobleTorn->hide();
    EtiqMulAsg->setText(TextLiteral(LitTorn));
    const QString assignar = TextLiteral(LitAssignar) + QLatin1Char(' ');
    meqAssigTor->setText(assignar + TextLiteral(35094));
    meqAssigFes->setText(assignar + TextLiteral(35083));
    meqAssigVac->setText(assignar + TextLiteral(90239));
    meqAssigCto->setText(assignar + TextLiteral(30390));
    EtiqFilTor->setText(TextLiteral(LitTorns));
    OmplirFiltreTorns();
    // The incidence filter and the hide boxes are not offered: the filter
    // stays empty and the boxes unchecked.
    PanelFilInc->hide();
    PanelAmagar->hide();
    for (QWidget* p : {static_cast<QWidget*>(PanelTotals), static_cast<QWidget*>(PanelFilTor),
                       static_cast<QWidget*>(PanelFilInc), static_cast<QWidget*>(PanelAmagar)}) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, aQColor(Colors::clBtnFace));
        p->setPalette(pal);
        // A child widget does not paint its own window colour unless this is on, so the palette
        // alone would not show.
        p->setAutoFillBackground(true);
    }
    if (TGrups* g = grups()) model_->PosarTorns(g->Torns());
    model_->Idioma = marc().idioma;
    // Notes the model's revision now, so that the first refresh does not take the data for changed
    // and load the record a second time.
    prendreModel();
    model_->PosarForma(formaActual());
}

// ---- rules ------------------------------------------------------------------------------

QPair<int, int> TRegAgent04::IniciAny(const QString& cal, int anyTreball, int mesTreball) {
    // The setting reads TYPE=n, with n from 1 to 12 and the type in capitals or not. With no
    // equals sign, an unknown type or a bad number, the year starts in January of the working
    // year.
    const qsizetype igual = cal.indexOf(QLatin1Char('='));
    if (igual < 0) return {anyTreball, 1};
    const QString tipus = cal.left(igual).toUpper();
    const QString numero = cal.mid(igual + 1);
    bool ok = false;
    const int m = numero.toInt(&ok);
    // The length test also refuses a number that would read as a valid month but has more than
    // nine characters, such as one padded with zeros.
    if (!ok || numero.size() > 9 || m < 1 || m > 12) return {anyTreball, 1};
    // FIX names the starting month itself: FIX=9 in 2024 gives September 2024, whatever the
    // working month.
    if (tipus == QLatin1String("FIX")) return {anyTreball, m};
    if (tipus == QLatin1String("REL")) {
        // REL makes the working month the n-th one from the start. REL=3 in May gives 5 - 3 + 1 =
        // 3, March of the same year. REL=6 in February gives -3, which is below 1, so it becomes
        // month 9 of the year before.
        const int inici = mesTreball - m + 1;
        return inici < 1 ? QPair<int, int>{anyTreball - 1, inici + 12} : QPair<int, int>{anyTreball, inici};
    }
    return {anyTreball, 1};
}

// The starting values of a new assignment card, as name=value texts. The module of the open card
// goes in Vincle, so agents and groups share this code. The four menu entries differ just in
// TipAsg; Modul is ModulTorns for them all.
QStringList TRegAgent04::ValorsNovaAssignacio(int registre, int modulFitxa, int dia, const QString& codi) {
    return {QStringLiteral("Graella=") + QString::number(registre),
            QStringLiteral("Vincle=") + QString::number(modulFitxa),
            QStringLiteral("Modul=") + QString::number(ModulTorns),
            QStringLiteral("Data=") + DataHoraAText(QLatin1Char('F'), dia),
            QStringLiteral("TipAsg=") + codi};
}

// Decides which cache the page uses and the flag that a direct assignment is stored with.
bool TRegAgent04::EsGrup() const { return Element && Element->Modul == ModulGrups; }
// Gives 0 when the page has no record, which callers must test before asking the cache for
// anything.
int TRegAgent04::Registre() const { return Element ? Element->RegId : 0; }
TGrups* TRegAgent04::grups() const { return quadrant().Grups(); }

// True also before prendreModel has run for the first time; false while there is no roster model
// to compare with.
bool TRegAgent04::modelCanviat() const {
    const TGrups* g = grups();
    return g && (!modelPres_ || g->Revisio() != revisio_);
}

void TRegAgent04::prendreModel() {
    if (const TGrups* g = grups()) revisio_ = g->Revisio();
    modelPres_ = true;
}

// Counts on the seven weekday texts having consecutive numbers, Monday first.
QStringList TRegAgent04::nomsDies() const {
    QStringList r;
    for (int i = 0; i < 7; ++i) r << TextLiteral(LitDilluns + i);
    return r;
}

// Gives twelve names even if the box holds fewer items, as itemText returns an empty text past the
// end. The box must be filled before a year shape is made.
QStringList TRegAgent04::nomsMesos() const {
    QStringList r;
    for (int i = 0; i < 12; ++i) r << ComboAnyMes->itemText(i);
    return r;
}

void TRegAgent04::posarAny(TEdit* edit, int any) { edit->setText(QString::number(any)); }

// Puts the views on the current date, except the year view, whose first month comes from the CAL
// setting. dataMul_ is read back from the field, so that leaving it unchanged does not count as a
// new date.
void TRegAgent04::datesInicials() {
    const QDate avui = aQDate(DataHoraActual());
    mesMes_ = avui.month();
    anyMes_ = avui.year();
    DataMul->setValor(DataHora(avui));
    dataMul_ = DataMul->valor();
    const QPair<int, int> inici = IniciAny(LlegirCfg(GrupCfgAgents, QStringLiteral("CAL")), avui.year(), avui.month());
    anyAny_ = inici.first;
    mesAny_ = inici.second;
    posarControls();
}

// Copies the page's months and years to the boxes, without a refresh. Months must be within 1 to
// 12, as the index is the month less one.
void TRegAgent04::posarControls() {
    ComboMesMes->setCurrentIndex(mesMes_ - 1);
    posarAny(EditMesAny, anyMes_);
    ComboAnyMes->setCurrentIndex(mesAny_ - 1);
    posarAny(EditAnyAny, anyAny_);
}

// On the assignment tab vista_ still names the view shown before it, so the grid keeps the same
// days. The run of days starts from what the date field holds now, not from dataMul_.
TFormaVista TRegAgent04::formaActual() const {
    switch (vista_) {
    case TVistaQuadrant::Mes:
        return FormaMes(anyMes_, mesMes_, nomsDies());
    case TVistaQuadrant::VarisDies:
        return FormaVarisDies(DataMul->valor(), nomsDies());
    case TVistaQuadrant::Any:
        return FormaAny(anyAny_, mesAny_, nomsMesos());
    }
    return {};
}

// ---- overridden operations --------------------------------------------------------------

void TRegAgent04::CarregarRegistre() {
    TReg::CarregarRegistre();
    // A page behind another tab takes no cache and computes no days here.
    if (PaginesHoste && FullaPagina && PaginesHoste->currentWidget() == FullaPagina) ActivarPagina();
}

// This event comes when the window gains the front and also when it loses it; isActiveWindow lets
// through just the first.
void TRegAgent04::changeEvent(QEvent* event) {
    TReg::changeEvent(event);
    // The card's window came to the front with this page showing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && Element) ActivarPagina();
}

// Gives the page's cache if it can still be used for the record, else null. It takes no new cache
// and adds no record, so it suits painting; prendreMemoria and Refrescar do that work.
TQuaEfectius* TRegAgent04::memoriaLligada() const {
    // The shared cache may have been replaced since the page took it.
    TQuaEfectius* vigent = EsGrup() ? memoriaPropia_.get() : quadrant().Efectius();
    const int id = Registre();
    // The order of the tests matters: memoria_ may point to a cache that no longer exists, so it
    // is compared with the current one before it is asked for the record.
    return memoria_ && memoria_ == vigent && id > 0 && memoria_->Agent(id) ? memoria_ : nullptr;
}

// The cache to use now, null when there is none. For a group it is made on first need and kept, so
// later calls return the same one.
TQuaEfectius* TRegAgent04::prendreMemoria() {
    if (!EsGrup()) return quadrant().Efectius();
    if (!memoriaPropia_ && grups()) {
        // The cache is given a plain pointer to this model, so the model has to be made first and
        // stay alive as long as the cache is in use.
        modelGrup_ = std::make_unique<TModelGrups>(grups(), 1);
        memoriaPropia_ = std::make_unique<TQuaEfectius>(modelGrup_.get());
    }
    return memoriaPropia_.get();
}

// Readies the page for showing: control states, the name in the header, the cache with the record
// in it, and last the refresh, which relies on that cache.
void TRegAgent04::ActivarPagina() {
    TReg::ActivarPagina();
    ActualitzarEstat();
    // A year typed here would be read by no one: the arrow buttons move the years. The boxes are
    // disabled after ActualitzarEstat so that its result does not override this.
    EditMesAny->setEnabled(false);
    EditAnyAny->setEnabled(false);
    const int id = Registre();
    if (Dis && Dis->EtiqTipus) {
        // The name is sought in the agents' list, then in the record cache, then in the record the
        // page loaded; a later source is asked when the earlier ones gave an empty text.
        QString nom = grups() && grups()->Agents() ? grups()->Agents()->Nom(id) : QString();
        // The record cache's current row: a save reads it again, so a name
        // saved since the page was loaded shows.
        if (nom.isEmpty() && id > 0 && marc().llistaReg)
            if (const TRegistreReg* fila = marc().llistaReg->Registre(id)) nom = fila->RegNom;
        if (nom.isEmpty() && RegistreMemoria) nom = RegistreMemoria->RegNom;
        Dis->EtiqTipus->setText(nom);
        Dis->EtiqTipus->adjustSize();
    }
    if (id > 0) {
        TQuaEfectius* abans = memoria_;
        memoria_ = prendreMemoria();
        // With the same cache as before and the record in it, nothing is touched. Otherwise a
        // missing record is added, while one that a newly taken cache already holds goes through
        // EsborrarClaus instead of being added twice.
        if (memoria_ && (memoria_ != abans || !memoria_->Agent(id))) {
            if (!memoria_->Agent(id)) memoria_->AfegirAgent(id);
            else memoria_->EsborrarClaus(id);
        }
    }
    // Runs without a record as well, so that the grid still takes the shape of the current view.
    Refrescar();
}

void TRegAgent04::ActualitzarEstat() {
    TReg::ActualitzarEstat();
    // These controls choose what is shown and hold no data of the record, so they are set alike in
    // every mode, after the base has run.
    for (QWidget* w : {static_cast<QWidget*>(ComboAnyMes), static_cast<QWidget*>(ComboMesMes),
                       static_cast<QWidget*>(CLEFilTor), static_cast<QWidget*>(CLEFilInc),
                       static_cast<QWidget*>(CBAmaTor), static_cast<QWidget*>(CBAmaInc)})
        MarcarControlEdicio(w, false, false);
    DataMul->setEnabled(true);
    const int mode = Element ? Element->Mode : 0;
    const int asg = Llibre->indexOf(FullAsg);
    // Read before the tab is hidden, because hiding the current tab makes the tab widget move to
    // another one.
    const bool eraActiva = Llibre->currentIndex() == asg;
    {
        // Hiding the current tab must not pick a view of its own.
        const QSignalBlocker b(Llibre);
        Llibre->setTabVisible(asg, mode == 2);
        if (eraActiva && mode != 2)
            Llibre->setCurrentWidget(vista_ == TVistaQuadrant::Mes         ? FullMes
                                     : vista_ == TVistaQuadrant::VarisDies ? FullMul
                                                                           : FullAny);
    }
    // The signal was blocked, so the change of tab is handled by hand: the totals and filter
    // panels show again. The tab is the one of vista_, so no refresh follows.
    if (eraActiva && mode != 2) LlibreChange();
    // LiniesTotals gives no lines in other modes.
    BotoTotals->setEnabled(mode == 0);
    PanelFilInc->hide();
    PanelAmagar->hide();
    // The header's type label holds the record's name on this page: it stays
    // in every mode (the base page hides the type while the record is edited).
    if (Dis && Dis->EtiqTipus) Dis->EtiqTipus->setVisible(!ModeMultiple);
}

void TRegAgent04::NetejarControls(bool nomesExtres, bool netejarVincles) {
    TReg::NetejarControls(nomesExtres, netejarVincles);
    // The months and years shown are the page's, not the record's.
    posarControls();
}

// ---- refresh ----------------------------------------------------------------------------

void TRegAgent04::Refrescar() {
    // Brings the grid to the page's current view and record. Painting is off until the end, so a
    // return added in between would leave the grid frozen.
    Graella->setUpdatesEnabled(false);
    const int id = Registre();
    // memoria_ is null until ActivarPagina has run for a record; before that, a refresh sets just
    // the shape and the shifts.
    if (memoria_ && id > 0) {
        // A cache replaced meanwhile is taken again, with the record.
        memoria_ = prendreMemoria();
        if (memoria_ && !memoria_->Agent(id)) memoria_->AfegirAgent(id);
    }
    // The roster model has moved on since the page noted its revision, so the record is dropped
    // and added again. The new revision is noted at once, or the next refresh would do it all
    // again.
    if (memoria_ && id > 0 && modelCanviat()) {
        memoria_->Esborrar(id);
        memoria_->AfegirAgent(id);
        prendreModel();
    }
    if (TGrups* g = grups()) model_->PosarTorns(g->Torns());
    TFormaVista forma = formaActual();
    // The days are taken out before the shape is moved into the model, as it can't be relied on
    // afterwards.
    const QList<int> dies = forma.DiesMostrats();
    model_->PosarForma(std::move(forma));
    dataMul_ = DataMul->valor();
    // Only the days shown are computed.
    if (memoria_ && id > 0) memoria_->Calcular({id}, dies);
    Graella->Distribuir();
    Graella->setUpdatesEnabled(true);
    Graella->viewport()->update();
}

// ---- navigation -------------------------------------------------------------------------

void TRegAgent04::moure(int& mes, int& any, int mesos, int anys) {
    // Months wrap into the years before and after.
    const int m = (mes - 1) + mesos;
    // Division that rounds down, since C++ rounds towards zero and would leave January less one
    // month at month 0. From January 2024, -1 gives m = -1, cap = -1, so month 12 of 2023. From
    // December 2024, +1 gives m = 12, cap = 1, so month 1 of 2025.
    const int cap = m >= 0 ? m / 12 : -((11 - m) / 12);
    mes = m - cap * 12 + 1;
    any += cap + anys;
    posarControls();
    Refrescar();
}

// Ignores a month outside 1 to 12. It sets the month view's date but does not bring its tab to the
// front.
void TRegAgent04::MostrarMes(int any, int mes) {
    if (mes < 1 || mes > 12) return;
    mesMes_ = mes;
    anyMes_ = any;
    posarControls();
    Refrescar();
}

// The month and year views keep separate dates, so moving one leaves the other. In the year view
// the month moved is the one the year starts from.
void TRegAgent04::BotoMes(int pas) { moure(mesMes_, anyMes_, pas, 0); }
void TRegAgent04::BotoMesAny(int pas) { moure(mesMes_, anyMes_, 0, pas); }
void TRegAgent04::BotoAnyMes(int pas) { moure(mesAny_, anyAny_, pas, 0); }
void TRegAgent04::BotoAnyAny(int pas) { moure(mesAny_, anyAny_, 0, pas); }

// The date is a count of days, so the buttons' steps of 7 keep the same weekday.
void TRegAgent04::BotoMul(int dies) {
    DataMul->setValor(DataMul->valor() + dies);
    Refrescar();
}

void TRegAgent04::BotoMulAvuiClick() {
    DataMul->setValor(DataDe(DataHoraActual()));
    Refrescar();
}

void TRegAgent04::LlibreChange() {
    QWidget* actiu = Llibre->currentWidget();
    const bool asg = actiu == FullAsg;
    PanelTotals->setVisible(!asg);
    PanelFilTor->setVisible(!asg);
    // vista_ is left alone here, so the grid stays as it was and the shifts offered are those for
    // the days on show.
    if (asg) {
        OmplirTornsAssignacio();
        return;
    }
    const TVistaQuadrant v = actiu == FullMul ? TVistaQuadrant::VarisDies
                             : actiu == FullAny ? TVistaQuadrant::Any
                                                : TVistaQuadrant::Mes;
    // Coming back from the assignment tab to the view that was there before needs no refresh.
    if (v != vista_) {
        vista_ = v;
        Refrescar();
    }
}

// The filter changes which shifts are shown, not the days computed, so a repaint is enough.
void TRegAgent04::CLEFilTorClose() {
    filtreTorns_.clear();
    for (const QVariant& v : CLEObjectesMarcats(CLEFilTor)) filtreTorns_ << v.toInt();
    model_->PosarFiltre(filtreTorns_);
    Graella->viewport()->update();
}

// ---- shift lists ------------------------------------------------------------------------

void TRegAgent04::OmplirFiltreTorns() {
    // The list is emptied first, so without a roster model no old shifts remain. The id stored
    // with each entry is what CLEFilTorClose reads back.
    CLEFilTor->buidar();
    const TGrups* g = grups();
    const TLlistaTorns* torns = g ? g->Torns() : nullptr;
    if (!torns) return;
    QList<int> ids = torns->Ids(true);
    torns->Ordenar(ids);
    for (int id : ids)
        if (const TTorn* t = torns->Torn(id))
            CLEFilTor->afegir(t->TorAlt + QStringLiteral(" (") + t->Nom + QLatin1Char(')'), id);
}

void TRegAgent04::OmplirTornsAssignacio() {
    ComboMulAsg->clear();
    CBDobleTorn->hide();
    const TGrups* g = grups();
    const TFormaVista& f = model_->Forma();
    if (!g || f.Primer() <= 0) return;
    // Shifts are asked for by the first and last day on show, so the list depends on the view the
    // user came from.
    auto torns = g->TornsActius(f.Primer(), f.Darrer());
    g->OrdenarTorns(torns);
    for (const auto& t : torns)
        if (t.second) ComboMulAsg->addItem(t.first, t.second->TorId);
    // Adding to an empty box selects the first item. With none selected, a click on the grid does
    // nothing until the user picks a shift.
    ComboMulAsg->setCurrentIndex(-1);
}

void TRegAgent04::ComboMulAsgSelect() {
    const TGrups* g = grups();
    const TTorn* t = g && ComboMulAsg->currentIndex() >= 0 ? g->Torn(ComboMulAsg->currentData().toInt()) : nullptr;
    const bool total = t && t->EsDeClasseTotal();
    CBDobleTorn->setVisible(total);
    // GraellaClickCell reads this box even while it is hidden, so a tick left from another shift
    // would still count.
    if (!total) CBDobleTorn->setChecked(false);
}

// ---- popup and new assignment -----------------------------------------------------------

bool TRegAgent04::MenuCella(const QModelIndex& cella, bool mostrar) {
    // Tells whether the cell can have the menu: the record must not be in edit and the cell must
    // stand for a day. With mostrar false it selects the cell and opens nothing.
    const int mode = Element ? Element->Mode : 0;
    const int dia = model_->DiaCella(cella);
    if (mode != 0 || dia <= 0) return false;
    // meqAssigClick finds the day through the current cell, so the cell must be made current
    // before the menu opens.
    Graella->setCurrentIndex(cella);
    if (mostrar) {
        const QRect r = Graella->visualRect(cella);
        MenuQua->popup(Graella->viewport()->mapToGlobal(r.topLeft() + QPoint(20, 20)));
    }
    return true;
}

void TRegAgent04::meqAssigClick(const QString& codi) {
    const int dia = model_->DiaCella(Graella->currentIndex());
    if (dia <= 0 || !Element) return;
    TObrirDetall o;
    // Record 0 with mode 1 opens a new card, filled with the values below.
    o.registre = 0;
    o.estructura = ModulAssignacions;
    o.tipus = 2;
    o.mode = 1;
    o.propietari = this;
    o.valorsInicials = ValorsNovaAssignacio(Registre(), Element->Modul, dia, codi);
    if (ObrirFitxa && ObrirFitxa(o) > 0) Refrescar();
}

// ---- direct assignment ------------------------------------------------------------------

void TRegAgent04::GraellaClickCell(const QModelIndex& cella) {
    // Assigns the chosen shift to the clicked day, in edit mode and on the assignment tab. The
    // path is: the day as the cache holds it, the buffer's answer to the click, the store, then
    // the cache and the cell.
    const int id = Registre();
    const int mode = Element ? Element->Mode : 0;
    if (id == 0 || mode != 2 || Llibre->currentWidget() != FullAsg) return;
    const int dia = model_->DiaCella(cella);
    if (dia <= 0 || ComboMulAsg->currentIndex() < 0 || !grups()) return;
    // An earlier change that may have been stored is read back first: the
    // grid then shows what is stored, and the click goes on from it (a day
    // found holding the shift has nothing left to store).
    if (!SeguirDespresRelectura(grups()->Servei() ? grups()->Servei()->Connexio() : nullptr)) return;
    // Taken only now, because reading back an earlier change may have replaced them.
    TGrups* g = grups();
    TQuaEfectius* memoria = memoriaLligada();
    if (!g || !memoria) return;
    const int torn = ComboMulAsg->currentData().toInt();
    TQuaEfeAgeDia* registre = memoria->Dia(id, dia);
    if (!registre || torn == 0) return;
    QList<int> actuals = registre->LlistaTorns();
    // The marker for no shift is removed, so a day without shifts compares as an empty list.
    actuals.removeAll(SenseTorn);
    // The buffer starts from the day as the cache holds it: a day it holds
    // otherwise is stale (a refill, or a change that did not stand).
    if (buffer_ && buffer_->Canviat(id, dia, actuals)) buffer_.reset();
    if (!buffer_) buffer_ = std::make_unique<TQuaAsg>(g->Torns());
    const QList<int> nous = buffer_->Clicar(torn, id, dia, CBDobleTorn->isChecked(), actuals);
    // The click left the day as it was, so there is nothing to store.
    if (!buffer_->Canviat(id, dia, actuals)) return;
    // Should the COMMIT get no reply, the grid loads what is read back once
    // the connection is open again, as it does when the page shows.
    const auto rellegit = [pagina = QPointer<TRegAgent04>(this)] {
        // The connection may come back after the card has been closed; the guarded pointer is null
        // by then.
        if (pagina) pagina->Refrescar();
    };
    switch (buffer_->DesarCanvi(*g, id, dia, EsGrup() ? 1 : 0, rellegit)) {
    case TResultatCanvi::Desat:
        // The day shows its new shifts once the change stands.
        memoria->PosarTornsDia(id, dia, nous);
        model_->DiaCanviat(dia);
        return;
    // In both cases the buffer is dropped, so the next click starts from the day in the cache,
    // which is not written here.
    case TResultatCanvi::NoDesat:  // the user has been told
    case TResultatCanvi::Incert:   // told, and read back
        buffer_.reset();
        model_->DiaCanviat(dia);
        return;
    }
}

// ---- totals -----------------------------------------------------------------------------

QStringList TRegAgent04::LiniesTotals() {
    // Builds the text of the totals for the days on show, with no lines when the record is in edit
    // or the cache can't be used. It also sets classeTotal_, which the formatting below depends
    // on.
    const int id = Registre();
    TGrups* g = grups();
    const int mode = Element ? Element->Mode : 0;
    TQuaEfectius* memoria = memoriaLligada();
    if (mode != 0 || !memoria || !g) return {};
    const TFormaVista& f = model_->Forma();
    const int primer = f.Primer(), darrer = f.Darrer();
    if (primer <= 0) return {};
    const TLlistaTorns* llista = g->Torns();
    QList<int> torns;
    if (!CBAmaTor->isChecked()) {
        // Agent(id) can't be null here, as memoriaLligada has just checked it.
        torns = memoria->Agent(id)->TornsEntreDates(primer, darrer);
        torns.removeAll(SenseTorn);
        llista->Ordenar(torns);
        // An empty filter means that all shifts count, not none.
        if (!torns.isEmpty() && !filtreTorns_.isEmpty())
            torns.removeIf([this](int t) { return !filtreTorns_.contains(t); });
    }
    // tipus is 3 for a class line, 1 for a shift line and 0 for the blank line between them. The
    // first two are also the kinds that Detall is asked for.
    struct Linia {
        QString text;
        int tipus = 0, id = 0;
    };
    QList<Linia> linies;
    classeTotal_ = 0;
    for (int i = 0; i < llista->nombreClasses(); ++i) {
        const TClaTorn* c = llista->classe(i);
        linies << Linia{c->Nom + QStringLiteral(": "), 3, c->TclId};
        // The class with this TclIdf shows its total as time; the other classes show a count.
        if (c->TclIdf == 3) classeTotal_ = c->TclId;
    }
    if (!torns.isEmpty()) {
        linies << Linia{};
        for (int t : torns)
            if (const TTorn* torn = llista->Torn(t); torn && torn->TeClasseIdf(3))
                linies << Linia{torn->Nom + QStringLiteral(": "), 1, t};
    }
    QList<int> dies;
    for (int d = primer; d <= darrer; ++d) dies << d;
    const TQuaEfeResum* resum = memoria->Resum(id, dies, torns);
    QStringList r;
    for (const Linia& l : linies) {
        QString text = l.text;
        if (l.tipus != 0) {
            const TQuaEfeResDet* d = resum ? resum->Detall(l.tipus, l.id) : nullptr;
            // A line without a detail still appears, as 0. Minutes become hours with two digits
            // after the colon: 425 gives 425 / 60 = 7 and 425 % 60 = 5, so 7:05.
            if (!d) text += QLatin1Char('0');
            else if (l.tipus == 1 || l.id == classeTotal_)
                text += QString::asprintf("%d:%.2d", d->minuts / 60, d->minuts % 60);
            else text += QString::number(d->compte);
        }
        r << text;
    }
    return r;
}

void TRegAgent04::BotoTotalsClick() {
    const QStringList linies = LiniesTotals();
    // No lines means no message box, rather than an empty one.
    if (!linies.isEmpty()) marc().ui().missatge(linies.join(QLatin1Char('\n')));
}
