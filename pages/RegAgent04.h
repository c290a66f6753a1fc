#pragma once
// The roster page of an agent's card (module 3028) and of a group's card
// (module 3030): the shifts the roster model gives the record day by day, in
// a month, four-week or twelve-month grid, with the hour totals of the
// period shown, a new roster assignment opened for a day from the grid's
// popup, and, in change mode, a day's shift set with one click.
//
// The days come from the staffing cache: the program's shared one for an
// agent, a cache of the page's own for a group (on the roster model asked
// for group days), created on first use. Only the days shown are computed.
// A click of the assignment tab saves a one-day assignment as one change of
// its own; the cell shows the new shifts once that change stands, and a
// change that fails leaves the model, the cache and the cell as they were.

#include "records/Reg.h"

#include "pages/GraellaQuadrantAgent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QAction;
class TButton;
class TCheckBox;
class TCheckListEdit;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGrups;
class TLabel;
class TModelGrups;
class TPageControl;
class TPanel;
class TQuaAsg;
class TQuaEfectius;
class TSpeedButton;
class TTabSheet;
struct TObrirDetall;

class TRegAgent04 : public TReg {
    Q_OBJECT
public:
    explicit TRegAgent04(QWidget* pare = nullptr);
    ~TRegAgent04() override;
    QString NomClasse() const override { return QStringLiteral("TRegAgent04"); }

    static constexpr int ModulAgents = 3028;
    static constexpr int ModulGrups = 3030;
    static constexpr int ModulAssignacions = 3219;
    static constexpr int ModulTorns = 3105;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void NetejarControls(bool nomesExtres, bool netejarVincles) override;
    void ActivarPagina() override;

    // ---- rules ----
    // The first month of the year view from the setting "CAL" (kind "FIX"
    // or "REL", any case, "=" and a whole month 1 to 12 of at most nine
    // characters) and the working year and month: {year, month}. Anything
    // else gives January of the working year.
    static QPair<int, int> IniciAny(const QString& cal, int anyTreball, int mesTreball);
    // Shows a month (1 to 12) of a year on the month tab.
    void MostrarMes(int any, int mes);
    // The initial values of a new roster assignment opened for a day
    // ("Graella=", "Vincle=", "Modul=", "Data=", "TipAsg=").
    static QStringList ValorsNovaAssignacio(int registre, int modulFitxa, int dia, const QString& codi);
    // The lines of the totals of the period shown; empty when none can be given.
    QStringList LiniesTotals();

    // ---- state and refresh ----
    // Group cards hold groups, the others agents.
    bool EsGrup() const;
    int Registre() const;
    // The cache in use (nullptr before the page has taken one).
    TQuaEfectius* Memoria() const { return memoria_; }
    TVistaQuadrant VistaActual() const { return vista_; }
    // Builds the current view again and computes its days.
    void Refrescar();
    TModelGraellaQuadrant* Model() const { return model_; }
    // The shift filter (ids; empty: no filter).
    const QList<int>& FiltreTorns() const { return filtreTorns_; }

    // ---- handlers ----
    void LlibreChange();
    void BotoMes(int pas);       // month tab: +-1 month
    void BotoMesAny(int pas);    // month tab: +-1 year
    void BotoAnyMes(int pas);    // year tab: +-1 first month
    void BotoAnyAny(int pas);    // year tab: +-1 year
    void BotoMul(int dies);      // four-week tab: +-7 days
    void BotoMulAvuiClick();
    void CLEFilTorClose();
    void ComboMulAsgSelect();
    // Right button or double click on a cell: the popup of a date cell.
    bool MenuCella(const QModelIndex& cella, bool mostrar = true);
    void meqAssigClick(const QString& codi);
    void GraellaClickCell(const QModelIndex& cella);
    void BotoTotalsClick();
    void OmplirTornsAssignacio();
    void OmplirFiltreTorns();

    // Opens a card; the program's opening unless a caller replaces it.
    std::function<int(const TObrirDetall&)> ObrirFitxa;

    // ---- designed controls ----
    TPageControl* Llibre = nullptr;
    TTabSheet *FullMes = nullptr, *FullMul = nullptr, *FullAny = nullptr, *FullAsg = nullptr;
    TComboBox *ComboMesMes = nullptr, *ComboAnyMes = nullptr, *ComboMulAsg = nullptr;
    TEdit *EditMesAny = nullptr, *EditAnyAny = nullptr;
    TSpeedButton *BotoMesMesAnt = nullptr, *BotoMesMesPos = nullptr, *BotoMesAnyAnt = nullptr,
                 *BotoMesAnyPos = nullptr, *BotoAnyMesAnt = nullptr, *BotoAnyMesPos = nullptr,
                 *BotoAnyAnyAnt = nullptr, *BotoAnyAnyPos = nullptr, *BotoMulAnt = nullptr, *BotoMulPos = nullptr;
    TButton *BotoMulAvui = nullptr, *BotoTotals = nullptr;
    TDateTimePicker* DataMul = nullptr;
    TCheckBox *CBDobleTorn = nullptr, *CBAmaTor = nullptr, *CBAmaInc = nullptr;
    TLabel *EtiqMulAsg = nullptr, *EtiqFilTor = nullptr;
    TCheckListEdit *CLEFilTor = nullptr, *CLEFilInc = nullptr;
    TPanel *PanelFilTor = nullptr, *PanelFilInc = nullptr, *PanelAmagar = nullptr, *PanelTotals = nullptr;
    TGraellaQuadrantAgent* Graella = nullptr;
    QMenu* MenuQua = nullptr;
    QAction *meqAssigTor = nullptr, *meqAssigFes = nullptr, *meqAssigVac = nullptr, *meqAssigCto = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void datesInicials();
    // Shows the months and years of the month and year tabs.
    void posarControls();
    void posarAny(TEdit* edit, int any);
    // Moves a tab's month and year by months and years, then refreshes.
    void moure(int& mes, int& any, int mesos, int anys);
    TFormaVista formaActual() const;
    QStringList nomsDies() const;
    QStringList nomsMesos() const;
    TGrups* grups() const;
    // Takes the cache in use (the shared one, or the page's own for a group).
    TQuaEfectius* prendreMemoria();
    // The cache in use while it is still the one to use and holds the
    // record; nullptr otherwise.
    TQuaEfectius* memoriaLligada() const;
    bool modelCanviat() const;
    void prendreModel();

    TModelGraellaQuadrant* model_ = nullptr;
    TVistaQuadrant vista_ = TVistaQuadrant::Mes;
    TQuaEfectius* memoria_ = nullptr;
    // A group card's own cache and the model it asks (declared so that the
    // cache goes first).
    std::unique_ptr<TModelGrups> modelGrup_;
    std::unique_ptr<TQuaEfectius> memoriaPropia_;
    std::unique_ptr<TQuaAsg> buffer_;
    QList<int> filtreTorns_;
    QList<int> filtreIncidencies_;
    // The roster model's revision when the page last took it.
    quint64 revisio_ = 0;
    bool modelPres_ = false;
    int classeTotal_ = 0;
    TDateTime dataMul_ = 0;
    // The month tab's month and year, the year tab's first month and year.
    int mesMes_ = 1, anyMes_ = 2000, mesAny_ = 1, anyAny_ = 2000;
};
