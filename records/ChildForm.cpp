/*
 * Opens forms inside the tabs of a page control and keeps the tables that turn a page class name
 * or configuration index into a factory. ObrirFormulariFill makes a sheet, leaves its panel in
 * panellPendent and runs the factory; the TChildForm constructor picks the panel up from there, so
 * factories need not pass a parent. The counter, the pending panel and the class table are shared
 * by the whole process and have no locking, so they belong to the GUI thread like the widgets.
 */
#include "records/ChildForm.h"

#include "controls/Contenidors.h"
#include "data/DefElement.h"
#include "records/Reg.h"

#include <QHash>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Raised before the sheet is made, so the first sheet is number 1. A call without a page control
// uses up a number too.
int comptadorFulls = 0;
// The panel that the next child form made without a parent docks into.
QPointer<TPanel> panellPendent;
}  // namespace

int ComptadorFulls() { return comptadorFulls; }

TChildForm::TChildForm(QWidget* pare) : QWidget(pare) {
    setObjectName(QStringLiteral("ChildForm"));
    setWindowTitle(QStringLiteral("ChildForm"));
    resize(146, 74);
    if (!pare && panellPendent) {
        // Docked: a child of the sheet's panel, filling it.
        TPanel* panell = panellPendent;
        // Cleared at once, so that only the first parentless form made by a factory docks; a
        // second one, such as a helper window, becomes a window of its own.
        panellPendent = nullptr;
        setParent(panell);
        // Stays false for a form created with a parent, even if ObrirFormulariFill later moves it
        // into the panel.
        acoblat_ = true;
    } else if (!pare) {
        setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
    }
}

TChildForm::~TChildForm() = default;

// Has to run inside the factory: afterwards the form joins the panel's layout, which resizes it,
// and the designed size would be lost.
void TChildForm::FormCreate() {
    AmpladaDisseny = width();
    AlcadaDisseny = height();
}

// Only stores the description's pointer; ownership stays outside the sheet until
// ConservarDescripcio is called.
TFormSheet::TFormSheet(QTabWidget* pagines, const QString& titol, TDefElement* descripcio)
    : TTabSheet(pagines), Descripcio(descripcio), Pagines(pagines), Numero(comptadorFulls) {
    element = descripcio;
    setObjectName(QStringLiteral("Sheet%1").arg(Numero));
    Panel = new TPanel(this);
    Panel->setObjectName(QStringLiteral("SheetPanel%1").arg(Numero));
    Panel->setFrameShape(QFrame::NoFrame);
    auto* disposicio = new QVBoxLayout(this);
    disposicio->setContentsMargins(0, 0, 0, 0);
    disposicio->addWidget(Panel);
    // ObrirFormulariFill adds the form through Panel->layout(), so the panel must have this layout
    // from the start.
    auto* interior = new QVBoxLayout(Panel);
    interior->setContentsMargins(0, 0, 0, 0);
    const int index = pagines->addTab(this, titol);
    // An untitled sheet shows its object name, for example "Sheet7".
    if (titol.isEmpty()) pagines->setTabText(index, objectName());
}

TFormSheet::~TFormSheet() = default;

// Call it only when no form owns the description, or it would be deleted twice. A repeated call
// changes nothing.
void TFormSheet::ConservarDescripcio() {
    if (Descripcio && !propia_) propia_.reset(Descripcio);
}

TChildForm* ObrirFormulariFill(const TFabricaPagina& fabrica, QTabWidget* pagines, const QString& titol,
                               TDefElement* descripcio) {
    ++comptadorFulls;
    if (!pagines) return nullptr;
    // Painting is held back until the form is in place; both outcomes below reach the line that
    // turns it on again.
    pagines->setUpdatesEnabled(false);
    auto* full = new TFormSheet(pagines, titol, descripcio);
    TChildForm* form = nullptr;
    // A factory that throws is treated like one that returns nullptr, so the exception does not
    // reach the caller.
    try {
        panellPendent = full->Panel;
        form = fabrica ? fabrica(full) : nullptr;
    } catch (...) {
        form = nullptr;
    }
    // Cleared even if no form took it, otherwise the next parentless form made anywhere would dock
    // into this sheet.
    panellPendent = nullptr;
    if (form) {
        // Covers factories that gave their form another parent.
        if (form->parentWidget() != full->Panel) form->setParent(full->Panel);
        full->Panel->layout()->addWidget(form);
        form->show();
    } else {
        full->ConservarDescripcio();
    }
    full->Form = form;
    pagines->setUpdatesEnabled(true);
    pagines->setCurrentWidget(full);
    return form;
}

// ---- the page-class table -------------------------------------------------

namespace {
// An entry may exist without a factory: the fixed names start that way and return to it when taken
// out.
struct EntradaClasse {
    QString nom;
    TFabricaPagina fabrica;
    bool fixa = false;
    bool sensePaginaAvisada = false;  // its missing factory was reported
    int longitudNom = 0;              // what the page's name field shows (0: any name)
};

QList<EntradaClasse>& classes() {
    // Built on first use, so classes can be registered during static initialisation whatever the
    // order of the source files.
    static QList<EntradaClasse> c = [] {
        QList<EntradaClasse> fixes;
        for (const char* nom : {"TRegAgent01", "TRegLloc01", "TRegPersona01", "TRegTorn01", "TRegAgent04",
                                "TRegAgentCicle01", "TRegIntervalTemps01", "TRegRotacio01", "TRegVincles01",
                                "TRegTornCla01", "TRegCalendari01", "TRegVinclesCal01", "TRegQasAgeTor01",
                                "TRegQasTorAge01", "TReg3"})
            fixes.append({QString::fromLatin1(nom), {}, true});
        return fixes;
    }();
    return c;
}

bool prohibida(const QString& classe) {
    return classe.compare(QLatin1String("TReg"), Qt::CaseInsensitive) == 0 ||
           classe.compare(QLatin1String("TRegQasAgent01"), Qt::CaseInsensitive) == 0;
}

// The pointer leads into the list, and adding or removing an entry can invalidate it, so use it at
// once and do not keep it.
EntradaClasse* entrada(const QString& classe) {
    const QString nom = classe.trimmed();
    for (auto& e : classes())
        if (e.nom.compare(nom, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}
}  // namespace

bool RegistrarClassePagina(const QString& classe, const TFabricaPagina& fabrica) {
    const QString nom = classe.trimmed();
    if (nom.isEmpty() || prohibida(nom)) return false;
    if (EntradaClasse* e = entrada(nom)) {
        // Registering again replaces the factory and allows a new report of its absence, but keeps
        // the name length already set.
        e->fabrica = fabrica;
        e->sensePaginaAvisada = false;
        return true;
    }
    classes().append({nom, fabrica, false});
    return true;
}

TFabricaPagina ClassePagina(const QString& classe) {
    const EntradaClasse* e = entrada(classe);
    return e ? e->fabrica : TFabricaPagina();
}

bool ClasseRegistrada(const QString& classe) { return entrada(classe) != nullptr; }

// For a listed class without a factory the first call gives true and the next ones false, until
// registering or taking out the class resets the mark.
bool AvisarClasseSenseFabrica(const QString& classe) {
    EntradaClasse* e = entrada(classe);
    if (!e || e->fabrica || e->sensePaginaAvisada) return false;
    e->sensePaginaAvisada = true;
    return true;
}

QStringList ClassesPagina() {
    QStringList noms;
    for (const auto& e : classes()) noms << e.nom;
    return noms;
}

void TreureClassePagina(const QString& classe) {
    auto& c = classes();
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c[i].nom.compare(classe.trimmed(), Qt::CaseInsensitive) != 0) continue;
        // A fixed entry loses its factory but keeps its place and name length; any other entry
        // disappears whole.
        if (c[i].fixa) {
            c[i].fabrica = {};
            c[i].sensePaginaAvisada = false;
        } else
            c.removeAt(i);
        return;
    }
}

bool PosarLongitudNomClasse(const QString& classe, int longitud) {
    EntradaClasse* e = entrada(classe);
    if (!e) return false;
    // A negative length becomes 0, which means no limit.
    e->longitudNom = std::max(0, longitud);
    return true;
}

int LongitudNomClasse(const QString& classe) {
    const EntradaClasse* e = entrada(classe);
    return e ? e->longitudNom : 0;
}

// ---- the configuration-page table -------------------------------------------

int IndexClasseConfiguracio(int modul) { return modul == 0 ? 0 : -1; }

// Only index 0 has a factory, so the -1 that IndexClasseConfiguracio gives for other modules leads
// to an empty one.
TFabricaPagina ClasseConfiguracio(int index) {
    if (index != 0) return {};
    return [](TFormSheet*) -> TChildForm* {
        // Made without a parent on purpose, so that it docks into the pending panel.
        auto* p = new TReg();
        p->FormCreate();
        return p;
    };
}
