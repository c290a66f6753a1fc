#pragma once
// The record card: one record shown in tabs of pages built from the page
// metadata, a toolbar that follows the record's state, and the pages driven
// through numbered page events (sent through TReg::Esdeveniment).
//
// Saving is one change: the pages' saves (event 3, then DespresDesarTot)
// run in one transaction with the numbering turn, which the record routines
// and the record service join. A page that answers failure rolls the whole
// change back; the card keeps its modes and every page its edits, and the
// user is told. A delete closes the card and drops the list item only when
// the pages answer that the record was deleted.

#include "common/DataHora.h"
#include "common/ParamConsulta.h"
#include "controls/FinestraPrincipal.h"
#include "data/Transaccio.h"
#include "records/EdicionsRelectura.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QObject;
class QTabWidget;
class QTimer;
class TConsulta;
class TFormSheet;
class TPanel;
class TPageControl;
class TReg;
class TResQryMemo;
class TSpeedButton;
class TValorsDefecte;
struct DefRelacio;
struct TDefElement;
struct TSegellsMoguts;

namespace Ui {
class DetallRegistre;
}

// How a card is opened (one field per argument of the opening).
struct TObrirDetall {
    int registre = 0;        // 0 for a new record
    int estructura = 0;      // the record's module
    int pare = 0;            // the new record's parent in the record tree
    int registreEnllac = 0;  // the record a new record is linked to when first saved
    int mode = 0;            // 0 view, 1 new, 2 change, 5 default-values editing
    QObject* propietari = nullptr;
    std::optional<QStringList> valorsInicials;  // "control=value" lines
    int tipus = 0;           // 0 show, 1 silent save, 2 modal, 3 build only, 4 show, 5 delete, 6 copy
    TValorsDefecte* valorsDefecte = nullptr;
    std::optional<QStringList> parametres;  // name=value ("ORIELE", "ORIMOD", "MOD", ...)
};

// Opens a card (or brings forward the open one); the record id the card
// ended on (the given id when nothing opened; 0 after a deletion). A record
// that could not be read (a lost connection, told to the user) opens nothing.
int ObrirDetallRegistre(const TObrirDetall& obertura);

// Fills the program's card-opening hooks: the record routines' closing of
// an open card before a deletion.
void InstalarFitxes();

// The toolbar layout: buttons in control order with their widths and
// visibility; answers each button's left edge (name -> x) on a bottom
// panel of that width. Buttons left out of the answer keep their place.
struct TBotoBarra {
    QString nom;
    int amplada = 25;
    bool visible = true;
};
QList<QPair<QString, int>> DisposicioBarra(const QList<TBotoBarra>& botons, int ampladaPanell);

class TDetallRegistre : public QWidget, public TFitxaRegistrada {
    Q_OBJECT
public:
    explicit TDetallRegistre(QWidget* pare = nullptr, QObject* propietari = nullptr);
    ~TDetallRegistre() override;

    // ---- designed controls ----
    TPanel* PanelFitxa = nullptr;
    TPageControl* PageControlDetall = nullptr;
    QWidget* PanelBaix = nullptr;
    QWidget* PanelAmaga = nullptr;
    QLabel* ImatgeReactivar = nullptr;
    TSpeedButton *BotoNou = nullptr, *BotoCopiar = nullptr, *BotoCercar = nullptr, *BotoAnterior = nullptr,
                 *BotoSeguent = nullptr, *BotoCanviar = nullptr, *BotoSalvar = nullptr, *BotoMapa = nullptr,
                 *BotoEliminar = nullptr, *BotoAvi = nullptr, *BotoInt = nullptr, *BotoAlerta = nullptr,
                 *BotoCancelar = nullptr, *BotoCorreu = nullptr, *BotoDocs = nullptr, *BotoNot = nullptr,
                 *BotoNotP = nullptr, *BotoFot = nullptr, *BotoImprimir = nullptr, *BotoAgenda = nullptr,
                 *BotoCmp = nullptr, *BotoSortir = nullptr;
    QTimer* TimerSortir = nullptr;
    QMenu* PMDesar = nullptr;

    // ---- window state ----
    TDefElement* ElementActual = nullptr;  // the active page's description (not owned)
    int RegResultat = 0;
    int IdInformat = 0;
    int PosicioLlista = -1;
    int PaginaDesar = -1;
    bool Desat = false;
    bool Construint = false;
    bool SenseCopia = false;
    QPointer<QObject> Propietari;  // the owner given at opening (it may go first)
    TValorsDefecte* ValorsRelacionat = nullptr;          // not owned
    std::vector<std::shared_ptr<TValorsDefecte>> ValorsRelacionats;
    TValorsDefecte* ValorsDefecte = nullptr;             // not owned
    std::optional<QStringList> Parametres;
    QList<int> IdsCerca;
    // One line per child element built by a page: element id and the link
    // type's order (XfiOrd); a negative order puts the element's pages first.
    QList<QPair<QString, int>> OrdreElements;
    // For each current page index, the index at which that page was created.
    QList<int> OrdreCreacio;
    TDateTime DataReferencia = 0;
    bool Copiant = false;
    bool NouBoto = false;
    bool ModeMultiple = false;
    QList<int> ErrorsIds;
    QStringList ErrorsText;
    bool CanvisCamps = false;
    bool CanvisVincles = false;
    bool NoRegistrada = false;
    bool SenseConfirmar = false;
    bool PrimeraPaginaNua = false;
    bool Tancant = false;
    // The pages are deleting the card's record (the card closes after).
    bool Esborrant = false;
    // This save found the record stored since the card loaded it (or since
    // the card's own last write), by another workstation or by another
    // window or action of this one, and stored nothing.
    bool DesatEnUnAltreLloc = false;
    // This save stored nothing for a reason the user can act on (a record
    // its pages link can no longer be linked): the words that say which
    // and why, told with the card's own "not stored" words.
    QString MotiuNoDesat;
    // A write of the card's own outside its save (a list the card holds)
    // moved the stamps of these records: the card's pages of a
    // record whose stamp was the one they loaded take the new one, so that
    // the card's next save does not take its own write for another's.
    void PrendreSegell(const TSegellsMoguts& moguts);

    // ---- pages ----
    // The pages of the card in page order (TReg pages only).
    QList<TReg*> Pagines() const;
    TFormSheet* Full(int index) const;
    TDefElement* DescripcioPagina(int index) const;
    TReg* PaginaReg(int index) const;
    // A page whose form is not a record page (an embedded record list).
    QWidget* LlistaPagina(int index) const;
    int ElementPagina(int posicio) const;
    TDefElement* ElementPrincipal() const;
    // The description of the element's first page (the one that writes its
    // record); nullptr when the card has none.
    TDefElement* PrimeraPagina(int element) const;
    int IndexPaginaPrincipal() const;
    // The page indexes in creation order (pages added after the card was
    // built follow in page order).
    QList<int> IndexsCreacio() const;
    // The first record page (in page order) with a link descriptor of the key.
    TReg* PaginaAmbVincle(int clau) const;
    int IndexPaginaClasse(const QString& classe) const;
    int IndexPaginaRegistre(int tipusVincle) const;
    QList<DefRelacio*> LlistaElementsPagina(int element) const;
    int ModeElement(int element) const;
    int GetPosicioLlista() const;
    TValorsDefecte* GetValorsDefecte() const;
    void SetValorsDefecte(TValorsDefecte* valors);
    void SetSenseConfirmar(bool sense);
    void TreureTabStops();
    // The default-values object of the related-record action under way.
    TValorsDefecte* ValorsRelacionatNous() const { return ValorsRelacionat; }

    // The card's query cache (scrollable queries; values bound by name,
    // value and type letter).
    TConsulta* ObrirConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio);
    void TancarConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio);
    TConsulta* ObrirConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio,
                                 const Array2& valors);
    void TancarConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio,
                            const Array2& valors);

    // ---- page events and toolbar ----
    void ActualitzarBotons();
    void MostrarBotonsEdicio(bool visible);
    // Sends event codi to every page of the element (in tab order); the
    // event's answer (6: all valid; 7: some page has changes; 3: every save
    // succeeded; 4: the record was deleted; else true).
    bool NotificarPagines(int element, int codi, QStringList* dades = nullptr);
    // Sends event codi to one page (-1: the active one) and the pages of the
    // elements below it, deepest first; the answer as above (false for the
    // codes without one).
    bool NotificarPaginesDependents(int pagina, int codi, QStringList* dades = nullptr);
    // Changes an element (and, by the rules of links, its child elements) to a mode.
    bool CanviarMode(int element, int mode);
    // The active element to a mode.
    void CanviarMode(int mode);
    void EnviarEsdevenimentRegistre(int registre);
    void MarcarPaginesElement(int tipusVincle, int valor);
    bool ExisteixRegistre();
    bool NoEsVersioAntiga();
    void RefrescarLlistesPropietaries();
    // Orders the pages by the module's page-order text (or the child
    // elements' orders) and records the creation order.
    void OrdenarPagines();

    // ---- toolbar actions ----
    void BotoNouClick(QObject* emissor);
    void BotoCercarClick();
    void BotoAnteriorClick(QObject* emissor);
    void BotoCanviarClick();
    void BotoSalvarClick();
    void BotoEliminarClick();
    void BotoAgendaClick(QObject* emissor, bool sempreLlista = false);
    void BotoCancelarClick();
    void BotoCorreuClick();
    void BotoImprimirClick();
    void BotoSortirClick();
    void PageControlDetallChange();
    // ElementActual := the active page's description.
    void SincronitzarElement();
    void PanelBaixResize();

    // The message shown when a save fails (literal).
    static constexpr int LiteralDesarFallit = 28371;
    // The message of a save that stored nothing because the record was
    // stored since the card loaded it (on this workstation or another): the
    // card keeps the edits, and Cancel shows the record as stored (literal).
    static constexpr int LiteralDesatEnUnAltreLloc = 700480;
    // The message of a removal whose outcome was unknown, read back as not
    // made: the record was not removed and nothing changed (literal).
    static constexpr int LiteralEsborratNoDesat = 700400;
    // The close question of a card whose save may have been stored, not yet
    // read back: nobody knows yet whether its changes are stored (literal).
    static constexpr int LiteralTancarIncert = 700432;
    // The same question when the card also holds changes made since that
    // save, not saved yet: closing drops them (literal).
    static constexpr int LiteralTancarIncertICanvis = 700515;
    // The message of a card whose module's window gives no page.
    static constexpr int LiteralSensePagines = 37151;

    // ---- the main window's registry ----
    QWidget* FinestraFitxa() override { return this; }
    int RegistreFitxa() const override { return ElementPagina(0); }
    int ModulFitxa() const override;
    QString TitolFitxa() const override { return titolMenu_.isEmpty() ? QStringLiteral("-") : titolMenu_; }
    bool TancarFitxa() override;
    bool Registrada() const { return registrada_; }

signals:
    // The close went through (the card is going away).
    void Tancada();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    friend int ObrirDetallRegistre(const TObrirDetall& obertura);
    void FormCreate();
    void Dimensionar();
    void OmplirMenuDesar();
    void ActualitzarTitol();
    void Registrar();
    // Sends one event to one page.
    bool enviar(int index, int codi, QStringList* dades);
    void recarregarLlistes(int desDe);
    bool desarNormal();
    bool desarMultiple();
    // What a save whose COMMIT lost its reply wrote, for its read-back.
    struct TDesatIncert {
        int modul = 0;
        int abans = 0;         // the element's record before the save (0: a new one)
        int registre = 0;      // the record it wrote (a new one, or a new version, by the id it gave it)
        TDateTime segell = 0;  // the stamp it gave a record changed in place (0: none)
        QList<int> escrits;    // every record it wrote
        // What the user changes on the element's pages from the moment the
        // user was told that it may have been stored: found stored, the card
        // shows it with those changes, still to be saved (the verdict says
        // so).
        std::shared_ptr<TEdicionsRelectura> edicions;
    };
    // Whether the save stands, from what the database holds alone: a new
    // record or version by the id the save gave it, a record changed in
    // place by the stamp the save gave it; unknown when it cannot be read
    // or told.
    static TResultatCanvi DesatTrobat(const TDesatIncert& desat);
    // The same, and, found stored, the records it wrote read back into
    // memory (the lists and the roster follow).
    static TResultatCanvi SeguirDesat(const TDesatIncert& desat);
    // After a save whose COMMIT lost its reply, once the connection is open
    // again (SeguirDesat): found stored, the element loads the stored record
    // as when the card opens on it, in view mode, or in Change with what the
    // user changed on the card since (nothing of it is lost: desat.edicions
    // tells it); found not stored, the element stays as the user left it
    // and the user is told that nothing was stored.
    TResultatCanvi rellegirDesat(int element, TDesatIncert& desat);
    // The element's edit state as every window that edits gives it
    // (TEditorEstat): its pages' state (EstatPagines) while it edits, put
    // back in Change (PosarEstatPagines).
    TEditorEstat EditorElement(int element);
    // The card's edit state, one value: what each page of the element holds
    // (page index: EstatEdicio), its controls, its links and its own model
    // (a rotation's days, a shift's slots, a calendar's dates, ...).
    QMap<int, QMap<QString, QString>> EstatPagines(int element) const;
    // Puts such a state back into the element's pages (each page the items
    // given for it), then every page of the element shows what depends on
    // them (its grids, and a links page the links its main page holds).
    void PosarEstatPagines(int element, const QMap<int, QMap<QString, QString>>& estat);
    // Tells the user that the save stored nothing and the card keeps the
    // change (once per save), with the reason when there is one.
    void avisNoDesat(const QString& motiu = {});
    bool noDesatDit_ = false;
    // This save's COMMIT got no reply: it may have stored the change.
    bool desatIncert_ = false;
    // A save of this card whose COMMIT got no reply still waits to be read
    // back: closed meanwhile, the card says so rather than that its changes
    // are not saved.
    bool esperaRelectura_ = false;
    // The user's edits of the card from that save on (its close question
    // names those made since).
    std::shared_ptr<TEdicionsRelectura> edicionsIncertes_;
    // The card's record was removed: the card closes and leaves its list.
    void tancarEsborrat(int id);
    void elementsAPagines(int element, int registre, int pare);
    QList<int> idsConfirmacio() const;

    std::unique_ptr<Ui::DetallRegistre> ui_;
    std::unique_ptr<TResQryMemo> ConsultesMemo;
    // The record page that handles a link type, with its descriptor of the
    // type (nullptr when there is none), and the default values of a new
    // record linked through that descriptor (kept by the page).
    struct TVinclePagina {
        TReg* pagina = nullptr;
        TValorsDefecte* valors = nullptr;
    };
    TVinclePagina valorsDefecteVincle(int tipusVincle);
    // After a save made from a list embedded in another card: that card's
    // link list of the list's link type is rebuilt from the list's items.
    void reconstruirVinclesLlistaPropietaria();
    QList<QPointer<TFormSheet>> creacio_;  // sheets in creation order
    QString titolMenu_;
    bool registrada_ = false;
    bool tancada_ = false;
    int* resultatSortida_ = nullptr;
};

// The cards open in this process (registered or not), in opening order.
QList<TDetallRegistre*> FitxesObertes();

// After a writer outside the cards changed these records (a list's close):
// every open card whose main record is one of them and that shows it
// without editing it (view mode) loads it as it does when it opens, so
// that it shows what is stored (its padlock, its buttons). A card in the
// middle of an edit keeps it: its save sees what changed.
void MostrarRegistresDesats(const QList<int>& registres);
