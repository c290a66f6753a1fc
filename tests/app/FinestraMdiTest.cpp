// The main window's frame with stand-in children and cards: tabs, the tab
// popup, the card registry with its strip, the record routines' view of the
// same rows, and the cards' part of the shut-down.
#include "app/BarraFitxes.h"
#include "app/FinestraMdi.h"
#include "Pantalles.h"
#include "controls/Contenidors.h"
#include "data/Context.h"
#include "data/FitxesObertes.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A record card as the registry sees it; it refuses to close when told to.
class FitxaProva : public QWidget, public TFitxaRegistrada {
public:
    FitxaProva(TFinestraMdi& mdi, int registre, int modul, QList<int>* tancades = nullptr)
        : mdi_(mdi), registre_(registre), modul_(modul), tancades_(tancades) {
        resize(200, 100);
        show();
        mdi_.AfegirFitxaOberta(this);
    }
    ~FitxaProva() override = default;
    QWidget* FinestraFitxa() override { return this; }
    int RegistreFitxa() const override { return registre_; }
    int ModulFitxa() const override { return modul_; }
    QString TitolFitxa() const override { return titol_; }
    bool TancarFitxa() override {
        if (refusa) return false;
        if (tancades_) *tancades_ << registre_;
        mdi_.TreureFitxaOberta(this);
        hide();
        return true;
    }
    void posarTitol(const QString& t) {
        titol_ = t;
        mdi_.TitolFitxaCanviat(this);
    }
    bool refusa = false;

private:
    TFinestraMdi& mdi_;
    int registre_, modul_;
    QList<int>* tancades_;
    QString titol_;
};

class Marc : public testing::Test {
protected:
    Marc()
        : mdi_(*new TFinestraMdi(
              finestra_, [this](int c, QWidget*) { ocupat_ += c; }, [this](const QString& t) { missatges_ << t; })) {
        finestra_.resize(900, 700);
        anterior_ = instalarMarc(&context_);
        context_.fitxesObertes = &mdi_;
    }
    ~Marc() override { instalarMarc(anterior_); }
    QWidget* fill(int tag, const QString& titol) {
        auto* w = new QLabel(titol);
        w->setWindowTitle(titol);
        mdi_.AfegirFillMDI(w, tag, titol);
        return w;
    }
    QMainWindow finestra_;
    TFinestraMdi& mdi_;
    TContextMarc context_;
    TContextMarc* anterior_ = nullptr;
    int ocupat_ = 0;
    QStringList missatges_;
};

}  // namespace

TEST_F(Marc, PestanyesIFinestres) {
    finestra_.show();
    QWidget* quadrant = fill(800002, "Quadrant");
    fill(500003028, "Agents");
    fill(500003105, "Torns");
    ASSERT_EQ(mdi_.Pestanyes()->count(), 3);
    EXPECT_EQ(mdi_.PestanyaTriada(), 2);
    EXPECT_EQ(mdi_.BuscarFillMDI(500003028)->windowTitle(), "Agents");
    EXPECT_EQ(mdi_.BuscarFillMDI(5), nullptr);
    EXPECT_FALSE(mdi_.MostrarFillMDI(5));
    EXPECT_TRUE(mdi_.MostrarFillMDI(800002));
    EXPECT_EQ(mdi_.PestanyaTriada(), 0);
    EXPECT_TRUE(mdi_.AreaMdi()->activeSubWindow()->widget() == quadrant);
    EXPECT_TRUE(mdi_.AreaMdi()->activeSubWindow()->isMaximized());
    QApplication::processEvents();
    DesarPantalla(finestra_, "marc-pestanyes");
    // A right click on a tab, as a user's: the popup opens on that tab and
    // leaves the selection and the windows as they are; "Tancar" (clicked
    // in the popup) closes that tab's window, not the selected one.
    const auto popupPestanya = [this](int index, bool tancar) {
        bool obert = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || obert) return;
            obert = true;
            DesarPantalla(finestra_, tancar ? "marc-pestanyes-popup" : "marc-pestanyes-popup-buit");
            if (tancar)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
            else
                menu->close();
        });
        t.start(20);
        const QPoint lloc = mdi_.Pestanyes()->tabRect(index).center();
        QTest::mouseClick(mdi_.Pestanyes(), Qt::RightButton, {}, lloc);
        QContextMenuEvent menuContext(QContextMenuEvent::Mouse, lloc, mdi_.Pestanyes()->mapToGlobal(lloc));
        QApplication::sendEvent(mdi_.Pestanyes(), &menuContext);
        QApplication::processEvents();
        return obert;
    };
    // On the roster window's tab the popup never opens.
    mdi_.TabControl1Change(1);
    EXPECT_FALSE(popupPestanya(0, false));
    EXPECT_FALSE(mdi_.PopupFitxesPopup());
    // On Torns, with Agents selected.
    QWidget* agents = mdi_.AreaMdi()->activeSubWindow()->widget();
    EXPECT_TRUE(popupPestanya(2, false));
    EXPECT_EQ(mdi_.TagPestanyaPopup(), 500003105);
    EXPECT_EQ(mdi_.PestanyaTriada(), 1);
    EXPECT_EQ(mdi_.Pestanyes()->currentIndex(), 1);
    EXPECT_EQ(mdi_.AreaMdi()->activeSubWindow()->widget(), agents);
    // The left button still chooses.
    QTest::mouseClick(mdi_.Pestanyes(), Qt::LeftButton, {}, mdi_.Pestanyes()->tabRect(2).center());
    EXPECT_EQ(mdi_.PestanyaTriada(), 2);
    mdi_.TabControl1Change(1);
    // Closing Torns from its popup while Calendaris, on its right, is
    // selected: Torns goes, Calendaris stays selected and in front.
    fill(500003034, "Calendaris");
    ASSERT_EQ(mdi_.PestanyaTriada(), 3);
    EXPECT_TRUE(popupPestanya(2, true));
    QApplication::processEvents();
    EXPECT_EQ(mdi_.BuscarFillMDI(500003105), nullptr);
    EXPECT_NE(mdi_.BuscarFillMDI(500003028), nullptr);
    ASSERT_EQ(mdi_.Pestanyes()->count(), 3);
    EXPECT_EQ(mdi_.PestanyaTriada(), 2);
    EXPECT_EQ(mdi_.TagPestanya(2), 500003034);
    EXPECT_EQ(mdi_.AreaMdi()->activeSubWindow()->widget()->windowTitle(), "Calendaris");
    // Closing the selected tab's window from its popup selects the tab on its left.
    EXPECT_TRUE(popupPestanya(2, true));
    QApplication::processEvents();
    EXPECT_EQ(mdi_.BuscarFillMDI(500003034), nullptr);
    ASSERT_EQ(mdi_.Pestanyes()->count(), 2);
    EXPECT_EQ(mdi_.PestanyaTriada(), 1);
    // Closing the first leaves none selected.
    mdi_.TabControl1Change(0);
    mdi_.TreurePestanya(800002);
    EXPECT_EQ(mdi_.PestanyaTriada(), -1);
    EXPECT_EQ(mdi_.TagPestanya(0), 500003028);
    EXPECT_EQ(ocupat_, 0) << "every busy level is released";
    // Window menu: tiling keeps every child inside the area.
    fill(500003030, "Grups");
    mdi_.OpcioMosaicVerticalClick();
    QList<QWidget*> finestres;
    for (QWidget* f : mdi_.FillsMdi()) finestres << f->parentWidget();
    ASSERT_EQ(finestres.size(), 3);
    EXPECT_EQ(finestres[0]->width() + finestres[1]->width() + finestres[2]->width(),
              mdi_.AreaMdi()->viewport()->width());
    mdi_.OpcioMosaicHoritzontalClick();
    EXPECT_EQ(finestres[0]->width(), mdi_.AreaMdi()->viewport()->width());
    DesarPantalla(finestra_, "marc-mosaic");
    // Closing every child, last to first, removes every tab.
    EXPECT_TRUE(mdi_.TancarFillsMdi());
    EXPECT_EQ(mdi_.Pestanyes()->count(), 0);
    EXPECT_TRUE(mdi_.FillsMdi().isEmpty());
}

TEST_F(Marc, RegistreDeFitxes) {
    finestra_.show();
    QPixmap blau(32, 32), verd(32, 32);
    blau.fill(Qt::blue);
    verd.fill(Qt::darkGreen);
    mdi_.PosarIconesModuls({3028, 3105}, {QIcon(blau), QIcon(verd)});
    mdi_.PosarTextos();
    const int baix = mdi_.BarraEstatSimple()->height();
    EXPECT_EQ(mdi_.PanelBaix()->height(), baix) << "no card: only the status bar";
    auto* a = new FitxaProva(mdi_, 86001, 3028);
    auto* b = new FitxaProva(mdi_, 86002, 3034);
    auto* c = new FitxaProva(mdi_, 86003, 3105);
    EXPECT_EQ(mdi_.PanelBaix()->height(), TFinestraMdi::AlcadaPanelBaixDissenyada);
    EXPECT_EQ(mdi_.AncoresFitxes(),
              (QStringList{R"(1=<a href="1"><img src="idx:0"></a>)", R"(2=<a href="2"><img src="idx:-1"></a>)",
                           R"(3=<a href="3"><img src="idx:1"></a>)"}));
    EXPECT_EQ(mdi_.TitolFitxa(0), "x");
    EXPECT_EQ(mdi_.MenuFitxes()->actions().last()->text(), "-");
    c->posarTitol("Torn de nit");
    EXPECT_EQ(mdi_.MenuFitxes()->actions().last()->text(), "Torn de nit");
    // Rows by x div 32; the hint is the card's current title.
    EXPECT_EQ(TBarraFitxes::FilaA(95, 3), 2);
    EXPECT_EQ(TBarraFitxes::FilaA(96, 3), -1);
    EXPECT_EQ(TBarraFitxes::FilaA(-1, 3), -1);
    EXPECT_EQ(mdi_.BarraFitxes()->HintA(95), "Torn de nit");
    c->posarTitol("Torn de tarda");
    EXPECT_EQ(mdi_.BarraFitxes()->HintA(70), "Torn de tarda");
    EXPECT_EQ(mdi_.BarraFitxes()->HintA(200), "");
    // The record routines see the same rows.
    EXPECT_EQ(mdi_.count(), 3);
    EXPECT_EQ(BuscarFitxaOberta(86002, false, 'Z', false, 3034), 1);
    EXPECT_EQ(mdi_.BuscarFitxaOberta(86003), c);
    EXPECT_EQ(mdi_.ObrirDetallRegistre(0, 3028, {}, nullptr), 0) << "no card window yet";
    QApplication::processEvents();
    DesarPantalla(finestra_, "marc-fitxes");
    // Numbers are never reused.
    b->TancarFitxa();
    auto* d = new FitxaProva(mdi_, 86004, 3028);
    EXPECT_EQ(mdi_.NumeroFitxa(2), 4);
    EXPECT_EQ(mdi_.ComptadorFitxes(), 4);
    // A right click keeps the row for the popup; beyond the icons, none.
    mdi_.BarraEstatMouseDown(40, Qt::RightButton);
    EXPECT_EQ(mdi_.AncoraTriada(), 1);
    mdi_.BarraEstatMouseDown(300, Qt::RightButton);
    EXPECT_EQ(mdi_.AncoraTriada(), -1);
    mdi_.BarraEstatMouseDown(300, Qt::LeftButton);
    EXPECT_TRUE(missatges_.isEmpty());
    // A card gone without unregistering: its row is dropped with the message.
    delete c;
    mdi_.BarraEstatMouseDown(33, Qt::LeftButton);
    ASSERT_EQ(missatges_.size(), 1);
    EXPECT_EQ(mdi_.count(), 2);
    EXPECT_EQ(mdi_.NumeroFitxa(1), 4);
    // "Tancar" on the strip runs the card's own close.
    mdi_.BarraEstatMouseDown(40, Qt::RightButton);
    mdi_.Tancar1Click(true);
    EXPECT_EQ(mdi_.count(), 1);
    a->TancarFitxa();
    EXPECT_EQ(mdi_.PanelBaix()->height(), baix) << "the last card went: collapsed again";
    delete a;
    delete b;
    delete d;
}

TEST_F(Marc, TancarFitxesAlFinal) {
    QList<int> tancades;
    auto* a = new FitxaProva(mdi_, 1, 3028, &tancades);
    auto* b = new FitxaProva(mdi_, 2, 3028, &tancades);
    auto* morta = new FitxaProva(mdi_, 3, 3028, &tancades);
    delete morta;
    a->refusa = true;
    mdi_.PosarTancamentPermes(true);
    EXPECT_FALSE(mdi_.TancarFitxes());
    EXPECT_EQ(tancades, QList<int>{2}) << "B was asked first and closed";
    EXPECT_FALSE(mdi_.TancamentPermes());
    EXPECT_EQ(mdi_.count(), 1);
    EXPECT_EQ(mdi_.RegistreFitxa(0), 1);
    a->refusa = false;
    EXPECT_TRUE(mdi_.TancarFitxes());
    EXPECT_EQ(mdi_.count(), 0);
    delete a;
    delete b;
}
