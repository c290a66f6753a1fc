#pragma once
// The record list window ("Registre"): the records of one list type (a
// module) as the rows of a tree with header columns, the module's search
// panel docked at its top, and the actions on the rows. One class, four
// open modes: 0 a modal pick, 1 the MDI browse window of a module (Tag
// 500000000 + list type), 2 a modal two-tree multi-select (with a grid of
// link dates for a link type with dates), 3 a borderless list embedded in a
// page of a record card, listing the records linked to the card's record.
//
// Lists open only through ObrirRegistre and SeleccionarRegistre. Modes 0
// and 2 run in a local modal loop and are freed before the call returns;
// mode 1 lives until its tab closes and is reused by later requests for the
// same list; mode 3 lives in its card's page.
//
// Record cards opened from the window are its children: closing the window
// asks them first, the last one first, and one that refuses keeps the
// window open.

#include "browser/Arbre.h"
#include "browser/ArbreSel.h"
#include "browser/PanelForm0.h"
#include "records/ChildForm.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class TBitBtn;
class TGraellaSel;
class TPanel;
class TSeleccioArbres;
class TSpeedButton;
class TDetallRegistre;
class TValorsDefecte;
struct TDefElement;
struct TPeticioLlista;

// The fifteen arguments of an opening, by name.
struct TObrirRegistre {
    int tipusLlista = 0;
    const TDefElement* element = nullptr;  // mode 3: owned by the window from then on
    int mode = 0;
    QStringList parametres;                // "VINCLE=<link type>", "SEL"
    TValorsDefecte* valorsDefecte = nullptr;
    QList<int> filtreVincle;               // (record, link type) of a mode-2 pick
    std::optional<QString> titol;          // the notice caption
    std::optional<QStringList> criteris;   // "<CmpId>=<text>" each
    int valorInicial = -1;                 // a record id, 0..9 for the panel, -1 none
    std::optional<QList<int>> restriccio;  // ids the window may show
    int ordreRecerca = 0;                  // 0, 1, -1 or other (see the window)
    QTabWidget* pagines = nullptr;         // mode 3: the card's page control
    QList<int>* atributs = nullptr;        // mode 3: link attributes
    QList<int>* resultat = nullptr;        // [limit, preselected...] in; chosen ids out
    // The caller's link records of a dated two-tree pick ("SEL").
    QList<TVincleSel>* vinclesSel = nullptr;
    QWidget* fitxa = nullptr;              // the card whose own buttons open the list
};

// The rows of the mode set-up: what each mode shows and hides.
struct TConfiguracioMode {
    bool modal = false;
    bool mdi = false;
    bool incrustada = false;
    QStringList mostrats;
    QStringList amagats;
};
// The set-up of a mode (with the facts it depends on).
TConfiguracioMode ConfiguracioMode(int mode, bool teResultat, int tipusVincleElement, int origensElement,
                                   bool modulNoVinculats);

// The caption literal of an embedded list's tab (0: none), by the element's
// link type, the module, the link type's XfiLit and XfiLit2 and whether the
// element lists origins or is inverse.
int LiteralTitolIncrustat(int tipusVincle, int modul, int xfiLit, int xfiLit2, bool origensOInvers);

// The visibility of the actions by list type (ConfigurarBotons).
struct TFetsBotons {
    int mode = 1;
    int tipusLlista = 0;
    bool teElement = false;
    int tipusVincle = 0;
    int invers = 0;
    int origens = 0;
    int modeElement = 0;
    bool modulHabilitat = true;
    QString strEli;  // the module's StrEli
};
struct TVisibilitatBotons {
    bool nou = true;       // BotoNou, OpcioNou, N2 and Nou1
    bool veure = true;
    bool arbre = true;     // BotoArbre, BotoPlegar, BotoDesplegar (false: hidden by list type)
    bool esborrar = false;
    bool copiar = false;
    bool tancar = false;
    bool canviarDataMod = false;
};
TVisibilitatBotons VisibilitatBotons(const TFetsBotons& f);

// The id check of RegPermes.
bool IdPermes(int mode, bool restringida, int tipusVincleElement, const QList<int>& restriccio, int id);

// Hierarchy mode of a list type's two-tree pick (-1: none).
int ModeJerarquia(int tipusLlista);

// The linked ids after "Link": the ids linked before, less the shown ones
// the pick did not keep, then the picked ones not linked yet (each once).
QList<int> VinclesTriats(const QList<int>& vinculats, const QList<int>& mostrats, const QList<int>& triats);

class TRegistre : public TChildForm {
    Q_OBJECT
public:
    explicit TRegistre(QWidget* pare = nullptr);
    ~TRegistre() override;

    // What the user is told when the links picked with BotoVincle, or the
    // modification date stamped from the popup, could not be stored.
    static constexpr int LiteralVinclesNoDesats = 700420;
    static constexpr int LiteralDataModNoCanviada = 700423;

    // ---- controls ----
    TPanel *PanelDalt = nullptr, *PanelRecerca = nullptr, *PanelRecRec = nullptr, *PanelRecDret = nullptr,
           *PanelCentre = nullptr, *PanelAvis = nullptr, *PanelCentreBotons = nullptr, *PanelSel = nullptr,
           *PanelBaix = nullptr;
    QLabel *EtiqDisponibles = nullptr, *EtiqSeleccionats = nullptr, *EtiqPeriode = nullptr;
    TBitBtn *BotoCercar = nullptr, *BotoNetejar = nullptr;
    QCheckBox* CBNoVinc = nullptr;
    TArbreLlista *Arbre = nullptr, *ArbreSel = nullptr;
    TGraellaSel* GraellaSel = nullptr;
    TSpeedButton *BotoAfegir = nullptr, *BotoTreure = nullptr;
    TSpeedButton *BotoFiltrar = nullptr, *BotoVincle = nullptr, *BotoSeleccionar = nullptr, *BotoVeure = nullptr,
                 *BotoNou = nullptr, *BotoTancar = nullptr, *BotoPlegar = nullptr, *BotoDesplegar = nullptr,
                 *BotoArbre = nullptr, *BotoOrdre = nullptr, *BotoAjust = nullptr, *BotoAmplada = nullptr,
                 *BotoRefresc = nullptr;
    QMenu* OpcioRegistre = nullptr;
    QAction *OpcioFiltrar = nullptr, *OpcioCercar = nullptr, *OpcioNetejar = nullptr, *OpcioNou = nullptr,
            *N2 = nullptr, *OpcioTancar = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *Nou1 = nullptr, *Esborrar = nullptr, *Copiar = nullptr, *Tancar = nullptr, *CanviarDataMod = nullptr;
    QList<QIcon> Imatges;

    // ---- state ----
    int Mode() const { return mode_; }
    int TipusLlista() const { return tipusLlista_; }
    QString LletraTipus() const { return lletraTipus_; }
    const TDefElement* ElementFinestra() const { return element_; }
    int LimitEleccio() const { return limit_; }
    bool Restringida() const { return restringida_; }
    bool PrimeraRecercaPendent() const { return primeraRecerca_; }
    int TipusVincleSel() const { return tipusVincle_; }
    int TipusData() const { return tipusData_; }
    int ModeElement() const { return modeElement_; }
    TPanelForm0* Panel() const { return panel_; }
    QWidget* PanelRecercaForm() const;
    bool TePanell() const { return panel_ != nullptr; }
    const QList<int>& Restriccio() const { return restriccio_; }
    void PosarRestriccio(const QList<int>& ids) { restriccio_ = ids; }
    void CanviarIdRestriccio(int antic, int nou);
    const QList<int>& FillsCarpeta() const { return fillsCarpeta_; }
    QList<int> Preseleccio() const;
    QList<int>* Resultat() const { return resultat_; }
    QList<int>* Atributs() const { return atributs_; }
    bool CriterisDonats() const { return criterisDonats_; }
    QList<int> ColumnesExcloses;

    // ---- opening ----
    // Creation and set-up; nullptr when the window cannot be made.
    static TRegistre* CrearRegistre(TObrirRegistre o);

    // ---- commands ----
    void BotoCercarClick(QObject* emissor = nullptr);
    void BotoNetejarClick(QObject* emissor = nullptr);
    void BotoFiltrarClick(QObject* emissor = nullptr);
    void BotoSeleccionarClick();
    void BotoTancarClick();
    void BotoNouClick();
    void BotoVeureClick();
    void BotoVincleClick();
    void BotoRefrescClick();
    void BotoAmpladaClick();
    // The column chooser for the window's list type.
    void BotoAjustClick();
    void BotoArbreClick();
    void CanviarDataModClick();
    // Bulk action of a popup entry (Esborrar, Copiar, Tancar).
    void EsborrarClick(QAction* entrada);
    // The pre-check of a bulk action ("E", "C", "T"): deselects the rows the
    // action must leave and tells why; the messages shown, in order.
    QStringList ComprovarSeleccio(QChar lletra);

    // ---- services ----
    bool RegPermes(int id) const;
    void CarregarFills(int carpeta, bool subcarpetes);
    // The restriction list from the element's links; false when they could
    // not be read (the list then stays as it was).
    bool CarregarIdsVinculats();
    // Whether the element's links run from the records listed to its origin
    // record (the list shows the origins of links that end at it).
    bool VinclesCapAOrigen() const;
    bool ConfirmarRecercaGran();
    bool EsSeleccioEnllas() const { return mode_ == 2 && primeraRecerca_; }
    int IndexItem(int id) const;
    void Recarregar();
    // Reloads as Recarregar, and once the rows are in, the rows of these
    // records leave the list.
    void Recarregar(const QList<int>& treure);
    // After copies were made from the list: the list reloads, and the
    // roster takes copied agents.
    void RecarregarCopies();
    // Reloads, and the rows of those records that are no longer in the
    // state the list shows leave it; when the states cannot be read, the
    // rows of the records the action removed (fets).
    void TreureSortits(const QList<int>& ids, const QList<int>& fets);
    void Actualitzar();
    void AplicarModeEdicio();
    void PassarLlistesEditor(const QList<int>& ids, const QList<int>& atributs);
    // The records the list holds as the record's links, handed to the page
    // that owns the link: the tree's rows in tree order, then the linked
    // records the criteria leave out of the tree, each with its link's
    // attribute (into atributs when given). An embedded list keeps them as
    // its result and attribute lists.
    QList<int> IdsArbre(QList<int>* atributs = nullptr);
    // The attribute stored on the link to a record of an embedded list (0
    // when it holds none): what its row carries.
    int AtributVincle(int id) const;
    TDetallRegistre* DetallAmfitrio() const;
    // The card whose changes the list's link changes are: the one it is
    // embedded in, else the one whose buttons opened it.
    TDetallRegistre* FitxaPropia() const;
    void AplicarZebra();
    void MostrarPeriode();
    void ConfigurarBotons();
    void CarregarIconesLlista(int llista);
    // The element's mode while it is embedded (the card's mode).
    void PosarModePare(int mode);
    void ActivarNou(bool actiu);
    // The MDI window became the active child (its tab, status, menu, stripes) or left it.
    void FormActivate(bool actiu);
    // Whether the window ended with OK (modes 0 and 2).
    bool ResultatOk() const { return resultatOk_; }
    // The number of rows shown without a root row of id 0.
    int NombreFilesReals() const;
    // The text of the main window's status panel 2.
    QString TextEstat() const;

    // ---- what the panel calls ----
    void BuidarArbre();
    void RebreFiles(std::vector<TNouItem> files, bool darrer);
    // The state letters of the records of the module's ids, read in one
    // statement (ids bound); the records of a kind kept outside "reg" (7, 9,
    // 11, 12) are active, as EstatRegistre answers for them. An id without a
    // row is left out; nullopt when the read failed.
    static std::optional<QHash<int, QString>> EstatsRegistres(const QList<int>& ids, int modul);
    // Takes the rows of the ids out (their children move up to their level),
    // then numbers the rows and updates the status once.
    void EliminarFila(int id);
    void EliminarFiles(const QList<int>& ids);
    void RefrescarFila(int idAntic, TNouItem fila);
    bool FirstSearchDone() const { return !primeraRecerca_; }

signals:
    // The search finished handing over its rows.
    void recercaAcabada();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void construirControls();
    void configurarMode();
    void CrearPanell();
    void ConstruirColumnes();
    void OrdenacioInicial();
    void PassarColumnesPanell();
    void AplicarCanvisVincles(QList<int> antic, QList<int> nou);
    void LlegirVinclesEditor();
    QList<int> VinclesPaginaAmfitrio() const;
    void acabarRecerca();
    void actualitzarEstat();
    // The state of the records the list is for (the panel's EstatMostrat; active without a panel).
    QString estatMostrat() const;
    // Takes the row of the id out, its children moved up to its level; false
    // when no row has it.
    bool treureFila(int id);
    void ArbreContextPopup(const QPoint& punt);
    bool demanarTancarFitxes();
    void alliberar();

    int mode_ = 1;
    int tipusLlista_ = 0;
    QString lletraTipus_;
    const TDefElement* element_ = nullptr;
    std::unique_ptr<TDefElement> elementPropi_;
    int valorInicial_ = -1;
    int limit_ = 0;
    QList<int>* resultat_ = nullptr;
    QList<int>* atributs_ = nullptr;
    // Mode 3 keeps its own id and attribute lists.
    QList<int> resultatPropi_, atributsPropis_;
    QList<TVincleSel>* vinclesSel_ = nullptr;
    QPointer<QWidget> fitxa_;
    QList<int> restriccio_;
    QList<int> fillsCarpeta_;
    QList<int> filtreVincle_;
    bool restringida_ = false;
    bool primeraRecerca_ = true;
    bool criterisDonats_ = false;
    bool graellaSel_ = false;
    int tipusVincle_ = 0;
    int tipusData_ = 0;
    int modeElement_ = 0;
    int modePare_ = 0;
    TValorsDefecte* valorsDefecte_ = nullptr;
    QPointer<QTabWidget> pagines_;
    QPointer<QWidget> pestanya_;
    TPanelForm0* panel_ = nullptr;
    TSeleccioArbres* seleccio_ = nullptr;
    QList<QPair<QString, int>> nomsIcones_;
    bool resultatOk_ = false;
    bool cercant_ = false;
    bool tancat_ = false;
    bool ocupatRecerca_ = false;
};

// The opening routines.
bool ObrirRegistre(TObrirRegistre o);
// A two-tree single choice: -1 cancelled, 0 none chosen, else the id.
int SeleccionarRegistre(int tipusLlista, int preseleccionat);
