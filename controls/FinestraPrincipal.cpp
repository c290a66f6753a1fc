/*
 * Holds the one main window pointer the program shares; the caller keeps ownership and can
 * reinstall the previous one afterwards.
 */
#include "controls/FinestraPrincipal.h"

TFitxaRegistrada::~TFitxaRegistrada() = default;
TFinestraPrincipal::~TFinestraPrincipal() = default;

namespace {
TFinestraPrincipal* instalada = nullptr;
}

TFinestraPrincipal* finestraPrincipal() { return instalada; }

TFinestraPrincipal* posarFinestraPrincipal(TFinestraPrincipal* finestra)
{
    TFinestraPrincipal* anterior = instalada;
    instalada = finestra;
    return anterior;
}
