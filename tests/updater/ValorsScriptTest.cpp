/*
 * Checks the reading of script values in two stages: a line is first cut into raw values, and
 * backslash escapes are decoded afterwards by a separate step. Cutting therefore has to respect
 * quotes and escaped quotes while leaving the backslashes in place. Throughout, an unquoted NULL
 * becomes a null QString, while quoted or blank values stay non-null, a difference the tests check
 * explicitly because Qt treats null and empty text as equal.
 */
#include "updater/ValorsScript.h"

#include <gtest/gtest.h>

using namespace ombrelix;

namespace {

TEST(ValorsScript, ValorsDeLinia) {
    const QStringList valors =
        ValorsLinia(QStringLiteral("INSERT INTO x VALUES (12, 'a,b', 'it\\'s', NULL, 'NULL', '' , 'x\\\\');"));
    ASSERT_EQ(valors.size(), 7);
    EXPECT_EQ(valors[0], u"12");
    EXPECT_EQ(valors[1], u"a,b");
    EXPECT_EQ(valors[2], u"it\\'s");  // escapes are decoded by type, later
    EXPECT_TRUE(valors[3].isNull());
    EXPECT_EQ(valors[4], u"NULL");
    EXPECT_TRUE(valors[5].isEmpty());
    EXPECT_FALSE(valors[5].isNull());
    EXPECT_EQ(valors[6], u"x\\\\");
    // A value left blank is empty text, never NULL.
    const QStringList blanc = ValorsLinia(QStringLiteral("INSERT INTO x VALUES (1, , null,'');"));
    ASSERT_EQ(blanc.size(), 4);
    EXPECT_TRUE(blanc[1].isEmpty() && !blanc[1].isNull());
    EXPECT_TRUE(blanc[2].isNull());
    EXPECT_TRUE(blanc[3].isEmpty() && !blanc[3].isNull());
    // Without the closing ");" or the opening parenthesis nothing is returned, not even the values
    // that could be read.
    EXPECT_TRUE(ValorsLinia(QStringLiteral("INSERT INTO x VALUES (1, 2)")).isEmpty());
    EXPECT_TRUE(ValorsLinia(QStringLiteral("sense parentesi);")).isEmpty());
}

struct CasEscapes {
    const char* nom;
    QString escrit;
    QString text;
};

void PrintTo(const CasEscapes& c, std::ostream* os) { *os << c.nom; }

class Escapes : public ::testing::TestWithParam<CasEscapes> {};

TEST_P(Escapes, Text) { EXPECT_EQ(TextSenseEscapes(GetParam().escrit), GetParam().text); }

// An escape that is not known, such as \t, becomes a zero character, and a lone backslash at the
// end is dropped. In the first case the literal is split after \x1A because the following e would
// otherwise be read as another hexadecimal digit; the zero is added apart since it would end the
// literal.
INSTANTIATE_TEST_SUITE_P(Casos, Escapes,
                         ::testing::Values(CasEscapes{"Controls", "a\\nb\\rc\\vd\\Ze\\0f",
                                                      QString::fromUtf16(u"a\nb\rc\vd\x1A"
                                                                         "e") +
                                                          QChar(0) + u'f'},
                                           CasEscapes{"Cometes", "it\\'s \\\"x\\\"", "it's \"x\""},
                                           CasEscapes{"Barra", "c\\cd e\\\\f", "c\\d e\\f"},
                                           CasEscapes{"Percent", "50\\%", "50%"},
                                           CasEscapes{"Desconegut", "a\\tb", QString(u'a') + QChar(0) + u'b'},
                                           CasEscapes{"BarraFinal", "ab\\", "ab"}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Escapes, Flux) {
    // The length is given because the expected bytes contain a zero, at which the plain
    // constructor would stop.
    EXPECT_EQ(FluxDeText(QStringLiteral("a\\d\\0b")), QByteArray("a\x92\0b", 4));
    // The result is one byte per character in Windows-1252: é becomes E9 and the euro sign 80, not
    // their UTF-8 sequences.
    EXPECT_EQ(FluxDeText(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC")), QByteArray("\xE9\x80"));
    EXPECT_TRUE(TextSenseEscapes(QString()).isNull());
}

TEST(ValorsScript, Assignacions) {
    // Commas inside quotes do not cut, and an escaped quote does not close the text, so the third
    // piece keeps ", ok".
    const QStringList trossos = TallarForaCometes(QStringLiteral("A='x,y',B=2,C='it\\'s, ok'"), u',');
    ASSERT_EQ(trossos.size(), 3);
    QString nom, valor;
    LlegirAssignacio(trossos[0], nom, valor);
    EXPECT_EQ(nom, u"A");
    EXPECT_EQ(valor, u"x,y");
    LlegirAssignacio(trossos[2], nom, valor);
    EXPECT_EQ(valor, u"it\\'s, ok");
    LlegirAssignacio(QStringLiteral("D = NULL"), nom, valor);
    EXPECT_EQ(nom, u"D");
    EXPECT_TRUE(valor.isNull());
}

}  // namespace
