#pragma once
// The roster model as the view options and the staffing cache ask it.

#include "roster/ModelQuadrant.h"

class TGrups;

class TModelGrups final : public TModelQuadrant {
public:
    explicit TModelGrups(TGrups* grups) : grups_(grups) {}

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

private:
    TGrups* grups_;
};
