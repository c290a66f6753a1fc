#pragma once
// Every cycle assignment of the database: the stored multiple assignments by
// id, and, per item module that has rotations, the single assignments they
// expand into (one per target). Built once with the roster model; removes
// the stored duplicates among the one-day assignments that direct edits of
// roster cells produce, and makes those assignments.

#include "roster/CiclesAssig.h"
#include "roster/QuaAssig.h"

#include <QHash>
#include <QList>
#include <memory>
#include <vector>

class TLit;

// The AgeCicDir of the one-day assignment a direct edit of a roster cell
// stores; every other writer stores 0 (a record saved from its card, a copy).
inline constexpr int MarcaAssignacioDirecta = 1;

class TLisQuaAssig {
public:
    // One TQuaAssig per module with a rotation list; then every multiple
    // assignment is loaded and expanded, and stored duplicates removed.
    TLisQuaAssig(TLlistaCalendaris* calendaris, TCiclesModuls* cicles, const TLit* lit, TServeiRegistres* servei,
                 bool carregar = true);
    ~TLisQuaAssig();
    TLisQuaAssig(const TLisQuaAssig&) = delete;
    TLisQuaAssig& operator=(const TLisQuaAssig&) = delete;

    // Loads active multiple assignments (one id, or all for 0) with their
    // rotation, calendar, agent and group targets, and expands them.
    bool CarregarMultiples(int id = 0);
    // Expands one multiple (all for 0) again into its module's assignments.
    void RecarregarMultiple(int id = 0);
    TCicleAssigMul* AfegirMultiple(std::unique_ptr<TCicleAssigMul> m);
    // Frees a multiple (all for 0 or less) with what it was expanded into.
    void TreureMultiple(int id);
    TCicleAssigMul* Multiple(int i) const;
    TCicleAssigMul* MultiplePerId(int id) const { return perId_.value(id); }
    QList<int> IdsMultiples() const;
    int NombreMultiples() const { return int(multiples_.size()); }
    TQuaAssig* Modul(int i) const;
    TQuaAssig* ModulPerId(int modul) const;
    int NombreModuls() const { return int(moduls_.size()); }
    QList<TCicleAssig*> AmbAgent(int id) const;
    // Creates, saves and expands a one-day assignment of a rotation for a
    // target. It ranks above every assignment that covers that day for the
    // target, so that it shows. nullptr when it could not be saved.
    TCicleAssigMul* NouMultiple(int objectiu, int tipus, int modul, int rotacio, TDateTime dia);
    static bool TotsAmbHorari(int modul, const std::vector<TTornAssignat>* dia);
    // Deletes every stored one-day assignment of a direct edit that is the
    // same assignment as another such one with a later (or, equal, earlier
    // listed) change; logs each one. A record the planner saved is never
    // deleted, nor does it count as the other one.
    void EliminarDuplicats();
    // Positions of the multiples that EliminarDuplicats deletes, in list order.
    QList<int> Duplicats() const;

    // Creates an empty multiple owned by the caller, for this list.
    std::unique_ptr<TCicleAssigMul> NouBuit(int modul);

private:
    void esborrarDeLlista(const QList<TCicleAssigMul*>& treure);

    TLlistaCalendaris* calendaris_;
    TCiclesModuls* cicles_;
    const TLit* lit_;
    TServeiRegistres* servei_;
    std::vector<std::pair<int, std::unique_ptr<TQuaAssig>>> moduls_;
    std::vector<std::unique_ptr<TCicleAssigMul>> multiples_;
    QHash<int, TCicleAssigMul*> perId_;
};
