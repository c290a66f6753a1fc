/*
 * Shows the shifts as top rows and the days of a period as columns, with the agents who work each
 * shift listed below it. A change of period calculates the days, refills the shift lists in
 * efectius and rebuilds columns and rows from them. A day column's tag is the day itself, and the
 * cell functions use it to find that day in the row's entry. The fold state is kept in aux_, so it
 * outlives a rebuild.
 */
#include "views/QuaTorns.h"

#include "controls/Arbres.h"
#include "views/ColumnesFixes.h"
#include "data/Literals.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/Torn.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DisposicioVistes;

TFQuaTorns::TFQuaTorns(const TEntornVistes& entorn, const QStringList* opcions, QWidget* pare)
    : QWidget(pare), entorn_(entorn) {
    setObjectName(QStringLiteral("FQuaTorns"));
    // These defaults serve when there is no saved list at all; a saved list replaces them whole
    // and is not merged with them.
    const QStringList defecte{QStringLiteral("CALFIX=30"), QStringLiteral("DATLIM=1")};
    periode_ = std::make_unique<TQuaOpcDat>(entorn_.servei, opcions ? opcions : &defecte, entorn_.calendaris,
                                            entorn_.referencia);

    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelOpcTor"));
    panel->setFixedHeight(83);
    auto* hbox = new QHBoxLayout(panel);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->setSpacing(4);
    frame_ = crearFramePeriode(*periode_, [this] { CanviPeriode(); }, panel);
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
    // The address of finsMes_ is passed because its contents are replaced at each rebuild.
    EnllacarCapcaleraDies(*aux_, &finsMes_, &destruint_);
}

TFQuaTorns::~TFQuaTorns() {
    // Set first, as the header link holds a pointer to this flag. The view is then taken apart
    // before the members that own the rows are freed.
    destruint_ = true;
    if (entorn_.opcions && periode_) entorn_.opcions->OblidarPeriode(*periode_);
    DesmuntarArbreVista(fixes_, arbre_, model_);
}

void TFQuaTorns::Actualitzar(TQuaEfectius* efectius) {
    if (efectius) entorn_.efectius = efectius;
    // The refresh can run CanviPeriode through the frame's callback. A changed number afterwards
    // shows that this happened, so the tab is rebuilt here when the number stayed the same, when
    // there is no refresher or when no tree exists yet.
    const quint64 abans = periode_->Revisio();
    if (frame_.refrescar) frame_.refrescar();
    if (frame_.carregarCalendaris) frame_.carregarCalendaris();
    // A frame that saw the period move has rebuilt already.
    if (!frame_.refrescar || periode_->Revisio() == abans || !arbreTorns_) CanviPeriode();
}

QStringList TFQuaTorns::OpcionsPeriode() const { return periode_->EscriureOpcions(); }

void TFQuaTorns::CanviPeriode() {
    const QList<int> agents = entorn_.opcions ? entorn_.opcions->AgentsVisibles(*periode_) : QList<int>();
    const QList<int> dies = periode_->Dies();
    // The shift lists below are filled from the calculated days, so this has to come first.
    entorn_.CalcularDies(agents, dies);
    if (entorn_.efectius) {
        // Filled afresh: what other periods or agents left in it would count too.
        entorn_.efectius->BuidarLlistesTorns();
        entorn_.efectius->OmplirTorns(dies, agents);
    }
    ++reconstruccions_;
    model_->Reconstruir([&] {
        model_->BuidarColumnes();
        TQuaEfectius* efe = entorn_.efectius;
        finsMes_ = AfegirColumnesDies(*aux_, TextLiteral(10063), dies,
                                      [efe](int d) { return efe ? efe->IndexDia(d) : -1; });
        TObjectesArbre o;
        o.QUA = entorn_.model;
        o.OPC = entorn_.opcions;
        o.DAT = periode_.get();
        o.EFE = entorn_.efectius;
        // The model lets go of the old tree before the assignment below frees it; otherwise it
        // would point at deleted rows.
        model_->PosarArbre(nullptr);
        arbreTorns_ = std::make_unique<TArbreTorns>(o);
        model_->PosarArbre(arbreTorns_.get());
    });
    // The widths are kept by agent position, and after a refill a position may belong to another
    // agent.
    amplesAgent_.clear();
    AplicarColumnes(*aux_);
    // The rows are new, so the unfolded state has to be applied again.
    if (!aux_->plegat) arbre_->expandAll();
    arbre_->setProperty("diesAjustats", false);
    AjustarColumnesDies(*aux_);
    fixes_->Actualitzar();
}

void TFQuaTorns::Desplegar(bool desplegar) {
    // Remembered so that CanviPeriode can restore the same state after a rebuild.
    aux_->plegat = !desplegar;
    if (desplegar) arbre_->expandAll();
    else arbre_->collapseAll();
    fixes_->Actualitzar();
}

QString TFQuaTorns::Text(const TNodeVista* node, int columna) const {
    const auto* n = static_cast<const TNodeTorns*>(node);
    const TColumnaVista& c = model_->Columna(columna);
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    if (columna == 0) {
        if (n->Nivell() != 0) return QString();
        // Tested before the lookup, as the row for no shift takes its name from the literals and
        // not from the shift list.
        if (n->dades.torn == SenseTorn) return TextLiteral(70530);
        const TTorn* t = torns ? torns->Torn(n->dades.torn) : nullptr;
        return t ? t->Nom : QString();
    }
    if (c.tag <= 0) return QString();
    const TQuaEfeTorn* e = n->dades.entrada;
    // A shift row shows how many agents work it that day, and 0 when the day has no entry.
    if (n->Nivell() == 0) {
        const TQuaEfeTorDia* d = e ? e->Dia(c.tag) : nullptr;
        return QString::number(d ? d->NombreAgents() : 0);
    }
    // A child row is a position in the day's list, not one fixed agent. With three agents on one
    // day and one on the next, the first child row is filled on both days and the other two on the
    // first day alone; an agent of 0 leaves the cell empty.
    const int agent = e ? e->AgentDia(c.tag, n->Index()) : 0;
    return agent ? entorn_.Codi(agent) : QString();
}

QColor TFQuaTorns::Fons(const TNodeVista* node, int) const {
    const auto* n = static_cast<const TNodeTorns*>(node);
    const TLlistaTorns* torns = entorn_.model ? entorn_.model->Torns() : nullptr;
    const TTorn* t = torns ? torns->Torn(n->dades.torn) : nullptr;
    if (!t) return Qt::white;
    // Agent rows take a lighter tone of their shift's colour, so the child nodes must carry the
    // shift id too.
    return aQColor(n->Nivell() == 0 ? t->TorCol : AclarirColor(ColorRGB(t->TorCol), 32));
}

int TFQuaTorns::AmpladaMaxima(int columna, const QFontMetrics& normal, const QFontMetrics& negreta) const {
    const int dia = model_->Columna(columna).tag;
    // The first column, columns without a day and a view not yet built fall back on the general
    // measure.
    if (columna == 0 || dia <= 0 || !arbreTorns_) return TCellesVista::AmpladaMaxima(columna, normal, negreta);
    // The day's counts and the codes of its agents, each code measured once.
    int maxim = 0;
    const TNodeVista* arrel = arbreTorns_->Arrel();
    for (int i = 0; i < arrel->NombreFills(); ++i) {
        const auto* n = static_cast<const TNodeTorns*>(arrel->Fill(i));
        const TQuaEfeTorDia* d = n->dades.entrada ? n->dades.entrada->Dia(dia) : nullptr;
        maxim = std::max(maxim, normal.horizontalAdvance(QString::number(d ? d->NombreAgents() : 0)));
        if (!d) continue;
        for (int i = 0; i < d->NombreAgents(); ++i) {
            const size_t p = d->PosicioAgent(i);
            // -1 marks a width not measured yet. If the list holds 10 widths and position 40 turns
            // up, it grows to 41 with the new places at -1. The list is shared by all the day
            // columns, so an agent who works on thirty days is measured once.
            if (p >= amplesAgent_.size()) amplesAgent_.resize(p + 1, -1);
            int& ample = amplesAgent_[p];
            if (ample < 0) ample = normal.horizontalAdvance(entorn_.Codi(d->Agent(i)));
            maxim = std::max(maxim, ample);
        }
    }
    return maxim;
}
