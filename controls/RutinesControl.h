#pragma once
// Control, date and text routines that the record pages and list windows
// share: a date-time in a pair of date and time pickers (blank for "not
// set"), dates as text by a kind code, the hint of list-like controls, the
// display text of a phone list and a person's display name.

#include "common/DataHora.h"

#include <QString>
#include <QStringList>

class QWidget;
class TSelectorDataHora;
class TConsulta;

// Picker flags: the date part and the time part are set.
namespace FlagsDataHora {
inline constexpr int Data = 1;
inline constexpr int Hora = 2;
}  // namespace FlagsDataHora

// Shows the value in the pickers (either may be nullptr). A part whose flag
// is clear leaves its picker blank, holding the part of the program's
// current date-time.
void MostrarDataHoraControls(int flags, TSelectorDataHora* data, TSelectorDataHora* hora, TDateTime valor);
// Reads the pickers back: the date part always from a given date picker,
// the time part only from a time picker that is not blank; the flags tell
// which pickers were not blank.
void DataHoraControls(TDateTime& valor, int& flags, const TSelectorDataHora* data, const TSelectorDataHora* hora);
// Kind 1 "dd/mm/yyyy" of the truncated value, 2 "hh:nn", 3 "dd/mm/yyyy
// hh:nn"; 0 and any other kind "".
QString TextDataTipus(int tipus, TDateTime valor);

// Hint of a list-like control: a combo shows its selected text (off with no
// selection); a check-list drop-down its text when something is ticked; a
// drop-down tree the given text, or its own when the given one is blank (off
// with no selection). Any other control is left alone.
void ActualitzarHint(QWidget* control, const QString& text = QString());

// "index#phone1#phone2..." as "phone1/phone2..."; "" with fewer than two pieces.
QString TextTelefons(const QString& telefons);

// A person's name and surname ("dethum"); both empty for 0 or a missing
// person. With the person-name setting (group 3002, "NOMS" = "1") they come
// in capitals without accents.
void NomICognomsPersona(int persona, QString& nom, QString& cognoms);
// "surname, name" when both are there, else the one there is; both empty
// given: read from the database first.
QString NomCompletPersona(int persona, const QString& nom, const QString& cognoms);

// For each page of the page control: the page whose element key is the key
// takes the id as its record and drops its initial values; a page whose
// parent element key is the key takes it as the parent-side id (and as its
// related record when it hangs from the parent as a link page).
void AssignarDadaPagines(QWidget* llibre, int clau, int id);
// On a page control: every page showing the record remembers it as the id a
// new record started from the card returns to. Other controls: nothing.
void FixarIdPagines(QWidget* control, int id);

// Statement diagnostics views: nothing is shown.
void MostrarConsulta(const TConsulta* consulta);
void MostrarLlistaText(const QString& titol, const QStringList& textos);
