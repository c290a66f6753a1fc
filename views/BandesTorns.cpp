/*
 * Splits the cell's height among the ids and walks down them, drawing a band for each shift found
 * in the table. Pen, brush and font change between save and restore, so the caller's painter comes
 * back as it was.
 */
#include "views/BandesTorns.h"

#include "controls/Colors.h"
#include "roster/Torn.h"

#include <QFontMetrics>
#include <QPainter>

void PintarBandesTorns(QPainter* p, const QRect& cella, const QList<int>& ids, const TLlistaTorns* torns,
                       bool ombrejar) {
    p->save();
    p->fillRect(cella, Qt::white);
    // Unknown ids count in n and the division truncates: 3 ids in 25 pixels give bands of 8, and
    // one unknown id leaves 9 pixels white below.
    const int n = int(ids.size());
    const int alt = n > 0 ? cella.height() / n : cella.height();
    int dalt = cella.top();
    for (int id : ids) {
        const TTorn* t = torns ? torns->Torn(id) : nullptr;
        if (!t) continue;
        TColor color = t->TorCol == 0 ? TColor(0xFFFFFF) : t->TorCol;
        if (ombrejar) color = EnfosquirColor(color, 64);
        const QRect banda(cella.left(), dalt, cella.width(), alt);
        p->setBrush(aQColor(color));
        p->drawRect(banda.adjusted(0, 0, -1, -1));
        QFont f = p->font();
        for (int mida = 10; mida >= 4; --mida) {
            f.setPointSize(mida);
            const QFontMetrics fm(f);
            if (mida == 4 || (fm.horizontalAdvance(t->TorAlt) <= cella.width() - 6 && fm.height() <= alt - 4)) break;
        }
        p->setFont(f);
        p->setPen(Qt::black);
        p->drawText(banda, Qt::AlignCenter, t->TorAlt);
        dalt += alt;
    }
    p->restore();
}
