#pragma once
// The sizes of the roster grid's day cells: a base of 28 x 24 pixels that
// grows to fill the grid's room (up to four times, 112 x 96), in one of four
// fit modes; the pixels left over go one each to the first columns (rows).

namespace DimGraella {
inline constexpr int Ample = 28, Alt = 24, ZoomMaxim = 4, Marge = 21;
// Columns narrower than this are neither painted nor resizable.
inline constexpr int AmpleMinim = 15;
}  // namespace DimGraella

struct TDimensionsGraella {
    int ample = DimGraella::Ample;
    int alt = DimGraella::Alt;
    int restaAmple = 0;  // the first restaAmple day columns are one pixel wider
    int restaAlt = 0;    // the first restaAlt body rows are one pixel higher
    bool valides = false;
};

// Mode 0 fits both keeping the 28:24 aspect, 1 the width, 2 the height, any
// other the base size. The room is the grid's size less the margin, the
// fixed columns (rows) and the base size of the day columns (body rows).
// Not valid (nothing to size) when either count is below 1.
TDimensionsGraella CalcularDimensions(int mode, int ampleGraella, int altGraella, int ampleFixes, int altFixes,
                                      int dies, int files);
