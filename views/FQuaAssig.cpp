/*
 * Lets the user assign a shift or a rotation to several agents, previews it day by day and stores
 * it. The action, the detail, the displacement and the dates or calendar decide the days in dies_
 * and the grid's day columns; the delegate paints the cells from that state on demand, so the
 * preview is not kept in them. In selection mode the days come from seleccio_ instead. The targets
 * are kept twice, as grid rows and in objectius_, and a target is hidden in the agents' list. A
 * press builds records from what the controls show, writes them in one transaction and hands them
 * to the roster model only when they are known to be stored. The first Actualitzar completes the
 * captions and the first row, so it has to come before targets are added.
 */
#include "views/FQuaAssig.h"

#include "common/ConnexioBD.h"
#include "common/RegistreErrors.h"
#include "common/TextNumeros.h"
#include "controls/AuxGraella.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Dates.h"
#include "controls/DesplacamentAssig.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/Llistes.h"
#include "controls/ObjectesControl.h"
#include "controls/Recursos.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"
#include "records/EdicionsRelectura.h"
#include "roster/ContextQuadrant.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"
#include "roster/Llistes.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Rotacions.h"
#include "roster/ServeiRegistres.h"
#include "roster/Torn.h"
#include "views/ArbreAgentsAssig.h"
#include "views/BandesTorns.h"
#include "views/LogicaAssig.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace la = logica_assig;

namespace {
// Literals of the frame's own messages.
constexpr int LitSenseRotacioPropia = 96301;
constexpr int LitAssignacioNoDesada = 96302;
// The program's short month names, January first.
constexpr int LitMesCurtGener = 28748;

// These two actions count days through a rotation, so they alone use the displacement and the
// reference date. OmplirDetalls finds no details for CIN, though, so in this frame only CTO ever
// gets a rotation chosen.
bool esRotacio(const QString& codi) { return codi == QLatin1String("CTO") || codi == QLatin1String("CIN"); }
// The actions that assign a shift through its own rotation.
bool esTorn(const QString& codi) {
    return codi == QLatin1String("TOR") || codi == QLatin1String("FES") || codi == QLatin1String("VAC");
}

TPanel* panel(QWidget* pare, const char* nom) {
    auto* p = new TPanel(pare);
    p->setObjectName(QLatin1String(nom));
    return p;
}

template <class T>
T* control(QWidget* pare, const char* nom) {
    auto* c = new T(pare);
    c->setObjectName(QLatin1String(nom));
    return c;
}

TLabel* etiqueta(QWidget* pare, const char* nom, int literal) {
    auto* e = control<TLabel>(pare, nom);
    e->setText(TextLiteral(literal));
    return e;
}

TCheckBox* check(QWidget* pare, const char* nom, int literal) {
    auto* c = control<TCheckBox>(pare, nom);
    c->setText(TextLiteral(literal));
    return c;
}

TDateTimePicker* picker(QWidget* pare, const char* nom, TSelectorDataHora::Tipus tipus) {
    auto* d = new TDateTimePicker(tipus, pare);
    d->setObjectName(QLatin1String(nom));
    return d;
}

// Assignments that were not stored, in the log with the detail given.
void registrarNoDesades(const QString& detall) {
    RegistrarError(QStringLiteral("FQuaAssig"), QStringLiteral("Desar"), QStringLiteral("ASG001"), detall);
}

}  // namespace

// Paints the preview cells on demand and edits a row's displacement and unit.
class TFQuaAssig::TDelegat : public QStyledItemDelegate {
public:
    explicit TDelegat(TFQuaAssig* f) : QStyledItemDelegate(f), f_(f) {}

    // The caption row, the columns before the days and rows without a target get the standard
    // painting. A day cell is drawn straight from the frame's state: the view colour for a day not
    // selected in selection mode, the shift's colour and short text for a plain shift, and the
    // bands of the day's shifts for CTO. Whatever changes that state has to ask for a repaint
    // through pintarPrevisualitzacio.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        const int fila = index.row(), col = index.column();
        if (fila < 1 || col < ColPrimerDia || !f_->filaAmbObjectiu(fila)) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        const int k = col - ColPrimerDia;
        // dies_ is refilled apart from the grid's column count, so a column may have no day behind
        // it.
        if (k >= f_->dies_.size()) return;
        const int dia = f_->dies_[k];
        const int agent = IdObjecte(f_->Graella->objecte(ColCodi, fila));
        if (f_->ModeSeleccio() && !f_->seleccio_.EsSeleccionat(agent, dia)) {
            p->fillRect(opt.rect, aQColor(ColorVista()));
            return;
        }
        const TLlistaTorns* torns = f_->grups_ ? f_->grups_->Torns() : nullptr;
        if (!esRotacio(f_->accio_)) {
            const TTorn* t = torns ? torns->Torn(f_->detallTriat()) : nullptr;
            // A shift whose TorCol is 0 is painted white, which keeps the black text below
            // readable.
            p->fillRect(opt.rect, t ? aQColor(t->TorCol == 0 ? TColor(0xFFFFFF) : t->TorCol) : QColor(Qt::white));
            if (t) {
                p->setPen(Qt::black);
                p->drawText(opt.rect, Qt::AlignCenter, t->TorAlt);
            }
            return;
        }
        p->fillRect(opt.rect, Qt::white);
        if (f_->accio_ == QLatin1String("CIN")) return;
        const QList<int> ids = f_->TornsCella(fila, col);
        if (!ids.isEmpty()) PintarBandesTorns(p, opt.rect, ids, torns);
    }

    // Answering nullptr keeps a cell read-only. Only the displacement and the unit of a target row
    // can be edited, and in selection mode not even those.
    QWidget* createEditor(QWidget* pare, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int fila = index.row(), col = index.column();
        if (fila < 1 || f_->ModeSeleccio() || !f_->filaAmbObjectiu(fila)) return nullptr;
        if (col == ColDespl) {
            // Any number is typed: the bound judges it when the edit ends,
            // in the row's unit.
            auto* s = new TCaixaEnter(pare);
            s->setRange(-99999, 99999);
            return s;
        }
        if (col == ColUnitat) {
            auto* c = new QComboBox(pare);
            // The cell stores the unit as its caption and idUnitat finds the id again by comparing
            // texts, so the editor must offer exactly the captions of ComboUni.
            for (int i = 0; i < f_->ComboUni->count(); ++i) c->addItem(f_->ComboUni->itemText(i));
            return c;
        }
        return nullptr;
    }

    // The frame's own hint goes first; where HintCella answers an empty text, the standard tooltip
    // handling runs.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* vista, const QStyleOptionViewItem& opt,
                   const QModelIndex& index) override {
        const QString hint = f_->HintCella(index.row(), index.column());
        if (hint.isEmpty()) return QStyledItemDelegate::helpEvent(e, vista, opt, index);
        QToolTip::showText(e->globalPos(), hint, vista);
        return true;
    }

    // A cell that is empty or holds no number opens at 0, since toInt answers 0 for it. A unit
    // caption that is not in the list leaves the combo without a choice, since findText answers
    // -1.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* s = qobject_cast<QSpinBox*>(editor))
            s->setValue(index.data().toString().toInt());
        else if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentIndex(c->findText(index.data().toString()));
    }

    // A displacement or unit the edit makes beyond the rotation's bound is
    // refused with a word: the cell keeps what it held.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const int fila = index.row();
        if (auto* s = qobject_cast<TCaixaEnter*>(editor)) {
            // What was typed, a text that is no number included.
            const QString text = s->TextEscrit();
            if (f_->DesplacamentFilaAdmes(text, f_->Graella->cell(ColUnitat, fila)))
                model->setData(index, QString::number(EnterEscrit(text)));
        } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // Number and unit are judged as a pair, each edit against the other cell's present
            // content. In a rotation of 21 days a displacement of 5 fits as days, but as weeks it
            // would be 35 days, beyond the bound of 20, so the change of unit is refused.
            if (f_->DesplacamentFilaAdmes(f_->Graella->cell(ColDespl, fila), c->currentText()))
                model->setData(index, c->currentText());
        }
    }

private:
    TFQuaAssig* f_;
};

// One selector shared by all the frames, empty until it is assigned through the reference
// answered. It receives the owner widget and the present calendar's id, and an answer above 0 is
// taken as the calendar chosen. Inicialitzar enables the button by what is installed at that
// moment, so a selector has to be installed before a frame's first Actualitzar.
std::function<int(QWidget*, int)>& TFQuaAssig::SelectorCalendari() {
    static std::function<int(QWidget*, int)> selector;
    return selector;
}

// The controls are built first because the lists and dates below write into them. Both dates start
// today, but the end is shown blank by the format of one space: the field holds a date all the
// time, and it counts only when CBDataFin is ticked. Captions and headings wait for Inicialitzar.
TFQuaAssig::TFQuaAssig(QWidget* propietari, TGrups* grups, TQuaOpcions* opcions)
    : QFrame(propietari), grups_(grups), opcions_(opcions) {
    setObjectName(QStringLiteral("FQuaAssig"));
    construir();
    carregarLlistes();
    const TDateTime hui = avui();
    DataIni->setValor(hui);
    DataFin->setValor(hui);
    DataFin->setFormat(QStringLiteral(" "));
    DataAplic->setValor(hui);
    HoraIni->setValor(0);
    HoraFin->setValor(0);
    for (TPanel* p : {PanelDesp2, PanelDataAplic, PanelOpcAva, PanelHores, PanelIncHores, PanelAgeGru}) p->hide();
    PosarColorContenidor(PanelOpcAva, palette().color(QPalette::Button));
}

TFQuaAssig::~TFQuaAssig() = default;

// Works in three steps: controls with their starting texts and ranges, then the layouts, then the
// handlers. Connecting last means that the starting values run no handler while other controls are
// still missing.
void TFQuaAssig::construir() {
    using T = TSelectorDataHora::Tipus;
    EtiqAssig = etiqueta(this, "EtiqAssig", 28556);
    ComboAssig = control<TComboBox>(this, "ComboAssig");
    ComboAssig->Tag = LlistaAccions;
    EtiqDetAss = control<TLabel>(this, "EtiqDetAss");
    ComboDetAss = control<TComboBox>(this, "ComboDetAss");
    ComboDetAss->setMinimumWidth(180);
    BotoAssig = control<TButton>(this, "BotoAssig");
    BotoAssig->setText(TextLiteral(28556));
    BotoNet = control<TBitBtn>(this, "BotoNet");
    PosarGlyphBoto(BotoNet, QStringLiteral("ESB-16"));
    PosarHint(BotoNet, TextLiteral(33350), true);
    BotoDet = control<TButton>(this, "BotoDet");
    BotoDet->hide();

    // Dates or calendar, one in front of the other.
    auto* dataCal = new QWidget(this);
    // CBCalClick gets this stack back by casting the layout of the parent of PanelDies, and
    // PosarAccio hides dates and calendar together through that same parent. Changing this nesting
    // means changing both.
    auto* pila = new QStackedLayout(dataCal);
    PanelDies = panel(dataCal, "PanelDies");
    EtiqDataIni = etiqueta(PanelDies, "EtiqDataIni", 18204);
    DataIni = picker(PanelDies, "DataIni", T::Data);
    EtiqDataFin = etiqueta(PanelDies, "EtiqDataFin", 18206);
    CBDataFin = check(PanelDies, "CBDataFin", 0);
    CBDataFin->setText(QString());
    DataFin = picker(PanelDies, "DataFin", T::Data);
    {
        auto* l = new QHBoxLayout(PanelDies);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : std::initializer_list<QWidget*>{EtiqDataIni, DataIni, EtiqDataFin, CBDataFin, DataFin})
            l->addWidget(w);
        l->addStretch(1);
    }
    PanelCal = panel(dataCal, "PanelCal");
    EtiqCal = etiqueta(PanelCal, "EtiqCal", 28571);
    ComboCal = control<TComboBox>(PanelCal, "ComboCal");
    ComboCal->setMinimumWidth(200);
    BotoCal = control<TBitBtn>(PanelCal, "BotoCal");
    BotoCal->setText(QStringLiteral("..."));
    PosarHint(BotoCal, TextLiteral(30341), true);
    {
        auto* l = new QHBoxLayout(PanelCal);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(EtiqCal);
        l->addWidget(ComboCal, 1);
        l->addWidget(BotoCal);
    }
    pila->addWidget(PanelDies);
    pila->addWidget(PanelCal);
    CBCal = check(this, "CBCal", 30337);

    PanelPrioritat = panel(this, "PanelPrioritat");
    EtiqPri = etiqueta(PanelPrioritat, "EtiqPri", 18103);
    EditPri = control<TEdit>(PanelPrioritat, "EditPri");
    EditPri->setText(QStringLiteral("0"));
    EditPri->setMaximumWidth(40);
    UpDownPri = control<TUpDown>(PanelPrioritat, "UpDownPri");
    UpDownPri->setRange(0, 10);
    // Only its arrows show: the number is the edit's.
    UpDownPri->setFixedWidth(18);
    {
        auto* l = new QHBoxLayout(PanelPrioritat);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(EtiqPri);
        l->addWidget(EditPri);
        l->addWidget(UpDownPri);
    }

    PanelDesp2 = panel(this, "PanelDesp2");
    PanelDesp = panel(PanelDesp2, "PanelDesp");
    EtiqDespl = etiqueta(PanelDesp, "EtiqDespl", 91717);
    EditDespl = control<TEdit>(PanelDesp, "EditDespl");
    EditDespl->setText(QStringLiteral("0"));
    EditDespl->setMaximumWidth(50);
    UpDownDespl = control<TUpDown>(PanelDesp, "UpDownDespl");
    UpDownDespl->setFixedWidth(18);
    ComboUni = control<TComboBox>(PanelDesp, "ComboUni");
    ComboUni->Tag = LlistaUnitats;
    CBDesp = check(PanelDesp2, "CBDesp", 30343);
    {
        auto* l = new QHBoxLayout(PanelDesp);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : std::initializer_list<QWidget*>{EtiqDespl, EditDespl, UpDownDespl, ComboUni}) l->addWidget(w);
        auto* l2 = new QHBoxLayout(PanelDesp2);
        l2->setContentsMargins(0, 0, 0, 0);
        l2->addWidget(PanelDesp);
        l2->addWidget(CBDesp);
    }
    PanelDataAplic = panel(this, "PanelDataAplic");
    CBDataAplic = check(PanelDataAplic, "CBDataAplic", 90489);
    DataAplic = picker(PanelDataAplic, "DataAplic", T::Data);
    {
        auto* l = new QHBoxLayout(PanelDataAplic);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(CBDataAplic);
        l->addWidget(DataAplic);
    }
    PanelOpcAva = panel(this, "PanelOpcAva");
    CBBuit = check(PanelOpcAva, "CBBuit", 30398);
    CBAcu = check(PanelOpcAva, "CBAcu", 30399);
    {
        auto* l = new QHBoxLayout(PanelOpcAva);
        l->setContentsMargins(4, 0, 4, 0);
        l->addWidget(CBBuit);
        l->addWidget(CBAcu);
    }
    PanelIncHores = panel(this, "PanelIncHores");
    CBPar = check(PanelIncHores, "CBPar", 28234);
    PanelHores = panel(PanelIncHores, "PanelHores");
    HoraIni = picker(PanelHores, "HoraIni", T::Hora);
    HoraFin = picker(PanelHores, "HoraFin", T::Hora);
    HoraIni->setFormat(QStringLiteral("HH:mm"));
    HoraFin->setFormat(QStringLiteral("HH:mm"));
    {
        auto* l = new QHBoxLayout(PanelHores);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(etiqueta(PanelHores, "EtiqHoraIni", 18205));
        l->addWidget(HoraIni);
        l->addWidget(etiqueta(PanelHores, "EtiqHoraFin", 18207));
        l->addWidget(HoraFin);
        auto* l2 = new QHBoxLayout(PanelIncHores);
        l2->setContentsMargins(0, 0, 0, 0);
        l2->addWidget(CBPar);
        l2->addWidget(PanelHores);
    }

    PanelAgeGru = panel(this, "PanelAgeGru");
    RBAge = control<TRadioButton>(PanelAgeGru, "RBAge");
    RBGru = control<TRadioButton>(PanelAgeGru, "RBGru");
    BotoDesplegar = control<TSpeedButton>(PanelAgeGru, "BotoDesplegar");
    BotoPlegar = control<TSpeedButton>(PanelAgeGru, "BotoPlegar");
    {
        auto* l = new QHBoxLayout(PanelAgeGru);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : std::initializer_list<QWidget*>{RBAge, RBGru, BotoDesplegar, BotoPlegar}) l->addWidget(w);
    }

    VArbreAge = control<QTreeView>(this, "VArbreAge");
    VArbreGru = control<QTreeView>(this, "VArbreGru");
    VArbreGru->hide();
    ModelAge = new TModelAgentsAssig(this);
    CapcaleraAge = new TCapcaleraCheck(VArbreAge);
    VArbreAge->setHeader(CapcaleraAge);
    VArbreAge->setModel(ModelAge);
    VArbreAge->setRootIsDecorated(false);
    VArbreAge->setUniformRowHeights(true);
    VArbreAge->setMinimumWidth(330);
    BotoAfegir = control<TButton>(this, "BotoAfegir");
    BotoAfegir->setText(QStringLiteral(">"));
    BotoTreure = control<TButton>(this, "BotoTreure");
    BotoTreure->setText(QStringLiteral("<"));
    Graella = control<TAdvStringGrid>(this, "Graella");
    // Row 0 holds the captions and row 1 stays even when there is no target: TreureObjectiu
    // empties the last row instead of removing it, and AfegirObjectiu fills it again.
    Graella->setRowCount(2);
    Graella->setColumnCount(ColPrimerDia);
    Graella->setFixedRows(1);
    Graella->setFixedCols(2);
    Graella->setItemDelegate(new TDelegat(this));
    Graella->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);

    // Arrangement: the action line, the dates line, the rotation line, then
    // the agents beside the targets and their preview.
    auto* g = new QVBoxLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    auto* fila1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{EtiqAssig, ComboAssig, EtiqDetAss, ComboDetAss, BotoAssig, BotoNet})
        fila1->addWidget(w);
    fila1->addStretch(1);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(dataCal);
    fila2->addWidget(CBCal);
    fila2->addWidget(PanelPrioritat);
    fila2->addStretch(1);
    // The rotation's displacement on its own line, its reference date and
    // options on the next: one line would not leave every caption its room
    // in a window of the default size.
    auto* fila3 = new QHBoxLayout;
    fila3->addWidget(PanelDesp2);
    fila3->addStretch(1);
    auto* fila4 = new QHBoxLayout;
    fila4->addWidget(PanelDataAplic);
    fila4->addSpacing(8);
    fila4->addWidget(PanelOpcAva);
    fila4->addWidget(PanelIncHores);
    fila4->addStretch(1);
    auto* cos = new QHBoxLayout;
    auto* esq = new QVBoxLayout;
    esq->addWidget(PanelAgeGru);
    esq->addWidget(VArbreAge, 1);
    esq->addWidget(VArbreGru, 1);
    cos->addLayout(esq);
    auto* botons = new QVBoxLayout;
    botons->addStretch(1);
    botons->addWidget(BotoAfegir);
    botons->addWidget(BotoTreure);
    botons->addStretch(1);
    cos->addLayout(botons);
    cos->addWidget(Graella, 1);
    g->addLayout(fila1);
    g->addLayout(fila2);
    g->addLayout(fila3);
    g->addLayout(fila4);
    g->addLayout(cos, 1);

    // Handlers.
    // Lists the server could not give are read when the user next opens them.
    ComboAssig->Events.alDesplegar = [this](QWidget*) { llegirLlistesPendents(); };
    ComboUni->Events.alDesplegar = [this](QWidget*) { llegirLlistesPendents(); };
    ComboAssig->Events.alSeleccionar = [this](QWidget*) { TriarAccio(ComboAssig->currentIndex()); };
    ComboDetAss->Events.alSeleccionar = [this](QWidget*) { TriarDetall(ComboDetAss->currentIndex()); };
    BotoAssig->Events.alClicar = [this](QWidget*) { BotoAssigClick(); };
    BotoNet->Events.alClicar = [this](QWidget*) { BotoNetClick(); };
    BotoAfegir->Events.alClicar = [this](QWidget*) { BotoAfegirClick(); };
    BotoTreure->Events.alClicar = [this](QWidget*) { BotoTreureClick(); };
    CBDataFin->Events.alClicar = [this](QWidget*) { CBDataFinClick(); };
    CBCal->Events.alClicar = [this](QWidget*) { CBCalClick(); };
    ComboCal->Events.alSeleccionar = [this](QWidget*) { TriarCalendari(ComboCal->currentIndex()); };
    // Delete takes the calendar away by choosing entry 0, the blank one Actualitzar puts first.
    // Answering true keeps the key from the combo; any other key goes on to it.
    ComboCal->Events.alTecla = [this](QWidget*, QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete) return false;
        TriarCalendari(0);
        return true;
    };
    BotoCal->Events.alClicar = [this](QWidget*) { BotoCalClick(); };
    CBDesp->Events.alClicar = [this](QWidget*) { CBDespClick(); };
    CBDataAplic->Events.alClicar = [this](QWidget*) { RecalcularDies(); };
    CBPar->Events.alClicar = [this](QWidget*) { PanelHores->setVisible(CBPar->isChecked()); };
    ComboUni->Events.alSeleccionar = [this](QWidget*) { UnitatTriada(); };
    // Typed dates apply when the editing ends or a day is picked.
    connect(DataIni, &QAbstractSpinBox::editingFinished, this, [this] { DataIniCanviada(); SortirData(); });
    connect(DataFin, &QAbstractSpinBox::editingFinished, this, [this] { DataFinCanviada(); SortirData(); });
    connect(DataAplic, &QAbstractSpinBox::editingFinished, this, [this] { DataAplicCanviada(); });
    // DataIniCanviada and DataFinCanviada do nothing while their calendar is visible, and at the
    // moment of the click it may still be. Queued, the call runs from the event loop afterwards,
    // when the popup has had time to close.
    connect(DataIni->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { DataIniCanviada(); }, Qt::QueuedConnection); });
    connect(DataFin->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { DataFinCanviada(); }, Qt::QueuedConnection); });
    connect(DataAplic->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { DataAplicCanviada(); }, Qt::QueuedConnection); });
    DataFin->installEventFilter(this);
    // The displacement's keys go through the field's own key hook, which
    // leaves select all (Ctrl+A) to the field, as in every field. Copy and
    // cut are the field's own too; a paste puts in what the keys would
    // (the digits and the sign of the copied text).
    EditDespl->Events.alTecla = [this](QWidget*, QKeyEvent* k) {
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Cut)) return false;
        if (k->matches(QKeySequence::Paste)) {
            InserirTeclejat(EditDespl, la::TextEnganxatDesplacament(QApplication::clipboard()->text()));
            return true;
        }
        // These keys pass before the text is judged. The arrows, for one, carry no text, so the
        // test below would answer them with a beep and the user could not move in the field.
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete ||
            k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const QString t = k->text();
        if (t.isEmpty() || !la::TeclaDesplacament(t.at(0))) {
            QApplication::beep();
            return true;
        }
        // The key is known by its text, whatever its code: a minus sign goes
        // in as "-".
        if (EsSigneMenys(t.at(0)) && t.at(0) != u'-') {
            InserirTeclejat(EditDespl, la::TextEnganxatDesplacament(t.left(1)));
            return true;
        }
        return false;
    };
    connect(EditPri, &QLineEdit::textEdited, this, [this] { PrioritatEditada(); });
    // setText does not emit textEdited, so the number the arrows write does not come back through
    // PrioritatEditada.
    connect(UpDownPri, &QSpinBox::valueChanged, this, [this](int v) {
        if (EditPri->text() != QString::number(v)) EditPri->setText(QString::number(v));
    });
    connect(EditDespl, &QLineEdit::editingFinished, this, [this] { DesplacamentEditat(); });
    // setText emits no editingFinished either, so DesplacamentEditat is called by hand to check
    // and take the number. When the field already shows it, there is nothing to take.
    connect(UpDownDespl, &QSpinBox::valueChanged, this, [this](int v) {
        if (EditDespl->text() == QString::number(v)) return;
        EditDespl->setText(QString::number(v));
        DesplacamentEditat();
    });
    connect(CapcaleraAge, &TCapcaleraCheck::checkClicat, this, [this](bool marcat) { MarcarTotsAgents(marcat); });
    // A row of 0 or more follows its node's amagat both ways. A negative row stands for the whole
    // list: the hidden nodes are hidden in the view, but no row is shown again, so this suits a
    // list whose rows are all visible at that point.
    connect(ModelAge, &TModelAgentsAssig::amagatCanviat, this, [this](int fila) {
        if (fila >= 0) {
            VArbreAge->setRowHidden(fila, {}, ModelAge->Nodes()[size_t(fila)].amagat);
            return;
        }
        const auto& nodes = ModelAge->Nodes();
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].amagat) VArbreAge->setRowHidden(int(i), {}, true);
    });
    // Last check on a displacement or unit that enters a row. The number is turned into days and
    // goes back to 0 when its magnitude passes the rotation's length less one: in a rotation of 21
    // days, 3 weeks are 21 days, more than 20, so the cell becomes 0. With no rotation the bound
    // is 0. The blocker keeps that correction from calling this handler again. A tick in the first
    // column only refreshes the button.
    connect(Graella, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        if (fila < 1 || (col != ColDespl && col != ColUnitat)) {
            if (col == ColCheck) ActualitzarBotoAssig();
            return;
        }
        const int llargada = llargadaRotacio();
        const bool setmanes = codiUnitat(idUnitat(Graella->cell(ColUnitat, fila))) == QLatin1String("S");
        const int dies = Graella->cell(ColDespl, fila).toInt() * la::DiesUnitat(setmanes);
        if (std::abs(dies) > std::max(0, llargada - 1)) {
            const QSignalBlocker b(Graella);
            Graella->setCell(ColDespl, fila, QStringLiteral("0"));
        }
        pintarPrevisualitzacio();
    });
}

// Fills the action and unit combos, each entry with its id as object, and the two maps that turn
// an id into its code. llistesLlegides_ becomes true only when both lists came, so that
// llegirLlistesPendents tries again after half a read. The action shown is lost by the refill;
// callers bring it back with PosarAccio.
void TFQuaAssig::carregarLlistes() {
    if (!grups_ || !grups_->Servei()) return;
    // Read anew (with the literals their names may come from) each time:
    // a try that found the server out of reach left nothing to keep.
    llistes_ = std::make_unique<TLlistes>(marc().idioma, grups_->Servei()->Connexio());
    llistes_->Carregar({LlistaAccions, LlistaUnitats});
    llistesLlegides_ = llistes_->Elements(LlistaAccions) && llistes_->Elements(LlistaUnitats);
    codisAccions_.clear();
    codisUnitats_.clear();
    // Blocked so that emptying and filling the combos is not taken for a choice by the user.
    const QSignalBlocker bAccions(ComboAssig), bUnitats(ComboUni);
    ComboAssig->clear();
    ComboUni->clear();
    // Actions with these codes are neither offered nor entered in codisAccions_. PosarAccio can
    // still be given one: accio_ then takes it, but the combo finds no entry to show.
    static const QStringList ocultes = {QStringLiteral("INC"), QStringLiteral("CIN"), QStringLiteral("CAN"),
                                        QStringLiteral("GRU"), QStringLiteral("CGR"), QStringLiteral("CAR"),
                                        QStringLiteral("CCA"), QStringLiteral("COP"), QStringLiteral("INT"),
                                        QStringLiteral("DIS")};
    if (const auto* accions = llistes_->Elements(LlistaAccions))
        for (const TLlistes::TComboElem& e : *accions) {
            if (ocultes.contains(e.alternatiu)) continue;
            codisAccions_.insert(e.id, e.alternatiu);
            ComboAssig->addItem(e.nom);
            ComboAssig->setItemData(ComboAssig->count() - 1, e.id, RolsControl::Objecte);
        }
    // These units are not offered. The displacement arithmetic knows two: S counts in weeks, D in
    // days, and D is the one chosen below to begin with.
    static const QStringList unitatsFora = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"),
                                            QStringLiteral("W")};
    if (const auto* unitats = llistes_->Elements(LlistaUnitats))
        for (const TLlistes::TComboElem& e : *unitats) {
            if (unitatsFora.contains(e.alternatiu)) continue;
            codisUnitats_.insert(e.id, e.alternatiu);
            ComboUni->addItem(e.nom);
            ComboUni->setItemData(ComboUni->count() - 1, e.id, RolsControl::Objecte);
        }
    ComboUni->setCurrentIndex(-1);
    for (int i = 0; i < ComboUni->count(); ++i)
        if (codisUnitats_.value(IdObjecte(ComboUni->objecte(i))) == QLatin1String("D")) ComboUni->setCurrentIndex(i);
}

// Runs once, from the first Actualitzar. buidarFila gives row 1 its tick box, without which the
// first target would have none.
void TFQuaAssig::Inicialitzar() {
    RBAge->setText(TextLiteral(23045));
    RBGru->setText(TextLiteral(30112));
    PosarHint(BotoDesplegar, TextLiteral(71029), true);
    PosarHint(BotoPlegar, TextLiteral(71024), true);
    RBAge->setChecked(true);
    ModelAge->capcaleres = {TextLiteral(23045), TextLiteral(9014)};
    QFont f = CapcaleraAge->font();
    f.setBold(true);
    CapcaleraAge->setFont(f);
    CapcaleraAge->setMinimumHeight(30);
    VArbreAge->setColumnWidth(0, 120);
    VArbreAge->setColumnWidth(1, 200);
    CapcaleraAge->setMinimumSectionSize(100);
    Graella->setCell(ColCodi, 0, TextLiteral(33203));
    Graella->setCell(ColDespl, 0, TextLiteral(35024));
    // The displacement's caption spans two columns, the number's and the one after it.
    Graella->mergeCells(ColDespl, 0, 2, 1);
    buidarFila(1);
    SelectorCalendari();
    BotoCal->setEnabled(bool(SelectorCalendari()));
}

// The whole part of a TDateTime is the day and its fraction the time, so floor leaves midnight.
// The date handlers floor the picker values for the same reason before they compare days.
TDateTime TFQuaAssig::avui() const { return std::floor(DataHoraLocal()); }

// Costs nothing once both lists have been read, so it can be called before each use of them.
// Before the first Actualitzar the action is not restored here, because Actualitzar does that
// itself.
void TFQuaAssig::llegirLlistesPendents() {
    if (llistesLlegides_) return;
    carregarLlistes();
    // The combo just filled shows the frame's action again.
    if (llistesLlegides_ && !primerCop_) PosarAccio(accio_);
}

// Brings the frame up to date with the options and the roster. The counters of the filters, dates
// and empty days or agents, and of the model, are compared with those of the last run; the agents'
// list and the calendars are rebuilt only when one differs or on the first run. The action and the
// days are redone each time, in that order: PosarAccio settles rotacio_, and the number of days
// previewed may depend on the rotation's length.
void TFQuaAssig::Actualitzar() {
    llegirLlistesPendents();
    const bool primer = primerCop_;
    if (primerCop_) {
        Inicialitzar();
        primerCop_ = false;
    }
    const quint64 ro = opcions_ ? opcions_->Revisio(TQuaOpcions::SegFiltres) + opcions_->Revisio(TQuaOpcions::SegFiltreActiu) +
                                      (opcions_->Dates() ? opcions_->Dates()->Revisio() : 0)
                                : 0;
    const quint64 rb = opcions_ ? opcions_->Revisio(TQuaOpcions::SegDiesBuits) + opcions_->Revisio(TQuaOpcions::SegAgentsBuits) : 0;
    const quint64 rm = grups_ ? grups_->Revisio() : 0;
    const bool canvi = primer || !ambOpcions_ || ro != revisioOpcions_ || rb != revisioDiesBuits_ || rm != revisioModel_;
    if (canvi && grups_) {
        agents_ = opcions_ ? opcions_->AgentsVisibles() : QList<int>();
        const QSet<int> llista(agents_.begin(), agents_.end());
        // The ticked ids are read before Omplir replaces the nodes and given back to it together
        // with the targets, so that a rebuild does not lose what the user had ticked.
        const QList<int> marcats = ModelAge->IdsMarcats();
        std::vector<TModelAgentsAssig::TNode> nodes;
        nodes.reserve(size_t(agents_.size()));
        const TLisAgents* agents = grups_->Agents();
        for (int id : agents_)
            if (const TAgent* a = agents->Agent(id)) nodes.push_back({id, a->AgeCod, a->nomPersona, false, false});
        ModelAge->Omplir(std::move(nodes), QSet<int>(marcats.begin(), marcats.end()), objectius_);
        // Targets of agents no longer shown go.
        for (int fila = Graella->rowCount() - 1; fila >= 1; --fila) {
            if (!filaAmbObjectiu(fila)) continue;
            if (!llista.contains(IdObjecte(Graella->objecte(ColCodi, fila)))) TreureObjectiu(fila);
        }
        // The calendar is remembered by id, because its place in the list may change with the
        // refill. One that is no longer there falls back to the blank first entry.
        const int cal = ObjecteSeleccionat(ComboCal);
        {
            const QSignalBlocker b(ComboCal);
            ComboCal->clear();
            ComboCal->addItem(QString());
            for (const auto& [nom, c] : grups_->Calendaris()->Noms(0)) {
                ComboCal->addItem(nom);
                ComboCal->setItemData(ComboCal->count() - 1, c->CalId, RolsControl::Objecte);
            }
            ComboCal->setCurrentIndex(0);
            if (cal > 0) SeleccionarObjecteCombo(ComboCal, cal);
            if (ComboCal->currentIndex() < 0) ComboCal->setCurrentIndex(0);
        }
        revisioModel_ = rm;
    }
    ambOpcions_ = true;
    revisioOpcions_ = ro;
    revisioDiesBuits_ = rb;
    PosarAccio(accio_);
    RecalcularDies();
}

// ---- action and detail ---------------------------------------------------------------

void TFQuaAssig::TriarAccio(int index) {
    if (index < 0) return;
    // An entry whose id has no code gives an empty text, an action with neither details nor a
    // rotation.
    PosarAccio(codisAccions_.value(IdObjecte(ComboAssig->objecte(index))));
    RecalcularDies();
}

// Sets the action and makes the other controls follow it. It is called again when only the detail,
// the mode or CBDesp has changed, so running it twice must give the same result; OmplirDetalls
// keeps the chosen detail for that. The rotation's panels show only for a rotation with a detail
// chosen, and otherwise their options are unticked, so that nothing hidden is saved. The days are
// not recounted here.
void TFQuaAssig::PosarAccio(const QString& codi) {
    accio_ = codi;
    for (int i = 0; i < ComboAssig->count(); ++i)
        if (codisAccions_.value(IdObjecte(ComboAssig->objecte(i))) == codi) {
            const QSignalBlocker b(ComboAssig);
            ComboAssig->setCurrentIndex(i);
            EtiqDetAss->setText(ComboAssig->itemText(i));
        }
    OmplirDetalls();
    const bool sel = ModeSeleccio();
    ComboAssig->setEnabled(!sel);
    BotoAfegir->setEnabled(!sel);
    BotoTreure->setEnabled(!sel);
    // The parent holds both the dates and the calendar, and a selection brings its own days, so
    // both go at once.
    PanelDies->parentWidget()->setVisible(!sel);
    CBCal->setVisible(!sel);
    // A single selected cell is shown as a range that starts and ends on its day.
    // PrepararAssignacio counts on these dates: it empties the selection afterwards and goes on
    // with them as an ordinary range.
    if (sel && seleccio_.EsCellaUnica()) {
        PanelDies->parentWidget()->show();
        const QList<int> dies = seleccio_.Dies();
        DataIni->setValor(dies.first());
        DataFin->setValor(dies.first());
        DataFin->setFormat(QString());
        CBDataFin->setChecked(true);
    }
    PanelIncHores->hide();
    if (codi == QLatin1String("INC") || codi == QLatin1String("CIN")) EditPri->setText(QStringLiteral("0"));
    PanelPrioritat->setVisible(codi != QLatin1String("INC"));
    const bool desp2 = esRotacio(codi) && detallTriat() > 0;
    PanelDesp2->setVisible(desp2);
    PanelDesp->setVisible(desp2 && !CBDesp->isChecked());
    PanelDataAplic->setVisible(desp2);
    PanelOpcAva->setVisible(desp2);
    if (!desp2) {
        CBDataAplic->setChecked(false);
        CBBuit->setChecked(false);
        CBAcu->setChecked(false);
    }
    AjustarAmpladesColumnes(Graella, 0, 0, true);
    Graella->setColumnHidden(ColDespl, !CBDesp->isChecked());
    Graella->setColumnHidden(ColUnitat, !CBDesp->isChecked());
    if (CBDesp->isChecked()) {
        Graella->setColumnWidth(ColDespl, 40);
        Graella->setColumnWidth(ColUnitat, 80);
    }
    ActualitzarBotoAssig();
}

// Answers 0 when nothing is chosen; the callers take only an id above 0 as a detail.
int TFQuaAssig::detallTriat() const {
    return ComboDetAss->currentIndex() < 0 ? 0 : IdObjecte(ComboDetAss->objecte(ComboDetAss->currentIndex()));
}

// Offers the details the action allows: shifts of class 3 for TOR, 1 for FES and 2 for VAC,
// rotations for CTO, and none for other codes. A list of one item chooses it; otherwise the id
// chosen before is looked for again, so a refill does not lose the choice.
void TFQuaAssig::OmplirDetalls() {
    const int abans = detallTriat();
    QList<QPair<QString, int>> items;
    if (grups_) {
        if (accio_ == QLatin1String("TOR"))
            items = grups_->Torns()->TornsDeClasse(3);
        else if (accio_ == QLatin1String("FES"))
            items = grups_->Torns()->TornsDeClasse(1);
        else if (accio_ == QLatin1String("VAC"))
            items = grups_->Torns()->TornsDeClasse(2);
        else if (accio_ == QLatin1String("CTO"))
            if (const TLlistaRotacions* r = grups_->Cicles()->Rotacions(ModulTorns)) items = r->Noms(2);
    }
    const QSignalBlocker b(ComboDetAss);
    ComboDetAss->clear();
    for (const auto& [nom, id] : items) {
        ComboDetAss->addItem(nom);
        ComboDetAss->setItemData(ComboDetAss->count() - 1, id, RolsControl::Objecte);
    }
    ComboDetAss->setCurrentIndex(-1);
    if (items.size() == 1)
        ComboDetAss->setCurrentIndex(0);
    else if (abans > 0)
        SeleccionarObjecteCombo(ComboDetAss, abans);
    const int r = esRotacio(accio_) ? detallTriat() : 0;
    if (r != rotacio_) {
        // rotacio_ has to change first, since LimitDesplacament reads the rotation's length
        // through it.
        rotacio_ = r;
        UpDownDespl->setRange(-LimitDesplacament(), LimitDesplacament());
    }
}

// Another rotation has another length, so the steps go in order: rotacio_, the arrows' range, the
// displacement corrected to the new bound, and only then the days, which may be one whole turn of
// the rotation. PosarAccio follows because the rotation's panels appear once a detail is chosen.
// For a plain shift the days stay as they are and a repaint is enough.
void TFQuaAssig::TriarDetall(int index) {
    {
        const QSignalBlocker b(ComboDetAss);
        ComboDetAss->setCurrentIndex(index);
    }
    ActualitzarBotoAssig();
    rotacio_ = esRotacio(accio_) ? detallTriat() : 0;
    if (esRotacio(accio_)) {
        const QSignalBlocker b(UpDownDespl);
        UpDownDespl->setRange(-LimitDesplacament(), LimitDesplacament());
        posarDesplacament(la::CorregirDesplacament(desplacament_, LimitDesplacament()));
        RecalcularDies();
        PosarAccio(accio_);
    }
    pintarPrevisualitzacio();
}

// The press needs a detail, at least one target and ocupat_ off. After a save ocupat_ stays on, so
// the same assignment is not offered twice; adding or removing targets with the buttons, or
// Netejar, turns it off again.
void TFQuaAssig::ActualitzarBotoAssig() {
    BotoAssig->setEnabled(!ocupat_ && detallTriat() > 0 && !objectius_.isEmpty());
}

// ---- displacement ----------------------------------------------------------------------

const TRotacio* TFQuaAssig::DiesRotacio() const {
    return rotacio_ > 0 && grups_ ? grups_->DiesRotacio(rotacio_) : nullptr;
}

// 0 means that there is no rotation to count with. DiaRotacioCella tests for it before it takes a
// remainder by this length.
int TFQuaAssig::llargadaRotacio() const {
    const TRotacio* r = DiesRotacio();
    return r ? r->NombreDies() : 0;
}

int TFQuaAssig::unitatTriada() const {
    return ComboUni->currentIndex() < 0 ? 0 : IdObjecte(ComboUni->objecte(ComboUni->currentIndex()));
}

bool TFQuaAssig::UnitatSetmanes() const { return codisUnitats_.value(unitatTriada()) == QLatin1String("S"); }

// The way back from the caption kept in a grid cell to the unit's id. Of two equal captions the
// first wins, and 0 stands for a text that matches none, such as an empty cell.
int TFQuaAssig::idUnitat(const QString& text) const {
    for (int i = 0; i < ComboUni->count(); ++i)
        if (ComboUni->itemText(i) == text) return IdObjecte(ComboUni->objecte(i));
    return 0;
}

QString TFQuaAssig::codiUnitat(int id) const { return codisUnitats_.value(id); }

QString TFQuaAssig::textUnitat(int id) const {
    for (int i = 0; i < ComboUni->count(); ++i)
        if (IdObjecte(ComboUni->objecte(i)) == id) return ComboUni->itemText(i);
    return QString();
}

// The bound in the unit chosen for the general field. A row is judged by its own unit instead, in
// DesplacamentFilaAdmes.
int TFQuaAssig::LimitDesplacament() const { return la::LimitDesplacament(llargadaRotacio(), UnitatSetmanes()); }

// The general displacement in days, whatever its unit. It reads desplacament_, the last text
// accepted, not what is being typed. While CBDesp is ticked it answers 0, since each row then has
// its own.
int TFQuaAssig::Desplacament() const {
    if (!esRotacio(accio_) || CBDesp->isChecked() || llargadaRotacio() == 0) return 0;
    return la::DesplacamentDies(desplacament_.toInt(), UnitatSetmanes(), llargadaRotacio());
}

// With CBDesp ticked the row's number and unit decide, and general is 0 then because Desplacament
// answers 0. A unit that is neither D nor S is passed on as unknown, along with that general
// value.
int TFQuaAssig::DesplacamentFila(int fila) const {
    const int general = Desplacament();
    if (!CBDesp->isChecked()) return general;
    const QString codi = codiUnitat(idUnitat(Graella->cell(ColUnitat, fila)));
    const bool coneguda = codi == QLatin1String("D") || codi == QLatin1String("S");
    return la::DesplacamentFila(Graella->cell(ColDespl, fila).toInt(), coneguda, codi == QLatin1String("S"),
                                llargadaRotacio(), general);
}

// The one test for both edits the delegate makes in a row. A text from which DesplacamentCella
// gets no value is refused, like a value beyond the limit.
bool TFQuaAssig::DesplacamentFilaAdmes(const QString& text, const QString& unitat) const {
    const int limit = la::LimitDesplacament(llargadaRotacio(), codiUnitat(idUnitat(unitat)) == QLatin1String("S"));
    const std::optional<int> valor = DesplacamentCella(text, limit, unitat);
    return valor && DesplacamentDinsLimit(*valor, limit, unitat);
}

// Keeps the rows equal to the general displacement, so that they start from it when CBDesp is
// ticked; while it is ticked the rows own their values and are left alone. Days are written back
// in the unit: 14 days with weeks chosen become 2.
void TFQuaAssig::escriureDesplacamentGeneral() {
    if (CBDesp->isChecked()) return;
    const int d = Desplacament();
    const QString valor = QString::number(UnitatSetmanes() ? d / 7 : d);
    const QString unitat = textUnitat(unitatTriada());
    // Number and unit go in one after the other. Unblocked, the cellChanged handler would judge
    // the new number with the old unit: 14 written while the cell still says weeks would count as
    // 98 days and might be set to 0.
    const QSignalBlocker b(Graella);
    for (int fila = 1; fila < Graella->rowCount(); ++fila) {
        if (!filaAmbObjectiu(fila)) continue;
        Graella->setCell(ColDespl, fila, valor);
        Graella->setCell(ColUnitat, fila, unitat);
    }
}

// The bound depends on the unit, so the number held may no longer fit: 10 days are within a
// rotation of 21 days, 10 weeks are not. The range is set first and the held text is then
// corrected to the same limit.
void TFQuaAssig::UnitatTriada() {
    {
        const QSignalBlocker b(UpDownDespl);
        UpDownDespl->setRange(-LimitDesplacament(), LimitDesplacament());
    }
    posarDesplacament(la::CorregirDesplacament(desplacament_, LimitDesplacament()));
    escriureDesplacamentGeneral();
    pintarPrevisualitzacio();
}

// desplacament_ is the accepted value that the preview and the save read; the field may be ahead
// of it while the user types. An equal text is not written again, since setText would move the
// cursor.
void TFQuaAssig::posarDesplacament(const QString& text) {
    desplacament_ = text;
    if (EditDespl->text() != text) EditDespl->setText(text);
}

// Takes what the field shows as the displacement, or puts the former one back. The answer matters
// to BotoAssigClick, which assigns nothing after a refusal. Once accepted, the value goes to the
// arrows, to the rows and to the preview, in that order.
bool TFQuaAssig::DesplacamentEditat() {
    const QString text = EditDespl->text().trimmed();
    const int limit = LimitDesplacament();
    if (!DesplacamentAdmes(text, limit)) {
        // Beyond the rotation's bound (a magnitude of at most its length - 1,
        // the cycle assignment card's bound) or no number: refused. The
        // field gives back the displacement it held, which stays the one
        // assigned, and says why (once, though its leaving may come again
        // while the message shows).
        EditDespl->setText(desplacament_);
        if (!refusantDesplacament_) {
            // The flag is on while the message shows, because the field may lose the focus to it
            // and report its editing as ended a second time.
            refusantDesplacament_ = true;
            AvisarDesplacamentFora(limit, ComboUni->currentText());
            refusantDesplacament_ = false;
        }
        return false;
    }
    posarDesplacament(QString::number(EnterEscrit(text)));
    {
        const QSignalBlocker b(UpDownDespl);
        UpDownDespl->setValue(desplacament_.toInt());
    }
    escriureDesplacamentGeneral();
    pintarPrevisualitzacio();
    return true;
}

// Unticking gives every target row the general displacement again and drops what the rows had;
// ticking leaves them with the general values they already show. PosarAccio then swaps the general
// field for the rows' two columns, or back.
void TFQuaAssig::CBDespClick() {
    if (!CBDesp->isChecked()) escriureDesplacamentGeneral();
    PosarAccio(accio_);
    pintarPrevisualitzacio();
}

// The corrected text is written back only when it differs, which leaves the cursor in place while
// valid digits are typed. The arrows follow with their signals blocked, and a text that is no
// number gives them 0.
void TFQuaAssig::PrioritatEditada() {
    const QString corregit = la::CorregirPrioritat(EditPri->text());
    if (corregit != EditPri->text()) EditPri->setText(corregit);
    const QSignalBlocker b(UpDownPri);
    UpDownPri->setValue(corregit.toInt());
}

// The click is not used up here: it goes on to the field, which by then shows a date that can be
// edited.
bool TFQuaAssig::eventFilter(QObject* objecte, QEvent* event) {
    if (objecte == DataFin && event->type() == QEvent::MouseButtonPress && DataFin->enBlanc()) {
        // Clicking a blank end shows it and gives the range its end.
        DataFin->setFormat(QString());
        CBDataFin->setChecked(true);
        RecalcularDies();
    }
    return QFrame::eventFilter(objecte, event);
}

// ---- dates and calendar ----------------------------------------------------------------

void TFQuaAssig::DataIniCanviada() {
    // With the calendar open the user is still choosing. The queued call after the click or the
    // end of the editing brings the date here later.
    if (DataIni->calendarWidget() && DataIni->calendarWidget()->isVisible()) return;
    // A start moved past the end takes the end along, even one shown blank, so that the count in
    // RecalcularDies does not fall below one day when the end is ticked.
    if (std::floor(DataFin->valor()) < std::floor(DataIni->valor())) DataFin->setValor(std::floor(DataIni->valor()));
    RecalcularDies();
}

void TFQuaAssig::DataFinCanviada() {
    if (DataFin->calendarWidget() && DataFin->calendarWidget()->isVisible()) return;
    // An end before the start is not corrected yet. From the 10th to the 8th the count is -1, so
    // no day is previewed until SortirData has put the end right.
    RecalcularDies();
}

// Runs after the handler of either date when its editing ends. The days are counted again only if
// the end had to move, since that handler has just counted them.
void TFQuaAssig::SortirData() {
    const TDateTime fi = la::FiNoAbansInici(std::floor(DataIni->valor()), std::floor(DataFin->valor()));
    if (fi != std::floor(DataFin->valor())) {
        DataFin->setValor(fi);
        RecalcularDies();
    }
}

void TFQuaAssig::CBDataFinClick() {
    // The format hides the date without changing it, so ticking the box again shows the end that
    // was there.
    DataFin->setFormat(CBDataFin->isChecked() ? QString() : QStringLiteral(" "));
    RecalcularDies();
}

// Also called by hand from PrepararAssignacio after it unticks the box. Going back to the dates
// enables both fields, which TriarCalendari leaves disabled while a calendar is chosen.
void TFQuaAssig::CBCalClick() {
    auto* pila = static_cast<QStackedLayout*>(PanelDies->parentWidget()->layout());
    pila->setCurrentWidget(CBCal->isChecked() ? static_cast<QWidget*>(PanelCal) : PanelDies);
    if (!CBCal->isChecked()) {
        DataIni->setEnabled(true);
        DataFin->setEnabled(true);
    }
    RecalcularDies();
}

// A negative index counts as 0, the blank entry, which means no calendar. With a calendar chosen
// the days come from it, so the dates are disabled.
void TFQuaAssig::TriarCalendari(int index) {
    {
        const QSignalBlocker b(ComboCal);
        ComboCal->setCurrentIndex(std::max(0, index));
    }
    const bool amb = ObjecteSeleccionat(ComboCal) > 0;
    DataIni->setEnabled(!amb);
    DataFin->setEnabled(!amb);
    RecalcularDies();
}

void TFQuaAssig::BotoCalClick() {
    if (!SelectorCalendari()) return;
    const int actual = ObjecteSeleccionat(ComboCal);
    const int triat = SelectorCalendari()(this, actual);
    // An answer of 0 or less, or the calendar already chosen, changes nothing.
    if (triat > 0 && triat != actual) {
        SeleccionarObjecteCombo(ComboCal, triat);
        TriarCalendari(ComboCal->currentIndex());
    }
}

// Tells whether the reference date takes part in the preview. RecalcularDies uses the answer for
// the first day shown and DiaInicialFila for the day of the rotation that falls on it, so both
// have to ask here or the columns and the shifts would drift apart.
bool TFQuaAssig::AmbDataAplicacio() const {
    return la::AmbDataAplicacio(accio_, CBDataAplic->isChecked(), CBCal->isChecked(), std::floor(DataAplic->valor()),
                                std::floor(DataIni->valor()), CBDataFin->isChecked(), std::floor(DataFin->valor()));
}

void TFQuaAssig::DataAplicCanviada() {
    const TDateTime ini = std::floor(DataIni->valor());
    const TDateTime fi = CBDataFin->isChecked() ? std::floor(DataFin->valor()) : TDateTime(FiObert);
    // The reference date is held within the range: with a range from the 10th to the 20th, the
    // 25th becomes the 20th. Without an end the upper limit is FiObert. std::clamp requires a
    // lower limit that is not above the upper one.
    const TDateTime d = std::clamp(std::floor(DataAplic->valor()), ini, fi);
    if (d != std::floor(DataAplic->valor())) DataAplic->setValor(d);
    RecalcularDies();
}

// ---- preview ---------------------------------------------------------------------------

void TFQuaAssig::RecalcularDies() {
    // Fills dies_ from one source: the selection when there is one, else the chosen calendar, else
    // the dates. A calendar that is ticked but not chosen gives no days, and the grid keeps only
    // its first columns.
    dies_.clear();
    const TDateTime ini = std::floor(DataIni->valor()), fi = std::floor(DataFin->valor());
    const bool ambFi = CBDataFin->isChecked();
    if (ModeSeleccio()) {
        dies_ = seleccio_.Dies();
    } else if (CBCal->isChecked()) {
        const int id = ObjecteSeleccionat(ComboCal);
        if (const TCalendari* c = id > 0 && grups_ ? grups_->Calendari(id) : nullptr) dies_ = c->DiesMarcats(20, avui());
    } else {
        // With an end, both ends count: from the 3rd to the 7th is 7 - 3 + 1 = 5 days. An open
        // range can only be sampled: 20 days for a shift, one whole turn for a rotation, or a
        // single day while no rotation is chosen.
        int n = 0;
        if (ambFi)
            n = int(fi - ini) + 1;
        else if (accio_ != QLatin1String("CTO"))
            n = 20;
        else
            n = llargadaRotacio() > 0 ? llargadaRotacio() : 1;
        // A reference date in use moves the window, not its size: the same number of days is
        // shown, starting from that date.
        const int primer = AmbDataAplicacio() ? int(std::floor(DataAplic->valor())) : int(ini);
        for (int k = 0; k < n; ++k) dies_.append(primer + k);
    }
    // The columns: one per day, headed "d mmm" with the program's month
    // names, each as wide as its caption needs.
    const QSignalBlocker b(Graella);
    Graella->setColumnCount(ColPrimerDia + int(dies_.size()));
    QFont lletra = Graella->font();
    lletra.setBold(true);
    const QFontMetrics mesura(lletra);
    for (int k = 0; k < dies_.size(); ++k) {
        const QDate d = aQDate(dies_[k]);
        // The month names are consecutive literals, so March, month 3, is 28748 + 3 - 1 = 28750.
        const QString titol = QString::number(d.day()) + QLatin1Char(' ') + TextLiteral(LitMesCurtGener + d.month() - 1);
        Graella->setCell(ColPrimerDia + k, 0, titol);
        Graella->setObjecte(ColPrimerDia + k, 0, dies_[k]);
        // QDate counts Monday as 1, so 6 and 7 are Saturday and Sunday.
        const bool capDeSetmana = d.dayOfWeek() >= 6;
        if (QTableWidgetItem* i = Graella->item(0, ColPrimerDia + k))
            i->setForeground(capDeSetmana ? QColor(Qt::red) : palette().color(QPalette::Text));
        Graella->setColumnWidth(ColPrimerDia + k, std::max(44, mesura.horizontalAdvance(titol) + 10));
    }
    pintarPrevisualitzacio();
}

// The day of the rotation, counted from 0, that falls on the first day column of this row. diesRef
// is the distance from the start to the reference date: 7 for a start on the 1st and a reference
// on the 8th.
int TFQuaAssig::DiaInicialFila(int fila) const {
    const int diesRef = int(std::floor(DataAplic->valor()) - std::floor(DataIni->valor()));
    return la::DiaInicialRotacio(llargadaRotacio(), DesplacamentFila(fila), AmbDataAplicacio(), diesRef);
}

// The day of the rotation behind a cell, counted from 0, or -1 when there is none. Outside
// selection mode each column is one day further on and wraps at the end: in a rotation of 7 days
// whose row starts at 5, column k = 4 gives (5 + 4) % 7 = 2. The remainder keeps the sign in C++,
// so the row's first day must not be negative.
int TFQuaAssig::DiaRotacioCella(int fila, int col) const {
    const int k = col - ColPrimerDia;
    const int llargada = llargadaRotacio();
    if (llargada == 0 || !filaAmbObjectiu(fila) || k < 0 || k >= dies_.size()) return -1;
    if (!ModeSeleccio()) return (DiaInicialFila(fila) + k) % llargada;
    // Each selected period is saved as an assignment that starts on its
    // first day: the rotation counts from there, shifted by the displacement
    // saved with it (no reference date).
    const int agent = IdObjecte(Graella->objecte(ColCodi, fila));
    const TPeriodes* periodes = seleccio_.PeriodesAgent(agent);
    if (!periodes) return -1;
    // The first period that holds the day, both ends included, decides. With a rotation of 5 days,
    // a first day of 2 and a period from day 100, day 104 gives (2 + 104 - 100) % 5 = 1.
    for (const TPeriode& p : periodes->periodes())
        if (DataDe(p.inici) <= dies_[k] && dies_[k] <= DataDe(p.fi))
            return (la::DiaInicialRotacio(llargada, DesplacamentFila(fila), false, 0) + dies_[k] -
                    int(DataDe(p.inici))) % llargada;
    return -1;
}

// The shifts a cell stands for, used by both the painting and the hint so that they agree. The
// list is empty without a target, for a day not selected and for a shift the roster does not find.
QList<int> TFQuaAssig::TornsCella(int fila, int col) const {
    const int k = col - ColPrimerDia;
    if (!filaAmbObjectiu(fila) || k < 0 || k >= dies_.size()) return {};
    if (ModeSeleccio() && !seleccio_.EsSeleccionat(IdObjecte(Graella->objecte(ColCodi, fila)), dies_[k])) return {};
    if (!esRotacio(accio_)) {
        const int torn = detallTriat();
        return torn > 0 && grups_ && grups_->Torns()->Torn(torn) ? QList<int>{torn} : QList<int>();
    }
    const int d = DiaRotacioCella(fila, col);
    const TRotacio* r = d >= 0 ? DiesRotacio() : nullptr;
    // DiaRotacioCella counts from 0 and Dia is asked from 1, hence the added one.
    const QList<int>* ids = r ? r->Dia(d + 1) : nullptr;
    return ids ? *ids : QList<int>();
}

// Gives the long date and the agent's code, and for CTO the abbreviations of the day's shifts, a
// line each. Without a rotation the text is empty, so cells of a plain shift keep the standard
// tooltip.
QString TFQuaAssig::HintCella(int fila, int col) const {
    const int k = col - ColPrimerDia;
    if (llargadaRotacio() == 0 || !filaAmbObjectiu(fila) || k < 0 || k >= dies_.size()) return {};
    QString hint = QLocale().toString(aQDate(dies_[k]), QLocale::LongFormat) + QStringLiteral("\r\n") +
                   Graella->cell(ColCodi, fila);
    if (accio_ == QLatin1String("CTO") && grups_ && DiaRotacioCella(fila, col) >= 0)
        hint += QStringLiteral("\r\n") + grups_->Torns()->Abreviatures(TornsCella(fila, col));
    return hint;
}

// The day cells are drawn on demand, so a repaint of the viewport is the whole update; no cell has
// to be written.
void TFQuaAssig::pintarPrevisualitzacio() { Graella->viewport()->update(); }

// ---- targets ---------------------------------------------------------------------------

bool TFQuaAssig::filaAmbObjectiu(int fila) const {
    // The target's id is the object of the code cell, and an emptied row has none above 0. The
    // loops over the rows skip such a row by this test.
    return fila >= 1 && fila < Graella->rowCount() && IdObjecte(Graella->objecte(ColCodi, fila)) > 0;
}

int TFQuaAssig::filaObjectiu(int id) const {
    for (int fila = 1; fila < Graella->rowCount(); ++fila)
        if (filaAmbObjectiu(fila) && IdObjecte(Graella->objecte(ColCodi, fila)) == id) return fila;
    return -1;
}

// Read from the rows, which gives the order on screen; objectius_ is used for quick membership
// tests and to know whether there are targets at all.
QList<int> TFQuaAssig::Objectius() const {
    QList<int> r;
    for (int fila = 1; fila < Graella->rowCount(); ++fila)
        if (filaAmbObjectiu(fila)) r.append(IdObjecte(Graella->objecte(ColCodi, fila)));
    return r;
}

void TFQuaAssig::buidarFila(int fila) {
    const QSignalBlocker b(Graella);
    // takeItem hands the item over to the caller, so it has to be deleted here. With its items the
    // row loses the target's id and the tick box, which is why the box is made again below.
    for (int c = 0; c < Graella->columnCount(); ++c) delete Graella->takeItem(fila, c);
    Graella->afegirCheckBox(ColCheck, fila, false);
}

// Adds an agent as a target. A type other than 0, an agent that is a target already or one the
// roster does not know is passed over in silence. The agent is then unticked and hidden in the
// list on the left; TreureObjectiu shows it again.
void TFQuaAssig::AfegirObjectiu(int id, int tipus) {
    if (tipus != 0 || objectius_.contains(id) || !grups_) return;
    const TAgent* a = grups_->Agents()->Agent(id);
    if (!a) return;
    int fila = Graella->rowCount() - 1;
    // The last row is either a target, and then a row is added, or the blank row 1, which is
    // filled instead.
    if (filaAmbObjectiu(fila)) {
        fila = Graella->rowCount();
        Graella->setRowCount(fila + 1);
        buidarFila(fila);
    }
    {
        const QSignalBlocker b(Graella);
        Graella->setCell(ColCodi, fila, a->AgeCod);
        Graella->setObjecte(ColCodi, fila, id);
        // The row starts from the general displacement in the chosen unit. With CBDesp ticked that
        // is 0, for the user to change in the row.
        const int d = Desplacament();
        Graella->setCell(ColDespl, fila, QString::number(UnitatSetmanes() ? d / 7 : d));
        Graella->setCell(ColUnitat, fila, textUnitat(unitatTriada()));
        if (ModeSeleccio()) {
            Graella->setColorCella(ColCheck, fila, aQColor(ColorVista()));
            Graella->setColorCella(ColCodi, fila, aQColor(ColorVista()));
        }
    }
    objectius_.insert(id);
    ModelAge->Marcar(id, false);
    ModelAge->Amagar(id, true);
    ActualitzarBotoAssig();
}

// The id is read before the row goes. Two rows are the captions and one target, and that last row
// is emptied, not removed. A loop that calls this must run from the bottom up, and BotoAssig is
// not refreshed here.
void TFQuaAssig::TreureObjectiu(int fila) {
    const int id = IdObjecte(Graella->objecte(ColCodi, fila));
    objectius_.remove(id);
    ModelAge->Amagar(id, false);
    if (Graella->rowCount() > 2)
        Graella->removeRow(fila);
    else
        buidarFila(fila);
}

void TFQuaAssig::MarcarAgent(int id, bool marcat) { ModelAge->Marcar(id, marcat); }

void TFQuaAssig::MarcarTotsAgents(bool marcat) {
    ModelAge->MarcarTots(marcat);
    // The header's tick is set as well, so that it agrees with the list when the call does not
    // come from the header.
    CapcaleraAge->setMarcat(marcat);
}

void TFQuaAssig::BotoAfegirClick() {
    llegirLlistesPendents();
    // Goes over a copy of the nodes, because AfegirObjectiu and Amagar change the model's nodes
    // during the loop.
    for (const TModelAgentsAssig::TNode& n : std::vector<TModelAgentsAssig::TNode>(ModelAge->Nodes())) {
        if (!n.marcat) continue;
        if (!n.amagat) AfegirObjectiu(n.id, 0);
        ModelAge->Amagar(n.id, true);
    }
    Graella->resizeColumnToContents(ColCodi);
    ocupat_ = false;
    ActualitzarBotoAssig();
    pintarPrevisualitzacio();
}

void TFQuaAssig::BotoTreureClick() {
    for (int fila = Graella->rowCount() - 1; fila >= 1; --fila)
        if (Graella->checkBoxMarcat(ColCheck, fila) && filaAmbObjectiu(fila)) TreureObjectiu(fila);
    ocupat_ = false;
    ActualitzarBotoAssig();
}

// Drops the detail, the selection and the targets; the action, the dates and the displacement
// stay. Days, panels and button are not refreshed here, so the caller has to go on with
// RecalcularDies and PosarAccio.
void TFQuaAssig::Netejar() {
    {
        const QSignalBlocker b(ComboDetAss);
        ComboDetAss->setCurrentIndex(-1);
    }
    rotacio_ = 0;
    seleccio_.Buidar();
    for (int fila = Graella->rowCount() - 1; fila >= 1; --fila)
        if (filaAmbObjectiu(fila)) TreureObjectiu(fila);
    // Row 1 stays after its target has gone, so its first cells get the plain background back from
    // the colour selection mode gives them.
    for (int c = ColCheck; c <= ColCodi; ++c)
        if (QTableWidgetItem* i = Graella->item(1, c)) i->setBackground(palette().color(QPalette::Button));
    ocupat_ = false;
}

void TFQuaAssig::BotoNetClick() {
    // Netejar comes first because it empties the selection: only then does RecalcularDies take the
    // days from the dates or the calendar again.
    Netejar();
    RecalcularDies();
    PosarAccio(accio_);
    ActualitzarBotoAssig();
    CBDataAplic->setChecked(false);
    DataAplic->setValor(avui());
    CBBuit->setChecked(false);
    CBAcu->setChecked(false);
}

// Opens the frame for a selection made elsewhere, or just clears it when none is given. The first
// Actualitzar must have run, since it prepares row 1. The selection is copied after Netejar, which
// would empty it, and the action is set before the targets are added. The calendar is switched off
// because the selection brings the days.
void TFQuaAssig::PrepararAssignacio(const QString& codi, const TQuaSel* seleccio) {
    if (primerCop_)
        Actualitzar();
    else
        llegirLlistesPendents();
    Netejar();
    if (!seleccio) return;
    seleccio_.Copiar(*seleccio);
    CBCal->setChecked(false);
    CBCalClick();
    PosarAccio(codi);
    for (int id : seleccio_.Agents()) AfegirObjectiu(id, 0);
    Graella->resizeColumnToContents(ColCodi);
    RecalcularDies();
    if (seleccio_.EsCellaUnica()) {
        // One cell is an ordinary range of that one day.
        seleccio_.Buidar();
        // The first call, with the selection in place, has put the cell's day in the dates. This
        // second one, with the selection empty, enables the action combo and the target buttons
        // again and shows the calendar's tick box.
        PosarAccio(codi);
        for (int fila = 1; fila < Graella->rowCount(); ++fila)
            for (int c = ColCheck; c <= ColCodi; ++c)
                if (QTableWidgetItem* i = Graella->item(fila, c)) i->setBackground(palette().color(QPalette::Button));
        RecalcularDies();
    }
}

// ---- saving ----------------------------------------------------------------------------

void TFQuaAssig::BotoAssigClick() {
    // A displacement still being typed is taken first, so that the
    // read-back below finds it among the tab's changes; refused, nothing is
    // assigned.
    if (EditDespl->text() != desplacament_ && !DesplacamentEditat()) return;
    // An earlier assignment that may have been stored is read back before
    // anything else is written: found stored, the tab no longer offers it,
    // unless the user changed what it writes since.
    if (!SeguirDespresRelectura(grups_ && grups_->Servei() ? grups_->Servei()->Connexio() : nullptr, [this] {
            // When the earlier press turns out stored and nothing was changed since,
            // rellegirDesades leaves ocupat_ on. The button then stays off and this press ends
            // without writing the same assignments again.
            ActualitzarBotoAssig();
            return BotoAssig->isEnabled();
        }))
        return;
    // The units saved with a rotation come from their list.
    llegirLlistesPendents();
    // From here each way out that is not a known save has to turn ocupat_ off again, or the button
    // would stay disabled.
    ocupat_ = true;
    BotoAssig->setEnabled(false);
    // A shift is stored by way of its own rotation, so one without it gives nothing to write. It
    // is told apart here because assignacions would just answer an empty list, with no word to the
    // user.
    if (esTorn(accio_) && detallTriat() > 0 && grups_ && rotacioAssignada() <= 0) {
        // Nothing can be assigned: say so and let the user go on.
        QApplication::beep();
        marc().ui().missatge(TextLiteral(LitSenseRotacioPropia));
        ocupat_ = false;
        ActualitzarBotoAssig();
        return;
    }
    TAssignacions multiples = assignacions();
    // The list is empty, for one, when the calendar is ticked but none is chosen. desar also
    // answers false when the outcome is unknown; the button comes back then, and the next press
    // goes through the read-back above first.
    if (multiples.empty() || !desar(multiples)) {
        ocupat_ = false;
        ActualitzarBotoAssig();
        return;
    }
    if (assignacioDesada) assignacioDesada();
}

// Everything is stored as a rotation: for CTO the one chosen, for a shift the rotation found by
// IdRotacioDeTorn. 0 means nothing to assign, which is also the answer for any other action.
int TFQuaAssig::rotacioAssignada() const {
    const int detall = detallTriat();
    if (detall <= 0 || !grups_) return 0;
    if (accio_ == QLatin1String("CTO")) return detall;
    if (!esTorn(accio_)) return 0;
    const TLlistaRotacions* rots = grups_->Cicles()->Rotacions(ModulTorns);
    return grups_->Torn(detall) && rots ? rots->IdRotacioDeTorn(detall) : 0;
}

// Builds the records from the controls as they stand. Besides the press, editor() calls this to
// compare what would be written at two moments, so it must not change the frame.
TFQuaAssig::TAssignacions TFQuaAssig::assignacions() const {
    const int rotacio = rotacioAssignada();
    if (rotacio <= 0) return {};
    return ModeSeleccio() ? assignacionsPerSeleccio(rotacio) : assignacionsPerDates(rotacio);
}

// Sets what both ways of building records have in common. A priority that is no number is saved as
// 0. Displacement and unit are set only for a rotation; for a shift the record keeps what NouBuit
// gave it.
void TFQuaAssig::omplirComuns(TCicleAssigMul& m, int modul) const {
    bool ok = false;
    const int pri = EditPri->text().trimmed().toInt(&ok);
    m.AgeCicPri = ok ? pri : 0;
    m.ambBuits = CBBuit->isChecked();
    m.acumula = CBAcu->isChecked() || modul == ModulIncidencies;
    if (CBPar->isChecked()) {
        const TDateTime hi = HoraDe(HoraIni->valor());
        TDateTime hf = HoraDe(HoraFin->valor());
        // An end that is not after the start belongs to the next day: 22:00 to 06:00 is kept as
        // 06:00 plus one day. Two equal hours therefore make 24 hours.
        if (!(hf > hi)) hf += 1;
        m.PosarHores(hi, hf);
    }
    if (esRotacio(accio_)) {
        m.desplacament = Desplacament();
        m.AgeCicUni = unitatTriada();
    }
}

// Makes a single record that carries all the targets, or an empty list when there is no target.
// AgeCicDfx is 1 when the record has a fixed end and 0 when it runs to FiObert or follows a
// calendar.
TFQuaAssig::TAssignacions TFQuaAssig::assignacionsPerDates(int rotacio) const {
    const int modul = accio_ == QLatin1String("INC") || accio_ == QLatin1String("CIN") ? ModulIncidencies : ModulTorns;
    TLisQuaAssig* llista = grups_->Assignacions();
    auto m = llista->NouBuit(modul);
    m->tipus = 0;
    m->rotacio = rotacio;
    omplirComuns(*m, modul);
    const int cal = CBCal->isChecked() ? ObjecteSeleccionat(ComboCal) : 0;
    if (const TCalendari* c = cal > 0 ? grups_->Calendari(cal) : nullptr) {
        // A calendar whose CalRel is 1 is only a source of dates: its first and last day are
        // copied and the record is an ordinary range. Any other calendar is linked by its id, with
        // open limits.
        if (c->CalRel == 1) {
            m->inici = DataDe(c->Inici());
            m->fi = DataDe(c->Fi());
            m->AgeCicDfx = 1;
        } else {
            m->perCalendari = true;
            m->calendari = c->CalId;
            m->inici = 0;
            m->fi = FiObert;
            m->AgeCicDfx = 0;
        }
    } else if (CBCal->isChecked()) {
        // With the calendar ticked and none found, the hidden dates must not be used in its place,
        // so nothing is built.
        return {};
    } else {
        m->inici = std::floor(DataIni->valor());
        if (CBDataFin->isChecked()) {
            m->fi = std::floor(DataFin->valor());
            m->AgeCicDfx = 1;
        } else {
            m->fi = FiObert;
            m->AgeCicDfx = 0;
        }
    }
    for (int fila = 1; fila < Graella->rowCount(); ++fila) {
        if (!filaAmbObjectiu(fila)) continue;
        const int id = IdObjecte(Graella->objecte(ColCodi, fila));
        const bool grup = IdObjecte(Graella->objecte(ColCheck, fila)) == 1;
        (grup ? m->grups : m->agents).append(id);
        // One entry for each target, appended in the same step as its id, so that the nth
        // displacement belongs to the nth agent or group. Without CBDesp the lists stay empty and
        // the record's general displacement holds for all.
        if (CBDesp->isChecked())
            (grup ? m->desplacamentsGrups : m->desplacamentsAgents)
                .append({QString::number(DesplacamentFila(fila)), idUnitat(Graella->cell(ColUnitat, fila))});
    }
    TAssignacions multiples;
    if (m->NombreObjectius() > 0) multiples.push_back(std::move(m));
    return multiples;
}

// Makes one record for each period of each selected agent, since every period has its own first
// and last day: agents with 3 periods and 1 period give 4 records.
TFQuaAssig::TAssignacions TFQuaAssig::assignacionsPerSeleccio(int rotacio) const {
    TLisQuaAssig* llista = grups_->Assignacions();
    TAssignacions multiples;
    for (int agent : seleccio_.Agents()) {
        const TPeriodes* periodes = seleccio_.PeriodesAgent(agent);
        if (!periodes) continue;
        for (const TPeriode& p : periodes->periodes()) {
            auto m = llista->NouBuit(ModulTorns);
            m->tipus = seleccio_.Tipus();
            m->rotacio = rotacio;
            // The priority and displacement the frame shows are saved too:
            // the row's, as its preview shows it.
            omplirComuns(*m, ModulTorns);
            // Replaces the general displacement omplirComuns has just set, which is 0 while CBDesp
            // is ticked, by the one of the agent's row.
            if (esRotacio(accio_)) m->desplacament = DesplacamentFila(filaObjectiu(agent));
            m->inici = DataDe(p.inici);
            m->fi = DataDe(p.fi);
            m->AgeCicDfx = 1;
            (seleccio_.Tipus() == 1 ? m->grups : m->agents).append(agent);
            multiples.push_back(std::move(m));
        }
    }
    return multiples;
}

// Writes all the records or none, and answers true only when they are known to be stored. A failed
// save and an unknown outcome both answer false, but only the first gives the message here. The
// records stay with the caller until they are stored; then they move to the roster model.
bool TFQuaAssig::desar(TAssignacions& multiples) {
    TLisQuaAssig* llista = grups_->Assignacions();
    TConnexioBD* connexio = grups_->Servei() ? grups_->Servei()->Connexio() : nullptr;
    TResultatCanvi resultat = TResultatCanvi::NoDesat;
    // Made before anything is written, because the read-back takes its own copy and may run long
    // after multiples has gone.
    const QString detall = QStringLiteral("%1 assignment(s) of rotation %2 not saved")
                               .arg(multiples.size())
                               .arg(multiples.empty() ? 0 : multiples.front()->rotacio);
    // Shared between this call and the read-back, which may run after this call has ended.
    const auto edicions = std::make_shared<TEdicionsRelectura>(editor());
    {
        // One press, one change: every record or none. Should its COMMIT
        // get no reply, the assignments are read back once the connection is
        // open again, before any other press writes.
        TTransaccio t(connexio, true);
        // If the transaction did not start, no record is tried. After the first record that fails
        // the rest are skipped, and Fallar marks the whole for undoing.
        bool ok = t.iniciada();
        for (auto& m : multiples)
            if (ok && m->Desar() <= 0) ok = false;
        if (!ok) t.Fallar();
        // Collected after the writing, since an id above 0 is the sign that a record got its
        // place; these ids are what the read-back looks for.
        QList<int> ids;
        for (const auto& m : multiples)
            if (m->AgeCicId > 0) ids << m->AgeCicId;
        TRelectura relectura(
            [finestra = QPointer<TFQuaAssig>(this), ids, detall, edicions] {
                // The tab closed meanwhile: the roster model follows.
                return finestra ? finestra->rellegirDesades(ids, detall, *edicions)
                                : RellegirAssignacions(quadrant().Grups(), ids);
            },
            TextLiteral(LitAssignacioNoDesada));
        // Found stored while the tab holds changes made since: those are
        // still to be saved.
        RellegirSiIncert(connexio, TEdicionsRelectura::AmbEdicions(relectura, edicions));
        // Comes after the read-back has been handed over: should the connection be lost during the
        // COMMIT, the steps to follow must be known already.
        resultat = t.Confirmar();
    }
    switch (resultat) {
    case TResultatCanvi::Incert:
        // Lost while its COMMIT ran: the user has been told that it may
        // have been stored, and it is read back. What the tab shows now is
        // what the press asked for.
        edicions->Prendre();
        return false;
    case TResultatCanvi::NoDesat:
        avisarNoDesades(detall);
        return false;
    case TResultatCanvi::Desat: break;
    }
    // Only stored assignments enter the model.
    for (auto& m : multiples) {
        // The record is moved into the list, so m is empty from here on and r is the one to use.
        // It is then reloaded by its id.
        TCicleAssigMul* r = llista->AfegirMultiple(std::move(m));
        llista->RecarregarMultiple(r->AgeCicId);
    }
    grups_->MarcarCanvi();
    return true;
}

// For a save that is known to have failed. rellegirDesades only writes the log, because desar gave
// the message's text to the read-back itself.
void TFQuaAssig::avisarNoDesades(const QString& detall) {
    registrarNoDesades(detall);
    QApplication::beep();
    marc().ui().missatge(TextLiteral(LitAssignacioNoDesada));
}

// Takes the roster as an argument and uses no frame, so that it also serves when the tab has been
// closed meanwhile. The records were written in one transaction, so finding one of them is enough
// to answer Desat. One that cannot be read gives Incert at once, and an empty list of ids gives
// NoDesat.
TResultatCanvi TFQuaAssig::RellegirAssignacions(TGrups* grups, const QList<int>& ids) {
    TLisQuaAssig* llista = grups ? grups->Assignacions() : nullptr;
    bool desades = false;
    for (int id : ids) {
        if (!llista) {
            // No roster model to follow: the records as stored tell.
            const TResultatCanvi r = RellegirRegistre(
                id, [](const std::optional<TRegistreReg>& fila) { return fila.has_value(); }, [] { return true; });
            if (r == TResultatCanvi::Incert) return r;
            desades = desades || r == TResultatCanvi::Desat;
            continue;
        }
        // Lost again: read at the next opening.
        if (!llista->CarregarMultiples(id)) return TResultatCanvi::Incert;
        // Loading an id that is not stored is no failure; whether the list then holds the record
        // is what tells.
        desades = desades || llista->MultiplePerId(id);
    }
    if (desades) grups->MarcarCanvi();
    return desades ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
}

// Ends a save whose outcome was unknown. Incert goes back as it is, to be asked again; NoDesat is
// logged and the frame stays ready for another press; Desat goes on like a direct save and runs
// the same assignacioDesada hook.
TResultatCanvi TFQuaAssig::rellegirDesades(const QList<int>& ids, const QString& detall, TEdicionsRelectura& edicions) {
    const TResultatCanvi r = RellegirAssignacions(grups_, ids);
    // Nothing stored: the user hears so, and the same press may be made
    // again.
    if (r == TResultatCanvi::NoDesat) registrarNoDesades(detall);
    if (r != TResultatCanvi::Desat) return r;
    // Stored: as a save that went through, unless the user changed since
    // what the tab writes; the tab then keeps it, for its next press.
    edicions.Rellegir([this] {
        // The state a direct save leaves. If the user has changed since what a press would write,
        // the posar hook in editor() turns it back and the button is offered again.
        ocupat_ = true;
        BotoAssig->setEnabled(false);
    });
    if (assignacioDesada) assignacioDesada();
    return TResultatCanvi::Desat;
}

// Gives the read-back its two hooks on the frame: estat pictures what a press would write and
// posar offers the press again. Both hold a QPointer because they may be called after the tab has
// closed; estat then answers an empty state and posar does nothing.
TEditorEstat TFQuaAssig::editor() {
    const QPointer<TFQuaAssig> finestra(this);
    TEditorEstat editor;
    // One item, whole: the assignments a press would write, each by its
    // place with its values and its links, one a line; a press that would
    // write fewer (no target left) differs as well. A change that leaves
    // them as they are (a reference date, a tick in the agents' list) is
    // nothing a press would store again.
    editor.estat = [finestra] {
        TEditorEstat::TEstat estat;
        if (!finestra) return estat;
        const TAssignacions multiples = finestra->assignacions();
        QStringList textos;
        for (size_t i = 0; i < multiples.size(); ++i) {
            QStringList linies;
            TLlistaVincles vincles;
            bool propis = false;
            multiples[i]->ValorsNous(nullptr, linies, vincles, propis);
            // The links are kept apart from the values, so they are added as lines of their own;
            // otherwise a change in the links alone, such as another agent, could go unnoticed.
            for (const TEntradaVincle& v : std::as_const(vincles))
                linies << v.text + QLatin1Char(' ') + v.columnes.join(QLatin1Char(' '));
            // The place in front keeps two records with the same lines distinct and makes their
            // order part of the comparison.
            textos << QStringLiteral("#%1\n").arg(i) + linies.join(QLatin1Char('\n'));
        }
        estat.insert(QStringLiteral("assignacions"), textos.join(QLatin1Char('\n')));
        return estat;
    };
    // The read-back reloads the roster, not the tab, which still shows
    // every change: it only offers its press again.
    editor.posar = [finestra](const TEditorEstat::TEstat&) {
        if (!finestra) return;
        finestra->ocupat_ = false;
        finestra->ActualitzarBotoAssig();
    };
    return editor;
}
