/*
 * Ties each page's class name to the function that builds it, so that a card can create a page
 * from the name alone. It also sets, for three of the pages, how long a copied record's name may
 * be.
 */
#include "pages/RegistrePagines.h"

#include "pages/Reg3.h"
#include "pages/RegAgent01.h"
#include "pages/RegAgent04.h"
#include "pages/RegAgentCicle01.h"
#include "pages/RegCalendari01.h"
#include "pages/RegNomGrup01.h"
#include "pages/RegIntervalTemps01.h"
#include "pages/RegLloc01.h"
#include "pages/RegPersona01.h"
#include "pages/RegQasAgeTor01.h"
#include "pages/RegQasTorAge01.h"
#include "pages/RegRotacio01.h"
#include "pages/RegTorn01.h"
#include "pages/RegTornCla01.h"
#include "pages/RegVinclesCal01.h"
#include "records/ChildForm.h"
#include "records/RegVincles01.h"

namespace {

// A page of a class: built, then its creation steps.
template <class Pagina>
TFabricaPagina Fabrica() {
    // The sheet is not used and the page is made without a parent. FormCreate is called through
    // the page's own type, so its own version runs and not just the base one, and only once the
    // object is fully constructed.
    return [](TFormSheet*) -> TChildForm* {
        auto* p = new Pagina;
        p->FormCreate();
        return p;
    };
}

}  // namespace

void RegistrarPagines() {
    // One line per page class: RegistrarClassePagina(<class name>, <factory>).
    RegistrarClassePagina(QStringLiteral("TRegAgentCicle01"), Fabrica<TRegAgentCicle01>());
    // This page, the calendar page and the calendar links page bring their own creation function;
    // the others use the template. The name is plain text that the compiler cannot check against
    // the class, so it must be spelt as the class's NomClasse() gives it.
    RegistrarClassePagina(QStringLiteral("TRegRotacio01"), CrearRegRotacio01);
    RegistrarClassePagina(QStringLiteral("TRegCalendari01"), CrearRegCalendari01);
    RegistrarClassePagina(QStringLiteral("TRegTorn01"), Fabrica<TRegTorn01>());
    RegistrarClassePagina(QStringLiteral("TRegIntervalTemps01"), Fabrica<TRegIntervalTemps01>());
    RegistrarClassePagina(QStringLiteral("TRegTornCla01"), Fabrica<TRegTornCla01>());
    RegistrarClassePagina(QStringLiteral("TRegAgent01"), Fabrica<TRegAgent01>());
    RegistrarClassePagina(QStringLiteral("TRegPersona01"), Fabrica<TRegPersona01>());
    RegistrarClassePagina(QStringLiteral("TRegQasAgeTor01"), Fabrica<TRegQasAgeTor01>());
    RegistrarClassePagina(QStringLiteral("TRegQasTorAge01"), Fabrica<TRegQasTorAge01>());
    RegistrarClassePagina(QStringLiteral("TReg3"), Fabrica<TReg3>());
    RegistrarClassePagina(QStringLiteral("TRegLloc01"), Fabrica<TRegLloc01>());
    RegistrarClassePagina(QStringLiteral("TRegAgent04"), Fabrica<TRegAgent04>());
    RegistrarClassePagina(QStringLiteral("TRegNomGrup01"), Fabrica<TRegNomGrup01>());
    RegistrarClassePagina(QStringLiteral("TRegVincles01"), Fabrica<TRegVincles01>());
    RegistrarClassePagina(QStringLiteral("TRegVinclesCal01"), CrearRegVinclesCal01);
    // The pages whose field of the record's name holds fewer characters
    // than a name may have: a copy's name is cut to fit it.
    PosarLongitudNomClasse(QStringLiteral("TRegAgent01"), TRegAgent01::LongitudCodi);
    PosarLongitudNomClasse(QStringLiteral("TRegPersona01"), TRegPersona01::LongitudDocument);
    // LongitudNom is 50, so the copy of a shift whose name would run to 60 characters keeps 50.
    PosarLongitudNomClasse(QStringLiteral("TRegTorn01"), TRegTorn01::LongitudNom);
}
