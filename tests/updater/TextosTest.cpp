// The tool's numbered texts, its word splitting, the value lists of script
// lines and its date texts.
#include "common/TextNumeros.h"
#include "updater/Basics.h"
#include "updater/ComunsOmbrelix.h"
#include "updater/Data.h"
#include "updater/Entorn.h"
#include "updater/Nucli.h"

#include <gtest/gtest.h>

using namespace ombrelix;

TEST(Nucli, TresIdiomesAmbElsMateixosTextos) {
    // The tables are compared by text number, so a text added in one language has to be added in
    // the other two, and the count and loop limit below raised with it.
    const TTextosNucli taules[] = {TNucli::LiteralsCatala(), TNucli::LiteralsCastella(),
                                   TNucli::LiteralsFrances()};
    for (const TTextosNucli& t : taules) {
        // Texts 1 to 180 take 180 of the 181 entries, which leaves room for exactly one key
        // outside that run. A number without a text reads as empty, as 0 and 181 show, so a caller
        // gets no error for a wrong number.
        ASSERT_EQ(t.size(), 181);
        for (int n = 1; n <= 180; ++n) EXPECT_FALSE(t.value(n).isEmpty()) << n;
        EXPECT_FALSE(t.value(TEXT_CONNEXIO_PERDUDA).isEmpty());
        EXPECT_TRUE(t.value(0).isEmpty());
        EXPECT_TRUE(t.value(181).isEmpty());
        EXPECT_EQ(t.value(52), "Log");  // names the run log in every language
    }
    EXPECT_EQ(TNucli::LiteralsCastella().value(1), "Base de datos a actualizar");
    EXPECT_EQ(TNucli::LiteralsCastella().value(121), "4/4 Tratamiento final ...");
    EXPECT_EQ(TNucli::LiteralsCastella().value(117), "Versión de actualización incorrecta");
    EXPECT_EQ(TNucli::LiteralsCatala().value(114), "Actualització cancel·lada");
    EXPECT_EQ(TNucli::LiteralsFrances().value(8), "Administrateur");
    EXPECT_EQ(TNucli::LiteralsInicials(IDIOMA_CATALA), TNucli::LiteralsCatala());
    EXPECT_EQ(TNucli::LiteralsInicials(IDIOMA_FRANCES), TNucli::LiteralsFrances());
    // A language number that is not known falls back to Spanish.
    EXPECT_EQ(TNucli::LiteralsInicials(7), TNucli::LiteralsCastella());
}

// One language per run: no text of a table carries another language's
// words (the language names of the -i lines aside).
TEST(Nucli, CadaTaulaEnUnSolIdioma) {
    // The foreign fragments are matched as plain substrings, with case. The spaces around short
    // words matter: " els " must not match inside a longer word such as "models", while accented
    // fragments such as "ción" are distinctive enough to match anywhere.
    const struct {
        const char* idioma;
        TTextosNucli textos;
        QStringList alienes;
    } casos[] = {
        {"Spanish", TNucli::LiteralsCastella(), {"d'", "itzaci", "·", " text ", "ç", "directori ", " amb ", " els "}},
        {"Catalan", TNucli::LiteralsCatala(), {"ción", "ñ", " los ", " las ", " del archivo", " y "}},
        {"French", TNucli::LiteralsFrances(), {"ción", "ñ", " los ", " amb ", " els "}},
    };
    for (const auto& c : casos)
        for (auto it = c.textos.begin(); it != c.textos.end(); ++it) {
            if (it.key() >= 40 && it.key() <= 42) continue;  // "E o ESPAÑOL", "F o FRANÇAIS"
            for (const QString& paraula : c.alienes)
                EXPECT_FALSE(it.value().contains(paraula)) << c.idioma << " " << it.key() << ": " << it.value().toStdString();
        }
}

TEST(Nucli, TextLiteralNucliDeLEntornInstallat) {
    TEntorn e;
    e.textos = TNucli::LiteralsFrances();
    // The lookup takes no table argument; it reads the texts of whichever environment is
    // installed. With none it returns empty text instead of failing, which is why this check has
    // to come before the TEntornActiu below.
    EXPECT_TRUE(TextLiteralNucli(8).isEmpty());  // nothing installed
    TEntornActiu actiu(e);
    EXPECT_EQ(TextLiteralNucli(8), "Administrateur");
    EXPECT_TRUE(TextLiteralNucli(500).isEmpty());
}

TEST(Trossejar, ParaulesDeLesLiniesDelScript) {
    // The first flag trims each part, the second keeps empty parts. With both off, "a,,b," gives
    // just a and b; keeping empties gives four parts, the last one after the final comma. An empty
    // text gives no parts at all, even when empties are kept.
    const struct {
        QString text;
        bool retallar, buits;
        QStringList parts;
    } casos[] = {
        {"  CREAR TAULA  x  ", true, false, {"CREAR", "TAULA", "x"}},
        {"a\tb c", true, false, {"a\tb", "c"}},  // tabs do not separate words
        {"a,,b,", false, true, {"a", "", "b", ""}},
        {"a,,b,", false, false, {"a", "b"}},
        {"a, b ,c", true, true, {"a", "b", "c"}},
        {"a, b ", false, true, {"a", " b"}},   // trimmed first: no empty last part
        {"", true, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        // The separator follows from the case itself: a comma if the text has one, otherwise a
        // space.
        EXPECT_EQ(ombrelix::Trossejar(c.text, c.text.contains(',') ? "," : " ", c.retallar, c.buits), c.parts);
    }
    // A separator at position 10000 or later is not seen.
    const QString llarg = QString(9999, 'a') + " b";
    EXPECT_EQ(ombrelix::Trossejar(llarg, " ", true, false), QStringList({llarg}));
    const QString curt = QString(9998, 'a') + " b";
    EXPECT_EQ(ombrelix::Trossejar(curt, " ", true, false).size(), 2);
}

TEST(SepararValors, ValorsDUnaLiniaDeScript) {
    // The literals are escaped twice, for C++ and for the script: it\\'s here is it\'s in the line
    // and it's as a value. A line lacking the opening parenthesis or the closing ");" gives an
    // empty list, not a partial one.
    const struct {
        QString linia;
        QStringList valors;
    } casos[] = {
        {"INSERT INTO x VALUES (12, 'a,b', 'it\\'s', NULL);", {"12", "a,b", "it's", QString()}},
        {"INSERT INTO x VALUES (1,'x');", {"1", "x"}},
        {"VALUES ('', ' y ', -3);", {"", " y ", "-3"}},
        {"VALUES ('NULL', null, Null);", {"NULL", QString(), QString()}},
        {"VALUES ('a\\\\b', 'c\\\"d', '50\\%');", {"a\\b", "c\"d", "50%"}},
        {"VALUES (1, 2", {}},    // no ");"
        {"VALUES 1, 2);", {}},   // no "("
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linia.toStdString());
        const QStringList v = SepararValors(c.linia);
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(v.size(), c.valors.size());
        for (qsizetype i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i], c.valors[i]) << i;
            // Qt compares a null QString equal to an empty one, so the equality check above cannot
            // tell NULL from ''. The separate null check does.
            EXPECT_EQ(v[i].isNull(), c.valors[i].isNull()) << "NULL is a null text only unquoted: " << i;
        }
    }
}

TEST(SepararValors, ComesICometesEscapades) {
    // Positions count from 1. In (1,'a,b',2); the commas are at 3, 6 and 9, and the one at 6 is
    // left out because it lies between quotes.
    EXPECT_EQ(PosicionsComes("(1,'a,b',2);"), QList<int>({3, 9}));
    EXPECT_EQ(PosicionsComes("(1,2,3);"), QList<int>({3, 5}));
    // The quotes of ('a\'b\\' are at 2, 5 and 9. The one at 5 follows a single backslash and is
    // dropped from the list in place; the one at 9 follows two, which are an escaped backslash, so
    // it remains a real closing quote.
    QList<int> cometes = {2, 5, 9};
    DescartarEscapats(cometes, "('a\\'b\\\\'");  // the quote after one backslash goes
    EXPECT_EQ(cometes, QList<int>({2, 9}));
    EXPECT_EQ(ValorPosicio("(1,'x',3);", 1), "x");
    EXPECT_EQ(ValorPosicio("(1,'x',3);", 2), "3");
    // Value indexes count from 0, and an index past the last value gives empty text.
    EXPECT_EQ(ValorPosicio("(1,'x',3);", 3), "");
    EXPECT_EQ(ValorPosicio("(7);", 0), "7");
}

TEST(DatesCompactes, LecturaPerLlargada) {
    // The length of the text picks the reading: 14 digits are date and time, 12 leave out the
    // seconds, 8 are a date at midnight and 6 a time on 30 December 1899, the zero day of
    // TDateTime. A length that fits no form, the empty text included, is accepted and gives 0; a
    // known length with an impossible date or a stray letter is refused.
    const struct {
        QString text;
        bool ok;
        QDateTime esperat;  // invalid: 0
    } casos[] = {
        {"20240229133005", true, QDateTime(QDate(2024, 2, 29), QTime(13, 30, 5))},
        {"202402291330", true, QDateTime(QDate(2024, 2, 29), QTime(13, 30))},
        {"20240229", true, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"29/02/2024 13:30:05", true, QDateTime(QDate(2024, 2, 29), QTime(13, 30, 5))},
        {"29/02/2024 7:30:05", true, QDateTime(QDate(2024, 2, 29), QTime(7, 30, 5))},
        {"133005", true, QDateTime(QDate(1899, 12, 30), QTime(13, 30, 5))},
        {"18991230000000", true, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"20230229", false, {}},   // no such day
        {"2024022x", false, {}},
        {"20240101256000", false, {}},
        {"2024", true, {}},        // another length: 0
        {"", true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts at a value no case expects, so the comparison below proves that the function
        // writes its result even when it returns false: refused texts must leave 0 here, not the
        // old content.
        TDateTime x = -1;
        EXPECT_EQ(CompacteADataHora(c.text, x), c.ok);
        const TDateTime esperat = c.esperat.isValid() ? DataHora(c.esperat) : 0;
        EXPECT_TRUE(MateixaDataHora(x, esperat));
        EXPECT_TRUE(MateixaDataHora(ombrelix::TextADataHora(c.text), esperat));
    }
    // With an explicit pattern the day comes first, so 01/02 is 1 February.
    EXPECT_TRUE(MateixaDataHora(ombrelix::TextADataHora("01/02/2024", "dd/mm/yyyy"), DataHora(QDate(2024, 2, 1))));
}

TEST(DatesCompactes, Escriptura) {
    // Zero is written out as the zero day in full, not as empty text, which mirrors how
    // 18991230000000 is read back as 0. An unknown kind letter gives empty text.
    EXPECT_EQ(DataHoraACompacte('D', 0), "18991230000000");
    const TDateTime x = DataHora(QDateTime(QDate(2024, 3, 9), QTime(8, 7, 6)));
    EXPECT_EQ(DataHoraACompacte('D', x), "20240309080706");
    EXPECT_EQ(DataHoraACompacte('T', x), "080706");
    EXPECT_TRUE(DataHoraACompacte('A', x).isEmpty());
}

TEST(DatesCompactes, FormatDeDataSqlPerTipus) {
    // The tool's formats of a date expression as text, by index and kind.
    const struct {
        int index, tipus;
        const char* sql;
    } casos[] = {
        {4, 0, "DATE_FORMAT(NOW(),'%Y%m%d%H%i%S')"},
        {4, 4, "DATE_FORMAT(NOW(),'%Y%m%d%H%i%S')"},
        {4, 5, "STRFTIME('%Y%m%d%H%M%S', NOW())"},
        {4, 2, "to_char(NOW(),'YYYYMMDDHH24MISS')"},
        {4, 3, "CONVERT(varchar(8), NOW(), 112)+REPLACE(CONVERT(varchar(8), NOW(), 108), ':', '')"},
        {4, 1, "Format(NOW(), 'yyyymmddhhnnss')"},
        {2, 3, "CONVERT(char(10), NOW(), 103)"},
        {1, 3, "REPLACE(CONVERT(varchar(5), NOW(), 108), ':', '')"},
        {1, 0, "DATE_FORMAT(NOW(),'%H%i')"},
        {5, 2, "to_char(NOW(),'YYYY')"},
        {0, 5, "STRFTIME('%Y%m%d', NOW())"},
        {6, 0, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(SqlFormatData("NOW()", c.index, c.tipus), QLatin1String(c.sql)) << c.index << " " << c.tipus;
}

TEST(Basics, IndexNomCampINombresAmbSigne) {
    // The empty second row checks that a row without cells is skipped, not read. Names match
    // without regard to case and the first match wins: _VAL fits rows 2 and 3 and gives 2.
    const Array2 files = {{"_Nom", "x", "S"}, {}, {"_Val", "1", "I"}, {"_val", "2", "I"}};
    EXPECT_EQ(IndexNomCamp("_VAL", files), 2);
    EXPECT_EQ(IndexNomCamp("_Nom", files), 0);
    EXPECT_EQ(IndexNomCamp("_Cap", files), -1);
    // The shared numeric prefix reader keeps a leading minus sign.
    EXPECT_EQ(ValorNumeric("-2,5"), -2.5);
    // Dots group thousands and the comma marks decimals, so "1.234,50" is 1234.5. Reading ends at
    // the first character that cannot belong to the number, as in 12abc.
    EXPECT_EQ(ValorNumeric("1.234,50"), 1234.5);
    EXPECT_EQ(ValorNumeric("12abc"), 12);
}
