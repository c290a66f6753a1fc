// Value-list elements and combo history on the database built from the
// shipped script.
#include "BaseRegistres.h"

#include <QThread>
#include <atomic>
#include <memory>

#include "data/ElementsLlista.h"
#include "data/Literals.h"

namespace {

// Each case sets up its rows in the tables "lid" or "cmb", calls the data functions, and compares
// what SQL reads back in a fixed order. The cases also expect the list of reports to stay empty
// where they check it.
class Elements : public ProvaRegistres {
protected:
    // The text goes between quotes as it is, so alt must hold no quote; the name is the same 'n'
    // in each row.
    void element(int id, int llista, const QString& alt = {}, int ordre = 0) {
        exec({QStringLiteral("INSERT INTO lid (LidId, LidLis, LidAlt, LidOrd, LidNom) VALUES (%1, %2, '%3', %4, 'n')")
                  .arg(id).arg(llista).arg(alt).arg(ordre)});
    }
};

TEST_P(Elements, NewElementIds) {
    exec({"DELETE FROM lid WHERE LidId < 0 OR (LidLis BETWEEN 4000 AND 4100)"});
    EXPECT_EQ(NouIdElementLlista(4000), 4001);
    element(4001, 4000);
    element(4007, 4000);
    // The next id follows the highest one taken, 4007, and leaves the gap 4002 to 4006 unfilled.
    EXPECT_EQ(NouIdElementLlista(4000), 4008);
    element(4999, 4000);
    EXPECT_EQ(NouIdElementLlista(4000), -1);  // range used up, no negative id yet
    element(-3, 4050);
    // Once the range is full the id is one below the lowest negative id, whichever list holds that
    // one: -3 is filed under 4050, yet list 4000 gets -4.
    EXPECT_EQ(NouIdElementLlista(4000), -4);
    // A list holding only negative ids still starts its own range.
    EXPECT_EQ(NouIdElementLlista(4050), 4051);
    // An id of the range filed under another list is not given again.
    exec({"DELETE FROM lid WHERE LidId BETWEEN 7001 AND 7999"});
    element(7001, 6000);
    EXPECT_EQ(NouIdElementLlista(7000), 7002);
    EXPECT_EQ(informes(), QStringList());
}

TEST_P(Elements, SavingKeepsTheIconAndTakesTheLiteralsText) {
    element(4001, 4000);
    exec({"UPDATE lid SET LidIco = X'0102' WHERE LidId = 4001"});
    // No icon given (nullopt) leaves the two stored bytes alone; literal 0 means the name itself
    // is stored, quotes included.
    ASSERT_TRUE(DesarElementLlista(4001, 0, std::nullopt, "Nom 'x'"));
    EXPECT_EQ(files("SELECT LidNom, LidLit, LENGTH(LidIco) FROM lid WHERE LidId=4001"), QStringList("Nom 'x'|0|2"));
    ASSERT_FALSE(TextLiteral(36037).isEmpty());
    // With a literal the row keeps its number and the name reads back empty, although "Nom" was
    // passed; the icon given replaces the old one, 3 bytes for 2.
    ASSERT_TRUE(DesarElementLlista(4001, 36037, QByteArray("abc"), "Nom"));
    EXPECT_EQ(files("SELECT LidNom, LidLit, LENGTH(LidIco) FROM lid WHERE LidId=4001"), QStringList("|36037|3"));
}

TEST_P(Elements, DeletingByCodeRenumbers) {
    // Codes "6" to "10" get orders 1 to 5. Deleting "7", order 2, moves orders 3, 4 and 5 down by
    // one.
    for (int i = 1; i <= 5; ++i) element(4000 + i, 4000, QString::number(i + 5), i);
    // The same code in another list must survive, since the deletion is bound to its list.
    element(4101, 4100, "7", 1);
    ASSERT_TRUE(EsborrarElementLlistaAlt(4000, "7"));
    EXPECT_EQ(files("SELECT LidAlt, LidOrd FROM lid WHERE LidLis=4000 ORDER BY LidOrd"),
              QStringList({"6|1", "8|2", "9|3", "10|4"}));
    EXPECT_EQ(files("SELECT LidAlt FROM lid WHERE LidLis=4100"), QStringList("7"));
}

TEST_P(Elements, ComboHistory) {
    const QString cla = "TFormProva'", ctl = "Combo\"1";  // quotes reach the table as values
    // " b " is trimmed to "b" and so replaces the entry just saved instead of adding a fifth.
    for (const char* t : {"a", "b", " b ", "c", "d"}) ASSERT_TRUE(DesarComboHistoric(cla, ctl, t));
    EXPECT_EQ(files("SELECT CmbTxt FROM cmb WHERE CmbCmb='Combo\"1' ORDER BY CmbId DESC"), QStringList({"d", "c", "b", "a"}));
    ASSERT_TRUE(DesarComboHistoric(cla, ctl, "b"));  // an older entry moves to the front
    EXPECT_EQ(files("SELECT CmbTxt FROM cmb WHERE CmbCmb='Combo\"1' ORDER BY CmbId DESC"), QStringList({"b", "d", "c", "a"}));
    // An entry differing only in case is offered once.
    exec({"INSERT INTO cmb (CmbId, CmbCla, CmbCmb, CmbTxt) VALUES (0, 'TFormProva''', 'Combo\"1', 'B')"});
    EXPECT_EQ(LlegirComboHistoric(cla, ctl), QStringList({"b", "d", "c", "a"}));
    EXPECT_TRUE(DesarComboHistoric(cla, ctl, "   "));
    // Ids past six digits: the ten newest stay.
    exec({"UPDATE cmb SET CmbId = CmbId + 999990"});
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(DesarComboHistoric(cla, ctl, QStringLiteral("t%1").arg(i)));
    EXPECT_EQ(files("SELECT CmbTxt FROM cmb WHERE CmbCmb='Combo\"1' ORDER BY CmbId DESC").size(), 10);
    // Of t0 to t11 the last one kept is t2; t0, t1 and the earlier entries are gone.
    EXPECT_EQ(files("SELECT CmbTxt FROM cmb WHERE CmbCmb='Combo\"1' ORDER BY CmbId DESC").value(9), "t2");
    EXPECT_EQ(IdsComboHistoric(cla, ctl).size(), 10);
    // "ComboCodi" never offers "idxpo".
    for (const char* t : {"idxpo", "x"}) DesarComboHistoric(cla, "ComboCodi", t);
    EXPECT_EQ(LlegirComboHistoric(cla, "ComboCodi"), QStringList("x"));
    EXPECT_EQ(informes(), QStringList());
}

TEST_P(Elements, ComboHistoryFromTwoConnections) {
    std::atomic<int> fallades{0};
    auto fil = [&](const QString& classe) {
        // The class name is captured by value because the argument is gone before the thread runs.
        // The connection is opened inside the thread, as Qt ties a connection to the thread that
        // creates it.
        return std::unique_ptr<QThread>(QThread::create([&, classe] {
            auto c = altraConnexio();
            for (int i = 0; i < 6; ++i)
                if (!DesarComboHistoric(classe, "Combo", QStringLiteral("t%1").arg(i), c.get())) ++fallades;
        }));
    };
    auto a = fil("TForm"), b = fil("TAltra");
    a->start();
    b->start();
    // Both threads must end before the counts are read and before their QThread objects are
    // destroyed.
    a->wait();
    b->wait();
    EXPECT_EQ(fallades, 0);
    // Two classes with six texts each stay under the ten kept per combo, so none is dropped;
    // twelve distinct ids show that the two connections never took the same one.
    EXPECT_EQ(enter("SELECT COUNT(*) FROM cmb"), 12);
    EXPECT_EQ(enter("SELECT COUNT(DISTINCT CmbId) FROM cmb"), 12);
}

MORV_PROVA_REGISTRES(Elements);

}  // namespace
