/*
 * Shows a table of agents against shift classes and shifts, with totals over a period of its own.
 * A change of period first has the days calculated for the visible agents, then rebuilds the
 * columns and after them the rows. The link between the two is claus_: a figure column's tag is an
 * index into it, and the same index finds the figure in each row. Showing the tab again rebuilds
 * when the revisions of the options, the model or the period differ from those noted at the last
 * build.
 */
#include "views/QuaResum.h"

#include "controls/Arbres.h"
#include "views/ColumnesFixes.h"
#include "data/Literals.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Torn.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DisposicioVistes;

namespace {
// Caption of the counts mode.
constexpr int LitPerVegades = 37250;

// The window period's settings with the month limit at 12, then the saved ones over them.
QStringList opcionsPeriode(const TQuaOpcDat& finestra, const QStringList* desades) {
    // Each saved setting replaces the line with the same key, so a saved DATLIM=6 removes the
    // DATLIM=12 put in here. If a key is saved twice, the later one wins.
    QStringList o = finestra.EscriureOpcions();
    o.removeIf([](const QString& s) { return s.startsWith(QLatin1String("DATLIM=")); });
    o << QStringLiteral("DATLIM=12");
    if (!desades) return o;
    for (const QString& s : *desades) {
        const QString clau = s.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        o.removeIf([&](const QString& x) { return x.startsWith(clau); });
        o << s;
    }
    return o;
}
}  // namespace

TFQuaResum::TFQuaResum(const TEntornVistes& entorn, const QStringList* opcions, const TQuaOpcDat& periodeFinestra,
                       QWidget* pare)
    : QWidget(pare), entorn_(entorn) {
    setObjectName(QStringLiteral("FQuaResum"));
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    // When there is no such class, or no model, classeTotal_ stays 0 and Text shows every class
    // column as a count.
    if (torns)
        if (const TClaTorn* c = torns->ClassePerIdf(3, 0)) classeTotal_ = c->TclId;
    // The view works on its own copy, so moving its period leaves the roster window's period
    // alone.
    periode_ = periodeFinestra.Copia();
    const QStringList o = opcionsPeriode(periodeFinestra, opcions);
    periode_->LlegirOpcions(&o);

    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    panelOpc_ = new QWidget(this);
    panelOpc_->setObjectName(QStringLiteral("PanelOpcRes"));
    panelOpc_->setFixedHeight(83);
    auto* hbox = new QHBoxLayout(panelOpc_);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->setSpacing(4);
    frame_ = crearFramePeriode(*periode_, [this] { CanviPeriode(); }, panelOpc_);
    hbox->addWidget(frame_.widget, 0, Qt::AlignLeft | Qt::AlignTop);
    panelUni_ = new QWidget(panelOpc_);
    panelUni_->setObjectName(QStringLiteral("PanelUniResum"));
    auto* uni = new QHBoxLayout(panelUni_);
    uni->setContentsMargins(2, 2, 2, 2);
    rbMin_ = new QRadioButton(TextLiteral(36050), panelUni_);
    rbMin_->setObjectName(QStringLiteral("RBMin"));
    // The counts mode: how many times each shift is worked.
    rbNom_ = new QRadioButton(TextLiteral(LitPerVegades), panelUni_);
    rbNom_->setObjectName(QStringLiteral("RBNom"));
    uni->addWidget(rbMin_);
    uni->addWidget(rbNom_);
    rbMin_->setChecked(true);
    // The two buttons exclude each other, so one signal covers both directions. A repaint is
    // enough because each cell already holds both its minutes and its count. The connection comes
    // after setChecked, as model_ is not set until further down.
    connect(rbMin_, &QRadioButton::toggled, this, [this] { model_->Repintar(); });
    hbox->addWidget(panelUni_, 0, Qt::AlignLeft | Qt::AlignBottom);
    hbox->addStretch(1);
    vbox->addWidget(panelOpc_);

    TPecesArbreVista arbre = CrearArbreVista(this, this, vbox, true);
    arbre_ = arbre.arbre;
    model_ = arbre.model;
    aux_ = std::move(arbre.aux);
    fixes_ = arbre.fixes;
    EnllacarCapcaleraAgents(*aux_, &destruint_);
    // Sorting is offered on the two columns for which Comparar has an order.
    connect(arbre_->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        const int tag = aux_->TagColumna(c);
        if (tag == TagsVista::Agent || tag == TagsVista::Nom) aux_->CanviarOrdre(c);
    });
    connect(arbre_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) DobleClic(i.row(), i.column());
    });
}

TFQuaResum::~TFQuaResum() {
    // Set before anything is taken down, because the header link made in the constructor holds a
    // pointer to this flag.
    destruint_ = true;
    if (entorn_.opcions && periode_) entorn_.opcions->OblidarPeriode(*periode_);
    // The tree and rows held by unique_ptr members are freed before QWidget deletes the child
    // widgets, so the view has to be taken apart here, while both still exist.
    DesmuntarArbreVista(fixes_, arbre_, model_);
}

void TFQuaResum::Actualitzar(TQuaEfectius* efectius) {
    if (efectius) entorn_.efectius = efectius;
    if (entorn_.opcions) VisibilitatNom(*aux_, entorn_.opcions->ColumnaVisible(QChar('N')));
    fixes_->Actualitzar();
    TRevisionsVista ara = TRevisionsVista::De(entorn_.opcions, entorn_.model);
    // The period's number is carried over from the last build, so this first test looks at the
    // other revisions; changes of period come in through CanviPeriode.
    ara.periode = revisions_.periode;
    if (construit_ && ara == revisions_) return;
    if (frame_.carregarCalendaris) frame_.carregarCalendaris();
    // The frame reports a moved period to CanviPeriode itself.
    if (frame_.refrescar) frame_.refrescar();
    // Read again because the refresh may have run CanviPeriode, which renews revisions_. Comparing
    // with the renewed values avoids a second rebuild for the same change.
    TRevisionsVista despres = TRevisionsVista::De(entorn_.opcions, entorn_.model);
    despres.periode = periode_->Revisio();
    if (!construit_ || !(despres == revisions_)) CanviPeriode();
}

QStringList TFQuaResum::OpcionsPeriode() const { return periode_->EscriureOpcions(); }

void TFQuaResum::CanviPeriode() {
    const QList<int> dies = periode_->Dies();
    const QList<int> agents = entorn_.opcions ? entorn_.opcions->AgentsVisibles(*periode_) : QList<int>();
    // The days must be calculated before the rebuild, since both the visible shifts and the rows
    // are taken from efectius. Reconstruir alone does not calculate them.
    entorn_.CalcularDies(agents, dies);
    Reconstruir();
}

void TFQuaResum::crearColumnes() {
    claus_.clear();
    // Entry 0 is a placeholder, so real tags start at 1 and a tag of 0 or less means no figure.
    // With two classes shown, they get tags 1 and 2 and the first shift gets 3.
    claus_.append(TClauResum{});
    model_->BuidarColumnes();
    AfegirColumnesAgent(*aux_, !entorn_.opcions || entorn_.opcions->ColumnaVisible(QChar('N')));
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    if (!torns) return;
    const bool filtre = entorn_.opcions && entorn_.opcions->FiltreTorns();
    QList<int> classesFiltre;
    // With a shift filter on, a class column is shown when the filter holds a shift of that class.
    if (filtre) classesFiltre = torns->ClassesDeTorns(entorn_.opcions->Filtre(QChar('T')));
    for (int i = 0; i < torns->nombreClasses(); ++i) {
        const TClaTorn* c = torns->classe(i);
        if (filtre && !classesFiltre.contains(c->TclId)) continue;
        TColumnaVista col;
        col.titol = c->Nom;
        col.ample = 90;
        col.alineacio = Qt::AlignCenter;
        // The tag must be taken before the append, while the size is still the index the new key
        // will get. Separators add no key, so they leave no gap in the numbering.
        col.tag = int(claus_.size());
        claus_.append(TClauResum{c->TclId, 3});
        model_->AfegirColumna(col);
    }
    aux_->AfegirColumnaSeparador(1, aQColor(Colors::clBlue));
    const QList<int> visibles = entorn_.opcions ? entorn_.opcions->TornsVisibles(*periode_, entorn_.efectius) : QList<int>();
    for (int id : visibles) {
        const TTorn* t = torns->Torn(id);
        if (!t) continue;
        TColumnaVista col;
        col.titol = t->TorAlt;
        col.ample = 50;
        col.alineacio = Qt::AlignCenter;
        col.tag = int(claus_.size());
        claus_.append(TClauResum{id, 1});
        model_->AfegirColumna(col);
    }
    aux_->AfegirColumnaSeparador(1, aQColor(Colors::clBlue));
}

void TFQuaResum::Reconstruir() {
    ++reconstruccions_;
    model_->Reconstruir([this] {
        // The columns come first because they fill claus_, which the new tree needs to total its
        // figures in the same order.
        crearColumnes();
        TObjectesArbre o;
        o.QUA = entorn_.model;
        o.OPC = entorn_.opcions;
        o.DAT = periode_.get();
        o.EFE = entorn_.efectius;
        arbreResum_.reset();
        model_->PosarArbre(nullptr);
        arbreResum_ = std::make_unique<TArbreResum>(o, claus_);
        model_->PosarArbre(arbreResum_.get());
    });
    AplicarColumnes(*aux_);
    AjustarColumnesAgent(*aux_);
    fixes_->Actualitzar();
    // Noted after the build, so that the next Actualitzar compares against what is really on
    // screen.
    revisions_ = TRevisionsVista::De(entorn_.opcions, entorn_.model);
    revisions_.periode = periode_->Revisio();
    construit_ = true;
}

QString TFQuaResum::Text(const TNodeVista* node, int columna) const {
    const auto* n = static_cast<const TNodeResum*>(node);
    const TColumnaVista& c = model_->Columna(columna);
    switch (c.tag) {
    case TagsVista::Numero:
        return QString::number(n->Index() + 1);
    case TagsVista::Agent:
        return entorn_.Codi(n->dades.agent);
    case TagsVista::Nom:
        return entorn_.Nom(n->dades.agent);
    default:
        break;
    }
    // The tag is checked against the keys and also against the row's own figures, so a row with
    // fewer figures gives an empty cell.
    if (c.tag <= 0 || c.tag >= claus_.size() || size_t(c.tag) >= n->dades.xifres.size()) return QString();
    const TDadesResum::TXifra& x = n->dades.xifres[size_t(c.tag)];
    if (!x.hiEs) return QStringLiteral("0");
    const TClauResum& k = claus_[c.tag];
    // In minutes mode, time is shown for the shift columns and the total class; the other classes
    // go on showing counts. A shift cell with a count of 2 and 900 minutes shows the 900 as time
    // here, and 2 in the other mode.
    if (rbMin_->isChecked() && (k.tipus == 1 || (k.tipus == 3 && k.id == classeTotal_ && classeTotal_ != 0)))
        return TextMinuts(x.minuts);
    return QString::number(x.compte);
}

QColor TFQuaResum::Fons(const TNodeVista*, int columna) const {
    const TColumnaVista& c = model_->Columna(columna);
    if (c.separador) return c.colorSeparador;
    if (c.tag == TagsVista::Numero) return aQColor(Colors::clBtnFace);
    if (c.tag == TagsVista::Agent || c.tag == TagsVista::Nom) return aQColor(0x00FAFAFA);
    if (c.tag <= 0 || c.tag >= claus_.size()) return Qt::white;
    const TClauResum& k = claus_[c.tag];
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    if (!torns || k.id < 1) return Qt::white;
    // Type 3 means the id is a class; the remaining keys hold shift ids, which are looked up in
    // another list.
    if (k.tipus == 3) {
        const TClaTorn* cl = torns->Classe(k.id);
        return cl ? aQColor(cl->TclCol) : QColor(Qt::white);
    }
    const TTorn* t = torns->Torn(k.id);
    return t ? aQColor(t->TorCol) : QColor(Qt::white);
}

bool TFQuaResum::Negreta(const TNodeVista*, int columna) const {
    const int tag = model_->Columna(columna).tag;
    return tag == TagsVista::Numero || tag == TagsVista::Agent;
}

int TFQuaResum::Comparar(const TNodeVista* a, const TNodeVista* b, int columna) const {
    const int tag = model_->Columna(columna).tag;
    const int x = static_cast<const TNodeResum*>(a)->dades.agent, y = static_cast<const TNodeResum*>(b)->dades.agent;
    if (tag == TagsVista::Agent) return TAuxVArbre::CompararText(entorn_.Codi(x), entorn_.Codi(y));
    if (tag == TagsVista::Nom) return TAuxVArbre::CompararText(entorn_.Nom(x), entorn_.Nom(y));
    // The other columns have no order: all their rows compare as equal.
    return 0;
}

QString TFQuaResum::TextCella(int fila, int columna) const { return model_->index(fila, columna).data().toString(); }

QColor TFQuaResum::FonsCella(int fila, int columna) const {
    return model_->index(fila, columna).data(Qt::BackgroundRole).value<QColor>();
}

void TFQuaResum::DobleClic(int fila, int columna) {
    if (aux_->TagColumna(columna) != TagsVista::Agent || !arbreResum_) return;
    if (fila < 0 || fila >= arbreResum_->Arrel()->NombreFills()) return;
    // The row number of the view is used directly as the index among the root's children, so the
    // two orders must stay the same.
    const int agent = static_cast<const TNodeResum*>(arbreResum_->Arrel()->Fill(fila))->dades.agent;
    if (agent > 0 && entorn_.obrirAgent) entorn_.obrirAgent(agent, this);
}
