#pragma once
// The agents list's search with a code word, a person-name word and a
// modified-since row, run by the agents' own panel over agents linked to
// persons. Shared by the plan test and the search benchmark: the agents and
// persons they write, the metadata the panel reads and the panel with its
// criteria typed in its controls.

#include "browser/RecercaAgents.h"
#include "browser/TaulaDates.h"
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
constexpr int VincleAgentPersona = 3029;

// n agents, each with a person linked to it (link type 3029), written in
// one transaction from the first free ids. Agent i has the code
// "A" + six digits of i and was last modified (i % 1000) days before the
// reference date; its person's surname is "Cognom" + (i % 977).
inline bool CrearAgents(TConnexioBD& connexio, int n, TDateTime referencia) {
    QSqlDatabase bd = connexio.bd();
    QSqlQuery max(bd);
    if (!max.exec(QStringLiteral("SELECT COALESCE(MAX(RegId),0), (SELECT COALESCE(MAX(XnoId),0) FROM xno) FROM reg")) ||
        !max.next())
        return false;
    const int primerReg = max.value(0).toInt() + 1, primerXno = max.value(1).toInt() + 1;
    max.finish();
    if (!bd.transaction()) return false;
    bool ok = true;
    {
        TInsercioLot lot(&connexio);
        const QStringList reg{"RegId", "RegStr", "RegEst", "RegNom", "RegCre", "RegMod"}, age{"AgeId", "AgeCod", "AgeOrd"},
            hum{"HumId", "HumCog", "HumNom"}, xno{"XnoId", "XnoXfi", "XnoOri", "XnoOrd", "XnoDst", "XnoEst"};
        const TValorLot estat{QStringLiteral("A")};
        const TValorLot creat = lot.Valor(u'D', DataHoraAText(u'D', std::floor(referencia) - 1500));
        for (int i = 0; ok && i < n; ++i) {
            const int agent = primerReg + 2 * i, persona = agent + 1;
            const QString codi = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
            const QString cognom = QStringLiteral("Cognom%1").arg(i % 977), nom = QStringLiteral("Nom%1").arg(i % 131);
            const TValorLot modificat = lot.Valor(u'D', DataHoraAText(u'D', std::floor(referencia) - i % 1000 + 0.5));
            ok = lot.Afegir(QStringLiteral("reg"), reg, {{agent}, {ModulAgents}, estat, {codi}, creat, modificat}) &&
                 lot.Afegir(QStringLiteral("reg"), reg,
                            {{persona}, {ModulPersones}, estat, {cognom + QStringLiteral(", ") + nom}, creat, creat}) &&
                 lot.Afegir(QStringLiteral("detage"), age, {{agent}, {codi}, {0}}) &&
                 lot.Afegir(QStringLiteral("dethum"), hum, {{persona}, {cognom}, {nom}}) &&
                 lot.Afegir(QStringLiteral("xno"), xno, {{primerXno + i}, {VincleAgentPersona}, {agent}, {0}, {persona}, {0}});
        }
        ok = ok && lot.Buidar();
    }
    return ok ? bd.commit() : (bd.rollback(), false);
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
