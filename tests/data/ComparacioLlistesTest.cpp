// Lists compared as sets, days between dates, and string list conversions.
#include <QDate>
#include <gtest/gtest.h>

#include "data/ComparacioLlistes.h"

namespace {

TEST(ComparacioLlistes, ComparesIntegerListsAsSets) {
    // Order and repeats do not count: {1, 1, 2} equals {2, 1}.
    const QList<int> a{1, 1, 2}, b{2, 1}, c{1, 3}, buida;
    EXPECT_TRUE(LlistesIguals(&a, &b));
    EXPECT_FALSE(LlistesIguals(&a, &c));
    EXPECT_TRUE(LlistesIguals(nullptr, nullptr));
    // A null list equals only another null one, not an empty list.
    EXPECT_FALSE(LlistesIguals(nullptr, &buida));
    EXPECT_TRUE(LlistesIguals(&buida, &buida));
}

TEST(ComparacioLlistes, ComparesTextListsWithTheirObjects) {
    const TLlistaTextos<int> a{{"u", 1}, {"Dos", 2}}, b{{"dos", 2}, {"U", 1}, {"u", 1}};
    // Same texts as the first list, but "u" carries 5 instead of 1, which is enough to differ.
    const TLlistaTextos<int> altres{{"u", 5}, {"dos", 2}};
    EXPECT_TRUE(LlistesTextIguals(&a, &b));  // first occurrence, letter case ignored
    EXPECT_FALSE(LlistesTextIguals(&a, &altres));
    EXPECT_FALSE(LlistesTextIguals<int>(&a, nullptr));
    EXPECT_TRUE(LlistesTextIguals<int>(nullptr, nullptr));
    EXPECT_EQ(ObjectesALlista(a), QList<int>({1, 2}));
}

TEST(ComparacioLlistes, ListsTheDaysBetweenTwoDates) {
    const TDateTime gen31 = DataHora(QDate(2024, 1, 31), QTime(18, 0)), feb2 = DataHora(QDate(2024, 2, 2));
    const int d = int(DataHora(QDate(2024, 1, 31)));
    // Whole days count, both ends included: 18:00 on the 31st is d + 0.75 and still gives d.
    EXPECT_EQ(DiesEntreDates(gen31, feb2), QList<int>({d, d + 1, d + 2}));
    // Half a day earlier is 06:00 of the same day, so that day is listed although the end precedes
    // the start.
    EXPECT_EQ(DiesEntreDates(gen31, gen31 - 0.5), QList<int>({d}));
    EXPECT_TRUE(DiesEntreDates(feb2, gen31).isEmpty());
}

TEST(ComparacioLlistes, TurnsTextsIntoIntegers) {
    // Text that is no number becomes 0 and keeps its place.
    EXPECT_EQ(TextosAEnters({"12", "x", "7", ""}), QList<int>({12, 0, 7, 0}));
}

}  // namespace
