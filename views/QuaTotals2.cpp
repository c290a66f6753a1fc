/*
 * Shows a tree of totals, with a row per kind of total and child rows below it, and a column per
 * day of a period it borrows by reference. Reconstruir does the real work: it fills a fresh count
 * table, builds the row tree on it and hands that to the model, which takes cell texts and colours
 * from Text and Fons. Showing the tab compares a snapshot of revisions and rebuilds only on a
 * difference, while a period moved here rebuilds at once and then tells the owner.
 */
#include "views/QuaTotals2.h"

#include "controls/Arbres.h"
#include "views/ColumnesFixes.h"
#include "data/Literals.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaDisponibilitat.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Torn.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DisposicioVistes;

TFQuaTotals2::TFQuaTotals2(const TEntornVistes& entorn, TQuaOpcDat& periode, std::function<void()> periodeCanviat,
                           QWidget* pare)
    : QWidget(pare), entorn_(entorn), periode_(periode), periodeCanviat_(std::move(periodeCanviat)) {
    setObjectName(QStringLiteral("FQuaTotals2"));
    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelOpcTot"));
    panel->setFixedHeight(83);
    auto* hbox = new QHBoxLayout(panel);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->setSpacing(4);
    // The callback uses the model and tree created further down, so it must not fire while this
    // constructor is still running.
    frame_ = crearFramePeriode(periode_, [this] { CanviPeriode(); }, panel);
    hbox->addWidget(frame_.widget, 0, Qt::AlignLeft | Qt::AlignTop);
    QWidget* plegar = PanelPlegar(panel, &botoDesplegar_, &botoPlegar_);
    connect(botoDesplegar_, &QPushButton::clicked, this, [this] { Desplegar(true); });
    connect(botoPlegar_, &QPushButton::clicked, this, [this] { Desplegar(false); });
    hbox->addWidget(plegar, 0, Qt::AlignLeft | Qt::AlignBottom);
    hbox->addStretch(1);
    vbox->addWidget(panel);

    TPecesArbreVista arbre = CrearArbreVista(this, this, vbox, false);
    arbre_ = arbre.arbre;
    model_ = arbre.model;
    aux_ = std::move(arbre.aux);
    fixes_ = arbre.fixes;
    // Linked by address, so a rebuild can replace finsMes_ and the destructor can raise destruint_
    // without linking again.
    EnllacarCapcaleraDies(*aux_, &finsMes_, &destruint_);
}

TFQuaTotals2::~TFQuaTotals2() {
    // Raised before the teardown, so code holding its address can tell that the view is going
    // away.
    destruint_ = true;
    DesmuntarArbreVista(fixes_, arbre_, model_);
}

TRevisionsVista TFQuaTotals2::revisionsAra() const {
    TRevisionsVista r = TRevisionsVista::De(entorn_.opcions, entorn_.model);
    if (entorn_.opcions) r.totals = entorn_.opcions->Revisio(TQuaOpcions::SegTotals);
    r.periode = periode_.Revisio();
    return r;
}

void TFQuaTotals2::Actualitzar(TQuaEfectius* efectius) {
    if (efectius) entorn_.efectius = efectius;
    // The frame reports a period moved elsewhere (the grid) to CanviPeriode.
    if (frame_.refrescar) frame_.refrescar();
    // Refreshing the frame may already have rebuilt through CanviPeriode; the snapshot is then
    // current and this returns instead of doing the work twice.
    if (construit_ && revisionsAra() == revisions_) return;
    if (frame_.carregarCalendaris) frame_.carregarCalendaris();
    Reconstruir();
}

void TFQuaTotals2::CanviPeriode() {
    // The rebuild comes first, so the callback runs with this view already on the new period.
    Reconstruir();
    if (periodeCanviat_) periodeCanviat_();
}

void TFQuaTotals2::Reconstruir() {
    const QList<int> dies = periode_.Dies();
    const QList<int> agents = entorn_.opcions ? entorn_.opcions->AgentsVisibles(periode_) : QList<int>();
    entorn_.CalcularDies(agents, dies);
    ++reconstruccions_;
    model_->Reconstruir([&] {
        // The model must let go of the row tree before it is freed, and the row tree goes before
        // the count table it was built on.
        model_->PosarArbre(nullptr);
        arbreTotals_.reset();
        dis_ = std::make_unique<TQuaDis>();
        if (entorn_.efectius) entorn_.efectius->OmplirDisponibilitat(dis_.get(), agents, dies);
        model_->BuidarColumnes();
        finsMes_ = AfegirColumnesDies(*aux_, TextLiteral(200046), dies, {});
        TObjectesArbre o;
        o.QUA = entorn_.model;
        o.OPC = entorn_.opcions;
        o.DIS = dis_.get();
        o.DAT = &periode_;
        arbreTotals_ = std::make_unique<TArbreTotals>(o);
        model_->PosarArbre(arbreTotals_.get());
    });
    AplicarColumnes(*aux_);
    arbre_->expandAll();
    arbre_->setProperty("diesAjustats", false);
    AjustarColumnesDies(*aux_);
    fixes_->Actualitzar();
    // Taken last, so a revision that moves during the rebuild does not cause another one at the
    // next show.
    revisions_ = revisionsAra();
    construit_ = true;
}

// The choice is not remembered: the next rebuild expands every row again.
void TFQuaTotals2::Desplegar(bool desplegar) {
    if (desplegar) arbre_->expandAll();
    else arbre_->collapseAll();
    fixes_->Actualitzar();
}

QString TFQuaTotals2::Text(const TNodeVista* node, int columna) const {
    const auto* n = static_cast<const TNodeTotals*>(node);
    const TDadesTotals& d = n->dades;
    const int dia = model_->Columna(columna).tag;
    const QList<int>& columnes = arbreTotals_ ? arbreTotals_->Columnes() : QList<int>();
    if (columna == 0) {
        if (n->Nivell() == 0) return TextTipusTotal(d.tipus);
        // The row's depth picks its grouping: a node at level 1 is labelled from columnes[1], and
        // a level past the end of the list gets an empty label.
        return n->Nivell() < columnes.size() ? TextFilaTorn(columnes[n->Nivell()], d, entorn_.model) : QString();
    }
    if (dia <= 0 || !dis_) return QString();
    // A top row passes zeros for the shift, which leaves it unfiltered, so it counts its whole
    // kind.
    if (n->Nivell() == 0)
        return TextXifra(dis_->Comptador2(dia, d.tipus, 0, 0, false), dis_->Comptador2(dia, d.tipus, 0, 0, true));
    // A row of a shift the list does not hold counts nothing (its id 0 would match every entry).
    if (d.subtipus == 1 && d.torn == 0) return QStringLiteral("0");
    return TextXifra(dis_->Comptador(dia, d.tipus, d.tornCompte, d.clau1, d.clau2),
                     dis_->Comptador2(dia, d.tipus, d.subtipus, d.torn, true));
}

QColor TFQuaTotals2::Fons(const TNodeVista* node, int) const {
    const auto* n = static_cast<const TNodeTotals*>(node);
    if (n->Nivell() == 0) return aQColor(Colors::clInfoBk);
    if (n->dades.subtipus == 1) {
        const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
        if (const TTorn* t = torns ? torns->Torn(n->dades.torn) : nullptr) return aQColor(t->TorCol);
    }
    return Qt::white;
}
