/*
 * Draws a row of fixed-width icon cells and turns mouse positions back into cell numbers with the
 * same width, so painting and hit-testing agree. PosarIcones replaces the whole list, which sets
 * both the cells drawn and the range FilaA accepts. Presses go out as a raw x, while hint texts
 * come from the titolFila callback.
 */
#include "app/BarraFitxes.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QToolTip>

TBarraFitxes::TBarraFitxes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BarraEstat"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));  // cream
    setPalette(p);
    setMinimumHeight(AmpleIcona + 4);
}

void TBarraFitxes::PosarIcones(const QList<QIcon>& icones) {
    icones_ = icones;
    update();
}

int TBarraFitxes::FilaA(int x, int files) {
    // Tested before dividing, because integer division rounds towards zero: x = -5 would give row
    // 0. With 3 files, x = 95 gives row 2 and x = 96 gives -1.
    if (x < 0) return -1;
    const int fila = x / AmpleIcona;
    return fila < files ? fila : -1;
}

QString TBarraFitxes::HintA(int x) const {
    const int fila = FilaA(x);
    if (fila < 0 || !titolFila) return {};
    return titolFila(fila);
}

QSize TBarraFitxes::sizeHint() const { return {AmpleIcona * std::max<qsizetype>(1, icones_.size()), AmpleIcona + 4}; }

void TBarraFitxes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int y = (height() - AmpleIcona) / 2;
    for (int i = 0; i < icones_.size(); ++i) {
        const QRect r(i * AmpleIcona, y, AmpleIcona, AmpleIcona);
        if (!icones_[i].isNull()) {
            icones_[i].paint(&p, r.adjusted(2, 2, -2, -2));
        } else {
            // A card of a module without icon still has its place to click.
            p.setPen(QColor(0, 0, 0xCC));
            p.drawRect(r.adjusted(4, 4, -5, -5));
        }
    }
}

void TBarraFitxes::mousePressEvent(QMouseEvent* e) {
    emit premut(int(e->position().x()), e->button());
    QWidget::mousePressEvent(e);
}

bool TBarraFitxes::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString hint = HintA(h->pos().x());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), hint, this);
        // Reported as handled even without a hint, once the tip still showing is hidden.
        return true;
    }
    return QWidget::event(e);
}
