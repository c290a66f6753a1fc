#pragma once
// The two-tree pick: rows move between the available tree ("Arbre") and the
// chosen tree ("ArbreSel"), or, for a link type with dates, into the
// link-date grid ("GraellaSel": the kit's grid with a date editor and an
// "HH:mm" time editor).
//
// Contract for the list window (mode 2):
// - Build one TSeleccioArbres over the two trees (and the grid when the
//   "VINCLE" link type has dates: date kind 1 dates, 2 date and time) and
//   fill its settings (list type, link type, choice limit, hierarchy mode:
//   -1 none, 0 a row with children cannot be picked, 1 a picked row picks its
//   branch and stays available).
// - BotoAfegir / BotoTreure call Afegir() / Treure(); Afegir() answers false
//   when a grid row already starts today (the window then warns, literal
//   36039, through AvisarRebuig()). "Today" and "now" are the server's date
//   and time as last read (DataHoraActual()).
// - After each search: Preseleccionar() with the ids handed in (or the link
//   records of the "SEL" list); then the two trees are numbered.
// - Results: IdsSeleccionats() (ArbreSel's ids in order) or, with the grid,
//   RecollirVincles() (the link records with their dates read from the
//   grid; unreadable dates reset to "now" and no end).

#include "browser/Arbre.h"
#include "controls/Graella.h"
#include "records/ServeisLlistes.h"  // TVincleSel, the grid's link records

#include <QList>
#include <QStyledItemDelegate>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The link-date grid: column 0 the name, 1 the start date, 2 the end date
// (date kind 1) or the start time "HH:mm" (date kind 2); row 0 the header.
class TGraellaSel : public TAdvStringGrid {
    Q_OBJECT
public:
    explicit TGraellaSel(QWidget* parent = nullptr);
    // PrepararGraellaSel: 3 columns, 2 rows of which 1 fixed, captions and widths.
    void Preparar(int tipusData);
    int TipusData() const { return tipusData_; }
    // The link record of a data row (nullptr: none).
    TVincleSel* Vincle(int fila) const;
    void PosarVincle(int fila, std::optional<TVincleSel> vincle);
    // GraellaSelCanEditCell: a row with an editable record; column 1 always,
    // column 2 only with date kind 2.
    bool PotEditar(int col, int fila) const;
    // GraellaSelGetCellColor: not editable, or date kind 1's end column.
    bool CellaVista(int col, int fila) const;
    void PintarFila(int fila);
    // Sort by a column keeping each row's record.
    void OrdenarFiles(const QList<QPair<int, Qt::SortOrder>>& claus);
    // Called when an edit ends (date kind 1 chains the dates).
    std::function<void()> alAcabarEdicio;

private:
    // The link records by the key kept in column 0 of their row (rows move
    // with their records when sorted).
    int tipusData_ = 1;
    std::map<int, TVincleSel> vincles_;
    int seguent_ = 1;
};

// EncadenarDates on rows given as (record id, start text, end text): with
// perRegistre (link type 5210 or 5212 in list type 5206) sorted by name
// ascending, start descending, chained only within one record; otherwise by
// start descending. Each row's end := the day before the start of the row
// above it (unreadable start: skipped); the first row's end empty. Pure: the
// grid routine below uses it.
struct TFilaDates {
    QString Nom;
    QString Inici;  // dd/mm/yyyy
    QString Fi;
    int Registre = 0;
    int Original = 0;  // position before sorting
};
void EncadenarDates(QList<TFilaDates>& files, bool perRegistre);

class TSeleccioArbres : public QObject {
    Q_OBJECT
public:
    TSeleccioArbres(TArbreLlista* arbre, TArbreLlista* arbreSel, TGraellaSel* graella, QObject* parent = nullptr);

    int TipusLlista = 0;
    int TipusVincle = 0;
    int TipusData = 0;       // 0 no grid, 1 dates, 2 date and time
    int LimitEleccio = 0;    // 1 single, -1 at most one and BotoAfegir off, else any
    int ModeJerarquia = -1;  // -1 none, 0 or 1
    QWidget* BotoAfegir = nullptr;  // enabled/disabled by the limit -1

    bool AmbGraella() const { return graella_ && TipusData > 0; }
    // BotoAfegirClick with BotoAfegir; false when a row was refused.
    bool Afegir();
    // BotoAfegirClick with BotoTreure.
    void Treure();
    // Chains the grid's dates (date kind 1).
    void EncadenarDatesGraella();
    // Preselection after a search: ids, or the grid's link records.
    void Preseleccionar(const QList<int>& ids, bool primeraRecerca);
    void PreseleccionarVincles(const QList<TVincleSel>& vincles, bool primeraRecerca);
    QList<int> IdsSeleccionats() const;
    // The grid's link records with the dates read back (date kind 1: start
    // and end dates; 2: start date and time, no end); a date that cannot be
    // read gives "now" and no end.
    QList<TVincleSel> RecollirVincles() const;
    // The warning of a refused row; unassigned: a message box with literal 36039.
    std::function<void()> AvisarRebuig;

private:
    bool jerarquiaMode1() const;
    void copiarFila(TFila fila);
    TArbreLlista* arbre_;
    TArbreLlista* arbreSel_;
    TGraellaSel* graella_;
};
