#pragma once
// Dialogs built from a name=value option list (upper-case keys): a date
// range and a file name.

#include "roster/Intervals.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// TIT caption, TANIMG glyph resource and TANTIT caption of the close button,
// TOTTIT caption of the whole-range check box, DATINI and DATFIN the dates
// shown (30/12/1899 and 31/12/2099 when missing or no date). OK with the
// check box ticked gives the whole range; cancelled gives nothing.
std::optional<TInterval> DialegInterval(const QStringList& opcions, QWidget* parent = nullptr);

// The whole range of DialegInterval.
TInterval IntervalComplet();

// The open (obrir) or save dialog: EXT default extension, FIL filter
// ("text|pattern|text|pattern"), DIR initial folder ("." when empty), OPCSES
// "1" asks before overwriting, TIT title. The chosen path; "" when cancelled.
QString DialegFitxer(const QStringList& opcions, bool obrir, QWidget* parent = nullptr);
// The filter text of the option in the file dialog's own form.
QString FiltreDialeg(const QString& filtre);
