/*
 * The roster window: it builds its tabs and panels, shows one view at a time and stores its
 * settings on closing. Activation, tab changes and period changes all lead to MostrarVista, which
 * compares the stamps last seen with those of the model, the period and the options, and refills
 * only what lags behind. For the grid the data runs from the roster through the cache efectius_ to
 * the model, the delegate and the screen; the other views come from installed hooks on first use.
 * A click in the grid can also assign a shift directly, through a buffer that is stored at once.
 */
#include "views/Efectius2.h"

#include "controls/AuxGraella.h"
#include "controls/Colors.h"
#include "controls/FinestraPrincipal.h"
#include "controls/TancarInactiu.h"
#include "data/Context.h"
#include "data/Literals.h"
#include "data/TaulaCfg.h"
#include "data/Transaccio.h"
#include "roster/ContextQuadrant.h"
#include "roster/Grups.h"
#include "roster/QuaAsg.h"
#include "roster/QuaOpcDates.h"
#include "roster/QuaOpcions.h"
#include "roster/QuaSeleccio.h"
#include "roster/ServeiRegistres.h"
#include "views/CapcaleraGraella.h"
#include "views/DimensionsGraella.h"
#include "views/GanxosQuadrant.h"
#include "views/GraellaQuadrant.h"
#include "views/ModelGraella.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int AltFiltre = 17;
// The roster window's settings that could not be stored: what was stored
// stays (literal).
constexpr int LitConfiguracioNoDesada = 700434;

QString lit(int n) { return TextLiteral(n); }

// Sets name=value in a list of name=value lines (names without case).
void posarValor(QStringList& llista, const QString& nom, const QString& valor) {
    // The equals sign belongs to the prefix, so a name that merely begins another does not match:
    // REC= leaves RECEST=1 alone. The first match is replaced in place, and with no match the pair
    // is appended.
    const QString prefix = nom + QLatin1Char('=');
    for (QString& linia : llista)
        if (linia.startsWith(prefix, Qt::CaseInsensitive)) {
            linia = prefix + valor;
            return;
        }
    llista.append(prefix + valor);
}

// A height of -1 leaves the panel's height to its layout.
QWidget* panell(QWidget* pare, const QString& nom, int alt = -1) {
    auto* p = new QWidget(pare);
    p->setObjectName(nom);
    if (alt >= 0) p->setFixedHeight(alt);
    return p;
}

void colorFons(QWidget* w, TColor color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, aQColor(color));
    w->setPalette(pal);
    // A plain child widget does not fill itself with its palette's Window colour unless this is
    // set.
    w->setAutoFillBackground(true);
}

// The popup's entries: name, action code, caption literals (none: hidden).
struct TEntradaMenu {
    const char* nom;
    const char* codi;
    int literal;
};
constexpr TEntradaMenu EntradesMenu[] = {
    {"meqAssigTor", "TOR", 35094}, {"meqAssigFes", "FES", 35083}, {"meqAssigVac", "VAC", 90239},
    {"meqAssigCic", "CTO", 30390}, {"meqAssigInc", "INC", 0},     {"meqAssigCin", "CIN", 0},
    {"meqAssigCop", "COP", 0},     {"meqAssigInt", "INT", 0},     {"meqAssigDis", "DIS", 0},
    {"meqAssigGru", "GRU", 0},     {"meqAssigCar", "CAR", 0},     {"meqAssigCan", "CAN", 0},
};
}  // namespace

// Gives the name under which the settings are kept. No user and super, in any case, are replaced
// by the machine's name, so those settings belong to the workstation instead of to a person.
QString UsuariEstat(const QString& usuari) {
    if (usuari.isEmpty() || usuari.compare(QStringLiteral("super"), Qt::CaseInsensitive) == 0)
        return marc().nomMaquina;
    return usuari;
}

// Shows the roster window, making it only when there is none: under a main window it is found by
// its tag, otherwise among the top-level widgets. The constructor fills no view, so each path that
// makes a window ends with FormActivate, which does the first fill.
void ObrirQuadrant() {
    // Without a roster model there is nothing to show.
    if (!quadrant().Grups()) return;
    TFinestraPrincipal* principal = finestraPrincipal();
    if (principal) {
        if (principal->BuscarFillMDI(TagQuadrant)) {
            principal->MostrarFillMDI(TagQuadrant);
            return;
        }
        // Raised here and lowered after the window is added; the two calls must stay paired, with
        // no return between them.
        principal->Ocupat(+1);
        auto* finestra = new TEfectius2();
        principal->AfegirFillMDI(finestra, TagQuadrant, lit(28608), finestra->windowIcon());
        // The frame's close button and Close command are greyed: the window
        // closes with the main window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget())) MostrarTancarInactiu(sub);
        principal->Ocupat(-1);
        finestra->FormActivate();
        return;
    }
    // Without a main window: one plain top-level window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TEfectius2*>(w); f && !f->property("tancada").toBool()) {
            // Reached only for a window without the tancada mark. closeEvent sets that mark
            // because a closed window stays among the top-level widgets until Qt deletes it, and
            // must not be shown again.
            f->show();
            f->raise();
            f->activateWindow();
            return;
        }
    auto* finestra = new TEfectius2();
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->setProperty("Tag", TagQuadrant);
    finestra->resize(1024, 700);
    finestra->showMaximized();
    finestra->FormActivate();
}

// ---- creation ----------------------------------------------------------------------------

TEfectius2::TEfectius2(QWidget* pare, const QString& usuari) : QWidget(pare) {
    setObjectName(QStringLiteral("Efectius2"));
    setWindowTitle(lit(28608));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    usuari_ = UsuariEstat(usuari);
    grups_ = quadrant().Grups();
    efectius_ = quadrant().Efectius();
    // Twelve consecutive literals, 19004 to 19015, in month order.
    for (int m = 0; m < 12; ++m) mesos_ << lit(19004 + m);

    // The order counts: crearControls makes the panels that crearGraella fills, crearGraella makes
    // the grid and the strip above it, and llegirEstat makes the period and the options that the
    // period frame is given next. The frame is put first in that strip, ahead of the direct
    // assignment controls.
    crearControls();
    crearGraella();
    crearMenu();
    llegirEstat();

    // The period frame, when its unit is installed.
    if (ganxosQuadrant().CrearFQuaOpcDates) {
        TCreacioVista c{this, panelOpcPer_, periode_.get(), opcions_.get(), efectius_, nullptr};
        framePeriode_ = ganxosQuadrant().CrearFQuaOpcDates(c, [this] { PeriodeCanviat(); });
        if (framePeriode_ && framePeriode_->Finestra())
            static_cast<QHBoxLayout*>(panelOpcPer_->layout())->insertWidget(0, framePeriode_->Finestra());
    }
    crearAssignacioDirecta();

    // Every stamp one second before its source: the first display rebuilds all.
    const TDateTime segon = 1.0 / 86400.0;
    // canviat asks for a later moment, so a copy set one second back makes its source count as
    // changed on the first comparison, even though the revision is copied as it is.
    modelVist_.moment = grups_ ? grups_->DarrerCanvi() - segon : -segon;
    modelVist_.revisio = grups_ ? grups_->Revisio() : 0;
    const TDateTime general = opcions_->Segell(TQuaOpcions::SegFiltres) - segon;
    periodeVist_ = TSegell{general, 0};
    for (TSegell& s : opcionsVistes_) s = TSegell{general, 0};
    // Cleared last: until here tab changes and window activations are ignored, as they would reach
    // views and options not yet made.
    creant_ = false;
}

TEfectius2::~TEfectius2() {
    // The views go before the options and the period they read.
    for (auto& v : vistes_) v.reset();
    framePeriode_.reset();
}

// Stacks the window from top to bottom: a margin, the filter bar, the tabs, the panels between two
// side margins, and a margin. The eight panels share one layout and take turns by visibility, so
// showing a view is a matter of showing its panel.
void TEfectius2::crearControls() {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(panell(this, QStringLiteral("PanelSup"), 9));

    // The filter bar: a message in the highlight colour, its label in bold yellow.
    panelControls_ = panell(this, QStringLiteral("PanelControls"), 0);
    auto* capaControls = new QHBoxLayout(panelControls_);
    capaControls->setContentsMargins(0, 0, 0, 0);
    auto* panelMissatge = panell(panelControls_, QStringLiteral("PanelMissatge"));
    colorFons(panelMissatge, Colors::clHighlight);
    auto* capaMissatge = new QHBoxLayout(panelMissatge);
    capaMissatge->setContentsMargins(4, 0, 4, 0);
    etiqFiltreAct_ = new QLabel(lit(30331) + QStringLiteral(". ") + lit(30332) + QStringLiteral("."), panelMissatge);
    etiqFiltreAct_->setObjectName(QStringLiteral("EtiqFiltreAct"));
    QFont f = etiqFiltreAct_->font();
    f.setBold(true);
    etiqFiltreAct_->setFont(f);
    etiqFiltreAct_->setStyleSheet(QStringLiteral("color: yellow"));
    etiqFiltreAct_->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; eventFilter catches the mouse release and opens the options
    // view.
    etiqFiltreAct_->installEventFilter(this);
    capaMissatge->addWidget(etiqFiltreAct_);
    capaMissatge->addStretch();
    capaControls->addWidget(panelMissatge);
    capa->addWidget(panelControls_);

    tabEfe_ = new QTabBar(this);
    tabEfe_->setObjectName(QStringLiteral("TabEfe"));
    tabEfe_->setFixedHeight(24);
    tabEfe_->setExpanding(false);
    tabEfe_->setDrawBase(true);
    const int titols[] = {36225, 30494, 10063, 36050, 30495, 14001, 30333};
    for (int v = 1; v <= 7; ++v) {
        const int i = tabEfe_->addTab(lit(titols[v - 1]));
        // Views count from 1 and tabs from 0, so each tab carries its view number as data; the
        // handlers read that and not the tab's position.
        tabEfe_->setTabData(i, v);
    }
    tabEfe_->setCurrentIndex(0);
    // QTabBar also emits this when the first tab is added, and with -1 when it has no tabs left;
    // both tests keep those from showing a view.
    connect(tabEfe_, &QTabBar::currentChanged, this, [this](int i) {
        if (!creant_ && i >= 0) MostrarVista(tabEfe_->tabData(i).toInt());
    });
    capa->addWidget(tabEfe_);

    auto* mig = new QHBoxLayout();
    mig->setSpacing(0);
    auto* esq = panell(this, QStringLiteral("PanelEsq"));
    esq->setFixedWidth(9);
    auto* dre = panell(this, QStringLiteral("PanelDre"));
    dre->setFixedWidth(9);
    auto* base = panell(this, QStringLiteral("PanelBase"));
    auto* capaBase = new QVBoxLayout(base);
    capaBase->setContentsMargins(0, 0, 0, 0);
    const char* noms[] = {"PanelGraella", "PanelTotals", "PanelTorns", "PanelHores",
                          "PanelResum",   "PanelOpcions", "PanelAssig", "PanelTaula"};
    for (int v = 1; v <= 8; ++v) {
        panells_[size_t(v)] = panell(base, QString::fromLatin1(noms[v - 1]));
        auto* c = new QVBoxLayout(panells_[size_t(v)]);
        c->setContentsMargins(0, 0, 0, 0);
        capaBase->addWidget(panells_[size_t(v)]);
        // The grid's panel starts as the one not hidden, which makes the grid the current view
        // before anything has been displayed.
        panells_[size_t(v)]->setVisible(v == VistaGraella);
    }
    colorFons(panells_[VistaOpcions], Colors::clBtnFace);
    panelPeriode_ = panell(base, QStringLiteral("PanelPeriode"));
    panelPeriode_->hide();
    mig->addWidget(esq);
    mig->addWidget(base, 1);
    mig->addWidget(dre);
    capa->addLayout(mig, 1);
    capa->addWidget(panell(this, QStringLiteral("PanelInf"), 9));
}

void TEfectius2::crearGraella() {
    QWidget* p = panells_[VistaGraella];
    panelOpcPer_ = panell(p, QStringLiteral("PanelOpcPer"), 83);
    auto* capaOpc = new QHBoxLayout(panelOpcPer_);
    capaOpc->setContentsMargins(0, 0, 0, 0);
    capaOpc->setSpacing(0);
    p->layout()->addWidget(panelOpcPer_);

    // The shift and agent tables belong to the roster; without one the model gets null for them.
    model_ = new TModelGraella(efectius_, grups_ ? grups_->Torns() : nullptr, grups_ ? grups_->Agents() : nullptr, this);
    model_->PosarTitols({QStringLiteral("#"), lit(90251), lit(36128), lit(9014), lit(30201)}, mesos_);
    if (TGrups* g = grups_) model_->PosarTextHorari([g](int torn) { return g->TextHorari(torn); });
    graella_ = new TGraellaQuadrant(p);
    graella_->PosarModel(model_);
    graella_->setColumnWidth(ColGraella::PosNumero, 40);
    p->layout()->addWidget(graella_);
    connect(graella_, &TGraellaQuadrant::ClicCella, this, &TEfectius2::GraellaClickCell);
    connect(graella_, &TGraellaQuadrant::DobleClicCella, this, &TEfectius2::GraellaDblClickCell);
    connect(graella_, &TGraellaQuadrant::MenuCella, this, &TEfectius2::menuCella);
    connect(graella_, &TGraellaQuadrant::ClicBandaDia, this, &TEfectius2::clicBandaDia);
    connect(graella_, &TGraellaQuadrant::Redimensionada, this, [this] {
        // The grid can be resized before llegirEstat has made opcions_. graellaDisposada_ is set
        // at the end of the first fill, so until then this does nothing; during closing tancant_
        // holds it off.
        if (graellaDisposada_ && !tancant_) AjustarDimensions(opcions_->AjuDim());
    });

    timerClic_ = new QTimer(this);
    timerClic_->setObjectName(QStringLiteral("TimerClic"));
    timerClic_->setSingleShot(true);
    // Started after a direct assignment: a tenth of a second later timerClicTimer drops the
    // selection and puts the focus on the row's code column.
    timerClic_->setInterval(100);
    connect(timerClic_, &QTimer::timeout, this, &TEfectius2::timerClicTimer);
}

void TEfectius2::crearAssignacioDirecta() {
    // The cast relies on crearGraella having given this panel a QHBoxLayout.
    auto* capa = static_cast<QHBoxLayout*>(panelOpcPer_->layout());
    capa->addSpacing(16);
    auto* panelEfeAsg2 = panell(panelOpcPer_, QStringLiteral("PanelEfeAsg2"));
    colorFons(panelEfeAsg2, Colors::clBtnFace);
    auto* capa2 = new QVBoxLayout(panelEfeAsg2);
    cbEfeAsg_ = new QCheckBox(lit(30380), panelEfeAsg2);
    cbEfeAsg_->setObjectName(QStringLiteral("CBEfeAsg"));
    capa2->addWidget(cbEfeAsg_);
    panelEfeAsg_ = panell(panelEfeAsg2, QStringLiteral("PanelEfeAsg"));
    colorFons(panelEfeAsg_, Colors::clBtnFace);
    auto* capa3 = new QVBoxLayout(panelEfeAsg_);
    capa3->setContentsMargins(0, 0, 0, 0);
    comboEfeAsg_ = new QComboBox(panelEfeAsg_);
    comboEfeAsg_->setObjectName(QStringLiteral("ComboEfeAsg"));
    comboEfeAsg_->setEditable(false);
    comboEfeAsg_->setMinimumContentsLength(16);
    cbDobleTorn_ = new QCheckBox(lit(30376), panelEfeAsg_);
    cbDobleTorn_->setObjectName(QStringLiteral("CBDobleTorn"));
    cbDobleTorn_->hide();
    capa3->addWidget(comboEfeAsg_);
    capa3->addWidget(cbDobleTorn_);
    capa2->addWidget(panelEfeAsg_);
    capa2->addStretch();
    panelEfeAsg_->hide();
    capa->addWidget(panelEfeAsg2);

    panelPlegar_ = panell(panelOpcPer_, QStringLiteral("PanelPlegar"));
    auto* capaPlegar = new QVBoxLayout(panelPlegar_);
    for (const char* nom : {"BotoDesplegar", "BotoPlegar"}) {
        auto* b = new QPushButton(nom == std::string_view("BotoPlegar") ? QStringLiteral("-") : QStringLiteral("+"),
                                  panelPlegar_);
        b->setObjectName(QString::fromLatin1(nom));
        b->setFixedSize(24, 24);
        capaPlegar->addWidget(b);
    }
    panelPlegar_->hide();
    capa->addWidget(panelPlegar_);
    capa->addStretch();

    connect(cbEfeAsg_, &QCheckBox::toggled, this, [this](bool actiu) {
        panelEfeAsg_->setVisible(actiu);
        // The list is loaded each time the box is ticked, so it offers the shifts in force at that
        // moment; while it stays ticked MostrarVista reloads it when the model changes.
        if (actiu) CarregarTornsAssignacio();
    });
    // activated comes only from the user's choice, not from setCurrentIndex, which is why
    // CarregarTornsAssignacio calls the same handler itself.
    connect(comboEfeAsg_, &QComboBox::activated, this, [this](int) { comboEfeAsgSelect(); });
}

// Builds the popup once; menuCella and GraellaDblClickCell only open it. An entry with literal 0
// is made without a caption and stays hidden, and each connected entry hands its code to
// ExecutarOrdre.
void TEfectius2::crearMenu() {
    menuQua_ = new QMenu(this);
    menuQua_->setObjectName(QStringLiteral("MenuQua"));
    // Until the assignment frame exists, its commands stay disabled.
    const bool frame = bool(ganxosQuadrant().CrearFQuaAssig);
    for (const TEntradaMenu& e : EntradesMenu) {
        QAction* a = menuQua_->addAction(e.literal ? lit(28556) + QLatin1Char(' ') + lit(e.literal) : QString());
        a->setObjectName(QString::fromLatin1(e.nom));
        a->setVisible(e.literal != 0);
        a->setEnabled(frame);
        const QString codi = QString::fromLatin1(e.codi);
        // GRU, CAR and CAN have no action.
        if (codi != QLatin1String("GRU") && codi != QLatin1String("CAR") && codi != QLatin1String("CAN"))
            connect(a, &QAction::triggered, this, [this, codi] { ExecutarOrdre(codi); });
    }
}

// ---- state -------------------------------------------------------------------------------

std::optional<QStringList> TEfectius2::opcionsDesades(const QString& clau) const {
    // An empty result means that nothing is to be restored, and the callers then use their
    // defaults. That is so when the user does not keep the state, when the key is missing and when
    // its value is blank.
    if (!recordarEstat_) return std::nullopt;
    const QString valor = LlegirConfUsuari(ConfQuadrant, clau, usuari_);
    if (valor.trimmed().isEmpty()) return std::nullopt;
    QStringList llista;
    // A value is a list joined with #, as desarClau writes it: CALFIX=20#DATLIM=3 gives two lines.
    // Blank pieces are dropped.
    for (const QString& tros : valor.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QString t = tros.trimmed();
        if (!t.isEmpty()) llista << t;
    }
    // Whatever the stored list says, this is set to 1: the list is read only when the state is
    // being kept.
    posarValor(llista, QStringLiteral("RECEST"), QStringLiteral("1"));
    const TDateTime hora = grups_ && grups_->Torns() ? grups_->Torns()->HoraCanvi() : TGrups::HoraCanviDia();
    const QTime t = aQTime(hora);
    // The change hour comes from the shift table, or from TGrups without one, and replaces any
    // stored value. It is written as four digits, so 6:05 becomes 0605.
    posarValor(llista, QStringLiteral("HORCAN"),
               QStringLiteral("%1%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0')));
    return llista;
}

void TEfectius2::llegirEstat() {
    // Read first, because opcionsDesades returns nothing until this flag is set.
    recordarEstat_ = LlegirConfUsuari(ConfQuadrant, QStringLiteral("ESTAT2"), usuari_) == QLatin1String("1");
    QStringList periode = opcionsDesades(QStringLiteral("OPCPERIODE"))
                              .value_or(QStringList{QStringLiteral("CALFIX=20"), QStringLiteral("DATLIM=3")});
    const TDateTime referencia = grups_ ? grups_->DataReferencia() : DataHoraLocal();
    // The period comes before the options, which are given a pointer to it. Without a roster,
    // today's local date serves as the reference.
    periode_ = std::make_unique<TQuaOpcDat>(quadrant().Servei(), &periode, grups_ ? grups_->Calendaris() : nullptr,
                                            referencia);
    const std::optional<QStringList> opcions = opcionsDesades(QStringLiteral("OPCIONS"));
    opcions_ = std::make_unique<TQuaOpcions>(periode_.get(), opcions ? &*opcions : nullptr, grups_);
    opcions_->ActualitzarColumnes();
}

// Stores one settings key and tells whether the next may be written. False stops the series:
// either an earlier change could not be settled, or this one was not stored.
bool TEfectius2::desarClau(const QString& clau, const QStringList& valors) {
    // A change before it that may have been stored (the key before, whose
    // COMMIT got no reply) is read back first; while the server is out of
    // reach (the user has been told) nothing more is written.
    // A key found not stored on being read back stops the keys after it as
    // one not stored at once does: the settings stay as stored, whole.
    if (!SeguirDespresRelectura(connexioDe(nullptr), [noDesada = clauNoDesada_] { return !*noDesada; })) return false;
    // The key's old row goes in the change that writes the new one: a save
    // that does not stand leaves what was stored, and the user is told so
    // (once: nothing more is written). Should its COMMIT get no reply, the
    // stored row tells, and the keys after it go on: the next one reads it
    // back first.
    const QString valor = valors.join(QLatin1Char('#'));
    const QString noDesat = TextLiteral(LitConfiguracioNoDesada);
    // The read-back may run after this method has returned, so it captures copies and the shared
    // flag and not the window. No answer leaves the result uncertain, the same value means stored,
    // and any other value raises the flag that stops the following keys.
    const TRelectura relectura(
        [clau, usuari = usuari_, valor, noDesada = clauNoDesada_] {
            const std::optional<QString> desat = ConfUsuariDesada(ConfQuadrant, clau, usuari);
            if (!desat) return TResultatCanvi::Incert;
            if (*desat == valor) return TResultatCanvi::Desat;
            *noDesada = true;
            return TResultatCanvi::NoDesat;
        },
        noDesat);
    const TResultatCanvi r = DesarConfUsuari(ConfQuadrant, clau, usuari_, QString(), valor, nullptr, relectura);
    DirResultat(r, noDesat);
    return r != TResultatCanvi::NoDesat;
}

// Stores the settings at closing. It must run while the views still exist, since the options view
// writes its controls into opcions_ here and the others supply their own lists.
void TEfectius2::DesarEstat() {
    // A new flag for each save: a read-back still pending from an earlier one keeps its own and
    // cannot stop this series.
    clauNoDesada_ = std::make_shared<bool>(false);
    if (TVistaQuadrant* o = VistaCreada(VistaOpcions)) o->DesarOpcions();
    // With the state not to be kept, only the ESTAT2 key is deleted. The other keys may remain
    // stored, but opcionsDesades ignores them as long as ESTAT2 is not 1.
    if (!opcions_->RECEST) {
        if (SeguirDespresRelectura(connexioDe(nullptr))) {
            const QString noDesat = TextLiteral(LitConfiguracioNoDesada);
            const TRelectura relectura(
                [usuari = usuari_] {
                    const std::optional<QString> desat = ConfUsuariDesada(ConfQuadrant, QStringLiteral("ESTAT2"), usuari);
                    if (!desat) return TResultatCanvi::Incert;
                    // Here success is the absence of a value: a null string counts as deleted, and
                    // anything else as not deleted.
                    return desat->isNull() ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
                },
                noDesat);
            DirResultat(EsborrarConfUsuari(ConfQuadrant, QStringLiteral("ESTAT2"), usuari_, nullptr, relectura),
                        noDesat);
        }
        return;
    }
    // The keys go in this order and the first failure ends the save, because || evaluates no
    // further call once one has returned false.
    if (!desarClau(QStringLiteral("ESTAT2"), {QStringLiteral("1")}) ||
        !desarClau(QStringLiteral("OPCIONS"), opcions_->Desar()) ||
        !desarClau(QStringLiteral("OPCPERIODE"), periode_->EscriureOpcions()))
        return;
    // Each view's key, and whether its list comes from OpcionsHores or from OpcionsPeriode.
    const struct {
        const char* clau;
        int vista;
        bool hores;
    } vistes[] = {{"OPCTORNS", VistaTorns, false}, {"OPCHORES", VistaHores, true}, {"OPCRESUM", VistaResum, false}};
    for (const auto& v : vistes) {
        const QString clau = QString::fromLatin1(v.clau);
        // A view this window never showed leaves what it stored as it was.
        if (TVistaQuadrant* vista = VistaCreada(v.vista))
            if (!desarClau(clau, v.hores ? vista->OpcionsHores() : vista->OpcionsPeriode())) return;
    }
}

// ---- stamps ------------------------------------------------------------------------------

bool TEfectius2::canviat(const TSegell& copia, TDateTime moment, quint64 revisio) {
    // Either sign is enough. The revision catches a change that does not move the time forward: a
    // copy with moment 10.5 and revision 3 lags behind a source with 10.5 and 4.
    return moment > copia.moment || revisio != copia.revisio;
}

// Compares one of the options' stamps with the copy of the same index; prendreOpcio brings that
// copy up to date once the change has been dealt with.
bool TEfectius2::canviOpcio(int segell) const {
    const auto s = TQuaOpcions::TSegell(segell);
    return canviat(opcionsVistes_[size_t(segell)], opcions_->Segell(s), opcions_->Revisio(s));
}

void TEfectius2::prendreOpcio(int segell) {
    const auto s = TQuaOpcions::TSegell(segell);
    opcionsVistes_[size_t(segell)] = TSegell{opcions_->Segell(s), opcions_->Revisio(s)};
}

bool TEfectius2::modelCanviat() const {
    // Without a roster the model never counts as changed.
    return grups_ && canviat(modelVist_, grups_->DarrerCanvi(), grups_->Revisio());
}

void TEfectius2::prendreModel() {
    if (grups_) modelVist_ = TSegell{grups_->DarrerCanvi(), grups_->Revisio()};
}

// ---- views -------------------------------------------------------------------------------

int TEfectius2::VistaActual() const {
    // isHidden tells what was set on the panel itself, so the answer also holds while the window
    // is not on screen, when isVisible would be false for each panel.
    for (int v = 1; v <= 7; ++v)
        if (!panells_[size_t(v)]->isHidden()) return v;
    return 0;
}

TVistaQuadrant* TEfectius2::VistaCreada(int vista) const {
    // View 1, the grid, has no object here, and a view not shown yet gives null as well: callers
    // must test the result.
    return vista >= 2 && vista <= 7 ? vistes_[size_t(vista)].get() : nullptr;
}

// Makes a view the first time it is wanted; later calls return at once. When its hook is not
// installed the slot stays null and the panel is shown empty.
void TEfectius2::crearVista(int vista) {
    if (vistes_[size_t(vista)]) return;
    TGanxosQuadrant& g = ganxosQuadrant();
    const TCrearVista* crear = nullptr;
    QString clau;
    switch (vista) {
    case VistaTotals: crear = &g.CrearFQuaTotals2; break;
    case VistaTorns: crear = &g.CrearFQuaTorns, clau = QStringLiteral("OPCTORNS"); break;
    case VistaHores: crear = &g.CrearFQuaHores, clau = QStringLiteral("OPCHORES"); break;
    case VistaResum: crear = &g.CrearFQuaResum, clau = QStringLiteral("OPCRESUM"); break;
    case VistaOpcions: crear = &g.CrearFQuaOpcions; break;
    case VistaAssig: crear = &g.CrearFQuaAssig; break;
    default: return;
    }
    if (!crear || !*crear) return;
    const std::optional<QStringList> desades = clau.isEmpty() ? std::nullopt : opcionsDesades(clau);
    // The last member points to a local list, so the stored lines are there only while the hook
    // runs.
    TCreacioVista c{this, panells_[size_t(vista)], periode_.get(), opcions_.get(), efectius_,
                    desades ? &*desades : nullptr};
    vistes_[size_t(vista)] = (*crear)(c);
    if (TVistaQuadrant* v = vistes_[size_t(vista)].get(); v && v->Finestra())
        panells_[size_t(vista)]->layout()->addWidget(v->Finestra());
}

// Brings a view up to date and shows it, and is also the way to refresh the one already shown. The
// model is checked before the early return, so a changed roster clears the cache and the buffer
// whichever view is asked for.
void TEfectius2::MostrarVista(int vista) {
    if (vista < VistaGraella || vista > VistaAssig) return;
    // 1. Model check.
    const bool canviModel = modelCanviat();
    if (canviModel) {
        if (framePeriode_) framePeriode_->RecarregarCalendaris();
        if (efectius_) efectius_->Esborrar(0);
        // The whole cache is gone: the grid refills at its next show,
        // whichever view is shown now (the others refill only their days).
        cacheBuidada_ = true;
        if (cbEfeAsg_->isChecked()) CarregarTornsAssignacio();
        // Buffered edits were made on the old model.
        buffer_.reset();
        // Taken once the reloading above is done, so the next activation does not clear the cache
        // again for the same change.
        prendreModel();
    }
    // 2. Nothing to do for the visible view when nothing changed.
    const int actual = VistaActual();
    const bool canviPeriode = canviat(periodeVist_, periode_->Segell(), periode_->Revisio());
    // Changed options do not count here: the current view is left as it is, and the grid compares
    // their stamps when it is next shown from another view.
    if (!primeraPendent_ && !canviModel && vista == actual && !canviPeriode) return;
    // 3. Leaving the options view writes its controls into the options.
    if (vista != actual && actual == VistaOpcions)
        if (TVistaQuadrant* o = VistaCreada(VistaOpcions)) o->DesarOpcions();
    // 4. The view.
    if (vista == VistaGraella) {
        if (framePeriode_) framePeriode_->Mostrar();
        using S = TQuaOpcions::TSegell;
        // The model changed while another view was shown counts as a change here.
        const bool refer = canviModel || cacheBuidada_;
        // The cache is calculated again only for what alters its agents, days or shifts. A change
        // of shading, for instance, goes straight to OmplirGraella, which repaints from the cache
        // as it is.
        if (refer || canviPeriode || canviOpcio(S::SegColumnes) || canviOpcio(S::SegColumnesDerivades) ||
            canviOpcio(S::SegFiltres) || canviOpcio(S::SegFiltreActiu))
            CalcularDies(periode_->Dies());
        cacheBuidada_ = false;
        mostrarPanell(vista);
        // Comes after CalcularDies, because the grid's days and rows are taken from the cache it
        // fills.
        OmplirGraella(refer);
    } else {
        crearVista(vista);
        mostrarPanell(vista);
        if (TVistaQuadrant* v = VistaCreada(vista)) {
            if (vista == VistaOpcions)
                v->Mostrar();
            else
                v->Actualitzar(efectius_);
        }
    }
    actualitzarFiltre(vista);
}

void TEfectius2::mostrarPanell(int vista) {
    // The loop includes panel 8, which has no tab and no view number accepted by MostrarVista, so
    // it stays hidden.
    for (int v = 1; v <= 8; ++v) panells_[size_t(v)]->setVisible(v == vista);
    panelPeriode_->hide();
}

void TEfectius2::actualitzarFiltre(int vista) {
    // One filter in force is enough to open the bar to 17 pixels. On the options view it is
    // closed, as the click on its label leads there.
    const bool filtre = opcions_->FiltreAgents() || opcions_->FiltreGrups() || opcions_->FiltreCarrecs() ||
                        opcions_->FiltreTorns() || opcions_->FiltreIncidencies();
    panelControls_->setFixedHeight(vista != VistaOpcions && filtre ? AltFiltre : 0);
}

void TEfectius2::SeleccionarVista(int vista) {
    if (vista < VistaGraella || vista > VistaAssig || VistaActual() == vista) return;
    for (int i = 0; i < tabEfe_->count(); ++i)
        if (tabEfe_->tabData(i).toInt() == vista) {
            // Moving the tab would itself call MostrarVista through currentChanged; with the
            // signal blocked the view is shown once, by the call below.
            const QSignalBlocker bloqueig(tabEfe_);
            tabEfe_->setCurrentIndex(i);
        }
    MostrarVista(vista);
}

// Runs each time the window is activated, so MostrarVista must be cheap when nothing has changed.
// It is skipped while this window is closing, while the main window permits closing, and when the
// options view reports through DesplegableTancat that this activation is not to refresh.
void TEfectius2::FormActivate() {
    if (tancant_) return;
    if (TFinestraPrincipal* p = finestraPrincipal(); p && p->TancamentPermes()) return;
    if (TVistaQuadrant* o = VistaCreada(VistaOpcions); o && o->DesplegableTancat()) return;
    MostrarVista(VistaActual() ? VistaActual() : VistaGraella);
}

void TEfectius2::CalcularDies(const QList<int>& dies) {
    if (!efectius_) return;
    // The shift filter only while it is in force.
    const QList<int> filtre = opcions_->FiltreTorns() ? opcions_->Filtre(QLatin1Char('T')) : QList<int>();
    efectius_->Calcular(opcions_->AgentsVisibles(), dies, filtre, false);
}

void TEfectius2::PeriodeCanviat() {
    // The top row is kept by its number, since a rebuild replaces the rows; it is -1 when the grid
    // is empty. The agent in that row may be another one afterwards.
    const int dalt = graella_->rowAt(0);
    MostrarVista(VistaActual());
    Ordenar(model_->ColumnaOrdre());
    // The row may no longer exist after the rebuild, hence the bounds. Its position counts from
    // the viewport's top, so the bar's present value is added: -40 with the bar at 100 gives 60.
    if (dalt >= 0 && dalt < model_->rowCount()) graella_->verticalScrollBar()->setValue(graella_->rowViewportPosition(dalt) +
                                                                                        graella_->verticalScrollBar()->value());
}

// ---- the grid ----------------------------------------------------------------------------

QList<int> TEfectius2::diesVisibles() {
    QList<int> dies = periode_->Dies();
    // Without this option each day of the period gets a column. With it DiesAmbTorns picks the
    // days from the cache, for the agents shown and the shift filter in force, so the cache must
    // be filled first.
    if (!opcions_->DiesBuits()) return dies;
    const QList<int> filtre = opcions_->FiltreTorns() ? opcions_->Filtre(QLatin1Char('T')) : QList<int>();
    return DiesAmbTorns(efectius_, dies, opcions_->AgentsVisibles(), filtre);
}

// Rebuilds the grid in full when anything its rows, days or colours depend on has changed, and
// otherwise touches at most the grouping. The column widths and cell sizes come last, because they
// depend on the rows and on the grouping.
void TEfectius2::OmplirGraella(bool canviModel) {
    using S = TQuaOpcions::TSegell;
    // What the rows, the days and the painting depend on.
    static constexpr S Graella[] = {
        S::SegFiltres,  S::SegFiltreActiu, S::SegColumnes,   S::SegColumnesDerivades, S::SegOmbreig,
        S::SegIncidencies, S::SegTorns,    S::SegDiesBuits, S::SegAgentsBuits,       S::SegTornsBuits};
    bool complet = canviModel || primeraPendent_ || canviat(periodeVist_, periode_->Segell(), periode_->Revisio());
    for (S s : Graella) complet = complet || canviOpcio(s);
    if (complet) {
        // Agrupar returns at once for a grouping already in force, so the old one is dropped here
        // and built again below over the new rows.
        Desagrupar();
        TCriterisFiles criteris;
        criteris.filtreGrups = opcions_->FiltreGrups();
        criteris.filtreCarrecs = opcions_->FiltreCarrecs();
        criteris.grups = opcions_->Filtre(QLatin1Char('G'));
        criteris.carrecs = opcions_->Filtre(QLatin1Char('C'));
        criteris.columnaGrup = opcions_->MostrarGrup();
        criteris.columnaCarrec = opcions_->MostrarCarrec();
        graella_->selectionModel()->clear();
        // The painting settings are passed before the fill, so the new cells are drawn with them
        // from the start.
        model_->PosarPintura(opcions_->OmbrejarColumnes(), opcions_->VeureIncidencies(), opcions_->VeureTorns());
        model_->Omplir(diesVisibles(), opcions_->AgentsVisibles(), criteris);
        ++reconstruccions_;
        periodeVist_ = TSegell{periode_->Segell(), periode_->Revisio()};
        // Only the stamps listed above are taken. Grouping has its own below, which lets a change
        // of grouping alone skip the refill.
        for (S s : Graella) prendreOpcio(s);
    }
    if (canviModel || complet || canviOpcio(S::SegAgrupacio)) {
        if (opcions_->Agrupacio() != 0)
            Agrupar(opcions_->Agrupacio());
        else
            Desagrupar();
        prendreOpcio(S::SegAgrupacio);
    }
    if (complet) mesuraColumnes();
    panelPlegar_->setVisible(opcions_->Agrupar());
    // From here on a resize of the grid may call AjustarDimensions. The call that follows needs
    // the fixed columns' widths, which mesuraColumnes has just set.
    graellaDisposada_ = true;
    AjustarDimensions(opcions_->AjuDim());
    primeraPendent_ = false;
}

void TEfectius2::mesuraColumnes() {
    // The name column from the names, once per fill; the code column too.
    const QFontMetrics fm(graella_->font());
    const auto mesura = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
    graella_->PosarAmpleColumna(ColGraella::PosCodi, model_->AmpleMaxim(ColGraella::PosCodi, mesura) + 10);
    // A width of 0 takes the place of a column that the options hide; the others get their widest
    // text plus 10 pixels. Group and position are measured by their captions and not by their
    // cells.
    graella_->PosarAmpleColumna(ColGraella::PosNom, opcions_->ColumnaVisible(QLatin1Char('N'))
                                                        ? model_->AmpleMaxim(ColGraella::PosNom, mesura) + 10
                                                        : 0);
    graella_->PosarAmpleColumna(ColGraella::PosGrup, opcions_->MostrarGrup() ? fm.horizontalAdvance(lit(30201)) + 10 : 0);
    graella_->PosarAmpleColumna(ColGraella::PosCarrec,
                                opcions_->MostrarCarrec() ? fm.horizontalAdvance(lit(36128)) + 10 : 0);
    graella_->PosarAmpleColumna(ColGraella::PosNumero, model_->Agrupacio() ? 20 : 40);
    // A period without days: its one column carries nothing and is not painted.
    if (model_->DiaColumna(ColGraella::Fixes) <= 0) graella_->PosarAmpleColumna(ColGraella::Fixes, 0);
    else graella_->setColumnHidden(ColGraella::Fixes, false);
}

// Sorts again by a column in the direction already in force, as after a rebuild. Columns before
// PosCodi or past the last one are ignored, which covers a model without a sort column as long as
// it reports a number outside that range.
void TEfectius2::Ordenar(int columna) {
    if (columna < ColGraella::PosCodi || columna >= model_->columnCount()) return;
    graella_->selectionModel()->clear();
    OrdenarMantenintOcultes(graella_, columna, model_->Ordre());
}

void TEfectius2::clicBandaDia(int columna) {
    if (columna == ColGraella::PosNumero) return;
    if (TModelGraella::EsColumnaDia(columna) && model_->DiaColumna(columna) <= 0) return;
    // A click on the column already sorted upwards turns it downwards; another column, or the same
    // one sorted downwards, starts upwards. Three clicks on one new column give up, down, up.
    const Qt::SortOrder ordre = columna == model_->ColumnaOrdre() && model_->Ordre() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    graella_->selectionModel()->clear();
    OrdenarMantenintOcultes(graella_, columna, ordre);
}

void TEfectius2::Agrupar(int identificador) {
    if (model_->Agrupacio() == identificador) return;
    // Grouping moves the rows, so a selection held by row and column would end up on other cells;
    // it is cleared first, here and in Desagrupar.
    graella_->selectionModel()->clear();
    model_->Agrupar(identificador);
    // While grouped, one column stays fixed and the number column narrows to 20 pixels; Desagrupar
    // restores both.
    graella_->PosarColumnesFixes(model_->Agrupacio() ? 1 : ColGraella::Fixes);
    graella_->PosarAmpleColumna(ColGraella::PosNumero, model_->Agrupacio() ? 20 : 40);
}

void TEfectius2::Desagrupar() {
    if (!model_->Agrupacio()) return;
    graella_->selectionModel()->clear();
    model_->Desagrupar();
    graella_->PosarColumnesFixes(ColGraella::Fixes);
    graella_->PosarAmpleColumna(ColGraella::PosNumero, 40);
}

void TEfectius2::AjustarDimensions(int mode) {
    int altFixes = graella_->horizontalHeader()->height();
    const int files = model_->rowCount();
    const int dies = model_->columnCount() - ColGraella::Fixes;
    // Each column past the fixed ones counts as a day. An empty grid gives 0 rows, and the result
    // is then marked as not valid, which AplicarDimensions receives as it is.
    const TDimensionsGraella d = CalcularDimensions(mode, graella_->width(), graella_->height(), graella_->AmpleFixes(),
                                                    altFixes, dies, files);
    graella_->AplicarDimensions(d);
}

// ---- selection and popup -----------------------------------------------------------------

std::unique_ptr<TQuaSel> TEfectius2::Seleccio() {
    return SeleccioDeRangs(*model_, graella_->selectionModel()->selection());
}

void TEfectius2::menuCella(int fila, int columna, const QPoint& global) {
    if (model_->DiaColumna(columna) <= 0) return;
    const TClauEfe* k = model_->Clau(fila);
    // The popup opens only on a day that the cache holds for the row's own key, so not on one
    // spent in another group or position.
    if (!k || !efectius_ || !efectius_->DiaDeClau(*k, model_->DiaColumna(columna))) return;
    menuQua_->popup(global);
}

void TEfectius2::ExecutarOrdre(const QString& codi) {
    // Read before the view changes, since MostrarVista may clear the cache. The selection is owned
    // here and ends with this method; the view is given a reference to it.
    const std::unique_ptr<TQuaSel> sel = Seleccio();
    if (sel->NumAgents() <= 0) return;
    SeleccionarVista(VistaAssig);
    if (TVistaQuadrant* v = VistaCreada(VistaAssig)) v->PrepararAssignacio(codi, *sel);
}

void TEfectius2::GraellaDblClickCell(int fila, int columna) {
    if (fila < 0 || fila >= model_->rowCount() || columna < 0 || columna >= model_->columnCount()) return;
    const TClauEfe* k = model_->Clau(fila);
    if (!k || !grups_ || !grups_->Agents()->Agent(k->agent)) return;
    // On these fixed columns a double click opens the agent's record, provided that hook is
    // installed.
    if (columna == ColGraella::PosCodi || columna == ColGraella::PosCarrec || columna == ColGraella::PosNom ||
        columna == ColGraella::PosGrup) {
        if (ganxosQuadrant().ObrirDetallRegistre) ganxosQuadrant().ObrirDetallRegistre(k->agent, 3028, this);
        return;
    }
    // With direct assignment ticked a click already assigns, so a double click does not open the
    // popup as well.
    if (!TModelGraella::EsColumnaDia(columna) || cbEfeAsg_->isChecked()) return;
    if (!efectius_ || !efectius_->DiaDeClau(*k, model_->DiaColumna(columna))) return;
    const QRect r = graella_->visualRect(model_->index(fila, columna));
    menuQua_->popup(graella_->viewport()->mapToGlobal(r.topLeft()));
}

// ---- direct assignment -------------------------------------------------------------------

void TEfectius2::CarregarTornsAssignacio() {
    const int abans = comboEfeAsg_->currentData().toInt();
    comboEfeAsg_->clear();
    if (!grups_) return;
    const QDate referencia = aQDate(grups_->DataReferencia());
    // Goes back to Monday, as dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday is 3,
    // so 1 - 3 moves it two days back. The range then ends on the Sunday.
    const QDate inici = referencia.addDays(1 - referencia.dayOfWeek());
    auto torns = grups_->TornsActius(DataHora(inici), DataHora(inici.addDays(6)));
    grups_->OrdenarTorns(torns);
    for (const auto& t : torns)
        if (t.second) comboEfeAsg_->addItem(t.first, t.second->TorId);
    const int i = comboEfeAsg_->findData(abans);
    // A shift no longer in the list leaves nothing chosen, and GraellaClickCell does nothing until
    // the user picks one.
    comboEfeAsg_->setCurrentIndex(i >= 0 ? i : -1);
    comboEfeAsgSelect();
}

void TEfectius2::comboEfeAsgSelect() {
    const TTorn* t = grups_ ? grups_->Torn(comboEfeAsg_->currentData().toInt()) : nullptr;
    const bool total = t && t->EsDeClasseTotal();
    cbDobleTorn_->setVisible(total);
    // Unticked as it is hidden: GraellaClickCell reads this box, and a tick out of sight would
    // still take effect.
    if (!total) cbDobleTorn_->setChecked(false);
}

// Assigns the chosen shift to the clicked day: checks the cell, works out the day's new shifts in
// the buffer, stores them and starts the timer that moves the focus. A click that changes nothing
// ends before the storing.
void TEfectius2::GraellaClickCell(int fila, int columna) {
    if (!cbEfeAsg_->isChecked() || comboEfeAsg_->currentIndex() < 0) return;
    if (model_->DiaColumna(columna) < 1 || !model_->Clau(fila) || !grups_) return;
    // An earlier change that may have been stored is read back first: the
    // grid then shows what is stored, and the click goes on from it (a day
    // found holding the shift has nothing left to store).
    if (!SeguirDespresRelectura(grups_->Servei() ? grups_->Servei()->Connexio() : nullptr)) return;
    // Day and key are asked for again after the read-back, which may have refilled the grid: the
    // row can now stand for another agent, or have no key.
    const int dia = model_->DiaColumna(columna);
    const TClauEfe* k = model_->Clau(fila);
    const int torn = comboEfeAsg_->currentData().toInt();
    if (dia < 1 || !k || k->agent < 1 || torn == 0 || !efectius_) return;
    const int agent = k->agent;
    if (!efectius_->Dia(agent, dia)) return;
    // The day must be of the row's group and position.
    TQuaEfeAgeDia* registre = efectius_->DiaDeClau(*k, dia);
    if (!registre) return;
    const QList<int> actuals = registre->LlistaTorns();
    // The buffer starts from the day as the cache holds it: a day it holds
    // otherwise is stale (the cache was refilled or a save rolled back).
    if (buffer_ && buffer_->Canviat(agent, dia, actuals)) buffer_.reset();
    if (!buffer_) buffer_ = std::make_unique<TQuaAsg>(grups_->Torns());
    const bool doble = cbDobleTorn_->isChecked();
    // Clicar gives the day's shifts after the click, starting from those in the cache; Canviat
    // then tells whether they differ from it.
    const QList<int> nous = buffer_->Clicar(torn, agent, dia, doble, actuals);
    if (!buffer_->Canviat(agent, dia, actuals)) return;
    desarAssignacio(fila, columna, agent, dia, nous);
    refocusFila_ = fila;
    refocusColumna_ = ColGraella::PosCodi;
    timerClic_->start();
}

void TEfectius2::desarAssignacio(int fila, int columna, int agent, int dia, const QList<int>& nous) {
    // Saving needs the roster's cycles with the rotations of the shifts module, and a buffer that
    // holds this day.
    if (!grups_->Cicles() || !grups_->Cicles()->Rotacions(ModulTorns) || !buffer_->TornsDia(agent, dia)) return;
    // Our own save moves the model's stamp; when nothing else had moved it,
    // the window takes it as seen, so the next activation does not refill.
    const bool vist = !modelCanviat();
    // Should the COMMIT get no reply, the grid shows what is read back once
    // the connection is open again (the model changed: the view refills).
    const auto rellegit = [finestra = QPointer<TEfectius2>(this)] {
        // The guarded pointer is null once the window has been deleted, and tancant_ covers the
        // time in which it is closing: the read-back can arrive in either case.
        if (finestra && !finestra->tancant_) finestra->MostrarVista(finestra->VistaActual());
    };
    // The cell shows the day's new shifts once they are stored: while the
    // change waits (for another workstation's turn) and when the user is
    // told that it was not stored, it shows the day as it stands.
    switch (buffer_->DesarCanvi(*grups_, agent, dia, 0, rellegit)) {
    case TResultatCanvi::Desat:
        // The cache first and then the cell, which is painted from it.
        efectius_->PosarTornsDia(agent, dia, nous);
        model_->CellaCanviada(fila, columna);
        if (vist) prendreModel();
        return;
    case TResultatCanvi::NoDesat:  // the user has been told
    case TResultatCanvi::Incert:   // told, and read back
        // The model is as before: the buffer goes back to the day's shifts
        // until a read-back shows what is stored.
        buffer_.reset();
        return;
    }
}

void TEfectius2::timerClicTimer() {
    timerClic_->stop();
    graella_->Desseleccionar();
    // The grid may have been refilled with fewer rows since the click, hence the bound. NoUpdate
    // moves the current cell without selecting it.
    if (refocusFila_ >= 0 && refocusFila_ < model_->rowCount()) {
        const QModelIndex i = model_->index(refocusFila_, refocusColumna_);
        graella_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        graella_->setFocus();
    }
}

// ---- events ------------------------------------------------------------------------------

bool TEfectius2::eventFilter(QObject* objecte, QEvent* e) {
    if (objecte == etiqFiltreAct_ && e->type() == QEvent::MouseButtonRelease) {
        SeleccionarVista(VistaOpcions);
        return true;
    }
    return QWidget::eventFilter(objecte, e);
}

bool TEfectius2::event(QEvent* e) {
    // Activation can reach the window while it is being built, before there are options or a
    // period to compare.
    if (e->type() == QEvent::WindowActivate && !creant_) FormActivate();
    return QWidget::event(e);
}

// Closes the window only when there is no main window or it permits closing; otherwise the event
// is refused. The state is stored before the views go, since their settings are read from them.
void TEfectius2::closeEvent(QCloseEvent* e) {
    TFinestraPrincipal* principal = finestraPrincipal();
    if (principal && !principal->TancamentPermes()) {
        e->ignore();
        return;
    }
    // A second close event is accepted at once, so the state is not stored twice.
    if (tancant_) {
        e->accept();
        return;
    }
    // Set before storing: an activation, a resize or a read-back that arrives from here on must
    // not refill the grid.
    tancant_ = true;
    DesarEstat();
    model_->Desagrupar();
    buffer_.reset();
    if (principal) principal->TreurePestanya(TagQuadrant);
    for (auto& v : vistes_) v.reset();
    // Lets ObrirQuadrant pass over this window until its deletion, which the attribute below
    // brings about after the event is accepted.
    setProperty("tancada", true);
    setAttribute(Qt::WA_DeleteOnClose);
    e->accept();
}
