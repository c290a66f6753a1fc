#pragma once
// Consecutive numbers for one numbered column of one table (record numbers,
// link ids, generated personal codes), handed out one workstation at a time.
//
// The numbering lock is the numbering turn of the record service
// (Transaccio.h): a named server lock on MySQL/MariaDB, the write lock on
// SQLite. Whoever holds it holds one change on its connection: the writes
// made until it is released commit together, or all roll back when one of
// them failed. The wait for the turn is bounded by the turn's time-out; a
// holder whose connection ends loses the turn with it and leaves nothing.
// The last number handed out of a table and column is kept in "nse".

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "common/DataHora.h"
#include "data/Transaccio.h"

class TConnexioBD;
class TTransaccio;
class TCanviObert;

class TNumBase {
public:
    // Mode 'C': numbering configured by the "cfg" value of group module and
    // key clauOpcions ("NUMPER=A", "NUMPER=N#BASE=3#NUM=500", "NUMPER=S#SEQ=20");
    // 'G': plain; 'R': the lock only. Table and columns must be plain names:
    // any other name is refused (no lock, no statement).
    TNumBase(const QString& taula, const QString& columna, const QString& columnaBase, const QString& clauOpcions,
             int modul, int estacio, TDateTime avui, QChar mode, TConnexioBD* connexio = nullptr);
    // Releases the lock (Desbloquejar).
    ~TNumBase();
    TNumBase(const TNumBase&) = delete;
    TNumBase& operator=(const TNumBase&) = delete;

    // Takes the numbering turn, waiting while another connection holds it,
    // at most the turn's time-out. False (reported) when it could not be had;
    // true at once when this object holds it already.
    bool Bloquejar();
    // Ends the held change: commits it when nothing in it failed, else rolls
    // it back. The answer is how the change ended (Desat with no lock).
    TResultatCanvi Desbloquejar();
    // Marks the held change as failed: releasing it rolls everything back.
    void Fallar();
    bool Bloquejat() const { return bool(canvi_); }
    // The workstation holding this object's turn; -1 when it holds none.
    int UsuariBloqueig() const;

    // The next number by the table's maximum among active records, in the
    // configured base (the latest base when no base condition applies).
    void MaximActual(int& numero, int& base);
    // The next number from "nse" (stored there with desar); rebuilt from the
    // maximum when "nse" has no row. The object then holds it, reserved.
    int Seguent(bool desar);
    // Rebuilds the "nse" row from the table's maximum; its number is the
    // result (0 when the change did not stand; resultat, when given, says
    // how it ended).
    int Inicialitzar(TResultatCanvi* resultat = nullptr);
    // The object's number, reserving one (in the turn) when it has none; 0
    // when none could be reserved (resultat, when given, says how the
    // reservation ended: Desat when a number was held already).
    int Numero(TResultatCanvi* resultat = nullptr);
    // The number the next Seguent(true) would give, read without storing or
    // reserving anything: a number to show until a change takes it. 0 when
    // it could not be read.
    int Previst();
    // The number of an existing record: nothing is reserved.
    void SetNumero(int numero);
    // Gives a reserved number back when it is still the last one handed out.
    void Retornar();

    const QString& Taula() const { return taula_; }
    int PrimerNumero() const { return primer_; }
    int ValorBase() const { return base_; }
    bool BaseSempre() const { return baseSempre_; }
    bool Reservat() const { return reservat_; }
    const std::optional<QStringList>& Opcions() const { return opcions_; }
    TConnexioBD* Connexio() const { return connexio_; }

private:
    void CarregarOpcions(const QString& clau);
    void LlegirConfiguracio();
    bool nomsValids() const;
    // NseVal + 1 of the table and column; nullopt when there is no row or the read failed.
    std::optional<int> llegirSeguent(bool& fallada);
    bool desarSeguent(int valor);

    QString taula_, clau_, columna_, columnaBase_;
    QChar mode_;
    int modul_ = 0;
    int estacio_ = 0;
    std::optional<QStringList> opcions_;
    int primer_ = 0;
    int base_ = 0;
    bool baseSempre_ = false;
    TDateTime avui_ = 0;
    bool reservat_ = false;
    int numero_ = 0;
    TConnexioBD* connexio_;
    std::unique_ptr<TCanviObert> obert_;
    std::unique_ptr<TTransaccio> canvi_;
};

// The holder in which the record routines keep the numbering object (and so
// the lock) from taking a number until the row that uses it is written.
using TTitularNumeracio = std::unique_ptr<TNumBase>;
