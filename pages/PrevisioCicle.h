#pragma once
// The preview grid of a cycle assignment: one row per agent target (check
// box, agent code, hidden state, displacement and unit), then one column per
// day of the assignment's period. A day cell shows the shifts the chosen
// rotation gives that target on that day, as coloured bands with the shifts'
// abbreviations.
//
// Cells are never stored: each one is asked of the roster model when the view
// wants it, by the same rule the model expands the saved assignment with (the
// assignment's day index, TCicleAssig::IndexDia, by range or by calendar,
// then TRotacio::DiaDesplacat with the row's displacement), so the preview
// shows what the model will compute for the target, days outside the
// assignment empty. The rotation too is looked up in the model each time, by
// its id: a rotation saved elsewhere replaces the model's object (the old one
// stays alive for those that held it), and the preview follows the new one.

#include "common/DataHora.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QList>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class TCicleAssig;
class TGrups;
class TRotacio;

// One target row.
struct TFilaPrevisio {
    int tipus = 0;         // 0 agent, 1 group
    int id = 0;            // the target's record id
    QString codi;          // the agent's code
    int desplacament = 0;  // the row's own displacement, in days
    bool setmanes = false; // shown in weeks (unit "S") instead of days ("D")
    bool marcat = false;   // chosen for removal
    // The displacement stored in the target's link (days), for a target the
    // record had when it was loaded.
    std::optional<int> desat;
};

class TModelPrevisioCicle : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColMarca = 0, ColCodi = 1, ColEstat = 2, ColDesplacament = 3, ColUnitat = 4;
    static constexpr int PrimeraColumnaDia = 5;
    // Roles: the shift ids of a day cell (QList<int>), the day of a column
    // (whole day number), and the row's kind and id.
    enum Rols { RolTorns = Qt::UserRole + 1, RolDia, RolTipus, RolId };

    explicit TModelPrevisioCicle(QObject* pare = nullptr);
    ~TModelPrevisioCicle() override;

    // The roster model the cells are asked of (not owned).
    void PosarGrups(const TGrups* grups);
    const TGrups* Grups() const { return grups_; }

    // The assignment the cells follow: its rotation (0 none), item module,
    // start and end (FiObert when it has none), and the calendar it follows
    // (0: the date range). The columns stay.
    void PosarFase(int rotacio, int modul, TDateTime inici, TDateTime fi, int calendari);
    // The columns: the days given, in order.
    void PosarDies(const QList<int>& dies);
    void PosarAssignacio(int rotacio, int modul, TDateTime inici, TDateTime fi, int calendari,
                         const QList<int>& dies) {
        PosarFase(rotacio, modul, inici, fi, calendari);
        PosarDies(dies);
    }
    // The common displacement (days) and whether each row has its own.
    void PosarDesplacamentComu(int dies, bool perFila);
    // The rows' own displacements are the ones stored with the rotation
    // shown: one beyond the largest displacement (the rotation was shortened
    // since) is used and shown whole, as the roster model applies it.
    void PosarDesplacamentsDesats(bool desats);
    int DesplacamentComu() const { return desplacamentComu_; }
    bool PerFila() const { return perFila_; }
    // Cells can be edited (the card is in new or change mode).
    void PosarEditable(bool editable) { editable_ = editable; }
    // The display texts of the units "D" and "S".
    void PosarTextsUnitats(const QString& dies, const QString& setmanes);
    const QString& TextUnitat(bool setmanes) const { return setmanes ? textSetmanes_ : textDies_; }
    // Header texts of the code and displacement columns.
    void PosarTitols(const QString& codi, const QString& desplacament);

    // The rotation as the roster model holds it now (nullptr when it holds none).
    const TRotacio* Rotacio() const;
    int Modul() const { return modul_; }
    int Longitud() const;
    // The largest displacement in days (the rotation's length - 1; 0 without one).
    int DesplacamentMaxim() const;
    const QList<int>& Dies() const { return dies_; }
    // The roster model changed since the assignment was last given: what
    // hangs on it (the rotation's length, hence the period without an end
    // and the largest displacement) is to be given again.
    bool ModelCanviat() const;

    // ---- rows ----
    int NombreFiles() const { return int(files_.size()); }
    const TFilaPrevisio& Fila(int fila) const { return files_[fila]; }
    int FilaDeId(int tipus, int id) const;
    // Appends rows in one insertion (ids already present are left out);
    // answers how many were added.
    int AfegirFiles(const QList<TFilaPrevisio>& files);
    void TreureFila(int fila);
    void TreureFiles(int tipus);
    // Sorts the rows by agent code (ascending).
    void OrdenarPerCodi();
    void PosarMarcat(int fila, bool marcat);
    // The row's own displacement (days) and unit; a value whose magnitude
    // is beyond the largest displacement becomes 0, unless the rows hold
    // the stored displacements (PosarDesplacamentsDesats). An edit of the
    // cells (setData) beyond the bound is refused, but for the row's stored
    // displacement typed back (with the rotation it was stored with).
    void PosarDesplacamentFila(int fila, int dies, bool setmanes);

    // The displacement a row's cells use, in days: the row's own in
    // per-target mode when within the largest displacement or stored with
    // the rotation shown, else the common one.
    int DesplacamentFila(int fila) const;
    // The shift list of a day cell (empty: nothing or a free day).
    QList<int> TornsCella(int fila, int columna) const;
    // The day of a day column; 0 for other columns.
    int DiaColumna(int columna) const;
    // Saturday or Sunday (ISO weekday 6 or 7).
    static bool CapDeSetmana(int dia);
    // The header text of a day: by range the day of the month, a blank and
    // the first letter of the month's name in upper case; by calendar the
    // first three letters of the month's name. The name is the month's own
    // in the program's language, as a calendar's title writes it ("gener"),
    // not the form a date puts after the day ("de gen.").
    static QString TextCapcaleraDia(int dia, bool calendari);

    // Called after a row's displacement was edited in the grid (row).
    std::function<void(int)> DesplacamentEditat;
    // The check box of a row changed.
    std::function<void(int)> MarcaCanviada;

    int rowCount(const QModelIndex& pare = {}) const override;
    int columnCount(const QModelIndex& pare = {}) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccio, Qt::Orientation orientacio, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valor, int rol = Qt::EditRole) override;

private:
    QString pista(int fila, int columna) const;

    const TGrups* grups_ = nullptr;
    std::unique_ptr<TCicleAssig> fase_;  // its rotation id is the preview's rotation
    quint64 revisioModel_ = 0;           // the model's revision when the assignment was given
    int modul_ = 0;
    bool perCalendari_ = false;
    QList<int> dies_;
    QList<TFilaPrevisio> files_;
    int desplacamentComu_ = 0;
    bool perFila_ = false;
    bool desats_ = false;
    bool editable_ = false;
    QString textDies_, textSetmanes_, titolCodi_, titolDesplacament_;
};

// The header of the grid: the displacement title spans its column and the
// unit column.
class TCapcaleraPrevisio : public QHeaderView {
    Q_OBJECT
public:
    explicit TCapcaleraPrevisio(QWidget* pare = nullptr);
    // The width the widest of the sections from des on needs to show its
    // text whole, in the header's font and style; 0 when there is none.
    int AmpleTextos(int des) const;

protected:
    void paintSection(QPainter* pintor, const QRect& rect, int seccio) const override;
};

// The grid view: the spanning header, the band delegate, one width for
// every day column and a hook when it is resized.
class TTaulaPrevisio : public QTableView {
    Q_OBJECT
public:
    explicit TTaulaPrevisio(QWidget* pare = nullptr);
    // Every day column takes this width.
    void PosarMidaDies(int amplada);
    std::function<void()> alRedimensionar;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Paints the day cells as bands and gives the editors of the displacement
// (a number) and of its unit (a drop-down list of the units).
class TDelegatPrevisioCicle : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegatPrevisioCicle(QObject* pare = nullptr);
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* pare, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The displacement's editor is as wide as its digits need in its font
    // (its narrow cell would hide them): it grows over the cells at its right.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcio,
                              const QModelIndex& index) const override;
};

// The point size an abbreviation is written with in a band: the first size
// (10 unless given), one point smaller while the text (measured at a size)
// is wider than the cell's width - 6 or taller than the band's height - 4,
// stopping once below 4.
int MidaLletraBanda(const std::function<QSize(int)>& mesura, int ampleCella, int altBanda, int primera = 10);
// The size of the day cells: with W and H the room left for them, n day
// columns and r rows, min(W div n, 112) by min(H div r, 96) kept at 28 : 24
// when 28 x 24 cells fit, else 28 x 24; never narrower than ampleMinim, the
// width the day headers need to show whole (the grid then scrolls).
QSize MidaCelles(int W, int H, int n, int r, int ampleMinim = 0);
