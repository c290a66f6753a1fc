#pragma once
// Painting a roster day cell as a stack of shift bands: white fill, one band
// per id that names a known shift, each band one n-th of the cell high, in
// the shift's colour (0 as white, darkened for weekend shading), with the
// abbreviation centred in black at the largest size from 10 down to 4
// points that fits.

#include <QList>

class QPainter;
class QRect;
class TLlistaTorns;

void PintarBandesTorns(QPainter* p, const QRect& cella, const QList<int>& ids, const TLlistaTorns* torns,
                       bool ombrejar = false);
