#pragma once
// Shifts (module 3105, table "dettor") with their work and rest time slots
// (module 3223, table "dethor", links 3530 and 3532), shift classes (module
// 3106, table "dettcl", link 3106), and the list that holds every active
// shift and class in memory and defines the shift order.

#include "common/DataHora.h"
#include "roster/Calendari.h"
#include "roster/Intervals.h"
#include "roster/ServeiRegistres.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TLit;
class TResultat;
class TLlistaTorns;

inline constexpr int ModulTorns = 3105;
inline constexpr int ModulClassesTorn = 3106;
inline constexpr int ModulHoraris = 3223;
inline constexpr int VincleTornClasse = 3106;
inline constexpr int VincleHorariTreball = 3530;
inline constexpr int VincleHorariDescans = 3532;
// Stands for "no shift" in a day's list of shift ids; sorts last.
inline constexpr int SenseTorn = -999;
// Literal of the timetable text of a whole-day shift.
inline constexpr int LiteralTornTot = 29898;

class TTorn {
public:
    TTorn(TLlistaTorns* llista, const TLit* lit, TLlistaCalendaris* calendaris, TServeiRegistres* servei);
    TTorn(const TTorn&) = delete;
    TTorn& operator=(const TTorn&) = delete;

    // Reads a "dettor" row by column name, then its slots (unless it is a
    // whole-day shift), and gives it the whole-range calendar.
    void Carregar(const TResultat& r);
    // The slots of a link type in link order: each slot lies on the day
    // counter, which moves on by one after a slot that runs past midnight.
    // False when they could not be read: the list is left empty, the failure
    // is reported and the shift refuses to save until its slots are read.
    bool LlegirHoraris(std::vector<TInterval>& horaris, int tipusVincle);
    // Every slot list this shift holds was read (or set by the program).
    bool HorarisLlegits() const { return horarisLlegits_; }

    TDateTime HoraInici() const;
    TDateTime HoraFi() const;
    // The work ends earlier in the day than it starts, or at the same time
    // (a shift of 24 hours), so it ends on the next day.
    bool CreuaMitjanit() const {
        return !horaris.empty() && (HoraFi() < HoraInici() || MateixaHora(HoraFi(), HoraInici()));
    }
    bool ConteHora(TDateTime hora) const;
    // The shift on a date, from the first work slot's start to the last
    // one's end, which falls on the next date when it is not after the start
    // (a shift past midnight, or one of 24 hours). The bare date twice for a
    // shift without work slots.
    TInterval IntervalDia(TDateTime data) const;
    QString TextHorari() const;
    int Minuts() const { return TorNmi; }
    bool TeClasse(int idClasse) const { return classes.contains(idClasse); }
    bool TeClasseIdf(int idf) const;
    bool EsDeClasseTotal() const;

    TDateTime DataIniciCalendari() const { return calendari_ ? calendari_->Inici() : 0; }
    TDateTime DataFiCalendari() const { return calendari_ ? calendari_->Fi() : 0; }
    const TCalendari* Calendari() const { return calendari_.get(); }
    void CalendariTotal();
    void PosarCalendariOpcions(const QStringList& opcions);
    void PosarCalendari(const TCalendari& calendari);
    // Rebuilds the calendar from the calendar entries: the whole range when
    // there is none or one names id 0; else a copy of the first calendar the
    // list holds, which includes the others.
    void ReferCalendari();

    // Saves the shift with its classes and new slot records, in one
    // transaction; the slot records it had before are deleted once it is
    // saved (those that no other record links to). Refused, with nothing
    // written, for a shift whose slots could not be read.
    bool Desar();
    int DesarHorari(const TInterval& horari);
    // Creates the slot records of a list as one change, a run of rows per
    // statement: their ids in list order; none on failure (nothing written).
    std::optional<QList<int>> DesarHoraris(const std::vector<TInterval>& horaris);
    // Deletes, in one transaction, the shift's slot records (work and rest)
    // that no other record links to. False, with nothing deleted, when the
    // transaction cannot begin or the slot records cannot be found.
    bool EsborrarHoraris();

    int TorId = 0;
    QString Nom;
    QString TorAlt;
    int TorCol = 0, TorOrd = 0, TorPri = 0;
    bool TorIna = false, TorNca = false;
    int TorNmi = 0;
    bool TorTot = false;
    int TorCom = 0, TorLit = 0, TorIdf = 0;
    std::vector<TInterval> horaris;   // work slots
    std::vector<TInterval> descansos; // rest slots
    QList<int> classes;
    // Calendar entries: key -> calendar id (0 the whole range).
    QList<QPair<int, int>> entradesCalendari;
    std::optional<TRegistreReg> reg;

    TLlistaTorns* Llista() const { return llista_; }

private:
    // The slot records only this shift links to; none when the query failed.
    std::optional<QList<int>> horarisPropis();

    TLlistaTorns* llista_;
    TServeiRegistres* servei_;
    const TLit* lit_;
    TDateTime horaDefecte_ = 0;
    TLlistaCalendaris* calendaris_;
    std::unique_ptr<TCalendari> calendari_;
    bool horarisLlegits_ = true;
};

class TClaTorn {
public:
    TClaTorn(TLlistaTorns* llista, const TLit* lit, TServeiRegistres* servei)
        : llista_(llista), servei_(servei), lit_(lit) {}
    void Carregar(const TResultat& r);
    bool Desar();

    int TclId = 0;
    QString Nom;
    QString TclAlt;
    int TclCol = 16777215;
    bool TclIna = false;
    int TclLit = 0, TclIdf = 0, TclOrd = 0;
    std::optional<TRegistreReg> reg;

private:
    TLlistaTorns* llista_;
    TServeiRegistres* servei_;
    const TLit* lit_;
};

class TLlistaTorns {
public:
    // Loads every active class and shift and indexes every shift with the
    // whole range.
    TLlistaTorns(TServeiRegistres* servei, TDateTime canviDia, const TLit* lit, TLlistaCalendaris* calendaris);
    TLlistaTorns(const TLlistaTorns&) = delete;
    TLlistaTorns& operator=(const TLlistaTorns&) = delete;

    // Loads every shift (0) or one; false when the statement failed, the
    // shift was not found, or the slots of a loaded shift could not be read.
    bool CarregarTorns(int id = 0);
    bool Recarregar(int id);
    // Frees a held shift, deleting its slot records first when asked; false
    // (and the shift still held) when it is not held or the slots could not
    // be deleted.
    bool Treure(int id, bool esborrarHoraris);
    TTorn* Torn(int id) const { return perId_.value(id); }
    TTorn* TornPerIdf(int idf, int exclos) const;
    TTorn* TornPerNom(const QString& nom, int exclos) const;
    TTorn* TornPerAlt(const QString& alt, int exclos) const;

    void CarregarClasses(const QList<int>* ids = nullptr);
    bool CarregarUn(int idClasse);
    bool TreureClasse(int idClasse);
    TClaTorn* Classe(int id) const { return classesPerId_.value(id); }
    TClaTorn* ClassePerIdf(int idf, int exclos) const;
    TClaTorn* ClassePerNom(const QString& nom, int exclos) const;
    TClaTorn* ClassePerAlt(const QString& alt, int exclos) const;
    // Appends the class links of the held shifts (of one shift for id > 0).
    void LlegirClassesDeTorns(int id = 0);

    bool IndexarClasse(int idTorn, int idCalendari, int clau);
    bool EsIndexat(int idTorn) const { return indexats_.contains(idTorn); }
    QList<int> Ids(bool index) const;
    // Shift order: by TorOrd (10000 when 0), then the order of the first
    // class (4 when it is not held, 5 without class), then ordinary shifts
    // before whole-day ones; the no-shift id last; ids not held dropped.
    // Compared as numbers; equal keys keep their order.
    void Ordenar(QList<int>& ids) const;
    QList<QPair<QString, int>> TornsDeClasse(int idf) const;
    QList<int> TornsEspecials() const;
    bool TotsTotals(const QList<int>& ids) const;
    QString Nom(int id) const;
    QString Noms(const QList<int>& ids) const;
    QString Abreviatura(int id) const;
    QString Abreviatures(const QList<int>& ids) const;
    QList<int> ClassesDeTorns(const QList<int>& ids) const;
    int ClasseDuplicada(const TClaTorn& classe) const;
    int TornDuplicat(const TTorn& torn) const;

    TDateTime HoraCanvi() const { return horaCanvi_; }
    int IdClasseTotal() const { return classeTotal_; }
    int count() const { return int(torns_.size()); }
    TTorn* at(int i) const { return torns_[size_t(i)].get(); }
    int nombreClasses() const { return int(classes_.size()); }
    TClaTorn* classe(int i) const { return classes_[size_t(i)].get(); }

private:
    TServeiRegistres* servei_;
    const TLit* lit_;
    TDateTime horaCanvi_;
    TLlistaCalendaris* calendaris_;
    std::vector<std::unique_ptr<TTorn>> torns_;
    QHash<int, TTorn*> perId_;
    QList<TTorn*> index_;
    QSet<int> indexats_;
    std::vector<std::unique_ptr<TClaTorn>> classes_;
    QHash<int, TClaTorn*> classesPerId_;
    int classeTotal_ = 0;
};
