#pragma once
// Fonts named by their family, size and style, and the width of a text drawn
// in one.

#include <QFlags>
#include <QFont>
#include <QString>

enum class EstilFont { Negreta = 1, Cursiva = 2, Subratllat = 4, Ratllat = 8 };
Q_DECLARE_FLAGS(EstilsFont, EstilFont)
Q_DECLARE_OPERATORS_FOR_FLAGS(EstilsFont)

// The font of that family, size in points and style. The Windows families
// that Debian lacks (Tahoma, MS Sans Serif, Verdana) and an empty name give
// the system's default user-interface family.
QFont FontPrograma(const QString& nom, double punts, EstilsFont estil = {});

// Width in pixels of the text drawn in that font on the screen.
int AmpladaText(const QString& text, const QString& nomFont, double punts, EstilsFont estil = {});
