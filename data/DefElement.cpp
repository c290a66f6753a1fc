#include "data/DefElement.h"

void CopiarDefElement(const TDefElement& origen, TDefElement& desti) {
    if (&origen == &desti) return;
    desti = origen;  // the optional list is copied by value: never shared
}

void InicialitzarDefElement(TDefElement& element) { element = TDefElement(); }
