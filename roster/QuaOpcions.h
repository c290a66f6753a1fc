#pragma once
// What the roster window and its analysis views show: filters of agents,
// groups, positions, shifts and incidences, the columns, the grouping of
// rows, the totals, whether empty days, agents and shifts appear, how the
// grid is fitted and the roster's day-change time. Each aspect has its own
// change stamp, so every view rebuilds only what a change touches. The
// options travel as name=value strings (Carregar, Desar).
//
// The agents and shifts to show for the current days depend only on the
// options, the days and the roster model's last-change stamp: they are
// computed once per change of those and shared by every caller.

#include "common/DataHora.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TGrups;
class TModelQuadrant;
class TQuaEfectius;
class TQuaOpcDat;

class TQuaOpcions {
public:
    // Grouping keys and total columns the views define.
    static constexpr int AgruparGrup = -1004, AgruparCarrec = -1002;
    static constexpr int TotalPrimer = -2001, TotalSegon = -2002;

    enum TSegell {
        SegFiltres,
        SegFiltreActiu,
        SegAgrupacio,
        SegColumnes,
        SegColumnesDerivades,
        SegOmbreig,
        SegIncidencies,
        SegTorns,
        SegReserva,
        SegTotals,
        SegDiesBuits,
        SegAgentsBuits,
        SegTornsBuits,
        NombreSegells
    };

    TQuaOpcions(TQuaOpcDat* dates, const QStringList* opcions, TModelQuadrant* model);
    // On the roster model itself.
    TQuaOpcions(TQuaOpcDat* dates, const QStringList* opcions, TGrups* grups);
    ~TQuaOpcions();

    // The defaults (no options), or each key read from the list (a key
    // missing from a given list counts as not "1", 0 or empty).
    void Carregar(const QStringList* opcions);
    QStringList Desar() const;

    void SetFiltreActiu(bool actiu);
    // Letter "A" agents, "G" groups, "C" positions, "T" shifts, "I"
    // incidences. The held list takes the given one when they differ as sets
    // (an empty list clears it).
    void SetFiltre(const QList<int>& ids, QChar lletra);
    bool FiltreAgents() const { return enVigor(filtreAgents_); }
    bool FiltreGrups() const { return enVigor(filtreGrups_); }
    bool FiltreCarrecs() const { return enVigor(filtreCarrecs_); }
    bool FiltreTorns() const { return enVigor(filtreTorns_); }
    bool FiltreIncidencies() const { return enVigor(filtreIncidencies_); }
    // The held list of a letter (empty for another letter).
    const QList<int>& Filtre(QChar lletra) const;

    // "N" name, "G" group, "C" position column.
    void SetColumnaVisible(bool visible, QChar lletra);
    bool ColumnaVisible(QChar lletra) const;
    void SetAgrupar(bool agrupar);
    void SetAgrupacio(int clau);
    int Agrupacio() const { return agrupar_ ? agrupacio_ : 0; }
    bool MostrarGrup() const;
    bool MostrarCarrec() const;
    void ActualitzarColumnes();
    bool GrupEnVigor() const { return grupEnVigor_; }
    bool CarrecEnVigor() const { return carrecEnVigor_; }

    void SetOmbrejarColumnes(bool ombrejar);
    void SetVeureIncidencies(bool veure);
    void SetVeureTorns(bool veure);
    // None given: nothing changes. Otherwise -2001 first (inserted or moved
    // there); the totals stamp moves when the list then differs in content
    // or order.
    void SetColumnesTotals(QList<int> ids);
    const QList<int>& ColumnesTotals() const { return columnesTotals_; }
    // "C" per class, "T" per shift, "I" per incidence.
    void SetTotals(bool actiu, QChar lletra);
    bool Totals(QChar lletra) const;
    void SetDiesBuits(bool ocultar);
    void SetAgentsBuits(bool ocultar);
    void SetTornsBuits(bool mostrar);
    void SetAjuDim(int mode) { ajuDim_ = mode; }
    void SetHoraCanvi(TDateTime hora);
    QString HoraCanviText() const;

    // The agents to show for the current days, and the shifts to show.
    QList<int> AgentsVisibles();
    QList<int> TornsVisibles();
    // The same over another period (a view's own), by the same rules; each
    // period's answer is kept until the options, that period or the model
    // change. The period must outlive its use here or be forgotten first.
    QList<int> AgentsVisibles(const TQuaOpcDat& dates);
    QList<int> TornsVisibles(const TQuaOpcDat& dates);
    // The same, reading the shifts the agents work from a staffing cache of
    // the same roster when it holds them for these agents and days (TQuaEfectius::Cobreix),
    // from the model otherwise: the same answer, without resolving again.
    QList<int> TornsVisibles(const TQuaOpcDat& dates, const TQuaEfectius* efectius);
    void OblidarPeriode(const TQuaOpcDat& dates) { altres_.remove(&dates); }

    TDateTime Segell(TSegell s) const { return segells_[s]; }
    // Moves with the stamp, also within one millisecond: views decide their
    // rebuilds on it.
    quint64 Revisio(TSegell s) const { return revisions_[s]; }
    TQuaOpcDat* Dates() const { return dates_; }
    TModelQuadrant* Model() const { return model_; }

    // Remember the window's last state; the options frame writes it directly.
    bool RECEST = false;

    bool FiltreActiu() const { return filtreActiu_; }
    bool Agrupar() const { return agrupar_; }
    int ClauAgrupacio() const { return agrupacio_; }
    bool OmbrejarColumnes() const { return ombrejar_; }
    bool VeureIncidencies() const { return veureIncidencies_; }
    bool VeureTorns() const { return veureTorns_; }
    bool DiesBuits() const { return diesBuits_; }
    bool AgentsBuits() const { return agentsBuits_; }
    bool TornsBuits() const { return tornsBuits_; }
    int AjuDim() const { return ajuDim_; }
    TDateTime HoraCanvi() const { return horaCanvi_; }

private:
    bool enVigor(const QList<int>& filtre) const { return filtreActiu_ && !filtre.isEmpty(); }
    QList<int>* filtre(QChar lletra);
    bool* columna(QChar lletra);
    bool* total(QChar lletra);
    // Sets a flag; when it changes, moves the stamps named.
    void posar(bool& camp, bool valor, std::initializer_list<TSegell> segells);
    void moure(std::initializer_list<TSegell> segells);

    std::unique_ptr<TModelQuadrant> propi_;
    TModelQuadrant* model_;
    TQuaOpcDat* dates_;
    bool filtreActiu_ = true;
    QList<int> filtreAgents_, filtreGrups_, filtreCarrecs_, filtreTorns_, filtreIncidencies_;
    bool colNom_ = true, colGrup_ = false, colCarrec_ = false;
    bool agrupar_ = false;
    int agrupacio_ = 0;
    bool grupEnVigor_ = false, carrecEnVigor_ = false;
    int ajuDim_ = 0;
    std::array<TDateTime, NombreSegells> segells_{};
    // A revision per stamp: moves with it, also within one millisecond.
    std::array<quint64, NombreSegells> revisions_{};
    QList<int> columnesTotals_;
    bool totCla_ = true, totTor_ = true, totInc_ = false, ombrejar_ = false;
    bool veureIncidencies_ = true, veureTorns_ = true;
    bool diesBuits_ = false, agentsBuits_ = false, tornsBuits_ = false;
    TDateTime horaCanvi_ = 0;

    // The last agents and shifts to show, with what they were computed from.
    struct TMemoria {
        bool valida = false;
        quint64 filtres = 0, filtreActiu = 0, dates = 0;
        const TQuaOpcDat* objecteDates = nullptr;
        TDateTime model = 0;
        quint64 revisioModel = 0;
        QList<int> ids;
    };
    bool vigent(const TMemoria& m, const TQuaOpcDat* periode) const;
    void guardar(TMemoria& m, QList<int> ids, const TQuaOpcDat* periode) const;
    QList<int> agentsVisibles(const TQuaOpcDat* periode, TMemoria& memoria);
    QList<int> tornsVisibles(const TQuaOpcDat* periode, TMemoria& memoria, const TQuaEfectius* efectius = nullptr);
    TMemoria agents_, torns_;
    QHash<const TQuaOpcDat*, std::pair<TMemoria, TMemoria>> altres_;
};
