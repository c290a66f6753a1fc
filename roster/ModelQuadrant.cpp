/*
 * Supplies the default union queries of the roster model. Each method narrows to the next: a date
 * range becomes a day list, a single agent a list of one, and TornsAgentsPeriodes merges the
 * answers of TornsAgentPeriodes. These are virtual calls, so overriding a later step also changes
 * the earlier ones.
 */
#include "roster/ModelQuadrant.h"

#include "roster/FormatData.h"

#include <QSet>
#include <algorithm>

namespace {

void unir(QList<int>& r, QSet<int>& vistos, const TDiesTorns& dies) {
    for (const QList<int>& dia : dies)
        for (int id : dia)
            if (!vistos.contains(id)) {
                vistos.insert(id);
                r.append(id);
            }
}

}

QList<int> DiesOrdenats(QList<int> dies) {
    std::sort(dies.begin(), dies.end());
    // std::unique drops only neighbouring repeats, hence the sort first: 5, 3, 5 becomes 3, 5.
    dies.erase(std::unique(dies.begin(), dies.end()), dies.end());
    return dies;
}

QList<int> TModelQuadrant::TotsTornsAgent(int agent, bool nomesBuits, int modul, TDateTime primer, TDateTime darrer) {
    return TotsTornsAgentPeriodes(agent, nomesBuits, DiesEntreDates(primer, darrer), modul);
}

QList<int> TModelQuadrant::TotsTornsAgentPeriodes(int agent, bool nomesBuits, const QList<int>& dies, int modul) {
    return TornsAgentsPeriodes({agent}, nomesBuits, dies, modul);
}

QList<int> TModelQuadrant::TornsAgentsPeriodes(const QList<int>& agents, bool nomesBuits, const QList<int>& dies,
                                               int modul) {
    QList<int> r;
    QSet<int> vistos;
    // vistos lives across the agents: days {4}, {7, 4} of one and {7}, {2} of the next give 4, 7,
    // 2.
    for (int agent : agents) unir(r, vistos, TornsAgentPeriodes(agent, nomesBuits, dies, modul));
    return r;
}
