/*
 * Keeps the roster's agents in memory: one query over detage, reg, xno and dethum gives the rows,
 * deFila turns a row into a TAgent and Afegir puts it in the list. agents_ owns the agents in load
 * order while perId_ only points at them, so a removal has to touch both. Look-ups, code lists and
 * sorting work on these two without the database. An id already held must be taken out with Treure
 * before Recarregar will load it again.
 */
#include "roster/Agents.h"

#include "common/Consulta.h"
#include "roster/FormatData.h"
#include "roster/Llistes.h"

#include <algorithm>

// The time of x is dropped first: an agent inactive from day 45000 is inactive at 45000.75 but not
// at 44999.9.
bool TAgent::EsInactiu(TDateTime x) const { return inactiu && DataDe(x) >= inactiuDes; }

bool TAgent::Desar() {
    if (!servei_) return false;
    const int id = servei_->DesarRegistre(ModulAgents, AgeId, {}, {}, Valors());
    // An id of 0 or below means the save failed; the agent then keeps its old id, nou and reg.
    if (id <= 0) return false;
    AgeId = id;
    nou = false;
    reg = RegistrePerId(id, servei_->Connexio());
    return true;
}

QStringList TAgent::Valors() const {
    return {QStringLiteral("AgeId=%1").arg(AgeId), QStringLiteral("AgeCod=") + AgeCod,
            QStringLiteral("AgeOrd=%1").arg(AgeOrd), QStringLiteral("RegNom=") + AgeCod};
}

TLisAgents::TLisAgents(TServeiRegistres* servei, TLlistes* llistes) : servei_(servei), llistes_(llistes) { Carregar(); }

std::unique_ptr<TAgent> TLisAgents::deFila(const TResultat& r) {
    auto a = std::make_unique<TAgent>(servei_);
    a->AgeId = r.Enter(QStringLiteral("AgeId"));
    a->AgeCod = r.Text(QStringLiteral("AgeCod"));
    a->AgeOrd = r.Enter(QStringLiteral("AgeOrd"));
    bool ok = false;
    const QString crc = llistes_ ? llistes_->TextElement(LlistaCategories, r.Enter(QStringLiteral("AgeCrc"))) : QString();
    a->valorCrc = crc.trimmed().toInt(&ok);
    // A missing list, an empty text or one that is not a number leaves ok false; toInt alone would
    // give 0, which could not be told from a real code of 0.
    if (!ok) a->valorCrc = 9999;
    a->HumCog = r.Text(QStringLiteral("HumCog"));
    a->HumNom = r.Text(QStringLiteral("HumNom"));
    a->HumDNI = r.Text(QStringLiteral("HumDNI"));
    a->HumSexe = r.Enter(QStringLiteral("HumSexe"));
    a->HumId = r.Enter(QStringLiteral("HumId"));
    a->nomPersona = a->HumCog;
    if (!a->HumCog.isEmpty() && !a->HumNom.isEmpty()) a->nomPersona += QStringLiteral(", ");
    a->nomPersona += a->HumNom;
    a->AgePer = r.Text(QStringLiteral("AgePer"));
    a->inactiu = r.Enter(QStringLiteral("AgeIna")) == 1;
    const int dix = r.Enter(QStringLiteral("AgeDix"));
    // With other values of AgeDix the date stays 0, which EsInactiu reads as inactive on any date
    // from day 0 on.
    if (a->inactiu && (dix == 1 || dix == 3))
        a->inactiuDes = DataDe(DataHoraDeValor(r.Valor(QStringLiteral("AgeDin"))).value_or(0));
    a->reg = TRegistreReg::CreateDeDades(&r);
    a->nou = false;
    return a;
}

// Active agents with their person (the first person link of each agent).
bool TLisAgents::llegir(int id) {
    if (!servei_) return false;
    TConsulta q(servei_->Connexio());
    q.Param.Camps = {QStringLiteral("detage.*"), QStringLiteral("reg.*"), QStringLiteral("HumCog"),
                     QStringLiteral("HumNom"), QStringLiteral("HumDNI"), QStringLiteral("HumSexe"),
                     QStringLiteral("HumId")};
    q.Param.Taules = {QStringLiteral("detage"), QStringLiteral("reg"), QStringLiteral("xno"), QStringLiteral("dethum")};
    q.Param.CampsUnio = {QStringLiteral("AgeId"), QStringLiteral("RegId"), QStringLiteral("XnoOri"),
                         QStringLiteral("XnoDst"), QStringLiteral("XnoEst"), QStringLiteral("HumId"),
                         QStringLiteral("XnoXfi")};
    // The conditions address Taules and CampsUnio by position, so reordering either list changes
    // the join: 24=#0 is field 4 (XnoEst) of table 2 (xno), and 26 is its XnoXfi.
    q.Param.Unions = {QStringLiteral("I0011"), QStringLiteral("L0022 & 24=#0 & 26=#%1").arg(VincleAgentPersona),
                      QStringLiteral("L2335")};
    q.Param.Condicions = {QStringLiteral("RegEst='A'")};
    if (id > 0) {
        q.Param.Condicions << QStringLiteral("AgeId=:_AgeId");
        q.AfegirParametre(QStringLiteral("_AgeId"), QString::number(id), QLatin1Char('I'));
    }
    TResultat* r = q.Executar() ? q.Resultat() : nullptr;
    bool trobat = false;
    for (; r && !r->Eof(); r->Next()) {
        // An agent with two person links comes in two rows; the first has put its id in perId_, so
        // the second is passed over.
        if (perId_.contains(r->Enter(QStringLiteral("AgeId")))) continue;
        Afegir(deFila(*r));
        trobat = true;
    }
    // For one id, success means an agent was appended; for the full load an empty result is a
    // success too, and only a failed query is not.
    return id > 0 ? trobat : r != nullptr;
}

bool TLisAgents::Carregar() {
    // The index is emptied before the owners, so it does not point at destroyed agents. Pointers
    // handed out earlier by Agent or Actius end here.
    perId_.clear();
    agents_.clear();
    const bool ok = llegir(0);
    if (!ok) {
        perId_.clear();
        agents_.clear();
    }
    return ok;
}

bool TLisAgents::Recarregar(int id) { return id > 0 && !perId_.contains(id) && llegir(id); }

bool TLisAgents::Treure(int id) {
    TAgent* a = id < 1 ? nullptr : perId_.take(id);
    if (!a) return false;
    // The search cannot miss, because Afegir puts an agent it indexes into agents_ as well. The
    // erase destroys the agent.
    agents_.erase(std::find_if(agents_.begin(), agents_.end(), [a](const auto& p) { return p.get() == a; }));
    return true;
}

void TLisAgents::Afegir(std::unique_ptr<TAgent> agent) {
    if (!agent) return;
    if (!perId_.contains(agent->AgeId)) perId_.insert(agent->AgeId, agent.get());
    agents_.push_back(std::move(agent));
}

TAgent* TLisAgents::AgentPerCodi(const QString& codi) const {
    for (const auto& a : agents_)
        if (a->AgeCod.compare(codi, Qt::CaseInsensitive) == 0) return a.get();
    return nullptr;
}

QString TLisAgents::Codi(int id) const {
    const TAgent* a = Agent(id);
    return a ? a->AgeCod : QString();
}

// Ids without a held agent and empty codes are left out, so no blank items appear between the
// commas.
QString TLisAgents::Codis(const QList<int>& ids) const {
    QStringList codis;
    for (int id : ids)
        if (const QString c = Codi(id); !c.isEmpty()) codis << c;
    return codis.join(QLatin1Char(','));
}

namespace {
bool perCodi(const TAgent* a, const TAgent* b) { return a->AgeCod.compare(b->AgeCod, Qt::CaseInsensitive) < 0; }
}  // namespace

QList<QPair<QString, TAgent*>> TLisAgents::Actius(TDateTime data) const {
    QList<TAgent*> actius;
    for (const auto& a : agents_)
        if (data == 0 || !a->EsInactiu(data)) actius.append(a.get());
    // The sort is stable, so codes that differ only in case, such as "ab" and "AB", stay in load
    // order.
    std::stable_sort(actius.begin(), actius.end(), perCodi);
    QList<QPair<QString, TAgent*>> r;
    for (TAgent* a : actius) r.append({a->AgeCod, a});
    return r;
}

void TLisAgents::OrdenarPerCodi(QList<int>& ids) const {
    QList<TAgent*> agents;
    for (int id : ids)
        if (TAgent* a = Agent(id)) agents.append(a);
    std::stable_sort(agents.begin(), agents.end(), perCodi);
    // The list is rebuilt from the agents found, so an id without a held agent drops out and the
    // list may get shorter.
    ids.clear();
    for (const TAgent* a : agents) ids.append(a->AgeId);
}
