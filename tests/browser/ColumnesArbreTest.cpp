// Header sections from the column table, the initial sort they ask for, the
// bottom buttons' places and the tree buttons.

#include "BaseControls.h"

#include "browser/ColumnesArbre.h"
#include "data/Literals.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks what a list window's header and button strip are built from. The fixture's one test reads
// sections from the column table and puts them in a TArbreLlista, where OrdenacioInicial sets the
// sort keys and orders the rows. The other tests need no fixture: OrdreInicial and
// DisposicioBotonsBaix turn plain values into plain values that can be traced by hand, and
// AjustarBotonsArbre changes the buttons it is given.
class ColumnesArbreTest : public ProvaControls {};

TEST_P(ColumnesArbreTest, SectionsFromTheColumnTable) {
    const QList<TColumnaArbre> c = ColumnesLlista(3002, 3002, {"HumDNI"});
    QStringList noms;
    for (const TColumnaArbre& k : c) noms << k.ColCam;
    EXPECT_EQ(noms.mid(0, 5), (QStringList{"HumCog", "HumNom", "RegNum", "HumSexe", "HumSit"}));
    EXPECT_FALSE(noms.contains("HumDNI"));
    EXPECT_EQ(c[0].Titol, TextLiteral(50003));
    EXPECT_EQ(c[0].Consell, TextLiteral(28394) + " '" + TextLiteral(50003) + "'");
    EXPECT_EQ(c[0].Ample, 180);
    // Kind 3 compares "number/base" texts by base first, so 12/2024 comes before 3/2025.
    EXPECT_EQ(c[2].ColSor, 3);
    // A window without rows of its own takes the structure's rows for list type 0;
    // none at all: the fields of "reg".
    EXPECT_TRUE(ColumnesLlista(99999, 99999, {}).isEmpty());
    const QList<TColumnaArbre> reg = ColumnesTaula(3002);
    ASSERT_FALSE(reg.isEmpty());
    EXPECT_EQ(reg[0].ColCam.toLower(), "regid");
    EXPECT_EQ(reg[0].Ample, 100);
    const QList<TColumnaArbre> col = ColumnesTaula(11);
    int cap = -1;
    for (int i = 0; i < col.size(); ++i)
        if (col[i].ColCam.compare("ColCap", Qt::CaseInsensitive) == 0) cap = i;
    // Stops here if ColCap is missing; otherwise cap + 1 would be 0 and the wrong section would be
    // checked.
    ASSERT_GE(cap, 0);
    EXPECT_EQ(col[cap + 1].Titol, TextLiteral(34007));
    EXPECT_EQ(col[cap + 1].Ample, 200);

    // The initial sort of the persons' list: by the first column, ascending.
    TArbreLlista arbre;
    arbre.PosarColumnes(c);
    // Added in the reverse of the expected order, so only a real sort puts Id 1 first.
    arbre.AfegirItems({TNouItem{2, {"b"}, {}, {}, -1, 0, nullptr}, TNouItem{1, {"a"}, {}, {}, -1, 0, nullptr}});
    OrdenacioInicial(arbre);
    // Keys are tree sections, where 0 holds the row numbers, so c[0] is key 1.
    EXPECT_EQ(arbre.ClausOrdre(), QList<int>{1});
    EXPECT_EQ(arbre.FilaArrel(0)->Id, 1);
}

MORV_PROVA_CONTROLS(ColumnesArbreTest);

// In the first case column 4 (10) is taken first, then column 2 (21, higher) goes in front of it:
// {2, 4}. In the second, 30 is last and 10 is not higher, so only column 3 stays.
TEST(OrdreInicial, KeysByRisingColIniFromTheLast) {
    struct Cas {
        QList<int> ini;
        QList<int> claus;
        bool descendent;
    } casos[] = {
        {{0, 21, 0, 10}, {2, 4}, true},
        {{10, 0, 30}, {3}, false},
        {{0, 0}, {}, false},
        {{11, 20, 5}, {2, 3}, false},
    };
    for (const Cas& c : casos) {
        QList<TColumnaArbre> cols;
        for (int v : c.ini) {
            TColumnaArbre k;
            k.ColIni = v;
            cols << k;
        }
        const TOrdreInicial o = OrdreInicial(cols);
        EXPECT_EQ(o.claus, c.claus);
        // With no keys there is nothing to sort, so the direction is left open.
        if (!c.claus.isEmpty()) {
            EXPECT_EQ(o.descendent, c.descendent);
        }
    }
}

TEST(DisposicioBotonsBaix, GroupsLeftCentreAndRight) {
    TDisposicioBaix d;
    d.esquerraArbre = 4;
    d.ampleBaix = 692;
    d.ampleDret = 4;
    d.esquerra = {{"BotoFiltrar", 75}, {"BotoVincle", 75, false}};
    d.centre = {{"BotoSeleccionar", 75}, {"BotoVeure", 75}, {"BotoNou", 75}};
    for (const char* n : {"BotoTancar"}) d.dreta << TBotoBaix{n, 75};
    for (const char* n : {"BotoPlegar", "BotoDesplegar", "BotoArbre", "BotoOrdre", "BotoAjust", "BotoAmplada", "BotoRefresc"})
        d.dreta << TBotoBaix{n, 25};
    // -1 means the button was given no place.
    auto x = [](const QList<QPair<QString, int>>& r, const QString& nom) {
        for (const auto& p : r)
            if (p.first == nom) return p.second;
        return -1;
    };
    QList<QPair<QString, int>> r = DisposicioBotonsBaix(d);
    EXPECT_EQ(x(r, "BotoFiltrar"), 4);
    EXPECT_EQ(x(r, "BotoVincle"), -1);  // hidden
    EXPECT_EQ(x(r, "BotoSeleccionar"), 154);  // (692 - 233) / 2 - 75
    EXPECT_EQ(x(r, "BotoNou"), 312);
    // 692 - 4 - 75; the 25-wide buttons then go leftwards in steps of 26.
    EXPECT_EQ(x(r, "BotoTancar"), 613);
    EXPECT_EQ(x(r, "BotoPlegar"), 587);
    EXPECT_EQ(x(r, "BotoRefresc"), 431);
    // Narrow: the centre keeps clear of the left group, the right group of the centre.
    d.ampleBaix = 500;
    r = DisposicioBotonsBaix(d);
    // Centred it would be at 58, but the left group ends at 79 and a gap of 4 follows.
    EXPECT_EQ(x(r, "BotoSeleccionar"), 83);
    EXPECT_EQ(x(r, "BotoRefresc"), 317);  // 239 moved right by 316 - 239 + 1
    EXPECT_EQ(x(r, "BotoTancar"), 499);
}

TEST(AjustarBotonsArbre, TreeButtonsForTreeModulesAndTheChooserOn) {
    QPushButton arbre, plegar, desplegar, ajust;
    // Disabled first, so that finding it enabled proves the call did it.
    ajust.setEnabled(false);
    AjustarBotonsArbre("A", &arbre, &plegar, &desplegar, &ajust);
    // A QPushButton starts hidden until shown, so this proves the call showed it.
    EXPECT_FALSE(arbre.isHidden());
    EXPECT_FALSE(plegar.isHidden());
    EXPECT_TRUE(ajust.isEnabled());
    AjustarBotonsArbre("B", &arbre, &plegar, &desplegar, &ajust);
    EXPECT_TRUE(arbre.isHidden());
    EXPECT_TRUE(desplegar.isHidden());
}

}  // namespace
