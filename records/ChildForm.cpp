#include "records/ChildForm.h"

#include "controls/Contenidors.h"
#include "data/DefElement.h"

#include <QHash>
#include <QTabWidget>
#include <QVBoxLayout>

TChildForm::TChildForm(QWidget* pare) : QWidget(pare) {}
TChildForm::~TChildForm() = default;

void TChildForm::FormCreate() {
    AmpladaDisseny = width();
    AlcadaDisseny = height();
}

TFormSheet::TFormSheet(QTabWidget* pagines, const QString& titol, TDefElement* descripcio)
    : QWidget(pagines), Descripcio(descripcio), Pagines(pagines) {
    Panel = new TPanel(this);
    auto* disposicio = new QVBoxLayout(this);
    disposicio->setContentsMargins(0, 0, 0, 0);
    disposicio->addWidget(Panel);
    pagines->addTab(this, titol);
}

TChildForm* ObrirFormulariFill(const TFabricaPagina& fabrica, QTabWidget* pagines, const QString& titol,
                               TDefElement* descripcio) {
    auto* full = new TFormSheet(pagines, titol, descripcio);
    TChildForm* form = fabrica ? fabrica(full) : nullptr;
    full->Form = form;
    pagines->setCurrentWidget(full);
    return form;
}

namespace {
struct EntradaClasse {
    QString nom;
    TFabricaPagina fabrica;
};
QList<EntradaClasse>& classes() {
    static QList<EntradaClasse> c;
    return c;
}
}  // namespace

void RegistrarClassePagina(const QString& classe, const TFabricaPagina& fabrica) {
    for (auto& e : classes())
        if (e.nom.compare(classe, Qt::CaseInsensitive) == 0) {
            e.fabrica = fabrica;
            return;
        }
    classes().append({classe, fabrica});
}

TFabricaPagina ClassePagina(const QString& classe) {
    for (const auto& e : classes())
        if (e.nom.compare(classe.trimmed(), Qt::CaseInsensitive) == 0) return e.fabrica;
    return {};
}

QStringList ClassesPagina() {
    QStringList noms;
    for (const auto& e : classes()) noms << e.nom;
    return noms;
}
