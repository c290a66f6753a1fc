#pragma once
// The shift export page of an agent's record (module 3028): the agent's
// shifts over an inclusive day range written as an iCalendar file. The days
// come from the roster model's resolution, each shift of a day an event.

#include "records/Reg.h"
#include "roster/iCalPackage.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TButton;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;

class TReg3 : public TReg {
    Q_OBJECT
public:
    explicit TReg3(QWidget* pare = nullptr);
    QString NomClasse() const override { return QStringLiteral("TReg3"); }

    static constexpr int Modul = 3028;

    // The page's own creation steps (after the base's).
    void FormCreate();

    // ---- overridden operations ----
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    void ActivarPagina() override;

    // ---- rules ----
    // The name with ".ics" added unless it already ends so (any case).
    static QString NomFitxerIcs(const QString& nom);

    // The events of the agent's days over the period, both ends included;
    // none (the refusing message shown) when the dates are refused.
    std::optional<QList<riCalItem>> DiesExportacio();

    // ---- handlers ----
    void DataIniChange();
    void DataIniExit();
    void BotoDirClick();
    // Writes the file; false when nothing was written.
    bool Button2Click();

    // The save dialog: the chosen name, empty when cancelled (replaceable).
    std::function<QString()> TriarFitxer;
    // The export instant (replaceable; one read per export).
    std::function<QDateTime()> Rellotge;

    TPanel *PanelDies = nullptr, *Panel2 = nullptr, *Panel1 = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *EtiqDataIni = nullptr, *EtiqDataFin = nullptr,
           *EtiqLocal = nullptr, *EtiqAdrTel = nullptr;
    TDateTimePicker *DataIni = nullptr, *DataFin = nullptr;
    TEdit* EditLocal = nullptr;
    TSpeedButton *BotoDir = nullptr, *BotoTels = nullptr, *GPBtn = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr;
    TComboBox* ComboTels = nullptr;

private:
    int idAgent() const;
    void mostrarDates();
};
