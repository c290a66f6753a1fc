#pragma once
// The roster model: agents, calendars, shifts and classes, rotations and
// cycle assignments, loaded once at start-up and kept until shut-down. It
// answers the roster's central question (the items an agent has on each day
// of a range), copies an agent's effective assignments to another target,
// and keeps the moment of the last change of roster data, which tells every
// roster view when to rebuild.

#include "common/DataHora.h"
#include "roster/FormatData.h"
#include "roster/Agents.h"
#include "roster/Calendari.h"
#include "roster/CiclesAssig.h"
#include "roster/LisQuaAssig.h"
#include "roster/Llistes.h"
#include "roster/QuaAssig.h"
#include "roster/Rotacions.h"
#include "roster/Torn.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TLit;

class TGrups {
public:
    // Loads the whole model through the record service's connection.
    TGrups(int idioma, const QString& nom, TDateTime dataReferencia, const TLit* lit, TServeiRegistres* servei);
    ~TGrups();
    TGrups(const TGrups&) = delete;
    TGrups& operator=(const TGrups&) = delete;

    static TDateTime HoraCanviDia() { return 0; }

    // Changes (each moves the last-change stamp, except where it does nothing).
    void TreureAgent(int id);
    bool RecarregarAgent(int id, int anterior);
    // The shift leaves the model, with its own rotation when asked. Their rows
    // (and the shift's slot records) are the removal's to delete, in the
    // change that removes the shift, before it stands.
    bool TreureTorn(int id, bool ambRotacio);
    bool RecarregarTorn(int id);
    void AfegirRotacio(std::unique_ptr<TRotacio> rotacio, int anterior, int modul);
    void TreureRotacio(int id);
    // Reads one rotation back from the database into the list of its item
    // module (a copy made in a list joins the model, a rotation no longer
    // active leaves it). False when it could not be read.
    bool RecarregarRotacio(int id);
    void AfegirCalendari(const TCalendari& calendari);
    // Reads one calendar again from the database as the load reads it (a
    // copy made in a list joins the model; a held one is refreshed in place).
    void RecarregarCalendari(int id);
    // A calendar no longer stored leaves the model (a period that showed it
    // shows the whole range again).
    void TreureCalendari(int id);
    // A group's assignments, as the assignments of a target of kind 1: read
    // again from the database, or taken out of the model with the group.
    bool RecarregarGrup(int id);
    void TreureGrup(int id);
    // The roster module of a record the model holds (an agent, a group as a
    // target of assignments, a shift, a shift class, a rotation, a calendar,
    // a cycle assignment), found in the model itself; 0 when it holds none.
    // A record no longer stored has no row left to say its module.
    int ModulRegistre(int id) const;

    // Lookups.
    TTorn* Torn(int id) const { return torns_->Torn(id); }
    TRotacio* Rotacio(int id, int modul) const;
    const TRotacio* DiesRotacio(int id) const { return Rotacio(id, ModulTorns); }
    TCalendari* Calendari(int id) const { return calendaris_->Calendari(id); }
    QList<int> DiesCalendari(int id, TDateTime primer, TDateTime darrer) const;
    bool AgentInactiu(int id, TDateTime data) const;
    QList<QPair<QString, TAgent*>> AgentsActius(TDateTime data) const { return agents_->Actius(data); }
    QList<int> AgentsActiusDates(TDateTime primer, TDateTime darrer) const;
    QList<int> AgentsActiusDies(const QList<int>& dies) const;
    QList<int> AgentsCalendari(int id) const { return AgentsActiusDies(DiesCalendari(id, 0, 0)); }
    QStringList TextAgents(bool tots) const;
    QList<QPair<QString, TTorn*>> TornsActius(TDateTime primer, TDateTime darrer) const;
    void OrdenarTorns(QList<QPair<QString, TTorn*>>& llista) const;
    QString TextTorns(const QList<int>& ids, int modul) const;
    QString TextHorari(int id) const;

    // Per-day computation: one slot per day of the range, first day first;
    // an empty slot is a day without items. With buit set, only the slots.
    std::unique_ptr<TAssignacionsDies> AssignacionsDies(int agent, int modul, TDateTime primer, TDateTime darrer) const;
    TDiesTorns TornsAgentDies(int agent, bool buit, int modul, TDateTime primer, TDateTime darrer) const;
    // The same computed through the pieces of the resolution (slow; kept as
    // the reference the fast answer is checked against).
    TDiesTorns TornsAgentDiesReferencia(int agent, int modul, TDateTime primer, TDateTime darrer) const;
    // Over the periods of some days: one slot per distinct day, ascending.
    TDiesTorns TornsAgentPeriodes(int agent, bool buit, const QList<int>& dies, int modul) const;
    // The same for a target of either kind (0 an agent, 1 a group).
    TDiesTorns TornsObjectiuDies(int objectiu, int tipus, bool buit, int modul, TDateTime primer,
                                 TDateTime darrer) const;
    TDiesTorns TornsObjectiuPeriodes(int objectiu, int tipus, bool buit, const QList<int>& dies, int modul) const;
    // Per day: every item (senceres) or only the first one.
    TDiesTorns TornsAgent(int agent, bool buit, bool senceres, int modul, TDateTime primer, TDateTime darrer) const;
    QList<int> TotsTornsAgent(int agent, bool buit, int modul, TDateTime primer, TDateTime darrer) const;
    QList<int> TotsTornsAgents(const QList<int>& agents, bool buit, int modul, TDateTime primer,
                               TDateTime darrer) const;
    QList<int> TotsTornsAgentPeriodes(int agent, bool buit, const QList<int>& dies, int modul) const;
    QList<int> TornsAgentsPeriodes(const QList<int>& agents, bool buit, const QList<int>& dies, int modul) const;
    QString TextAgentExportacio(int agent, bool estret, TDateTime primer, TDateTime darrer) const;

    // Copies of an agent's effective assignments to another target (options
    // TIPORI, TIPDES, OBJORI, OBJDES, CICDES, DATINI, DATFIN). The copies
    // stay in the destination's list until CanviarAssignacio drops them.
    std::optional<QList<TCicleAssig*>> CopiarAssignacions(const QStringList& opcions);
    void CanviarAssignacio(int objectiu, int tipus, const QList<TCicleAssig*>& copies);

    TDateTime DarrerCanvi() const { return darrerCanvi_; }
    void MarcarCanvi() {
        darrerCanvi_ = Ara();
        ++revisio_;
    }
    // Counts the changes, so that two changes within one clock tick still
    // tell apart.
    quint64 Revisio() const { return revisio_; }
    TDateTime DataReferencia() const { return dataReferencia_; }

    TLisAgents* Agents() const { return agents_.get(); }
    TLlistaCalendaris* Calendaris() const { return calendaris_.get(); }
    TLlistaTorns* Torns() const { return torns_.get(); }
    TCiclesModuls* Cicles() const { return cicles_.get(); }
    TLisQuaAssig* Assignacions() const { return assignacions_.get(); }
    TServeiRegistres* Servei() const { return servei_; }
    TLlistes* Llistes() const { return llistes_.get(); }
    const TLit* Lit() const { return lit_; }

private:
    TServeiRegistres* servei_;
    const TLit* lit_;
    TDateTime dataReferencia_;
    // Declared so that what refers to a list goes before it.
    std::unique_ptr<TLlistes> llistes_;
    std::unique_ptr<TLlistaCalendaris> calendaris_;
    std::unique_ptr<TLlistaTorns> torns_;
    std::unique_ptr<TCiclesModuls> cicles_;
    std::unique_ptr<TLisAgents> agents_;
    std::unique_ptr<TLisQuaAssig> assignacions_;
    TDateTime darrerCanvi_ = 0;
    quint64 revisio_ = 0;
};
