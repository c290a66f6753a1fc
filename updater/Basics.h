#pragma once
// The update tool's own small list routine; its other text, number and list
// routines are the shared ones of common/ (Cadenes, TextNumeros, DataHora).

#include "common/ParamConsulta.h"

#include <QString>

namespace ombrelix {

// Index of the first row whose first text equals the name, ignoring case;
// -1 when none.
int IndexNomCamp(const QString& nom, const Array2& files);

}  // namespace ombrelix
