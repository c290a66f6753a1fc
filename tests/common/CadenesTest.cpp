/*
 * Checks the text and list helpers with fixed inputs and exact results. The two splitters with
 * many cases run from tables: each row becomes its own named test, which reads the row through
 * GetParam and compares what the helper returns or writes to its output arguments. The other tests
 * hold their cases inline or in a local table. No test leaves state behind for another, so they
 * can run alone or in any order.
 */
#include "common/Cadenes.h"
#include "common/TextNumeros.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <memory>
#include <vector>

namespace {

// One row of the splitting table. Rows are filled by position, so a change in field order must be
// repeated in every row below. The name ends up in the test's name, so it must be unique in the
// table and hold only letters, digits or underscores.
struct CasTrossejar {
    const char* nom;
    QString text;
    QString separadors;
    bool retallar;
    bool mantenirBuits;
    QStringList esperat;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; otherwise a failure prints the row as raw bytes.
void PrintTo(const CasTrossejar& c, std::ostream* os) { *os << c.nom; }

// The underscore keeps this suite apart from the plain Trossejar tests below: GoogleTest does not
// let one suite mix two fixture classes.
class Trossejar_ : public ::testing::TestWithParam<CasTrossejar> {};

TEST_P(Trossejar_, Trossos) {
    const CasTrossejar& c = GetParam();
    EXPECT_EQ(Trossejar(c.text, c.separadors, c.retallar, c.mantenirBuits), c.esperat);
}

// A final separator is the subtle case. With empty pieces kept, "a;" gives "a" and a single blank,
// which trimming turns into an empty string; with empties dropped it gives only "a". A last piece
// of two blanks survives dropping because it isn't empty. Empty text gives an empty list even when
// empties are kept.
INSTANTIATE_TEST_SUITE_P(
    Casos, Trossejar_,
    ::testing::Values(
        CasTrossejar{"BuitsFora", "a;;b", ";", false, false, {"a", "b"}},
        CasTrossejar{"BuitsDins", "a;;b", ";", false, true, {"a", "", "b"}},
        CasTrossejar{"FinalAmbBlanc", "a;", ";", false, true, {"a", " "}},
        CasTrossejar{"FinalRetallat", "a;", ";", true, true, {"a", ""}},
        CasTrossejar{"FinalSenseBuits", "a;", ";", false, false, {"a"}},
        CasTrossejar{"Retallar", "  x , y  ", ",", true, false, {"x", "y"}},
        CasTrossejar{"SenseRetallar", " x , y ", ",", false, false, {" x ", " y "}},
        CasTrossejar{"DiversosSeparadors", "a,b;c", ",;", false, false, {"a", "b", "c"}},
        // With several separators the final piece appears only when the text
        // ends with them read backwards.
        CasTrossejar{"FinalInvers", "a;,", ",;", false, true, {"a", "", " "}},
        CasTrossejar{"FinalNoInvers", "a,;", ",;", false, true, {"a", ""}},
        CasTrossejar{"TextRetallatPrimer", "a; ", ";", true, false, {"a"}},
        CasTrossejar{"UltimBlancMantingut", "a;  ", ";", false, false, {"a", "  "}},
        CasTrossejar{"Buit", "", ";", false, true, {}},
        CasTrossejar{"SenseSeparador", "abc", ";", false, false, {"abc"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Trossejar, VeuSeparadorsDespresDeDeuMilCaracters) {
    // Puts the separator at index 12000, so a search that stops after ten thousand characters
    // would return one piece instead of two.
    const QString llarg(12000, u'x');
    const QStringList trossos = Trossejar(llarg + u';' + QStringLiteral("fi"), QStringLiteral(";"),
                                          false, false);
    // Must be fatal, since the next lines index both pieces.
    ASSERT_EQ(trossos.size(), 2);
    EXPECT_EQ(trossos[0].size(), 12000);
    EXPECT_EQ(trossos[1], QStringLiteral("fi"));
}

TEST(Trossejar, TrimRetallaElTextSencerSempre) {
    // The outer blanks go even though piece trimming is off: the text becomes "a ; b;" before the
    // split, the blanks inside stay with their pieces, and the final separator adds its single
    // blank.
    EXPECT_EQ(TrossejarTrim(QStringLiteral("  a ; b;  "), QStringLiteral(";"), false, true),
              (QStringList{"a ", " b", " "}));
    EXPECT_EQ(TrossejarTrim(QStringLiteral("\t a ; b "), QStringLiteral(";"), true, false),
              (QStringList{"a", "b"}));
}

TEST(SepararNivell, NomesForaDeParentesis) {
    const QChar c = u',';
    EXPECT_EQ(SepararNivell(QStringLiteral("f(a,b),c"), c, u'(', u')'),
              (QStringList{"f(a,b)", "c"}));
    // The commas at depths one and two don't split, and the trailing comma adds no empty piece,
    // while the empty piece between two commas in the next case is kept.
    EXPECT_EQ(SepararNivell(QStringLiteral("f(g(a,b),c),d,"), c, u'(', u')'),
              (QStringList{"f(g(a,b),c)", "d"}));
    EXPECT_EQ(SepararNivell(QStringLiteral("a,,b"), c, u'(', u')'), (QStringList{"a", "", "b"}));
    // With the same character as opener and closer, the second quote has to close the first, not
    // nest deeper.
    EXPECT_EQ(SepararNivell(QStringLiteral("'a,b',c"), c, u'\'', u'\''),
              (QStringList{"'a,b'", "c"}));
    // Empty text yields one empty piece here, whereas Trossejar yields none.
    EXPECT_EQ(SepararNivell(QString(), c, u'(', u')'), (QStringList{QString()}));
    EXPECT_EQ(SepararNivell(QStringLiteral("abc"), c, u'(', u')'), (QStringList{"abc"}));
}

struct CasParells {
    const char* nom;
    QString text;
    QString parell;
    QString cap, cua, interior;
};

void PrintTo(const CasParells& c, std::ostream* os) { *os << c.nom; }

class SepararParells_ : public ::testing::TestWithParam<CasParells> {};

TEST_P(SepararParells_, CapCuaInterior) {
    const CasParells& c = GetParam();
    QString cap, cua, interior;
    // Rows with round brackets go through SepararParentesis, which takes no pair; the other rows
    // pass theirs to SepararParells.
    if (c.parell == QLatin1String("()"))
        SepararParentesis(c.text, cap, cua, interior);
    else
        SepararParells(c.text, cap, cua, interior, c.parell);
    EXPECT_EQ(cap, c.cap);
    EXPECT_EQ(cua, c.cua);
    EXPECT_EQ(interior, c.interior);
}

// The closer is the one that matches the first opener: "a[b[c]]d" gives "b[c]" inside and "d"
// after. Without an opener the whole text is the head. Without a closer the head is still cut at
// the opener, but the tail is the whole text, "f(a", and the inside is empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepararParells_,
    ::testing::Values(CasParells{"Simple", "SUM(x)+1", "()", "SUM", "+1", "x"},
                      CasParells{"Niuat", "f(g(a),b) c", "()", "f", " c", "g(a),b"},
                      CasParells{"SenseObrir", "abc", "()", "abc", "", ""},
                      CasParells{"SenseTancar", "f(a", "()", "f", "f(a", ""},
                      CasParells{"Claudators", "a[b[c]]d", "[]", "a", "d", "b[c]"},
                      CasParells{"Cometes", "x'a'b'c'", "''", "x", "b'c'", "a"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Ajuntar, IndexsRetallats) {
    const QStringList l{"a", "b", "c", "d"};
    const QString s = QStringLiteral(",");
    // Both indexes count from zero and the last is included. Below, a start of -5 acts as 0, an
    // end of 99 stops at the last item, and a start of 2 with an end of 0 runs to the end of the
    // list.
    EXPECT_EQ(Ajuntar(l, s, 1, 2), QStringLiteral("b,c"));
    EXPECT_EQ(Ajuntar(l, s, -5, 1), QStringLiteral("a,b"));
    EXPECT_EQ(Ajuntar(l, s, 2, 0), QStringLiteral("c,d"));
    EXPECT_EQ(Ajuntar(l, s, 0, 99), QStringLiteral("a,b,c,d"));
    EXPECT_EQ(Ajuntar(l, s, 9, 99), QString());
    EXPECT_EQ(Ajuntar({}, s, 0, 3), QString());
    EXPECT_EQ(AjuntarLlista(l, QStringLiteral("#")), QStringLiteral("a#b#c#d"));
    EXPECT_EQ(AjuntarLlista({}, QStringLiteral("#")), QString());
    EXPECT_EQ(AjuntarEnters({3, -1, 20}, QStringLiteral(", ")), QStringLiteral("3, -1, 20"));
    EXPECT_EQ(AjuntarEnters({}, QStringLiteral(",")), QString());
}

TEST(Substituir, PosicionsSenseSolapament) {
    // Positions count from 1 and the search resumes after each match, so 2 is not reported. An
    // empty search text finds nothing, which leaves the text unchanged when replacing.
    EXPECT_EQ(PosicionsText(QStringLiteral("aaaa"), QStringLiteral("aa")), (QList<int>{1, 3}));
    EXPECT_EQ(PosicionsText(QStringLiteral("abcabc"), QStringLiteral("c")), (QList<int>{3, 6}));
    EXPECT_TRUE(PosicionsText(QStringLiteral("abc"), QString()).isEmpty());
    EXPECT_TRUE(PosicionsText(QStringLiteral("abc"), QStringLiteral("x")).isEmpty());
    EXPECT_EQ(SubstituirTot(QStringLiteral("aaaa"), QStringLiteral("aa"), QStringLiteral("b")),
              QStringLiteral("bb"));
    EXPECT_EQ(SubstituirTot(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("x")),
              QStringLiteral("Ax"));
    EXPECT_EQ(SubstituirTot(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
}

TEST(PosParaula, NomesParaulesSenceres) {
    const QString m = QStringLiteral("MAX");
    // The MAX inside XMAX is skipped because a letter precedes it; the next one starts at the
    // tenth character. Zero means not found.
    EXPECT_EQ(PosParaula(m, QStringLiteral("XMAX(a), MAX(b)")), 10);
    EXPECT_EQ(PosParaula(m, QStringLiteral("MAX_1")), 0);
    EXPECT_EQ(PosParaula(m, QStringLiteral("MAX")), 1);
    EXPECT_EQ(PosParaula(m, QStringLiteral("MAX1")), 1);  // digits do not join a word
    EXPECT_EQ(PosParaula(m, QStringLiteral("max")), 0);
    EXPECT_EQ(PosParaula(QString(), QStringLiteral("abc")), 0);
    EXPECT_TRUE(EsCaracterIdent(u'_'));
    EXPECT_TRUE(EsCaracterIdent(u'z'));
    EXPECT_FALSE(EsCaracterIdent(u'5'));
    EXPECT_FALSE(EsCaracterIdent(u'\u00E9'));
}

// Only the accented vowels of Catalan and Spanish lose their mark; Ñ, Ç, Ä and Â keep theirs. ß
// stays one character, where Qt's own upper-casing would give SS.
TEST(MajusculesSenseAccents, TreuAccentsCatalansICastellans) {
    const struct {
        QString text, esperat;
    } casos[] = {
        {QStringLiteral("càrrec únic"), QStringLiteral("CARREC UNIC")},
        {QStringLiteral("niñería"), QStringLiteral("NIÑERIA")},
        {QStringLiteral("àáèéìíïòóùúü"), QStringLiteral("AAEEIIIOOUUU")},
        {QStringLiteral("ÀÉÏÒÜ"), QStringLiteral("AEIOU")},
        {QStringLiteral("Ärger âge Çà"), QStringLiteral("ÄRGER ÂGE ÇA")},
        {QStringLiteral("straße l·l"), QStringLiteral("STRAßE L·L")},
    };
    for (const auto& c : casos) EXPECT_EQ(MajusculesSenseAccents(c.text), c.esperat) << qPrintable(c.text);
}

TEST(Xml, EscaparIDesescapar) {
    const QString pla = QStringLiteral("a \"b\" & 'c' <d>");
    const QString escapat = QStringLiteral("a &quot;b&quot; &amp; &apos;c&apos; &lt;d&gt;");
    EXPECT_EQ(XmlEscapar(pla), escapat);
    EXPECT_EQ(XmlDesescapar(escapat), pla);
    EXPECT_EQ(XmlDesescapar(QStringLiteral("x &amp y")), QStringLiteral("x &amp y"));
    EXPECT_EQ(XmlDesescapar(QStringLiteral("&eacute;&lt;")), QStringLiteral("&eacute;<"));
    // Decoding must not run twice over its own output: "&amp;lt;" stops at "&lt;" and does not
    // become "<".
    EXPECT_EQ(XmlDesescapar(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
}

TEST(Llistes, AfegirIAlliberar) {
    QStringList l{"a"};
    AfegirTextos(l, {QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(l, (QStringList{"a", "b", "c"}));

    // Counts live objects through a shared counter. An implicit copy would lower the count on
    // destruction without having raised it, so the containers hold pointers.
    struct Comptat {
        std::shared_ptr<int> vius;
        explicit Comptat(std::shared_ptr<int> v) : vius(std::move(v)) { ++*vius; }
        ~Comptat() { --*vius; }
    };
    auto vius = std::make_shared<int>(0);
    QList<Comptat*> llista{new Comptat(vius), new Comptat(vius)};
    std::vector<Comptat*> vector{new Comptat(vius)};
    QMap<int, Comptat*> mapa{{1, new Comptat(vius)}};
    EXPECT_EQ(*vius, 4);
    // Each helper must delete the objects as well as empty its container; clearing alone would
    // leave the count at 4.
    AlliberarLlista(llista);
    AlliberarObjectesLlista(vector);
    BuidarLlistaObjectes(mapa);
    EXPECT_EQ(*vius, 0);
    EXPECT_TRUE(llista.isEmpty());
    EXPECT_TRUE(vector.empty());
    EXPECT_TRUE(mapa.isEmpty());
}

// Unlike MajusculesSenseAccents, this keeps the case and also folds ñ and ç. Each letter maps to
// exactly one, æ to a single "a", so the length doesn't change.
TEST(Cadenes, TreureAccents) {
    const struct {
        QString entrada, esperat;
    } taula[] = {
        {QString::fromUtf8("À"), "A"},
        {QString::fromUtf8("ñ"), "n"},
        {QString::fromUtf8("àáâäãåæ èéêë ìíîï òóôöõø ùúûü"), "aaaaaaa eeee iiii oooooo uuuu"},
        {QString::fromUtf8("ÀÁÂÄÃÅÆ ÈÉÊË ÌÍÎÏ ÒÓÔÖÕØ ÙÚÛÜ"), "AAAAAAA EEEE IIII OOOOOO UUUU"},
        {QString::fromUtf8("çÇñÑÿýÝ"), "cCnNyyY"},
        {QString::fromUtf8("ßÐ l·l €"), QString::fromUtf8("ßÐ l·l €")},  // unchanged
    };
    for (const auto& f : taula) EXPECT_EQ(TreureAccents(f.entrada), f.esperat) << f.entrada.toStdString();
}

}  // namespace

// A text cut to a length of UTF-16 units keeps whole characters: never half
// a surrogate pair, never a letter without its combining accent.
TEST(Cadenes, TallarCaracters) {
    // The moon is a surrogate pair in units 5 and 6, so a cut at 5 falls back to the four units of
    // "Nit ", and a cut at 6 takes it whole.
    const QString lluna = QString::fromUtf8("Nit \xF0\x9F\x8C\x99 llarga");
    // The accent is a separate sixth unit. A cut at 5 would strip it from its "e", so that letter
    // goes too, leaving "Tard".
    const QString accent = QString::fromUtf8("Tarde\xCC\x81s");
    const struct {
        QString text;
        qsizetype unitats;
        QString esperat;
    } taula[] = {
        {"Matí", 10, "Matí"},
        {"Matí", 4, "Matí"},
        {"Matí", 2, "Ma"},
        {"Matí", 0, ""},
        {lluna, 5, "Nit "},
        {lluna, 6, QString::fromUtf8("Nit \xF0\x9F\x8C\x99")},
        {accent, 5, "Tard"},
        {accent, 6, QString::fromUtf8("Tarde\xCC\x81")},
    };
    for (const auto& f : taula)
        EXPECT_EQ(TallarCaracters(f.text, f.unitats), f.esperat) << f.text.toStdString() << " " << f.unitats;
}
