#pragma once
// The main window's frame: the toolbar's place, the tab strip over the MDI
// area, the strip of open record cards with its title and the plain status
// bar at the foot. It keeps the one registry of open record cards, which the
// windows reach as TFinestraPrincipal (controls/) and the record routines as
// TFitxesObertes (the context's fitxesObertes).
//
// Tabs carry their child's Tag as data. Closing the selected tab selects the
// one on its left, or none when it was the first. The tab popup ("Tancar")
// is refused while the roster window's tab (800002) is the selected one.
//
// Card registry rows: number (never reused during a run), title ("x" until
// the card gives one), the card and its window, and the anchor: the card
// module's row in the module icon list, -1 when the module has no icon. The
// foot panel is as high as the status bar while no card is open and takes
// its full height (76 pixels) with the first card.

#include "controls/FinestraPrincipal.h"
#include "data/FitxesObertes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TBarraFitxes;
class THTMLStatusBar;
class TTabControl;

class TFinestraMdi : public QObject, public TFinestraPrincipal, public TFitxesObertes {
    Q_OBJECT
public:
    static constexpr int TagQuadrant = 800002;
    static constexpr int TagFitxa = 800000;
    static constexpr int AlcadaPanelBaixDissenyada = 76;

    // Builds the frame as the window's central widget. ocupat is the main
    // window's busy count; missatge shows a message.
    TFinestraMdi(QMainWindow& finestra, std::function<void(int, QWidget*)> ocupat,
                 std::function<void(const QString&)> missatge);
    ~TFinestraMdi() override;

    // ---- parts of the frame ----
    QWidget* PanelBarraEines() const { return barraEines_; }
    TTabControl* Pestanyes() const { return pestanyes_; }
    QMdiArea* AreaMdi() const { return area_; }
    QWidget* PanelBaix() const { return panelBaix_; }
    QLabel* PanelFitxesTitol() const { return titolFitxes_; }
    TBarraFitxes* BarraFitxes() const { return barra_; }
    THTMLStatusBar* BarraEstatSimple() const { return estat_; }
    QMenu* MenuFitxes() const { return menuFitxes_; }
    QMenu* MenuFinestra() const { return menuFinestra_; }
    QMenu* PopupFitxes() const { return popup_; }
    // Captions from the literal table (Fitxes, Veure fitxes, Finestra and its
    // entries, Tancar, the cards' title panel).
    void PosarTextos();

    // ---- TFinestraPrincipal ----
    void AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& icona = {}) override;
    QWidget* BuscarFillMDI(int tag) const override;
    bool MostrarFillMDI(int tag) override;
    void AfegirPestanya(const QString& titol, int tag, const QIcon& icona = {}) override;
    void TreurePestanya(int tag) override;
    void SeleccionarPestanya(int tag) override;
    bool TancamentPermes() const override { return tancamentPermes_; }
    void Ocupat(int canvi, QWidget* finestra = nullptr) override;
    void AfegirFitxaOberta(TFitxaRegistrada* fitxa) override;
    void TitolFitxaCanviat(TFitxaRegistrada* fitxa) override;
    void TreureFitxaOberta(TFitxaRegistrada* fitxa) override;
    void TextEstat(int panel, const QString& text) override;
    QIcon IconaModul(int modul) const override;
    void UnirMenu(QMenu* menu, bool actiu) override;
    bool FillActiuMaximitzat() const override;

    // ---- TFitxesObertes (the same rows) ----
    int count() const override { return int(fitxes_.size()); }
    int RegistreFitxa(int index) const override;
    int ModulFitxa(int index) const override;
    void PortarDavant(int index) override;
    int ObrirDetallRegistre(int registre, int modul, const QStringList& valorsInicials, QObject* propietari) override;
    // The record card window's opener, installed by the program once it has
    // one; until then no card opens (0).
    std::function<int(int registre, int modul, const QStringList& valorsInicials, QObject* propietari)> obridorFitxa;

    // ---- tabs ----
    int PestanyaTriada() const { return pestanyaTriada_; }
    int TagPestanya(int index) const;
    // A tab chosen by the user: its child comes forward; the roster window's
    // activation runs through activarQuadrant.
    void TabControl1Change(int index);
    std::function<void(QWidget*)> activarQuadrant;
    // The tab popup, opened by a right click on a tab (which chooses no
    // tab): false (nothing opens) when that tab is the roster window's, or
    // the click was on no tab.
    bool PopupFitxesPopup() const;
    // The Tag of the tab the popup was last opened on (0: none).
    int TagPestanyaPopup() const { return tagPopup_; }
    // "Tancar" of the popup, opened on the tab strip (closes the window of
    // the tab that was right-clicked) or on the card strip.
    void Tancar1Click(bool deBarraFitxes);
    // Window menu.
    void OpcioCascadaClick();
    void OpcioMosaicHoritzontalClick();
    void OpcioMosaicVerticalClick();
    // The MDI children still open, in creation order.
    QList<QWidget*> FillsMdi() const;
    // Closes every MDI child from the last to the first; false when one
    // stayed open.
    bool TancarFillsMdi();

    // ---- open cards ----
    void PosarTancamentPermes(bool permes) { tancamentPermes_ = permes; }
    int ComptadorFitxes() const { return comptador_; }
    int NumeroFitxa(int index) const { return fitxes_.value(index).numero; }
    QString TitolFitxa(int index) const { return fitxes_.value(index).titol; }
    // Anchor rows: "n=<a href="n"><img src="idx:i"></a>", in row order.
    QStringList AncoresFitxes() const;
    // The card window is still open.
    bool EsFitxaOberta(int index) const;
    TFitxaRegistrada* BuscarFitxaOberta(int registre) const;
    // The module icon list: the row of a module is its icon's index.
    void PosarIconesModuls(const QList<int>& moduls, const QList<QIcon>& icones);
    const QList<int>& ModulsIcones() const { return modulsIcones_; }
    int IndexIconaModul(int modul) const { return modulsIcones_.indexOf(modul); }
    // A press on the card strip at x (row x div 32): the right button keeps
    // the row for the popup, another button brings the card forward or
    // drops a row whose card is gone (literal 28349).
    void BarraEstatMouseDown(int x, Qt::MouseButton boto);
    int AncoraTriada() const { return ancoraTriada_; }
    // Brings every open card forward, the last registered first.
    void Veurefitxes1Click();
    // Shut-down: asks every card, last to first, to close; rows whose window
    // is gone are dropped. False (and the close permission cleared) when one refused.
    bool TancarFitxes();
    bool PanelBaixDesplegat() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct TFila {
        int numero = 0;
        QString titol;
        TFitxaRegistrada* fitxa = nullptr;
        QPointer<QWidget> finestra;
        QAction* entrada = nullptr;
    };
    int filaDe(const TFitxaRegistrada* fitxa) const;
    void treureFila(int fila);
    void redibuixar();
    void plegarPanell(bool plegat);
    QMdiSubWindow* subfinestra(int tag) const;
    QList<QMdiSubWindow*> subfinestres() const;
    void triarPestanya(int index);
    void omplirMenuFinestra();
    void mosaic(bool horitzontal);

    QMainWindow& finestra_;
    std::function<void(int, QWidget*)> ocupat_;
    std::function<void(const QString&)> missatge_;
    QWidget* barraEines_ = nullptr;
    TTabControl* pestanyes_ = nullptr;
    QMdiArea* area_ = nullptr;
    QWidget* panelBaix_ = nullptr;
    QWidget* panelFitxes_ = nullptr;
    QLabel* titolFitxes_ = nullptr;
    TBarraFitxes* barra_ = nullptr;
    THTMLStatusBar* estat_ = nullptr;
    QMenu* menuFitxes_ = nullptr;
    QAction* veureFitxes_ = nullptr;
    QMenu* menuFinestra_ = nullptr;
    QAction* cascada_ = nullptr;
    QAction* mosaicH_ = nullptr;
    QAction* mosaicV_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* tancar_ = nullptr;

    QList<TFila> fitxes_;
    int comptador_ = 0;
    int ancoraTriada_ = -1;
    int alcadaPanelBaix_ = AlcadaPanelBaixDissenyada;
    int pestanyaTriada_ = -1;
    int tagPopup_ = 0;  // the tab under the last right click on the tab strip
    Qt::MouseButton botoPestanya_ = Qt::LeftButton;  // of the last press on the tab strip
    bool tancamentPermes_ = false;
    QSet<const QObject*> tancats_;  // children whose frame closed, not freed yet
    QList<int> modulsIcones_;
    QList<QIcon> icones_;
};
