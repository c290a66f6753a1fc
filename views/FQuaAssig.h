#pragma once
// The assignment frame of the roster window: assigns a shift, a holiday, a
// vacation or a rotation of shifts to agents over a date range, over a
// calendar, or over the cells selected in the roster grid, previews it day
// by day, and saves it as one roster assignment (or, for a grid selection,
// one per agent and selected period) in one transaction. After a save the
// roster model's change counter moves, so every roster view rebuilds at its
// next display. A press whose COMMIT got no reply is read back once the
// connection is open again; found stored while the user changed what the tab
// would write since, the tab keeps those changes, says that they are still
// to be saved, and its next press stores them.

#include "common/DataHora.h"
#include "data/Transaccio.h"
#include "roster/QuaSeleccio.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QTreeView;
class TAdvStringGrid;
class TButton;
class TBitBtn;
class TCapcaleraCheck;
class TCheckBox;
class TCicleAssigMul;
class TComboBox;
class TDateTimePicker;
class TEdicionsRelectura;
class TEdit;
class TGrups;
class TLabel;
class TLlistes;
class TModelAgentsAssig;
class TPanel;
class TQuaOpcions;
class TRadioButton;
class TRotacio;
class TSpeedButton;
class TUpDown;
struct TEditorEstat;

class TFQuaAssig : public QFrame {
    Q_OBJECT
public:
    // Value lists of the actions and the displacement units.
    static constexpr int LlistaAccions = 3070000, LlistaUnitats = 15000;
    // Grid columns: check box, code, displacement, unit, then the preview days.
    static constexpr int ColCheck = 0, ColCodi = 1, ColDespl = 2, ColUnitat = 3, ColPrimerDia = 4;
    // Object of a preview cell that shows rotation day d: 1000000 + d.
    static constexpr int BaseDiaRotacio = 1000000;

    TFQuaAssig(QWidget* propietari, TGrups* grups, TQuaOpcions* opcions);
    ~TFQuaAssig() override;

    // Every time the assignment view is shown.
    void Actualitzar();
    // The roster grid's popup: an action code and the selected cells (the
    // frame keeps a copy; none: the frame is only cleared).
    void PrepararAssignacio(const QString& codi, const TQuaSel* seleccio);

    // Picks a calendar record (the program supplies it: the record browser
    // lives above this library); answers the picked id, 0 for none. Without
    // it the calendar button is disabled.
    static std::function<int(QWidget* pare, int actual)>& SelectorCalendari();
    // Called after an assignment was saved (may be empty).
    std::function<void()> assignacioDesada;

    // The state, for the window and for tests.
    QString Accio() const { return accio_; }
    bool ModeSeleccio() const { return seleccio_.NumAgents() > 0; }
    bool Ocupat() const { return ocupat_; }
    QList<int> Objectius() const;
    const QList<int>& DiesPrevisualitzacio() const { return dies_; }
    // The chosen rotation, looked up in the roster model by its id each time.
    const TRotacio* DiesRotacio() const;
    int Desplacament() const;
    int DesplacamentFila(int fila) const;
    // A target's displacement as an edit of its cells leaves it (the text of
    // a value in the unit named): taken when within the rotation's bound,
    // else, or when it is no number, refused with a word (false).
    bool DesplacamentFilaAdmes(const QString& text, const QString& unitat) const;
    bool AmbDataAplicacio() const;
    int LimitDesplacament() const;
    // The rotation day of the first preview column of a target row.
    int DiaInicialFila(int fila) const;
    // The rotation day a preview cell shows (0-based), -1 for none. From a
    // grid selection each selected period starts its rotation on its own
    // first day, as each period is saved as an assignment of its own.
    int DiaRotacioCella(int fila, int col) const;
    // The shifts a preview cell shows: the rotation day's for a rotation,
    // the chosen shift otherwise; none on a day the row does not assign.
    QList<int> TornsCella(int fila, int col) const;
    bool UnitatSetmanes() const;
    // The hint of a preview cell (only with rotation days): the day, the
    // row's code and, for a shift rotation, the day's abbreviations.
    QString HintCella(int fila, int col) const;

    // What the user does, as the controls do it.
    void PosarAccio(const QString& codi);
    void TriarAccio(int index);
    void TriarDetall(int index);
    void BotoAssigClick();
    void BotoAfegirClick();
    void BotoTreureClick();
    void BotoNetClick();
    void Netejar();
    void AfegirObjectiu(int id, int tipus);
    void MarcarAgent(int id, bool marcat);
    void MarcarTotsAgents(bool marcat);
    void CBCalClick();
    void TriarCalendari(int index);
    void BotoCalClick();
    void CBDataFinClick();
    void DataIniCanviada();
    void DataFinCanviada();
    void SortirData();
    void CBDespClick();
    void UnitatTriada();
    // The displacement typed is taken, or refused with a word: false when
    // the field gave back the one it held.
    bool DesplacamentEditat();
    void PrioritatEditada();
    void DataAplicCanviada();
    void RecalcularDies();
    void ActualitzarBotoAssig();

    TLabel *EtiqAssig, *EtiqDetAss, *EtiqDataIni, *EtiqDataFin, *EtiqCal, *EtiqPri, *EtiqDespl;
    TComboBox *ComboAssig, *ComboDetAss, *ComboCal, *ComboUni;
    TButton *BotoAssig, *BotoAfegir, *BotoTreure, *BotoDet;
    TBitBtn *BotoNet, *BotoCal;
    TPanel *PanelDies, *PanelCal, *PanelPrioritat, *PanelDesp2, *PanelDesp, *PanelDataAplic, *PanelOpcAva,
        *PanelIncHores, *PanelHores, *PanelAgeGru;
    TDateTimePicker *DataIni, *DataFin, *DataAplic, *HoraIni, *HoraFin;
    TCheckBox *CBDataFin, *CBCal, *CBDesp, *CBDataAplic, *CBBuit, *CBAcu, *CBPar;
    TEdit *EditPri, *EditDespl;
    TUpDown *UpDownPri, *UpDownDespl;
    TRadioButton *RBAge, *RBGru;
    TSpeedButton *BotoDesplegar, *BotoPlegar;
    QTreeView *VArbreAge, *VArbreGru;
    TAdvStringGrid* Graella;
    TModelAgentsAssig* ModelAge;
    TCapcaleraCheck* CapcaleraAge;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    class TDelegat;
    friend class TDelegat;

    void construir();
    void Inicialitzar();
    // Reads the actions' and units' value lists into their combos.
    void carregarLlistes();
    // Reads them again when the last try could not (the server was out of
    // reach): the next use of the frame with the server answering fills them.
    void llegirLlistesPendents();
    void OmplirDetalls();
    void pintarPrevisualitzacio();
    void TreureObjectiu(int fila);
    void buidarFila(int fila);
    int filaBuida() const;
    bool filaAmbObjectiu(int fila) const;
    int filaObjectiu(int id) const;
    int idUnitat(const QString& codi) const;
    QString codiUnitat(int id) const;
    QString textUnitat(int id) const;
    int unitatTriada() const;
    int detallTriat() const;
    TDateTime avui() const;
    int llargadaRotacio() const;
    void escriureDesplacamentGeneral();
    // A displacement the program sets (a new limit): the field shows it and
    // it is the one taken.
    void posarDesplacament(const QString& text);
    using TAssignacions = std::vector<std::unique_ptr<TCicleAssigMul>>;
    // The rotation a press assigns: the chosen shift's own rotation for TOR,
    // FES and VAC, the chosen rotation for CTO; 0 for none.
    int rotacioAssignada() const;
    // What a press writes, not written yet: one assignment over the dates
    // or the calendar, or, from a grid selection, one per agent and
    // selected period; none when the tab has nothing to write.
    TAssignacions assignacions() const;
    TAssignacions assignacionsPerDates(int rotacio) const;
    TAssignacions assignacionsPerSeleccio(int rotacio) const;
    bool desar(TAssignacions& multiples);
    // The tab's edits, as every window that edits gives them: one item,
    // what its press would write, each assignment's values and links as
    // written (none written, with no target left, is a change too).
    TEditorEstat editor();
    // After a press whose COMMIT lost its reply, once the connection is open
    // again: the stored assignments of those ids enter the roster model, as
    // after a save, and the tab keeps what the user changed since (edicions),
    // which its next press stores; when none was stored nothing changes and
    // the user is told so (detall: for the log).
    TResultatCanvi rellegirDesades(const QList<int>& ids, const QString& detall, TEdicionsRelectura& edicions);
    // The assignments of those ids read into the roster model as stored:
    // Desat when one of them is, NoDesat when none, Incert when the read
    // failed.
    static TResultatCanvi RellegirAssignacions(TGrups* grups, const QList<int>& ids);
    // Assignments that were not stored: logged with the detail given, and
    // the user told that nothing was changed.
    static void avisarNoDesades(const QString& detall);
    void omplirComuns(TCicleAssigMul& m, int modul) const;

    TGrups* grups_;
    TQuaOpcions* opcions_;
    std::unique_ptr<TLlistes> llistes_;
    bool llistesLlegides_ = false;
    QString accio_ = QStringLiteral("TOR");
    TQuaSel seleccio_;
    int rotacio_ = 0;
    QList<int> agents_;
    QList<int> dies_;
    // Target ids and their rows.
    QSet<int> objectius_;
    bool ocupat_ = false;
    // The displacement last taken (the one the frame assigns), and whether
    // the refusal of another one is being said.
    QString desplacament_ = QStringLiteral("0");
    bool refusantDesplacament_ = false;
    bool primerCop_ = true;
    bool ambOpcions_ = false;
    quint64 revisioOpcions_ = 0, revisioDiesBuits_ = 0, revisioModel_ = 0;
    bool ambModel_ = false;
    // Element id -> alternative code of the actions and units.
    QHash<int, QString> codisAccions_, codisUnitats_;
};
