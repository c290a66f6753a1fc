#pragma once
// Calendars: named sets of days (records of module 3034, table "detcal"),
// and the list that holds every calendar of the database in display order.
//
// A calendar is a date range, a set of weekdays, an optional explicit list
// of days, and other calendars that it includes or excludes (links 3058 and
// 3057). Calendars are made for the global range 31/12/2009 - 31/12/2029,
// but a stored start, an explicit day or an included calendar may reach
// outside it. Membership is answered from a bitset with running counts that
// covers the global range and every day the calendar may hold (its explicit
// days, its range, its included calendars' days), rebuilt when this calendar
// or any other calendar has changed since it was built; so the index of a
// day is constant time whatever the stored start. A calendar that reaches
// itself through its included or excluded calendars is reported once per
// rebuild and counts as holding no day there.

#include "common/DataHora.h"
#include "roster/Periodes.h"
#include "roster/ServeiRegistres.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class TLit;
class TResultat;
class TLlistaCalendaris;

inline constexpr int ModulCalendaris = 3034;
inline constexpr int VincleCalendariExclos = 3057;
inline constexpr int VincleCalendariInclos = 3058;

// Options of a new calendar: name=value lines TOT ("1" whole range), INI and
// FIN (dates), SET (weekday digits), CAL (id of a stored calendar to load),
// and the id lists that the options BUC (chosen ids), INC and EXC carry.
struct TOpcionsCalendari {
    QStringList valors;
    QList<int> BUC, INC, EXC;
};

class TCalendari {
public:
    static constexpr int IniciRang = 40178;  // 31/12/2009
    static constexpr int FiRang = 47483;     // 31/12/2029
    // IndexDia of a day that is not a member.
    static constexpr int SenseIndex = std::numeric_limits<int>::min();

    TCalendari(TLlistaCalendaris* llista, const TLit* lit, const TOpcionsCalendari* opcions, TServeiRegistres* servei);
    TCalendari(const TCalendari&) = delete;
    TCalendari& operator=(const TCalendari&) = delete;

    // Membership of the date of x: exclusion wins, then inclusion, then the
    // explicit days when there are any, else the range and the weekdays.
    bool ConteDia(TDateTime x) const;
    // The calendar's days: its explicit days that are members (when it is a
    // list), every member day of a range strictly inside the global range,
    // or else about n member days around x.
    QList<int> DiesMarcats(int n, TDateTime x) const;
    QList<int> DiesEntre(TDateTime des, TDateTime fins) const;
    TPeriodes Periodes(TDateTime des, TDateTime fins) const;
    // Position of a member day among the member days, counted from the
    // start in both directions: the first member day on or after the start
    // is 0, the next 1, ...; the last member day before the start is -1, the
    // one before it -2, ... SenseIndex when the date is not a member.
    // Constant time for any stored start.
    int IndexDia(TDateTime x) const;
    bool EsTotElRang() const;
    bool DuraMesDe(int mesos) const;
    // Start and end relative to now from the units and counts of a column
    // list (the calendar's own when none is given).
    void CalcularRangRelatiu(const QStringList* columnes = nullptr);

    // Loading: from a result row (every column as name=value), from a column
    // list, from the stored record, and with its links.
    bool LlegirFila(const TResultat& r);
    void Carregar(const QStringList& columnes);
    bool LlegirRegistre(int id);
    void LlegirVincles(int id, QList<int>& inclosos, QList<int>& exclosos) const;
    void CarregarCalendari(int id);

    // Included (tipus 1) or excluded (-1) calendars of the owner list.
    void AfegirCalendaris(const QList<int>& ids, int tipus);
    void TreureCalendaris(const QList<int>& ids, int tipus);
    bool IncloCalendari(int id) const;
    // This calendar's id, then those of its included and excluded calendars
    // with their own trees, without repeats.
    QList<int> IdsArbre() const;

    // Saves as a module-3034 record; its own include and exclude links are
    // replaced by the current ones.
    bool Desar();

    std::unique_ptr<TCalendari> Copia() const;
    void CopiarDe(const TCalendari& altre);

    // Fields that play no part in membership.
    int CalId = 0;
    int CalIdf = 0;
    int CalLit = 0;
    QString Nom;
    int CalTot = 0, CalInx = 0, CalFix = 0, CalLis = 0, CalTip = 0, CalOrd = 0, CalVis = 0;
    int CalRpi = 0, CalRni = 0, CalRpn = 0, CalRnn = 0, CalRel = 0;
    QList<int> idsEscollits;  // ids given by the options BUC and CAL

    // Fields that do.
    TDateTime Inici() const { return inici_; }
    TDateTime Fi() const { return fi_; }
    void PosarRang(TDateTime inici, TDateTime fi);
    int CalSet() const { return calSet_; }
    void PosarCalSet(int dies);
    const QList<int>& DiesExplicits() const { return dies_; }
    void PosarDiesExplicits(const QList<int>& dies);
    const QList<int>& IdsInclosos() const { return inclosos_; }
    const QList<int>& IdsExclosos() const { return exclosos_; }
    // The included and excluded calendars that the owner list holds.
    QList<TCalendari*> Inclosos() const { return resoldre(inclosos_); }
    QList<TCalendari*> Exclosos() const { return resoldre(exclosos_); }

    TLlistaCalendaris* Llista() const { return llista_; }
    const TRegistreReg* RegistreReg() const { return reg_ ? &*reg_ : nullptr; }
    const std::optional<QStringList>& Columnes() const { return columnes_; }

    // Something changed that a membership bitset may depend on.
    static void Canviat();

private:
    friend class TLlistaCalendaris;
    bool conteLent(int dia) const;
    bool conteCalculat(int dia) const;
    bool entra() const;
    void construir() const;
    // The days this calendar may hold lie within lo .. hi, widened here.
    void abast(int& lo, int& hi, QList<const TCalendari*>& vistos) const;
    // Member days from the bitset's first day up to k (not included); for k
    // before the bitset, minus the member days from k up to it.
    int membresAbans(int k) const;
    QList<TCalendari*> resoldre(const QList<int>& ids) const;
    void arbre(QList<int>& ids) const;

    TLlistaCalendaris* llista_;
    TServeiRegistres* servei_;
    const TLit* lit_;
    std::optional<TRegistreReg> reg_;
    std::optional<QStringList> columnes_;
    TDateTime inici_ = IniciRang;
    TDateTime fi_ = IniciRang - 1;
    int calSet_ = 0;
    QList<int> dies_;
    QList<int> inclosos_, exclosos_;

    // Membership from day primer_ to darrer_, 64 days a word, and the count
    // of members before each word. retallat_: the days the calendar may hold
    // reach past the bounds kept here, so days outside are worked out.
    mutable std::vector<quint64> bits_;
    mutable std::vector<int> abans_;
    mutable int primer_ = 0, darrer_ = -1;
    mutable bool retallat_ = false;
    mutable quint64 generacio_ = 0;
    mutable bool enCurs_ = false;
    mutable bool cicle_ = false;
};

class TLlistaCalendaris {
public:
    TLlistaCalendaris(TServeiRegistres* servei, const TLit* lit);
    TLlistaCalendaris(const TLlistaCalendaris&) = delete;
    TLlistaCalendaris& operator=(const TLlistaCalendaris&) = delete;

    // Loads one calendar (id > 0) or all, with their links, then orders.
    // A calendar already held is refreshed in place.
    bool Carregar(int id = 0);
    // Removes one calendar, or all for an id of 0 or less. Calendars that
    // include or exclude it keep its id and find it again once reloaded.
    void Treure(int id);
    // A copy of the calendar enters the list, or refreshes the held one of
    // its id in place; the caller keeps its own.
    void Afegir(const TCalendari& calendari);
    TCalendari* Calendari(int id) const { return perId_.value(id); }
    TCalendari* CalendariPerNom(const QString& nom) const;
    QList<int> Ids(bool relatius) const;
    // Name and calendar, in list order, of every calendar that does not last
    // more than the given months (below 1: every calendar).
    QList<QPair<QString, TCalendari*>> Noms(int mesos) const;
    // Display order: calendars with a fixed identifier first; then those with
    // an order (CalOrd > 0), higher first; then the others, those that have
    // not ended yet first; each group by name, then by id.
    void Ordenar();

    int count() const { return int(calendaris_.size()); }
    TCalendari* at(int i) const { return calendaris_[size_t(i)].get(); }
    TServeiRegistres* Servei() const { return servei_; }
    const TLit* Lit() const { return lit_; }

private:
    bool llegirVincles(int id);

    TServeiRegistres* servei_;
    const TLit* lit_;
    std::vector<std::unique_ptr<TCalendari>> calendaris_;
    QHash<int, TCalendari*> perId_;
};
