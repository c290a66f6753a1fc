/*
 * Builds and runs a window that lists the records of one module, in one of four modes: a modal
 * pick (0), a main-window list (1), a modal pick with a second tree of chosen records (2) or a
 * list embedded in a card's tab (3). CrearRegistre fills the window's fields, builds the search
 * panel, columns and buttons, and starts the first search. BotoCercarClick hands over to the
 * panel; rows come in through RebreFiles until acabarRecerca sorts, numbers and preselects them.
 * restriccio_ holds the ids that linked or restricted lists may show, and Recarregar refreshes it
 * before searching again.
 */
#include "browser/Registre.h"

#include "browser/ArbreSel.h"
#include "browser/Columnes.h"
#include "browser/ColumnesArbre.h"
#include "browser/ConfirmarLlista.h"
#include "common/AccioSencera.h"
#include "common/Consulta.h"
#include "common/ConnexioBD.h"
#include "controls/Botons.h"
#include "controls/Contenidors.h"
#include "controls/Control.h"
#include "controls/FinestraPrincipal.h"
#include "controls/Llistes.h"
#include "data/Cmp.h"
#include "data/Col.h"
#include "data/ElementsLlistes.h"
#include "data/VinclesRelacio.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/DefElement.h"
#include "data/DescriptorsTaula.h"
#include "data/EscripturaVincles.h"
#include "data/EstructModuls.h"
#include "data/InterficieUsuari.h"
#include "data/LlistaXfi.h"
#include "data/Literals.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/Transaccio.h"
#include "data/RelecturaRegistre.h"
#include "data/ValorsTaula.h"
#include "records/DetallRegistre.h"
#include "records/Reg.h"
#include "records/ValorsDefecte.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/LisQuaAssig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImageReader>
#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Added to the list type to give the tag by which the main window finds an open list: type 3219
// has tag 500003219.
constexpr int TagBase = 500000000;

// A change of 1 enters the busy state and -1 leaves it, so the two have to balance. Without a main
// window nothing happens.
void ocupat(int canvi, QWidget* w = nullptr) {
    if (TFinestraPrincipal* f = finestraPrincipal()) f->Ocupat(canvi, w);
}

void textEstat(int panel, const QString& text) {
    if (TFinestraPrincipal* f = finestraPrincipal()) f->TextEstat(panel, text);
}

const TModul* modul(int id) { return marc().estructModuls ? marc().estructModuls->Modul(id) : nullptr; }

bool modulHabilitat(int id) {
    // The list's module is enabled for this session (ModulPermesNoNul).
    if (marc().memoria) return marc().memoria->ModulHabilitat(id);
    return true;
}

TSpeedButton* botoVelocitat(QWidget* pare, const char* nom, QStyle::StandardPixmap icona) {
    auto* b = new TSpeedButton(pare);
    b->setObjectName(QLatin1String(nom));
    b->setIcon(pare->style()->standardIcon(icona));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    return b;
}

TPanel* panell(QWidget* pare, const char* nom) {
    auto* p = new TPanel(pare);
    p->setObjectName(QLatin1String(nom));
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

bool enLlista(int x, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), x) != l.end(); }

}  // namespace

// ---- pure rules ---------------------------------------------------------------------------

TConfiguracioMode ConfiguracioMode(int mode, bool teResultat, int tipusVincleElement, int origensElement,
                                   bool modulNoVinculats) {
    // The two lists hold object names, which configurarMode looks up with findChild; a name that
    // no widget carries is passed over without notice. A control in neither list keeps the state
    // it had.
    TConfiguracioMode c;
    const QStringList comuns = {QStringLiteral("PanelSel"), QStringLiteral("EtiqDisponibles"),
                                QStringLiteral("EtiqSeleccionats"), QStringLiteral("PanelCentreBotons")};
    switch (mode) {
    case 0: {
        c.modal = true;
        if (teResultat) c.mostrats << QStringLiteral("BotoSeleccionar");
        const bool vincle = enLlista(tipusVincleElement, {1005, 1006, 1007, 1008, 1010, 1011, 1012, 1013, 1015});
        (vincle ? c.mostrats : c.amagats) << QStringLiteral("BotoVincle");
        c.amagats << comuns << QStringLiteral("CBNoVinc");
        break;
    }
    case 1:
        c.mdi = true;
        (modulNoVinculats ? c.mostrats : c.amagats) << QStringLiteral("CBNoVinc");
        c.amagats << comuns << QStringLiteral("BotoSeleccionar") << QStringLiteral("BotoVincle");
        break;
    case 2:
        c.modal = true;
        c.mostrats << QStringLiteral("BotoSeleccionar");
        (modulNoVinculats ? c.mostrats : c.amagats) << QStringLiteral("CBNoVinc");
        c.amagats << QStringLiteral("BotoVincle");
        break;
    // Values other than 0, 1 and 2 count as the embedded list. The New button is asked for here
    // when origensElement is 1; VisibilitatBotons decides about it again later.
    default:
        c.incrustada = true;
        if (origensElement == 1) c.mostrats << QStringLiteral("BotoNou");
        c.amagats << QStringLiteral("BotoSeleccionar") << QStringLiteral("BotoTancar") << comuns
                  << QStringLiteral("CBNoVinc") << QStringLiteral("BotoVincle") << QStringLiteral("BotoRefresc");
        break;
    }
    return c;
}

// Fixed pairs of link type and module are tried first, then the link type's own literal. Type 3033
// gives 60119 for module 2003 and 90506 for module 3002; for another module it falls through to
// xfiLit, or to xfiLit2 when the list shows the other end. A result of 0 tells the caller to leave
// the tab's caption alone.
int LiteralTitolIncrustat(int tipusVincle, int modul, int xfiLit, int xfiLit2, bool origensOInvers) {
    if (tipusVincle == 3043) return 90054;
    if (tipusVincle == 3033 && modul == 2003) return 60119;
    if (tipusVincle == 3033 && modul == 3002) return 90506;
    if (tipusVincle == 3730 && modul == 3024) return 10021;
    if (tipusVincle == 3709 && modul == 3151) return 90506;
    if (tipusVincle == 3506 && modul == 3204) return 29297;
    const int lit = origensOInvers ? xfiLit2 : xfiLit;
    return lit > 0 ? lit : 0;
}

// The rules run from general to special and later ones override earlier ones, so their order
// matters. An embedded list with origens 0 loses the New button at once; a disabled module loses
// it whatever came before. Values that no rule touches keep the defaults of TVisibilitatBotons.
TVisibilitatBotons VisibilitatBotons(const TFetsBotons& f) {
    TVisibilitatBotons v;
    if (f.mode == 3 && f.origens == 0) {
        v.nou = false;
    } else {
        v.nou = f.mode != 0 || f.modeElement != 0 || f.tipusLlista == 11 || !f.teElement ||
                enLlista(f.tipusVincle, {1005, 1006, 1007, 1008, 1010, 1011, 1012, 1013, 1015, 1022, 3113}) ||
                (f.tipusVincle == 3111 && f.invers == 0);
    }
    if (!f.modulHabilitat || f.tipusLlista == 8 || f.tipusLlista == 93) v.nou = false;
    if (f.tipusLlista == 33) v.nou = v.veure = false;
    if (f.tipusLlista == 3028 && (f.mode != 1 || !f.modulHabilitat)) v.veure = false;
    if (f.tipusLlista == 1050) v.nou = v.arbre = false;
    if (f.tipusLlista == 5005 && f.tipusVincle == 5011) v.nou = false;
    const bool senseAccions = enLlista(f.tipusLlista, {7, 8, 9, 11, 12, 31, 33, 93}) ||
                              ((f.tipusLlista == 3026 || f.tipusLlista == 3028) && f.mode != 1) || !f.modulHabilitat;
    // Copying and deleting are granted here, to list types outside the excluded set whose module
    // is enabled. StrEli equal to N still refuses deletion, and closing records follows deletion.
    if (!senseAccions) {
        v.copiar = true;
        v.esborrar = f.strEli != QLatin1String("N");
    }
    v.tancar = v.esborrar;
    v.canviarDataMod = f.tipusLlista == 3219;
    return v;
}

// The restriction applies to a pick of mode 0 or an embedded list that has a link type, and to a
// restricted window in any mode. In those cases an empty list admits nothing: mode 0 with type
// 1005 and no ids refuses each record, while an unrestricted mode 1 accepts them.
bool IdPermes(int mode, bool restringida, int tipusVincleElement, const QList<int>& restriccio, int id) {
    if ((mode == 0 || mode == 3 || restringida) && (tipusVincleElement > 0 || restringida))
        return restriccio.contains(id);
    return true;
}

// Values of 0 and 1 reach TSeleccioArbres as its hierarchy mode; -1 means a flat pick, for which
// acabarRecerca does not switch to the hierarchy view.
int ModeJerarquia(int tipusLlista) {
    switch (tipusLlista) {
    case 3047:
    case 3049: return 0;
    case 3030:
    case 3267: return 1;
    default: return -1;
    }
}

// ---- window ---------------------------------------------------------------------------------

TRegistre::TRegistre(QWidget* pare) : TChildForm(pare) {
    setObjectName(QStringLiteral("Registre"));
    AmpladaDisseny = 692;
    AlcadaDisseny = 422;
    // The controls have to exist before FormCreate, which writes their captions and connects their
    // signals.
    construirControls();
    FormCreate();
}

TRegistre::~TRegistre() {
    // A fill still under way would go on delivering rows to a window that is being destroyed.
    if (panel_) panel_->AturarOmplir();
}

// Creates the widgets without captions; FormCreate adds those. The object names set here matter,
// because configurarMode hides and shows controls by the names that ConfiguracioMode returns, so a
// rename has to be made in both places.
void TRegistre::construirControls() {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    PanelDalt = panell(this, "PanelDalt");
    auto* capaDalt = new QHBoxLayout(PanelDalt);
    capaDalt->setContentsMargins(4, 2, 4, 2);
    EtiqDisponibles = new QLabel(PanelDalt);
    EtiqDisponibles->setObjectName(QStringLiteral("EtiqDisponibles"));
    EtiqSeleccionats = new QLabel(PanelDalt);
    EtiqSeleccionats->setObjectName(QStringLiteral("EtiqSeleccionats"));
    capaDalt->addWidget(EtiqDisponibles, 1);
    capaDalt->addWidget(EtiqSeleccionats, 1);
    capa->addWidget(PanelDalt);

    PanelRecerca = panell(this, "PanelRecerca");
    PanelRecerca->setFixedHeight(160);
    auto* capaRecerca = new QHBoxLayout(PanelRecerca);
    capaRecerca->setContentsMargins(0, 0, 0, 0);
    PanelRecRec = panell(PanelRecerca, "PanelRecRec");
    PanelRecDret = panell(PanelRecerca, "PanelRecDret");
    capaRecerca->addWidget(PanelRecRec, 1);
    capaRecerca->addWidget(PanelRecDret);
    auto* capaDret = new QVBoxLayout(PanelRecDret);
    BotoCercar = new TBitBtn(PanelRecDret);
    BotoCercar->setObjectName(QStringLiteral("BotoCercar"));
    BotoCercar->setDefault(true);
    BotoNetejar = new TBitBtn(PanelRecDret);
    BotoNetejar->setObjectName(QStringLiteral("BotoNetejar"));
    CBNoVinc = new TCheckBox(PanelRecDret);
    CBNoVinc->setObjectName(QStringLiteral("CBNoVinc"));
    capaDret->addWidget(BotoCercar);
    capaDret->addWidget(BotoNetejar);
    capaDret->addWidget(CBNoVinc);
    capaDret->addStretch(1);
    capa->addWidget(PanelRecerca);

    PanelCentre = panell(this, "PanelCentre");
    auto* capaCentre = new QVBoxLayout(PanelCentre);
    capaCentre->setContentsMargins(0, 0, 0, 0);
    capaCentre->setSpacing(0);
    PanelAvis = panell(PanelCentre, "PanelAvis");
    PanelAvis->setAutoFillBackground(true);
    QPalette pa = PanelAvis->palette();
    pa.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));  // clMoneyGreen
    PanelAvis->setPalette(pa);
    auto* capaAvis = new QHBoxLayout(PanelAvis);
    capaAvis->setContentsMargins(6, 2, 6, 2);
    EtiqPeriode = new QLabel(PanelAvis);
    EtiqPeriode->setObjectName(QStringLiteral("EtiqPeriode"));
    QFont negreta = EtiqPeriode->font();
    negreta.setBold(true);
    EtiqPeriode->setFont(negreta);
    capaAvis->addWidget(EtiqPeriode, 1);
    capaCentre->addWidget(PanelAvis);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    Arbre = new TArbreLlista(PanelCentre);
    Arbre->setObjectName(QStringLiteral("Arbre"));
    fila->addWidget(Arbre, 1);
    PanelCentreBotons = panell(PanelCentre, "PanelCentreBotons");
    auto* capaMoure = new QVBoxLayout(PanelCentreBotons);
    capaMoure->addStretch(1);
    BotoAfegir = botoVelocitat(PanelCentreBotons, "BotoAfegir", QStyle::SP_ArrowRight);
    BotoTreure = botoVelocitat(PanelCentreBotons, "BotoTreure", QStyle::SP_ArrowLeft);
    capaMoure->addWidget(BotoAfegir);
    capaMoure->addWidget(BotoTreure);
    capaMoure->addStretch(1);
    fila->addWidget(PanelCentreBotons);
    PanelSel = panell(PanelCentre, "PanelSel");
    auto* capaSel = new QVBoxLayout(PanelSel);
    capaSel->setContentsMargins(0, 0, 0, 0);
    ArbreSel = new TArbreLlista(PanelSel);
    ArbreSel->setObjectName(QStringLiteral("ArbreSel"));
    ArbreSel->PosarModeSeleccio(true);
    // The link-date grid shares the panel with ArbreSel. FormCreate hides it, and CrearRegistre
    // swaps the two when the link type carries dates.
    GraellaSel = new TGraellaSel(PanelSel);
    GraellaSel->setObjectName(QStringLiteral("GraellaSel"));
    capaSel->addWidget(ArbreSel);
    capaSel->addWidget(GraellaSel);
    fila->addWidget(PanelSel, 1);
    capaCentre->addLayout(fila, 1);
    capa->addWidget(PanelCentre, 1);

    PanelBaix = panell(this, "PanelBaix");
    auto* capaBaix = new QHBoxLayout(PanelBaix);
    capaBaix->setContentsMargins(4, 2, 4, 2);
    capaBaix->setSpacing(4);
    BotoFiltrar = botoVelocitat(PanelBaix, "BotoFiltrar", QStyle::SP_FileDialogContentsView);
    BotoVincle = botoVelocitat(PanelBaix, "BotoVincle", QStyle::SP_FileLinkIcon);
    BotoSeleccionar = botoVelocitat(PanelBaix, "BotoSeleccionar", QStyle::SP_DialogApplyButton);
    BotoVeure = botoVelocitat(PanelBaix, "BotoVeure", QStyle::SP_FileIcon);
    BotoNou = botoVelocitat(PanelBaix, "BotoNou", QStyle::SP_FileDialogNewFolder);
    BotoTancar = botoVelocitat(PanelBaix, "BotoTancar", QStyle::SP_DialogCloseButton);
    BotoPlegar = botoVelocitat(PanelBaix, "BotoPlegar", QStyle::SP_ArrowUp);
    BotoDesplegar = botoVelocitat(PanelBaix, "BotoDesplegar", QStyle::SP_ArrowDown);
    BotoArbre = botoVelocitat(PanelBaix, "BotoArbre", QStyle::SP_DirIcon);
    BotoOrdre = botoVelocitat(PanelBaix, "BotoOrdre", QStyle::SP_FileDialogListView);
    BotoAjust = botoVelocitat(PanelBaix, "BotoAjust", QStyle::SP_FileDialogDetailedView);
    BotoAmplada = botoVelocitat(PanelBaix, "BotoAmplada", QStyle::SP_TitleBarNormalButton);
    BotoRefresc = botoVelocitat(PanelBaix, "BotoRefresc", QStyle::SP_BrowserReload);
    // Left group, centre group, right group (the bottom buttons' order).
    capaBaix->addWidget(BotoFiltrar);
    capaBaix->addWidget(BotoVincle);
    capaBaix->addStretch(1);
    capaBaix->addWidget(BotoSeleccionar);
    capaBaix->addWidget(BotoVeure);
    capaBaix->addWidget(BotoNou);
    capaBaix->addStretch(1);
    for (TSpeedButton* b : {BotoRefresc, BotoAmplada, BotoAjust, BotoOrdre, BotoArbre, BotoDesplegar, BotoPlegar,
                            BotoTancar})
        capaBaix->addWidget(b);
    capa->addWidget(PanelBaix);

    OpcioRegistre = new QMenu(this);
    OpcioRegistre->setObjectName(QStringLiteral("OpcioRegistre"));
    const auto accio = [this](QMenu* m, const char* nom) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(nom));
        return a;
    };
    OpcioFiltrar = accio(OpcioRegistre, "OpcioFiltrar");
    OpcioFiltrar->setCheckable(true);
    OpcioCercar = accio(OpcioRegistre, "OpcioCercar");
    OpcioNetejar = accio(OpcioRegistre, "OpcioNetejar");
    OpcioNou = accio(OpcioRegistre, "OpcioNou");
    N2 = OpcioRegistre->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    OpcioTancar = accio(OpcioRegistre, "OpcioTancar");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Nou1 = accio(PopupMenu1, "Nou1");
    Esborrar = accio(PopupMenu1, "Esborrar");
    Copiar = accio(PopupMenu1, "Copiar");
    Tancar = accio(PopupMenu1, "Tancar");
    CanviarDataMod = accio(PopupMenu1, "CanviarDataMod");
}

void TRegistre::FormCreate() {
    // Captions and hints.
    OpcioRegistre->setTitle(TextLiteral(29017));
    OpcioCercar->setText(TextLiteral(1005));
    BotoCercar->setText(TextLiteral(1005));
    OpcioFiltrar->setText(TextLiteral(1019));
    BotoFiltrar->setText(TextLiteral(1019));
    OpcioNou->setText(TextLiteral(28003));
    OpcioTancar->setText(TextLiteral(1014));
    Tancar->setText(TextLiteral(1014));
    OpcioNetejar->setText(TextLiteral(1016));
    BotoNetejar->setText(TextLiteral(1016));
    EtiqDisponibles->setText(TextLiteral(9028));
    EtiqSeleccionats->setText(TextLiteral(9029));
    CBNoVinc->setText(TextLiteral(71167));
    const QList<QPair<QWidget*, int>> consells = {
        {BotoNou, 28004},       {BotoTancar, 29012},    {BotoCercar, 9020},   {BotoFiltrar, 9019},
        {BotoNetejar, 9023},    {BotoSeleccionar, 17000}, {BotoVeure, 24033}, {BotoArbre, 9031},
        {BotoPlegar, 71024},    {BotoDesplegar, 71029}, {BotoOrdre, 9032},    {BotoAmplada, 9033},
        {BotoAjust, 28651},     {BotoRefresc, 9034},    {BotoVincle, 17001},  {BotoAfegir, 9026},
        {BotoTreure, 9027}};
    for (const auto& [w, lit] : consells) w->setToolTip(TextLiteral(lit));
    CBNoVinc->setChecked(false);
    CBNoVinc->hide();
    GraellaSel->hide();

    connect(BotoCercar, &QPushButton::clicked, this, [this] { BotoCercarClick(BotoCercar); });
    connect(OpcioCercar, &QAction::triggered, this, [this] { BotoCercarClick(OpcioCercar); });
    connect(BotoNetejar, &QPushButton::clicked, this, [this] { BotoNetejarClick(BotoNetejar); });
    connect(OpcioNetejar, &QAction::triggered, this, [this] { BotoNetejarClick(OpcioNetejar); });
    connect(BotoFiltrar, &QToolButton::clicked, this, [this] { BotoFiltrarClick(BotoFiltrar); });
    connect(OpcioFiltrar, &QAction::triggered, this, [this] { BotoFiltrarClick(OpcioFiltrar); });
    connect(BotoSeleccionar, &QToolButton::clicked, this, [this] { BotoSeleccionarClick(); });
    connect(BotoTancar, &QToolButton::clicked, this, [this] { BotoTancarClick(); });
    connect(OpcioTancar, &QAction::triggered, this, [this] { BotoTancarClick(); });
    connect(BotoNou, &QToolButton::clicked, this, [this] { BotoNouClick(); });
    connect(OpcioNou, &QAction::triggered, this, [this] { BotoNouClick(); });
    connect(Nou1, &QAction::triggered, this, [this] { BotoNouClick(); });
    connect(BotoVeure, &QToolButton::clicked, this, [this] { BotoVeureClick(); });
    connect(BotoVincle, &QToolButton::clicked, this, [this] { BotoVincleClick(); });
    connect(BotoRefresc, &QToolButton::clicked, this, [this] { BotoRefrescClick(); });
    connect(BotoAmplada, &QToolButton::clicked, this, [this] { BotoAmpladaClick(); });
    connect(BotoAjust, &QToolButton::clicked, this, [this] { BotoAjustClick(); });
    connect(BotoArbre, &QToolButton::clicked, this, [this] { BotoArbreClick(); });
    connect(BotoOrdre, &QToolButton::clicked, this, [this] {
        Arbre->MostrarNumeros(!Arbre->NumerosVisibles());
        if (mode_ == 2) ArbreSel->MostrarNumeros(Arbre->NumerosVisibles());
    });
    connect(BotoDesplegar, &QToolButton::clicked, this, [this] { Arbre->DesplegarTot(); });
    connect(BotoPlegar, &QToolButton::clicked, this, [this] { Arbre->PlegarTot(); });
    connect(CanviarDataMod, &QAction::triggered, this, [this] { CanviarDataModClick(); });
    for (QAction* a : {Esborrar, Copiar, Tancar})
        connect(a, &QAction::triggered, this, [this, a] { EsborrarClick(a); });
    connect(Arbre, &QAbstractItemView::doubleClicked, this, [this] { BotoVeureClick(); });
    connect(ArbreSel, &QAbstractItemView::doubleClicked, this, [this] { BotoVeureClick(); });
    Arbre->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Arbre, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { ArbreContextPopup(p); });
    Arbre->installEventFilter(this);
    ArbreSel->installEventFilter(this);

    // The search panel does not exist yet, which is why BotoNetejarClick guards its uses of
    // panel_. The null sender keeps PanelAvis from being hidden.
    BotoNetejarClick(nullptr);
    BotoFiltrar->setStyleSheet(QStringLiteral("color: black"));
    OpcioFiltrar->setChecked(false);
    TChildForm::FormCreate();
}

QWidget* TRegistre::PanelRecercaForm() const { return panel_; }

// Replaces the id in its own position instead of removing and adding it. That matters for
// resultat_, whose entries are matched to atributs_ by index: {12, 57} with 57 renewed as 80
// becomes {12, 80}, and AtributVincle still finds the attribute in the second place.
void TRegistre::CanviarIdRestriccio(int antic, int nou) {
    const qsizetype i = restriccio_.indexOf(antic);
    if (i >= 0) restriccio_[i] = nou;
    // An embedded list's link to the record goes on to its new version, with its attribute.
    if (mode_ == 3 && resultat_)
        if (const qsizetype j = resultat_->indexOf(antic); j >= 0) (*resultat_)[j] = nou;
}

QList<int> TRegistre::Preseleccio() const { return resultat_ ? *resultat_ : QList<int>{}; }

// ---- opening --------------------------------------------------------------------------------

TRegistre* TRegistre::CrearRegistre(TObrirRegistre o) {
    // The steps depend on each other: the fields are set first, then the captions and
    // restrictions, then configurarMode, the panel and the buttons, and the first search comes
    // last. A panel created before the fields were set would take over the wrong mode and list
    // type.
    const QString lletra = ValorStrEstModul(o.tipusLlista);
    // Raised here and lowered by ObrirRegistre, which does so for a null result too; another
    // caller would have to lower it itself.
    ocupat(1);
    const bool maximitzat = finestraPrincipal() && finestraPrincipal()->FillActiuMaximitzat();
    TRegistre* f = nullptr;
    std::unique_ptr<TDefElement> propi;
    if (o.mode == 3) {
        if (!o.pagines) {
            // An embedded list takes ownership of the element, so with no tabs to go into it is
            // deleted here rather than leaked.
            delete const_cast<TDefElement*>(o.element);
            return nullptr;
        }
        TDefElement* e = const_cast<TDefElement*>(o.element);
        TChildForm* form = ObrirFormulariFill([](TFormSheet*) -> TChildForm* { return new TRegistre(); }, o.pagines,
                                              NomModul(o.tipusLlista), e);
        f = qobject_cast<TRegistre*>(form);
        if (!f) return nullptr;
        // The sheet's description is the window's from now on.
        propi.reset(e);
    } else {
        f = new TRegistre();
    }
    f->mode_ = o.mode;
    f->tipusLlista_ = o.tipusLlista;
    f->lletraTipus_ = lletra;
    f->elementPropi_ = std::move(propi);
    // In mode 3 element_ points at the object the window now owns; in the others it points at the
    // caller's, which must outlive the window.
    f->element_ = f->elementPropi_ ? f->elementPropi_.get() : o.element;
    f->valorInicial_ = o.valorInicial;
    f->valorsDefecte_ = o.valorsDefecte;
    f->modeElement_ = f->element_ ? f->element_->Mode : 0;
    f->modePare_ = f->modeElement_;
    f->pagines_ = o.pagines;
    f->filtreVincle_ = o.filtreVincle;
    f->vinclesSel_ = o.vinclesSel;
    f->fitxa_ = o.fitxa;

    if (o.mode == 3 && f->element_) {
        // The hosting tab takes the caption chosen by the link type and module.
        const TDefElement& e = *f->element_;
        int xfiLit = 0, xfiLit2 = 0;
        if (marc().llistaXfi) {
            xfiLit = marc().llistaXfi->ValorEnter(e.TipusVincle, QStringLiteral("XfiLit"));
            xfiLit2 = marc().llistaXfi->ValorEnter(e.TipusVincle, QStringLiteral("XfiLit2"));
        }
        const int lit = LiteralTitolIncrustat(e.TipusVincle, e.Modul, xfiLit, xfiLit2, e.Invers != 0 || e.VincleRev != 0);
        for (QWidget* w = f->parentWidget(); w; w = w->parentWidget())
            if (auto* full = qobject_cast<TFormSheet*>(w)) {
                f->pestanya_ = full;
                if (lit > 0 && o.pagines) o.pagines->setTabText(o.pagines->indexOf(full), TextLiteral(lit));
                break;
            }
    }

    const QIcon icona = finestraPrincipal() ? finestraPrincipal()->IconaModul(o.tipusLlista) : QIcon();
    f->Imatges = {icona};
    f->nomsIcones_ = {{QString(), 0}};
    f->Arbre->PosarImatges(f->Imatges);

    if (o.resultat && !o.resultat->isEmpty()) {
        // The first entry of the result list is the limit of the choice, not an id, and is removed
        // before the rest counts as the preselection: {1, 57} gives limit 1 and record 57.
        f->limit_ = o.resultat->takeFirst();
        if (f->limit_ == 1) {
            f->Arbre->SeleccioMultiple(false);
            f->ArbreSel->SeleccioMultiple(false);
        }
    }
    f->resultat_ = o.resultat;
    f->atributs_ = o.atributs;
    if (o.mode == 3) {
        // The embedded list keeps the lists it was handed as its own.
        f->resultatPropi_ = o.resultat ? *o.resultat : QList<int>{};
        f->atributsPropis_ = o.atributs ? *o.atributs : QList<int>{};
        // From here on both pointers refer to the window's own copies, so the caller's lists may
        // go away while the embedded list lives.
        f->resultat_ = &f->resultatPropi_;
        f->atributs_ = &f->atributsPropis_;
    }

    f->setProperty("Tag", TagBase + o.tipusLlista);
    f->setWindowTitle(NomModul(o.tipusLlista));

    // The linked ids come first because a restriction handed in by the caller replaces them below.
    // An embedded list reads its links in Recarregar instead.
    if (o.mode != 3) f->CarregarIdsVinculats();
    if (o.restriccio) {
        f->restringida_ = true;
        f->restriccio_ = *o.restriccio;
    }
    if (o.mode == 2 && o.filtreVincle.size() == 2) {
        // Records linked to the record either way.
        const int reg = o.filtreVincle[0], tipus = o.filtreVincle[1];
        QList<int> ids;
        // The link table is read twice with the columns swapped: records at the destination of
        // links leaving reg, then records at the origin of links arriving at it. A record linked
        // both ways is taken once, and a query that fails adds nothing.
        for (const auto& [propi_, altre] : {QPair<QString, QString>{QStringLiteral("XnoOri"), QStringLiteral("XnoDst")},
                                             QPair<QString, QString>{QStringLiteral("XnoDst"), QStringLiteral("XnoOri")}}) {
            TConsulta q(marc().connexio.get());
            q.Param.Camps << altre;
            q.Param.Taules << QStringLiteral("xno");
            q.Param.Condicions << QStringLiteral("XnoXfi = :_Xfi") << propi_ + QStringLiteral(" = :_Reg")
                               << QStringLiteral("XnoEst = 0");
            q.AfegirParametre(QStringLiteral("_Xfi"), QString::number(tipus), QLatin1Char('I'));
            q.AfegirParametre(QStringLiteral("_Reg"), QString::number(reg), QLatin1Char('I'));
            if (!q.Executar() || !q.Resultat()) continue;
            for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
                if (!ids.contains(r->Enter(altre))) ids << r->Enter(altre);
        }
        // The ids found join a restriction the caller gave. When none are found, -1 goes in, so
        // the list is not empty and yet admits no further record.
        f->restriccio_ << (ids.isEmpty() ? QList<int>{-1} : ids);
        f->restringida_ = true;
    }

    f->configurarMode();
    if (o.mode == 2) {
        // "VINCLE": the link type whose records the pick chooses; its dates
        // (XfiDt1) put the link-date grid in place of the chosen tree.
        for (const QString& p : o.parametres)
            if (p.section(u'=', 0, 0).trimmed().compare(QLatin1String("VINCLE"), Qt::CaseInsensitive) == 0) {
                // VINCLE=3506 gives 3506; a value that is no number, or is 0 or below, gives 0,
                // meaning no link type. The first VINCLE entry ends the search.
                bool ok = false;
                const int t = p.section(u'=', 1).trimmed().toInt(&ok);
                f->tipusVincle_ = ok && t > 0 ? t : 0;
                break;
            }
        if (f->tipusVincle_ >= 1 && marc().llistaXfi)
            f->tipusData_ = std::max(0, marc().llistaXfi->ValorEnter(f->tipusVincle_, QStringLiteral("XfiDt1")));
        // A date type of 1 or more chooses the grid, where the picked links carry their dates.
        // Otherwise vinclesSel_ is dropped, so that preselection and the final result work with
        // plain ids.
        f->graellaSel_ = f->tipusData_ >= 1;
        if (f->graellaSel_) {
            f->GraellaSel->Preparar(f->tipusData_);
            f->GraellaSel->show();
            f->ArbreSel->hide();
        } else {
            f->tipusData_ = 0;
            f->vinclesSel_ = nullptr;
        }
        // The window is the parent, so Qt deletes this object with it. It works on both trees and
        // has to be told the limit, the link type and how to report a refusal before the buttons
        // below use it.
        f->seleccio_ = new TSeleccioArbres(f->Arbre, f->ArbreSel, f->graellaSel_ ? f->GraellaSel : nullptr, f);
        f->seleccio_->TipusLlista = o.tipusLlista;
        f->seleccio_->TipusVincle = f->tipusVincle_;
        f->seleccio_->TipusData = f->tipusData_;
        f->seleccio_->LimitEleccio = f->limit_;
        f->seleccio_->ModeJerarquia = ModeJerarquia(o.tipusLlista);
        f->seleccio_->BotoAfegir = f->BotoAfegir;
        f->seleccio_->AvisarRebuig = [] { marc().ui().missatge(TextLiteral(36039)); };
        connect(f->BotoAfegir, &QToolButton::clicked, f, [f] {
            f->seleccio_->Afegir();
            f->Arbre->NumerarFiles();
            f->ArbreSel->NumerarFiles();
        });
        connect(f->BotoTreure, &QToolButton::clicked, f, [f] {
            f->seleccio_->Treure();
            f->Arbre->NumerarFiles();
            f->ArbreSel->NumerarFiles();
        });
    }
    (void)maximitzat;  // the embedded list leaves the MDI children as they were
    // The panel has to exist before ConfigurarBotons, which asks it for the excluded columns and
    // initialises its criteria.
    f->CrearPanell();
    f->ConfigurarBotons();
    // The link attribute is edited in place only in a list created while its card was editing.
    f->Arbre->PosarComboEditable(f->modeElement_ == 1 || f->modeElement_ == 2);
    // An attribute edited in place goes straight to the card's page through IdsArbre, provided the
    // card was in a mode other than 0 when the list was created.
    f->Arbre->alAtributCanviat = [f](TFila) {
        if (f->mode_ == 3 && f->modeElement_ != 0) f->IdsArbre();
    };
    // Folder lists of the MDI window reorder their records by dragging.
    f->Arbre->potArrossegar = [f] { return f->mode_ == 1 && f->lletraTipus_ == QLatin1String("A"); };
    // Tree buttons: the hierarchy view only for folder lists.
    AjustarBotonsArbre(lletra, f->BotoArbre, f->BotoPlegar, f->BotoDesplegar, f->BotoAjust);
    if (o.tipusLlista == 1050) {
        f->BotoArbre->hide();
        f->BotoPlegar->hide();
        f->BotoDesplegar->hide();
    }
    // isHidden is asked rather than isVisible, since the window is not on screen yet and isVisible
    // would answer false whatever was decided.
    f->Nou1->setVisible(!f->BotoNou->isHidden());

    // Four openings: criteria panel first (no notice), an initial value (the given title or its
    // record's name), no criteria (the restriction's title or the period notice) and criteria from
    // the caller, which are applied to the panel. criterisDonats_ remembers the last case so that
    // BotoFiltrarClick does not clear them when the criteria are shown.
    if (o.ordreRecerca == 1 && o.valorInicial < 1) {
        f->PanelAvis->hide();
    } else if (o.valorInicial >= 1) {
        f->EtiqPeriode->setText(o.titol ? *o.titol
                                        : TextLiteral(70559) + u' ' + NomRegistre(o.valorInicial));
    } else if (!o.criteris) {
        f->criterisDonats_ = false;
        if (f->restringida_) f->EtiqPeriode->setText(o.titol.value_or(QString()));
        else f->MostrarPeriode();
        f->PassarColumnesPanell();
    } else if (f->panel_) {
        f->criterisDonats_ = !o.criteris->isEmpty();
        f->EtiqPeriode->setText(o.titol.value_or(QString()));
        f->panel_->AplicarCriterisExterns(*o.criteris);
        f->PassarColumnesPanell();
    }

    // Order 0 searches at once; -1 does the same but counts as a later search, so the first-search
    // steps of acabarRecerca are skipped. Order 1 opens the criteria and waits for the user.
    // Another value opens the criteria and searches too if the initial value is 0 or more.
    int ordre = o.ordreRecerca;
    if (ordre == -1) {
        f->primeraRecerca_ = false;
        ordre = 0;
    }
    if (ordre == 0) {
        f->BotoCercarClick(nullptr);
    } else if (ordre == 1) {
        f->BotoFiltrarClick(nullptr);
    } else {
        f->BotoFiltrarClick(nullptr);
        if (o.valorInicial >= 0) f->BotoCercarClick(nullptr);
    }
    // Rows may still be arriving here. The sort chosen now stays in the tree's sort keys, and
    // acabarRecerca sorts by them when the last slice is in.
    f->OrdenacioInicial();
    f->Arbre->NumerarFiles();
    return f;
}

void TRegistre::configurarMode() {
    const TModul* m = modul(tipusLlista_);
    const TConfiguracioMode c = ConfiguracioMode(mode_, resultat_ != nullptr, element_ ? element_->TipusVincle : 0,
                                                 element_ ? element_->Invers : 0, m && m->StrNVI == 1);
    for (const QString& n : c.amagats)
        if (QWidget* w = findChild<QWidget*>(n)) w->hide();
    for (const QString& n : c.mostrats)
        if (QWidget* w = findChild<QWidget*>(n)) w->setVisible(true);
    if (mode_ == 3) {
        const bool nou = element_ && element_->Invers == 1;
        OpcioNou->setVisible(nou);
        N2->setVisible(nou);
        BotoNou->setVisible(nou);
        setMinimumSize(0, 0);
        // A list that involves module 3001 or 3002, by its element or by its own type, disables
        // the agenda button of the card around it.
        if (TDetallRegistre* d = DetallAmfitrio())
            if (element_ && (element_->Modul == 3001 || element_->Modul == 3002 || tipusLlista_ == 3001 ||
                             tipusLlista_ == 3002))
                d->BotoAgenda->setEnabled(false);
    } else {
        setMinimumSize(500, 380);
        resize(692, 422);
    }
    if (mode_ == 2) {
        QPalette p = ArbreSel->palette();
        p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
        ArbreSel->setPalette(p);
    }
}

void TRegistre::CrearPanell() {
    QString classe = PanellRecercaModul(tipusLlista_);
    // Modules without a panel class of their own use the plain record panel. If the panel cannot
    // be created the window goes on without one, which is why other methods test panel_ before
    // using it.
    if (classe.isEmpty()) classe = QStringLiteral("TRecercaReg");
    panel_ = CrearPanelRecerca(classe, this, PanelRecRec);
    if (!panel_) return;
    panel_->TipusVincle = element_ ? element_->TipusVincle : 0;
    panel_->Origens = element_ ? element_->Invers : 0;
    panel_->CarpetaTriada = 0;
    panel_->TipusLlista = tipusLlista_;
    panel_->Mode = mode_;
    // Picks of mode 2 and lists of origins ask for L even for a folder module. acabarRecerca tests
    // the panel's letter, not the window's, before building the folder hierarchy, so these lists
    // skip that step.
    panel_->LletraTipus = mode_ == 2 || (element_ && element_->Invers == 1) ? QStringLiteral("L") : lletraTipus_;
    panel_->NetejarCriteris();
}

// Three sources are tried in turn: the module's configured columns without the excluded ones,
// three fixed columns if the panel is the plain one, and last the columns of the table itself. In
// mode 2 both trees get the same set, so a row keeps its section numbers when it crosses over.
void TRegistre::ConstruirColumnes() {
    ColumnesExcloses.clear();
    QStringList excloses = panel_ ? panel_->RegistrarColumnes() : QStringList{};
    const int estructura = lletraTipus_ == QLatin1String("B") ? 0 : EstructuraFinalModul(tipusLlista_);
    QList<TColumnaArbre> columnes = ColumnesLlista(estructura, tipusLlista_, excloses);
    if (columnes.isEmpty() && qobject_cast<TRecercaReg*>(panel_)) {
        // A module without columns of its own in the plain panel: name,
        // number and creation date.
        for (const auto& [lit, ample, tipus, camp] : {std::tuple{37450, 200, 1, "RegNom"}, std::tuple{37451, 80, 3, "RegNum"},
                                                      std::tuple{37452, 90, 2, "RegCre"}}) {
            TColumnaArbre c;
            c.Titol = TextLiteral(lit);
            c.Consell = TextLiteral(28394) + QStringLiteral(" '") + c.Titol + u'\'';
            c.Ample = ample;
            c.ColSor = tipus;
            c.ColCam = QLatin1String(camp);
            columnes << c;
        }
    }
    if (columnes.isEmpty()) columnes = ColumnesTaula(tipusLlista_, marc().connexio.get());
    ColumnesExcloses.clear();
    Arbre->PosarColumnes(columnes);
    if (mode_ == 2) ArbreSel->PosarColumnes(columnes);
}

// The general sort runs unless the list is a type 31 folder list, has no panel, or its panel's
// CompletarArbre returns true for having settled the order itself, as the shifts panel does. The
// leading :: calls the free function; without it the name would mean this method.
void TRegistre::OrdenacioInicial() {
    if ((tipusLlista_ == 31 && lletraTipus_ == QLatin1String("A")) || !panel_ || panel_->CompletarArbre()) return;
    ::OrdenacioInicial(*Arbre);
}

void TRegistre::PassarColumnesPanell() {
    if (!panel_) return;
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("CfgExtTxt");
    q.Param.Taules << QStringLiteral("cfgext");
    // The layout's key is the text "Cols%" itself.
    q.Param.Condicions << QStringLiteral("CfgExtId = :_Id") << QStringLiteral("CfgExtAcc = :_Acc");
    q.AfegirParametre(QStringLiteral("_Id"), QString::number(tipusLlista_), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_Acc"), QStringLiteral("Cols%"), QLatin1Char('S'));
    q.InformarErrors(false);
    if (q.Executar() && q.Resultat() && !q.Resultat()->Eof())
        panel_->TextColumnes = q.Resultat()->Text(QStringLiteral("CfgExtTxt"));
}

void TRegistre::ConfigurarBotons() {
    Arbre->PosarImatges(Imatges);
    if (mode_ == 2) {
        ArbreSel->PosarImatges(Imatges);
        BotoVeure->hide();
    }
    // Columns go before InicialitzarCriteris, because panels look up tree sections there: the
    // shifts panel finds its colour column and the persons panel hides or titles its combo
    // columns. With no columns set they would find nothing.
    ConstruirColumnes();
    if (panel_) panel_->InicialitzarCriteris();
    PanelRecerca->hide();
    PanelDalt->setVisible(true);
    OpcioCercar->setVisible(false);
    OpcioNetejar->setVisible(false);

    const TModul* m = modul(tipusLlista_);
    TFetsBotons f;
    f.mode = mode_;
    f.tipusLlista = tipusLlista_;
    f.teElement = element_ != nullptr;
    f.tipusVincle = element_ ? element_->TipusVincle : 0;
    // The names cross here: invers takes VincleRev, while origens takes the element's Invers.
    // VisibilitatBotons relies on this, so swapping them would change which lists get the New
    // button.
    f.invers = element_ ? element_->VincleRev : 0;
    f.origens = element_ ? element_->Invers : 0;
    f.modeElement = modeElement_;
    f.modulHabilitat = modulHabilitat(tipusLlista_);
    f.strEli = m ? QString(m->StrEli) : QString();
    const TVisibilitatBotons v = VisibilitatBotons(f);
    for (QWidget* w : {static_cast<QWidget*>(BotoNou)}) w->setVisible(v.nou);
    OpcioNou->setVisible(v.nou);
    N2->setVisible(v.nou);
    // The view and tree buttons are only hidden in this method, never shown, so one hidden
    // earlier, such as BotoVeure in mode 2, stays hidden.
    if (!v.veure) BotoVeure->hide();
    if (!v.arbre) {
        BotoArbre->hide();
        BotoPlegar->hide();
        BotoDesplegar->hide();
    }
    Copiar->setVisible(v.copiar);
    Esborrar->setVisible(v.esborrar);
    Tancar->setVisible(v.tancar);
    CanviarDataMod->setVisible(v.canviarDataMod);
    AplicarModeEdicio();
}

void TRegistre::MostrarPeriode() {
    // The letter T stands for no period and hides the notice. Embedded lists and mode 0 picks tied
    // to a record or a link type keep it; the others take the first letter of the alternative text
    // of the module's StrPer element, or T when that text is empty.
    QChar lletra = u'T';
    QString nom;
    const bool pickVinculat = mode_ == 0 && element_ && (element_->RegId > 0 || element_->TipusVincle != 0);
    if (mode_ != 3 && !pickVinculat) {
        const TModul* m = modul(tipusLlista_);
        if (m && m->StrPer > 0) {
            const QString alt = altElementBD(m->StrPer);
            lletra = alt.isEmpty() ? u'T' : alt.at(0);
            nom = nomElementBD(m->StrPer);
        }
    }
    EtiqPeriode->setText(TextLiteral(70558) + u' ' + nom);
    PanelAvis->setVisible(lletra != u'T');
    if (lletra != u'T' && panel_) AjustarDataModifDe(panel_, lletra);
}

// ---- search ---------------------------------------------------------------------------------

bool TRegistre::ConfirmarRecercaGran() {
    // Modes 0 and 3, and a window for which EsSeleccioEnllas holds, skip the count. The question
    // comes above 400 active records: 400 go through, 401 ask, and only the first answer lets the
    // search run.
    if (mode_ == 0 || mode_ == 3 || EsSeleccioEnllas()) return true;
    const int n = ComptarFiles(QStringLiteral("reg"), QStringLiteral("*"),
                               TCondicio(QStringLiteral("RegStr = :_Str AND RegEst = 'A'"),
                                         {{QStringLiteral("_Str"), tipusLlista_}}));
    if (n <= 400) return true;
    return marc().ui().pregunta(TextLiteral(4032),
                                TextLiteral(28297) + u' ' + QString::number(n) + QStringLiteral(".\r\n") +
                                    TextLiteral(28298),
                                {TextLiteral(1034), TextLiteral(1035)}) == 1;
}

void TRegistre::BotoCercarClick(QObject* emissor) {
    // A date of the criteria still being typed (the search asked for from
    // the menu leaves the focus in it) is taken, or refused, first.
    if (!panel_ || !AcabarEdicionsDates(panel_) || !panel_->ValidarCriteris()) return;
    const int tv = element_ ? element_->TipusVincle : 0;
    // A linked list with no ids is emptied without starting a search. Link types 10, 12, 14 and 16
    // are exempt and go on to the panel.
    if ((mode_ == 0 || mode_ == 3) && tv > 0 && !enLlista(tv, {10, 12, 14, 16}) && restriccio_.isEmpty()) {
        // Nothing is linked: nothing shows.
        panel_->AturarOmplir();
        Arbre->Buidar();
        actualitzarEstat();
        return;
    }
    if (emissor == BotoCercar) PanelAvis->hide();
    panel_->AbansRecerca();
    // AbansRecerca has to come first, as it may still change the criteria. A search without
    // criteria must pass ConfirmarRecercaGran before the busy state is raised; a refusal leaves
    // the rows as they were.
    if (panel_->HiHaCriteris()) {
        BotoFiltrar->setStyleSheet(QStringLiteral("color: blue"));
        OpcioFiltrar->setChecked(true);
    } else {
        BotoFiltrar->setStyleSheet(QStringLiteral("color: black"));
        OpcioFiltrar->setChecked(false);
        if (!ConfirmarRecercaGran()) return;
    }
    ocupat(1, this);
    // Stays set after this method returns, as the rows may arrive in slices; acabarRecerca clears
    // it.
    cercant_ = true;
    // Only initial values from 0 to 9 go to the panel; a larger one still serves as a record id
    // for the caption in CrearRegistre.
    if (valorInicial_ >= 0 && valorInicial_ <= 9) panel_->ValorObridor(valorInicial_);
    // Each slice of rows goes in as one insertion.
    panel_->ExecutarRecerca();
    ocupat(-1, this);
}

void TRegistre::BuidarArbre() { Arbre->Buidar(); }

// Called once per slice. The last slice may be empty and still has to come with darrer set, since
// that is what runs acabarRecerca and ends the search.
void TRegistre::RebreFiles(std::vector<TNouItem> files, bool darrer) {
    if (!files.empty()) {
        QList<TNouItem> l;
        l.reserve(qsizetype(files.size()));
        for (TNouItem& f : files) l << std::move(f);
        Arbre->AfegirItems(l);
    }
    if (darrer) acabarRecerca();
}

// Runs once the last rows are in: hierarchy or sort, numbering, preselection, status text, menu
// captions, widths, and then the signal. Numbering follows sorting, and is repeated after the
// preselection because that can move rows between the trees.
void TRegistre::acabarRecerca() {
    cercant_ = false;
    if (panel_ && panel_->LletraTipus == QLatin1String("A")) {
        // Folder lists show their records under their parents.
        if (Arbre->VistaJerarquia()) Arbre->DesferJerarquia();
        Arbre->ConstruirJerarquia(windowTitle());
        // Listed again, the rows keep the order the list's sort gave them
        // when it opened.
        if (!Arbre->ClausOrdre().isEmpty()) Arbre->Ordenar();
    } else if (lletraTipus_ != QLatin1String("A") && !Arbre->ClausOrdre().isEmpty()) {
        Arbre->Ordenar();
    }
    Arbre->NumerarFiles();
    if (mode_ == 2 && seleccio_) {
        if (graellaSel_ && vinclesSel_) seleccio_->PreseleccionarVincles(*vinclesSel_, primeraRecerca_);
        else seleccio_->Preseleccionar(resultat_ ? *resultat_ : QList<int>{}, primeraRecerca_);
        Arbre->NumerarFiles();
        ArbreSel->NumerarFiles();
    }
    actualitzarEstat();
    if (primeraRecerca_) {
        // A restriction handed in at opening sets restringida_ for the first search only; after it
        // RegPermes depends on mode and link type again.
        primeraRecerca_ = false;
        restringida_ = false;
    }
    // Delete while the list shows active records, else reactivate.
    const bool actius = estatMostrat() == QLatin1String("A");
    Esborrar->setText(TextLiteral(actius ? 90016 : 90490));
    Copiar->setText(TextLiteral(1032));
    Nou1->setText(TextLiteral(28096));
    CanviarDataMod->setText(TextLiteral(30405));
    // BotoArbreClick toggles the view, so the hierarchy is undone first to make sure the click
    // builds it.
    if (mode_ == 2 && ModeJerarquia(tipusLlista_) >= 0) {
        if (Arbre->VistaJerarquia()) Arbre->DesferJerarquia();
        BotoArbreClick();
    }
    // Widths are fitted for lists of up to 100 rows; larger ones keep their columns as they are,
    // and so do embedded lists of types 30 and 32 and windows opened with an initial value above
    // 0.
    if (valorInicial_ <= 0 && Arbre->NombreFiles() <= 100 && !(mode_ == 3 && (tipusLlista_ == 30 || tipusLlista_ == 32)))
        BotoAmpladaClick();
    // Recarregar waits for this signal to restore the selection, so it goes out after the tree has
    // its final shape.
    emit recercaAcabada();
}

QString TRegistre::estatMostrat() const { return panel_ ? panel_->EstatMostrat() : QStringLiteral("A"); }

int TRegistre::NombreFilesReals() const {
    // The hierarchy adds a root row with id 0 that is no record: 12 records under it make 13 rows,
    // and the count is 12.
    int n = Arbre->NombreFiles();
    if (n > 0 && Arbre->FilaArrel(0) && Arbre->FilaArrel(0)->Id == 0) --n;
    return n;
}

QString TRegistre::TextEstat() const { return TextLiteral(26007) + QStringLiteral(" : ") + QString::number(NombreFilesReals()); }

void TRegistre::actualitzarEstat() {
    // An embedded list leaves the status bar alone. Another list writes there when visible, and a
    // mode 1 list even while hidden, since its first search runs before the window is shown.
    if (mode_ == 3 || !isVisible() && mode_ != 1) return;
    textEstat(2, TextEstat());
}

void TRegistre::BotoNetejarClick(QObject* emissor) {
    ocupat(1, this);
    if (panel_) panel_->AturarOmplir();
    // A mode 2 pick keeps the root row and the rows of records in the result list; other modes
    // empty the tree. Mode 1 also drops its restriction, so the next search is free of it.
    if (mode_ == 2) {
        const QList<int> manté = resultat_ ? *resultat_ : QList<int>{};
        for (TFila f : Arbre->Files())
            if (f->Id != 0 && !manté.contains(f->Id)) Arbre->TreureFila(f);
    } else {
        if (mode_ == 1) restriccio_.clear();
        Arbre->Buidar();
    }
    if (mode_ == 3 && elementPropi_ && !enLlista(tipusLlista_, {1001, 1002, 1004, 3010, 3125}))
        elementPropi_->RegId = 0;
    if (panel_) {
        panel_->CarpetaTriada = 0;
        panel_->NetejarCriteris();
    }
    CBNoVinc->setChecked(false);
    BotoFiltrar->setStyleSheet(QStringLiteral("color: black"));
    OpcioFiltrar->setChecked(false);
    actualitzarEstat();
    ocupat(-1, this);
    if (emissor && (emissor == BotoNetejar || emissor == BotoFiltrar)) PanelAvis->hide();
}

void TRegistre::BotoFiltrarClick(QObject* emissor) {
    const bool mostrar = PanelRecerca->isHidden();
    const bool mdi = qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
    // Only a free-standing window grows or shrinks by the panel's height, so the tree keeps its
    // size; inside an MDI frame or a card the size is left alone.
    if (!mdi && mode_ != 3 && isWindow()) resize(width(), height() + (mostrar ? 1 : -1) * PanelRecerca->height());
    PanelRecerca->setVisible(mostrar);
    PanelDalt->setVisible(!mostrar);
    OpcioCercar->setVisible(mostrar);
    OpcioNetejar->setVisible(mostrar);
    // Showing the criteria starts them afresh, which also clears rows from the list; criteria
    // given by the caller are kept.
    if (mostrar && !criterisDonats_) BotoNetejarClick(emissor);
    if (mostrar && panel_) {
        const QList<QWidget*> fills = panel_->findChildren<QWidget*>();
        for (QWidget* w : fills)
            if (w->isVisibleTo(panel_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus();
                break;
            }
    }
}

// ---- results --------------------------------------------------------------------------------

void TRegistre::BotoSeleccionarClick() {
    if (!resultat_) return;
    QList<int> ids;
    QList<TVincleSel> vincles;
    if (mode_ != 2) {
        if (panel_) panel_->Seleccionar();
        // The chosen rows go back to the caller; a single choice takes the current row.
        if (limit_ == 1 || limit_ == -1) {
            const int id = Arbre->IdSeleccionat();
            if (id > 0) ids << id;
        } else {
            for (TFila f : Arbre->Seleccionats())
                if (f->Id > 0) ids << f->Id;
        }
        if (ids.isEmpty()) return;  // nothing chosen: the window stays open
    } else if (graellaSel_ && seleccio_) {
        // Each picked link is checked before anything is handed over; one refusal leaves the
        // window open and the caller's lists untouched. Unlike the other modes, mode 2 accepts an
        // empty choice, which means that nothing is chosen any more.
        vincles = seleccio_->RecollirVincles();
        for (const TVincleSel& v : vincles) {
            if (panel_ && !panel_->ComprovarVincles({v.Desti})) return;
            ids << v.Desti;
        }
        if (vinclesSel_) *vinclesSel_ = vincles;
    } else if (seleccio_) {
        ids = seleccio_->IdsSeleccionats();
    }
    *resultat_ = ids;
    // Set before closing: ObrirRegistre reads it once the window has hidden, and a window closed
    // another way leaves it unset.
    resultatOk_ = true;
    close();
}

void TRegistre::BotoTancarClick() { close(); }

// ---- closing --------------------------------------------------------------------------------

bool TRegistre::demanarTancarFitxes() {
    QCoreApplication::processEvents();
    const QList<TDetallRegistre*> fitxes = findChildren<TDetallRegistre*>(QString(), Qt::FindDirectChildrenOnly);
    // The cards are asked from the last child to the first. Each is held in a QPointer because
    // closing may delete it. One that refuses and is still visible stops the round, and closeEvent
    // then ignores the close.
    for (auto i = fitxes.crbegin(); i != fitxes.crend(); ++i) {
        QPointer<TDetallRegistre> f = *i;
        if (!f || !f->isVisible()) continue;
        const bool ok = f->TancarFitxa();
        QCoreApplication::processEvents();
        if (!ok && f && f->isVisible()) return false;
    }
    return true;
}

void TRegistre::closeEvent(QCloseEvent* e) {
    // Once alliberar has run, a further close is accepted at once, so the release is done a single
    // time.
    if (tancat_) {
        e->accept();
        return;
    }
    if (!demanarTancarFitxes()) {
        e->ignore();
        return;
    }
    alliberar();
    e->accept();
}

// Stops the fill before emptying the trees, so that no slice of rows arrives afterwards. The menu
// and, for mode 1, the tab are then taken out of the main window.
void TRegistre::alliberar() {
    tancat_ = true;
    ocupat(1, this);
    if (panel_) {
        panel_->AturarOmplir();
        panel_->Refrescar();
        panel_->close();
    }
    Arbre->Buidar();
    if (mode_ == 2) ArbreSel->Buidar();
    if (TFinestraPrincipal* f = finestraPrincipal()) {
        f->UnirMenu(OpcioRegistre, false);
        if (mode_ == 1) f->TreurePestanya(property("Tag").toInt());
    }
    Imatges.clear();
    nomsIcones_.clear();
    ocupat(-1, this);
}

// ---- services -------------------------------------------------------------------------------

bool TRegistre::RegPermes(int id) const {
    return IdPermes(mode_, restringida_, element_ ? element_->TipusVincle : 0, restriccio_, id);
}

// Walks the folders level by level. With folder 5 holding 8, and 8 holding 9, the result is {8}
// without subfolders and {8, 9} with them. The starting folder is not included. A failed query
// ends the walk with what had been found so far.
void TRegistre::CarregarFills(int carpeta, bool subcarpetes) {
    fillsCarpeta_.clear();
    QList<int> pendents{carpeta};
    QSet<int> vistos{carpeta};
    while (!pendents.isEmpty()) {
        const int pare = pendents.takeFirst();
        TConsulta q(marc().connexio.get());
        q.Param.Camps << QStringLiteral("RegId");
        q.Param.Taules << QStringLiteral("reg");
        q.Param.Condicions << QStringLiteral("RegPare = :_Pare") << QStringLiteral("RegEst = 'A'");
        q.AfegirParametre(QStringLiteral("_Pare"), QString::number(pare), QLatin1Char('I'));
        if (!q.Executar() || !q.Resultat()) return;
        for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
            const int id = r->Enter(QStringLiteral("RegId"));
            // A RegPare cycle ends the walk at the first record met twice.
            if (vistos.contains(id)) continue;
            vistos.insert(id);
            fillsCarpeta_ << id;
            if (subcarpetes) pendents << id;
        }
    }
}

// Reads the links from the card's page in memory, not from the database. Pages are walked in
// creation order up to this list, so the owning page must have been created before it; otherwise,
// or when the page has no descriptor for the link type, the result is empty.
QList<int> TRegistre::VinclesPaginaAmfitrio() const {
    QList<int> ids;
    TDetallRegistre* d = DetallAmfitrio();
    if (!d || !element_) return ids;
    for (int i : d->IndexsCreacio()) {
        if (d->LlistaPagina(i) == this) break;
        TReg* p = d->PaginaReg(i);
        if (!p || !p->Element || p->Element->IdElement != element_->IdElementPare) continue;
        const int tag = p->IndexDescriptorVincle(element_->TipusVincle);
        if (tag < 0) return ids;
        const auto& r = p->Relacions[size_t(tag)];
        for (const auto& v : r->Vincles) ids << v->Altre;
        return ids;
    }
    return ids;
}

// True when the shown records are the origins of links that end at the element's record. Callers
// must have made sure that element_ is set, as it is read without a test.
bool TRegistre::VinclesCapAOrigen() const {
    return element_->Invers != 0 || element_->VincleRev != 0 || element_->TipusVincle == 3113;
}

// Fills restriccio_ with the ids at the other end of the element's links and returns false only
// for a query that failed. An embedded list whose element has Invers 0 takes them from the card's
// page; the others read the link table. With a RegOrigen of 0 there is no record to look up, so
// the list becomes empty.
bool TRegistre::CarregarIdsVinculats() {
    if (!element_ || element_->TipusVincle == 0) return true;
    if (mode_ == 3 && element_->Invers == 0) {
        restriccio_ = VinclesPaginaAmfitrio();
        return true;
    }
    if (element_->RegOrigen == 0) {
        restriccio_.clear();
        return true;
    }
    const bool desti = VinclesCapAOrigen();
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("XnoDst") << QStringLiteral("XnoOri");
    q.Param.Taules << QStringLiteral("xno");
    q.Param.Condicions << QStringLiteral("XnoXfi = :_Xfi")
                       << (desti ? QStringLiteral("(XnoDst = :_Reg)") : QStringLiteral("(XnoOri = :_Reg)"));
    q.AfegirParametre(QStringLiteral("_Xfi"), QString::number(element_->TipusVincle), QLatin1Char('I'));
    q.AfegirParametre(QStringLiteral("_Reg"), QString::number(element_->RegOrigen), QLatin1Char('I'));
    // For an active origin record only links in state 0 count; for one in another state no link is
    // filtered out by its state.
    if (EstatRegistre(element_->RegOrigen) == QLatin1String("A")) q.Param.Condicions << QStringLiteral("XnoEst = 0");
    // Links that cannot be read leave the list as it was.
    if (!q.Executar() || !q.Resultat()) return false;
    restriccio_.clear();
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next())
        restriccio_ << r->Enter(desti ? QStringLiteral("XnoOri") : QStringLiteral("XnoDst"));
    return true;
}

// An empty optional means that the states could not be read, which is different from an id missing
// in the hash returned: that record was not found. Types that are no records get A for each id, so
// they count as active.
std::optional<QHash<int, QString>> TRegistre::EstatsRegistres(const QList<int>& ids, int modul) {
    QHash<int, QString> r;
    if (ids.isEmpty()) return r;
    if (modul >= 1 && !EsTipusRegistre(modul)) {
        for (int id : ids) r.insert(id, QStringLiteral("A"));
        return r;
    }
    TConnexioBD* c = marc().connexio.get();
    TConsulta q(c);
    if (c) q.Param.Esquema = c->CODI;
    q.Param.Camps << QStringLiteral("RegId") << QStringLiteral("RegEst");
    q.Param.Taules << QStringLiteral("reg");
    q.Param.Condicions << TPanelForm0::CondicioIds(q, QStringLiteral("RegId"), QStringLiteral("_Est"), ids);
    if (!q.Executar() || !q.Resultat()) return std::nullopt;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next())
        r.insert(f->Enter(QStringLiteral("RegId")), f->Text(QStringLiteral("RegEst")));
    return r;
}

int TRegistre::IndexItem(int id) const {
    const QList<TFila> files = Arbre->Files();
    for (qsizetype i = 0; i < files.size(); ++i)
        if (files[i]->Id == id) return int(i);
    return -1;
}

bool TRegistre::treureFila(int id) {
    TFila f = Arbre->TrobarId(id);
    if (!f) return false;
    // Its children move up to its own level.
    const std::vector<TFila> fills = f->Fills;
    for (auto i = fills.rbegin(); i != fills.rend(); ++i) Arbre->MoureFila(*i, f->Pare, nullptr);
    Arbre->TreureFila(f);
    return true;
}

void TRegistre::EliminarFila(int id) { EliminarFiles({id}); }

void TRegistre::EliminarFiles(const QList<int>& ids) {
    bool treta = false;
    // treureFila has to stand on the left of ||: the other way round, the first success would keep
    // the remaining ids from being removed.
    for (int id : ids) treta = treureFila(id) || treta;
    if (!treta) return;
    Arbre->NumerarFiles();
    actualitzarEstat();
}

void TRegistre::RefrescarFila(int idAntic, TNouItem fila) {
    TFila f = idAntic > 0 ? Arbre->TrobarId(idAntic) : nullptr;
    // A record the list shows already (its rows loaded again as stored once
    // a save whose reply was lost was read back) keeps its one row.
    if (fila.Id > 0 && fila.Id != idAntic)
        if (TFila llistada = Arbre->TrobarId(fila.Id)) f = llistada;
    if (f) {
        Arbre->PosarId(f, fila.Id);
        for (int s = 0; s < fila.Textos.size(); ++s) Arbre->PosarText(f, s + 1, fila.Textos[s]);
        if (fila.Linia) f->Linia = fila.Linia;
        // The row stands for the same link: it keeps the attribute it carries.
        const int atribut = f->Bloc.Atribut;
        f->Bloc = fila.Bloc;
        f->Bloc.Atribut = atribut;
        // The record's style as its new row gives it (an earlier version, closed).
        Arbre->PosarEstil(f, TArbreLlista::EstilAmbLinia(fila.Estil, f->Linia));
        Arbre->PosarFilaActual(f);
        return;
    }
    // A record new to the list: in the hierarchy, where the list shows it
    // when it opens (under its parent record's row, else under the root, in
    // the list's sort); in a flat list, before the current row.
    TFila actual = Arbre->FilaActual();
    const bool jerarquia = Arbre->VistaJerarquia();
    TFila nova = jerarquia ? Arbre->AfegirAJerarquia(fila)
                 : actual  ? Arbre->InserirItem(fila, actual)
                           : Arbre->AfegirItem(fila);
    if (jerarquia && !Arbre->ClausOrdre().isEmpty()) Arbre->Ordenar();
    if (nova) Arbre->PosarFilaActual(nova);
    Arbre->NumerarFiles();
    actualitzarEstat();
}

// Repeats the search with the criteria as they stand, without the validation, the question about
// large lists or the busy state of BotoCercarClick. A linked list without ids is emptied here
// whatever its link type.
void TRegistre::Actualitzar() {
    if (!panel_) return;
    const int tv = element_ ? element_->TipusVincle : 0;
    if ((mode_ == 0 || mode_ == 3) && tv > 0 && restriccio_.isEmpty()) {
        panel_->AturarOmplir();
        Arbre->Buidar();
        return;
    }
    panel_->ExecutarRecerca();
}

void TRegistre::Recarregar() { Recarregar(QList<int>{}); }

// Reads the links again, repeats the search and then puts back the current row and the collapsed
// rows. Ids in treure are dropped after the rows are in, since the search may list them again.
void TRegistre::Recarregar(const QList<int>& treure) {
    if (element_ && enLlista(element_->TipusVincle, {10, 12, 14, 16}) && element_->Invers == 0) return;
    CarregarIdsVinculats();
    if (mode_ == 3) LlegirVinclesEditor();
    // While the card is creating its record (Mode 1), its links may not be in restriccio_; the
    // ones in resultat_ are added so that the search still admits them.
    if (mode_ == 3 && resultat_ && DetallAmfitrio() && DetallAmfitrio()->ElementPrincipal() &&
        DetallAmfitrio()->ElementPrincipal()->Mode == 1)
        for (int id : std::as_const(*resultat_))
            if (!restriccio_.contains(id)) restriccio_ << id;
    ocupat(1, this);
    // Taken before Actualitzar, which replaces the rows and with them the selection and the
    // expansion state.
    const int actual = Arbre->IdSeleccionat();
    QSet<int> plegats;
    for (TFila f : Arbre->Files())
        if (!f->Fills.empty() && !Arbre->isExpanded(Arbre->model()->indexDe(f))) plegats.insert(f->Id);
    Actualitzar();
    // The current row and the collapsed rows come back once the rows are in.
    const auto restaurar = [this, actual, plegats, treure] {
        // The ids are captured by value, as this may run after Recarregar has returned.
        EliminarFiles(treure);
        if (TFila f = actual > 0 ? Arbre->TrobarId(actual) : nullptr) {
            Arbre->PosarSeleccio({actual});
            Arbre->PosarFilaActual(f);
        }
        for (TFila f : Arbre->Files())
            if (plegats.contains(f->Id)) Arbre->collapse(Arbre->model()->indexDe(f));
        actualitzarEstat();
    };
    // With a fill under way the restoring waits for recercaAcabada and runs once; otherwise there
    // are no more rows to wait for and it runs now.
    if (panel_ && panel_->Omplint()) {
        connect(this, &TRegistre::recercaAcabada, this, restaurar, Qt::SingleShotConnection);
    } else {
        restaurar();
    }
    ocupat(-1, this);
}

// The list follows the card's mode. With Invers 1 the New button is enabled only in mode 0; for
// other elements an embedded list turns grey in mode 0 and takes the normal background in the
// others.
void TRegistre::AplicarModeEdicio() {
    if (!element_) return;
    if (element_->Invers == 1) {
        BotoNou->setEnabled(modePare_ == 0);
    } else {
        QPalette p = Arbre->palette();
        p.setColor(QPalette::Base, modePare_ == 0 && mode_ == 3 ? QColor(0xF0, 0xF0, 0xF0)
                                                                 : QApplication::palette().color(QPalette::Base));
        Arbre->setPalette(p);
    }
}

void TRegistre::PosarModePare(int mode) {
    modePare_ = mode;
    AplicarModeEdicio();
}

void TRegistre::ActivarNou(bool actiu) { BotoNou->setEnabled(actiu); }

void TRegistre::LlegirVinclesEditor() {
    TDetallRegistre* d = DetallAmfitrio();
    if (!d || !element_ || !resultat_) return;
    for (int i : d->IndexsCreacio()) {
        if (d->LlistaPagina(i) == this) break;
        TReg* p = d->PaginaReg(i);
        if (!p || !p->Element || p->Element->IdElement != element_->IdElementPare) continue;
        const int tag = p->IndexDescriptorVincle(element_->TipusVincle);
        if (tag < 0) return;
        resultat_->clear();
        if (atributs_) atributs_->clear();
        for (const auto& v : p->Relacions[size_t(tag)]->Vincles) {
            *resultat_ << v->Altre;
            if (atributs_) *atributs_ << v->XnoAtr;
        }
        return;
    }
}

// Finds the owning page as LlegirVinclesEditor does and hands it the complete lists. The two are
// parallel: place i of one holds an id and place i of the other its attribute.
void TRegistre::PassarLlistesEditor(const QList<int>& ids, const QList<int>& atributs) {
    if (!element_ || element_->TipusVincle == 0) return;
    TDetallRegistre* d = DetallAmfitrio();
    if (!d) return;
    for (int i : d->IndexsCreacio()) {
        if (d->LlistaPagina(i) == this) break;
        TReg* p = d->PaginaReg(i);
        if (!p || !p->Element || p->Element->IdElement != element_->IdElementPare) continue;
        p->CopiarVincles(element_->TipusVincle, element_->RegOrigen, atributs, ids);
        return;
    }
}

// Looks the id up in resultat_ and takes the attribute at the same index. With {12, 57} and {0,
// 3}, record 57 gives 3; an unknown id, or a shorter attribute list, gives 0.
int TRegistre::AtributVincle(int id) const {
    if (mode_ != 3 || !resultat_ || !atributs_) return 0;
    const qsizetype i = resultat_->indexOf(id);
    return i >= 0 && i < atributs_->size() ? atributs_->at(i) : 0;
}

QList<int> TRegistre::IdsArbre(QList<int>* atributsLliurats) {
    // The page takes these lists as the record's links: every row, the ones
    // still to come of a fill under way too, and the linked records that the
    // list's criteria leave out of the tree, which are linked all the same.
    // Each goes with the attribute of its link: a row carries its link's
    // (edited in place or stored), a record left out the stored one; a list
    // that edits no attribute hands over the stored ones unchanged.
    if (panel_) panel_->CompletarOmplir();
    QList<int> ids, atributs;
    QSet<int> vistos;
    for (TFila f : Arbre->Files()) {
        if (f->Id == 0) continue;
        ids << f->Id;
        atributs << f->Bloc.Atribut;
        vistos.insert(f->Id);
    }
    if (mode_ == 3 && element_ && element_->TipusVincle != 0)
        for (int id : std::as_const(restriccio_))
            if (id > 0 && !vistos.contains(id)) {
                vistos.insert(id);
                ids << id;
                atributs << AtributVincle(id);
            }
    // The old lists are replaced only now, because AtributVincle has just read them for the
    // records missing from the tree.
    if (mode_ == 3 && resultat_ && atributs_) {
        *resultat_ = ids;
        *atributs_ = atributs;
    }
    PassarLlistesEditor(ids, atributs);
    QCoreApplication::processEvents();
    if (atributsLliurats) *atributsLliurats = atributs;
    return ids;
}

// Finds the card by climbing the parent chain; a window that is not embedded in one gets null.
TDetallRegistre* TRegistre::DetallAmfitrio() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* d = qobject_cast<TDetallRegistre*>(w)) return d;
    return nullptr;
}

TDetallRegistre* TRegistre::FitxaPropia() const {
    if (TDetallRegistre* d = DetallAmfitrio()) return d;
    return qobject_cast<TDetallRegistre*>(fitxa_.data());
}

void TRegistre::AplicarZebra() {
    Arbre->AplicarZebra(preferenciesZebra() ? preferenciesZebra()() : TZebraArbre{});
    ArbreSel->CopiarZebra(*Arbre);
}

// Adds the pictures of a value list to those the tree already has, keyed by LidId, so several
// lists can be loaded one after another. The names come from the literal, or from LidNom when
// LidLit is 0.
void TRegistre::CarregarIconesLlista(int llista) {
    TConsulta q(marc().connexio.get());
    q.Param.Camps << QStringLiteral("LidId") << QStringLiteral("LidIco") << QStringLiteral("LidLit")
                  << QStringLiteral("LidNom");
    q.Param.Taules << QStringLiteral("lid");
    q.Param.Condicions << QStringLiteral("LidLis = :_Lis");
    q.AfegirParametre(QStringLiteral("_Lis"), QString::number(llista), QLatin1Char('I'));
    if (!q.Executar() || !q.Resultat()) return;
    QHash<int, TIconaValor> icones = Arbre->IconesValor();
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const QByteArray dades = r->Valor(QStringLiteral("LidIco")).toByteArray();
        // Data of 100 bytes or less are taken as no picture and the value gets no entry. Larger
        // data that cannot be decoded still give an entry, with an empty icon and the name.
        if (dades.size() <= 100) continue;
        QBuffer b;
        b.setData(dades);
        QImageReader lector(&b);
        lector.setAllocationLimit(16);
        const QImage imatge = lector.read();
        const int lit = r->Enter(QStringLiteral("LidLit"));
        TIconaValor v;
        v.Icona = imatge.isNull() ? QIcon() : QIcon(QPixmap::fromImage(imatge));
        v.Nom = lit != 0 ? TextLiteral(lit) : r->Text(QStringLiteral("LidNom"));
        icones.insert(r->Enter(QStringLiteral("LidId")), v);
        Imatges << v.Icona;
        nomsIcones_ << qMakePair(v.Nom, r->Enter(QStringLiteral("LidId")));
    }
    Arbre->PosarIconesValor(icones);
}

// ---- actions --------------------------------------------------------------------------------

void TRegistre::BotoNouClick() {
    if (BotoNou->isHidden() && sender() == BotoNou) return;
    std::optional<QStringList> parametres;
    // Tells the new card which link it is created for: link type 3033 with origin 57 gives
    // ORIELE=57 and REL=3033, plus the link type's XfiOst value and the element's VincleRev.
    if (element_ && element_->TipusVincle != 0) {
        const int ost = marc().llistaXfi ? marc().llistaXfi->ValorEnter(element_->TipusVincle, QStringLiteral("XfiOst")) : 0;
        parametres = QStringList{QStringLiteral("ORIELE=%1").arg(element_->RegOrigen), QStringLiteral("ORIMOD=%1").arg(ost),
                                 QStringLiteral("REL=%1").arg(element_->TipusVincle),
                                 QStringLiteral("REV=%1").arg(element_->VincleRev)};
    }
    // In a folder list the current row becomes the new record's parent, except for type 3035; on
    // the root row the id is 0, so the record gets no parent.
    int pare = 0;
    if (lletraTipus_ == QLatin1String("A") && Arbre->FilaActual() && Arbre->NombreFiles() > 0 && tipusLlista_ != 3035)
        pare = Arbre->IdSeleccionat();
    if (tipusLlista_ == 4501) return;
    TObrirDetall o;
    o.registre = 0;
    o.estructura = tipusLlista_;
    o.pare = pare;
    o.mode = 1;
    o.propietari = this;
    o.parametres = parametres;
    o.valorsDefecte = valorsDefecte_;
    if (valorsDefecte_ && valorsDefecte_->Dades()) o.valorsInicials = valorsDefecte_->Dades();
    o.registreEnllac = element_ ? element_->RegOrigen : 0;
    if (mode_ != 2) {
        o.tipus = o.valorsInicials ? 2 : 0;
        ObrirDetallRegistre(o);
        return;
    }
    o.tipus = 2;
    // The pick needs the new record's id at once, so it uses the return value; 0 or below ends
    // here and leaves the pick as it was.
    const int nou = ObrirDetallRegistre(o);
    if (nou <= 0) return;
    if (limit_ == 1) ArbreSel->Buidar();
    TNouItem item;
    item.Id = nou;
    item.Textos << NomRegistre(nou);
    item.Linia = TObjectesLinia{nou, 0};
    ArbreSel->AfegirItem(item);
    // With the plain tree a new record completes the pick and closes the window. With the grid the
    // window stays open, so that the dates of the link can still be entered.
    if (!graellaSel_) BotoSeleccionarClick();
}

void TRegistre::BotoVeureClick() {
    if (lletraTipus_ == QLatin1String("B")) return;
    // In the mode 2 pick, Enter and double click add the row to the chosen ones instead of opening
    // it.
    if (mode_ == 2) {
        if (seleccio_) seleccio_->Afegir();
        Arbre->NumerarFiles();
        ArbreSel->NumerarFiles();
        return;
    }
    if ((tipusLlista_ == 3026 || tipusLlista_ == 3028) && mode_ != 1) {
        marc().ui().missatge(TextLiteral(28797) + u' ' + NomModul(tipusLlista_) + u'.');
        return;
    }
    if ((tipusLlista_ == 31 || tipusLlista_ == 93) && mode_ != 1) return;
    const int id = Arbre->NombreFiles() > 0 ? Arbre->IdSeleccionat() : ArbreSel->IdSeleccionat();
    if (id <= 0) return;
    // Starts as a failure, so a path that does not set it opens nothing. The record is looked up
    // before opening because the row may be out of date.
    TLecturaFila lectura = TLecturaFila::Fallada;
    if (enLlista(tipusLlista_, {7, 9, 11, 12})) lectura = TrobarCodi(id, tipusLlista_);
    else RegistreRecarregat(id, &lectura);
    // A read that failed says nothing about the record: nothing opens (a
    // lost connection has been told).
    if (lectura == TLecturaFila::Fallada) return;
    if (lectura == TLecturaFila::NoHiEs) {
        marc().ui().missatge(TextLiteral(90013));
        return;
    }
    if (tipusLlista_ == 4501) return;
    if (lletraTipus_ != QLatin1String("A") && lletraTipus_ != QLatin1String("L")) return;
    TObrirDetall o;
    o.registre = id;
    o.estructura = tipusLlista_;
    o.propietari = this;
    if (TDetallRegistre* d = DetallAmfitrio()) {
        o.tipus = 2;
        ObrirDetallRegistre(o);
        d->raise();
    } else {
        o.tipus = 0;
        ObrirDetallRegistre(o);
    }
}

void TRegistre::BotoVincleClick() {
    if (!element_) return;
    // A change whose COMMIT got no reply is read back first: the pick starts
    // from the links as stored.
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    // The pick starts from every row the window lists (a fill under way ends first).
    if (panel_) panel_->CompletarOmplir();
    QList<int> mostrats;
    for (TFila f : Arbre->Files())
        if (f->Id > 0) mostrats << f->Id;
    // The leading 0 is the limit that CrearRegistre takes off the list; as it is not 1, the trees
    // keep their multiple selection.
    QList<int> resultat = QList<int>{0} + mostrats;
    TObrirRegistre o;
    o.tipusLlista = tipusLlista_;
    o.mode = 2;
    o.ordreRecerca = 0;
    o.valorInicial = -1;
    o.resultat = &resultat;
    const bool ok = ObrirRegistre(o);
    raise();
    if (!ok) return;
    const QList<int> antic = restriccio_;
    // The new list is set before writing, because AplicarCanvisVincles puts the old one back if
    // the change is not stored. Actualitzar then searches with whichever holds.
    restriccio_ = VinclesTriats(antic, mostrats, resultat);
    AplicarCanvisVincles(antic, restriccio_);
    Actualitzar();
}

// With 1, 2 and 3 linked, 1 and 2 shown, and 2 and 5 picked, the result is 2, 3, 5: 1 was shown
// and dropped, 3 was hidden and stays, 5 is new. The old order is kept, new ids follow it and
// duplicates go.
QList<int> VinclesTriats(const QList<int>& vinculats, const QList<int>& mostrats, const QList<int>& triats) {
    // Only a shown record the user took out of the pick goes; records the
    // window's criteria hide stay linked; the picked ones not linked yet join.
    const QSet<int> triatsSet(triats.cbegin(), triats.cend());
    QSet<int> fora;
    for (int id : mostrats)
        if (!triatsSet.contains(id)) fora.insert(id);
    QList<int> r;
    QSet<int> dins;
    for (int id : vinculats)
        if (!fora.contains(id) && !dins.contains(id)) {
            r << id;
            dins.insert(id);
        }
    for (int id : triats)
        if (!dins.contains(id)) {
            r << id;
            dins.insert(id);
        }
    return r;
}

void TRegistre::AplicarCanvisVincles(QList<int> antic, QList<int> nou) {
    // The full old list is kept for the failure cases, since antic is cut down below.
    const QList<int> abans = antic;
    // Ids in both lists are taken out of both, which leaves the removals in antic and the
    // additions in nou: {1, 2, 3} against {2, 3, 5} leaves {1} and {5}. Walking backwards keeps
    // the indexes still to visit valid after removeAt.
    for (qsizetype i = antic.size() - 1; i >= 0; --i)
        if (nou.removeAll(antic[i]) > 0) antic.removeAt(i);
    if (antic.isEmpty() && nou.isEmpty()) return;
    const bool esborrar = element_->ModCan == u'S';
    const int tipus = element_->TipusVincle, origen = element_->RegOrigen;
    // Written the way the list reads them: from each record listed to the
    // origin record when the list shows the origins of links that end at it
    // (a card's notes, documents, agenda), else from the origin record.
    const bool capAOrigen = VinclesCapAOrigen();
    const auto vincle = [&](int id) { return capAOrigen ? std::pair{id, origen} : std::pair{origen, id}; };
    // Should the COMMIT get no reply: the origin record as stored (memory
    // and the lists that show it), then the window's links as stored, the
    // list loaded from them as when it opens; the user is told when they are
    // not the ones asked for.
    // Found stored, the change is the card's own as when its COMMIT
    // answers: the card that holds this list takes the stamps it gave.
    const auto moguts = std::make_shared<TSegellsMoguts>();
    // This may run after the method has returned, even after the window has closed. For that
    // reason the lists are copies, the window is a QPointer and the stamps live in a shared
    // pointer that the transaction fills.
    const TRelectura relectura(
        [llista = QPointer<TRegistre>(this), origen, treure = antic, afegir = nou, moguts] {
            if (!RellegirRegistres({origen})) return TResultatCanvi::Incert;
            // The list closed meanwhile: nothing tells its links apart.
            if (!llista || !llista->CarregarIdsVinculats()) return TResultatCanvi::Incert;
            llista->Recarregar();
            const QList<int>& vinculats = llista->Restriccio();
            bool desats = true;
            for (int id : treure) desats = desats && !vinculats.contains(id);
            for (int id : afegir) desats = desats && vinculats.contains(id);
            if (!desats) return TResultatCanvi::NoDesat;
            if (TDetallRegistre* d = llista->FitxaPropia()) d->PrendreSegell(*moguts);
            return TResultatCanvi::Desat;
        },
        TextLiteral(LiteralVinclesNoDesats));
    // Removals and additions are one change: a failure leaves the links and
    // the list as they were. The stamps of the records at both ends move
    // first, so that a card that loaded one of them before sees the change;
    // the card whose list this is takes them as its own.
    const TResultatCanvi resultat = ferTransaccio(
        marc().connexio.get(), true,
        [&] {
            // Without new stamps there is no change: a false here ends the transaction before a
            // link is touched.
            const std::optional<TSegellsMoguts> mogut = MoureSegells(QList<int>{origen} + antic + nou, marc().connexio.get());
            if (!mogut) return false;
            *moguts = *mogut;
            for (int id : std::as_const(antic)) {
                const auto [de, a] = vincle(id);
                if (!TreureVincle(tipus, de, a, esborrar, marc().connexio.get())) return false;
            }
            for (int id : std::as_const(nou)) {
                TDadesVincle v;
                v.Tipus = tipus;
                std::tie(v.Origen, v.Desti) = vincle(id);
                if (DesarVincles(v, marc().connexio.get()) <= 0) return false;
            }
            return true;
        },
        {}, relectura);
    switch (resultat) {
    case TResultatCanvi::Desat:
        if (TDetallRegistre* d = FitxaPropia()) d->PrendreSegell(*moguts);
        return;
    case TResultatCanvi::NoDesat:
        restriccio_ = abans;
        marc().ui().missatge(TextLiteral(LiteralVinclesNoDesats));
        return;
    case TResultatCanvi::Incert:
        // The user has been told that they may have been stored: the list
        // shows the links as they were until the read-back shows them as
        // stored.
        restriccio_ = abans;
        return;
    }
}

void TRegistre::CanviarDataModClick() {
    if (tipusLlista_ != 3219) return;
    // A change whose COMMIT got no reply is read back first; the rows
    // selected then are the ones stamped.
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    QList<int> ids;
    for (TFila f : Arbre->Seleccionats())
        if (f->Id > 0) ids << f->Id;
    if (ids.isEmpty()) return;
    // One stamp for them all, past the server's time and every stamp they
    // held (MoureSegells), given in the change: a card that loaded any of
    // them before sees it.
    const auto segell = std::make_shared<TDateTime>(0);
    // Should the COMMIT get no reply: the records read back (the roster
    // model and the lists of assignments follow what is stored), and the
    // user told when the stamp is not the one stored (one change: all or
    // none).
    const TRelectura relectura(
        [ids, segell] {
            // Comparing the first id is enough, as the selected records get the same stamp. The
            // second function reads the whole selection again, not just that record.
            return RellegirRegistre(
                ids.first(), [&](const std::optional<TRegistreReg>& r) { return r && MateixSegell(r->RegMod, *segell); },
                [&] { return RellegirRegistres(ids); });
        },
        TextLiteral(LiteralDataModNoCanviada));
    const TResultatCanvi resultat = ferTransaccio(marc().connexio.get(), false, [&] {
        const std::optional<TSegellsMoguts> moguts = MoureSegells(ids, marc().connexio.get());
        if (moguts) *segell = moguts->segell;
        return moguts.has_value();
    }, {}, relectura);
    switch (resultat) {
    case TResultatCanvi::Desat:
        break;
    case TResultatCanvi::NoDesat:
        marc().ui().missatge(TextLiteral(LiteralDataModNoCanviada));
        return;
    case TResultatCanvi::Incert:
        // The user has been told that it may have been stored; the read-back
        // shows what is.
        return;
    }
    if (TGrups* g = quadrant().Grups()) {
        if (TLisQuaAssig* a = g->Assignacions())
            for (int id : std::as_const(ids)) a->CarregarMultiples(id);
        g->MarcarCanvi();
    }
    Recarregar();
}

// Takes refused rows out of the selection, telling the user why, so EsborrarClick goes on with
// what remains. For deletion (E) the panel can refuse ids, as the rotations panel does; for E and
// C a record with RegTan 1 is refused, and that reason replaces the other. Closing (T) refuses
// nothing.
QStringList TRegistre::ComprovarSeleccio(QChar lletra) {
    const int titolLit = lletra == u'E' ? 71791 : lletra == u'C' ? 71795 : 91497;
    const QList<int> refusats = lletra == u'E' && panel_ ? panel_->IdsNoEsborrables() : QList<int>{};
    QStringList missatges;
    for (TFila f : Arbre->Seleccionats()) {
        int motiu = 0;
        if (lletra == u'E' && refusats.contains(f->Id)) motiu = 30317;
        if (lletra != u'T' && ValorEnterTaula(QStringLiteral("reg"), QStringLiteral("RegTan"),
                                              TCondicio(QStringLiteral("RegId = :_Id"), {{QStringLiteral("_Id"), f->Id}})) == 1)
            motiu = 71794;
        if (motiu == 0) continue;
        Arbre->Seleccionar(f, false);
        const QString text = TextLiteral(motiu) + QStringLiteral("\r\n") + TextLiteral(titolLit) +
                             QStringLiteral("\r\n\r\n") + TextLiteral(71792) + QStringLiteral(": ") +
                             CodiRegistre(f->Id, true);
        missatges << text;
        marc().ui().missatge(text);
    }
    return missatges;
}

void TRegistre::EsborrarClick(QAction* entrada) {
    if (!entrada || !entrada->isVisible()) return;
    // A removal that may have been stored is read back before anything
    // else is written; the selection is then checked against what the list
    // shows.
    if (!SeguirDespresRelectura(marc().connexio.get())) return;
    // The action is mapped to a letter for the checks and a number for the dialog: delete is E and
    // 0, copy is C and 1, close is T and 5.
    const QChar lletra = entrada == Esborrar ? u'E' : entrada == Copiar ? u'C' : u'T';
    const int tipus = lletra == u'E' ? 0 : lletra == u'C' ? 1 : 5;
    // The checks, the dialog and the reload after it are one action: a
    // server found out of reach is told once and not tried again until the
    // action has ended.
    const TAccioSencera accio;
    ComprovarSeleccio(lletra);
    if (Arbre->NombreSeleccionats() == 0) return;
    QList<int> seleccionats;
    for (TFila f : Arbre->Seleccionats())
        if (f->Id > 0) seleccionats << f->Id;
    QList<int> fets;
    bool rellegit = false;
    const int r = ConfirmarLlista(this, Arbre, tipusLlista_, tipus, &fets, &rellegit);
    ocupat(-1, this);
    if (r != 1) return;
    // Records closed whose COMMIT got no reply, read back while the dialog
    // was up: the list loads its rows as they are stored.
    if (tipus == 5 && rellegit) Recarregar();
    if (tipus == 0) {
        TreureSortits(seleccionats, fets);
        // A removal whose COMMIT lost its reply may have been stored: the
        // same once the connection is open again.
        if (marc().connexio && marc().connexio->relecturaPendent())
            marc().connexio->RellegirEnObrir([llista = QPointer<TRegistre>(this), seleccionats, fets] {
                if (llista) llista->TreureSortits(seleccionats, fets);
            });
    }
    if (tipus == 1) RecarregarCopies();
}

void TRegistre::RecarregarCopies() {
    Recarregar();
    if (tipusLlista_ == 3028)
        if (TGrups* g = quadrant().Grups()) g->MarcarCanvi();
}

void TRegistre::TreureSortits(const QList<int>& ids, const QList<int>& fets) {
    // The search lists records of every state: the rows of the records
    // that the action took out of the state the list is for (removed, or
    // deleted for good) leave it, as a card's removal drops its row.
    // States that cannot be read leave only the rows of the records the
    // dialog removed.
    const QString mostrat = estatMostrat();
    const std::optional<QHash<int, QString>> estats = EstatsRegistres(ids, tipusLlista_);
    QList<int> fora;
    // With the states read, a row goes when its record's state is not the one shown; a record that
    // is not found gives an empty text, which differs too, so it goes as well. Without the states,
    // the ids in fets decide.
    for (int id : ids)
        if (estats ? estats->value(id) != mostrat : fets.contains(id)) fora << id;
    Recarregar(fora);
}

void TRegistre::BotoRefrescClick() {
    Recarregar();
    if (Arbre->NombreFiles() <= 100 && !(mode_ == 3 && (tipusLlista_ == 30 || tipusLlista_ == 32))) BotoAmpladaClick();
}

void TRegistre::BotoAjustClick() { ConfigurarColumnes(tipusLlista_, this); }

void TRegistre::BotoAmpladaClick() {
    ocupat(1, this);
    Arbre->AjustarAmplades();
    ocupat(-1, this);
}

void TRegistre::BotoArbreClick() {
    if (Arbre->VistaJerarquia()) Arbre->DesferJerarquia();
    else Arbre->ConstruirJerarquia(windowTitle());
    Arbre->NumerarFiles();
}

void TRegistre::ArbreContextPopup(const QPoint& punt) {
    // The menu belongs to mode 1. The root row, with id 0, gets it only in lists of type 3030.
    if (mode_ != 1) return;
    const QModelIndex i = Arbre->indexAt(punt);
    TFila f = Arbre->model()->filaDe(i);
    if (!f || (f->Id == 0 && tipusLlista_ != 3030)) return;
    PopupMenu1->popup(Arbre->viewport()->mapToGlobal(punt));
}

// Returning true keeps the tree from handling the key as well. Delete works only while its menu
// entry is visible, so the key follows the same rules as the menu; F5 likewise asks the refresh
// button, which embedded lists hide.
bool TRegistre::eventFilter(QObject* o, QEvent* e) {
    if (o == Arbre && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && Esborrar->isVisible()) {
            EsborrarClick(Esborrar);
            return true;
        }
        if (k->key() == Qt::Key_F5 && !BotoRefresc->isHidden() && BotoRefresc->isEnabled()) {
            BotoRefrescClick();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            BotoVeureClick();
            return true;
        }
    }
    return TChildForm::eventFilter(o, e);
}

void TRegistre::keyPressEvent(QKeyEvent* e) { TChildForm::keyPressEvent(e); }

void TRegistre::showEvent(QShowEvent* e) {
    TChildForm::showEvent(e);
    if (mode_ == 1) {
        // showEvent can come several times for one window. The property on the MDI frame marks it
        // as connected, so the signal is connected once and this first activation is not repeated.
        if (auto* s = qobject_cast<QMdiSubWindow*>(parentWidget()); s && !s->property("registreConnectat").toBool()) {
            s->setProperty("registreConnectat", true);
            connect(s, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates abans, Qt::WindowStates ara) {
                const bool actiu = ara.testFlag(Qt::WindowActive);
                if (actiu != abans.testFlag(Qt::WindowActive)) FormActivate(actiu);
            });
            FormActivate(true);
        }
    }
}

// Lists share the main window's status bar and menu. On leaving, this one takes its texts and menu
// out; on arrival it puts them in and selects its tab, and the panel gets the chance to check for
// changes.
void TRegistre::FormActivate(bool actiu) {
    TFinestraPrincipal* f = finestraPrincipal();
    if (!actiu) {
        if (f) {
            f->TextEstat(1, QString());
            f->TextEstat(2, QString());
            f->UnirMenu(OpcioRegistre, false);
        }
        return;
    }
    if (f) {
        f->SeleccionarPestanya(property("Tag").toInt());
        f->TextEstat(2, TextEstat());
        f->UnirMenu(OpcioRegistre, true);
    }
    if (panel_) panel_->ComprovarCanvis();
    AplicarZebra();
}

// ---- opening routines -----------------------------------------------------------------------

bool ObrirRegistre(TObrirRegistre o) {
    // A main-window list exists once per type: an open one is brought to the front instead. With
    // criteria it is cleared, given the new ones and searched, in that order, as clearing later
    // would wipe them. The return is false because no new window was opened.
    if (o.mode == 1 && finestraPrincipal()) {
        if (QWidget* w = finestraPrincipal()->BuscarFillMDI(TagBase + o.tipusLlista)) {
            finestraPrincipal()->MostrarFillMDI(TagBase + o.tipusLlista);
            if (!o.criteris) return false;
            if (auto* r = qobject_cast<TRegistre*>(w)) {
                r->BotoNetejarClick(nullptr);
                r->EtiqPeriode->setText(o.titol.value_or(QString()));
                if (r->Panel()) r->Panel()->AplicarCriterisExterns(*o.criteris);
                r->BotoCercarClick(nullptr);
            }
            return false;
        }
    }
    // Read before std::move, after which o can no longer be relied on.
    const int mode = o.mode;
    TRegistre* f = TRegistre::CrearRegistre(std::move(o));
    if (!f) {
        ocupat(-1);
        return false;
    }
    if (mode == 0 || mode == 2) {
        ocupat(-1);
        // The window must survive its own close, since the answer is read from it afterwards; it
        // is deleted explicitly below.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->setWindowModality(Qt::ApplicationModal);
        QEventLoop bucle;
        // If something else deletes the window during the loop, the QPointer turns null: the loop
        // ends and the answer is false.
        QPointer<TRegistre> p(f);
        f->show();
        // The modal loop ends when the window hides (its close went through).
        while (p && p->isVisible()) bucle.processEvents(QEventLoop::WaitForMoreEvents);
        const bool ok = p && p->ResultatOk();
        delete p;
        return ok;
    }
    if (mode == 1) {
        if (TFinestraPrincipal* fp = finestraPrincipal()) {
            f->setAttribute(Qt::WA_DeleteOnClose);
            fp->AfegirFillMDI(f, TagBase + f->TipusLlista(), f->windowTitle(), f->Imatges.value(0));
            f->show();
            // A main window without an MDI area activates the list itself.
            if (!qobject_cast<QMdiSubWindow*>(f->parentWidget())) f->FormActivate(true);
        } else {
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->show();
        }
    }
    ocupat(-1);
    return true;
}

// Opens a pick limited to one record by the leading 1 in the list; with 57 preselected the list is
// {1, 57}. The answer is -1 if the window was closed without confirming, 0 if it was confirmed
// empty, else the chosen id.
int SeleccionarRegistre(int tipusLlista, int preseleccionat) {
    QList<int> resultat{1};
    if (preseleccionat > 0) resultat << preseleccionat;
    TObrirRegistre o;
    o.tipusLlista = tipusLlista;
    o.mode = 2;
    o.ordreRecerca = 0;
    o.valorInicial = -1;
    o.resultat = &resultat;
    if (!ObrirRegistre(o)) return -1;
    return resultat.isEmpty() ? 0 : resultat.first();
}
