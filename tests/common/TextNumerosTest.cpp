/*
 * Pins down how text is upper-cased and quoted, how typed numbers are read and how integers are
 * compared. The number readers differ in strictness: ValorNumeric takes the number a text begins
 * with and falls back to 0, while EnterEscrit and EnterLlargEscrit tell through a flag whether the
 * whole text is an integer. All of them must agree on which characters count as a minus sign, so
 * one table feeds the three. Failing rows print their input.
 */
#include "common/TextNumeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// QString::toUpper would not pass here: it turns â into Â, while the fourth row expects â, ê and ÿ
// to stay as they are.
TEST(MajusculesAmbAccents, NomesLesLletresDeLaTaula) {
    const struct {
        QString text, esperat;
    } casos[] = {
        {QStringLiteral("col·lecció"), QStringLiteral("COL·LECCIÓ")},
        {QStringLiteral("pèrdua í"), QStringLiteral("PÈRDUA Í")},
        {QStringLiteral("çñáéíóúàèòäëïöü"), QStringLiteral("ÇÑÁÉÍÓÚÀÈÒÄËÏÖÜ")},
        {QStringLiteral("âêîôûãõ ÿ"), QStringLiteral("âêîôûãõ ÿ")},
        {QStringLiteral("Abc-12_z"), QStringLiteral("ABC-12_Z")},
    };
    for (const auto& c : casos) EXPECT_EQ(MajusculesAmbAccents(c.text), c.esperat) << qPrintable(c.text);
}

// Quotes already doubled are doubled again (two become four), so applying it twice to one text
// changes the result.
TEST(DuplicarCometes, CadaCometaDuesVegades) {
    EXPECT_EQ(DuplicarCometes(QStringLiteral("l''avi")), QStringLiteral("l''''avi"));
    EXPECT_EQ(DuplicarCometes(QStringLiteral("d'ell'")), QStringLiteral("d''ell''"));
    EXPECT_EQ(DuplicarCometes(QString()), QString());
}

// Points group thousands and the comma starts the decimals, so "1.234,56" is 1234.56. A letter or
// a space after the number just ends it ("1e5" gives 1), but a second comma or a minus inside it
// spoils the whole and gives 0, as in "12-3".
TEST(ValorNumeric, NombreAlPrincipiDelText) {
    const struct {
        const char* text;
        double esperat;
    } casos[] = {
        {"1.234,56", 1234.56}, {"12 kg", 12},        {"kg 12", 0},     {"", 0},
        {"  -3,5  ", -3.5},    {"1.234.567", 1234567}, {",5", 0.5},     {"7,", 7},
        {"-", 0},              {"1,2,3", 0},         {"12-3", 0},      {"0012", 12},
        {"1e5", 1},            {"3,25€", 3.25},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ValorNumeric(QString::fromUtf8(c.text)), c.esperat) << c.text;
}

// Every minus sign a keyboard or a copied text gives is a minus: a sign is
// never dropped, whatever reads the number.
TEST(SignesMenys, CadaSigneEsUnMenys) {
    const struct {
        const char* text;  // UTF-8
        bool enter;        // a whole number
        int valor;         // as a whole number, and as ValorNumeric reads it
    } casos[] = {
        {"-5", true, -5},     {"\u22125", true, -5}, {"\ufe635", true, -5},        {"\uff0d5", true, -5},
        {" \u221212 ", true, -12}, {"\u22120", true, 0}, {"5", true, 5},           {"\u2013" "5", false, 0},
        {"\u2212", false, 0}, {"5\u2212", false, 0}, {"\u2212\u22125", false, 0},
    };
    for (const auto& c : casos) {
        const QString text = QString::fromUtf8(c.text);
        bool ok = false;
        const int n = EnterEscrit(text, &ok);
        EXPECT_EQ(ok, c.enter) << c.text;
        // On a rejected text only the flag is checked; the value returned with it is left open.
        if (c.enter) EXPECT_EQ(n, c.valor) << c.text;
        const qlonglong llarg = EnterLlargEscrit(text, &ok);
        EXPECT_EQ(ok, c.enter) << c.text;
        if (c.enter) EXPECT_EQ(llarg, c.valor) << c.text;
        // Checked for the rejected rows too: a 5 followed by a minus must read 0, not 5.
        EXPECT_DOUBLE_EQ(ValorNumeric(text), c.valor) << c.text;
    }
    EXPECT_EQ(MenysComuns(QString::fromUtf8("\u22127 a \uff0d3 \u2013")), QString::fromUtf8("-7 a -3 \u2013"));
    EXPECT_DOUBLE_EQ(ValorNumeric(QString::fromUtf8("\u22121.234,5")), -1234.5);
    for (const QChar c : QString::fromUtf8("-\u2212\ufe63\uff0d")) {
        EXPECT_TRUE(EsSigneMenys(c)) << int(c.unicode());
        EXPECT_TRUE(EsTeclaNumerica(c)) << int(c.unicode());
    }
    // The en dash and the Unicode hyphen only look like a minus, which is why the en dash row
    // above reads 0 rather than -5.
    for (const QChar c : QString::fromUtf8("\u2013\u2010_+")) EXPECT_FALSE(EsSigneMenys(c)) << int(c.unicode());
}

TEST(Tecles, NumeriquesIDigits) {
    // Backspace and Return count as numeric keys along with digits and the minus; comma and point
    // do not.
    for (const QChar c : QStringLiteral("0123456789-\b\r")) EXPECT_TRUE(EsTeclaNumerica(c)) << int(c.unicode());
    for (const QChar c : QStringLiteral(",.+ a")) EXPECT_FALSE(EsTeclaNumerica(c)) << int(c.unicode());
    EXPECT_TRUE(EsDigit(u'0'));
    EXPECT_FALSE(EsDigit(u'\u0663'));  // Arabic-Indic three is not a digit here
    EXPECT_TRUE(NomesDigits(QStringLiteral("0012")));
    EXPECT_FALSE(NomesDigits(QString()));
    EXPECT_FALSE(NomesDigits(QStringLiteral(" 12")));
    EXPECT_FALSE(NomesDigits(QStringLiteral("12 ")));
    EXPECT_FALSE(NomesDigits(QStringLiteral("-1")));
}

TEST(Enters, AfegirICompararPerOrdenar) {
    QStringList l{"x"};
    AfegirEnters(l, {5, -2, 0});
    EXPECT_EQ(l, (QStringList{"x", "5", "-2", "0"}));

    // The result is the difference itself, not just its sign.
    EXPECT_EQ(CompararEnters(7, 3), 4);
    EXPECT_EQ(CompararEnters(3, 7), -4);
    EXPECT_EQ(CompararEnters(3, 3), 0);
    // Far-apart values still sort the right way round.
    QList<int> v{INT_MAX, 0, INT_MIN, -1, 1};
    // A plain a - b on int would overflow for pairs such as INT_MIN and 1, and std::sort needs a
    // consistent order.
    std::sort(v.begin(), v.end(), [](int a, int b) { return CompararEnters(a, b) < 0; });
    EXPECT_EQ(v, (QList<int>{INT_MIN, -1, 0, 1, INT_MAX}));
}

}  // namespace
