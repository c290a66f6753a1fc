#pragma once
// What the roster window calls in the frames and views built beside it: the
// period frame, the totals, shifts, hours and summary views, the options
// frame, the assignment frame and the record card of an agent. Each is
// installed once at start-up by the unit that builds it; while one is not
// installed, the window keeps that panel empty and the commands that need it
// disabled.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TEfectius2;
class TQuaEfectius;
class TQuaOpcDat;
class TQuaOpcions;
class TQuaSel;

// A view of tabs 2 to 7 as the roster window drives it. Every call has a
// neutral default, so a view implements only what it has.
class TVistaQuadrant {
public:
    virtual ~TVistaQuadrant();
    virtual QWidget* Finestra() = 0;
    // Totals, shifts, hours, summary and assignment views: refresh from the cache.
    virtual void Actualitzar(TQuaEfectius* efectius);
    // Options frame: show the view options; write the controls into them.
    virtual void Mostrar();
    virtual void DesarOpcions();
    // Options frame: its drop-down-closed flag (read and cleared).
    virtual bool DesplegableTancat();
    // Shifts and summary views (OPCTORNS, OPCRESUM); hours view (OPCHORES).
    virtual QStringList OpcionsPeriode() const;
    virtual QStringList OpcionsHores() const;
    // Assignment frame: the selection and the action code of a popup command.
    virtual void PrepararAssignacio(const QString& codi, const TQuaSel& seleccio);
};

// The period frame on the grid view.
class TFramePeriode {
public:
    virtual ~TFramePeriode();
    virtual QWidget* Finestra() = 0;
    // Reloads its calendar list (the roster model changed).
    virtual void RecarregarCalendaris() = 0;
    // Shows the period's current values.
    virtual void Mostrar() = 0;
};

// What a view is created with: the window (owner), the panel it goes in,
// the window's period, options and staffing cache, and its saved settings
// (OPCTORNS, OPCHORES or OPCRESUM; nullptr when none).
struct TCreacioVista {
    TEfectius2* finestra = nullptr;
    QWidget* panell = nullptr;
    TQuaOpcDat* periode = nullptr;
    TQuaOpcions* opcions = nullptr;
    TQuaEfectius* efectius = nullptr;
    const QStringList* desades = nullptr;
};

using TCrearVista = std::function<std::unique_ptr<TVistaQuadrant>(const TCreacioVista&)>;

struct TGanxosQuadrant {
    // Views 2 to 7.
    TCrearVista CrearFQuaTotals2;
    TCrearVista CrearFQuaTorns;
    TCrearVista CrearFQuaHores;
    TCrearVista CrearFQuaResum;
    TCrearVista CrearFQuaOpcions;
    TCrearVista CrearFQuaAssig;
    // The period frame; its change callback is the window's PeriodeCanviat.
    std::function<std::unique_ptr<TFramePeriode>(const TCreacioVista&, std::function<void()> canviat)>
        CrearFQuaOpcDates;
    // Opens a record in a record card (module 3028 for an agent) owned by a
    // window; answers the record the card ended on.
    std::function<int(int registre, int modul, QWidget* propietari)> ObrirDetallRegistre;
};

// The installed hooks (empty until the units that build them fill them).
TGanxosQuadrant& ganxosQuadrant();
