#pragma once
// The frame on the hours view's top panel that edits its settings: day back,
// forward and today, start and end time, slot length, and moving the whole
// window back or forward by one slot. A real change is reported to the
// view's callback once.

#include "controls/Dates.h"
#include "views/QuaOpcHorDia.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

class TFQuaOpcHoresDia : public QWidget {
    Q_OBJECT
public:
    TFQuaOpcHoresDia(const QStringList* opcions, QWidget* pare = nullptr);
    ~TFQuaOpcHoresDia() override;

    // Controls from the settings.
    void Refrescar();
    // The settings changed since the last report (then taken as reported).
    bool HiHanCanvis();
    // Calls the callback when the settings changed since the last report.
    void Canvi();

    TQuaOpcHorDia& Opcions() { return opcions_; }
    std::function<void()> alCanviar;

    // The handlers, also for tests.
    void DataDataExit();
    void BotoDataRetClick(bool enrere);
    void BotoAvuiClick();
    void HoraIniExit(bool inici);
    void SpinInt1Exit(int quin);
    void BotoHoraRetClick(bool enrere);

    // The kit's pickers, so that typing fills a field as in every other
    // date or time field; a typed value applies when the editing ends
    // (Return, Tab, the focus leaving), a step of the arrows or the spin
    // buttons at once.
    TDateTimePicker* DataData;
    TDateTimePicker* HoraIni;
    TDateTimePicker* HoraFin;
    QSpinBox* SpinInt1;
    QSpinBox* SpinInt2;
    QLabel* EtiqDiaSet;

private:
    void acabar();

    TQuaOpcHorDia opcions_;
    quint64 vist_ = 0;
    bool destruint_ = false;
};
