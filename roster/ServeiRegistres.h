#pragma once
// How the roster model saves, reads and deletes its records: through the
// record service (TDetReg), on the service's connection.
//
// Saving replaces only the record's own outgoing links of the types the
// caller names: links that other records hold to it stay (the record
// service's own link replacement works in both directions). Each save is
// one change; a caller that saves several records as one change opens an
// outer TTransaccio on the connection and the saves join it.

#include "data/DetReg.h"
#include "data/RegistreReg.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class TConnexioBD;
class TDetReg;

// The value of name "nom" in name=value lines (names without case); empty when absent.
QString ValorDeLlista(const QStringList& valors, const QString& nom);
// The same read as an integer, 0 when absent or not a number.
int EnterDeLlista(const QStringList& valors, const QString& nom);
// The master row of a record; none when it is missing or unreadable.
std::optional<TRegistreReg> RegistrePerId(int id, TConnexioBD* connexio);

class TServeiRegistres {
public:
    TServeiRegistres(TDetReg* detReg, TConnexioBD* connexio) : detReg_(detReg), connexio_(connexio) {}

    TConnexioBD* Connexio() const { return connexio_; }
    TDetReg* DetReg() const { return detReg_; }

    // Saves a record of a module with its values (name=value; names that
    // begin with "reg" are master columns) and its links ("D" + type + "=" +
    // id, numbered in list order within each type). Id 0, or an id without a
    // master row, creates the record. The record's own outgoing links of each
    // type in tipusVincles are replaced by those of the list. Result: the
    // record's id, 0 on failure (nothing written then).
    int DesarRegistre(int modul, int id, const QList<int>& tipusVincles, const QStringList& vincles,
                      QStringList valors);
    // Creates new records of a module as DesarRegistre would one by one,
    // a run of rows per statement (TDetReg::CrearRegistresLot), as one
    // change, with their master rows as written (read back in one go where
    // the batch gives none). The new ids and
    // master rows in list order; none on failure (nothing written).
    std::optional<QList<std::pair<int, std::optional<TRegistreReg>>>> CrearRegistres(
        int modul, QList<QStringList> valors, const QList<TLlistaVincles>* vincles = nullptr);
    // Deletes the master row, the detail row and every link of a record.
    bool EsborrarRegistre(int modul, int id);
    // The detail row of a record joined with its master row as name=value
    // lines; none when the record is missing.
    std::optional<QStringList> LlegirDetall(int modul, int id);

private:
    TDetReg* detReg_;
    TConnexioBD* connexio_;
};
