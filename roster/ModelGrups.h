#pragma once
// The roster model as the view options and the staffing cache ask it. A
// model of groups (target kind 1) answers a group's days for each id it is
// asked about, so that a staffing cache on it holds groups in place of
// agents.

#include "roster/ModelQuadrant.h"

class TGrups;

class TModelGrups final : public TModelQuadrant {
public:
    explicit TModelGrups(TGrups* grups, int tipus = 0) : grups_(grups), tipus_(tipus) {}

    const TLlistaTorns* Torns() const override;
    TDateTime DarrerCanvi() const override;
    quint64 Revisio() const override;
    QList<int> AgentsActiusDates(TDateTime primer, TDateTime darrer) override;
    QList<int> AgentsActiusDies(const QList<int>& dies) override;
    QList<int> DiesCalendari(int calendari, TDateTime primer, TDateTime darrer) override;
    TDiesTorns TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) override;
    QList<int> TotsTornsAgent(int agent, bool nomesBuits, int modul, TDateTime primer, TDateTime darrer) override;
    QList<int> TotsTornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) override;
    QList<int> TornsAgentsPeriodes(const QList<int>& agents, bool nomesBuits, const QList<int>& dies,
                                   int modul) override;

    TGrups* Grups() const { return grups_; }
    // The kind of target the ids name: 0 agents, 1 groups.
    int Tipus() const { return tipus_; }

private:
    TGrups* grups_;
    int tipus_;
};
