/*
 * Makes the period frames the views show and answers their common questions to the roster model.
 * One function-local static holds the frame factory, and a plain label stands in when the factory
 * gives no widget. The environment's methods fill the staffing cache or look up an agent, each
 * with a fallback for a pointer or hook that is not set, and a snapshot of change counters lets a
 * view compare two moments.
 */
#include "views/EntornVistes.h"

#include "roster/Agents.h"
#include "roster/QuaEfectius.h"
#include "roster/ModelQuadrant.h"
#include "roster/QuaOpcions.h"

#include <QLabel>

namespace {
TFabricaFramePeriode& fabrica() {
    static TFabricaFramePeriode f;
    return f;
}
}  // namespace

TFabricaFramePeriode posarFabricaFramePeriode(TFabricaFramePeriode f) {
    // A moved-from std::function may hold anything until it is assigned, so the next line has to
    // follow at once.
    TFabricaFramePeriode abans = std::move(fabrica());
    fabrica() = std::move(f);
    return abans;
}

TFramePeriodeVista crearFramePeriode(TQuaOpcDat& periode, std::function<void()> canvi, QWidget* pare) {
    if (fabrica()) {
        TFramePeriodeVista f = fabrica()(periode, std::move(canvi), pare);
        if (f.widget) return f;
    }
    TFramePeriodeVista f;
    auto* l = new QLabel(pare);
    l->setObjectName(QStringLiteral("FramePeriode"));
    l->setFixedSize(297, 83);
    f.widget = l;
    return f;
}

void TEntornVistes::CalcularDies(const QList<int>& agentsIds, const QList<int>& dies) const {
    if (calcularDies) {
        calcularDies(agentsIds, dies);
        return;
    }
    if (!efectius) return;
    // The same filter goes to Cobreix and to Calcular, so the check is about the very computation
    // that would follow.
    QList<int> filtre;
    if (opcions && opcions->FiltreTorns()) filtre = opcions->Filtre(QChar('T'));
    // Filled already (by the grid or another view) for these agents and days:
    // computing again would file the same shifts.
    if (efectius->Cobreix(agentsIds, dies, filtre)) return;
    efectius->Calcular(agentsIds, dies, filtre);
}

QString TEntornVistes::Codi(int agent) const {
    if (!agents) return QString::number(agent);
    const TAgent* a = agents->Agent(agent);
    return a ? a->AgeCod : QString();
}

QString TEntornVistes::Nom(int agent) const {
    const TAgent* a = agents ? agents->Agent(agent) : nullptr;
    return a ? a->nomPersona : QString();
}

TRevisionsVista TRevisionsVista::De(const TQuaOpcions* opcions, const TModelQuadrant* model) {
    TRevisionsVista r;
    if (opcions) {
        r.filtres = opcions->Revisio(TQuaOpcions::SegFiltres);
        r.filtreActiu = opcions->Revisio(TQuaOpcions::SegFiltreActiu);
    }
    if (model) {
        r.model = model->DarrerCanvi();
        r.revisioModel = model->Revisio();
    }
    return r;
}
