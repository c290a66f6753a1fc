// The card header's links and requirements icons: a click reaches the
// record lists' dialog of the record's links, or of the requirements when
// there is more than one (module 3022); one requirement opens no list.

#include "FitxaProva.h"

#include "data/DefElement.h"
#include "data/FitxesObertes.h"
#include "data/MemoriaMetadades.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/ServeisLlistes.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// The record lists, keeping the dialogs asked for.
class DialegsLlistes : public TServeisLlistes {
public:
    // The answers here are fixed, since the test reads nothing from them; only the two dialog
    // calls below leave a trace.
    int ObrirRegistre(const TPeticioLlista&) override { return 0; }
    int SeleccionarRegistre(int, int) override { return -1; }
    void RefrescarItem(QObject*, int, int, QChar) override {}
    void Recarregar(QWidget*) override {}
    void AplicarModeEdicio(QWidget*) override {}
    int MostrarLlistaErrors(QWidget*, const QStringList&, const QList<int>&) override { return 0; }
    // Just the record id is kept, so the element need not outlive the call.
    void MostrarVinclesRegistre(const TDefElement& element) override { vincles << element.RegId; }
    // Module and ids are kept as one pair per call, so the size of the list is the number of
    // dialogs asked for.
    void MostrarNodesLlista(int modul, const QList<int>& ids) override { llistes << qMakePair(modul, ids); }
    QList<int> vincles;
    QList<QPair<int, QList<int>>> llistes;
};

class IconesCapcalera : public ProvaFitxa {
protected:
    void SetUp() override {
        ProvaFitxa::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp, so it has to be
        // looked at here before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        for (const QString& c : {QStringLiteral("TRegProva01"), QStringLiteral("TRegProva02")})
            registrarClasse(c, [c](TFormSheet*) -> TChildForm* {
                // The factory runs after this loop has moved on, so it holds its own copy of the
                // class name.
                auto* p = new PaginaDeClasse(c);
                p->FormCreate();
                return p;
            });
        if (!marc_.memoria->modulsHabilitats.contains(fitxa::ModulProva))
            marc_.memoria->modulsHabilitats << fitxa::ModulProva;
        // What was installed before is kept for TearDown to put back.
        anteriors_ = posarServeisLlistes(&llistes_);
    }
    // The order matters: the cards close while llistes_ is still installed, and the former
    // services return before llistes_ is destroyed with the fixture.
    void TearDown() override {
        tancarFitxes();
        posarServeisLlistes(anteriors_);
        restaurarClasses();
        ProvaFitxa::TearDown();
    }
    // Sends a press with no release, so the icons must act on the press itself. sendEvent delivers
    // before it returns, and the effect can be checked on the next line.
    static void clicar(QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    DialegsLlistes llistes_;
    TServeisLlistes* anteriors_ = nullptr;
};
MORV_PROVA_FITXA(IconesCapcalera);

TEST_P(IconesCapcalera, TheIconsOpenTheRecordListsDialogs) {
    TDetallRegistre* f = obrir(fitxa::RegProvaU, fitxa::ModulProva);
    ASSERT_NE(f, nullptr);
    TReg* p = pagina(f, "TRegProva01");
    ASSERT_NE(p, nullptr);
    auto* vincles = p->findChild<QWidget*>(QStringLiteral("ImgVincles"));
    auto* requisits = p->findChild<QWidget*>(QStringLiteral("ImgReq"));
    ASSERT_TRUE(vincles && requisits);

    clicar(vincles);
    EXPECT_EQ(llistes_.vincles, QList<int>{fitxa::RegProvaU});

    // Several requirements: their list in module 3022.
    p->Requisits = {9100020, 9100021};
    clicar(requisits);
    // Fatal on purpose: the next two lines index the first entry.
    ASSERT_EQ(llistes_.llistes.size(), 1);
    EXPECT_EQ(llistes_.llistes[0].first, 3022);
    EXPECT_EQ(llistes_.llistes[0].second, (QList<int>{9100020, 9100021}));
    // One requirement opens its own card, no list; none does nothing.
    p->Requisits = {9100020};
    // Called directly instead of through a click. Neither this call nor the one with no
    // requirements may add an entry, so the count stays at the 1 left by the click above.
    p->ImgReqClick();
    p->Requisits.clear();
    p->ImgReqClick();
    EXPECT_EQ(llistes_.llistes.size(), 1);
}

}  // namespace
