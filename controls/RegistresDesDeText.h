#pragma once
// New records from the text a user typed into a combo box or an edit with a
// button: the user is asked, a new record card opens preset with the text,
// and the saved record is put into the combo box. The cards are opened
// through the context's open-card registry (data/FitxesObertes.h, where
// BuscarFitxaOberta finds an open card); without one nothing opens.
//
// The typed text never becomes SQL: it travels only as the value of one
// initial-value line ("control=text"), a text with a line break is refused.

#include <QChar>
#include <QString>

class QWidget;
class TComboBox;

// A new record of the module at the far end of the link type (XfiOst with
// direction "R", else XfiDst) from the trimmed text of a kit combo box or
// edit with a button, preset into the control named nomControl of the new
// card. A combo box gets the entry (text, new id), sorted and selected; an
// edit gets nothing. The new id; 0 for a blank text, an empty control name,
// another kind of control, an unknown link type, the second button, or a
// card closed unsaved.
int CrearRegistreDesDeText(const QString& nomControl, int tipusVincle, QWidget* control, QChar direccio);

// The question before a person is made from a document: no person has it,
// create one?
inline constexpr int LiteralCrearPersona = 700200;
// A new person (module 3002) from the identity document number typed into
// the combo box (asked with LiteralCrearPersona), preset into "EditDNI".
// With a new id the combo box lists
// the persons by document again (the new one among them) and selects it.
// The new id; 0 as above.
int CrearPersonaDesDeDNI(TComboBox* combo);
