#pragma once
// Control values and view or edit mode. Record pages and search panels show
// the same controls in two modes: view (shown only) and edit. These routines
// put a value into a control, set a control or a whole container to a mode,
// and give each mode its colours. They dispatch on the control's exact kind
// (TipusExacte): a class derived from a kit class under another name, or a
// plain Qt widget, is left alone, except where buttons, grids and containers
// are taken with their descendants.

#include "controls/Colors.h"

#include <QString>
#include <optional>

class QWidget;

// Puts the value and sets view mode.
void ValorsControlsDinamics(QWidget* control, const QString& text, int valor);
// Puts the value and sets edit mode.
void PosarValorControl(QWidget* control, const QString& text, int valor);
// Sets one control to a mode; its value is cleared only when vista and
// netejar are both set. Edit mode takes the given colour, else clWindow.
void MarcarControlEdicio(QWidget* control, bool vista, bool netejar, std::optional<TColor> colorEdicio = {});
// The same for every control inside a container, recursively, colouring the
// containers; with mantenirPanellsCentrals the panels "PanelCentreDalt",
// "PanelCentreClient" and "PanelBaix" and all inside them are left alone.
void MarcarContenidorEdicio(QWidget* contenidor, bool vista, bool netejar, bool mantenirPanellsCentrals);
// Every control inside the container, recursively, in view mode, without
// clearing and without colouring the containers.
void HabilitarControlsContenidor(QWidget* contenidor);

// The child controls of a container, in order (for a panel with a caption
// bar, those of its client area).
QList<QWidget*> ControlsContenidor(QWidget* contenidor);
