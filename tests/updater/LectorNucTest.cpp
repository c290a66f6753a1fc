/*
 * Checks how the bytes of an update script become its lines. DescodificarNuc turns bytes into
 * text, EsTextNuc decides whether that text can be a script, LiniesNuc cuts it up, and LlegirNuc
 * goes from a file to the lines in one call. The table cases compare decoding and cutting with
 * lists written by hand; the file test then takes the in-memory functions as its reference for
 * LlegirNuc, so both ways must change together.
 */
#include "updater/LectorNuc.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

// linies holds the expected lines: a final line end adds no empty one, so "a\n\nb\n" gives three,
// and empty bytes give an empty list.
struct CasLectura {
    const char* nom;
    QByteArray bytes;
    QStringList linies;
};

// googletest calls it to show the parameter; without it a failure would print the raw bytes of the
// struct.
void PrintTo(const CasLectura& c, std::ostream* os) { *os << c.nom; }

class LecturaNuc : public ::testing::TestWithParam<CasLectura> {};

TEST_P(LecturaNuc, Linies) { EXPECT_EQ(LiniesNuc(DescodificarNuc(GetParam().bytes)), GetParam().linies); }

INSTANTIATE_TEST_SUITE_P(Casos, LecturaNuc,
                         ::testing::Values(CasLectura{"LF", "a b\nc d\n", {"a b", "c d"}},
                                           CasLectura{"CRLF", "a b\r\nc d\r\n", {"a b", "c d"}},
                                           CasLectura{"SenseSaltFinal", "a\r\nb", {"a", "b"}},
                                           CasLectura{"LiniaBuidaEntremig", "a\n\nb\n", {"a", "", "b"}},
                                           CasLectura{"Buit", "", {}},
                                           CasLectura{"Utf8AmbMarca",
                                                      "\xEF\xBB\xBF"
                                                      "Caf\xC3\xA9 \xE2\x82\xAC\n",
                                                      {QString::fromUtf8("Café €")}},
                                           // Not valid UTF-8: read as Windows-1252 (0x80 the euro, 0x92 the
                                           // right quote, 0xE9 é; 0x81 has no character and keeps its code).
                                           CasLectura{"Windows1252",
                                                      "Caf\xE9 \x80 l\x92"
                                                      "a \x81\r\n",
                                                      {QString::fromUtf8("Café € l’a \xC2\x81")}}),
                         [](const auto& info) { return std::string(info.param.nom); });

// A script with a UTF-16 byte-order mark is UTF-16; bytes that are not
// text (NUL, control characters, a compressed file or an image) are no script.
TEST(LecturaNuc, Utf16IFitxersQueNoSonText) {
    // Each UTF-16 unit goes low byte first into le and high byte first into be: the euro, 0x20AC,
    // is AC 20 in one and 20 AC in the other.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (QChar c : QStringLiteral("Caf\u00e9 \u20ac\r\nb\n")) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    for (const QByteArray& bytes : {le, be}) {
        const QString text = DescodificarNuc(bytes);
        EXPECT_TRUE(EsTextNuc(text));
        EXPECT_EQ(LiniesNuc(text), QStringList({QString::fromUtf8("Café €"), "b"}));
    }
    EXPECT_FALSE(EsTextNuc(DescodificarNuc(le.left(le.size() - 1))));  // an odd byte
    // The explicit lengths keep the NULs, at which a plain QByteArray(const char*) would stop.
    // "abc\x07" is closed before "def" because the hex escape would otherwise take those letters
    // as digits.
    const QByteArray noText[] = {
        QByteArray("INSERT INTO t VALUES (1);\n\0\0", 29),
        QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8),  // gzip
        QByteArray("\x89PNG\r\n\x1A\n", 8),
        QByteArray("abc\x07" "def\n"),
    };
    for (const QByteArray& bytes : noText) EXPECT_FALSE(EsTextNuc(DescodificarNuc(bytes))) << bytes.toHex().constData();
    EXPECT_TRUE(EsTextNuc(DescodificarNuc("a\tb\r\n\fc\n")));
}

// Reading a file gives the lines of its whole text, decoded at once: byte-order
// marks (kept past the start), every encoding, control characters, and
// random bytes.
TEST(LecturaNuc, FitxerComElTextSencer) {
    QTemporaryDir carpeta;
    const QString cami = carpeta.filePath(QStringLiteral("s.nuc"));
    auto comparar = [&](const QByteArray& bytes) {
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const QString text = DescodificarNuc(bytes);
        QStringList linies;
        // Both names need ombrelix:: here, since the fixture above is also called LecturaNuc.
        const ombrelix::LecturaNuc lectura = LlegirNuc(cami, linies);
        // A refused file must leave no lines, even when the bad byte follows a complete line, as
        // in "caf\xC3\xA9\n\x01".
        if (!EsTextNuc(text)) {
            EXPECT_EQ(lectura, ombrelix::LecturaNuc::NoText) << bytes.toHex().constData();
            EXPECT_TRUE(linies.isEmpty());
            return;
        }
        EXPECT_EQ(lectura, ombrelix::LecturaNuc::Llegit) << bytes.toHex().constData();
        EXPECT_EQ(linies, LiniesNuc(text)) << bytes.toHex().constData();
    };
    for (const QByteArray& bytes :
         {QByteArray(""), QByteArray("\n"), QByteArray("a\r\n\r\nb"), QByteArray("\xEF\xBB\xBF"),
          QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "x\n\xEF\xBB\xBF\xEF\xBB\xBF" "y"), QByteArray("a\n\xEF\xBB\xBF" "b\r\n"),
          QByteArray("caf\xC3\xA9\n\x01"), QByteArray("caf\xE9\r\nb\n"), QByteArray("\xFF\xFE" "a\0\n\0", 6),
          QByteArray("a\rb\n"), QByteArray("\xE2\x82"), QByteArray("x\n\xC3")})
        comparar(bytes);
    auto* r = QRandomGenerator::global();
    const char peces[][4] = {"a", "\n", "\r", "\xEF\xBB\xBF", "\xC3\xA9", "\xE9", "\x01", "\t", "\xE2\x82\xAC", "\x80"};
    // Zero to eleven pieces are joined, so empty files come up too. The global generator gives
    // other bytes in each run; the hex in the messages is what lets a failing input be repeated.
    for (int i = 0; i < 1000; ++i) {
        QByteArray bytes;
        for (int k = r->bounded(12); k > 0; --k) bytes += peces[r->bounded(int(std::size(peces)))];
        comparar(bytes);
    }
}

TEST(LecturaNuc, BytesWindows1252) {
    EXPECT_EQ(ByteWindows1252(QChar(0x20AC)), 0x80);
    EXPECT_EQ(ByteWindows1252(QChar(0x2019)), 0x92);
    EXPECT_EQ(ByteWindows1252(QChar(0xE9)), 0xE9);
    EXPECT_EQ(ByteWindows1252(QChar(0x81)), 0x81);
    // Two characters must not share a byte, so U+0092 has none and gives -1.
    EXPECT_EQ(ByteWindows1252(QChar(0x92)), -1);  // the code page's 0x92 is the quote
    EXPECT_EQ(ByteWindows1252(QChar(0x4E2D)), -1);
}

}  // namespace
