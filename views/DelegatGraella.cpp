/*
 * Paints the grid's cells by kind: group rows first, then the fixed columns, and the day cells
 * through pintarDia. What a shift's band needs (its two fills, its font size and its laid-out
 * text) is worked out once for each cell size by banda and kept in a hash that the const painting
 * methods may fill. The hash lives until the model resets, Oblidar is called or it grows too
 * large, so a changed colour or abbreviation shows only after one of the first two.
 */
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
    // The fonts are made once and indexed by their own point size; entries 0 to 3 stay at their
    // default and are not used, as sizes run from 4 to 10.
    for (int mida = 4; mida <= 10; ++mida) {
        fonts_[size_t(mida)] = font_;
        fonts_[size_t(mida)].setPointSize(mida);
    }
    if (model_) connect(model_, &QAbstractItemModel::modelReset, this, &TDelegatGraella::Oblidar);
}

void TDelegatGraella::Oblidar() { bandes_.clear(); }

int TDelegatGraella::MidaAbreviatura(const QString& text, int ampleCella, int altBanda) const {
    int mida = 10;
    // The loop tests sizes 10 to 5 and ends at 4 untested, so a text that fits nowhere is still
    // drawn, at 4.
    for (; mida > 4; --mida) {
        const QFontMetrics fm(fonts_[size_t(mida)]);
        if (fm.horizontalAdvance(text) <= ampleCella - 6 && fm.height() <= altBanda - 4) break;
    }
    return mida;
}

// The pointer leads into the hash and holds only until the next insertion or clearing, so use it
// before asking for another band. It is null for an unknown shift, which is not cached and so is
// looked up again each time.
const TDelegatGraella::TBanda* TDelegatGraella::banda(int torn, int ampleCella, int altBanda) const {
    // Shift in the upper 32 bits, then 16 bits each for width and height: shift 5 in a 28 by 12
    // band gives 5 << 32 | 28 << 16 | 12. Each new zoom or band count therefore adds entries.
    const quint64 clau = (quint64(quint32(torn)) << 32) | (quint64(quint16(ampleCella)) << 16) | quint16(altBanda);
    const auto it = bandes_.constFind(clau);
    if (it != bandes_.constEnd()) return &*it;
    const TTorn* t = model_->Torns() ? model_->Torns()->Torn(torn) : nullptr;
    if (!t) return nullptr;
    TBanda b;
    const TColor color = t->TorCol == 0 ? Colors::clWhite : t->TorCol;
    b.color = aQColor(color);
    b.ombra = aQColor(EnfosquirColor(ColorRGB(color), 64));
    b.mida = MidaAbreviatura(t->TorAlt, ampleCella, altBanda);
    b.text = QStaticText(t->TorAlt);
    b.text.setTextFormat(Qt::PlainText);
    b.text.prepare(QTransform(), fonts_[size_t(b.mida)]);
    // Resizing the grid keeps adding sizes; past 4096 entries all go at once, before the
    // insertion, so the pointer returned is not affected.
    if (bandes_.size() > 4096) bandes_.clear();
    return &*bandes_.insert(clau, std::move(b));
}

void TDelegatGraella::paint(QPainter* p, const QStyleOptionViewItem& opcio, const QModelIndex& index) const {
    const QRect r = opcio.rect;
    // The width test is for day columns alone: narrow fixed columns are still painted.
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
    // Nothing is painted where the column has no day or the row no key.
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
    // n is above 0 here, as the empty case has returned. Unknown shifts still count in it, and
    // each one skipped leaves its height white at the bottom of the cell.
    const int altBanda = r.height() / n;
    int y = r.top();
    p->setPen(Qt::black);
    for (int id : ids) {
        const TBanda* b = banda(id, r.width(), altBanda);
        if (!b) continue;
        const QRect rect(r.left(), y, r.width(), altBanda);
        p->setBrush(ombra ? b->ombra : b->color);
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        p->setFont(fonts_[size_t(b->mida)]);
        const QSizeF mida = b->text.size();
        p->drawStaticText(QPointF(rect.left() + (rect.width() - mida.width()) / 2.0,
                                  rect.top() + (rect.height() - mida.height()) / 2.0),
                          b->text);
        y += altBanda;
    }
}
