// The base record page's link descriptors and link controls, the filling
// of its controls from the record's query, the statement of its detail
// row, change detection and the initial values, start of editing and
// first focus (operations of TReg; the logic is in RelacionsPagina,
// OmplirCamps, SentenciaDetall, CanvisPagina and ValorsInicials).

#include "records/Reg.h"
#include "controls/DesferEdicio.h"
#include "data/EstructModuls.h"

#include "common/Consulta.h"
#include "controls/AEdit.h"
#include "controls/Botons.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/ControlsLlista.h"
#include "controls/Control.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/OmplirControls.h"
#include "controls/RutinesControl.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/Cmp.h"
#include "data/ComboElem.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/FitxesObertes.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "data/RegistreReg.h"
#include "data/Tau.h"
#include "data/RellotgeServidor.h"
#include "data/ValorsTaula.h"
#include "data/VinclesRelacio.h"
#include "records/CanvisPagina.h"
#include "records/ConstructorPagines.h"
#include "records/DetallRegistre.h"
#include "records/OmplirCamps.h"
#include "records/RegExt.h"
#include "records/RelacionsPagina.h"
#include "records/SentenciaDetall.h"
#include "records/ServeisLlistes.h"
#include "records/ValorsDefecte.h"
#include "records/ValorsInicials.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Module 0 means that no module is asked for and passes at once. When the metadata memory is not
// loaded, other modules count as not enabled, so their links are neither prepared nor opened.
bool moduleHabilitat(int modul) {
    if (modul == 0) return true;
    const TMemoriaMetadades* m = marc().memoria.get();
    return m && m->ModulHabilitat(modul);
}

// Modules whose records the link operations do not open.
bool senseVincle(int modul) { return QList<int>{3014, 3253, 3223, 3106}.contains(modul); }

bool esPaginaVincles(const TReg& p) { return p.EsPaginaVincles(); }

}  // namespace

// ---------------------------------------------------------------- links

bool TReg::EsPaginaVincles() const {
    // The class name is compared without regard to case, unlike the exact tests for TRegLloc01
    // further down.
    return NomClasse().compare(QLatin1String("TRegVincles01"), Qt::CaseInsensitive) == 0;
}

// A link-list page hands out the descriptor list of its element's main page, so that both work on
// the same links. The own list is the fallback when there is no main page or it is this very page.
// The result is a reference into the other page and must not be kept beyond that page's life.
std::vector<std::unique_ptr<DefRelacio>>& TReg::RelacionsElement() {
    if (EsPaginaVincles())
        if (TReg* principal = EditorPrincipal(); principal && principal != this) return principal->Relacions;
    return Relacions;
}

void TReg::ConstruirRelacions() {
    // A link-list page shares its element's main page's descriptors.
    if (esPaginaVincles(*this) || !Element) return;
    // The page owns its descriptors, so clearing destroys them and makes earlier pointers and tags
    // to them invalid. This happens before the xfi list is checked: without that list the page is
    // left with no descriptors.
    Relacions.clear();
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    if (!xfi) return;
    // The class's own descriptors come first and the generic ones after them. Positions matter,
    // because a control's tag is made from its descriptor's index in this list.
    AfegirRelacionsClasse(Relacions, NomClasse(), Element->Modul, *xfi);
    if (TeRelacionsGeneriques(*Element, Element->NumPagina)) AfegirRelacionsGeneriques(Relacions, *xfi);
}

// Reloads the links of the descriptors already built, without changing the list itself. A card
// that is copying keeps the links it holds and marks the non-empty descriptors as changed.
// Otherwise the links are emptied, given default values for a new record, and read again.
void TReg::RefrescarRelacions() {
    if (Relacions.empty() || !Element) return;
    if (Hoste && Hoste->Copiant) {
        // The copy's links are written for the new record.
        for (const auto& r : Relacions)
            if (!r->Vincles.empty()) r->Canviat = true;
        return;
    }
    // Emptying comes before the defaults and the reading. Otherwise a second refresh would add to
    // the links left by the first.
    for (const auto& r : Relacions) r->Vincles.clear();
    if (Element->Mode == 1 && Hoste)
        if (const TValorsDefecte* defecte = Hoste->GetValorsDefecte())
            for (const auto& r : Relacions) defecte->AplicarVincles(this, r->XfiId);
    // Both directions in two reads for every descriptor; the inherited ones
    // read their own links and their ancestors'.
    CarregarVincles();
    // The inherited descriptors get a reading of their own after the common one, since that one
    // does not take in the ancestors.
    for (const auto& r : Relacions)
        if (r->XfiHer == 1) LlegirVinclesRelacio(*r, Element->RegId, *Element);
    // Pages opened through a link type follow whether its links are fixed.
    if (!Hoste) return;
    // The first link alone decides: VinclesFixats becomes 1 when its XnoFix is 1, and 0 otherwise
    // or when the descriptor has no link.
    for (const auto& r : Relacions)
        for (TReg* p : Hoste->Pagines())
            if (p->Element && p->Element->TipusVincle == r->XfiId)
                p->Element->VinclesFixats = !r->Vincles.empty() && r->Vincles.front()->XnoFix == 1 ? 1 : 0;
}

// The number has to lie above this page's own IdElement even if the page list does not reach that
// far. If the list gives 4 and the page's element is 6, the result is 7.
int TReg::SeguentIdElement() const {
    const int seguent = ::SeguentIdElement(PaginesHoste);
    return Element ? std::max(seguent, Element->IdElement + 1) : seguent;
}

// Prepares each descriptor whose module is enabled. One that names a control has its index put in
// that control's tag. One without a control, but with an order, gets pages or an embedded list
// built in the card. The index used for the tag is the position in Relacions, so that list must
// keep its order afterwards.
void TReg::ComprovarModulsVincles() {
    for (int i = 0; i < int(Relacions.size()); ++i) {
        const DefRelacio& r = *Relacions[size_t(i)];
        if (!moduleHabilitat(r.XfiDst)) continue;
        if (!r.XfiCon.isEmpty()) {
            QWidget* control = nullptr;
            // The page's component list is searched first, and findChild then covers child widgets
            // that are not in it. Both compare the name exactly, case included.
            for (QWidget* w : Components)
                if (w && w->objectName() == r.XfiCon) {
                    control = w;
                    break;
                }
            if (!control) control = findChild<QWidget*>(r.XfiCon);
            // The tag is the way back from the control to the descriptor: IndexPerTag uses it when
            // the button is pressed and when a link field is left.
            if (TControl* k = ControlKit(control)) k->Tag = TagRelacio(i);
            if (TipusExacte(control) == TipusControl::BotoBit && control->toolTip().isEmpty())
                control->setToolTip(TextLiteral(71318));
            // A descriptor that names a control stops here even if no such control was found, so
            // it never gets pages or a list as well.
            continue;
        }
        // Order 0 means that nothing is shown for the link. Elements in mode 5, multiple editing
        // and link-list pages do not build linked pages either, the last of these because they
        // stand for links themselves.
        if (r.XfiOrd == 0 || !Element || Element->Mode == 5 || ModeMultiple || esPaginaVincles(*this)) continue;
        if (!Hoste || !PaginesHoste || TePaginaVincles()) continue;
        const bool unic = EsUnic(r);
        if (!unic && !serveisLlistes()) continue;
        // A link without a control: the linked record's pages (single link)
        // or a list of the linked records (multiple link) in the card.
        auto fill = std::make_unique<TDefElement>();
        fill->Modul = r.XfiDst;
        fill->RegPare = Element->RegPare;
        fill->IdElement = SeguentIdElement();
        fill->IdElementPare = Element->IdElement;
        // With XfiSel 1 the linked pages follow the mode of this page, so they are edited together
        // with it. With another value they open in mode 0, for viewing.
        fill->Mode = r.XfiSel == 1 ? Element->Mode : 0;
        fill->TipusVincle = r.XfiId;
        fill->RegOrigen = Element->RegId;
        fill->VincleSel = r.XfiSel;
        fill->VincleHer = r.XfiHer;
        fill->VincleNum = r.XfiNum;
        fill->VincleExc = r.XfiExc;
        fill->VincleRev = r.XfiRev;
        fill->Estat = QStringLiteral("A");
        // The linked module's own letters and numbering: a new linked
        // record is numbered under its own module.
        if (const TModul* m = marc().estructModuls ? marc().estructModuls->Modul(r.XfiDst) : nullptr)
            LletresModul(*fill, *m);
        fill->ValorsInicials = Element->ValorsInicials;
        // The order entry is made now because both branches below release fill, after which its
        // IdElement can no longer be read through it.
        const QPair<QString, int> ordre{QString::number(fill->IdElement), r.XfiOrd};
        if (unic) {
            // Ownership is given up before the call. When ConstruirPaginesDetall succeeds the
            // descriptor belongs to the pages built, and when it fails it is still ours and is
            // deleted here. The order entry is added on success alone, so that it does not point
            // to an element without pages.
            TDefElement* d = fill.release();
            if (ConstruirPaginesDetall(d, PaginesHoste)) Hoste->OrdreElements.append(ordre);
            else delete d;
            continue;
        }
        Hoste->OrdreElements.append(ordre);
        QList<int> ids, atributs;
        // The two lists run in parallel: the attribute at position k belongs to the record at
        // position k.
        for (const auto& v : r.Vincles) ids << v->Altre, atributs << v->XnoAtr;
        TPeticioLlista p;
        p.tipusLlista = r.XfiDst;
        p.element = fill.release();  // the embedded list owns it
        p.mode = 3;
        // Both lists are locals of this turn of the loop, so the request's pointers to them are
        // good only during the ObrirRegistre call.
        p.ids = &ids;
        p.atributs = &atributs;
        p.pagines = PaginesHoste;
        p.titol = r.Titol;
        serveisLlistes()->ObrirRegistre(p);
    }
}

// Runs on a page opened through a link type and writes its record into the links of the parent
// element's page. It does nothing for a page without a link type.
void TReg::ActualitzarPaginaVincles() {
    if (!Element || Element->TipusVincle == 0 || !Hoste) return;
    // The pages are walked in creation order and the search ends at this page, so the parent must
    // have been created earlier. The first page with the parent's IdElement takes the link, and
    // the rest are not touched.
    for (int i : Hoste->IndexsCreacio()) {
        TReg* p = Hoste->PaginaReg(i);
        if (p == this) break;
        if (!p || !p->Element || p->Element->IdElement != Element->IdElementPare) continue;
        // Type 1009 is added as a full link with order 1, attribute 0 and no dates. The other
        // types go through FixarVincle, which gets no more than the two record ids.
        if (Element->TipusVincle == 1009) {
            ::AfegirVincleComplet(p->Relacions, 1009, Element->RegOrigen, Element->RegId, 1, 0, 0, 0);
        } else {
            ::FixarVincle(p->Relacions, Element->TipusVincle, Element->RegOrigen, Element->RegId);
        }
        return;
    }
}

// False covers an unknown tag, a module excluded by senseVincle, and whatever EditarVincle
// refuses. True means that a choice was accepted and written to the descriptor.
bool TReg::ObrirVincle(qint64 tag, const QStringList& parametres) {
    const int i = IndexPerTag(Relacions, tag);
    if (i < 0 || senseVincle(Relacions[size_t(i)]->XfiDst)) return false;
    return EditarVincle(*Relacions[size_t(i)], parametres);
}

// In modes 1 and 2 this opens the chooser and writes the choice back to the descriptor. In the
// other modes it opens what is linked. It returns true only when links were rewritten, so viewing
// returns false even when a record or list was shown.
bool TReg::EditarVincle(DefRelacio& r, const QStringList& parametres) {
    if (!Element || !moduleHabilitat(r.XfiDst)) return false;
    TDefElement desc;
    desc.Modul = r.XfiDst;
    desc.Mode = Element->Mode;
    desc.TipusVincle = r.XfiId;
    desc.RegOrigen = Element->RegId;
    desc.VincleSel = r.XfiSel;
    desc.VincleHer = r.XfiHer;
    desc.ValorsInicials = Element->ValorsInicials;
    QList<int> ids, atributs;
    std::vector<std::unique_ptr<DefVincle>> copies;
    // The copies are separate objects, so the old entries can still be read while the choice is
    // being written into the descriptor. Attributes are collected for XfiSel 1 alone, and in the
    // other case the chooser gets an empty attribute list.
    for (const auto& v : r.Vincles) {
        ids << v->Altre;
        if (r.XfiSel == 1) atributs << v->XnoAtr;
        copies.push_back(std::make_unique<DefVincle>(*v));
    }
    const int nombre = r.XfiRev != 0 ? NombrePropi(r) : r.XfiNum;
    if (Element->Mode == 1 || Element->Mode == 2) {
        if (!serveisLlistes()) return false;
        QList<int> actius;
        // Linked records whose state is not "A" are left out of what the chooser receives, though
        // they remain in copies.
        for (int id : ids)
            if (EstatRegistre(id) == QLatin1String("A")) actius << id;
        // The first position of the list holds the number of links allowed, not a record. With
        // links to 12 and 15, of which 15 is not in state "A", and a number of 1, the chooser
        // receives 1, 12.
        actius.prepend(nombre);
        // A record made new from the chooser starts from the values of a
        // record linked through this descriptor.
        qint64 tag = -1;
        // The descriptor is looked up by address, since the tag needs its index. The tag stays -1
        // when r is not in this page's own list, as can happen with a descriptor of the main page,
        // and the defaults are then built from r itself.
        for (size_t i = 0; i < Relacions.size(); ++i)
            if (Relacions[i].get() == &r) tag = TagRelacio(int(i));
        TPeticioLlista p;
        p.valorsDefecte = tag >= 0 ? ValorsDefecteVincle(tag) : ConstruirValorsDefecteVincle(&r);
        p.tipusLlista = r.XfiDst;
        // XfiSel 1 opens the chooser in mode 0 on the temporary descriptor. Otherwise it opens in
        // mode 2 on the page's own element. The request holds plain pointers to desc, actius,
        // atributs and seleccio, all of which live until this method returns.
        p.element = r.XfiSel == 1 ? &desc : Element.get();
        p.mode = r.XfiSel == 1 ? 0 : 2;
        if (p.mode == 2 && r.XfiExc == 1) p.parella = {TipusPropi(r), Element->RegId};
        p.parametres = parametres;
        p.parametres << QStringLiteral("VINCLE=%1").arg(r.XfiId) << QStringLiteral("SEL");
        // A dated type's entries go to the two-tree pick's date grid and come back as chosen there.
        const bool ambDates = p.mode == 2 && EsDatat(r);
        QList<TVincleSel> seleccio = ambDates ? VinclesSeleccio(copies) : QList<TVincleSel>{};
        if (ambDates) p.vinclesSel = &seleccio;
        p.ids = &actius;
        p.atributs = &atributs;
        p.titol = r.Titol;
        // Any result other than 1 leaves the descriptor as it was. After a 1, actius, atributs and
        // seleccio are read again as the user's choice.
        if (serveisLlistes()->ObrirRegistre(p) != 1) return false;
        // The dates chosen must be merged into copies first, because AplicarEleccio takes the
        // entries from there.
        if (ambDates) copies = EntradesTriades(r, Element->RegId, seleccio, copies);
        AplicarEleccio(r, Element->RegId, actius, atributs, &copies);
        return true;
    }
    // View: a single link opens the linked record, a multiple one a list of them.
    if (nombre == 1) {
        const int id = ::ValorVincle(r);
        if (id <= 0) return false;
        TObrirDetall o;
        o.registre = id;
        o.estructura = r.XfiDst;
        o.propietari = this;
        ObrirDetallRegistre(o);
    } else if (serveisLlistes() && !ids.isEmpty()) {
        TPeticioLlista p;
        p.tipusLlista = r.XfiDst;
        p.element = &desc;
        p.mode = 0;
        p.ids = &ids;
        p.titol = r.Titol;
        serveisLlistes()->ObrirRegistre(p);
    }
    return false;
}

// VincleCanviat is called whatever ObrirVincle returns, so it also runs after a cancelled choice
// or a plain viewing.
void TReg::AfegirVincleObjecte(QWidget* objecte, const QStringList& parametres) {
    if (!objecte) return;
    ObrirVincle(TagControl(objecte), parametres);
    VincleCanviat(objecte);
}

// Here and in AfegirVincle the dates are passed with dt2 before dt1, whereas AfegirVincleComplet
// takes dt1 first. A caller that swaps them gets no error from the compiler, as both have the same
// type. An unknown tag is ignored.
void TReg::ModificarVincleControl(qint64 tag, int altre, TDateTime dt2, TDateTime dt1, int atribut) {
    const int i = IndexPerTag(Relacions, tag);
    if (i >= 0) ::ModificarVincleControl(*Relacions[size_t(i)], Element ? Element->RegId : 0, altre, dt2, dt1, atribut);
}

void TReg::AfegirVincle(int clau, int altre, TDateTime dt2, TDateTime dt1, int atribut) {
    ::AfegirVincle(Relacions, clau, Element ? Element->RegId : 0, altre, dt2, dt1, atribut);
}

// The leading :: matters in these wrappers: without it the call would look for the member of the
// same name instead of the free function that works on the list.
void TReg::FixarVincle(int clau, int propi, int altre) { ::FixarVincle(Relacions, clau, propi, altre); }

void TReg::AfegirVincleComplet(int clau, int propi, int altre, int ordre, int atribut, TDateTime dt1, TDateTime dt2) {
    ::AfegirVincleComplet(Relacions, clau, propi, altre, ordre, atribut, dt1, dt2);
}

void TReg::CopiarVincles(int clau, int propi, const QList<int>& atributs, const QList<int>& ids) {
    ::CopiarVincles(Relacions, clau, propi, atributs, ids);
}

void TReg::LliurarVinclesLlista(int clau, const QList<int>& ids, const QList<int>& atributs,
                                const std::function<int(int)>& desti) {
    const int i = IndexDescriptorVincle(clau);
    if (i >= 0) ::LliurarVincles(*Relacions[size_t(i)], Element ? Element->RegId : 0, ids, atributs, false, desti);
}

void TReg::EliminarVincle(int clau, int altre) { ::EliminarVincle(Relacions, clau, altre); }

void TReg::EliminarVincleControl(qint64 tag, int altre) {
    const int i = IndexPerTag(Relacions, tag);
    if (i >= 0) ::EliminarVincleControl(*Relacions[size_t(i)], altre);
}

void TReg::NetejarEnllasos(qint64 tag, bool nomesNoDesats) {
    const int i = IndexPerTag(Relacions, tag);
    if (i >= 0) ::NetejarEnllasos(*Relacions[size_t(i)], nomesNoDesats);
}

void TReg::ActualitzarVinclesClau(int clau) { ::ActualitzarVinclesClau(Relacions, clau); }
int TReg::PrimerIdVincle(int clau) const { return ::PrimerIdVincle(Relacions, clau); }

// An unknown tag gives 0, which is also how EditarVincle and the exit handlers express that no
// record is linked.
int TReg::ValorVincle(qint64 tag, bool primer) const {
    const int i = IndexPerTag(Relacions, tag);
    return i >= 0 ? ::ValorVincle(*Relacions[size_t(i)], primer) : 0;
}

QList<int> TReg::LlistaVincles(int clau) const { return ::LlistaVincles(Relacions, clau); }
int TReg::IndexRelacioInversa(int tipus) const { return ::IndexRelacioInversa(Relacions, tipus); }

namespace {

// The link button that a link field's definition names, and its descriptor.
struct EnllacCamp {
    const TCBas* camp = nullptr;
    QWidget* boto = nullptr;
    DefRelacio* relacio = nullptr;
};

}  // namespace

// The exit handlers find the descriptor through the field's link button.
static EnllacCamp enllacDe(const TReg& p, QWidget* control, TipusControl tipus) {
    // The way from field to descriptor is: control name, field definition, button name in CmpT02,
    // button, tag, descriptor. If a step fails, relacio stays null and the handlers stop on that.
    // A non-null relacio implies a non-null camp.
    EnllacCamp e;
    // The exact type is checked here, which is what makes the static_cast in each handler valid.
    if (p.Relacions.empty() || TipusExacte(control) != tipus || !p.Ext) return e;
    e.camp = p.Ext->Camp(control->objectName());
    if (!e.camp) return e;
    // The map's keys are trimmed and in lower case. The findChild fallback uses the name as
    // written and so depends on its case.
    const int i = p.BotonsVincle.value(e.camp->CmpT02.trimmed().toLower(), -1);
    e.boto = i >= 0 && i < p.Components.size() ? p.Components[i] : nullptr;
    if (!e.boto) e.boto = p.findChild<QWidget*>(e.camp->CmpT02.trimmed());
    const int r = IndexPerTag(p.Relacions, TagControl(e.boto));
    e.relacio = r >= 0 ? p.Relacions[size_t(r)].get() : nullptr;
    return e;
}

// Flag "L": the typed text may become a new record at the link's far end
// (after the user's confirmation); its id, 0 when none was made.
static int crearDesDeText(TReg& p, QWidget* control, const EnllacCamp& e, const QString& text) {
    if (!e.camp->CmpT01.contains(QLatin1Char('L')) || text.isEmpty()) return 0;
    // The direction is D when the descriptor's key equals the type seen from this record's side,
    // and R when the link is followed in reverse. It decides which end's module the new record
    // belongs to.
    const QChar direccio = e.relacio->XfiId == TipusPropi(*e.relacio) ? QLatin1Char('D') : QLatin1Char('R');
    const int modul = ModulDesDeVincle(e.relacio->XfiId, direccio);
    if (modul == 0 || !moduleHabilitat(modul)) return 0;
    const int id = NouRegistreDesDeText(modul, control->objectName(), text, 71189, 71190, &p);
    if (id <= 0) return 0;
    if (auto* combo = qobject_cast<QComboBox*>(control)) AfegirItemComboOrdenat(combo, id, text);
    // The card's combos of that module refill, so they hold the new record too.
    if (p.Hoste) p.Hoste->EnviarEsdevenimentRegistre(modul);
    return id;
}

// Turns what the combo shows into a record id and stores it as the descriptor's link. The id comes
// from the chosen item, or from a new record made from the text. Without an id the combo is
// emptied and the link goes with it.
void TReg::OnComboEnllacExit(QWidget* emissor) {
    const EnllacCamp e = enllacDe(*this, emissor, TipusControl::Combo);
    if (!e.relacio) return;
    auto* combo = static_cast<TComboBox*>(emissor);
    // Typed text leaves the combo without a current item even when it equals one. Selecting that
    // item first keeps an existing name from being taken for a new record. The whole text must
    // match, case included.
    if (combo->currentIndex() < 0) {
        const int i = combo->findText(combo->currentText().trimmed(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i >= 0) combo->setCurrentIndex(i);
    }
    int id = 0;
    const QString escrit = combo->currentText().trimmed();
    if (combo->currentIndex() >= 0)
        id = RegistreVigent(IdObjecte(combo->objecte(combo->currentIndex())), e.relacio->XfiDst);
    else
        id = crearDesDeText(*this, combo, e, escrit);
    if (id <= 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(QString());
        // A text that names no record is cleared: a save stops here.
        if (!escrit.isEmpty()) AturarDesament();
    }
    // VincleCanviat is reported only when the stored link really moved, so leaving the field
    // without a change has no effect on the card.
    if (CanviarVincleControl(*e.relacio, Element ? Element->RegId : 0, id)) VincleCanviat(e.boto);
}

void TReg::OnCLEEnllacExit(QWidget* emissor) {
    const EnllacCamp e = enllacDe(*this, emissor, TipusControl::CheckListEdit);
    if (!e.relacio) return;
    auto* cle = static_cast<TCheckListEdit*>(emissor);
    // The checked items are gathered as the complete new set, so an item unchecked since the last
    // time loses its link.
    QList<int> ids;
    for (int i = 0; i < cle->count(); ++i)
        if (cle->marcat(i)) ids << IdObjecte(cle->objecte(i));
    if (ReemplacarVinclesControl(*e.relacio, Element ? Element->RegId : 0, ids)) VincleCanviat(e.boto);
}

void TReg::OnEditBtnEnllacExit(QWidget* emissor) {
    const EnllacCamp e = enllacDe(*this, emissor, TipusControl::EditBoto);
    if (!e.relacio) return;
    if (TAEdit* ajuda = AjudesEdicio.value(Ext->IndexDefinicio(e.camp))) {
        // With the mouse over the help list the exit is not final, as the user may be picking from
        // it. The text and the link are left alone until the next exit.
        if (ajuda->RatoliSobreLlista()) return;
        ajuda->AmagarLlista();
    }
    auto* edit = static_cast<QLineEdit*>(emissor);
    const QString text = edit->text().trimmed();
    const int propi = Element ? Element->RegId : 0;
    // An empty text is a request to remove the link, so id 0 is passed and the saving is not
    // stopped.
    if (text.isEmpty()) {
        // Nothing linked before: nothing changes.
        if (CanviarVincleControl(*e.relacio, propi, 0)) VincleCanviat(e.boto);
        return;
    }
    int id = 0;
    // Names are looked up in memory for modules 3002 and 3001. For other values of CmpN01 the id
    // stays 0, and the text can only lead to a record through crearDesDeText.
    if (const TMemoriaMetadades* m = marc().memoria.get()) {
        if (e.camp->CmpN01 == 3002) id = m->persones.valor(text, 0);
        if (e.camp->CmpN01 == 3001) id = m->noms3001.valor(text, 0);
    }
    if (id > 0) id = RegistreVigent(id, e.camp->CmpN01);
    if (id <= 0) id = crearDesDeText(*this, emissor, e, text);
    if (id <= 0) {
        // A text that names no record is cleared: a save stops here.
        edit->clear();
        AturarDesament();
    }
    if (CanviarVincleControl(*e.relacio, propi, id)) VincleCanviat(e.boto);
}

void TReg::OnComboArbreEnllacExit(QWidget* emissor) {
    const EnllacCamp e = enllacDe(*this, emissor, TipusControl::ComboArbre);
    if (!e.relacio) return;
    auto* arbre = static_cast<TAdvTreeComboBox*>(emissor);
    // The selection is an index into the list that nodes() returns. Outside its range, as with -1
    // for no selection, the id is 0.
    const QList<QStandardItem*> nodes = arbre->nodes();
    const int s = arbre->seleccio();
    const int id = s >= 0 && s < nodes.size() ? IdObjecte(nodes[s]->data(RolsControl::Objecte)) : 0;
    if (id <= 0) arbre->setSeleccio(-1);
    ActualitzarHint(arbre, arbre->textSeleccio());
    // The comparison with the first link keeps a mere visit to the field from marking the
    // descriptor as changed. Past this point the old links are cleared first, and with id 0
    // nothing is put in their place.
    const int actual = e.relacio->Vincles.empty() ? 0 : e.relacio->Vincles.front()->Altre;
    if (id == actual) return;
    ::NetejarEnllasos(*e.relacio, false);
    if (id > 0) ::ModificarVincleControl(*e.relacio, Element ? Element->RegId : 0, id, 0, 0, 0);
    e.relacio->Canviat = true;
}

void TReg::ComboDrawItem(QWidget* control, QPainter* pintor, int index, const QRect& rect, int) {
    if (TipusExacte(control) != TipusControl::Combo || !pintor) return;
    auto* combo = static_cast<TComboBox*>(control);
    const QVariant objecte = combo->objecte(index);
    // The letter must be one of A, S and C to get the special drawing. The isEmpty test is needed
    // because contains returns true for an empty string.
    const bool perLletra = objecte.metaType() == QMetaType::fromType<TComboElem>() &&
                           QStringLiteral("ASC").contains(objecte.value<TComboElem>().lletra) &&
                           !objecte.value<TComboElem>().lletra.isEmpty();
    if (perLletra || index < 0 || index >= combo->count()) {
        dibuixarElementCombo(combo, pintor, index, rect);
        return;
    }
    // Lists shown by name alone keep the combo's own look: the item's text.
    pintor->fillRect(rect, pintor->brush().color());
    pintor->drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, combo->itemText(index));
}

void TReg::OnComboArbreEnllacChange(QWidget* emissor) {
    if (TipusExacte(emissor) != TipusControl::ComboArbre) return;
    auto* arbre = static_cast<TAdvTreeComboBox*>(emissor);
    ActualitzarHint(arbre, arbre->textSeleccio());
}

// ---------------------------------------------------------------- filling

int TReg::CampDeControl(const QWidget* control) const { return CampsControls.value(IndexComponent(control), -1); }

// Finds the page's row and records the outcome in LecturaRegistre. A found row returns the query;
// a missing one returns the empty query, or null when the page lacks what is needed to ask; a
// failed read returns null. Callers must therefore look at LecturaRegistre and not at the pointer
// alone.
TConsulta* TReg::ObrirConsultaRegistre() {
    // The table and key names are joined into the text of the query, so they must be valid
    // identifiers before it is built.
    if (!Element || Element->RegId <= 0 || !Hoste || !TaulaPrincipal || !IdentificadorValid(TaulaPrincipal->TauNom) ||
        !IdentificadorValid(TaulaPrincipal->TauCla) || !RegistreMemoria) {
        // A reg row whose read failed in the load stays unknown.
        if (LecturaRegistre != TLecturaFila::Fallada) LecturaRegistre = TLecturaFila::NoHiEs;
        return nullptr;
    }
    TConsulta* q = Hoste->ObrirConsultaMemo(TaulaPrincipal->TauNom, QStringLiteral("*"),
                                            TaulaPrincipal->TauCla + QStringLiteral(" = ") + QString::number(Element->RegId));
    if (!q || !q->Resultat()) {
        LecturaRegistre = TLecturaFila::Fallada;
        return nullptr;
    }
    LecturaRegistre = q->Resultat()->Eof() ? TLecturaFila::NoHiEs : TLecturaFila::Trobada;
    if (LecturaRegistre == TLecturaFila::NoHiEs) return q;
    // The element's heading data comes from the reg row held in memory, not from the query just
    // opened, which reads the page's own table. It is copied only once the row is known to exist.
    const TRegistreReg& r = *RegistreMemoria;
    Element->RegPare = r.RegPare;
    Element->RegAnt = r.RegAnt;
    Element->RegPos = r.RegPos;
    Element->DataMod = r.RegMod;
    Element->UsuMod = r.RegUMo;
    Element->Estat = r.RegEst;
    Element->Tancat = r.RegTan;
    if (auto* cre = findChild<QLabel*>(QStringLiteral("EtiqCre")))
        // A record stored without its creation time (NULL reads as 0) shows none.
        cre->setText(r.RegCre == 0 ? QString() : DataHoraAText(QLatin1Char('G'), r.RegCre));
    if (auto* num = findChild<QLabel*>(QStringLiteral("EtiqNum")))
        num->setText(TextNumeroRegistre(r.RegNum, r.RegBase, r.RegPrf, r.RegSuf));
    return q;
}

// Narrows the three outcomes to one: the query is returned only for a row that was found. A
// missing row is reported to the user with its id, while a failed read returns null without a
// message here.
TConsulta* TReg::ObrirFilaRegistre() {
    TConsulta* q = ObrirConsultaRegistre();
    if (LecturaRegistre == TLecturaFila::Trobada) return q;
    if (LecturaRegistre == TLecturaFila::NoHiEs)
        AvisarUsuari(QStringLiteral("[1002] : ") + TextLiteral(28013) + QLatin1Char(' ') +
                     QString::number(Element ? Element->RegId : 0));
    return nullptr;
}

void TReg::OmplirCampConsulta(TConsulta* consulta, const QString& control, const QString& segon) {
    if (!consulta || !consulta->Resultat() || !Ext) return;
    const int i = Ext->IndexCamp(control);
    const TCBas* c = Ext->Definicio(i);
    QWidget* w = ControlDeCamp(i);
    if (!c || !w) return;
    // Some field actions fill two controls. Action 2 takes the second one from the caller's
    // argument, and actions 34 and 42 from the control named in CmpT02. The companion may be null.
    QWidget* company = nullptr;
    if (c->CmpAct == 2 && !segon.isEmpty())
        company = ControlDeCamp(Ext->IndexCamp(segon));
    else if (c->CmpAct == 34 || c->CmpAct == 42)
        company = findChild<QWidget*>(c->CmpT02.trimmed());
    OmplirCampDefinicio(*consulta->Resultat(), *c, w, company);
}

namespace {

// The date part of a pair keeps its date, the time part its time to the
// minute (the seconds go, as the change check and the save cut them before
// reading).
void TallarSelector(QWidget* w, bool data) {
    if (TipusExacte(w) != TipusControl::DataHora) return;
    auto* s = static_cast<TDateTimePicker*>(w);
    const TDateTime v = s->valor();
    const TDateTime tallat = TallarValorSelector(v, data);
    // A value that is already cut is not set again.
    if (tallat != v) s->setValor(tallat);
}

}  // namespace

// Closes the loading of a page: initial values, pickers, reading, own controls, second reading and
// finally the reference for later comparison. During a save the initial values are skipped, since
// they would overwrite what the user entered.
void TReg::FinalitzarCarrega() {
    if (!Desant) {
        // The opener's initial values are shown over what was loaded: when
        // they move anything, a save stores them.
        const bool inicials = Element && Element->ValorsInicials;
        // The state is taken before the initial values are applied and compared afterwards, so
        // ValorsInicialsMostrats is true only if they altered something.
        const QMap<QString, QString> carregat = inicials ? EstatValors() : QMap<QString, QString>();
        AplicarValorsInicials();
        AplicarValorsDefecte();
        ValorsInicialsMostrats = inicials && EstatValors() != carregat;
    }
    // The values kept as loaded are read from the pickers in the form every
    // later reading sees them; a blank time picker holds the clock's seconds.
    if (Ext)
        for (int k = 0; k < Ext->ParellsDataHora(); ++k) {
            TallarSelector(ControlDeCamp(Ext->IndexDataParell(k)), true);
            TallarSelector(ControlDeCamp(Ext->IndexHoraParell(k)), false);
        }
    LlegirValors();
    OmplirControlsPropis();
    // The values kept as loaded are those the page shows once its own
    // controls are filled (a cycle assignment's action follows its rotation
    // there): a card nobody changed has nothing to save.
    LlegirValors();
    PrendreReferencia();
}

void TReg::PosarEtiquetesCamps() {
    if (!Ext) return;
    // The loop runs over the map's values, which are field indexes. Its keys are component
    // positions, as EnfocarPrimerCamp uses them.
    for (int i : CampsControls) {
        const TCBas* c = Ext->Definicio(i);
        if (!c || c->CmpEti.trimmed().isEmpty()) continue;
        for (QWidget* w : findChildren<QWidget*>()) {
            if (w->objectName().compare(c->CmpEti.trimmed(), Qt::CaseInsensitive) != 0) continue;
            // A literal number in the definition wins over the title text, which serves when
            // CmpLit is 0.
            const QString titol = c->CmpLit != 0 ? TextLiteral(c->CmpLit) : c->Titol;
            switch (TipusExacte(w)) {
            case TipusControl::Etiqueta: static_cast<QLabel*>(w)->setText(titol); break;
            case TipusControl::CheckBox:
            case TipusControl::RadioButton: static_cast<QAbstractButton*>(w)->setText(titol); break;
            case TipusControl::RadioGroup: static_cast<QGroupBox*>(w)->setTitle(titol); break;
            default: break;
            }
        }
    }
}

// The memo queries are closed by table, columns and condition, so the first condition must be
// spelled exactly as in ObrirConsultaRegistre, spaces around the equals sign included.
void TReg::TancarConsultesMemo() {
    if (!Hoste || !Element) return;
    const QString id = QString::number(Element->RegId);
    if (TaulaPrincipal)
        Hoste->TancarConsultaMemo(TaulaPrincipal->TauNom, QStringLiteral("*"), TaulaPrincipal->TauCla + QStringLiteral(" = ") + id);
    // For a record in state "A" the links were limited to XnoEst 0. Record 57 in that state gives
    // (XnoDst=57) AND (XnoEst=0), and in another state just (XnoDst=57).
    const QString actiu = Element->Estat == QLatin1String("A") ? QStringLiteral(" AND (XnoEst=0)") : QString();
    Hoste->TancarConsultaMemo(QStringLiteral("xno"), QStringLiteral("*"), QStringLiteral("(XnoDst=") + id + QLatin1Char(')') + actiu);
    Hoste->TancarConsultaMemo(QStringLiteral("xno"), QStringLiteral("*"), QStringLiteral("(XnoOri=") + id + QLatin1Char(')') + actiu);
}

// ---------------------------------------------------------------- detail row

bool TReg::ConstruirSentenciaDetall(TConsulta& q, const QString& taula, const QString& clau) {
    if (!Ext || !Element) return false;
    // Outside module 3014 a TRegLloc01 page may have no detloc row yet. Reading LocId back and
    // comparing it with the record's id tells whether the row exists, and that goes into the
    // choice between updating and inserting.
    bool llocSenseFila = false;
    if (NomClasse() == QLatin1String("TRegLloc01") && Element->Modul != 3014)
        llocSenseFila = ValorEnterTaula(QStringLiteral("detloc"), QStringLiteral("LocId"),
                                        TCondicio(QStringLiteral("LocId = %1").arg(Element->RegId))) != Element->RegId;
    const bool actualitzar = DetallPerActualitzar(Element->Mode, Element->ModCan, Element->NumPagina, llocSenseFila);
    // The values come from the field model, not from the controls, so LlegirValors must have run
    // after the user's last change.
    const TValorsPagina v = ValorsDeModel(*Ext);
    return ::ConstruirSentenciaDetall(q, taula, clau, Element->RegId, actualitzar, DadesDetallDeValors(v, *Ext));
}

// Shows the new record's id on the element's first page, and for mode 1 its number and creation
// time too. Other pages are skipped, as donarId already passes the id on to the element's pages.
void TReg::MostrarIdentitatNova(bool regTrobat, bool detallTrobat, int base, int numero, TDateTime creacio) {
    if (!Element || Element->NumPagina != 0) return;
    auto* editId = findChild<QLineEdit*>(QStringLiteral("EditRegId"));
    const auto donarId = [&] {
        if (PaginesHoste) AssignarDadaPagines(PaginesHoste, Element->IdElement, Element->RegId);
        if (editId) editId->setText(QStringLiteral("(%1)").arg(Element->RegId));
    };
    // In mode 2 or multiple editing the id is shown only when both rows were found and ModCan is
    // H. The number and creation labels are left as they were.
    if ((Element->Mode == 2 || ModeMultiple) && regTrobat && detallTrobat) {
        if (Element->ModCan == QLatin1Char('H')) donarId();
    } else if (Element->Mode == 1) {
        donarId();
        if (auto* num = findChild<QLabel*>(QStringLiteral("EtiqNum"))) num->setText(TextNumeroRegistre(numero, base));
        if (auto* cre = findChild<QLabel*>(QStringLiteral("EtiqCre"))) cre->setText(DataHoraAText(QLatin1Char('F'), creacio));
    }
}

// ---------------------------------------------------------------- changes

bool TReg::HiHaCanvisCarregats() {
    if (!Ext) return false;
    // When no loaded values were kept, the model is compared with an empty set instead.
    static const TValorsPagina buit;
    return ::HiHaCanvisCarregats(ValorsCarregats ? *ValorsCarregats : buit, ValorsDeModel(*Ext), DefinicionsDe(*Ext));
}

void TReg::CalcularCampsMarcats() {
    if (!Ext) return;
    // Marks are added to those already present, without duplicates. Whoever needs a fresh set must
    // clear CampsMarcats first, as PrepararValidacio does.
    for (int i : ::CalcularCampsMarcats(ValorsDeModel(*Ext), DefinicionsDe(*Ext), [this](int c) { return ControlDeCamp(c); }))
        if (!CampsMarcats.contains(i)) CampsMarcats << i;
}

void TReg::MarcarCamp(const QString& control) {
    const int i = Ext ? Ext->IndexCamp(control) : -1;
    if (i >= 0 && !CampsMarcats.contains(i)) CampsMarcats << i;
}

// Rebuilds the list of changed descriptors as positions in Relacions, not as link keys.
// ReposarValorsNoMarcats relies on it to know which links to keep. The optional dades list is
// appended to, and the card's CanvisVincles is set here but not reset.
void TReg::LlistarVinclesCanviats(QStringList* dades) {
    VinclesCanviats.clear();
    for (int i = 0; i < int(Relacions.size()); ++i)
        if (Relacions[size_t(i)]->Canviat) VinclesCanviats << i;
    if (dades)
        for (int i : VinclesCanviats) *dades << QString::number(i);
    if (!VinclesCanviats.isEmpty() && Hoste) Hoste->CanvisVincles = true;
}

// Brings the model up to date before a check. In multiple editing it also works out which fields
// the user changed, and the order counts: the marks must be complete before
// ReposarValorsNoMarcats, which treats unmarked fields as untouched.
void TReg::PrepararValidacio() {
    LlegirValors();
    if (!ModeMultiple) return;
    CampsMarcats.clear();
    CalcularCampsMarcats();
    CanvisPropis();
    if (!CampsMarcats.isEmpty() && Hoste) Hoste->CanvisCamps = true;
    ReposarValorsNoMarcats();
}

// Used when several records are edited at once: fields without a mark take the values stored for
// the current record, so that just the changed ones are common to all of them. TRegLloc01 reads
// them from detloc, the other pages from their main table.
void TReg::ReposarValorsNoMarcats() {
    if (!Ext || !Element) return;
    const bool lloc = NomClasse() == QLatin1String("TRegLloc01");
    const QString taula = lloc ? QStringLiteral("detloc") : TaulaPrincipal ? TaulaPrincipal->TauNom : QString();
    const QString clau = lloc ? QStringLiteral("LocId") : TaulaPrincipal ? TaulaPrincipal->TauCla : QString();
    ::ReposarValorsNoMarcats(*Ext, taula, clau, Element->RegId, CampsMarcats);
    for (int i = 0; i < int(Relacions.size()); ++i) {
        DefRelacio& rel = *Relacions[size_t(i)];
        // Links the user did not change are read again for this record. Changed descriptors keep
        // the entries chosen on the page.
        if (!VinclesCanviats.contains(i)) {
            ::NetejarEnllasos(rel, true);
            rel.Vincles.clear();
            LlegirVinclesRelacio(rel, Element->RegId, *Element);
        }
        // Both kinds are marked as changed, so the links just read again count in the save as well
        // as the chosen ones.
        rel.Canviat = true;
    }
}

// For a new record the id held on entering edit mode is kept and put back on leaving it, so an id
// assigned in between does not stay on the element.
void TReg::CanviarModeEdicio(bool activat) {
    EnModeEdicio = activat;
    if (!Element || Element->Mode != 1) return;
    if (activat)
        IdGuardat = Element->RegId;
    else
        Element->RegId = IdGuardat;
}

void TReg::SetDesant(bool desant) {
    // A save reads the fields as the user's last action left them.
    if (desant && Desfer) Desfer->Actualitzar();
    Desant = desant;
}

void TReg::ValorCampControl(QWidget* control) {
    // A control without a field does not cause a reading. One with a field causes the whole page
    // to be read, not just that field.
    if (CampDeControl(control) >= 0) LlegirValors();
}

// ---------------------------------------------------------------- initial values and focus

void TReg::AplicarValorsInicials() {
    if (!Element || !Element->ValorsInicials) return;
    const QList<QWidget*> tots = findChildren<QWidget*>();
    // Names are compared without regard to case, and if several controls share a name the value
    // goes to each of them.
    for (const TValorInicial& v : ValorsControlsInicials(*Element->ValorsInicials, NomClasse()))
        for (QWidget* w : tots)
            if (w->objectName().compare(v.control, Qt::CaseInsensitive) == 0) AplicarValorInicial(w, v.valor);
}

void TReg::AplicarVinclesInicials() {
    if (!Element || !Element->ValorsInicials) return;
    // A link whose key has no descriptor on this page is skipped. The others are set without dates
    // and with attribute 0.
    for (const TVincleInicial& v : VinclesInicials(*Element->ValorsInicials, NomClasse()))
        if (DefRelacio* r = RelacioPerClau(Relacions, v.clau))
            ::ModificarVincleControl(*r, Element->RegId, v.registre, 0, 0, 0);
}

void TReg::IniciarEdicio() {
    // The card's old tab stops must go first, as OrdreTabulacio then sets the stops for this page.
    // The other way round they would be removed again.
    if (Hoste) Hoste->TreureTabStops();
    if (auto* centre = findChild<QWidget*>(QStringLiteral("PanelCentre"))) OrdreTabulacio(centre);
}

// Orders the direct children of a container for the Tab key and returns the container's own place:
// the lowest order found inside it, or -1 for none. Nested containers are handled by recursion. A
// panel with fields of order 30 and 20 returns 20, and so stands between fields 10 and 25 of its
// parent.
int TReg::OrdreTabulacio(QWidget* contenidor) {
    const TipusControl t = TipusExacte(contenidor);
    if (t != TipusControl::Panel && t != TipusControl::GroupBox) return -1;
    struct Fill {
        QWidget* w;
        int ordre;
        const TCBas* camp;
    };
    QList<Fill> fills;
    for (QWidget* w : contenidor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const TCBas* c = Ext ? Ext->Definicio(CampDeControl(w)) : nullptr;
        int ordre = c ? c->CmpOrd : OrdreTabulacio(w);
        // The value 10000 sends controls without an order to the end of the sort, and also marks
        // them below as no tab stop.
        if (ordre == -1) ordre = 10000;
        fills.append({w, ordre, c});
    }
    // A stable sort keeps children with equal order, among them those at 10000, in the sequence in
    // which they were found.
    std::stable_sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.ordre < b.ordre; });
    int primer = -1;
    QWidget* anterior = nullptr;
    for (const Fill& f : fills) {
        if (primer == -1) primer = f.ordre;
        bool parada = f.camp && f.ordre != 10000 && f.w->isEnabled() && !f.w->isHidden();
        if (parada) {
            if (auto* e = qobject_cast<QLineEdit*>(f.w); e && TipusExacte(f.w) == TipusControl::Edit && e->isReadOnly())
                parada = false;
            if (auto* m = qobject_cast<QPlainTextEdit*>(f.w); m && m->isReadOnly()) parada = false;
        }
        // Controls that are not a stop can still be clicked, for example to select text in a
        // read-only field, but Tab passes over them. A control with no focus policy is left so and
        // stays out of the chain.
        if (f.w->focusPolicy() != Qt::NoFocus)
            f.w->setFocusPolicy(parada ? Qt::StrongFocus : Qt::ClickFocus);
        if (anterior && f.w->focusPolicy() != Qt::NoFocus) QWidget::setTabOrder(anterior, f.w);
        if (f.w->focusPolicy() != Qt::NoFocus) anterior = f.w;
        if (auto* e = qobject_cast<QLineEdit*>(f.w)) e->deselect();
        if (auto* cb = qobject_cast<QComboBox*>(f.w); cb && cb->lineEdit()) cb->lineEdit()->deselect();
    }
    // A container with nothing but unordered children reports -1, so that its parent places it
    // last too. An empty one keeps the initial -1.
    return primer == 10000 ? -1 : primer;
}

// Gives the focus to the first usable field by CmpOrd across the whole page, without regard to how
// the fields are nested in containers. If none is usable the focus stays where it is.
void TReg::EnfocarPrimerCamp() {
    if (!Ext) return;
    QList<QPair<int, QWidget*>> camps;
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it) {
        const TCBas* c = Ext->Definicio(it.value());
        if (c && it.key() >= 0 && it.key() < Components.size()) camps.append({c->CmpOrd, Components[it.key()]});
    }
    std::stable_sort(camps.begin(), camps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [ordre, w] : camps) {
        // The TabFocus test leaves out the controls that OrdreTabulacio set to click only, so it
        // depends on IniciarEdicio having run. isVisibleTo(this) accepts a field even while the
        // page itself is not on screen.
        if (!w || !w->isEnabled() || !w->isVisibleTo(this) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TReg::SortirSensePreguntar() {
    // A card opened for a new record closes on Cancel, and this page with it.
    const QPointer<TDetallRegistre> hoste = Hoste;
    if (!hoste) return;
    // Editing ends through the card's Cancel, so that the pages hear of it.
    if (Element && Element->Mode != 0) hoste->BotoCancelarClick();
    // Cancelling may destroy the card and this page. The local QPointer then reads as null, and
    // after that call nothing belonging to the page may be touched, which is why Hoste is not used
    // here.
    if (hoste && hoste->TimerSortir) hoste->TimerSortir->start();
}

void TReg::PrepararCopia() {}
