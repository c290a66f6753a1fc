/*
 * Fills the roster window's hooks with factories, so the window can create its frames and views
 * without knowing their classes. A factory takes the window's creation data, builds the widget
 * inside the given panel and returns it in a small wrapper, or returns null when data it cannot do
 * without is absent. The window then talks to the wrapper, which forwards calls to the widget for
 * as long as that exists. The views that analyse the roster also receive an environment assembled
 * by entornDe, and get their period frames from a separate factory installed at the end.
 */
#include "views/VistesQuadrant.h"

#include "data/Context.h"
#include "data/FitxesObertes.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/QuaEfectius.h"
#include "roster/QuaSeleccio.h"
#include "views/EntornVistes.h"
#include "views/FQuaAssig.h"
#include "views/FQuaOpcDates.h"
#include "views/FQuaOpcions.h"
#include "views/GanxosQuadrant.h"
#include "views/QuaHores.h"
#include "views/QuaResum.h"
#include "views/QuaTorns.h"
#include "views/QuaTotals2.h"

#include <QPointer>
#include <QWidget>

namespace {

// Asked for again on every call, so a view gets the groups in force when it is created, not those
// at installation. Callers must expect null.
TGrups* grupsActuals() { return quadrant().Grups(); }

TLlistaCalendaris* calendarisActuals() {
    TGrups* g = grupsActuals();
    return g ? g->Calendaris() : nullptr;
}

int obrirFitxa(int registre, int modul, QWidget* propietari) {
    TFitxesObertes* fitxes = marc().fitxesObertes;
    // With no register of open cards the answer is 0 and nothing opens.
    return fitxes ? fitxes->ObrirDetallRegistre(registre, modul, {}, propietari) : 0;
}

// What the analysis views read, taken from the window's creation data.
TEntornVistes entornDe(const TCreacioVista& c) {
    TEntornVistes e;
    TGrups* g = grupsActuals();
    // The model is reached only through the effectives, so without them the views get a null model
    // too.
    e.model = c.efectius ? c.efectius->Model() : nullptr;
    e.agents = g ? g->Agents() : nullptr;
    e.efectius = c.efectius;
    e.opcions = c.opcions;
    e.servei = quadrant().Servei();
    e.calendaris = g ? g->Calendaris() : nullptr;
    e.referencia = g ? g->DataReferencia() : DataHoraLocal();
    // The summary opens an agent the way the grid does: one opening for both.
    e.obrirAgent = [](int agent, QWidget* propietari) {
        // The hook is looked up when an agent is opened, not when the environment is built, so a
        // hook replaced later is honoured and an empty one does nothing.
        if (ganxosQuadrant().ObrirDetallRegistre) ganxosQuadrant().ObrirDetallRegistre(agent, 3028, propietari);
    };
    return e;
}

// A view owned through its widget: the window lets the view go before its
// panels, so the widget is deleted here unless Qt already did.
template <class W>
class TVistaSobre : public TVistaQuadrant {
public:
    explicit TVistaSobre(W* w) : w_(w) {}
    ~TVistaSobre() override { delete w_.data(); }
    QWidget* Finestra() override { return w_; }

protected:
    // Can be null while the wrapper still lives, so derived classes test it before forwarding a
    // call.
    W* w() const { return w_.data(); }

private:
    // Qt clears this pointer when the widget is destroyed, for instance along with its parent
    // panel; the destructor's delete then has no effect instead of freeing the widget twice.
    QPointer<W> w_;
};

// Offers no period settings of its own, because the totals work on the window's period object.
class TVistaTotals final : public TVistaSobre<TFQuaTotals2> {
public:
    using TVistaSobre::TVistaSobre;
    void Actualitzar(TQuaEfectius* efectius) override {
        if (w()) w()->Actualitzar(efectius);
    }
};

class TVistaTorns final : public TVistaSobre<TFQuaTorns> {
public:
    using TVistaSobre::TVistaSobre;
    void Actualitzar(TQuaEfectius* efectius) override {
        if (w()) w()->Actualitzar(efectius);
    }
    // Once the widget is gone there is nothing to read the settings from, and the caller gets an
    // empty list.
    QStringList OpcionsPeriode() const override { return w() ? w()->OpcionsPeriode() : QStringList(); }
};

class TVistaHores final : public TVistaSobre<TFQuaHores> {
public:
    using TVistaSobre::TVistaSobre;
    void Actualitzar(TQuaEfectius* efectius) override {
        if (w()) w()->Actualitzar(efectius);
    }
    QStringList OpcionsHores() const override { return w() ? w()->OpcionsHores() : QStringList(); }
};

class TVistaResum final : public TVistaSobre<TFQuaResum> {
public:
    using TVistaSobre::TVistaSobre;
    void Actualitzar(TQuaEfectius* efectius) override {
        if (w()) w()->Actualitzar(efectius);
    }
    QStringList OpcionsPeriode() const override { return w() ? w()->OpcionsPeriode() : QStringList(); }
};

class TVistaOpcions final : public TVistaSobre<TFQuaOpcions> {
public:
    using TVistaSobre::TVistaSobre;
    void Mostrar() override {
        if (w()) w()->Mostrar();
    }
    void DesarOpcions() override {
        if (w()) w()->DesarOpcions();
    }
    bool DesplegableTancat() override { return w() && w()->ConsumirDesplegableTancat(); }
};

class TVistaAssig final : public TVistaSobre<TFQuaAssig> {
public:
    using TVistaSobre::TVistaSobre;
    // The effectives passed in are ignored; this frame refreshes from what it was given at
    // creation.
    void Actualitzar(TQuaEfectius*) override {
        if (w()) w()->Actualitzar();
    }
    void PrepararAssignacio(const QString& codi, const TQuaSel& seleccio) override {
        // Passes on the address of the caller's selection, which is only certain to exist until
        // this call returns.
        if (w()) w()->PrepararAssignacio(codi, &seleccio);
    }
};

// Owns its widget in the same way as TVistaSobre, but stands apart because the window expects a
// TFramePeriode here.
class TPeriodeGraella final : public TFramePeriode {
public:
    explicit TPeriodeGraella(TFQuaOpcDates* f) : f_(f) {}
    ~TPeriodeGraella() override { delete f_.data(); }
    QWidget* Finestra() override { return f_; }
    void RecarregarCalendaris() override {
        if (f_) f_->CarregarCalendaris();
    }
    void Mostrar() override {
        if (f_) f_->Refrescar();
    }

private:
    QPointer<TFQuaOpcDates> f_;
};

}  // namespace

// The factories capture nothing, so installing them needs no groups or roster loaded yet; both are
// looked up when a factory runs.
void InstalarVistesQuadrant() {
    TGanxosQuadrant& g = ganxosQuadrant();
    g.CrearFQuaOpcDates = [](const TCreacioVista& c, std::function<void()> canviat) -> std::unique_ptr<TFramePeriode> {
        if (!c.periode) return nullptr;
        auto* f = new TFQuaOpcDates(c.panell, calendarisActuals(), c.periode);
        // Set after construction, so the window is not called back while the frame is still being
        // built.
        f->canviPeriode = std::move(canviat);
        return std::make_unique<TPeriodeGraella>(f);
    };
    g.CrearFQuaTotals2 = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        // The view keeps a reference to this period, so it must exist now and outlive the view.
        if (!c.periode) return nullptr;
        auto* v = new TFQuaTotals2(entornDe(c), *c.periode, nullptr, c.panell);
        return std::make_unique<TVistaTotals>(v);
    };
    g.CrearFQuaTorns = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        // No period is required here: the view has its own, built from the saved settings, or from
        // defaults when there are none.
        return std::make_unique<TVistaTorns>(new TFQuaTorns(entornDe(c), c.desades, c.panell));
    };
    g.CrearFQuaHores = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        return std::make_unique<TVistaHores>(new TFQuaHores(entornDe(c), c.desades, c.panell));
    };
    g.CrearFQuaResum = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        if (!c.periode) return nullptr;
        // Takes both the saved settings and the window's period, so unlike the shifts and hours
        // views it cannot be made without the latter.
        return std::make_unique<TVistaResum>(new TFQuaResum(entornDe(c), c.desades, *c.periode, c.panell));
    };
    g.CrearFQuaOpcions = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        if (!c.opcions) return nullptr;
        return std::make_unique<TVistaOpcions>(new TFQuaOpcions(c.panell, c.opcions, grupsActuals()));
    };
    g.CrearFQuaAssig = [](const TCreacioVista& c) -> std::unique_ptr<TVistaQuadrant> {
        if (!c.opcions) return nullptr;
        return std::make_unique<TVistaAssig>(new TFQuaAssig(c.panell, grupsActuals(), c.opcions));
    };
    // The agent opening set up in entornDe comes back through this hook, so the grid and the
    // summary end in the same obrirFitxa.
    g.ObrirDetallRegistre = [](int registre, int modul, QWidget* propietari) {
        return obrirFitxa(registre, modul, propietari);
    };
    // The analysis views' own periods move in the same frame as the grid's.
    posarFabricaFramePeriode([](TQuaOpcDat& periode, std::function<void()> canvi, QWidget* pare) {
        auto* f = new TFQuaOpcDates(pare, calendarisActuals(), &periode);
        f->canviPeriode = std::move(canvi);
        TFramePeriodeVista r;
        // The two functions below may be kept longer than the widget, so they hold a guarded
        // pointer and do nothing once it is destroyed. No wrapper deletes this frame, unlike the
        // grid's; it is left to its parent.
        QPointer<TFQuaOpcDates> p(f);
        r.widget = f;
        r.refrescar = [p] {
            if (p) p->Refrescar();
        };
        r.carregarCalendaris = [p] {
            if (p) p->CarregarCalendaris();
        };
        return r;
    });
}
