/*
 * Editor window for one element of a value list: it shows the element as stored, lets the user
 * change it or create a new one, and saves or deletes it. The mode drives it: 0 views, 1 creates,
 * 2 changes, and aplicarMode turns the mode into what the widgets allow. carregar fills the
 * fields, one grid row per related list and the elements chosen there, then applies the mode.
 * Saving gathers all this into one TDadesElement, validates it and writes it. A write whose
 * outcome is unknown leaves the window open until a read-back settles it through rellegirDesat.
 */
#include "records/GesDespEle.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Edicions.h"
#include "controls/Graella.h"
#include "controls/ObjectesControl.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/ElementsLlista.h"
#include "data/ElementsLlistes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/Transaccio.h"
#include "records/GesDesp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString lit(int n) { return TextLiteral(n); }

// A write that failed (the statement rolled back): save, delete.
constexpr int LitNoDesat = 80910, LitNoEsborrat = 80911;

// May be null, so callers test it before reading related lists or dependencies.
const TLlistesDesp* llistes() { return marc().llistesDesp.get(); }

// Auto-default is turned off because Qt gives it to push buttons inside a dialog, and Enter in a
// field would then click one of them instead of moving on.
TBitBtn* boto(QWidget* pare, const QString& nom, int text) {
    auto* b = new TBitBtn(pare);
    b->setObjectName(nom);
    b->setText(lit(text));
    b->setAutoDefault(false);
    return b;
}

// The multiple choice of a related list's elements: a check-list drop-down
// "CLEOpcions" with the chosen ones ticked. nullopt when cancelled.
std::optional<QList<int>> triarElements(QWidget* pare, const QString& etiqueta, int llista, const QList<int>& marcats) {
    // The dialog lives on the stack and runs modally, so its widgets are gone on return and the
    // chosen ids have to be collected before that.
    QDialog d(pare);
    d.setWindowTitle(lit(29733));
    d.resize(380, 228);
    auto* v = new QVBoxLayout(&d);
    auto* etiq = new TLabel(&d);
    etiq->setObjectName(QStringLiteral("Etiq"));
    etiq->setText(etiqueta);
    v->addWidget(etiq);
    auto* cle = new TCheckListEdit(&d);
    cle->setObjectName(QStringLiteral("CLEOpcions"));
    cle->setMinimumWidth(350);
    if (const TElementsLlista* e = elementsLlista(llista))
        for (const TElementsLlista::Element& el : e->elements) cle->afegir(el.elem.nom, el.elem.id);
    // Ticks go by the id stored with each item, not by position, so the order in which the list
    // gives its elements does not matter. Ids in marcats that the list does not hold get no tick
    // and are missing from the result.
    for (int i = 0; i < cle->count(); ++i) cle->marcar(i, marcats.contains(IdObjecte(cle->objecte(i))));
    v->addWidget(cle);
    v->addStretch();
    auto* h = new QHBoxLayout;
    auto* sel = boto(&d, QStringLiteral("BotoSel"), 42120);
    auto* tancar = boto(&d, QStringLiteral("BotoTancar"), 1036);
    h->addStretch();
    h->addWidget(sel);
    h->addWidget(tancar);
    h->addStretch();
    v->addLayout(h);
    QObject::connect(sel, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(tancar, &QPushButton::clicked, &d, &QDialog::reject);
    // Cancelling is kept apart from accepting with nothing ticked: the first gives nullopt and the
    // caller leaves its row alone, the second gives an empty list and the row is cleared.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    QList<int> r;
    for (const QVariant& o : objectesMarcats(cle)) r << IdObjecte(o);
    return r;
}

}  // namespace

// Hook for the record picker that BotoLitClick uses. It returns a reference to one function-local
// static, so assigning to it installs the picker for the whole program. It starts out empty, and
// calling an empty std::function throws, hence the tests in aplicarMode and BotoLitClick.
std::function<std::optional<QList<int>>(int, const QList<int>&)>& seleccionarRegistres() {
    static std::function<std::optional<QList<int>>(int, const QList<int>&)> f;
    return f;
}

// The manager is read just here: its title and alternative code are copied, so later steps do not
// need the pointer. It also becomes the parent when no other parent is given. Without a manager
// the title stays empty and the alternative code can be edited.
TGesDespEle::TGesDespEle(int element, int llista, int mode, TGesDesp* gestor, QWidget* parent)
    : QDialog(parent ? parent : gestor), element_(element), llista_(llista), mode_(mode) {
    setObjectName(QStringLiteral("GesDespEle"));
    setWindowTitle(lit(24037));
    // Starting size; carregar adjusts the height afterwards, once it knows how many related lists
    // there are.
    resize(692, 390);
    if (gestor) {
        titolGestor_ = gestor->windowTitle();
        ambCodiAlt_ = gestor->ModeAlt();
        codiAlt_ = gestor->CodiAlt();
    }

    auto* v = new QVBoxLayout(this);
    panelPri_ = new TPanel(this);
    panelPri_->setObjectName(QStringLiteral("PanelPri"));
    auto* g = new QGridLayout(panelPri_);
    etiqId_ = new TLabel(panelPri_);
    etiqId_->setObjectName(QStringLiteral("EtiqId"));
    etiqId_->hide();
    auto* etiqNom = new TLabel(panelPri_);
    etiqNom->setObjectName(QStringLiteral("EtiqNom"));
    etiqNom->setText(lit(200600));
    editNom_ = new TEdit(panelPri_);
    editNom_->setObjectName(QStringLiteral("EditNom"));
    editNom_->setMaxLength(255);
    etiqAlt_ = new TLabel(panelPri_);
    etiqAlt_->setObjectName(QStringLiteral("EtiqAlt"));
    etiqAlt_->setText(lit(24047));
    editAlt_ = new TEdit(panelPri_);
    editAlt_->setObjectName(QStringLiteral("EditAlt"));
    editAlt_->setMaxLength(50);
    // This box and checkExport_ start hidden but still take part in loading and saving: carregar
    // ticks them from LidMod and LidAcc, and BotoSalvarClick reads them back, so a save carries
    // the stored settings along.
    checkSistema_ = new QCheckBox(lit(24066), panelPri_);
    checkSistema_->setObjectName(QStringLiteral("CheckSistema"));
    checkSistema_->hide();
    checkExport_ = new QCheckBox(lit(28812), panelPri_);
    checkExport_->setObjectName(QStringLiteral("CheckExport"));
    checkExport_->hide();
    etiqLit_ = new TLabel(panelPri_);
    etiqLit_->setObjectName(QStringLiteral("EtiqLit"));
    etiqLit_->setText(lit(90003));
    editLit_ = new TEdit(panelPri_);
    editLit_->setObjectName(QStringLiteral("EditLit"));
    // Any text can be typed here; EditLitExit turns whatever is not an integer into 0 when editing
    // ends.
    editLit_->setValidator(nullptr);
    botoLit_ = boto(panelPri_, QStringLiteral("BotoLit"), 0);
    botoLit_->setText(QStringLiteral("..."));
    botoLit_->setToolTip(lit(24068));
    g->addWidget(etiqId_, 0, 0, 1, 3);
    g->addWidget(etiqNom, 1, 0);
    g->addWidget(editNom_, 1, 1, 1, 2);
    g->addWidget(etiqAlt_, 2, 0);
    g->addWidget(editAlt_, 2, 1);
    g->addWidget(etiqLit_, 3, 0);
    g->addWidget(editLit_, 3, 1);
    g->addWidget(botoLit_, 3, 2);
    g->addWidget(checkSistema_, 4, 1);
    g->addWidget(checkExport_, 5, 1);
    v->addWidget(panelPri_);
    // Hiding the literal's widgets does not stop their use: carregar still fills editLit_, and a
    // name that comes from a literal is still shown as that literal's text.
    const bool ambLiterals = marc().memoria && marc().memoria->ModulHabilitat(9);
    for (QWidget* w : std::initializer_list<QWidget*>{etiqLit_, editLit_, botoLit_}) w->setVisible(ambLiterals);
    // The code is fixed by the manager in this case. The hidden field still matters, because
    // aplicarMode puts the manager's code into it and BotoSalvarClick reads it from there.
    if (ambCodiAlt_) {
        etiqAlt_->hide();
        editAlt_->hide();
    }

    panelDep_ = new TPanel(this);
    panelDep_->setObjectName(QStringLiteral("PanelDep"));
    auto* vd = new QVBoxLayout(panelDep_);
    vd->setContentsMargins(8, 8, 8, 8);
    auto* cap = new TPanel(panelDep_);
    cap->setObjectName(QStringLiteral("PanelCapDep"));
    PosarColorContenidor(cap, aQColor(Colors::clSkyBlue));
    auto* hc = new QHBoxLayout(cap);
    auto* etiqVin = new TLabel(cap);
    etiqVin->setObjectName(QStringLiteral("EtiqVin"));
    etiqVin->setText(lit(29707));
    hc->addWidget(etiqVin);
    vd->addWidget(cap);
    graella_ = new TAdvStringGrid(panelDep_);
    graella_->setObjectName(QStringLiteral("Graella"));
    graella_->setColumnCount(4);
    // Row 0 holds the titles, so the related list at index i of relacions_ sits in row i + 1. The
    // row arithmetic in the methods below rests on this.
    graella_->setRowCount(2);
    graella_->setFixedRows(1);
    graella_->setFixedCols(0);
    const int titols[] = {14002, 29711, 28240, 29731};
    const int amples[] = {120, 72, 72, 400};
    for (int c = 0; c < 4; ++c) {
        // Mind the argument order: setCell, afegirCheckBox and checkBoxMarcat take the column
        // first, while Qt's own item, setCellWidget and setCurrentCell take the row first.
        graella_->setCell(c, 0, lit(titols[c]));
        graella_->setColumnWidth(c, amples[c]);
    }
    vd->addWidget(graella_);
    v->addWidget(panelDep_, 1);
    // Stays hidden unless carregar finds related lists. aplicarMode also reads this state when it
    // decides whether saving is possible.
    panelDep_->hide();

    auto* baix = new TPanel(this);
    baix->setObjectName(QStringLiteral("PanelBaix"));
    baix->setFixedHeight(43);
    auto* hb = new QHBoxLayout(baix);
    botoCanviar_ = boto(baix, QStringLiteral("BotoCanviar"), 1003);
    botoCanviar_->setToolTip(lit(30503));
    botoEliminar_ = boto(baix, QStringLiteral("BotoEliminar"), 1004);
    botoEliminar_->setToolTip(lit(30502));
    botoSalvar_ = boto(baix, QStringLiteral("BotoSalvar"), 1011);
    botoSalvar_->setToolTip(lit(7021));
    botoCancelar_ = boto(baix, QStringLiteral("BotoCancelar"), 1007);
    hb->addStretch();
    for (TBitBtn* b : {botoCanviar_, botoEliminar_, botoSalvar_, botoCancelar_}) hb->addWidget(b);
    hb->addStretch();
    v->addWidget(baix);

    connect(botoCanviar_, &QPushButton::clicked, this, [this] { BotoCanviarClick(); });
    connect(botoSalvar_, &QPushButton::clicked, this, [this] { BotoSalvarClick(); });
    connect(botoEliminar_, &QPushButton::clicked, this, [this] { BotoEliminarClick(); });
    connect(botoCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(botoLit_, &QPushButton::clicked, this, [this] { BotoLitClick(); });
    connect(editLit_, &QLineEdit::editingFinished, this, [this] { EditLitExit(); });
    connect(graella_, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) { GraellaDblClick(f, c); });
    for (TEdit* e : {editNom_, editAlt_, editLit_}) {
        // textEdited fires for the user's typing but not for setText, so loading an element does
        // not enable the save button. The check boxes below use clicked for the same reason, as
        // setChecked does not emit it.
        connect(e, &QLineEdit::textEdited, this, [this] { botoSalvar_->setEnabled(true); });
        // Enter moves on to the next field.
        e->Events.alTecla = [this](QWidget*, QKeyEvent* k) {
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
            focusNextChild();
            return true;
        };
    }
    for (QCheckBox* c : {checkSistema_, checkExport_})
        connect(c, &QCheckBox::clicked, this, [this] { botoSalvar_->setEnabled(true); });

    // Has to come last: it writes to the fields, the grid and the buttons created above.
    carregar();
}

// Runs at construction and again from rellegirDesat when a save is read back as stored. With
// element 0 the read is skipped and the name and alternative code stay blank, but the related
// lists are still shown so that a new element can be linked.
void TGesDespEle::carregar() {
    editNom_->clear();
    editAlt_->clear();
    editLit_->setText(QStringLiteral("0"));
    if (element_ != 0) {
        TConsulta q;
        q.Param.Camps << QStringLiteral("*");
        q.Param.Taules << QStringLiteral("lid");
        q.Param.Condicions << QStringLiteral("LidId = %1").arg(element_);
        const bool llegit = q.Executar() && q.Resultat();
        if (!llegit) {
            // The read failed (a lost connection is told to the user by the
            // connection itself): the element is not said to be missing,
            // and the editor does not open on it.
            lecturaFallada_ = true;
        } else if (!q.Resultat()->Eof()) {
            TResultat* r = q.Resultat();
            etiqId_->setText(QString::number(element_));
            // A literal other than 0 takes precedence: the name shown is then that literal's text
            // and LidNom is ignored.
            literal_ = r->Enter(QStringLiteral("LidLit"));
            editNom_->setText(literal_ != 0 ? TextLiteral(literal_) : r->Text(QStringLiteral("LidNom")));
            editAlt_->setText(r->Text(QStringLiteral("LidAlt")));
            editLit_->setText(QString::number(literal_));
            checkSistema_->setChecked(r->Enter(QStringLiteral("LidMod")) == 1);
            checkExport_->setChecked(r->Enter(QStringLiteral("LidAcc")) == 1);
        } else {
            // The row is gone. With element_ back at 0, no dependencies are looked up below and
            // BotoEliminarClick does nothing.
            marc().ui().missatge(QStringLiteral("[1005]:") + lit(28013));
            element_ = 0;
        }
    }
    // Related lists.
    relacions_.clear();
    if (const auto* rel = llistes() ? llistes()->LlistesRelacionades(llista_) : nullptr)
        for (const TRelacioLlistes* r : *rel) {
            // Computed before the list is appended, so index and row stay one apart: the first
            // related list finds size 0 and gets row 1, and the grid then has 2 rows.
            const int fila = int(relacions_.size()) + 1;
            relacions_ << r->origen;
            graella_->setRowCount(fila + 1);
            // The number in brackets is the list id divided by 1000 as integers: 12000 shows as
            // "(12)".
            graella_->setCell(0, fila, llistes()->NomLlista(r->origen) + QStringLiteral(" (") +
                                           QString::number(r->origen / 1000) + QLatin1Char(')'));
            // Column 1 is flag A, which flagA reads back from the grid itself, so the box is the
            // working copy of the flag and not just its display.
            graella_->afegirCheckBox(1, fila, r->primer);
            graella_->afegirCheckBox(2, fila, r->segon);
            graella_->setCell(3, fila, QString());
            // The flags leave out editing and user checking, so cells cannot be typed into. Column
            // 3 changes through the drop-down or the double-click instead.
            for (int c = 0; c < 4; ++c) graella_->item(fila, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    if (!relacions_.isEmpty()) {
        panelDep_->show();
        // The window grows with the rows but does not shrink. From the starting height of 390, two
        // related lists ask for 21 * 4 + 300 = 384 and it stays at 390; three ask for 405 and it
        // grows to that.
        resize(width(), std::max(height(), 21 * (int(relacions_.size()) + 2) + 300));
    } else {
        // Without related lists the window is shorter by the grid's panel.
        panelPri_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        resize(width(), minimumSizeHint().height());
    }
    // Dependencies of the element.
    if (element_ != 0 && llistes())
        if (const TDependenciesElement* deps = llistes()->Dependencies(element_))
            for (const auto& [llista, elements] : deps->entrades()) {
                // indexOf gives -1 for a list that is not among the related ones, and such an
                // entry is skipped. Rows without an entry are not touched here, which is why
                // rellegirDesat clears elementsFila_ before loading again.
                const int i = int(relacions_.indexOf(llista));
                if (llista > 0 && i >= 0 && !elements.isEmpty()) PosarElementsFila(i + 1, elements);
            }
    // Comes after the rows have their elements, since the drop-downs it builds preselect from
    // them. It also puts back the manager's alternative code over the text loaded above.
    aplicarMode();
}

// Single entry point for changing a row's elements: it keeps the ids and the visible text
// together. The ids are what gets saved; the comma-separated names are for display. An empty list
// blanks the cell.
void TGesDespEle::PosarElementsFila(int fila, const QList<int>& elements) {
    elementsFila_[fila] = elements;
    QStringList noms;
    for (int e : elements) noms << nomLiteralElement(e);
    graella_->setCell(3, fila, noms.join(QLatin1Char(',')));
}

// The title row and rows past the end give 0, which stands for no list.
int TGesDespEle::relacioFila(int fila) const { return relacions_.value(fila - 1, 0); }

// Flag A decides how a row works. With it, the row must have at least one element to be saved and
// is filled by double-click with a multiple choice; without it, the row is optional and takes one
// element from a drop-down.
bool TGesDespEle::flagA(int fila) const { return graella_->checkBoxMarcat(1, fila); }

// Brings the widgets in line with mode_, so it has to run after each change of mode. It may be run
// repeatedly, as it sets states and rebuilds the drop-downs instead of adding to them.
void TGesDespEle::aplicarMode() {
    const bool edita = mode_ != 0;
    const QColor vista = aQColor(ColorVista());
    for (TEdit* e : {editNom_, editAlt_, editLit_}) {
        e->setReadOnly(!edita);
        PosarColorFons(e, edita ? aQColor(Colors::clWindow) : vista);
    }
    for (QCheckBox* c : {checkSistema_, checkExport_}) c->setEnabled(edita);
    // Placed after the loop above on purpose, because that loop would make the field writable
    // again in the edit modes.
    if (ambCodiAlt_) {
        editAlt_->setText(codiAlt_);
        editAlt_->setReadOnly(true);
        PosarColorFons(editAlt_, vista);
    }
    botoSalvar_->setVisible(edita);
    // In the edit modes the button keeps its state, or is enabled if related lists are shown.
    // Going from view to change without related lists therefore leaves it disabled until the user
    // edits something. isHidden is used because isVisible would be false while the window itself
    // has not been shown yet.
    botoSalvar_->setEnabled(edita && (botoSalvar_->isEnabled() || !panelDep_->isHidden()));
    botoCanviar_->setVisible(!edita);
    botoEliminar_->setVisible(!edita);
    botoLit_->setEnabled(edita && bool(seleccionarRegistres()));
    botoCancelar_->setToolTip(lit(edita ? 7022 : 29012));
    PosarColorFons(graella_, edita ? Qt::white : vista);
    // Whether a row gets a drop-down depends on the mode, so they are worked out again here.
    omplirDependencies();
}

// In the edit modes a row without flag A whose list may be managed gets a
// drop-down of its list's elements (an empty first item) in column 3.
void TGesDespEle::omplirDependencies() {
    for (int fila = 1; fila <= relacions_.size(); ++fila) {
        const int rel = relacioFila(fila);
        const bool editable = mode_ != 0 && !flagA(fila) && TextDefinicioLlista(rel, "LisMod") != QLatin1String("D");
        if (!editable) {
            // Uncovers the cell's text, for example when the editor returns to view mode after a
            // read-back.
            graella_->removeCellWidget(fila, 3);
            continue;
        }
        auto* combo = new TComboBox(graella_);
        combo->setObjectName(QStringLiteral("ComboDep%1").arg(fila));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->addItem(QString());
        // Id 0 marks the empty choice; the handler below turns it into an empty list, which clears
        // the row.
        combo->setItemData(0, 0, RolsControl::Objecte);
        if (const TElementsLlista* e = elementsLlista(rel))
            for (const TElementsLlista::Element& el : e->elements) {
                combo->addItem(el.elem.nom);
                combo->setItemData(combo->count() - 1, el.elem.id, RolsControl::Objecte);
            }
        const QList<int> actuals = ElementsFila(fila);
        // The drop-down can show one element. If the row holds 5 and 8 it shows 5, and both ids
        // stay in the row until the user picks an item, which then replaces them.
        if (!actuals.isEmpty()) SeleccionarObjecteCombo(combo, actuals.first());
        // activated reports the user's choices and not changes made by code, so preselecting an
        // element does not rewrite the row or enable saving.
        connect(combo, &QComboBox::activated, this, [this, fila, combo](int i) {
            const int id = IdObjecte(combo->itemData(i, RolsControl::Objecte));
            PosarElementsFila(fila, id != 0 ? QList<int>{id} : QList<int>{});
            botoSalvar_->setEnabled(true);
        });
        // Qt deletes the widget previously set in that cell, so running this again does not pile
        // up drop-downs.
        graella_->setCellWidget(fila, 3, combo);
    }
}

void TGesDespEle::BotoCanviarClick() {
    mode_ = 2;
    aplicarMode();
}

// Normalises the number and, when it is not 0, takes the name from that literal. " 15 " becomes
// "15" and the name becomes the text of literal 15; "12a" becomes "0" and the name stays as typed.
void TGesDespEle::EditLitExit() {
    bool ok = false;
    const int n = editLit_->text().trimmed().toInt(&ok);
    editLit_->setText(ok ? QString::number(n) : QStringLiteral("0"));
    if (ok && n != 0) editNom_->setText(TextLiteral(n));
}

void TGesDespEle::BotoLitClick() {
    if (!seleccionarRegistres()) return;
    bool ok = false;
    const int actual = editLit_->text().toInt(&ok);
    const auto triats = seleccionarRegistres()(9, ok && actual != 0 ? QList<int>{1, actual} : QList<int>{});
    // nullopt means the picker was cancelled and nothing changes. An empty choice is different: it
    // sets the literal to 0 and keeps the name.
    if (!triats) return;
    const int n = triats->isEmpty() ? 0 : triats->first();
    editLit_->setText(QString::number(n));
    if (n != 0) editNom_->setText(TextLiteral(n));
    raise();
}

void TGesDespEle::GraellaDblClick(int fila, int col) {
    // Limited to flag A rows in an edit mode; the other editable rows use their drop-down instead.
    // The row bounds also rule out the title row.
    if (col != 3 || mode_ == 0 || fila < 1 || fila > relacions_.size() || !flagA(fila)) return;
    const int rel = relacioFila(fila);
    const auto triats = triarElements(this, NomLlistaDesplegable(llista_) + QStringLiteral(" : ") + editNom_->text(),
                                      rel, ElementsFila(fila));
    if (!triats) return;
    PosarElementsFila(fila, *triats);
    botoSalvar_->setEnabled(true);
}

// Returns true just when the element was stored, and the window has then been accepted. In the
// other cases it stays open with its contents.
bool TGesDespEle::BotoSalvarClick() {
    if (mode_ == 0) return false;
    // An earlier save that may have been stored is read back first: found
    // stored, the editor shows it and has nothing left to save.
    if (!SeguirDespresRelectura(marc().connexio.get()) || mode_ == 0) return false;
    TDadesElement d;
    // In mode 1 the id goes in as 0, which asks for a new element even if an existing one was
    // loaded into the fields. That is why element_ is taken from d.id again after the write.
    d.id = mode_ == 1 ? 0 : element_;
    d.llista = llista_;
    d.nom = editNom_->text();
    d.alternatiu = editAlt_->text();
    d.literal = literal_;
    d.sistema = checkSistema_->isChecked();
    d.exportar = checkExport_->isChecked();
    QList<int> obligatories;
    for (int fila = 1; fila <= relacions_.size(); ++fila) {
        // Rows without elements are included with an empty list, so a dependency the user has
        // cleared reaches the save as well.
        d.dependencies.append({relacioFila(fila), ElementsFila(fila)});
        if (flagA(fila)) obligatories << relacioFila(fila);
    }
    const int error = ValidarElementLlista(d, obligatories);
    // The name and alternative code are shown again from d, so the fields match the values that go
    // on to be written.
    editNom_->setText(d.nom);
    editAlt_->setText(d.alternatiu);
    editLit_->setText(QStringLiteral("0"));
    // The list could not be read: its failure was told, nothing else is.
    if (error == ElementNoValidat) return false;
    if (error != 0) {
        QApplication::beep();
        marc().ui().missatge(lit(error));
        // This error concerns flag A rows without elements, so the cursor goes to the first such
        // row. For other errors the name is selected, ready to be retyped.
        if (error == 29732) {
            graella_->setFocus();
            for (int fila = 1; fila <= relacions_.size(); ++fila)
                if (flagA(fila) && ElementsFila(fila).isEmpty()) {
                    graella_->setCurrentCell(fila, 3);
                    break;
                }
        } else {
            editNom_->setFocus();
            editNom_->selectAll();
        }
        return false;
    }
    // Should its COMMIT get no reply, the editor shows what the read-back
    // finds once the connection is open again.
    const auto edicions = std::make_shared<TEdicionsRelectura>(editor());
    // The read-back may come after the window has been destroyed; the QPointer is then null and
    // nothing is done. The edits are shared so that they outlive this method.
    const auto rellegit = [finestra = QPointer<TGesDespEle>(this), edicions](bool desat, const TDadesElement& e) {
        if (finestra) finestra->rellegirDesat(desat, e.id, *edicions);
    };
    const QString noDesat = QStringLiteral("[1009] : ") + lit(LitNoDesat);
    switch (DesarElementLlista(d, relacions_, rellegit, noDesat, edicions)) {
    case TResultatCanvi::Desat:
        element_ = d.id;
        accept();
        return true;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(noDesat);
        return false;
    // Neither success nor failure may be assumed here: the window stays open, and rellegirDesat
    // brings it up to date later.
    case TResultatCanvi::Incert:
        // The user has been told that it may have been stored; what is
        // typed stays until it has been read back, and what the user
        // changes meanwhile after it.
        edicions->Prendre();
        return false;
    }
    return false;
}

void TGesDespEle::rellegirDesat(bool desat, int id, TEdicionsRelectura& edicions) {
    // Not stored: the editor keeps what the user typed, in its mode (the
    // user hears the editor's "not stored" words); saving again stores it
    // once.
    if (!desat) return;
    // The reload leaves the editor in view mode with the stored element. If the user's later edits
    // are put back afterwards, editor().posar returns it to change mode.
    edicions.Rellegir([&] {
        element_ = id;
        mode_ = 0;
        // carregar fills in rows that have stored elements and skips the rest, so a row now empty
        // would otherwise keep its old ids.
        elementsFila_.clear();
        carregar();
    });
}

// Describes the editor's contents as key and text pairs. estat and posar mirror each other, so a
// new field needs its key in both. The functions can be called after the window is gone, hence the
// QPointer tests.
TEditorEstat TGesDespEle::editor() {
    const QPointer<TGesDespEle> finestra(this);
    TEditorEstat editor;
    editor.estat = [finestra] {
        TEditorEstat::TEstat estat;
        // An empty state: in view mode there is nothing the user could have edited.
        if (!finestra || finestra->mode_ == 0) return estat;
        estat.insert(QStringLiteral("nom"), finestra->editNom_->text());
        estat.insert(QStringLiteral("alt"), finestra->editAlt_->text());
        estat.insert(QStringLiteral("lit"), finestra->editLit_->text());
        estat.insert(QStringLiteral("sis"), finestra->checkSistema_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        estat.insert(QStringLiteral("exp"), finestra->checkExport_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        for (int fila = 1; fila <= finestra->relacions_.size(); ++fila) {
            QStringList ids;
            for (int e : finestra->ElementsFila(fila)) ids << QString::number(e);
            // Keyed by list id and not by row, so the entry finds its place after a reload. List
            // 12000 with elements 5 and 8 gives "dep:12000" with the value "5,8".
            estat.insert(QStringLiteral("dep:%1").arg(finestra->relacioFila(fila)), ids.join(QLatin1Char(',')));
        }
        return estat;
    };
    editor.posar = [finestra](const TEditorEstat::TEstat& items) {
        if (!finestra) return;
        // In change mode, the element as stored with those edits.
        finestra->mode_ = 2;
        // Keys that are not in items leave their field as the reload set it.
        for (auto c = items.cbegin(); c != items.cend(); ++c) {
            const QString& clau = c.key();
            if (clau == QLatin1String("nom")) finestra->editNom_->setText(c.value());
            else if (clau == QLatin1String("alt")) finestra->editAlt_->setText(c.value());
            else if (clau == QLatin1String("lit")) finestra->editLit_->setText(c.value());
            else if (clau == QLatin1String("sis")) finestra->checkSistema_->setChecked(c.value() == QLatin1String("1"));
            else if (clau == QLatin1String("exp")) finestra->checkExport_->setChecked(c.value() == QLatin1String("1"));
            else if (clau.startsWith(QLatin1String("dep:"))) {
                // mid(4) drops "dep:" to leave the list id. A list that is no longer related gives
                // -1 + 1 = 0, the title row, and is skipped below.
                const int fila = int(finestra->relacions_.indexOf(clau.mid(4).toInt())) + 1;
                QList<int> ids;
                // Skipping empty parts matters for a cleared row: splitting "" would otherwise
                // yield one empty part, read as id 0.
                for (const QString& id : c.value().split(QLatin1Char(','), Qt::SkipEmptyParts)) ids << id.toInt();
                if (fila > 0) finestra->PosarElementsFila(fila, ids);
            }
        }
        // Has to precede aplicarMode, which keeps the button's state: after a reload in view mode
        // it is disabled, and without related lists it would stay so although there are edits to
        // save. aplicarMode also rebuilds the drop-downs from the ids put back above.
        finestra->botoSalvar_->setEnabled(true);
        finestra->aplicarMode();
    };
    return editor;
}

// Works from view mode on an existing element, so unsaved edits are not lost by it.
void TGesDespEle::BotoEliminarClick() {
    if (mode_ != 0 || element_ == 0) return;
    // A change that may have been stored is read back first; the editor
    // goes on if it still shows the element.
    if (!SeguirDespresRelectura(marc().connexio.get(), [this] { return isVisible(); })) return;
    const QStringList usos = UsosElementLlista(llista_, element_, titolGestor_);
    QString text = lit(24040);
    // Uses of the element do not block the deletion at this point; they are listed in the question
    // and the user decides. Without uses the plain question is asked.
    if (!usos.isEmpty()) text += QStringLiteral("\n\n") + usos.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + lit(28329);
    QApplication::beep();
    // Any answer other than 1 leaves the element alone.
    if (PreguntaBotons(lit(90249), text, {lit(1034), lit(1035)}) != 1) return;
    // Should its COMMIT get no reply, the editor closes once the element is
    // read back as deleted.
    const QString noDesat = QStringLiteral("[1009] : ") + lit(LitNoEsborrat);
    // The window closes when the deletion is known to be done, either at once or later through the
    // read-back. If it failed, the editor stays open on the element.
    switch (EsborrarElementLlista(
        llista_, element_,
        [finestra = QPointer<TGesDespEle>(this)](bool fet) {
            if (finestra && fet) finestra->reject();
        },
        noDesat)) {
    case TResultatCanvi::Desat:
        reject();
        break;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(noDesat);
        break;
    case TResultatCanvi::Incert:
        break;  // told; the editor closes once the element is read back as deleted
    }
}

// Opens the editor modally and destroys it on return. When the element could not be read the
// window is not shown, as its blank fields would pass for the element's contents.
void obrirElementDesp(int element, int llista, int mode, TGesDesp* gestor) {
    TGesDespEle w(element, llista, mode, gestor);
    if (w.LecturaFallada()) return;
    w.exec();
}
