#pragma once
// Master record rows ("reg") in memory, and the program's cache of them by
// record id.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/DataHora.h"

class TConnexioBD;
class TResultat;

// What reading one record's row found: the row, no row, or nothing known
// because the statement failed (the query object reported it; a lost
// connection is told to the user). A failed read is never a missing row.
enum class TLecturaFila { Trobada, NoHiEs, Fallada };

// One row of "reg".
struct TRegistreReg {
    int RegId = 0;
    int RegStr = 0;
    int RegTip = 0;
    int RegNum = 0;
    int RegBase = 0;
    QString RegEst = QStringLiteral("A");
    QString RegNom;
    TDateTime RegCre = 0;
    TDateTime RegMod = 0;
    int RegPare = 0;
    int RegFill = 0;
    int RegDarrer = 0;
    int RegGran = 0;
    int RegPetit = 0;
    int RegAnt = 0;
    int RegPos = 0;
    QString RegBlo = QStringLiteral("D");
    int RegUlt = 0;
    int RegUMo = 0;
    QString RegPrf;
    QString RegSuf;
    int RegTan = 0;

    // From the current row of an open result that carries every column of
    // "reg" (nullptr: the defaults).
    static TRegistreReg CreateDeDades(const TResultat* dades);
    // The row of an id read on a connection; the defaults (RegId 0) when it
    // is missing or the read fails (lectura, when given, tells which).
    static TRegistreReg CreatePerId(int id, TConnexioBD* connexio, TLecturaFila* lectura = nullptr);
    // From name=value lines: integers (0 when absent or not a number), RegEst
    // its first letter ("A" when empty), RegNom at most 255 characters,
    // RegCre/RegMod as date-time texts, RegBlo "B" or else "D", RegPrf and
    // RegSuf at most 6 characters.
    static TRegistreReg CreateDeValors(const QStringList* valors);
    static TRegistreReg CreateCopia(const TRegistreReg* altre) { return altre ? *altre : TRegistreReg(); }

    // RegNum, followed by "/" and RegBase when the base is above 0 ("17/2024").
    QString TextNumero() const;
    void Inicialitzar() { *this = TRegistreReg(); }
    void LlegirDades(const TResultat& dades);
    // The same from the values of the columns by name (a column without
    // value reads as NULL), read as a result's are read.
    void LlegirValors(const std::function<QVariant(const QString&)>& valor);
    // An integer column by name without case; nullopt for any other name.
    std::optional<int> ValorEnter(const QString& columna) const;
};

// The cache of master rows by RegId, loaded on demand. Rows stay owned by
// the cache until it is destroyed: a reload puts a new row in place and
// keeps the old one alive (with its old values) for whoever holds it.
class TLlistaReg {
public:
    explicit TLlistaReg(TConnexioBD* connexio);
    TLlistaReg(const TLlistaReg&) = delete;
    TLlistaReg& operator=(const TLlistaReg&) = delete;

    // The cached row of an id, loaded when not cached (or always, with
    // reload); nullptr for id 0, a missing row or a failed read (lectura,
    // when given, tells which; id 0 has no row).
    const TRegistreReg* Registre(int id, bool recarregar = false, TLecturaFila* lectura = nullptr);
    // The cached row of an id, without loading; nullptr when not cached.
    const TRegistreReg* Guardat(int id) const { return perId_.value(id); }
    // The id's row is no longer found (it stays alive).
    void Invalidar(int id);
    // An integer column of a cached row, without loading; 0 when the id is
    // not cached or the column is not an integer column.
    int ValorCamp(int id, const QString& columna) const;

private:
    TConnexioBD* connexio_;
    std::vector<std::unique_ptr<TRegistreReg>> files_;  // every row, stale ones included
    QHash<int, const TRegistreReg*> perId_;
};
