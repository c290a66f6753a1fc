/*
 * Looks up the page's sheet among its host's tabs and captions that tab; a sheet the host does not
 * hold is skipped.
 */
#include "pages/PestanyaPagina.h"

#include "data/Literals.h"
#include "records/ChildForm.h"
#include "records/Reg.h"

#include <QTabWidget>

void PosarTitolPestanya(const TReg& pagina, int literal) {
    if (literal <= 0 || !pagina.PaginesHoste || !pagina.FullaPagina) return;
    const int i = pagina.PaginesHoste->indexOf(pagina.FullaPagina);
    if (i >= 0) pagina.PaginesHoste->setTabText(i, TextLiteral(literal));
}
