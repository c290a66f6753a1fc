#pragma once
// Writing links between records (rows of "xno") for the record pages and
// list windows, and the next record ids, link ids and sequence values.
//
// A link is written by DesarVincles alone: it checks both records first,
// replaces an active link of the same type between them, and follows a
// record replaced by a newer version to that version. The checks, the id
// and the replacement are one change in the numbering turn (NumBase.h):
// a refusal or a failure leaves the old link as it was.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/DataHora.h"
#include "data/NumBase.h"

class TConnexioBD;

struct TDadesVincle {
    int Tipus = 0;          // link type (xfi)
    int Origen = 0;         // XnoOri
    int Ordre = 0;          // XnoOrd
    int Desti = 0;          // XnoDst
    int Atribut = 0;        // XnoAtr
    TDateTime DataInici = 0;  // XnoDt1
    TDateTime DataVincle = 0; // XnoDat; 0: the program's current date-time
    int Estat = 0;          // XnoEst: 0 active, 1 withdrawn
    int Fix = 0;            // XnoFix
    TDateTime DataFi = 0;   // XnoDt2
    bool Silenci = false;   // refusals are not told to the user
    bool LlegirId = true;   // read back an id the database assigned (else the answer is 1)
};

// A link refused because of one of its records: that record, its name as
// stored ("" when it has no row) and the literal that says why (29457 not
// found, or replaced by no active version; 29459 deactivated).
struct TRefusVincle {
    int Registre = 0;
    QString Nom;
    int Literal = 0;
};

// Writes one link. Unless the type is 1013 or the state is not 0, both
// records must be active: a missing or deactivated record refuses the link
// (told unless silent), another state refuses it silently, and a record
// superseded by a newer active version is replaced by that version (told
// unless silent). An accepted link replaces the active link of the same
// type between the same records (of the same start date when the type's
// XfiDt1 is above 0). The answer is the new link's id (1 for a link written
// whose database-assigned id was not to be read back); 0 when nothing was
// written (refusal, no id could be reserved, or a failed statement, which
// leave the old link in place). A refusal for a missing or deactivated
// record is handed to refus, when given, told or not.
int DesarVincles(const TDadesVincle& vincle, TConnexioBD* connexio = nullptr, TRefusVincle* refus = nullptr);

// Writes links in their order as DesarVincles would one after another, and
// stops at the first that it would not write (the ones before it stay in the
// caller's change). Links between two active records (or of type 1013, or
// not active) whose id the database assigns and is not read back go a few
// hundred at a time: one statement removes the active links they replace
// and one writes them all. The others (records to check further, ids to
// reserve or to read back, every link on Access and Oracle) go through
// DesarVincles one by one. True when every link was written; the refusal
// that stopped it goes to refus, when given.
bool DesarVinclesLot(const QList<TDadesVincle>& vincles, TConnexioBD* connexio = nullptr,
                     TRefusVincle* refus = nullptr);

// The records among ids that a link can no longer have, as a refused link
// names them (TRefusVincle): one no longer stored (29457, no name) or
// deactivated (29459, its name as stored), in the order of ids; the others
// (active, or replaced by a newer version) are not listed. nullopt when
// the read failed.
std::optional<QList<TRefusVincle>> RegistresNoVinculables(const QList<int>& ids, TConnexioBD* connexio = nullptr);

// The active links of a record as their origin, of the types given, as
// "type|destination|attribute" texts in a fixed order, read by a change that
// writes the record and decides by them (a card's save): the rows stay
// locked until the change ends (a locking read on MySQL/MariaDB, SQL Server
// and Oracle; on SQLite the write lock the change took when it began), so
// that no other writer changes them between this read and the change's own
// writes. nullopt when the read failed.
std::optional<QStringList> LlegirVinclesPerCanviar(int origen, const QList<int>& tipus, TConnexioBD* connexio = nullptr);

// Withdraws (XnoEst=1) or, with esborrar, deletes the active links of a type
// between two records. False when the statement failed.
bool TreureVincle(int tipus, int origen, int desti, bool esborrar, TConnexioBD* connexio = nullptr);

// Next free link id of a range (0: 1 to 89999, 1: 90001 to 99999, 2: above
// 100000; range 0 full goes on in range 2). The holder keeps the numbering
// turn until the caller frees it after writing the row. -1 on failure.
int SeguentXnoId(int rang, TTitularNumeracio& titular, TConnexioBD* connexio = nullptr);
// Next free record id of a range, in the numbering turn; -1 on failure.
int SeguentRegId(int rang, TConnexioBD* connexio = nullptr);
// Next value of the sequence "S_" + name + "_" + column (name + "ID" when no
// column) of the signed-in user (Oracle); -1 on failure or a name that is no
// plain identifier.
int SeguentValorSequencia(const QString& nom, const QString& columna = {}, TConnexioBD* connexio = nullptr);
// The first active record of the chain of newer versions (RegAnt) of a
// record; 0 when the chain ends, or loops (reported), without one.
int VersioActivaSeguent(int registre, TConnexioBD* connexio = nullptr);
