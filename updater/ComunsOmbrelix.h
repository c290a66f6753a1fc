#pragma once
// The update tool's routines over the master record table reg, the links
// xno, the link types xfi, the modules detstr, the table descriptions dettau
// and the settings cfg; and the reading of a script line's value list.
//
// Each database routine opens its own query on the tool's connection
// (Entorn().connexio), runs one to three statements and answers a failure
// value (false, -1, 0 or empty) instead of raising. A failing statement is
// written to the run log by the query object while a run is in progress.

#include "common/DataHora.h"
#include "updater/ClassesOmbrelix.h"

#include <QElapsedTimer>
#include <QList>
#include <optional>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TConnexioBD;

namespace ombrelix {

// ---- Text ---------------------------------------------------------------

// Splits the words of script lines: the text is trimmed first; a separator
// at position 10000 or later is not seen; with mantenirBuits empty parts are
// kept, and a text ending in a separator gives a last empty part.
QStringList Trossejar(const QString& text, const QString& separadors, bool retallar,
                      bool mantenirBuits);

// The values of the parenthesised list that ends a script line with ");":
// trimmed, outer single quotes removed, \' \" \\ \% resolved. A value
// written NULL without quotes (any case) is a null QString: the caller then
// writes SQL NULL into the statement instead of binding a text (a bound
// text parameter is never NULL). A quoted 'NULL' stays text. A line without
// "(" or ");" gives an empty list.
QStringList SepararValors(const QString& linia);
// Positions (1-based) of the commas that separate the values of a value-list
// text: a comma inside a quoted value does not count.
QList<int> PosicionsComes(const QString& text);
// Removes from the quote positions (1-based) those a backslash escapes (an
// odd number of backslashes right before); the first position always stays.
void DescartarEscapats(QList<int>& cometes, const QString& text);
// The value at an index of a value-list text "(" ... ");" (empty past the
// end); a value in single quotes loses them.
QString ValorPosicio(const QString& text, int index);

// ---- Ids ----------------------------------------------------------------

// Id bands of RegId and XnoId: 0 from 1 to 89999, 1 from 90001 to 99999,
// 2 from 100001 up. A full band 0 or 1 continues in band 2.
enum BandaId : int { BANDA_0 = 0, BANDA_1 = 1, BANDA_2 = 2 };

int SeguentRegId(int banda);   // -1 on failure
int SeguentXnoId(int banda);   // -1 on failure
// Next value of the Oracle sequence <user>.S_<TABLE>_<COLUMN>; -1 when none.
int SeguentValorSequencia(const QString& taula, const QString& columna);

// ---- Records and links ---------------------------------------------------

// Writes an active reg row of the module; its id comes from the module's band
// (or the database). True when the row was written.
bool NouRegistre(int modul, int tipus, int numero, int base, int anterior, const QString& nom,
                 TDateTime creacio, TDateTime modificacio);
// Next RegNum of the module and base ('S' numbering: base 0, and not below the
// base; 'T' per type: only rows of the type count). 1 when the read fails.
int SeguentRegNum(int modul, int tipus, int base, QChar numeracio, QChar perTipus);
// RegId of the newest row with that number that is not removed; -1 when none.
int CercarRegPerNum(int modul, int numero, int base, int tipus);
// StrEst + StrCan + StrEli + StrRep + StrNum + StrUni (one character each, a blank
// for an empty flag) + numbering base; empty when none.
QString LlegirDetStr(int modul);
// RegId of the active row of the module with that name; -1 when none.
int RegIdPerNom(const QString& nom, int modul);

// Replaces the active link of the type between origin and destination (and
// the same date 1 for a dated type) by a new one, in one transaction: when
// the insert fails the old link stays. Answers the id written (0 when the
// database assigns it), or -1 when nothing was written.
int InserirXno(int tipus, int origen, int ordre, int desti, int atribut, TDateTime data1,
               TDateTime data, int estat, int fix);
// Links the new module element to the administrator profile and to the user
// "super" when they are not linked to it yet.
void AssignarModulAdministrador(int element);

// Link types from xfi; true when found (the record is then marked llegida).
bool LlegirRelacioPerClasse(DefRelacio& relacio, const QString& classe, int origen, int desti);
bool LlegirRelacio(DefRelacio& relacio, int id);
// The record's links of the type, with those inherited from its ancestors when
// the type says so. False when a read failed or the ancestor chain reaches a
// missing row or comes back on itself (the chain is then cut there and the
// run log says so).
bool LlegirVinclesRelacio(DefRelacio& relacio, int registre, const TElementArbre* element = nullptr);

// ---- Small readers ----------------------------------------------------------

int ObtRegPare(int id);          // the id itself when no row or failure
int ObtRegStr(int id);           // 0 when none
QString EstatRegistre(int id);   // empty when none
// First row's column under the condition; empty/0 when an argument is empty,
// the table or column is not a plain name, there is no row or the read fails.
QString ValorTextTaula(const QString& taula, const QString& columna, const QString& condicio);
int ValorEnterTaula(const QString& taula, const QString& columna, const QString& condicio);
// Largest value of the column (under the condition when given); -1 when none.
qint64 MaxCamp(const QString& taula, const QString& columna, const QString& condicio = QString());
// Key column and name column of a table described in dettau.
void LlegirDetTau(const QString& taula, QString& clau, QString& nom);

// ---- Clock and version ----------------------------------------------------------

// All the waits of a run for the locks that others hold (another run's
// hold of the database or of the log folder, the numbering turn, a table or
// row locked on a server, a SQLite file's write lock) share one bound:
// Entorn().segonsBloqueig seconds in all (0: none), so that a line tried
// again, or a second lock met, waits no longer than the first. What is left
// of it, in milliseconds; -1 when there is no bound.
qint64 MsEsperaRestant();
// Takes a wait that lasted ms from what is left.
void AnotarEspera(qint64 ms);
// A statement that waited for a lock outside the query objects (a prepared
// one) and failed when its try's wait ran out: the try is taken from it.
void AnotarProvaEsgotada();
// Says on the standard error (and in the progress window) what the run
// waits for and for how long at most: once a run for each thing waited for.
// jaEsperat: what the wait has taken from the bound so far.
void DirEspera(const QString& que, qint64 jaEsperat = 0);

// While it lives, the statements of the tool's connection, BEGIN and COMMIT
// included, wait for another connection's lock within the run's bound
// (MsEsperaRestant) and then fail naming it, having said what they wait for
// when the wait lasts more than a moment (DirEspera): on SQLite in the
// connection's busy handler; on MySQL/MariaDB in short tries (a table's
// lock, LOCK TABLES or a schema change, and a row's), where a wait that runs
// out undoes the statement alone; on a server that undoes the whole
// transaction then (innodb_rollback_on_timeout), each statement waits on the
// server as long as the bound says, untold. Afterwards they wait as before.
// Other kinds wait as their server says. Nested on one connection, the
// inner one changes nothing.
class TEsperaBloqueig {
public:
    explicit TEsperaBloqueig(TConnexioBD* connexio);
    ~TEsperaBloqueig();
    TEsperaBloqueig(const TEsperaBloqueig&) = delete;
    TEsperaBloqueig& operator=(const TEsperaBloqueig&) = delete;

    // SQLite's busy handler: true while the wait goes on.
    bool Ocupada(int vegades);

private:
    struct Espera {
        QString llegir, posar;   // the statements that read and set the wait
        qint64 valor = 0, anterior = 0;
        bool posada = false;
    };
    TConnexioBD* connexio_ = nullptr;  // while this one is the connection's
    QSqlDatabase bd_;
    QList<Espera> esperes_;
    void* sqlite_ = nullptr;     // the file's handle while the busy handler is this one's
    int busyAnterior_ = 0;       // its busy timeout before (ms)
    QElapsedTimer rellotge_;     // the current busy wait's
    qint64 anotats_ = 0;         // of it, the milliseconds taken from the bound
    bool provesCurtes_ = false;  // statements tried again while a lock is held
};

// What the log says of a wait for another connection's lock that ran out:
// for how long the run waits, and the setting that says so.
QString TextEsperaEsgotada();

// A named lock of a MySQL/MariaDB server that the tool's connection takes
// and holds while this lives (on other kinds, and with no name, there is
// nothing to take). Its wait is within the run's bound (MsEsperaRestant),
// made of short tries, so that no statement of it outlasts the connection's
// read timeout; when it lasts more than a moment, the run says what it
// waits for (DirEspera).
class TBloqueigNom {
public:
    // nom: the SQL expression of the lock's name; descripcio: what the run
    // waits for, in the run's words.
    TBloqueigNom(TConnexioBD* connexio, const QString& nom, const QString& descripcio);
    ~TBloqueigNom();
    TBloqueigNom(const TBloqueigNom&) = delete;
    TBloqueigNom& operator=(const TBloqueigNom&) = delete;

    // Takes the lock; false when the wait ran out or the server failed,
    // error() then saying what was waited for and for how long, or the
    // server's reason.
    bool Prendre();
    const QString& error() const { return error_; }

private:
    QSqlDatabase bd_;
    QString nom_, descripcio_, error_;
    bool pres_ = false;
};

// The database server's date and time (the local clock on Access and SQLite,
// or when the read fails).
TDateTime DataHoraServidor();
TDateTime DataServidor();

// What reading the stored database version (cfg 92 "Versio") found: the
// version, empty when the database holds none (no row, or no cfg table yet,
// as in a new database), and whether the database holds any table; or that
// it could not be read (another connection's lock held past
// Entorn().segonsBloqueig, a lost connection, a failing statement, no right
// to read cfg), with the database's reason. One that could not be read is
// never taken for none: on a server, a table the catalogue does not show is
// missing only when the server says that it is not there.
// It also reads the mark of a run under way (cfg 92 "VersioEnCurs",
// updater/MarcaExecucio.h), nullopt when there is none.
struct TVersioBD {
    bool llegida = false;
    QString versio;
    QString error;
    bool ambTaules = false;
    std::optional<QString> marca;
};
TVersioBD LlegirVersioBD();
// Stores the version: the row is deleted and written again in one
// transaction. False when it was not stored.
bool GravarVersioBD(const QString& versio);
// Stores the mark of a run under way the same way; nullopt removes it.
bool GravarMarcaBD(const std::optional<QString>& marca);

}  // namespace ombrelix
