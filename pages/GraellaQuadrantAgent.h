#pragma once
// The day grid of an agent's (or a group's) roster page: a month, four weeks
// or twelve months of day cells, each holding its date serial, painted as
// stacked bands of the shifts the staffing cache holds for the record that
// day.
//
// The grid's shape is a pure function of the view and its dates (FormaMes,
// FormaVarisDies, FormaAny); the model only answers what a cell shows when
// the view asks (its date, its shifts after the shift filter, its hint), so
// a refresh costs the shape and the cache's computation of the days shown.
// The weekday and month names come from the literal table.

#include "common/DataHora.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class TLlistaTorns;
class TQuaEfeAgeDia;

// The three views of the grid.
enum class TVistaQuadrant { Mes = 0, VarisDies = 1, Any = 2 };

// A view's shape: the day cells row by row (the header row and the year's
// month-name column apart), a date serial or 0 for an empty cell, with the
// texts of the column and row headers.
struct TFormaVista {
    TVistaQuadrant vista = TVistaQuadrant::Mes;
    int files = 0;
    int columnes = 0;
    QList<int> dies;           // files x columnes
    QStringList capcaleres;    // one per column
    QStringList titolsFiles;   // one per row in the year view, else none
    int Dia(int fila, int columna) const {
        return fila >= 0 && fila < files && columna >= 0 && columna < columnes ? dies[fila * columnes + columna] : 0;
    }
    // The dates the cells hold, in cell order (ascending), and the first
    // and last of them (0 when none).
    QList<int> DiesMostrats() const;
    int Primer() const;
    int Darrer() const;
};

// The month view: the weeks from the Monday of the month's first day to the
// Sunday of its last, seven columns (weekday names Monday first); only the
// month's days hold dates.
TFormaVista FormaMes(int any, int mes, const QStringList& nomsDies);
// Four weeks from the Monday of the week of a date, every cell a date.
TFormaVista FormaVarisDies(TDateTime data, const QStringList& nomsDies);
// Twelve months from a first month, one a row (titled with its name from
// the list of twelve names, January first), 31 columns numbered 1 to 31,
// day d of the row's month in column d, empty past the month's length.
TFormaVista FormaAny(int any, int primerMes, const QStringList& nomsMesos);

// A length shared by n parts: each the whole division, the remainder one
// unit each to the first parts; no part below 0.
QList<int> RepartirMida(int total, int n);

class TModelGraellaQuadrant : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles: the cell's date serial (0 none), its shown shift ids (after the
    // shift filter, without the no-shift id), whether a day record is there.
    enum Rols { RolDia = Qt::UserRole + 1, RolTorns, RolTeRegistre };

    explicit TModelGraellaQuadrant(QObject* pare = nullptr);

    void PosarForma(TFormaVista forma);
    const TFormaVista& Forma() const { return forma_; }
    TVistaQuadrant Vista() const { return forma_.vista; }
    // The record's day: nullptr when no cache is bound or the record is not
    // in it.
    std::function<const TQuaEfeAgeDia*(int dia)> DiaRegistre;
    // The shift list (names, abbreviations, colours and order).
    void PosarTorns(const TLlistaTorns* torns) { torns_ = torns; }
    const TLlistaTorns* Torns() const { return torns_; }
    // Shown shifts only of these ids (empty: every shift).
    void PosarFiltre(const QList<int>& filtre) { filtre_ = filtre; }
    const QList<int>& Filtre() const { return filtre_; }
    // The texts of a literal number, and the language for the long dates.
    std::function<QString(int)> TextLiteral;
    int Idioma = 9;

    int DiaCella(const QModelIndex& index) const;
    // The shifts a day record shows under the filter.
    QList<int> TornsMostrats(const TQuaEfeAgeDia* registre) const;
    // The hint of a date cell: the long date, and on a second line the
    // abbreviations of the day's shown shifts when it has any.
    QString Pista(int dia) const;
    // Repaints one day's cell.
    void DiaCanviat(int dia);

    int rowCount(const QModelIndex& pare = {}) const override;
    int columnCount(const QModelIndex& pare = {}) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccio, Qt::Orientation orientacio, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TFormaVista forma_;
    const TLlistaTorns* torns_ = nullptr;
    QList<int> filtre_;
};

// Paints a date cell: white with a silver frame, the shown shifts as bands
// from the top (the shift's colour, its abbreviation in black at the
// largest size from 18 points down that fits, the last band reaching down
// to the cell's bottom), and in the month and four-week views the day
// number at the top left, with the short month name on a month's first and
// last day.
class TDelegatGraellaQuadrant : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegatGraellaQuadrant(QObject* pare = nullptr);
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcio, const QModelIndex& index) const override;
};

// The grid: no scroll bars, a 24-pixel header row, in the year view the
// month names as a row header sized to them; rows and columns share the
// room left (RepartirMida).
class TGraellaQuadrantAgent : public QTableView {
    Q_OBJECT
public:
    explicit TGraellaQuadrantAgent(QWidget* pare = nullptr);
    // Lays rows and columns out for the current size and view.
    void Distribuir();
    // Right button pressed on a cell.
    std::function<void(const QModelIndex&, const QPoint&)> alBotoDret;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
