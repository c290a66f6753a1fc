// An MDI child that its frame cannot close: its close buttons are drawn
// greyed, maximized (in the menu bar) and restored (in its title bar), also
// after another child was active; the Close command of its system menu is
// greyed.
#include "BaseControls.h"

#include "controls/TancarInactiu.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <gtest/gtest.h>

namespace {
// The darkest grey level within a part of an image.
int mesFosc(const QImage& img, const QRect& r) {
    int fosc = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) fosc = std::min(fosc, qGray(img.pixel(x, y)));
    return fosc;
}

// The maximized child's controls in the menu bar: the close button (the
// right third) is much lighter than the minimize button (the left third).
bool tancarGris(QMainWindow& finestra, const QString& nom) {
    QApplication::processEvents();
    QApplication::processEvents();
    QWidget* controls = finestra.menuBar()->cornerWidget(Qt::TopRightCorner);
    if (!controls) return false;
    const QImage img = controls->grab().toImage();
    DesarPantalla(controls, nom);
    const int terc = img.width() / 3;
    const QRect minim(0, 0, terc, img.height()), tancar(img.width() - terc, 0, terc, img.height());
    return mesFosc(img, tancar) > mesFosc(img, minim) + 40;
}
}  // namespace

TEST(TancarInactiu, CloseButtonsShownDisabled) {
    QMainWindow finestra;
    finestra.menuBar()->addMenu(QStringLiteral("Fitxer"));
    auto* area = new QMdiArea;
    finestra.setCentralWidget(area);
    finestra.resize(600, 400);
    finestra.show();
    QMdiSubWindow* altre = area->addSubWindow(new QLabel(QStringLiteral("altra")));
    altre->showMaximized();
    QMdiSubWindow* sub = area->addSubWindow(new QLabel(QStringLiteral("quadrant")));
    sub->showMaximized();
    area->setActiveSubWindow(altre);
    EXPECT_FALSE(tancarGris(finestra, QStringLiteral("TancarInactiu_altra"))) << "an ordinary child's is not";
    area->setActiveSubWindow(sub);
    MostrarTancarInactiu(sub);
    EXPECT_TRUE(tancarGris(finestra, QStringLiteral("TancarInactiu_maximitzada")));
    // Another child in front and back again: Qt makes the controls anew.
    area->setActiveSubWindow(altre);
    EXPECT_FALSE(tancarGris(finestra, QStringLiteral("TancarInactiu_altra2")));
    area->setActiveSubWindow(sub);
    EXPECT_TRUE(tancarGris(finestra, QStringLiteral("TancarInactiu_maximitzada2")));
    // The system menu's Close command is greyed, the others are not.
    int tancar = 0;
    for (QAction* a : sub->systemMenu()->actions())
        if (a->shortcut() == QKeySequence(QKeySequence::Close)) {
            ++tancar;
            EXPECT_FALSE(a->isEnabled());
        }
    EXPECT_EQ(tancar, 1);
    // Restored, in its own title bar: active, its cross is not drawn in the
    // full white of an ordinary active child's.
    sub->showNormal();
    altre->showNormal();
    sub->setGeometry(10, 10, 280, 160);
    altre->setGeometry(300, 10, 280, 160);
    const auto clarTancar = [&](QMdiSubWindow* w) {
        area->setActiveSubWindow(w);
        QApplication::processEvents();
        QStyleOptionTitleBar opcio;
        opcio.initFrom(w);
        opcio.titleBarFlags = w->windowFlags();
        opcio.subControls = QStyle::SC_All;
        opcio.rect = QRect(0, 0, w->width(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcio, w));
        const QRect r = w->style()->subControlRect(QStyle::CC_TitleBar, &opcio, QStyle::SC_TitleBarCloseButton, w);
        const QImage img = w->grab().toImage();
        int clar = -1;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x) clar = std::max(clar, qGray(img.pixel(x, y)));
        return clar;
    };
    const int ordinari = clarTancar(altre);
    const int inactiu = clarTancar(sub);
    DesarPantalla(&finestra, QStringLiteral("TancarInactiu_restaurada"));
    EXPECT_GT(ordinari, 240);
    EXPECT_LT(inactiu, ordinari - 20);
}
