#include "records/Reg.h"

#include "data/DefElement.h"
#include "data/VinclesRelacio.h"
#include "records/DetallRegistre.h"
#include "records/RegExt.h"

#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Colors.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/ControlsLlista.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/EsborrarDates.h"
#include "controls/Recursos.h"
#include "data/Cmp.h"
#include "data/Context.h"
#include "data/DescriptorsTaula.h"
#include "data/InterficieUsuari.h"
#include "data/MemoriaMetadades.h"
#include "data/Tau.h"
#include "records/CanvisPagina.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/NumeracioRegistres.h"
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

namespace {
// The first component bound to a field; -1 when none.
int primerComponentDeCamp(const QHash<int, int>& campsControls, int indexCamp) {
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
        if (e->type() == QEvent::MouseButtonPress) accio_();
        return false;
    }

private:
    std::function<void()> accio_;
};
}  // namespace

void TReg::PrepararServeisPagina() {
    if (!GestorsCombos.esborrar) PrepararGestorsCombos();
    PrepararDataHores();
    const auto clic = [this](const char* nom, std::function<void()> accio) {
        if (QWidget* w = findChild<QWidget*>(QLatin1String(nom))) w->installEventFilter(new ClicIcona(w, std::move(accio)));
    };
    clic("ImgTan", [this] { ImgTanClick(); });
    clic("ImgPer", [this] { ImgPerClick(); });
    if (auto* menu = findChild<QMenu*>(QStringLiteral("PopupMemo"))) {
        connect(menu, &QMenu::aboutToShow, this, [this] { PopupMemoPopup(); });
        for (QAction* a : menu->actions()) {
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
    GestorsCombos.sortidaEnllac = [this](QWidget* w) { OnComboEnllacExit(w); };
    // Owner-drawn value-list items: the elements' own drawing.
    GestorsCombos.dibuixar = [](QWidget* w) {
        if (auto* c = dynamic_cast<TComboBox*>(w)) c->setItemDelegate(new TDelegatElementCombo(c));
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
    if (camp) CampsControls.insert(index, indexCamp);
    TPaginaCombos p;
    p.pagina = this;
    p.components = &Components;
    p.grups = marc().grups;
    p.dataInici = marc().dataHoraActual;
    const bool extra = camp && camp->Dinamic;
    if (::VincularCombo(combo, index, camp, extra, p, GestorsCombos, EstatCombos) && !ControlsAgents.contains(combo))
        ControlsAgents.append(combo);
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
    const int titular = UsuariBloqueigRegistre(Element->RegId, Element->Modul, true);
    if (!PotCanviarTancament(titular, marc().numeroSessio)) {
        marc().ui().missatge(TextLiteral(71790));
        return;
    }
    Element->Tancat = AlternarTancament(Element->Tancat);
    if (Hoste && Hoste->GetPosicioLlista() >= 0 && serveisLlistes())
        serveisLlistes()->RefrescarItem(Hoste->parent(), Element->RegId, Element->RegId, QLatin1Char('M'));
    ActualitzarTancament();
}

void TReg::ActualitzarTancament() {
    if (!Element) return;
    auto* img = qobject_cast<QLabel*>(ComponentPerNom(QStringLiteral("ImgTan")));
    const TIconaTancament icona = IconaTancament(QString(Element->ModEst), Element->Mode, Element->Tancat);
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
    Element->Tancat = icona.flag;
    if (Element->RegId > 0 &&
        DesarTancament(Element->RegId, icona.flag, marc().llistaReg.get()) == EscripturaTancament::Escrit &&
        marc().llistaReg)
        RegistreMemoria = marc().llistaReg->Registre(Element->RegId);
    if (Hoste) Hoste->ActualitzarBotons();
}

void TReg::UsuInfoMouseMove() {}
void TReg::ImgPerClick() {}

// -- memo popup and notes --

void TReg::PopupMemoPopup() {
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

QList<int> TReg::OrigensVinclesInversos(int tipus) const {
    QList<int> r;
    for (const auto& rel : Relacions)
        if (rel && rel->XfiRev != 0 && rel->XfiId == tipus)
            for (const auto& v : rel->Vincles)
                if (v && v->XnoEst == 0) r << v->Altre;
    return r;
}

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
        if (!def || def->CmpAct != 13) break;
        QWidget* control = Components.value(primerComponentDeCamp(CampsControls, i));
        DefRelacio* relacio = RelacioPerTag(TagControl(control));
        auto* memo = dynamic_cast<QPlainTextEdit*>(control);
        if (!relacio || !memo) continue;
        const QString text = memo->toPlainText();
        const QString carregat = ValorsCarregats ? ValorsCarregats->valors.value(i) : QString();
        memos.append({text.trimmed(), relacio, text != carregat});
    }
    return ::DesarMemosNota(*marc().detReg, Element->RegId, memos, marc().dataHoraActual);
}

// -- validation checks --

bool TReg::ComprovarAgentsInactius() {
    const TMemoriaMetadades* m = marc().memoria.get();
    const TTau* taula = TauPerNom(TaulaDetall);
    if (!m || !m->ModulHabilitat(3028) || !taula || taula->TauDat.isEmpty() || !Ext || !marc().grups) return true;
    for (int p = 0; p < Ext->ParellsDataHora(); ++p) {
        const int iData = Ext->IndexDataParell(p);
        const TCBas* def = iData >= 0 ? Ext->Definicio(iData) : nullptr;
        if (!def || def->CmpTau.compare(taula->TauNom, Qt::CaseInsensitive) != 0 ||
            def->CmpCol.compare(taula->TauDat, Qt::CaseInsensitive) != 0 || def->CmpN01 != 0 ||
            (def->CmpOpt != 1 && def->CmpOpt != 3))
            continue;
        const auto* s =
            dynamic_cast<const TSelectorDataHora*>(Components.value(primerComponentDeCamp(CampsControls, iData)));
        if (!s || s->enBlanc() || s->valor() <= 0) return true;
        // The linked records that are agents (ids are unique across modules).
        QList<int> ids;
        for (const auto& rel : Relacions)
            if (rel)
                for (const auto& v : rel->Vincles)
                    if (v) ids << v->Altre;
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
    TFontsVinclesHeretats fonts;
    fonts.idsOrigen = [this](int tipus) {
        QList<int> ids;
        const int i = Hoste ? Hoste->IndexPaginaRegistre(tipus) : -1;
        const QList<TReg*> pagines = Hoste ? Hoste->Pagines() : QList<TReg*>();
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
        return text.isEmpty() ? xfi->ValorText(tipus, QStringLiteral("XfiNom")) : text;
    };
    for (const auto& rel : Relacions) {
        if (!rel || (rel->XfiEDe.isEmpty() && rel->XfiCDe.isEmpty() && rel->XfiPDe.isEmpty())) continue;
        for (const TFilaVincleHeretat& f : CalcularVinclesHeretats(*rel)) {
            TFilaTextosHeretat t;
            t.descriptor = rel->Titol;
            t.tipus = titolTipus(f.tipus);
            t.actual = CodiRegistre(f.actual, false);
            QStringList origens, codis;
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
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* selector = dynamic_cast<TDateTimePicker*>(w);
        if (!selector || !selector->classeExacta() || PanellEsborrarData(selector)) continue;
        PrepararDataHora(selector, [this](QWidget* s) { FormatDataHora(s); });
        int index = IndexComponent(selector);
        if (index < 0) {
            Components.append(selector);
            index = int(Components.size()) - 1;
        }
        TPanel* panell = CrearPanellEsborrarData(this, selector, index, [this](QWidget* b) { BotoEsborrarDataClick(b); });
        if (panell) Components << panell << ControlCompanyData(selector);
    }
}

void TReg::PrepararDataHoresGraella() {
    if (!Ext) return;
    const QPixmap glyph = CarregarBitmapRecurs(QStringLiteral("ESB-16"));
    for (auto it = CampsControls.cbegin(); it != CampsControls.cend(); ++it) {
        const TCBas* camp = Ext->Definicio(it.value());
        auto* selector = dynamic_cast<TDateTimePicker*>(Components.value(it.key()));
        if (!camp || !selector || camp->CmpAct != 2 || camp->CmpGrd == 1 || PanellEsborrarData(selector)) continue;
        PrepararDataHora(selector, [this](QWidget* s) { FormatDataHora(s); });
        TPanel* panell = CrearPanellEsborrarDataGraella(this, selector, it.key(), glyph,
                                                        [this](QWidget* b) { BotoEsborrarDataClick(b); });
        if (panell) Components << panell << ControlCompanyData(selector);
    }
}

void TReg::FormatDataHora(QWidget* selector) { ::FormatDataHora(selector); }

void TReg::BotoEsborrarDataClick(QWidget* emissor) {
    if (!EsBoto(emissor)) return;
    if (TSelectorDataHora* s = EsborrarDataDeBoto(emissor)) DataEsborrada(IndexComponent(s));
}

void TReg::DataEsborrada(int) {}

void TReg::LlegirDataHoraParell(int parell) {
    if (!Ext || parell < 0 || parell >= Ext->ParellsDataHora()) return;
    const auto part = [this](int indexCamp, bool& marcaM) -> const TSelectorDataHora* {
        const TCBas* def = indexCamp >= 0 ? Ext->Definicio(indexCamp) : nullptr;
        const int component = indexCamp >= 0 ? primerComponentDeCamp(CampsControls, indexCamp) : -1;
        if (!def || component < 0) return nullptr;
        marcaM = def->CmpT02.contains(QLatin1Char('M'));
        return dynamic_cast<const TSelectorDataHora*>(Components.value(component));
    };
    bool dataM = false, horaM = false;
    const int iData = Ext->IndexDataParell(parell), iHora = Ext->IndexHoraParell(parell);
    const TSelectorDataHora* data = part(iData, dataM);
    const TSelectorDataHora* hora = part(iHora, horaM);
    const TParellLlegit r = LlegirParellDataHora(data, dataM, iData, hora, horaM, iHora);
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
    for (int i = 0; i < PaginesHoste->count(); ++i) {
        auto* full = qobject_cast<TFormSheet*>(PaginesHoste->widget(i));
        if (full && full->Descripcio && full->Descripcio->TipusVincle == clau) return i;
    }
    return -1;
}

void TReg::Missatge1324() {}
void TReg::Missatge1325() {}

// ==== end [i29b] ====
