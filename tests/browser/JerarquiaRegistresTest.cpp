// Drag and drop in the hierarchy of groups (module 3030): the three answers
// move the record in the stored tree and the rows follow at once (after the
// last sibling too); a refused move changes nothing; a RegPare cycle stops
// the folder walk.

#include "BaseControls.h"
#include "support/UiRegistrada.h"

#include "browser/Arbre.h"
#include "browser/JerarquiaRegistres.h"

#include <gtest/gtest.h>

namespace {

// Each test seeds linked records with nou, loads them into a tree with carregar, then compares two
// independent readings: cadena follows the stored links, while files(a, pare) reads the rows on
// screen. A move that updates only one side therefore shows up as a difference.
class JerarquiaTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested again here before the fixture goes on.
        if (IsSkipped() || HasFatalFailure()) return;
        marc_.posarUi(&ui_);
    }

    // G (80100) with the chain A (80101), B (80102), C (80103); H (80110)
    // after G at the top level.
    void arbreInicial() {
        // Clearing the module first lets the same ids be inserted again, so every case of a loop
        // starts from an identical tree.
        exec({"DELETE FROM reg WHERE RegStr=3030"});
        nou(80100, "G", 0, 0, 80110, 80101, 80103);
        nou(80101, "A", 80100, 0, 80102);
        nou(80102, "B", 80100, 80101, 80103);
        nou(80103, "C", 80100, 80102, 0);
        nou(80110, "H", 0, 80100, 0);
    }
    // The links are stored exactly as given, so the caller must keep both directions in agreement:
    // A naming B as RegPetit needs B naming A as RegGran, and the parent's RegFill and RegDarrer
    // must name the ends of the chain.
    void nou(int id, const QString& nom, int pare, int gran, int petit, int fill = 0, int darrer = 0) {
        exec({QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegNom, RegPare, RegGran, RegPetit, RegFill, "
                             "RegDarrer) VALUES (%1, 3030, 'A', '%2', %3, %4, %5, %6, %7)")
                  .arg(id).arg(nom).arg(pare).arg(gran).arg(petit).arg(fill).arg(darrer)});
    }
    // The rows of the stored groups, in the hierarchy view.
    void carregar(TArbreLlista& a) {
        a.Buidar();
        a.PosarColumnes({TColumnaArbre{}});
        QList<TNouItem> items;
        // The rows come in id order, not sibling order; the parent and elder sibling placed in
        // Bloc carry the position.
        for (const QString& l : files("SELECT RegId, RegNom, RegPare, RegGran FROM reg WHERE RegStr=3030 AND "
                                      "RegEst='A' ORDER BY RegId")) {
            const QStringList c = l.split('|');
            TNouItem n;
            n.Id = c[0].toInt();
            n.Textos = {c[1]};
            n.Bloc = {c[2].toInt(), c[3].toInt(), 0};
            n.Linia = TObjectesLinia{n.Id, 0};
            items << n;
        }
        a.AfegirItems(items);
        a.ConstruirJerarquia("Grups");
    }
    // Children of a stored record by its chain (RegFill, then RegPetit).
    QString cadena(int pare) {
        QStringList noms;
        int c = files(QString("SELECT RegFill FROM reg WHERE RegId=%1").arg(pare)).value(0).toInt();
        // The limit of 20 steps ends the walk if a wrong RegPetit closes the chain into a loop. A
        // record whose RegPare is not the parent walked gets a "!", so a C left pointing at A
        // would read "A,B,C!" and fail the comparison.
        for (int n = 0; c != 0 && n < 20; ++n) {
            const QStringList f = files(QString("SELECT RegNom, RegPetit, RegPare FROM reg WHERE RegId=%1").arg(c)).value(0).split('|');
            noms << f.value(0) + (f.value(2).toInt() == pare ? "" : "!");
            c = f.value(1).toInt();
        }
        return noms.join(',');
    }
    // Children of a row, by their names.
    static QString files(const TArbreLlista& a, TFila pare) {
        // This overload would hide the inherited query function of the same name, which is why the
        // using declaration follows it.
        QStringList noms;
        for (TFila f : pare->Fills) noms << a.Text(f, 1);
        return noms.join(',');
    }
    using ProvaControls::files;

    testdb::UiRegistrada ui_;
};

TEST_P(JerarquiaTest, TheThreeAnswersMoveTheStoredTreeAndTheRows) {
    // One drop and its expected result. With answer 3, A dropped on B gives B,A,C and A's elder
    // becomes 80102; with answer 1, C dropped on A leaves G with A,B and becomes A's only child,
    // with elder 0.
    struct Cas {
        const char* nom;
        int arrossegat;
        int desti;
        int resposta;  // scripted button
        const char* filesG;
        const char* cadenaG;
        int pareNou;
        const char* filesPareNou;
        int granArrossegat;
    } casos[] = {
        {"child", 80103, 80101, 1, "A,B", "A,B", 80101, "C", 0},
        {"before", 80103, 80101, 2, "C,A,B", "C,A,B", 80100, "C,A,B", 0},
        {"after, not last", 80101, 80102, 3, "B,A,C", "B,A,C", 80100, "B,A,C", 80102},
        {"after the last sibling: at once", 80101, 80103, 3, "B,C,A", "B,C,A", 80100, "B,C,A", 80103},
        {"nothing", 80101, 80103, 4, "A,B,C", "A,B,C", 80100, "A,B,C", 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        arbreInicial();
        TArbreLlista a;
        a.resize(300, 300);
        carregar(a);
        TFila g = a.TrobarId(80100);
        ASSERT_TRUE(g);
        ASSERT_EQ(files(a, g), "A,B,C");
        ui_.resposta = c.resposta;
        // The current row is the one being dragged, so it must be set before PotDeixar and Deixar,
        // which receive only the target.
        a.PosarFilaActual(a.TrobarId(c.arrossegat));
        ASSERT_TRUE(a.PotDeixar(a.TrobarId(c.desti)));
        a.Deixar(a.TrobarId(c.desti));
        EXPECT_EQ(files(a, g), QString(c.filesG));
        EXPECT_EQ(cadena(80100), QString(c.cadenaG));
        TFila arrossegat = a.TrobarId(c.arrossegat);
        EXPECT_EQ(arrossegat->Pare->Id, c.pareNou);
        EXPECT_EQ(files(a, arrossegat->Pare), QString(c.filesPareNou));
        EXPECT_EQ(cadena(c.pareNou), QString(c.filesPareNou));
        EXPECT_EQ(arrossegat->Bloc.RegPare, c.pareNou);
        EXPECT_EQ(arrossegat->Bloc.RegGran, c.granArrossegat);
        // Every row's block names the stored elder sibling.
        for (TFila f : a.Files()) {
            // The root row has id 0 and no stored record to compare with.
            if (f->Id == 0) continue;
            // Rows that were not dragged are checked too: when A goes after C, B becomes the first
            // child and its elder must drop from 80101 to 0.
            EXPECT_EQ(f->Bloc.RegGran, files(QString("SELECT RegGran FROM reg WHERE RegId=%1").arg(f->Id)).value(0).toInt())
                << f->Id;
        }
    }
}

TEST_P(JerarquiaTest, ADropOnTheRootAsksNothingAndAnAncestorIsRefused) {
    arbreInicial();
    TArbreLlista a;
    carregar(a);
    ui_.resposta = 4;  // would answer "nothing" if asked
    a.PosarFilaActual(a.TrobarId(80102));
    a.Deixar(a.FilaArrel(0));  // the root row: a child of it, without a question
    EXPECT_EQ(a.TrobarId(80102)->Pare, a.FilaArrel(0));
    EXPECT_EQ(files(QString("SELECT RegPare FROM reg WHERE RegId=80102")), QStringList("0"));
    // Taking B out must also join its neighbours, so A's RegPetit now leads to C.
    EXPECT_EQ(cadena(80100), "A,C");
    // A row cannot go under itself or its descendants.
    a.PosarFilaActual(a.TrobarId(80100));
    EXPECT_FALSE(a.PotDeixar(a.TrobarId(80101)));
    EXPECT_FALSE(a.PotDeixar(a.TrobarId(80100)));
    EXPECT_TRUE(a.PotDeixar(a.TrobarId(80110)));
    DesarPantalla(&a, "ArbreJerarquia");
}

TEST_P(JerarquiaTest, AFailedMoveLeavesTreeAndRowsAsTheyWere) {
    arbreInicial();
    TArbreLlista a;
    carregar(a);
    const QStringList abans = files("SELECT RegId, RegPare, RegFill, RegDarrer, RegGran, RegPetit FROM reg WHERE "
                                    "RegStr=3030 ORDER BY RegId");
    // Putting C under A has to change A's RegFill from 0 to 80103, and the trigger refuses exactly
    // that update. Both dialects cancel only the failing statement, so any link already rewritten
    // by the move must be undone by the move itself.
    if (GetParam() == BD_SQLITE)
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=80101 AND NEW.RegFill<>OLD.RegFill BEGIN "
              "SELECT RAISE(ABORT,'provat'); END"});
    else
        exec({"CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=80101 AND "
              "NEW.RegFill<>OLD.RegFill THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='provat'; END IF; END"});
    TFila c = a.TrobarId(80103);
    EXPECT_FALSE(MoureFilaArbre(a, c, a.TrobarId(80101), RespostaDeixar::Fill));
    EXPECT_EQ(files("SELECT RegId, RegPare, RegFill, RegDarrer, RegGran, RegPetit FROM reg WHERE RegStr=3030 ORDER BY "
                    "RegId"),
              abans);
    EXPECT_EQ(files(a, a.TrobarId(80100)), "A,B,C");
    EXPECT_EQ(c->Bloc.RegGran, 80102);
    // The checks above are EXPECTs, which do not leave the test, so the trigger is removed even
    // when one fails.
    exec({"DROP TRIGGER falla"});
}

TEST_P(JerarquiaTest, TheFolderWalkStopsOnACycleReportedOnce) {
    exec({"DELETE FROM reg WHERE RegStr=3030"});
    // X and Y are each other's parent, and Z hangs from Y outside the cycle.
    nou(80200, "X", 80201, 0, 0);
    nou(80201, "Y", 80200, 0, 0);
    nou(80202, "Z", 80201, 0, 0);
    informes_.linies.clear();
    // From X the walk finds Y, then Y's children X and Z; X is the start, so it is not listed and
    // the cycle is reported once. Sorting keeps the result independent of visiting order.
    QList<int> fills = FillsCarpeta(80200, true);
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ(fills, (QList<int>{80201, 80202}));
    EXPECT_EQ(informes_.linies.size(), 1) << informes_.linies.join('\n').toStdString();
    QList<int> directes = FillsCarpeta(80201, false);
    std::sort(directes.begin(), directes.end());
    EXPECT_EQ(directes, (QList<int>{80200, 80202}));
    // The hierarchy of the same rows: the cycle's rows to the root.
    TArbreLlista a;
    carregar(a);
    EXPECT_EQ(a.TrobarId(80202)->Pare, a.TrobarId(80201));
    // Only X and Y go to the root; Z keeps its place under Y.
    EXPECT_EQ(a.FilaArrel(0)->Fills.size(), 2u);
    // The count includes the report from the folder walk, so the direct listing and the building
    // of the hierarchy add just one between them.
    EXPECT_EQ(informes_.linies.size(), 2);
}

MORV_PROVA_CONTROLS(JerarquiaTest);

}  // namespace
