/*
 * Builds the period controls and turns what the user does into calls on the period object behind
 * them. Apart from choosing the step, each action that alters the period ends in Refrescar, which
 * copies the period back into the controls, so they show what the period accepted and not what was
 * typed. Refrescar then compares the period's revision with revisioVista_ and calls canviPeriode
 * when it has moved. The controls are therefore never the source of the state, and a missing
 * period turns the actions into no-ops.
 */
#include "views/FQuaOpcDates.h"

#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "roster/Calendari.h"
#include "roster/QuaOpcDates.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <cmath>

namespace {
// A step that is neither week nor day takes the month word, the same fallback by which mostrarPas
// checks RBIncMes, so hint and radio button agree on an unexpected value.
int literalPas(int pas) {
    switch (pas) {
        case TQuaOpcDat::PasSetmana: return 28724;
        case TQuaOpcDat::PasDia: return 18001;
        default: return 19001;
    }
}
}  // namespace

QString TFQuaOpcDates::HintMoure(int pas, bool endavant) {
    return TextLiteral(90489) + QLatin1Char(' ') + TextLiteral(literalPas(pas)).toLower() + QLatin1Char(' ') +
           TextLiteral(endavant ? 42014 : 19002).toLower();
}

TFQuaOpcDates::TFQuaOpcDates(QWidget* propietari, TLlistaCalendaris* calendaris, TQuaOpcDat* periode)
    : QFrame(propietari), calendaris_(calendaris), periode_(periode) {
    setObjectName(QStringLiteral("FQuaOpcDates"));
    // Cut to the whole day because AnarAAvui compares it with the first and last day: with a last
    // day of 45000, an uncut 45000.75 would count as past the end.
    avui = [] { return std::floor(DataHoraLocal()); };
    EtiqCal = new TLabel(this);
    EtiqCal->setObjectName(QStringLiteral("EtiqCal"));
    EtiqCal->setText(TextLiteral(28571));
    ComboCal = new TComboBox(this);
    ComboCal->setObjectName(QStringLiteral("ComboCal"));
    ComboCal->setMinimumWidth(150);
    ComboCal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBComb = new TCheckBox(this);
    CBComb->setObjectName(QStringLiteral("CBComb"));
    CBComb->setText(TextLiteral(30407));
    DataIni = new TDateTimePicker(TSelectorDataHora::Tipus::Data, this);
    DataIni->setObjectName(QStringLiteral("DataIni"));
    DataFin = new TDateTimePicker(TSelectorDataHora::Tipus::Data, this);
    DataFin->setObjectName(QStringLiteral("DataFin"));
    RBIncDia = new TRadioButton(this);
    RBIncDia->setObjectName(QStringLiteral("RBIncDia"));
    RBIncDia->setText(QStringLiteral("D"));
    RBIncSet = new TRadioButton(this);
    RBIncSet->setObjectName(QStringLiteral("RBIncSet"));
    RBIncSet->setText(marc().idioma > 2 ? QStringLiteral("W") : QStringLiteral("S"));
    RBIncMes = new TRadioButton(this);
    RBIncMes->setObjectName(QStringLiteral("RBIncMes"));
    RBIncMes->setText(QStringLiteral("M"));
    auto boto = [this](const char* nom, const QString& text) {
        auto* b = new TSpeedButton(this);
        b->setObjectName(QLatin1String(nom));
        b->setText(text);
        b->setAutoRaise(true);
        return b;
    };
    BotoRet = boto("BotoRet", QStringLiteral("\u25C0"));
    BotoAvui = boto("BotoAvui", QStringLiteral("\u25CF"));
    BotoAva = boto("BotoAva", QStringLiteral("\u25B6"));
    BotoAvui->setToolTip(TextLiteral(28902));
    // Gives the buttons month hints even without a period; with one, the Refrescar at the end of
    // the constructor replaces them by those of its real step.
    posarHints(TQuaOpcDat::PasMes);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto* filaCal = new QHBoxLayout;
    filaCal->setSpacing(6);
    filaCal->addWidget(EtiqCal);
    filaCal->addWidget(ComboCal, 1);
    filaCal->addWidget(CBComb);
    g->addLayout(filaCal, 0, 0, 1, 2);
    g->addWidget(DataIni, 1, 0);
    g->addWidget(DataFin, 1, 1);
    auto* filaPas = new QHBoxLayout;
    filaPas->addWidget(RBIncDia);
    filaPas->addWidget(RBIncSet);
    filaPas->addWidget(RBIncMes);
    filaPas->addStretch(1);
    filaPas->addWidget(BotoRet);
    filaPas->addWidget(BotoAvui);
    filaPas->addWidget(BotoAva);
    g->addLayout(filaPas, 2, 0, 1, 2);

    BotoRet->Events.alClicar = [this](QWidget*) { Moure(-1); };
    BotoAva->Events.alClicar = [this](QWidget*) { Moure(+1); };
    BotoAvui->Events.alClicar = [this](QWidget*) { AnarAAvui(); };
    RBIncDia->Events.alClicar = [this](QWidget*) { PosarPas(TQuaOpcDat::PasDia); };
    RBIncSet->Events.alClicar = [this](QWidget*) { PosarPas(TQuaOpcDat::PasSetmana); };
    RBIncMes->Events.alClicar = [this](QWidget*) { PosarPas(TQuaOpcDat::PasMes); };
    ComboCal->Events.alSeleccionar = [this](QWidget*) { TriarCalendari(ComboCal->currentIndex()); };
    // Delete drops the calendar, with the same effect on the period as picking the empty first
    // row.
    ComboCal->Events.alTecla = [this](QWidget*, QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete) return false;
        EsborrarCalendari();
        return true;
    };
    // A typed date applies when the editing ends; a day picked in the
    // drop-down calendar applies at once.
    connect(DataIni, &QAbstractSpinBox::editingFinished, this, [this] { DataCanviada(QStringLiteral("I")); });
    connect(DataFin, &QAbstractSpinBox::editingFinished, this, [this] { DataCanviada(QStringLiteral("F")); });
    // Queued because DataCanviada ignores calls while the drop-down calendar is visible: called
    // directly from the click, it could find the calendar still open and lose the picked day.
    connect(DataIni->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { DataCanviada(QStringLiteral("I")); }, Qt::QueuedConnection); });
    connect(DataFin->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { DataCanviada(QStringLiteral("F")); }, Qt::QueuedConnection); });
    CBComb->Events.alClicar = [this](QWidget*) { CombinarClicat(); };

    // Must come before Refrescar, which would otherwise take the period's existing revision for a
    // change.
    revisioVista_ = periode_ ? periode_->Revisio() : 0;
    CarregarCalendaris();
    Refrescar();
}

// The child controls are deleted later, by the base class; the flag makes the handlers return at
// once if one of them still sends a signal by then.
TFQuaOpcDates::~TFQuaOpcDates() { destruint_ = true; }

void TFQuaOpcDates::posarHints(int pas) {
    PosarHint(BotoRet, HintMoure(pas, false), true);
    PosarHint(BotoAva, HintMoure(pas, true), true);
}

// Row 0 is empty and carries no object, which stands for no calendar. The choice is kept by its
// id, as its row can move when the list changes, and falls back to row 0 when the id is no longer
// listed. Signals are blocked because clearing and filling move the current row; only the combo
// changes here, not the period.
void TFQuaOpcDates::CarregarCalendaris() {
    if (destruint_ || !periode_) return;
    const int triat = ObjecteSeleccionat(ComboCal);
    const QSignalBlocker bloqueig(ComboCal);
    ComboCal->clear();
    ComboCal->addItem(QString());
    if (calendaris_)
        for (const auto& [nom, cal] : calendaris_->Noms(periode_->Limit())) {
            ComboCal->addItem(nom);
            ComboCal->setItemData(ComboCal->count() - 1, cal->CalId, RolsControl::Objecte);
        }
    ComboCal->setCurrentIndex(0);
    if (triat > 0) SeleccionarObjecteCombo(ComboCal, triat);
    if (ComboCal->currentIndex() < 0) ComboCal->setCurrentIndex(0);
}

void TFQuaOpcDates::mostrarPas() {
    // Checked by program, the step's click still sets the hints.
    const int pas = periode_->Pas();
    RBIncDia->setChecked(pas == TQuaOpcDat::PasDia);
    RBIncSet->setChecked(pas == TQuaOpcDat::PasSetmana);
    RBIncMes->setChecked(pas != TQuaOpcDat::PasDia && pas != TQuaOpcDat::PasSetmana);
    posarHints(pas);
}

// The pickers are written without blocking signals: the frame listens to the end of an edit and to
// calendar clicks, not to value changes. The report comes last, so canviPeriode finds the controls
// already up to date.
void TFQuaOpcDates::Refrescar() {
    if (destruint_ || !periode_) return;
    mostrarPas();
    DataIni->setValor(periode_->Primer());
    DataFin->setValor(periode_->Darrer());
    {
        const QSignalBlocker bloqueig(ComboCal);
        ComboCal->setCurrentIndex(0);
        if (periode_->IdCalendari() > 0 && periode_->Calendari()) SeleccionarObjecteCombo(ComboCal, periode_->IdCalendari());
        if (ComboCal->currentIndex() < 0) ComboCal->setCurrentIndex(0);
    }
    if (CBComb->isChecked() != periode_->Combinar()) {
        ignorarCombinar_ = true;
        CBComb->setChecked(periode_->Combinar());
        // Qt runs no click handler for a change by program: the flag is
        // consumed here, so the next real click is not swallowed.
        ignorarCombinar_ = false;
    }
    if (periode_->Revisio() != revisioVista_) {
        // Stored before the call, so a Refrescar made from inside canviPeriode finds nothing new
        // and does not report the same change again.
        revisioVista_ = periode_->Revisio();
        if (canviPeriode) canviPeriode();
    }
}

void TFQuaOpcDates::Moure(int passos) {
    if (destruint_ || !periode_) return;
    periode_->Desplacar(passos);
    Refrescar();
}

// Does not go through Refrescar: the dates and the calendar stay as shown, and should the period
// count the step as a change, the next Refrescar reports it.
void TFQuaOpcDates::PosarPas(int pas) {
    if (destruint_ || !periode_) return;
    periode_->PosarPas(pas);
    posarHints(pas);
}

// Does nothing when today is already covered, by the calendar or by the range with both ends
// included. For a range of 45000 to 45006, today 45006 leaves it alone, while 45007 passes 45007
// to Setmana.
void TFQuaOpcDates::AnarAAvui() {
    if (destruint_ || !periode_) return;
    const TDateTime dia = avui();
    if (periode_->Calendari() && periode_->Calendari()->ConteDia(dia)) return;
    if (dia < periode_->Primer() || dia > periode_->Darrer()) {
        periode_->Setmana(dia);
        Refrescar();
    }
}

// Index 0 and the -1 of an empty selection both give id 0, and so no calendar, as does a frame
// without a calendar list.
void TFQuaOpcDates::TriarCalendari(int index) {
    if (destruint_ || !periode_) return;
    const int id = index > 0 ? IdObjecte(ComboCal->itemData(index, RolsControl::Objecte)) : 0;
    periode_->PosarCalendari(id > 0 && calendaris_ ? calendaris_->Calendari(id) : nullptr);
    Refrescar();
}

void TFQuaOpcDates::EsborrarCalendari() {
    if (destruint_ || !periode_) return;
    {
        const QSignalBlocker bloqueig(ComboCal);
        ComboCal->setCurrentIndex(0);
    }
    periode_->PosarCalendari(nullptr);
    Refrescar();
}

void TFQuaOpcDates::DataCanviada(const QString& tipus) {
    if (destruint_ || !periode_) return;
    TDateTimePicker* picker = tipus == QLatin1String("I") ? DataIni : DataFin;
    // An end of editing that arrives while the drop-down calendar is open is skipped; the day
    // picked there comes through the queued call.
    if (picker->calendarWidget() && picker->calendarWidget()->isVisible()) return;
    periode_->PosarData(tipus, std::floor(picker->valor()));
    Refrescar();
}

void TFQuaOpcDates::CombinarClicat() {
    if (destruint_ || !periode_) return;
    // Stops a click handler run by Refrescar's own setChecked from writing the value back to the
    // period and entering Refrescar again.
    if (ignorarCombinar_) {
        ignorarCombinar_ = false;
        return;
    }
    periode_->PosarCombinar(CBComb->isChecked());
    Refrescar();
}
