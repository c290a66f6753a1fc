#pragma once
// The main window. Creating it is the program's start-up: workstation,
// formats, folders, INI file, language and environment, sign-in codes, the
// first connection, the second connection as the database user (before the
// loader, so that a refused sign-in is told at once), the metadata loader
// behind the welcome window and the progress window, and the
// shared services every other unit reaches through the context (marc()) and
// the roster holder (quadrant()). A failed start-up shows one message, leaves
// the program folder empty and closes the window.
//
// The MDI frame (TFinestraMdi: tabs, MDI area, open cards, status bar), the
// menus and toolbar (TMenusMarc) and the workstation preferences are built
// at their steps of the start-up; the hook finestraMdi is told of each of
// those steps after them. The first activation opens the start view through
// the hook vistaInicial, and so does the roster rebuild.
//
// Closing asks first; every open record card is then asked to close (one
// that refuses keeps the program open), the MDI children close, the
// preferences and the window position are saved and the shared objects
// freed. The exit button, the menu entry and the window frame take this one
// path.

#include "app/InterficiePrograma.h"
#include "common/DataHora.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TContextMarc;
class QTabWidget;
struct TDefElement;
class TFinestraPrincipal;
class TContextQuadrant;
class TError;
class TRegistreErrors;
class TGuardaInstancia;
class TOperacionsInicials;
class TCodisBDComuns;
class TFinestraMdi;
class TIdiomaQt;
class TMenusMarc;
class TMarc;
struct TPreferencies;

// What the start-up takes from around it; tests change it.
struct TOpcionsMarc {
    // Program folder and program file name (without extension); empty: the
    // running program's.
    QString carpetaPrograma;
    QString nomFitxer;
    // The user interface; nullptr: the program's dialogs.
    TInterficieUsuari* ui = nullptr;
    // Shows the welcome window (modal) while the loader runs; nullptr: the
    // welcome window itself.
    std::function<void(TMarc&)> benvinguda;
    // Told after each step of the MDI frame (23, 35, 36, 39, 41, 45, 46).
    std::function<void(TMarc&, int pas)> finestraMdi;
    // The first activation: the start view and the start module.
    std::function<void(TMarc&)> vistaInicial;
    // The single-instance guard whose wake-up brings this window to the front.
    TGuardaInstancia* guarda = nullptr;
};

class TMarc : public QMainWindow {
    Q_OBJECT
public:
    explicit TMarc(const TOpcionsMarc& opcions = {});
    ~TMarc() override;

    // True when the start-up succeeded (the program folder is kept).
    bool Iniciat() const { return !carpetaPrograma_.isEmpty(); }

    TContextMarc& context() { return *context_; }
    TContextQuadrant& roster() { return *quadrant_; }
    TError* LogErrors() const { return logErrors_.get(); }

    // Module-wide values of the start-up.
    const QString& CarpetaPrograma() const { return carpetaPrograma_; }
    const QString& NomBase() const { return nomBase_; }
    const QString& NomIni() const { return nomIni_; }
    QString FitxerIni() const;
    const QString& CarpetaTemporal() const { return carpetaTemporal_; }
    int Idioma() const;
    // Qt's translations and locale of the program's language (nullptr before step 13).
    const TIdiomaQt* IdiomaQt() const { return idiomaQt_.get(); }
    int TipusBD() const { return tipusBD_; }
    const QString& Servidor() const { return servidor_; }
    const QString& Port() const { return port_; }
    const QString& UsuariBD() const { return usuariBD_; }
    TDateTime HoraInici() const { return horaInici_; }
    bool UsuariAutoritzat() const { return autoritzat_; }
    int MidaLogAcc() const { return midaLogAcc_; }
    const QString& IPv4() const { return ipv4_; }
    const QList<int>& ModulsSenseVincle() const { return modulsSenseVincle_; }
    bool ProgresMostrat() const { return progresMostrat_; }
    bool PrimeraActivacio() const { return primeraActivacio_; }

    // Shared services.
    void Ocupat(int canvi, QWidget* finestra = nullptr);
    void RegistrarError(const QString& unitat, const QString& rutina, const QString& codi, const QString& missatge,
                        const QString& detall);
    void EscriureLogError(const QString& unitat, const QString& rutina, const QString& codi,
                          const QString& comentari);
    bool IdPermes(int id) const;
    bool ModulPermes(int modul) const;
    bool ModulPermesNoNul(int modul) const;
    int NumeroSessio() const;
    QString UsuariActual() const { return {}; }
    QList<int> NumerosDNIPersones();
    bool TancarSensePreguntar() const { return false; }
    void TraduirNomsModuls();
    void IndexModulsLlistes();
    void OmplirModulsSenseVincle();
    // Widens a combo box's drop-down list to its widest item.
    static void DesplegarCombo(QObject* emissor);
    // The visible windows that stay on top, raised again with their on-top
    // state, when the application is restored or activated; answers them.
    static QList<QWidget*> RestaurarSuperiors();
    // An unhandled error: one entry in the log and one message box.
    void ErrorAplicacio(QObject* emissor, const QString& missatge);

    // Progress of the loader: shown in the progress window while it exists.
    void MostrarProgres(const QString& text, int posicio);

    // Window position and size of this workstation ([Sessio<n>] of the INI
    // file): true when a stored one was restored (brought inside the screen);
    // otherwise the window is maximised.
    bool RestaurarPosicio();
    bool DesarPosicio();

    // ---- the MDI frame, menus and preferences ----
    TFinestraMdi& Mdi() const { return *mdi_; }
    TMenusMarc& Menus() const { return *menus_; }
    TPreferencies& Preferencies() const { return *preferencies_; }
    // The saved column layouts (list window id, layout).
    const QList<QPair<int, QString>>& ColumnesDesades() const { return columnesDesades_; }
    // The host name, which keys this workstation's preferences.
    QString UsuariPreferencies() const;
    // Opening a module's record list, and a record card; module entries and
    // buttons stay disabled until the first is given.
    void PosarObridorLlista(std::function<void(int modul, int idInicial)> obridor);
    void PosarObridorFitxa(std::function<int(int registre, int modul, const QStringList& valors, QObject* propietari)> obridor);
    // The pages of a record card (the record-card page builder).
    static bool ConstruirPaginesDetall(TDefElement* descripcio, QTabWidget* pagines, const QStringList* parametres);
    static void AfegirPaginesVincles(const TDefElement& descripcio, QTabWidget* pagines);
    static bool AfegirPaginaConfiguracio(int modul, TDefElement* descripcio, QTabWidget* pagines, const QString& titol);
    // Commands of the (hidden) roster export and import entries.
    void PosarExportacioQuadrant(std::function<void()> ordre);
    void PosarImportacioQuadrant(std::function<void()> ordre);

    // Roster maintenance: rebuild, and deletion of the sample roster.
    bool HiHaDadesMostra() const;
    void AjustarMenuQuadrant();
    // Once the sample data is gone: its menu entry hides and the roster is
    // rebuilt.
    void DespresEliminarQuadrant();
    void RefrescarQuadrant();
    // Asks every open card, then every MDI child, to close, as the shut-down
    // does; true when none stayed open. Otherwise nothing more closes and the
    // roster window shows again.
    bool TancarFinestresQuadrant();
    void opcioEliQuadrantClick();
    // The stop button: one busy level released, the stop flag set, the
    // button hidden (the exit command works again), pending events run.
    void BotoAturar2Click();
    // List style commands (their menu is hidden).
    void OpcioZebraClick();
    // The message of a zebra toggle that was not stored (literal).
    static constexpr int LiteralZebraNoDesada = 700433;
    void OpcioColorFilesClick(bool senar);

    // The shut-down: the question, then FormClose. A refusal leaves
    // everything as it was.
    bool FormCloseQuery();
    bool FormClose();
    // True once the shut-down has run.
    bool Tancat() const { return tancat_; }

signals:
    // The window closed at the end of the shut-down: the program ends.
    void Acabat();

public:

    // The geometry a window shown maximised takes itself when the platform
    // left it smaller than the screen's free area; empty when it needs none.
    static QRect GeometriaMaximitzada(const QRect& finestra, const QRect& disponible, bool maximitzada);

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool FormCreate();
    bool Fallar(const QString& missatge);
    void FormActivate();
    void EstablirNomsMesosDies();
    void Pas(int pas);
    void PasMdi(int pas);

    TOpcionsMarc opcions_;
    std::unique_ptr<TContextMarc> context_;
    TContextMarc* contextAnterior_ = nullptr;
    std::unique_ptr<TContextQuadrant> quadrant_;
    TContextQuadrant* quadrantAnterior_ = nullptr;
    std::unique_ptr<TInterficiePrograma> uiPropia_;
    std::unique_ptr<TInterficieUsuari> uiMarc_;
    QPointer<QWidget> bloquejada_;  // the window whose updates wait while busy
    std::unique_ptr<TError> logErrors_;
    // Qt's own texts and formats in the program's language, from step 13 on.
    std::unique_ptr<TIdiomaQt> idiomaQt_;
    bool logInstalat_ = false;
    TRegistreErrors* registreAnterior_ = nullptr;
    TOperacionsInicials* formProgres_ = nullptr;
    bool progresMostrat_ = false;
    bool primeraActivacio_ = true;
    bool autoritzat_ = false;

    TDateTime horaInici_ = 0;
    QString carpetaPrograma_, carpetaBD_, nomFitxer_, nomBase_, nomIni_, carpetaTemporal_;
    QString servidor_, port_, usuariBD_, ipv4_, camiAccess_;
    int tipusBD_ = 0;
    int midaLogAcc_ = 255;
    QList<int> modulsSenseVincle_;
    QList<int> digitsDocuments_;

    TFinestraMdi* mdi_ = nullptr;      // owned by the window
    TMenusMarc* menus_ = nullptr;      // owned by the window
    std::unique_ptr<TPreferencies> preferencies_;
    QList<QPair<int, QString>> columnesDesades_;
    TFinestraPrincipal* finestraAnterior_ = nullptr;
    bool tancat_ = false;
    bool maximitzacioVista_ = false;
};
