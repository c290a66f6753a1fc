/*
 * Refills combos that list linked records and then sets the selection by record id, since a refill
 * may move the items. Both entry points share one filler that picks the source of the items by
 * letter, and both block the combo's signals while the items change.
 */
#include "records/RefrescComboVincle.h"

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/OmplirControls.h"
#include "data/Context.h"
#include "data/LlistaXfi.h"

#include <QSignalBlocker>

namespace {

void omplirPerLletra(TComboBox* combo, QChar lletra, int modul, const QString& columna, const QString& opcions) {
    if (lletra == QLatin1Char('B'))
        OmplirControlNumeros(combo, modul);
    else if (lletra == QLatin1Char('S'))
        OmplirControlLlistaFiltrat(combo, modul, columna, true, {}, opcions);
    else
        OmplirControlLlista(combo, modul, true);
}

}  // namespace

bool RefrescarComboVincle(TComboBox* combo, QChar lletra, int clau, int tipus, const QString& columna,
                          const QString& opcions) {
    if (!combo) return false;
    int modul = clau;
    if (lletra == QLatin1Char('C') && tipus == 25) {
        const TLlistaXfi* xfi = marc().llistaXfi.get();
        // A field of kind 25 with clau 7 lists the module held in XfiDst of link type 7, not
        // module 7.
        modul = xfi ? xfi->ValorEnter(clau, QStringLiteral("XfiDst")) : 0;
        if (modul <= 0) return false;
    } else if (lletra != QLatin1Char('B') && lletra != QLatin1Char('C') && lletra != QLatin1Char('S')) {
        return false;
    }
    // Read before the refill, while the items still hold the shown record.
    const int id = objecteSeleccionat(combo);
    const QSignalBlocker bloqueig(combo);
    omplirPerLletra(combo, lletra, modul, columna, opcions);
    int sel = -1;
    // With an id of 0, or a record no longer listed, nothing ends up selected.
    for (int i = 0; id > 0 && i < combo->count() && sel < 0; ++i)
        if (IdObjecte(combo->objecte(i)) == id) sel = i;
    combo->setCurrentIndex(sel);
    return true;
}

void OmplirComboVincleAmb(TComboBox* combo, const QString& opcions, int modul, const QString& columna, int id) {
    if (!combo) return;
    if (!opcions.contains(QLatin1Char('X'))) {
        // B wins over S when both letters are present.
        const QChar lletra = opcions.contains(QLatin1Char('B'))   ? QLatin1Char('B')
                             : opcions.contains(QLatin1Char('S')) ? QLatin1Char('S')
                                                                  : QLatin1Char('C');
        const QSignalBlocker bloqueig(combo);
        omplirPerLletra(combo, lletra, modul, columna, opcions);
    }
    SeleccionarComboPerId(combo, id);
}
