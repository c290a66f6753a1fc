#pragma once
// What the windows of the program (record cards, record lists, the roster
// window, the value-list manager) ask of the main window, without knowing
// it: MDI children with their tabs, the busy count, the close permission,
// and the registry of open record cards. The main window implements it and
// installs itself; nullptr when no main window is up (tests of a single
// window may install their own).
//
// Window Tags: 500000000 + module id = a module's record list, 800000 = a
// record card, 800002 = the roster window. An MDI child carries its Tag in
// the "Tag" property of its widget.

#include <QIcon>
#include <QString>

class QMenu;
class QWidget;

// A record card as the main window's registry sees it.
class TFitxaRegistrada {
public:
    virtual ~TFitxaRegistrada();
    virtual QWidget* FinestraFitxa() = 0;
    // The record the card shows (0 for a new one not saved yet) and its module.
    virtual int RegistreFitxa() const = 0;
    virtual int ModulFitxa() const = 0;
    // The card's title ("x" until it has one).
    virtual QString TitolFitxa() const = 0;
    // The card's own close, which may ask to save; false when it refused.
    virtual bool TancarFitxa() = 0;
};

class TFinestraPrincipal {
public:
    virtual ~TFinestraPrincipal();

    // MDI children. AfegirFillMDI puts the widget into the MDI area
    // (maximised), sets its "Tag" property and, with a caption, gives it a tab
    // whose object is the Tag; the child's destruction removes its tab.
    virtual void AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& icona = {}) = 0;
    virtual QWidget* BuscarFillMDI(int tag) const = 0;
    virtual bool MostrarFillMDI(int tag) = 0;
    virtual void AfegirPestanya(const QString& titol, int tag, const QIcon& icona = {}) = 0;
    virtual void TreurePestanya(int tag) = 0;
    virtual void SeleccionarPestanya(int tag) = 0;
    // True while the shut-down has been confirmed or all windows are being
    // closed for a rebuild: the roster window refuses to close otherwise.
    virtual bool TancamentPermes() const = 0;
    // Busy count: +1 shows the wait cursor (and holds the window's updates),
    // -1 releases; never below 0.
    virtual void Ocupat(int canvi, QWidget* finestra = nullptr) = 0;

    // Open record cards: registered when the card opens, told when its title
    // changes, removed when it closes. The registry's numbers are never reused.
    virtual void AfegirFitxaOberta(TFitxaRegistrada* fitxa) = 0;
    virtual void TitolFitxaCanviat(TFitxaRegistrada* fitxa) = 0;
    virtual void TreureFitxaOberta(TFitxaRegistrada* fitxa) = 0;

    // The status bar's panel (0 to 2) takes a text.
    virtual void TextEstat(int panel, const QString& text) { (void)panel; (void)text; }
    // The module's icon from the main window's module icon list (none when
    // the module has no icon).
    virtual QIcon IconaModul(int modul) const { (void)modul; return {}; }
    // An active MDI child's own menu joins the main menu bar (actiu) or
    // leaves it again.
    virtual void UnirMenu(QMenu* menu, bool actiu) { (void)menu; (void)actiu; }
    // The active MDI child is shown maximised.
    virtual bool FillActiuMaximitzat() const { return false; }
};

TFinestraPrincipal* finestraPrincipal();
// Installs the main window's services (nullptr removes them); answers the
// previous ones.
TFinestraPrincipal* posarFinestraPrincipal(TFinestraPrincipal* finestra);
