/*
 * Runs the life of a record page: it installs the layout, binds named controls to fields, and
 * loads, checks, saves and deletes the record with its links, pickers and padlock. Numbered events
 * lead to its operations, many of which hand the page to free functions. FormCreate must come
 * first, since it finds the card and sheet and sets up Element, Ext and the binding. Components
 * and CampsControls are the shared state: a position in Components identifies a control in the
 * field map and in the erase buttons, so positions must stay stable once bound.
 */
#include "records/Reg.h"

#include "controls/DesferEdicio.h"

#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/ArbreModul.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/Graella.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/EsborrarDates.h"
#include "controls/Recursos.h"
#include "data/Cmp.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/InterficieUsuari.h"
#include "data/MemoriaMetadades.h"
#include "data/Tau.h"
#include "records/CanvisPagina.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/NumeracioRegistres.h"
#include "data/RelecturaRegistre.h"
#include "data/RegistreReg.h"
#include "records/MemosPagina.h"
#include "records/NotesRegistre.h"
#include "records/SeleccioOrdre.h"
#include "records/ServeisLlistes.h"
#include "records/TancamentRegistre.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>

#include <QCloseEvent>
#include <QShowEvent>

TReg::TReg(QWidget* pare) : TChildForm(pare) {}

// The trees of the tree combos are the page's own; their combos, children of
// the page, are still there.
TReg::~TReg() {
    // The undo follows the page no more while its widgets go.
    delete Desfer;
    // The pointer is cleared because the rest of the destruction still runs on this object and
    // would otherwise find a pointer to a deleted undo.
    Desfer = nullptr;
    qDeleteAll(Arbres);
}

QString TReg::NomClasse() const { return QStringLiteral("TReg"); }

DefRelacio* TReg::RelacioPerTag(qint64 tag) const {
    // Link tags lie between 5000000 and 5999999, the only range where the whole division gives 5.
    // The distance from BaseTagVincle is then the position in Relacions, and one below 0 or past
    // the end answers nullptr.
    if (tag / 1000000 != 5) return nullptr;
    const qint64 index = tag - BaseTagVincle;
    if (index < 0 || index >= qint64(Relacions.size())) return nullptr;
    return Relacions[size_t(index)].get();
}

int TReg::IndexComponent(const QWidget* control) const {
    // nullptr would find the place of a destroyed widget.
    if (!control) return -1;
    // The cast only serves the comparison with the entries of the list; the widget itself is not
    // changed.
    return int(Components.indexOf(const_cast<QWidget*>(control)));
}

// The page events of the card: each answers by one operation.
bool TReg::Esdeveniment(int codi, QStringList* dades) {
    // Events with a parameter take it from the first text. A null or empty list gives an empty
    // text, so event 16 then works with id 0 and event 18 switches its flag off.
    const QString primer = dades && !dades->isEmpty() ? dades->first() : QString();
    switch (codi) {
    case 0: NetejarControls(false, true); return true;
    case 1: AplicarModeControls(); return true;
    case 2:
        // The page's change handlers see the flag while the load fills its controls.
        CanviarModeEdicio(true);
        // The header is loaded before the load is completed. ActualitzarSubpaginesVincle makes the
        // same two calls in the same order when it moves a subpage to another record.
        CarregarRegistre();
        CompletarCarrega();
        CanviarModeEdicio(false);
        return true;
    case 3: return DesarRegistre();
    case 4: return EsborrarFitxa();
    case 5: Imprimir(primer); return true;
    case 6: return ValidarRegistre();
    case 7: return HiHaCanvis();
    case 9: LlistarVinclesCanviats(dades); return true;
    case 10: PrepararValidacio(); return true;
    case 11: IniciarEdicio(); return true;
    case 12: EnviarCorreu(); return true;
    case 13: CancelarEdicio(); return true;
    case 14: TancarPagina(); return true;
    case 15: PrepararValorsRelacionat(); return true;
    case 16: SincronitzarCombosVincle(primer.toInt()); return true;
    case 17: return DesarValorsDefecte();
    case 18: SetDesant(primer == QLatin1String("1")); return true;
    case 19:
        CanviarModeEdicio(true);
        ActualitzarDespresDesar();
        CanviarModeEdicio(false);
        return true;
    case 20: DespresCercar(primer.toInt()); return true;
    case 21: PrepararLlistesDependents(); return true;
    case 22: DespresActualitzarBotons(); return true;
    // Codes without an operation, 8 among them, answer true, just as an event that was carried out
    // does.
    default: return true;
    }
}

// Operations that stay empty in the base page (entity pages fill them).
void TReg::OmplirControlsPropis() {}
void TReg::VincleCanviat(QWidget*) {}
void TReg::AbansPrepararControls() {}
void TReg::DespresDesarTot() {}
void TReg::ColocarBotonsHoste() {}
void TReg::Imprimir(const QString&) {}
void TReg::EnviarCorreu() {}
void TReg::ActivarPagina() {}
void TReg::CanvisPropis() {}
void TReg::PrepararValorsRelacionat() {}
void TReg::CancelarEdicio() {}
void TReg::TancarPagina() {}
QList<int> TReg::LlistaIdsCerca() { return {}; }
void TReg::DespresCercar(int) {}
void TReg::DespresActualitzarBotons() {}
void TReg::VinclesModificats(int, const QList<int>&, const QList<int>&) {}
void TReg::DespresNou() {}
bool TReg::NouPropi() { return false; }



// ==== [i28a] creation, binding, load/header/state, validate/save/delete ====

#include "controls/AmpleCombo.h"
#include "controls/Botons.h"
#include "controls/ComboHistoric.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/Graella.h"
#include "controls/Edicions.h"
#include "controls/Recursos.h"
#include "controls/RutinesControl.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "records/CapcaleraPagina.h"
#include "records/DesarPagina.h"
#include "records/EnllacControls.h"
#include "records/EstatPagina.h"
#include "records/RegDisseny.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {
// Literal numbers of the base page.
enum : int {
    LitEsmenaPosterior = 8030,
    LitEsmenaAnterior = 8029,
    LitEsborrat = 24021,
    LitVersioAnt = 8032,
    LitVersioPos = 8031,
    LitVincles = 28124,
    LitRequisits = 28130,
    LitSenseFitxa = 28027,
    LitModificacioMultiple = 70567,
};

// The components of a widget in pre-order (children in creation order).
void Recorrer(QWidget* w, QList<QWidget*>& llista) {
    for (QObject* o : w->children()) {
        auto* fill = qobject_cast<QWidget*>(o);
        // A child that is a window of its own, such as a menu, is left out together with
        // everything below it, so its widgets get no component position from this walk.
        if (!fill || fill->isWindow()) continue;
        llista.append(fill);
        Recorrer(fill, llista);
    }
}
}  // namespace

// Swaps the base panels for the panels of the same names in the design and then deletes the
// design, so the caller gives up ownership of it. Controls moved into the page survive because
// they have a new parent by then; whatever is still in the design goes with it. A null design only
// makes sure that the base layout exists.
void TReg::InstallarDisseny(QWidget* disseny) {
    if (!Dis) Dis = ConstruirDissenyReg(this);
    if (!disseny) return;
    auto substituir = [&](TPanel*& propi, const char* nom) {
        auto* nou = disseny->findChild<QWidget*>(QLatin1String(nom));
        auto* panell = qobject_cast<TPanel*>(nou);
        if (!nou) return;
        if (!panell) {
            // Any other container keeps its controls inside the base panel.
            nou->setParent(propi);
            auto* lay = propi->layout() ? propi->layout() : new QVBoxLayout(propi);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(nou);
            return;
        }
        QLayout* lay = propi->parentWidget()->layout();
        // The layout gives back the item of the old panel, which no longer belongs to it and has
        // to be deleted here. It also takes the new panel as a child of its widget; without a
        // layout that step is done by hand below.
        QLayoutItem* vell = lay ? lay->replaceWidget(propi, panell) : nullptr;
        delete vell;
        if (!lay) panell->setParent(propi->parentWidget());
        panell->setMinimumSize(propi->minimumSize().width() ? panell->minimumSize() : panell->minimumSize());
        // The old panel goes with everything it still holds. As propi refers to the member of Dis,
        // the assignment after it makes the layout's own pointer follow the new panel instead of
        // the deleted one.
        delete propi;
        propi = panell;
        propi->show();
    };
    // Asked before the swap, because the swap takes the panel out of the design and a search made
    // afterwards would no longer find it.
    const bool dalt = disseny->findChild<QWidget*>(QStringLiteral("PanelCentreDalt")) != nullptr;
    substituir(Dis->PanelCentreDalt, "PanelCentreDalt");
    substituir(Dis->PanelCentreClient, "PanelCentreClient");
    // A design without a top panel of its own leaves the base's empty band
    // out instead of showing it above the page's fields.
    if (!dalt && Dis->PanelCentreDalt && Dis->PanelCentreDalt->findChildren<QWidget*>().isEmpty())
        Dis->PanelCentreDalt->hide();
    substituir(Dis->PanelBaix, "PanelBaix");
    // The page grows to the size of the design but does not shrink: an 800 by 200 page given a 600
    // by 300 design becomes 800 by 300.
    if (disseny->width() > 0 && disseny->height() > 0) resize(qMax(width(), disseny->width()), qMax(height(), disseny->height()));
    delete disseny;
}

QWidget* TReg::ControlPerNom(const QString& nom) const {
    // The component list is searched first, so of two widgets with one name the listed one with
    // the lowest position wins. Only then is the whole widget tree searched, which also finds
    // widgets that have no position.
    if (nom.isEmpty()) return nullptr;
    for (QWidget* w : Components)
        if (w && w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    const auto tots = findChildren<QWidget*>();
    for (QWidget* w : tots)
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void TReg::LlistarComponents() {
    // CampsControls and the erase buttons refer to components by position, so a rebuild keeps them
    // right only while the order comes out as before. With designed A and B and an added X, a
    // further designed C gives A, B, C, X and moves X from position 2 to 3.
    QList<QWidget*> arbre;
    Recorrer(this, arbre);
    // Widgets made at run time, already listed, keep their place after the
    // designed ones.
    QList<QWidget*> afegits;
    // Only marked widgets that still hang from the page are kept. A destroyed one has become null
    // in the list and drops out here.
    for (QWidget* w : std::as_const(Components))
        if (w && w->property("morvComponentAfegit").toBool() && arbre.contains(w)) afegits.append(w);
    for (QWidget* w : std::as_const(afegits)) arbre.removeOne(w);
    Components.clear();
    for (QWidget* w : std::as_const(arbre)) Components.append(w);
    for (QWidget* w : std::as_const(afegits)) Components.append(w);
}

// Gives a widget its position once: a second call answers the position it already has, so callers
// need not check first. The mark set here is what LlistarComponents looks for when it puts these
// widgets after the designed ones. A null widget answers -1 and is not added.
int TReg::AfegirComponent(QWidget* control) {
    if (!control) return -1;
    const int ja = IndexComponent(control);
    if (ja >= 0) return ja;
    control->setProperty("morvComponentAfegit", true);
    Components.append(control);
    return int(Components.size()) - 1;
}

// Several components may be bound to one field and the map has no dependable order, so the lowest
// position is chosen to give the same answer every time. With components 7 and 4 both bound to
// field 2, the answer is 4.
int TReg::ComponentDeCamp(int camp) const {
    int millor = -1;
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it)
        if (it.value() == camp && (millor < 0 || it.key() < millor)) millor = it.key();
    return millor;
}

QWidget* TReg::ControlDeCamp(int camp) const {
    const int c = ComponentDeCamp(camp);
    return c >= 0 ? Components.value(c) : nullptr;
}

QString TReg::TextCreacio(TDateTime data, bool ambHora) {
    // A value of 0 or less counts as no date and gives an empty text instead of a formatted one.
    return data > 0 ? DataHoraAText(ambHora ? QLatin1Char('G') : QLatin1Char('F'), data) : QString();
}

void TReg::DespresTransaccio(const std::function<void(bool)>& accio) {
    AlAcabarCanvi(marc().connexio.get(), accio);
}

QString TReg::NomVinculat(int) const { return {}; }

// Builds the page in steps that lean on each other: the card and sheet give the Element, the field
// model needs the Element, and the binding needs the field model. The services and the first
// clearing come after the binding because they work on controls that must already be listed.
// Moving a step up leaves it without what it reads.
void TReg::FormCreate() {
    TChildForm::FormCreate();
    if (!Dis) Dis = ConstruirDissenyReg(this);
    TaulaPrincipal = nullptr;
    RegistreMemoria = nullptr;
    ModeMultiple = false;
    // The card, its page control and this page's sheet.
    Hoste = nullptr;
    // The card may be at any height above the page, so all ancestors are tried and the nearest one
    // is taken.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* card = qobject_cast<TDetallRegistre*>(w)) {
            Hoste = card;
            break;
        }
    // The sheet is looked for exactly two parents up. At any other depth the page gets no sheet
    // here, and the test further down closes it.
    if (auto* full = qobject_cast<TFormSheet*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        FullaPagina = full;
        PaginesHoste = full->Pagines;
        // The page takes ownership of the sheet's descriptor, while the sheet keeps a plain
        // pointer to the same object, which IndexPaginaClau reads. Without one, an empty
        // descriptor is made below so that the rest of the setup has an Element to work with.
        if (full->Descripcio) Element.reset(full->Descripcio);
    }
    if (!Element) Element = std::make_unique<TDefElement>();
    ModeMultiple = Hoste && Hoste->ModeMultiple;
    // The link descriptors of the class, then the generic ones.
    ConstruirRelacions();
    Dis->EtiqBloqueig->setVisible(false);
    Dis->BotoAnt->setToolTip(TextLiteral(LitVersioAnt));
    Dis->BotoPos->setToolTip(TextLiteral(LitVersioPos));
    Dis->BotoAnt->setVisible(false);
    Dis->BotoPos->setVisible(false);
    Dis->EtiqEsmena->setVisible(false);
    Requisits.clear();
    Dis->ImgVincles->setToolTip(TextLiteral(LitVincles));
    Dis->ImgReq->setToolTip(TextLiteral(LitRequisits));
    MostrarCapcaleraMode(*this);
    if (ModeMultiple) {
        PosarColorContenidor(Dis->PanelDalt, QColor(0xC0, 0xDC, 0xC0));  // clMoneyGreen
        Dis->EtiqInfo->setText(TextLiteral(LitModificacioMultiple).toUpper());
        Dis->EtiqInfo->setVisible(true);
    } else {
        Dis->EtiqInfo->setVisible(false);
    }
    // Leaving here means that the field model has not been made. FormClose, which the close event
    // runs, returns at once in that case, and the other operations that work with fields test Ext
    // for the same reason.
    if (!PaginesHoste || !FullaPagina) {
        QApplication::beep();
        marc().ui().missatge(QStringLiteral("[1003] : ") + TextLiteral(LitSenseFitxa));
        close();
        return;
    }
    Dis->EditRegId->setVisible(false);
    Dis->EditRegId->setText(QStringLiteral("(") + QString::number(Element->RegId) + QLatin1Char(')'));
    // The field model and the binding.
    Ext = std::make_unique<TRegExt>(NomClasse(), -1);
    Ext->SetElement(Element.get());
    // This hook runs when the fields are known but no control is bound yet, so a page can still
    // change its controls here and have the binding see the result.
    AbansPrepararControls();
    PrepararControls();
    // Pickers blank until set, with their erase buttons (grid editors: the
    // bound date fields only); header icons and the memo popup. After the
    // binding, so that the erase buttons carry their pickers' final indices.
    PrepararServeisPagina();
    GetInfoTaulaPral();
    if (EsEditorGraella()) PrepararDataHoresGraella();
    if (ModeMultiple) {
        Dis->EtiqNum->setVisible(false);
        Dis->EtiqCre->setVisible(false);
        Dis->EtiqTipus->setVisible(false);
    }
    // Cleared only now, when the controls made by the binding and the services exist as well.
    NetejarControls(false, true);
    IconaTancat = CarregarBitmapRecurs(QStringLiteral("TANCAT-16"));
    IconaObert = CarregarBitmapRecurs(QStringLiteral("OBERT-16"));
    Dis->ImgCorrector->setVisible(false);
    Dis->meLletraGran->setText(TextLiteral(29798));
    Dis->meLletraPetita->setText(TextLiteral(29799));
    Dis->meSeleccionarTot->setText(TextLiteral(42101));
    Dis->meSuprimir->setText(TextLiteral(35205));
    Dis->meEnganxar->setText(TextLiteral(42099));
    Dis->meCopiar->setText(TextLiteral(42098));
    Dis->meRetallar->setText(TextLiteral(35201));
    Dis->meDesfer->setText(TextLiteral(42096));
    PosarEtiquetesCamps();
    // Set up last, once the controls have been made, bound, emptied and labelled.
    PrepararDesfer();
}

void TReg::showEvent(QShowEvent* event) {
    TChildForm::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. The focus then stays where the user left it.
    if (!event->spontaneous()) EnfocarPrimerCamp();
}

void TReg::closeEvent(QCloseEvent* event) {
    // Runs before the base class handles the event, while the combos can still be read for their
    // text.
    FormClose();
    TChildForm::closeEvent(event);
}

void TReg::FormClose() {
    // Combos that keep a history store their text (last component first).
    if (!Ext) return;
    for (int i = int(Components.size()) - 1; i >= 0; --i) {
        const int camp = CampDeComponent(i);
        // A component without a field is skipped. Of the others, only plain combos whose options
        // hold K, the letter for typed history, have their text stored.
        const TCBas* c = camp >= 0 ? Ext->Definicio(camp) : nullptr;
        if (c && TipusExacte(Components[i]) == TipusControl::Combo && c->CmpT01.contains(QLatin1Char('K')))
            DesarComboHistoric(Components[i]);
    }
}

void TReg::PrepararControls() { EnllacarControls(*this); }

// The answer is false whatever TeclaControl does with the key, and the combos' key handler set in
// PrepararGestorsCombos passes that answer on.
bool TReg::ControlKeyDown(QWidget* control, QKeyEvent* tecla) {
    TeclaControl(*this, control, tecla);
    return false;
}

void TReg::ComboChange(QWidget* emissor) { ActualitzarHint(emissor); }

void TReg::ComboDropDown(QWidget* emissor) {
    // There are two drop-down handlers because the width is measured in two ways:
    // OmplirCombosElements installs this one for combos whose items carry element records, while
    // ComboDropDown2 passes false. The cast holds only because the exact kind has just been
    // tested.
    if (TipusExacte(emissor) == TipusControl::Combo) ajustarAmpleCombo(static_cast<TComboBox*>(emissor), true, 0);
}

void TReg::ComboDropDown2(QWidget* emissor) {
    if (TipusExacte(emissor) == TipusControl::Combo) ajustarAmpleCombo(static_cast<TComboBox*>(emissor), false, 0);
}

void TReg::GetInfoTaulaPral() { TaulaPrincipal = TaulaPrincipalPagina(*this); }

void TReg::CarregarRegistre() {
    // Reset at every load, so that the flag does not carry over from the record shown before.
    ReferenciaPresa = false;
    CarregarCapcalera(*this);
}

void TReg::ActualitzarEstat() { ActualitzarEstatPagina(*this); }

void TReg::AjustarBotonsHoste() {
    // Only default-values editing, mode 5, changes the buttons of the card from here; in other
    // modes, or without a card, they are left as they are.
    if (!Element || Element->Mode != 5 || !Hoste) return;
    AjustarBotonsValorsDefecte(*Hoste);
}

void TReg::NetejarControls(bool nomesExtres, bool netejarVincles) {
    NetejarControlsPagina(*this, nomesExtres, netejarVincles);
}

void TReg::AplicarModeControls() { AplicarModePagina(*this); }

void TReg::LlegirValors() {
    // The plain read comes first and the date and time pairs after it, so that the joined value
    // which LlegirDataHoraParell puts into Ext is the one that stays.
    LlegirValorsPagina(*this);
    // Each date/time pair joins its pickers into one value.
    if (Ext)
        for (int k = 0; k < Ext->ParellsDataHora(); ++k) LlegirDataHoraParell(k);
}

void TReg::PanelDaltResize() { ColocarCapcalera(*this); }

// One handler serves both version buttons. The comparison tells the direction: true when BotoAnt
// sent the click, false for any other sender.
void TReg::BotoAntClick(QWidget* boto) { CanviarVersio(*this, boto == static_cast<QWidget*>(Dis->BotoAnt)); }

void TReg::ImgReqClick() { ObrirRequisits(*this); }

void TReg::ImgVinclesClick() { ObrirVinclesRegistre(*this); }

void TReg::CalcularRequisits() { Requisits = RequisitsVigents(*this); }

void TReg::ActualitzarDespresDesar() { RefrescarDespresDesar(*this); }

bool TReg::EsborrarFitxa() { return EsborrarRegistrePagina(*this); }

bool TReg::DesarRegistre() { return DesarRegistrePagina(*this); }

bool TReg::ValidarRegistre() { return ValidarRegistrePagina(*this); }

bool TReg::HiHaCanvis() { return HiHaCanvisPagina(*this); }

// The base page has no rule of its own, so it reports success with field -1, which stands for no
// field, and an empty message. Both outputs are set even then, so the caller does not read old
// values.
bool TReg::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    return true;
}

// ==== end [i28a] ====



// ==== [i28b] link descriptors, filling, detail row, change detection, initial values ====

// The operations of this section are in RegDadesPagina.cpp.

// ==== end [i28b] ====



// ==== [i29a] defaults and fixed fields, disabled modules, links, dependent lists ====

#include "controls/Combos.h"
#include "controls/ControlsLlista.h"
#include "controls/ValorsControls.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistesDesp.h"
#include "data/Cmp.h"
#include "common/RegistreErrors.h"
#include "controls/AEdit.h"
#include "controls/OmplirControls.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "records/CampsFixats.h"
#include "records/EdicionsRelectura.h"
#include "records/EspecificacioValorsDefecte.h"
#include "records/ValorsDefecte.h"
#include "records/LlistesDependents.h"
#include "records/PermisosModuls.h"
#include "records/RefrescComboVincle.h"
#include "records/ServeisLlistes.h"
#include "records/RelacionsPagina.h"
#include "records/VinclesPagina.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

namespace {

// The page's components in order: the bound list, or a walk of its widgets
// while it has none.
QList<QWidget*> componentsDe(const TReg* pagina) {
    QList<QWidget*> r;
    if (!pagina->Components.isEmpty()) {
        for (QWidget* w : pagina->Components)
            if (w) r << w;
        return r;
    }
    // The lambda has to be a std::function to be able to call itself. Like Recorrer it puts a
    // parent before its children, but it does not leave out windows, so the two walks can differ.
    std::function<void(const QWidget*)> caminar = [&](const QWidget* w) {
        for (QObject* o : w->children())
            if (auto* fill = qobject_cast<QWidget*>(o)) {
                r << fill;
                caminar(fill);
            }
    };
    caminar(pagina);
    return r;
}

// The first of the page's components (in componentsDe's order) with the
// name; nullptr when none. The bound list is walked in place, with no copy:
// the lookups run once per link descriptor or fixed field.
QWidget* componentPerNom(const TReg* pagina, const QString& nom, Qt::CaseSensitivity cs) {
    // A bound list has the last word: a name missing from it answers nullptr without a walk of the
    // widget tree, unlike ControlPerNom, which goes on searching there.
    if (!pagina->Components.isEmpty()) {
        for (QWidget* w : pagina->Components)
            if (w && w->objectName().compare(nom, cs) == 0) return w;
        return nullptr;
    }
    for (QWidget* w : componentsDe(pagina))
        if (w->objectName().compare(nom, cs) == 0) return w;
    return nullptr;
}

// The record pages of the card: its pages, or those of the page control the
// page sits in, or the page alone.
QList<TReg*> paginesDe(TReg* pagina) {
    // With a card its own list is answered. Without one, tabs that hold no record page are
    // skipped, so a position in the answer is not a tab index. The page itself is the last resort,
    // which keeps that path from answering an empty list.
    if (pagina->Hoste) return pagina->Hoste->Pagines();
    QList<TReg*> r;
    if (QTabWidget* t = pagina->PaginesHoste)
        for (int i = 0; i < t->count(); ++i)
            if (auto* full = qobject_cast<TFormSheet*>(t->widget(i)))
                if (auto* p = qobject_cast<TReg*>(full->Form)) r << p;
    if (r.isEmpty()) r << pagina;
    return r;
}

// Bound controls of a page in component order, with their fields.
QList<QPair<QWidget*, TCBas*>> controlsVinculats(const TReg* p) {
    QList<QPair<QWidget*, TCBas*>> r;
    if (!p->Ext) return r;
    // The map has no order, so its keys are sorted to get component order. Entries whose widget is
    // gone or whose field has no definition drop out, which lets callers use both halves of each
    // pair without testing them.
    QList<int> index = p->CampsControls.keys();
    std::sort(index.begin(), index.end());
    for (int i : index)
        if (QWidget* w = p->Components.value(i))
            if (TCBas* f = p->Ext->Definicio(p->CampsControls.value(i))) r << qMakePair(w, f);
    return r;
}

// Answers nullptr for a control that is not bound on this page. ComprovarDependencies relies on
// that to find out which page of the card a combo belongs to.
TCBas* campDeControl(const TReg* p, const QWidget* control) {
    for (const auto& [w, f] : controlsVinculats(p))
        if (w == control) return f;
    return nullptr;
}

// The page keeps its pairs in a standard vector while the free functions on pairs take a QList, so
// they are copied on the way.
QList<TParellDependent> llista(const std::vector<TParellDependent>& v) { return QList<TParellDependent>(v.begin(), v.end()); }

}  // namespace

void TReg::AplicarPermisos() {
    if (!Ext || NomClasse() == QLatin1String("TGridReg")) return;
    QList<TControlModul> controls;
    // Links give a pair when they name a control and a destination module. Together with the
    // fields below they form the list that AmagarControlsNoPermesos checks against the enabled
    // modules.
    for (const auto& r : Relacions)
        if (!r->XfiCon.isEmpty() && r->XfiDst != 0) controls << TControlModul{r->XfiCon, r->XfiDst};
    const int propi = Element ? Element->Modul : 0;
    // Fields without a module, or with the module of the page's own record, are left out, so only
    // fields that belong to another module can be hidden on this account.
    for (TCBas* f : Ext->Camps())
        if (f && f->CmpMod != 0 && f->CmpMod != propi) controls << TControlModul{f->CmpCtr, f->CmpMod};
    AmagarControlsNoPermesos(componentsDe(this), controls);
}

QList<int> TReg::LlistaIdsVincle(QWidget*) { return {}; }
QStringList TReg::DadesNouVincle(int) { return {}; }
// ---- default values of new linked records ----

namespace {

// The first page of the card of a class (without case).
TReg* paginaClasse(TReg* pagina, const QString& classe) {
    for (TReg* p : paginesDe(pagina))
        if (p->NomClasse().compare(classe.trimmed(), Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

// Splitting an empty text would give one empty part, so it is counted as 0 here. "a,b,c" counts 3,
// and a trailing comma counts as one more name: "a," gives 2.
int nombreNoms(const QString& text) { return text.isEmpty() ? 0 : int(text.split(QLatin1Char(',')).size()); }

}  // namespace

void TReg::AplicarValorsDefecte() {
    // A record that already has a number keeps its own values. Only a new one, with RegId 0 or
    // less, takes the defaults held by the card.
    if (!Element || Element->RegId > 0 || !Hoste) return;
    if (const TValorsDefecte* v = Hoste->GetValorsDefecte()) v->Aplicar(this);
}

TValorsDefecte* TReg::ValorsDefecteVincle(qint64 tag) {
    const DefRelacio* r = DescriptorPerTag(tag);
    return r ? ConstruirValorsDefecteVincle(r) : nullptr;
}

// Collects the values with which a record created through this link starts: links first, then
// single fields, then whole pages. The answer is a plain pointer to an object that
// ValorsDefectePropis keeps alive, so the caller must not delete it. Each call adds a new object
// to that list.
TValorsDefecte* TReg::ConstruirValorsDefecteVincle(const DefRelacio* relacio) {
    if (!relacio) return nullptr;
    auto v = std::make_shared<TValorsDefecte>();
    ValorsDefectePropis.push_back(v);
    v->TipusVincle = relacio->XfiId;
    const QStringList dades = DadesNouVincle(relacio->XfiId);
    if (!dades.isEmpty()) v->SetDades(dades);
    // Without any specification the object is still answered, holding the link type and whatever
    // DadesNouVincle supplied.
    if (relacio->XfiEDe.isEmpty() && relacio->XfiCDe.isEmpty() && relacio->XfiPDe.isEmpty()) return v.get();
    const TEspecificacioValorsDefecte e =
        LlegirEspecificacioValorsDefecte(relacio->XfiEDe, relacio->XfiCDe, relacio->XfiPDe);
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    if (xfi)
        for (const TEntradaVinclesDefecte& ev : e.vincles) {
            // The entry is stored under the reverse of its link type when there is one. If type 7
            // has XfiRev 12, type 12 is used; if XfiRev is 0, type 7 itself is used.
            const int invers = xfi->ValorEnter(ev.tipus, QStringLiteral("XfiRev"));
            const QPair<QString, int> classe{xfi->ValorText(ev.tipus, QStringLiteral("XfiCla")), invers ? invers : ev.tipus};
            // These three lists run side by side: the same position in each describes one group of
            // links. Whatever adds to one must add to all, or ids would be paired with the wrong
            // class or fixed mark.
            QList<QList<int>> ids;
            QList<QPair<QString, int>> classes;
            QList<int> fixos;
            if (ev.ambOrigens) {
                for (int origen : ev.origens) {
                    // The ids of a source come from the page of its class on this card, as its
                    // descriptor holds them now, with no new read of the record. A source whose
                    // page or descriptor is not on the card adds no group.
                    TReg* p = paginaClasse(this, xfi->ValorText(origen, QStringLiteral("XfiCla")));
                    if (!p) continue;
                    const int rev = xfi->ValorEnter(origen, QStringLiteral("XfiRev"));
                    const DefRelacio* font = p->DescriptorVincle(rev ? rev : origen);
                    if (!font) continue;
                    ids << IdsEntrades(*font);
                    classes << classe;
                    fixos << (ev.fix ? 1 : 0);
                }
            } else {
                // An entry that names no sources still adds one group with no ids, so that its
                // class and its fixed mark are passed on.
                ids << QList<int>();
                classes << classe;
                fixos << (ev.fix ? 1 : 0);
            }
            AfegirVinclesDefecte(v.get(), ids, fixos, classes);
        }
    const TCmp* cmp = marc().cmp.get();
    for (const TEntradaCampDefecte& ec : e.camps) {
        // Both ends are looked up in the field definitions. If these are not loaded, or either end
        // is unknown, the entry is skipped and the next one is tried.
        const TCBas* font = cmp ? cmp->Definicio(ec.origen) : nullptr;
        const TCBas* desti = cmp ? cmp->Definicio(ec.desti) : nullptr;
        if (!font || !desti) continue;
        TReg* p = paginaClasse(this, font->CmpCla);
        if (!p) continue;
        // The source is named by its control alone because its page is already known, while the
        // target gets its class in front: class A and control B give "A.B".
        SetLlistesValorsDefecte(p, v.get(), font->CmpCtr, ec.constants, ec.tipus, desti->CmpCla + QLatin1Char('.') + desti->CmpCtr);
        if (ec.fix) v->AfegirCampSenseCanvi(desti->CmpId, desti->CmpCla);
    }
    // An unreadable field entry ends here: the page entries are not taken.
    for (const TEntradaPaginaDefecte& ep : e.pagines) {
        TReg* p = paginaClasse(this, ep.classe);
        if (!p) continue;
        // With all four texts empty, the values of all the page's fields are taken instead of a
        // named few.
        SetLlistesValorsDefecte(p, v.get(), QString(), QString(), QString(), QString());
        if (ep.fix && p->Ext) v->AfegirCampsDeTaula(ep.classe, *p->Ext);
    }
    return v.get();
}

void TReg::SetLlistesValorsDefecte(TReg* pagina, TValorsDefecte* valors, const QString& fonts,
                                   const QString& constants, const QString& tipus, const QString& destins) {
    if (!valors || !pagina) return;
    const QString f = fonts.trimmed(), d = destins.trimmed();
    // Sources and targets are matched by position, so both lists must hold as many names. "a,b"
    // against "c" is logged as an error and adds nothing.
    if (nombreNoms(f) != nombreNoms(d)) {
        RegistrarError(pagina->objectName().isEmpty() ? pagina->NomClasse() : pagina->objectName(),
                       QStringLiteral("SetLlistesValorsDefecte"), QStringLiteral("G00006"), TextLiteral(71258), QString());
        return;
    }
    // The controls are read into the field model first, so that the values taken include what has
    // been typed but not saved yet.
    pagina->LlegirValors();
    if (!f.isEmpty())
        valors->AfegirValors(f, d, constants, tipus, pagina);
    else if (pagina->Ext)
        valors->AfegirTotsElsValors(pagina->NomClasse(), *pagina->Ext);
}

void TReg::AfegirVinclesDefecte(TValorsDefecte* valors, const QList<QList<int>>& ids, const QList<int>& fixos,
                                const QList<QPair<QString, int>>& classes) {
    // Each group of ids needs its class, so lists of different lengths add nothing at all rather
    // than part of the groups.
    if (!valors || ids.isEmpty() || classes.size() != ids.size()) return;
    valors->AfegirVincles(ids, classes, fixos);
}

bool TReg::DesarCampsFixats() { return DesarCampsFixats(Hoste ? Hoste->GetValorsDefecte() : nullptr); }

bool TReg::DesarCampsFixats(const TValorsDefecte* valors) {
    // Having nothing to store counts as success: without defaults, without an element or without a
    // field id above 0 the answer is true, and the storing function is not called.
    if (!valors || !Element) return true;
    QList<int> camps;
    for (const auto& [classe, id] : valors->CampsSenseCanvi())
        if (id > 0) camps << id;
    return camps.isEmpty() || ::DesarCampsFixats(Element->RegId, camps);
}
QStringList TReg::ParametresVincle(QWidget*) { return {}; }

// ---- links of the record ----

void TReg::CarregarVincles() {
    // Both lists are emptied before the early returns, so that a page without a record does not
    // keep the links of the one it showed before.
    VinculatsDirectes.clear();
    VinculatsInversos.clear();
    if (!Element || Element->RegId == 0) return;
    if (NomClasse() == QLatin1String("TRegLloc01") && Element->Modul != 3014) return;
    // The further pages of the card's own record take the first page's links.
    TReg* primera = nullptr;
    // Pages of element 0 after the first show the same record as the first one, so they copy its
    // lists instead of reading them again. This counts on the first page having loaded its links
    // earlier.
    if (Element->IdElement == 0 && PaginesHoste && PaginesHoste->count() > 0 && FullaPagina != PaginesHoste->widget(0))
        if (auto* full = qobject_cast<TFormSheet*>(PaginesHoste->widget(0))) primera = qobject_cast<TReg*>(full->Form);
    if (primera && primera != this) {
        ::CopiarVincles(primera->VinculatsDirectes, VinculatsDirectes);
        ::CopiarVincles(primera->VinculatsInversos, VinculatsInversos);
    } else {
        // Counts only the real reads; a page that copies the first page's lists leaves the counter
        // alone.
        ++LecturesVincles;
        LlegirVinclesRegistre(Element->RegId, Element->Estat == QLatin1String("A"), VinculatsDirectes,
                              VinculatsInversos);
    }
    // Both paths meet here: the flat lists are dealt out to the descriptors in Relacions, from
    // which most of the link operations below take their entries.
    RepartirVincles(Relacions, Element->RegId, VinculatsDirectes, VinculatsInversos);
}

// Several operations forward to a free function of the same name. The leading :: is needed,
// because inside the class the member hides that function.
int TReg::IndexDescriptorVincle(int clau) const { return ::IndexDescriptorVincle(Relacions, clau); }

// A descriptor can be reached by its link type, by the tag of a control or by its position in
// Relacions. The first two are turned into a position, where a negative value means not found.
DefRelacio* TReg::DescriptorVincle(int clau) const {
    const int i = IndexDescriptorVincle(clau);
    return i < 0 ? nullptr : Relacions[size_t(i)].get();
}

int TReg::IndexPerTag(qint64 tag) const { return IndexPerTagVincle(tag); }

int TReg::IndexPerTag(const std::vector<std::unique_ptr<DefRelacio>>& relacions, qint64 tag) {
    return ::IndexPerTag(relacions, tag);
}

DefRelacio* TReg::DescriptorPerTag(qint64 tag) const {
    const int i = IndexPerTag(tag);
    return i < 0 || i >= int(Relacions.size()) ? nullptr : Relacions[size_t(i)].get();
}

QList<int> TReg::LlistaElementsVincle(int index) const {
    if (index < 0 || index >= int(Relacions.size())) return {};
    return IdsEntrades(*Relacions[size_t(index)]);
}

bool TReg::TeElementsVincle(int clau) const {
    const DefRelacio* r = DescriptorVincle(clau);
    return r && !r->Vincles.empty();
}

bool TReg::TeVincleInvers(int clau) const {
    // Looks at the inverse list as it was loaded and not at the descriptors, so it also finds link
    // types for which the page has no descriptor.
    return std::any_of(VinculatsInversos.begin(), VinculatsInversos.end(),
                       [clau](const auto& v) { return v->XnoXfi == clau; });
}

// The entry still belongs to the descriptor. The pointer must not be deleted, nor kept across a
// new load of the links, which may replace the entries.
DefVincle* TReg::EntradaVincle(int index, int idVinculat) const {
    if (index < 0 || index >= int(Relacions.size())) return nullptr;
    for (const auto& e : Relacions[size_t(index)]->Vincles)
        if (e->Altre == idVinculat) return e.get();
    return nullptr;
}

DefVincle* TReg::EntradaVinclePerTag(qint64 tag, int idVinculat) const {
    return EntradaVincle(IndexPerTag(tag), idVinculat);
}

int TReg::IndexEntradaVincle(int index, int idVinculat, TDateTime data) const {
    if (index < 0 || index >= int(Relacions.size())) return -1;
    return ::IndexEntradaVincle(*Relacions[size_t(index)], idVinculat, data);
}

int TReg::VincleActual(qint64 tag) const { return ::VincleActual(DescriptorPerTag(tag)); }

QList<int> TReg::IdsVinculatsModul(int modul) const { return ::IdsVinculatsModul(Relacions, VinculatsInversos, modul); }

void TReg::AlliberarRelacions(std::vector<std::unique_ptr<DefRelacio>>& llista) { llista.clear(); }

// Opens the link behind a button and then brings the control beside it in line with the entries
// the descriptor holds afterwards. The control is found through the field whose column is the
// button's object name, so that name has to match the column.
void TReg::BotoEnllacClick(QWidget* boto) {
    if (!boto || !Ext || !Element) return;
    const int indexCamp = Ext->IndexCampPerColumna(boto->objectName());
    const TCBas* f = Ext->Definicio(indexCamp);
    QWidget* control = f ? ControlDeCamp(indexCamp) : nullptr;
    const TipusControl k = TipusExacte(control);
    // Only these four kinds can show a link. For any other the control is dropped, and the link
    // still opens, only without parameters and with no control to refresh afterwards.
    if (k != TipusControl::Combo && k != TipusControl::ComboArbre && k != TipusControl::EditBoto &&
        k != TipusControl::CheckListEdit)
        control = nullptr;
    const qint64 tag = TagControl(boto);
    const QStringList parametres = control ? ParametresVincle(control) : QStringList();
    const bool triat = ObrirVincle(tag, parametres);
    // The link may have been opened in another window, so the card is brought back to the front
    // whether or not something was chosen.
    if (Hoste) {
        Hoste->raise();
        Hoste->activateWindow();
    }
    // Modes 1 and 2 are those in which the page edits. In the other modes the choice is not
    // written into the control.
    if (triat && (Element->Mode == 1 || Element->Mode == 2)) {
        const DefRelacio* r = DescriptorPerTag(tag);
        if (!r) return;
        if (Hoste) Hoste->EnviarEsdevenimentRegistre(r->XfiDst);
        // Controls that show one value take the first of these ids, while the check list takes
        // them all. With no ids the control is cleared.
        const QList<int> ids = IdsEntrades(*r);
        if (auto* combo = qobject_cast<TComboBox*>(control); combo && k == TipusControl::Combo) {
            if (ids.isEmpty())
                combo->setCurrentIndex(-1);
            else
                OmplirComboVincleAmb(combo, f->CmpT01, r->XfiDst, f->CmpCol, ids.first());
            PosarHint(combo, combo->currentText(), true);
        } else if (k == TipusControl::EditBoto) {
            auto* edit = static_cast<QLineEdit*>(control);
            QString nom;
            // The name comes from the cached entries of noms3001. An id that is not among them, or
            // a missing cache, leaves the edit empty.
            if (!ids.isEmpty() && marc().memoria)
                for (const auto& e : marc().memoria->noms3001.entrades())
                    if (e.valor == ids.first()) {
                        nom = e.text;
                        break;
                    }
            edit->setText(nom);
        } else if (k == TipusControl::CheckListEdit) {
            MarcarIdsCheckList(control, ids);
        } else if (k == TipusControl::ComboArbre) {
            auto* combo = static_cast<QComboBox*>(control);
            TArbre* arbre = ArbreDeCamp(control->objectName());
            // The index and the text are both reset, because an editable combo can show a text
            // that belongs to no item. A missing tree is treated like an empty link.
            if (ids.isEmpty() || !arbre) {
                combo->setCurrentIndex(-1);
                combo->setCurrentText(QString());
                PosarHint(combo, QString(), true);
            } else {
                arbre->SeleccionarId(ids.first());
                PosarHint(combo, arbre->TextDeValor(ids.first()), true);
            }
        }
    }
    // The hook is told last, when the control already shows the new choice. It is called in any
    // mode, not only while editing.
    if (triat && control) VincleCanviat(control);
    if (k == TipusControl::EditBoto)
        if (TAEdit* llista = AjudesEdicio.value(indexCamp)) llista->AmagarLlista();
}

void TReg::SeleccionarIdEdit(QWidget* editText, QWidget* editId) {
    auto* text = qobject_cast<QLineEdit*>(editText);
    auto* id = qobject_cast<QLineEdit*>(editId);
    TServeisLlistes* serveis = serveisLlistes();
    if (!text || !id || !serveis) return;
    // The list passed to the service starts with 1, followed by the number in the edit when it
    // holds a valid one. The service receives a pointer to this local list and the choice is read
    // back from it, so it must be done with the list before this method returns.
    QList<int> ids{1};
    bool ok = false;
    const int actual = id->text().trimmed().toInt(&ok);
    if (ok) ids << actual;
    TPeticioLlista p;
    p.tipusLlista = 9;
    p.mode = 0;
    p.ids = &ids;
    if (serveis->ObrirRegistre(p) == 1 && !ids.isEmpty()) {
        id->setText(QString::number(ids.first()));
        text->setText(TextLiteral(ids.first()));
    }
}

void TReg::MarcarIdsCheckList(QWidget* edit, const QList<int>& ids) {
    auto* c = qobject_cast<TCheckListEdit*>(edit);
    if (!c) return;
    // Every item is set one way or the other, so marks left from an earlier choice disappear when
    // their id is not in the list.
    for (int i = 0; i < c->count(); ++i) c->marcar(i, ids.contains(IdObjecte(c->objecte(i))));
}

QString TReg::IdsMarcatsCheckList(QWidget* edit) {
    auto* c = qobject_cast<TCheckListEdit*>(edit);
    if (!c) return {};
    // With items of ids 4, 9 and 12 of which the first and last are marked, the answer is "4#12".
    // With nothing marked it is an empty text.
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        if (c->marcat(i)) r << QString::number(IdObjecte(c->objecte(i)));
    return r.join(QLatin1Char('#'));
}

// Moves the subpages that follow a link on to the record to which the link now points. It answers
// false when the second button is chosen in the question about a subpage's unsaved changes;
// subpages handled before that one have already moved to their new record.
bool TReg::ActualitzarSubpaginesVincle() {
    if (!Element) return true;
    const QList<TReg*> pagines = paginesDe(this);
    for (const auto& r : Relacions) {
        // Only links without a control name and with XfiNum 1 are followed, and only through their
        // first entry. When the link has no entry, the subpage gets record 0.
        if (!r->XfiCon.isEmpty() || r->XfiNum != 1) continue;
        const int desti = r->Vincles.empty() ? 0 : r->Vincles.front()->Altre;
        const int fix = r->Vincles.empty() ? 0 : r->Vincles.front()->XnoFix;
        for (TReg* p : pagines) {
            // A subpage belongs to the link when its parent is this page's element and it carries
            // the link's type. Both are needed, since other elements on the card may use the same
            // type.
            if (p == this || !p->Element || p->Element->IdElementPare != Element->IdElement ||
                p->Element->TipusVincle != r->XfiId)
                continue;
            if ((p->Element->Mode == 1 || p->Element->Mode == 2) && p->HiHaCanvis()) {
                QApplication::beep();
                if (PreguntaBotons(TextLiteral(4032), TextLiteral(23041), {TextLiteral(1034), TextLiteral(1035)}) == 2)
                    return false;
            }
            p->Element->RegId = desti;
            p->CarregarRegistre();
            p->CompletarCarrega();
            // Written after the load, so that the load cannot overwrite it.
            p->Element->VinclesFixats = fix;
        }
    }
    return true;
}

bool TReg::TraspassarVincles(int idNou, int idAntic, const QList<int>& tipusExclosos) {
    return ::TraspassarVincles(idNou, idAntic, tipusExclosos);
}

void TReg::VinculatsAmbHerencia(const DefRelacio* relacio, QList<int>& ids, QList<int>& atributs) const {
    if (!relacio || !Element) return;
    ::VinculatsAmbHerencia(*relacio, *Element, ids, atributs);
}

bool TReg::TePaginaVincles() const {
    const int element = Element ? Element->IdElement : 0;
    // The cast only lets this page be passed to paginesDe; nothing in it is changed.
    for (TReg* p : paginesDe(const_cast<TReg*>(this)))
        if (p->EsPaginaVincles() && p->Element && p->Element->IdElement == element)
            return true;
    return false;
}

void TReg::HabilitarContenidorVincle(const DefRelacio* relacio) {
    if (!relacio || relacio->XfiCon.isEmpty() || relacio->Comptador != 1) return;
    // Letter case counts here, as it does in AmagarControlsNoPermesos, which works from the same
    // XfiCon names.
    if (QWidget* w = componentPerNom(this, relacio->XfiCon, Qt::CaseSensitive))
        if (QWidget* pare = w->parentWidget()) HabilitarControlsContenidor(pare);
}

void TReg::SincronitzarCombosVincle(int id) {
    for (const auto& [w, f] : controlsVinculats(this)) {
        if (TipusExacte(w) != TipusControl::Combo || f->CmpN01 != id) continue;
        const QString& op = f->CmpT01;
        if (op.contains(QLatin1Char('X'))) continue;
        QChar lletra;
        // When options hold several letters, this order decides: "CK" is refilled as C, while "KB"
        // counts as K, typed history, and is skipped.
        for (const QChar l : {QLatin1Char('C'), QLatin1Char('K'), QLatin1Char('B'), QLatin1Char('S')})
            if (op.contains(l)) {
                lletra = l;
                break;
            }
        if (lletra.isNull() || lletra == QLatin1Char('K')) continue;
        RefrescarComboVincle(static_cast<TComboBox*>(w), lletra, id, f->CmpAct, f->CmpCol, op);
    }
}

// ---- fixed fields and stored defaults ----

QWidget* TReg::BotoEsborrarDeData(QWidget* selector) const {
    // An erase button carries the position of its picker as its tag: for a picker at 12, the first
    // button tagged 12 is answered. The position of a picker must therefore not change once its
    // button exists.
    const int index = IndexComponent(selector);
    if (index < 0) return nullptr;
    for (QWidget* w : Components)
        if (EsBoto(w) && TagControl(w) == index) return w;
    return nullptr;
}

bool TReg::FixarControl(const QString& nom, bool netejar) {
    QWidget* w = componentPerNom(this, nom, Qt::CaseInsensitive);
    // The free function does not know the page's list of components, so the callback finds the
    // erase button of a picker for it and disables it.
    return w && ::FixarControl(w, netejar, [this](QWidget* selector) {
               if (QWidget* boto = BotoEsborrarDeData(selector)) boto->setEnabled(false);
           });
}

void TReg::FixarCampsCarregats() {
    if (!Ext) return;
    // Fixed fields are kept as inverse links of one type whose Propi is the field id, so the links
    // must have been loaded before. The controls keep their content, since false is passed for
    // clearing.
    for (const auto& v : VinculatsInversos)
        if (v->XnoXfi == TipusVincleCampFixat)
            if (TCBas* f = Ext->CampPerId(v->Propi)) FixarControl(f->CmpCtr, false);
}

namespace {
// The default each field of the card whose default may be edited holds,
// by field id, from every page of the card.
QList<QPair<int, QString>> valorsDefecte(TReg* pagina) {
    QList<QPair<int, QString>> valors;
    for (TReg* p : paginesDe(pagina))
        for (const auto& [w, f] : controlsVinculats(p))
            if (f->CmpDex == 1) valors << qMakePair(f->CmpId, TextValorDefecte(w, f->CmpAct));
    return valors;
}

// The card's edits in default-values editing, as every window that edits
// gives them: the defaults typed, by field id. A read-back leaves the
// controls as they are, so that nothing is put back.
TEditorEstat editorValorsDefecte(TReg* pagina) {
    TEditorEstat editor;
    // The state may be asked for after the page has closed, so the page is held by a pointer that
    // turns null. A closed page, or one no longer in mode 5, gives an empty state.
    editor.estat = [viva = QPointer<TReg>(pagina)] {
        TEditorEstat::TEstat estat;
        if (!viva || !viva->Element || viva->Element->Mode != 5) return estat;
        for (const auto& [id, text] : valorsDefecte(viva)) estat.insert(QString::number(id), text);
        return estat;
    };
    return editor;
}
}  // namespace

// Besides a successful save, true also means that this page has nothing to do: it is in another
// mode, has no bound fields, or an earlier page of the card stores the defaults for all.
bool TReg::DesarValorsDefecte() {
    if (!Element || Element->Mode != 5 || CampsControls.isEmpty()) return true;
    // The first page with bound fields stores the defaults of every page of
    // the card, as one change: the others have nothing left to store.
    for (TReg* p : paginesDe(this))
        if (!p->CampsControls.isEmpty()) {
            if (p != this) return true;
            break;
        }
    // Defaults that may have been stored are read back before any other
    // change is written: found stored with nothing typed since, the card
    // has closed.
    const QPointer<TReg> viva(this);
    // The condition holds only if the page still exists, is still in mode 5 and its card is still
    // visible. The existence test comes first because the other terms read the page's members.
    if (!SeguirDespresRelectura(marc().connexio.get(), [&] {
            return viva && Element && Element->Mode == 5 && Hoste && Hoste->isVisible();
        }))
        return false;
    // Collected after the wait, so these are the values the controls hold now and not those from
    // before the read-back.
    const QList<QPair<int, QString>> valors = valorsDefecte(this);
    // Stored, the card closes; not stored, it stays in default-values
    // editing with what the user typed, and says so. Should the COMMIT get
    // no reply, it does either once the defaults are read back; found
    // stored while the user typed other defaults since, it stays with them,
    // for the next Save to store.
    const auto edicions = std::make_shared<TEdicionsRelectura>(editorValorsDefecte(this));
    // This can run after the method has returned and the page is gone. It therefore keeps its own
    // copies: a page pointer that turns null, and a shared hold on the edits.
    const auto rellegits = [pagina = QPointer<TReg>(this), edicions](bool desats) {
        if (!pagina || !desats) return;
        // The field definitions are read again; the controls already show
        // what is stored and what was typed since.
        edicions->Rellegir({});
        if (!edicions->Pendents() && pagina->Hoste) pagina->Hoste->BotoSortirClick();
    };
    switch (DesarValorsDefecteCamps(valors, Ext ? Ext->IdsCamps() : QList<int>(), nullptr, rellegits,
                                    TextLiteral(LiteralValorsDefecteNoDesats), edicions)) {
    case TResultatCanvi::Desat:
        if (Hoste) Hoste->BotoSortirClick();
        return true;
    case TResultatCanvi::NoDesat:
        avisNoDesat(LiteralValorsDefecteNoDesats);
        return false;
    case TResultatCanvi::Incert:
        // The user has been told that they may have been stored: what the
        // card shows now is what it asked for.
        edicions->Prendre();
        return false;
    }
    return false;
}

void TReg::avisNoDesat(int literal) {
    QApplication::beep();
    AvisarNoDesat(TextLiteral(literal));
}

// ---- dependent value lists ----

void TReg::PrepararLlistesDependents() {
    // Cleared before the early returns, so that no pair from an earlier preparation stays when the
    // lists are missing.
    ParellsDependents.clear();
    const TLlistesDesp* llistes = marc().llistesDesp.get();
    if (!llistes || !Element) return;
    QList<TCandidatDependent> candidats;
    for (TReg* p : paginesDe(this)) {
        // Only pages of the same element take part, so a combo is not paired with one that belongs
        // to another record on the card.
        if (!p->Element || p->Element->IdElement != Element->IdElement || p->CampsControls.isEmpty()) continue;
        for (const auto& [w, f] : controlsVinculats(p)) {
            // Only plain combos filled from a value list qualify. A letter among X, C, K, B and S
            // means that the items come from elsewhere, such as linked records or typed history,
            // and those are skipped.
            if (TipusExacte(w) != TipusControl::Combo || f->CmpOpt != 1 || f->CmpAct != 1) continue;
            if (std::any_of(f->CmpT01.begin(), f->CmpT01.end(),
                            [](QChar c) { return QStringLiteral("XCKBS").contains(c); }))
                continue;
            if (!llistes->TeDependencies(f->CmpN01)) continue;
            candidats << TCandidatDependent{static_cast<TComboBox*>(w), f->CmpN01, p == this};
        }
    }
    QList<TParellDependent> parells;
    const QList<TComboBox*> units = AparellarCombos(candidats, *llistes, parells);
    ParellsDependents.assign(parells.begin(), parells.end());
    // A combo that already has an exit handler keeps it, and calling this method again does not
    // add a second one.
    for (TComboBox* c : units)
        if (!c->Events.alSortir) c->Events.alSortir = [this](QWidget* w) { ComboDependentExit(w); };
}

void TReg::ComboDependentExit(QWidget* emissor) {
    const TLlistesDesp* llistes = marc().llistesDesp.get();
    if (!llistes || TipusExacte(emissor) != TipusControl::Combo) return;
    // A combo can be the master in one pair and the dependent in another, so each pair is handled
    // by the side it has there. Leaving a master filters the dependent; leaving a dependent works
    // out the master.
    for (const TParellDependent& p : ParellsDeCombo(emissor)) {
        if (p.mestre == emissor) {
            // The dependent's choice cleared by the master's: a save stops here.
            if (FiltrarDependent(p, *llistes)) AturarDesament();
        } else
            DeduirMestre(p, *llistes);
    }
}

std::vector<TParellDependent> TReg::ParellsDeCombo(QWidget* combo) const {
    const QList<TParellDependent> r = ::ParellsDeCombo(llista(ParellsDependents), qobject_cast<TComboBox*>(combo));
    return {r.begin(), r.end()};
}

int TReg::ObjecteComboEnllac(QWidget* combo) const {
    return ::ObjecteComboEnllac(llista(ParellsDependents), qobject_cast<TComboBox*>(combo));
}

bool TReg::ComprovarDependencies(QWidget* combo) {
    const TLlistesDesp* llistes = marc().llistesDesp.get();
    auto* c = qobject_cast<TComboBox*>(combo);
    if (!llistes || !c) return true;
    const QList<TReg*> pagines = paginesDe(this);
    // The two combos of a pair can sit on different pages of the card, so the owner is found by
    // looking for the page on which the combo is bound.
    const auto paginaDe = [&pagines](const QWidget* w) -> TReg* {
        for (TReg* p : pagines)
            if (campDeControl(p, w)) return p;
        return nullptr;
    };
    // The check itself knows nothing of pages; titles, focus, reading and messages reach it
    // through these functions. Some of them refer to locals of this method, so they are valid only
    // during the call below.
    TEntornDependencies entorn;
    entorn.titol = [&](TComboBox* w) {
        TReg* p = paginaDe(w);
        const TCBas* f = p ? campDeControl(p, w) : nullptr;
        return f ? TextLiteral(f->CmpLit) : QString();
    };
    entorn.enfocar = [this](TComboBox* w) {
        if (!Hoste || !Hoste->NoRegistrada) w->setFocus();
    };
    entorn.rellegirMestre = [&](TComboBox* w) {
        if (TReg* p = paginaDe(w)) p->ValorCampControl(w);
    };
    entorn.missatge = [](const QString& text) {
        QApplication::beep();
        marc().ui().missatge(text);
    };
    entorn.pregunta = [](const QString& titol, const QString& text, const QStringList& botons) {
        QApplication::beep();
        return int(PreguntaBotons(titol, text, botons));
    };
    return ::ComprovarDependencies(c, llista(ParellsDependents), *llistes, entorn);
}

// ==== end [i29a] ====



// ==== [i29b] combos and buttons, closing, memo and notes, checks, pickers, main table ====

namespace {
// The first component bound to a field; -1 when none.
int primerComponentDeCamp(const QHash<int, int>& campsControls, int indexCamp) {
    // The same rule as in ComponentDeCamp, for a map passed in: with several components on one
    // field the lowest position wins.
    int r = -1;
    for (auto it = campsControls.cbegin(); it != campsControls.cend(); ++it)
        if (it.value() == indexCamp && (r < 0 || it.key() < r)) r = it.key();
    return r;
}
}  // namespace

namespace {
// Sends a click on a header icon to its handler.
class ClicIcona : public QObject {
public:
    ClicIcona(QObject* pare, std::function<void()> accio) : QObject(pare), accio_(std::move(accio)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The filter only listens: it acts on a press of any mouse button and answers false, so
        // the event still reaches the icon.
        if (e->type() == QEvent::MouseButtonPress) accio_();
        return false;
    }

private:
    std::function<void()> accio_;
};
}  // namespace

namespace {
// The record page that holds a control; nullptr outside a page.
TReg* paginaDeControl(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* p = qobject_cast<TReg*>(w)) return p;
    return nullptr;
}

// The value-list manager opened from a page's control learns from the page
// whether it edits (a choice is then selected) and which element the
// control's master combo holds (the manager filters by it).
void instalarGestioPagines() {
    // The manager is shared, so its functions are installed only while they are unset. They hold
    // no page and look for it from the control at each call, which keeps them right for pages made
    // later and after the first one closes.
    TGestioLlistes& g = gestioLlistes();
    if (!g.paginaEditant)
        g.paginaEditant = [](QWidget* control) {
            const TReg* p = paginaDeControl(control);
            return p && p->Element && (p->Element->Mode == 1 || p->Element->Mode == 2);
        };
    if (!g.elementMestre)
        g.elementMestre = [](QWidget*, QWidget* combo) {
            const TReg* p = paginaDeControl(combo);
            return p ? p->ObjecteComboEnllac(combo) : 0;
        };
}
}  // namespace

void TReg::PrepararServeisPagina() {
    instalarGestioPagines();
    // The erase handler is the last one PrepararGestorsCombos sets, so its presence tells that the
    // whole set is ready. The binding may have prepared it already.
    if (!GestorsCombos.esborrar) PrepararGestorsCombos();
    if (!EsEditorGraella()) PrepararDataHores();
    // Each filter is a child of its icon and is freed with it. An icon that the layout does not
    // have is skipped.
    const auto clic = [this](const char* nom, std::function<void()> accio) {
        if (QWidget* w = findChild<QWidget*>(QLatin1String(nom))) w->installEventFilter(new ClicIcona(w, std::move(accio)));
    };
    clic("ImgTan", [this] { ImgTanClick(); });
    clic("ImgPer", [this] { ImgPerClick(); });
    clic("ImgReq", [this] { ImgReqClick(); });
    clic("ImgVincles", [this] { ImgVinclesClick(); });
    if (auto* menu = findChild<QMenu*>(QStringLiteral("PopupMemo"))) {
        connect(menu, &QMenu::aboutToShow, this, [this] { PopupMemoPopup(); });
        for (QAction* a : menu->actions()) {
            // The two letter-size names begin with "me" as well, so they are tested before the
            // general case. Otherwise they would be treated as editing orders on the focused memo.
            if (a->objectName() == QLatin1String("meLletraGran") || a->objectName() == QLatin1String("meLletraPetita"))
                connect(a, &QAction::triggered, this, [this, a] { meLletraGranClick(a); });
            else if (a->objectName().startsWith(QLatin1String("me")))
                // The memo that opened the popup is the one with the focus
                // (a right click focuses it).
                connect(a, &QAction::triggered, this, [this, a] { meCopiarClick(a, QApplication::focusWidget()); });
        }
    }
    if (PasLletra() != 0) CanviarMidaMemos(PasLletra());
}

// -- combos, value-list buttons and erase buttons --

void TReg::PrepararGestorsCombos() {
    // The free functions that set up combos get the page's behaviour as one bundle of handlers,
    // each of which forwards to an operation of this page. Those functions so need no knowledge of
    // the page's class.
    GestorsCombos.canvi = [this](QWidget* w) { ComboChange(w); };
    GestorsCombos.desplegar = [this](QWidget* w) { ComboDropDown(w); };
    GestorsCombos.desplegar2 = [this](QWidget* w) { ComboDropDown2(w); };
    GestorsCombos.botoEnllac = [this](QWidget* w) { BotoEnllacClick(w); };
    GestorsCombos.sortidaEnllac = [this](QWidget* w) { OnComboEnllacExit(w); };
    // Owner-drawn value-list items: the page's drawing handler.
    GestorsCombos.dibuixar = [this](QWidget* w) {
        // This handler does not draw; it installs the drawing event on the control. A widget that
        // ControlKit does not recognise keeps its own drawing.
        if (TControl* k = ControlKit(w))
            k->Events.alDibuixar = [this](QWidget* c, QPainter* pintor, int index, const QRect& rect, int estat) {
                ComboDrawItem(c, pintor, index, rect, estat);
            };
    };
    GestorsCombos.tecla = [this](QWidget* w, QKeyEvent* k) { return ControlKeyDown(w, k); };
    GestorsCombos.gestionarLlista = [this](QWidget* w) { GestionarLlistaCamp(w); };
    GestorsCombos.esborrar = [this](QWidget* w) { BotoEsborrarClick(w); };
}

void TReg::VincularCombo(QWidget* control, int index) {
    auto* combo = dynamic_cast<TComboBox*>(control);
    if (!combo) return;
    if (!GestorsCombos.esborrar) PrepararGestorsCombos();
    const int indexCamp = Ext ? Ext->IndexCamp(combo->objectName()) : -1;
    const TCBas* camp = indexCamp >= 0 ? Ext->Definicio(indexCamp) : nullptr;
    // This entry makes the combo a bound control for the load, the save and the look-ups by field.
    // A combo whose name matches no field gets no entry but is still handed on to be set up.
    if (camp) CampsControls.insert(index, indexCamp);
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    p.grups = marc().grups;
    p.dataInici = marc().dataHoraActual;
    const bool extra = camp && camp->Dinamic;
    // The set-up call stands first in the condition because it must run every time. The second
    // test only keeps the combo from being listed twice.
    if (::VincularCombo(combo, index, camp, extra, p, GestorsCombos, EstatCombos) && !ControlsAgents.contains(combo))
        ControlsAgents.append(combo);
}

void TReg::OmplirCombosElements() {
    if (!Ext) return;
    if (!GestorsCombos.esborrar) PrepararGestorsCombos();
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it) {
        auto* combo = dynamic_cast<TComboBox*>(Components.value(it.key()).data());
        const TCBas* camp = Ext->Definicio(it.value());
        // Only fields with a list number above 0 and of kind 1 or 9 can be filled from a value
        // list here.
        if (!combo || !camp || camp->CmpN01 <= 0 || (camp->CmpAct != 1 && camp->CmpAct != 9)) continue;
        // Only the combos the binding left empty: a "G" without a letter that fills it otherwise.
        const auto te = [camp](char lletra) { return camp->CmpT01.contains(QLatin1Char(lletra)); };
        // Options "G" pass this test, while "GS" does not, because S already filled the combo
        // during the binding.
        if (!te('G') || te('X') || te('C') || te('K') || te('B') || te('S')) continue;
        // Its items carry element records: the drop-down that measures them so.
        combo->Events.alDesplegar = GestorsCombos.desplegar;
        ::OmplirComboLlistaValors(combo, it.key(), *camp, camp->Dinamic, p, GestorsCombos, EstatCombos);
    }
}

void TReg::EnllacarBotoCombo(QWidget* control, const TCBas& camp) {
    auto* combo = dynamic_cast<TComboBox*>(control);
    if (!combo) return;
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    ::EnllacarBotoCombo(combo, camp, p, GestorsCombos);
}

void TReg::PrepararBotoManteniment(QWidget* control, int index) {
    const TCBas* camp = control && Ext ? Ext->Camp(control->objectName()) : nullptr;
    if (!camp) return;
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    ::PrepararBotoManteniment(control, index, *camp, p, GestorsCombos, EstatCombos);
}

void TReg::GestionarLlistaCamp(QWidget* emissor) { GestionarLlistaControl(emissor, Components); }

void TReg::ActivarBotonsManteniment(bool activa) { ::ActivarBotonsManteniment(activa, Components, EstatCombos); }

void TReg::CrearBotoEsborrar(int index) {
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    ::CrearBotoEsborrar(Components.value(index), index, p, GestorsCombos, EstatCombos);
}

void TReg::BotoEsborrarClick(QWidget* emissor) { ::BotoEsborrarClick(emissor, Components); }

void TReg::ComboTreeDropDown(QWidget* emissor) {
    if (emissor && emissor->isEnabled() && emissor->isVisible() && emissor->focusPolicy() != Qt::NoFocus)
        emissor->setFocus();
}

// Trees and edit helpers are stored by field index, not by component position. A name that matches
// no field, or a page without a field model, answers nullptr.
TArbre* TReg::ArbreDeCamp(const QString& control) const {
    const int i = Ext ? Ext->IndexCamp(control) : -1;
    return i >= 0 ? Arbres.value(i) : nullptr;
}

TAEdit* TReg::AjudaEdicioDeCamp(const QString& control) const {
    const int i = Ext ? Ext->IndexCamp(control) : -1;
    return i >= 0 ? AjudesEdicio.value(i) : nullptr;
}

// -- closing a record and the header icons --

void TReg::ImgTanClick() {
    if (!Element) return;
    TConnexioBD* connexio = marc().connexio.get();
    // An earlier change that may have been stored is read back first: the
    // padlock then shows what is stored, and a click made on what it showed
    // before no longer asks for anything.
    const int registre = Element->RegId;
    // The record and the flag are kept as they were at the click and compared again after the
    // wait. If the page has moved to another record or the flag has changed, the click is dropped.
    const int mostrat = Element->Tancat;
    const QPointer<TReg> viva(this);
    if (!SeguirDespresRelectura(connexio, [&] {
            return viva && Element && Element->RegId == registre && Element->Tancat == mostrat;
        }))
        return;
    // Whether the flag may change depends on who holds the lock of the record and on this session.
    // When refused, the user is told and nothing has been written.
    const int titular = UsuariBloqueigRegistre(registre, Element->Modul, true);
    if (!PotCanviarTancament(titular, marc().numeroSessio)) {
        marc().ui().missatge(TextLiteral(71790));
        return;
    }
    const int flag = AlternarTancament(mostrat);
    // Should the COMMIT get no reply: once the connection is open, the
    // record is read again (the lists that show it with it), and the padlock
    // shows what is stored, which the card's next save then holds for its
    // own; the user is told when the click was not stored.
    TRelectura relectura(
        [pagina = QPointer<TReg>(this), registre, flag] {
            return RellegirRegistre(registre, [&](const std::optional<TRegistreReg>& r) {
                // Anything but a stored 1 counts as open, a record that is not found included. The
                // answer tells whether the stored flag is the one the click asked for.
                const int desat = r && r->RegTan == 1 ? 1 : 0;
                if (pagina && pagina->Element && pagina->Element->RegId == registre) pagina->MostrarTancament(desat);
                return desat == flag;
            });
        },
        TextLiteral(LiteralTancamentNoDesat));
    switch (DesarTancament(registre, flag, marc().llistaReg.get(), connexio, std::move(relectura))) {
    case EscripturaTancament::Escrit:
        // The roster model and the lists that show the record follow its
        // stored flag.
        RellegirRegistres({registre});
        MostrarTancament(flag);
        break;
    case EscripturaTancament::Cap:
        MostrarTancament(flag);
        break;
    case EscripturaTancament::Error:
        // Nothing changed: the padlock keeps showing what is stored.
        avisNoDesat(LiteralTancamentNoDesat);
        break;
    // The padlock is not touched while the result is unknown; the read-back prepared above shows
    // the stored value later.
    case EscripturaTancament::Incert:
        break;
    }
}

void TReg::MostrarTancament(int tancat) {
    if (!Element) return;
    // Every page of the card that shows the record shows the flag.
    for (TReg* p : paginesDe(this)) {
        if (!p->Element || p->Element->RegId != Element->RegId) continue;
        p->Element->Tancat = tancat;
        // The cached row is looked up again because a re-read may have replaced it.
        // ActualitzarTancament then compares the new flag with the current row and normally has
        // nothing to write.
        if (marc().llistaReg && Element->RegId > 0) p->RegistreMemoria = marc().llistaReg->Registre(Element->RegId);
        p->ActualitzarTancament();
    }
    // The owning list's line shows the flag as stored.
    TServeisLlistes* s = serveisLlistes();
    // A position below 0 means that the card does not stand on a line of its list, so there is no
    // line to change.
    if (Hoste && s && s->EsLlista(Hoste->Propietari) && Hoste->GetPosicioLlista() >= 0)
        s->PosarTancatItem(Hoste->Propietari, Hoste->GetPosicioLlista(), Element->Tancat);
}

void TReg::TancamentALlista() {
    TServeisLlistes* s = serveisLlistes();
    if (!Element || !Hoste || !s || !s->EsLlista(Hoste->Propietari)) return;
    const int posicio = Hoste->GetPosicioLlista();
    const std::optional<int> mostrat = posicio >= 0 ? s->TancatItem(Hoste->Propietari, posicio) : std::nullopt;
    // The line is changed only if it shows another flag and still holds this record, since the
    // list may have changed and the position may now belong to another record.
    if (mostrat && *mostrat != Element->Tancat && s->RegistreItem(Hoste->Propietari, posicio) == Element->RegId)
        s->PosarTancatItem(Hoste->Propietari, posicio, Element->Tancat);
}

void TReg::ActualitzarTancament() {
    if (!Element) return;
    // The icon may be missing from the layout, and the flag must still be handled then, so each
    // use of it below is guarded.
    auto* img = qobject_cast<QLabel*>(ComponentPerNom(QStringLiteral("ImgTan")));
    const TIconaTancament icona = IconaTancament(QString(Element->ModEst), Element->Mode, Element->Tancat);
    // A state without a padlock ends here, before the list's line and the stored flag are touched.
    if (!icona.teIcona) {
        if (img) img->hide();
        return;
    }
    if (img) {
        img->setVisible(icona.visible);
        const QPixmap& imatge = icona.tancat ? IconaTancat : IconaObert;
        if (auto* t = dynamic_cast<TImage*>(img)) t->setImatge(imatge);
        else img->setPixmap(imatge);
        img->setToolTip(TextLiteral(icona.pista));
    }
    // The rule may answer another flag than the one it was given, so its result replaces the
    // element's before the list and the cached row are compared with it.
    Element->Tancat = icona.flag;
    // A load that found the record closed or reopened since (elsewhere):
    // the owning list's line of the card's record draws it so too.
    if (const TDefElement* m = Hoste ? Hoste->ElementPrincipal() : nullptr; m && m->RegId == Element->RegId)
        TancamentALlista();
    // The record's flag is stored as shown when its cached row holds another
    // value (the load takes it from that row, so a load normally writes
    // nothing), as a change of its own; the cached row is read again should
    // its COMMIT get no reply.
    const int registre = Element->RegId;
    if (registre > 0 && marc().llistaReg &&
        DesarTancament(registre, icona.flag, marc().llistaReg.get(), nullptr, TRelectura([registre, flag = icona.flag] {
            return RellegirRegistre(
                registre, [flag](const std::optional<TRegistreReg>& r) { return r && r->RegTan == flag; },
                [] { return true; });
        })) == EscripturaTancament::Escrit)
        RegistreMemoria = marc().llistaReg->Registre(registre);
    if (Hoste) Hoste->ActualitzarBotons();
}

void TReg::UsuInfoMouseMove() {}
void TReg::ImgPerClick() {}

// -- memo popup and notes --

void TReg::PopupMemoPopup() {
    // The items are enabled anew each time the menu opens, by the mode the page has at that
    // moment. Without an element, mode 0 is used.
    const int mode = Element ? Element->Mode : 0;
    const QList<QPair<const char*, OrdreMemo>> items{
        {"meDesfer", OrdreMemo::Desfer},     {"meRetallar", OrdreMemo::Retallar},
        {"meCopiar", OrdreMemo::Copiar},     {"meEnganxar", OrdreMemo::Enganxar},
        {"meSuprimir", OrdreMemo::Suprimir}, {"meSeleccionarTot", OrdreMemo::SeleccionarTot}};
    for (const auto& [nom, ordre] : items)
        if (auto* a = findChild<QAction*>(QLatin1String(nom))) a->setEnabled(OrdreMemoActiva(ordre, mode));
}

void TReg::meCopiarClick(QObject* item, QWidget* control) {
    if (!item) return;
    // One handler serves the six editing items and tells them apart by object name. The same table
    // stands in PopupMemoPopup, so a new item has to be added to both.
    const QString nom = item->objectName();
    const QList<QPair<const char*, OrdreMemo>> items{
        {"meDesfer", OrdreMemo::Desfer},     {"meRetallar", OrdreMemo::Retallar},
        {"meCopiar", OrdreMemo::Copiar},     {"meEnganxar", OrdreMemo::Enganxar},
        {"meSuprimir", OrdreMemo::Suprimir}, {"meSeleccionarTot", OrdreMemo::SeleccionarTot}};
    for (const auto& [n, ordre] : items)
        if (nom == QLatin1String(n)) ExecutarOrdreMemo(control, ordre);
}

void TReg::meLletraGranClick(QObject* item) {
    if (!item) return;
    if (item->objectName() == QLatin1String("meLletraGran")) CanviarLletraMemos(this, true);
    else if (item->objectName() == QLatin1String("meLletraPetita")) CanviarLletraMemos(this, false);
}

void TReg::CanviarMidaMemos(int pas) { ::CanviarMidaMemos(this, pas); }

QList<int> TReg::OrigensVinclesInversos(int tipus) const { return OrigensTipus(VinculatsInversos, tipus); }

// The note is sought among the origins of the inverse note links, so CarregarVincles must have run
// for the record. Its id is kept in NotaPrincipal for NovaAnotacio; without an element the text is
// empty and the id 0.
void TReg::CarregarAnotacions(QString& text) {
    text.clear();
    NotaPrincipal = 0;
    if (!Element) return;
    const TNotaPrincipal n =
        LlegirNotaPrincipal(Element->RegId, Element->Estat, OrigensVinclesInversos(notes::VincleNota));
    NotaPrincipal = n.id;
    text = n.text;
}

bool TReg::NovaAnotacio(QWidget* memo) {
    if (!Element || !marc().detReg) return false;
    QString text;
    if (auto* m = dynamic_cast<QPlainTextEdit*>(memo)) text = m->toPlainText();
    const int nota = DesarNotaPrincipal(*marc().detReg, Element->RegId, NotaPrincipal, text);
    // A negative answer is a failed save and leaves the earlier id in place. Otherwise the id is
    // kept, so that the next save goes to the same note and does not start from the old one.
    if (nota < 0) return false;
    NotaPrincipal = nota;
    return true;
}

bool TReg::DesarMemosNota() {
    if (!Ext || !Element || !marc().detReg) return true;
    QList<TMemoNota> memos;
    // The kind-13 fields stand at the end of the field order.
    for (int i = Ext->count() - 1; i >= 0; --i) {
        const TCBas* def = Ext->Definicio(i);
        // The walk goes backwards and stops at the first field of another kind. With kinds 1, 2,
        // 13, 13 it takes fields 3 and 2 and stops at 1, so a kind-13 field placed before another
        // kind is not reached.
        if (!def || def->CmpAct != 13) break;
        QWidget* control = Components.value(primerComponentDeCamp(CampsControls, i));
        DefRelacio* relacio = RelacioPerTag(TagControl(control));
        auto* memo = dynamic_cast<QPlainTextEdit*>(control);
        if (!relacio || !memo) continue;
        const QString text = memo->toPlainText();
        const QString carregat = ValorsCarregats ? ValorsCarregats->valors.value(i) : QString();
        // The change is judged on the text as typed, while the trimmed text is passed on, so an
        // added blank alone counts as a change. If no loaded values are kept, any text that is not
        // empty counts as changed.
        memos.append({text.trimmed(), relacio, text != carregat});
    }
    return ::DesarMemosNota(*marc().detReg, Element->RegId, memos, marc().dataHoraActual);
}

// -- validation checks --

bool TReg::ComprovarAgentsInactius() {
    const TMemoriaMetadades* m = marc().memoria.get();
    const TTau* taula = TaulaPrincipal;
    // The check applies only with module 3028 enabled and a main table that names a date column.
    // When anything it needs is missing, the record passes.
    if (!m || !m->ModulHabilitat(3028) || !taula || taula->TauDat.isEmpty() || !Ext || !marc().grups) return true;
    for (int p = 0; p < Ext->ParellsDataHora(); ++p) {
        const int iData = Ext->IndexDataParell(p);
        const TCBas* def = iData >= 0 ? Ext->Definicio(iData) : nullptr;
        // Looks for the pair whose date field is the date column of the main table. Only the first
        // one that fits is judged, since every path after this test leaves the method.
        if (!def || def->CmpTau.compare(taula->TauNom, Qt::CaseInsensitive) != 0 ||
            def->CmpCol.compare(taula->TauDat, Qt::CaseInsensitive) != 0 || def->CmpN01 != 0 ||
            (def->CmpOpt != 1 && def->CmpOpt != 3))
            continue;
        const auto* s =
            dynamic_cast<const TSelectorDataHora*>(Components.value(primerComponentDeCamp(CampsControls, iData)).data());
        // Without a date there is no day on which an agent could be inactive, so the record
        // passes.
        if (!s || s->enBlanc() || s->valor() <= 0) return true;
        // The linked records that are agents (ids are unique across modules).
        QList<int> ids;
        for (const auto& rel : Relacions)
            if (rel)
                for (const auto& v : rel->Vincles)
                    if (v) ids << v->Altre;
        // Only the first inactive agent is reported; with several, the next one shows up at the
        // next check.
        const int agent = PrimerAgentInactiu(ids, s->valor(), *marc().grups);
        if (agent == 0) return true;
        marc().ui().missatge(MissatgeAgentInactiu(agent, *marc().grups));
        return false;
    }
    return true;
}

QList<int> TReg::IdsCampsVisibles() const {
    QList<QPair<QWidget*, int>> controls;
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it) {
        const TCBas* camp = Ext ? Ext->Definicio(it.value()) : nullptr;
        if (camp) controls.append({Components.value(it.key()), camp->CmpId});
    }
    return ::IdsCampsVisibles(findChild<QWidget*>(QStringLiteral("PanelCentre")), controls);
}

void TReg::TreureAgentsInactius(QWidget* control, TDateTime data) {
    if (marc().grups) ::TreureAgentsInactius(control, data, *marc().grups);
}

QList<TFilaVincleHeretat> TReg::CalcularVinclesHeretats(const DefRelacio& relacio) {
    QList<int> vinculats;
    for (const auto& v : relacio.Vincles)
        if (v) vinculats << v->Altre;
    // The calculation gets its sources as functions, so it depends neither on the card nor on its
    // pages. The functions refer to this page and are used only during the call at the end.
    TFontsVinclesHeretats fonts;
    fonts.idsOrigen = [this](int tipus) {
        QList<int> ids;
        const int i = Hoste ? Hoste->IndexPaginaRegistre(tipus) : -1;
        const QList<TReg*> pagines = Hoste ? Hoste->Pagines() : QList<TReg*>();
        // The answer of IndexPaginaRegistre is used as a position in the card's pages, so both
        // ends are checked. Without a page for the type there are no origin ids.
        if (i < 0 || i >= pagines.size() || !pagines[i]) return ids;
        for (const auto& rel : pagines[i]->Relacions)
            if (rel && rel->XfiId == tipus)
                for (const auto& v : rel->Vincles)
                    if (v) ids << v->Altre;
        return ids;
    };
    fonts.vinclesDesti = [](int tipus, int registre) { return LlistaVinclesDesti(tipus, registre, true); };
    fonts.nombreVincles = [](int tipus) {
        return marc().llistaXfi ? marc().llistaXfi->ValorEnter(tipus, QStringLiteral("XfiNum")) : 0;
    };
    return ::CalcularVinclesHeretats(relacio.XfiEDe, vinculats, fonts);
}

bool TReg::ConfirmarVinclesHeretats() {
    QList<TFilaTextosHeretat> files;
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    const auto titolTipus = [xfi](int tipus) {
        if (!xfi) return QString();
        const int lit = xfi->ValorEnter(tipus, QStringLiteral("XfiLit"));
        const QString text = lit != 0 ? TextLiteral(lit) : QString();
        // The translated title comes first; XfiNom is used when the type has no literal or the
        // literal is empty.
        return text.isEmpty() ? xfi->ValorText(tipus, QStringLiteral("XfiNom")) : text;
    };
    for (const auto& rel : Relacions) {
        // A link without any of the three default specifications is passed over, so no rows are
        // worked out for it.
        if (!rel || (rel->XfiEDe.isEmpty() && rel->XfiCDe.isEmpty() && rel->XfiPDe.isEmpty())) continue;
        for (const TFilaVincleHeretat& f : CalcularVinclesHeretats(*rel)) {
            TFilaTextosHeretat t;
            t.descriptor = rel->Titol;
            t.tipus = titolTipus(f.tipus);
            t.actual = CodiRegistre(f.actual, false);
            QStringList origens, codis;
            // The origins arrive as type numbers separated by semicolons and leave as titles in
            // the same form. Empty parts are dropped, so "7;;9" gives two titles.
            for (const QString& o : f.origens.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                origens << titolTipus(o.trimmed().toInt());
            for (int id : f.ids) codis << CodiRegistre(id, false);
            t.origens = origens.join(QLatin1Char(';'));
            t.ids = codis.join(QStringLiteral(", "));
            t.registre = f.registre;
            files << t;
        }
    }
    return ::ConfirmarVinclesHeretats(files, this, MostrarSeleccioHeretats);
}

// -- date and time pickers --

void TReg::PrepararDataHores() {
    if (!GestorsCombos.esborrar) PrepararGestorsCombos();
    // The list of widgets is complete before the loop starts, so the panels and buttons made
    // inside it are not visited.
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* selector = dynamic_cast<TDateTimePicker*>(w);
        // A picker that already has its erase panel was prepared earlier. Skipping it lets this
        // method run again without making a second button.
        if (!selector || !selector->classeExacta() || PanellEsborrarData(selector)) continue;
        PrepararDataHora(selector, [this](QWidget* s) { FormatDataHora(s); });
        // The picker needs its position before the panel is made, because the erase button is
        // given that position to find it again.
        const int index = AfegirComponent(selector);
        TPanel* panell = CrearPanellEsborrarData(this, selector, index, [this](QWidget* b) { BotoEsborrarDataClick(b); });
        if (panell) {
            AfegirComponent(panell);
            AfegirComponent(ControlCompanyData(selector));
        }
    }
}

void TReg::PrepararDataHoresGraella() {
    if (!Ext) return;
    const QPixmap glyph = CarregarBitmapRecurs(QStringLiteral("ESB-16"));
    // Adding components inside this loop is harmless to it: AfegirComponent only appends to
    // Components, so the map being walked does not change and the positions it holds stay right.
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it) {
        const TCBas* camp = Ext->Definicio(it.value());
        auto* selector = dynamic_cast<TDateTimePicker*>(Components.value(it.key()).data());
        // Only date fields, kind 2, that are not marked with CmpGrd 1 get an erase panel here, and
        // a picker that has one already is left alone.
        if (!camp || !selector || camp->CmpAct != 2 || camp->CmpGrd == 1 || PanellEsborrarData(selector)) continue;
        PrepararDataHora(selector, [this](QWidget* s) { FormatDataHora(s); });
        TPanel* panell = CrearPanellEsborrarDataGraella(this, selector, it.key(), glyph,
                                                        [this](QWidget* b) { BotoEsborrarDataClick(b); });
        if (panell) {
            AfegirComponent(panell);
            AfegirComponent(ControlCompanyData(selector));
        }
    }
}

void TReg::FormatDataHora(QWidget* selector) { ::FormatDataHora(selector); }

void TReg::BotoEsborrarDataClick(QWidget* emissor) {
    if (!EsBoto(emissor)) return;
    // The hook is told the position of the picker, and only when the button really led to one.
    if (TSelectorDataHora* s = EsborrarDataDeBoto(emissor)) DataEsborrada(IndexComponent(s));
}

void TReg::DataEsborrada(int) {}

void TReg::LlegirDataHoraParell(int parell) {
    if (!Ext || parell < 0 || parell >= Ext->ParellsDataHora()) return;
    // Finds the picker for one half of a pair and tells whether its field carries the M option. A
    // half without a field or a bound component gives nullptr and leaves its mark false, and the
    // joining function receives it like that.
    const auto part = [this](int indexCamp, bool& marcaM) -> const TSelectorDataHora* {
        const TCBas* def = indexCamp >= 0 ? Ext->Definicio(indexCamp) : nullptr;
        const int component = indexCamp >= 0 ? primerComponentDeCamp(CampsControls, indexCamp) : -1;
        if (!def || component < 0) return nullptr;
        marcaM = def->CmpT02.contains(QLatin1Char('M'));
        return dynamic_cast<const TSelectorDataHora*>(Components.value(component).data());
    };
    bool dataM = false, horaM = false;
    const int iData = Ext->IndexDataParell(parell), iHora = Ext->IndexHoraParell(parell);
    const TSelectorDataHora* data = part(iData, dataM);
    const TSelectorDataHora* hora = part(iHora, horaM);
    const TParellLlegit r = LlegirParellDataHora(data, dataM, iData, hora, horaM, iHora);
    // An empty format is stored as 0; otherwise its digits are turned into a number.
    Ext->PosarDataHora(parell, r.valor, r.format.isEmpty() ? 0 : r.format.toInt());
}

void TReg::ActivarBotoEsborrarData(bool activa, QWidget* selector) { ::ActivarBotoEsborrarData(activa, selector); }

void TReg::ActivarDataHora(QWidget* selector, bool visible, bool ple) { ::ActivarDataHora(selector, visible, ple); }

void TReg::SetDataHoraNomesLectura(QWidget* selector, bool nomesLectura, bool blanc) {
    ::SetDataHoraNomesLectura(selector, nomesLectura, blanc, aQColor(ColorVista()));
}

QWidget* TReg::ControlCompanyData(QWidget* selector) const { return ::ControlCompanyData(selector); }

// -- look-ups --

TReg* TReg::EditorPrincipal() const {
    if (!Hoste || !Element) return nullptr;
    // Several pages can show the same element; the one numbered 0 is its main page. Without such a
    // page the answer is nullptr.
    for (TReg* p : Hoste->Pagines())
        if (p && p->Element && p->Element->IdElement == Element->IdElement && p->Element->NumPagina == 0) return p;
    return nullptr;
}

int TReg::IndexComponent(const QString& nom) const {
    if (nom.isEmpty()) return -1;
    for (int i = 0; i < Components.size(); ++i)
        if (Components[i] && Components[i]->objectName().compare(nom, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QWidget* TReg::ComponentPerNom(const QString& nom) const {
    const int i = IndexComponent(nom);
    if (i >= 0) return Components[i];
    // Before binding the component list is still empty: the form's own widgets.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

int TReg::IndexPaginaClau(int clau) const {
    if (!PaginesHoste) return -1;
    // The answer is a tab index of the page control, counting sheets without a record page too, so
    // it must not be used as a position in the list from paginesDe.
    for (int i = 0; i < PaginesHoste->count(); ++i) {
        auto* full = qobject_cast<TFormSheet*>(PaginesHoste->widget(i));
        if (full && full->Descripcio && full->Descripcio->TipusVincle == clau) return i;
    }
    return -1;
}

void TReg::Missatge1324() {}
void TReg::Missatge1325() {}

// ==== end [i29b] ====



// ==== operations the entity pages call ====

#include "records/EsborrarRegistre.h"

// Builds a small design in code, one client panel filled by a grid, and installs it like a
// designed one. InstallarDisseny deletes the outer widget, but the panel has been moved into the
// page by then, so the answered grid stays alive and belongs to the page.
TAdvStringGrid* TReg::InstallarGraella() {
    auto* disseny = new QWidget;
    auto* capa = new QVBoxLayout(disseny);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* client = new TPanel(disseny);
    // InstallarDisseny finds the panel by this name; under another name it would be deleted with
    // the design and the answered grid with it.
    client->setObjectName(QStringLiteral("PanelCentreClient"));
    auto* capaClient = new QVBoxLayout(client);
    capaClient->setContentsMargins(0, 0, 0, 0);
    auto* graella = new TAdvStringGrid(client);
    graella->setObjectName(QStringLiteral("Graella"));
    capaClient->addWidget(graella);
    capa->addWidget(client);
    InstallarDisseny(disseny);
    return graella;
}

void TReg::ActivarControlsGrup(QWidget* grup, bool activat) {
    if (!grup) return;
    // The state is set on each widget below the group and not on the group itself, whose own
    // enabled state stays as it was.
    for (QWidget* w : grup->findChildren<QWidget*>()) w->setEnabled(activat);
}

bool TReg::ClauMarcada(int tipus) const { return TeVincleInvers(tipus); }

// Does for a given descriptor what EntradaVincle does for a position in Relacions. The entry still
// belongs to the descriptor, and nullptr means that the record is not linked.
DefVincle* TReg::ElementVincle(const DefRelacio* relacio, int idVinculat) {
    if (!relacio) return nullptr;
    for (const auto& e : relacio->Vincles)
        if (e && e->Altre == idVinculat) return e.get();
    return nullptr;
}

int TReg::IndexElementVincle(qint64 tag) const { return VincleActual(tag); }

void TReg::SetTextVincle(qint64 tag, int id) { EliminarVincleControl(tag, id); }

void TReg::TreureAgentEsborrat(const TDefElement& element) { CarregarAgentCopiat(element); }
