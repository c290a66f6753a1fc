#pragma once
// The calendar page: a date range filtered by weekdays, or an explicit list
// of days, optionally relative to today, combined with the calendars it
// includes or excludes (edited on the calendar links page, which tells this
// page of every change). The page keeps a working calendar of the roster
// model's kind in step with its controls, built by the model's own reading
// of a calendar's columns, so the month planner marks exactly the days the
// model will hold. A save hands the stored calendar to the roster model once
// the card's change stands.

#include "records/Reg.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TAdvStringGrid;
class TCalendari;
class TCheckListEdit;

class TRegCalendari01 : public TReg {
    Q_OBJECT
public:
    explicit TRegCalendari01(QWidget* pare = nullptr);
    ~TRegCalendari01() override;
    QString NomClasse() const override { return QStringLiteral("TRegCalendari01"); }

    // ---- overridden operations, in slot order ----
    // The binding, then the page's own creation steps.
    void PrepararControls() override;
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void DataEsborrada(int index) override;
    void VinclesModificats(int clau, const QList<int>& trets, const QList<int>& afegits) override;
    // The list of days and the calendars included and excluded are the
    // page's own state (an undo, a read-back's carry-over): a day clicked on
    // the month planner acts on the list of days.
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;
    QString ObjectiuControl(QWidget* control, const QString& clau) override;
    void DespresDesfer(const QStringList& claus) override;

    // Weekday number: the 1-based positions of the checked items, as digits
    // in item order, read as a number (0 when none is checked).
    static int NumeroDiesSet(const QList<bool>& marcats);
    int NumeroDiesSet() const;
    // Checks the items of the digits of a stored number (every item
    // unchecked first; a digit beyond the items is ignored).
    static void MarcarDiesSet(TCheckListEdit* edit, int numero);
    // The explicit days of the working calendar as day numbers joined by ",".
    QString TextDies() const;
    // Reads a stored day text into the grid and the working calendar.
    void CarregarDies(const QString& text);
    // The dates of the day list grid from the top, up to the first empty row.
    QList<int> DiesDeGraella() const;
    // The working calendar follows the controls; the planner shows it.
    void Refrescar();
    // The planner's highlights for the month it shows.
    void MarcarMes();

    const TCalendari* Calendari() const { return cal_.get(); }

    // Handlers of the form (public so that tests can drive them).
    void DataIniChange();
    void DataFinChange();
    void CBSempreClick();
    void CBLisDiaClick();
    void FullMesDaySelect(const QDate& dia);
    void GraellaCheckBoxClick(int fila, int columna);
    void BotoTreuDiaClick();
    void EditNomChange();
    void EditLitExit();
    void BotoLitClick();

private:
    // A calendar of the model's list (options as the model takes them).
    static std::unique_ptr<TCalendari> NouCalendari(const struct TOpcionsCalendari* opcions);
    // The working calendar read from the stored record with its links.
    void LlegirCalendariDesat();
    // The model's columns of a calendar as the controls give them.
    QStringList Columnes() const;
    void AfegirDiaGraella(const QDate& dia);
    void TreureDia(int fila);
    void OrdenarGraella();
    void MostrarRang();
    bool Editant() const;

    struct Controls;
    std::unique_ptr<Controls> c_;
    std::unique_ptr<TCalendari> cal_;
    // The calendars it includes and excludes, as the links page left them.
    QList<int> inclosos_, exclosos_;
    bool construida_ = false;
    bool guarda_ = false;
};

// The card's factory of the page.
TChildForm* CrearRegCalendari01(TFormSheet* full);
