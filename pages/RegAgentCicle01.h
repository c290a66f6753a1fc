#pragma once
// The page of a cycle assignment (module 3219): one rotation applied to
// agents or groups over a date range or the days of a calendar, with a
// priority and a displacement that shifts the cycle's phase, common to all
// targets or per target. The agents are chosen on a check tree (an agent in
// the grid is hidden there) and listed in the preview grid, which shows day
// by day the shifts the roster model will give each of them.
//
// Saving writes the detail row and the links (targets with their
// displacement as the link attribute, rotation, calendar) in the card's
// change; once it has been committed the assignment is reloaded into the
// roster model, which moves its last-change stamp.

#include "records/Reg.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tuple>

class QTreeWidgetItem;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TElTree;
class TGrups;
class TLabel;
class TModelPrevisioCicle;
struct DefRelacio;
struct DefVincle;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTaulaPrevisio;
class TUpDown;

class TRegAgentCicle01 : public TReg {
    Q_OBJECT
public:
    explicit TRegAgentCicle01(QWidget* pare = nullptr);
    ~TRegAgentCicle01() override;
    QString NomClasse() const override { return QStringLiteral("TRegAgentCicle01"); }

    static constexpr int Modul = 3219;
    static constexpr int ModulAgents = 3028;
    static constexpr int ModulGrupsAgents = 3030;
    static constexpr int LlistaUnitats = 15000;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    void OmplirControlsPropis() override;
    void VincleCanviat(QWidget* control) override;
    void FormatDataHora(QWidget* selector) override;
    void CarregarRegistre() override;
    void TancarConsultesMemo() override;
    void ActualitzarEstat() override;
    void AjustarBotonsHoste() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void DataEsborrada(int index) override;
    void TancarPagina() override;
    // After a save the rows show the targets as stored, and what is stored
    // (links, displacements, priority) is the starting point of the next
    // edit and of the next save's checks.
    void ActualitzarDespresDesar() override;
    // Targets whose links an undo gave back show them again in the preview.
    void DespresDesfer(const QStringList& claus) override;

    // ---- actions and rules ----
    // Cycle actions ("CTO", "CGR", "CCA", "CIN") and incidence actions ("INC", "CIN").
    static bool EsCicle(const QString& accio);
    static bool EsIncidencia(const QString& accio);
    // The item module of an action; 0 for any other code.
    static int ModulAccio(const QString& accio);
    // The action of a stored rotation of the module (cycle module 0: the
    // chosen action's); "" when none.
    QString AccioDeRotacio(int rotacio) const;
    QString Accio() const;
    // The unit a stored displacement loads with: weeks when the rotation's
    // length and the displacement are multiples of 7, else days.
    static bool UnitatSetmanes(int longitud, int desplacament);

    // ---- handlers ----
    void ComboAccioSelect();
    void ComboRotSelect();
    void CBCalClick();
    void ComboCalSelect();
    void BotoCalClick();
    void CBDespClick();
    void ComboUniSelect();
    void EditPriChange();
    void DataIniciChange();
    void DataAplicChange();
    void CBAsgParClick();
    void RBAgeClick();
    void BotoAgeClick(QWidget* boto);
    void BotoAfegirClick();
    void BotoTreureClick();
    void GraellaDblClickCell(int fila, int columna);

    // ---- displacement ----
    int DesplasamentMaxim(bool setmanes) const;
    int DesplasamentComu() const;
    bool DesplasamentPerFila() const;
    void LimitsDesplasament();
    // The common displacement typed is taken when its edit ends, or refused
    // with a word when beyond the rotation's bound (the field gives back the
    // one it held, and a save that ended the edit stops): false then.
    bool DesplasamentEditat();
    // The displacement of every target link follows the grid rows (their
    // displacement in days) and, for groups, the common one.
    void AplicarDesplasamentComu();
    // Per target: the displacements beyond the largest one of the chosen
    // rotation become, in the rows and their links, the one the rows fall
    // back to and show; the others stay. The save of another rotation than
    // the loaded one runs it.
    void RestablirDesplasamentsFora();

    // ---- targets ----
    void OmplirArbreAgents();
    // An agent row (kind 0 only, once per id, for an agent the model knows).
    bool AfegirAgent(int id, int tipus, bool setmanes, int desplacament);
    // Adds the checked items of the tree in front as targets, in one pass.
    void AfegirMarcats();
    void TreureMarcats();
    QList<int> FilesDeVincles(int tipus);

    // ---- preview ----
    // Asks for a rebuild of the preview; requests within one turn of the
    // event loop give one rebuild.
    void RefrescarGraella();
    // Rebuilds the preview now (the pending request, if any, is dropped).
    void FerRefrescGraella();
    // The preview's days (period or calendar) for the current controls.
    QList<int> DiesPrevisio() const;
    void AjustarCeles();
    TModelPrevisioCicle* Previsio() const { return previsio_; }
    // A target's code as the preview's row shows it.
    QString NomVinculat(int id) const override;

    // ---- state ----
    bool Carregat = false;
    bool ObjectiuFixat = false;
    bool AccioBloquejada = false;
    int ModulCicle = 0;
    std::optional<QStringList> Parametres;
    bool Mostrat = false;
    bool Tancant = false;
    // The roster model the page works with.
    TGrups* Grups() const;

    // Designed controls the page drives.
    TComboBox *ComboAccio = nullptr, *ComboRot = nullptr, *ComboCal = nullptr, *ComboUni = nullptr;
    TCheckBox *CBCal = nullptr, *CBDesp = nullptr, *CBBuit = nullptr, *CBAcu = nullptr, *CBAsgPar = nullptr,
              *CheckIna = nullptr, *CBDobleTorn = nullptr;
    TDateTimePicker *DataInici = nullptr, *DataFi = nullptr, *DataAplic = nullptr, *HoraIni = nullptr,
                    *HoraFin = nullptr;
    TEdit *EditPri = nullptr, *EditDespl = nullptr, *EditModul = nullptr, *EditNom = nullptr;
    TUpDown *UpDownPri = nullptr, *UpDownDespl = nullptr;
    TElTree *ArbreAge = nullptr, *ArbreGru = nullptr;
    TRadioButton *RBAge = nullptr, *RBGru = nullptr;
    TTaulaPrevisio* Graella = nullptr;
    QWidget *PanelRot = nullptr, *PanelDates = nullptr, *PanelCal = nullptr, *PanelPrioritat = nullptr,
            *PanelDesplasament = nullptr, *PanelOpcAva = nullptr, *PanelDataAplic = nullptr, *PanelHor = nullptr,
            *PanelAgeGru = nullptr, *PanelGrups = nullptr, *PanelCopiar = nullptr, *PanelLlista = nullptr,
            *PFletxes = nullptr, *PanelBotoAge = nullptr, *PanelBotoGru = nullptr;
    QWidget *BotoAge = nullptr, *BotoGru = nullptr, *BotoAfegir = nullptr, *BotoTreure = nullptr,
            *BotoRot = nullptr, *BotoCal = nullptr;
    TLabel* EtiqRot = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The card's window came to the front: a preview built before the roster
    // model last changed (a rotation saved on another card) is built again.
    bool event(QEvent* event) override;

public:
    // A target's link as stored: id, target, displacement, order, state, dates.
    using VincleDesat = std::tuple<int, int, int, int, int, TDateTime, TDateTime>;

private:
    void desarDesplasamentFila(int fila);
    // A target's link takes a displacement. The relation has something to
    // store only while its links differ from what they were when the
    // displacement first changed them with nothing else to store: a value
    // typed back leaves the stored links as they are.
    void posarDesplasamentVincle(DefRelacio& relacio, DefVincle& vincle, int desplacament);
    // The common displacement committed: the field's text, or while the user
    // types, the one it held before.
    QString desplasamentPres() const;
    // The text is the common displacement stored with the record, shown with
    // the rotation and unit it was stored with: kept whole even beyond the
    // rotation's bound (the rotation was shortened since on its own card),
    // as the roster model applies it.
    bool desplasamentDesat(const QString& text) const;
    // The field's text, when the user is not typing it, is the one committed.
    void prendreDesplasament();
    // The preview's phase and displacement mode from the controls.
    void aplicarFase();
    void rotacioOrigen();
    void aplicarObertura(bool nou);
    QString parametre(const QString& nom) const;
    int parametreEnter(const QString& nom) const;
    void seleccionarRotacio(int id);
    int rotacioTriada() const;
    int calendariTriat() const;
    void posarVincleUnic(int clau, int id);
    void omplirCalendaris();
    void amagarArbre(int id, bool amagat);
    // The record's targets, rotation and calendar as the page holds them
    // (active links, "type|record|attribute", in a fixed order).
    QStringList textVinclesPropis() const;
    // A save of a record in Change goes on only while the targets, rotation
    // and calendar stored are those the card loaded (or its own last save
    // stored): read in the save's change with their rows locked. Otherwise
    // another writer changed them since ("Eliminar el cuadrante" took the
    // sample's agents): nothing is stored, and the card says that the record
    // was changed since it opened it, keeping the user's edits.
    bool vinclesSenseCanvis();
    // A target the save could not link (removed since the card loaded it):
    // read again into memory (the roster model, the lists), and no longer
    // offered by the agents tree; its row stays until the user removes it.
    void objectiuRefusat(int id);
    // The dates while the assignment follows a calendar (blank), and back.
    void datesPerCalendari(bool calendari);

    // Each target relation's links as stored, taken at the first change of
    // a displacement.
    QHash<const DefRelacio*, QList<VincleDesat>> vinclesDesats_;
    TModelPrevisioCicle* previsio_ = nullptr;
    bool refrescPendent_ = false;
    bool omplint_ = false;
    bool carregantExistent_ = false;
    // The common displacement committed last (see desplasamentPres).
    QString desplasament_ = QStringLiteral("0");
    // The rotation the record had when it was loaded (0 none).
    int rotacioCarregada_ = 0;
    // The priority the record was loaded with (none: a new record).
    std::optional<int> prioritatCarregada_;
    // The priority as typed, corrected as PrioritatCorregida
    // (controls/PrioritatAssig.h) does against the one loaded.
    QString prioritatEscrita() const;
    // The priority loaded (none: a new record): it stands as it is, and the
    // arrows reach it beyond the priorities that can be typed.
    void posarPrioritatCarregada(std::optional<int> prioritat);
    // The targets, rotation and calendar the record was loaded with, or its
    // last save stored (textVinclesPropis); empty for a new record.
    QStringList vinclesCarregats_;
    // The common displacement loaded, as the field showed it, and its unit
    // ("": none loaded).
    QString desplasamentCarregat_, unitatCarregada_;
    // Each agent target's displacement (days) as the record was loaded with
    // it, by agent id.
    QHash<int, int> desplasamentsCarregats_;
    // The end date's format before the calendar blanked the dates.
    QString formatFiDates_;
    // Tree items of the agents in the grid (hidden), by agent id.
    QHash<int, QTreeWidgetItem*> itemsAgents_;
};
