#pragma once
// Creating, renaming and numbering master rows of "reg" for the record pages
// and list windows (the second write path beside the record service).
//
// A record number is taken in the numbering turn kept in a holder
// (NumBase.h): the caller inserts its row and then frees the holder, so the
// number, the row and whatever else the caller writes meanwhile are one
// change, and no other writer (the record service included) takes the same
// number or id.

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/DataHora.h"
#include "data/NumBase.h"
#include "data/RegistreReg.h"

class TConnexioBD;

// The next record number of a module: MAX(RegNum) + 1 among its rows of every
// state in the counted base (0 for StrNum "S", else the base given), of the
// record type when StrUni is "T"; for "S" at least the base given. The turn
// stays held in the holder. 0 when the turn could not be had or the maximum
// could not be read (reported; the holder's change then rolls back).
int SeguentRegNum(TTitularNumeracio& titular, int modul, int tipus, QChar strUni, QChar strNum, int base,
                  TConnexioBD* connexio = nullptr);

// Inserts a master row with every column (RegEst "A", RegBlo "D", tree
// columns 0, RegUlt and RegUMo the workstation). The id comes from the id
// range of the module or from the database, by the database kind. True when
// the row was inserted; false (reported) when no id could be had or the
// insert failed: nothing is written.
bool NouRegistre(int modul, int tipus, int numero, int obertTancat, const QString& sufix, const QString& prefix,
                 TDateTime modificat, TDateTime creat, const QString& nom, int versioAnterior, int base,
                 TConnexioBD* connexio = nullptr);

// Updates master columns of a row as one change: set items in which ":Ara"
// stands for the time given, or the server's current time when none is
// given (0), and ":_Nom" for the name given.
bool ActualitzarMestre(int registre, const QStringList& sets, const QString& nom = {},
                       TConnexioBD* connexio = nullptr, TDateTime ara = 0);

// Renames a row in place (RegNom, RegTip, RegMod the time given or else the
// server clock, RegBlo "D", RegUlt the workstation).
bool CanviarNomRegistre(int registre, int tipus, const QString& nom, TConnexioBD* connexio = nullptr,
                        TDateTime modificat = 0);

// The numbering identity of a row; false (outputs 0 or empty) when it does
// not exist or the read failed. modificat, when given, receives its RegMod.
bool DadesNumeracioRegistre(int registre, int& numero, int& base, QString& sufix, QString& prefix, TDateTime& creat,
                            int& tipus, TConnexioBD* connexio = nullptr, TDateTime* modificat = nullptr);

// The modification stamp a change of a record writes: ara (the server's
// time), or the second after the stamp the row holds (anterior) when ara
// is not in a later second, so that every change moves the stored stamp
// (RegMod keeps seconds) and the stamp tells which change stands.
TDateTime SegellModificacio(TDateTime ara, TDateTime anterior);

// The stamp a record's row holds, and its closed flag (RegTan) when tancat
// is given, read by a change that writes the record and decides by them (a
// card's save): the row stays locked until the change ends (a locking read
// on MySQL/MariaDB, SQL Server and Oracle; on SQLite the write lock the
// change took when it began), so that no other writer changes them between
// this read and the change's own write. Only Trobada fills segell and
// tancat; a read that failed (Fallada) is never a missing row.
TLecturaFila LlegirSegellPerCanviar(int registre, TDateTime& segell, TConnexioBD* connexio = nullptr,
                                    int* tancat = nullptr);

// What MoureSegells did: the stamp the records now hold (0 when none of
// them has a row) and the one each held before.
struct TSegellsMoguts {
    TDateTime segell = 0;
    QHash<int, TDateTime> abans;
};

// Moves the modification stamp of records whose rows a change writes
// outside their card's save (their phones, links, or the stamp itself; not
// their closed flag, which leaves the stamp as it is and which a card's save
// compares itself): read with the rows locked as LlegirSegellPerCanviar does,
// then one stamp past every one of them and the server's time
// (SegellModificacio), so that the check of a card that loaded any of them
// before sees the change. Called first in the writer's change, before its
// other writes; it joins that change (or runs as one of its own). nullopt
// when the read or the write failed (reported); ids without a row are left
// out.
std::optional<TSegellsMoguts> MoureSegells(const QList<int>& registres, TConnexioBD* connexio = nullptr);

// RegNum, "/" and RegBase when the base is not 0; with affixes between the
// prefix and the suffix. "" for record 0 or below, a missing row or a failure.
QString CodiRegistre(int registre, bool ambAfixos, TConnexioBD* connexio = nullptr);

// The workstation that holds a record open for editing: nobody (0).
int UsuariBloqueigRegistre(int registre, int modul, bool marca);
