/*
 * Edits the day, the start and end hours and the intervals of a settings object through pickers,
 * spin boxes and step buttons. Each handler writes its value into opcions_ and ends in acabar,
 * which reloads all the controls from the settings and then calls alCanviar if their revision
 * moved. The controls thus show what the settings accepted. vist_ holds the last revision seen;
 * whoever calls HiHanCanvis uses the change up, and Canvi will not report it again.
 */
#include "views/FQuaOpcHoresDia.h"

#include "common/EntornPrograma.h"
#include "controls/Edicions.h"
#include "data/Literals.h"
#include "roster/FormatData.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

TFQuaOpcHoresDia::TFQuaOpcHoresDia(const QStringList* opcions, QWidget* pare) : QWidget(pare), opcions_(opcions) {
    setObjectName(QStringLiteral("PanelHoresDia"));
    setMinimumSize(574, 83);
    setMaximumHeight(83);
    // The settings as they stand at creation count as seen, so only later changes reach alCanviar.
    vist_ = opcions_.Revisio();
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    const auto boto = [this](const char* nom, const QString& text, int pista) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nom));
        // A pista of 0 means no hint, as for the today button, whose text already says what it
        // does.
        if (pista) b->setToolTip(TextLiteral(pista));
        return b;
    };
    const auto etiqueta = [this](const char* nom, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    // The value changes only when the editing ends or a step is taken, never
    // at each typed key: the handlers then set the picker back from the
    // settings without touching a text being typed.
    const auto picker = [this](const char* nom, TSelectorDataHora::Tipus tipus) {
        auto* p = new TDateTimePicker(tipus, this);
        p->setObjectName(QLatin1String(nom));
        if (tipus == TSelectorDataHora::Tipus::Hora) p->setFormat(QStringLiteral("HH:mm"));
        p->setKeyboardTracking(false);
        return p;
    };
    auto* etiqData = etiqueta("EtiqData", TextLiteral(9013));
    auto* ret = boto("BotoDataRet", QStringLiteral("<"), 36659);
    DataData = picker("DataData", TSelectorDataHora::Tipus::Data);
    auto* ava = boto("BotoDataAva", QStringLiteral(">"), 36660);
    auto* avui = boto("BotoAvui", TextLiteral(28902), 0);
    EtiqDiaSet = etiqueta("EtiqDiaSet", QString());
    QFont f = EtiqDiaSet->font();
    f.setBold(true);
    EtiqDiaSet->setFont(f);
    EtiqDiaSet->setAlignment(Qt::AlignCenter);
    auto* etiqIni = etiqueta("EtiqHorIni", TextLiteral(18205));
    auto* etiqFin = etiqueta("EtiqHorFin", TextLiteral(18207));
    auto* horaRet = boto("BotoHoraRet", QStringLiteral("<"), 30352);
    HoraIni = picker("HoraIni", TSelectorDataHora::Tipus::Hora);
    HoraFin = picker("HoraFin", TSelectorDataHora::Tipus::Hora);
    auto* horaAva = boto("BotoHoraAva", QStringLiteral(">"), 30353);
    auto* etiqInt1 = etiqueta("EtiqInt1", TextLiteral(29354) + QLatin1Char(' ') + TextLiteral(30351));
    SpinInt1 = new TCaixaEnter(this);
    SpinInt1->setObjectName(QStringLiteral("SpinInt1"));
    // The limits come from the settings class, so the box and the settings share one range.
    SpinInt1->setRange(TQuaOpcHorDia::IntervalMinim, TQuaOpcHorDia::IntervalMaxim);
    SpinInt1->setSingleStep(5);
    SpinInt1->setKeyboardTracking(false);
    auto* etiqInt2 = etiqueta("EtiqInt2", QString());
    SpinInt2 = new TCaixaEnter(this);
    SpinInt2->setObjectName(QStringLiteral("SpinInt2"));
    SpinInt2->setRange(0, 720);
    SpinInt2->setSingleStep(5);
    SpinInt2->setKeyboardTracking(false);
    // Hidden along with its label, but still connected and refreshed like the other box, so it
    // stays in step with the second interval.
    SpinInt2->hide();
    etiqInt2->hide();
    for (QPushButton* b : {ret, ava, horaRet, horaAva}) b->setFixedWidth(26);

    g->addWidget(etiqData, 0, 0);
    g->addWidget(ret, 0, 1);
    g->addWidget(DataData, 0, 2);
    g->addWidget(ava, 0, 3);
    g->addWidget(avui, 0, 4);
    g->addWidget(EtiqDiaSet, 0, 5, 1, 2);
    g->addWidget(etiqIni, 1, 0);
    g->addWidget(horaRet, 1, 1);
    g->addWidget(HoraIni, 1, 2);
    g->addWidget(etiqFin, 1, 3, 1, 2, Qt::AlignRight);
    g->addWidget(HoraFin, 1, 5);
    g->addWidget(horaAva, 1, 6);
    g->addWidget(etiqInt1, 2, 0, 1, 2);
    g->addWidget(SpinInt1, 2, 2);
    g->addWidget(etiqInt2, 2, 3);
    g->addWidget(SpinInt2, 2, 4);
    // The controls use columns 0 to 6; the empty column 7 takes the spare width and keeps them
    // together on the left.
    g->setColumnStretch(7, 1);

    // Both signals are needed: a step with the arrows sends dateChanged, while an edit that ends
    // on the same date sends just editingFinished. When both come for one edit, the second finds
    // the revision already seen unless the settings move it again.
    connect(DataData, &QDateTimeEdit::dateChanged, this, [this] { DataDataExit(); });
    connect(DataData, &QDateTimeEdit::editingFinished, this, [this] { DataDataExit(); });
    connect(ret, &QPushButton::clicked, this, [this] { BotoDataRetClick(true); });
    connect(ava, &QPushButton::clicked, this, [this] { BotoDataRetClick(false); });
    connect(avui, &QPushButton::clicked, this, [this] { BotoAvuiClick(); });
    for (const bool inici : {true, false}) {
        TDateTimePicker* p = inici ? HoraIni : HoraFin;
        connect(p, &QDateTimeEdit::timeChanged, this, [this, inici] { HoraIniExit(inici); });
        connect(p, &QDateTimeEdit::editingFinished, this, [this, inici] { HoraIniExit(inici); });
    }
    connect(SpinInt1, &QSpinBox::valueChanged, this, [this] { SpinInt1Exit(1); });
    connect(SpinInt2, &QSpinBox::valueChanged, this, [this] { SpinInt1Exit(2); });
    connect(horaRet, &QPushButton::clicked, this, [this] { BotoHoraRetClick(true); });
    connect(horaAva, &QPushButton::clicked, this, [this] { BotoHoraRetClick(false); });
    Refrescar();
}

TFQuaOpcHoresDia::~TFQuaOpcHoresDia() { destruint_ = true; }

// All five controls are blocked before the first is set. Otherwise setting the day would run its
// handler and a nested refresh, and the hour and interval handlers would write values back into
// the settings during a mere display.
void TFQuaOpcHoresDia::Refrescar() {
    const QSignalBlocker b1(DataData), b2(HoraIni), b3(HoraFin), b4(SpinInt1), b5(SpinInt2);
    DataData->setValor(opcions_.Dia());
    // Adding 1 moves the value by a whole day and leaves the time alone: 0.25, which is 06:00,
    // becomes 1.25 and still shows as 06:00.
    HoraIni->setValor(opcions_.HoraInici() + 1);
    HoraFin->setValor(opcions_.HoraFinal() + 1);
    SpinInt1->setValue(opcions_.Interval1());
    SpinInt2->setValue(opcions_.Interval2());
    // Qt numbers the days from Monday 1 to Sunday 7, while the name is asked for with Sunday as 1:
    // Sunday gives 7 % 7 + 1 = 1, Wednesday 3 % 7 + 1 = 4.
    EtiqDiaSet->setText(NomDiaLlarg(aQDate(opcions_.Dia()).dayOfWeek() % 7 + 1));
}

bool TFQuaOpcHoresDia::HiHanCanvis() {
    if (opcions_.Revisio() == vist_) return false;
    vist_ = opcions_.Revisio();
    return true;
}

void TFQuaOpcHoresDia::Canvi() {
    // The order of the test matters: the change is marked as seen even when alCanviar is empty, so
    // a handler set later is not called for old changes.
    if (HiHanCanvis() && alCanviar) alCanviar();
}

// Refreshes first, so that alCanviar finds controls and settings in agreement.
void TFQuaOpcHoresDia::acabar() {
    Refrescar();
    Canvi();
}

void TFQuaOpcHoresDia::DataDataExit() {
    if (destruint_) return;
    opcions_.FixarData(DataData->valor());
    acabar();
}

// Steps from the day in the picker, which each refresh sets to the settings' day.
void TFQuaOpcHoresDia::BotoDataRetClick(bool enrere) {
    if (destruint_) return;
    opcions_.FixarData(DataData->valor() + (enrere ? -1 : 1));
    acabar();
}

void TFQuaOpcHoresDia::BotoAvuiClick() {
    if (destruint_) return;
    const TDateTime avui = DataDe(Ara());
    // Already on today, the settings are not written; acabar still runs and puts the controls back
    // in line with them.
    if (!MateixaDataHora(avui, opcions_.Dia())) opcions_.FixarData(avui);
    acabar();
}

void TFQuaOpcHoresDia::HoraIniExit(bool inici) {
    if (destruint_) return;
    // The picker's whole value is passed, including the day part that Refrescar added.
    opcions_.FixarHora(inici ? QStringLiteral("I") : QStringLiteral("F"), (inici ? HoraIni : HoraFin)->valor());
    acabar();
}

void TFQuaOpcHoresDia::SpinInt1Exit(int quin) {
    if (destruint_) return;
    // Any number other than 1 selects the second box, and the same number tells the settings which
    // interval to set.
    opcions_.FixarInterval((quin == 1 ? SpinInt1 : SpinInt2)->value(), quin);
    acabar();
}

void TFQuaOpcHoresDia::BotoHoraRetClick(bool enrere) {
    if (destruint_) return;
    // The shift is the first interval as the settings hold it, not the box's text: with 30, back
    // passes -30 and forward 30. The second interval plays no part.
    opcions_.Desplacar(enrere ? -opcions_.Interval1() : opcions_.Interval1());
    acabar();
}
