/*
 * Works out the day cells' size from the grid's room, with no state and no drawing.
 * CalcularDimensions takes the room for each direction, lets ajustar spread it over the columns or
 * rows, and derives the other side from the aspect where the mode asks for it.
 */
#include "views/DimensionsGraella.h"

namespace {
// One fit: the base size plus an equal share of the room, capped; the cap
// leaves no remainder.
void ajustar(int espai, int base, int nombre, int maxim, int* mida, int* resta) {
    *mida = base;
    *resta = 0;
    // For 30 columns in 1000 pixels, 160 are free beyond 30 * 28: each column gets 5 more, 33, and
    // 10 pixels are left over.
    const int lliure = espai - nombre * base;
    if (lliure < 1) return;
    *mida = base + lliure / nombre;
    *resta = lliure % nombre;
    if (*mida > maxim) {
        *mida = maxim;
        *resta = 0;
    }
}
// The aspect 28:24 in whole numbers: a height's width and a width's height,
// truncated.
int perAspecte(int alt) { return alt * DimGraella::Ample / DimGraella::Alt; }
int segonsAspecte(int ample) { return ample * DimGraella::Alt / DimGraella::Ample; }
}  // namespace

TDimensionsGraella CalcularDimensions(int mode, int ampleGraella, int altGraella, int ampleFixes, int altFixes,
                                      int dies, int files) {
    using namespace DimGraella;
    TDimensionsGraella r;
    if (dies < 1 || files < 1) return r;
    r.valides = true;
    const int espaiAmple = ampleGraella - Marge - ampleFixes;
    const int espaiAlt = altGraella - Marge - altFixes;
    switch (mode) {
    case 0:
        ajustar(espaiAmple, Ample, dies, Ample * ZoomMaxim, &r.ample, &r.restaAmple);
        ajustar(espaiAlt, Alt, files, Alt * ZoomMaxim, &r.alt, &r.restaAlt);
        // The side that allows less wins. With 33 by 30, a height of 30 would want a width of 35,
        // so the width rules and the height becomes 33 * 24 / 28 = 28. The derived side loses its
        // leftover pixels.
        if (perAspecte(r.alt) < r.ample) {
            r.ample = perAspecte(r.alt);
            r.restaAmple = 0;
        } else {
            r.alt = segonsAspecte(r.ample);
            r.restaAlt = 0;
        }
        break;
    case 1:
        ajustar(espaiAmple, Ample, dies, Ample * ZoomMaxim, &r.ample, &r.restaAmple);
        r.alt = segonsAspecte(r.ample);
        break;
    case 2:
        ajustar(espaiAlt, Alt, files, Alt * ZoomMaxim, &r.alt, &r.restaAlt);
        r.ample = perAspecte(r.alt);
        break;
    default: break;
    }
    return r;
}
