#include "pages/RegAgentCicle01.h"

#include "common/Consulta.h"
#include "common/TextNumeros.h"
#include "controls/Arbres.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/DesplacamentAssig.h"
#include "controls/Edicions.h"
#include "controls/Llistes.h"
#include "controls/PrioritatAssig.h"
#include "controls/Recursos.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/ElementsLlistes.h"
#include "data/EscripturaVincles.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RegistreReg.h"
#include "data/RellotgeServidor.h"
#include "data/VinclesRelacio.h"
#include "pages/PrevisioCicle.h"
#include "records/DesarPagina.h"
#include "records/DetallRegistre.h"
#include "records/EsborrarRegistre.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"
#include "roster/Calendari.h"
#include "roster/ContextQuadrant.h"
#include "roster/FormatData.h"
#include "roster/Grups.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>

#include "ui_RegAgentCicle01.h"

namespace {

// Literals of the page.
constexpr int LitCalendari = 28571, LitDInici = 18204, LitDFi = 18206, LitPrioritat = 18103, LitAgents = 23045,
              LitGrups = 30112, LitRefDat = 30439, LitDobleTorn = 30376, LitMarcar = 29409, LitDesmarcar = 28796,
              LitDesplegar = 71029, LitPlegar = 71024, LitCodi = 28296, LitNom = 9014, LitSenseCalendari = 30338,
              LitSenseObjectiu = 35058, LitSenseRotacio = 36040, LitSolapa = 36041, LitAvis = 4032,
              LitContinuar = 100600, LitSi = 1034, LitNo = 1035, LitCapcaleraCodi = 33203,
              LitCapcaleraDespl = 35024;
// New literals of this page.
constexpr int LitCalendariRelatiu = 37600;

// The links the page holds of its record: targets, rotation, calendar.
const QList<int>& tipusVinclesPropis() {
    static const QList<int> tipus{VincleAssigAgent, VincleAssigGrup, VincleAssigRotacio, VincleAssigCalendari};
    return tipus;
}

bool esAlt(const QString& a, std::initializer_list<const char*> codis) {
    for (const char* c : codis)
        if (a == QLatin1String(c)) return true;
    return false;
}

// A relative calendar stored as the range it covers today loses nothing
// only when it is a plain range: every weekday, no explicit days, no
// included or excluded calendars.
bool RelatiuSensePerdua(const TCalendari& c) {
    if (!c.DiesExplicits().isEmpty() || c.CalLis == 1 || !c.IdsInclosos().isEmpty() || !c.IdsExclosos().isEmpty())
        return false;
    if (c.CalSet() <= 0) return true;
    const QString digits = QString::number(c.CalSet());
    for (QChar d = QLatin1Char('1'); d <= QLatin1Char('7'); d = QChar(d.unicode() + 1))
        if (!digits.contains(d)) return false;
    return true;
}

}  // namespace

TRegAgentCicle01::TRegAgentCicle01(QWidget* pare) : TReg(pare) {
    auto* disseny = new QWidget;
    Ui::RegAgentCicle01 ui;
    ui.setupUi(disseny);
    ComboAccio = ui.ComboAccio;
    ComboRot = ui.ComboRot;
    ComboCal = ui.ComboCal;
    ComboUni = ui.ComboUni;
    CBCal = ui.CBCal;
    CBDesp = ui.CBDesp;
    CBBuit = ui.CBBuit;
    CBAcu = ui.CBAcu;
    CBAsgPar = ui.CBAsgPar;
    CheckIna = ui.CheckIna;
    CBDobleTorn = ui.CBDobleTorn;
    DataInici = ui.DataInici;
    DataFi = ui.DataFi;
    DataAplic = ui.DataAplic;
    HoraIni = ui.HoraIni;
    HoraFin = ui.HoraFin;
    EditPri = ui.EditPri;
    EditNom = ui.EditNom;
    EditDespl = ui.EditDespl;
    EditModul = ui.ModulCicle;
    UpDownPri = ui.UpDownPri;
    UpDownDespl = ui.UpDownDespl;
    ArbreAge = ui.ArbreAge;
    ArbreGru = ui.ArbreGru;
    RBAge = ui.RBAge;
    RBGru = ui.RBGru;
    Graella = ui.Graella;
    PanelRot = ui.PanelRot;
    PanelDates = ui.PanelDates;
    PanelCal = ui.PanelCal;
    PanelPrioritat = ui.PanelPrioritat;
    PanelDesplasament = ui.PanelDesplasament;
    PanelOpcAva = ui.PanelOpcAva;
    PanelDataAplic = ui.PanelDataAplic;
    PanelHor = ui.PanelHor;
    PanelAgeGru = ui.PanelAgeGru;
    PanelGrups = ui.PanelGrups;
    PanelCopiar = ui.PanelCopiar;
    PanelLlista = ui.PanelLlista;
    PFletxes = ui.PFletxes;
    PanelBotoAge = ui.PanelBotoAge;
    PanelBotoGru = ui.PanelBotoGru;
    BotoAge = ui.BotoAge;
    BotoGru = ui.BotoGru;
    BotoAfegir = ui.BotoAfegir;
    BotoTreure = ui.BotoTreure;
    BotoRot = ui.BotoRot;
    BotoCal = ui.BotoCal;
    EtiqRot = ui.EtiqRot;

    // The preview's model and delegate.
    previsio_ = new TModelPrevisioCicle(this);
    Graella->setModel(previsio_);
    previsio_->DesplacamentEditat = [this](int fila) {
        desarDesplasamentFila(fila);
        RefrescarGraella();
    };
    Graella->alRedimensionar = [this] {
        if (Mostrat && !Tancant) AjustarCeles();
    };

    // Own handlers, set before the binding.
    HoraIni->setTipus(TSelectorDataHora::Tipus::Hora);
    HoraFin->setTipus(TSelectorDataHora::Tipus::Hora);
    connect(ComboAccio, &QComboBox::activated, this, [this] { ComboAccioSelect(); });
    connect(ComboRot, &QComboBox::activated, this, [this] { ComboRotSelect(); });
    connect(ComboCal, &QComboBox::activated, this, [this] { ComboCalSelect(); });
    connect(ComboUni, &QComboBox::activated, this, [this] { ComboUniSelect(); });
    // The common displacement is the one committed: what is typed is judged
    // when its edit ends (the field left, Return, Save), never key by key.
    // A text the program puts in is committed as it comes; the one the
    // field shows when the user enters it or presses a key in it, before
    // any typing, is the one it gives back when what is typed is refused.
    EditDespl->Events.alSortir = [this](QWidget*) { DesplasamentEditat(); };
    EditDespl->Events.alEntrar = [this](QWidget*) { prendreDesplasament(); };
    EditDespl->Events.alTecla = [this](QWidget* w, QKeyEvent* k) {
        prendreDesplasament();
        return ControlKeyDown(w, k);
    };
    connect(UpDownDespl, &QSpinBox::valueChanged, this, [this](int v) {
        if (omplint_) return;
        EditDespl->setText(QString::number(v));
        ComboUniSelect();
    });
    connect(EditPri, &QLineEdit::textEdited, this, [this] { EditPriChange(); });
    EditPri->Events.alSortir = [this](QWidget*) {
        if (SigneMenysSol(EditPri->text())) {
            EditPri->setText(QStringLiteral("0"));
            EditPriChange();
        }
    };
    // The arrow keys and the wheel over the priority step it as its arrows do.
    FletxesDesDeLEdicio(EditPri, UpDownPri);
    connect(UpDownPri, &QSpinBox::valueChanged, this, [this](int v) {
        if (omplint_) return;
        // The arrows step through the priorities that can be typed and the
        // one loaded, whatever lies between them.
        if ((v < 0 || v > PrioritatMaxima) && v != prioritatCarregada_) {
            const bool amunt = v > EditPri->text().trimmed().toInt();
            const int carregada = prioritatCarregada_.value_or(amunt ? PrioritatMaxima : 0);
            v = amunt ? (v < 0 ? 0 : carregada) : (v > PrioritatMaxima ? PrioritatMaxima : carregada);
            omplint_ = true;
            UpDownPri->setValue(v);
            omplint_ = false;
        }
        EditPri->setText(QString::number(v));
    });
    connect(CBCal, &QCheckBox::clicked, this, [this] { CBCalClick(); });
    connect(CBDesp, &QCheckBox::clicked, this, [this] { CBDespClick(); });
    connect(CBAsgPar, &QCheckBox::clicked, this, [this] { CBAsgParClick(); });
    connect(RBAge, &QRadioButton::toggled, this, [this] { RBAgeClick(); });
    // The dates' handlers follow the committed values, never a date being typed.
    connect(DataInici, &TSelectorDataHora::valorCanviat, this, [this] { DataIniciChange(); });
    connect(DataFi, &TSelectorDataHora::valorCanviat, this, [this] { DataIniciChange(); });
    connect(DataAplic, &TSelectorDataHora::valorCanviat, this, [this] { DataAplicChange(); });
    connect(qobject_cast<QAbstractButton*>(BotoAfegir), &QAbstractButton::clicked, this, [this] { BotoAfegirClick(); });
    connect(qobject_cast<QAbstractButton*>(BotoTreure), &QAbstractButton::clicked, this, [this] { BotoTreureClick(); });
    connect(qobject_cast<QAbstractButton*>(BotoCal), &QAbstractButton::clicked, this, [this] { BotoCalClick(); });
    if (auto* b = dynamic_cast<TControl*>(BotoAge)) b->Events.alClicar = [this](QWidget* w) { BotoAgeClick(w); };
    if (auto* b = dynamic_cast<TControl*>(BotoGru)) b->Events.alClicar = [this](QWidget* w) { BotoAgeClick(w); };
    connect(Graella, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { GraellaDblClickCell(i.row(), i.column()); });
    InstallarDisseny(disseny);
}

TRegAgentCicle01::~TRegAgentCicle01() {
    Tancant = true;
    // Hidden tree items stay with their trees; nothing else holds them.
    itemsAgents_.clear();
}

TGrups* TRegAgentCicle01::Grups() const { return quadrant().Grups(); }

QString TRegAgentCicle01::parametre(const QString& nom) const {
    if (!Parametres) return {};
    const QString prefix = nom + QLatin1Char('=');
    for (const QString& l : *Parametres)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size()).trimmed();
    return {};
}

int TRegAgentCicle01::parametreEnter(const QString& nom) const {
    bool ok = false;
    const int v = parametre(nom).toInt(&ok);
    return ok ? v : 0;
}

void TRegAgentCicle01::FormCreate() {
    TReg::FormCreate();
    Carregat = ObjectiuFixat = AccioBloquejada = false;
    ModulCicle = 0;
    for (QWidget* w : {PanelCopiar, PanelAgeGru, PanelGrups, static_cast<QWidget*>(CheckIna),
                       static_cast<QWidget*>(CBDobleTorn), BotoRot, static_cast<QWidget*>(EditModul)})
        w->hide();
    ComboRot->clear();
    PanelDates->show();
    PanelCal->hide();
    if (Element && Element->ValorsInicials) {
        Parametres = *Element->ValorsInicials;
        if (parametreEnter(QStringLiteral("Sentit")) != 1) {
            PFletxes->hide();
            PanelLlista->hide();
        }
    }
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqCal"))) l->setText(TextLiteral(LitCalendari));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqDInici"))) l->setText(TextLiteral(LitDInici));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqDFi"))) l->setText(TextLiteral(LitDFi));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqPri"))) l->setText(TextLiteral(LitPrioritat));
    if (auto* l = findChild<TLabel*>(QStringLiteral("EtiqRefDat"))) l->setText(TextLiteral(LitRefDat));
    // Check boxes show their field's caption.
    for (TCheckBox* c : {CBDesp, CBCal, CBBuit, CBAcu, CBAsgPar, CheckIna})
        if (const TCBas* camp = Ext ? Ext->Definicio(Ext->IndexCamp(c->objectName())) : nullptr)
            if (camp->CmpLit > 0) c->setText(TextLiteral(camp->CmpLit));
    RBAge->setText(TextLiteral(LitAgents));
    RBGru->setText(TextLiteral(LitGrups));
    CBDobleTorn->setText(TextLiteral(LitDobleTorn));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoMarcar"))) b->setToolTip(TextLiteral(LitMarcar));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoDesmarcar"))) b->setToolTip(TextLiteral(LitDesmarcar));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoDesplegar"))) b->setToolTip(TextLiteral(LitDesplegar));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoPlegar"))) b->setToolTip(TextLiteral(LitPlegar));
    for (TElTree* t : {ArbreAge, ArbreGru}) {
        t->setColumnCount(2);
        t->setHeaderLabels({TextLiteral(LitCodi), TextLiteral(LitNom)});
        t->header()->resizeSection(1, 200);
        t->setUniformRowHeights(true);
    }
    PosarGlyphBoto(BotoAge, QStringLiteral("M3028-16"));
    PosarGlyphBoto(BotoGru, QStringLiteral("GRUP-16"));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoMarcar"))) PosarGlyphBoto(b, QStringLiteral("ACCEPT-16"));
    if (auto* b = findChild<QWidget*>(QStringLiteral("BotoDesmarcar"))) PosarGlyphBoto(b, QStringLiteral("CANCEL-16"));
    UpDownDespl->setRange(0, 0);
    UpDownPri->setRange(0, PrioritatMaxima);
    for (const char* u : {"M", "T", "A", "W"}) treureElementPerAlt(ComboUni, QLatin1String(u));
    // The grid.
    previsio_->PosarGrups(Grups());
    previsio_->PosarTextsUnitats(textPerAlt(LlistaUnitats, QStringLiteral("D")), textPerAlt(LlistaUnitats, QStringLiteral("S")));
    previsio_->PosarTitols(TextLiteral(LitCapcaleraCodi), TextLiteral(LitCapcaleraDespl));
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColMarca, 22);
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColCodi, 90);
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColEstat, 0);
    RBAge->setChecked(true);
    RBGru->setChecked(false);
    RBAgeClick();
    for (const char* a : {"GRU", "CGR", "CAR", "CCA", "INC", "CIN", "CAN", "COP", "INT", "DIS"})
        treureElementPerAlt(ComboAccio, QLatin1String(a));
    const int modul = parametreEnter(QStringLiteral("Modul"));
    if (modul > 0 && modul != ModulTorns)
        for (const char* a : {"TOR", "FES", "VAC", "CTO"}) treureElementPerAlt(ComboAccio, QLatin1String(a));
    omplirCalendaris();
}

void TRegAgentCicle01::omplirCalendaris() {
    const int abans = calendariTriat();
    ComboCal->clear();
    ComboCal->addItem(QString(), 0);
    if (TGrups* g = Grups())
        for (int i = 0; i < g->Calendaris()->count(); ++i)
            if (const TCalendari* c = g->Calendaris()->at(i))
                ComboCal->addItem(c->Nom, c->CalId);
    const int i = ComboCal->findData(abans);
    ComboCal->setCurrentIndex(abans > 0 && i >= 0 ? i : 0);
}

int TRegAgentCicle01::calendariTriat() const {
    return ComboCal && ComboCal->currentIndex() > 0 ? ComboCal->currentData().toInt() : 0;
}

int TRegAgentCicle01::rotacioTriada() const {
    return ComboRot && ComboRot->currentIndex() >= 0 ? ComboRot->currentData().toInt() : 0;
}

void TRegAgentCicle01::seleccionarRotacio(int id) {
    const int i = ComboRot->findData(id);
    ComboRot->setCurrentIndex(id > 0 ? i : -1);
}

void TRegAgentCicle01::posarVincleUnic(int clau, int id) {
    if (DefRelacio* r = DescriptorVincle(clau)) CanviarVincleControl(*r, Element ? Element->RegId : 0, std::max(0, id));
}

// ---- actions ----

bool TRegAgentCicle01::EsCicle(const QString& a) { return esAlt(a, {"CTO", "CGR", "CCA", "CIN"}); }
bool TRegAgentCicle01::EsIncidencia(const QString& a) { return esAlt(a, {"INC", "CIN"}); }

int TRegAgentCicle01::ModulAccio(const QString& a) {
    if (esAlt(a, {"TOR", "FES", "VAC", "CTO"})) return ModulTorns;
    if (esAlt(a, {"GRU", "CGR"})) return ModulGrups;
    if (esAlt(a, {"CAR", "CCA"})) return ModulLlocs;
    if (esAlt(a, {"INC", "CIN"})) return ModulIncidencies;
    return 0;
}

QString TRegAgentCicle01::Accio() const { return ComboAccio->currentIndex() < 0 ? QString() : altElement(ComboAccio); }

QString TRegAgentCicle01::AccioDeRotacio(int rotacio) const {
    int modul = ModulCicle;
    if (modul == 0) modul = ModulAccio(Accio());
    TGrups* g = Grups();
    const TLlistaRotacions* llista = g && modul ? g->Cicles()->Rotacions(modul) : nullptr;
    const TRotacio* r = llista ? llista->Rotacio(rotacio) : nullptr;
    if (!r) return {};
    const bool origen = r->origen != 0;
    if (modul == ModulGrups) return origen ? QStringLiteral("GRU") : QStringLiteral("CGR");
    if (modul == ModulIncidencies) return origen ? QStringLiteral("INC") : QStringLiteral("CIN");
    if (modul == ModulLlocs) return origen ? QStringLiteral("CAR") : QStringLiteral("CCA");
    if (modul != ModulTorns) return {};
    const TTorn* t = origen ? g->Torn(r->origen) : nullptr;
    if (!t) return QStringLiteral("CTO");
    if (t->TeClasseIdf(1)) return QStringLiteral("FES");
    if (t->TeClasseIdf(2)) return QStringLiteral("VAC");
    if (t->TeClasseIdf(3)) return QStringLiteral("TOR");
    return QStringLiteral("CTO");
}

void TRegAgentCicle01::ComboAccioSelect() {
    const QString accio = Accio();
    const int anterior = rotacioTriada();
    ComboRot->clear();
    ComboRot->setCurrentIndex(-1);
    const int modul = ModulAccio(accio);
    TGrups* g = Grups();
    const TLlistaRotacions* llista = g && modul ? g->Cicles()->Rotacions(modul) : nullptr;
    if (llista) {
        QList<QPair<QString, int>> noms;
        if (accio == QLatin1String("TOR")) noms = llista->RotacionsDeClasse(3);
        else if (accio == QLatin1String("FES")) noms = llista->RotacionsDeClasse(1);
        else if (accio == QLatin1String("VAC")) noms = llista->RotacionsDeClasse(2);
        else noms = llista->Noms(EsCicle(accio) ? 2 : 1);
        for (const auto& [nom, id] : noms) ComboRot->addItem(nom, id);
    }
    if (modul != 0) ModulCicle = modul;
    if (ComboRot->count() == 1) ComboRot->setCurrentIndex(0);
    else seleccionarRotacio(anterior);
    ComboRotSelect();
    ActualitzarEstat();
}

void TRegAgentCicle01::ComboRotSelect() {
    // Loading a stored record shows its rotation and changes no link.
    if (!carregantExistent_) posarVincleUnic(VincleAssigRotacio, rotacioTriada());
    RefrescarGraella();
    // A rotation (or action) the user chose: its limits may have reset the
    // common displacement, and the targets follow what the card now shows
    // unless displacements are per target (the save stores those as shown).
    // Loads change nothing here.
    if (Carregat && !omplint_ && !carregantExistent_ && !CBDesp->isChecked()) AplicarDesplasamentComu();
}

void TRegAgentCicle01::rotacioOrigen() {
    const int graella = parametreEnter(QStringLiteral("Graella"));
    const int modul = parametreEnter(QStringLiteral("Modul"));
    if (modul != ModulGrups && modul != ModulIncidencies && modul != ModulTorns && modul != ModulLlocs) return;
    TGrups* g = Grups();
    const TLlistaRotacions* llista = g ? g->Cicles()->Rotacions(modul) : nullptr;
    const int rotacio = llista ? llista->IdRotacioDeTorn(graella) : 0;
    if (rotacio <= 0) return;
    ModulCicle = modul;
    // The action is the rotation's own (a holiday shift's rotation is "FES").
    seleccionarPerAlt(ComboAccio, AccioDeRotacio(rotacio));
    ComboAccioSelect();
    seleccionarRotacio(rotacio);
    ComboRotSelect();
    AccioBloquejada = true;
}

// ---- loading ----

void TRegAgentCicle01::CarregarRegistre() {
    TReg::CarregarRegistre();
    vinclesDesats_.clear();
    vinclesCarregats_.clear();
    omplint_ = true;
    ObjectiuFixat = AccioBloquejada = Carregat = false;
    rotacioCarregada_ = 0;
    const bool copiant = Hoste && Hoste->Copiant;
    const bool nou = !Element || Element->RegId <= 0 || ModeMultiple;
    // A copy keeps what its source showed: the rotation and its module,
    // the displacements and their mode, the dates and the hours.
    const bool copia = copiant && nou;
    if (!copia) {
        ModulCicle = 0;
        CBDesp->setChecked(false);
        desplasamentCarregat_.clear();
        unitatCarregada_.clear();
        desplasamentsCarregats_.clear();
    }
    const TDateTime avui = DataDe(DataHoraActual());
    for (TDateTimePicker* h : {HoraIni, HoraFin}) {
        h->setFormat(QStringLiteral("HH:mm"));
        if (!copia) h->setValor(avui);
    }
    if (!copiant) {
        previsio_->TreureFiles(0);
        previsio_->TreureFiles(1);
        OmplirArbreAgents();
    }
    if (nou) {
        if (!copiant) {
            DataInici->setFormat(QString());
            DataInici->setValor(avui);
            DataFi->setFormat(QString());
            DataFi->setValor(avui);
            seleccionarPerAlt(ComboUni, QStringLiteral("D"));
        }
        // A copy keeps the priority of its source as it shows it.
        if (!copia) posarPrioritatCarregada(std::nullopt);
        if (EditPri->text().trimmed().isEmpty()) EditPri->setText(QStringLiteral("0"));
        // A copy's action follows the rotation it links to, as a stored
        // record's does (below, when the load ends).
        if (!copia) {
            ComboAccio->setCurrentIndex(ComboAccio->count() > 0 ? 0 : -1);
            ComboAccioSelect();
        }
        ActualitzarEstat();
        if (!ModeMultiple) FinalitzarCarrega();
        // A new record linked from an agent's or a group's list.
        if (const TValorsDefecte* v = Hoste ? Hoste->GetValorsDefecte() : nullptr) {
            int graella = 0;
            if (v->Dades())
                for (const QString& l : *v->Dades())
                    if (l.startsWith(QLatin1String("Graella="), Qt::CaseInsensitive)) graella = l.mid(8).trimmed().toInt();
            if (graella > 0 && (v->TipusVincle == VincleAssigAgent || v->TipusVincle == VincleAssigGrup)) {
                ObjectiuFixat = true;
                if (v->TipusVincle == VincleAssigAgent) {
                    AfegirAgent(graella, 0, false, 0);
                    AfegirVincle(VincleAssigAgent, graella);
                } else {
                    AfegirVincle(VincleAssigGrup, graella);
                    RBGru->setChecked(true);
                }
            }
        }
        aplicarObertura(true);
        Carregat = true;
        omplint_ = false;
        ActualitzarEstat();
        RefrescarGraella();
        return;
    }
    carregantExistent_ = true;
    vinclesCarregats_ = textVinclesPropis();
    aplicarObertura(false);
    // The name lives in the record's reg row alone.
    EditNom->setText(RegistreMemoria ? RegistreMemoria->RegNom : QString());
    TConsulta* q = ObrirFilaRegistre();
    if (!q) {
        omplint_ = carregantExistent_ = false;
        return;
    }
    TResultat* r = q->Resultat();
    OmplirCampConsulta(q, QStringLiteral("DataInici"));
    OmplirCampConsulta(q, QStringLiteral("DataFi"));
    // The priority as stored, beyond what can be typed too (a direct edit
    // of the roster stores the day's highest plus one): a save of another
    // field stores it as it was.
    const int prioritat = r->Enter(QStringLiteral("AgeCicPri"));
    posarPrioritatCarregada(prioritat);
    UpDownPri->setValue(prioritat);
    EditPri->setText(QString::number(prioritat));
    OmplirCampConsulta(q, QStringLiteral("CheckIna"));
    OmplirCampConsulta(q, QStringLiteral("CBCal"));
    OmplirCampConsulta(q, QStringLiteral("CBDesp"));
    OmplirCampConsulta(q, QStringLiteral("ComboUni"));
    const QString unitat = altElement(ComboUni);
    if (unitat != QLatin1String("D") && unitat != QLatin1String("S")) seleccionarPerAlt(ComboUni, QStringLiteral("D"));
    ModulCicle = r->Enter(QStringLiteral("AgeCicMod"));
    EditModul->setText(QString::number(ModulCicle));
    const int desplacament = r->Enter(QStringLiteral("AgeCicDsp"));
    EditDespl->setText(QString::number(altElement(ComboUni) == QLatin1String("S") ? desplacament / 7 : desplacament));
    desplasamentCarregat_ = EditDespl->text();
    unitatCarregada_ = altElement(ComboUni);
    OmplirCampConsulta(q, QStringLiteral("CBBuit"));
    OmplirCampConsulta(q, QStringLiteral("CBAcu"));
    OmplirCampConsulta(q, QStringLiteral("CBAsgPar"));
    if (CBAsgPar->isChecked()) {
        OmplirCampConsulta(q, QStringLiteral("HoraIni"));
        OmplirCampConsulta(q, QStringLiteral("HoraFin"));
    }
    const int calendari = PrimerIdVincle(VincleAssigCalendari);
    if (calendari > 0) {
        const int i = ComboCal->findData(calendari);
        if (i >= 0) ComboCal->setCurrentIndex(i);
    }
    CBCalClick();
    // Each agent target's displacement as stored.
    desplasamentsCarregats_.clear();
    if (const DefRelacio* objectius = DescriptorVincle(VincleAssigAgent))
        for (const auto& v : objectius->Vincles) desplasamentsCarregats_.insert(v->Altre, v->XnoAtr);
    FilesDeVincles(0);
    FilesDeVincles(1);
    ActualitzarEstat();
    FinalitzarCarrega();
    omplint_ = carregantExistent_ = false;
    ActualitzarEstat();
    RefrescarGraella();
    // The record as loaded is what the page shows once the preview knows
    // its rotation: the common displacement within the rotation's bounds.
    LlegirValors();
    PrendreReferencia();
}

void TRegAgentCicle01::aplicarObertura(bool nou) {
    if (!Parametres) return;
    const int graella = parametreEnter(QStringLiteral("Graella"));
    const int vincle = parametreEnter(QStringLiteral("Vincle"));
    if (graella <= 0 || vincle <= 0) return;
    const bool sentit = parametreEnter(QStringLiteral("Sentit")) == 1;
    if (!nou) {
        // A stored record keeps its own rotation: only the action is locked.
        if (sentit) {
            const int modul = parametreEnter(QStringLiteral("Modul"));
            if (modul == ModulGrups || modul == ModulIncidencies || modul == ModulTorns || modul == ModulLlocs) {
                ModulCicle = modul;
                AccioBloquejada = true;
            }
        } else {
            ObjectiuFixat = true;
        }
        return;
    }
    if (sentit) {
        rotacioOrigen();
    } else {
        ObjectiuFixat = true;
        if (vincle == ModulAgents) {
            AfegirAgent(graella, 0, false, 0);
            if (DefRelacio* r = DescriptorVincle(VincleAssigAgent))
                if (!ElementVincle(r, graella)) AfegirVincle(VincleAssigAgent, graella);
        } else {
            if (DefRelacio* r = DescriptorVincle(VincleAssigGrup))
                if (!ElementVincle(r, graella)) AfegirVincle(VincleAssigGrup, graella);
            RBGru->setChecked(true);
        }
    }
    const TDateTime data = TextADataHora(parametre(QStringLiteral("Data")), QStringLiteral("dd/mm/yyyy"));
    if (data > 0) {
        DataInici->setFormat(QString());
        DataInici->setValor(DataDe(data));
        DataFi->setFormat(QString());
        DataFi->setValor(DataDe(data));
    }
    const QString tipus = parametre(QStringLiteral("TipAsg"));
    if (!tipus.isEmpty()) {
        const int i = indexPerAlt(ComboAccio, tipus);
        ComboAccio->setCurrentIndex(i);
        ComboAccioSelect();
    }
}

void TRegAgentCicle01::OmplirControlsPropis() {
    TReg::OmplirControlsPropis();
    // The controls show the record's rotation: nothing the user changed.
    const bool omplintAbans = omplint_;
    omplint_ = true;
    const int rotacio = PrimerIdVincle(VincleAssigRotacio);
    if (rotacio > 0) {
        seleccionarPerAlt(ComboAccio, AccioDeRotacio(rotacio));
        ComboAccioSelect();
        // A stored rotation the action does not offer is still shown.
        if (ComboRot->findData(rotacio) < 0)
            if (const TRotacio* r = Grups() ? Grups()->Cicles()->Rotacio(rotacio) : nullptr)
                ComboRot->addItem(r->RotNom, rotacio);
        seleccionarRotacio(rotacio);
        ComboRotSelect();
    } else if (!AccioBloquejada) {
        // A new record follows its (absent) rotation: no action chosen.
        ComboAccio->setCurrentIndex(-1);
        ComboAccioSelect();
    }
    omplint_ = omplintAbans;
    rotacioCarregada_ = rotacio;
    Carregat = true;
}

void TRegAgentCicle01::TancarConsultesMemo() {
    TReg::TancarConsultesMemo();
    RefrescarGraella();
}

void TRegAgentCicle01::VincleCanviat(QWidget* control) { TReg::VincleCanviat(control); }

void TRegAgentCicle01::FormatDataHora(QWidget* selector) {
    TReg::FormatDataHora(selector);
    if (selector == DataFi) DataIniciChange();
    else if (selector == DataAplic) DataAplicChange();
}

void TRegAgentCicle01::DataEsborrada(int index) {
    TReg::DataEsborrada(index);
    QWidget* w = Components.value(index);
    if (w == DataFi) DataIniciChange();
    else if (w == DataAplic) DataAplicChange();
}

// ---- state ----

void TRegAgentCicle01::ActualitzarEstat() {
    TReg::ActualitzarEstat();
    const int mode = Element ? Element->Mode : 0;
    const bool edicio = mode == 1 || mode == 2;
    for (QWidget* w : {static_cast<QWidget*>(ArbreAge), static_cast<QWidget*>(ArbreGru),
                       static_cast<QWidget*>(Graella)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, edicio ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
        w->setPalette(p);
    }
    ArbreAge->setEnabled(edicio);
    ArbreGru->setEnabled(edicio);
    BotoAfegir->setEnabled(edicio);
    BotoTreure->setEnabled(edicio);
    UpDownDespl->setEnabled(edicio);
    if (edicio) ComboRot->setEnabled(ComboRot->count() > 1);
    previsio_->PosarEditable(edicio);
    if (ObjectiuFixat) {
        ActivarControlsGrup(PFletxes, false);
        ActivarControlsGrup(PanelLlista, false);
    }
    if (AccioBloquejada) {
        ActivarControlsGrup(PanelGrups, false);
        ActivarControlsGrup(PanelRot, false);
        ComboAccio->setEnabled(false);
    }
    EtiqRot->setText(ComboAccio->currentText());
    const QString accio = Accio();
    const bool cicle = EsCicle(accio) && rotacioTriada() > 0;
    CBDesp->setVisible(cicle && !Parametres);
    PanelDesplasament->setVisible(cicle && !CBDesp->isChecked());
    PanelDataAplic->setVisible(cicle);
    PanelOpcAva->setVisible(cicle);
    if (cicle) DataAplic->setEnabled(true);
    if (Carregat) {
        // Partial hours are never offered.
        CBAsgPar->setChecked(false);
        CBAsgPar->hide();
    }
    PanelHor->setVisible(CBAsgPar->isChecked());
    const bool perFila = DesplasamentPerFila();
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColDesplacament, perFila ? 20 : 0);
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColUnitat, perFila ? 80 : 0);
    const bool triador = !Parametres || parametreEnter(QStringLiteral("Sentit")) == 1;
    PFletxes->setVisible(edicio && triador);
    PanelLlista->setVisible(edicio && triador);
    if (EsIncidencia(accio)) {
        PanelPrioritat->hide();
        EditPri->setText(QStringLiteral("0"));
    } else {
        PanelPrioritat->show();
    }
}

void TRegAgentCicle01::AjustarBotonsHoste() {
    TReg::AjustarBotonsHoste();
    if (Parametres && Hoste) {
        if (Hoste->BotoNou) Hoste->BotoNou->hide();
        if (Hoste->BotoCopiar) Hoste->BotoCopiar->hide();
    }
}

void TRegAgentCicle01::showEvent(QShowEvent* event) {
    TReg::showEvent(event);
    Mostrat = true;
    if (previsio_->ModelCanviat()) RefrescarGraella();
    AjustarCeles();
}

bool TRegAgentCicle01::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !Tancant && previsio_ && previsio_->ModelCanviat())
        RefrescarGraella();
    return TReg::event(event);
}

void TRegAgentCicle01::DespresDesfer(const QStringList& claus) {
    for (int tipus : {0, 1}) {
        const int index = IndexDescriptorVincle(tipus == 0 ? VincleAssigAgent : VincleAssigGrup);
        if (index >= 0 && claus.contains(QStringLiteral("v%1").arg(index))) FilesDeVincles(tipus);
    }
    TReg::DespresDesfer(claus);
    RefrescarGraella();
}

void TRegAgentCicle01::ActualitzarDespresDesar() {
    TReg::ActualitzarDespresDesar();
    const bool abans = omplint_;
    omplint_ = true;
    vinclesCarregats_ = textVinclesPropis();
    vinclesDesats_.clear();
    desplasamentsCarregats_.clear();
    if (const DefRelacio* objectius = DescriptorVincle(VincleAssigAgent))
        for (const auto& v : objectius->Vincles) desplasamentsCarregats_.insert(v->Altre, v->XnoAtr);
    FilesDeVincles(0);
    FilesDeVincles(1);
    posarPrioritatCarregada(prioritatEscrita().toInt());
    omplint_ = abans;
    PrendreReferencia();
    ActualitzarEstat();
    RefrescarGraella();
}

void TRegAgentCicle01::TancarPagina() {
    TReg::TancarPagina();
    Tancant = true;
    if (Hoste && ObjectiuFixat && (!Element || Element->RegId <= 0)) Hoste->SetSenseConfirmar(true);
}

// ---- control handlers ----

void TRegAgentCicle01::CBCalClick() {
    PanelCal->setVisible(CBCal->isChecked());
    PanelDates->setVisible(!CBCal->isChecked());
    if (Carregat && !omplint_) {
        datesPerCalendari(CBCal->isChecked());
        RefrescarGraella();
    }
}

void TRegAgentCicle01::datesPerCalendari(bool calendari) {
    omplint_ = true;
    if (calendari) {
        // Following a calendar the assignment covers every day of it: no
        // start and no end while the dates are hidden (the pickers keep
        // their values for when the dates come back).
        if (!DataInici->enBlanc()) formatFiDates_ = DataFi->format();
        DataInici->setFormat(QStringLiteral(" "));
        DataFi->setFormat(QStringLiteral(" "));
    } else if (DataInici->enBlanc()) {
        // The dates shown before, or the working date for a start never set.
        const TDateTime avui = DataDe(DataHoraActual());
        DataInici->setFormat(QString());
        if (DataInici->valor() <= 0) DataInici->setValor(avui);
        DataFi->setFormat(formatFiDates_);
        if (!DataFi->enBlanc() && DataDe(DataFi->valor()) < DataDe(DataInici->valor()))
            DataFi->setValor(DataDe(DataInici->valor()));
    }
    omplint_ = false;
}

void TRegAgentCicle01::ComboCalSelect() {
    posarVincleUnic(VincleAssigCalendari, 0);
    if (CBCal->isChecked() && calendariTriat() > 0) posarVincleUnic(VincleAssigCalendari, calendariTriat());
    RefrescarGraella();
}

void TRegAgentCicle01::BotoCalClick() {
    TServeisLlistes* s = serveisLlistes();
    if (!s) return;
    const int abans = calendariTriat();
    const int triat = s->SeleccionarRegistre(ModulCalendaris, abans);
    if (triat <= 0 || triat == abans) return;
    const int i = ComboCal->findData(triat);
    if (i < 0) return;
    ComboCal->setCurrentIndex(i);
    ComboCalSelect();
}

void TRegAgentCicle01::CBDespClick() {
    if (Carregat && !CBDesp->isChecked()) AplicarDesplasamentComu();
    ActualitzarEstat();
    RefrescarGraella();
}

void TRegAgentCicle01::ComboUniSelect() {
    if (!Carregat || omplint_) return;
    if (!DesplasamentPerFila()) AplicarDesplasamentComu();
    RefrescarGraella();
}

QString TRegAgentCicle01::prioritatEscrita() const {
    return PrioritatCorregida(EditPri->text(), PrioritatMaxima, prioritatCarregada_);
}

void TRegAgentCicle01::posarPrioritatCarregada(std::optional<int> prioritat) {
    prioritatCarregada_ = prioritat;
    const int p = prioritat.value_or(0);
    UpDownPri->setRange(std::min(0, p), std::max(PrioritatMaxima, p));
}

void TRegAgentCicle01::EditPriChange() {
    // A lone minus sign is a negative number being typed: the key that
    // completes it brings it to 0 (leaving the field does so too), where
    // correcting the sign alone would turn a typed "-1" into 1.
    if (SigneMenysSol(EditPri->text())) return;
    const QString t = prioritatEscrita();
    if (t != EditPri->text()) EditPri->setText(t);
    omplint_ = true;
    UpDownPri->setValue(t.toInt());
    omplint_ = false;
}

void TRegAgentCicle01::DataIniciChange() {
    if (Relacions.empty() || !Carregat || omplint_) return;
    if (!DataFi->enBlanc() && DataFi->valor() > 0 && DataDe(DataFi->valor()) < DataDe(DataInici->valor())) {
        omplint_ = true;
        DataFi->setValor(DataDe(DataInici->valor()));
        omplint_ = false;
    }
    RefrescarGraella();
}

void TRegAgentCicle01::DataAplicChange() {
    if (omplint_) return;
    if (!DataAplic->enBlanc() && DataAplic->valor() > 0) {
        const TDateTime inici = DataDe(DataInici->valor());
        const TDateTime fi = DataFi->enBlanc() || DataFi->valor() <= 0 ? TDateTime(FiObert) : DataDe(DataFi->valor());
        const TDateTime v = std::clamp(DataDe(DataAplic->valor()), inici, std::max(inici, fi));
        if (v != DataDe(DataAplic->valor())) {
            omplint_ = true;
            DataAplic->setValor(v);
            omplint_ = false;
        }
    }
    RefrescarGraella();
}

void TRegAgentCicle01::CBAsgParClick() {
    if (Carregat) ActualitzarEstat();
}

void TRegAgentCicle01::RBAgeClick() {
    const bool grups = RBGru->isChecked();
    ArbreGru->setVisible(grups);
    PanelBotoGru->setVisible(grups);
    ArbreAge->setVisible(!grups);
    PanelBotoAge->setVisible(!grups);
}

void TRegAgentCicle01::BotoAgeClick(QWidget* boto) {
    AfegirVincleObjecte(boto);
    FilesDeVincles(boto == BotoGru ? 1 : 0);
}

void TRegAgentCicle01::BotoAfegirClick() { AfegirMarcats(); }

void TRegAgentCicle01::BotoTreureClick() { TreureMarcats(); }

void TRegAgentCicle01::GraellaDblClickCell(int fila, int columna) {
    if (columna != TModelPrevisioCicle::ColCodi || fila < 0 || fila >= previsio_->NombreFiles()) return;
    const TFilaPrevisio& f = previsio_->Fila(fila);
    if (f.id <= 0) return;
    TObrirDetall o;
    o.registre = f.id;
    o.estructura = f.tipus == 1 ? ModulGrupsAgents : ModulAgents;
    ObrirDetallRegistre(o);
}

// ---- displacement ----

int TRegAgentCicle01::DesplasamentMaxim(bool setmanes) const {
    return LimitDesplacamentUnitat(previsio_->DesplacamentMaxim(), setmanes);
}

bool TRegAgentCicle01::DesplasamentPerFila() const {
    return EsCicle(Accio()) && rotacioTriada() > 0 && CBDesp->isChecked();
}

int TRegAgentCicle01::DesplasamentComu() const {
    if (!EsCicle(Accio()) || CBDesp->isChecked() || !previsio_->Rotacio()) return 0;
    bool ok = false;
    int v = desplasamentPres().toInt(&ok);
    if (!ok) return 0;
    if (altElement(ComboUni) == QLatin1String("S")) v *= 7;
    // One bound for the common and the per-target displacement: |d| <= length - 1;
    // the stored one stays whole.
    return std::abs(v) > previsio_->DesplacamentMaxim() && !desplasamentDesat(desplasamentPres()) ? 0 : v;
}

bool TRegAgentCicle01::desplasamentDesat(const QString& text) const {
    return !desplasamentCarregat_.isEmpty() && text == desplasamentCarregat_ && rotacioCarregada_ > 0 &&
           rotacioTriada() == rotacioCarregada_ && altElement(ComboUni) == unitatCarregada_;
}

void TRegAgentCicle01::LimitsDesplasament() {
    const int m = DesplasamentMaxim(altElement(ComboUni) == QLatin1String("S"));
    const bool abans = omplint_;
    omplint_ = true;
    UpDownDespl->setRange(-m, m);
    // The bound the program sets puts a committed displacement beyond it
    // (or none) back to 0, the stored one aside; a text being typed is
    // judged when its edit ends.
    bool ok = false;
    const int v = desplasamentPres().toInt(&ok);
    if (!ok || (std::abs(v) > m && !desplasamentDesat(desplasamentPres()))) {
        desplasament_ = QStringLiteral("0");
        if (!EditDespl->isModified()) EditDespl->setText(desplasament_);
    }
    UpDownDespl->setValue(desplasamentPres().toInt());
    omplint_ = abans;
}

QString TRegAgentCicle01::desplasamentPres() const {
    return EditDespl->isModified() ? desplasament_ : EditDespl->text().trimmed();
}

void TRegAgentCicle01::prendreDesplasament() {
    if (!EditDespl->isModified()) desplasament_ = EditDespl->text().trimmed();
}

bool TRegAgentCicle01::DesplasamentEditat() {
    if (!EditDespl->isModified()) return true;
    const QString text = EditDespl->text().trimmed();
    const int limit = DesplasamentMaxim(altElement(ComboUni) == QLatin1String("S"));
    bool numero = false;
    const int n = EnterEscrit(text, &numero);
    // The displacement committed, typed again, is no edit (a stored one
    // beyond the bound included).
    if (numero && QString::number(n) == desplasament_) {
        EditDespl->setText(desplasament_);
        return true;
    }
    // The one stored with the record, typed back after another, is taken
    // whole, beyond the bound as the roster model applies it.
    if (!(numero && desplasamentDesat(QString::number(n))) && !DesplacamentAdmes(text, limit)) {
        // Beyond the rotation's bound, or no number: the field gives back
        // the displacement it held, which stays the common one.
        EditDespl->setText(desplasament_);
        AvisarDesplacamentFora(limit, ComboUni->currentText());
        return false;
    }
    EditDespl->setText(QString::number(n));
    prendreDesplasament();
    {
        const bool abans = omplint_;
        omplint_ = true;
        UpDownDespl->setValue(desplasament_.toInt());
        omplint_ = abans;
    }
    ComboUniSelect();
    return true;
}

void TRegAgentCicle01::desarDesplasamentFila(int fila) {
    if (fila < 0 || fila >= previsio_->NombreFiles()) return;
    const TFilaPrevisio& f = previsio_->Fila(fila);
    if ((f.tipus != 0 && f.tipus != 1) || f.id <= 0) return;
    DefRelacio* r = DescriptorVincle(f.tipus == 0 ? VincleAssigAgent : VincleAssigGrup);
    DefVincle* v = r ? ElementVincle(r, f.id) : nullptr;
    if (v) posarDesplasamentVincle(*r, *v, previsio_->DesplacamentFila(fila));
}

namespace {

QList<TRegAgentCicle01::VincleDesat> fotoVincles(const DefRelacio& r) {
    QList<TRegAgentCicle01::VincleDesat> foto;
    for (const auto& v : r.Vincles) foto << TRegAgentCicle01::VincleDesat{v->XnoId, v->Altre, v->XnoAtr, v->XnoOrd,
                                                                          v->XnoEst, v->XnoDt1, v->XnoDt2};
    return foto;
}

}  // namespace

void TRegAgentCicle01::posarDesplasamentVincle(DefRelacio& relacio, DefVincle& vincle, int desplacament) {
    if (vincle.XnoAtr == desplacament) return;
    if (!relacio.Canviat) vinclesDesats_.insert(&relacio, fotoVincles(relacio));
    vincle.XnoAtr = desplacament;
    const auto desats = vinclesDesats_.constFind(&relacio);
    relacio.Canviat = desats == vinclesDesats_.constEnd() || fotoVincles(relacio) != *desats;
}

void TRegAgentCicle01::AplicarDesplasamentComu() {
    const int comu = DesplasamentComu();
    const bool setmanes = altElement(ComboUni) == QLatin1String("S");
    // The rows' displacement follows the common one at once: their links take it now.
    previsio_->PosarDesplacamentComu(comu, DesplasamentPerFila());
    for (int i = 0; i < previsio_->NombreFiles(); ++i) {
        previsio_->PosarDesplacamentFila(i, comu, setmanes);
        desarDesplasamentFila(i);
    }
    // Group targets have no row: their links take the common displacement.
    if (!DesplasamentPerFila())
        if (DefRelacio* r = DescriptorVincle(VincleAssigGrup))
            for (auto& v : r->Vincles) posarDesplasamentVincle(*r, *v, comu);
}

void TRegAgentCicle01::RestablirDesplasamentsFora() {
    const int maxim = previsio_->DesplacamentMaxim();
    for (int i = 0; i < previsio_->NombreFiles(); ++i) {
        const TFilaPrevisio& f = previsio_->Fila(i);
        if (std::abs(f.desplacament) <= maxim) continue;
        // The row shows the displacement it falls back to: the row and its
        // link take it.
        previsio_->PosarDesplacamentFila(i, previsio_->DesplacamentFila(i), f.setmanes);
        desarDesplasamentFila(i);
    }
    // Group targets have no row: a displacement beyond the limits falls
    // back the same way.
    if (DefRelacio* r = DescriptorVincle(VincleAssigGrup)) {
        const int comu = DesplasamentComu();
        for (auto& v : r->Vincles)
            if (std::abs(v->XnoAtr) > maxim) posarDesplasamentVincle(*r, *v, comu);
    }
}

bool TRegAgentCicle01::UnitatSetmanes(int longitud, int desplacament) {
    return longitud > 0 && longitud % 7 == 0 && desplacament % 7 == 0;
}

// ---- targets ----

void TRegAgentCicle01::OmplirArbreAgents() {
    itemsAgents_.clear();
    ArbreAge->clear();
    TGrups* g = Grups();
    if (!g) return;
    const auto actius = g->AgentsActius(DataDe(DataHoraActual()));
    QList<QTreeWidgetItem*> items;
    items.reserve(actius.size());
    for (const auto& [codi, agent] : actius) {
        auto* item = new QTreeWidgetItem(QStringList{agent->AgeCod, agent->nomPersona});
        item->setData(0, RolsControl::Objecte, agent->AgeId);
        item->setCheckState(0, Qt::Unchecked);
        items.append(item);
        itemsAgents_.insert(agent->AgeId, item);
    }
    ArbreAge->addTopLevelItems(items);
    ArbreAge->resizeColumnToContents(0);
}

void TRegAgentCicle01::amagarArbre(int id, bool amagat) {
    if (QTreeWidgetItem* item = itemsAgents_.value(id)) item->setHidden(amagat);
}

QString TRegAgentCicle01::NomVinculat(int id) const {
    for (int tipus : {0, 1})
        if (const int fila = previsio_ ? previsio_->FilaDeId(tipus, id) : -1; fila >= 0) return previsio_->Fila(fila).codi;
    return {};
}

void TRegAgentCicle01::objectiuRefusat(int id) {
    RellegirRegistresEscrits({id});
    const TGrups* g = Grups();
    const TAgent* a = g ? g->Agents()->Agent(id) : nullptr;
    if (a && !a->EsInactiu(DataDe(DataHoraActual()))) return;
    delete itemsAgents_.take(id);
}

bool TRegAgentCicle01::AfegirAgent(int id, int tipus, bool setmanes, int desplacament) {
    if (tipus != 0 || previsio_->FilaDeId(0, id) >= 0) return false;
    TGrups* g = Grups();
    const TAgent* a = g ? g->Agents()->Agent(id) : nullptr;
    if (!a) return false;
    TFilaPrevisio f;
    f.tipus = 0;
    f.id = id;
    f.codi = a->AgeCod;
    f.desplacament = desplacament;
    f.setmanes = setmanes;
    if (const auto d = desplasamentsCarregats_.constFind(id); d != desplasamentsCarregats_.cend()) f.desat = *d;
    previsio_->AfegirFiles({f});
    amagarArbre(id, true);
    return true;
}

void TRegAgentCicle01::AfegirMarcats() {
    const int tipus = RBGru->isChecked() ? 1 : 0;
    TElTree* arbre = tipus == 1 ? ArbreGru : ArbreAge;
    TGrups* g = Grups();
    const int comu = DesplasamentComu();
    const bool setmanes = altElement(ComboUni) == QLatin1String("S");
    DefRelacio* r = DescriptorVincle(tipus == 0 ? VincleAssigAgent : VincleAssigGrup);
    QSet<int> enllacats;
    if (r)
        for (const auto& v : r->Vincles) enllacats.insert(v->Altre);
    QList<TFilaPrevisio> files;
    // One pass over the tree: each checked item is unchecked with its
    // descendants and becomes a target.
    std::function<void(QTreeWidgetItem*)> visitar = [&](QTreeWidgetItem* item) {
        if (item->checkState(0) == Qt::Checked) {
            std::function<void(QTreeWidgetItem*)> desmarcar = [&](QTreeWidgetItem* i) {
                i->setCheckState(0, Qt::Unchecked);
                for (int k = 0; k < i->childCount(); ++k) desmarcar(i->child(k));
            };
            desmarcar(item);
            const int id = item->data(0, RolsControl::Objecte).toInt();
            if (id > 0) {
                if (tipus == 0) {
                    const TAgent* a = g ? g->Agents()->Agent(id) : nullptr;
                    if (a && previsio_->FilaDeId(0, id) < 0) {
                        TFilaPrevisio f;
                        f.id = id;
                        f.codi = a->AgeCod;
                        f.desplacament = comu;
                        f.setmanes = setmanes;
                        files.append(f);
                        item->setHidden(true);
                    }
                }
                if (r && !enllacats.contains(id)) {
                    AfegirVincle(r->XfiId, id, 0, 0, comu);
                    enllacats.insert(id);
                }
            }
            return;
        }
        for (int k = 0; k < item->childCount(); ++k) visitar(item->child(k));
    };
    arbre->setUpdatesEnabled(false);
    for (int k = 0; k < arbre->topLevelItemCount(); ++k) visitar(arbre->topLevelItem(k));
    arbre->setUpdatesEnabled(true);
    previsio_->AfegirFiles(files);
    ActualitzarEstat();
    AjustarCeles();
}

void TRegAgentCicle01::TreureMarcats() {
    for (int i = previsio_->NombreFiles() - 1; i >= 0; --i) {
        const TFilaPrevisio f = previsio_->Fila(i);
        if (!f.marcat || f.id <= 0) continue;
        previsio_->TreureFila(i);
        if (f.tipus == 0) amagarArbre(f.id, false);
        EliminarVincle(f.tipus == 0 ? VincleAssigAgent : VincleAssigGrup, f.id);
    }
    ActualitzarEstat();
    AjustarCeles();
}

QList<int> TRegAgentCicle01::FilesDeVincles(int tipus) {
    DefRelacio* r = DescriptorVincle(tipus == 0 ? VincleAssigAgent : VincleAssigGrup);
    if (!r) return {};
    for (int i = previsio_->NombreFiles() - 1; i >= 0; --i)
        if (previsio_->Fila(i).tipus == tipus) {
            amagarArbre(previsio_->Fila(i).id, false);
            previsio_->TreureFila(i);
        }
    const TGrups* g = Grups();
    const int rotacio = PrimerIdVincle(VincleAssigRotacio);
    const TRotacio* rot = g && rotacio > 0 ? g->Cicles()->Rotacio(rotacio) : nullptr;
    const int longitud = rot ? rot->NombreDies() : 0;
    QList<int> ids;
    for (const auto& v : r->Vincles) {
        AfegirAgent(v->Altre, tipus, UnitatSetmanes(longitud, v->XnoAtr), v->XnoAtr);
        ids << v->Altre;
    }
    previsio_->OrdenarPerCodi();
    return ids;
}

// ---- preview ----

void TRegAgentCicle01::RefrescarGraella() {
    if (!Carregat) return;
    // The phase and the displacement mode at once (the grid's editors and
    // limits follow them); the columns and sizes once per turn of the event loop.
    aplicarFase();
    if (refrescPendent_) return;
    refrescPendent_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refrescPendent_) FerRefrescGraella();
    });
}

QList<int> TRegAgentCicle01::DiesPrevisio() const {
    QList<int> dies;
    TGrups* g = Grups();
    if (CBCal->isChecked()) {
        const TCalendari* c = g ? g->Calendari(calendariTriat()) : nullptr;
        return c ? c->DiesMarcats(100, DataDe(DataHoraActual())) : dies;
    }
    const int inici = DiaDe(DataInici->valor());
    if (inici <= 0) return dies;
    const int longitud = previsio_->Longitud();
    int fi = 0;
    if (!DataFi->enBlanc() && DataFi->valor() > 0) fi = DiaDe(DataFi->valor());
    else fi = inici + (longitud > 0 ? longitud : 28) - 1;
    int primer = inici;
    const int aplic = DataAplic->enBlanc() ? 0 : DiaDe(DataAplic->valor());
    const bool fiBlanc = DataFi->enBlanc() || DataFi->valor() <= 0;
    if (Accio() == QLatin1String("CTO") && aplic > 0 && inici < aplic && (fiBlanc || fi >= aplic)) {
        fi = aplic + (fi - inici);
        primer = aplic;
    }
    dies.reserve(std::max(0, fi - primer + 1));
    for (int d = primer; d <= fi; ++d) dies.append(d);
    return dies;
}

void TRegAgentCicle01::aplicarFase() {
    // A blank start is stored as none (day 0), as the model then reads it.
    // Following a calendar the model expands every day of the calendar,
    // whatever dates the (hidden) pickers hold.
    const int calendari = CBCal->isChecked() ? calendariTriat() : 0;
    const bool senseDates = CBCal->isChecked() || DataInici->enBlanc();
    const int inici = senseDates ? 0 : DiaDe(DataInici->valor());
    const TDateTime fi = CBCal->isChecked() || DataFi->enBlanc() || DataFi->valor() <= 0 ? TDateTime(FiObert)
                                                                                       : DataDe(DataFi->valor());
    const int modul = ModulCicle ? ModulCicle : ModulAccio(Accio());
    // The rotation first, so the limits know its length.
    previsio_->PosarFase(rotacioTriada(), modul, inici, fi, calendari);
    // The targets' displacements stored with the rotation shown stay whole.
    previsio_->PosarDesplacamentsDesats(rotacioCarregada_ > 0 && rotacioTriada() == rotacioCarregada_);
    LimitsDesplasament();
    previsio_->PosarDesplacamentComu(DesplasamentComu(), DesplasamentPerFila());
}

void TRegAgentCicle01::FerRefrescGraella() {
    refrescPendent_ = false;
    if (!Carregat) return;
    aplicarFase();
    previsio_->PosarDies(DiesPrevisio());
    Graella->horizontalHeader()->resizeSection(TModelPrevisioCicle::ColEstat, 0);
    ActualitzarEstat();
    AjustarCeles();
}

void TRegAgentCicle01::AjustarCeles() {
    QHeaderView* h = Graella->horizontalHeader();
    int fixes = 0;
    for (int c = 0; c < TModelPrevisioCicle::PrimeraColumnaDia; ++c) fixes += h->sectionSize(c);
    // The day headers are shown whole: the cells are at least as wide as
    // the widest needs in the header's font.
    const auto* capcalera = qobject_cast<const TCapcaleraPrevisio*>(h);
    const QSize m = MidaCelles(Graella->width() - fixes - 21, Graella->height() - h->height() - 21,
                               int(previsio_->Dies().size()), previsio_->NombreFiles(),
                               capcalera ? capcalera->AmpleTextos(TModelPrevisioCicle::PrimeraColumnaDia) : 0);
    Graella->PosarMidaDies(m.width());
    Graella->verticalHeader()->setDefaultSectionSize(m.height());
}

// ---- checks and saving ----

bool TRegAgentCicle01::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    if (!CBCal->isChecked()) {
        if (!DataFi->enBlanc() && DataFi->valor() > 0 && DataDe(DataFi->valor()) < DataDe(DataInici->valor())) {
            DataFi->setValor(DataDe(DataInici->valor()));
            ValorCampControl(DataFi);
        }
    } else if (calendariTriat() <= 0) {
        indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("CBCal")) : -1;
        missatge = TextLiteral(LitSenseCalendari);
        return false;
    } else if (const TCalendari* c = Grups() ? Grups()->Calendari(calendariTriat()) : nullptr;
               c && c->CalRel == 1 && !RelatiuSensePerdua(*c)) {
        // Storing it as today's range would drop days: refused, naming it.
        indexCamp = Ext ? Ext->IndexCamp(QStringLiteral("CBCal")) : -1;
        missatge = TextLiteral(LitCalendariRelatiu).replace(QStringLiteral("%1"), c->Nom);
        return false;
    }
    QList<int> agents = LlistaVincles(VincleAssigAgent), grups = LlistaVincles(VincleAssigGrup);
    if (std::none_of(agents.cbegin(), agents.cend(), [](int id) { return id > 0; }) &&
        std::none_of(grups.cbegin(), grups.cend(), [](int id) { return id > 0; })) {
        indexCamp = -1;
        missatge = TextLiteral(LitSenseObjectiu);
        return false;
    }
    if (PrimerIdVincle(VincleAssigRotacio) <= 0) {
        missatge = TextLiteral(LitSenseRotacio);
        return false;
    }
    // An assignment saved without a name takes its rotation's, as every
    // assignment saved from the roster does.
    if (!ModeMultiple && EditNom->text().trimmed().isEmpty() && Grups()) {
        if (const QString nom = NomAssignacio(Grups()->Cicles(), rotacioTriada()); !nom.isEmpty()) {
            EditNom->setText(nom);
            ValorCampControl(EditNom);
        }
    }
    // Another assignment of a target with the same priority over the range.
    const bool nou = !Element || Element->RegId <= 0;
    const TQuaAssig* q = Grups() ? Grups()->Assignacions()->ModulPerId(ModulAccio(Accio())) : nullptr;
    if (nou && q && !CBCal->isChecked()) {
        const TDateTime inici = DataDe(DataInici->valor());
        const TDateTime fi = DataFi->enBlanc() || DataFi->valor() <= 0 ? TDateTime(FiObert) : DataDe(DataFi->valor());
        const int prioritat = prioritatEscrita().toInt();
        bool solapa = false;
        for (int id : agents) solapa = solapa || q->SolapaMateixaPrioritat(id, 0, inici, fi, prioritat, 0);
        for (int id : grups) solapa = solapa || q->SolapaMateixaPrioritat(id, 1, inici, fi, prioritat, 0);
        if (solapa) {
            if (Hoste && Hoste->Copiant) {
                const int r = marc().ui().pregunta(TextLiteral(LitAvis),
                                                   TextLiteral(LitSolapa) + QLatin1Char('\n') + TextLiteral(LitContinuar),
                                                   {TextLiteral(LitSi), TextLiteral(LitNo)});
                if (r != 1) {
                    missatge = TextLiteral(LitSolapa);
                    return false;
                }
            } else {
                missatge = TextLiteral(LitSolapa);
                return false;
            }
        }
    }
    return true;
}

void TRegAgentCicle01::LlegirValors() {
    TReg::LlegirValors();
    if (!Ext) return;
    const QString accio = Accio();
    const int modul = ModulAccio(accio);
    EditModul->setText(QString::number(modul));
    Ext->SetValor(QStringLiteral("EditDespl"), QString::number(DesplasamentComu()));
    Ext->SetValor(QStringLiteral("ModulCicle"), QString::number(modul));
    Ext->SetValor(QStringLiteral("EditPri"), prioritatEscrita());
    if (EsIncidencia(accio)) Ext->SetValor(QStringLiteral("CBAcu"), QStringLiteral("1"));
}

QStringList TRegAgentCicle01::textVinclesPropis() const {
    QStringList r;
    for (int tipus : tipusVinclesPropis())
        if (const DefRelacio* relacio = DescriptorVincle(tipus))
            for (const auto& v : relacio->Vincles)
                if (v->XnoEst == 0) r << QStringLiteral("%1|%2|%3").arg(tipus).arg(v->Altre).arg(v->XnoAtr);
    r.sort();
    return r;
}

bool TRegAgentCicle01::vinclesSenseCanvis() {
    if (!Hoste || ModeMultiple || !Element || Element->Mode != 2 || Element->RegId <= 0) return true;
    const std::optional<QStringList> desats = LlegirVinclesPerCanviar(Element->RegId, tipusVinclesPropis());
    if (!desats) {
        ErrorDesat = QStringLiteral("error");
        return false;
    }
    if (*desats == vinclesCarregats_) return true;
    // Links another writer took away with their records, and nothing else
    // ("Eliminar el cuadrante" deleting the sample's agents; a target
    // deactivated): the save cannot link those records, and names them as
    // it names a target removed since it was added. Once the card holds
    // them no more, its save undoes nothing of that change.
    QList<int> trets;
    for (const QString& v : std::as_const(vinclesCarregats_))
        if (!desats->contains(v)) trets << v.section(QLatin1Char('|'), 1, 1).toInt();
    bool nomesTrets = !trets.isEmpty();
    for (const QString& v : std::as_const(*desats)) nomesTrets = nomesTrets && vinclesCarregats_.contains(v);
    if (nomesTrets) {
        const std::optional<QList<TRefusVincle>> refusos = RegistresNoVinculables(trets);
        if (!refusos) {
            ErrorDesat = QStringLiteral("error");
            return false;
        }
        if (refusos->size() == trets.size()) {
            QList<TRefusVincle> tinguts;
            const QStringList tinc = textVinclesPropis();
            for (const TRefusVincle& r : *refusos)
                for (const QString& v : tinc)
                    if (v.section(QLatin1Char('|'), 1, 1).toInt() == r.Registre) {
                        tinguts << r;
                        break;
                    }
            if (tinguts.isEmpty()) return true;
            QList<int> ids;
            for (const TRefusVincle& r : std::as_const(tinguts)) ids << r.Registre;
            DespresTransaccio([pagina = QPointer<TRegAgentCicle01>(this), ids](bool) {
                if (pagina)
                    for (int id : ids) pagina->objectiuRefusat(id);
            });
            return RefusarVincles(*this, tinguts);
        }
    }
    ErrorDesat = TextLiteral(TDetallRegistre::LiteralDesatEnUnAltreLloc);
    Hoste->DesatEnUnAltreLloc = true;
    return false;
}

bool TRegAgentCicle01::DesarRegistre() {
    if (!vinclesSenseCanvis()) return false;
    // A relative calendar that loses nothing is stored as the range it covers
    // today (the check refused the others); a failed save puts it back.
    const TCalendari* relatiu = nullptr;
    if (CBCal->isChecked())
        if (const TCalendari* c = Grups() ? Grups()->Calendari(calendariTriat()) : nullptr; c && c->CalRel == 1)
            relatiu = c;
    const TDateTime iniciAbans = DataInici->valor(), fiAbans = DataFi->valor();
    const QString formatIniciAbans = DataInici->format(), formatFiAbans = DataFi->format();
    // Any other calendar keeps the dates the page holds: the roster model
    // expands such an assignment over every day of its calendar whatever
    // they are, and they come back when the calendar is no longer followed.
    if (relatiu) {
        std::unique_ptr<TCalendari> copia = relatiu->Copia();
        copia->CalcularRangRelatiu();
        omplint_ = true;
        posarVincleUnic(VincleAssigCalendari, 0);
        CBCal->setChecked(false);
        DataInici->setFormat(QString());
        DataInici->setValor(DataDe(copia->Inici()));
        DataFi->setFormat(QString());
        DataFi->setValor(DataDe(copia->Fi()));
        omplint_ = false;
        LlegirValors();
        for (const char* c : {"CBCal", "DataInici", "DataFi"}) MarcarCamp(QLatin1String(c));
    }
    // The target links are written as they are: a target's displacement
    // changes only when its row or the common displacement is edited, so a
    // save never rewrites one nobody touched (say after its rotation became
    // shorter elsewhere than the stored displacement). Another rotation
    // chosen on the card is a change of them: per target, a displacement its
    // limits reset is stored as its row shows it (whatever rotations were
    // passed on the way, only the one saved counts).
    if (DesplasamentPerFila() && rotacioTriada() != rotacioCarregada_) RestablirDesplasamentsFora();
    // One displacement for every target: each link stores the common one
    // the card shows and the record's row stores, whatever inputs moved the
    // links on the way (an undo while a value was being typed).
    if (!ModeMultiple && !CBDesp->isChecked()) AplicarDesplasamentComu();
    const int calendari = calendariTriat();
    QPointer<TRegAgentCicle01> pagina(this);
    DespresTransaccio([pagina, relatiu, calendari, iniciAbans, fiAbans, formatIniciAbans,
                       formatFiAbans](bool confirmat) {
        if (!pagina) return;
        if (!confirmat && relatiu) {
            // The page as before the save: the calendar and its dates.
            pagina->omplint_ = true;
            pagina->CBCal->setChecked(true);
            pagina->DataInici->setFormat(formatIniciAbans);
            pagina->DataInici->setValor(iniciAbans);
            pagina->DataFi->setFormat(formatFiAbans);
            pagina->DataFi->setValor(fiAbans);
            pagina->posarVincleUnic(VincleAssigCalendari, calendari);
            pagina->omplint_ = false;
            pagina->LlegirValors();
        }
        if (!confirmat && pagina->RegistreRefusat > 0) pagina->objectiuRefusat(pagina->RegistreRefusat);
        const int id = pagina->Element ? pagina->Element->RegId : 0;
        if (!confirmat || id <= 0) return;
        if (TGrups* g = quadrant().Grups()) {
            // The model changes once the change stands.
            g->Assignacions()->CarregarMultiples(id);
            g->MarcarCanvi();
        }
    });
    if (!TReg::DesarRegistre()) return false;
    // A record saved from its card (a copy made on it, a direct edit's
    // one-day row changed or renamed) is the planner's own: no longer marked
    // as a direct edit's row, so the start-up removal of stored duplicates
    // never takes it.
    const int id = Element ? Element->RegId : 0;
    if (id <= 0) return true;
    TConsulta q(marc().connexio.get());
    q.Param.Tipus = QLatin1Char('U');
    q.Param.Taules = {QStringLiteral("detagecic")};
    q.Param.Sets = {QStringLiteral("AgeCicDir = 0")};
    q.Param.Condicions = {QStringLiteral("AgeCicId = :_Id"), QStringLiteral("AgeCicDir <> 0")};
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(id), QLatin1Char('I'));
    return q.Executar();
}
