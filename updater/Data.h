#pragma once
// The update tool's compact date-time texts and its readers of date text.

#include "common/DataHora.h"

#include <QChar>
#include <QString>

namespace ombrelix {

// 'D' "yyyymmddhhnnss", 'T' "hhnnss"; "00000000000000" when the date-time
// cannot be formatted; empty for any other letter.
QString DataHoraACompacte(QChar lletra, TDateTime x);

// Reads a date text by its length: 19 "dd/mm/yyyy hh:nn:ss",
// 18 "dd/mm/yyyy h:nn:ss" (one-digit hour), 14 "yyyymmddhhnnss",
// 12 "yyyymmddhhnn", 8 "yyyymmdd" (midnight), 6 "hhnnss" (day 0). Any other
// length gives 0. False for a text of one of these lengths that is not a
// real date and time (a non-digit in a digit place, an impossible date).
bool CompacteADataHora(const QString& text, TDateTime& resultat);

// The same, with the layout names "dd/mm/yyyy" and "hh:nn" honoured first;
// 0 on any error.
TDateTime TextADataHora(const QString& text, const QString& format = QString());

}  // namespace ombrelix
