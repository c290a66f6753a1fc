#pragma once
// The record service: whole records of any module (the master row in "reg",
// the detail row in the module's detail table, the links in "xno") created,
// saved, read and deleted in one call, with new ids, record numbers and
// server time stamps.
//
// Every write of one record (master, detail and links) is one transaction:
// when any statement fails the database stays as it was and the call answers
// failure. New ids and numbers (MAX + 1) are taken inside that transaction in
// the numbering turn (Transaccio.h), and a write that still clashes with
// another writer's id is run once more.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "common/DataHora.h"
#include "data/RellotgeServidor.h"

class TConnexioBD;
class TConsulta;
class TInsercioLot;
struct TRegistreReg;
class TTaulaMeta;
class TTaules;
class TTaulesModul;
class TEstructModuls;
struct TTau;

// The metadata the service reads, by the names the main window hands them
// over with; none is owned, and any may be missing.
struct TObjectesDetReg {
    const TTaulaMeta* META = nullptr;      // column types
    const TTaules* TAU = nullptr;          // table descriptors
    const TTaulesModul* TAUMOD = nullptr;  // module tables
    const TEstructModuls* MOD = nullptr;   // module structure
};

// One entry of a link list: "D" (the record is the origin) or "I" (the
// record is the destination), the link type, "=" and the other record's id,
// as in "D3057=1520"; with further link columns as name=value lines
// ("XnoOrd", "XnoAtr" integers, "XnoDt1", "XnoDt2" date-times).
struct TEntradaVincle {
    QString text;
    QStringList columnes;
};
using TLlistaVincles = QList<TEntradaVincle>;

// A module's detail table and its key column; both empty when it has none.
struct TTaulaDetall {
    QString taula;
    QString clau;
    bool buida() const { return taula.isEmpty() || clau.isEmpty(); }
};

class TDetReg {
public:
    // estacio: the workstation number written into RegUlt and RegUMo.
    TDetReg(int estacio, TConnexioBD* connexio, const TObjectesDetReg& objectes);
    TDetReg(const TDetReg&) = delete;
    TDetReg& operator=(const TDetReg&) = delete;

    // Value lists are name=value lines; lines whose name begins with "reg"
    // (any case) are master columns, the others detail columns. Only columns
    // whose type the column types classify (TipusCamp) are written or read.

    // Saves a record: creates it (CrearRegistreComplet) when no "reg" row has
    // the id (0 creates); otherwise updates its master and detail columns
    // (the key column is never changed) and, when links are given, replaces
    // its links of each listed type (of every type without a type list).
    // Answers the record's id, 0 on failure. On success the value list has
    // lost its master lines (and after a creation carries the new key).
    int DesarRegistre(int modul, int id, const QList<int>* tipusVincles, const TLlistaVincles* vincles,
                      QStringList& valors);
    // Creates a record: master row, detail row (the key column set to the new
    // id) and links. Answers the new id, 0 on failure (nothing written, the
    // value list unchanged).
    int CrearRegistreComplet(int modul, QStringList& valors, const TLlistaVincles* vincles = nullptr);
    // Creates records of one module as CrearRegistreComplet would one after
    // another (the same rows, ids and numbers following on), but a run of
    // rows per statement, as one change: each value list, and the link list
    // of the same position when given. On SQLite and MySQL/MariaDB; on the
    // other kinds one record at a time. The new ids in list order, the value
    // lists carrying their keys; false on failure (nothing written). With
    // registres, on SQLite and MySQL/MariaDB, the master rows as written,
    // read from the values bound as a result's row is read (elsewhere none).
    bool CrearRegistresLot(int modul, QList<QStringList>& valors, const QList<TLlistaVincles>* vincles,
                           QList<int>& ids, QList<TRegistreReg>* registres = nullptr);
    // Inserts the master row of a new record: new id, number and base, server
    // time stamps, the defaults, and the master values given (RegStr cannot
    // be given). Answers the new RegId, 0 on failure.
    int NouRegistre(int modul, const QStringList& valorsMestre);
    // Updates master columns of one row; true when there was nothing to do.
    bool ActualitzarCamps(int id, const QStringList& valorsMestre);
    // Deletes the master row, the detail row and every link of a record.
    bool EsborrarRegistre(int modul, int id);
    // Deletes the links of a record in both directions, of one type (0: all).
    bool EsborrarVincles(int id, int tipus);
    // Creates the links of the list (of one type when the filter is above 0);
    // malformed entries are skipped.
    bool CrearVinclesLlista(int id, const TLlistaVincles& vincles, int filtre);
    // Replaces the links of a record of one type (0: all) by those of the list.
    bool ReferVincles(int id, const TLlistaVincles& vincles, int tipus);
    // Inserts one link from name=value lines XnoXfi, XnoOri, XnoDst (all
    // above 0, else nothing is written and the answer is false), XnoOrd,
    // XnoAtr, XnoDt1, XnoDt2.
    bool CrearVincle(const QStringList& valors);

    // True when id > 0 and "reg" has that RegId.
    bool IdRegistre(int id);
    // An integer column of the first row of a table under a condition
    // (program-built SQL text); 0 when there is none or it is not a number.
    int ValorCamp(const QString& taula, const QString& columna, const QString& condicio);
    // The detail row of a record as name=value lines of its classified
    // columns (date-times as "yyyymmddhhnnss", numbers with the program's
    // decimal comma, binary columns one character per byte, as they are
    // written); with ambMestre only when the record has its "reg" row.
    std::optional<QStringList> LlegirDetall(int modul, int id, bool ambMestre);
    // The parameter type letter of a column: "S" text, "D" date-time, "I"
    // integer, "Y" other number, "B" binary; "" when the column types do not
    // know the column or cannot classify its type.
    QString TipusCamp(const QString& taula, const QString& columna) const;
    TTaulaDetall TaulaDetall(int modul) const;
    const TTau* DescriptorTaula(const QString& taula) const;

    // Ids, numbers and the server clock.
    int SeguentIdMax();
    int SeguentIdSequencia();
    int SeguentIdVincle();
    int SeguentIdVincleSequencia();
    int IdPerNumero(int modul, int numero, int base);
    int SeguentNumero(int modul, int base);
    // The server's time, by the service's own clock: read again when 60
    // seconds or more have passed since its last read; in between the local
    // clock moved by the difference that read found.
    TDateTime AraServidor() { return rellotge_.Ara(connexio_); }

    // The type letter of a type name (the rules of TipusCamp).
    static QString LletraTipus(const QString& tipusSql);

private:
    // Runs a write as one change (joining a change in progress); torn: it
    // takes new ids, so it waits for the numbering turn.
    bool escriure(const std::function<bool()>& cos, bool torn = true);
    // A column of a new "reg" row but RegId, in insert order: its default
    // (an integer or a text; none for the server time stamps RegCre and
    // RegMod) and the master value given for it, if any: the first line of
    // its name, when it has a value and the column a type letter (RegStr is
    // never given).
    struct TColumnaMestre {
        TColumnaMestre(const QString& n, const QVariant& d) : nom(n), defecte(d) {}
        QString nom;
        QVariant defecte;
        QString valor;
        QString lletra;
    };
    QList<TColumnaMestre> columnesMestre(int modul, int numero, int base, const QStringList& valorsMestre) const;
    // The batch writer of the change in progress: made on first use, it goes
    // with its prepared statements when the change ends.
    TInsercioLot& insercions();
    int nouId(bool vincle);
    bool conflicte();
    bool actualitzarDetall(const TTaulaDetall& d, int id, const QStringList& valors);
    bool admetNul(const QString& taula, const QString& columna);
    bool filaActualitzada(const TConsulta& q, const QString& taula, const QString& clau, int id,
                          const QString& rutina);

    int estacio_;
    TConnexioBD* connexio_;
    TObjectesDetReg obj_;
    TRellotgeServidor rellotge_;
    // Ids taken by the write in progress, to tell a clash from another fault.
    QList<int> regIds_, xnoIds_;
    // Per table (lower case): its NOT NULL columns (lower case).
    QHash<QString, QStringList> obligatories_;
    int nivell_ = 0;
    std::shared_ptr<std::unique_ptr<TInsercioLot>> insercions_;
};
