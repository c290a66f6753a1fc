// Reading the default-value rules of a link type: prefixes, sources,
// conversion kinds and constants, and entries that cannot be read.
#include "records/EspecificacioValorsDefecte.h"

#include <gtest/gtest.h>

namespace {

// Checks how the text of default-value rules is turned into structures. Two table-driven tests
// feed single entries to LlegirEntradaVincles and LlegirEntradaCamp, which return false for an
// entry they cannot read. The other two pass whole columns of entries separated by '#' to
// LlegirEspecificacioValorsDefecte and check what is kept when one entry is bad.
struct CasVincle {
    const char* entrada;
    bool llegible;
    bool fix;
    int tipus;
    // Tells a missing '=' from an empty list after it: "[F]3029" gives false and "[F]3029=" gives
    // true, both with no origins.
    bool ambOrigens;
    QList<int> origens;
};

TEST(EspecificacioValorsDefecte, LinkEntries) {
    const CasVincle casos[] = {
        {"[F]3029", true, true, 3029, false, {}},
        {"[f]3029", true, true, 3029, false, {}},  // the link prefix ignores case
        {"[ ]3029=3075;3076", true, false, 3029, true, {3075, 3076}},
        {"---3029=0;3075;", true, false, 3029, true, {3075}},  // zeros and blanks left out
        {"[F]3029=", true, true, 3029, true, {}},
        {"[F] 3029 = 3075 ", true, true, 3029, true, {3075}},
        {"[F]x3029", false, false, 0, false, {}},
        {"[F]3029=3075;abc", false, false, 0, false, {}},
        {"[F]", false, false, 0, false, {}},
    };
    for (const CasVincle& c : casos) {
        SCOPED_TRACE(c.entrada);
        TEntradaVinclesDefecte v;
        ASSERT_EQ(LlegirEntradaVincles(QString::fromUtf8(c.entrada), v), c.llegible);
        // An unreadable entry is checked for its return value alone; the remaining columns of its
        // row are fillers.
        if (!c.llegible) continue;
        EXPECT_EQ(v.fix, c.fix);
        EXPECT_EQ(v.tipus, c.tipus);
        EXPECT_EQ(v.ambOrigens, c.ambOrigens);
        EXPECT_EQ(v.origens, c.origens);
    }
}

struct CasCamp {
    const char* entrada;
    bool llegible;
    bool fix;
    const char* tipus;
    // Text after the first '=' inside the brackets, so "[AC=X=Y]" gives kind AC and constants X=Y.
    const char* constants;
    int origen;
    int desti;
};

TEST(EspecificacioValorsDefecte, FieldEntries) {
    const CasCamp casos[] = {
        {"[F]101=202", true, true, "", "", 101, 202},
        {"[f]101=202", true, false, "", "", 101, 202},  // the field prefix is exact
        {"[ ][TC=Nom]101=202", true, false, "TC", "Nom", 101, 202},
        {"[F][A]101=202", true, true, "A", "", 101, 202},
        {"[ ][AC=X=Y]101=202", true, false, "AC", "X=Y", 101, 202},
        {"[ ]101=2x2", false, false, "", "", 0, 0},
        {"[ ]abc=202", false, false, "", "", 0, 0},
        {"[ ]101", false, false, "", "", 0, 0},
        {"[ ][T=]=202", false, false, "", "", 0, 0},
    };
    for (const CasCamp& c : casos) {
        SCOPED_TRACE(c.entrada);
        TEntradaCampDefecte v;
        ASSERT_EQ(LlegirEntradaCamp(QString::fromUtf8(c.entrada), v), c.llegible);
        if (!c.llegible) continue;
        EXPECT_EQ(v.fix, c.fix);
        EXPECT_EQ(v.tipus, QString::fromUtf8(c.tipus));
        EXPECT_EQ(v.constants, QString::fromUtf8(c.constants));
        EXPECT_EQ(v.origen, c.origen);
        EXPECT_EQ(v.desti, c.desti);
    }
}

TEST(EspecificacioValorsDefecte, ColumnsTogether) {
    // Blank entries are passed over; a link entry that cannot be read is
    // skipped alone; page classes are trimmed and their prefix is exact.
    const auto e = LlegirEspecificacioValorsDefecte(QStringLiteral("[F]3029##[ ]bad#[ ]3529=3029"),
                                                    QStringLiteral("[F]1=2#[ ][T]3=4"),
                                                    QStringLiteral("[F]TRegPersona01 #[f]TRegAgent01#[F]"));
    // Of four pieces, the blank one leaves no trace and "[ ]bad" goes to vinclesIllegibles, so
    // index 1 is the 3529 entry.
    ASSERT_EQ(e.vincles.size(), 2);
    EXPECT_EQ(e.vincles[1].origens, QList<int>{3029});
    EXPECT_EQ(e.vinclesIllegibles, QStringList{QStringLiteral("[ ]bad")});
    ASSERT_EQ(e.camps.size(), 2);
    EXPECT_TRUE(e.campIllegible.isEmpty());
    // The third page entry, "[F]", names no class and is dropped; "[f]TRegAgent01" is kept but not
    // as fixed.
    ASSERT_EQ(e.pagines.size(), 2);
    EXPECT_EQ(e.pagines[0].classe, QStringLiteral("TRegPersona01"));
    EXPECT_TRUE(e.pagines[0].fix);
    EXPECT_FALSE(e.pagines[1].fix);
    EXPECT_FALSE(e.buida());
    EXPECT_TRUE(LlegirEspecificacioValorsDefecte({}, {}, {}).buida());
}

TEST(EspecificacioValorsDefecte, UnreadableFieldEndsFieldsAndSkipsPages) {
    const auto e = LlegirEspecificacioValorsDefecte(QString(), QStringLiteral("[F]1=2#[ ]x=4#[ ]5=6"),
                                                    QStringLiteral("[F]TRegPersona01"));
    // "[ ]5=6" is readable but comes after the bad entry, so it is not taken. Links differ: there
    // a bad entry costs only itself.
    ASSERT_EQ(e.camps.size(), 1);
    EXPECT_EQ(e.camps[0].desti, 2);
    EXPECT_EQ(e.campIllegible, QStringLiteral("[ ]x=4"));
    // The page entry is well formed; the unreadable field alone keeps it out.
    EXPECT_TRUE(e.pagines.isEmpty());
}

}  // namespace
