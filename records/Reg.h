#pragma once
// The base record page: every page of a record card derives from it. It
// reads the record description the card put in its sheet, builds the field
// model of its class and binds each designed control to its field by the
// control's name, keeps the page's link descriptors, loads, shows, checks,
// saves and deletes the record, and answers the card's numbered page events.
// Entity pages override the virtual operations below (in slot order); they
// never change the base page's creation order.
//
// A page is made in two steps: construction (the derived class puts its
// design in place), then FormCreate, which runs the creation steps and the
// virtual hooks (a constructor cannot reach the derived class's overrides).

#include "records/ChildForm.h"

#include "common/DataHora.h"
#include "data/RegistreReg.h"
#include "records/CombosPagina.h"
#include "records/Components.h"
#include "records/ComprovacionsPagina.h"

#include <QHash>
#include <QMap>
#include <functional>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QKeyEvent;
class QMenu;
class QTabWidget;
class TAdvStringGrid;
class TArbre;
class TAEdit;
class TDesferEdicio;
class TDetallRegistre;
class TRegExt;
class TValorsDefecte;
struct DefRelacio;
struct TDefElement;
struct TCBas;
class TSeleccioOrdre;

class TReg : public TChildForm {
    Q_OBJECT
public:
    explicit TReg(QWidget* pare = nullptr);
    ~TReg() override;

    // The class name as the page metadata spells it (page rows, field
    // definitions, link types): "TReg" here, each page class its own.
    virtual QString NomClasse() const;

    // Runs the page's creation steps (after the derived design is in place).
    void FormCreate();
    // Answers the card's page event (see the event table in Reg.cpp): the
    // operation's answer for the events that have one, true otherwise.
    bool Esdeveniment(int codi, QStringList* dades = nullptr);

    // ---- virtual operations, in slot order ----
    virtual void SortirSensePreguntar();                         // 1
    virtual void PrepararControls();                             // 2
    virtual void OmplirControlsPropis();                         // 3
    virtual void AplicarPermisos();                              // 4
    virtual QList<int> LlistaIdsVincle(QWidget* control);        // 5
    virtual void VincleCanviat(QWidget* control);                // 6
    virtual QStringList DadesNouVincle(int clau);                // 7
    virtual void AbansPrepararControls();                        // 8
    virtual void FormatDataHora(QWidget* selector);              // 9
    virtual void GestionarLlistaCamp(QWidget* emissor);          // 10
    virtual bool ControlKeyDown(QWidget* control, QKeyEvent* tecla);  // 11; true consumes the key
    virtual void CarregarRegistre();                             // 12
    virtual void ActualitzarDespresDesar();                      // 13
    virtual void TancarConsultesMemo();                          // 14
    virtual void DespresDesarTot();                              // 15
    virtual bool EsborrarFitxa();                                // 16; true when the record was deleted
    virtual void ActualitzarEstat();                             // 17
    virtual void AjustarBotonsHoste();                           // 18
    virtual void ColocarBotonsHoste();                           // 19
    virtual void Imprimir(const QString& text);                  // 20
    virtual void EnviarCorreu();                                 // 21
    virtual void NetejarControls(bool nomesExtres, bool netejarVincles);  // 22
    virtual void AplicarModeControls();                          // 23
    virtual void ActivarPagina();                                // 24
    virtual bool DesarRegistre();                                // 25; false when the save failed
    virtual bool ValidarRegistre();                              // 26
    virtual bool HiHaCanvis();                                   // 27
    virtual bool ComprovarDades(int& indexCamp, QString& missatge);  // 28
    virtual void LlegirValors();                                 // 29
    virtual void CanvisPropis();                                 // 30
    virtual void DataEsborrada(int index);                       // 31
    virtual void IniciarEdicio();                                // 32
    virtual void PrepararValorsRelacionat();                     // 33
    virtual void PrepararCopia();                                // 34
    virtual void AplicarValorsInicials();                        // 35
    virtual void AplicarVinclesInicials();                       // 36
    virtual void CancelarEdicio();                               // 37
    virtual void EnfocarPrimerCamp();                            // 38
    virtual void AplicarValorsDefecte();                         // 39
    virtual void TancarPagina();                                 // 40
    virtual void SetDesant(bool desant);                         // 41
    virtual TValorsDefecte* ValorsDefecteVincle(qint64 tag);     // 42; kept by the page, nullptr for none
    virtual QStringList ParametresVincle(QWidget* control);      // 43
    virtual QList<int> LlistaIdsCerca();                         // 44
    virtual void DespresCercar(int clau);                        // 45
    virtual void PrepararLlistesDependents();                    // 46
    virtual void DespresActualitzarBotons();                     // 47
    virtual void VinclesModificats(int clau, const QList<int>& trets, const QList<int>& afegits);  // 48
    virtual void DespresNou();                                   // 49
    virtual bool NouPropi();                                     // 50
    // A link-list page works on the link descriptors of its element's main
    // page instead of building its own: true for "TRegVincles01" and the
    // classes that derive from it (they override it).
    virtual bool EsPaginaVincles() const;
    // The descriptors the page edits: for a link-list page those of its
    // element's main page (when it has one), else its own.
    std::vector<std::unique_ptr<DefRelacio>>& RelacionsElement();
    // Grid editors (a record edited as a grid of fields) answer true: their
    // bound date fields get grid erase buttons and no other picker does.
    virtual bool EsEditorGraella() const { return false; }

    // ---- state of the base page ----
    std::unique_ptr<TDefElement> Element;        // the record shown (owned)
    TDetallRegistre* Hoste = nullptr;            // the card that hosts the page
    QTabWidget* PaginesHoste = nullptr;          // the card's page control
    TFormSheet* FullaPagina = nullptr;           // the sheet that holds the page
    std::unique_ptr<TRegExt> Ext;                // field model of the page class
    // Component order: pre-order walk of the page's widgets at binding,
    // widgets made at run time appended. A component index is a position here;
    // a destroyed widget leaves nullptr in its place (records/Components.h).
    TComponents Components;
    QHash<int, int> CampsControls;               // component index -> field index
    QHash<QString, int> BotonsVincle;            // button name (lower case) -> component index
    QHash<int, TArbre*> Arbres;                  // field index -> tree of a tree combo
    QHash<int, QPointer<TAEdit>> AjudesEdicio;   // field index -> drop-down list of an edit-with-button (owned by the edit)
    std::vector<std::unique_ptr<DefRelacio>> Relacions;  // link descriptors; control Tag 5,000,000 + index
    QList<int> Requisits;                        // requirement records in force
    TComponents ControlsAgents;                  // check-list edits bound to agent lists
    const TRegistreReg* RegistreMemoria = nullptr;  // the record's cached reg row
    // What the last load read of the record: its rows, no row, or nothing
    // known because a read failed (a server out of reach, told to the user).
    TLecturaFila LecturaRegistre = TLecturaFila::Trobada;
    bool ModeMultiple = false;                   // shown in the bulk dialog's multiple modification
    bool PaginaNua = false;                      // always false: every page class is built
    QPixmap IconaTancat, IconaObert;

    static constexpr qint64 BaseTagVincle = 5000000;
    // The descriptor a control Tag addresses; nullptr when the tag is none.
    DefRelacio* RelacioPerTag(qint64 tag) const;
    int IndexComponent(const QWidget* control) const;

    // ==== [i28a] creation, binding, load/header/state, validate/save/delete ====
    // The base form's designed controls (records/RegDisseny.h), shared by
    // every page; nullptr entries never occur once the page is built.
    struct Disseny;
    std::shared_ptr<Disseny> Dis;
    // Puts a page's own design in place: the panels named "PanelCentreDalt"
    // and "PanelCentreClient" go into PanelCentre and "PanelBaix" replaces
    // the base's bottom margin; the rest of the holder is dropped. Called by
    // the derived constructor, before FormCreate.
    void InstallarDisseny(QWidget* disseny);
    // A designed control of the base form or of the page by name (without
    // case); nullptr when none.
    QWidget* ControlPerNom(const QString& nom) const;
    // Makes the component list again (pre-order walk), keeping the run-time
    // components appended after it; the binding calls it.
    void LlistarComponents();
    // Appends a widget made at run time to the component order.
    int AfegirComponent(QWidget* control);
    // The bound field index of a component; -1 when unbound.
    int CampDeComponent(int component) const { return CampsControls.value(component, -1); }
    // Component index of the first control bound to a field; -1 when none.
    int ComponentDeCamp(int camp) const;
    // The control bound to a field's definition by control name; nullptr.
    QWidget* ControlDeCamp(int camp) const;

    // Main detail table of the page (the context's descriptor), or none.
    const struct TTau* TaulaPrincipal = nullptr;
    void GetInfoTaulaPral();
    // Published handlers of the form.
    void FormClose();
    void PanelDaltResize();
    void BotoAntClick(QWidget* boto);
    void ImgReqClick();
    void ImgVinclesClick();
    void ComboChange(QWidget* emissor);
    void ComboDropDown(QWidget* emissor);
    void ComboDropDown2(QWidget* emissor);
    // Recomputes Requisits (records in force for the record).
    void CalcularRequisits();
    // The header's creation text and number: the program's fixed formats.
    static QString TextCreacio(TDateTime data, bool ambHora = false);
    // Runs once the card's change ends: with true when it was committed.
    // Outside a change it runs at once (committed).
    void DespresTransaccio(const std::function<void(bool)>& accio);
    // Last save's failure message (empty after a successful save).
    QString ErrorDesat;
    // The record the last save could not link (missing, or deactivated
    // since the card loaded it); 0 when none.
    int RegistreRefusat = 0;
    // The name the page shows for a record it links (a target's code in its
    // grid), for a save that cannot link a record no longer stored; empty
    // when the page shows none.
    virtual QString NomVinculat(int id) const;



    // ==== end [i28a] ====



    // ==== [i28b] link descriptors, filling, detail row, change detection, initial values ====
    // Event 9: the links with unsaved changes, one line each, into dades.
    void LlistarVinclesCanviats(QStringList* dades);
    // Event 10: prepares the validation of the top element.
    void PrepararValidacio();

    // -- link descriptors (records/RelacionsPagina.h); the page's record is this side --
    // Builds the descriptors of the page class, then the generic ones.
    void ConstruirRelacions();
    // Reloads every descriptor's entries (at every load and after a save).
    void RefrescarRelacions();
    // Tags the link buttons and opens the tabs of descriptors without a control.
    void ComprovarModulsVincles();
    // Registers this page's record in its parent page's descriptor.
    void ActualitzarPaginaVincles();
    int SeguentIdElement() const;
    bool ObrirVincle(qint64 tag, const QStringList& parametres = {});
    bool EditarVincle(DefRelacio& relacio, const QStringList& parametres = {});
    void AfegirVincleObjecte(QWidget* objecte, const QStringList& parametres = {});
    void ModificarVincleControl(qint64 tag, int altre, TDateTime dt2 = 0, TDateTime dt1 = 0, int atribut = 0);
    void AfegirVincle(int clau, int altre, TDateTime dt2 = 0, TDateTime dt1 = 0, int atribut = 0);
    void FixarVincle(int clau, int propi, int altre);
    void AfegirVincleComplet(int clau, int propi, int altre, int ordre, int atribut, TDateTime dt1, TDateTime dt2);
    void CopiarVincles(int clau, int propi, const QList<int>& atributs, const QList<int>& ids);
    // The card's rebuild of a link from its embedded list (LliurarVincles,
    // XnoOrd the number of entries before each).
    void LliurarVinclesLlista(int clau, const QList<int>& ids, const QList<int>& atributs,
                              const std::function<int(int)>& desti);
    void EliminarVincle(int clau, int altre);
    void EliminarVincleControl(qint64 tag, int altre);
    void NetejarEnllasos(qint64 tag, bool nomesNoDesats);
    void ActualitzarVinclesClau(int clau);
    int PrimerIdVincle(int clau) const;
    int ValorVincle(qint64 tag, bool primer = false) const;
    QList<int> LlistaVincles(int clau) const;
    int IndexRelacioInversa(int tipus) const;
    // Exit handlers of link field controls (installed by the binding).
    void OnComboEnllacExit(QWidget* emissor);
    void OnCLEEnllacExit(QWidget* emissor);
    void OnEditBtnEnllacExit(QWidget* emissor);
    void OnComboArbreEnllacExit(QWidget* emissor);
    void OnComboArbreEnllacChange(QWidget* emissor);

    // -- filling from the record's queries --
    // The card's cached query of the record's detail row (owned by the
    // card); nullptr without a main table, a record or its cached reg row,
    // or when the read fails. LecturaRegistre tells what it found.
    class TConsulta* ObrirConsultaRegistre();
    // That query when it holds the record's detail row; else nullptr, with
    // the missing-row message shown to the user when the row is not there
    // (a read that failed says nothing of the record).
    class TConsulta* ObrirFilaRegistre();
    // Fills one bound control (and the time picker named second of a pair).
    void OmplirCampConsulta(class TConsulta* consulta, const QString& control, const QString& segon = {});
    // Ends a load: initial and default values, read back, reference copy.
    void FinalitzarCarrega();
    // Captions of the fields' labels.
    void PosarEtiquetesCamps();

    // -- the detail row's statement --
    // Fills the query with the INSERT or UPDATE of the page's detail row;
    // false when no field is saved (nothing to write) or the table is no
    // plain name.
    bool ConstruirSentenciaDetall(class TConsulta& consulta, const QString& taula, const QString& clau);
    // Header after a save (first page of the element only).
    void MostrarIdentitatNova(bool regTrobat, bool detallTrobat, int base, int numero, TDateTime creacio);

    // -- change detection --
    bool HiHaCanvisCarregats();
    void CalcularCampsMarcats();
    void MarcarCamp(const QString& control);
    void ReposarValorsNoMarcats();
    void CanviarModeEdicio(bool activat);
    // Re-reads one bound control into the field model.
    void ValorCampControl(QWidget* control);
    // The field model's values as kept at the end of the last load.
    std::shared_ptr<struct TValorsPagina> ValorsCarregats;
    QList<int> CampsMarcats;
    QList<int> VinclesCanviats;
    bool EnModeEdicio = false;
    bool Desant = false;
    int IdGuardat = 0;
    // The last load kept its values as loaded (FinalitzarCarrega); a load
    // that shows a row that does not exist yet, or nothing, keeps what it
    // shows once it ends (CompletarCarrega), so that its defaults are no
    // change of the user's.
    bool ReferenciaPresa = false;
    void CompletarCarrega();
    // What the page shows is what it loaded: the values kept as loaded, and
    // the starting point of an undo.
    void PrendreReferencia();

    // -- an undo within one edit (controls/DesferEdicio.h) --
    // A user's action on a field that another action of the user's brings
    // back to what it held before gives back every field it moved. The
    // page's state: each value control (key "c" + component index; a group
    // of radio buttons is one, at its first button's index), each link
    // descriptor ("v" + index) and what the page adds of its own.
    TDesferEdicio* Desfer = nullptr;
    // The components whose values the undo follows (ComponentsSeguits: how
    // many components there were when they were listed).
    QList<int> ControlsSeguits;
    qsizetype ComponentsSeguits = -1;
    void PrepararDesfer();
    const QList<int>& LlistarControlsSeguits();
    QMap<QString, QString> EstatEdicio();
    // The key of the item an input received by that object acts on: ""
    // within the page on none, a null string outside the page.
    QString ObjectiuEntrada(QObject* objecte);
    void PosarEstatEdicio(const QString& clau, const QString& valor);
    // The page's own state that its actions move besides its controls and
    // links (members the controls do not show), and putting one item back.
    virtual void EstatPropi(QMap<QString, QString>& estat);
    virtual void PosarEstatPropi(const QString& clau, const QString& valor);
    // The item an input to one of the page's value controls acts on: the
    // control's own key unless the page says otherwise.
    virtual QString ObjectiuControl(QWidget* control, const QString& clau);
    // After items of the page's state were put back (their keys; an undo,
    // or the card's carry-over of the user's edits through a read-back,
    // which calls it on every page of the element, with no keys on a page
    // it put nothing into): the page shows what depends on them (the base
    // brings the controls' state up to date).
    virtual void DespresDesfer(const QStringList& claus);

    // -- initial values and focus --
    // Renumbers the tab order inside a panel or group box; the smallest
    // field order found, -1.
    int OrdreTabulacio(QWidget* contenidor);
    // Field index of a bound control; -1.
    int CampDeControl(const QWidget* control) const;

    // ==== end [i28b] ====



    // ==== [i29a] defaults and fixed fields, disabled modules, links, dependent lists ====
    // Event 16: refills the combos of a link key with the record given.
    void SincronitzarCombosVincle(int id);
    // Event 17: stores every field's value as its default and closes the
    // card; false when it was not stored (the user is told) or may not have
    // been (read back: found stored, the card closes, or stays with the
    // defaults typed since, still to be saved).
    bool DesarValorsDefecte();
    // What a Save in default-values editing says when it stored nothing (literal).
    static constexpr int LiteralValorsDefecteNoDesats = 700402;

    // -- links of the record (read by CarregarVincles) --
    // Rows of "xno" leaving the record, and active rows pointing at it.
    std::vector<std::unique_ptr<struct DefVincle>> VinculatsDirectes;
    std::vector<std::unique_ptr<struct DefVincle>> VinculatsInversos;
    // How many times this page read its links from the database.
    int LecturesVincles = 0;
    void CarregarVincles();
    int IndexDescriptorVincle(int clau) const;
    DefRelacio* DescriptorVincle(int clau) const;
    int IndexPerTag(qint64 tag) const;
    // The index of a link tag within a descriptor list (-1 beyond it).
    static int IndexPerTag(const std::vector<std::unique_ptr<DefRelacio>>& relacions, qint64 tag);
    DefRelacio* DescriptorPerTag(qint64 tag) const;
    QList<int> LlistaElementsVincle(int index) const;
    bool TeElementsVincle(int clau) const;
    bool TeVincleInvers(int clau) const;
    struct DefVincle* EntradaVincle(int index, int idVinculat) const;
    struct DefVincle* EntradaVinclePerTag(qint64 tag, int idVinculat) const;
    int IndexEntradaVincle(int index, int idVinculat, TDateTime data) const;
    int VincleActual(qint64 tag) const;
    QList<int> IdsVinculatsModul(int modul) const;
    static void AlliberarRelacions(std::vector<std::unique_ptr<DefRelacio>>& llista);
    // The button of a link field: opens the chooser of its descriptor and
    // shows the records chosen in the field's control.
    void BotoEnllacClick(QWidget* boto);
    // Chooser for a literal text: the text edit shows the literal picked.
    void SeleccionarIdEdit(QWidget* editText, QWidget* editId);
    static void MarcarIdsCheckList(QWidget* edit, const QList<int>& ids);
    static QString IdsMarcatsCheckList(QWidget* edit);
    // Reloads the sub-pages bound to single links; false when the user stopped it.
    bool ActualitzarSubpaginesVincle();
    bool TraspassarVincles(int idNou, int idAntic, const QList<int>& tipusExclosos);
    void VinculatsAmbHerencia(const DefRelacio* relacio, QList<int>& ids, QList<int>& atributs) const;
    bool TePaginaVincles() const;
    void HabilitarContenidorVincle(const DefRelacio* relacio);

    // -- default values of new linked records --
    // The default-value objects the page built (kept until the page goes).
    std::vector<std::shared_ptr<TValorsDefecte>> ValorsDefectePropis;
    // Builds the default values of a new record linked through the
    // descriptor; kept in ValorsDefectePropis (never nullptr for a descriptor).
    TValorsDefecte* ConstruirValorsDefecteVincle(const DefRelacio* relacio);
    // Adds named values of one page (or all of them with no names); lists of
    // different lengths are reported (G00006) and add nothing.
    void SetLlistesValorsDefecte(TReg* pagina, TValorsDefecte* valors, const QString& fonts,
                                 const QString& constants, const QString& tipus, const QString& destins);
    // Hands the links over when there are as many classes as id lists, and one at least.
    static void AfegirVinclesDefecte(TValorsDefecte* valors, const QList<QList<int>>& ids, const QList<int>& fixos,
                                     const QList<QPair<QString, int>>& classes);
    // After a save: the fixed fields of the card's default values as links
    // of type 1013 to the record (in the save's change). False when it failed.
    bool DesarCampsFixats();
    bool DesarCampsFixats(const TValorsDefecte* valors);

    // -- fixed fields --
    // Locks the page's control of that name (see CampsFixats.h).
    bool FixarControl(const QString& nom, bool netejar);
    // Locks the controls of the fields linked to the record by type 1013.
    void FixarCampsCarregats();
    // The erase button of a date picker (a kit button whose Tag is the picker's component index).
    QWidget* BotoEsborrarDeData(QWidget* selector) const;

    // -- dependent value lists (event 21) --
    std::vector<struct TParellDependent> ParellsDependents;
    void ComboDependentExit(QWidget* emissor);
    std::vector<struct TParellDependent> ParellsDeCombo(QWidget* combo) const;
    int ObjecteComboEnllac(QWidget* combo) const;
    bool ComprovarDependencies(QWidget* combo);
    // Owner drawing of a value-list combo's item (the combo's drawing hook).
    void ComboDrawItem(QWidget* control, class QPainter* pintor, int index, const class QRect& rect, int estat);

    // ==== end [i29a] ====



    // ==== [i29b] combos and buttons, closing, memo and notes, checks, pickers, main table ====
    // Creation steps of these services (FormCreate calls it where the pickers
    // get their blank format): the pickers' erase panels, the memo popup's
    // commands and the shared font step, the clicks of the header icons.
    void PrepararServeisPagina();

    // -- combos, value-list buttons and erase buttons --
    // The page's combo state; CombosVincle is read by event 16.
    TCombosPagina EstatCombos;
    QList<CombosVincleInfo>& CombosVincle = EstatCombos.combosVincle;
    // The handlers the binding hands to combos and their buttons.
    TGestorsCombo GestorsCombos;
    void PrepararGestorsCombos();
    // Binds one combo (called by the binding with its component index).
    void VincularCombo(QWidget* combo, int index);
    // Fills every bound combo whose field keeps the chosen element's id
    // (flag "G", which the binding leaves empty) and names a value list,
    // from that list, as the binding fills a value-list combo.
    void OmplirCombosElements();
    void EnllacarBotoCombo(QWidget* combo, const TCBas& camp);
    void PrepararBotoManteniment(QWidget* control, int index);
    void ActivarBotonsManteniment(bool activa);
    void CrearBotoEsborrar(int index);
    void BotoEsborrarClick(QWidget* emissor);
    void ComboTreeDropDown(QWidget* emissor);
    TArbre* ArbreDeCamp(const QString& control) const;
    TAEdit* AjudaEdicioDeCamp(const QString& control) const;

    // -- closing a record and the header icons --
    // A click closes or reopens the record at once, as a change of its own;
    // the padlock and the owning list's line then show what is stored.
    void ImgTanClick();
    // Shows the icon for the closed flag, and stores the flag (a change of
    // its own) when the cached row holds another value: a load takes the
    // flag from that row, so it writes nothing for a row that holds 0 or 1.
    void ActualitzarTancament();
    // The closed flag as stored: icon, cached row and the owning list's line.
    void MostrarTancament(int tancat);
    // A load that found the record closed or reopened since: the owning
    // list's line of the card's record (the item at the card's position,
    // when it shows that record) takes the flag the page holds, when it
    // holds another.
    void TancamentALlista();
    // What a click on the padlock says when it stored nothing (literal).
    static constexpr int LiteralTancamentNoDesat = 700401;
    void UsuInfoMouseMove();
    void ImgPerClick();

    // -- memo popup and notes --
    int NotaPrincipal = 0;
    void PopupMemoPopup();
    void meCopiarClick(QObject* item, QWidget* control);
    void meLletraGranClick(QObject* item);
    void CanviarMidaMemos(int pas);
    void CarregarAnotacions(QString& text);
    // Writes the main note from a memo; false when the write failed.
    bool NovaAnotacio(QWidget* memo);
    // Turns changed kind-13 memo fields into notes linked with the record's
    // links; false when a note could not be written.
    bool DesarMemosNota();
    // The origins of the record's incoming links of a type, as loaded.
    QList<int> OrigensVinclesInversos(int tipus) const;

    // -- validation checks --
    bool ConfirmarVinclesHeretats();
    QList<TFilaVincleHeretat> CalcularVinclesHeretats(const DefRelacio& relacio);
    QList<int> IdsCampsVisibles() const;
    bool ComprovarAgentsInactius();
    void TreureAgentsInactius(QWidget* control, TDateTime data);
    // Shows the chooser of the inherited links (tests replace it).
    std::function<int(TSeleccioOrdre&)> MostrarSeleccioHeretats;

    // -- date and time pickers --
    void PrepararDataHores();
    void PrepararDataHoresGraella();
    void BotoEsborrarDataClick(QWidget* emissor);
    void LlegirDataHoraParell(int parell);
    void ActivarBotoEsborrarData(bool activa, QWidget* selector);
    void ActivarDataHora(QWidget* selector, bool visible, bool ple);
    void SetDataHoraNomesLectura(QWidget* selector, bool nomesLectura, bool blanc);
    QWidget* ControlCompanyData(QWidget* selector) const;

    // -- look-ups --
    TReg* EditorPrincipal() const;
    int IndexComponent(const QString& nom) const;
    QWidget* ComponentPerNom(const QString& nom) const;
    int IndexPaginaClau(int clau) const;
    // The page's private messages 1324 and 1325: nothing to do.
    void Missatge1324();
    void Missatge1325();




    // ==== end [i29b] ====

    // ==== operations the entity pages call ====
    // Puts in place a design of one grid, named "Graella", filling the
    // client panel (before FormCreate); answers the grid.
    TAdvStringGrid* InstallarGraella();
    // Enables or disables every control inside a group (a panel or group
    // box), recursively.
    static void ActivarControlsGrup(QWidget* grup, bool activat);
    // The record is the destination of an active link of that type (as
    // loaded).
    bool ClauMarcada(int tipus) const;
    // The entry of a linked id in a descriptor; nullptr when none.
    static struct DefVincle* ElementVincle(const DefRelacio* relacio, int idVinculat);
    // The linked id behind a link control: its current entry, else the
    // newest; -1 when the link is empty.
    int IndexElementVincle(qint64 tag) const;
    // Removes the entry of that id from the link behind a control (flagged
    // changed when there was one).
    void SetTextVincle(qint64 tag, int id);
    // An agent's record (module 3028) is read again into the roster model;
    // any other record is left alone.
    static void TreureAgentEsborrat(const TDefElement& element);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Tells the user (with a beep) that what was asked was not stored.
    static void avisNoDesat(int literal);
};
