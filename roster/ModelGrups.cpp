/*
 * Passes the roster questions of TModelQuadrant on to a TGrups object that it does not own, and
 * answers an empty result, zero or nullptr when there is none. The target kind picks the path for
 * the totals: kind 0 uses the whole-span routines of TGrups, while another kind takes the base
 * class route, which comes back through TornsAgentPeriodes here.
 */
#include "roster/ModelGrups.h"

#include "roster/Grups.h"

const TLlistaTorns* TModelGrups::Torns() const { return grups_ ? grups_->Torns() : nullptr; }

TDateTime TModelGrups::DarrerCanvi() const { return grups_ ? grups_->DarrerCanvi() : 0; }
quint64 TModelGrups::Revisio() const { return grups_ ? grups_->Revisio() : 0; }

QList<int> TModelGrups::AgentsActiusDates(TDateTime primer, TDateTime darrer) {
    return grups_ ? grups_->AgentsActiusDates(primer, darrer) : QList<int>();
}

QList<int> TModelGrups::AgentsActiusDies(const QList<int>& dies) {
    return grups_ ? grups_->AgentsActiusDies(dies) : QList<int>();
}

QList<int> TModelGrups::DiesCalendari(int calendari, TDateTime primer, TDateTime darrer) {
    return grups_ ? grups_->DiesCalendari(calendari, primer, darrer) : QList<int>();
}

// The query that hands tipus_ to TGrups, so the ids are read as agents or groups here; the base
// class totals end in this call for kinds other than 0.
TDiesTorns TModelGrups::TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) {
    return grups_ ? grups_->TornsObjectiuPeriodes(agent, tipus_, nomesBuits, dies, modul) : TDiesTorns();
}

// Groups go through the per-day answer; agents have the model's quicker ways.
QList<int> TModelGrups::TotsTornsAgent(int agent, bool nomesBuits, int modul, TDateTime primer, TDateTime darrer) {
    // The call must name the base class: unqualified, it would enter this override again without
    // end.
    if (tipus_ != 0) return TModelQuadrant::TotsTornsAgent(agent, nomesBuits, modul, primer, darrer);
    return grups_ ? grups_->TotsTornsAgent(agent, nomesBuits, modul, primer, darrer) : QList<int>();
}

QList<int> TModelGrups::TotsTornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) {
    if (tipus_ != 0) return TModelQuadrant::TotsTornsAgentPeriodes(agent, nomesBuits, dies, modul);
    return grups_ ? grups_->TotsTornsAgentPeriodes(agent, nomesBuits, dies, modul) : QList<int>();
}

QList<int> TModelGrups::TornsAgentsPeriodes(const QList<int>& agents, bool nomesBuits, const QList<int>& dies,
                                            int modul) {
    if (tipus_ != 0) return TModelQuadrant::TornsAgentsPeriodes(agents, nomesBuits, dies, modul);
    return grups_ ? grups_->TornsAgentsPeriodes(agents, nomesBuits, dies, modul) : QList<int>();
}
