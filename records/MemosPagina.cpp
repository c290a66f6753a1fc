/*
 * Applies font-size steps and popup commands to memo fields, passing over controls whose
 * classeExacta test fails. The step lives in one static integer, which CanviarLletraMemos moves
 * before resizing the given page.
 */
#include "records/MemosPagina.h"

#include "controls/Edicions.h"

#include <QTextCursor>
#include <QWidget>

int& PasLletra() {
    static int pas = 0;
    return pas;
}

void CanviarMidaMemos(QWidget* pagina, int pas) {
    if (!pagina || pas == 0) return;
    for (TMemo* m : pagina->findChildren<TMemo*>()) {
        if (!m->classeExacta()) continue;
        QFont f = m->font();
        // Qt reports a non-positive point size for a font set in pixels; such a memo starts from 9
        // points.
        const qreal mida = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
        f.setPointSizeF(std::max<qreal>(1, mida + pas));
        m->setFont(f);
    }
}

bool OrdreMemoActiva(OrdreMemo ordre, int mode) {
    if (ordre == OrdreMemo::Copiar || ordre == OrdreMemo::SeleccionarTot) return true;
    return mode == 1 || mode == 2;
}

bool ExecutarOrdreMemo(QWidget* control, OrdreMemo ordre) {
    auto* m = dynamic_cast<TMemo*>(control);
    if (!m || !m->classeExacta()) return false;
    switch (ordre) {
    case OrdreMemo::Copiar: m->copy(); break;
    case OrdreMemo::Enganxar: m->paste(); break;
    case OrdreMemo::Retallar: m->cut(); break;
    case OrdreMemo::Suprimir: {
        QTextCursor c = m->textCursor();
        c.removeSelectedText();
        // textCursor returns a copy, so the cursor is set back for the memo to take its new
        // position.
        m->setTextCursor(c);
        break;
    }
    case OrdreMemo::Desfer: m->undo(); break;
    case OrdreMemo::SeleccionarTot: m->selectAll(); break;
    }
    return true;
}

void CanviarLletraMemos(QWidget* pagina, bool mesGran) {
    const int pas = mesGran ? 1 : -1;
    PasLletra() += pas;
    CanviarMidaMemos(pagina, pas);
}
