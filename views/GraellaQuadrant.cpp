/*
 * Keeps the leading columns in place by laying a second table over the left edge of the main one.
 * PosarModel gives both tables the same model, selection model and delegate, so a row, a column or
 * a selected cell means the same in either. PosarColumnesFixes then copies the widths across, and
 * situarFixa fits the upper table to them. The vertical scroll bars drive each other, while the
 * upper table's horizontal one is held at 0. While redimensionant_ is set, columnaRedimensionada
 * ignores the width changes the view makes itself.
 */
#include "views/GraellaQuadrant.h"

#include "views/CapcaleraGraella.h"
#include "views/DelegatGraella.h"
#include "views/ModelGraella.h"

#include <QScrollBar>
#include <algorithm>

namespace {
// The table of the fixed columns: it never scrolls sideways. A cell made
// current anywhere in the grid (the selection is shared) only brings its
// row into view; the main table scrolls the days.
class TTaulaFixa : public QTableView {
public:
    using QTableView::QTableView;
    // The index may lie in a column hidden here, and QTableView does not scroll to hidden cells,
    // so the first visible column of the same row is used. With columns 0 and 1 hidden, row 8,
    // column 20 becomes row 8, column 2.
    void scrollTo(const QModelIndex& index, ScrollHint pista = EnsureVisible) override {
        if (!index.isValid() || !model()) return;
        int columna = 0;
        while (columna < model()->columnCount() && isColumnHidden(columna)) ++columna;
        // When all columns are hidden the loop ends at columnCount() and there is no cell to
        // scroll to.
        if (columna < model()->columnCount()) QTableView::scrollTo(model()->index(index.row(), columna), pista);
        horizontalScrollBar()->setValue(0);
    }
};
}  // namespace

TGraellaQuadrant::TGraellaQuadrant(QWidget* pare) : QTableView(pare) {
    setObjectName(QStringLiteral("Graella"));
    capcalera_ = new TCapcaleraGraella(this);
    setHorizontalHeader(capcalera_);
    verticalHeader()->hide();
    // Without this the style's own minimum would limit how low AplicarDimensions can make the
    // rows.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DimGraella::Alt);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // A child of the view and not of its viewport, so it can cover the header as well as the rows.
    fixa_ = new TTaulaFixa(this);
    fixa_->setObjectName(QStringLiteral("GraellaFixa"));
    capcaleraFixa_ = new TCapcaleraGraella(fixa_);
    fixa_->setHorizontalHeader(capcaleraFixa_);
    fixa_->verticalHeader()->hide();
    fixa_->verticalHeader()->setMinimumSectionSize(1);
    // The keyboard stays with the main table, whose moveCursor allows for the columns lying on
    // top.
    fixa_->setFocusPolicy(Qt::NoFocus);
    fixa_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fixa_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixa_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fixa_->setFrameShape(QFrame::NoFrame);
    fixa_->setContextMenuPolicy(Qt::CustomContextMenu);
    viewport()->stackUnder(fixa_);

    // Whatever moves it (a wheel, a range change), it goes back to the left edge.
    connect(fixa_->horizontalScrollBar(), &QAbstractSlider::valueChanged, fixa_, [this](int valor) {
        // Setting 0 emits the signal once more, and the test on the value ends it there.
        if (valor != 0) fixa_->horizontalScrollBar()->setValue(0);
    });
    // The bars are tied both ways. setValue emits nothing for an unchanged value, so the echo dies
    // out, and as both tables scroll per pixel a value is the same offset in each.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixa_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(fixa_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(capcalera_, &QHeaderView::sectionResized, this, &TGraellaQuadrant::columnaRedimensionada);
    connect(capcaleraFixa_, &QHeaderView::sectionResized, this, &TGraellaQuadrant::columnaRedimensionada);
    connect(capcalera_, &TCapcaleraGraella::ClicBandaDia, this, &TGraellaQuadrant::ClicBandaDia);
    connect(capcaleraFixa_, &TCapcaleraGraella::ClicBandaDia, this, &TGraellaQuadrant::ClicBandaDia);
    connectarVista(this);
    connectarVista(fixa_);
}

void TGraellaQuadrant::connectarVista(QTableView* vista) {
    connect(vista, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit ClicCella(i.row(), i.column()); });
    connect(vista, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DobleClicCella(i.row(), i.column()); });
    connect(vista, &QWidget::customContextMenuRequested, this, [this, vista](const QPoint& pos) {
        // For a scroll area Qt gives this position in viewport coordinates, which is what indexAt
        // takes and why the viewport maps it to the screen below.
        const QModelIndex i = vista->indexAt(pos);
        if (!i.isValid()) return;
        // The cell under the mouse becomes the current one; a cell outside
        // the selection replaces it.
        QItemSelectionModel* s = selectionModel();
        if (!s->isSelected(i))
            s->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        else
            s->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        emit MenuCella(i.row(), i.column(), vista->viewport()->mapToGlobal(pos));
    });
}

void TGraellaQuadrant::PosarModel(TModelGraella* model) {
    model_ = model;
    setModel(model);
    fixa_->setModel(model);
    // Each setModel call installs a fresh selection model, so the sharing has to come after both
    // of them.
    fixa_->setSelectionModel(selectionModel());
    // Views do not own their delegate, so the previous one is deleted here before both tables get
    // the new one.
    delete delegat_;
    delegat_ = new TDelegatGraella(model, this);
    setItemDelegate(delegat_);
    fixa_->setItemDelegate(delegat_);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { PosarColumnesFixes(fixes_); });
    PosarColumnesFixes(fixes_);
}

void TGraellaQuadrant::PosarColumnesFixes(int n) {
    // Kept even without a model, so that PosarModel can apply it later.
    fixes_ = n;
    if (!model_) return;
    // Only the fixed columns matter: the table on top is as wide as they are,
    // so the day columns under it are never seen.
    const int columnes = std::min(model_->columnCount(), int(ColGraella::Fixes));
    for (int c = 0; c < columnes; ++c) {
        // With n = 1, columns 1 to 4 are hidden in the upper table only; the main table keeps them
        // as they were.
        const bool amagada = c >= n || isColumnHidden(c) || columnWidth(c) == 0;
        if (fixa_->isColumnHidden(c) != amagada) fixa_->setColumnHidden(c, amagada);
        if (!amagada && fixa_->columnWidth(c) != columnWidth(c)) fixa_->setColumnWidth(c, columnWidth(c));
    }
    situarFixa();
}

void TGraellaQuadrant::PosarAmpleColumna(int columna, int ample) {
    // Showing a hidden column reports an old width of 0, which columnaRedimensionada would take
    // for a narrow column and put back.
    redimensionant_ = true;
    if (isColumnHidden(columna) != (ample <= 0)) setColumnHidden(columna, ample <= 0);
    if (ample > 0 && columnWidth(columna) != ample) setColumnWidth(columna, ample);
    redimensionant_ = false;
    PosarColumnesFixes(fixes_);
}

int TGraellaQuadrant::AmpleFixes() const {
    int ample = 0;
    for (int c = 0; c < fixes_ && model_ && c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) ample += columnWidth(c);
    return ample;
}

void TGraellaQuadrant::AplicarDimensions(const TDimensionsGraella& d) {
    if (!model_ || !d.valides) return;
    redimensionant_ = true;
    QHeaderView* h = horizontalHeader();
    for (int c = ColGraella::Fixes, k = 1; c < model_->columnCount(); ++c, ++k) {
        if (isColumnHidden(c)) continue;
        // With ample 20 and restaAmple 3, k runs from 1, so the first three day columns get 21
        // pixels and the others 20.
        h->resizeSection(c, d.ample + (k <= d.restaAmple ? 1 : 0));
    }
    // Rows: one default size; only the remainder rows get their own. Rows
    // given a size before go back to the default first.
    for (QHeaderView* v : {verticalHeader(), fixa_->verticalHeader()}) {
        // Both row headers get the same heights, or the rows on top would drift from the days
        // beside them. With alt 18 and restaAlt 2, rows 0 and 1 become 19 high and the rest 18.
        for (int k = 0; k < restaFiles_ && k < model_->rowCount(); ++k) v->resizeSection(k, d.alt);
        v->setDefaultSectionSize(d.alt);
        for (int k = 0; k < d.restaAlt && k < model_->rowCount(); ++k) v->resizeSection(k, d.alt + 1);
    }
    restaFiles_ = d.restaAlt;
    altFiles_ = d.alt;
    redimensionant_ = false;
    situarFixa();
}

void TGraellaQuadrant::Desseleccionar() {
    QItemSelectionModel* s = selectionModel();
    if (!s) return;
    // A copy, so deselecting ranges does not disturb the loop over them.
    QItemSelection seleccio = s->selection();
    for (qsizetype i = seleccio.size() - 1; i >= 0; --i)
        s->select(QItemSelection(seleccio.at(i).topLeft(), seleccio.at(i).bottomRight()), QItemSelectionModel::Deselect);
    s->clearSelection();
}

void TGraellaQuadrant::columnaRedimensionada(int columna, int abans, int ara) {
    if (redimensionant_ || !capcaleraFixa_) return;
    // resizeSection emits the signal that leads here, so the flag stops the method from calling
    // itself. A drag from 10 to 40 pixels is set back to 10 in both headers; one from 60 to 80 on
    // a fixed column gives 80 in both.
    redimensionant_ = true;
    if (abans < DimGraella::AmpleMinim && abans != ara) {
        // Narrow (and hidden) columns keep their width.
        capcalera_->resizeSection(columna, abans);
        capcaleraFixa_->resizeSection(columna, abans);
    } else if (columna < fixes_) {
        // The two tables keep one width per fixed column.
        capcalera_->resizeSection(columna, ara);
        capcaleraFixa_->resizeSection(columna, ara);
    }
    redimensionant_ = false;
    situarFixa();
}

void TGraellaQuadrant::situarFixa() {
    // Geometry updates can arrive while the constructor has not made the second table yet.
    if (!fixa_) return;
    const int ample = AmpleFixes();
    fixa_->setVisible(ample > 0);
    // Starts inside the frame and spans header and viewport; with the header heights equal, the
    // rows of both tables line up.
    fixa_->setGeometry(frameWidth(), frameWidth(), ample, viewport()->height() + horizontalHeader()->height());
    fixa_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void TGraellaQuadrant::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    situarFixa();
    emit Redimensionada();
}

void TGraellaQuadrant::updateGeometries() {
    QTableView::updateGeometries();
    // Qt also calls this when headers or scroll bars change the room left for the viewport, with
    // no resize of the view itself.
    situarFixa();
}

QModelIndex TGraellaQuadrant::moveCursor(CursorAction accio, Qt::KeyboardModifiers modificadors) {
    const QModelIndex actual = QTableView::moveCursor(accio, modificadors);
    // A day reached by the keyboard is scrolled out from under the fixed columns.
    if (accio == MoveLeft && actual.column() >= fixes_ &&
        visualRect(actual).topLeft().x() < AmpleFixes()) {
        // With 200 pixels of fixed columns, a scroll value of 500 and the cell at x = 150, the new
        // value is 450 and the cell lands at 200, just right of them.
        const int nou = horizontalScrollBar()->value() + visualRect(actual).topLeft().x() - AmpleFixes();
        horizontalScrollBar()->setValue(nou);
    }
    return actual;
}

void TGraellaQuadrant::scrollTo(const QModelIndex& index, ScrollHint pista) {
    // A fixed column is in sight already, so the days do not move for it; the upper table's own
    // scrollTo brings the row into view through the linked bars.
    if (index.column() >= fixes_) QTableView::scrollTo(index, pista);
}
