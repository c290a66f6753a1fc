/*
 * Shows which shift an agent has at each time slot of a chosen day, with agents as rows and slots
 * as columns. A change in the options frame, or a revision change noticed by Actualitzar, leads to
 * CanviOpcions, which has the needed days computed and then rebuilds columns and tree in one model
 * reset. A slot column keeps its minute in its tag; tornCella turns that tag and the row's agent
 * into a shift, from which Text and Fons take the cell's text and colour.
 */
#include "views/QuaHores.h"

#include "controls/Arbres.h"
#include "views/ColumnesFixes.h"
#include "roster/FormatData.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Torn.h"
#include "views/FQuaOpcHoresDia.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

using namespace DisposicioVistes;

namespace {
constexpr int BaseFranja = 10000;
// Rounds a fraction of a day to whole minutes: 0.3125 gives 450. The modulo turns a time that
// rounds up to 1440 into 0.
int minuts(TDateTime x) { return int(std::llround(HoraDe(x) * 1440.0)) % 1440; }
}  // namespace

TFQuaHores::TFQuaHores(const TEntornVistes& entorn, const QStringList* opcions, QWidget* pare)
    : QWidget(pare), entorn_(entorn) {
    setObjectName(QStringLiteral("FQuaHores"));
    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelOpcHor"));
    panel->setFixedHeight(83);
    auto* hbox = new QHBoxLayout(panel);
    hbox->setContentsMargins(0, 0, 0, 0);
    frame_ = new TFQuaOpcHoresDia(opcions, panel);
    // CanviOpcions uses model_, aux_, fixes_ and dies_, all set further down, so this must not
    // fire before the constructor ends.
    frame_->alCanviar = [this] { CanviOpcions(); };
    hbox->addWidget(frame_, 0, Qt::AlignLeft);
    hbox->addStretch(1);
    vbox->addWidget(panel);

    TPecesArbreVista arbre = CrearArbreVista(this, this, vbox, true);
    arbre_ = arbre.arbre;
    model_ = arbre.model;
    aux_ = std::move(arbre.aux);
    fixes_ = arbre.fixes;
    EnllacarCapcaleraAgents(*aux_, &destruint_);
    connect(arbre_->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        const int tag = aux_->TagColumna(c);
        if (tag == TagsVista::Agent || tag == TagsVista::Nom) aux_->CanviarOrdre(c);
    });
    const QStringList d;
    dies_ = std::make_unique<TQuaOpcDat>(entorn_.servei, &d, entorn_.calendaris, entorn_.referencia);
}

TFQuaHores::~TFQuaHores() {
    destruint_ = true;
    // The period is passed by reference, so this has to happen while dies_ still exists.
    if (entorn_.opcions && dies_) entorn_.opcions->OblidarPeriode(*dies_);
    DesmuntarArbreVista(fixes_, arbre_, model_);
}

void TFQuaHores::Actualitzar(TQuaEfectius* efectius) {
    if (efectius) entorn_.efectius = efectius;
    if (entorn_.opcions) VisibilitatNom(*aux_, entorn_.opcions->ColumnaVisible(QChar('N')));
    fixes_->Actualitzar();
    // The first call builds regardless; later ones rebuild only when the revisions differ from
    // those noted at the last build.
    if (!construit_ || !(TRevisionsVista::De(entorn_.opcions, entorn_.model) == revisions_)) CanviOpcions();
}

QStringList TFQuaHores::OpcionsHores() const { return frame_->Opcions().ComALlista(); }

void TFQuaHores::CanviOpcions() {
    const TQuaOpcHorDia& o = frame_->Opcions();
    const int dia = DiaDe(o.Dia());
    // Slots may run past midnight, up to minute 2878, so the following day is needed as well.
    const QStringList periode{QStringLiteral("DATINI=") + TextData(dia - 1),
                              QStringLiteral("DATFIN=") + TextData(dia + 1)};
    dies_->LlegirOpcions(&periode);
    const QList<int> agents = entorn_.opcions ? entorn_.opcions->AgentsVisibles(*dies_) : QList<int>();
    entorn_.CalcularDies(agents, {dia - 1, dia, dia + 1});
    // The one-cell cache is keyed by node address, and a new node may land on an old address, so
    // it is emptied before the tree is replaced.
    darrerNode_ = nullptr;
    ++reconstruccions_;
    model_->Reconstruir([&] {
        crearColumnes();
        // Assigning arbreHores_ destroys the previous tree, so the model lets go of it first.
        model_->PosarArbre(nullptr);
        TObjectesArbre ob;
        ob.QUA = entorn_.model;
        ob.OPC = entorn_.opcions;
        ob.EFE = entorn_.efectius;
        ob.OPH = &o;
        arbreHores_ = std::make_unique<TArbreHores>(ob, agents);
        model_->PosarArbre(arbreHores_.get());
    });
    AplicarColumnes(*aux_);
    AjustarColumnesAgent(*aux_);
    fixes_->Actualitzar();
    revisions_ = TRevisionsVista::De(entorn_.opcions, entorn_.model);
    construit_ = true;
}

void TFQuaHores::crearColumnes() {
    model_->BuidarColumnes();
    AfegirColumnesAgent(*aux_, !entorn_.opcions || entorn_.opcions->ColumnaVisible(QChar('N')));
    const TQuaOpcHorDia& o = frame_->Opcions();
    const int s = minuts(o.HoraInici());
    int e = minuts(o.HoraFinal());
    // An end not after the start falls on the next day: 22:00 to 06:00 runs from 1320 to 1800, and
    // equal times give 24 hours.
    if (e <= s) e += 1440;
    const int pas = std::max(o.Interval1(), int(TQuaOpcHorDia::IntervalMinim));
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    const int canvi = torns ? minuts(torns->HoraCanvi()) : 0;
    for (int m = s; m < e; m += pas) {
        // The line is drawn only where a slot other than the first starts exactly on the change
        // time, which is midnight when there is no shift list.
        if (m != s && m % 1440 == canvi) aux_->AfegirColumnaSeparador(1, aQColor(Colors::clBlue));
        TColumnaVista c;
        c.titol = QString::asprintf("%.2d:%.2d", m / 60 % 24, m % 60);
        c.ample = 50;
        c.alineacio = Qt::AlignCenter;
        // Unlike the title, the tag does not wrap at midnight: minute 1500 is titled 01:00 but
        // tagged 11500, which tornCella resolves to the next day.
        c.tag = BaseFranja + m;
        model_->AfegirColumna(c);
    }
    aux_->AfegirColumnaSeparador(1, aQColor(Colors::clBlue));
}

// Gives the slots' minutes with -1 for a separator between them: 23:00 to 01:00 by 60 minutes,
// changing at midnight, gives 1380, -1, 1440. Separators before the first slot are skipped and the
// closing one is removed.
QList<int> TFQuaHores::Franges() const {
    QList<int> r;
    for (const TColumnaVista& c : model_->Columnes()) {
        if (c.tag >= BaseFranja) r << c.tag - BaseFranja;
        else if (c.separador && !r.isEmpty()) r << -1;
    }
    if (!r.isEmpty() && r.last() == -1) r.removeLast();
    return r;
}

const TTorn* TFQuaHores::tornCella(const TNodeVista* node, int columna) const {
    // Painting a cell asks for both its colour and its text, so the last lookup is kept, including
    // a null result.
    if (node == darrerNode_ && columna == darreraColumna_) return darrerTorn_;
    const TTorn* t = nullptr;
    const int tag = model_->Columna(columna).tag;
    if (tag >= BaseFranja && entorn_.efectius) {
        const int agent = static_cast<const TNodeHores*>(node)->dades.agent;
        if (const TQuaEfeAgent* a = entorn_.efectius->Agent(agent))
            t = a->TornEnMoment(frame_->Opcions().Dia() + (tag - BaseFranja) / 1440.0);
    }
    darrerNode_ = node;
    darreraColumna_ = columna;
    darrerTorn_ = t;
    return t;
}

QString TFQuaHores::Text(const TNodeVista* node, int columna) const {
    const auto* n = static_cast<const TNodeHores*>(node);
    switch (model_->Columna(columna).tag) {
    case TagsVista::Numero:
        // Uses the current position, so the numbers still run from 1 downwards after a sort.
        return QString::number(n->Index() + 1);
    case TagsVista::Agent:
        return entorn_.Codi(n->dades.agent);
    case TagsVista::Nom:
        return entorn_.Nom(n->dades.agent);
    default:
        break;
    }
    const TTorn* t = tornCella(node, columna);
    return t ? t->TorAlt : QString();
}

QColor TFQuaHores::Fons(const TNodeVista* node, int columna) const {
    const int tag = model_->Columna(columna).tag;
    if (tag == TagsVista::Numero) return aQColor(Colors::clBtnFace);
    if (tag == TagsVista::Agent || tag == TagsVista::Nom) return aQColor(0x00FAFAFA);
    const TTorn* t = tornCella(node, columna);
    return t ? aQColor(t->TorCol) : QColor(Qt::white);
}

bool TFQuaHores::Negreta(const TNodeVista*, int columna) const {
    const int tag = model_->Columna(columna).tag;
    return tag == TagsVista::Numero || tag == TagsVista::Agent;
}

int TFQuaHores::Comparar(const TNodeVista* a, const TNodeVista* b, int columna) const {
    const int tag = model_->Columna(columna).tag;
    const int x = static_cast<const TNodeHores*>(a)->dades.agent, y = static_cast<const TNodeHores*>(b)->dades.agent;
    if (tag == TagsVista::Agent) return TAuxVArbre::CompararText(entorn_.Codi(x), entorn_.Codi(y));
    if (tag == TagsVista::Nom) return TAuxVArbre::CompararText(entorn_.Nom(x), entorn_.Nom(y));
    // Other columns compare equal, and the stable sort then leaves the rows as they were.
    return 0;
}
