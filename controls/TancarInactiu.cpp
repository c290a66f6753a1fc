#include "controls/TancarInactiu.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QTimer>

namespace {

// Draws the close button of a title bar or of the maximized child's controls
// greyed, the other buttons as the style does.
class TEstilTancarInactiu : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const SubControl tancar = cc == CC_MdiControls ? SC_MdiCloseButton
                                  : cc == CC_TitleBar  ? SC_TitleBarCloseButton
                                                       : SC_None;
        if (tancar == SC_None || !(opt->subControls & tancar)) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        const QRect r = subControlRect(cc, opt, tancar, w);
        if (const auto* t = qstyleoption_cast<const QStyleOptionTitleBar*>(opt)) {
            QStyleOptionTitleBar altres(*t);
            altres.subControls &= ~tancar;
            altres.activeSubControls &= ~tancar;
            QProxyStyle::drawComplexControl(cc, &altres, p, w);
        } else {
            // The buttons overlap their neighbours: drawn whole, then the
            // close button's face is covered and greyed.
            QStyleOptionComplex altres(*opt);
            altres.activeSubControls &= ~tancar;
            QProxyStyle::drawComplexControl(cc, &altres, p, w);
            p->fillRect(r.adjusted(3, 3, -3, -3), opt->palette.button());
        }
        QStyleOption inactiu(*opt);
        inactiu.state &= ~State_Enabled;
        const QPixmap pm = standardIcon(SP_TitleBarCloseButton, &inactiu, w)
                               .pixmap(QSize(16, 16), p->device()->devicePixelRatio(), QIcon::Disabled);
        drawItemPixmap(p, r, Qt::AlignCenter, pm);
    }
};

QStyle* estilTancarInactiu() {
    static QPointer<QStyle> estil;
    if (!estil) {
        estil = new TEstilTancarInactiu;
        estil->setParent(QCoreApplication::instance());
    }
    return estil;
}

// Keeps the maximized child's controls in the menu bar greyed: Qt makes them
// anew whenever the child becomes the active maximized one.
class TVigilantTancar : public QObject {
public:
    TVigilantTancar(QMdiSubWindow* sub, QMenuBar* barra) : QObject(sub), sub_(sub), barra_(barra), objecteBarra_(barra) {
        sub->setStyle(estil_);
        if (barra_) barra_->installEventFilter(this);
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this] { aplicarMesTard(); });
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { aplicarMesTard(); });
        aplicar();
    }

protected:
    bool eventFilter(QObject* objecte, QEvent* e) override {
        // Compared as an object: the bar's last events come while it is
        // being destroyed, no longer a menu bar.
        if (objecte == objecteBarra_ && (e->type() == QEvent::ChildPolished || e->type() == QEvent::LayoutRequest))
            aplicarMesTard();
        return QObject::eventFilter(objecte, e);
    }

private:
    void aplicarMesTard() { QTimer::singleShot(0, this, [this] { aplicar(); }); }
    void aplicar() {
        if (!sub_ || !barra_ || !sub_->mdiArea() || sub_->mdiArea()->activeSubWindow() != sub_ ||
            !sub_->isMaximized())
            return;
        QWidget* controls = barra_->cornerWidget(Qt::TopRightCorner);
        if (!controls || controls->style() == estil_) return;
        controls->setStyle(estil_);
        controls->update();
    }

    QPointer<QMdiSubWindow> sub_;
    QPointer<QMenuBar> barra_;
    QPointer<QObject> objecteBarra_;
    // One style for every such child, alive as long as the program: a widget
    // does not own its style and may still use it while it is destroyed.
    QStyle* estil_ = estilTancarInactiu();
};

}  // namespace

void MostrarTancarInactiu(QMdiSubWindow* sub) {
    if (!sub) return;
    if (QMenu* menu = sub->systemMenu())
        for (QAction* a : menu->actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == QKeySequence(QKeySequence::Close)) a->setEnabled(false);
    auto* principal = qobject_cast<QMainWindow*>(sub->window());
    new TVigilantTancar(sub, principal ? principal->menuBar() : nullptr);
}
