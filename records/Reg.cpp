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

void TReg::AplicarPermisos() {}
QList<int> TReg::LlistaIdsVincle(QWidget*) { return {}; }
QStringList TReg::DadesNouVincle(int) { return {}; }
void TReg::AplicarValorsDefecte() {}
TValorsDefecte* TReg::ValorsDefecteVincle(qint64) { return nullptr; }
QStringList TReg::ParametresVincle(QWidget*) { return {}; }
void TReg::PrepararLlistesDependents() {}
void TReg::SincronitzarCombosVincle(int) {}
bool TReg::DesarValorsDefecte() { return true; }

// ==== end [i29a] ====



// ==== [i29b] combos and buttons, closing, memo and notes, checks, pickers, main table ====

void TReg::FormatDataHora(QWidget*) {}
void TReg::GestionarLlistaCamp(QWidget*) {}
void TReg::DataEsborrada(int) {}

// ==== end [i29b] ====
