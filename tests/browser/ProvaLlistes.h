#pragma once
// The record list tests: the record tests' database (FitxaProva.nuc and the
// page fixtures on the shipped script), the record-list services installed
// and a main window of their own that keeps the MDI children, tabs, status
// texts and menus the lists hand it.

#include "../records/FitxaProva.h"

#include "browser/Registre.h"
#include "browser/ServeisRegistre.h"
#include "controls/FinestraPrincipal.h"
#include "support/TestDatabases.h"
#include "support/UiRegistrada.h"

#include <QHash>
#include <functional>
#include <QMenu>
#include <QPointer>
#include <optional>

class TAdvStringGrid;
class TColumnes;
class TConfirmarLlista;

// A main window for the lists: children by Tag, tabs, status panels, menus.
class FinestraLlistes : public TFinestraPrincipal {
public:
    void AfegirFillMDI(QWidget* fill, int tag, const QString& titol, const QIcon& icona = {}) override;
    QWidget* BuscarFillMDI(int tag) const override { return fills.value(tag); }
    bool MostrarFillMDI(int tag) override;
    void AfegirPestanya(const QString& titol, int tag, const QIcon&) override { pestanyes.insert(tag, titol); }
    void TreurePestanya(int tag) override { pestanyes.remove(tag); }
    void SeleccionarPestanya(int tag) override { triada = tag; }
    bool TancamentPermes() const override { return true; }
    void Ocupat(int canvi, QWidget* = nullptr) override { ocupat += canvi; }
    void AfegirFitxaOberta(TFitxaRegistrada*) override {}
    void TitolFitxaCanviat(TFitxaRegistrada*) override {}
    void TreureFitxaOberta(TFitxaRegistrada*) override {}
    void TextEstat(int panel, const QString& text) override { estat[panel] = text; }
    QIcon IconaModul(int) const override { return icona; }
    void UnirMenu(QMenu* menu, bool actiu) override;

    QHash<int, QPointer<QWidget>> fills;
    QHash<int, QString> pestanyes;
    QHash<int, QIcon> icones;
    QString estat[3];
    QStringList menus;
    QIcon icona;
    int triada = 0;
    int mostrats = 0;
    int ocupat = 0;
};

// On MariaDB through the ODBC data source (the parameter BD_MYSQL_ODBC) the
// data source is written in a user file of the test's own, and its entry is
// removed once the test is over.
class ProvaLlistes : public ProvaFitxa {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the window's search has handed over all its rows.
    static void esperar(TRegistre* r);
    // Runs the action once the next modal list is up (its search done).
    static void quanObert(std::function<void(TRegistre*)> accio);
    // The record ids of a tree in row order.
    static QList<int> ids(TArbreLlista* arbre);
    // n active records of a module from the id given, modified at that moment.
    void afegirRegistres(int modul, int primer, int n, const QString& modificat) const;
    // Closes every list window left open.
    static void tancarLlistes();
    // Opens the module's list in the browse mode (MDI), its first search
    // done; the window, nullptr when none opened.
    TRegistre* obrirLlista(int modul, std::optional<QList<int>> restriccio = std::nullopt);
    // A picture of the window with its search panel shown, listed again.
    static void fotografiar(TRegistre* r, const QString& nom);
    // Chooses the rows by mouse (a click, then control-clicks), opens the row
    // popup with a right click over the last one and clicks the entry.
    static void clicPopup(TRegistre* r, const QList<int>& ids, QAction* entrada);
    // The same for a bulk action. The confirm dialog that opens is run by
    // the driver: the hook given is set, "Continuar" clicked, and once the
    // action ended a picture is taken and a dialog that stays (a record
    // failed) is closed.
    static void accioPopup(TRegistre* r, const QList<int>& ids, QAction* entrada, const QString& pantalla,
                           std::function<void(TConfirmarLlista*)> preparar = {});
    // The ids of the columns a list shows, in their order: those shown with
    // a width (a new window fits their widths to its rows).
    static QStringList columnesMostrades(TRegistre* r);
    // The column chooser of a list from its column button: accio runs on it
    // once it is up, then a picture is taken, and a chooser that stays open
    // is cancelled.
    static void alSelectorColumnes(TRegistre* r, const QString& pantalla, const std::function<void(TColumnes*)>& accio);
    // A click on the check box of a grid's cell.
    static void clicMarca(TAdvStringGrid* g, int fila, int col);
    // The row of a grid whose name column (2, a value-list window's) holds
    // the text (-1: none).
    static int filaDe(TAdvStringGrid* g, const QString& nom);

    FinestraLlistes finestra_;
    TFinestraPrincipal* finestraAnterior_ = nullptr;
    TServeisRegistre serveis_;
    testdb::UiRegistrada ui_{0};
    std::unique_ptr<testdb::OdbcUserFile> odbc_;
};
