#pragma once
// Agents (module 3028, table "detage"): one row of the roster each, joined
// with the name of the person behind it (link 3029 to "dethum"), and the
// list of every active agent.

#include "common/DataHora.h"
#include "roster/ServeiRegistres.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TLlistes;
class TResultat;

inline constexpr int ModulAgents = 3028;
inline constexpr int VincleAgentPersona = 3029;
inline constexpr int LlistaCategories = 3029000;

class TAgent {
public:
    explicit TAgent(TServeiRegistres* servei) : servei_(servei) {}

    // Inactive on the date of x: inactive, and x on or after the date it
    // became so (every date when that date is 0).
    bool EsInactiu(TDateTime x) const;
    // Saves code and order as a module-3028 record (RegNom = the code).
    bool Desar();
    // The values Desar writes.
    QStringList Valors() const;

    int AgeId = 0;
    QString AgeCod;
    QString nomPersona;  // HumCog, ", " and HumNom (the separator only when both are there)
    int valorCrc = 0;    // the AgeCrc element's code as a number; 9999 when it is none
    QString AgePer;
    bool nou = true;
    bool inactiu = false;
    TDateTime inactiuDes = 0;
    int AgeOrd = 0;
    QString HumNom, HumCog, HumDNI;
    int HumSexe = 0, HumId = 0;
    std::optional<TRegistreReg> reg;

private:
    TServeiRegistres* servei_;
};

class TLisAgents {
public:
    TLisAgents(TServeiRegistres* servei, TLlistes* llistes);
    TLisAgents(const TLisAgents&) = delete;
    TLisAgents& operator=(const TLisAgents&) = delete;

    // Every active agent (records in state "A"), in load order.
    bool Carregar();
    // Loads one active agent and appends it; a held agent of that id is
    // removed first by the caller (Treure).
    bool Recarregar(int id);
    bool Treure(int id);
    void Afegir(std::unique_ptr<TAgent> agent);

    TAgent* Agent(int id) const { return perId_.value(id); }
    TAgent* AgentPerCodi(const QString& codi) const;
    QString Codi(int id) const;
    QString Codis(const QList<int>& ids) const;
    // The name an agent goes by in lists: its code.
    QString Nom(int id) const { return Codi(id); }
    QString Noms(const QList<int>& ids) const { return Codis(ids); }
    // Code and agent of every agent not inactive on the date (date 0: all),
    // by code without case.
    QList<QPair<QString, TAgent*>> Actius(TDateTime data) const;
    void OrdenarPerCodi(QList<int>& ids) const;

    int count() const { return int(agents_.size()); }
    TAgent* at(int i) const { return agents_[size_t(i)].get(); }

private:
    bool llegir(int id);
    std::unique_ptr<TAgent> deFila(const TResultat& r);

    TServeiRegistres* servei_;
    TLlistes* llistes_;
    std::vector<std::unique_ptr<TAgent>> agents_;
    QHash<int, TAgent*> perId_;
};
