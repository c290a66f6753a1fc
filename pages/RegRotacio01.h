#pragma once
// The rotation page: a cycle of days, each holding the shifts worked that
// day or none. The days are shown 28 to a line in the grid; in new and
// change mode a click on a day's shift cell puts the shift chosen in
// ComboTor on it. The page keeps a working rotation of the roster model's
// kind; a save writes its cycle text and day links in the card's change and,
// once the change stands, hands the rotation to the roster model.

#include "records/Reg.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TAdvStringGrid;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TPanel;
class TRotacio;
class TTorn;

class TRegRotacio01 : public TReg {
    Q_OBJECT
public:
    explicit TRegRotacio01(QWidget* pare = nullptr);
    ~TRegRotacio01() override;
    QString NomClasse() const override { return QStringLiteral("TRegRotacio01"); }

    // ---- overridden operations, in slot order ----
    // The binding, then the page's own creation steps.
    void PrepararControls() override;
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void AjustarBotonsHoste() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void DataEsborrada(int index) override;
    // A save begins: a length still being typed applies first.
    void SetDesant(bool desant) override;
    // The grid's mode, first weekday and reference date, and the working
    // rotation's days, are the page's own state (an undo, a read-back's
    // carry-over); the grid is drawn again for them, as long as the length
    // the controls hold once one of them was put back.
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;
    void DespresDesfer(const QStringList& claus) override;

    // Length in days of a typed number and a unit's alt code: weeks unless
    // the unit is "D"; not above 0 gives 28; at most 366 days (53 weeks give
    // 366 days, the most the model keeps).
    static int DiesDe(const QString& nombre, const QString& unitat);
    // The weeks a length in days shows as: its whole weeks, and 53 for the
    // 365 and 366 days that 53 weeks give.
    static int SetmanesDeDies(int dies);
    // The length the controls give (DiesDe of EditDur and ComboUniDur).
    int Dies() const;

    // What a grid cell shows.
    enum class TipusCella { Fora, Torn, NumeroDia, Mes, DiaSetmana, DiaMes };
    // The day number of a cell (from 1) for a grid mode (2 or 4).
    static int DiaCella(int columna, int fila, int mode) { return columna + 1 + 28 * (fila / mode); }
    // The kind of a cell for a mode and a rotation length in days.
    static TipusCella TipusDeCella(int columna, int fila, int mode, int dies);
    // Whether a cell's day falls on a weekend: in mode 2 by its column and
    // the first weekday, in mode 4 by its date.
    static bool CapDeSetmana(int columna, int mode, int primerDia, const QDate& data);

    // The sizes of the days grid's cells: with W the width the columns may
    // fill (the grid's width less its frame) and H the grid's height, a :=
    // W div columns and r := H div rows - 2; when a + 1 < r the rows are
    // a + 1 high and the first (W mod columns) - 1 columns one pixel wider,
    // else the rows are r high and, when r < a, the columns r wide with no
    // pixel more. Columns at least ampleMinim wide (20, or what the cells'
    // texts need), rows at least altMinim high (21, or what they need).
    struct TMidesCelles {
        int ample = 20;  // every column's width
        int mesAmples = 0;  // how many columns from the first are one pixel wider
        int alt = 21;  // every row's height
        bool operator==(const TMidesCelles&) const = default;
    };
    static TMidesCelles MidesCelles(int W, int H, int columnes, int files, int ampleMinim = 20, int altMinim = 21);

    // Builds the days grid for n days; the grid's length is then n.
    void ConstruirGraella(int n);
    // Places the chosen shift on the day of a cell (the grid's click).
    void GraellaClickCell(int fila, int columna);

    // State the tests read.
    TRotacio* Rotacio() const { return rotacio_.get(); }
    int ModeGraella() const { return mode_; }
    int PrimerDia() const { return primerDia_; }
    QDate DataReferencia() const { return dataRef_; }

    // Handlers of the form (public so that tests can drive them).
    // A typed length applies when the field's editing ends (EditDurExit),
    // a chosen unit at once; the days beyond a shorter length are kept
    // until the save, so that they come back when the length grows again.
    void ComboUniDurSelect();
    void EditDurExit();
    void ComboRotModSelect();
    void ComboTorSelect();
    void CBRefClick();
    void ComboDiaSelect();
    void DataRefChange();
    void EditNomChange();
    void EditLitExit();
    void BotoLitClick();

protected:
    // The days grid keeps its cells sized to the grid.
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void OmplirTorns();
    // The working rotation cut or grown to n days.
    void AjustarDies(int n);
    // The grid follows the length the controls give.
    void AplicarDurada();
    // The cell colours and texts follow the working rotation and the mode.
    void PintarGraella();
    void GraellaResize();
    // The least cell the days grid's texts need in its font: the widest day
    // number or weekday, and a line, with the cell's margins; at least 20 by
    // 21.
    QSize CellaMinima() const;
    int UnitatId(const QString& alt) const;
    // Writes the cycle text (and a missing reference date as the model
    // writes it) in the card's change; false when it failed.
    bool DesarText(int id, const QString& text);
    void ActualitzarModel(int anterior);
    bool Editant() const;

    struct Controls;
    std::unique_ptr<Controls> c_;
    std::unique_ptr<TRotacio> rotacio_;
    int mode_ = 2;
    int diesGraella_ = 0;
    int primerDia_ = 1;
    QDate dataRef_;
    bool tornsFets_ = false;
    QStringList mesos_;
    bool guarda_ = false;
    class DelegatTorns;
    friend class DelegatTorns;
};

// The card's factory of the page.
TChildForm* CrearRegRotacio01(TFormSheet* full);
