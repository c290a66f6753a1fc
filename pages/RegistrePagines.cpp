#include "pages/RegistrePagines.h"

#include "pages/RegCalendari01.h"
#include "pages/RegRotacio01.h"
#include "records/ChildForm.h"

void RegistrarPagines() {
    // One line per page class: RegistrarClassePagina(<class name>, <factory>).
    RegistrarClassePagina(QStringLiteral("TRegRotacio01"), CrearRegRotacio01);
    RegistrarClassePagina(QStringLiteral("TRegCalendari01"), CrearRegCalendari01);
}
