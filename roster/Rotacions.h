#pragma once
// Rotations (records of module 3224, table "detrot"): numbered cycles of days,
// each day holding zero or more items of one item module (shifts, groups,
// positions or incidences), described by a cycle text over the rotation's
// item list. The rotations of one item module form one list; the lists of
// every module are held together by module number.
//
// Cycle text: day parts split at "." (empty parts dropped); "L" is a free
// day; any other part is "#"-separated 0-based indexes into the item list
// ("0.0.1.L.L" is five days, "0#2" one day with items 0 and 2).

#include "common/DataHora.h"
#include "data/RegistreReg.h"
#include "roster/ServeiRegistres.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TLit;
class TLlistaTorns;
class TResultat;

inline constexpr int ModulRotacions = 3224;
inline constexpr int ModulGrups = 3030;
inline constexpr int ModulLlocs = 3213;
inline constexpr int ModulIncidencies = 3055;
inline constexpr int UnitatDiaria = 15001;

// Link types of a rotation of an item module: rotation to item (ordered),
// and item to the rotation that is its own; 0 for an unknown module.
int TipusVincleDiesModul(int modul);
int TipusVincleOrigenModul(int modul);

class TRotacio {
public:
    TRotacio(const TLlistaTorns* torns, const TLit* lit, TServeiRegistres* servei);
    TRotacio(const TRotacio&) = delete;
    TRotacio& operator=(const TRotacio&) = delete;

    // Rebuilds the entry codes and day lists from RotRot. Only shift
    // rotations (module 3105) place items: an index outside the item list, a
    // shift the model does not hold, or an item of another module is a free
    // entry "L".
    void LlegirText();
    // Rebuilds the item list from the day lists and answers their cycle text.
    QString ComposarText();
    // Puts an item on day n (from 1). A day's items are replaced unless,
    // adding to a shift day, every known shift already there is of the
    // class whose shifts may share a day.
    void PosarDia(int item, int n, bool afegint);
    void Escurcar(int n);
    // The items of day n (from 1); nullptr beyond the day count.
    const QList<int>* Dia(int n) const;
    int NombreDies() const { return int(dies_.size()); }
    void BuidarDies();
    // Every day's items as Dia gives them (an empty list is a free day),
    // and put back whole.
    const std::vector<QList<int>>& Dies() const { return dies_; }
    void PosarDies(std::vector<QList<int>> dies) { dies_ = std::move(dies); }
    void Copiar(const TRotacio& altre);
    bool TeTorn(int item) const { return items.contains(item); }
    QString TextTorns() const;
    QString TextAbreviatures() const;
    QString TextDesplacat(int n) const;
    bool Desar();
    bool Esborrar();
    // The stored form of a reference date (RotDar): its date text, or "0"
    // when the rotation has none.
    static QString TextDataReferencia(TDateTime data);

    int TipusVincleDies() const { return TipusVincleDiesModul(RotMod); }
    int TipusVincleOrigen() const { return TipusVincleOrigenModul(RotMod); }

    // The items of the rotation day shown on a day at index i of an
    // assignment shifted by a displacement (any integers): day
    // (i - displacement) taken modulo the day count. nullptr for a rotation
    // without days.
    const QList<int>* DiaDesplacat(qint64 i, int desplacament) const {
        const qint64 n = qint64(dies_.size());
        if (n == 0) return nullptr;
        qint64 r = (i - desplacament) % n;
        if (r < 0) r += n;
        return &dies_[size_t(r)];
    }

    int RotId = 0;
    QString RotNom;
    int RotDur = 0;
    int RotUni = 0;
    QString RotRot;
    int RotDir = 0;
    TDateTime dataReferencia = 0;  // RotDar, when RotDax is 1
    int RotDax = 0;
    QList<int> items;
    int origen = 0;  // the item whose own rotation this is
    int RotLit = 0;
    int RotMod = 0;
    int RotAut = 0;
    std::optional<TRegistreReg> reg;
    // One entry per item piece of the cycle text: the shift's abbreviation
    // and id, or "L" and 0.
    QList<QPair<QString, int>> codis;

private:
    const TLlistaTorns* torns_;
    const TLit* lit_;
    TServeiRegistres* servei_;
    std::vector<QList<int>> dies_;  // an empty list is a free day
};

class TLlistaRotacions {
public:
    // Loads the module's rotations.
    TLlistaRotacions(const TLlistaTorns* torns, const TLit* lit, TServeiRegistres* servei, int modul);
    TLlistaRotacions(const TLlistaRotacions&) = delete;
    TLlistaRotacions& operator=(const TLlistaRotacions&) = delete;

    bool Carregar();
    bool CarregarOrigens();
    // Reads one rotation of this list's module back from the database: an
    // active one joins the list, or takes the place of its entry (which
    // stays valid, as after Treure); one no longer there, inactive or of
    // another module leaves it. False when it could not be read.
    bool Recarregar(int id);

    TRotacio* Rotacio(int id) const { return perId_.value(id); }
    // Takes the rotation out of the list; the object stays valid for those
    // that still hold it until the list itself goes.
    void Treure(int id);
    TRotacio* RotacioDeTorn(int item) const;
    int IdRotacioDeTorn(int item) const;
    TRotacio* RotacioPerNom(const QString& nom) const;
    // Names and ids of the non-automatic rotations (kind 0 all, 1 with an
    // origin item, 2 without), sorted by name.
    QList<QPair<QString, int>> Noms(int tipus) const;
    QList<QPair<QString, int>> RotacionsDeClasse(int idfClasse) const;
    QList<int> AmbTorn(int item, bool propies) const;
    QList<int> Ids(bool totes) const;
    QList<int> TornsDeRotacions(const QList<int>& ids) const;
    bool TotsTotals(const QList<int>& torns) const;
    TRotacio* TrobarPerTorns(const QList<int>& torns) const;
    // Builds, saves and registers the one-day rotation of a set of shifts.
    // nullptr when it could not be saved (nothing is registered then).
    TRotacio* CrearPerTorns(const QList<int>& torns, int automatic);
    // Registers a rotation under its id; with a previous id, it takes that
    // entry's place. A rotation it replaces leaves the list but stays valid
    // (as after Treure): assignments and editors may still point at it.
    TRotacio* AfegirRotacio(std::unique_ptr<TRotacio> rotacio, int anterior);

    // Registers, without saving it, a rotation of this list's module made
    // from its cycle text and item list (its length is the number of days
    // of the text); for models built in memory.
    TRotacio* AfegirRotacioText(int id, const QString& text, const QList<int>& items);

    // A new empty rotation of this list's module (not registered).
    std::unique_ptr<TRotacio> NovaRotacio() const;

    int TipusVincleDies() const { return TipusVincleDiesModul(modul_); }
    int TipusVincleOrigen() const { return TipusVincleOrigenModul(modul_); }
    int Modul() const { return modul_; }
    int count() const { return int(rotacions_.size()); }
    TRotacio* at(int i) const { return rotacions_[size_t(i)].get(); }
    const TLlistaTorns* Torns() const { return torns_; }

private:
    const TLlistaTorns* torns_;
    const TLit* lit_;
    TServeiRegistres* servei_;
    int modul_;
    // Takes a rotation out of the list into the retired ones.
    void retirar(TRotacio* r);
    // The active rotations of this list's module as the database holds
    // them (every one, or the one with id), with their items in order, not
    // yet registered; no value when the query failed.
    std::optional<std::vector<std::unique_ptr<TRotacio>>> llegir(int id) const;
    // The item whose own rotation each registered rotation is (every one,
    // or the one with id).
    bool llegirOrigens(int id);

    std::vector<std::unique_ptr<TRotacio>> rotacions_;
    QHash<int, TRotacio*> perId_;
    // Rotations taken out of the list, kept alive for those that hold them.
    std::vector<std::unique_ptr<TRotacio>> retirades_;
};

class TCiclesModuls {
public:
    TCiclesModuls() = default;
    TCiclesModuls(const TCiclesModuls&) = delete;
    TCiclesModuls& operator=(const TCiclesModuls&) = delete;

    void Posar(int modul, std::unique_ptr<TLlistaRotacions> llista);
    TLlistaRotacions* Rotacions(int modul) const;
    TRotacio* Rotacio(int id) const;
    QList<int> Ids(bool totes) const;
    QList<int> Moduls() const;

private:
    std::vector<std::pair<int, std::unique_ptr<TLlistaRotacions>>> llistes_;
};
