#pragma once
// The roster window, the program's start view: the roster of the current
// period in one of seven views chosen on a tab strip (1 the agents-by-days
// grid, 2 totals, 3 shifts, 4 hours, 5 summary, 6 options, 7 assignment).
// It owns the period and the view options every view reads, keeps them per
// workstation (cfgext 3214), fills the shared staffing cache through the
// roster model, and rebuilds a view only when the model, the period or an
// option it depends on has changed since the view was last built (change
// stamps compared strictly later, with their revisions for two changes in
// one clock tick).
//
// There is at most one roster window, an MDI child of the main window with
// Tag 800002; it closes only when the main window allows its children to
// close. Without a main window it is a plain top-level window.
//
// The grid also edits the roster: the popup commands hand the selected
// cells to the assignment frame, and the direct mode assigns the chosen
// shift to an agent's day with one click, saved as a one-day assignment.

#include "common/DataHora.h"
#include "roster/QuaEfectius.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTabBar;
class QTimer;
class TFramePeriode;
class TGraellaQuadrant;
class TGrups;
class TModelGraella;
class TQuaAsg;
class TQuaOpcDat;
class TQuaOpcions;
class TQuaSel;
class TVistaQuadrant;

inline constexpr int TagQuadrant = 800002;
// The cfgext setting of the window's state.
inline constexpr int ConfQuadrant = 3214;

// Opens the roster window, or brings the open one to the front; nothing
// while no roster model is loaded.
void ObrirQuadrant();

// The name the window's state is stored under: the user's, or the
// workstation's host name when it is empty or "super".
QString UsuariEstat(const QString& usuari);

class TEfectius2 : public QWidget {
    Q_OBJECT
public:
    enum Vista { VistaGraella = 1, VistaTotals, VistaTorns, VistaHores, VistaResum, VistaOpcions, VistaAssig };

    // On the installed roster holder (model and staffing cache); the user
    // the state is stored under (UsuariEstat).
    explicit TEfectius2(QWidget* pare = nullptr, const QString& usuari = QString());
    ~TEfectius2() override;

    // Shows and, when needed, rebuilds a view; any other id changes nothing.
    void MostrarVista(int vista);
    // Selects the tab of a view and shows it; nothing when it is visible.
    void SeleccionarVista(int vista);
    // The view whose panel is visible.
    int VistaActual() const;
    // Activation: refreshes the current view.
    void FormActivate();
    // Fills the staffing cache for the days (the agents to show, the shift
    // filter in force).
    void CalcularDies(const QList<int>& dies);
    // The period frame's change callback.
    void PeriodeCanviat();

    // The grid.
    void OmplirGraella(bool modelCanviat);
    void Ordenar(int columna);
    void Agrupar(int identificador);
    void Desagrupar();
    void AjustarDimensions(int mode);
    // The selected cells as a selection of agents and days.
    std::unique_ptr<TQuaSel> Seleccio();
    // Direct assignment.
    void CarregarTornsAssignacio();
    void GraellaClickCell(int fila, int columna);
    void GraellaDblClickCell(int fila, int columna);
    // A popup command: the selection and its action code to the assignment frame.
    void ExecutarOrdre(const QString& codi);

    // State.
    void DesarEstat();
    const QString& UsuariConf() const { return usuari_; }
    bool RecordarEstat() const { return recordarEstat_; }

    // The roster model the window was built on.
    TGrups* Model() const { return grups_; }
    TQuaOpcDat* Periode() const { return periode_.get(); }
    TQuaOpcions* Opcions() const { return opcions_.get(); }
    TModelGraella* ModelGraella() const { return model_; }
    TGraellaQuadrant* Graella() const { return graella_; }
    TQuaAsg* Buffer() const { return buffer_.get(); }
    QMenu* MenuQua() const { return menuQua_; }
    // The view of a tab (2 to 7) once created; nullptr before.
    TVistaQuadrant* VistaCreada(int vista) const;
    // Full rebuilds of the grid so far.
    int Reconstruccions() const { return reconstruccions_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objecte, QEvent* e) override;

private:
    struct TSegell {
        TDateTime moment = 0;
        quint64 revisio = 0;
    };
    // The source is strictly later than the copy, or has moved within a tick.
    static bool canviat(const TSegell& copia, TDateTime moment, quint64 revisio);
    bool modelCanviat() const;
    void prendreModel();

    void crearControls();
    void crearGraella();
    void crearAssignacioDirecta();
    void crearMenu();
    void llegirEstat();
    std::optional<QStringList> opcionsDesades(const QString& clau) const;
    // Saves one key of the window's state; false when nothing more may be
    // written (the key was not stored and the user was told, or a read-back
    // waits on a server out of reach).
    bool desarClau(const QString& clau, const QStringList& valors);
    // A key of this close's settings was found not stored on being read
    // back: the keys after it are not written.
    std::shared_ptr<bool> clauNoDesada_ = std::make_shared<bool>(false);
    void mostrarPanell(int vista);
    void actualitzarFiltre(int vista);
    void crearVista(int vista);
    QList<int> diesVisibles();
    void mesuraColumnes();
    void comboEfeAsgSelect();
    void timerClicTimer();
    void menuCella(int fila, int columna, const QPoint& global);
    void clicBandaDia(int columna);
    // Saves a direct edit; the cell takes the new shifts once they are stored.
    void desarAssignacio(int fila, int columna, int agent, int dia, const QList<int>& nous);

    TGrups* grups_ = nullptr;
    TQuaEfectius* efectius_ = nullptr;
    std::unique_ptr<TQuaOpcDat> periode_;
    std::unique_ptr<TQuaOpcions> opcions_;
    std::array<std::unique_ptr<TVistaQuadrant>, 8> vistes_;
    std::unique_ptr<TFramePeriode> framePeriode_;
    std::unique_ptr<TQuaAsg> buffer_;
    QString usuari_;
    bool recordarEstat_ = false;
    bool creant_ = true, tancant_ = false, primeraPendent_ = true, graellaDisposada_ = false;
    // The staffing cache was cleared since the grid was last filled.
    bool cacheBuidada_ = false;
    int reconstruccions_ = 0;
    QStringList mesos_;

    // The model and the period seen, and each option stamp seen (by the
    // options' stamp index).
    TSegell modelVist_, periodeVist_;
    std::array<TSegell, 16> opcionsVistes_{};
    bool canviOpcio(int segell) const;
    void prendreOpcio(int segell);

    // Controls.
    QWidget* panelControls_ = nullptr;
    QLabel* etiqFiltreAct_ = nullptr;
    QTabBar* tabEfe_ = nullptr;
    std::array<QWidget*, 9> panells_{};  // by view id; 8 PanelTaula
    QWidget* panelPeriode_ = nullptr;
    QWidget* panelOpcPer_ = nullptr;
    QWidget* panelPlegar_ = nullptr;
    QWidget* panelEfeAsg_ = nullptr;
    QCheckBox* cbEfeAsg_ = nullptr;
    QComboBox* comboEfeAsg_ = nullptr;
    QCheckBox* cbDobleTorn_ = nullptr;
    TGraellaQuadrant* graella_ = nullptr;
    TModelGraella* model_ = nullptr;
    QMenu* menuQua_ = nullptr;
    QTimer* timerClic_ = nullptr;
    int refocusFila_ = -1, refocusColumna_ = -1;
};
