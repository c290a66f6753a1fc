#pragma once
// The history of the texts typed into the combo boxes and radio groups of
// each form (table "cmb", per form class and control name): offered again
// when the form opens, the control's text stored when it closes. Also the
// form a control belongs to, which names the history and owns what a
// control opens.

#include <QString>

class QWidget;

// The form a control belongs to: the nearest ancestor that names its class
// (PosarClasseFormulari), else the nearest ancestor of the program's own
// classes that is not a kit control (a page, a dialog, a window), else the
// control's window. nullptr for a control that is a window itself.
QWidget* FormulariControl(const QWidget* control);
// The class name of that form: the name given with PosarClasseFormulari, else
// the form's own class name; "" for a control in no form.
QString ClasseFormulari(const QWidget* control);
// Names the class of a form whose C++ class is not named as its stored
// history and settings know it.
void PosarClasseFormulari(QWidget* formulari, const QString& classe);

// Fills a kit combo box or radio group with the history of its form and
// name, newest first, without repeats, and selects the first text. Any other
// control, a control in no form, and a failed read leave the control alone.
void OmplirComboHistoric(QWidget* control);
// Stores the text of a kit combo box (the selected item's text of a radio
// group), trimmed, as the newest entry of its history; the newest ten stay.
// A blank text, another kind of control or a control in no form store
// nothing. False only when the store failed (reported; nothing changed).
bool DesarComboHistoric(QWidget* control);
