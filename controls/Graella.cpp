/*
 * A grid of text cells over QTableWidget, addressed column first, whose leading rows and columns
 * are fixed: button-coloured and not editable. A cell has an item only once it is fixed or
 * something is put in it, so readers take a missing item as empty, while setCell and its like
 * create it through itemCella. Sorting turns the column's texts into keys, then moves whole rows
 * with their items and heights. Bulk changes block the table's signals, which keeps the change
 * hook silent.
 */
#include "controls/Graella.h"

#include "common/DataHora.h"

#include <QHeaderView>
#include <algorithm>

TAdvStringGrid::TAdvStringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setRowCount(5);
    setColumnCount(5);
    enllacarEvents(this);
    connect(this, &QTableWidget::cellClicked, this, [this](int fila, int col) {
        // A click on a fixed row reports the title first and then still runs the ordinary click
        // hook.
        if (fila < fixedRows_) emit titolClicat(col, fila);
        if (Events.alClicar) Events.alClicar(this);
    });
    connect(this, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        if (fila >= fixedRows_ && col >= fixedCols_ && Events.alCanviar) Events.alCanviar(this);
    });
    // The first 25 cells were made before the connections below, so they are painted here; later
    // insertions repaint by signal.
    pintarFixes();
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TAdvStringGrid::pintarFixes);
    connect(model(), &QAbstractItemModel::columnsInserted, this, &TAdvStringGrid::pintarFixes);
}

void TAdvStringGrid::setFixedRows(int n) {
    fixedRows_ = std::max(0, n);
    pintarFixes();
}

void TAdvStringGrid::setFixedCols(int n) {
    fixedCols_ = std::max(0, n);
    pintarFixes();
}

// Answers nullptr outside the grid, which makes the setters do nothing there. The table owns the
// item created.
QTableWidgetItem* TAdvStringGrid::itemCella(int col, int fila) {
    if (col < 0 || fila < 0 || col >= columnCount() || fila >= rowCount()) return nullptr;
    QTableWidgetItem* i = item(fila, col);
    if (!i) {
        i = new QTableWidgetItem;
        const bool fixa = fila < fixedRows_ || col < fixedCols_;
        if (fixa) {
            // Enabled alone: the user can neither select nor edit the cell, yet its clicks still
            // arrive.
            i->setFlags(Qt::ItemIsEnabled);
            i->setBackground(palette().color(QPalette::Button));
        }
        // Putting in an empty item is no change of content, so it must not reach the change hook.
        QSignalBlocker b(this);
        setItem(fila, col, i);
    }
    return i;
}

void TAdvStringGrid::pintarFixes() {
    QSignalBlocker b(this);
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* i = item(f, c);
            const bool fixa = f < fixedRows_ || c < fixedCols_;
            // Ordinary cells without an item stay without one.
            if (!fixa && !i) continue;
            if (!i) i = itemCella(c, f);
            if (fixa) {
                // A check box of a fixed cell stays one the user can tick.
                i->setFlags(Qt::ItemIsEnabled | (i->flags() & Qt::ItemIsUserCheckable));
                i->setBackground(palette().color(QPalette::Button));
            }
        }
}

QString TAdvStringGrid::cell(int col, int fila) const {
    const QTableWidgetItem* i = item(fila, col);
    return i ? i->text() : QString();
}

void TAdvStringGrid::setCell(int col, int fila, const QString& text) {
    // A new text in an ordinary cell runs alCanviar, just as a user's edit does.
    if (QTableWidgetItem* i = itemCella(col, fila)) i->setText(text);
}

QVariant TAdvStringGrid::objecte(int col, int fila) const {
    const QTableWidgetItem* i = item(fila, col);
    return i ? i->data(RolsControl::Objecte) : QVariant();
}

void TAdvStringGrid::setObjecte(int col, int fila, const QVariant& objecte) {
    if (QTableWidgetItem* i = itemCella(col, fila)) i->setData(RolsControl::Objecte, objecte);
}

void TAdvStringGrid::setColorCella(int col, int fila, const QColor& color) {
    if (QTableWidgetItem* i = itemCella(col, fila)) i->setBackground(color);
}

QColor TAdvStringGrid::colorCella(int col, int fila) const {
    const QTableWidgetItem* i = item(fila, col);
    // An item never given a colour has a brush without style; it answers an invalid colour rather
    // than black.
    return i && i->background().style() != Qt::NoBrush ? i->background().color() : QColor();
}

void TAdvStringGrid::afegirCheckBox(int col, int fila, bool marcat) {
    QTableWidgetItem* i = itemCella(col, fila);
    if (!i) return;
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    i->setCheckState(marcat ? Qt::Checked : Qt::Unchecked);
}

bool TAdvStringGrid::teCheckBox(int col, int fila) const {
    const QTableWidgetItem* i = item(fila, col);
    // The state's data decides, not the flag: a new QTableWidgetItem is user-checkable by default
    // without showing a box.
    return i && i->data(Qt::CheckStateRole).isValid();
}

bool TAdvStringGrid::checkBoxMarcat(int col, int fila) const {
    return teCheckBox(col, fila) && item(fila, col)->checkState() == Qt::Checked;
}

void TAdvStringGrid::setCheckBox(int col, int fila, bool marcat) {
    if (teCheckBox(col, fila)) item(fila, col)->setCheckState(marcat ? Qt::Checked : Qt::Unchecked);
}

void TAdvStringGrid::buidarCelles() {
    QSignalBlocker b(this);
    // takeItem hands over ownership, hence the delete; for an empty cell it is nullptr, which
    // delete ignores.
    for (int f = fixedRows_; f < rowCount(); ++f)
        for (int c = fixedCols_; c < columnCount(); ++c) delete takeItem(f, c);
}

namespace {
// A sort key of a cell text in a format.
struct Clau {
    int tipus = 0;  // 0 text, 1 number
    double numero = 0;
    QString text;
};

Clau clauCella(const QString& t, TAdvStringGrid::FormatOrdre format) {
    using F = TAdvStringGrid::FormatOrdre;
    Clau k;
    switch (format) {
    case F::Numeric: {
        // Points group thousands and the comma is decimal: "1.234,5" becomes 1234.5. A text that
        // is no number counts as 0.
        QString n = t.trimmed();
        n.remove(QLatin1Char('.'));
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        k.tipus = 1;
        k.numero = n.toDouble();
        return k;
    }
    case F::Data: {
        k.tipus = 1;
        // A plain date takes 10 characters, so anything longer is read with its time.
        k.numero = TextADataHora(t.trimmed(), t.trimmed().size() > 10 ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                                     : QStringLiteral("dd/mm/yyyy"));
        return k;
    }
    case F::AlfabeticSenseCas:
        k.text = t.toLower();
        return k;
    case F::Automatic: {
        bool ok = false;
        QString n = t.trimmed();
        // Points are kept here, unlike in Numeric: "1.234" is 1.234, and "1.234,5" becomes
        // "1.234.5", no number, and sorts as text.
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = n.toDouble(&ok);
        if (ok) {
            k.tipus = 1;
            k.numero = v;
            return k;
        }
        k.text = t;
        return k;
    }
    default:
        k.text = t;
        return k;
    }
}

bool menor(const Clau& a, const Clau& b) {
    if (a.tipus != b.tipus) return a.tipus > b.tipus;  // numbers before texts
    if (a.tipus == 1) return a.numero < b.numero;
    return QString::localeAwareCompare(a.text, b.text) < 0;
}
}  // namespace

void TAdvStringGrid::ordenarPerColumna(int col) {
    const FormatOrdre format = formatOrdre(col);
    if (format == FormatOrdre::Cap || col < 0 || col >= columnCount() || rowCount() - fixedRows_ < 2) return;
    const bool descendent = direccioOrdre(col) == Qt::DescendingOrder;
    struct Fila {
        Clau clau;
        QList<QTableWidgetItem*> items;
        int alcada;
    };
    QList<Fila> files;
    QSignalBlocker b(this);
    for (int f = fixedRows_; f < rowCount(); ++f) {
        Fila fila{clauCella(cell(col, f), format), {}, rowHeight(f)};
        // Until they are put back below, these items belong to nobody, so leaving the method in
        // between would lose them. Fixed columns travel with their row.
        for (int c = 0; c < columnCount(); ++c) fila.items << takeItem(f, c);
        files << std::move(fila);
    }
    // Descending order swaps the arguments instead of negating the result: equal rows then still
    // compare as equal and keep their order. It also puts texts before numbers.
    std::stable_sort(files.begin(), files.end(), [&](const Fila& a, const Fila& b2) {
        return descendent ? menor(b2.clau, a.clau) : menor(a.clau, b2.clau);
    });
    for (int k = 0; k < files.size(); ++k) {
        const int f = fixedRows_ + k;
        // Every target cell was emptied above, so skipping a null item leaves that cell empty.
        for (int c = 0; c < columnCount(); ++c)
            if (files[k].items[c]) setItem(f, c, files[k].items[c]);
        setRowHeight(f, files[k].alcada);
    }
}
