#include "records/DetallRegistre.h"

#include "ui_DetallRegistre.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "common/RegistreErrors.h"
#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/RutinesControl.h"
#include "data/ArbreRegistres.h"
#include "data/CanviRegistres.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/DescriptorsTaula.h"
#include "data/ElementsLlistes.h"
#include "data/EstructModuls.h"
#include "data/FitxesObertes.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/LlistaXfi.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/RelecturaRegistre.h"
#include "data/RellotgeServidor.h"
#include "data/SupressioRegistres.h"
#include "data/TaulaCfg.h"
#include "data/TaulaPag.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"
#include "records/ChildForm.h"
#include "records/ConstructorPagines.h"
#include "records/DesarPagina.h"
#include "records/EsborrarRegistre.h"
#include "records/Reg.h"
#include "records/ResQryMemo.h"
#include "records/ValorsDefecte.h"
#include "records/ServeisLlistes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {

QList<QPointer<TDetallRegistre>>& obertes() {
    static QList<QPointer<TDetallRegistre>> l;
    return l;
}

QString valorParametre(const QStringList& linies, const QString& nom) {
    const QString prefix = nom + QLatin1Char('=');
    for (const QString& l : linies)
        if (l.startsWith(prefix, Qt::CaseInsensitive)) return l.mid(prefix.size());
    return {};
}

// The integer of a text; nullopt when it is not one.
std::optional<int> enter(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

TServeisLlistes* serveis() { return serveisLlistes(); }

bool esLlista(const QObject* o) { return o && serveis() && serveis()->EsLlista(o); }

QString classeForm(const QWidget* form) {
    if (const auto* r = qobject_cast<const TReg*>(form)) return r->NomClasse();
    return form ? QString::fromLatin1(form->metaObject()->className()) : QString();
}

bool estructuraSenseComprovar(int s) { return s == 7 || s == 9 || s == 11 || s == 12; }

void avis(const QString& text) {
    QApplication::beep();
    marc().ui().missatge(text);
}

}  // namespace

QList<TDetallRegistre*> FitxesObertes() {
    QList<TDetallRegistre*> r;
    for (const auto& f : obertes())
        if (f) r << f.data();
    return r;
}

void MostrarRegistresDesats(const QList<int>& registres) {
    for (const QPointer<TDetallRegistre> f : FitxesObertes()) {
        const TDefElement* m = f && !f->Tancant && !f->Esborrant ? f->ElementPrincipal() : nullptr;
        if (!m || m->RegId <= 0 || !registres.contains(m->RegId)) continue;
        bool editant = false;
        for (int i = 0; i < f->PageControlDetall->count() && !editant; ++i)
            if (const TDefElement* d = f->DescripcioPagina(i)) editant = d->Mode != 0;
        if (editant) continue;
        f->NotificarPagines(m->IdElement, 2);
        if (f) f->ActualitzarBotons();
    }
}

// ---- toolbar layout ---------------------------------------------------------

QList<QPair<QString, int>> DisposicioBarra(const QList<TBotoBarra>& botons, int ampladaPanell) {
    static const QStringList esquerra = {QStringLiteral("BotoNou"), QStringLiteral("BotoCopiar"),
                                         QStringLiteral("BotoCercar"), QStringLiteral("BotoAnterior"),
                                         QStringLiteral("BotoSeguent")};
    static const QStringList dreta = {QStringLiteral("BotoAgenda"), QStringLiteral("BotoInt"),
                                      QStringLiteral("BotoAvi"),    QStringLiteral("BotoImprimir"),
                                      QStringLiteral("BotoDocs"),   QStringLiteral("BotoFot"),
                                      QStringLiteral("BotoNot"),    QStringLiteral("BotoNotP"),
                                      QStringLiteral("BotoCorreu"), QStringLiteral("BotoMapa"),
                                      QStringLiteral("BotoAlerta"), QStringLiteral("BotoCmp")};
    const auto boto = [&](const QString& nom) -> const TBotoBarra* {
        for (const auto& b : botons)
            if (b.nom == nom) return &b;
        return nullptr;
    };
    QList<QPair<QString, int>> r;
    // 1. Left group, visible or not.
    int x = 4;
    for (const QString& nom : esquerra)
        if (const TBotoBarra* b = boto(nom)) {
            r.append({nom, x});
            x += b->amplada + 2;
        }
    // 2. Middle group: the other visible buttons in control order.
    QList<const TBotoBarra*> mig;
    for (const auto& b : botons)
        if (b.visible && !esquerra.contains(b.nom) && !dreta.contains(b.nom) && b.nom != QLatin1String("BotoSortir"))
            mig << &b;
    int total = -2;
    for (const TBotoBarra* b : mig) total += b->amplada + 2;
    x = std::max(4, ampladaPanell / 2 - total / 2 - 40);
    for (const TBotoBarra* b : mig) {
        r.append({b->nom, x});
        x += b->amplada + 2;
    }
    // 3. Right group, from the exit button leftwards.
    if (const TBotoBarra* s = boto(QStringLiteral("BotoSortir"))) {
        x = ampladaPanell - s->amplada - 4;
        r.append({s->nom, x});
        for (const QString& nom : dreta) {
            const TBotoBarra* b = boto(nom);
            if (!b || !b->visible) continue;
            x -= b->amplada + 2;
            r.append({nom, x});
        }
    }
    return r;
}

// ---- creation -----------------------------------------------------------------

TDetallRegistre::TDetallRegistre(QWidget* pare, QObject* propietari)
    : QWidget(pare, Qt::Window), Propietari(propietari), ui_(std::make_unique<Ui::DetallRegistre>()) {
    ui_->setupUi(this);
    PanelFitxa = ui_->PanelFitxa;
    PageControlDetall = ui_->PageControlDetall;
    PanelBaix = ui_->PanelBaix;
    PanelAmaga = ui_->PanelAmaga;
    ImatgeReactivar = ui_->ImatgeReactivar;
    BotoNou = ui_->BotoNou;
    BotoCopiar = ui_->BotoCopiar;
    BotoCercar = ui_->BotoCercar;
    BotoAnterior = ui_->BotoAnterior;
    BotoSeguent = ui_->BotoSeguent;
    BotoCanviar = ui_->BotoCanviar;
    BotoSalvar = ui_->BotoSalvar;
    BotoMapa = ui_->BotoMapa;
    BotoEliminar = ui_->BotoEliminar;
    BotoAvi = ui_->BotoAvi;
    BotoInt = ui_->BotoInt;
    BotoAlerta = ui_->BotoAlerta;
    BotoCancelar = ui_->BotoCancelar;
    BotoCorreu = ui_->BotoCorreu;
    BotoDocs = ui_->BotoDocs;
    BotoNot = ui_->BotoNot;
    BotoNotP = ui_->BotoNotP;
    BotoFot = ui_->BotoFot;
    BotoImprimir = ui_->BotoImprimir;
    BotoAgenda = ui_->BotoAgenda;
    BotoCmp = ui_->BotoCmp;
    BotoSortir = ui_->BotoSortir;
    ImatgeReactivar->hide();
    ui_->EtiqX->hide();
    PanelAmaga->lower();
    TimerSortir = new QTimer(this);
    TimerSortir->setObjectName(QStringLiteral("TimerSortir"));
    TimerSortir->setSingleShot(true);
    TimerSortir->setInterval(200);
    connect(TimerSortir, &QTimer::timeout, this, [this] {
        TimerSortir->stop();
        close();
    });
    PMDesar = new QMenu(this);
    PMDesar->setObjectName(QStringLiteral("PMDesar"));
    connect(PMDesar, &QMenu::triggered, this, [this](QAction* a) {
        if (a->data().isValid()) PaginaDesar = a->data().toInt();
    });
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", 800000);
    ConsultesMemo = std::make_unique<TResQryMemo>();
    FormCreate();
    obertes().append(this);
}

TDetallRegistre::~TDetallRegistre() {
    obertes().removeAll(QPointer<TDetallRegistre>(this));
    obertes().removeAll(QPointer<TDetallRegistre>());
    ElementActual = nullptr;
    if (registrada_ && finestraPrincipal()) finestraPrincipal()->TreureFitxaOberta(this);
    registrada_ = false;
}

void TDetallRegistre::FormCreate() {
    RegResultat = 0;
    Copiant = NouBoto = NoRegistrada = false;
    DataReferencia = std::floor(DataHoraLocal());
    PosicioLlista = -1;
    Tancant = SenseConfirmar = false;
    ModeMultiple = serveis() && serveis()->TipusConfirmacio(Propietari) == 2;
    const QList<QPair<TSpeedButton*, int>> pistes = {
        {BotoNou, 23025},     {BotoCopiar, 23024},   {BotoCercar, 17001}, {BotoAnterior, 28030},
        {BotoSeguent, 28031}, {BotoCanviar, 28007},  {BotoSalvar, 28009}, {BotoMapa, 28761},
        {BotoEliminar, 28008}, {BotoAvi, 71458},     {BotoInt, 71280},    {BotoAlerta, 70598},
        {BotoCancelar, 28010}, {BotoCorreu, 28048},  {BotoDocs, 28034},   {BotoNot, 8008},
        {BotoNotP, 91311},    {BotoFot, 90336},      {BotoImprimir, 28011}, {BotoAgenda, 28021},
        {BotoCmp, 71562},     {BotoSortir, 28012}};
    for (const auto& [b, lit] : pistes) b->setToolTip(TextLiteral(lit));
    // Glyphs.
    QStyle* s = style();
    const QList<QPair<TSpeedButton*, QStyle::StandardPixmap>> icones = {
        {BotoNou, QStyle::SP_FileIcon},
        {BotoCopiar, QStyle::SP_FileLinkIcon},
        {BotoCercar, QStyle::SP_FileDialogContentsView},
        {BotoAnterior, QStyle::SP_ArrowBack},
        {BotoSeguent, QStyle::SP_ArrowForward},
        {BotoCanviar, QStyle::SP_FileDialogDetailedView},
        {BotoSalvar, QStyle::SP_DialogSaveButton},
        {BotoMapa, QStyle::SP_DriveNetIcon},
        {BotoEliminar, QStyle::SP_TrashIcon},
        {BotoAvi, QStyle::SP_MessageBoxWarning},
        {BotoInt, QStyle::SP_MessageBoxInformation},
        {BotoAlerta, QStyle::SP_MessageBoxCritical},
        {BotoCancelar, QStyle::SP_DialogCancelButton},
        {BotoCorreu, QStyle::SP_DialogYesButton},
        {BotoDocs, QStyle::SP_DirOpenIcon},
        {BotoNot, QStyle::SP_FileDialogInfoView},
        {BotoNotP, QStyle::SP_FileDialogListView},
        {BotoFot, QStyle::SP_DesktopIcon},
        {BotoImprimir, QStyle::SP_ComputerIcon},
        {BotoAgenda, QStyle::SP_FileDialogStart},
        {BotoCmp, QStyle::SP_FileDialogToParent},
        {BotoSortir, QStyle::SP_DialogCloseButton}};
    for (const auto& [b, icona] : icones) b->setIcon(s->standardIcon(icona));
    ImatgeReactivar->setPixmap(s->standardPixmap(QStyle::SP_BrowserReload));
    BotoMapa->hide();
    BotoCmp->hide();
    BotoAgenda->hide();

    connect(BotoNou, &QToolButton::clicked, this, [this] { BotoNouClick(BotoNou); });
    connect(BotoCopiar, &QToolButton::clicked, this, [this] { BotoNouClick(BotoCopiar); });
    connect(BotoCercar, &QToolButton::clicked, this, [this] { BotoCercarClick(); });
    connect(BotoAnterior, &QToolButton::clicked, this, [this] { BotoAnteriorClick(BotoAnterior); });
    connect(BotoSeguent, &QToolButton::clicked, this, [this] { BotoAnteriorClick(BotoSeguent); });
    connect(BotoCanviar, &QToolButton::clicked, this, [this] { BotoCanviarClick(); });
    connect(BotoSalvar, &QToolButton::clicked, this, [this] { BotoSalvarClick(); });
    connect(BotoEliminar, &QToolButton::clicked, this, [this] { BotoEliminarClick(); });
    connect(BotoCancelar, &QToolButton::clicked, this, [this] { BotoCancelarClick(); });
    connect(BotoCorreu, &QToolButton::clicked, this, [this] { BotoCorreuClick(); });
    connect(BotoImprimir, &QToolButton::clicked, this, [this] { BotoImprimirClick(); });
    connect(BotoSortir, &QToolButton::clicked, this, [this] { BotoSortirClick(); });
    for (TSpeedButton* b : {BotoAvi, BotoInt, BotoAlerta, BotoDocs, BotoNot, BotoNotP, BotoFot, BotoAgenda, BotoCmp})
        connect(b, &QToolButton::clicked, this, [this, b] { BotoAgendaClick(b); });
    BotoInt->installEventFilter(this);
    PanelBaix->installEventFilter(this);
    connect(PageControlDetall, &QTabWidget::currentChanged, this, [this] { PageControlDetallChange(); });
}

bool TDetallRegistre::eventFilter(QObject* objecte, QEvent* event) {
    if (objecte == PanelBaix && event->type() == QEvent::Resize) PanelBaixResize();
    if (objecte == BotoInt && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        BotoAgendaClick(BotoInt, true);
        return true;
    }
    return QWidget::eventFilter(objecte, event);
}

void TDetallRegistre::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PanelBaixResize();
}

// ---- pages ----------------------------------------------------------------------

TFormSheet* TDetallRegistre::Full(int index) const {
    return qobject_cast<TFormSheet*>(PageControlDetall->widget(index));
}

TDefElement* TDetallRegistre::DescripcioPagina(int index) const {
    TFormSheet* f = Full(index);
    return f ? f->Descripcio : nullptr;
}

TReg* TDetallRegistre::PaginaReg(int index) const {
    TFormSheet* f = Full(index);
    return f ? qobject_cast<TReg*>(f->Form) : nullptr;
}

QWidget* TDetallRegistre::LlistaPagina(int index) const {
    TFormSheet* f = Full(index);
    return f && f->Form && !qobject_cast<TReg*>(f->Form) ? f->Form : nullptr;
}

QList<TReg*> TDetallRegistre::Pagines() const {
    QList<TReg*> r;
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (TReg* p = PaginaReg(i)) r << p;
    return r;
}

// Page indexes in creation order (sheets added after the build at the end).
QList<int> TDetallRegistre::IndexsCreacio() const {
    QList<int> r;
    for (const auto& f : creacio_) {
        const int i = f ? PageControlDetall->indexOf(f) : -1;
        if (i >= 0) r << i;
    }
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (!r.contains(i)) r << i;
    return r;
}

TReg* TDetallRegistre::PaginaAmbVincle(int clau) const {
    for (TReg* p : Pagines())
        if (p->IndexDescriptorVincle(clau) >= 0) return p;
    return nullptr;
}

int TDetallRegistre::ElementPagina(int posicio) const {
    const QList<int> ordre = IndexsCreacio();
    if (posicio < 0 || posicio >= ordre.size()) return 0;
    const TDefElement* d = DescripcioPagina(ordre[posicio]);
    return d ? d->RegId : 0;
}

int TDetallRegistre::IndexPaginaPrincipal() const {
    const QList<int> ordre = IndexsCreacio();
    return ordre.isEmpty() ? -1 : ordre.first();
}

TDefElement* TDetallRegistre::ElementPrincipal() const {
    const int i = IndexPaginaPrincipal();
    return i >= 0 ? DescripcioPagina(i) : nullptr;
}

int TDetallRegistre::IndexPaginaClasse(const QString& classe) const {
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        TFormSheet* f = Full(i);
        if (f && f->Form && classeForm(f->Form).compare(classe, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int TDetallRegistre::IndexPaginaRegistre(int tipusVincle) const {
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        if (TReg* p = PaginaReg(i)) {
            for (const auto& r : p->Relacions)
                if (r && r->XfiId == tipusVincle) return i;
        } else if (LlistaPagina(i)) {
            const TDefElement* d = DescripcioPagina(i);
            if (d && d->TipusVincle == tipusVincle) return i;
        }
    }
    return -1;
}

QList<DefRelacio*> TDetallRegistre::LlistaElementsPagina(int element) const {
    QList<DefRelacio*> r;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        TFormSheet* f = Full(i);
        if (!f || !f->Form) break;
        TReg* p = PaginaReg(i);
        if (!p || !f->Descripcio || f->Descripcio->IdElement != element) continue;
        for (const auto& d : p->Relacions) r << d.get();
    }
    return r;
}

int TDetallRegistre::ModeElement(int element) const {
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (PaginaReg(i) && DescripcioPagina(i) && DescripcioPagina(i)->IdElement == element)
            return DescripcioPagina(i)->Mode;
    return 6;
}

int TDetallRegistre::ModulFitxa() const {
    const TDefElement* m = ElementPrincipal();
    return m ? m->Modul : 0;
}

int TDetallRegistre::GetPosicioLlista() const { return PosicioLlista; }
TValorsDefecte* TDetallRegistre::GetValorsDefecte() const { return ValorsDefecte; }
void TDetallRegistre::SetValorsDefecte(TValorsDefecte* valors) { ValorsDefecte = valors; }
void TDetallRegistre::SetSenseConfirmar(bool sense) { SenseConfirmar = sense; }

void TDetallRegistre::TreureTabStops() {
    PageControlDetall->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : PanelBaix->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

TConsulta* TDetallRegistre::ObrirConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio) {
    return ObrirConsultaMemo(taula, columnes, condicio, Array2());
}

void TDetallRegistre::TancarConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio) {
    TancarConsultaMemo(taula, columnes, condicio, Array2());
}

TConsulta* TDetallRegistre::ObrirConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio,
                                              const Array2& valors) {
    return ConsultesMemo ? ConsultesMemo->ObtenirConsulta(taula, columnes, QLatin1Char('K'), condicio, valors)
                         : nullptr;
}

void TDetallRegistre::TancarConsultaMemo(const QString& taula, const QString& columnes, const QString& condicio,
                                         const Array2& valors) {
    if (ConsultesMemo) ConsultesMemo->TancarConsulta(taula, columnes, condicio, valors);
}

TDetallRegistre::TVinclePagina TDetallRegistre::valorsDefecteVincle(int tipusVincle) {
    TVinclePagina r;
    TReg* p = PaginaReg(IndexPaginaRegistre(tipusVincle));
    const int i = p ? p->IndexDescriptorVincle(tipusVincle) : -1;
    if (i < 0) return r;
    r.pagina = p;
    r.valors = p->ValorsDefecteVincle(TReg::BaseTagVincle + i);
    return r;
}

namespace {
// The card that holds a form embedded in one of its pages.
TDetallRegistre* fitxaQueConte(QObject* form) {
    for (QObject* o = form ? form->parent() : nullptr; o; o = o->parent())
        if (auto* f = qobject_cast<TDetallRegistre*>(o)) return f;
    return nullptr;
}
}  // namespace

void TDetallRegistre::reconstruirVinclesLlistaPropietaria() {
    TServeisLlistes* s = serveis();
    QObject* llista = Propietari;
    if (!s || !llista || !s->EsLlista(llista) || s->ModeLlista(llista) != 3) return;
    const TDefElement* d = s->ElementLlista(llista);
    const int clau = d ? d->TipusVincle : 0;
    TDetallRegistre* fitxa = clau > 0 ? fitxaQueConte(llista) : nullptr;
    if (!fitxa) return;
    // The list shows what is saved now; a failure here leaves the links as they were.
    // Every record the list holds as linked (the ones its criteria hide too)
    // stays linked, by its version in force, with its link's attribute and
    // the dates its links have.
    try {
        TReg* p = fitxa->PaginaAmbVincle(clau);
        if (!p) return;
        QList<int> atributs;
        const QList<int> ids = s->IdsArbre(llista, &atributs);
        p->LliurarVinclesLlista(clau, ids, atributs, [d](int id) { return RegistreVigent(id, d->Modul); });
    } catch (const std::exception&) {
    }
}

bool TDetallRegistre::TancarFitxa() { return close(); }

// ---- page events ------------------------------------------------------------------

bool TDetallRegistre::enviar(int index, int codi, QStringList* dades) {
    TReg* p = PaginaReg(index);
    if (!p) return codi != 6 && codi != 3 && codi != 4 && codi != 7;
    QStringList propies;
    if (codi == 16) {
        if (!dades || dades->isEmpty()) return true;
        propies << (enter(dades->first()) ? dades->first() : QStringLiteral("-1"));
        dades = &propies;
    } else if (codi == 20) {
        propies << QString::number(ElementActual ? ElementActual->TipusVincle : 0);
        dades = &propies;
    }
    const bool r = p->Esdeveniment(codi, dades);
    if ((codi == 2 || codi == 19) && index == 0) ActualitzarTitol();
    return r;
}

bool TDetallRegistre::NotificarPagines(int element, int codi, QStringList* dades) {
    if (codi == 2) DataReferencia = DataHoraServidor();
    QStringList classe;
    if (codi == 5) {
        TFormSheet* f = Full(PageControlDetall->currentIndex());
        classe << classeForm(f ? f->Form : nullptr);
        dades = &classe;
    }
    bool valid = true, canvis = false, desats = true, esborrat = false;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        const TDefElement* d = DescripcioPagina(i);
        if (!PaginaReg(i) || !d || d->IdElement != element) continue;
        if (codi == 7 && d->Mode != 1 && d->Mode != 2) continue;
        const bool r = enviar(i, codi, dades);
        if (codi == 6 && !r) {
            valid = false;
            break;
        }
        if (codi == 7 && r) {
            canvis = true;
            break;
        }
        if (codi == 3 && !r) {
            desats = false;
            break;
        }
        if (codi == 4 && r) esborrat = true;
    }
    if (codi == 2 && serveis())
        for (int i = 0; i < PageControlDetall->count(); ++i)
            if (QWidget* l = LlistaPagina(i)) serveis()->Recarregar(l);
    if (codi == 2 || (codi == 3 && desats))
        for (TReg* p : Pagines()) codi == 2 ? p->TancarConsultesMemo() : p->DespresDesarTot();
    switch (codi) {
    case 6: return valid;
    case 7: return canvis;
    case 3: return desats;
    case 4: return esborrat;
    default: return true;
    }
}

bool TDetallRegistre::NotificarPaginesDependents(int pagina, int codi, QStringList* dades) {
    if (pagina == -1) pagina = PageControlDetall->currentIndex();
    const bool r = codi == 6;
    TFormSheet* f = Full(pagina);
    if (!f || !f->Form || !PaginaReg(pagina) || !f->Descripcio) return r;
    // The elements below the page, in creation order.
    const QList<int> ordre = IndexsCreacio();
    QList<int> elements = {f->Descripcio->IdElement};
    const qsizetype desDe = ordre.indexOf(pagina);
    for (qsizetype k = desDe + 1; k < ordre.size(); ++k) {
        const TDefElement* d = DescripcioPagina(ordre[k]);
        if (!PaginaReg(ordre[k]) || !d || d->IdElement == elements.last()) continue;
        if (elements.contains(d->IdElementPare) && !elements.contains(d->IdElement)) elements << d->IdElement;
    }
    if (codi == 2) DataReferencia = DataHoraServidor();
    bool desats = true, esborrat = false;
    for (qsizetype e = elements.size() - 1; e >= 0 && desats; --e) {
        for (int i : ordre) {
            const TDefElement* d = DescripcioPagina(i);
            if (!PaginaReg(i) || !d || d->IdElement != elements[e]) continue;
            if (codi == 6 && d->Mode == 0) continue;
            if (codi == 7 && d->Mode != 1 && d->Mode != 2) continue;
            const bool a = enviar(i, codi, dades);
            if (codi == 6 && !a) return false;
            if (codi == 7 && a) return true;
            if (codi == 3 && !a) {
                desats = false;
                break;
            }
            if (codi == 4 && a) esborrat = true;
        }
    }
    if (codi == 2 || (codi == 3 && desats))
        for (TReg* p : Pagines()) codi == 2 ? p->TancarConsultesMemo() : p->DespresDesarTot();
    if (codi == 3) return desats;
    if (codi == 4) return esborrat;
    return r;
}

void TDetallRegistre::EnviarEsdevenimentRegistre(int registre) {
    QStringList l{QString::number(registre)};
    NotificarPaginesDependents(0, 16, &l);
}

void TDetallRegistre::MarcarPaginesElement(int tipusVincle, int valor) {
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (TDefElement* d = DescripcioPagina(i); d && d->TipusVincle == tipusVincle) d->VinclesFixats = valor;
}

bool TDetallRegistre::CanviarMode(int element, int mode) {
    // The direct child elements: first pages (page index 0) of elements
    // hanging from this one, not inverse lists.
    QList<int> fills;
    QList<const TDefElement*> descFills;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        const TDefElement* d = DescripcioPagina(i);
        if (d && d->IdElementPare == element && d->IdElement != element && d->NumPagina == 0 && d->Invers == 0 &&
            !fills.contains(d->IdElement)) {
            fills << d->IdElement;
            descFills << d;
        }
    }
    if (mode == 0 || mode == 1)
        for (int fill : fills) CanviarMode(fill, 0);
    if (mode == 1 || mode == 2)
        for (qsizetype k = 0; k < fills.size(); ++k)
            if (descFills[k]->Modul != 0 && ModulPermesFitxa(descFills[k]->Modul) && descFills[k]->VincleSel == 1)
                CanviarMode(fills[k], 2);
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        TFormSheet* f = Full(i);
        if (!f || !f->Form || !f->Descripcio || f->Descripcio->IdElement != element) continue;
        f->Descripcio->Mode = mode;
        if (TReg* p = PaginaReg(i)) {
            p->AplicarModeControls();
            p->ActualitzarEstat();
        } else if (serveis()) {
            serveis()->AplicarModeEdicio(f->Form);
        }
    }
    return true;
}

void TDetallRegistre::CanviarMode(int mode) {
    if (ElementActual) CanviarMode(ElementActual->IdElement, mode);
}

// ---- checks -------------------------------------------------------------------------

bool TDetallRegistre::ExisteixRegistre() {
    if (!ElementActual) return true;
    if (estructuraSenseComprovar(ElementActual->Modul) || ElementActual->RegId == 0) return true;
    const TLecturaFila lectura = TrobarCodi(ElementActual->RegId, ElementActual->Modul);
    if (lectura == TLecturaFila::Trobada) return true;
    // A read that failed (a server out of reach, told to the user) does not
    // say the record is gone.
    if (lectura == TLecturaFila::Fallada) return false;
    avis(TextLiteral(90013));
    close();
    RefrescarLlistesPropietaries();
    return false;
}

bool TDetallRegistre::NoEsVersioAntiga() {
    if (!ElementActual) return true;
    if (estructuraSenseComprovar(ElementActual->Modul) || ElementActual->RegId == 0) return true;
    if (EstatRegistre(ElementActual->RegId, ElementActual->Modul) != QLatin1String("X")) return true;
    MostrarBotonsEdicio(false);
    avis(TextLiteral(90011) + QLatin1Char(' ') + NomRegistre(ElementActual->RegId) + QLatin1Char(' ') +
         TextLiteral(90012));
    return false;
}

void TDetallRegistre::RefrescarLlistesPropietaries() {
    TServeisLlistes* s = serveis();
    if (!s) return;
    const int registre = ElementActual ? ElementActual->RegId : 0;
    if (auto* w = qobject_cast<QWidget*>(Propietari)) {
        if (s->EsLlista(w)) {
            s->Recarregar(w);
        } else if (auto* altra = qobject_cast<TDetallRegistre*>(w)) {
            if (QWidget* l = altra->LlistaPagina(altra->PageControlDetall->currentIndex())) {
                QList<int> ids = s->IdsVinculats(l);
                ids << registre;
                s->PosarIdsVinculats(l, ids);
                s->Actualitzar(l);
                s->PassarLlistesEditor(l);
            }
        }
    }
    const TDefElement* m = ElementPrincipal();
    if (finestraPrincipal() && m)
        if (QWidget* llista = finestraPrincipal()->BuscarFillMDI(500000000 + m->Modul)) s->Recarregar(llista);
}

// ---- toolbar ----------------------------------------------------------------------------

void TDetallRegistre::MostrarBotonsEdicio(bool visible) {
    for (TSpeedButton* b : {BotoCanviar, BotoSalvar, BotoEliminar, BotoCancelar, BotoAgenda, BotoDocs, BotoFot,
                            BotoNot, BotoNotP, BotoNou, BotoInt, BotoAvi, BotoCorreu, BotoAlerta})
        b->setVisible(visible);
    BotoCopiar->setVisible(visible && !SenseCopia);
    BotoCmp->hide();
}

void TDetallRegistre::ActualitzarBotons() {
    SincronitzarElement();
    TDefElement* el = ElementActual;
    if (el && (el->IdElementPare < -20 || el->IdElementPare > 20)) return;
    const int actiu = PageControlDetall->currentIndex();
    TFormSheet* full = Full(actiu);
    if (actiu < 0 || !full) {
        marc().ui().missatge(QStringLiteral("[1009] : ") + TextLiteral(28027));
        return;
    }
    if (!full->Form || !el) return;
    TReg* pagina = PaginaReg(actiu);
    const int pm = ModeElement(el->IdElementPare);
    TServeisLlistes* s = serveis();
    if (!pagina && s) {
        s->PosarModePare(full->Form, pm);
        s->ActivarNou(full->Form, pm == 0);
    }
    const int modul = el->Modul;
    const auto permes = [](int m) { return ModulPermesFitxa(m); };
    const bool habilitat = marc().memoria && marc().memoria->ModulHabilitat(modul);
    // 4. Visibility.
    BotoSalvar->show();
    BotoCancelar->show();
    BotoImprimir->setVisible(habilitat);
    BotoAgenda->hide();
    BotoDocs->setVisible(permes(3010));
    BotoFot->setVisible(permes(3125));
    BotoNot->setVisible(permes(1002));
    BotoNotP->setVisible(permes(1004) && modul != 3340);
    BotoAlerta->setVisible(permes(1006));
    BotoCorreu->show();
    BotoMapa->hide();
    BotoCmp->hide();
    BotoInt->setVisible(permes(3031));
    BotoAvi->setVisible(permes(3035));
    BotoCanviar->setVisible(el->ModCan != QLatin1Char('N'));
    BotoEliminar->setVisible(el->ModEli != QLatin1Char('N'));
    if (el->Estat == QLatin1String("D")) {
        BotoEliminar->setIcon(QIcon(ImatgeReactivar->pixmap()));
        BotoEliminar->setToolTip(TextLiteral(24042));
    } else {
        BotoEliminar->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        BotoEliminar->setToolTip(TextLiteral(28008));
    }
    // 5. New, Search and Copy.
    bool nou = el->IdElementPare != -1 && el->Invers != 1 && (pm == 1 || pm == 2) && el->VinclesFixats != 1;
    BotoCercar->setVisible(nou);
    if (el->TipusVincle == 1009 || el->TipusVincle == 1016) nou = true;
    if (el->IdElementPare == -1 && pm != 1 && pm != 2) nou = true;
    BotoNou->setVisible(nou);
    BotoCopiar->setVisible(nou);
    // 6. Modules that refuse copies; module 1050 makes no new records here.
    const TModul* definicio = marc().estructModuls ? marc().estructModuls->Modul(modul) : nullptr;
    if (definicio && !definicio->StrCop.isEmpty()) {
        for (const QString& t : definicio->StrCop.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
            const std::optional<int> id = enter(t);
            if (id && altElementBD(*id).compare(QLatin1String("@O"), Qt::CaseInsensitive) == 0) {
                SenseCopia = true;
                BotoCopiar->hide();
                break;
            }
        }
    }
    if (modul == 1050) BotoNou->hide();
    // 7. Previous and Next: only over an owning record list.
    const bool llistaPropietaria = esLlista(Propietari);
    BotoAnterior->setVisible(llistaPropietaria && modul != 31);
    BotoSeguent->setVisible(!BotoAnterior->isHidden());
    // 8. Enabled states by mode.
    if (el->Mode == 0) {
        BotoSalvar->setEnabled(false);
        BotoCancelar->setEnabled(false);
        BotoNou->setEnabled(modul != 3001 && modul != 3002);
        BotoCercar->setEnabled(modul != 3204 && modul != 3219);
        BotoCopiar->setEnabled(pagina != nullptr);
        if (auto* altra = qobject_cast<TDetallRegistre*>(Propietari)) {
            QWidget* l = altra->LlistaPagina(altra->PageControlDetall->currentIndex());
            if (l && s && s->ModeLlista(l) == 3) {
                BotoNou->setEnabled(false);
                BotoCopiar->setEnabled(false);
            }
        }
        const bool registre = el->RegId != 0 || el->IdElement == 0;
        BotoCanviar->setEnabled(registre && el->Estat == QLatin1String("A"));
        BotoEliminar->setEnabled(registre && el->Estat != QLatin1String("X"));
        const bool c = BotoCanviar->isEnabled();
        for (TSpeedButton* b : {BotoImprimir, BotoDocs, BotoCorreu, BotoMapa, BotoCmp}) b->setEnabled(c);
        BotoAgenda->setEnabled(c && modul != 1001);
        BotoFot->setEnabled(c && modul != 3125);
        BotoNot->setEnabled(c && modul != 1002 && modul != 1004);
        BotoNotP->setEnabled(BotoNot->isEnabled());
        BotoInt->setEnabled(c && modul != 3031);
        BotoAvi->setEnabled(c && modul != 3035);
        BotoAlerta->setEnabled(c && modul != 1006 && modul != 1005);
        if (llistaPropietaria) {
            BotoAnterior->setEnabled(el->IdElement == 0 && PosicioLlista >= 1);
            BotoSeguent->setEnabled(el->IdElement == 0 && PosicioLlista != -1 &&
                                    PosicioLlista < s->NombreItems(Propietari) - 1);
        }
    } else if (el->Mode == 1 || el->Mode == 2) {
        for (QWidget* w : PanelBaix->findChildren<TSpeedButton*>())
            w->setEnabled(w == BotoSalvar || w == BotoCancelar || w == BotoSortir);
    }
    // 9. Modules without creation and related-record buttons.
    if (el->ModEst == QLatin1Char('F'))
        for (TSpeedButton* b : {BotoNou, BotoCopiar, BotoDocs, BotoImprimir, BotoAgenda, BotoFot, BotoNot, BotoNotP,
                                BotoInt, BotoAvi, BotoCorreu, BotoMapa, BotoCmp, BotoAlerta})
            b->hide();
    // 10. Read-only modules and closed records.
    static const QList<int> nomesLectura = {35, 88, 3015, 3208, 5013, 34, 38};
    if (nomesLectura.contains(modul) || (pagina && el->Tancat == 1)) MostrarBotonsEdicio(false);
    // 11. The page's own buttons and the layout.
    if (pagina) pagina->AjustarBotonsHoste();
    NotificarPagines(el->IdElement, 22);
    PanelBaixResize();
    if (pagina) pagina->ColocarBotonsHoste();
}

void TDetallRegistre::PanelBaixResize() {
    if (Tancant) return;
    QList<TBotoBarra> botons;
    QHash<QString, QWidget*> perNom;
    for (QObject* o : PanelBaix->children()) {
        if (auto* b = qobject_cast<TSpeedButton*>(o)) {
            botons.append({b->objectName(), b->width(), !b->isHidden()});
            perNom.insert(b->objectName(), b);
        } else if (o == PanelAmaga) {
            botons.append({BotoNotP->objectName(), BotoNotP->width(), !BotoNotP->isHidden()});
            perNom.insert(BotoNotP->objectName(), BotoNotP);
        }
    }
    PanelAmaga->setGeometry(0, 0, PanelBaix->width(), PanelBaix->height());
    const int y = (PanelBaix->height() - BotoSortir->height()) / 2;
    for (const auto& [nom, x] : DisposicioBarra(botons, PanelBaix->width()))
        if (QWidget* w = perNom.value(nom)) w->move(x, y);
}

void TDetallRegistre::SincronitzarElement() {
    // A page made current before its form was in place sent no change.
    TFormSheet* f = Full(PageControlDetall->currentIndex());
    if (f && f->Form && f->Descripcio) ElementActual = f->Descripcio;
}

void TDetallRegistre::PageControlDetallChange() {
    const int actiu = PageControlDetall->currentIndex();
    TFormSheet* f = Full(actiu);
    if (!f || !f->Form) return;
    ElementActual = f->Descripcio;
    if (Construint) return;
    if (isVisible()) {
        if (TReg* p = PaginaReg(actiu)) {
            p->ActivarPagina();
            p->EnfocarPrimerCamp();
        } else {
            for (QWidget* w : f->Form->findChildren<QWidget*>())
                if (w->property("Tag").toLongLong() == 1 && w->isVisible() && w->isEnabled()) {
                    w->setFocus();
                    break;
                }
        }
    }
    ActualitzarBotons();
}

void TDetallRegistre::ActualitzarTitol() {
    TReg* p = PaginaReg(0);
    if (!p) return;
    QString detall;
    if (auto* num = p->findChild<QWidget*>(QStringLiteral("EtiqNum"))) detall = num->property("text").toString();
    if (detall.isEmpty())
        if (auto* id = p->findChild<QWidget*>(QStringLiteral("EditRegId"))) {
            const QString t = id->property("text").toString();
            if (t != QLatin1String("(0)")) detall = t;
        }
    if (detall.isEmpty()) detall = TextLiteral(28348);
    titolMenu_ = windowTitle() + QStringLiteral(" : ") + detall;
    if (registrada_ && finestraPrincipal()) finestraPrincipal()->TitolFitxaCanviat(this);
}

void TDetallRegistre::Registrar() {
    if (TFinestraPrincipal* f = finestraPrincipal()) {
        f->AfegirFitxaOberta(this);
        registrada_ = true;
    }
}

// ---- opening: size, page order, save-target menu ---------------------------------

void TDetallRegistre::Dimensionar() {
    int amplada = 0, alcada = 0;
    for (TReg* p : Pagines()) {
        amplada = std::max(amplada, p->AmpladaDisseny);
        alcada = std::max(alcada, p->AlcadaDisseny);
    }
    if (amplada > 0) resize(std::max(amplada + 8, minimumSizeHint().width()), alcada + 76);
    // Inside the work area of the screen, centred on the main window when there is one.
    QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    QRect r(QPoint(0, 0), size());
    QWidget* centre = QApplication::activeWindow();
    r.moveCenter(centre && centre != this ? centre->geometry().center() : area.center());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.top() < area.top()) r.moveTop(area.top());
    if (r.left() < area.left()) r.moveLeft(area.left());
    move(r.topLeft());
}

void TDetallRegistre::OrdenarPagines() {
    TContextMarc& m = marc();
    const int estructura = ElementPrincipal() ? ElementPrincipal()->Modul : 0;
    QString text;
    if (m.memoria)
        for (const auto& e : m.memoria->fitxes.entrades())
            if (e.valor == estructura && estructura != 0) {
                text = e.text;
                break;
            }
    QTabBar* barra = PageControlDetall->tabBar();
    const int n = PageControlDetall->count();
    const auto idPagina = [&](int i) -> int {
        const TDefElement* d = DescripcioPagina(i);
        if (!PaginaReg(i) || !d || !m.taulaPag || !m.estructModuls) return -1;
        return m.taulaPag->Valor(m.estructModuls->ValorEnter(d->Modul, QStringLiteral("StrFin")), d->NumPagina,
                                 QStringLiteral("PagId"));
    };
    if (!text.isEmpty()) {
        int v = 0;
        for (const QString& token : text.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
            if (v >= n) break;
            const QString arg = token.mid(1);
            std::function<bool(int)> coincideix;
            if (token.contains(QLatin1Char('D')) || token.contains(QLatin1Char('I'))) {
                const std::optional<int> t = enter(arg);
                if (!t) continue;
                const int rev = m.llistaXfi ? m.llistaXfi->ValorEnter(*t, QStringLiteral("XfiRev")) : 0;
                coincideix = [&, t = *t, rev](int i) {
                    const TDefElement* d = DescripcioPagina(i);
                    return d && (d->TipusVincle == t || (rev > 0 && d->TipusVincle == rev));
                };
            } else if (token.contains(QLatin1Char('U'))) {
                const QStringList parts = arg.split(QLatin1Char(';'));
                const std::optional<int> t = parts.size() == 2 ? enter(parts[0]) : std::nullopt;
                const std::optional<int> p = parts.size() == 2 ? enter(parts[1]) : std::nullopt;
                if (!t || !p) continue;
                coincideix = [&, t = *t, p = *p](int i) {
                    const TDefElement* d = DescripcioPagina(i);
                    return d && PaginaReg(i) && d->TipusVincle == t && idPagina(i) == p;
                };
            } else {
                const std::optional<int> p = enter(arg);
                if (!p) continue;
                coincideix = [&, p = *p](int i) { return PaginaReg(i) && idPagina(i) == p; };
            }
            for (int i = v; i < n; ++i)
                if (coincideix(i)) {
                    barra->moveTab(i, v);
                    ++v;
                    break;
                }
        }
    } else {
        int v = 0;
        for (const auto& [element, ordre] : OrdreElements) {
            const std::optional<int> e = enter(element);
            if (ordre >= 0 || !e || *e <= 0) continue;
            QList<QWidget*> fulls;
            for (int i = n - 1; i >= 0; --i)
                if (const TDefElement* d = DescripcioPagina(i); d && d->IdElement == *e)
                    fulls.prepend(PageControlDetall->widget(i));
            for (QWidget* w : fulls) barra->moveTab(PageControlDetall->indexOf(w), v++);
        }
    }
    OrdreCreacio.clear();
    for (int i = 0; i < PageControlDetall->count(); ++i)
        OrdreCreacio << int(creacio_.indexOf(QPointer<TFormSheet>(Full(i))));
}

void TDetallRegistre::OmplirMenuDesar() {
    PMDesar->clear();
    QAction* titol = PMDesar->addAction(TextLiteral(71006));
    titol->setEnabled(false);
    PMDesar->addSeparator();
    PMDesar->addAction(TextLiteral(7022))->setData(-1);
    PMDesar->addAction(TextLiteral(71007))->setData(IndexPaginaPrincipal());
    for (const auto& [element, ordre] : OrdreElements) {
        Q_UNUSED(ordre);
        const std::optional<int> e = enter(element);
        if (!e) continue;
        for (int i = 0; i < PageControlDetall->count(); ++i) {
            const TDefElement* d = DescripcioPagina(i);
            if (!d || d->IdElement != *e) continue;
            if (PaginaReg(i)) PMDesar->addAction(PageControlDetall->tabText(i))->setData(i);
            break;
        }
    }
}

// ---- toolbar actions ----------------------------------------------------------------

void TDetallRegistre::elementsAPagines(int element, int registre, int pare) {
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (TDefElement* d = DescripcioPagina(i); d && d->IdElement == element) {
            d->RegId = registre;
            d->RegPare = pare;
        }
}

void TDetallRegistre::recarregarLlistes(int desDe) {
    if (!serveis()) return;
    for (int i = std::max(0, desDe); i < PageControlDetall->count(); ++i)
        if (QWidget* l = LlistaPagina(i)) serveis()->Recarregar(l);
}

namespace {
// The descriptions of every page and their link descriptors, to be put back
// when a save is rolled back: as they were before the save, whatever each
// page's own save kept (a later page keeps what an earlier one wrote).
struct CopiaDescripcions {
    QList<QPair<TDefElement*, TDefElement>> copies;
    TCopiaRelacions relacions;
    explicit CopiaDescripcions(const TDetallRegistre& f) : relacions(f.Pagines()) {
        for (int i = 0; i < f.PageControlDetall->count(); ++i)
            if (TDefElement* d = f.DescripcioPagina(i)) {
                TDefElement c;
                CopiarDefElement(*d, c);
                copies.append({d, c});
            }
    }
    void restaurar() {
        for (auto& [d, c] : copies) CopiarDefElement(c, *d);
        relacions.restaurar();
    }
};

// Runs the saves of the pages as one change: all of them stand, or none.
// Messages of the record routines wait until the change has ended, so that
// none is shown while the change holds the numbering turn. relectura: what
// the card reads back should the COMMIT get no reply.
TResultatCanvi desarComUnCanvi(const std::function<bool()>& desar, TRelectura relectura = {}) {
    TCanviObert avisos;
    TConnexioBD* connexio = marc().connexio.get();
    if (!connexio) return desar() ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
    TTransaccio t(connexio, true, std::move(relectura));
    if (!t.iniciada()) return TResultatCanvi::NoDesat;
    if (!desar()) t.Fallar();
    return t.Confirmar();
}
}  // namespace

bool TDetallRegistre::hiHaCanvisPerDesar(int pagina) {
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        const TDefElement* d = DescripcioPagina(i);
        const TReg* p = PaginaReg(i);
        if (d && p && (d->Mode == 1 || (p->ValorsInicialsMostrats && d->ValorsInicials))) return true;
    }
    return NotificarPaginesDependents(pagina, 7);
}

bool TDetallRegistre::desarNormal() {
    PaginaDesar = -1;
    if (ElementActual->IdElement != 0) {
        QAction* defecte = nullptr;
        for (QAction* a : PMDesar->actions())
            if (a->data().isValid() && a->data().toInt() == PageControlDetall->currentIndex()) defecte = a;
        PMDesar->setDefaultAction(defecte);
        const QPoint lloc = BotoSalvar->mapToGlobal(QPoint(0, 0)) - QPoint(0, 100);
        PMDesar->exec(lloc, defecte);
        QCoreApplication::processEvents();
        if (PaginaDesar == -1) return false;
    }
    // An earlier change that may have been stored is read back before any
    // other is written; this card's own, read back as stored, leaves it with
    // nothing to save. One that still cannot be read back (the server out
    // of reach) stops the save with nothing done, in the words made for
    // that: the earlier change may well be stored.
    switch (EsperaRelectura(marc().connexio.get())) {
    case TRelecturaPrevia::Cap: break;
    case TRelecturaPrevia::Rellegida:
        if (ElementActual->Mode != 1 && ElementActual->Mode != 2) return false;
        break;
    case TRelecturaPrevia::Pendent:
        noDesatDit_ = true;
        QApplication::beep();
        AvisarNoDesat(TextLiteral(LiteralRelecturaPendent));
        return false;
    }
    // A card nobody changed has nothing to save: nothing is written (no
    // row, no modification date, which orders assignments of equal
    // priority). Its checks still tell what the record lacks; passed, the
    // card leaves Change showing what is stored, as a save leaves it (what
    // the checks put in the fields on the way is no one's change).
    const bool senseCanvis = !ModeMultiple && !hiHaCanvisPerDesar(PaginaDesar);
    if (!PrimeraPaginaNua) NotificarPaginesDependents(PaginaDesar, 10);
    if (!NotificarPaginesDependents(PaginaDesar, 6)) return false;
    if (senseCanvis) {
        const TDefElement* d = DescripcioPagina(PaginaDesar == -1 ? PageControlDetall->currentIndex() : PaginaDesar);
        if (d) CanviarMode(d->IdElement, 0);
        NotificarPaginesDependents(PaginaDesar, 2);
        ActualitzarBotons();
        return true;
    }
    CopiaDescripcions copia(*this);
    const int pagina = PaginaDesar;
    const int desada = PaginaDesar == -1 ? PageControlDetall->currentIndex() : PaginaDesar;
    // What the save wrote, for its read-back should the COMMIT get no reply
    // (rellegirDesat): the record (a new one, or a new version, has its id
    // once written), the modification stamp it gave a record changed in
    // place, and every record it wrote.
    const auto desat = std::make_shared<TDesatIncert>();
    DesatEnUnAltreLloc = false;
    MotiuNoDesat.clear();
    const TDefElement* guardada = DescripcioPagina(desada);
    const TDefElement* primera = guardada ? PrimeraPagina(guardada->IdElement) : nullptr;
    const TDateTime segellAnterior = primera ? primera->DataMod : 0;
    const int element = guardada ? guardada->IdElement : 0;
    desat->edicions = std::make_shared<TEdicionsRelectura>(EditorElement(element));
    if (primera) {
        desat->modul = primera->Modul;
        desat->abans = primera->RegId;
    }
    const QPointer<TDetallRegistre> viva(this);
    TRelectura relectura(
        [viva, element, desat] {
            // The card closed meanwhile: what it wrote is read back all the
            // same, and memory and the lists follow what is stored.
            return viva ? viva->rellegirDesat(element, *desat) : SeguirDesat(*desat);
        },
        // Not stored: the changes are still on the card, unless it was
        // closed meanwhile.
        std::function<QString()>(
            [viva] { return TextLiteral(viva && !viva->tancada_ ? LiteralDesarFallit : LiteralCanviNoDesat); }));
    // Stored, and shown with what the user changed since: those changes are
    // still to be saved.
    TEdicionsRelectura::AmbEdicions(relectura, desat->edicions);
    const TResultatCanvi resultat = desarComUnCanvi(
        [&] {
            const bool desatPagines = NotificarPaginesDependents(pagina, 3);
            if (const TDefElement* d = DescripcioPagina(desada)) desat->registre = d->RegId;
            if (primera && primera->DataMod != segellAnterior) desat->segell = primera->DataMod;
            desat->escrits = RegistresEscrits(marc().connexio.get());
            return desatPagines;
        },
        std::move(relectura));
    if (resultat != TResultatCanvi::Desat) {
        // Nothing was written: the record, its modes and every page's edits
        // stay as they were before the save. Or it may have been, when the
        // COMMIT got no reply: the user has been told so, and the card shows
        // what is stored once it has been read back, with what the user
        // changes on it meanwhile (what it shows now is what the save
        // asked for).
        copia.restaurar();
        desatIncert_ = resultat == TResultatCanvi::Incert;
        esperaRelectura_ = desatIncert_;
        if (desatIncert_) {
            desat->edicions->Prendre();
            edicionsIncertes_ = desat->edicions;
            return false;
        }
        // Stored meanwhile by another workstation: the user hears that, once.
        if (DesatEnUnAltreLloc) {
            noDesatDit_ = true;
            avis(TextLiteral(LiteralDesatEnUnAltreLloc));
        } else {
            avisNoDesat(MotiuNoDesat);
        }
        return false;
    }
    // A copy that is stored is a record of its own: the pages load it from
    // now on as any record (its links and slots as stored).
    Copiant = false;
    if (const TDefElement* d = DescripcioPagina(desada)) {
        const int element = d->IdElement;
        CanviarMode(element, 0);
        NotificarPagines(element, 19);
    }
    ActualitzarBotons();
    reconstruirVinclesLlistaPropietaria();
    return true;
}

void TDetallRegistre::PrendreSegell(const TSegellsMoguts& moguts) {
    if (moguts.segell == 0) return;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        TDefElement* d = DescripcioPagina(i);
        if (!d || !moguts.abans.contains(d->RegId)) continue;
        // A page that loaded an older stamp keeps it: the record was changed
        // since it loaded it, and its next save says so.
        if (MateixSegell(d->DataMod, moguts.abans.value(d->RegId))) d->DataMod = moguts.segell;
    }
}

TDefElement* TDetallRegistre::PrimeraPagina(int element) const {
    for (int i = 0; i < PageControlDetall->count(); ++i)
        if (TDefElement* e = DescripcioPagina(i); e && e->IdElement == element && e->NumPagina == 0) return e;
    return nullptr;
}

QMap<int, QMap<QString, QString>> TDetallRegistre::EstatPagines(int element) const {
    QMap<int, QMap<QString, QString>> r;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        const TDefElement* d = DescripcioPagina(i);
        if (TReg* p = PaginaReg(i); p && d && d->IdElement == element) r.insert(i, p->EstatEdicio());
    }
    return r;
}

void TDetallRegistre::PosarEstatPagines(int element, const QMap<int, QMap<QString, QString>>& estat) {
    QList<QPair<TReg*, QStringList>> pagines;
    for (int i = 0; i < PageControlDetall->count(); ++i) {
        const TDefElement* d = DescripcioPagina(i);
        TReg* p = PaginaReg(i);
        if (!p || !d || d->IdElement != element) continue;
        const QMap<QString, QString> items = estat.value(i);
        for (auto c = items.cbegin(); c != items.cend(); ++c) p->PosarEstatEdicio(c.key(), c.value());
        pagines.append({p, items.keys()});
    }
    // Once every page holds its state: a page may show another's (a links
    // page shows the links of its main page).
    for (const auto& [p, claus] : std::as_const(pagines)) p->DespresDesfer(claus);
}

TEditorEstat TDetallRegistre::EditorElement(int element) {
    // One item per item of a page's state: its page index, ':' and its key.
    const QPointer<TDetallRegistre> viva(this);
    TEditorEstat editor;
    editor.estat = [viva, element] {
        TEditorEstat::TEstat estat;
        const TDefElement* d = viva ? viva->PrimeraPagina(element) : nullptr;
        if (!d || (d->Mode != 1 && d->Mode != 2)) return estat;
        const QMap<int, QMap<QString, QString>> pagines = viva->EstatPagines(element);
        for (auto p = pagines.cbegin(); p != pagines.cend(); ++p)
            for (auto c = p->cbegin(); c != p->cend(); ++c)
                estat.insert(QString::number(p.key()) + QLatin1Char(':') + c.key(), c.value());
        return estat;
    };
    editor.posar = [viva, element](const TEditorEstat::TEstat& items) {
        if (!viva) return;
        QMap<int, QMap<QString, QString>> pagines;
        for (auto c = items.cbegin(); c != items.cend(); ++c) {
            const qsizetype dos = c.key().indexOf(QLatin1Char(':'));
            pagines[c.key().left(dos).toInt()].insert(c.key().mid(dos + 1), c.value());
        }
        viva->CanviarMode(element, 2);
        viva->NotificarPagines(element, 11);
        viva->PosarEstatPagines(element, pagines);
    };
    return editor;
}

TResultatCanvi TDetallRegistre::DesatTrobat(const TDesatIncert& desat) {
    // A record changed in place stands changed when it holds the stamp the
    // save gave it.
    if (desat.segell != 0)
        return RellegirRegistre(
            desat.registre, [&](const std::optional<TRegistreReg>& r) { return r && MateixSegell(r->RegMod, desat.segell); },
            [] { return true; });
    // A new record, or a new version, when its id exists. One changed in
    // place without a new stamp, or a save that gave no record (nothing to
    // read), cannot be told.
    if (desat.registre <= 0 || desat.registre == desat.abans) return TResultatCanvi::Incert;
    switch (TrobarCodi(desat.registre, desat.modul)) {
    case TLecturaFila::Trobada: return TResultatCanvi::Desat;
    case TLecturaFila::NoHiEs: return TResultatCanvi::NoDesat;
    case TLecturaFila::Fallada: break;
    }
    return TResultatCanvi::Incert;
}

TResultatCanvi TDetallRegistre::SeguirDesat(const TDesatIncert& desat) {
    const TResultatCanvi r = DesatTrobat(desat);
    if (r != TResultatCanvi::Desat) return r;
    // What the pages read besides the database (the roster model, the
    // caches) follows every record the save wrote.
    QList<int> llegir = desat.escrits;
    if (!llegir.contains(desat.registre)) llegir.prepend(desat.registre);
    if (RelecturaRegistres()) return RelecturaRegistres()(llegir) ? r : TResultatCanvi::Incert;
    RellegirRegistreMemoria(desat.modul, desat.registre);
    return r;
}

TResultatCanvi TDetallRegistre::rellegirDesat(int element, TDesatIncert& desat) {
    const TResultatCanvi r = SeguirDesat(desat);
    // Lost again: read at the next opening.
    esperaRelectura_ = r == TResultatCanvi::Incert && ConnexioPerduda();
    // Not stored: the card keeps what the user typed, in its mode, and
    // saving again stores it once (the user hears the card's "not stored"
    // words). Unknown: the card is kept the same way, and the user is told
    // that it may have been stored.
    if (r != TResultatCanvi::Desat) return r;
    TDefElement* d = PrimeraPagina(element);
    if (!d) return r;
    // What the user changed on the card since the save was asked stays on
    // it: the card then shows the stored record with those changes, in
    // Change, for the next Save (one asked for now goes on with them).
    desat.edicions->Rellegir([&] {
        // The card shows the stored record as when it opens on it: every
        // page of the element loaded, with its links and slots, in view
        // mode (a copy stored is a record of its own).
        if (d->RegId != desat.registre) {
            d->RegId = desat.registre;
            AssignarDadaPagines(PageControlDetall, element, desat.registre);
        }
        Copiant = false;
        CanviarMode(element, 0);
        NotificarPagines(element, 2);
    });
    ActualitzarBotons();
    TServeisLlistes* s = serveis();
    const TDefElement* m = ElementPrincipal();
    if (m && m->IdElement == element && s && s->EsLlista(Propietari)) {
        s->RefrescarItem(Propietari, IdInformat, desat.registre, QLatin1Char('M'));
        IdInformat = desat.registre;
    }
    return r;
}

bool TDetallRegistre::desarMultiple() {
    TServeisLlistes* s = serveis();
    if (!s) return false;
    CanvisCamps = CanvisVincles = false;
    ErrorsIds.clear();
    ErrorsText.clear();
    const QList<int> ids = s->IdsConfirmacio(Propietari);
    const int n = int(ids.size());
    s->IniciarProgres(Propietari, 0, 2 * n, 1);
    NotificarPaginesDependents(-1, 9);
    const auto tancarTot = [&] {
        close();
        s->TancarConfirmacio(Propietari);
    };
    for (int r : ids) {
        elementsAPagines(0, r, ObtRegPare(r));
        NotificarPaginesDependents(-1, 10);
        NotificarPaginesDependents(-1, 6);
        if (!CanvisCamps && !CanvisVincles) {
            avis(TextLiteral(70572));
            tancarTot();
            return false;
        }
        s->AvancarProgres(Propietari, false);
    }
    if (!ErrorsText.isEmpty()) {
        QApplication::beep();
        if (s->MostrarLlistaErrors(this, ErrorsText, ErrorsIds) == 2) {
            tancarTot();
            return false;
        }
    }
    // Each record is one change: a failed one is rolled back and listed. A
    // change that may have been stored is read back before the next one
    // begins; while it cannot be (the server out of reach, told once),
    // nothing more is written and the records left are listed as not saved.
    QStringList fallits;
    QList<int> idsFallits;
    bool aturat = false;
    for (int r : ids) {
        if (ErrorsIds.contains(r)) {
            s->AvancarProgres(Propietari, true);
            continue;
        }
        aturat = aturat || !SeguirDespresRelectura(marc().connexio.get());
        elementsAPagines(0, r, ObtRegPare(r));
        if (!aturat) NotificarPaginesDependents(-1, 10);
        CopiaDescripcions copia(*this);
        const TResultatCanvi resultat =
            aturat ? TResultatCanvi::NoDesat : desarComUnCanvi([&] { return NotificarPaginesDependents(-1, 3); });
        if (resultat == TResultatCanvi::Desat) {
            s->AvancarProgres(Propietari, false);
        } else {
            // Not stored; or, when its COMMIT got no reply, maybe stored: the
            // records it wrote are read back once the connection is open.
            copia.restaurar();
            idsFallits << r;
            fallits << NomRegistre(r) + QStringLiteral(" : ") +
                           TextLiteral(resultat == TResultatCanvi::Incert ? LiteralCanviIncert : LiteralDesarFallit);
            s->AvancarProgres(Propietari, true);
        }
    }
    ErrorsIds << idsFallits;
    ErrorsText << fallits;
    s->TextEstatConfirmacio(Propietari, TextLiteral(70571) + QStringLiteral(": ") +
                                            QString::number(n - int(ErrorsText.size())));
    if (!fallits.isEmpty()) {
        QApplication::beep();
        s->MostrarLlistaErrors(this, fallits, idsFallits);
    }
    return true;
}

void TDetallRegistre::BotoSalvarClick() {
    QPointer<TDetallRegistre> viva(this);
    // The toolbar takes no focus: the field being edited ends its editing
    // first (its typed text taken, its exit work done, the open editor of a
    // grid committed), so that what the page computes from it is computed
    // from its final value before the record is read and stored. A typed
    // text the field refused (the user is told), exit work that replaced or
    // cleared what the user typed, or a card that the exit work asked to
    // close, saves nothing.
    const bool pres = AcabarEdicioEnfocada(this);
    if (!viva || !pres || TimerSortir->isActive()) return;
    SincronitzarElement();
    if (!ElementActual) return;
    QStringList l{QStringLiteral("1")};
    NotificarPaginesDependents(-1, 18, &l);
    bool acabat = false;
    noDesatDit_ = false;
    desatIncert_ = false;
    const quint64 esperes = EsperesAturades();
    const bool editant = ElementActual->Mode == 1 || ElementActual->Mode == 2;
    [&] {
        if (ElementActual->Mode == 5) {
            NotificarPaginesDependents(-1, 17);
            return;
        }
        if (!ExisteixRegistre() || !NoEsVersioAntiga()) return;
        Desat = true;
        const bool multiple = ModeMultiple && ElementActual->IdElement == 0;
        if (!(multiple ? desarMultiple() : desarNormal())) return;
        if (!viva) return;
        TServeisLlistes* s = serveis();
        const TDefElement* m = ElementPrincipal();
        if (Desat && m && s && s->EsLlista(Propietari)) {
            s->RefrescarItem(Propietari, IdInformat, m->RegId, QLatin1Char('M'));
            IdInformat = m->RegId;
        }
        QStringList zero{QStringLiteral("0")};
        NotificarPaginesDependents(-1, 18, &zero);
        acabat = true;
        if (ModeMultiple) close();
    }();
    if (!acabat && viva) {
        QStringList zero{QStringLiteral("0")};
        NotificarPaginesDependents(-1, 18, &zero);
        // A server out of reach, or a wait for another workstation stopped
        // or run out, stopped the save on its way: the card says that its
        // change was not stored, and keeps it, in the one message that
        // tells the lost connection or the wait; unless it went as far as a
        // COMMIT that got no reply, which may have stored it (read back).
        if (editant && (ConnexioPerduda() || EsperesAturades() != esperes) && !noDesatDit_ && !desatIncert_)
            avisNoDesat();
    }
}

void TDetallRegistre::avisNoDesat(const QString& motiu) {
    noDesatDit_ = true;
    // With a server out of reach met on the way, in the message that says so.
    QApplication::beep();
    AvisarNoDesat(motiu.isEmpty() ? TextLiteral(LiteralDesarFallit) : TextLiteral(LiteralDesarFallit) + QLatin1Char('\n') + motiu);
}

void TDetallRegistre::BotoNouClick(QObject* emissor) {
    SincronitzarElement();
    if (!ElementActual) return;
    const int actiu = PageControlDetall->currentIndex();
    TReg* pagina = PaginaReg(actiu);
    TDefElement* el = ElementActual;
    if (emissor == BotoNou) {
        if (pagina && pagina->NouPropi()) return;
        Copiant = false;
        NouBoto = true;
    } else {
        Copiant = true;
        NouBoto = false;
        const TModul* definicio = marc().estructModuls ? marc().estructModuls->Modul(el->Modul) : nullptr;
        if (definicio)
            for (const QString& t : definicio->StrCop.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
                const std::optional<int> id = enter(t);
                if (!id || altElementBD(*id).compare(QLatin1String("@A"), Qt::CaseInsensitive) != 0) continue;
                if (PreguntaBotons(TextLiteral(90249), TextLiteral(71789), {TextLiteral(1035), TextLiteral(1034)}) != 2)
                    return;
                break;
            }
    }
    if (pagina) {
        FixarIdPagines(PageControlDetall, el->RegId);
        AssignarDadaPagines(PageControlDetall, el->IdElement, 0);
        CanviarMode(el->IdElement, 1);
        NotificarPagines(el->IdElement, 2);
        ActualitzarBotons();
        recarregarLlistes(actiu);
        if (emissor == BotoNou) pagina->DespresNou();
        return;
    }
    QWidget* llista = LlistaPagina(actiu);
    if (!llista) return;
    const int origen = el->TipusVincle != 0 ? el->RegOrigen : 0;
    TObrirDetall o;
    o.estructura = el->Modul;
    o.registreEnllac = origen;
    o.mode = 1;
    o.propietari = this;
    o.tipus = 2;
    TValorsDefecte* valors = el->TipusVincle != 0 ? valorsDefecteVincle(el->TipusVincle).valors : nullptr;
    if (valors) o.valorsInicials = valors->Dades();
    ValorsDefecte = valors;
    o.valorsDefecte = ValorsDefecte;
    const int nou = ObrirDetallRegistre(o);
    ValorsDefecte = nullptr;
    if (nou > 0 && serveis()) {
        QList<int> ids = serveis()->IdsVinculats(llista);
        ids << nou;
        serveis()->PosarIdsVinculats(llista, ids);
        serveis()->Actualitzar(llista);
        serveis()->PassarLlistesEditor(llista);
    }
}

void TDetallRegistre::BotoCanviarClick() {
    SincronitzarElement();
    if (!ElementActual || !ExisteixRegistre() || !NoEsVersioAntiga()) return;
    CanviarMode(ElementActual->IdElement, 2);
    ActualitzarBotons();
    NotificarPagines(ElementActual->IdElement, 11);
    if (isVisible())
        if (TReg* p = PaginaReg(PageControlDetall->currentIndex())) p->EnfocarPrimerCamp();
}

void TDetallRegistre::BotoCancelarClick() {
    SincronitzarElement();
    if (!ElementActual || !ExisteixRegistre() || !NoEsVersioAntiga()) return;
    TDefElement* el = ElementActual;
    NotificarPaginesDependents(PaginaDesar, 13);
    // A new record of the card's own element goes back to the record shown
    // before New; a card opened for a new record has none and closes, its
    // record abandoned.
    const bool nouPropi = el->Mode == 1 && el->IdElementPare == -1;
    if (nouPropi && el->RegAbansNou <= 0) {
        SenseConfirmar = true;
        close();
        return;
    }
    int mode = 0;
    if (el->Mode != 2) {
        if (el->IdElementPare != -1 || nouPropi) {
            el->RegId = el->RegAbansNou;
            AssignarDadaPagines(PageControlDetall, el->IdElement, el->RegAbansNou);
        } else {
            mode = 1;
        }
    }
    CanviarMode(el->IdElement, mode);
    NotificarPagines(el->IdElement, 2);
    ActualitzarBotons();
    recarregarLlistes(PageControlDetall->currentIndex());
}

void TDetallRegistre::BotoEliminarClick() {
    SincronitzarElement();
    if (!ElementActual || !ExisteixRegistre() || !NoEsVersioAntiga()) return;
    TDefElement* el = ElementActual;
    const int id = el->RegId;
    int resposta = 1;
    if (isVisible() && el->Estat != QLatin1String("D")) {
        QApplication::beep();
        resposta = PreguntaBotons(TextLiteral(4032), TextLiteral(28016), {TextLiteral(1034), TextLiteral(1035)});
    }
    if (resposta != 1) return;
    if (TipusVinclesDesti(id, el->Modul)) return;
    // The pages answer whether the record went: a refusal keeps the card
    // and the owning list's item.
    Esborrant = true;
    TCapturaErrorsFil captura;
    bool paginesEsborren = false;
    // Should the COMMIT get no reply, the card closes once the removal is
    // read back as stored; read back as not stored, the card stays and says
    // that nothing was removed. It is read back after what the pages' removal
    // reads back (the memory the lists show is then what is stored).
    // The owning list drops its row even when the card was closed meanwhile.
    const TRelectura relectura(
        [fitxa = QPointer<TDetallRegistre>(this), llista = QPointer<QObject>(Propietari), abans = *el] {
            const std::optional<bool> desada = SupressioDesada(abans);
            if (!desada) return TResultatCanvi::Incert;
            if (!*desada) return TResultatCanvi::NoDesat;
            if (fitxa)
                fitxa->tancarEsborrat(abans.RegId);
            else if (esLlista(llista))
                serveis()->RefrescarItem(llista, -1, abans.RegId, QLatin1Char('D'));
            return TResultatCanvi::Desat;
        },
        TextLiteral(LiteralEsborratNoDesat));
    const TResultatCanvi esborrat = desarComUnCanvi([&] {
        paginesEsborren = NotificarPagines(el->IdElement, 4);
        RellegirSiIncert(marc().connexio.get(), relectura);
        return paginesEsborren;
    });
    Esborrant = false;
    if (esborrat == TResultatCanvi::Incert) return;
    if (esborrat == TResultatCanvi::NoDesat) {
        // The pages deleted the record but the change did not stand: nothing
        // was deleted, and the user is told why.
        if (paginesEsborren) avis(TextLiteral(LiteralEsborratFallit) + QStringLiteral("\n") + captura.missatge());
        return;
    }
    tancarEsborrat(id);
}

void TDetallRegistre::tancarEsborrat(int id) {
    RegResultat = -1;
    QObject* propietari = Propietari;
    close();
    if (serveis() && serveis()->EsLlista(propietari)) serveis()->RefrescarItem(propietari, -1, id, QLatin1Char('D'));
}

void TDetallRegistre::BotoImprimirClick() {
    SincronitzarElement();
    if (ElementActual && ExisteixRegistre()) NotificarPagines(ElementActual->IdElement, 5);
}

void TDetallRegistre::BotoCorreuClick() {
    SincronitzarElement();
    if (ElementActual && ExisteixRegistre()) NotificarPagines(ElementActual->IdElement, 12);
}

void TDetallRegistre::BotoCercarClick() {
    SincronitzarElement();
    const int actiu = PageControlDetall->currentIndex();
    TFormSheet* f = Full(actiu);
    TServeisLlistes* s = serveis();
    if (!f || !f->Form || !ElementActual || !s) return;
    TDefElement* el = ElementActual;
    TReg* pagina = PaginaReg(actiu);
    QList<int> seleccio{el->VincleNum};
    if (pagina && el->RegId != 0) {
        seleccio << el->RegId;
    } else if (!pagina) {
        for (int id : s->IdsArbre(f->Form))
            if (id != 0) seleccio << id;
    }
    TPeticioLlista p;
    p.tipusLlista = el->Modul;
    p.element = el;
    p.mode = 2;
    if (el->VincleExc == 1 && ElementPrincipal()) p.parella = {el->TipusVincle, ElementPrincipal()->RegId};
    p.idsCerca = IdsCerca;
    p.ids = &seleccio;
    // The search hands on the default values of a record linked through the
    // element's link type; the card's own default values come back after it.
    TValorsDefecte* propis = ValorsDefecte;
    if (el->TipusVincle != 0) {
        ValorsDefecte = nullptr;
        const TVinclePagina v = valorsDefecteVincle(el->TipusVincle);
        if (v.pagina) {
            ValorsDefecte = v.valors;
            p.parametres = v.pagina->ParametresVincle(f->Form);
            p.idsPagina = v.pagina->LlistaIdsCerca();
        }
    }
    p.valorsDefecte = ValorsDefecte;
    const int resposta = s->ObrirRegistre(p);
    ValorsDefecte = propis;
    if (resposta != 1) return;
    if (pagina) {
        if (seleccio.isEmpty()) {
            // Nothing chosen: the link of the element's type goes.
            if (TReg* pare = PaginaAmbVincle(el->TipusVincle)) pare->ActualitzarVinclesClau(el->TipusVincle);
            AssignarDadaPagines(PageControlDetall, el->IdElement, 0);
            NotificarPagines(el->IdElement, 2);
            ActualitzarBotons();
        } else if (seleccio.first() != el->RegId) {
            el->RegId = seleccio.first();
            pagina->ActualitzarPaginaVincles();
            AssignarDadaPagines(PageControlDetall, el->IdElement, el->RegId);
            NotificarPagines(el->IdElement, 2);
            ActualitzarBotons();
        }
    } else {
        s->PosarIdsVinculats(f->Form, seleccio);
        s->Actualitzar(f->Form);
        s->IdsArbre(f->Form);
    }
    NotificarPaginesDependents(0, 20);
}

void TDetallRegistre::BotoAnteriorClick(QObject* emissor) {
    SincronitzarElement();
    TServeisLlistes* s = serveis();
    if (!ElementActual || !s || !s->EsLlista(Propietari)) return;
    TDefElement* el = ElementActual;
    const int pas = emissor == BotoAnterior ? -1 : 1;
    const int n = s->NombreItems(Propietari);
    for (int pos = PosicioLlista + pas; pos >= 0 && pos < n; pos += pas) {
        const int id = s->RegistreItem(Propietari, pos);
        TLecturaFila lectura = TLecturaFila::Trobada;
        if (!TeEstatRegistre(id, el->Estat, el->Modul, &lectura)) {
            // A read that failed (a lost connection, told to the user) says
            // nothing of the records ahead: the card stays on its record and
            // the arrow stays usable for when the server answers again.
            if (lectura == TLecturaFila::Fallada) return;
            continue;
        }
        PosicioLlista = pos;
        el->RegId = id;
        if (const std::optional<int> tancat = s->TancatItem(Propietari, pos)) el->Tancat = *tancat;
        IdInformat = id;
        AssignarDadaPagines(PageControlDetall, el->IdElement, id);
        if (el->Modul == 31) {
            // The configuration page shows its tab only for a module that has a configuration class.
            const TModul* definicio = marc().estructModuls ? marc().estructModuls->ModulPerId(id) : nullptr;
            const int estructura = definicio ? definicio->StrStr : 0;
            const int pagina = IndexPaginaClasse(QStringLiteral("TReg"));
            if (estructura != 0 && pagina >= 0)
                PageControlDetall->setTabVisible(pagina, IndexClasseConfiguracio(estructura) >= 0);
        }
        NotificarPagines(el->IdElement, 0);
        NotificarPagines(el->IdElement, 2);
        ActualitzarBotons();
        recarregarLlistes(PageControlDetall->currentIndex());
        return;
    }
    if (auto* b = qobject_cast<QWidget*>(emissor)) b->setEnabled(false);
}

void TDetallRegistre::BotoAgendaClick(QObject* emissor, bool sempreLlista) {
    SincronitzarElement();
    if (!ElementActual || !ExisteixRegistre()) return;
    const TDefElement* el = ElementActual;
    struct Relacio {
        int vincle, estructura;
    };
    Relacio r{0, 0};
    if (emissor == BotoAgenda) r = ModulPermesFitxa(1001) ? Relacio{1005, 1001} : Relacio{1010, 1003};
    else if (emissor == BotoDocs) r = {1006, 3010};
    else if (emissor == BotoFot) r = {1007, 3125};
    else if (emissor == BotoNot) r = {1008, 1002};
    else if (emissor == BotoNotP) r = {1015, 1004};
    else if (emissor == BotoInt) r = {1011, 3031};
    else if (emissor == BotoAvi) r = {1012, 3035};
    else if (emissor == BotoCmp) r = {1013, 12};
    else if (emissor == BotoAlerta) r = {1022, 1006};
    else return;
    TDefElement d;
    CopiarDefElement(*el, d);
    d.Invers = 1;
    d.RegOrigen = el->RegId;
    d.TipusVincle = r.vincle;
    ValorsRelacionats.push_back(std::make_shared<TValorsDefecte>());
    ValorsRelacionat = ValorsRelacionats.back().get();
    ValorsRelacionat->TipusVincle = el->TipusVincle;
    NotificarPagines(0, 15);
    // Internal notes and notices take every value of the card's place page.
    if (emissor == BotoInt || emissor == BotoAvi)
        if (TReg* lloc = PaginaReg(IndexPaginaClasse(QStringLiteral("TRegLloc01"))))
            lloc->SetLlistesValorsDefecte(lloc, ValorsRelacionat, QString(), QString(), QString(), QString());
    bool llista = true;
    if ((emissor == BotoInt && !sempreLlista) || emissor == BotoAlerta) {
        TConsulta q(marc().connexio.get());
        q.Param.Camps << QStringLiteral("XnoOri");
        q.Param.Taules << QStringLiteral("xno");
        q.Param.Condicions << QStringLiteral("XnoDst = :_Dst") << QStringLiteral("XnoXfi = :_Xfi")
                           << QStringLiteral("XnoEst = 0");
        q.AfegirParametre(QStringLiteral("_Dst"), QString::number(el->RegId), QLatin1Char('I'));
        q.AfegirParametre(QStringLiteral("_Xfi"), QString::number(r.vincle), QLatin1Char('I'));
        llista = q.Executar() && q.Resultat() && !q.Resultat()->Eof();
    }
    if (llista) {
        if (TServeisLlistes* s = serveis()) {
            TPeticioLlista p;
            p.tipusLlista = r.estructura;
            p.element = &d;
            p.mode = 0;
            p.valorsDefecte = ValorsRelacionat;
            p.fitxa = this;
            s->ObrirRegistre(p);
        }
    } else {
        TObrirDetall o;
        o.estructura = r.estructura;
        o.registreEnllac = el->RegId;
        o.mode = 1;
        o.propietari = this;
        o.tipus = 2;
        o.valorsDefecte = ValorsRelacionat;
        if (emissor == BotoAlerta) {
            const QString nom = marc().estructModuls ? marc().estructModuls->ValorText(el->Modul, QStringLiteral("StrNom"))
                                                     : QString();
            o.valorsInicials = QStringList{QStringLiteral("EdNom=") + nom + QStringLiteral(" ( ") +
                                               CodiRegistre(el->RegId, true) + QStringLiteral(" )"),
                                           QStringLiteral("VINC#1022;") + QString::number(el->RegId)};
        }
        ObrirDetallRegistre(o);
        raise();
        activateWindow();
    }
    ValorsRelacionat = nullptr;
}

void TDetallRegistre::BotoSortirClick() {
    BotoSortir->setEnabled(false);
    PanelAmaga->raise();
    QPointer<TDetallRegistre> viva(this);
    // A record found gone closes the card in the check itself; one that
    // could not be read (a lost connection, told to the user) keeps it. A
    // card whose save may have been stored goes to its close all the same,
    // which reads the save back or says that its outcome is not known yet.
    if (esperaRelectura_ || ExisteixRegistre()) close();
    if (!viva || tancada_) return;
    // Still open (the close refused, or the read failed): Exit stays as
    // usable as it was, for the next try.
    BotoSortir->setEnabled(true);
    PanelAmaga->lower();
}

// ---- closing -------------------------------------------------------------------------

void TDetallRegistre::closeEvent(QCloseEvent* event) {
    if (tancada_) {
        event->accept();
        return;
    }
    if (TDefElement* m = ElementPrincipal()) {
        if (RegResultat == -1)
            RegResultat = 0;
        else
            RegResultat = m->Estat == QLatin1String("X") ? RegistreVigent(m->RegId, m->Modul) : m->RegId;
    }
    PanelFitxa->show();
    const int principal = IndexPaginaPrincipal();
    if (principal >= 0) {
        PageControlDetall->setCurrentIndex(principal);
        PageControlDetallChange();
        // Ask first: nothing of the pages is closed before the user agreed.
        // A date or time still being typed is ended first, as leaving its
        // field does, so that the pages see it; a text that is no date is
        // a change the save will refuse.
        const bool textPendent = !SenseConfirmar && PrendreEdicionsDates(this);
        // A save whose COMMIT got no reply is read back first when it can
        // be: the card then shows what is stored, or keeps what was not.
        // While it cannot, the card says that nobody knows yet whether its
        // changes were stored, rather than that they were not; its question
        // says that the server is out of reach, which is told no other way.
        QPointer<TDetallRegistre> viva(this);
        if (esperaRelectura_ && !SenseConfirmar) EsperaRelectura(marc().connexio.get(), false);
        if (!viva) return;
        const bool incert = esperaRelectura_ && marc().connexio && marc().connexio->relecturaPendent();
        // Changes made on the card since that save are not saved either:
        // the question names them too.
        const bool desDe = incert && (textPendent || (edicionsIncertes_ && edicionsIncertes_->Canviades()));
        if (!SenseConfirmar && (NotificarPaginesDependents(principal, 7) || textPendent || incert) && !ModeMultiple &&
            !NoRegistrada) {
            QApplication::beep();
            const int literal = desDe ? LiteralTancarIncertICanvis : incert ? LiteralTancarIncert : 23041;
            // The server out of reach is told by the question: the shut-down
            // under way, if any, says it no more.
            if (incert && ConnexioPerduda()) SenseServidorDit();
            const int b = PreguntaBotons(TextLiteral(4032), TextLiteral(literal), {TextLiteral(1034), TextLiteral(1035)});
            if (b != 1) {
                BotoSortir->setEnabled(true);
                PanelAmaga->lower();
                event->ignore();
                return;
            }
        }
        NotificarPaginesDependents(principal, 14);
    }
    ElementActual = nullptr;
    try {
        for (int i = PageControlDetall->count() - 1; i >= 0; --i) {
            TFormSheet* f = Full(i);
            if (!f || !f->Form) continue;
            QWidget* form = f->Form;
            f->Form = nullptr;
            f->Descripcio = nullptr;
            f->element = nullptr;
            form->close();
            delete form;
        }
    } catch (const std::exception& e) {
        RegistrarError(QStringLiteral("TDetallRegistre"), QStringLiteral("FormClose"), QStringLiteral("D00001"),
                       QString::fromLocal8Bit(e.what()), QStringLiteral("Error tancant subfinestres"));
    }
    IdsCerca.clear();
    if (ModeMultiple) {
        ErrorsIds.clear();
        ErrorsText.clear();
    }
    if (registrada_ && finestraPrincipal()) finestraPrincipal()->TreureFitxaOberta(this);
    registrada_ = false;
    ConsultesMemo.reset();
    OrdreElements.clear();
    OrdreCreacio.clear();
    ValorsRelacionats.clear();
    Tancant = true;
    tancada_ = true;
    if (resultatSortida_) *resultatSortida_ = RegResultat;
    event->accept();
    emit Tancada();
}

// ---- opening -------------------------------------------------------------------------

namespace {
// A page of the card could not read its record in the last load.
bool lecturaFallada(const TDetallRegistre& f) {
    const QList<TReg*> pagines = f.Pagines();
    return std::any_of(pagines.cbegin(), pagines.cend(),
                       [](const TReg* p) { return p->LecturaRegistre == TLecturaFila::Fallada; });
}

int executarModal(TDetallRegistre* f) {
    int resultat = f->RegResultat;
    QPointer<TDetallRegistre> viva(f);
    QEventLoop bucle;
    QObject::connect(f, &TDetallRegistre::Tancada, &bucle, &QEventLoop::quit);
    QObject::connect(f, &QObject::destroyed, &bucle, &QEventLoop::quit);
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    bucle.exec(QEventLoop::DialogExec);
    if (viva) resultat = viva->RegResultat;
    return resultat;
}
}  // namespace

int ObrirDetallRegistre(const TObrirDetall& o) {
    TContextMarc& m = marc();
    int registre = o.registre;
    // 1. Modules without definition or not enabled, and agents given a link record, open nothing.
    const TModul* definicio = m.estructModuls ? m.estructModuls->Modul(o.estructura) : nullptr;
    if (!definicio || definicio->StrId == 0) return registre;
    if (o.estructura == 3028 && o.registreEnllac != 0) return registre;
    if (!ModulPermesFitxa(o.estructura)) return registre;
    // 2. The record in force, and a card already showing it. A row whose
    // read failed opens nothing: the record is not known to be there or
    // gone (a lost connection has been told).
    const TRegistreReg* fila = nullptr;
    if (registre >= 1 && EsTipusRegistre(o.estructura)) {
        TLecturaFila lectura = TLecturaFila::Trobada;
        if (m.llistaReg) fila = m.llistaReg->Registre(registre, false, &lectura);
        if (fila && fila->RegEst == QLatin1String("X")) {
            registre = RegistreVigent(registre, o.estructura);
            fila = m.llistaReg && registre > 0 ? m.llistaReg->Registre(registre, false, &lectura) : nullptr;
        }
        if (lectura == TLecturaFila::Fallada) return registre;
        const bool versions = fila && fila->RegEst != QLatin1String("A");
        if (BuscarFitxaOberta(registre, o.tipus != 3, QChar(), versions, o.estructura) >= 0) return registre;
        for (TDetallRegistre* f : FitxesObertes())
            if (!f->NoRegistrada && !f->Tancant && f->ElementPagina(0) == registre && f->ModulFitxa() == o.estructura) {
                if (o.tipus != 3) {
                    f->show();
                    f->raise();
                    f->activateWindow();
                }
                return registre;
            }
    }
    // 3. The window.
    auto* pare = qobject_cast<QWidget*>(o.propietari);
    QPointer<TDetallRegistre> f = new TDetallRegistre(pare, o.propietari);
    f->RegResultat = f->IdInformat = registre;
    f->setWindowTitle(TextLiteral(definicio->StrLit));
    f->NoRegistrada = o.tipus == 1 || o.tipus == 3 || o.tipus == 5 || o.tipus == 6;
    if (esLlista(o.propietari)) f->PosicioLlista = serveis()->PosicioSeleccionada(o.propietari);
    f->ValorsDefecte = o.valorsDefecte;
    // 4. The main description.
    auto* d = new TDefElement;
    InicialitzarDefElement(*d);
    d->RegId = registre;
    d->Modul = o.estructura;
    d->RegPare = o.pare;
    d->Tancat = fila ? fila->RegTan : 0;
    d->NumPagina = 0;
    d->IdElement = 0;
    d->IdElementPare = -1;
    d->Mode = o.mode;
    d->RegEnllac = o.registreEnllac;
    d->Estat = registre == 0 ? QString() : fila ? fila->RegEst : EstatRegistre(registre, o.estructura);
    LletresModul(*d, *definicio);
    d->ValorsInicials = o.valorsInicials;
    // 5. Parameters: an origin record of the documents or the mail module joins the search ids.
    f->Parametres = o.parametres;
    if (o.parametres) {
        const std::optional<int> origen = enter(valorParametre(*o.parametres, QStringLiteral("ORIELE")));
        const std::optional<int> modul = enter(valorParametre(*o.parametres, QStringLiteral("ORIMOD")));
        if (origen && *origen > 0 && modul && (*modul == 3010 || *modul == 3032)) f->IdsCerca << *origen;
    }
    // 6-7. The pages.
    f->Construint = true;
    QStringList parametres = o.parametres.value_or(QStringList());
    bool ambParametres = o.parametres.has_value();
    if (o.estructura == 3075) {
        bool anterior = false;
        if (registre == 0) {
            anterior = m.taulaCfg && m.taulaCfg->Valor(3075, QStringLiteral("DENANT")) == QLatin1String("1");
        } else {
            TConsulta q(m.connexio.get());
            q.Param.Camps << QStringLiteral("DenVer");
            q.Param.Taules << QStringLiteral("detden");
            q.Param.Condicions << QStringLiteral("DenId = :_Id");
            q.AfegirParametre(QStringLiteral("_Id"), QString::number(registre), QLatin1Char('I'));
            anterior = q.Executar() && q.Resultat() &&
                       (q.Resultat()->Eof() || q.Resultat()->Enter(QStringLiteral("DenVer")) == 0);
        }
        if (anterior) {
            parametres = {QStringLiteral("MOD=3076")};
            ambParametres = true;
        }
    }
    const int abans = f->PageControlDetall->count();
    if (!ConstruirPaginesDetall(d, f->PageControlDetall, ambParametres ? &parametres : nullptr)) delete d;
    for (int i = abans; i < f->PageControlDetall->count(); ++i) f->creacio_ << f->Full(i);
    f->Construint = false;
    f->ElementActual = f->DescripcioPagina(f->PageControlDetall->currentIndex());
    // 8-10.
    f->NotificarPagines(0, 21);
    f->Dimensionar();
    f->OrdenarPagines();
    f->OmplirMenuDesar();
    if (!f->NoRegistrada) f->Registrar();
    f->NotificarPagines(0, 2);
    // A page that could not read the record (a server out of reach, told to
    // the user) shows nothing of it: the card goes before anything shows,
    // saves, copies or deletes it.
    if (lecturaFallada(*f)) {
        f->SenseConfirmar = true;
        f->close();
        return registre;
    }
    if (f->PageControlDetall->count() > 0) f->ActualitzarBotons();
    f->NotificarPagines(0, 11);
    // 11. No page: nothing to show, and the user is told so.
    if (f->PageControlDetall->count() == 0) {
        f->close();
        avis(TextLiteral(TDetallRegistre::LiteralSensePagines));
        return registre;
    }
    if (TReg* primera = f->PaginaReg(0)) f->PrimeraPaginaNua = primera->PaginaNua;
    // 13. By kind.
    const bool ambValors = o.valorsInicials.has_value();
    switch (o.tipus) {
    case 3:
        return registre;
    case 4:
        f->show();
        return registre;
    case 5:
        f->BotoEliminarClick();
        if (f) f->close();
        return registre;
    case 6: {
        f->BotoNouClick(f->BotoCopiar);
        if (f) f->BotoSalvarClick();
        int r = f ? f->RegResultat : 0;
        if (f) {
            f->close();
            r = f ? f->RegResultat : r;
        }
        return r;
    }
    default:
        break;
    }
    if (ambValors && (o.tipus == 0 || o.tipus == 2)) return executarModal(f);
    if (ambValors && o.tipus == 1) {
        if (o.mode == 0) f->BotoCanviarClick();
        if (f) f->BotoSalvarClick();
        int r = f ? f->RegResultat : 0;
        if (f) {
            f->close();
            if (f) r = f->RegResultat;
        }
        return r;
    }
    if (o.tipus == 2) return executarModal(f);
    f->show();
    return registre;
}

void InstalarFitxes() {
    // A change whose COMMIT got no reply and whose writer stated no read-back
    // reads back the records it wrote.
    RelecturaRegistres() = RellegirRegistresEscrits;
    // Before a record is deleted, its open card closes (and may refuse).
    tancadorFitxes() = [](int registre) {
        for (TDetallRegistre* f : FitxesObertes())
            // A card deleting its own record closes itself once its pages are done.
            if (!f->Tancant && !f->Esborrant && f->ElementPagina(0) == registre && !f->TancarFitxa()) return false;
        for (TDetallRegistre* f : FitxesObertes())
            if (f->Esborrant && f->ElementPagina(0) == registre) return true;
        return BuscarFitxaOberta(registre, true, QChar(), false, 0) < 0;
    };
}
