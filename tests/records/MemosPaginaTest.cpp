// Memo fields of record pages (popup commands by mode, the shared font step)
// and the order of a page's link entries.

#include "records/MemosPagina.h"
#include "records/OrdreVincles.h"

#include "controls/Edicions.h"
#include "data/VinclesRelacio.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

namespace {

// Of the four modes tried, 1 and 2 allow the commands that change the text, while 0 and 5 refuse
// them. Copying and selecting all change nothing and stay active in all four.
TEST(MemosPagina, PopupCommandsFollowTheMode) {
    const OrdreMemo edicio[] = {OrdreMemo::Desfer, OrdreMemo::Retallar, OrdreMemo::Enganxar, OrdreMemo::Suprimir};
    for (int mode : {0, 1, 2, 5}) {
        const bool editable = mode == 1 || mode == 2;
        for (OrdreMemo o : edicio) EXPECT_EQ(OrdreMemoActiva(o, mode), editable) << mode;
        EXPECT_TRUE(OrdreMemoActiva(OrdreMemo::Copiar, mode));
        EXPECT_TRUE(OrdreMemoActiva(OrdreMemo::SeleccionarTot, mode));
    }
}

// The commands build on each other: Copiar and Suprimir work on the selection SeleccionarTot made,
// and Desfer brings back what Suprimir removed.
TEST(MemosPagina, CommandsRunOnKitMemosOnly) {
    TMemo memo;
    memo.setPlainText("u dos tres");
    EXPECT_TRUE(ExecutarOrdreMemo(&memo, OrdreMemo::SeleccionarTot));
    EXPECT_TRUE(ExecutarOrdreMemo(&memo, OrdreMemo::Copiar));
    EXPECT_EQ(QApplication::clipboard()->text(), "u dos tres");
    EXPECT_TRUE(ExecutarOrdreMemo(&memo, OrdreMemo::Suprimir));
    EXPECT_EQ(memo.toPlainText(), "");
    EXPECT_TRUE(ExecutarOrdreMemo(&memo, OrdreMemo::Desfer));
    EXPECT_EQ(memo.toPlainText(), "u dos tres");
    TEdit edit;
    // A TEdit also holds text but is not a TMemo, so it gets false, as a null control does.
    EXPECT_FALSE(ExecutarOrdreMemo(&edit, OrdreMemo::Copiar));
    EXPECT_FALSE(ExecutarOrdreMemo(nullptr, OrdreMemo::Copiar));
}

// Enlarging twice on one page: a page made afterwards applies the same step.
TEST(MemosPagina, FontStepIsSharedByAllPages) {
    // PasLletra gives a reference to one value shared by the pages. It starts from 0 here and is
    // put back to 0 at the end, so no other test inherits the step.
    PasLletra() = 0;
    QWidget pagina1;
    QFont lletra;
    lletra.setPointSizeF(10);
    auto* m1 = new TMemo(&pagina1);
    m1->setFont(lletra);
    const qreal base = 10;
    CanviarLletraMemos(&pagina1, true);
    CanviarLletraMemos(&pagina1, true);
    EXPECT_EQ(PasLletra(), 2);
    EXPECT_EQ(m1->font().pointSizeF(), base + 2);

    QWidget pagina2;
    auto* m2 = new TMemo(&pagina2);
    m2->setFont(lletra);
    auto* edit = new TEdit(&pagina2);
    // Measured before the step is applied, to show that the TEdit on the same page keeps its size.
    const qreal mida = edit->font().pointSizeF();
    // The new page's memo is still at 10 points; applying the shared step of 2 gives 12.
    CanviarMidaMemos(&pagina2, PasLletra());
    EXPECT_EQ(m2->font().pointSizeF(), base + 2);
    EXPECT_EQ(edit->font().pointSizeF(), mida);
    // One step down moves both the shared step, 2 to 1, and this page's memo, 12 to 11.
    CanviarLletraMemos(&pagina2, false);
    EXPECT_EQ(PasLletra(), 1);
    EXPECT_EQ(m2->font().pointSizeF(), base + 1);
    PasLletra() = 0;
}

TEST(OrdreVincles, SortsByOrderKeepingEqualOnesInPlace) {
    std::vector<std::unique_ptr<DefVincle>> v;
    // Altre numbers the entries as they go in. With orders 3, 1, 3, 0, 1 the result is 4, then 2
    // and 5, then 1 and 3: equal orders keep their turn.
    for (auto [ord, altre] : {std::pair{3, 1}, {1, 2}, {3, 3}, {0, 4}, {1, 5}}) {
        auto d = std::make_unique<DefVincle>();
        d->XnoOrd = ord;
        d->Altre = altre;
        v.push_back(std::move(d));
    }
    OrdenarLlista(v);
    QList<int> altres;
    for (const auto& d : v) altres << d->Altre;
    EXPECT_EQ(altres, (QList<int>{4, 2, 5, 1, 3}));
    // An entry compared with null counts as equal.
    EXPECT_EQ(CompararOrdreVincles(v[0].get(), nullptr), 0);
    EXPECT_LT(CompararOrdreVincles(v[0].get(), v[1].get()), 0);
    int a = 0, b = 0;
    EXPECT_EQ(CompararIdentitat(&a, &a), 0);
    // Which of two locals has the lower address is not known, so only opposite results are asked
    // for.
    EXPECT_EQ(CompararIdentitat(&a, &b), -CompararIdentitat(&b, &a));
}

}  // namespace
