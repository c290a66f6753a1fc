#pragma once
// The single cycle assignments of one item module, per target (agents, kind
// 0, and groups, kind 1), each target's list in priority order, lowest
// first; and their resolution over a range of days: the assignment ranked
// highest takes the days on which it gives items (all of its range when it
// holds empty days, its calendar's days when it runs by calendar), the next
// fills what is left, and so on down. Inactive assignments take nothing.
// An accumulating assignment also shows, on its days, what the assignments
// below it give (for shifts, only when all of them are of the class whose
// shifts may share a day).
//
// Two ways answer the same question. TAssignacionsDies cuts the assignments
// into non-overlapping pieces, level by level, for callers that need the
// pieces (copies, exports). TQuaAssig::TornsDies answers only the items of
// each day: it keeps the assignments that reach the range and, day by day,
// takes the highest one that claims the day, with constant-time rotation and
// calendar look-ups.

#include "roster/CiclesAssig.h"
#include "roster/Intervals.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class TLit;

// One target's assignments, sorted by TCicleAssig::Ordre (highest last).
using TAssignacionsObjectiu = std::vector<std::unique_ptr<TCicleAssig>>;

class TAssignacionsDies {
public:
    TAssignacionsDies(TLlistaRotacions* rotacions, TLlistaCalendaris* calendaris)
        : rotacions_(rotacions), calendaris_(calendaris) {}
    TAssignacionsDies(const TAssignacionsDies&) = delete;
    TAssignacionsDies& operator=(const TAssignacionsDies&) = delete;

    // Cuts an assignment into pieces over the range (one per period on which
    // it gives items), each with the phase that shows the same rotation day
    // as the uncut assignment; new pieces also go to the output list.
    void AfegirTrossos(const TCicleAssig& a, QList<TCicleAssig*>* sortida, TDateTime primer, TDateTime darrer);
    // The sub-ranges no piece covers (whole days, both ends included).
    QList<TInterval> Buits(TDateTime primer, TDateTime darrer) const;
    // Resolves the entries from index i down over the range.
    void Resoldre(const TAssignacionsObjectiu& llista, int i, TDateTime primer, TDateTime darrer);
    // The items of every day of the range from all pieces.
    TDiesTorns TornsPerDia(TDateTime primer, TDateTime darrer) const;

    // Latest start first; they never overlap.
    const std::vector<std::unique_ptr<TCicleAssig>>& Trossos() const { return trossos_; }

private:
    TLlistaRotacions* rotacions_;
    TLlistaCalendaris* calendaris_;
    std::vector<std::unique_ptr<TCicleAssig>> trossos_;
};

class TQuaAssig {
public:
    TQuaAssig(int modul, TLlistaCalendaris* calendaris, TCiclesModuls* cicles, const TLit* lit,
              TServeiRegistres* servei);
    TQuaAssig(const TQuaAssig&) = delete;
    TQuaAssig& operator=(const TQuaAssig&) = delete;

    // Reloads the active assignments of one target (0: all) of a kind from
    // the database; the option "INA=1" loads the inactive ones instead.
    bool Carregar(int objectiu, int tipus, const QStringList* opcions = nullptr);
    // Adds an assignment to its target's list, in order.
    TCicleAssig* Afegir(std::unique_ptr<TCicleAssig> a);
    void Ordenar(int objectiu, int tipus);
    // Frees a target's list (every target's for 0 or less).
    void Treure(int objectiu, int tipus);
    // Frees, in every target, the last assignment carrying the id.
    void TreureAssignacio(int id);
    // Frees what a multiple assignment was expanded into.
    void TreureExpansions(const TCicleAssigMul& m);
    // Frees the given assignments of one target's list.
    void TreureCopies(int objectiu, int tipus, const QList<TCicleAssig*>& copies);
    TCicleAssig* Assignacio(int objectiu, int tipus, int id) const;
    QList<TCicleAssig*> AssignacionsAgent(int objectiu, int tipus) const;
    QList<TCicleAssig*> CopiesAssignacio(int id, int tipus) const;
    QList<TCicleAssig*> CopiesAssignacioAgents(int id) const { return CopiesAssignacio(id, 0); }
    QList<TCicleAssig*> AmbTorn(int item) const;
    QList<TCicleAssig*> AmbRotacio(int rotacio) const;
    bool SolapaMateixaPrioritat(int objectiu, int tipus, TDateTime primer, TDateTime darrer, int prioritat,
                                int exclosa) const;
    // One single assignment per target of the multiple, each added here.
    QList<TCicleAssig*> Expandir(TCicleAssigMul& m);
    void CarregarCalendaris(int tipus, const QList<int>& ids);
    // The pieces of a target's assignments over a range, resolved from an
    // index down (-1: the highest).
    std::unique_ptr<TAssignacionsDies> AssignacionsDies(int objectiu, int tipus, TDateTime primer, TDateTime darrer,
                                                        int inici = -1) const;
    // The items of each day of the range (one slot per day).
    TDiesTorns TornsDies(int objectiu, int tipus, TDateTime primer, TDateTime darrer) const;
    // The same through the pieces: the reference the fast answer must match.
    TDiesTorns TornsDiesReferencia(int objectiu, int tipus, TDateTime primer, TDateTime darrer) const;
    // The highest priority among the target's assignments that cover a day
    // (-1 when none does).
    int PrioritatMaxima(int objectiu, int tipus, TDateTime dia) const;

    const TAssignacionsObjectiu* Llista(int objectiu, int tipus) const;
    TAssignacionsObjectiu* CrearLlista(int objectiu, int tipus);
    // Targets of a kind, in the order their lists were made.
    QList<int> Objectius(int tipus) const;
    int Modul() const { return modul_; }
    TLlistaRotacions* Rotacions() const { return rotacions_; }
    TLlistaCalendaris* Calendaris() const { return calendaris_; }
    // Frees every list without looking at what was expanded from where.
    void Buidar();

private:
    struct TObjectius {
        std::vector<int> ordre;
        std::unordered_map<int, TAssignacionsObjectiu> llistes;
    };
    TObjectius* tipusObjectius(int tipus);
    const TObjectius* tipusObjectius(int tipus) const;
    static void inserir(TAssignacionsObjectiu& llista, std::unique_ptr<TCicleAssig> a);

    int modul_;
    TLlistaCalendaris* calendaris_;
    TCiclesModuls* cicles_;
    TLlistaRotacions* rotacions_;
    const TLit* lit_;
    TServeiRegistres* servei_;
    TObjectius agents_, grups_;
};
