#include "pages/RegistrePagines.h"

#include "records/ChildForm.h"

void RegistrarPagines() {
    // One line per page class: RegistrarClassePagina(<class name>, <factory>).
}
