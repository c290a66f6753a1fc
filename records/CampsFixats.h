#pragma once
// Fixed fields of a record: a new record made from another card may keep
// some of its values locked. The lock is stored as links of type 1013 from
// the field definition (CmpId, origin) to the record (destination),
// numbered 1, 2, ... in order; a loaded record locks the controls of the
// fields it finds linked so. Also the stored default of each field
// (column CmpDef of "cmp"), which the default-values editing mode writes.

#include "data/Transaccio.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TConnexioBD;
class TEdicionsRelectura;

// Link type of a fixed field.
inline constexpr int TipusVincleCampFixat = 1013;

// Locks a control at its value, by its exact class: edits and memos keep
// their text, combos their selected index, check-list edits their ticked
// ids, pickers their date, check boxes and radio buttons stay ticked only
// when they are, spin edits keep their value, bit buttons are disabled,
// list boxes keep their selected row. With netejar the value is cleared
// first (empty text, no selection, nothing ticked, 0, no items). Edits and
// memos become read-only, the others disabled, all in the locked colour.
// A picker's erase button is handed to desactivarEsborrar (when given).
// Other classes are left alone. False when the control was left alone.
bool FixarControl(QWidget* control, bool netejar, const std::function<void(QWidget*)>& desactivarEsborrar = {});

// Writes the fixed fields of a record: for each field id above 0, in order,
// an active link of type 1013 from the field to the record, numbered 1, 2,
// ... One change: inside an open transaction on the connection it joins
// it (a failure fails the caller's change), else it runs in its own. False
// when a link could not be written; nothing for a record of 0 or below.
bool DesarCampsFixats(int registre, const QList<int>& camps, TConnexioBD* connexio = nullptr);

// The fields of a record locked by links of type 1013 pointing at it,
// in link order; reads the database.
QList<int> CampsFixatsRegistre(int registre, TConnexioBD* connexio = nullptr);

// The default text a control gives its field: the text of an edit, the
// selected item's text of a combo, of a radio group of kind 23 or of an
// office radio group of kind 41; "" for any other control or kind.
QString TextValorDefecte(QWidget* control, int tipusCamp);

// Stores the defaults (field id, text) in "cmp".CmpDef as one change: when
// one statement fails, nothing is stored. Then the definitions of the
// given fields are read again into the field-definition cache; not when the
// change did not stand (the cache is left as it was). Should the COMMIT get
// no reply, once the connection is open the defaults and those definitions
// are read again, and rellegits is told whether every field holds its value;
// found not stored, the user hears noDesat. Found stored, the verdict
// follows the edits the window made since (edicions).
TResultatCanvi DesarValorsDefecteCamps(const QList<QPair<int, QString>>& valors, const QList<int>& recarregar,
                                       TConnexioBD* connexio = nullptr,
                                       std::function<void(bool desats)> rellegits = {},
                                       const QString& noDesat = {},
                                       std::shared_ptr<const TEdicionsRelectura> edicions = {});
