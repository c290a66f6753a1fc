#pragma once
// The period frame of the roster views: a first and a last day or a
// calendar, whether the calendar combines with the range, and the step (day,
// week or month) by which the back and forward buttons move the period. It
// edits a period object it does not own, only through that object's
// operations, always shows what the object holds, and tells its owner once
// per change of the period.

#include "common/DataHora.h"

#include <QFrame>
#include <functional>

class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TLabel;
class TLlistaCalendaris;
class TQuaOpcDat;
class TRadioButton;
class TSpeedButton;

class TFQuaOpcDates : public QFrame {
    Q_OBJECT
public:
    // Fills the calendar list and shows the period; the period's state at
    // creation counts as seen (no change is reported for it).
    TFQuaOpcDates(QWidget* propietari, TLlistaCalendaris* calendaris, TQuaOpcDat* periode);
    ~TFQuaOpcDates() override;

    // Shows the period in the controls, then reports a change of the period
    // since the last report (once).
    void Refrescar();
    // Refills the calendar list under the period's month limit, keeping the
    // chosen calendar.
    void CarregarCalendaris();

    // Called once per change of the period (may be empty).
    std::function<void()> canviPeriode;
    // Today's date; the program's clock by default (tests set their own).
    std::function<TDateTime()> avui;

    // What the user does, as the controls do it.
    void Moure(int passos);
    void PosarPas(int pas);
    void AnarAAvui();
    void TriarCalendari(int index);
    void EsborrarCalendari();
    // Applies the picker's date to the first ("I") or last ("F") day.
    void DataCanviada(const QString& tipus);
    void CombinarClicat();

    // The step word's hints of the move buttons, for a step kind of the period.
    static QString HintMoure(int pas, bool endavant);

    TLabel* EtiqCal;
    TComboBox* ComboCal;
    TCheckBox* CBComb;
    TDateTimePicker* DataIni;
    TDateTimePicker* DataFin;
    TRadioButton* RBIncDia;
    TRadioButton* RBIncSet;
    TRadioButton* RBIncMes;
    TSpeedButton* BotoRet;
    TSpeedButton* BotoAva;
    TSpeedButton* BotoAvui;

private:
    void posarHints(int pas);
    void mostrarPas();

    TLlistaCalendaris* calendaris_;
    TQuaOpcDat* periode_;
    quint64 revisioVista_ = 0;
    bool destruint_ = false;
    bool ignorarCombinar_ = false;
};
