/*
 * Shows days as a calendar grid of one month, four weeks or twelve months, with the shifts of each
 * day as coloured bands. A shape holds the day numbers row by row in one flat list, with 0 for a
 * cell without a day. The model wraps the shape and asks the DiaRegistre callback for a day's
 * record whenever one is needed; the delegate paints from the model and applies the same shift
 * filter as the tooltip. The view divides its own size among the sections in Distribuir, which
 * runs on each resize, while PosarForma only resets the model.
 */
#include "pages/GraellaQuadrantAgent.h"

#include "controls/Colors.h"
#include "pages/PrevisioCicle.h"
#include "roster/QuaEfectius.h"
#include "roster/Torn.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Short month names are literals 28748 (January) to 28759.
constexpr int LitMesCurtGener = 28748;

// The whole-day part of the date value; shapes store days in this form, which leaves 0 free to
// mark an empty cell.
int diaDe(const QDate& d) { return int(DataHora(d)); }

}  // namespace

// ---- shapes -----------------------------------------------------------------------------

QList<int> TFormaVista::DiesMostrats() const {
    QList<int> r;
    r.reserve(dies.size());
    for (int d : dies)
        if (d > 0) r.append(d);
    return r;
}

int TFormaVista::Primer() const {
    for (int d : dies)
        if (d > 0) return d;
    return 0;
}

// Searches from the end, because a month or year shape can finish with empty cells.
int TFormaVista::Darrer() const {
    for (qsizetype i = dies.size() - 1; i >= 0; --i)
        if (dies[i] > 0) return dies[i];
    return 0;
}

TFormaVista FormaMes(int any, int mes, const QStringList& nomsDies) {
    TFormaVista f;
    f.vista = TVistaQuadrant::Mes;
    const QDate primer(any, mes, 1);
    if (!primer.isValid()) return f;
    const QDate darrer(any, mes, primer.daysInMonth());
    // Weeks start on Monday. A month of 31 days starting on Wednesday goes back 2 days and ends on
    // a Friday, so 2 more are added: 35 cells, 5 rows.
    const QDate dilluns = primer.addDays(1 - primer.dayOfWeek());
    const QDate diumenge = darrer.addDays(7 - darrer.dayOfWeek());
    f.columnes = 7;
    f.files = int((dilluns.daysTo(diumenge) + 1) / 7);
    f.dies.resize(f.files * f.columnes);
    for (int i = 0; i < f.dies.size(); ++i) {
        const QDate d = dilluns.addDays(i);
        // The edge weeks reach less than a week into the neighbouring months, so comparing the
        // month alone is enough to blank those days.
        f.dies[i] = d.month() == mes ? diaDe(d) : 0;
    }
    f.capcaleres = nomsDies.mid(0, 7);
    return f;
}

TFormaVista FormaVarisDies(TDateTime data, const QStringList& nomsDies) {
    TFormaVista f;
    f.vista = TVistaQuadrant::VarisDies;
    const QDate d = aQDate(data);
    if (!d.isValid()) return f;
    // Starts at the Monday of the date's week: from a Thursday it goes back 3 days. Unlike the
    // month shape, all 28 cells hold a day, also across a month's end.
    const QDate dilluns = d.addDays(1 - d.dayOfWeek());
    f.columnes = 7;
    f.files = 4;
    f.dies.resize(28);
    for (int i = 0; i < 28; ++i) f.dies[i] = diaDe(dilluns.addDays(i));
    f.capcaleres = nomsDies.mid(0, 7);
    return f;
}

TFormaVista FormaAny(int any, int primerMes, const QStringList& nomsMesos) {
    TFormaVista f;
    f.vista = TVistaQuadrant::Any;
    if (primerMes < 1 || primerMes > 12 || !QDate(any, primerMes, 1).isValid()) return f;
    f.columnes = 31;
    f.files = 12;
    // Every cell starts empty, so the last columns of months shorter than 31 days keep 0.
    f.dies.fill(0, 12 * 31);
    for (int c = 1; c <= 31; ++c) f.capcaleres << QString::number(c);
    for (int r = 0; r < 12; ++r) {
        // Counting months from the first day avoids day clipping and runs over the year's end:
        // with primerMes 9, row 4 is January of the next year.
        const QDate primer = QDate(any, primerMes, 1).addMonths(r);
        f.titolsFiles << nomsMesos.value(primer.month() - 1);
        for (int d = 1; d <= primer.daysInMonth(); ++d) f.dies[r * 31 + d - 1] = diaDe(primer.addDays(d - 1));
    }
    return f;
}

// Splits a size into n whole parts that add up to it exactly, the first ones taking the remainder:
// 100 over 7 gives 15, 15 and five times 14. A negative total counts as 0, and n of 0 or less
// gives an empty list.
QList<int> RepartirMida(int total, int n) {
    QList<int> r;
    if (n <= 0) return r;
    total = std::max(0, total);
    const int base = total / n, resta = total % n;
    for (int i = 0; i < n; ++i) r << base + (i < resta ? 1 : 0);
    return r;
}

// ---- model ------------------------------------------------------------------------------

TModelGraellaQuadrant::TModelGraellaQuadrant(QObject* pare) : QAbstractTableModel(pare) {}

void TModelGraellaQuadrant::PosarForma(TFormaVista forma) {
    // A full reset is needed because the row and column counts may change with the shape; indexes
    // held from before are no longer valid.
    beginResetModel();
    forma_ = std::move(forma);
    endResetModel();
}

int TModelGraellaQuadrant::DiaCella(const QModelIndex& index) const {
    return index.isValid() ? forma_.Dia(index.row(), index.column()) : 0;
}

// Shift ids of the record in its own order, without SenseTorn and, when a filter is set, without
// those outside it. An empty filter lets all through; a null record gives an empty list.
QList<int> TModelGraellaQuadrant::TornsMostrats(const TQuaEfeAgeDia* registre) const {
    QList<int> r;
    if (!registre) return r;
    for (int id : registre->Torns())
        if (id != SenseTorn && (filtre_.isEmpty() || filtre_.contains(id))) r.append(id);
    return r;
}

QString TModelGraellaQuadrant::Pista(int dia) const {
    if (dia <= 0) return {};
    // Calling an empty std::function throws, so an unset TextLiteral is replaced by one that
    // returns empty text.
    const std::function<QString(int)> literal = TextLiteral ? TextLiteral : [](int) { return QString(); };
    QString text = dataLlarga(dia, literal, Idioma);
    const TQuaEfeAgeDia* registre = DiaRegistre ? DiaRegistre(dia) : nullptr;
    const QList<int> torns = TornsMostrats(registre);
    if (registre && torns_ && !torns.isEmpty()) text += QLatin1Char('\n') + torns_->Abreviatures(torns);
    return text;
}

void TModelGraellaQuadrant::DiaCanviat(int dia) {
    const int i = int(forma_.dies.indexOf(dia));
    // Day 0 must be refused, since indexOf would find the first empty cell. A day outside the
    // shape stops here too, before the division by the column count.
    if (dia <= 0 || i < 0) return;
    // Turns the flat position back into a cell: position 9 with 7 columns is row 1, column 2.
    const QModelIndex m = index(i / forma_.columnes, i % forma_.columnes);
    emit dataChanged(m, m);
}

int TModelGraellaQuadrant::rowCount(const QModelIndex& pare) const { return pare.isValid() ? 0 : forma_.files; }

int TModelGraellaQuadrant::columnCount(const QModelIndex& pare) const {
    return pare.isValid() ? 0 : forma_.columnes;
}

QVariant TModelGraellaQuadrant::data(const QModelIndex& index, int rol) const {
    if (!index.isValid() || index.row() >= forma_.files || index.column() >= forma_.columnes) return {};
    const int dia = forma_.Dia(index.row(), index.column());
    switch (rol) {
    case RolDia:
        return dia;
    case RolTorns:
        return dia > 0 ? QVariant::fromValue(TornsMostrats(DiaRegistre ? DiaRegistre(dia) : nullptr)) : QVariant();
    case RolTeRegistre:
        return dia > 0 && DiaRegistre && DiaRegistre(dia) != nullptr;
    case Qt::ToolTipRole:
        return dia > 0 ? QVariant(Pista(dia)) : QVariant();
    // No display text is offered; shifts and day number are drawn by the delegate.
    default:
        return {};
    }
}

QVariant TModelGraellaQuadrant::headerData(int seccio, Qt::Orientation orientacio, int rol) const {
    const bool any = forma_.vista == TVistaQuadrant::Any;
    if (orientacio == Qt::Horizontal) {
        if (seccio < 0 || seccio >= forma_.columnes) return {};
        if (rol == Qt::DisplayRole) return forma_.capcaleres.value(seccio);
        if (rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        if (rol == Qt::FontRole && any) {
            QFont f;
            f.setPointSize(6);
            return f;
        }
        return {};
    }
    if (seccio < 0 || seccio >= forma_.files) return {};
    if (rol == Qt::DisplayRole) return any ? forma_.titolsFiles.value(seccio) : QString();
    if (rol == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TModelGraellaQuadrant::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells without a day can be selected too, so code that reacts to a selection has to check for
    // day 0.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- painting ---------------------------------------------------------------------------

TDelegatGraellaQuadrant::TDelegatGraellaQuadrant(QObject* pare) : QStyledItemDelegate(pare) {}

void TDelegatGraellaQuadrant::paint(QPainter* pintor, const QStyleOptionViewItem& opcio,
                                    const QModelIndex& index) const {
    const auto* model = qobject_cast<const TModelGraellaQuadrant*>(index.model());
    const int dia = model ? model->DiaCella(index) : 0;
    // A day above 0 implies that the model cast succeeded, which is why the model is used here
    // without a null test of its own.
    const TQuaEfeAgeDia* registre = dia > 0 && model->DiaRegistre ? model->DiaRegistre(dia) : nullptr;
    // Returns before the painter is saved, so save and restore below stay paired.
    if (!registre) {
        QStyledItemDelegate::paint(pintor, opcio, index);
        return;
    }
    const QRect r = opcio.rect;
    pintor->save();
    pintor->fillRect(r, Qt::white);
    pintor->setPen(aQColor(Colors::clSilver));
    pintor->drawRect(r.adjusted(0, 0, -1, -1));
    const QList<int> torns = model->TornsMostrats(registre);
    const TLlistaTorns* llista = model->Torns();
    // Stays white when there is no band, and later serves as background of the day number.
    QColor primerColor(Qt::white);
    const int bandes = int(torns.size());
    if (bandes > 0 && llista) {
        // Whole division; the last band takes the remainder. For a cell at top 0 with height 50
        // and 3 bands, alt is 16 and the bands cover 1 to 15, 16 to 31 and 32 to 48, inside the
        // border.
        const int alt = r.height() / bandes;
        for (int i = 0; i < bandes; ++i) {
            const TTorn* t = llista->Torn(torns[i]);
            // An id missing from the shift list leaves its band white, but the other bands keep
            // their places.
            if (!t) continue;
            const int dalt = r.top() + i * alt + (i == 0 ? 1 : 0);
            const int baix = i == bandes - 1 ? r.bottom() - 1 : r.top() + (i + 1) * alt - 1;
            const QRect banda(QPoint(r.left() + 1, dalt), QPoint(r.right() - 1, baix));
            const QColor color = t->TorCol == 0 ? QColor(Qt::white) : aQColor(t->TorCol);
            if (i == 0) primerColor = color;
            pintor->fillRect(banda, color);
            QFont lletra = opcio.font;
            // The callback measures the shift's text at a trial point size. Qt does not accept
            // point sizes of 0 or below, hence the floor of 1 here and when the result is applied.
            const int mida = MidaLletraBanda(
                [&](int punts) {
                    QFont f = lletra;
                    f.setPointSize(std::max(1, punts));
                    return QFontMetrics(f).size(Qt::TextSingleLine, t->TorAlt);
                },
                r.width(), alt, 18);
            lletra.setPointSize(std::max(1, mida));
            pintor->setFont(lletra);
            pintor->setPen(Qt::black);
            // Centred in the band's height (the last band's own).
            pintor->drawText(QRect(banda.left(), dalt, banda.width(), std::min(alt, banda.height())),
                             Qt::AlignCenter, t->TorAlt);
        }
    }
    // In the year view the column header already gives the day number, so it is not drawn in the
    // cell.
    if (model->Vista() != TVistaQuadrant::Any) {
        const QDate d = aQDate(dia);
        QString text = QString::number(d.day());
        // The first and last day of a month also carry the short month name; March takes literal
        // 28748 + 3 - 1 = 28750.
        if (d.day() == 1 || d.day() == d.daysInMonth())
            if (model->TextLiteral) text += QLatin1Char(' ') + model->TextLiteral(LitMesCurtGener + d.month() - 1);
        QFont lletra = opcio.font;
        lletra.setPointSize(8);
        pintor->setFont(lletra);
        const QFontMetrics fm(lletra);
        const QRect caixa(r.left() + 3, r.top() + 3, fm.horizontalAdvance(text), fm.height());
        // Drawn after the bands and filled with the first band's colour, so that shift text below
        // does not run through the number.
        pintor->fillRect(caixa, primerColor);
        pintor->setPen(Qt::black);
        pintor->drawText(caixa, Qt::AlignLeft | Qt::AlignTop, text);
    }
    pintor->restore();
}

// ---- view -------------------------------------------------------------------------------

TGraellaQuadrantAgent::TGraellaQuadrantAgent(QWidget* pare) : QTableView(pare) {
    // No scroll bars are wanted, as Distribuir fits all sections into the view's size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TDelegatGraellaQuadrant(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header does not shrink a section below its minimum, and the style's default could be too
    // wide for 31 columns in a narrow view.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
}

void TGraellaQuadrantAgent::Distribuir() {
    const auto* m = qobject_cast<const TModelGraellaQuadrant*>(model());
    // A resize can come before a model has been set.
    if (!m) return;
    const bool any = m->Vista() == TVistaQuadrant::Any;
    verticalHeader()->setVisible(any);
    int columna0 = 0;
    if (any) {
        const QFontMetrics fm(verticalHeader()->font());
        // The row header is made as wide as the longest month title plus 8; in the other views it
        // is hidden and columna0 stays 0, leaving the width to the day columns.
        for (const QString& t : m->Forma().titolsFiles) columna0 = std::max(columna0, fm.horizontalAdvance(t));
        columna0 += 8;
        verticalHeader()->setFixedWidth(columna0);
    }
    const QList<int> altes = RepartirMida(height() - 28, m->rowCount());
    for (int i = 0; i < altes.size(); ++i) verticalHeader()->resizeSection(i, altes[i]);
    // With width 300 and 7 columns outside the year view, 296 is shared out as 43, 43 and five
    // times 42.
    const QList<int> amples = RepartirMida(width() - columna0 - 4, m->columnCount());
    for (int i = 0; i < amples.size(); ++i) horizontalHeader()->resizeSection(i, amples[i]);
}

void TGraellaQuadrantAgent::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    Distribuir();
}

void TGraellaQuadrantAgent::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The position is relative to the viewport, as indexAt expects. Outside any cell the index
        // is invalid, and the callback receives it all the same.
        const QModelIndex i = indexAt(event->position().toPoint());
        if (alBotoDret) alBotoDret(i, event->position().toPoint());
        // The base class does not see a right click, so it leaves the selection as it was.
        return;
    }
    QTableView::mousePressEvent(event);
}
