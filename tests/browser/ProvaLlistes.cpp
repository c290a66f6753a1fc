/*
 * Supplies a main window for record lists and the helpers that open, click, photograph and close
 * them. SetUp installs the window and the services before a list opens, and TearDown closes the
 * lists before taking both away. Helpers that start a search pump events until the panel has
 * stopped filling, so a test reads finished rows. Dialogs are driven by timers started before the
 * click that brings them up, because that click may not return while the dialog is open.
 */
#include "ProvaLlistes.h"

#include "browser/Columnes.h"
#include "browser/ConfirmarLlista.h"
#include "controls/Graella.h"
#include "data/MemoriaMetadades.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

void FinestraLlistes::AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& ic) {
    fill->setProperty("Tag", tag);
    fills.insert(tag, fill);
    icones.insert(tag, ic);
    if (!titol.isEmpty()) pestanyes.insert(tag, titol);
    // The maps are kept by tag, so a destroyed child would leave its key behind without this
    // handler. The lambda holds this window's pointer, so children have to be destroyed before the
    // window is.
    QObject::connect(fill, &QObject::destroyed, [this, tag] {
        fills.remove(tag);
        pestanyes.remove(tag);
    });
}

bool FinestraLlistes::MostrarFillMDI(int tag) {
    // An unknown tag and a child already destroyed both give a null pointer here, so neither is
    // counted as shown.
    if (!fills.value(tag)) return false;
    ++mostrats;
    triada = tag;
    return true;
}

void FinestraLlistes::UnirMenu(QMenu* menu, bool actiu) {
    // Removing the title first keeps it once in the list when a menu is joined twice. Menus are
    // told apart by title alone.
    menus.removeAll(menu->title());
    if (actiu) menus << menu->title();
}

void ProvaLlistes::SetUp() {
    if (GetParam() == BD_MYSQL_ODBC) odbc_ = std::make_unique<testdb::OdbcUserFile>();
    ProvaFitxa::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
    // checked here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    finestraAnterior_ = posarFinestraPrincipal(&finestra_);
    InstalarLlistes(&serveis_);
    marc_.posarUi(&ui_);
}

// Undoes SetUp in reverse. The windows go first, while the services and the main window they use
// are still installed.
void ProvaLlistes::TearDown() {
    tancarFitxes();
    tancarLlistes();
    marc_.posarUi(nullptr);
    InstalarLlistes(nullptr);
    posarFinestraPrincipal(finestraAnterior_);
    ProvaFitxa::TearDown();
}

void ProvaLlistes::esperar(TRegistre* r) {
    // The rounds are capped, so a search that never ends lets the test go on and fail instead of
    // hanging. A null window is accepted and only gets the pending events processed.
    for (int i = 0; r && r->Panel() && r->Panel()->Omplint() && i < 100000; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

void ProvaLlistes::quanObert(std::function<void(TRegistre*)> accio) {
    // Only a list opened after this call: one already open (the caller's) is not it.
    QList<QPointer<TRegistre>> oberts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TRegistre*>(w)) oberts << r;
    // The timer is on the heap because this function returns before the awaited list opens. It
    // disposes of itself once it has found that list.
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accio, oberts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<TRegistre*>(w); r && !oberts.contains(r) && r->isVisible() && r->Mode() != 1 &&
                                                     r->Mode() != 3 && !(r->Panel() && r->Panel()->Omplint())) {
                // Stopped before the action runs, since an action that processes events would
                // otherwise be started again by the next tick.
                t->stop();
                t->deleteLater();
                accio(r);
                return;
            }
    });
    t->start();
}

QList<int> ProvaLlistes::ids(TArbreLlista* arbre) {
    QList<int> r;
    for (TFila f : arbre->Files()) r << f->Id;
    return r;
}

TRegistre* ProvaLlistes::obrirLlista(int modul, std::optional<QList<int>> restriccio) {
    TObrirRegistre o;
    o.tipusLlista = modul;
    o.mode = 1;
    o.restriccio = restriccio;
    if (!ObrirRegistre(o)) return nullptr;
    // The window is looked up by its tag, 500000000 plus the module: 500003028 for module 3028.
    // When nothing is found the cast gives nullptr, which is also what the caller gets.
    auto* r = qobject_cast<TRegistre*>(finestra_.BuscarFillMDI(500000000 + modul));
    esperar(r);
    return r;
}

void ProvaLlistes::fotografiar(TRegistre* r, const QString& nom) {
    // The button is pressed only while the panel is hidden, so a panel already on show stays.
    if (r->PanelRecerca->isHidden()) r->BotoFiltrarClick(nullptr);
    r->BotoCercarClick(nullptr);
    esperar(r);
    DesarPantalla(r, nom);
}

void ProvaLlistes::tancarLlistes() {
    // The windows are gathered before closing because closing changes the list of top-level
    // widgets. QPointer turns null if a window is destroyed along the way, which keeps it from
    // being deleted twice.
    QList<QPointer<TRegistre>> llistes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TRegistre*>(w)) llistes << r;
    for (const QPointer<TRegistre>& r : llistes)
        if (r) {
            r->close();
            delete r.data();
        }
    // Carries out deletions queued with deleteLater now, without waiting for an event loop to do
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProvaLlistes::afegirRegistres(int modul, int primer, int n, const QString& modificat) const {
    QStringList sql;
    // Numbers and names count from 9000000: with primer 9000001 and n 2, the records are numbered
    // 1 and 2 and named R1 and R2.
    for (int i = 0; i < n; ++i)
        sql << QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegCre,RegMod,RegBlo,"
                              "RegPare) VALUES (%1,%2,0,%3,0,'A','R%3','20260101000000','%4','D',0)")
                   .arg(primer + i)
                   .arg(modul)
                   .arg(primer + i - 9000000)
                   .arg(modificat);
    exec(sql);
}

namespace {
QPoint puntFila(TRegistre* r, int id) {
    const TFila f = r->Arbre->TrobarId(id);
    return f ? r->Arbre->visualRect(r->Arbre->model()->indexDe(f)).center() : QPoint(-1, -1);
}
}  // namespace

void ProvaLlistes::clicPopup(TRegistre* r, const QList<int>& ids, QAction* entrada) {
    if (!r->isVisible()) {
        r->resize(760, 560);
        r->show();
    }
    QCoreApplication::processEvents();
    QWidget* vp = r->Arbre->viewport();
    for (int i = 0; i < ids.size(); ++i) {
        const QPoint p = puntFila(r, ids[i]);
        ASSERT_GE(p.y(), 0) << "no row of " << ids[i];
        QTest::mouseClick(vp, Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, p);
    }
    // A control-click on a chosen row takes it out again, so a repeated id would show up here as a
    // short count.
    ASSERT_EQ(r->Arbre->NombreSeleccionats(), ids.size());
    const QPoint p = puntFila(r, ids.last());
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, p);
    // The context menu event is sent explicitly, so the popup does not depend on the right click
    // being turned into one.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
    QApplication::sendEvent(vp, &menu);
    ASSERT_TRUE(r->PopupMenu1->isVisible()) << "the row popup opens over a row of the browse list";
    ASSERT_TRUE(entrada->isVisible());
    QTest::mouseClick(r->PopupMenu1, Qt::LeftButton, Qt::NoModifier, r->PopupMenu1->actionGeometry(entrada).center());
}

void ProvaLlistes::accioPopup(TRegistre* r, const QList<int>& ids, QAction* entrada, const QString& pantalla,
                              std::function<void(TConfirmarLlista*)> preparar) {
    bool dialeg = false;
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, &dialeg, preparar, pantalla] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<TConfirmarLlista*>(w);
            if (!d || !d->isVisible()) continue;
            t->stop();
            t->deleteLater();
            dialeg = true;
            if (preparar) preparar(d);
            // The spy is set before the click because the action may finish inside it; waiting is
            // needed only when nothing was signalled yet.
            QSignalSpy acabada(d, &TConfirmarLlista::accioAcabada);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoSel")), Qt::LeftButton);
            EXPECT_TRUE(acabada.count() > 0 || acabada.wait(60000));
            DesarPantalla(d, pantalla);
            if (d->isVisible()) QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BotoTancar")), Qt::LeftButton);
            return;
        }
    });
    t->start();
    clicPopup(r, ids, entrada);
    // Without a dialog the timer is still running and refers to the local flag, so it must not
    // outlive this call.
    if (!dialeg) delete t;
    EXPECT_TRUE(dialeg) << "the confirm dialog opened";
    esperar(r);
}

QStringList ProvaLlistes::columnesMostrades(TRegistre* r) {
    QStringList l;
    for (const TEntradaColumna& e : LlegirTextColumnes(TextColumnesArbre(*r->Arbre)))
        if (e.visible == 1 && e.ample > 0) l << QString::number(e.id);
    return l;
}

void ProvaLlistes::alSelectorColumnes(TRegistre* r, const QString& pantalla,
                                      const std::function<void(TColumnes*)>& accio) {
    // The timer and the references its callback captures live only in this call, so the chooser
    // has to be handled before it returns.
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TColumnes*>(QApplication::activeModalWidget());
        if (!d) return;
        t.stop();
        accio(d);
        QCoreApplication::sendPostedEvents();
        DesarPantalla(d, pantalla);
        if (d->isVisible()) QTest::mouseClick(d->BotoCancelar, Qt::LeftButton);
    });
    t.start();
    QTest::mouseClick(r->BotoAjust, Qt::LeftButton);
    QApplication::processEvents();
}

void ProvaLlistes::clicMarca(TAdvStringGrid* g, int fila, int col) {
    QStyleOptionViewItem opcio;
    opcio.initFrom(g->viewport());
    opcio.rect = g->visualItemRect(g->item(fila, col));
    // The style finds the check box from this option, so the option must announce one and carry
    // the cell's rectangle and alignment.
    opcio.features = QStyleOptionViewItem::HasCheckIndicator;
    opcio.displayAlignment = Qt::Alignment(g->item(fila, col)->textAlignment());
    const QRect marca = g->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcio, g);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, marca.center());
}

int ProvaLlistes::filaDe(TAdvStringGrid* g, const QString& nom) {
    // Row 0 is skipped as the heading. Note that cell takes the column first, while item takes the
    // row first.
    for (int fila = 1; fila < g->rowCount(); ++fila)
        if (g->cell(2, fila) == nom) return fila;
    return -1;
}
