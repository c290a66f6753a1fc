#pragma once
// The in-memory cache of value-list elements and the look-ups that need no
// control. The cache is the loader's TMemoriaMetadades::elementsLlistes (the
// preloaded lists), grown on demand: a list missing from it is read from
// "lid" the first time it is asked for. Element records are values: a record
// copied into a control or into another list's entry stays valid whatever
// happens to the entry it came from.
//
// Ids: a list is a positive multiple of 1000; its elements run from list + 1
// to list + 999, then negative. Any id or Tag given where a list is expected
// is reduced to id div 1000 x 1000; below 1000 there is no list and every
// routine gives its empty result.

#include "data/ComboElem.h"
#include "data/MemoriaMetadades.h"
#include "data/Transaccio.h"

#include <QString>
#include <functional>
#include <optional>

class TConnexioBD;

// A column of the list's definition (TLlistesDesp): "" or 0 before the
// definitions are loaded or for an unknown list.
QString TextDefinicioLlista(int llista, const char* columna);
int EnterDefinicioLlista(int llista, const char* columna);
// The list of a Tag or id: id div 1000 x 1000 (truncating); 0 below 1000.
int LlistaDeTag(qint64 tag);
// The display text of an element: its name; for view letter "A" its
// alternative code; for "C" the code, a blank and the name.
QString TextElementLlista(const TComboElem& e);
// The element's value as the list stores it (LisVal "I" id, "T" name, "A"
// alternative code; any other letter "").
QString ValorPerLletra(const TComboElem& e, const QString& lisVal);

// ---- Cache ----
// Reads the list into a new cache entry (an existing one stays) and returns
// its index; -1 when there is no list, no loaded cache or the read failed.
// List 19000 gets its "XX" elements first (renumbering LidOrd).
int recarregarLlista(qint64 id);
// Drops the list's entry, when there is one.
void descarregarLlista(qint64 id);
// The cached entry of the exact list, loaded on demand; nullptr when it
// cannot be loaded. The pointer is valid until the cache next changes.
TElementsLlista* elementsLlista(int llista);
// The same without loading it: nullptr when the list is not cached.
TElementsLlista* entradaLlista(int llista);
// Appends an element to the list's entry (when cached, and when the entry
// does not hold that element yet) under its display text, sorted by text
// when the list's LisAlf is 1. False when not cached.
bool afegirElementCache(int llista, const TComboElem& e);
// Gives the cached element of the id its new name and code (display text
// too). False when the list or the element is not cached.
bool canviarElementCache(int llista, int id, const QString& nom, const QString& alternatiu);
// Removes every cached element of the id from the list's entry.
void treureElementCache(int llista, int id);

// ---- Look-ups ----
// The stored value of the element by its list's LisVal (llista -1: the id's
// own list); "" when the list does not exist or the element is not cached.
QString valorElement(int element, int llista = -1);
// The stored form of an empty choice: "0" for LisVal "I" lists, else "".
QString valorBuit(qint64 tagOLlista);
// 0: ""; below 0: LidNom from "lid" (or the literal's text); above 0: the
// cached name.
QString nomLiteralElement(int element);
// As nomLiteralElement, but above 0 the cached display text, trimmed.
QString nomElementBD(int element);
// 0: ""; below 0: LidAlt from "lid"; above 0: the cached code.
QString altElementBD(int element);
// Display text of the first cached element with that code (case-sensitive).
QString textPerAlt(qint64 llista, const QString& alternatiu);
// Id of that element; -1.
int idPerAlt(qint64 llista, const QString& alternatiu);
// Id of the first element whose name equals the text without case; -1.
int idPerNom(qint64 llista, const QString& nom);
// Code of that element; "".
QString altPerNom(qint64 llista, const QString& nom);
// The list's LisDef.
int elementPerDefecte(qint64 tagOLlista);
// The cached record; when absent, the row read from "lid" (view letter of
// its own list); nullopt when the row does not exist.
std::optional<TComboElem> elementDeLlista(int llista, int element);
// 0: nullopt; else the record from its list's cache, or read from "lid".
std::optional<TComboElem> comboElemBD(int element);

// Inserts a typed text as a new element of an "I" list (id from
// NouIdElementLlista in the same change, order given, empty code and icon),
// as one change. The list's element of that name (without case) that an
// earlier insert stored is that element: nothing is written, so that a text
// is never inserted twice. With Desat, the element. Should the COMMIT get no
// reply, once the connection is open again the list's cache entry is read
// again and rellegit receives the element of that name as stored (nullopt:
// not stored; the user then hears noDesat). NoDesat, nothing written, for a
// list of another kind too.
struct TElementTeclejat {
    TResultatCanvi resultat = TResultatCanvi::NoDesat;
    std::optional<TComboElem> element;
};
TElementTeclejat InserirElementTeclejat(int llista, const QString& text, int ordre, TConnexioBD* connexio = nullptr,
                                        std::function<void(std::optional<TComboElem>)> rellegit = {},
                                        const QString& noDesat = {});
