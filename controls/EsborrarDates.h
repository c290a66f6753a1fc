#pragma once
// Date and time pickers of record pages: the blank state (format " "), the
// visible formats, and the small erase panel beside each picker with its "X"
// button. Each picker keeps its own erase panel, so the panel is found
// whatever the picker's position.

#include <QString>
#include <functional>

#include "common/DataHora.h"

class QAbstractButton;
class QColor;
class QPixmap;
class QWidget;
class TPanel;
class TSelectorDataHora;

// The visible format of a picker: "HH:mm" for a time picker, the picker's
// own ("") for a date picker.
QString FormatVisibleDataHora(const TSelectorDataHora* picker);
// Gives the picker its visible format.
void FormatDataHora(QWidget* picker);

// Makes the picker blank and, only where none is assigned yet, gives its
// click and change hooks the visible-format routine given. A click on a
// picker the user can edit runs its click hook; a disabled or read-only
// picker takes no click.
void PrepararDataHora(TSelectorDataHora* picker, const std::function<void(QWidget*)>& formatar);

// Creates the erase panel of a picker on an ordinary page: a panel owned by
// the owner, in the picker's parent, single border, no caption, top = the
// picker's top, left = picker's left + width - 2, the picker's height, 20
// wide, Tag = index; inside it a "X" button (bold, top 1, left 0, height =
// panel height - 5, width 16, Tag = index, no tab stop) whose click runs
// alClicar with the button. The layout that places the picker keeps room
// beside it for the panel (both erase panels). Answers the panel.
TPanel* CrearPanellEsborrarData(QWidget* propietari, TSelectorDataHora* picker, int index,
                                const std::function<void(QWidget*)>& alClicar);
// The same for the grid-of-fields page: lowered panel, left = picker's left
// + width + 2, a bit button "BotoEsb_" + index with the glyph at 0,0, panel
// height high and 20 wide.
TPanel* CrearPanellEsborrarDataGraella(QWidget* propietari, TSelectorDataHora* picker, int index,
                                       const QPixmap& glyph, const std::function<void(QWidget*)>& alClicar);

// The picker's erase panel, its first control, its button; nullptr when none.
TPanel* PanellEsborrarData(const QWidget* picker);
QWidget* ControlCompanyData(const QWidget* picker);
QAbstractButton* BotoEsborrarData(const QWidget* picker);
// The picker whose erase panel holds the button; nullptr when none.
TSelectorDataHora* DataDeBotoEsborrar(const QWidget* boto);

// The erase button was clicked: its picker becomes blank. Answers the picker.
TSelectorDataHora* EsborrarDataDeBoto(const QWidget* boto);

// Enables or disables the picker's "X" button.
void ActivarBotoEsborrarData(bool activa, QWidget* picker);
// Shows or hides the picker's erase panel, then gives the picker the blank
// format when not filled, else its visible format.
void ActivarDataHora(QWidget* picker, bool visible, bool ple);
// Locks (or unlocks) a picker: disabled, painted with the locked colour (or
// the window colour), its "X" button disabled (or enabled), and blank when
// asked.
void SetDataHoraNomesLectura(QWidget* picker, bool nomesLectura, bool blanc, const QColor& colorBloquejat);

// One date/time pair read back from its pickers. A missing picker is
// nullptr; a field flagged "M" is not read: the whole pair stays empty.
struct TParellLlegit {
    QString valor;         // "yyyymmdd" of the date picker + "hhnnss" of the time picker
    QString format;        // code as text: bit 1 date filled, bit 2 time filled
    QString indexData = QStringLiteral("-1");
    QString indexHora = QStringLiteral("-1");
};
TParellLlegit LlegirParellDataHora(const TSelectorDataHora* data, bool dataM, int indexData,
                                   const TSelectorDataHora* hora, bool horaM, int indexHora);
