#pragma once
// The arithmetic of the assignment frame, free of widgets: displacement
// limits and days, the rotation day of the first preview column, the
// reference date, and the correction of typed values.

#include "common/DataHora.h"

#include <QString>

namespace logica_assig {

// Days a unit counts: 7 for the week unit ("S"), else 1.
inline int DiesUnitat(bool setmanes) { return setmanes ? 7 : 1; }

// The largest displacement, in units, for a rotation of that length (0
// without rotation days): length - 1, in weeks for the week unit.
int LimitDesplacament(int llargada, bool setmanes);

// A displacement typed in units, in days: 0 when its absolute value is not
// below the rotation's length.
int DesplacamentDies(int valor, bool setmanes, int llargada);

// A row's own displacement in units, in days: kept when the unit is a day
// or a week and it stays within the rotation (absolute value at most length
// - 1), else the general displacement.
int DesplacamentFila(int valor, bool unitatConeguda, bool setmanes, int llargada, int general);

// The rotation day shown in the first preview column: 0 for no
// displacement, length - d for d > 0 days, -d for a negative one; from a
// reference date, shifted by its distance from the start, modulo the length.
int DiaInicialRotacio(int llargada, int desplacament, bool ambReferencia, int diesReferencia);

// The reference date applies: a rotation code (CTO or CIN), the box ticked,
// no calendar, after the start and, with an end, not after it.
bool AmbDataAplicacio(const QString& codi, bool marcada, bool ambCalendari, TDateTime aplicacio, TDateTime inici,
                      bool ambFi, TDateTime fi);

// A displacement, in units, beyond the limit becomes "0" (a new limit the
// program sets).
QString CorregirDesplacament(const QString& text, int limit);

// An end before the start takes the start.
inline TDateTime FiNoAbansInici(TDateTime inici, TDateTime fi) { return fi < inici ? inici : fi; }

// Keys the displacement editor takes: digits, a minus sign (EsSigneMenys),
// backspace and Enter.
bool TeclaDesplacament(QChar c);
// What a paste puts into the displacement editor: the digits and minus
// signs of the copied text, each minus sign written "-"; the rest is left
// out, as the keys that give it are.
QString TextEnganxatDesplacament(const QString& text);

}  // namespace logica_assig
