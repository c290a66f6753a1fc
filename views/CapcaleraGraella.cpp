/*
 * Draws the roster's column header from what the model returns for each section, and turns a press
 * on it into a sort request. AltBanda gives the unit that the size hint, the painting and the hit
 * test share, so a band is hit where it is drawn. A press stores its band before the base class
 * handles it, and the section click that the base class reports afterwards is passed on as
 * ClicBandaDia for the third band alone.
 */
#include "views/CapcaleraGraella.h"

#include "controls/Colors.h"
#include "views/ModelGraella.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor& colorFix() {
    static const QColor c = aQColor(Colors::clYellow);
    return c;
}
}  // namespace

TCapcaleraGraella::TCapcaleraGraella(QWidget* pare) : QHeaderView(Qt::Horizontal, pare) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(0);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // sectionClicked carries the column but no height, so the band comes from the press that began
    // the click.
    connect(this, &QHeaderView::sectionClicked, this, [this](int columna) {
        if (bandaPremuda_ == 2) emit ClicBandaDia(columna);
    });
}

int TCapcaleraGraella::AltBanda() const { return fontMetrics().height() + 6; }

int TCapcaleraGraella::BandaA(int y) const {
    const int b = AltBanda();
    // With bands of 20 pixels, y 45 gives 2, while y 60, just past the third band, gives -1.
    return y < 0 || y >= 3 * b ? -1 : y / b;
}

QSize TCapcaleraGraella::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(3 * AltBanda());
    return s;
}

void TCapcaleraGraella::mousePressEvent(QMouseEvent* e) {
    bandaPremuda_ = BandaA(e->position().toPoint().y());
    QHeaderView::mousePressEvent(e);
}

void TCapcaleraGraella::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), colorFix());
    const QAbstractItemModel* m = model();
    if (!m || count() == 0) return;
    const int b = AltBanda();
    const QColor linia(Qt::gray);
    int primer = visualIndexAt(0);
    int darrer = visualIndexAt(viewport()->width() - 1);
    // visualIndexAt gives -1 where no section lies, as when the columns end before the viewport's
    // right edge; the loop then starts at the first section or runs to the last.
    if (primer < 0) primer = 0;
    if (darrer < 0) darrer = count() - 1;
    const auto mes = [&](int logic) { return m->headerData(logic, Qt::Horizontal, TModelGraella::RolMes).toString(); };
    const auto dia = [&](int logic) { return m->headerData(logic, Qt::Horizontal, TModelGraella::RolDia).toInt(); };
    const auto mateixMes = [&](int a, int c) {
        const int da = dia(a), dc = dia(c);
        // Columns whose day is not above 0 join no run, so each gets a top cell of its own.
        return da > 0 && dc > 0 && mes(a) == mes(c);
    };
    int finalMes = -1;  // the last column of the month cell drawn last
    for (int v = primer; v <= darrer; ++v) {
        const int logic = logicalIndex(v);
        if (isSectionHidden(logic) || sectionSize(logic) <= 0) continue;
        const int x = sectionViewportPosition(logic);
        const int w = sectionSize(logic);
        const QColor text = m->headerData(logic, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        p.setPen(linia);
        // Month band: one cell per run of columns of one month.
        if (logic > finalMes) {
            // The run is followed back past the left edge too, so a month scrolled halfway out
            // keeps its full cell; finalMes then stops its other columns from drawing it again.
            int inici = logic, fi = logic;
            if (dia(logic) > 0) {
                while (inici > 0 && mateixMes(inici - 1, logic)) --inici;
                while (fi + 1 < count() && mateixMes(fi + 1, logic)) ++fi;
            }
            finalMes = fi;
            const int x0 = sectionViewportPosition(inici);
            const int x1 = sectionViewportPosition(fi) + sectionSize(fi);
            const QRect r(x0, 0, x1 - x0, b);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            // The name stays in sight while the month scrolls.
            const QRect visible = r.intersected(viewport()->rect()).adjusted(3, 0, -3, 0);
            p.drawText(visible, Qt::AlignLeft | Qt::AlignVCenter, mes(logic));
        }
        p.setPen(linia);
        const QRect r1(x, b, w, b), r2(x, 2 * b, w, b);
        p.drawRect(r1.adjusted(0, 0, -1, -1));
        p.drawRect(r2.adjusted(0, 0, -1, -1));
        // Under 4 pixels the frames stay but the text is left out.
        if (w < 4) continue;
        p.setPen(text.isValid() ? text : QColor(Qt::black));
        p.drawText(r1, Qt::AlignCenter, m->headerData(logic, Qt::Horizontal, TModelGraella::RolDiaSetmana).toString());
        p.drawText(r2, Qt::AlignCenter, m->headerData(logic, Qt::Horizontal, Qt::DisplayRole).toString());
    }
}
