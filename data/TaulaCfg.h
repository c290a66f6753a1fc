#pragma once
// Settings tables. "cfg" holds the program's settings by group and key; it
// is loaded whole into a TTaulaCfg after the first connection, and every
// reader asks that object. "cfgext" holds preferences per workstation, read
// and written directly by the routines below. Keys compare without case.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "data/Transaccio.h"

class TConnexioBD;
class TConsulta;

// One "cfg" row in memory.
struct TRegistreCfg {
    int grup = 0;
    QString clau;
    QString valor;
};

// The conditions that find a key of a group (":_Id", ":_Acc") without case,
// with the kind's own upper-case function (Access has no UPPER).
QStringList CondicionsClauCfg(int tipusBD);

class TTaulaCfg {
public:
    // Loads every row on the connection (not owned).
    explicit TTaulaCfg(TConnexioBD* connexio);
    TTaulaCfg(const TTaulaCfg&) = delete;
    TTaulaCfg& operator=(const TTaulaCfg&) = delete;

    // Reads the rows of one group (0 or below: every group) into memory:
    // stored keys get their stored value, new keys are added, keys missing
    // from the database stay. False when the statement failed.
    bool Carregar(int grup);

    // Writes a value: memory first, then the database row is replaced (at
    // most one row per group and key, whatever the key's letter case). False
    // when the database write failed: it is rolled back, the old row stays
    // and memory keeps the new value for this run.
    bool PosarValor(int grup, const QString& clau, const QString& valor);
    // Moves a key to another group with a new value (one row afterwards).
    bool MoureValor(int deGrup, int aGrup, const QString& clau, const QString& valor);
    // Removes a key from memory and the database.
    bool TreureValor(int grup, const QString& clau);

    // "key=value" lines of a group in its order (empty for an unknown group);
    // with recarregar the group is read again first.
    QStringList Valors(int grup, bool recarregar = false);
    // The value in memory; "" when the group or the key is missing.
    QString Valor(int grup, const QString& clau) const;

    // Memory only.
    void PosarMemoria(int grup, const QString& clau, const QString& valor);
    void TreureMemoria(int grup, const QString& clau);

    // The key's value as stored in a group, read now: no row (an empty
    // optional inside), or nullopt when the read failed.
    std::optional<std::optional<QString>> ValorDesat(int grup, const QString& clau);

private:
    bool escriure(int esborrar1, int esborrar2, int grup, const QString& clau, const QString* valor);
    TRegistreCfg* trobar(int grup, const QString& clau);

    TConnexioBD* connexio_;
    QHash<int, QList<TRegistreCfg>> grups_;   // rows of each group in their order
};

// Per-workstation preferences ("cfgext"), on the connection or the context's
// main one. The user is the workstation's host name. Values travel as bound
// parameters.

// Every column of the rows of a group, narrowed to a user and a key when
// they are given; nullptr when the statement fails.
std::unique_ptr<TConsulta> ObrirConfUsuari(int grup, const QString& usuari, const QString& clau,
                                           TConnexioBD* connexio = nullptr);
// Replaces the row of group, key and user in one change; not stored, the
// earlier row stays. relectura: what to read back should its COMMIT get no
// reply.
TResultatCanvi DesarConfUsuari(int grup, const QString& clau, const QString& usuari, const QString& titol,
                               const QString& valor, TConnexioBD* connexio = nullptr, const TRelectura& relectura = {});
// Deletes the row of group, key and user in one change.
TResultatCanvi EsborrarConfUsuari(int grup, const QString& clau, const QString& usuari,
                                  TConnexioBD* connexio = nullptr, const TRelectura& relectura = {});
// CfgExtTxt of the row; "" when there is none or the statement fails.
QString LlegirConfUsuari(int grup, const QString& clau, const QString& usuari, TConnexioBD* connexio = nullptr);
// The same, telling the two apart: a null text when there is no row,
// nothing when the statement failed.
std::optional<QString> ConfUsuariDesada(int grup, const QString& clau, const QString& usuari,
                                        TConnexioBD* connexio = nullptr);
