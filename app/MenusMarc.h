#pragma once
// The main window's menu bar and toolbar: every entry and button with its
// caption literal, visibility and command; the "Veure" entries and quick
// buttons of the enabled modules of a fixed list; the fixed buttons at the
// right end (per language); the module icon list; the web and mail commands.
//
// Module commands open the module's record list window through one opener
// that the program installs once the list window exists; until then those
// entries and buttons are disabled, and their hints say why. The roster export and import entries
// exist but are never visible; their commands come through hooks and are
// disabled until given.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QWidget;
class TAdvGlowButton;
class TBitBtn;
class TConnexioBD;
class TFinestraMdi;

namespace menus {
// Quick-button modules after 3028, in order (30 only for an authorised user).
QList<int> ModulsBotonsRapids(bool autoritzat);
inline constexpr int IdControlPresencial = -998;

// The quick buttons created: (id, offset) for 3028 (offset 90), each enabled
// listed module at position p (offset 89 - p, counting every listed
// module), then the presence-control button (87 - number listed).
QList<QPair<int, int>> BotonsRapids(const std::function<bool(int)>& permes, bool autoritzat);

// A toolbar button as the layout sees it.
struct TBotoBarra {
    QString nom;
    int esquerra = 0;
    int ample = 0;
    bool visible = true;
    bool glow = true;  // glow button (else a bit button)
    // Output: false for a quick button that would run under the fixed ones
    // on a narrow toolbar (its module stays in the "Veure" menu).
    bool cap = true;
};
// The toolbar layout: the quick glow buttons from x = 5 in their order, the exit
// button at the right end, the fixed buttons before it (per language), the
// stop button before the exit button.
void DisposarBarraEines(QList<TBotoBarra>& botons, int ampleBarra, int idioma);
// The largest right edge + 1 of the visible bit buttons, + the exit button's width + 7.
int AmpladaBarraEines(const QList<TBotoBarra>& botons);

// The menu bar's titles with their keyboard accelerators: each takes the
// first of its letters that no earlier title took, so no two menus share one.
QStringList Acceleradors(const QStringList& titols);

// The product's web addresses per language.
QString AdrecaWeb(int idioma);
QString AdrecaSmartphone(int idioma);
}  // namespace menus

// One module icon read from the database.
struct TIconaModul {
    int modul = 0;
    QString nom;
};

class TMenusMarc : public QObject {
    Q_OBJECT
public:
    struct TServeis {
        std::function<bool(int)> modulPermes;
        std::function<int()> idioma;
        bool autoritzat = true;
    };
    TMenusMarc(QMainWindow& finestra, TFinestraMdi& mdi, TServeis serveis);
    ~TMenusMarc() override;

    // A designed entry or menu by its name (nullptr for an unknown name).
    QAction* Accio(const QString& nom) const { return accions_.value(nom); }
    QMenu* Menu(const QString& nom) const { return menus_.value(nom); }
    QWidget* Boto(const QString& nom) const;
    QWidget* BarraEines() const;

    // Toolbar, "Veure" menu and module icons (start-up).
    void ConstruirBarraEines(TConnexioBD* connexio);
    // Captions, hints and visibility from the literals and enabled modules.
    void PosarTextos();
    // The designed entries the start-up hides at its end.
    void AmagarFinals();
    // Lays the toolbar out (resizes of the toolbar and first show).
    void PanelBarraEinesPetitResize();

    // Module icons: detstr rows below 15000 with an icon of more than 100
    // bytes, in StrId order; undecodable ones get the empty icon.
    static bool LlegirIconesModuls(TConnexioBD* connexio, QList<TIconaModul>& moduls, QList<QIcon>& icones);
    void CarregarIconesModuls(TConnexioBD* connexio);

    // Opening a module's record list (module, initial record). Until set,
    // module entries and buttons are disabled.
    void PosarObridorLlista(std::function<void(int modul, int idInicial)> obridor);
    bool TeObridorLlista() const { return bool(obridorLlista_); }
    void opcEfeAgeClick(int modul);
    void OpcioGesTornClick();
    // Roster export and import (hidden entries): disabled until given.
    void PosarExportacioQuadrant(std::function<void()> ordre);
    void PosarImportacioQuadrant(std::function<void()> ordre);

    // Web and mail.
    void OpcioWebClick();
    void OpcioVideosClick();
    void BotoYoutubeClick();
    void BotoManualClick();
    void BotoSmartphoneClick();
    void BotoCPClick();
    void BotoSugerenciesClick();
    // Local manual (hidden entries): message 4031 when none is found.
    void OpcioHelpClick(const QString& carpetaPrograma);

    // The roster maintenance entries' visibility.
    void AjustarMenuQuadrant(bool dadesMostra);

    // The stop button is shown: the exit command is ignored meanwhile.
    bool AturarVisible() const;

private:
    QMenu* menu(const QString& nom, QMenu* pare = nullptr);
    QAction* accio(const QString& nom, QMenu* menu);
    TBitBtn* botoBit(const QString& nom);
    TAdvGlowButton* botoGlow(const QString& nom, int mida);
    void CrearBotoRapid(int id, int desplacament);
    void PosarAcceleradors();
    void actualitzarModuls();
    bool eventFilter(QObject* o, QEvent* e) override;

    QMainWindow& finestra_;
    TFinestraMdi& mdi_;
    QPointer<QWidget> panelBarraEines_;  // the frame's toolbar panel, whose resizes lay the buttons out
    TServeis serveis_;
    QHash<QString, QAction*> accions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QPointer<QWidget>> botons_;
    QList<QAction*> accionsModuls_;
    QList<QPointer<QWidget>> botonsModuls_;
    std::function<void(int, int)> obridorLlista_;
    std::function<void()> exportar_, importar_;
};
