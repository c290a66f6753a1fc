#pragma once
// The date and time criteria of a search panel: the grid "TaulaDates" on the
// panel's times page, one row per date field of the list (creation,
// modification and the date fields the panel's criterion definitions name).
// A row holds an operator, a value kind (explicit dates and times, or a
// period relative to today) and optionally a time of day or a shift; every
// filled row becomes a condition of the panel's statement and a part of a
// text form that model panels filter with in memory.
//
// Conditions compare the date column itself with bound limits, so that an
// index on the column serves: a day range [from, to] becomes
// "column >= from's midnight AND column < the midnight after to", a minute
// range the same with minutes. Only a shift's time of day is compared
// through the dialect's time-of-day text.
//
// Text form of a row: column "=" from "," to, each as "dd/mm/yyyy hh:nn:ss"
// (the program's fixed layout, never the locale's), from the first moment
// of from's day (or minute) to the last second of to's; "=0" for an empty
// date, "=1" for a set one. Rows are joined by "#".

#include "common/DataHora.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QWidget;
class TAdvStringGrid;
class TComboBox;
class TConsulta;
struct TCBas;

// The shift attached to a row: its name, its start and end times of day.
struct THorariTorn {
    QString nom;
    TDateTime inici = 0;
    TDateTime fi = 0;
};
Q_DECLARE_METATYPE(THorariTorn)

// A row's period. The formats: false "yyyymmdd" (whole days), true
// "yyyymmddhhnn" (minutes).
struct TPeriodeDates {
    TDateTime de = 0;
    TDateTime fins = 0;
    bool deMinuts = false;
    bool finsMinuts = false;
};

// The cell texts of a row that a period is resolved from.
struct TCellesDates {
    QString dataDe, horaDe, dataFins, horaFins, horaDia;
};

class TTaulaDates : public QObject {
    Q_OBJECT
public:
    // Open ends: 31/12/2099 for no upper bound, day 0 for no lower one.
    static constexpr TDateTime FiObert = 73050;
    // Value lists of the operators and of the value kinds.
    static constexpr int LlistaOperadors = 19000;
    static constexpr int LlistaValors = 38000;
    // Columns.
    enum Columna { ColCamp = 0, ColOperador, ColValor, ColDataDe, ColHoraDe, ColDataFins, ColHoraFins, ColHoraDia, ColTorn };

    // The grid goes on the page (filling it); the hidden combos of the two
    // lists are children of the panel.
    TTaulaDates(QWidget* panel, QWidget* pagina);
    ~TTaulaDates() override;

    TAdvStringGrid* Graella() const { return graella_; }
    TComboBox* ComboOperadors() const { return operadors_; }
    TComboBox* ComboValors() const { return valors_; }

    // Builds the grid: the lists' combos filled, one row per date
    // definition (CmpAct 2, CmpN01 1 or 3, CmpT02 "D") of an enabled
    // module whose control is not among the panel's own date pickers.
    void PrepararTaulaDates(const QList<TCBas*>& definicions);
    // Data rows and their definitions.
    int NombreFiles() const;
    const TCBas* DefinicioFila(int fila) const;
    // The data row of a definition's control name (case-insensitive), -1 when none.
    int FilaControl(const QString& control) const;

    // ---- a row's values, as the editors set them ----
    // Operator and value kind by alt code (an unknown code: none); the
    // consequences of the choice follow as for a choice in the drop-down.
    void TriarOperador(int fila, const QString& codi);
    void TriarValor(int fila, const QString& codi);
    // Text of a date ("dd/mm/yyyy") or time ("hh:nn") cell, then the rules
    // that follow an edit.
    void EscriureCella(int col, int fila, const QString& text);
    // Attaches a shift (none: detached), as a choice in the shift list.
    void TriarTorn(int fila, const std::optional<THorariTorn>& torn);
    QString CodiOperador(int fila) const;
    QString CodiValor(int fila) const;
    int IndexOperador(int fila) const;
    int IndexValor(int fila) const;
    std::optional<THorariTorn> Torn(int fila) const;
    // Whether the cell can be edited now (the editing rules).
    bool CellaEditable(int col, int fila) const;
    // The Delete key on a cell of a data row.
    void EsborrarCella(int col, int fila);

    // ---- the panel's operations ----
    // Adds the grid's condition (every filled row, ANDed) through afegir,
    // its values bound on the query; answers the text form.
    QString CriterisTemps(TConsulta& q, const std::function<void(const QString&)>& afegir) const;
    bool HiHaCriterisTemps() const;
    void NetejarTaulaDates();
    // The checks before a search. A failure: the cell, the literal number.
    struct TFallada {
        int col = 0;
        int fila = 0;
        int literal = 0;
    };
    // May change the to date (one day forward, when that makes the row valid).
    std::optional<TFallada> ValidarTaulaDates();
    // The period of a data row for an operator and a value kind, today being
    // DataHoraActual's date.
    TPeriodeDates ResoldrePeriode(int fila, const QString& operador, const QString& valor) const;
    // The same from the texts of a row and a reference date.
    static TPeriodeDates ResoldrePeriode(const TCellesDates& celles, const QString& operador, const QString& valor,
                                         TDateTime referencia);
    // Presets the rows of a definition id from an opener's text:
    // "operator value-kind [from [to]] [C=hhnn] [T=shift]".
    void AplicarCriteriTemps(int idDefinicio, const QString& text);
    // Presets the modified-since row: "GI", "@" and a from date by the
    // letter ("A" today, "H" yesterday, "S" a week ago, "M" a month ago,
    // "Y" a year ago; another letter no date).
    void AjustarDataModifDe(QChar lletra);
    // The shifts the roster model offers for a row's period (name, times);
    // empty without a model, an operator or a value kind.
    QList<THorariTorn> TornsFila(int fila) const;

    // ---- one row's SQL for a database kind, values bound on the query
    // (parameter names from the counter) ----
    // Column within the period; negat: outside it.
    static QString CondicioEntreDates(TConsulta& q, int tipusBD, int& comptador, const QString& columna, const TPeriodeDates& p,
                                      bool negat, const std::optional<THorariTorn>& torn);
    // The interval [inici, fi] of two columns overlaps the period.
    static QString CondicioSolapament(TConsulta& q, int tipusBD, int& comptador, const QString& inici, const QString& fi,
                                      const TPeriodeDates& p, const std::optional<THorariTorn>& torn);
    // The text form of a period.
    static QString TextPeriode(const TPeriodeDates& p);
    // The program's texts of date and time cells, and their reading (0 and
    // false when unreadable).
    static QString TextData(TDateTime x);
    static QString TextHora(TDateTime x);
    static bool LlegirData(const QString& text, TDateTime& x);
    static bool LlegirHora(const QString& text, TDateTime& x);

protected:
    bool eventFilter(QObject* objecte, QEvent* e) override;

private:
    void buidarColumnes(int fila, std::initializer_list<int> cols);
    void despresOperador(int fila);
    void despresValor(int fila);
    QString altFila(const TComboBox* combo, int col, int fila) const;
    int indexFila(int col, int fila) const;
    void posarIndex(int col, int fila, int index, const TComboBox* combo);

    QWidget* panel_ = nullptr;
    TAdvStringGrid* graella_ = nullptr;
    TComboBox* operadors_ = nullptr;
    TComboBox* valors_ = nullptr;
    QList<const TCBas*> files_;
};
