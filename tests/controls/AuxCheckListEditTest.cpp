// The check-list drop-down as a set of objects: checking by objects, reading
// the checked ones in item order; its text as items are ticked and unticked
// in the dropped-down list (nothing shown when none is ticked).

#include "BaseControls.h"
#include "controls/AuxCheckListEdit.h"
#include "controls/Combos.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Items a (1), b (2), c (3), d (2 again).
void omplir(TCheckListEdit& e) {
    e.afegir(QStringLiteral("a"), 1);
    e.afegir(QStringLiteral("b"), 2);
    e.afegir(QStringLiteral("c"), 3);
    e.afegir(QStringLiteral("d"), 2);
}

QList<bool> marques(const TCheckListEdit& e) {
    QList<bool> r;
    for (int i = 0; i < e.count(); ++i) r << e.marcat(i);
    return r;
}

TEST(AuxCheckListEdit, ChecksByObjectsAndReadsInItemOrder) {
    TCheckListEdit e;
    omplir(e);
    struct Cas {
        QList<QVariant>* objectes;
        QList<bool> marcats;
        QList<QVariant> llegits;
    };
    QList<QVariant> buida, triats{3, 2, 9};
    const Cas casos[] = {
        {nullptr, {false, false, false, false}, {}},
        {&buida, {false, false, false, false}, {}},
        // Unknown objects are ignored; of two items with one object only the
        // first is checked; the reading follows the items, not the list.
        {&triats, {false, true, true, false}, {2, 3}},
    };
    for (const Cas& c : casos) {
        e.marcar(0, true);
        e.marcar(3, true);
        CLEMarcarObjectes(&e, c.objectes);
        EXPECT_EQ(marques(e), c.marcats);
        EXPECT_EQ(CLEObjectesMarcats(&e), c.llegits);
    }
    CLEDesmarcarTots(&e);
    EXPECT_EQ(marques(e), (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(CLEObjectesMarcats(&e).isEmpty());
}

TEST(AuxCheckListEdit, ShowsTheTickedItemsAndNothingWhenNone) {
    QWidget finestra;
    finestra.resize(220, 200);
    auto* e = new TCheckListEdit(&finestra);
    e->setGeometry(10, 10, 180, e->sizeHint().height());
    omplir(*e);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    EXPECT_EQ(e->text(), QString());
    EXPECT_EQ(e->lineEdit()->text(), QString());
    DesarPantalla(&finestra, QStringLiteral("checklist_buit"));
    // Ticked and unticked by clicks in the dropped-down list.
    e->showPopup();
    QAbstractItemView* vista = e->view();
    ASSERT_TRUE(vista->isVisible());
    const auto clicar = [vista](int fila) {
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila, 0)).center());
    };
    const struct {
        int fila;
        const char* text;
    } clics[] = {{1, "[b]"}, {2, "[b,c]"}, {1, "[c]"}, {2, ""}};
    for (const auto& c : clics) {
        clicar(c.fila);
        EXPECT_EQ(e->text(), QLatin1String(c.text)) << c.fila;
    }
    e->hidePopup();
    EXPECT_EQ(e->lineEdit()->text(), QString());
    e->marcar(0, true);
    EXPECT_EQ(e->lineEdit()->text(), QStringLiteral("[a]"));
    DesarPantalla(&finestra, QStringLiteral("checklist_marcat"));
}

}  // namespace
