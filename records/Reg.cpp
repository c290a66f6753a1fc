#include "records/Reg.h"

#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"

#include <QCloseEvent>
#include <QShowEvent>

TReg::TReg(QWidget* pare) : TChildForm(pare) {}

TReg::~TReg() = default;

QString TReg::NomClasse() const { return QStringLiteral("TReg"); }

DefRelacio* TReg::RelacioPerTag(qint64 tag) const {
    if (tag / 1000000 != 5) return nullptr;
    const qint64 index = tag - BaseTagVincle;
    if (index < 0 || index >= qint64(Relacions.size())) return nullptr;
    return Relacions[size_t(index)].get();
}

int TReg::IndexComponent(const QWidget* control) const {
    return int(Components.indexOf(const_cast<QWidget*>(control)));
}

// The page events of the card: each answers by one operation.
bool TReg::Esdeveniment(int codi, QStringList* dades) {
    const QString primer = dades && !dades->isEmpty() ? dades->first() : QString();
    switch (codi) {
    case 0: NetejarControls(false, true); return true;
    case 1: AplicarModeControls(); return true;
    case 2: CarregarRegistre(); return true;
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
    case 19: ActualitzarDespresDesar(); return true;
    case 20: DespresCercar(primer.toInt()); return true;
    case 21: PrepararLlistesDependents(); return true;
    case 22: DespresActualitzarBotons(); return true;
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

void TReg::FormCreate() {
    TChildForm::FormCreate();
    if (auto* full = qobject_cast<TFormSheet*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        FullaPagina = full;
        PaginesHoste = full->Pagines;
        if (full->Descripcio) Element.reset(full->Descripcio);
    }
    if (!Element) Element = std::make_unique<TDefElement>();
}

void TReg::showEvent(QShowEvent* event) { TChildForm::showEvent(event); }
void TReg::closeEvent(QCloseEvent* event) { TChildForm::closeEvent(event); }

void TReg::PrepararControls() {}
bool TReg::ControlKeyDown(QWidget*, QKeyEvent*) { return false; }
void TReg::CarregarRegistre() {}
void TReg::ActualitzarDespresDesar() {}
bool TReg::EsborrarFitxa() { return false; }
void TReg::ActualitzarEstat() {}
void TReg::AjustarBotonsHoste() {}
void TReg::NetejarControls(bool, bool) {}
void TReg::AplicarModeControls() {}
bool TReg::DesarRegistre() { return true; }
bool TReg::ValidarRegistre() { return true; }
bool TReg::HiHaCanvis() { return false; }
bool TReg::ComprovarDades(int& indexCamp, QString& missatge) {
    indexCamp = -1;
    missatge.clear();
    return true;
}
void TReg::LlegirValors() {}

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
    if (!pagina->Components.isEmpty()) return pagina->Components;
    QList<QWidget*> r;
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

// The record pages of the card: its pages, or those of the page control the
// page sits in, or the page alone.
QList<TReg*> paginesDe(TReg* pagina) {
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
    QList<int> index = p->CampsControls.keys();
    std::sort(index.begin(), index.end());
    for (int i : index)
        if (QWidget* w = p->Components.value(i))
            if (TCBas* f = p->Ext->Definicio(p->CampsControls.value(i))) r << qMakePair(w, f);
    return r;
}

TCBas* campDeControl(const TReg* p, const QWidget* control) {
    for (const auto& [w, f] : controlsVinculats(p))
        if (w == control) return f;
    return nullptr;
}

QList<TParellDependent> llista(const std::vector<TParellDependent>& v) { return QList<TParellDependent>(v.begin(), v.end()); }

}  // namespace

void TReg::AplicarPermisos() {
    if (!Ext || NomClasse() == QLatin1String("TGridReg")) return;
    QList<TControlModul> controls;
    for (const auto& r : Relacions)
        if (!r->XfiCon.isEmpty() && r->XfiDst != 0) controls << TControlModul{r->XfiCon, r->XfiDst};
    const int propi = Element ? Element->Modul : 0;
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

int nombreNoms(const QString& text) { return text.isEmpty() ? 0 : int(text.split(QLatin1Char(',')).size()); }

}  // namespace

void TReg::AplicarValorsDefecte() {
    if (!Element || Element->RegId > 0 || !Hoste) return;
    if (const TValorsDefecte* v = Hoste->GetValorsDefecte()) v->Aplicar(this);
}

TValorsDefecte* TReg::ValorsDefecteVincle(qint64 tag) {
    const DefRelacio* r = DescriptorPerTag(tag);
    return r ? ConstruirValorsDefecteVincle(r) : nullptr;
}

TValorsDefecte* TReg::ConstruirValorsDefecteVincle(const DefRelacio* relacio) {
    if (!relacio) return nullptr;
    auto v = std::make_shared<TValorsDefecte>();
    ValorsDefectePropis.push_back(v);
    v->TipusVincle = relacio->XfiId;
    const QStringList dades = DadesNouVincle(relacio->XfiId);
    if (!dades.isEmpty()) v->SetDades(dades);
    if (relacio->XfiEDe.isEmpty() && relacio->XfiCDe.isEmpty() && relacio->XfiPDe.isEmpty()) return v.get();
    const TEspecificacioValorsDefecte e =
        LlegirEspecificacioValorsDefecte(relacio->XfiEDe, relacio->XfiCDe, relacio->XfiPDe);
    const TLlistaXfi* xfi = marc().llistaXfi.get();
    if (xfi)
        for (const TEntradaVinclesDefecte& ev : e.vincles) {
            const int invers = xfi->ValorEnter(ev.tipus, QStringLiteral("XfiRev"));
            const QPair<QString, int> classe{xfi->ValorText(ev.tipus, QStringLiteral("XfiCla")), invers ? invers : ev.tipus};
            QList<QList<int>> ids;
            QList<QPair<QString, int>> classes;
            QList<int> fixos;
            if (ev.ambOrigens) {
                for (int origen : ev.origens) {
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
                ids << QList<int>();
                classes << classe;
                fixos << (ev.fix ? 1 : 0);
            }
            AfegirVinclesDefecte(v.get(), ids, fixos, classes);
        }
    const TCmp* cmp = marc().cmp.get();
    for (const TEntradaCampDefecte& ec : e.camps) {
        const TCBas* font = cmp ? cmp->Definicio(ec.origen) : nullptr;
        const TCBas* desti = cmp ? cmp->Definicio(ec.desti) : nullptr;
        if (!font || !desti) continue;
        TReg* p = paginaClasse(this, font->CmpCla);
        if (!p) continue;
        SetLlistesValorsDefecte(p, v.get(), font->CmpCtr, ec.constants, ec.tipus, desti->CmpCla + QLatin1Char('.') + desti->CmpCtr);
        if (ec.fix) v->AfegirCampSenseCanvi(desti->CmpId, desti->CmpCla);
    }
    // An unreadable field entry ends here: the page entries are not taken.
    for (const TEntradaPaginaDefecte& ep : e.pagines) {
        TReg* p = paginaClasse(this, ep.classe);
        if (!p) continue;
        SetLlistesValorsDefecte(p, v.get(), QString(), QString(), QString(), QString());
        if (ep.fix && p->Ext) v->AfegirCampsDeTaula(ep.classe, *p->Ext);
    }
    return v.get();
}

void TReg::SetLlistesValorsDefecte(TReg* pagina, TValorsDefecte* valors, const QString& fonts,
                                   const QString& constants, const QString& tipus, const QString& destins) {
    if (!valors || !pagina) return;
    const QString f = fonts.trimmed(), d = destins.trimmed();
    if (nombreNoms(f) != nombreNoms(d)) {
        RegistrarError(pagina->objectName().isEmpty() ? pagina->NomClasse() : pagina->objectName(),
                       QStringLiteral("SetLlistesValorsDefecte"), QStringLiteral("G00006"), TextLiteral(71258), QString());
        return;
    }
    pagina->LlegirValors();
    if (!f.isEmpty())
        valors->AfegirValors(f, d, constants, tipus, pagina);
    else if (pagina->Ext)
        valors->AfegirTotsElsValors(pagina->NomClasse(), *pagina->Ext);
}

void TReg::AfegirVinclesDefecte(TValorsDefecte* valors, const QList<QList<int>>& ids, const QList<int>& fixos,
                                const QList<QPair<QString, int>>& classes) {
    if (!valors || ids.isEmpty() || classes.size() != ids.size()) return;
    valors->AfegirVincles(ids, classes, fixos);
}

bool TReg::DesarCampsFixats() { return DesarCampsFixats(Hoste ? Hoste->GetValorsDefecte() : nullptr); }

bool TReg::DesarCampsFixats(const TValorsDefecte* valors) {
    if (!valors || !Element) return true;
    QList<int> camps;
    for (const auto& [classe, id] : valors->CampsSenseCanvi())
        if (id > 0) camps << id;
    return camps.isEmpty() || ::DesarCampsFixats(Element->RegId, camps);
}
QStringList TReg::ParametresVincle(QWidget*) { return {}; }

// ---- links of the record ----

void TReg::CarregarVincles() {
    VinculatsDirectes.clear();
    VinculatsInversos.clear();
    if (!Element || Element->RegId == 0) return;
    if (NomClasse() == QLatin1String("TRegLloc01") && Element->Modul != 3014) return;
    // The further pages of the card's own record take the first page's links.
    TReg* primera = nullptr;
    if (Element->IdElement == 0 && PaginesHoste && PaginesHoste->count() > 0 && FullaPagina != PaginesHoste->widget(0))
        if (auto* full = qobject_cast<TFormSheet*>(PaginesHoste->widget(0))) primera = qobject_cast<TReg*>(full->Form);
    if (primera && primera != this) {
        ::CopiarVincles(primera->VinculatsDirectes, VinculatsDirectes);
        ::CopiarVincles(primera->VinculatsInversos, VinculatsInversos);
    } else {
        ++LecturesVincles;
        LlegirVinclesRegistre(Element->RegId, Element->Estat == QLatin1String("A"), VinculatsDirectes,
                              VinculatsInversos);
    }
    RepartirVincles(Relacions, Element->RegId, VinculatsDirectes, VinculatsInversos);
}

int TReg::IndexDescriptorVincle(int clau) const { return ::IndexDescriptorVincle(Relacions, clau); }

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
    return std::any_of(VinculatsInversos.begin(), VinculatsInversos.end(),
                       [clau](const auto& v) { return v->XnoXfi == clau; });
}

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

void TReg::BotoEnllacClick(QWidget* boto) {
    if (!boto || !Ext || !Element) return;
    const int indexCamp = Ext->IndexCampPerColumna(boto->objectName());
    const TCBas* f = Ext->Definicio(indexCamp);
    QWidget* control = f ? ControlDeCamp(indexCamp) : nullptr;
    const TipusControl k = TipusExacte(control);
    if (k != TipusControl::Combo && k != TipusControl::ComboArbre && k != TipusControl::EditBoto &&
        k != TipusControl::CheckListEdit)
        control = nullptr;
    const qint64 tag = TagControl(boto);
    const QStringList parametres = control ? ParametresVincle(control) : QStringList();
    const bool triat = ObrirVincle(tag, parametres);
    if (Hoste) {
        Hoste->raise();
        Hoste->activateWindow();
    }
    if (triat && (Element->Mode == 1 || Element->Mode == 2)) {
        const DefRelacio* r = DescriptorPerTag(tag);
        if (!r) return;
        if (Hoste) Hoste->EnviarEsdevenimentRegistre(r->XfiDst);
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
            if (!ids.isEmpty() && marc().memoria)
                for (const auto& e : marc().memoria->noms3001.entrades())
                    if (e.valor == ids.first()) {
                        nom = e.text;
                        break;
                    }
            edit->setText(nom);
        } else if (k == TipusControl::CheckListEdit) {
            MarcarIdsCheckList(control, ids);
        } else if (k == TipusControl::ComboArbre && ids.isEmpty()) {
            auto* arbre = static_cast<QComboBox*>(control);
            arbre->setCurrentIndex(-1);
            arbre->setCurrentText(QString());
            PosarHint(arbre, QString(), true);
        }
    }
    if (triat && control) VincleCanviat(control);
    if (k == TipusControl::EditBoto)
        if (TAEdit* llista = AjudesEdicio.value(indexCamp)) llista->AmagarLlista();
}

void TReg::SeleccionarIdEdit(QWidget* editText, QWidget* editId) {
    auto* text = qobject_cast<QLineEdit*>(editText);
    auto* id = qobject_cast<QLineEdit*>(editId);
    TServeisLlistes* serveis = serveisLlistes();
    if (!text || !id || !serveis) return;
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
    for (int i = 0; i < c->count(); ++i) c->marcar(i, ids.contains(IdObjecte(c->objecte(i))));
}

QString TReg::IdsMarcatsCheckList(QWidget* edit) {
    auto* c = qobject_cast<TCheckListEdit*>(edit);
    if (!c) return {};
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        if (c->marcat(i)) r << QString::number(IdObjecte(c->objecte(i)));
    return r.join(QLatin1Char('#'));
}

bool TReg::ActualitzarSubpaginesVincle() {
    if (!Element) return true;
    const QList<TReg*> pagines = paginesDe(this);
    for (const auto& r : Relacions) {
        if (!r->XfiCon.isEmpty() || r->XfiNum != 1) continue;
        const int desti = r->Vincles.empty() ? 0 : r->Vincles.front()->Altre;
        const int fix = r->Vincles.empty() ? 0 : r->Vincles.front()->XnoFix;
        for (TReg* p : pagines) {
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
    for (TReg* p : paginesDe(const_cast<TReg*>(this)))
        if (p->NomClasse() == QLatin1String("TRegVincles01") && p->Element && p->Element->IdElement == element)
            return true;
    return false;
}

void TReg::HabilitarContenidorVincle(const DefRelacio* relacio) {
    if (!relacio || relacio->XfiCon.isEmpty() || relacio->Comptador != 1) return;
    for (QWidget* w : componentsDe(this))
        if (w->objectName() == relacio->XfiCon) {
            if (QWidget* pare = w->parentWidget()) HabilitarControlsContenidor(pare);
            return;
        }
}

void TReg::SincronitzarCombosVincle(int id) {
    for (const auto& [w, f] : controlsVinculats(this)) {
        if (TipusExacte(w) != TipusControl::Combo || f->CmpN01 != id) continue;
        const QString& op = f->CmpT01;
        if (op.contains(QLatin1Char('X'))) continue;
        QChar lletra;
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
    const int index = IndexComponent(selector);
    if (index < 0) return nullptr;
    for (QWidget* w : Components)
        if (EsBoto(w) && TagControl(w) == index) return w;
    return nullptr;
}

bool TReg::FixarControl(const QString& nom, bool netejar) {
    for (QWidget* w : componentsDe(this))
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0)
            return ::FixarControl(w, netejar, [this](QWidget* selector) {
                if (QWidget* boto = BotoEsborrarDeData(selector)) boto->setEnabled(false);
            });
    return false;
}

void TReg::FixarCampsCarregats() {
    if (!Ext) return;
    for (const auto& v : VinculatsInversos)
        if (v->XnoXfi == TipusVincleCampFixat)
            if (TCBas* f = Ext->CampPerId(v->Propi)) FixarControl(f->CmpCtr, false);
}

bool TReg::DesarValorsDefecte() {
    if (!Element || Element->Mode != 5 || CampsControls.isEmpty()) return true;
    QList<QPair<int, QString>> valors;
    for (TReg* p : paginesDe(this))
        for (const auto& [w, f] : controlsVinculats(p))
            if (f->CmpDex == 1) valors << qMakePair(f->CmpId, TextValorDefecte(w, f->CmpAct));
    if (!DesarValorsDefecteCamps(valors, Ext ? Ext->IdsCamps() : QList<int>())) return false;
    if (Hoste) Hoste->BotoSortirClick();
    return true;
}

// ---- dependent value lists ----

void TReg::PrepararLlistesDependents() {
    ParellsDependents.clear();
    const TLlistesDesp* llistes = marc().llistesDesp.get();
    if (!llistes || !Element) return;
    QList<TCandidatDependent> candidats;
    for (TReg* p : paginesDe(this)) {
        if (!p->Element || p->Element->IdElement != Element->IdElement || p->CampsControls.isEmpty()) continue;
        for (const auto& [w, f] : controlsVinculats(p)) {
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
    for (TComboBox* c : units)
        if (!c->Events.alSortir) c->Events.alSortir = [this](QWidget* w) { ComboDependentExit(w); };
}

void TReg::ComboDependentExit(QWidget* emissor) {
    const TLlistesDesp* llistes = marc().llistesDesp.get();
    if (!llistes || TipusExacte(emissor) != TipusControl::Combo) return;
    for (const TParellDependent& p : ParellsDeCombo(emissor)) {
        if (p.mestre == emissor)
            FiltrarDependent(p, *llistes);
        else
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
    const auto paginaDe = [&pagines](const QWidget* w) -> TReg* {
        for (TReg* p : pagines)
            if (campDeControl(p, w)) return p;
        return nullptr;
    };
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

void TReg::FormatDataHora(QWidget*) {}
void TReg::GestionarLlistaCamp(QWidget*) {}
void TReg::DataEsborrada(int) {}

// ==== end [i29b] ====
