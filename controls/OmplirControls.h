#pragma once
// Filling list controls with records: combo boxes, list boxes, radio groups,
// check list boxes, check-list drop-downs, or a bare list of entries. Every
// entry is a text with the record id as its object. The persons, 3001 and
// 3008 names come from the lists the start-up loader keeps, brought up to
// date first; agents and shifts from the roster model; everything else is
// read on each call.
//
// A control of a kind a routine does not serve (or a plain Qt widget) is
// left alone, and so is a control whose statement fails. The agent and shift
// fills take the roster model given, else the program's (quadrant()); with
// none loaded they leave the control alone.

#include "common/DataHora.h"
#include "data/LectorSql.h"

#include <QList>
#include <QString>

class QComboBox;
class QWidget;
class TComboBox;
class TGrups;

// One entry: the text shown and the record id it stands for.
struct TEntrada {
    QString text;
    int id = 0;
    bool operator==(const TEntrada&) const = default;
};
using TEntrades = QList<TEntrada>;

// The entries sorted by text without case (stable).
void OrdenarEntrades(TEntrades& entrades);

// The module's records. 3002, 3001 and 3008 come from the loader's name
// lists (refreshed): while the loader still runs the routine waits for it
// with events flowing; when it ended without handing its lists over, the
// control is left alone and the failure reported. 3029 gives an empty list,
// 3028 the agents of the roster model, 31 on a combo box the structures.
void OmplirControlLlista(QWidget* control, int modul, bool ordenar, const TGrups* grups = nullptr);
bool OmplirControlLlista(TEntrades& llista, int modul, bool ordenar, const TGrups* grups = nullptr);

// Flags of OmplirControlLlistaFiltrat: "I" numbers ascending, "1" numbers
// descending, "G" literal numbers.
// Fills from the module's detail table (active records): the display column
// with the key as object, narrowed to the ids (when any) and the extra
// condition (program text with bound values). Nothing happens when the
// module has no detail table, or the statement cannot be opened (reported).
void OmplirControlLlistaFiltrat(QWidget* control, int modul, const QString& columnaText, bool ordenar,
                                const QList<int>& ids, const QString& flags, const TCondicio& extra = {});

// The roster model's shifts whose calendar has a day in the range (all of
// them with tots, else those whose calendar lies over the range), sorted.
void OmplirComboTorns(QWidget* combo, bool tots, TDateTime des, TDateTime fins, const TGrups* grups = nullptr);
void OmplirComboTorns(TEntrades& llista, bool tots, TDateTime des, TDateTime fins, const TGrups* grups = nullptr);
// Record numbers ("12", or "12/2020" with a base), highest base and number first.
void OmplirControlNumeros(QWidget* control, int modul);
// The modules of the structures table, by their module name, sorted.
void OmplirComboEstructures(QWidget* combo, const QString& lletra);
void OmplirComboEstructures(TEntrades& llista, const QString& lletra);
// The agents of the roster model active today: code with id, sorted.
void OmplirControlAgents(QWidget* control, const TGrups* grups = nullptr);
// "index#a#b#c": the items a, b, c with the indexed one selected; a single
// piece only clears; an index that is no number selects nothing.
void OmplirComboText(QComboBox* combo, const QString& text);

// Selects the entry of the id, adding the record when it is missing; 0 or
// below selects nothing and empties the text. The hint shows the selection.
void SeleccionarComboPerId(TComboBox* combo, int id);
// Adds one active record; its index, or -1.
int AfegirRegistreCombo(int id, QComboBox* combo);
// Selects the entry with the text (without case), or the combo's own text
// trimmed when the text is empty.
void SeleccionarComboPerText(QComboBox* combo, const QString& text);
// Adds an entry, sorts the items and selects the text.
void AfegirItemComboOrdenat(QComboBox* combo, int id, const QString& text);

// Bring a loader name list up to date (at most once a minute): persons by
// document number (HumDNI), 3001 by name (RegNom), 3008 by name (ComNom).
void RefrescarNomsPersones();
void RefrescarNoms3001();
void RefrescarNoms3008();

// Every combo box of the form that has no drop-down hook yet gets one that
// widens its list to the widest item.
void AssignarDesplegarCombos(QWidget* formulari);

// Fills a control with entries (clears it first); a combo box's drop-down is
// widened unless ajustar is false. False for a control of another kind.
bool OmplirControl(QWidget* control, const TEntrades& entrades, bool ajustar = true);
