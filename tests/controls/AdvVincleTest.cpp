// The link-editing control: candidates and linked rows stay complementary,
// every change reports the linked ids.

#include "controls/AdvVincle.h"
#include "controls/Graella.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class AdvVincleTest : public testing::Test {
protected:
    AdvVincleTest() {
        v.setTitols({"Nom", "Codi"});
        // Each row is the id followed by one value per title. The id "x" is not a number, so the
        // control lists that row under -1.
        v.Candidats = {{"11", "Anna", "A1"}, {"12", "Biel", "B1"}, {"13", "Carla", "C1"}, {"x", "Dolent", "D1"}};
        // Field 0 is the id, so 1 makes the list show "Anna" and not "11".
        v.ColumnaNom = 1;
        v.OnCanviarVincles = [this](QObject* o, const QList<int>& ids) {
            EXPECT_EQ(o, &v);
            avisos << ids;
        };
        // Comes last because the list is built from the candidates and the name column set above.
        v.OmplirCandidats();
    }
    QList<int> candidats() const {
        QList<int> r;
        for (int i = 0; i < v.llista()->count(); ++i) r << v.llista()->item(i)->data(Qt::UserRole).toInt();
        return r;
    }
    // Sets the state of each item both ways, so an earlier selection never lingers.
    void seleccionar(const QList<int>& ids) {
        for (int i = 0; i < v.llista()->count(); ++i)
            v.llista()->item(i)->setSelected(ids.contains(v.llista()->item(i)->data(Qt::UserRole).toInt()));
    }
    // Looks one way only: no linked id may still be listed. That an unlinked id came back needs
    // its own check.
    void complementaris() {
        for (int id : v.LstVin()) EXPECT_FALSE(candidats().contains(id)) << id;
    }
    TAdvVincle v;
    QList<QList<int>> avisos;
};

TEST_F(AdvVincleTest, ShowsCandidatesAndTitles) {
    EXPECT_EQ(candidats(), (QList<int>{11, 12, 13, -1}));
    EXPECT_EQ(v.llista()->item(0)->text(), "Anna");
    // Column 0 holds the check boxes, so two titles make three columns; cell takes the column
    // first, and row 0 holds the titles.
    EXPECT_EQ(v.graella()->columnCount(), 3);
    EXPECT_EQ(v.graella()->cell(2, 0), "Codi");
    EXPECT_EQ(v.size(), QSize(315, 135));
}

TEST_F(AdvVincleTest, ButtonsKeepCandidatesAndLinksApart) {
    // Nothing is selected yet, so nothing is linked and no report goes out.
    v.AfegirSeleccionats();
    EXPECT_TRUE(avisos.isEmpty());
    seleccionar({12, 13});
    v.AfegirSeleccionats();
    EXPECT_EQ(v.LstVin(), (QList<int>{12, 13}));
    EXPECT_EQ(v.graella()->cell(1, 1), "Biel");
    EXPECT_EQ(v.graella()->cell(2, 2), "C1");
    complementaris();
    // Row 1 is the first linked row, Biel (12), so only 13 stays linked.
    v.graella()->setCheckBox(0, 1, true);
    v.TreureMarcats();
    EXPECT_EQ(v.LstVin(), QList<int>{13});
    complementaris();
    v.AfegirTots();
    // The candidate without a numeric id is never linked.
    EXPECT_EQ(v.LstVin(), (QList<int>{13, 11, 12}));
    EXPECT_EQ(candidats(), QList<int>{-1});
    v.TreureTots();
    EXPECT_TRUE(v.LstVin().isEmpty());
    EXPECT_EQ(candidats().size(), 4);
    // Removing with nothing linked still reports an empty list, which makes the fifth report: two
    // additions and three removals.
    v.TreureTots();
    EXPECT_EQ(avisos.last(), QList<int>{});
    EXPECT_EQ(avisos.size(), 5);
    v.SeleccionarIds({11});
    EXPECT_EQ(v.LstVin(), QList<int>{11});
    v.Buidar();
    EXPECT_EQ(v.graella()->rowCount(), 2);
    EXPECT_EQ(v.llista()->count(), 0);
}

TEST_F(AdvVincleTest, AUniqueLinkReplacesTheOneBefore) {
    v.Unic = true;
    v.SeleccionarIds({13});
    EXPECT_EQ(v.LstVin(), QList<int>{13});
    // Drops the report of linking 13, so the count below covers the replacement alone.
    avisos.clear();
    seleccionar({11, 12});
    v.AfegirSeleccionats();
    // Of the two selected candidates only the first is linked.
    EXPECT_EQ(v.LstVin(), QList<int>{11});
    EXPECT_EQ(avisos.size(), 2);  // the removal, then the addition
    complementaris();
    EXPECT_TRUE(candidats().contains(13));
}

TEST_F(AdvVincleTest, ColoursEveryPart) {
    v.setColorFons(Qt::yellow);
    EXPECT_EQ(ColorFons(v.graella()), QColor(Qt::yellow));
    EXPECT_EQ(ColorFons(v.llista()), QColor(Qt::yellow));
}

}  // namespace
