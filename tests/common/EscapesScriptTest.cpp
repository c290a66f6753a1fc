// The escapes of script values: what the export writes, the tool reads back.
#include "common/EscapesScript.h"

#include <gtest/gtest.h>

TEST(EscapesScript, EncodedTextAndBytesComeBack) {
    QString text = QString::fromUtf8("l'equip \"x\" a\\b\r\n\t é€ ’ ł 😀 %");
    // Control characters are appended one by one as numbers, NUL among them, since a NUL inside
    // the literal would end it.
    for (char16_t c : {0, 1, 11, 12, 26, 27, 127}) text += QChar(c);
    const QString escrit = EscapesText(text);
    EXPECT_FALSE(escrit.contains(QChar(0)));
    EXPECT_FALSE(escrit.contains(u'\n'));
    EXPECT_FALSE(escrit.contains(QLatin1String("\\d"))) << "a right single quote stays a character in text";
    for (const QChar c : escrit) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x7F) << int(c.unicode());
    EXPECT_EQ(TextSenseEscapes(escrit), text);
    // \x takes up to two hexadecimal digits: \x41 is A, and \x1f stops before the z. With no digit
    // after it, \x gives a NUL and the g stays as text.
    EXPECT_EQ(TextSenseEscapes("\\x41\\x1fz\\xg"), QString("A") + QChar(0x1f) + u'z' + QChar(0) + u'g');

    QByteArray bytes;
    // Covers all 256 byte values, so no byte may be lost or merged on the way back.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    const QString blob = EscapesFlux(bytes);
    EXPECT_TRUE(blob.contains(QLatin1String("\\d")));
    for (const QChar c : blob) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x7F) << int(c.unicode());
    EXPECT_EQ(FluxDeText(blob), bytes);
}
