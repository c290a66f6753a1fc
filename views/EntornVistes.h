#pragma once
// What the analysis views of the roster window share with the window: the
// roster model (through the interface the staffing cache asks), the agent
// list for codes and names, the staffing cache, the view options, and the
// window's services as hooks: filling the cache for some days, opening an
// agent's record card. A view that owns a period shows it in a period frame
// made by the installed factory (a plain placeholder when none is
// installed).

#include "common/DataHora.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class TLisAgents;
class TLlistaCalendaris;
class TModelQuadrant;
class TQuaEfectius;
class TQuaOpcDat;
class TQuaOpcions;
class TServeiRegistres;

// A period frame as a view uses it.
struct TFramePeriodeVista {
    QWidget* widget = nullptr;
    // Shows the period in the controls and reports a change once.
    std::function<void()> refrescar;
    // Refills the calendar list (after a change of the roster model).
    std::function<void()> carregarCalendaris;
};

// Makes the period frame of a view: for the period (not owned), with the
// callback to run when the period has changed, inside the parent given.
using TFabricaFramePeriode =
    std::function<TFramePeriodeVista(TQuaOpcDat& periode, std::function<void()> canvi, QWidget* pare)>;
// Installs the factory (an empty one removes it); answers the one before.
TFabricaFramePeriode posarFabricaFramePeriode(TFabricaFramePeriode fabrica);
// A frame from the installed factory, or a placeholder label of the frame's
// size that does nothing.
TFramePeriodeVista crearFramePeriode(TQuaOpcDat& periode, std::function<void()> canvi, QWidget* pare);

struct TEntornVistes {
    TModelQuadrant* model = nullptr;
    // Codes and names (nullptr: the id as the code, no name).
    const TLisAgents* agents = nullptr;
    TQuaEfectius* efectius = nullptr;
    TQuaOpcions* opcions = nullptr;
    // For the periods the views make of their own.
    TServeiRegistres* servei = nullptr;
    TLlistaCalendaris* calendaris = nullptr;
    // The moment the main window started (seeds the own periods).
    TDateTime referencia = 0;
    // Fills the cache for the agents over the days; when not set, the cache
    // computes them with the options' shift filter when it is active, unless
    // it holds them so already.
    std::function<void(const QList<int>& agents, const QList<int>& dies)> calcularDies;
    // Opens an agent's record card (the view is the owner); not set: nothing.
    std::function<void(int agent, QWidget* propietari)> obrirAgent;

    void CalcularDies(const QList<int>& agents, const QList<int>& dies) const;
    QString Codi(int agent) const;
    QString Nom(int agent) const;
};

class TQuaDis;
class TQuaOpcHorDia;

// The model objects a view's node tree is built from, by the keys the views
// name them: "QUA" roster model, "EFE" staffing cache, "OPC" view options,
// "DAT" a period, "DIS" availability counters, "OPH" hours-per-day settings.
// None is owned.
struct TObjectesArbre {
    TModelQuadrant* QUA = nullptr;
    TQuaEfectius* EFE = nullptr;
    TQuaOpcions* OPC = nullptr;
    const TQuaOpcDat* DAT = nullptr;
    const TQuaDis* DIS = nullptr;
    const TQuaOpcHorDia* OPH = nullptr;
};

// The change counters a view compares to decide a rebuild.
struct TRevisionsVista {
    quint64 filtres = 0, filtreActiu = 0, totals = 0;
    TDateTime model = 0;
    quint64 revisioModel = 0;
    quint64 periode = 0;
    bool operator==(const TRevisionsVista&) const = default;
    // Of the options' filter stamps and the model (the period and totals
    // counters are left 0).
    static TRevisionsVista De(const TQuaOpcions* opcions, const TModelQuadrant* model);
};
