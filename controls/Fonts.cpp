/*
 * Builds fonts by laying the requested family, size and style over the application's default font,
 * and measures text with the result.
 */
#include "controls/Fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>

QFont FontPrograma(const QString& nom, double punts, EstilsFont estil) {
    static const QStringList substituides = {QStringLiteral("Tahoma"),
                                             QStringLiteral("MS Sans Serif"),
                                             QStringLiteral("Verdana")};
    QFont font = QGuiApplication::font();
    // The comparison ignores case, so "tahoma" keeps the default family too.
    if (!nom.isEmpty() && !substituides.contains(nom, Qt::CaseInsensitive)) font.setFamily(nom);
    // Zero or a negative size leaves the default font's size, since setPointSizeF needs a positive
    // one.
    if (punts > 0) font.setPointSizeF(punts);
    font.setBold(estil.testFlag(EstilFont::Negreta));
    font.setItalic(estil.testFlag(EstilFont::Cursiva));
    font.setUnderline(estil.testFlag(EstilFont::Subratllat));
    font.setStrikeOut(estil.testFlag(EstilFont::Ratllat));
    return font;
}

int AmpladaText(const QString& text, const QString& nomFont, double punts, EstilsFont estil) {
    return QFontMetrics(FontPrograma(nomFont, punts, estil)).horizontalAdvance(text);
}
