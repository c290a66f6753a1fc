#pragma once
// What the roster window's options and the effective-staffing cache ask of
// the roster model: its shift list, its last-change stamp, the agents active
// over some days and each agent's items per day. The roster model answers
// these; the option and cache classes depend only on this interface.

#include "common/DataHora.h"
#include "data/ComparacioLlistes.h"  // DiesEntreDates

#include <QList>
#include <vector>

class TLlistaTorns;

// One entry per day: the day's item ids, empty when none.
using TDiesTorns = std::vector<QList<int>>;

class TModelQuadrant {
public:
    virtual ~TModelQuadrant() = default;

    virtual const TLlistaTorns* Torns() const = 0;
    // The moment of the last change of roster data; every result computed
    // from the model is valid while this stays the same.
    virtual TDateTime DarrerCanvi() const = 0;
    // A counter that moves with every change (two changes within one clock
    // tick share a stamp, never a revision); 0 for a model that never changes.
    virtual quint64 Revisio() const { return 0; }

    // Agents active on at least one day of the range (or of the list),
    // ordered by code.
    virtual QList<int> AgentsActiusDates(TDateTime primer, TDateTime darrer) = 0;
    virtual QList<int> AgentsActiusDies(const QList<int>& dies) = 0;
    // A calendar's days between two days (first > 0 and last >= first), else
    // its own days around the model's reference date; empty for an unknown id.
    virtual QList<int> DiesCalendari(int calendari, TDateTime primer, TDateTime darrer) = 0;

    // One entry per distinct day of the list, ascending: the agent's item ids
    // of the module on that day, each once (empty when none). With nomesBuits
    // every entry is empty and nothing is computed.
    virtual TDiesTorns TornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) = 0;

    // Every item of the agent (or agents) over the days, each once, in order
    // of first appearance. Built on TornsAgentPeriodes unless the model has a
    // quicker way.
    virtual QList<int> TotsTornsAgent(int agent, bool nomesBuits, int modul, TDateTime primer, TDateTime darrer);
    virtual QList<int> TotsTornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul);
    virtual QList<int> TornsAgentsPeriodes(const QList<int>& agents, bool nomesBuits, const QList<int>& dies,
                                           int modul);
};

// The day numbers of a list, ascending and without repeats.
QList<int> DiesOrdenats(QList<int> dies);
