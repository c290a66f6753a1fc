#pragma once
// The agents' search as the agents panel writes it when a code word, a
// person-name word and a modified-since row are given: the person leads,
// reached from the agent through an active link ("xno" X1, its destination
// the person), then the agent's record "R"; the words are bound LIKE terms
// compared in upper case, the date row compares "R.RegMod" with bound
// limits. Shared by the plan test and the search benchmark, with the
// agents and persons they write.

#include "browser/PanelForm0.h"
#include "browser/TaulaDates.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/InsercioLot.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cmath>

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

// The agents' statement on the panel's query. The text terms are written
// as the text criterion writes them (one bound "%word%" per word, upper
// case on both sides), the date row by the date grid's builder.
class PanelAgentsProva : public TPanelForm0 {
public:
    using TPanelForm0::TPanelForm0;
    QString Codi, Nom;
    TDateTime ModificatDes = 0;

    // The statement of one search, ready to run.
    void Preparar() {
        Consulta().Buidar();
        Consulta().NovaConsulta();
        TipusLlista = ModulAgents;
        LlegirCriterisControls();
        PrepararConsulta();
        for (const QString& c : ColumnesClau()) {
            Consulta().Param.Ordre << c;
            Consulta().Param.Direccions += QLatin1Char('A');
        }
    }

    void LlegirCriterisControls() override {
        TConsulta& q = Consulta();
        const QString u = TConnexioBD::SqlMajuscules(q.TipusBD());
        int n = 0;
        const auto terme = [&](const QString& columna, const QString& paraula) {
            const QString nom = QStringLiteral("_E1") + QString::number(n++);
            q.AfegirParametre(nom, QLatin1Char('%') + paraula + QLatin1Char('%'), QLatin1Char('S'));
            q.Param.Condicions << QStringLiteral("(") + u + QStringLiteral("(") + columna + QStringLiteral(") LIKE ") + u +
                                      QStringLiteral("(:") + nom + QStringLiteral("))");
        };
        if (!Codi.isEmpty()) terme(QStringLiteral("AgeCod"), Codi);
        if (!Nom.isEmpty()) terme(QStringLiteral("HumCog"), Nom);
        if (ModificatDes > 0) {
            int d = 0;
            TPeriodeDates p;
            p.de = ModificatDes;
            p.fins = TTaulaDates::FiObert;
            q.Param.Condicions << TTaulaDates::CondicioEntreDates(q, q.TipusBD(), d, QStringLiteral("R.RegMod"), p, false,
                                                                   std::nullopt);
        }
        q.Param.Connectors = QString(q.Param.Condicions.size(), QLatin1Char('A'));
    }

    void PrepararConsulta() override {
        TPanelForm0::PrepararConsulta();
        TParamConsulta& p = Consulta().Param;
        p.Camps << QStringLiteral("detage.*") << QStringLiteral("#C(HumCog;#S;HumNom) Pers");
        // The person leads (a name word is searched): the link whose
        // destination is the person, the agent at its origin, its record.
        p.Taules << QStringLiteral("dethum") << QStringLiteral("detage") << QStringLiteral("xno") << QStringLiteral("reg");
        p.Alies << QString() << QString() << QStringLiteral("X1") << QStringLiteral("R");
        p.CampsUnio << QStringLiteral("HumId") << QStringLiteral("AgeId") << QStringLiteral("XnoDst") << QStringLiteral("XnoOri")
                    << QStringLiteral("RegId") << QStringLiteral("XnoXfi") << QStringLiteral("XnoEst");
        p.Unions << QStringLiteral("I0022 & 26=#0") << QStringLiteral("I2311") << QStringLiteral("I1134");
    }
};

}  // namespace recercaagents
