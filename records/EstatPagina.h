#pragma once
// The state of a record page's bound controls: clearing them to empty or
// default values, their colour and editability for the card's mode, and
// reading them back into the field model.

class TReg;
#include <QString>

class QWidget;

// Clears the controls (see TReg::NetejarControls), then applies the mode.
void NetejarControlsPagina(TReg& pagina, bool nomesExtres, bool netejarVincles);
// Colour and editability of every control for the page's mode.
void AplicarModePagina(TReg& pagina);
// Reads every bound control into the field model's current values.
void LlegirValorsPagina(TReg& pagina);
// The value text of one bound control by its field's kind and flags; false
// when the field is not read back (flag "M", date/time pairs, no value).
bool ValorControl(TReg& pagina, QWidget* control, int camp, QString& valor);
