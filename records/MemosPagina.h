#pragma once
// The memo fields of record pages: the font-size step that all pages share
// while the program runs, and the editing commands of their popup menu.

class QWidget;
class TMemo;

// The program-wide font-size step of memo fields (points added to their
// designed size). The main window reads it from the workstation preference
// "MIDA_FONT" at start-up and stores it there at shut-down.
int& PasLletra();

// Adds the step (points, may be negative) to the font size of every memo
// (TMemo) inside the widget. A size never goes below 1 point.
void CanviarMidaMemos(QWidget* pagina, int pas);

// The commands of the memo popup.
enum class OrdreMemo { Desfer, Retallar, Copiar, Enganxar, Suprimir, SeleccionarTot };

// Whether a command is enabled in a record mode: undo, cut, paste and delete
// only in new or change mode (1, 2); copy and select-all always.
bool OrdreMemoActiva(OrdreMemo ordre, int mode);

// Runs a command on the control that opened the popup; only a TMemo is
// served (false for any other control).
bool ExecutarOrdreMemo(QWidget* control, OrdreMemo ordre);

// The larger / smaller command: moves PasLletra by +1 or -1 and resizes the
// page's memos by the same point.
void CanviarLletraMemos(QWidget* pagina, bool mesGran);
