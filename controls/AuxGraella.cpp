/*
 * Fits column widths and sorts while keeping hidden columns hidden, for the kit's grid and for
 * Qt's table and tree views. The helpers find the header and the sizing call by the view's class.
 * Both sorts note the hidden columns first and restore them once the rows are in order.
 */
#include "controls/AuxGraella.h"

#include "controls/Graella.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace {
QHeaderView* capcalera(QAbstractItemView* vista) {
    if (auto* t = qobject_cast<QTableView*>(vista)) return t->horizontalHeader();
    if (auto* a = qobject_cast<QTreeView*>(vista)) return a->header();
    // Any other view has no header to work on: the width routine then returns at once, while the
    // sort still runs.
    return nullptr;
}

void ajustarContingut(QAbstractItemView* vista, int columna) {
    if (auto* t = qobject_cast<QTableView*>(vista))
        t->resizeColumnToContents(columna);
    else if (auto* a = qobject_cast<QTreeView*>(vista))
        a->resizeColumnToContents(columna);
}
}  // namespace

void AjustarAmpladesColumnes(QAbstractItemView* vista, int minim, int maxim, bool potEncongir) {
    QHeaderView* cap = vista ? capcalera(vista) : nullptr;
    if (!cap || !vista->model()) return;
    const int columnes = vista->model()->columnCount(vista->rootIndex());
    for (int c = 0; c < columnes; ++c) {
        if (cap->isSectionHidden(c)) continue;
        const int abans = cap->sectionSize(c);
        ajustarContingut(vista, c);
        int ample = cap->sectionSize(c);
        // With limits 40 and 200, contents of 260 give 200. If the column was 240 wide and may not
        // shrink, it goes back to 240, so the earlier width wins over the maximum.
        if (ample < minim)
            ample = minim;
        else if (maxim > 0 && ample > maxim)
            ample = maxim;
        if (!potEncongir && ample < abans) ample = abans;
        cap->resizeSection(c, ample);
    }
}

void OrdenarMantenintOcultes(TAdvStringGrid* graella, int columna) {
    if (!graella) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list must be complete before any column is shown, since afterwards the grid can no
    // longer tell which were hidden.
    QList<int> ocultes;
    for (int c = 0; c < graella->columnCount(); ++c)
        if (graella->columnaAmagada(c)) ocultes << c;
    for (int c : ocultes) graella->mostrarColumna(c);
    graella->ordenarPerColumna(columna);
    for (int i = int(ocultes.size()) - 1; i >= 0; --i) graella->amagarColumna(ocultes[i]);
    QApplication::restoreOverrideCursor();
}

void OrdenarMantenintOcultes(QAbstractItemView* vista, int columna, Qt::SortOrder ordre) {
    if (!vista || !vista->model()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QHeaderView* cap = capcalera(vista);
    QList<int> ocultes;
    if (cap)
        for (int c = 0; c < cap->count(); ++c)
            if (cap->isSectionHidden(c)) ocultes << c;
    vista->model()->sort(columna, ordre);
    // Changes nothing if the sort left the header alone, and hides the columns again if it did
    // not.
    if (cap)
        for (int c : ocultes) cap->setSectionHidden(c, true);
    QApplication::restoreOverrideCursor();
}
