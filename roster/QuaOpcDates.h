#pragma once
// Which days a roster view shows: a first and a last day, the step by which
// the view moves (a month, a week or a day), an optional calendar that
// either chooses the days by itself or filters the range (combined), a limit
// on the range's length, and a change stamp that the views compare with
// their own build time. The state travels as name=value option strings:
// DATINI, DATFIN (dates "dd/mm/yyyy"), DATINC (1 month, 2 week, 3 day),
// DATLIM (months), CALFIX (a calendar's fixed identifier), DATCAL (a
// calendar id) and COMBIN ("1").

#include "common/DataHora.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TCalendari;
class TLlistaCalendaris;
class TServeiRegistres;

class TQuaOpcDat {
public:
    static constexpr int PasMes = 1, PasSetmana = 2, PasDia = 3;

    // Reads the options (none: the defaults).
    TQuaOpcDat(TServeiRegistres* servei, const QStringList* opcions, TLlistaCalendaris* calendaris,
               TDateTime referencia);

    // Defaults (the reference date's month, step by month, limit 3, no
    // calendar, not combined), then the options given. A value of 0, or one
    // that is not a number or a date, leaves the default; a step other than
    // 1 to 3 and a limit below 1 too. Stamps now.
    void LlegirOpcions(const QStringList* opcions);
    QStringList EscriureOpcions() const;

    // The days shown: the calendar's days in the range when combined, its own
    // days around the reference date when not, every day of the range
    // without a calendar.
    QList<int> Dies() const;

    void PosarCalendari(TCalendari* calendari);
    // "I" sets the first day, "F" the last; any other kind does nothing.
    void PosarData(const QString& tipus, TDateTime data);
    void Desplacar(int passos);
    void Setmana(TDateTime data);
    void PosarCombinar(bool combinar);
    std::unique_ptr<TQuaOpcDat> Copia() const;

    TDateTime Primer() const { return primer_; }
    TDateTime Darrer() const { return darrer_; }
    int IdCalendari() const { return idCalendari_; }
    // Looked up in the roster model's list when asked: a calendar the model
    // no longer holds reads as none.
    TCalendari* Calendari() const;
    bool Combinar() const { return combinar_; }
    int Pas() const { return pas_; }
    void PosarPas(int pas) { pas_ = pas; }
    int Limit() const { return limit_; }
    TDateTime Referencia() const { return referencia_; }
    TDateTime Segell() const { return segell_; }
    // Moves with the stamp, also within one millisecond: results cached on
    // the days shown compare it.
    quint64 Revisio() const { return revisio_; }

private:
    void marcar();
    int idPerFix(int fix) const;

    TServeiRegistres* servei_;
    TDateTime referencia_;
    TLlistaCalendaris* calendaris_;
    TDateTime primer_ = 0, darrer_ = 0;
    int idCalendari_ = 0;
    int pas_ = PasMes;
    int limit_ = 3;
    TDateTime segell_ = 0;
    bool combinar_ = false;
    quint64 revisio_ = 0;
};
