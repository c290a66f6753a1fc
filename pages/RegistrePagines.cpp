#include "pages/RegistrePagines.h"

#include "pages/RegIntervalTemps01.h"
#include "pages/RegTorn01.h"
#include "pages/RegTornCla01.h"
#include "records/ChildForm.h"

void RegistrarPagines() {
    // One line per page class: RegistrarClassePagina(<class name>, <factory>).
    RegistrarClassePagina(QStringLiteral("TRegTorn01"), [](TFormSheet*) -> TChildForm* { auto* p = new TRegTorn01; p->FormCreate(); return p; });
    RegistrarClassePagina(QStringLiteral("TRegIntervalTemps01"), [](TFormSheet*) -> TChildForm* { auto* p = new TRegIntervalTemps01; p->FormCreate(); return p; });
    RegistrarClassePagina(QStringLiteral("TRegTornCla01"), [](TFormSheet*) -> TChildForm* { auto* p = new TRegTornCla01; p->FormCreate(); return p; });
}
