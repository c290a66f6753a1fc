#pragma once
// The link descriptors of a record page and their link entries: building
// them from the link types of the page class, the in-memory operations that
// the pages, grid editors, default values and the card call on them, and the
// values a link write takes from one entry.
//
// A descriptor is a DefRelacio (data/VinclesRelacio.h). The page uses its
// spare fields as follows (accessors below):
//   Auxiliar1 XfiObl, Auxiliar2 XfiEsb, Auxiliar3 XfiNum of the listed type
//   itself, Auxiliar4 XfiId of the listed type itself, Canviat the entries
//   differ from what is stored, Marca2 the changed flag survives clearing,
//   Comptador the fixed value written as XnoFix.
// An entry is a DefVincle; EstatEdicio 1 marks an entry made on the page.
//
// The descriptor at index i is addressed by the Tag 5,000,000 + i; a Tag
// whose value divided by 1,000,000 is not 5 addresses nothing. Every
// operation given an index out of range or a key with no descriptor does
// nothing (0, -1 or an empty list).

#include "common/DataHora.h"
#include "data/EscripturaVincles.h"
#include "data/VinclesRelacio.h"
#include "records/ServeisLlistes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TLlistaXfi;
struct TDefElement;
struct TRegistreXfi;

using TRelacions = std::vector<std::unique_ptr<DefRelacio>>;

inline constexpr qint64 BaseTagRelacio = 5000000;

// ---- the page's names for the descriptor's spare fields ----
inline int& XfiObl(DefRelacio& r) { return r.Auxiliar1; }
inline int XfiObl(const DefRelacio& r) { return r.Auxiliar1; }
inline int& XfiEsb(DefRelacio& r) { return r.Auxiliar2; }
inline int XfiEsb(const DefRelacio& r) { return r.Auxiliar2; }
inline int& NombrePropi(DefRelacio& r) { return r.Auxiliar3; }
inline int NombrePropi(const DefRelacio& r) { return r.Auxiliar3; }
inline int& TipusPropi(DefRelacio& r) { return r.Auxiliar4; }
inline int TipusPropi(const DefRelacio& r) { return r.Auxiliar4; }
inline bool& Fixat(DefRelacio& r) { return r.Marca2; }
inline int& ValorFix(DefRelacio& r) { return r.Comptador; }
inline int ValorFix(const DefRelacio& r) { return r.Comptador; }
inline bool EsDatat(const DefRelacio& r) { return r.XfiDt1 > 0; }
// A single link: the count of the listed type itself when reversed.
inline bool EsUnic(const DefRelacio& r) { return (r.XfiRev != 0 ? r.Auxiliar3 : r.XfiNum) == 1; }

// ---- tags ----
// Index of the descriptor a tag addresses; -1 for a tag that is no link
// tag or addresses past the list.
int IndexPerTag(const TRelacions& relacions, qint64 tag);
inline qint64 TagRelacio(int index) { return BaseTagRelacio + index; }

// ---- building ----
// The link type a page uses for a listed type: 3275 to 3279 stand for 3075,
// 3076, 3077, 3078 and 3346; every other type for itself.
int TipusEnPagina(int tipus);
// A descriptor built from a listed link type row, used under the type id
// given (its own, or the one TipusEnPagina maps it to). A type with a
// reverse type takes the reverse-dependent fields from the reverse type's
// row (-1 for the linked structure when that row is missing). The listed
// row and the cache stay as they are.
std::unique_ptr<DefRelacio> DescriptorDeTipus(const TRegistreXfi& fila, int tipus, const TLlistaXfi& xfi);
// Appends the descriptors of the page class whose origin structure is the
// page's structure (type 6111 left out), in the class's XfiOrd order.
void AfegirRelacionsClasse(TRelacions& relacions, const QString& classe, int estructura, const TLlistaXfi& xfi);
// Appends the generic descriptors (class "TReg", 1014 and 1016 left out,
// XfiOtn 0 and XfiOst 0, no reverse look-up).
void AfegirRelacionsGeneriques(TRelacions& relacions, const TLlistaXfi& xfi);
// Whether a page gets the generic descriptors: a record of a structure
// other than 1002, opened neither through a link type nor as a further page,
// of a module that keeps notes.
bool TeRelacionsGeneriques(const TDefElement& element, int numPagina);

// ---- look-ups ----
// The first descriptor of a key (link type); nullptr when none.
DefRelacio* RelacioPerClau(const TRelacions& relacions, int clau);
// Linked id of the key's first entry; 0 when none or no such key.
int PrimerIdVincle(const TRelacions& relacions, int clau);
// Undated type: the first entry's linked id. Dated type: the entry with the
// latest XnoDt1, or with primer the smallest XnoDt1 before 31/12/2099. 0
// when there is none.
int ValorVincle(const DefRelacio& relacio, bool primer = false);
// The linked ids of the key's entries.
QList<int> LlistaVincles(const TRelacions& relacions, int clau);
// Index of the last descriptor whose reverse type is the type; -1.
int IndexRelacioInversa(const TRelacions& relacions, int tipus);

// ---- changes (each sets the changed flag when it adds or removes) ----
// Adds an entry through a link control: a single, undated descriptor first
// loses its entries. XnoOrd is the number of entries before it.
DefVincle* ModificarVincleControl(DefRelacio& relacio, int propi, int altre, TDateTime dt2, TDateTime dt1,
                                  int atribut);
// Updates the key's entry of that linked id (and XnoDt1 for a dated type) or
// appends a new one (XnoOrd the new count); nullptr when the key has no
// descriptor.
DefVincle* AfegirVincle(TRelacions& relacions, int clau, int propi, int altre, TDateTime dt2, TDateTime dt1,
                        int atribut);
// The key's entries become exactly one entry (XnoOrd 1).
void FixarVincle(TRelacions& relacions, int clau, int propi, int altre);
// Appends one entry with all its values.
void AfegirVincleComplet(TRelacions& relacions, int clau, int propi, int altre, int ordre, int atribut,
                         TDateTime dt1, TDateTime dt2);
// The entries of a descriptor become those of the linked records a list
// hands over, in the list's order, each with the attribute at its position
// (0 past the end of the attributes). A record the descriptor had linked
// already keeps its entries as they were, the stored ones with their dates
// (a dated type keeps each of them, though the list shows the record once)
// and each with its own attribute unless the list gives the record another;
// a record new to the descriptor gets a new entry without dates. desti gives
// the record each one is linked to (its version in force; 0 or less leaves it
// out), the listed record itself when empty. XnoOrd is the position from 1
// with perPosicio, else the number of entries before it.
void LliurarVincles(DefRelacio& relacio, int propi, const QList<int>& ids, const QList<int>& atributs,
                    bool perPosicio, const std::function<int(int)>& desti = {});
// The key's entries become one per linked id as LliurarVincles gives them,
// XnoOrd from 1.
void CopiarVincles(TRelacions& relacions, int clau, int propi, const QList<int>& atributs, const QList<int>& ids);
// Removes every entry of the linked id from the descriptors of the key.
void EliminarVincle(TRelacions& relacions, int clau, int altre);
// Removes the first entry of the linked id from one descriptor.
void EliminarVincleControl(DefRelacio& relacio, int altre);
// Removes every entry, or only those made on the page, last to first.
void NetejarEnllasos(DefRelacio& relacio, bool nomesNoDesats);
// Removes every entry of the key's first descriptor.
void ActualitzarVinclesClau(TRelacions& relacions, int clau);
// A link control chose one record (0: none): when it differs from the
// descriptor's first linked id, the descriptor is cleared (a dated type keeps
// its stored history and loses only the entries made on the page) and the
// record added when positive. True when something changed.
bool CanviarVincleControl(DefRelacio& relacio, int propi, int id);
// A multiple link control ticked these records: cleared as above, then one
// entry per id. Ticking the records already linked changes nothing. True
// when something changed.
bool ReemplacarVinclesControl(DefRelacio& relacio, int propi, const QList<int>& ids);
// A chooser confirmed: every entry is replaced by one per chosen id (XnoOrd
// from 1, the attribute of the same position, 0 past the end); for a dated
// type the entries handed back replace them instead. Flags the descriptor.
void AplicarEleccio(DefRelacio& relacio, int propi, const QList<int>& ids, const QList<int>& atributs,
                    std::vector<std::unique_ptr<DefVincle>>* copiesDatades = nullptr);
// The link records a dated pick starts from ("SEL"), one per entry in order:
// its linked record and dates, the entry's own date; only an entry not
// stored yet may have its dates changed in the pick.
QList<TVincleSel> VinclesSeleccio(const std::vector<std::unique_ptr<DefVincle>>& entrades);
// The entries a confirmed dated pick hands back, in the pick's order (XnoOrd
// from 1): each entry the link record stands for, with the dates chosen, or
// a new entry made on the page for a link made in the pick.
std::vector<std::unique_ptr<DefVincle>> EntradesTriades(const DefRelacio& relacio, int propi,
                                                        const QList<TVincleSel>& triats,
                                                        const std::vector<std::unique_ptr<DefVincle>>& entrades);

// ---- the descriptor as a text (an undo within one edit puts it back) ----
// Its flags and every entry with all its values.
QString TextRelacio(const DefRelacio& relacio);
// Puts back what TextRelacio gave: the entries of the same linked records in
// the same order take their values in place, any other list replaces them.
// An entry put back that was not stored yet keeps the id and the link date
// of the stored link to the same record (of the same start date for a
// dated type) that the descriptor held: the one a save whose answer was
// lost wrote, which a read-back loaded.
void PosarTextRelacio(DefRelacio& relacio, const QString& text);

// ---- writing ----
// The link row that saving one entry writes for the record: origin and
// destination by direction (reverse descriptors and types 1008 and 1015 take
// the linked record as origin), type 1009 as 1008, the order by position
// (from 1) except for types 1051 to 1054 and 4043, which keep their own, the
// entry's dates and attribute and the descriptor's fixed value. An entry read
// from the database (it has its XnoId) keeps its own XnoDat; one made on the
// page takes the write's time (ara).
TDadesVincle DadesEscripturaVincle(const DefRelacio& relacio, const DefVincle& vincle, int registre, int posicio,
                                   TDateTime ara);
