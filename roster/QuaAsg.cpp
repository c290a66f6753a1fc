/*
 * Buffers the shifts clicked into a roster grid and turns one day of them into a stored
 * assignment. A click goes from TQuaAsg to the agent's entry and on to the day's entry, each made
 * on first use, and the day's entry applies the rule for sharing a day. Canviat tells whether
 * there is something to save; DesarCanvi wraps Desar in a transaction and takes its additions out
 * of the model when the change does not stand.
 */
#include "roster/QuaAsg.h"

#include "common/RegistreErrors.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/RelecturaRegistre.h"
#include "data/Transaccio.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/Torn.h"

#include <QSet>

void TQuaAsgAgeDia::AfegirTorn(int torn, bool afegir) {
    const TTorn* t = llista_ ? llista_->Torn(torn) : nullptr;
    if (!t) return;
    // The day keeps its shifts only when all three conditions hold; otherwise the new shift
    // replaces them. With total-class 5 on the day, adding total-class 8 gives both, while adding
    // a shift of another class leaves that one alone.
    if (!(afegir && t->EsDeClasseTotal() && llista_->TotsTotals(torns_))) torns_.clear();
    // A listed shift with an id of 0 or less has emptied the day by now and is not stored, so it
    // works as a way to clear the cell.
    if (torn > 0 && !torns_.contains(torn)) {
        torns_.append(torn);
        if (torns_.size() > 1) llista_->Ordenar(torns_);
    }
}

TQuaAsgAgeDia* TQuaAsgAge::NouDia(int torn, int dia) {
    dies_.push_back(std::make_unique<TQuaAsgAgeDia>(torn, llista_, dia));
    // dies_ owns the entries and perDia_ only points at them; the unique_ptr keeps each address
    // fixed while the vector grows. A second entry for the same day is kept but lookups still
    // reach the first.
    if (!perDia_.contains(dia)) perDia_.insert(dia, dies_.back().get());
    return dies_.back().get();
}

const QList<int>* TQuaAsgAge::TornsDia(int dia) const {
    const TQuaAsgAgeDia* d = Dia(dia);
    // The pointer leads into the buffer itself, so copy the list before changing the day if the
    // old shifts are still needed.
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
    // Seeding happens only while the day has no buffered shifts, so later clicks build on the
    // buffer. Each effective shift passes the sharing rule too: total-class 5 and 8 both stay, and
    // a total-class 9 then joins them; if 8 is of another class it pushes 5 out, and 9 then
    // replaces 8.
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
    // Buffered {5} against effective {5, SenseTorn} counts as unchanged, because the marker is
    // taken out before the sets are compared.
    ara.remove(SenseTorn);
    return QSet<int>(torns->begin(), torns->end()) != ara;
}

TCicleAssigMul* TQuaAsg::Desar(TGrups& grups, int agent, int dia, int tipus) const {
    const QList<int>* torns = TornsDia(agent, dia);
    TLlistaRotacions* rotacions = grups.Cicles() ? grups.Cicles()->Rotacions(ModulTorns) : nullptr;
    if (!torns || !rotacions || !grups.Assignacions()) return nullptr;
    TRotacio* r = rotacions->TrobarPerTorns(*torns);
    // The rotation for this exact set is reused when there is one, so a new one is made only for a
    // set not met before.
    if (!r) r = rotacions->CrearPerTorns(*torns, 1);
    TCicleAssigMul* a = r ? grups.Assignacions()->NouMultiple(agent, tipus, ModulTorns, r->RotId, dia) : nullptr;
    if (a) grups.MarcarCanvi();
    return a;
}

namespace {

// A direct assignment that was not stored: the day is left as it was.
void registrarNoDesada(int agent, int dia) {
    RegistrarError(QStringLiteral("QuaAsg"), QStringLiteral("DesarCanvi"), QStringLiteral("C00001"),
                   QStringLiteral("target %1, day %2").arg(agent).arg(dia),
                   QStringLiteral("direct assignment not saved"));
}

void avisarNoDesada(int agent, int dia) {
    registrarNoDesada(agent, dia);
    marc().ui().missatge(TextLiteral(LiteralAssignacioNoDesada));
}

}  // namespace

TResultatCanvi TQuaAsg::DesarCanvi(TGrups& grups, int agent, int dia, int tipus, std::function<void()> rellegit) const {
    TLlistaRotacions* rotacions = grups.Cicles() ? grups.Cicles()->Rotacions(ModulTorns) : nullptr;
    const QList<int>* torns = TornsDia(agent, dia);
    if (!rotacions || !torns) return TResultatCanvi::NoDesat;
    // A copy, because the set is needed again for the lookups after the save.
    const QList<int> nous = *torns;
    // Must be asked before Desar runs: afterwards the rotation is found in either case, and the
    // clean-up could not tell a new one from one that other assignments may use.
    const bool existia = rotacions->TrobarPerTorns(nous) != nullptr;
    TCicleAssigMul* assignacio = nullptr;
    TResultatCanvi resultat = TResultatCanvi::NoDesat;
    {
        // The rotation and the assignment are numbered MAX + 1: the numbering
        // turn first, as every roster save takes it.
        TConnexioBD* connexio = grups.Servei() ? grups.Servei()->Connexio() : nullptr;
        TTransaccio transaccio(connexio, true);
        if (transaccio.iniciada()) {
            assignacio = Desar(grups, agent, dia, tipus);
            if (!assignacio) transaccio.Fallar();
            // Should the COMMIT get no reply: the rotation made for it and the
            // assignment, as stored, into the model then in use (one loaded
            // since holds them already and reads them again the same).
            const TRotacio* nova = existia ? nullptr : rotacions->TrobarPerTorns(nous);
            // Registered before Confirmar, since the answer to the COMMIT is what may go missing.
            // The lambda captures ids and not the rotation or assignment pointers, because both
            // objects are removed from this model below and another model may be in use when it
            // runs.
            RellegirSiIncert(
                connexio,
                TRelectura(
                    [rotacio = nova ? nova->RotId : 0, id = assignacio ? assignacio->AgeCicId : 0, agent, dia,
                     rellegit] {
                        TGrups* g = quadrant().Grups();
                        // No roster model to follow: the record as stored tells.
                        if (!g || !g->Assignacions())
                            return RellegirRegistre(
                                id, [](const std::optional<TRegistreReg>& fila) { return fila.has_value(); },
                                [] { return true; });
                        // The rotation is read back before the assignment that refers to it. A
                        // read that fails leaves the outcome open as Incert.
                        if (rotacio > 0 && !g->RecarregarRotacio(rotacio)) return TResultatCanvi::Incert;
                        if (id > 0 && !g->Assignacions()->CarregarMultiples(id)) return TResultatCanvi::Incert;
                        g->MarcarCanvi();
                        if (rellegit) rellegit();
                        if (g->Assignacions()->MultiplePerId(id)) return TResultatCanvi::Desat;
                        registrarNoDesada(agent, dia);
                        return TResultatCanvi::NoDesat;
                    },
                    TextLiteral(LiteralAssignacioNoDesada)));
            resultat = transaccio.Confirmar();
            if (resultat == TResultatCanvi::Desat && !assignacio) resultat = TResultatCanvi::NoDesat;
        }
    }
    if (resultat == TResultatCanvi::Desat) return resultat;
    // Rolled back, or maybe stored (then read back): what the save put into
    // the model leaves it.
    if (!existia)
        if (TRotacio* r = rotacions->TrobarPerTorns(nous)) rotacions->Treure(r->RotId);
    // Also done for Incert: the read-back above brings the assignment in again if it was stored.
    // The user is told here only for NoDesat.
    if (assignacio && grups.Assignacions()) grups.Assignacions()->TreureMultiple(assignacio->AgeCicId);
    if (resultat == TResultatCanvi::NoDesat) avisarNoDesada(agent, dia);
    return resultat;
}
