/*
 * Registers the agent, person and calendar search panels under their class names, each with a
 * factory that builds the panel for the window and host widget it is given.
 */
#include "browser/PanellsRecerca.h"

#include "browser/PanelForm0.h"
#include "browser/RecercaAgents.h"
#include "browser/RecercaCalendari.h"
#include "browser/RecercaPersones.h"

namespace {

template <class Panel>
void registrar(const char* classe) {
    RegistrarClassePanel(QLatin1String(classe),
                         [](TRegistre* finestra, QWidget* amfitrio) -> TPanelForm0* { return new Panel(finestra, amfitrio); });
}

}  // namespace

void RegistrarPanellsRecerca() {
    registrar<TRecercaAgents>("TRecercaAgents");
    registrar<TRecercaPersones>("TRecercaPersones");
    registrar<TRecercaCalendari>("TRecercaCalendari");
}
