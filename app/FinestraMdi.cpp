/*
 * Runs the inside of the main window: the MDI children with their tabs, the Window and card menus,
 * and the bottom panel with the open cards and the status bar. A child and its tab are tied by an
 * integer tag, stored as a property on the child's widget and as data on the tab, and the lookups
 * go through it. Cards are rows of one list, which feeds the icon bar, the card menu and the
 * record routines, so a change to a row must be followed by a redraw. The chosen tab and the last
 * mouse button are tracked here and not left to the tab bar, whose signals are blocked during
 * changes made by code. Longer steps are bracketed by paired calls to Ocupat.
 */
#include "app/FinestraMdi.h"

#include <utility>

#include "app/BarraFitxes.h"
#include "controls/Contenidors.h"
#include "data/Literals.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
// Name of the dynamic property that holds a child's tag; a widget without it reads as 0.
const char* const kTag = "Tag";

// An MDI child's frame: its tab goes as soon as it has closed, and a closed
// one no longer counts while it waits to be freed.
class TSubfinestra : public QMdiSubWindow {
public:
    // Set by AfegirFillMDI only for children that have a tab.
    std::function<void()> alTancar;
    bool tancada = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The base class goes first because it asks the child, which may refuse; only an accepted
        // close counts.
        QMdiSubWindow::closeEvent(e);
        if (!e->isAccepted() || tancada) return;
        // Set before the callback, so that a lookup made from inside it no longer finds this
        // window, and a second close event does not call it again.
        tancada = true;
        if (alTancar) alTancar();
    }
};

bool viva(const QMdiSubWindow* s) {
    const auto* t = dynamic_cast<const TSubfinestra*>(s);
    // A frame whose widget has gone is left out as well. A subwindow of another class has no
    // closed mark and counts as long as it holds a widget.
    return s->widget() && !(t && t->tancada);
}
}  // namespace

TFinestraMdi::TFinestraMdi(QMainWindow& finestra, std::function<void(int, QWidget*)> ocupat,
                           std::function<void(const QString&)> missatge)
    : QObject(&finestra), finestra_(finestra), ocupat_(std::move(ocupat)), missatge_(std::move(missatge)) {
    setObjectName(QStringLiteral("FinestraMdi"));
    auto* central = new QWidget(&finestra);
    central->setObjectName(QStringLiteral("PanelCentral"));
    auto* capa = new QVBoxLayout(central);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    barraEines_ = new QWidget(central);
    barraEines_->setObjectName(QStringLiteral("PanelBarraEinesPetit"));
    barraEines_->setFixedHeight(68);
    capa->addWidget(barraEines_);

    pestanyes_ = new TTabControl(central);
    pestanyes_->setObjectName(QStringLiteral("TabControl1"));
    pestanyes_->setExpanding(false);
    pestanyes_->setDocumentMode(true);
    // The same choice that TreurePestanya makes for the selection kept here, so the bar and
    // pestanyaTriada_ agree.
    pestanyes_->setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);
    pestanyes_->setContextMenuPolicy(Qt::CustomContextMenu);
    capa->addWidget(pestanyes_);

    area_ = new QMdiArea(central);
    area_->setObjectName(QStringLiteral("AreaMdi"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The only part of this layout with a stretch, so the area takes the height that the tool bar,
    // the tabs and the bottom panel leave.
    capa->addWidget(area_, 1);

    panelBaix_ = new QWidget(central);
    panelBaix_->setObjectName(QStringLiteral("PanelBaix"));
    auto* capaBaix = new QVBoxLayout(panelBaix_);
    capaBaix->setContentsMargins(0, 0, 0, 0);
    capaBaix->setSpacing(0);
    panelFitxes_ = new QWidget(panelBaix_);
    panelFitxes_->setObjectName(QStringLiteral("PanelFitxes"));
    auto* capaFitxes = new QVBoxLayout(panelFitxes_);
    capaFitxes->setContentsMargins(0, 0, 0, 0);
    capaFitxes->setSpacing(0);
    titolFitxes_ = new QLabel(panelFitxes_);
    titolFitxes_->setObjectName(QStringLiteral("PanelFitxesTitol"));
    titolFitxes_->setContentsMargins(4, 1, 4, 1);
    capaFitxes->addWidget(titolFitxes_);
    barra_ = new TBarraFitxes(panelFitxes_);
    // value() answers an empty row for an index out of range, so the bar may ask about a row that
    // has just gone.
    barra_->titolFila = [this](int fila) { return fitxes_.value(fila).titol; };
    barra_->setContextMenuPolicy(Qt::PreventContextMenu);
    capaFitxes->addWidget(barra_, 1);
    capaBaix->addWidget(panelFitxes_, 1);
    estat_ = new THTMLStatusBar(panelBaix_);
    estat_->setObjectName(QStringLiteral("StatusBar1"));
    estat_->setSizeGripEnabled(false);
    for (int ample : {450, 150, 150}) estat_->afegirPanell(ample);
    // At least 19 pixels, and more with a larger font: a font height of 20 gives 24.
    estat_->setFixedHeight(std::max(19, estat_->fontMetrics().height() + 4));
    capaBaix->addWidget(estat_);
    capa->addWidget(panelBaix_);
    finestra.setCentralWidget(central);

    menuFitxes_ = new QMenu(&finestra);
    menuFitxes_->setObjectName(QStringLiteral("OpcioFitxes"));
    menuFitxes_->menuAction()->setObjectName(QStringLiteral("OpcioFitxes"));
    veureFitxes_ = menuFitxes_->addAction(QString(), this, &TFinestraMdi::Veurefitxes1Click);
    veureFitxes_->setObjectName(QStringLiteral("Veurefitxes1"));
    menuFitxes_->addSeparator();

    menuFinestra_ = new QMenu(&finestra);
    menuFinestra_->setObjectName(QStringLiteral("OpcioFinestra"));
    menuFinestra_->menuAction()->setObjectName(QStringLiteral("OpcioFinestra"));
    // Refilled at each opening, so titles, order and the checked window are current without
    // tracking changes to them.
    connect(menuFinestra_, &QMenu::aboutToShow, this, &TFinestraMdi::omplirMenuFinestra);
    // The three arranging actions belong to this object and not to the menu: QMenu::clear()
    // deletes the actions a menu owns, and omplirMenuFinestra clears it each time.
    cascada_ = new QAction(this);
    cascada_->setObjectName(QStringLiteral("OpcioCascada"));
    connect(cascada_, &QAction::triggered, this, &TFinestraMdi::OpcioCascadaClick);
    mosaicH_ = new QAction(this);
    mosaicH_->setObjectName(QStringLiteral("OpcioMosaicHoritzontal"));
    connect(mosaicH_, &QAction::triggered, this, &TFinestraMdi::OpcioMosaicHoritzontalClick);
    mosaicV_ = new QAction(this);
    mosaicV_->setObjectName(QStringLiteral("OpcioMosaicVertical"));
    connect(mosaicV_, &QAction::triggered, this, &TFinestraMdi::OpcioMosaicVerticalClick);
    omplirMenuFinestra();

    popup_ = new QMenu(&finestra);
    popup_->setObjectName(QStringLiteral("PopupFitxes"));
    // Not connected to a slot: the two places that open the popup compare the action exec()
    // returns with this one, and so each knows whether a tab or a card is meant.
    tancar_ = popup_->addAction(QString());
    tancar_->setObjectName(QStringLiteral("Tancar1"));

    // A tab is chosen with the left button; any other press (the right one
    // opens the popup) leaves the selection and the windows as they are.
    pestanyes_->installEventFilter(this);
    connect(pestanyes_, &QTabBar::tabBarClicked, this, [this](int index) {
        // tabBarClicked comes for any button and does not say which; the event filter noted it
        // before the tab bar handled the press.
        if (botoPestanya_ == Qt::LeftButton) TabControl1Change(index);
    });
    connect(pestanyes_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The popup acts on the tab under the click (a right click chooses no tab).
        const int index = pestanyes_->tabAt(p);
        // 0 stands for a click beside the tabs, and PopupFitxesPopup then keeps the popup from
        // opening.
        tagPopup_ = index >= 0 ? TagPestanya(index) : 0;
        if (!PopupFitxesPopup()) return;
        if (popup_->exec(pestanyes_->mapToGlobal(p)) == tancar_) Tancar1Click(false);
    });
    connect(barra_, &TBarraFitxes::premut, this, [this](int x, Qt::MouseButton boto) {
        // Goes first because it sets ancoraTriada_, which the test below and Tancar1Click read.
        BarraEstatMouseDown(x, boto);
        if (boto == Qt::RightButton && ancoraTriada_ >= 0) {
            if (popup_->exec(QCursor::pos()) == tancar_) Tancar1Click(true);
        }
    });
    // Starts folded, as there are no cards yet; the first AfegirFitxaOberta opens the panel.
    plegarPanell(true);
}

TFinestraMdi::~TFinestraMdi() = default;

void TFinestraMdi::PosarTextos() {
    // The menus and actions are created without text, so this must run before they are shown;
    // calling it again puts the texts in the current language.
    menuFitxes_->setTitle(TextLiteral(4036));
    veureFitxes_->setText(TextLiteral(4037));
    menuFinestra_->setTitle(TextLiteral(4013));
    cascada_->setText(TextLiteral(4014));
    mosaicH_->setText(TextLiteral(4015));
    mosaicV_->setText(TextLiteral(4016));
    tancar_->setText(TextLiteral(42002));
    titolFitxes_->setText(TextLiteral(28347));
}

// ---- MDI children and tabs ---------------------------------------------------

QList<QMdiSubWindow*> TFinestraMdi::subfinestres() const {
    // In creation order, and without the windows that have closed but still wait to be deleted.
    QList<QMdiSubWindow*> r;
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::CreationOrder))
        if (viva(s)) r << s;
    return r;
}

QList<QWidget*> TFinestraMdi::FillsMdi() const {
    QList<QWidget*> r;
    for (QMdiSubWindow* s : subfinestres()) r << s->widget();
    return r;
}

QMdiSubWindow* TFinestraMdi::subfinestra(int tag) const {
    for (QMdiSubWindow* s : subfinestres())
        if (s->widget()->property(kTag).toInt() == tag) return s;
    return nullptr;
}

void TFinestraMdi::AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& icona) {
    if (!fill) return;
    // Tags are taken to be unique: nothing here looks for an earlier child with the same one, and
    // subfinestra answers the first it finds.
    fill->setProperty(kTag, tag);
    auto* s = new TSubfinestra;
    s->setWidget(fill);
    // Closing also deletes the frame, but only later, from the event loop; until then viva()
    // filters it out.
    s->setAttribute(Qt::WA_DeleteOnClose);
    area_->addSubWindow(s);
    if (!icona.isNull()) s->setWindowIcon(icona);
    // A child without a title gets no tab, and so needs no clean-up on closing either.
    if (!titol.isEmpty()) {
        AfegirPestanya(titol, tag, icona);
        // The frame may close after this object has gone, so the callback holds a guarded pointer.
        QPointer<TFinestraMdi> jo(this);
        // Only the address is used, as a key in tancats_; by the time destroyed is emitted the
        // widget can no longer be used as one.
        const QObject* clau = fill;
        s->alTancar = [jo, clau, tag] {
            if (!jo) return;
            jo->tancats_.insert(clau);
            jo->TreurePestanya(tag);
        };
        // A child freed without closing takes its tab along too.
        connect(fill, &QObject::destroyed, this, [this, clau, tag] {
            // A child that closed normally has lost its tab already and only its key is removed
            // here. Without the key, a window with tag 7 closed and opened again before the old
            // one was freed would lose its new tab when the old one's destroyed signal arrived.
            if (!tancats_.remove(clau)) TreurePestanya(tag);
        });
    }
    s->showMaximized();
    area_->setActiveSubWindow(s);
}

void TFinestraMdi::TextEstat(int panel, const QString& text) {
    // The status bar takes HTML, so the text is escaped to show '<' and '&' as they are. A panel
    // number out of range is ignored.
    if (panel >= 0 && panel < estat_->nombrePanells()) estat_->setTextPanell(panel, text.toHtmlEscaped());
}

QIcon TFinestraMdi::IconaModul(int modul) const {
    const int i = IndexIconaModul(modul);
    return i >= 0 ? icones_.value(i) : QIcon();
}

void TFinestraMdi::UnirMenu(QMenu* menu, bool actiu) {
    if (!menu) return;
    QMenuBar* barra = finestra_.menuBar();
    QAction* accio = menu->menuAction();
    if (!actiu) {
        // Takes the entry off the bar only; the menu itself still exists and can be joined again.
        barra->removeAction(accio);
        return;
    }
    // Already on the bar: it keeps its place and is not added twice.
    if (barra->actions().contains(accio)) return;
    // The child's menu goes before the Window menu, as the merged menu does.
    QAction* abans = menuFinestra_ ? menuFinestra_->menuAction() : nullptr;
    if (abans && barra->actions().contains(abans)) barra->insertAction(abans, accio);
    else barra->addAction(accio);
}

bool TFinestraMdi::FillActiuMaximitzat() const {
    const QMdiSubWindow* s = area_->activeSubWindow();
    return s && s->isMaximized();
}

QWidget* TFinestraMdi::BuscarFillMDI(int tag) const {
    QMdiSubWindow* s = subfinestra(tag);
    return s ? s->widget() : nullptr;
}

bool TFinestraMdi::MostrarFillMDI(int tag) {
    QMdiSubWindow* s = subfinestra(tag);
    // False tells the caller that no child with this tag is open.
    if (!s) return false;
    Ocupat(1);
    if (s->isMinimized()) s->showMaximized();
    s->show();
    area_->setActiveSubWindow(s);
    // Moves only the selection: signals are blocked and TabControl1Change does not run, so
    // activarQuadrant is not called from here.
    SeleccionarPestanya(tag);
    Ocupat(-1);
    return true;
}

int TFinestraMdi::TagPestanya(int index) const {
    // 0 is also the value for no tab in tagPopup_, so both cases are handled alike.
    if (index < 0 || index >= pestanyes_->count()) return 0;
    return pestanyes_->tabData(index).toInt();
}

void TFinestraMdi::triarPestanya(int index) {
    pestanyaTriada_ = index;
    if (index >= 0) {
        // Without the block, setting the index would emit currentChanged as though the user had
        // moved. With -1 only the record changes and the bar keeps its own current tab.
        const QSignalBlocker bloc(pestanyes_);
        pestanyes_->setCurrentIndex(index);
    }
}

void TFinestraMdi::AfegirPestanya(const QString& titol, int tag, const QIcon& icona) {
    // The first tab added to an empty bar becomes current by itself and would emit a signal before
    // its tag is set.
    const QSignalBlocker bloc(pestanyes_);
    const int i = pestanyes_->addTab(icona, titol);
    pestanyes_->setTabData(i, tag);
    triarPestanya(i);
}

void TFinestraMdi::TreurePestanya(int tag) {
    for (int i = 0; i < pestanyes_->count(); ++i) {
        if (TagPestanya(i) != tag) continue;
        Ocupat(1);
        // Read before the removal, which shifts the later tabs. With tab 2 chosen: removing 2
        // chooses 1, removing 0 also gives 1 (the same tab, moved), and removing 3 leaves 2.
        const int triada = pestanyaTriada_;
        {
            const QSignalBlocker bloc(pestanyes_);
            pestanyes_->removeTab(i);
        }
        // The chosen tab gone: the one on its left, or none when the first
        // one went. Another tab gone (its window closed from the tab popup):
        // the chosen one stays chosen.
        if (triada == i || triada < 0) triarPestanya(i - 1);
        else triarPestanya(triada > i ? triada - 1 : triada);
        Ocupat(-1);
        return;
    }
}

void TFinestraMdi::SeleccionarPestanya(int tag) {
    // A tag without a tab leaves the selection as it was.
    for (int i = 0; i < pestanyes_->count(); ++i)
        if (TagPestanya(i) == tag) return triarPestanya(i);
}

void TFinestraMdi::TabControl1Change(int index) {
    if (index < 0 || index >= pestanyes_->count()) return;
    triarPestanya(index);
    QMdiSubWindow* s = subfinestra(TagPestanya(index));
    // The tab stays chosen even when no window answers to its tag.
    if (!s) return;
    Ocupat(1);
    if (s->isMinimized()) s->showMaximized();
    s->show();
    area_->setActiveSubWindow(s);
    Ocupat(-1);
    // Called after the busy count has been lowered again, and only for the roster's tab.
    if (TagPestanya(index) == TagQuadrant && activarQuadrant) activarQuadrant(s->widget());
}

bool TFinestraMdi::eventFilter(QObject* o, QEvent* e) {
    // Only notes the button; the base class answers false, so the press still reaches the tab bar.
    if (o == pestanyes_ && e->type() == QEvent::MouseButtonPress)
        botoPestanya_ = static_cast<QMouseEvent*>(e)->button();
    return QObject::eventFilter(o, e);
}

// Neither an empty spot nor the roster's tab gets the popup, so the roster cannot be closed
// through it.
bool TFinestraMdi::PopupFitxesPopup() const { return tagPopup_ != 0 && tagPopup_ != TagQuadrant; }

void TFinestraMdi::Tancar1Click(bool deBarraFitxes) {
    if (!deBarraFitxes) {
        // The window of the tab the popup was opened on.
        const int tag = std::exchange(tagPopup_, 0);
        if (tag == 0 || tag == TagQuadrant) return;
        // close() may be refused by the child; the tab then stays, as it goes only through
        // alTancar or the child's destruction.
        if (QMdiSubWindow* s = subfinestra(tag)) s->close();
        return;
    }
    if (ancoraTriada_ < 0 || ancoraTriada_ >= fitxes_.size()) return;
    TFila& f = fitxes_[ancoraTriada_];
    // f must not be used after this call: if the card unregisters while closing, its row is
    // removed from the list.
    if (f.finestra && f.fitxa) f.fitxa->TancarFitxa();
}

void TFinestraMdi::OpcioCascadaClick() {
    // Maximised windows are restored first so that the cascade can place and size them.
    for (QMdiSubWindow* s : subfinestres())
        if (s->isMaximized()) s->showNormal();
    area_->cascadeSubWindows();
}

void TFinestraMdi::OpcioMosaicHoritzontalClick() { mosaic(true); }
void TFinestraMdi::OpcioMosaicVerticalClick() { mosaic(false); }

// Horizontal: one band per window, one above the other, the whole width;
// vertical: side by side, the whole height. Minimised windows stay so.
void TFinestraMdi::mosaic(bool horitzontal) {
    QList<QMdiSubWindow*> finestres;
    for (QMdiSubWindow* s : subfinestres())
        if (s->isVisible() && !s->isMinimized()) finestres << s;
    if (finestres.isEmpty()) return;
    const QRect r = area_->viewport()->rect();
    const int n = int(finestres.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = finestres[i];
        // Leaves the maximised state before the geometry is set, so that the new size applies.
        s->showNormal();
        if (horitzontal) {
            // Both edges are computed from the full height, so rounding leaves no gap: 100 pixels
            // for 3 windows give edges 0, 33, 66 and 100, the last band being one pixel taller.
            const int y0 = r.height() * i / n, y1 = r.height() * (i + 1) / n;
            s->setGeometry(0, y0, r.width(), y1 - y0);
        } else {
            const int x0 = r.width() * i / n, x1 = r.width() * (i + 1) / n;
            s->setGeometry(x0, 0, x1 - x0, r.height());
        }
    }
}

void TFinestraMdi::omplirMenuFinestra() {
    // Deletes the window entries of the last filling, with their connections; the three arranging
    // actions survive because the menu does not own them.
    menuFinestra_->clear();
    menuFinestra_->addAction(cascada_);
    menuFinestra_->addAction(mosaicH_);
    menuFinestra_->addAction(mosaicV_);
    const QList<QMdiSubWindow*> finestres = subfinestres();
    if (finestres.isEmpty()) return;
    menuFinestra_->addSeparator();
    int n = 0;
    for (QMdiSubWindow* s : finestres) {
        QString titol = s->widget() ? s->widget()->windowTitle() : s->windowTitle();
        // A single '&' would be taken as the mark of a shortcut letter and not shown.
        titol.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is put in first and the title last, so a "%1" within a title is left alone.
        // The second window, "Torns", reads "2 Torns" with 2 as its shortcut key.
        QAction* a = menuFinestra_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(titol));
        a->setCheckable(true);
        a->setChecked(s == area_->activeSubWindow());
        // The window may be gone by the time the entry is chosen, hence the guarded pointer and
        // the test.
        QPointer<QMdiSubWindow> punter(s);
        connect(a, &QAction::triggered, this, [this, punter] {
            if (!punter || !punter->widget()) return;
            // Goes through the tag so that the tab is chosen along with the window.
            MostrarFillMDI(punter->widget()->property(kTag).toInt());
        });
    }
}

bool TFinestraMdi::TancarFillsMdi() {
    const QList<QMdiSubWindow*> finestres = subfinestres();
    bool tots = true;
    // Newest first. One refusal does not stop the rest; it only makes the answer false. The
    // guarded pointer covers a window that goes while another one closes.
    for (auto i = finestres.size(); i-- > 0;) {
        QPointer<QMdiSubWindow> s(finestres[i]);
        if (s && !s->close()) tots = false;
    }
    return tots;
}

void TFinestraMdi::Ocupat(int canvi, QWidget* finestra) {
    if (ocupat_) ocupat_(canvi, finestra);
}

// ---- open cards ----------------------------------------------------------------

int TFinestraMdi::filaDe(const TFitxaRegistrada* fitxa) const {
    // Compares addresses only and does not touch the card, so TancarFitxes may ask about one that
    // has just been closed.
    for (int i = 0; i < fitxes_.size(); ++i)
        if (fitxes_[i].fitxa == fitxa) return i;
    return -1;
}

void TFinestraMdi::AfegirFitxaOberta(TFitxaRegistrada* fitxa) {
    // A card already listed is not added again.
    if (!fitxa || filaDe(fitxa) >= 0) return;
    TFila f;
    // Counts up and is not lowered when rows go, so a number identifies one card even as positions
    // shift.
    f.numero = ++comptador_;
    f.titol = QStringLiteral("x");
    f.fitxa = fitxa;
    f.finestra = fitxa->FinestraFitxa();
    f.entrada = menuFitxes_->addAction(QStringLiteral("-"));
    // The entry holds the card's window and not its row index, which changes when earlier rows are
    // removed.
    QPointer<QWidget> finestra = f.finestra;
    connect(f.entrada, &QAction::triggered, this, [finestra] {
        // The card of the entry comes forward.
        if (!finestra) return;
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
    });
    // The row must be in the list before the next call, which finds it through filaDe.
    fitxes_ << f;
    TitolFitxaCanviat(fitxa);
    redibuixar();
    if (!PanelBaixDesplegat()) plegarPanell(false);
}

void TFinestraMdi::TitolFitxaCanviat(TFitxaRegistrada* fitxa) {
    const int i = filaDe(fitxa);
    if (i < 0) return;
    const QString titol = fitxa->TitolFitxa();
    fitxes_[i].titol = titol.isEmpty() ? QStringLiteral("x") : titol;
    // An untitled card is "x" in the row and "-" in the menu; a title such as "A & B" is written
    // "A && B" in the menu only.
    QString entrada = fitxes_[i].titol == QLatin1String("x") ? QStringLiteral("-") : fitxes_[i].titol;
    fitxes_[i].entrada->setText(entrada.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TFinestraMdi::treureFila(int fila) {
    if (fila < 0 || fila >= fitxes_.size()) return;
    // Deleting the action also takes its entry out of the card menu.
    delete fitxes_[fila].entrada;
    fitxes_.removeAt(fila);
    if (ancoraTriada_ >= fitxes_.size()) ancoraTriada_ = -1;
    redibuixar();
    if (fitxes_.isEmpty()) {
        // The height is noted before folding, which fixes the panel to the status bar's height;
        // unfolding then brings it back. A height no greater than the status bar's is not worth
        // keeping, so the designed one is used.
        if (PanelBaixDesplegat()) alcadaPanelBaix_ = panelBaix_->height() > estat_->height()
                                                          ? panelBaix_->height()
                                                          : AlcadaPanelBaixDissenyada;
        plegarPanell(true);
    }
}

// A card that is not listed gives -1, which treureFila ignores.
void TFinestraMdi::TreureFitxaOberta(TFitxaRegistrada* fitxa) { treureFila(filaDe(fitxa)); }

QStringList TFinestraMdi::AncoresFitxes() const {
    QStringList r;
    for (const TFila& f : fitxes_) {
        // -1 for a row without a card or window, so no module is asked of it.
        const int icona = f.fitxa && f.finestra ? IndexIconaModul(f.fitxa->ModulFitxa()) : -1;
        r << QStringLiteral("%1=<a href=\"%1\"><img src=\"idx:%2\"></a>").arg(f.numero).arg(icona);
    }
    return r;
}

void TFinestraMdi::redibuixar() {
    QList<QIcon> icones;
    for (const TFila& f : fitxes_) {
        const int i = f.fitxa && f.finestra ? IndexIconaModul(f.fitxa->ModulFitxa()) : -1;
        // One icon for each row, empty where there is none, so that positions in the bar match the
        // rows.
        icones << icones_.value(i);
    }
    barra_->PosarIcones(icones);
}

// isHidden() looks at the panel's own flag; isVisible() would also be false while the main window
// is not yet shown.
bool TFinestraMdi::PanelBaixDesplegat() const { return !panelFitxes_->isHidden(); }

void TFinestraMdi::plegarPanell(bool plegat) {
    panelFitxes_->setHidden(plegat);
    // Unfolded, it leaves at least 40 pixels above the status bar: with a bar of 19 the panel is
    // never lower than 59.
    panelBaix_->setFixedHeight(plegat ? estat_->height() : std::max(alcadaPanelBaix_, estat_->height() + 40));
}

bool TFinestraMdi::EsFitxaOberta(int index) const {
    if (index < 0 || index >= fitxes_.size()) return false;
    const QWidget* w = fitxes_[index].finestra;
    return w && w->isVisible();
}

TFitxaRegistrada* TFinestraMdi::BuscarFitxaOberta(int registre) const {
    for (const TFila& f : fitxes_)
        if (f.finestra && f.fitxa->RegistreFitxa() == registre) return f.fitxa;
    return nullptr;
}

void TFinestraMdi::PosarIconesModuls(const QList<int>& moduls, const QList<QIcon>& icones) {
    modulsIcones_ = moduls;
    icones_ = icones;
    redibuixar();
}

void TFinestraMdi::BarraEstatMouseDown(int x, Qt::MouseButton boto) {
    const int fila = TBarraFitxes::FilaA(x, int(fitxes_.size()));
    if (boto == Qt::RightButton) {
        // Outside the rows this is negative, which clears the choice and keeps the constructor's
        // handler from opening the popup.
        ancoraTriada_ = fila;
        return;
    }
    if (fila < 0) return;
    if (EsFitxaOberta(fila)) {
        PortarDavant(fila);
        return;
    }
    // The row's window is gone or hidden: the user is told and the row is dropped.
    if (missatge_) missatge_(TextLiteral(28349));
    treureFila(fila);
}

void TFinestraMdi::Veurefitxes1Click() {
    QList<QPointer<QWidget>> finestres;
    // Collected from last to first, so the first card is raised last and ends on top. Guarded
    // pointers allow for a window that goes while others are being shown.
    for (auto i = fitxes_.size(); i-- > 0;)
        if (EsFitxaOberta(int(i))) finestres << fitxes_[i].finestra;
    for (const QPointer<QWidget>& w : finestres)
        if (w) {
            w->show();
            w->raise();
        }
}

bool TFinestraMdi::TancarFitxes() {
    for (auto i = fitxes_.size(); i-- > 0;) {
        // Closing one card may remove several rows, so the index is checked against the current
        // size each time.
        if (i >= fitxes_.size()) continue;
        if (!EsFitxaOberta(int(i))) {
            // A card that went without unregistering is dropped silently.
            treureFila(int(i));
            continue;
        }
        TFitxaRegistrada* fitxa = fitxes_[i].fitxa;
        fitxa->TancarFitxa();
        // Still listed means that the card did not close: the round stops there, unlike
        // TancarFillsMdi, and the permission to close is withdrawn.
        if (filaDe(fitxa) >= 0) {
            tancamentPermes_ = false;
            return false;
        }
    }
    return true;
}

// ---- the record routines' view of the same rows ----------------------------

int TFinestraMdi::RegistreFitxa(int index) const {
    // value() gives an empty row for an index out of range, so the answer is then 0, as for a row
    // without a window.
    const TFila f = fitxes_.value(index);
    return f.fitxa && f.finestra ? f.fitxa->RegistreFitxa() : 0;
}

int TFinestraMdi::ModulFitxa(int index) const {
    const TFila f = fitxes_.value(index);
    return f.fitxa && f.finestra ? f.fitxa->ModulFitxa() : 0;
}

void TFinestraMdi::PortarDavant(int index) {
    if (!EsFitxaOberta(index)) return;
    QWidget* w = fitxes_[index].finestra;
    // show() alone would leave a minimised window minimised.
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

int TFinestraMdi::ObrirDetallRegistre(int registre, int modul, const QStringList& valorsInicials, QObject* propietari) {
    // 0 when no opener has been set.
    return obridorFitxa ? obridorFitxa(registre, modul, valorsInicials, propietari) : 0;
}
