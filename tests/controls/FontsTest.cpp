/*
 * Checks text measuring and font building against each other. Widths are compared by order, not by
 * exact pixels, so the tests don't depend on one rasteriser's figures; the last check ties both
 * functions to the same family substitution.
 */
#include "controls/Fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

namespace {

TEST(AmpladaText, MesuraSegonsLaFont) {
    const QString familia = QStringLiteral("DejaVu Sans");
    EXPECT_EQ(AmpladaText(QString(), familia, 10), 0);
    const int curt = AmpladaText(QStringLiteral("iii"), familia, 10);
    const int llarg = AmpladaText(QStringLiteral("iiiiii"), familia, 10);
    EXPECT_GT(curt, 0);
    EXPECT_GT(llarg, curt);
    // Three characters on both sides, so only glyph widths can make the difference.
    EXPECT_GT(AmpladaText(QStringLiteral("WWW"), familia, 10), curt);
    EXPECT_GT(AmpladaText(QStringLiteral("WWW"), familia, 20), AmpladaText(QStringLiteral("WWW"), familia, 10));
    // Not strictly greater: a bold face may have the same advances.
    EXPECT_GE(AmpladaText(QStringLiteral("WWW"), familia, 10, EstilFont::Negreta),
              AmpladaText(QStringLiteral("WWW"), familia, 10));
}

TEST(FontPrograma, FamiliesWindowsALaFontDelSistema) {
    const QString sistema = QApplication::font().family();
    // Lower-case "verdana" shows that matching ignores case; the empty name also falls back.
    for (const char* nom : {"Tahoma", "MS Sans Serif", "verdana", ""})
        EXPECT_EQ(FontPrograma(QString::fromLatin1(nom), 8).family(), sistema) << nom;
    // QFont::family() returns the requested name, so this holds even where the font isn't
    // installed.
    EXPECT_EQ(FontPrograma(QStringLiteral("DejaVu Serif"), 8).family(), QStringLiteral("DejaVu Serif"));

    const QFont f = FontPrograma(QStringLiteral("Tahoma"), 12.5,
                                 EstilFont::Negreta | EstilFont::Cursiva | EstilFont::Subratllat |
                                     EstilFont::Ratllat);
    // The half point would be lost through an integer size.
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 12.5);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_FALSE(FontPrograma(QStringLiteral("Tahoma"), 8).bold());
    EXPECT_EQ(AmpladaText(QStringLiteral("Morvalitren"), QStringLiteral("Tahoma"), 9),
              QFontMetrics(FontPrograma(QString(), 9)).horizontalAdvance(QStringLiteral("Morvalitren")));
}

}  // namespace
