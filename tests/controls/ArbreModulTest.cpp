// Record hierarchy trees: nesting, older-sibling chains, loops, module 3049,
// and the drop-down's selection.

#include "BaseControls.h"

#include "controls/ArbreModul.h"
#include "controls/Combos.h"
#include "data/Literals.h"

#include <QStandardItem>

namespace {

// The indexes are positions in nodes, not record ids.
QStringList noms(const QList<TNodeArbre>& nodes, const std::vector<int>& indexos) {
    QStringList r;
    for (int i : indexos) r << nodes[i].text;
    return r;
}

TEST(OrdenarArbre, NestsChainsAndBreaksLoops) {
    // In name order: A..J. B is A's child; C, D, E are roots chained E <- C <- D
    // (E first), F is outside the chain; G's parent is missing; H and I loop.
    const QList<TNodeArbre> nodes = {
        {1, 0, 50, "A"}, {2, 1, 0, "B"}, {3, 0, 5, "C"}, {4, 0, 3, "D"}, {5, 0, 0, "E"},
        {6, 0, 77, "F"}, {7, 99, 0, "G"}, {8, 9, 0, "H"}, {9, 8, 0, "I"}, {10, 10, 0, "J"},
    };
    // The fields are id, parent, older sibling and name. Roots outside the chain come first in the
    // given order, then the chain from its oldest: E, C (older sibling 5), D (older sibling 3). A
    // and F name older siblings that do not exist (50 and 77), so they count as outside it; G,
    // whose parent 99 is missing, becomes a root.
    const TArbreOrdenat r = OrdenarArbre(nodes, true);
    EXPECT_EQ(noms(nodes, r.arrels), (QStringList{"A", "F", "G", "H", "I", "J", "E", "C", "D"}));
    EXPECT_EQ(noms(nodes, r.fills[0]), QStringList{"B"});
    // These are ids, not positions: 8 and 9 are each other's parent and 10 is its own. They are
    // still shown as roots, so no record disappears.
    EXPECT_EQ(r.cicles, (QList<int>{8, 9, 10}));
    // With false the older siblings are ignored and the roots keep the order given.
    const TArbreOrdenat s = OrdenarArbre(nodes, false);
    EXPECT_EQ(noms(nodes, s.arrels), (QStringList{"A", "C", "D", "E", "F", "G", "H", "I", "J"}));
}

class ArbreModulTest : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so without
        // this check the inserts would be attempted with no usable set-up.
        if (IsSkipped() || HasFatalFailure()) return;
        // Module 3060: Arrel > Fill > Net; Segona chained after Arrel; an
        // inactive parent; a loop. Module 3049 keeps name order.
        exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960001,3060,'A','Arrel',0,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960002,3060,'A','Fill',960001,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960003,3060,'A','Net',960002,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960004,3060,'A','Agusti',0,960001)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960005,3060,'D','Mort',0,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960006,3060,'A','Orfe',960005,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960007,3060,'A','Xa',960008,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960008,3060,'A','Xb',960007,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960011,3049,'A','Zeta',0,0)",
              "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegPare,RegGran) VALUES (960012,3049,'A','Alfa',0,960011)"});
    }
    // The dash marks a node that has a parent, not its depth: Net, two levels down, gets one dash
    // like Fill.
    static QStringList textos(TAdvTreeComboBox& c) {
        QStringList r;
        for (QStandardItem* n : c.nodes()) r << QString(n->parent() ? "-" : "") + n->text();
        return r;
    }
};

TEST_P(ArbreModulTest, LoadsTheModulesTree) {
    TAdvTreeComboBox combo;
    // Set before the TArbre is built, since its constructor loads the module named by Tag.
    combo.Tag = 3060;
    TArbre arbre(&combo, false);
    // Roots outside the chain first (by name), then the chain Arrel <- Agusti.
    EXPECT_EQ(textos(combo), (QStringList{"Orfe", "Xa", "Xb", "Arrel", "-Fill", "-Net", "Agusti"}));
    EXPECT_EQ(arbre.cicles(), (QList<int>{960007, 960008}));
    EXPECT_EQ(arbre.TextDeValor(960003), "Arrel.Fill.Net");
    EXPECT_EQ(arbre.TextDeValor(0), "");
    // Record 960005 is inactive and not loaded, so it has no path, and its child Orfe appears
    // among the roots.
    EXPECT_EQ(arbre.TextDeValor(960005), "");
    arbre.SeleccionarId(960002);
    EXPECT_EQ(combo.textSeleccio(), "Fill");
    // Position in the flattened node list: Orfe 0, Xa 1, Xb 2, Arrel 3, Fill 4.
    EXPECT_EQ(arbre.seleccioDesada(), 4);
    EXPECT_EQ(arbre.IdNode(combo.nodes().at(4)), 960002);
    // An unknown id clears both the combo's selection and the stored one.
    arbre.SeleccionarId(123);
    EXPECT_EQ(combo.seleccio(), -1);
    EXPECT_EQ(combo.currentText(), "");
    EXPECT_EQ(arbre.seleccioDesada(), -1);
    // The drop-down restores the stored selection; closing stores it.
    arbre.SeleccionarId(960004);
    // Moves the combo's selection only; the stored one stays on Agusti, which opening must bring
    // back.
    combo.setSeleccio(1);
    ASSERT_TRUE(combo.Events.alDesplegar);
    combo.Events.alDesplegar(&combo);
    EXPECT_EQ(combo.textSeleccio(), "Agusti");
    combo.setSeleccio(2);
    combo.Events.alTancar(&combo);
    EXPECT_EQ(arbre.seleccioDesada(), 2);
    // Detaches the tree from the combo's events.
    arbre.Reiniciar();
    EXPECT_FALSE(combo.Events.alDesplegar);
    EXPECT_GE(combo.ampleArbre(), combo.width());
}

TEST_P(ArbreModulTest, AllEntryEmptyModuleAndModule3049) {
    TAdvTreeComboBox buit;
    buit.Tag = 3061;
    // True adds an entry for all, with id -1, placed first and selected at the start even when the
    // module has no records.
    TArbre tots(&buit, true);
    EXPECT_EQ(textos(buit), QStringList{TextLiteral(9008).toUpper()});
    EXPECT_EQ(buit.seleccio(), 0);
    EXPECT_EQ(tots.IdNode(buit.nodes().first()), -1);
    tots.SeleccionarId(-1);
    EXPECT_EQ(buit.seleccio(), 0);

    TAdvTreeComboBox c;
    c.Tag = 3049;
    TArbre a(&c, false);
    // Alfa names Zeta as its older sibling, so following the chain would give Zeta, Alfa.
    EXPECT_EQ(textos(c), (QStringList{"Alfa", "Zeta"}));
}

TEST_P(ArbreModulTest, StructuresShowTheirNames) {
    TAdvTreeComboBox c;
    c.Tag = 31;
    TArbre a(&c, false);
    EXPECT_FALSE(c.nodes().isEmpty());
    EXPECT_FALSE(a.TextDeValor(3028).isEmpty());
}

MORV_PROVA_CONTROLS(ArbreModulTest);

}  // namespace
