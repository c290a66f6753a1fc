#include "views/DelegatGraella.h"

#include "controls/Colors.h"
#include "roster/QuaEfectius.h"
#include "roster/Torn.h"
#include "views/DimensionsGraella.h"
#include "views/ModelGraella.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {
// Fixed cells, and the header rows of groups (0x0080FFFF).
const QColor colorFix = aQColor(Colors::clYellow);
const QColor colorGrup = aQColor(TColor(0x0080FFFF));
}  // namespace

TDelegatGraella::TDelegatGraella(TModelGraella* model, QObject* pare) : QStyledItemDelegate(pare), model_(model) {
    font_ = QApplication::font();
}

int TDelegatGraella::MidaAbreviatura(const QString& text, int ampleCella, int altBanda) const {
    const QString clau = text + QLatin1Char('\x1f') + QString::number(ampleCella) + QLatin1Char('x') +
                         QString::number(altBanda);
    const auto it = mides_.constFind(clau);
    if (it != mides_.constEnd()) return *it;
    QFont f = font_;
    int mida = 10;
    for (; mida > 4; --mida) {
        f.setPointSize(mida);
        const QFontMetrics fm(f);
        if (fm.horizontalAdvance(text) <= ampleCella - 6 && fm.height() <= altBanda - 4) break;
    }
    if (mides_.size() > 4096) mides_.clear();
    mides_.insert(clau, mida);
    return mida;
}

void TDelegatGraella::paint(QPainter* p, const QStyleOptionViewItem& opcio, const QModelIndex& index) const {
    const QRect r = opcio.rect;
    if (r.width() < DimGraella::AmpleMinim && TModelGraella::EsColumnaDia(index.column())) return;
    const int fila = index.row(), columna = index.column();
    if (model_->EsCapcaleraGrup(fila)) {
        p->fillRect(r, colorGrup);
        p->setPen(Qt::black);
        QFont f = font_;
        f.setBold(true);
        p->setFont(f);
        p->drawText(r.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        return;
    }
    if (!TModelGraella::EsColumnaDia(columna)) {
        p->fillRect(r, colorFix);
        p->setPen(Qt::black);
        p->setFont(font_);
        const int alineacio = index.data(Qt::TextAlignmentRole).toInt();
        p->drawText(r.adjusted(3, 0, -3, 0), alineacio, index.data().toString());
        return;
    }
    pintarDia(p, r, fila, columna);
    if (opcio.state & QStyle::State_Selected) {
        // The selection shows as a frame; the cell keeps its colours.
        p->save();
        p->setPen(QPen(Qt::black, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(1, 1, -2, -2));
        p->restore();
    }
}

void TDelegatGraella::pintarDia(QPainter* p, const QRect& r, int fila, int columna) const {
    if (model_->DiaColumna(columna) <= 0 || !model_->Clau(fila)) return;
    if (model_->AltraClau(fila, columna)) {
        p->fillRect(r, aQColor(Colors::clBtnFace));
        return;
    }
    const TQuaEfeAgeDia* dia = model_->DiaCella(fila, columna);
    p->fillRect(r, Qt::white);
    if (!dia) return;
    const bool ombra = model_->Ombrejar() && model_->CapDeSetmana(columna);
    // The cache holds shifts only: no incidence entries take a band.
    const bool torns = model_->VeureTorns();
    const TTornsDia ids = dia->Torns();
    const int n = torns ? int(ids.size()) : 0;
    if (n == 0) return;
    const int altBanda = r.height() / n;
    const TLlistaTorns* llista = model_->Torns();
    int y = r.top();
    p->setPen(Qt::black);
    for (int id : ids) {
        const TTorn* t = llista ? llista->Torn(id) : nullptr;
        if (!t) continue;
        TColor color = t->TorCol == 0 ? Colors::clWhite : t->TorCol;
        if (ombra) color = EnfosquirColor(ColorRGB(color), 64);
        const QRect banda(r.left(), y, r.width(), altBanda);
        p->setBrush(aQColor(color));
        p->drawRect(banda.adjusted(0, 0, -1, -1));
        QFont f = font_;
        f.setPointSize(MidaAbreviatura(t->TorAlt, r.width(), altBanda));
        p->setFont(f);
        p->drawText(banda, Qt::AlignCenter, t->TorAlt);
        y += altBanda;
    }
}
