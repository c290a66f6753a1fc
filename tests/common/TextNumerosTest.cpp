#include "common/TextNumeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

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

TEST(DuplicarCometes, CadaCometaDuesVegades) {
    EXPECT_EQ(DuplicarCometes(QStringLiteral("l''avi")), QStringLiteral("l''''avi"));
    EXPECT_EQ(DuplicarCometes(QStringLiteral("d'ell'")), QStringLiteral("d''ell''"));
    EXPECT_EQ(DuplicarCometes(QString()), QString());
}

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

TEST(Tecles, NumeriquesIDigits) {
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

    EXPECT_EQ(CompararEnters(7, 3), 4);
    EXPECT_EQ(CompararEnters(3, 7), -4);
    EXPECT_EQ(CompararEnters(3, 3), 0);
    // Far-apart values still sort the right way round.
    QList<int> v{INT_MAX, 0, INT_MIN, -1, 1};
    std::sort(v.begin(), v.end(), [](int a, int b) { return CompararEnters(a, b) < 0; });
    EXPECT_EQ(v, (QList<int>{INT_MIN, -1, 0, 1, INT_MAX}));
}

}  // namespace
