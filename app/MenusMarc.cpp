#include "app/MenusMarc.h"

#include "app/FinestraMdi.h"
#include "app/Splash.h"
#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "controls/Botons.h"
#include "controls/Recursos.h"
#include "data/ConsultesModuls.h"
#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/ParametresPrograma.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QMenuBar>
#include <QUrl>
#include <algorithm>

namespace menus {

QList<int> ModulsBotonsRapids(bool autoritzat) {
    QList<int> r{3002, 3030, 3213, 3105, 3055, 3224, 3219, 3034, 1002, 3125, 3010};
    if (autoritzat) r << 30;
    return r;
}

QList<QPair<int, int>> BotonsRapids(const std::function<bool(int)>& permes, bool autoritzat) {
    QList<QPair<int, int>> r;
    if (permes(3028)) r.append({3028, 90});
    const QList<int> llista = ModulsBotonsRapids(autoritzat);
    for (int p = 0; p < llista.size(); ++p)
        if (permes(llista[p])) r.append({llista[p], 89 - p});
    // The presence-control button is no module: it is always there.
    r.append({IdControlPresencial, 87 - int(llista.size())});
    return r;
}

int AmpladaBarraEines(const QList<TBotoBarra>& botons) {
    int dreta = 0, acabar = 0;
    for (const TBotoBarra& b : botons) {
        if (b.nom == QLatin1String("BotoAcabarPetit")) {
            acabar = b.ample;
            continue;
        }
        if (b.visible && !b.glow) dreta = std::max(dreta, b.esquerra + b.ample);
    }
    return dreta + acabar + 7;
}

void DisposarBarraEines(QList<TBotoBarra>& botons, int ampleBarra, int idioma) {
    const auto boto = [&](const char* nom) -> TBotoBarra* {
        for (TBotoBarra& b : botons)
            if (b.nom == QLatin1String(nom)) return &b;
        return nullptr;
    };
    // The fixed buttons are placed from the right below, whatever their
    // left edge was, so a narrow toolbar never puts them among the quick ones.
    static const QStringList fixos{QStringLiteral("BotoAcabarPetit"), QStringLiteral("BotoSugerencies"),
                                   QStringLiteral("BotoSmartphone"),  QStringLiteral("BotoManual"),
                                   QStringLiteral("BotoYoutube"),     QStringLiteral("BotoAturar")};
    QList<TBotoBarra*> ordre;
    for (TBotoBarra& b : botons)
        if (b.glow && b.visible && !fixos.contains(b.nom)) ordre << &b;
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](const TBotoBarra* a, const TBotoBarra* b) { return a->esquerra < b->esquerra; });
    int x = 5;
    for (TBotoBarra* b : ordre) {
        b->esquerra = x;
        x += b->ample + 1;
    }
    TBotoBarra* acabar = boto("BotoAcabarPetit");
    if (!acabar) return;
    const int w = AmpladaBarraEines(botons);
    acabar->esquerra = (w < ampleBarra ? ampleBarra : w) - acabar->ample - 5;
    const auto abans = [](TBotoBarra* b, const TBotoBarra* seguent) {
        if (b && seguent) b->esquerra = seguent->esquerra - 2 - b->ample;
    };
    TBotoBarra* sug = boto("BotoSugerencies");
    TBotoBarra* smart = boto("BotoSmartphone");
    TBotoBarra* manual = boto("BotoManual");
    abans(sug, acabar);
    if (idioma > 2) {
        abans(smart, sug);
    } else {
        abans(manual, sug);
        abans(smart, manual);
    }
    abans(boto("BotoYoutube"), smart);
    abans(boto("BotoAturar"), acabar);
    // Quick buttons that would run under the fixed group do not show.
    int limit = acabar->esquerra;
    for (const TBotoBarra& b : botons)
        if (b.visible && fixos.contains(b.nom) && b.nom != QLatin1String("BotoAturar"))
            limit = std::min(limit, b.esquerra);
    for (TBotoBarra* b : ordre) b->cap = b->esquerra + b->ample <= limit - 2;
}

QStringList Acceleradors(const QStringList& titols) {
    QStringList r;
    QString usades;
    for (QString t : titols) {
        t.remove(QLatin1Char('&'));
        // The first letter of the title that no earlier title took; the
        // first letter at all when every one is taken.
        qsizetype triada = -1, primera = -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (!t.at(i).isLetterOrNumber()) continue;
            if (primera < 0) primera = i;
            if (!usades.contains(t.at(i).toLower())) {
                triada = i;
                break;
            }
        }
        if (triada < 0) triada = primera;
        if (triada >= 0) {
            usades += t.at(triada).toLower();
            t.insert(triada, QLatin1Char('&'));
        }
        r << t;
    }
    return r;
}

QString AdrecaWeb(int idioma) {
    return idioma == 1 || idioma == 2 ? AdrecesProducte::Web : AdrecesProducte::WebAltres;
}

QString AdrecaSmartphone(int idioma) {
    return idioma > 2 ? AdrecesProducte::SmartphoneAltres : AdrecesProducte::Smartphone;
}

}  // namespace menus

using namespace menus;

namespace {
void obrir(const QString& adreca) { QDesktopServices::openUrl(QUrl(adreca)); }
// Hints of the tool bar's fixed buttons and of the presence-control button.
constexpr int LitControlPresencial = 37230, LitTutorial = 700363, LitManual = 700364, LitSuggeriments = 700365;
}  // namespace

TMenusMarc::TMenusMarc(QMainWindow& finestra, TFinestraMdi& mdi, TServeis serveis)
    : QObject(&finestra), finestra_(finestra), mdi_(mdi), serveis_(std::move(serveis)) {
    setObjectName(QStringLiteral("MenusMarc"));
    QMenuBar* barra = finestra.menuBar();
    barra->setObjectName(QStringLiteral("MainMenuMarc"));

    QMenu* arxiu = menu(QStringLiteral("OpcioArxiu"));
    connect(accio(QStringLiteral("OpcioSortir"), arxiu), &QAction::triggered, this, [this] {
        if (!AturarVisible()) finestra_.close();
    });
    accio(QStringLiteral("OpcioImprimir"), arxiu);

    QMenu* veure = menu(QStringLiteral("opcEfe"));
    // While the record lists do not exist, the menu's first line says why its
    // entries are greyed.
    accio(QStringLiteral("opcEfeSenseLlistes"), veure)->setEnabled(false);
    QAction* agents = accio(QStringLiteral("opcEfeAge"), veure);
    agents->setData(3028);
    connect(agents, &QAction::triggered, this, [this] { opcEfeAgeClick(3028); });
    accionsModuls_ << agents;

    QMenu* tasques = menu(QStringLiteral("OpcioTasques"));
    for (const char* nom : {"OpcioDades", "OpcioAgenda"}) accio(QString::fromLatin1(nom), tasques);
    QAction* gesTorn = accio(QStringLiteral("OpcioGesTorn"), tasques);
    connect(gesTorn, &QAction::triggered, this, &TMenusMarc::OpcioGesTornClick);
    accionsModuls_ << gesTorn;
    for (const char* nom : {"OpcioTorns", "OpcioPasswd", "OpcioEditor"}) accio(QString::fromLatin1(nom), tasques);
    tasques->addSeparator();
    accio(QStringLiteral("OpcioQuadrant"), tasques);
    connect(accio(QStringLiteral("opcioExpQuadrant"), tasques), &QAction::triggered, this, [this] {
        if (exportar_) exportar_();
    });
    connect(accio(QStringLiteral("opcioImpQuadrant"), tasques), &QAction::triggered, this, [this] {
        if (importar_) importar_();
    });
    accio(QStringLiteral("opcioEliQuadrant"), tasques);

    barra->addMenu(mdi_.MenuFinestra());
    menus_.insert(QStringLiteral("OpcioFinestra"), mdi_.MenuFinestra());
    accions_.insert(QStringLiteral("OpcioFinestra"), mdi_.MenuFinestra()->menuAction());
    for (QAction* a : mdi_.MenuFinestra()->actions())
        if (!a->objectName().isEmpty()) accions_.insert(a->objectName(), a);
    for (const char* nom : {"OpcioCascada", "OpcioMosaicHoritzontal", "OpcioMosaicVertical"})
        if (auto* a = mdi_.findChild<QAction*>(QString::fromLatin1(nom))) accions_.insert(a->objectName(), a);

    QMenu* colors = menu(QStringLiteral("OpcioColorsFons"));
    for (const char* nom : {"OpcioPanellEsquerre", "OpcioPanellDret", "OpcioHints", "OpcioAltresFons"})
        accio(QString::fromLatin1(nom), colors);
    QMenu* navegador = menu(QStringLiteral("OpcioEstilNavegador"));
    for (const char* nom : {"OpcioIconesGrans", "OpcioIconesPetites", "OpcioLlista", "OpcioColumnes"})
        accio(QString::fromLatin1(nom), navegador);
    QMenu* estil = menu(QStringLiteral("OpcioEstilLlistes"));
    accio(QStringLiteral("OpcioZebra"), estil)->setCheckable(true);
    accio(QStringLiteral("OpcioColorFilesSenar"), estil);
    accio(QStringLiteral("OpcioColorFilesParell"), estil);

    barra->addMenu(mdi_.MenuFitxes());
    menus_.insert(QStringLiteral("OpcioFitxes"), mdi_.MenuFitxes());
    accions_.insert(QStringLiteral("OpcioFitxes"), mdi_.MenuFitxes()->menuAction());
    for (QAction* a : mdi_.MenuFitxes()->actions())
        if (!a->objectName().isEmpty()) accions_.insert(a->objectName(), a);

    QMenu* ajuda = menu(QStringLiteral("OpcioAjuda"));
    connect(accio(QStringLiteral("OpcioWeb"), ajuda), &QAction::triggered, this, &TMenusMarc::OpcioWebClick);
    accio(QStringLiteral("OpcioHelp"), ajuda);
    connect(accio(QStringLiteral("OpcioVideos"), ajuda), &QAction::triggered, this, &TMenusMarc::OpcioVideosClick);
    accio(QStringLiteral("OpcioRelatiuA"), ajuda);
    connect(accio(QStringLiteral("Contact1"), ajuda), &QAction::triggered, this, &TMenusMarc::BotoSugerenciesClick);
    // The presence-control page also from the menu: on a narrow window its
    // toolbar button gives way to the fixed ones.
    connect(accio(QStringLiteral("OpcioControlPresencial"), ajuda), &QAction::triggered, this,
            &TMenusMarc::BotoCPClick);

    // Toolbar: designed buttons.
    for (const char* nom : {"BotoDadesPetit", "BotoAgendaPetit", "BotoGesTornPetit", "BotoAjudaPetit",
                            "BotoTornsPetit", "BotoXarxa", "BotoVid"})
        botoBit(QString::fromLatin1(nom))->hide();
    connect(static_cast<TBitBtn*>(Boto(QStringLiteral("BotoGesTornPetit"))), &QPushButton::clicked, this,
            &TMenusMarc::OpcioGesTornClick);
    botonsModuls_ << Boto(QStringLiteral("BotoGesTornPetit"));
    TAdvGlowButton* aturar = botoGlow(QStringLiteral("BotoAturar"), 25);
    aturar->hide();
    connect(botoGlow(QStringLiteral("BotoAcabarPetit"), 60), &QToolButton::clicked, this, [this] {
        if (!AturarVisible()) finestra_.close();
    });
    connect(botoGlow(QStringLiteral("BotoSugerencies"), 60), &QToolButton::clicked, this,
            &TMenusMarc::BotoSugerenciesClick);
    connect(botoGlow(QStringLiteral("BotoYoutube"), 60), &QToolButton::clicked, this, &TMenusMarc::BotoYoutubeClick);
    connect(botoGlow(QStringLiteral("BotoManual"), 60), &QToolButton::clicked, this, &TMenusMarc::BotoManualClick);
    connect(botoGlow(QStringLiteral("BotoSmartphone"), 60), &QToolButton::clicked, this,
            &TMenusMarc::BotoSmartphoneClick);
    // The toolbar's panel is known by its own pointer: while the window goes,
    // the frame that built it may already be gone when the panel's last
    // events come through here.
    panelBarraEines_ = mdi_.PanelBarraEines();
    panelBarraEines_->installEventFilter(this);
    actualitzarModuls();
}

TMenusMarc::~TMenusMarc() = default;

QMenu* TMenusMarc::menu(const QString& nom, QMenu* pare) {
    QMenu* m = pare ? pare->addMenu(QString()) : finestra_.menuBar()->addMenu(QString());
    m->setObjectName(nom);
    m->setToolTipsVisible(true);
    m->menuAction()->setObjectName(nom);
    menus_.insert(nom, m);
    accions_.insert(nom, m->menuAction());
    return m;
}

QAction* TMenusMarc::accio(const QString& nom, QMenu* menu) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(nom);
    accions_.insert(nom, a);
    return a;
}

TBitBtn* TMenusMarc::botoBit(const QString& nom) {
    auto* b = new TBitBtn(mdi_.PanelBarraEines());
    b->setObjectName(nom);
    b->setGeometry(5, 4, 30, 30);
    botons_.insert(nom, b);
    return b;
}

TAdvGlowButton* TMenusMarc::botoGlow(const QString& nom, int mida) {
    auto* b = new TAdvGlowButton(mdi_.PanelBarraEines());
    b->setObjectName(nom);
    // Until the first layout the fixed buttons stay to the right of any quick button.
    b->setGeometry(100000, 4, mida, mida);
    b->setAutoRaise(true);
    b->setIconSize(QSize(mida - 12, mida - 12));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    botons_.insert(nom, b);
    return b;
}

QWidget* TMenusMarc::Boto(const QString& nom) const { return botons_.value(nom); }
QWidget* TMenusMarc::BarraEines() const { return mdi_.PanelBarraEines(); }

bool TMenusMarc::AturarVisible() const {
    QWidget* b = Boto(QStringLiteral("BotoAturar"));
    return b && !b->isHidden();
}

void TMenusMarc::CrearBotoRapid(int id, int desplacament) {
    if (id != IdControlPresencial && !serveis_.modulPermes(id)) return;
    QWidget* barra = mdi_.PanelBarraEines();
    auto* b = new TAdvGlowButton(barra);
    b->Tag = id;
    b->setAutoRaise(true);
    b->setIconSize(QSize(48, 48));
    b->setGeometry(barra->width() - 60 - desplacament - 8, 4, 60, 60);
    if (id == IdControlPresencial) {
        b->setToolTip(TextLiteral(LitControlPresencial));
        b->setObjectName(QStringLiteral("BotoCP_Demo"));
        PosarGlyphBoto(b, QStringLiteral("CP-48"));
        connect(b, &QToolButton::clicked, this, &TMenusMarc::BotoCPClick);
    } else {
        b->setProperty("hintModul", id == 3002 ? TextLiteral(42056) : NomModul(id));
        b->setToolTip(b->property("hintModul").toString());
        b->setObjectName(QStringLiteral("BotoRapid_%1").arg(id));
        PosarGlyphBoto(b, QStringLiteral("M%1-48").arg(id, 4, 10, QLatin1Char('0')));
        connect(b, &QToolButton::clicked, this, [this, id] { opcEfeAgeClick(id); });
        botonsModuls_ << b;
    }
    botons_.insert(b->objectName(), b);
    b->show();
}

void TMenusMarc::ConstruirBarraEines(TConnexioBD* connexio) {
    mdi_.PanelBarraEines()->setFixedHeight(68);
    Menu(QStringLiteral("opcEfe"))->setTitle(TextLiteral(18019));
    // The hints are literals, but the companion app's name, which is one.
    const struct {
        const char* nom;
        int hint;
        const char* imatge;
    } fixos[] = {{"BotoAcabarPetit", 4029, "SORTIR-48"},
                 {"BotoSmartphone", 0, "SMART-48"},
                 {"BotoYoutube", LitTutorial, "VIDEO-48"},
                 {"BotoManual", LitManual, "MANUAL-48"},
                 {"BotoSugerencies", LitSuggeriments, "BUSTIA-48"}};
    for (const auto& f : fixos) {
        QWidget* b = Boto(QString::fromLatin1(f.nom));
        b->resize(60, 60);
        b->setToolTip(f.hint ? TextLiteral(f.hint) : QStringLiteral("Drossavel"));
        PosarGlyphBoto(b, QString::fromLatin1(f.imatge));
    }
    QAction* agents = Accio(QStringLiteral("opcEfeAge"));
    agents->setText(NomModul(3028));
    QMenu* veure = Menu(QStringLiteral("opcEfe"));
    for (const auto& [id, desplacament] : BotonsRapids(serveis_.modulPermes, serveis_.autoritzat)) {
        if (id != 3028 && id != IdControlPresencial) {
            QAction* a = veure->addAction(NomModul(id));
            a->setObjectName(QStringLiteral("opcEfe_%1").arg(id));
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id = id] { opcEfeAgeClick(id); });
            accionsModuls_ << a;
            accions_.insert(a->objectName(), a);
        }
        CrearBotoRapid(id, desplacament);
    }
    actualitzarModuls();
    PanelBarraEinesPetitResize();
    CarregarIconesModuls(connexio);
}

void TMenusMarc::PanelBarraEinesPetitResize() {
    QWidget* barra = mdi_.PanelBarraEines();
    QList<TBotoBarra> botons;
    QList<QWidget*> widgets;
    for (QWidget* w : barra->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const TipusControl tipus = TipusExacte(w);
        if (tipus != TipusControl::BotoGlow && tipus != TipusControl::BotoBit) continue;
        const bool visible = !w->isHidden() || w->property("retallat").toBool();
        botons.append({w->objectName(), w->x(), w->width(), visible, tipus == TipusControl::BotoGlow});
        widgets << w;
    }
    DisposarBarraEines(botons, barra->width(), serveis_.idioma ? serveis_.idioma() : 2);
    for (int i = 0; i < widgets.size(); ++i) {
        widgets[i]->move(botons[i].esquerra, widgets[i]->y());
        if (!botons[i].visible) continue;
        widgets[i]->setProperty("retallat", !botons[i].cap);
        widgets[i]->setVisible(botons[i].cap);
    }
    // On a toolbar too narrow for all, the fixed buttons stay on top and reachable.
    for (const char* nom : {"BotoYoutube", "BotoSmartphone", "BotoManual", "BotoSugerencies", "BotoAcabarPetit"})
        if (QWidget* b = Boto(QString::fromLatin1(nom))) b->raise();
    if (QWidget* aturar = Boto(QStringLiteral("BotoAturar"))) aturar->move(aturar->x(), 4 + (60 - 25) / 2);
}

bool TMenusMarc::eventFilter(QObject* o, QEvent* e) {
    if (o == panelBarraEines_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        PanelBarraEinesPetitResize();
    return QObject::eventFilter(o, e);
}

void TMenusMarc::PosarTextos() {
    const auto text = [&](const char* nom, int literal) {
        if (QAction* a = Accio(QString::fromLatin1(nom))) a->setText(TextLiteral(literal));
    };
    const struct {
        const char* nom;
        int literal;
    } textos[] = {{"OpcioArxiu", 4003}, {"OpcioSortir", 1014}, {"OpcioImprimir", 71035}, {"opcEfe", 18019},
                  {"OpcioTasques", 4005}, {"OpcioDades", 30001}, {"OpcioAgenda", 4012}, {"OpcioGesTorn", 28682},
                  {"OpcioTorns", 10063}, {"OpcioPasswd", 10009}, {"OpcioEditor", 29316}, {"OpcioQuadrant", 29775},
                  {"opcioExpQuadrant", 30294}, {"opcioImpQuadrant", 30299}, {"opcioEliQuadrant", 30359},
                  {"OpcioColorsFons", 71305}, {"OpcioPanellEsquerre", 71306}, {"OpcioPanellDret", 71307},
                  {"OpcioHints", 71391}, {"OpcioAltresFons", 71392}, {"OpcioIconesGrans", 23010},
                  {"OpcioColumnes", 14002}, {"OpcioEstilLlistes", 29563}, {"OpcioZebra", 29566},
                  {"OpcioColorFilesSenar", 29564}, {"OpcioColorFilesParell", 29565}, {"OpcioAjuda", 4017},
                  {"OpcioWeb", 4044}, {"OpcioHelp", 4019}, {"OpcioVideos", 30401}, {"OpcioRelatiuA", 4020},
                  {"Contact1", 90513}, {"OpcioControlPresencial", 37230}};
    for (const auto& t : textos) text(t.nom, t.literal);
    Accio(QStringLiteral("OpcioEstilNavegador"))->setText(TextLiteral(29008) + u' ' + TextLiteral(28849));
    mdi_.PosarTextos();
    PosarAcceleradors();
    for (const char* nom : {"OpcioImprimir", "OpcioDades", "OpcioAgenda", "OpcioTorns", "OpcioPasswd",
                            "OpcioEditor", "OpcioHelp", "opcioExpQuadrant", "opcioImpQuadrant"})
        Accio(QString::fromLatin1(nom))->setVisible(false);
    const auto permes = [&](int m) { return serveis_.modulPermes(m); };
    Accio(QStringLiteral("OpcioGesTorn"))->setVisible(permes(4041));
    // Hints and visibility of the designed bit buttons.
    const auto bit = [&](const char* nom, int hint, bool visible) {
        QWidget* b = Boto(QString::fromLatin1(nom));
        if (hint) b->setToolTip(TextLiteral(hint));
        b->setVisible(visible);
    };
    bit("BotoDadesPetit", 30002, false);
    bit("BotoAgendaPetit", 4026, false);
    bit("BotoGesTornPetit", 71630, permes(4041));
    Boto(QStringLiteral("BotoGesTornPetit"))->setProperty("hintModul", TextLiteral(71630));
    bit("BotoAjudaPetit", 0, false);
    bit("BotoTornsPetit", 10063, false);
    bit("BotoXarxa", 0, permes(3391));
    bit("BotoVid", 0, permes(3381) || permes(3382) || permes(3383));
    Boto(QStringLiteral("BotoAturar"))->setToolTip(TextLiteral(29815));
    const int idioma = serveis_.idioma ? serveis_.idioma() : 2;
    Boto(QStringLiteral("BotoManual"))->setVisible(idioma == 1 || idioma == 2);
    actualitzarModuls();
    PanelBarraEinesPetitResize();
}

void TMenusMarc::PosarAcceleradors() {
    QList<QAction*> visibles;
    QStringList titols;
    for (QAction* a : finestra_.menuBar()->actions()) {
        if (!a->isVisible()) continue;
        visibles << a;
        titols << a->text();
    }
    const QStringList amb = Acceleradors(titols);
    for (int i = 0; i < visibles.size(); ++i) visibles[i]->setText(amb[i]);
}

void TMenusMarc::AmagarFinals() {
    for (const char* nom : {"OpcioColorsFons", "OpcioEstilNavegador", "OpcioEstilLlistes"})
        Accio(QString::fromLatin1(nom))->setVisible(false);
    PosarAcceleradors();
    if ((serveis_.idioma ? serveis_.idioma() : 2) > 2) Boto(QStringLiteral("BotoManual"))->hide();
    PanelBarraEinesPetitResize();
}

void TMenusMarc::AjustarMenuQuadrant(bool dadesMostra) {
    const bool quadrant = serveis_.modulPermes && serveis_.modulPermes(3214);
    Accio(QStringLiteral("OpcioQuadrant"))->setVisible(quadrant);
    Accio(QStringLiteral("opcioExpQuadrant"))->setVisible(false);
    Accio(QStringLiteral("opcioImpQuadrant"))->setVisible(false);
    Accio(QStringLiteral("opcioEliQuadrant"))->setVisible(quadrant && dadesMostra);
}

bool TMenusMarc::LlegirIconesModuls(TConnexioBD* connexio, QList<TIconaModul>& moduls, QList<QIcon>& icones) {
    moduls.clear();
    icones.clear();
    if (!connexio) return false;
    TConsulta q(connexio);
    q.Param.Camps = {QStringLiteral("StrId"), QStringLiteral("StrIco"), QStringLiteral("StrLit"),
                     QStringLiteral("StrNom"), QStringLiteral("StrStr")};
    q.Param.Taules = {QStringLiteral("detstr")};
    q.Param.Condicions = {QStringLiteral("StrStr<15000"),
                          TConnexioBD::SqlLongitud(connexio->tipus(), QStringLiteral("StrIco")) + QStringLiteral(">100"),
                          QStringLiteral("StrId IN (SELECT RegId FROM reg WHERE RegEst='A')")};
    q.Param.Ordre = {QStringLiteral("StrId")};
    if (!q.Executar()) return false;
    QPixmap buida(32, 32);
    buida.fill(Qt::transparent);
    for (TResultat* r = q.Resultat(); !r->Eof(); r->Next()) {
        const QByteArray dades = r->Bytes(QStringLiteral("StrIco"));
        QImage imatge;
        if (dades.size() >= 2) {
            QBuffer b;
            b.setData(dades);
            b.open(QIODevice::ReadOnly);
            QImageReader lector(&b);
            imatge = lector.read();
        }
        icones << (imatge.isNull() ? QIcon(buida) : QIcon(QPixmap::fromImage(imatge)));
        const int literal = r->Enter(QStringLiteral("StrLit"));
        QString nom = literal != 0 ? TextLiteral(literal) : QString();
        if (nom.isEmpty()) nom = r->Text(QStringLiteral("StrNom"));
        moduls.append({r->Enter(QStringLiteral("StrStr")), nom});
    }
    return true;
}

void TMenusMarc::CarregarIconesModuls(TConnexioBD* connexio) {
    QList<TIconaModul> moduls;
    QList<QIcon> icones;
    LlegirIconesModuls(connexio, moduls, icones);
    QList<int> numeros;
    for (const TIconaModul& m : moduls) numeros << m.modul;
    mdi_.PosarIconesModuls(numeros, icones);
}

void TMenusMarc::actualitzarModuls() {
    const bool obridor = bool(obridorLlista_);
    // Until the record lists exist, a greyed command's hint says why.
    const QString perque = obridor ? QString() : TextLiteral(37231);
    for (QAction* a : accionsModuls_) {
        a->setEnabled(obridor);
        a->setToolTip(perque);
        a->setStatusTip(perque);
    }
    QAction* senseLlistes = Accio(QStringLiteral("opcEfeSenseLlistes"));
    senseLlistes->setText(perque);
    senseLlistes->setVisible(!obridor);
    for (const QPointer<QWidget>& b : botonsModuls_) {
        if (!b) continue;
        b->setEnabled(obridor);
        const QString base = b->property("hintModul").toString();
        b->setToolTip(perque.isEmpty() ? base : base.isEmpty() ? perque : base + u'\n' + perque);
    }
    Accio(QStringLiteral("opcioExpQuadrant"))->setEnabled(bool(exportar_));
    Accio(QStringLiteral("opcioImpQuadrant"))->setEnabled(bool(importar_));
}

void TMenusMarc::PosarObridorLlista(std::function<void(int, int)> obridor) {
    obridorLlista_ = std::move(obridor);
    actualitzarModuls();
}

void TMenusMarc::PosarExportacioQuadrant(std::function<void()> ordre) {
    exportar_ = std::move(ordre);
    actualitzarModuls();
}

void TMenusMarc::PosarImportacioQuadrant(std::function<void()> ordre) {
    importar_ = std::move(ordre);
    actualitzarModuls();
}

void TMenusMarc::opcEfeAgeClick(int modul) {
    if (modul == 0 || !obridorLlista_) return;
    // An open list of the module comes forward instead of a second one.
    if (mdi_.MostrarFillMDI(500000000 + modul)) return;
    obridorLlista_(modul, -1);
}

void TMenusMarc::OpcioGesTornClick() {
    if (!serveis_.modulPermes(4041) || !obridorLlista_) return;
    if (mdi_.MostrarFillMDI(500000000 + 4041)) return;
    obridorLlista_(4041, IdInicialModul(4041));
}

void TMenusMarc::OpcioWebClick() { obrir(AdrecaWeb(serveis_.idioma ? serveis_.idioma() : 2)); }
void TMenusMarc::OpcioVideosClick() { obrir(AdrecesProducte::Videos); }
void TMenusMarc::BotoYoutubeClick() { obrir(AdrecesProducte::Tutorial); }
void TMenusMarc::BotoManualClick() { obrir(AdrecesProducte::Manual); }
void TMenusMarc::BotoSmartphoneClick() { obrir(AdrecaSmartphone(serveis_.idioma ? serveis_.idioma() : 2)); }
void TMenusMarc::BotoCPClick() { obrir(AdrecesProducte::ControlPresencial); }
void TMenusMarc::BotoSugerenciesClick() { obrir(QStringLiteral("mailto:") + AdrecesProducte::Correu); }

void TMenusMarc::OpcioHelpClick(const QString& carpetaPrograma) {
    QDir dir(carpetaPrograma + QStringLiteral("/../Manual"));
    if (!dir.exists()) dir.setPath(carpetaPrograma + QStringLiteral("/../Doc"));
    QStringList trobats = dir.entryList({QStringLiteral("*.chm")}, QDir::Files, QDir::Name);
    if (trobats.isEmpty()) trobats = dir.entryList({QStringLiteral("manual*.htm*")}, QDir::Files, QDir::Name);
    if (trobats.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(dir.filePath(trobats.first()))))
        marc().ui().missatge(TextLiteral(4031));
}
