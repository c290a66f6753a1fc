#pragma once
// Cycle assignments (records of module 3219, table "detagecic"): a target
// (an agent, kind 0, or a group, kind 1) follows a rotation from a start to
// an end date, or on the days of a calendar, shifted by a displacement and
// ranked by a priority. Links: 3523 to an agent and 3506 to a group (the
// attribute is that target's displacement), 3531 to the rotation, 3538 to
// the calendar.
//
// TCicleAssig is one rotation for one target, the form the roster
// computation works on; TCicleAssigMul is the stored form with any number of
// targets, which the model expands into one TCicleAssig per target.
//
// Day lists: one QList of item ids per day; an empty list is a day without
// items. Date arguments are whole days.

#include "common/DataHora.h"
#include "data/RegistreReg.h"
#include "roster/DataDia.h"
#include "roster/FormatData.h"
#include "roster/Intervals.h"
#include "roster/Periodes.h"
#include "roster/RegistreCompartit.h"
#include "roster/ServeiRegistres.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class TCalendari;
class TCiclesModuls;
class TLisQuaAssig;
class TLlistaCalendaris;
class TLlistaRotacions;
class TCicleAssigMul;

inline constexpr int ModulAssignacions = 3219;
inline constexpr int VincleAssigAgent = 3523;
inline constexpr int VincleAssigGrup = 3506;
inline constexpr int VincleAssigRotacio = 3531;
inline constexpr int VincleAssigCalendari = 3538;
// 31/12/2099: the end of an assignment without a fixed end.
inline constexpr int FiObert = 73050;

using TDiesTorns = std::vector<QList<int>>;

// The name of an assignment's record: its rotation's name (as the assignment
// card lists the rotation), empty when the rotation is not known. Every new
// assignment is stored under it unless it is given another.
QString NomAssignacio(const TCiclesModuls* cicles, int rotacio);

// One item of a day of an incidence rotation (module 3055), with the
// assignment's own hours when it has them.
struct TTornAssignat {
    int item = 0;
    int modul = 0;
    int assignacio = 0;
    TDateTime data = 0;
    std::optional<TInterval> hores;
};

class TCicleAssig {
public:
    TCicleAssig(TCicleAssigMul* propietari, TLlistaCalendaris* calendaris, int modul, TCiclesModuls* cicles,
                TServeiRegistres* servei);
    virtual ~TCicleAssig() = default;
    TCicleAssig(const TCicleAssig&) = delete;
    TCicleAssig& operator=(const TCicleAssig&) = delete;

    // A plain single copy, without the master row and accumulated days.
    std::unique_ptr<TCicleAssig> Copia() const;
    // Saves as a new record; answers its id (0 on failure).
    virtual int Desar(const QStringList* extres = nullptr);
    bool Esborrar();
    bool Igual(const TCicleAssig& altre) const;
    // The calendar of a by-calendar assignment, while the model holds it.
    const TCalendari* Calendari() const;
    bool ConteDia(TDateTime dia) const;
    // The day's index: by calendar the calendar's (TCalendari::IndexDia),
    // else the whole days from the start; TCalendari::SenseIndex when the
    // day is not the assignment's.
    int IndexDia(TDateTime dia) const;
    // One slot per day from primer to darrer.
    TDiesTorns TornsPerDia(TDateTime primer, TDateTime darrer) const;
    // The same for an incidence rotation: records with day and hours.
    std::vector<std::vector<TTornAssignat>> TornsAssignatsPerDia(TDateTime primer, TDateTime darrer) const;
    // The runs of days on which the assignment gives items (or, holding
    // empty days, its clipped range; by calendar, the calendar's days).
    TPeriodes Periodes(TDateTime primer, TDateTime darrer) const;
    // Priority, then last change to the second, then id: the order of the
    // per-target lists (highest last).
    std::tuple<int, qint64, int> Ordre() const;
    // "%.3d" of the priority, ".", and the last change as yyyymmddhhnnss.
    QString ClauPrioritat() const;
    void PosarHores(TDateTime inici, TDateTime fi);
    // The assignment's own hours (times of day; after PosarHores the end
    // lies one day on when it is not after the start), 0 until given.
    TDateTime HoraInici() const { return apart_ ? apart_->horaInici : 0; }
    TDateTime HoraFi() const { return apart_ ? apart_->horaFi : 0; }
    // Sets both times as given.
    void FixarHores(TDateTime inici, TDateTime fi);
    // Built by the resolution: slot k holds what the lower assignments give
    // on day inici + k; nullptr until built.
    const TDiesTorns* DiesAcumulats() const { return apart_ ? apart_->diesAcumulats.get() : nullptr; }
    TDiesTorns& CrearDiesAcumulats(size_t dies);
    void PosarModul(int modul);

    // What the assignment works with: the record service, the module
    // rotation lists, its module's rotation list and the calendar list.
    TServeiRegistres* Servei() const { return entorn_->servei; }
    TCiclesModuls* Cicles() const { return entorn_->cicles; }
    TLlistaRotacions* Rotacions() const { return entorn_->rotacions; }
    TLlistaCalendaris* Calendaris() const { return entorn_->calendaris; }

    // The fields are laid out so that a single assignment takes little room
    // (a model holds millions): dates as day numbers, the master row shared,
    // the lists and calendar the assignment works with held once for all,
    // the own hours and accumulated days (which few have) apart.
    TCicleAssigMul* propietari = nullptr;
    int AgeCicId = 0;
    int tipus = 0;     // 0 agent, 1 group
    int objectiu = 0;  // agent or group id
    int rotacio = 0;
    int AgeCicMod = 0;
    TDataDia inici = 0;
    TDataDia fi = FiObert;
    int AgeCicDfx = 0;
    int desplacament = 0;
    int AgeCicPri = 0;
    int AgeCicIna = 0;
    int AgeCicUni = 0;
    int AgeCicDir = 0;
    int calendari = 0;
    bool ambHores = false;
    bool perCalendari = false;
    bool ambBuits = false;
    bool acumula = false;
    TRegistreCompartit reg;

protected:
    QStringList columnesBase() const;
    // "RegNom=" and the assignment's name (NomAssignacio), unless the values
    // already name the record or the name is empty.
    void AfegirNom(QStringList& valors) const;

private:
    struct TEntorn {
        TServeiRegistres* servei;
        TCiclesModuls* cicles;
        TLlistaRotacions* rotacions;
        TLlistaCalendaris* calendaris;
        bool operator==(const TEntorn&) const = default;
    };
    // The one copy of an environment, kept for the life of the process
    // (there are a few per model).
    static const TEntorn* entorn(const TEntorn& e);

    const TEntorn* entorn_;
    struct TApart {
        TDateTime horaInici = 0, horaFi = 0;
        std::unique_ptr<TDiesTorns> diesAcumulats;
    };
    TApart& apart();
    std::unique_ptr<TApart> apart_;
};

class TCicleAssigMul : public TCicleAssig {
public:
    TCicleAssigMul(TLisQuaAssig* llista, TLlistaCalendaris* calendaris, int modul, TCiclesModuls* cicles,
                   TServeiRegistres* servei);

    // Saves as a new record with every target; 0 and nothing saved without
    // targets.
    int Desar(const QStringList* extres = nullptr) override;
    // What Desar writes of a new record: its values (with the extra ones)
    // and links; propis tells whether a target has a displacement of its own.
    void ValorsNous(const QStringList* extres, QStringList& valors, TLlistaVincles& vincles, bool& propis) const;
    // Takes the id and master row of the record written with those values.
    void Creat(int id, bool propis, std::optional<TRegistreReg> registre);
    // Same assignment: the single comparison, and the same targets with the
    // same displacements.
    bool Igual(const TCicleAssigMul& altre) const;
    // Every target as (kind, target, displacement), sorted, without repeats.
    QList<std::tuple<int, int, int>> Objectius() const;
    // The displacement of agent (kind 0) or group target i.
    int DesplacamentObjectiu(int tipus, int i) const;
    int NombreObjectius() const { return int(agents.size() + grups.size()); }

    TLisQuaAssig* llista = nullptr;
    QList<int> agents, grups;
    // Displacement text and unit of each target (same index).
    QList<QPair<QString, int>> desplacamentsAgents, desplacamentsGrups;
    int AgeCicDsi = 0;
    // The single assignments made from it, as (kind, target); the module's
    // TQuaAssig owns them.
    QList<QPair<int, int>> expansions;
};
