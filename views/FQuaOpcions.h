#pragma once
// The options frame of the roster window: which agents and shifts the views
// show, the information columns, hiding empty days, agents and shifts,
// weekend shading, the grid's fit mode and whether the window remembers its
// state. It edits the view options (not owned) only through their setters.
// Controls that the frame keeps hidden still carry their values: they are
// loaded from the options and written back, so those keys keep the values
// the options were loaded with.

#include "common/DataHora.h"

#include <QFrame>
#include <QList>

class QWidget;
class TAdvTreeComboBox;
class TBitBtn;
class TCheckBox;
class TCheckListEdit;
class TComboBox;
class TDateTimePicker;
class TGrups;
class TLabel;
class TPanel;
class TQuaOpcions;
class TRadioButton;

class TFQuaOpcions : public QFrame {
    Q_OBJECT
public:
    // Shows the options and writes them straight back, so the options hold
    // what the frame can show.
    TFQuaOpcions(QWidget* propietari, TQuaOpcions* opcions, TGrups* grups);
    ~TFQuaOpcions() override;

    // Every time the options tab becomes visible: the first time the set-up
    // and the loading of the controls; later the agent list again when the
    // period or the roster model changed, and the shift list when the
    // roster model changed (the checks are kept).
    void Mostrar();
    // Every control into the options, in the fixed order of the setters.
    void DesarOpcions();
    void CarregarOpcions();
    void OmplirAgents();
    void OmplirTorns();
    // True once after a change of the period or the roster model since the
    // last refill of the agents.
    bool PeriodeCanviat();

    // Set when a check-list drop-down closes; it lives until the events of
    // that closing have been handled. The roster window consumes it on its
    // activation and then skips one refresh.
    bool ConsumirDesplegableTancat();
    bool DesplegableTancat() const { return desplegableTancat_; }
    // Called after the options changed through the frame (may be empty).
    std::function<void()> opcionsCanviades;

    // The checked agent and shift ids in list order (none while the filter
    // is off or nothing is checked).
    QList<int> AgentsMarcats() const;
    QList<int> TornsMarcats() const;
    QList<int> ColumnesTotals();

    // Handlers, as the controls run them.
    void CBPerFilClick();
    void CBPerInfGruClick();
    void CBPerAgrClick();
    void BotoPerFilAgeClick();
    void BotoPerFilTorClick();
    void BotoPerFilCarClick();
    void BotoPerFilIncClick();
    void BotoPerFilGruClick();
    void BotoPerFilEsbClick();

    // The day-change time of a settings value: four digits forming a valid
    // time, else none.
    static bool HoraValida(const QString& text, TDateTime* hora);

    TPanel *PanelEstat, *PanelPerInf, *PanelPerFil, *PanelAjust;
    TPanel *PanelTotTot, *PanelTotGru, *PanelPerGru, *PanelCanviDia;
    TLabel *EtiqPanelEstat, *EtiqDarrerEstat, *EtiqPerInf, *EtiqPerFil, *EtiqAjust;
    TLabel *EtiqPerFilAge, *EtiqPerFilTor, *EtiqPerFilGru, *EtiqPerFilCar, *EtiqPerFilInc, *EtiqTotTot, *EtiqDia;
    TCheckBox *CBDarrerEstat, *CBOmbraColors, *CBAmagarDiesBuits, *CBAmagarAgentsBuits, *CBTornsBuits;
    TCheckBox *CBPerInfNom, *CBPerInfTor, *CBPerInfCar, *CBPerInfGru, *CBPerInfInc, *CBPerFil;
    TCheckBox *CBTotCla, *CBTotTor, *CBTotInc, *CBPerAgr;
    TCheckListEdit *CLEPerFilAge, *CLEPerFilTor, *CLEPerFilCar, *CLEPerFilInc;
    TAdvTreeComboBox* ComboFilGru;
    TBitBtn *BotoPerFilAge, *BotoPerFilTor, *BotoPerFilGru, *BotoPerFilCar, *BotoPerFilInc, *BotoPerFilEsb;
    TRadioButton *RBAjuTot, *RBAjuAmp, *RBAjuAlt, *RBAjuMin, *RBPerGruGru, *RBPerGruCar;
    TComboBox *ComboGru1, *ComboGru2, *ComboGru3;
    TDateTimePicker* HoraDia;

private:
    void Inicialitzar();
    void construir();
    void desplegableTancat();
    // Sets a check box as a program change does, running its handler when
    // the state changes.
    void posarCheck(TCheckBox* cb, bool valor);

    TQuaOpcions* opcions_;
    TGrups* grups_;
    bool primerCop_ = true;
    bool desplegableTancat_ = false;
    quint64 revisioPeriode_ = 0, revisioModel_ = 0, revisioModelTorns_ = 0;
    const void* periodeVist_ = nullptr;
    bool ambPeriode_ = false;
};
