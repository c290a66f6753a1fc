#pragma once
// The roster grid's model: one row per row key (an agent under a group and a
// position), one column per shown day after five fixed columns (number,
// code, position, name, group). Nothing is stored per cell: a day cell is
// read from the staffing cache when the view asks for it, through the row's
// key (TQuaEfectius::DiaDeClau), so a grid of thousands of agents over a
// year costs one row key per row and one entry per day.
//
// The three header rows of the grid (month, weekday, day) are the
// horizontal header's data: roles RolDia (the day's serial), RolDiaSetmana
// and RolMes (text); Qt::DisplayRole gives the day band's text.
//
// Sorting and grouping happen in the model: sort() orders the rows by a
// column (code and name as text, a day by its first shift in shift order,
// group and position by code), and grouping inserts a header row before
// each run of rows of one group (or position).

#include "roster/QuaEfectius.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QItemSelection;
class TLisAgents;
class TQuaSel;
class TLlistaTorns;

namespace ColGraella {
// Identifiers of the fixed columns (the options' grouping keys among them).
inline constexpr int Numero = -1000, Codi = -1001, Carrec = -1002, Nom = -1003, Grup = -1004;
// Fixed columns and their positions.
inline constexpr int Fixes = 5;
inline constexpr int PosNumero = 0, PosCodi = 1, PosCarrec = 2, PosNom = 3, PosGrup = 4;
}  // namespace ColGraella

// Which rows an agent's cache keys give (the filters in force and the
// columns shown).
struct TCriterisFiles {
    bool filtreGrups = false, filtreCarrecs = false;
    QList<int> grups, carrecs;
    bool columnaGrup = false, columnaCarrec = false;
};

// The row keys of one agent from its cache keys, in their order: a key out
// of a filter in force gives nothing; with both the group and the position
// column every key gives a row; otherwise the group (position) that is not
// shown collapses to the filtered value, or none, and repeats are dropped.
QList<TClauEfe> ClausFila(int agent, const std::vector<TClauEfe>& claus, const TCriterisFiles& criteris);

// Compares two rows by a day: rows without a key after those with one;
// then a missing day record after a present one; then a day without a
// shift (none, or only the no-shift id) after one with a shift; then the
// first shifts in shift order. Negative, 0 or positive.
int CompararFiles(TQuaEfectius* efectius, const TLlistaTorns* torns, const TClauEfe* fila1,
                  const TClauEfe* fila2, int dia);

// The days of a list on which some of the agents has a shift (the no-shift
// id counts as none), each shift counted only when the filter is empty or
// holds it: the others are dropped.
QList<int> DiesAmbTorns(TQuaEfectius* efectius, const QList<int>& dies, const QList<int>& agents,
                        const QList<int>& filtre);

class TModelGraella;

// The selected cells as agents and days, range by range: the days of a
// range's columns once, then per row the runs of consecutive days its key
// holds in the cache (DiaDeClau). Fixed cells, header rows and columns
// without a day give nothing.
std::unique_ptr<TQuaSel> SeleccioDeRangs(const TModelGraella& model, const QItemSelection& seleccio);

class TModelGraella : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Rols { RolDia = Qt::UserRole + 1, RolDiaSetmana, RolMes, RolIdentificador };

    TModelGraella(TQuaEfectius* efectius, const TLlistaTorns* torns, const TLisAgents* agents,
                  QObject* pare = nullptr);

    // Captions of the fixed columns (band of the days) and the twelve month
    // names.
    void PosarTitols(const QStringList& titolsFixes, const QStringList& mesos);
    // The timetable line of a shift for the hints ("" for none).
    void PosarTextHorari(std::function<QString(int torn)> text) { textHorari_ = std::move(text); }

    // Rebuilds: the days to show (an empty list gives one column without a
    // day) and the rows of the agents, in their order, each agent held by
    // the cache and the agent list giving its rows (ClausFila); no agent
    // gives one empty row. The grouping is removed.
    void Omplir(const QList<int>& dies, const QList<int>& agents, const TCriterisFiles& criteris);
    // Painting options: weekend shading, incidences and shifts shown.
    void PosarPintura(bool ombrejar, bool veureIncidencies, bool veureTorns);
    bool Ombrejar() const { return ombrejar_; }
    bool VeureIncidencies() const { return veureIncidencies_; }
    bool VeureTorns() const { return veureTorns_; }
    const TLlistaTorns* Torns() const { return torns_; }
    TQuaEfectius* Efectius() const { return efectius_; }

    // Columns and rows.
    int NombreDies() const { return int(dies_.size()); }
    // The day of a column; 0 for a fixed column or the column without a day.
    int DiaColumna(int columna) const;
    int Identificador(int columna) const;
    // The column's day is a Saturday or a Sunday.
    bool CapDeSetmana(int columna) const;
    static bool EsColumnaDia(int columna) { return columna >= ColGraella::Fixes; }
    // The row's key, or nullptr for a group header row or the empty row.
    const TClauEfe* Clau(int fila) const;
    int NombreFiles() const { return int(files_.size()); }
    // The day record of a cell matching its row key (DiaDeClau), created when
    // missing; nullptr when the cell has no day, no key or another group or
    // position.
    TQuaEfeAgeDia* DiaCella(int fila, int columna) const;
    // The cell has a day and a key but the day's group or position is not the
    // key's (drawn in the button face colour).
    bool AltraClau(int fila, int columna) const;

    // Sorting and grouping.
    int ColumnaOrdre() const { return columnaOrdre_; }
    Qt::SortOrder Ordre() const { return ordre_; }
    void sort(int columna, Qt::SortOrder ordre = Qt::AscendingOrder) override;
    // Groups the rows by the group (-1004) or position (-1002) column; 0 or
    // another id removes the grouping.
    void Agrupar(int identificador);
    void Desagrupar();
    int Agrupacio() const { return agrupacio_; }
    bool EsCapcaleraGrup(int fila) const;

    // The widest text of a column (code or name) and its caption, by the
    // caller's measure; once per fill.
    int AmpleMaxim(int columna, const std::function<int(const QString&)>& mesura) const;

    // QAbstractItemModel.
    int rowCount(const QModelIndex& pare = {}) const override;
    int columnCount(const QModelIndex& pare = {}) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccio, Qt::Orientation orientacio, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views that a cell's day changed (one repaint, no rebuild).
    void CellaCanviada(int fila, int columna);
    // The row of a key (first match), -1 when none.
    int FilaDeClau(const TClauEfe& clau) const;
    // The column of a day, -1 when it is not shown.
    int ColumnaDeDia(int dia) const;

private:
    struct TFila {
        TClauEfe clau;
        bool capcalera = false;  // a group header row
        int valorGrup = 0;       // of a header row
    };
    struct TDiaColumna {
        int dia = 0;
        bool capDeSetmana = false;
        int mes = 0;
        QString diaSetmana;
    };
    QString textCodi(const TFila& f) const;
    QString textNom(const TFila& f) const;
    QString textHint(int fila, int columna) const;
    // Stable sort of the key rows by a column and direction.
    void ordenarFiles(std::vector<TFila>& files, int columna, Qt::SortOrder ordre) const;
    void reagrupar();

    TQuaEfectius* efectius_;
    const TLlistaTorns* torns_;
    const TLisAgents* agents_;
    std::function<QString(int)> textHorari_;
    QStringList titolsFixes_, mesos_;
    std::vector<TDiaColumna> dies_;
    std::vector<TFila> files_;
    bool ombrejar_ = false, veureIncidencies_ = true, veureTorns_ = true;
    int columnaOrdre_ = ColGraella::PosCodi;
    Qt::SortOrder ordre_ = Qt::AscendingOrder;
    int agrupacio_ = 0;
};
