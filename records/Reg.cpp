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

#include "controls/AmpleCombo.h"
#include "controls/Botons.h"
#include "controls/ComboHistoric.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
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
        if (!fill || fill->isWindow()) continue;
        llista.append(fill);
        Recorrer(fill, llista);
    }
}
}  // namespace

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
        QLayoutItem* vell = lay ? lay->replaceWidget(propi, panell) : nullptr;
        delete vell;
        if (!lay) panell->setParent(propi->parentWidget());
        panell->setMinimumSize(propi->minimumSize().width() ? panell->minimumSize() : panell->minimumSize());
        delete propi;
        propi = panell;
        propi->show();
    };
    substituir(Dis->PanelCentreDalt, "PanelCentreDalt");
    substituir(Dis->PanelCentreClient, "PanelCentreClient");
    substituir(Dis->PanelBaix, "PanelBaix");
    if (disseny->width() > 0 && disseny->height() > 0) resize(qMax(width(), disseny->width()), qMax(height(), disseny->height()));
    delete disseny;
}

QWidget* TReg::ControlPerNom(const QString& nom) const {
    if (nom.isEmpty()) return nullptr;
    for (QWidget* w : Components)
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    const auto tots = findChildren<QWidget*>();
    for (QWidget* w : tots)
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void TReg::LlistarComponents() {
    QList<QWidget*> arbre;
    Recorrer(this, arbre);
    // Widgets made at run time, already listed, keep their place after the
    // designed ones.
    QList<QWidget*> afegits;
    for (QWidget* w : std::as_const(Components))
        if (w->property("morvComponentAfegit").toBool() && arbre.contains(w)) afegits.append(w);
    for (QWidget* w : std::as_const(afegits)) arbre.removeOne(w);
    Components = arbre + afegits;
}

int TReg::AfegirComponent(QWidget* control) {
    if (!control) return -1;
    const int ja = int(Components.indexOf(control));
    if (ja >= 0) return ja;
    control->setProperty("morvComponentAfegit", true);
    Components.append(control);
    return int(Components.size()) - 1;
}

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
    return data > 0 ? DataHoraAText(ambHora ? QLatin1Char('G') : QLatin1Char('F'), data) : QString();
}

void TReg::DespresTransaccio(const std::function<void(bool)>& accio) {
    AlAcabarCanvi(marc().connexio.get(), accio);
}

void TReg::FormCreate() {
    TChildForm::FormCreate();
    if (!Dis) Dis = ConstruirDissenyReg(this);
    TaulaPrincipal = nullptr;
    RegistreMemoria = nullptr;
    ModeMultiple = false;
    // The card, its page control and this page's sheet.
    Hoste = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* card = qobject_cast<TDetallRegistre*>(w)) {
            Hoste = card;
            break;
        }
    if (auto* full = qobject_cast<TFormSheet*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        FullaPagina = full;
        PaginesHoste = full->Pagines;
        if (full->Descripcio) Element.reset(full->Descripcio);
    }
    if (!Element) Element = std::make_unique<TDefElement>();
    ModeMultiple = Hoste && Hoste->ModeMultiple;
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
    AbansPrepararControls();
    PrepararControls();
    GetInfoTaulaPral();
    if (ModeMultiple) {
        Dis->EtiqNum->setVisible(false);
        Dis->EtiqCre->setVisible(false);
        Dis->EtiqTipus->setVisible(false);
    }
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
}

void TReg::showEvent(QShowEvent* event) {
    TChildForm::showEvent(event);
    if (!event->spontaneous()) EnfocarPrimerCamp();
}

void TReg::closeEvent(QCloseEvent* event) {
    FormClose();
    TChildForm::closeEvent(event);
}

void TReg::FormClose() {
    // Combos that keep a history store their text (last component first).
    if (!Ext) return;
    for (int i = int(Components.size()) - 1; i >= 0; --i) {
        const int camp = CampDeComponent(i);
        const TCBas* c = camp >= 0 ? Ext->Definicio(camp) : nullptr;
        if (c && TipusExacte(Components[i]) == TipusControl::Combo && c->CmpT01.contains(QLatin1Char('K')))
            DesarComboHistoric(Components[i]);
    }
}

void TReg::PrepararControls() { EnllacarControls(*this); }

bool TReg::ControlKeyDown(QWidget* control, QKeyEvent* tecla) {
    TeclaControl(*this, control, tecla);
    return false;
}

void TReg::ComboChange(QWidget* emissor) { ActualitzarHint(emissor); }

void TReg::ComboDropDown(QWidget* emissor) {
    if (TipusExacte(emissor) == TipusControl::Combo) ajustarAmpleCombo(static_cast<TComboBox*>(emissor), true, 0);
}

void TReg::ComboDropDown2(QWidget* emissor) {
    if (TipusExacte(emissor) == TipusControl::Combo) ajustarAmpleCombo(static_cast<TComboBox*>(emissor), false, 0);
}

void TReg::GetInfoTaulaPral() { TaulaPrincipal = TaulaPrincipalPagina(*this); }

void TReg::CarregarRegistre() { CarregarCapcalera(*this); }

void TReg::ActualitzarEstat() { ActualitzarEstatPagina(*this); }

void TReg::AjustarBotonsHoste() {
    if (!Element || Element->Mode != 5 || !Hoste) return;
    AjustarBotonsValorsDefecte(*Hoste);
}

void TReg::NetejarControls(bool nomesExtres, bool netejarVincles) {
    NetejarControlsPagina(*this, nomesExtres, netejarVincles);
}

void TReg::AplicarModeControls() { AplicarModePagina(*this); }

void TReg::LlegirValors() { LlegirValorsPagina(*this); }

void TReg::PanelDaltResize() { ColocarCapcalera(*this); }

void TReg::BotoAntClick(QWidget* boto) { CanviarVersio(*this, boto == static_cast<QWidget*>(Dis->BotoAnt)); }

void TReg::ImgReqClick() { ObrirRequisits(*this); }

void TReg::CalcularRequisits() { Requisits = RequisitsVigents(*this); }

void TReg::ActualitzarDespresDesar() { RefrescarDespresDesar(*this); }

bool TReg::EsborrarFitxa() { return EsborrarRegistrePagina(*this); }

bool TReg::DesarRegistre() { return DesarRegistrePagina(*this); }

bool TReg::ValidarRegistre() { return ValidarRegistrePagina(*this); }

bool TReg::HiHaCanvis() { return HiHaCanvisPagina(*this); }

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
