#include "roster/QuaAsg.h"

#include "data/Transaccio.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QSet>

void TQuaAsgAgeDia::AfegirTorn(int torn, bool afegir) {
    const TTorn* t = llista_ ? llista_->Torn(torn) : nullptr;
    if (!t) return;
    if (!(afegir && t->EsDeClasseTotal() && llista_->TotsTotals(torns_))) torns_.clear();
    if (torn > 0 && !torns_.contains(torn)) {
        torns_.append(torn);
        if (torns_.size() > 1) llista_->Ordenar(torns_);
    }
}

TQuaAsgAgeDia* TQuaAsgAge::NouDia(int torn, int dia) {
    dies_.push_back(std::make_unique<TQuaAsgAgeDia>(torn, llista_, dia));
    if (!perDia_.contains(dia)) perDia_.insert(dia, dies_.back().get());
    return dies_.back().get();
}

const QList<int>* TQuaAsgAge::TornsDia(int dia) const {
    const TQuaAsgAgeDia* d = Dia(dia);
    return d && !d->Torns().isEmpty() ? &d->Torns() : nullptr;
}

void TQuaAsgAge::AfegirTorn(int torn, int dia, bool afegir) {
    TQuaAsgAgeDia* d = Dia(dia);
    if (!d) d = NouDia(torn, dia);
    d->AfegirTorn(torn, afegir);
}

TQuaAsgAge* TQuaAsg::NouAgent(int agent) {
    agents_.push_back(std::make_unique<TQuaAsgAge>(agent, llista_));
    if (!perAgent_.contains(agent)) perAgent_.insert(agent, agents_.back().get());
    return agents_.back().get();
}

const QList<int>* TQuaAsg::TornsDia(int agent, int dia) const {
    const TQuaAsgAge* a = Agent(agent);
    return a ? a->TornsDia(dia) : nullptr;
}

void TQuaAsg::AfegirTorn(int torn, int agent, bool afegir, int dia) {
    TQuaAsgAge* a = Agent(agent);
    if (!a) a = NouAgent(agent);
    a->AfegirTorn(torn, dia, afegir);
}

QList<int> TQuaAsg::Clicar(int torn, int agent, int dia, bool doble, const QList<int>& efectius) {
    if (doble && !TornsDia(agent, dia))
        for (int e : efectius) AfegirTorn(e, agent, true, dia);
    AfegirTorn(torn, agent, doble, dia);
    const QList<int>* torns = TornsDia(agent, dia);
    return torns ? *torns : QList<int>();
}

bool TQuaAsg::Canviat(int agent, int dia, const QList<int>& efectius) const {
    const QList<int>* torns = TornsDia(agent, dia);
    if (!torns) return false;
    QSet<int> ara(efectius.begin(), efectius.end());
    ara.remove(SenseTorn);
    return QSet<int>(torns->begin(), torns->end()) != ara;
}

TCicleAssigMul* TQuaAsg::Desar(TGrups& grups, int agent, int dia, int tipus) const {
    const QList<int>* torns = TornsDia(agent, dia);
    TLlistaRotacions* rotacions = grups.Cicles() ? grups.Cicles()->Rotacions(ModulTorns) : nullptr;
    if (!torns || !rotacions || !grups.Assignacions()) return nullptr;
    TRotacio* r = rotacions->TrobarPerTorns(*torns);
    if (!r) r = rotacions->CrearPerTorns(*torns, 1);
    TCicleAssigMul* a = r ? grups.Assignacions()->NouMultiple(agent, tipus, ModulTorns, r->RotId, dia) : nullptr;
    if (a) grups.MarcarCanvi();
    return a;
}

TCicleAssigMul* TQuaAsg::DesarCanvi(TGrups& grups, int agent, int dia, int tipus,
                                    std::function<void()> rellegit) const {
    TLlistaRotacions* rotacions = grups.Cicles() ? grups.Cicles()->Rotacions(ModulTorns) : nullptr;
    const QList<int>* torns = TornsDia(agent, dia);
    if (!rotacions || !torns) return nullptr;
    const QList<int> nous = *torns;
    const bool existia = rotacions->TrobarPerTorns(nous) != nullptr;
    TCicleAssigMul* assignacio = nullptr;
    bool desat = false;
    {
        // The rotation and the assignment are numbered MAX + 1: the numbering
        // turn first, as every roster save takes it.
        TConnexioBD* connexio = grups.Servei() ? grups.Servei()->Connexio() : nullptr;
        TTransaccio transaccio(connexio, true);
        if (transaccio.iniciada()) {
            assignacio = Desar(grups, agent, dia, tipus);
            if (!assignacio) transaccio.Fallar();
            // Should the COMMIT get no reply: the rotation made for it and the
            // assignment, as stored, into the model then in use.
            const TRotacio* nova = existia ? nullptr : rotacions->TrobarPerTorns(nous);
            RellegirSiIncert(connexio, [model = &grups, rotacio = nova ? nova->RotId : 0,
                                        id = assignacio ? assignacio->AgeCicId : 0, rellegit] {
                TGrups* g = quadrant().Grups();
                if (g != model || !g->Assignacions()) return true;
                if (rotacio > 0 && !g->RecarregarRotacio(rotacio)) return false;
                if (id > 0 && !g->Assignacions()->CarregarMultiples(id)) return false;
                g->MarcarCanvi();
                if (rellegit) rellegit();
                return true;
            });
            desat = transaccio.Confirmar() == TResultatCanvi::Desat && assignacio;
        }
    }
    if (desat) return assignacio;
    // Rolled back: what the save put into the model leaves it.
    if (!existia)
        if (TRotacio* r = rotacions->TrobarPerTorns(nous)) rotacions->Treure(r->RotId);
    if (assignacio && grups.Assignacions()) grups.Assignacions()->TreureMultiple(assignacio->AgeCicId);
    return nullptr;
}
