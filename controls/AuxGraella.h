#pragma once
// Column routines of grids and of any item view with a header (model grids
// included): fitting the column widths to the contents within limits, and
// sorting by a column while some columns are hidden.

#include <Qt>

class QAbstractItemView;
class TAdvStringGrid;

// For every shown column: the view sizes it to its contents (big models are
// sampled: the header's resize precision, 1000 rows by default), then the
// width is raised to the minimum, or cut to the maximum when the maximum is
// above 0; without may-shrink a width below the earlier one goes back to it.
// A minimum of 0 means no minimum, a maximum of 0 no maximum. Views without
// a horizontal header are left alone.
void AjustarAmpladesColumnes(QAbstractItemView* vista, int minim, int maxim, bool potEncongir);
// Sorts the grid by the column with its sort format and direction, showing
// the hidden columns during the sort and hiding them again after it, with
// the busy cursor on.
void OrdenarMantenintOcultes(TAdvStringGrid* graella, int columna);
// The same for a view over a model that sorts itself (QAbstractItemModel::sort):
// the model is sorted by the column in the direction given, the columns the
// view hides stay hidden, with the busy cursor on.
void OrdenarMantenintOcultes(QAbstractItemView* vista, int columna, Qt::SortOrder ordre);
