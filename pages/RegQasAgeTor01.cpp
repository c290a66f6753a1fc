/*
 * Ties the inherited assignment list to ModulTorns and titles its column 1.
 */
#include "pages/RegQasAgeTor01.h"

#include "data/Literals.h"
#include "roster/Torn.h"

int TRegQasAgeTor01::Modul() const { return ModulTorns; }

QString TRegQasAgeTor01::TitolColumna() const { return TextLiteral(10063); }
