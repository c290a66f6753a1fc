/*
 * Builds the options frame and moves the view options between the TQuaOpcions object and the check
 * boxes, lists and radio buttons. The constructor creates the controls, the first Mostrar sets
 * captions and defaults, fills the lists and loads the options, and DesarOpcions then writes the
 * controls back. Loading goes mostly through posarCheck, so the handlers that enable or clear
 * dependent controls run as they do for a click. Later calls to Mostrar refill the agent and shift
 * lists only when the remembered period or revision numbers differ. A closing drop-down leaves a
 * short-lived flag for the window to consume.
 */
#include "views/FQuaOpcions.h"

#include "common/RegistreErrors.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "controls/Recursos.h"
#include "data/Literals.h"
#include "data/ParametresPrograma.h"
#include "roster/Grups.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "views/LlistesMarcables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Settings group of the roster window.
constexpr int GrupQuadrant = 3214;

// A literal of 0 leaves the caption empty. construir passes 0 throughout, because Inicialitzar
// sets the captions afterwards. The parent widget owns the new control, so nothing here deletes
// it.
TCheckBox* check(QWidget* pare, const char* nom, int literal) {
    auto* cb = new TCheckBox(pare);
    cb->setObjectName(QLatin1String(nom));
    if (literal) cb->setText(TextLiteral(literal));
    return cb;
}

TLabel* etiqueta(QWidget* pare, const char* nom, int literal, bool negreta = false) {
    auto* e = new TLabel(pare);
    e->setObjectName(QLatin1String(nom));
    if (literal) e->setText(TextLiteral(literal));
    if (negreta) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    return e;
}

TRadioButton* radio(QWidget* pare, const char* nom, int literal) {
    auto* rb = new TRadioButton(pare);
    rb->setObjectName(QLatin1String(nom));
    if (literal) rb->setText(TextLiteral(literal));
    return rb;
}

TPanel* panel(QWidget* pare, const char* nom) {
    auto* p = new TPanel(pare);
    p->setObjectName(QLatin1String(nom));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}
}  // namespace

// construir comes first because Mostrar fills and loads the controls it creates. Mostrar must load
// before DesarOpcions saves, or the options would be overwritten with the state of controls that
// were never loaded. opcionsCanviades is still empty here, so this first save notifies nobody.
TFQuaOpcions::TFQuaOpcions(QWidget* propietari, TQuaOpcions* opcions, TGrups* grups)
    : QFrame(propietari), opcions_(opcions), grups_(grups) {
    setObjectName(QStringLiteral("FQuaOpcions"));
    construir();
    Mostrar();
    DesarOpcions();
}

// The controls are deleted by their Qt parents; opcions_ and grups_ belong to others and are left
// alone.
TFQuaOpcions::~TFQuaOpcions() = default;

void TFQuaOpcions::construir() {
    PanelEstat = panel(this, "PanelEstat");
    PanelPerInf = panel(this, "PanelPerInf");
    PanelPerFil = panel(this, "PanelPerFil");
    PanelAjust = panel(this, "PanelAjust");
    PanelTotTot = panel(this, "PanelTotTot");
    PanelTotGru = panel(this, "PanelTotGru");
    PanelPerGru = panel(this, "PanelPerGru");
    PanelCanviDia = panel(this, "PanelCanviDia");

    // State panel.
    EtiqPanelEstat = etiqueta(PanelEstat, "EtiqPanelEstat", 0, true);
    CBDarrerEstat = check(PanelEstat, "CBDarrerEstat", 0);
    EtiqDarrerEstat = etiqueta(PanelEstat, "EtiqDarrerEstat", 0);
    EtiqDarrerEstat->setWordWrap(true);
    CBOmbraColors = check(PanelEstat, "CBOmbraColors", 0);
    CBAmagarDiesBuits = check(PanelEstat, "CBAmagarDiesBuits", 0);
    CBAmagarAgentsBuits = check(PanelEstat, "CBAmagarAgentsBuits", 0);
    CBTornsBuits = check(PanelEstat, "CBTornsBuits", 0);
    {
        auto* l = new QGridLayout(PanelEstat);
        l->addWidget(EtiqPanelEstat, 0, 0, 1, 2);
        l->addWidget(CBDarrerEstat, 1, 0, Qt::AlignTop);
        l->addWidget(EtiqDarrerEstat, 1, 1);
        l->addWidget(CBOmbraColors, 2, 0, 1, 2);
        l->addWidget(CBAmagarDiesBuits, 3, 0, 1, 2);
        l->addWidget(CBAmagarAgentsBuits, 4, 0, 1, 2);
        l->addWidget(CBTornsBuits, 5, 0, 1, 2);
        l->setColumnStretch(1, 1);
    }
    // Information panel.
    EtiqPerInf = etiqueta(PanelPerInf, "EtiqPerInf", 0, true);
    CBPerInfNom = check(PanelPerInf, "CBPerInfNom", 0);
    CBPerInfTor = check(PanelPerInf, "CBPerInfTor", 0);
    CBPerInfCar = check(PanelPerInf, "CBPerInfCar", 0);
    CBPerInfGru = check(PanelPerInf, "CBPerInfGru", 0);
    CBPerInfInc = check(PanelPerInf, "CBPerInfInc", 0);
    {
        auto* l = new QGridLayout(PanelPerInf);
        l->addWidget(EtiqPerInf, 0, 0, 1, 5);
        l->addWidget(CBPerInfNom, 1, 0);
        l->addWidget(CBPerInfTor, 1, 1);
        l->addWidget(CBPerInfCar, 1, 2);
        l->addWidget(CBPerInfGru, 1, 3);
        l->addWidget(CBPerInfInc, 1, 4);
        // Column 5 holds nothing and takes the spare width, so the five boxes stay together on the
        // left.
        l->setColumnStretch(5, 1);
    }
    // Filter panel.
    EtiqPerFil = etiqueta(PanelPerFil, "EtiqPerFil", 0, true);
    CBPerFil = check(PanelPerFil, "CBPerFil", 0);
    EtiqPerFilAge = etiqueta(PanelPerFil, "EtiqPerFilAge", 0);
    CLEPerFilAge = new TCheckListEdit(PanelPerFil);
    CLEPerFilAge->setObjectName(QStringLiteral("CLEPerFilAge"));
    EtiqPerFilTor = etiqueta(PanelPerFil, "EtiqPerFilTor", 0);
    CLEPerFilTor = new TCheckListEdit(PanelPerFil);
    CLEPerFilTor->setObjectName(QStringLiteral("CLEPerFilTor"));
    EtiqPerFilGru = etiqueta(PanelPerFil, "EtiqPerFilGru", 0);
    ComboFilGru = new TAdvTreeComboBox(PanelPerFil);
    ComboFilGru->setObjectName(QStringLiteral("ComboFilGru"));
    EtiqPerFilCar = etiqueta(PanelPerFil, "EtiqPerFilCar", 0);
    CLEPerFilCar = new TCheckListEdit(PanelPerFil);
    CLEPerFilCar->setObjectName(QStringLiteral("CLEPerFilCar"));
    EtiqPerFilInc = etiqueta(PanelPerFil, "EtiqPerFilInc", 0);
    CLEPerFilInc = new TCheckListEdit(PanelPerFil);
    CLEPerFilInc->setObjectName(QStringLiteral("CLEPerFilInc"));
    auto boto = [](QWidget* pare, const char* nom) {
        auto* b = new TBitBtn(pare);
        b->setObjectName(QLatin1String(nom));
        return b;
    };
    BotoPerFilAge = boto(PanelPerFil, "BotoPerFilAge");
    BotoPerFilTor = boto(PanelPerFil, "BotoPerFilTor");
    BotoPerFilGru = boto(PanelPerFil, "BotoPerFilGru");
    BotoPerFilCar = boto(PanelPerFil, "BotoPerFilCar");
    BotoPerFilInc = boto(PanelPerFil, "BotoPerFilInc");
    BotoPerFilEsb = boto(PanelPerFil, "BotoPerFilEsb");
    {
        auto* l = new QGridLayout(PanelPerFil);
        l->addWidget(EtiqPerFil, 0, 0, 1, 3);
        l->addWidget(CBPerFil, 0, 3);
        int fila = 1;
        // Adds one filter row and moves fila on. Five calls starting at row 1 leave fila at 6,
        // which is the row BotoPerFilEsb then takes.
        auto linia = [&](TLabel* e, QWidget* c, QWidget* b) {
            l->addWidget(e, fila, 0);
            l->addWidget(c, fila, 1);
            l->addWidget(b, fila, 2);
            ++fila;
        };
        linia(EtiqPerFilAge, CLEPerFilAge, BotoPerFilAge);
        linia(EtiqPerFilTor, CLEPerFilTor, BotoPerFilTor);
        linia(EtiqPerFilGru, ComboFilGru, BotoPerFilGru);
        linia(EtiqPerFilCar, CLEPerFilCar, BotoPerFilCar);
        linia(EtiqPerFilInc, CLEPerFilInc, BotoPerFilInc);
        l->addWidget(BotoPerFilEsb, fila, 2);
        l->setColumnStretch(1, 1);
    }
    // Fit panel.
    EtiqAjust = etiqueta(PanelAjust, "EtiqAjust", 0, true);
    RBAjuTot = radio(PanelAjust, "RBAjuTot", 0);
    RBAjuAmp = radio(PanelAjust, "RBAjuAmp", 0);
    RBAjuAlt = radio(PanelAjust, "RBAjuAlt", 0);
    RBAjuMin = radio(PanelAjust, "RBAjuMin", 0);
    {
        auto* l = new QVBoxLayout(PanelAjust);
        // The casts give the braced list a single element type; with a mix of label and radio
        // button pointers the loop would not compile.
        for (QWidget* w : {static_cast<QWidget*>(EtiqAjust), static_cast<QWidget*>(RBAjuTot),
                           static_cast<QWidget*>(RBAjuAmp), static_cast<QWidget*>(RBAjuAlt),
                           static_cast<QWidget*>(RBAjuMin)})
            l->addWidget(w);
        l->addStretch(1);
    }
    // Panels the frame keeps hidden; their controls carry stored values.
    EtiqTotTot = etiqueta(PanelTotTot, "EtiqTotTot", 0);
    CBTotCla = check(PanelTotTot, "CBTotCla", 0);
    CBTotTor = check(PanelTotTot, "CBTotTor", 0);
    CBTotInc = check(PanelTotTot, "CBTotInc", 0);
    ComboGru1 = new TComboBox(PanelTotGru);
    ComboGru2 = new TComboBox(PanelTotGru);
    ComboGru3 = new TComboBox(PanelTotGru);
    ComboGru1->setObjectName(QStringLiteral("ComboGru1"));
    ComboGru2->setObjectName(QStringLiteral("ComboGru2"));
    ComboGru3->setObjectName(QStringLiteral("ComboGru3"));
    CBPerAgr = check(PanelPerGru, "CBPerAgr", 0);
    RBPerGruGru = radio(PanelPerGru, "RBPerGruGru", 0);
    RBPerGruCar = radio(PanelPerGru, "RBPerGruCar", 0);
    // Both may be unchecked: the frame keeps them exclusive itself.
    RBPerGruGru->setAutoExclusive(false);
    RBPerGruCar->setAutoExclusive(false);
    EtiqDia = etiqueta(PanelCanviDia, "EtiqDia", 0);
    HoraDia = new TDateTimePicker(TSelectorDataHora::Tipus::Hora, PanelCanviDia);
    HoraDia->setObjectName(QStringLiteral("HoraDia"));
    HoraDia->setFormat(QStringLiteral("HH:mm"));

    auto* g = new QGridLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    g->setSpacing(8);
    g->addWidget(PanelEstat, 0, 0);
    g->addWidget(PanelAjust, 0, 1, Qt::AlignTop);
    g->addWidget(PanelPerInf, 1, 0);
    g->addWidget(PanelPerFil, 2, 0);
    // Row 3 and column 2 are empty and absorb the spare space, which keeps the panels packed at
    // the top left when the frame grows.
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
    // These four panels are in no layout. Without an explicit hide Qt would show them together
    // with the frame, on top of the laid-out panels in its corner.
    for (TPanel* p : {PanelTotTot, PanelTotGru, PanelPerGru, PanelCanviDia}) p->hide();

    // Handlers.
    CBPerFil->Events.alClicar = [this](QWidget*) { CBPerFilClick(); };
    CBPerAgr->Events.alClicar = [this](QWidget*) { CBPerAgrClick(); };
    CBPerInfGru->Events.alClicar = [this](QWidget*) { CBPerInfGruClick(); };
    CBPerInfCar->Events.alClicar = [this](QWidget*) { CBPerInfGruClick(); };
    // Each click unchecks the other button, which replaces the automatic exclusion turned off
    // above.
    RBPerGruGru->Events.alClicar = [this](QWidget*) { RBPerGruCar->setChecked(false); };
    RBPerGruCar->Events.alClicar = [this](QWidget*) { RBPerGruGru->setChecked(false); };
    // Closing a drop-down only raises the flag. The new marks reach the options when DesarOpcions
    // is next called.
    for (TCheckListEdit* c : {CLEPerFilAge, CLEPerFilTor, CLEPerFilCar, CLEPerFilInc})
        c->Events.alTancar = [this](QWidget*) { desplegableTancat(); };
    BotoPerFilAge->Events.alClicar = [this](QWidget*) { BotoPerFilAgeClick(); };
    BotoPerFilTor->Events.alClicar = [this](QWidget*) { BotoPerFilTorClick(); };
    BotoPerFilCar->Events.alClicar = [this](QWidget*) { BotoPerFilCarClick(); };
    BotoPerFilInc->Events.alClicar = [this](QWidget*) { BotoPerFilIncClick(); };
    BotoPerFilGru->Events.alClicar = [this](QWidget*) { BotoPerFilGruClick(); };
    BotoPerFilEsb->Events.alClicar = [this](QWidget*) { BotoPerFilEsbClick(); };
}

// The result is a fraction of a day: "0630" gives (6 * 60 + 30) / 1440, about 0.2708. A text that
// is not four digits, an hour above 23 or a minute above 59 answers false and leaves *hora
// untouched. hora may be null when only the check is wanted.
bool TFQuaOpcions::HoraValida(const QString& text, TDateTime* hora) {
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const int h = QStringView(text).left(2).toInt(), m = QStringView(text).right(2).toInt();
    if (h > 23 || m > 59) return false;
    if (hora) *hora = (h * 60 + m) / 1440.0;
    return true;
}

// Runs once, from the first Mostrar. The defaults set here last only when there are no options,
// since CarregarOpcions follows and sets the same boxes and buttons from the stored values.
void TFQuaOpcions::Inicialitzar() {
    // Captions.
    EtiqPanelEstat->setText(TextLiteral(30364));
    EtiqDarrerEstat->setText(TextLiteral(30363));
    CBOmbraColors->setText(TextLiteral(29956));
    CBAmagarDiesBuits->setText(TextLiteral(30403));
    CBAmagarAgentsBuits->setText(TextLiteral(30404));
    CBTornsBuits->setText(TextLiteral(30406));
    EtiqPerInf->setText(TextLiteral(90489));
    CBPerInfNom->setText(TextLiteral(9014));
    CBPerInfTor->setText(TextLiteral(71407));
    EtiqPerFil->setText(TextLiteral(30330));
    EtiqPerFilAge->setText(TextLiteral(23045));
    EtiqPerFilTor->setText(TextLiteral(10063));
    EtiqAjust->setText(TextLiteral(30409));
    RBAjuTot->setText(TextLiteral(18040));
    RBAjuAmp->setText(TextLiteral(30410));
    RBAjuAlt->setText(TextLiteral(30408));
    RBAjuMin->setText(TextLiteral(18039));
    EtiqTotTot->setText(TextLiteral(30325));
    CBTotCla->setText(TextLiteral(30329));
    CBTotTor->setText(TextLiteral(10063));
    EtiqDia->setText(TextLiteral(29816));
    // Defaults.
    for (TCheckBox* cb : {CBDarrerEstat, CBOmbraColors, CBAmagarDiesBuits, CBAmagarAgentsBuits, CBTornsBuits,
                          CBTotInc, CBPerInfCar, CBPerInfGru, CBPerInfInc})
        cb->setChecked(false);
    for (TCheckBox* cb : {CBTotCla, CBTotTor, CBPerInfNom, CBPerInfTor, CBPerFil}) cb->setChecked(true);
    RBAjuTot->setChecked(true);
    // What the frame does not show.
    for (QWidget* w : std::initializer_list<QWidget*>{CBPerInfCar, CBPerInfGru, CBPerInfInc, CBPerFil,
                                                       EtiqPerFilGru, ComboFilGru, BotoPerFilGru, EtiqPerFilCar,
                                                       CLEPerFilCar, BotoPerFilCar, EtiqPerFilInc, CLEPerFilInc,
                                                       BotoPerFilInc, BotoPerFilEsb})
        w->hide();
    EtiqPerFil->show();
    for (TBitBtn* b : {BotoPerFilAge, BotoPerFilTor}) {
        PosarGlyphBoto(b, QStringLiteral("ESB-16"));
        PosarHint(b, QString(), true);
    }
    const QColor fons(0xBA, 0xCC, 0xE0);
    for (TPanel* p : {PanelEstat, PanelPerInf, PanelPerFil, PanelAjust}) PosarColorContenidor(p, fons);
    // The lists are filled before CarregarOpcions marks the stored ids in them.
    OmplirAgents();
    OmplirTorns();
    // The settings' day-change time goes into the hidden picker; the
    // options' own time overwrites it when they are loaded.
    const QString hora = LlegirCfg(GrupQuadrant, QStringLiteral("Hora"));
    // 0.25 of a day is 06:00. An empty setting keeps this default silently; a malformed one such
    // as "2460" (hour 24) ends with it too, but is logged.
    TDateTime h = 0.25;
    if (!hora.isEmpty() && !HoraValida(hora, &h)) {
        h = 0.25;
        RegistrarError(QStringLiteral("FQuaOpcions"), QStringLiteral("Inicialitzar"), QStringLiteral("OPC001"),
                       QStringLiteral("Hora=%1; default 0600").arg(hora));
    }
    HoraDia->setValor(h);
}

void TFQuaOpcions::Mostrar() {
    if (primerCop_) {
        Inicialitzar();
        CarregarOpcions();
        primerCop_ = false;
        return;
    }
    // The shift list has its own revision mark. PeriodeCanviat stores the model's revision in
    // revisioModel_, so once it has run that field can no longer tell whether the shifts are out
    // of date. A change of period alone refills the agents and leaves the shifts as they are.
    const bool modelCanviat = grups_ && grups_->Revisio() != revisioModelTorns_;
    if (PeriodeCanviat()) OmplirAgents();
    if (modelCanviat) OmplirTorns();
}

// Compares the period's address, its revision and the model's revision with the last ones seen; a
// missing object counts as revision 0. The address is compared because another period object may
// carry the same revision number. Asking uses the change up: the new values are stored, so a
// second call straight after answers false. ambPeriode_ makes the very first call answer true even
// when there is no period.
bool TFQuaOpcions::PeriodeCanviat() {
    const TQuaOpcDat* periode = opcions_ ? opcions_->Dates() : nullptr;
    const quint64 rp = periode ? periode->Revisio() : 0, rm = grups_ ? grups_->Revisio() : 0;
    if (ambPeriode_ && periode == periodeVist_ && rp == revisioPeriode_ && rm == revisioModel_) return false;
    ambPeriode_ = true;
    periodeVist_ = periode;
    revisioPeriode_ = rp;
    revisioModel_ = rm;
    return true;
}

bool TFQuaOpcions::ConsumirDesplegableTancat() {
    const bool r = desplegableTancat_;
    desplegableTancat_ = false;
    return r;
}

void TFQuaOpcions::desplegableTancat() {
    // A closing popup does not bring the window's activation in Qt: the flag
    // lasts only for the events of this closing, so it never swallows a later
    // real refresh.
    desplegableTancat_ = true;
    // A delay of 0 runs the reset once control is back in the event loop. With the frame as
    // context, Qt drops the call if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] { desplegableTancat_ = false; });
}

void TFQuaOpcions::OmplirAgents() {
    // The answer is ignored; the call is made to record the present state, so that the next
    // Mostrar does not repeat a refill that was asked for directly.
    PeriodeCanviat();
    if (!grups_ || !opcions_) return;
    const TQuaOpcDat* periode = opcions_->Dates();
    QList<int> ids;
    // A calendar period takes the agents of its calendar, and one given by dates takes those
    // active from Primer() to Darrer(). With no period ids stays empty and the list is refilled
    // with no agents.
    if (periode && periode->Calendari())
        ids = grups_->AgentsCalendari(periode->IdCalendari());
    else if (periode)
        ids = grups_->AgentsActiusDates(periode->Primer(), periode->Darrer());
    TLisAgents* agents = grups_->Agents();
    QList<TElementMarcable> elements;
    elements.reserve(ids.size());
    // An id that has no agent in the model is skipped, so the list can be shorter than ids.
    for (int id : ids)
        if (const TAgent* a = agents->Agent(id)) elements.append({a->AgeCod, id});
    OmplirConservantMarques(CLEPerFilAge, elements);
}

void TFQuaOpcions::OmplirTorns() {
    if (!grups_) return;
    // Recorded here and not in Mostrar, so that a direct call also counts as the latest fill.
    revisioModelTorns_ = grups_->Revisio();
    TLlistaTorns* torns = grups_->Torns();
    QList<int> ids = torns->Ids(true);
    torns->Ordenar(ids);
    QList<TElementMarcable> elements;
    for (int id : ids)
        if (const TTorn* t = torns->Torn(id)) elements.append({t->TorAlt + QStringLiteral(" (") + t->Nom + QLatin1Char(')'), id});
    OmplirConservantMarques(CLEPerFilTor, elements);
}

// An unchanged state returns early, so the handler does not run for nothing. The new state is set
// before the handler is called because the handlers read isChecked(). Boxes such as CBTotCla get
// no handler in construir, hence the test.
void TFQuaOpcions::posarCheck(TCheckBox* cb, bool valor) {
    if (cb->isChecked() == valor) return;
    cb->setChecked(valor);
    if (cb->Events.alClicar) cb->Events.alClicar(cb);
}

// The order matters where one handler touches another control. The column boxes go before CBPerAgr
// because CBPerInfGruClick can turn grouping off, and the radio buttons go after it because
// CBPerAgrClick can pick one by itself. With no options the defaults of Inicialitzar stay.
void TFQuaOpcions::CarregarOpcions() {
    if (!opcions_) return;
    CBDarrerEstat->setChecked(opcions_->RECEST);
    posarCheck(CBPerFil, opcions_->FiltreActiu());
    MarcarIds(CLEPerFilAge, opcions_->Filtre(QLatin1Char('A')));
    MarcarIds(CLEPerFilInc, opcions_->Filtre(QLatin1Char('I')));
    MarcarIds(CLEPerFilCar, opcions_->Filtre(QLatin1Char('C')));
    // The combo takes a single choice, so only the first id of the G filter is used. An empty
    // filter leaves the combo as it was.
    if (!opcions_->Filtre(QLatin1Char('G')).isEmpty())
        ATCBSeleccionarObjecte(ComboFilGru, opcions_->Filtre(QLatin1Char('G')).first());
    MarcarIds(CLEPerFilTor, opcions_->Filtre(QLatin1Char('T')));
    posarCheck(CBPerInfNom, opcions_->ColumnaVisible(QLatin1Char('N')));
    // The stored flags, not the derived "shown" answers, so that what was
    // loaded is written back unchanged.
    posarCheck(CBPerInfGru, opcions_->ColumnaVisible(QLatin1Char('G')));
    posarCheck(CBPerInfCar, opcions_->ColumnaVisible(QLatin1Char('C')));
    posarCheck(CBPerInfInc, opcions_->VeureIncidencies());
    posarCheck(CBPerInfTor, opcions_->VeureTorns());
    posarCheck(CBPerAgr, opcions_->Agrupar());
    // Replaces whatever CBPerAgrClick picked with the stored key. If it had just checked
    // RBPerGruGru and the key is AgruparCarrec, the lines below uncheck that button and check
    // RBPerGruCar; any other key leaves both unchecked.
    RBPerGruCar->setChecked(false);
    if (opcions_->ClauAgrupacio() == TQuaOpcions::AgruparGrup) {
        RBPerGruGru->setChecked(true);
    } else {
        RBPerGruGru->setChecked(false);
        if (opcions_->ClauAgrupacio() == TQuaOpcions::AgruparCarrec) RBPerGruCar->setChecked(true);
    }
    posarCheck(CBOmbraColors, opcions_->OmbrejarColumnes());
    posarCheck(CBPerInfInc, opcions_->VeureIncidencies());
    TComboBox* combos[] = {ComboGru1, ComboGru2, ComboGru3};
    for (TComboBox* c : combos) c->setCurrentIndex(-1);
    int k = 0;
    // k moves on only when the combo really found the id, so an unlisted id does not use up a
    // place. With ids 7 and 9 where only 9 is listed, 9 goes into ComboGru1. TotalPrimer is
    // skipped because ColumnesTotals works it out again from the boxes.
    for (int id : opcions_->ColumnesTotals()) {
        if (id == TQuaOpcions::TotalPrimer || id == 0 || k >= 3) continue;
        SeleccionarObjecteCombo(combos[k], id);
        if (combos[k]->currentIndex() >= 0) ++k;
    }
    posarCheck(CBTotCla, opcions_->Totals(QLatin1Char('C')));
    posarCheck(CBTotTor, opcions_->Totals(QLatin1Char('T')));
    posarCheck(CBTotInc, opcions_->Totals(QLatin1Char('I')));
    posarCheck(CBAmagarDiesBuits, opcions_->DiesBuits());
    posarCheck(CBAmagarAgentsBuits, opcions_->AgentsBuits());
    posarCheck(CBTornsBuits, opcions_->TornsBuits());
    // Any value other than 1, 2 or 3 selects RBAjuTot. A stored 5 is therefore shown as RBAjuTot,
    // logged below, and written back as 0 by the next DesarOpcions.
    const int aju = opcions_->AjuDim();
    (aju == 1 ? RBAjuAmp : aju == 2 ? RBAjuAlt : aju == 3 ? RBAjuMin : RBAjuTot)->setChecked(true);
    if (aju < 0 || aju > 3)
        RegistrarError(QStringLiteral("FQuaOpcions"), QStringLiteral("CarregarOpcions"), QStringLiteral("OPC002"),
                       QStringLiteral("AJUDIM=%1; default 0").arg(aju));
    HoraDia->setValor(HoraDe(opcions_->HoraCanvi()));
}

QList<int> TFQuaOpcions::AgentsMarcats() const {
    return CBPerFil->isChecked() ? IdsMarcats(CLEPerFilAge) : QList<int>();
}

QList<int> TFQuaOpcions::TornsMarcats() const {
    return CBPerFil->isChecked() ? IdsMarcats(CLEPerFilTor) : QList<int>();
}

// Takes the distinct ids chosen in the combos, then makes sure TotalSegon is present, and puts
// TotalPrimer just before it when more than one kind of total is checked. With 7 chosen twice and
// CBTotCla and CBTotTor checked, the result is 7, TotalPrimer, TotalSegon.
QList<int> TFQuaOpcions::ColumnesTotals() {
    QList<int> r;
    for (TComboBox* c : {ComboGru1, ComboGru2, ComboGru3}) {
        if (c->currentIndex() < 0) continue;
        const int id = IdObjecte(c->objecte(c->currentIndex()));
        if (!r.contains(id)) r.append(id);
    }
    if (!r.contains(TQuaOpcions::TotalSegon)) r.append(TQuaOpcions::TotalSegon);
    // At least one kind of total must remain, so CBTotCla is checked when the other two are off.
    // This changes a control, which is why the method is not const.
    if (!CBTotTor->isChecked() && !CBTotInc->isChecked()) CBTotCla->setChecked(true);
    const int marcats = int(CBTotCla->isChecked()) + int(CBTotTor->isChecked()) + int(CBTotInc->isChecked());
    if (marcats > 1) r.insert(r.indexOf(TQuaOpcions::TotalSegon), TQuaOpcions::TotalPrimer);
    return r;
}

// Writes on every call, without comparing old and new values. Of the filters only A and T are
// written; I, C and G, which CarregarOpcions also reads, get no setter call here.
void TFQuaOpcions::DesarOpcions() {
    if (!opcions_) return;
    opcions_->RECEST = CBDarrerEstat->isChecked();
    opcions_->SetFiltreActiu(CBPerFil->isChecked());
    // While CBPerFil is off both lists come back empty, so the A and T filters are stored empty
    // although the marks remain in the controls.
    opcions_->SetFiltre(AgentsMarcats(), QLatin1Char('A'));
    opcions_->SetFiltre(TornsMarcats(), QLatin1Char('T'));
    opcions_->SetColumnaVisible(CBPerInfNom->isChecked(), QLatin1Char('N'));
    opcions_->SetColumnaVisible(CBPerInfGru->isChecked(), QLatin1Char('G'));
    opcions_->SetColumnaVisible(CBPerInfCar->isChecked(), QLatin1Char('C'));
    opcions_->SetAgrupar(CBPerAgr->isChecked());
    opcions_->SetAgrupacio(RBPerGruGru->isChecked()   ? TQuaOpcions::AgruparGrup
                           : RBPerGruCar->isChecked() ? TQuaOpcions::AgruparCarrec
                                                      : 0);
    opcions_->SetOmbrejarColumnes(CBOmbraColors->isChecked());
    opcions_->SetVeureTorns(CBPerInfTor->isChecked());
    opcions_->SetVeureIncidencies(CBPerInfInc->isChecked());
    // Must come before the SetTotals calls below, because ColumnesTotals may check CBTotCla. With
    // all three boxes off it checks that one, and the C flag is then stored as true.
    opcions_->SetColumnesTotals(ColumnesTotals());
    opcions_->SetTotals(CBTotCla->isChecked(), QLatin1Char('C'));
    opcions_->SetTotals(CBTotTor->isChecked(), QLatin1Char('T'));
    opcions_->SetTotals(CBTotInc->isChecked(), QLatin1Char('I'));
    opcions_->ActualitzarColumnes();
    opcions_->SetHoraCanvi(HoraDe(HoraDia->valor()));
    opcions_->SetDiesBuits(CBAmagarDiesBuits->isChecked());
    opcions_->SetAgentsBuits(CBAmagarAgentsBuits->isChecked());
    opcions_->SetTornsBuits(CBTornsBuits->isChecked());
    // The reverse of the mapping in CarregarOpcions; the two must change together or a saved mode
    // would load as another.
    opcions_->SetAjuDim(RBAjuAmp->isChecked() ? 1 : RBAjuAlt->isChecked() ? 2 : RBAjuMin->isChecked() ? 3 : 0);
    // Comes last, so the callback sees the options with all the setters applied. It runs even when
    // no value differs.
    if (opcionsCanviades) opcionsCanviades();
}

// Only enables or disables the controls; the marks stay, so they count again when the filter is
// turned back on.
void TFQuaOpcions::CBPerFilClick() {
    const bool actiu = CBPerFil->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CLEPerFilAge, CLEPerFilTor, CLEPerFilCar, CLEPerFilInc,
                                                       ComboFilGru, BotoPerFilAge, BotoPerFilTor, BotoPerFilCar,
                                                       BotoPerFilInc, BotoPerFilGru})
        w->setEnabled(actiu);
}

// Shared by CBPerInfGru and CBPerInfCar, since grouping needs at least one of these columns. With
// both off, grouping is cleared and its box disabled.
void TFQuaOpcions::CBPerInfGruClick() {
    if (!CBPerInfGru->isChecked() && !CBPerInfCar->isChecked()) {
        // Programmatic: the grouping box's own handler runs for the change.
        posarCheck(CBPerAgr, false);
        CBPerAgr->setEnabled(false);
        return;
    }
    CBPerAgr->setEnabled(true);
    // Handles a column that is off: its radio button is disabled and, if it was the chosen
    // grouping, grouping is turned off too. With both columns on and RBPerGruGru checked,
    // unchecking CBPerInfGru clears that button and CBPerAgr, but CBPerAgr stays enabled because
    // the other column is still on.
    auto seguir = [this](TCheckBox* columna, TRadioButton* rb) {
        if (columna->isChecked()) return;
        rb->setEnabled(false);
        if (rb->isChecked()) {
            rb->setChecked(false);
            posarCheck(CBPerAgr, false);
        }
    };
    seguir(CBPerInfGru, RBPerGruGru);
    seguir(CBPerInfCar, RBPerGruCar);
}

// A radio button can be used only while grouping is on and its column is checked.
void TFQuaOpcions::CBPerAgrClick() {
    const bool agr = CBPerAgr->isChecked();
    RBPerGruGru->setEnabled(agr && CBPerInfGru->isChecked());
    RBPerGruCar->setEnabled(agr && CBPerInfCar->isChecked());
    // Turning grouping on with no key chosen picks one whose column is checked, RBPerGruGru first.
    // If neither column is checked, both buttons stay off and DesarOpcions stores 0 as the key.
    if (agr && !RBPerGruGru->isChecked() && !RBPerGruCar->isChecked()) {
        if (CBPerInfGru->isChecked())
            RBPerGruGru->setChecked(true);
        else if (CBPerInfCar->isChecked())
            RBPerGruCar->setChecked(true);
    }
}

void TFQuaOpcions::BotoPerFilAgeClick() { DesmarcarTots(CLEPerFilAge); }
void TFQuaOpcions::BotoPerFilTorClick() { DesmarcarTots(CLEPerFilTor); }
void TFQuaOpcions::BotoPerFilCarClick() { DesmarcarTots(CLEPerFilCar); }
void TFQuaOpcions::BotoPerFilIncClick() { DesmarcarTots(CLEPerFilInc); }
void TFQuaOpcions::BotoPerFilGruClick() { ComboFilGru->setSeleccio(0); }

// Goes through the single buttons' handlers, so a change to how one filter is cleared applies here
// as well.
void TFQuaOpcions::BotoPerFilEsbClick() {
    BotoPerFilAgeClick();
    BotoPerFilTorClick();
    BotoPerFilCarClick();
    BotoPerFilIncClick();
    BotoPerFilGruClick();
}
