#pragma once
// The search panel of a record list window: the criteria form docked at the
// window's top. It builds its statement over the master record table "reg"
// in its own query object, runs it and hands the window its rows.
//
// The panel classes are found by name in a registry (name -> factory) that
// the entity panels fill at start-up. An empty name and "TRecercaReg" (the
// name a module without a panel of its own has) give the plain panel, which
// searches the module's records and shows name, number and creation date;
// any other name not registered gives no panel.
//
// Rows are read in slices: the first slice is handed over before the search
// returns, the rest one slice per turn of the event loop, so the first page
// shows at once on a long list. A new search, clearing or closing stops the
// feed of the one before.

#include "browser/Arbre.h"
#include "browser/TaulaDates.h"
#include "common/DataHora.h"
#include "controls/ArbreModul.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QTabWidget;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
struct TCBas;
class TConsulta;
class TEnllasMultiple;
struct TCBas;
struct TParamConsulta;
class TResultat;
class TRegistre;
struct TDefElement;
class QComboBox;

class TPanelForm0 : public QWidget {
    Q_OBJECT
public:
    explicit TPanelForm0(TRegistre* finestra, QWidget* pare = nullptr);
    ~TPanelForm0() override;

    // Runs once, after construction, before the window uses the panel:
    // loads the criterion definitions and binds the controls. An entity
    // panel calls the base first, then sets its own captions.
    virtual void FormCreate();

    // ---- the page control ----
    // Data, times, folder and notes pages. An entity panel places its
    // designed data controls with PosarDissenyDades and may add pages of
    // its own with AfegirPagina.
    QTabWidget* LlibreRecerca = nullptr;
    QWidget* FullDades = nullptr;
    QWidget* FullTemps = nullptr;
    QWidget* FullArbre = nullptr;
    QWidget* FullNotes = nullptr;
    void PosarDissenyDades(QWidget* disseny);
    QWidget* AfegirPagina(const QString& nom, const QString& titol);

    // ---- state the window sets ----
    TRegistre* Finestra = nullptr;
    int TipusLlista = 0;
    QString LletraTipus;        // "L" link list, "A" folders, else StrEst
    int Mode = 0;
    const TDefElement* Element = nullptr;
    int TipusVincle = 0;
    int Origens = 0;
    int CarpetaTriada = 0;
    QString LletraLlista;       // StrCan of the list ("H": earlier versions in red)
    QString TextColumnes;       // saved column layout
    bool Tancant = false;
    TDateTime HoraRecerca = 0;
    // The alt code of the item chosen in the open/closed state list
    // (ComboEstatTanc), empty when none is chosen: "@O" open records, "@T"
    // closed ones. The list is user-editable: another code adds no
    // condition and is reported.
    QString CodiEstatTanc;
    // Rows handed to the window per turn of the event loop.
    int MidaTall = 250;

    // ---- virtual operations, in slot order ----
    virtual void InicialitzarTipusLlista();
    virtual void Reservat1() {}
    virtual QStringList CondicionsBase() { return {}; }
    virtual QStringList ColumnesClau();
    virtual bool RegistreAdmes(int id);
    virtual void OmplirColumnesItem(const TResultat& fila);
    virtual void LlegirValorsFila(const TResultat& fila);
    virtual void NetejarValorsFila() {}
    virtual void PrepararConsulta();
    virtual std::optional<QStringList> CondicionsSubstitutes() { return std::nullopt; }
    virtual void Reservat2() {}
    virtual void CarregarDefinicionsCriteris();
    virtual QString ValorComponent(int component) { (void)component; return {}; }
    virtual void FixarValorComponent(int component, const QString& valor) { (void)component; (void)valor; }
    virtual void CriteriNotes();
    virtual std::optional<QStringList> CriterisEnllas(QObject* boto) { (void)boto; return std::nullopt; }
    virtual void Reordenar() {}
    virtual bool ValidarCriteris();
    virtual bool HiHaCriteris();
    virtual void Reservat3() {}
    virtual void RatoliArbre(int x, int y) { (void)x; (void)y; }
    virtual bool VetarObertura(QObject* boto) { (void)boto; return false; }
    virtual void Seleccionar() {}
    virtual void InicialitzarCriteris();
    virtual QStringList RegistrarColumnes() { return {}; }
    virtual void CercarResultats() {}
    virtual void LlegirCriterisControls();
    virtual void NetejarCriteris();
    virtual void PrepararEnllassos();
    virtual void CarregarEnllassos();
    virtual void ExecutarRecerca();
    virtual void AbansRecerca() {}
    virtual void ValorObridor(int valor) { (void)valor; }
    virtual void NavegarFitxa(const TDefElement* element, int registre, QWidget* fitxa) {
        (void)element; (void)registre; (void)fitxa;
    }
    virtual void Refrescar() {}
    virtual void AplicarCriterisExterns(const QStringList& criteris);
    virtual void CanviModeFitxa() {}
    virtual void RefrescarItem(int idAntic, int idNou, QChar lletra);
    virtual bool ComprovarVincles(const QList<int>& ids) { (void)ids; return true; }
    virtual void UnValor(const QString& valor) { (void)valor; }
    virtual bool Imprimir() { return true; }
    virtual bool ObrirText(const QString& text) { (void)text; return true; }
    virtual void ArrossegarItem(int arrossegat, int desti, int mode) { (void)arrossegat; (void)desti; (void)mode; }
    virtual QList<int> IdsNoEsborrables() { return {}; }
    virtual bool CompletarArbre() { return false; }
    virtual void ComprovarCanvis() {}

    // ---- operations the window and the entity panels call ----
    // Fills the row's standard data from a result row; answers the record
    // number text ("RRegNum/RRegBase", or the number alone).
    QString OmplirItem(TNouItem& item, const TResultat& fila);
    // ---- item helpers of the entity panels ----
    // True when the window's tree, or the rows of this search not yet
    // handed over (but the one being rebuilt from its record's next row),
    // holds an item of the record id.
    bool ExisteixItem(int id) const;
    // The item's cell styles: the cells take the item's own properties;
    // on lists that keep earlier versions ("H") a record with one shows its
    // cells of the columns flagged ColEsm in red. Combo columns are drawn by
    // the tree itself.
    void EstilItem(TNouItem& item) const;
    // The text of the combo's item whose element matches the stored value,
    // by the stored-value letter of the combo's list (its Tag): "A" the alt
    // code, "I" the id, "T" the name. An id not among the items is read
    // from the database and added to the combo. Empty when nothing matches.
    QString CercarElementCombo(QComboBox* combo, const QString& valor);
    // The address text of a result row of "detloc" (mode "A": zone, town
    // and postal code appended; "B": the zone); the province text, of the
    // province combo, goes to provincia when given.
    QString TextAdreca(QComboBox* comboProvincia, const TResultat& fila, QChar mode, QString* provincia = nullptr);
    // Where the window's tree shows the column (its ColCam): 999 for the
    // main column, else its index among the item's texts (1 for the first
    // column after the main one); -1 when no section shows it.
    int SeccioColumna(const QString& columna) const;
    // Puts the text in the item's cell of the column named; nothing when no
    // section shows that column.
    void PosarTextColumna(TNouItem& item, const QString& columna, const QString& text) const;
    // ---- end of item helpers ----
    void ActivarLlistaAuxiliar() { auxiliar_ = true; }
    bool LlistaAuxiliarActiva() const { return auxiliar_; }
    // The query of the panel (on the context's connection).
    TConsulta& Consulta() { return *consulta_; }
    // True while rows of the last search are still being handed over.
    bool Omplint() const { return bool(resultatObert_); }
    // Stops handing over the rows of the search under way.
    void AturarOmplir();
    // Hands over every row still to come at once, so that whoever takes the
    // list's rows as the record's truth sees all of them.
    void CompletarOmplir();
    // Row counter of the search.
    int Comptador() const { return comptador_; }
    // Record ids among the list type's records that are origin or
    // destination of an active link (sorted, each once).
    QList<int> IdsAmbVincles();
    // The alt code of the item chosen in the state list (ComboEstat): "A"
    // while the list shows active records; empty when none is chosen.
    QString CodiEstat() const;
    // The state of the records the list is for: CodiEstat(), active ("A")
    // when no state is chosen. The delete entry's caption and the rows the
    // delete action takes out both follow it.
    QString EstatMostrat() const;
    // Applies the column layout text (TextColumnes) to the window's tree;
    // nothing when the text is empty.
    void AplicarColumnesArbre();

    // The condition of a closed-state code ("@O", "@T"); empty for no code
    // and for any other code, which is reported.
    static QString CondicioEstatTanc(const QString& codi);

    // The criteria's conditions. A condition without a mark is ANDed; one
    // marked "(" opens a group and one marked ")" closes it: the conditions
    // of a group are ORed and the group, bracketed, is ANDed with the rest.
    // The list type, the restriction and the base conditions always hold.
    // Values are bound on Consulta() by the caller.
    enum class GrupCriteri { Cap, Obre, Tanca };
    void AfegirCriteri(const QString& condicio, GrupCriteri grup = GrupCriteri::Cap);
    struct TCriteriCondicio {
        QString condicio;
        GrupCriteri grup = GrupCriteri::Cap;
    };
    // The conditions of the criteria, groups folded, each to be ANDed.
    static QStringList UnirCriteris(const std::vector<TCriteriCondicio>& criteris);
    // Closes a group the criteria controls left open (a "(" whose ")"
    // control was left empty), so that what is added after the controls is
    // ANDed with the group, not ORed into it.
    // (A criterion with an empty condition marked ")" only closes.)
    void TancarGrupCriteris();
    // Conditions with their connector letters (one per condition after the
    // first; "A" or "B" AND, "O" OR, a missing letter AND, another letter
    // leaves its condition out) as one condition; empty without any.
    static QString UnirCondicions(const QStringList& condicions, const QString& connectors);

    // Id lists in statements: bound, at most MaxIdsGrup to an IN list, the
    // lists joined by OR; a list longer than MaxIdsSentencia is not written
    // into the statement but checked on each row of the fill (same rows).
    static constexpr qsizetype MaxIdsGrup = 500;
    static constexpr qsizetype MaxIdsSentencia = 5000;
    // Binds the ids on the query (parameters prefix + position) and answers
    // the condition "(columna IN (:p0,...)) OR (columna IN (...))".
    static QString CondicioIds(TConsulta& q, const QString& columna, const QString& prefix, const QList<int>& ids);

    // ---- criterion definitions and control criteria ----
    // Every criteria control is bound by its name to a row of "cmp" of the
    // panel's class or of "TPanelForm0" (the base's own controls). The row
    // says the column compared, how, the value list that fills the control
    // and how it behaves. Values typed or chosen always travel bound.

    // The class name whose definitions the panel loads before the base's:
    // the most derived class's name.
    virtual QString NomClasse() const;
    // The definitions in use (class rows by CmpOrd, then the base's rows);
    // owned by the metadata cache.
    const QList<const TCBas*>& Definicions() const { return definicions_; }
    // A definition is refused at loading when a column it names is not a
    // plain (optionally "alias.") identifier, or its CmpWhe is not a list of
    // "Column op value" comparisons; the reason when refused, else empty.
    static QString MotiuRebuig(const TCBas& def);
    // Each refused definition is reported once; after the metadata is
    // reloaded they may be reported again.
    static void OblidarRefusades();

    void LligarControls();
    void AmagarControlsModul();
    void AssignarTecles();
    void EtiquetesDefinicions();
    const TCBas* DefinicioControl(const QString& nom) const;
    int IndexDefinicio(const QString& nom) const;
    int IndexComponent(const QString& nom) const;
    int ComponentDefinicio(int definicio) const;
    // The panel's components in component order (every child widget).
    const QList<QWidget*>& Components() const { return components_; }
    // The tree of the tree combo bound to a definition (index), or none.
    TArbre* ArbreDefinicio(int definicio) const {
        const auto i = arbres_.find(definicio);
        return i == arbres_.end() ? nullptr : i->second.get();
    }
    // The kind letter registered for a list id (Tag), null when none.
    QChar LletraLlistaTag(qint64 tag) const { return lletresLlista_.value(tag); }

    // Condition builders: each adds at most one condition to the statement
    // (AfegirCriteri) with its values bound on Consulta().
    void CriteriText(const TCBas& def, const QString& text);
    // The terms of a text on a column (one bound parameter "_E1"+n per word).
    QString TermesText(const QString& columna, const QString& text, bool exacte, bool textLlarg, const QString& unio);
    void CriteriCombo(const TCBas& def, QWidget* combo);
    void CriteriLlistaMarcada(const TCBas& def, QWidget* llista);
    void CriteriIds(const TCBas& def, const QList<int>& ids);
    void CriteriMarca(const TCBas& def);
    void CriteriOpcio(const TCBas& def);
    // The words of a text (quoted phrases, then the rest split at blanks,
    // ";" and ","; none empty).
    static QStringList ParaulesText(const QString& text);
    // The columns a text criterion compares: the CmpCol of a plain text
    // search may name several, separated by "|" (each word then matches in
    // any of them: "HumCog|HumNom", surname or first name).
    static QStringList ColumnesCriteri(const QString& cmpCol);
    // Database kind the conditions are written for (the query's, by default).
    int TipusBDCriteris = -1;
    // Parameter counter of the search under way.
    int ComptadorParametres = 0;

    // Keys and control events.
    bool EditNumDeKeyDown(QWidget* control, QKeyEvent* e);
    bool EditNumDeKeyPress(QWidget* control, QKeyEvent* e);
    void EditNumDeExit();
    void EditCercarAExit();
    void BotoCercarArbreClick();
    void ComboEstatChange(QWidget* control);
    void AjustarDesplegable(QWidget* control);

    // The base's own controls (FullDades, FullArbre, FullNotes).
    QWidget* PanelInf = nullptr;
    QLabel* EtiqNum = nullptr;
    QLabel* EtiqNumDe = nullptr;
    TEdit* EditNumDe = nullptr;
    QLabel* EtiqNumA = nullptr;
    TEdit* EditNumA = nullptr;
    QLabel* EtiqSep = nullptr;
    QLabel* EtiqBase = nullptr;
    TEdit* EditBase = nullptr;
    QLabel* EtiqEstat = nullptr;
    TComboBox* ComboEstat = nullptr;
    QLabel* EtiqEstatTanc = nullptr;
    TComboBox* ComboEstatTanc = nullptr;
    QLabel* EtiqRegId = nullptr;
    TEdit* EditRegId = nullptr;
    QFrame* Bevel2 = nullptr;
    TComboBox* ComboPeriode = nullptr;
    QLabel* EtiqCercarA = nullptr;
    TEdit* EditCercarA = nullptr;
    TBitBtn* BotoCercarArbre = nullptr;
    TCheckBox* CheckSubcarpetes = nullptr;
    TCheckBox* CBArrel = nullptr;
    QLabel* EtiqAnot = nullptr;
    TEdit* EditAnot = nullptr;

    // ---- link criteria and joins (browser/EnllasMultiple.cpp) ----
    // The base's PrepararEnllassos, LlegirValorsFila and CarregarEnllassos
    // run the link criteria (choice taken at the start of a search, linked
    // ids read per row, "@I" filter after the fill): a panel that overrides
    // them calls the base.
    // A pick button holds its chosen-id list (none, or the ids of the records
    // chosen so far); these read and set it.
    static std::optional<QList<int>> IdsTriatsBoto(const QObject* boto);
    static void PosarIdsTriatsBoto(QObject* boto, std::optional<QList<int>> ids);
    // Makes and keeps the link criterion of a bound check-list edit whose
    // definition names a pick button (CmpT02) and maybe a link mode combo
    // (CmpT03); nothing without the button.
    void CrearEnllas(QWidget* checkList, const TCBas& definicio);
    // The link criteria, in the order they were made.
    const std::vector<std::unique_ptr<TEnllasMultiple>>& Enllassos() const { return enllassos_; }
    // Starts the linked-id lists of the next record of the fill.
    void NovesLlistesEnllas();
    // The pick of a button: a modal two-tree list of the records its link
    // type reaches (destinations for direction "D", else origins); limit 1
    // allows one record, 0 several. The button keeps the choice; a cancelled
    // pick keeps the one before, an empty choice is kept as a single 0.
    void TriarEnllas(QObject* boto, int limit, QChar direccio);
    // Exit handler of linked check-lists and combos: their checked or chosen
    // objects become the pick button's chosen ids.
    void CanviControlEnllas(QObject* emissor);
    // Click handler of pick buttons: the pick, then the linked control shows
    // the chosen records.
    void BotoEnllasClick(QObject* emissor);
    // The pick button of the link criterion of a control; nullptr when none.
    QWidget* BotoDeControlEnllas(const QString& control) const;
    // The index of the definition whose CmpT02 names the button, -1 when none.
    int IndexDefinicioBoto(const QString& boto) const;
    // Adds to a statement holding no table yet the tables, key columns,
    // aliases and join specifications of an entity panel: kind 0 the list's
    // own detail table, 1 a detail table on the same key, 2 a table reached
    // through one active link (of the link type given, when not 0). The
    // table at the first index (among the included ones) leads; when it is
    // not the first, it is reached through an active link whose destination
    // it is. Include flags, aliases and link types may be empty. False, with
    // nothing added, when a name is not an identifier or the arrays do not
    // match.
    static bool AfegirJoinsEnllas(TParamConsulta& p, const QStringList& taules, const QStringList& claus,
                                  const QStringList& alies, const QList<int>& tipus, const QList<int>& inclosos,
                                  const QList<int>& tipusVincle, int primer);
    // True while criteria handed over by an opener are applied; a pick then
    // takes SeleccioExterna instead of opening a window.
    bool AplicantCriteris = false;
    QList<int> SeleccioExterna;
    // ---- end of link criteria and joins ----

    // ---- date and time criteria: the grid of the times page (TaulaDates.h) ----
    TTaulaDates* TaulaDatesPanel() const { return taulaDates_; }
    // Builds the grid's rows from the definitions of the panel's class and
    // of "TPanelForm0" (at creation).
    void PrepararTaulaDates();
    // Adds the grid's condition to the statement (ANDed, values bound) and
    // answers the text form.
    virtual QString CriterisTemps();
    virtual bool HiHaCriterisTemps();
    virtual void NetejarTaulaDates();
    // The grid's checks; a failure beeps, shows the times page with the
    // offending cell selected and its message, and answers false.
    virtual bool ValidarTaulaDates();
    TPeriodeDates ResoldrePeriode(int fila, const QString& operador, const QString& valor) const;
    void AplicarCriteriTemps(int idDefinicio, const QString& text);

protected:
    // Appends a row for the window (a repeated id replaces the last one).
    void AfegirFila(TNouItem fila);
    void closeEvent(QCloseEvent* e) override;
    // After the column layout was applied to the tree (a panel that keeps
    // sections hidden whatever the layout says hides them again here).
    virtual void ColumnesAplicades() {}

private:
    // One slice of rows; the next one waits for the event loop unless the
    // caller hands over the rest itself.
    void omplirTall(bool programarSeguent = true);
    void lliurar(bool darrer);
    // The end of a search's fill: the column layout, the link criteria.
    void acabarOmplir();
    // Reads the result's rows into items as a fill does, each record's
    // values afresh from its first row on; a row the test refuses (given the
    // record id and whether the row is the first of a record) is skipped.
    void omplirFiles(TResultat& r, const std::function<bool(int id, bool primera)>& admes);

    std::unique_ptr<TConsulta> consulta_;
    // The record whose item a refresh is rebuilding: its item counts as gone
    // meanwhile (ExisteixItem), 0 when none.
    int idSubstituit_ = 0;
    bool auxiliar_ = false;
    int comptador_ = 0;
    int anteriorVersio_ = 0;
    int previ_ = -1;
    unsigned generacio_ = 0;
    bool resultatObert_ = false;
    bool retenirFinal_ = false;
    std::vector<TNouItem> pendents_;
    // Records refreshed or removed one by one while a fill is under way: the
    // rows still to come leave them out, so that none shows twice or comes back.
    QSet<int> refrescats_;
    // The restriction list, when too long for the statement.
    std::optional<QSet<int>> filtreRestriccio_;
    std::vector<TCriteriCondicio> criteris_;
    // Records with an active link, left out of the fill ("No vinculats").
    std::optional<QSet<int>> filtreVincles_;
    // ---- criteria ----
    void construirControlsBase();
    void afegirDefinicions(const QString& classe, bool base);
    void registrarLletra(qint64 tag, const QString& informe);
    // The next parameter "_E1"+n bound with the value; its placeholder.
    QString parametreCriteri(const QString& valor, QChar tipus);
    int tipusBDCriteris();
    QList<const TCBas*> definicions_;
    QList<QWidget*> components_;
    QHash<int, int> definicioComponent_;  // component index -> definition index
    QHash<qint64, QChar> lletresLlista_;  // list id -> kind letter
    QHash<QString, int> tipusVincleBoto_;  // pick button name -> link type
    struct TParellDates {
        QWidget* de = nullptr;
        QWidget* a = nullptr;
        const TCBas* def = nullptr;
    };
    QList<TParellDates> parellsDates_;
    std::map<int, std::unique_ptr<TArbre>> arbres_;  // definition index -> tree of its tree combo
    void registrarParellDates(QWidget* selector, const TCBas* def);
    // ---- link criteria ----
    std::vector<std::unique_ptr<TEnllasMultiple>> enllassos_;
    const TCBas* definicioEnllas(const QString& control) const;
    QList<const TCBas*> definicionsEnllas() const;
    QWidget* controlEnllas(const QString& nom) const;
    // ---- end of link criteria ----

    // The date and time criteria (a child of the panel).
    TTaulaDates* taulaDates_ = nullptr;
};

// The plain panel: the records of the module in "reg", in the module's own
// columns (those that name a column of "reg": the name, the number, the
// creation and modification dates...).
class TRecercaReg : public TPanelForm0 {
    Q_OBJECT
public:
    using TPanelForm0::TPanelForm0;
    void PrepararConsulta() override;
    void OmplirColumnesItem(const TResultat& fila) override;

private:
    // One cell an item of the statement fills: its index among the item's
    // texts, what it shows and the result column it reads.
    struct TCellaReg {
        int index = 0;
        enum { Numero, DataHora, Text } tipus = Text;
        QString camp;
    };
    // The cells for the tree's sections and the statement's columns, in
    // section order.
    std::vector<TCellaReg> cellesDe(const TResultat& fila) const;
    // The cells of the statement under way, worked out at its first row.
    std::optional<std::vector<TCellaReg>> celles_;
};

// Presets the modified-since row of the panel's date grid by a period
// letter (TTaulaDates::AjustarDataModifDe).
void AjustarDataModifDe(TPanelForm0* panel, QChar lletra);

// The panel class registry. A factory builds the panel for its window.
using TFabricaPanel = std::function<TPanelForm0*(TRegistre* finestra, QWidget* amfitrio)>;
void RegistrarClassePanel(const QString& classe, const TFabricaPanel& fabrica);
void TreureClassePanel(const QString& classe);
// The factory of a class name: the plain panel for "" and "TRecercaReg",
// empty for an unknown name.
TFabricaPanel ClassePanel(const QString& classe);

// Creates the panel of the class inside the host panel (filling it); none
// when the class is unknown or its creation failed.
TPanelForm0* CrearPanelRecerca(const QString& classe, TRegistre* finestra, QWidget* amfitrio);
