#pragma once
// The agents list's search with a code word, a person-name word and a
// modified-since row, run by the agents' own panel over agents linked to
// persons. Shared by the plan test and the search benchmark: the agents and
// persons they write, the metadata the panel reads and the panel with its
// criteria typed in its controls.

#include "browser/RecercaAgents.h"
#include "browser/TaulaDates.h"
#include "support/AgentsPersones.h"
#include "common/ConnexioBD.h"
#include "common/InsercioLot.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/TaulaCfg.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cmath>
#include <memory>

namespace recercaagents {

constexpr int ModulAgents = 3028;
constexpr int ModulPersones = 3002;

// n agents, each with a person linked to it (link type 3029), written in
// one transaction from the first free ids. Agent i has the code
// "A" + six digits of i and was last modified (i % 1000) days before the
// reference date; its person's surname is "Cognom" + (i % 977).
inline bool CrearAgents(TConnexioBD& connexio, int n, TDateTime referencia) {
    return testdb::CrearAgentsPersones(connexio, {n, 6, QString(), referencia});
}

// The caches the agents' panel reads (criterion definitions, value lists,
// literals), loaded from the database as start-up loads them.
inline bool CarregarMetadades(TContextMarc& marc) {
    marc.modulsExclosos = {91, 92, 1, 4, 93, 6};
    marc.taulaCfg = std::make_unique<TTaulaCfg>(marc.connexio.get());
    TMemoriaTaules carregador(marc);
    carregador.start();
    if (!carregador.Esperar() || !marc.cmp || !marc.memoria) return false;
    // The agents' and persons' modules enabled, so the panel shows every
    // criterion and its times page.
    for (int m : {ModulAgents, ModulPersones})
        if (!marc.memoria->modulsHabilitats.contains(m)) marc.memoria->modulsHabilitats << m;
    return true;
}

// The agents list's own panel, counting the items its search builds. It
// stands without a list window, so no window's record permissions apply:
// every record the statement reads is admitted.
class PanelAgents : public TRecercaAgents {
public:
    explicit PanelAgents(TRegistre* finestra = nullptr) : TRecercaAgents(finestra) {
        TipusLlista = ModulAgents;
        Mode = 1;
        // Every row read in the search's own call.
        MidaTall = 1 << 30;
        FormCreate();
        InicialitzarCriteris();
    }
    int Files = 0;
    bool RegistreAdmes(int) override { return true; }
    void OmplirColumnesItem(const TResultat& fila) override {
        ++Files;
        TRecercaAgents::OmplirColumnesItem(fila);
    }

    // The criteria typed in the panel's controls: a code word, a person-name
    // word and, on the times page, records modified on or after the day
    // given (none for 0). False when the times page has no such row.
    bool PosarCriteris(const QString& codi, const QString& nom, TDateTime modificatDes) {
        EditCodi->setText(codi);
        EditNomP->setText(nom);
        TTaulaDates* t = TaulaDatesPanel();
        const int fila = t ? t->FilaControl(QStringLiteral("DataModifDe")) : -1;
        if (fila < 1) return false;
        if (modificatDes > 0)
            AplicarCriteriTemps(t->DefinicioFila(fila)->CmpId,
                                QStringLiteral("GI @ ") + aQDate(std::floor(modificatDes)).toString(QStringLiteral("yyyyMMdd")));
        return true;
    }

    // The search, as the window's search button runs it; the rows read.
    int Cercar() {
        Files = 0;
        if (!ValidarCriteris()) return -1;
        ExecutarRecerca();
        return Files;
    }
};

}  // namespace recercaagents
