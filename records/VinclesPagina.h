#pragma once
// The links of a record page's record: reading them from "xno" in two
// statements (rows that point at the record, rows that leave it), handing
// them to the page's link descriptors, the look-ups on descriptors and
// entries that pages make without the database, and two writes and reads
// on links (moving a record's links to another record, linked ids with
// those inherited from the record's ancestors).

#include "common/DataHora.h"

#include <QList>
#include <memory>
#include <vector>

class TConnexioBD;
struct DefRelacio;
struct DefVincle;
struct TDefElement;

using TLlistaVincles = std::vector<std::unique_ptr<DefVincle>>;

// The descriptor index a tag addresses: tag mod 5,000,000 when tag div
// 1,000,000 is 5; -1 otherwise.
int IndexPerTagVincle(qint64 tag);

// Reads the rows of "xno" of a record: first those whose destination is
// the record, then those whose origin is it, only active ones when
// nomesActius (a record in state "A"). Rows leaving the record go to
// directes; the others, when active, to inversos; each row once. Entries
// keep the row's ends (Propi = XnoOri, Altre = XnoDst). Both lists are
// emptied first. False when a statement failed (the lists keep what was
// read before it).
bool LlegirVinclesRegistre(int registre, bool nomesActius, TLlistaVincles& directes, TLlistaVincles& inversos,
                           TConnexioBD* connexio = nullptr);

// A new copy of an entry (every field).
std::unique_ptr<DefVincle> CopiarEntrada(const DefVincle& entrada);
// Replaces desti with copies of the entries of origen.
void CopiarVincles(const TLlistaVincles& origen, TLlistaVincles& desti);

// Appends the read rows to the descriptors that take them: a descriptor
// whose XfiHer is not 1 takes, from inversos when it has a reverse type
// (XfiRev), else from directes, every row of its link type (XfiId). The
// entries are normalised: Propi the record, Altre the other end.
void RepartirVincles(const std::vector<std::unique_ptr<DefRelacio>>& relacions, int registre,
                     const TLlistaVincles& directes, const TLlistaVincles& inversos);

// Index of the descriptor of a link type; -1 when none.
int IndexDescriptorVincle(const std::vector<std::unique_ptr<DefRelacio>>& relacions, int clau);
// The linked ids of a descriptor's entries, in order.
QList<int> IdsEntrades(const DefRelacio& relacio);
// Index of the entry of a linked record; for a dated link type (XfiDt1
// above 0) the entry's XnoDt1 must equal the date too. -1 when none.
int IndexEntradaVincle(const DefRelacio& relacio, int idVinculat, TDateTime data);
// The linked record of a descriptor shown by one control: the first entry
// not yet saved; else the entry with the latest XnoDt1 (only dates above
// 1000 count), failing that the one with the latest XnoDat. -1 when there
// is no descriptor or no entry.
int VincleActual(const DefRelacio* relacio);
// Distinct ids linked to the record that belong to a module: the entries of
// the descriptors whose origin or linked structure is the module, then the
// origins of the rows pointing at the record whose link type starts at the
// module (the context's link types).
QList<int> IdsVinculatsModul(const std::vector<std::unique_ptr<DefRelacio>>& relacions,
                             const TLlistaVincles& inversos, int modul);
// The origins of the rows pointing at the record with a link type, in order.
QList<int> OrigensTipus(const TLlistaVincles& inversos, int tipus);

// Moves the active links of a record to another one: first the links that
// leave it, then those that point at it, leaving out the excluded link
// types. One change (it joins a transaction open on the connection); a
// failing first statement skips the second. False when it failed.
bool TraspassarVincles(int idNou, int idAntic, const QList<int>& tipusExclosos, TConnexioBD* connexio = nullptr);

// The ids linked through a descriptor and their attributes, from the
// database: the record's own active links (its record id above 0) in row
// order; for an inherited descriptor (XfiHer 1) then the links of each
// ancestor, from the element's parent for a new record (Mode 1) or the
// stored parent otherwise: a new id comes with its attribute negated, an id
// already present keeps the larger absolute attribute, negated. The walk
// ends at a parent of 0 or below, a failed read, or an ancestor met before
// (a cycle in the parent chain).
void VinculatsAmbHerencia(const DefRelacio& relacio, const TDefElement& element, QList<int>& ids,
                          QList<int>& atributs, TConnexioBD* connexio = nullptr);
