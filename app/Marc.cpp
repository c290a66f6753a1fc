#include "app/Marc.h"
#include "browser/ServeisRegistre.h"

#include "app/Configuracio.h"
#include "records/ConstructorPagines.h"
#include "app/Error.h"
#include "app/ExpImpQuadrant.h"
#include "app/FinestraMdi.h"
#include "app/MantenimentQuadrant.h"
#include "app/MenusMarc.h"
#include "app/PreferenciesMarc.h"
#include "app/GuardaInstancia.h"
#include "app/Nucli.h"
#include "app/OperacionsInicials.h"
#include "app/ServeisMarc.h"
#include "app/Splash.h"
#include "app/TaulesInici.h"
#include "common/AccioSencera.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "common/FitxerIni.h"
#include "common/FitxerPrivat.h"
#include "controls/MissatgeEdit.h"
#include "controls/Combos.h"
#include "controls/Contenidors.h"
#include "controls/IdiomaQt.h"
#include "data/Cmp.h"
#include "data/CodisBD.h"
#include "data/Context.h"
#include "data/DetReg.h"
#include "data/EstructModuls.h"
#include "data/Lit.h"
#include "data/Literals.h"
#include "data/Transaccio.h"
#include "data/LlistesDesp.h"
#include "data/MemoriaMetadades.h"
#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"
#include "data/TaulaCfg.h"
#include "data/TaulaMeta.h"
#include "data/TaulaPag.h"
#include "records/GesDesp.h"
#include "records/MemosPagina.h"
#include "roster/ContextQuadrant.h"
#include "views/Efectius2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// The user interface the context sees: the start-up progress goes to the
// main window's progress window, the rest to the program's dialogs (or to
// the interface a test gives).
class TInterficieMarc final : public TInterficieUsuari {
public:
    TInterficieMarc(TMarc& marc, TInterficieUsuari& interna) : marc_(marc), interna_(interna) {}
    void cursorOcupat(bool ocupat) override { interna_.cursorOcupat(ocupat); }
    int pregunta(const QString& t, const QString& p, const QStringList& b) override {
        return interna_.pregunta(t, p, b);
    }
    void missatge(const QString& text) override { interna_.missatge(text); }
    void progres(const QString& text, int posicio) override { marc_.MostrarProgres(text, posicio); }
    void espera(const QString& text) override { interna_.espera(text); }
    bool continuarEspera(int milisegons) override { return interna_.continuarEspera(milisegons); }

private:
    TMarc& marc_;
    TInterficieUsuari& interna_;
};

}  // namespace

TMarc::TMarc(const TOpcionsMarc& opcions) : opcions_(opcions), context_(std::make_unique<TContextMarc>()) {
    setObjectName(QStringLiteral("Marc"));
    contextAnterior_ = instalarMarc(context_.get());
    quadrant_ = std::make_unique<TContextQuadrant>();
    quadrantAnterior_ = instalarQuadrant(quadrant_.get());
    if (!opcions_.ui) uiPropia_ = std::make_unique<TInterficiePrograma>(this);
    uiMarc_ = std::make_unique<TInterficieMarc>(*this, opcions_.ui ? *opcions_.ui : *uiPropia_);
    context_->posarUi(uiMarc_.get());
    // The frame, its menus and toolbar exist before the start-up fills them.
    mdi_ = new TFinestraMdi(
        *this, [this](int canvi, QWidget* w) { Ocupat(canvi, w); },
        [this](const QString& text) { context_->ui().missatge(text); });
    finestraAnterior_ = posarFinestraPrincipal(mdi_);
    context_->fitxesObertes = mdi_;
    TMenusMarc::TServeis serveis;
    serveis.modulPermes = [this](int modul) { return ModulPermes(modul); };
    serveis.idioma = [this] { return Idioma(); };
    serveis.autoritzat = true;
    menus_ = new TMenusMarc(*this, *mdi_, serveis);
    preferencies_ = std::make_unique<TPreferencies>();
    const auto ordre = [this](const char* nom, auto&& accio) {
        connect(menus_->Accio(QString::fromLatin1(nom)), &QAction::triggered, this, accio);
    };
    ordre("OpcioQuadrant", [this] { RefrescarQuadrant(); });
    ordre("opcioEliQuadrant", [this] { opcioEliQuadrantClick(); });
    connect(qobject_cast<QAbstractButton*>(menus_->Boto(QStringLiteral("BotoAturar"))), &QAbstractButton::clicked, this,
            [this] { BotoAturar2Click(); });
    ordre("OpcioZebra", [this] { OpcioZebraClick(); });
    ordre("OpcioColorFilesSenar", [this] { OpcioColorFilesClick(true); });
    ordre("OpcioColorFilesParell", [this] { OpcioColorFilesClick(false); });
    ordre("OpcioHelp", [this] { menus_->OpcioHelpClick(carpetaPrograma_); });
    ordre("OpcioRelatiuA", [this] {
        MostrarSplash(Idioma(), context_->taulaCfg ? context_->taulaCfg->Valor(92, QStringLiteral("Versio")) : QString(),
                      this);
    });
    // The hidden roster export and import entries; an import rebuilds the roster.
    const auto entornExpImp = [this] {
        TEntornExpImp e;
        e.model = quadrant_->Grups();
        e.meta = context_->taulaMeta.get();
        e.horaInici = horaInici_;
        e.darreraCarpeta = &darreraCarpeta();
        e.refrescar = [this] { RefrescarQuadrant(); };
        return e;
    };
    PosarExportacioQuadrant([this, entornExpImp] {
        TEntornExpImp e = entornExpImp();
        OpcioExpQuadrant(this, e);
    });
    PosarImportacioQuadrant([this, entornExpImp] {
        TEntornExpImp e = entornExpImp();
        OpcioImpQuadrant(this, e);
    });
    // Choosing the roster window's tab activates it.
    mdi_->activarQuadrant = [](QWidget* w) {
        if (auto* q = qobject_cast<TEfectius2*>(w)) q->FormActivate();
    };
    if (opcions_.guarda) {
        connect(opcions_.guarda, &TGuardaInstancia::despertar, this, [this] {
            if (isMinimized()) showNormal();
            raise();
            activateWindow();
        });
    }
    FormCreate();
}

TMarc::~TMarc() {
    darreraCarpeta().clear();
    // The MDI children go while the shared state they may use is still there.
    for (QMdiSubWindow* s : mdi_->AreaMdi()->subWindowList()) delete s;
    context_->fitxesObertes = nullptr;
    if (finestraPrincipal() == mdi_) posarFinestraPrincipal(finestraAnterior_);
    delete menus_;
    menus_ = nullptr;
    delete mdi_;
    mdi_ = nullptr;
    delete formProgres_;
    formProgres_ = nullptr;
    quadrant_.reset();
    instalarQuadrant(quadrantAnterior_);
    if (logInstalat_) instalarRegistreErrors(registreAnterior_);
    context_->posarUi(nullptr);
    instalarMarc(contextAnterior_);
    context_.reset();
    idiomaQt_.reset();
}

QString TMarc::FitxerIni() const {
    return QDir(carpetaPrograma_.isEmpty() ? carpetaBD_ : carpetaPrograma_).filePath(nomIni_);
}

int TMarc::Idioma() const { return context_->idioma; }

void TMarc::Pas(int pas) {
    PasMdi(pas);
    if (opcions_.finestraMdi) opcions_.finestraMdi(*this, pas);
}

QString TMarc::UsuariPreferencies() const {
    const QString usuari = UsuariActual();
    return usuari.isEmpty() || usuari.compare(QLatin1String("super"), Qt::CaseInsensitive) == 0 ? context_->nomMaquina
                                                                                                 : usuari;
}

void TMarc::PasMdi(int pas) {
    TContextMarc& m = *context_;
    switch (pas) {
    case 23:
        if (m.taulaCfg) preferencies_->LlegirColorsNavegador(*m.taulaCfg);
        break;
    case 35:
        preferencies_->CarregarPreferencies(UsuariPreferencies(), m.connexio.get());
        // The record pages' memo font step starts from the stored preference.
        PasLletra() = preferencies_->midaFont;
        // The file dialogs (value lists, roster export and import) start in
        // the stored last folder and move it.
        darreraCarpeta() = preferencies_->darrerCami;
        menus_->Accio(QStringLiteral("OpcioZebra"))->setChecked(preferencies_->zebra);
        mdi_->BarraEstatSimple()->setTextPanell(0, QString());
        while (mdi_->Pestanyes()->count() > 0) mdi_->Pestanyes()->removeTab(0);
        break;
    case 36:
        menus_->ConstruirBarraEines(m.connexio.get());
        break;
    case 39:
        menus_->PosarTextos();
        AjustarMenuQuadrant();
        break;
    case 41:
        mdi_->PanelFitxesTitol()->setText(TextLiteral(28347));
        break;
    case 45:
        columnesDesades_ = CarregarColumnes(m.connexio.get());
        break;
    case 46:
        menus_->AmagarFinals();
        break;
    default:
        break;
    }
}

void TMarc::PosarObridorLlista(std::function<void(int, int)> obridor) { menus_->PosarObridorLlista(std::move(obridor)); }

void TMarc::PosarObridorFitxa(std::function<int(int, int, const QStringList&, QObject*)> obridor) {
    mdi_->obridorFitxa = std::move(obridor);
}

bool TMarc::ConstruirPaginesDetall(TDefElement* descripcio, QTabWidget* pagines, const QStringList* parametres) {
    return ::ConstruirPaginesDetall(descripcio, pagines, parametres);
}
void TMarc::AfegirPaginesVincles(const TDefElement& descripcio, QTabWidget* pagines) {
    ::AfegirPaginesVincles(descripcio, pagines);
}
bool TMarc::AfegirPaginaConfiguracio(int modul, TDefElement* descripcio, QTabWidget* pagines, const QString& titol) {
    return ::AfegirPaginaConfiguracio(modul, descripcio, pagines, titol);
}

void TMarc::PosarExportacioQuadrant(std::function<void()> ordre) { menus_->PosarExportacioQuadrant(std::move(ordre)); }
void TMarc::PosarImportacioQuadrant(std::function<void()> ordre) { menus_->PosarImportacioQuadrant(std::move(ordre)); }

bool TMarc::Fallar(const QString& missatge) {
    carpetaPrograma_.clear();
    if (!missatge.isEmpty()) context_->ui().missatge(missatge);
    context_->taulaCfg.reset();
    context_->connexio.reset();
    close();
    return false;
}

bool TMarc::FormCreate() {
    TContextMarc& m = *context_;
    // 2-3. Start-up time and the workstation.
    horaInici_ = DataHoraLocal();
    m.dataHoraActual = horaInici_;
    const serveis::TDadesMaquina maquina = serveis::DadesMaquina();
    m.nomMaquina = maquina.nom;
    ipv4_ = maquina.ipv4;
    m.numeroSessio = maquina.numero;
    // 4-6.
    setWindowIcon(QApplication::windowIcon());
    primeraActivacio_ = true;
    m.carregat = false;
    m.modulsExclosos = {91, 92, 1, 4, 93};
    // 8. Folders and names.
    carpetaPrograma_ = opcions_.carpetaPrograma.isEmpty() ? QApplication::applicationDirPath()
                                                          : QDir(opcions_.carpetaPrograma).absolutePath();
    while (carpetaPrograma_.size() > 1 && carpetaPrograma_.endsWith(u'/')) carpetaPrograma_.chop(1);
    carpetaBD_ = carpetaPrograma_;
    nomFitxer_ = opcions_.nomFitxer.isEmpty() ? QFileInfo(QApplication::applicationFilePath()).completeBaseName()
                                              : opcions_.nomFitxer;
    EstablirCarpetaPrograma(carpetaPrograma_);
    EstablirNomBasePrograma(nomFitxer_);
    // The program's temporary folder holds the error log and files written for
    // the user: a folder only this user can use (see FitxerPrivat.h).
    carpetaTemporal_ = CarpetaPrivadaPrograma(nomFitxer_.toLower());
    if (!carpetaTemporal_.isEmpty()) carpetaTemporal_ += u'/';
    // 9-10.
    if (configuracio::ExclouModul6(nomFitxer_)) m.modulsExclosos << 6;
    nomBase_ = configuracio::NomBase(nomFitxer_);
    nomIni_ = configuracio::NomIni(nomFitxer_);
    // 11. The error log, which is the central error entry from here on.
    midaLogAcc_ = 255;
    logErrors_ = std::make_unique<TError>(carpetaTemporal_);
    registreAnterior_ = instalarRegistreErrors(logErrors_.get());
    logInstalat_ = true;
    // 12-14. INI file, language, built-in literals.
    TFitxerIni ini;
    if (ini.Llegir(FitxerIni())) {
        m.valorsConfig = ini.Seccio(QStringLiteral("Config"));
        m.valorsEntorns = ini.Seccio(QStringLiteral("Ent"));
    }
    m.idioma = configuracio::Idioma(configuracio::Valor(m.valorsConfig, QStringLiteral("Idioma")));
    // Qt's dialogs, pickers and formats follow the program's language.
    idiomaQt_ = std::make_unique<TIdiomaQt>(m.idioma);
    TNucli::Carregar(*m.literalsNucli, m.idioma, aQDateTime(horaInici_).date().year());
    // 15-16. Environment and database kind, server and port.
    configuracio::TConnexioIni connexioIni;
    if (!configuracio::ConnexioIni(m.valorsConfig, m.valorsEntorns, nomFitxer_, carpetaBD_, connexioIni)) {
        tipusBD_ = connexioIni.tipus;
        return Fallar(TextLiteralNucli(33357) + QStringLiteral("\r\n") + TextLiteralNucli(33356));
    }
    tipusBD_ = connexioIni.tipus;
    nomBase_ = connexioIni.nomBase;
    servidor_ = connexioIni.servidor;
    port_ = connexioIni.port;
    EstablirTipusBDEnUs(tipusBD_);
    const bool servidorBD = configuracio::TipusServidor(tipusBD_);
    // 17. Sign-in codes: a missing file leaves them empty on SQLite and
    // Access; a server is never signed in to without them, so the missing
    // file is the one thing said, before any connection is tried. A file
    // others can read is refused.
    TCodisBDComuns codis;
    codis.SetLlavorCodis(LlavorCodisConfigurada(m.valorsConfig));
    const bool codisLlegits = codis.LlegirFitxerCodis();
    const QString fitxerCodis = QDir(carpetaPrograma_).filePath(QString::fromLatin1(NomFitxerCodis));
    if (!codisLlegits && codis.fallada() == TCodisBDComuns::Fallada::NoHiEs && servidorBD)
        return Fallar(TextLiteralNucli(80600) + QStringLiteral(": ") + fitxerCodis);
    if (!codisLlegits && codis.fallada() != TCodisBDComuns::Fallada::NoHiEs) {
        const int literal = codis.fallada() == TCodisBDComuns::Fallada::NoPrivat     ? 37203
                            : codis.fallada() == TCodisBDComuns::Fallada::Illegible ? 37204
                                                                                    : 37205;
        return Fallar(TextLiteralNucli(71112) + QStringLiteral("\r\n") + TextLiteralNucli(literal) +
                      QStringLiteral(": ") + fitxerCodis);
    }
    const QString codiUsuari = codis.GetCodiUsuari();
    const QString clauUsuari = codis.GetClauUsuari();
    // 18-19.
    const QString carpetaBD = connexioIni.carpetaBD;
    const QString nomBD = connexioIni.nomBD;
    camiAccess_ = QDir(carpetaBD).filePath(nomBD) + QStringLiteral(".mdb");
    QStringList parametres = connexioIni.Parametres(codiUsuari, clauUsuari);
    // Never a password in a message. The user reads where the database is
    // and the server's own reason, in the program's words; the driver's
    // whole report (its step tags included) goes to the error log.
    QStringList claus{clauUsuari};
    const auto falladaConnexio = [&](const QString& motiuPrograma, const QString& motiuServidor = QString(),
                                     const QStringList& errors = {}) {
        QString text = TextLiteralNucli(71112) + QStringLiteral("\r\n");
        if (!motiuPrograma.isEmpty()) text += motiuPrograma + QStringLiteral("\r\n");
        text += configuracio::TextFallada(m.idioma, tipusBD_, motiuServidor, parametres);
        text = configuracio::SenseClaus(text, claus);
        RegistrarError(QStringLiteral("PMarc"), QStringLiteral("FormCreate"), QStringLiteral("X00003"),
                       configuracio::SenseClaus(errors.join(QStringLiteral(" | ")), claus),
                       QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")));
        return Fallar(text);
    };
    // 20. First connection. A missing SQLite file is refused before the
    // driver would create it; a server or database name that no server
    // holds, before anything is opened.
    if (tipusBD_ == BD_SQLITE && !QFileInfo(QDir(carpetaBD).filePath(nomBD)).isFile())
        return falladaConnexio(TextLiteralNucli(37201));
    if (const TNomNoValid nom = TConnexioBD::NomNoValid(tipusBD_, servidor_, nomBD, port_); nom != TNomNoValid::Cap)
        return Fallar(TextLiteralNucli(71112) + QStringLiteral("\r\n") +
                      configuracio::TextNomNoValid(m.idioma, nom, parametres));
    // The connection keeps its own error list: it outlives this sequence.
    m.connexio = std::make_unique<TConnexioBD>(tipusBD_, &parametres, nullptr, connexioIni.controladors,
                                               connexioIni.tempsEspera);
    QString errorTaules;
    if (!m.connexio->errors().isEmpty() || !m.connexio->connectada())
        return falladaConnexio(QString(), m.connexio->motiuFallada(), m.connexio->errors().texts());
    // A connection the server cuts later (idle time-out, restart) is opened
    // again for the next action, as the same user with the same settings.
    m.connexio->PosarRestabliment(true);
    if (connexioIni.tempsBloqueig > 0) SegonsEsperaBloqueig() = connexioIni.tempsBloqueig;
    // Until the loader has the literal table, a read that meets a table
    // another connection holds is told in the start-up's own words; a wait
    // the user stopped or that ran out ends the start-up, saying so and
    // where the database is.
    auto esperes = std::make_unique<TEsperesInici>(*m.connexio, m.ui(), [](int n) { return TextLiteralNucli(n); });
    const auto falladaEspera = [&](const QString& missatge) {
        return Fallar(missatge + QStringLiteral("\r\n") +
                      configuracio::TextFallada(m.idioma, tipusBD_, QString(), parametres));
    };
    // The tables of every database of the program, read as the workstation's
    // user: a file without them is no database of ours, and a right this user
    // lacks is told as such.
    if (!LlegirTaulesInici(*m.connexio, m.idioma, errorTaules, esperes.get())) {
        if (esperes->final() != TEsperesInici::Final::Cap) return falladaEspera(errorTaules);
        return falladaConnexio(errorTaules);
    }
    // 22. The database user and its password: the code file's on Access and
    // SQLite, the first row of table csy on a server.
    usuariBD_ = codiUsuari;
    QString clauBD = clauUsuari;
    if (servidorBD) {
        const TCodisBDComuns::EstatCsy csy = codis.LlegirCsy(m.connexio.get(), usuariBD_, clauBD);
        if (esperes->final() != TEsperesInici::Final::Cap) return falladaEspera(esperes->Missatge(QStringLiteral("csy")));
        switch (csy) {
        case TCodisBDComuns::EstatCsy::Illegible:
            return Fallar(TextLiteralNucli(35000) + QStringLiteral(" CSY"));
        case TCodisBDComuns::EstatCsy::Buida:
            return Fallar(TextLiteralNucli(80601));
        case TCodisBDComuns::EstatCsy::Llegida:
            break;
        }
        if (usuariBD_.isEmpty()) return Fallar(TextLiteralNucli(80601));
    }
    // 29-30. The second connection, as the database user, comes before the
    // loader: a sign-in the server refuses is told now, with its reason,
    // instead of after the welcome window; the loader then reads as the user
    // every later statement runs as.
    claus << clauBD;
    parametres = connexioIni.Parametres(usuariBD_, clauBD);
    const int errorsAbans = m.connexio->errors().count();
    if (!m.connexio->Reconnectar(nomBD, usuariBD_, clauBD))
        return falladaConnexio(TextLiteralNucli(80602), m.connexio->motiuFallada(),
                               m.connexio->errors().texts().mid(errorsAbans));
    // 23. Settings table.
    m.taulaCfg = std::make_unique<TTaulaCfg>(m.connexio.get());
    if (esperes->final() != TEsperesInici::Final::Cap) return falladaEspera(esperes->Missatge(QStringLiteral("cfg")));
    // The loader's reads wait in its own words on its thread; the main
    // thread's later ones have the literal table.
    esperes.reset();
    Pas(23);
    // 24-28. The loader behind the welcome window and the progress window.
    const QString versioBD = m.taulaCfg->Valor(92, QStringLiteral("Versio"));
    TEsperaCarrega espera;
    espera.benvinguda = [&] {
        if (opcions_.benvinguda)
            opcions_.benvinguda(*this);
        else
            MostrarSplash(m.idioma, versioBD, this);
    };
    espera.obrirProgres = [&] {
        formProgres_ = new TOperacionsInicials(this);
        formProgres_->PosarText(TextLiteralNucli(28415) + QStringLiteral("..."));
        formProgres_->PosarRang(0, TMemoriaTaules::PosicioMaxima, 1, 0);
        formProgres_->show();
        progresMostrat_ = true;
        QApplication::processEvents();
    };
    espera.tancarProgres = [&] {
        delete formProgres_;
        formProgres_ = nullptr;
    };
    espera.tancarBenvinguda = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<TSplash*>(w); splash && splash->isVisible()) splash->reject();
    };
    if (!CarregarMetadadesInici(m, espera)) return Fallar(QString());
    // 31. Unhandled errors reach ErrorAplicacio through the application (main);
    // the application's activation gives the windows that stay on top their
    // place back (the window's own restore does so in changeEvent).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState estat) {
        if (estat == Qt::ApplicationActive) RestaurarSuperiors();
    });
    // 32.
    if (m.taulaMeta) {
        midaLogAcc_ = m.taulaMeta->MidaCamp(QStringLiteral("log"), QStringLiteral("LogAcc"));
        if (midaLogAcc_ > 255 && tipusBD_ == BD_ACCESS) midaLogAcc_ = 255;
    }
    // 33-35.
    autoritzat_ = true;
    TraduirNomsModuls();
    IndexModulsLlistes();
    OmplirModulsSenseVincle();
    Pas(35);
    Pas(36);
    // 37-38.
    EstablirNomsMesosDies();
    setWindowTitle(QStringLiteral("Morvalitren: ") + TextLiteralNucli(4034));
    Pas(39);
    // 40. Kind 0 has no database engine settings to check on this platform.
    Pas(41);
    // 42. Field definition 9012 is not used by this program.
    if (m.cmp) m.cmp->TreureDefinicio(9012);
    // 43-44. Record service, roster model, staffing cache, record cache.
    TObjectesDetReg objectes;
    objectes.META = m.taulaMeta.get();
    objectes.TAU = m.memoria ? &m.memoria->taules : nullptr;
    objectes.TAUMOD = m.memoria ? &m.memoria->taulesModuls : nullptr;
    objectes.MOD = m.estructModuls.get();
    m.detReg = std::make_unique<TDetReg>(m.numeroSessio, m.connexio.get(), objectes);
    quadrant_->Carregar(m, horaInici_);
    m.llistaReg = std::make_unique<TLlistaReg>(m.connexio.get());
    // 45-47.
    Pas(45);
    const bool restaurada = RestaurarPosicio();
    Pas(46);
    // A restored position keeps its stored size too. Otherwise the window
    // opens maximised, and 900 x 700 is the size it takes when made normal.
    if (!restaurada) {
        const Qt::WindowStates estat = windowState();
        resize(900, 700);
        setWindowState(estat);
    }
    return true;
}

void TMarc::EstablirNomsMesosDies() {
    const auto noms = [](std::initializer_list<int> numeros) {
        QStringList r;
        for (int n : numeros) {
            const QString t = TextLiteral(n).toLower();
            if (t.isEmpty()) return QStringList();
            r << t;
        }
        return r;
    };
    QList<int> curts, llargs;
    for (int i = 0; i < 12; ++i) {
        curts << 28748 + i;
        llargs << 19004 + i;
    }
    QStringList mesosCurts, mesosLlargs;
    for (int i = 0; i < 12; ++i) {
        mesosCurts << TextLiteral(curts[i]).toLower();
        mesosLlargs << TextLiteral(llargs[i]).toLower();
    }
    // Names the literal table lacks keep the workstation's own.
    if (!mesosCurts.contains(QString()) && !mesosLlargs.contains(QString()))
        EstablirNomsMesos(mesosLlargs, mesosCurts);
    const QStringList diesCurts = noms({28747, 28741, 28742, 28743, 28744, 28745, 28746});
    const QStringList diesLlargs = noms({54608, 54602, 54603, 54604, 54605, 54606, 54607});
    EstablirNomsDies(diesLlargs, diesCurts);
}

QRect TMarc::GeometriaMaximitzada(const QRect& finestra, const QRect& disponible, bool maximitzada) {
    if (!maximitzada || disponible.isEmpty() || finestra.contains(disponible)) return {};
    return disponible;
}

void TMarc::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (maximitzacioVista_) return;
    maximitzacioVista_ = true;
    // A desktop activates the window it shows, and that first activation
    // opens the start view; a display without a window manager activates
    // nothing until the first click, so the start view opens anyway once
    // the window is up.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
    // A window opened maximised fills the screen even where nothing manages
    // the windows (a bare X server keeps its normal size): once the platform
    // had its turn, it takes the screen's free area itself.
    QTimer::singleShot(500, this, [this] {
        const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!pantalla) return;
        const QRect r = GeometriaMaximitzada(frameGeometry(), pantalla->availableGeometry(),
                                             windowState() & Qt::WindowMaximized);
        if (!r.isEmpty()) setGeometry(r);
    });
}

void TMarc::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    if (e->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) && !isMinimized())
        RestaurarSuperiors();
}

QList<QWidget*> TMarc::RestaurarSuperiors() {
    QList<QWidget*> restaurades;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        // A window manager may have dropped the native window's on-top state
        // while the application was minimised or behind another one.
        if (QWindow* nativa = w->windowHandle(); nativa && !(nativa->flags() & Qt::WindowStaysOnTopHint))
            nativa->setFlags(nativa->flags() | Qt::WindowStaysOnTopHint);
        w->raise();
        restaurades << w;
    }
    return restaurades;
}

void TMarc::FormActivate() {
    if (!Iniciat() || !primeraActivacio_) return;
    primeraActivacio_ = false;
    if (opcions_.vistaInicial) opcions_.vistaInicial(*this);
}

void TMarc::closeEvent(QCloseEvent* e) {
    // A failed start-up, or a shut-down already done, closes without a question.
    if (Iniciat() && !tancat_ && !(FormCloseQuery() && FormClose())) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
    if (tancat_) emit Acabat();
}

bool TMarc::FormCloseQuery() {
    if (PreguntaBotons(TextLiteral(90249), TextLiteral(29389), {TextLiteral(1034), TextLiteral(1035)}) != 1)
        return false;
    mdi_->PosarTancamentPermes(true);
    return true;
}

bool TMarc::FormClose() {
    // The whole shut-down is one action, although closing its windows runs
    // the event loop: a server found out of reach is not tried again at each
    // window, and the user is told once.
    const TAccioSencera accio;
    // A server that went away and came back while the program stood idle is
    // found by a read, which runs again on the connection opened anew
    // without a word: the writes of the shut-down then reach the server.
    if (context_->connexio)
        ObrirConfUsuari(TPreferencies::Grup, UsuariPreferencies(), QStringLiteral("MIDA_FONT"), context_->connexio.get());
    // Open record cards, last to first, through their own close: one that
    // refuses keeps the program open and nothing is saved.
    if (!mdi_->TancarFitxes()) {
        mdi_->PosarTancamentPermes(false);
        return false;
    }
    // From here on each step runs even when an earlier one failed; a failure
    // is written to the error log.
    const auto pas = [this](const char* nom, const std::function<bool()>& cos) {
        bool ok = false;
        QString error;
        try {
            ok = cos();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("?");
        }
        if (!ok && logErrors_)
            logErrors_->RegistrarError(QStringLiteral("TMarc"), QStringLiteral("FormClose"), QStringLiteral("G00003"),
                                       QString::fromLatin1(nom), error);
    };
    pas("MDI children", [this] { return mdi_->TancarFillsMdi(); });
    pas("preferences", [this] {
        // A step changed on the record pages is stored as the font size.
        if (PasLletra() != preferencies_->midaFontLlegida) preferencies_->midaFont = PasLletra();
        preferencies_->darrerCami = darreraCarpeta();
        return preferencies_->DesarPreferencies(UsuariPreferencies(), context_->connexio.get());
    });
    pas("window position", [this] { return DesarPosicio() || !QFileInfo(FitxerIni()).isFile(); });
    // What the shut-down met on the way (a connection lost while it wrote)
    // is told now, over this window, once: once the window has gone nothing
    // is left to tell it. A server out of reach is told as the shut-down's
    // steps end, still over this window, with what they could not store.
    if (QCoreApplication* app = QCoreApplication::instance()) QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
    pas("roster", [this] {
        quadrant_->Buidar();
        return true;
    });
    pas("record service", [this] {
        context_->llistaReg.reset();
        context_->detReg.reset();
        return true;
    });
    pas("connection", [this] {
        context_->taulaCfg.reset();
        context_->connexio.reset();
        return true;
    });
    tancat_ = true;
    return true;
}

// ---- roster maintenance ------------------------------------------------------

bool TMarc::HiHaDadesMostra() const {
    return !context_->taulaCfg || manteniment::HiHaDadesMostra(*context_->taulaCfg);
}

void TMarc::AjustarMenuQuadrant() { menus_->AjustarMenuQuadrant(HiHaDadesMostra()); }

bool TMarc::TancarFinestresQuadrant() {
    // As at shut-down: every open card first, through its own close (it may
    // ask to save), then every MDI child. A card or window that stays open
    // keeps the model it works on, so nothing may be rebuilt or deleted.
    mdi_->PosarTancamentPermes(true);
    bool tot = mdi_->TancarFitxes() && mdi_->TancarFillsMdi();
    if (tot) {
        QApplication::processEvents();
        // A card or window opened while those events ran stands on the same
        // model: it is asked too.
        tot = mdi_->TancarFitxes() && mdi_->TancarFillsMdi() && mdi_->count() == 0 && mdi_->FillsMdi().isEmpty();
    }
    mdi_->PosarTancamentPermes(false);
    if (tot) {
        // What was closed goes now, while the model it pointed into is still
        // there (its destructors may reach it).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    // Nothing changes: the roster window shows again on the same model.
    if (!mdi_->MostrarFillMDI(TFinestraMdi::TagQuadrant) && opcions_.vistaInicial) opcions_.vistaInicial(*this);
    return false;
}

void TMarc::RefrescarQuadrant() {
    if (tancat_) return;
    // The rebuild ends by opening the start view: a first activation that
    // comes while it runs (the menu that closes gives the window back its
    // focus) has nothing left to open.
    primeraActivacio_ = false;
    // The windows are asked first, over a main window that still paints and
    // a cursor that is not busy: the user answers their questions. Their
    // questions run the event loop, in which the main window may have closed.
    if (!TancarFinestresQuadrant() || tancat_) return;
    Ocupat(1);
    quadrant_->Carregar(*context_, horaInici_);
    if (opcions_.vistaInicial) opcions_.vistaInicial(*this);
    Ocupat(-1);
}

void TMarc::opcioEliQuadrantClick() {
    if (tancat_ || !context_->taulaCfg) return;
    if (PreguntaBotons(TextLiteral(90249), TextLiteral(30358) + QStringLiteral("\r\n") + TextLiteral(23043),
                       {TextLiteral(1034), TextLiteral(1035)}) != 1)
        return;
    // A server out of reach leaves every window as it is (the lost
    // connection told once); one that cut the connection has it opened
    // again here.
    TConnexioBD* connexio = context_->connexio.get();
    if (!ServidorRespon(connexio)) return;
    // The open cards are asked before anything is deleted: one may save what
    // it holds, and one that stays open keeps the data as it is. The roster
    // and list windows stay as they are until the deletion stands; the
    // rebuild closes them then.
    if (!mdi_->TancarFitxes() || tancat_) return;
    Ocupat(1);
    const int generacio = connexio->generacio();
    // Should the COMMIT get no reply, the mark is read back once the
    // connection is open again: stored, the program goes on as after a
    // deletion that answered (unless it is closing); not stored, everything
    // stays as it was. Without the settings table nothing can be read.
    const TRelectura relectura(
        [marc = QPointer<TMarc>(this)] {
            TTaulaCfg* cfg = marc ? marc->context_->taulaCfg.get() : nullptr;
            if (!cfg) return TResultatCanvi::Incert;
            const std::optional<std::optional<QString>> marca = cfg->ValorDesat(92, QStringLiteral("NODEMO"));
            if (!marca) return TResultatCanvi::Incert;
            cfg->PosarMemoria(92, QStringLiteral("NODEMO"), marca->value_or(QString()));
            if (marc->HiHaDadesMostra()) return TResultatCanvi::NoDesat;
            if (!marc->tancat_) marc->DespresEliminarQuadrant();
            return TResultatCanvi::Desat;
        },
        TextLiteral(30296));
    const TResultatCanvi fet = manteniment::EliminarQuadrantMostra(
        connexio, *context_->taulaCfg, manteniment::ModulsMostra(quadrant_->Grups()), relectura);
    Ocupat(-1);
    switch (fet) {
    case TResultatCanvi::Desat: DespresEliminarQuadrant(); return;
    case TResultatCanvi::Incert: return;  // told, and read back
    case TResultatCanvi::NoDesat:
        // Nothing was deleted: the entry and every window stay as they were.
        // A connection lost on the way has told the user so already.
        if (connexio->generacio() == generacio && !connexio->perduda())
            context_->ui().missatge(TextLiteral(30296));
        return;
    }
}

void TMarc::DespresEliminarQuadrant() {
    menus_->Accio(QStringLiteral("opcioEliQuadrant"))->setVisible(false);
    RefrescarQuadrant();
}

void TMarc::BotoAturar2Click() {
    Ocupat(-1);
    context_->aturar = true;
    if (QWidget* boto = menus_->Boto(QStringLiteral("BotoAturar"))) boto->hide();
    QApplication::processEvents();
}

// ---- list style ---------------------------------------------------------------

void TMarc::OpcioZebraClick() {
    TConnexioBD* c = context_->connexio.get();
    const auto mostrar = [this] {
        menus_->Accio(QStringLiteral("OpcioZebra"))->setChecked(preferencies_->zebra);
        RepintarLlistes();
    };
    if (!SeguirDespresRelectura(c)) {
        mostrar();
        return;
    }
    const QString noDesat = TextLiteral(LiteralZebraNoDesada);
    // Should its COMMIT get no reply, the lists show the flag read back.
    const TResultatCanvi r = preferencies_->CanviarZebra(
        UsuariPreferencies(), c,
        [marc = QPointer<TMarc>(this), mostrar](bool zebra) {
            if (!marc || !marc->preferencies_) return;
            marc->preferencies_->zebra = zebra;
            mostrar();
        },
        noDesat);
    DirResultat(r, noDesat);
    mostrar();
}

void TMarc::OpcioColorFilesClick(bool senar) {
    TMissatgeEdit dialeg(this);
    dialeg.SetMida(250, 120);
    dialeg.AmagarControl(QStringLiteral("EditText"));
    dialeg.AmagarControl(QStringLiteral("BotoNetejar"));
    dialeg.SetTitol(TextLiteral(71308));
    auto* combo = static_cast<TColorBox*>(dialeg.AfegirControl(QStringLiteral("ComboColor"), 30, 8, QLatin1Char('P')));
    combo->resize(std::max(39, combo->width()), combo->height());
    combo->seleccionarColor(senar ? preferencies_->ColorSenar() : preferencies_->ColorParell());
    if (dialeg.exec() != QDialog::Accepted || combo->currentIndex() < 0) return;
    // This run only: the stored colour is read again at the next start.
    const QString nom = NomColor(combo->colorSeleccionat());
    if (nom.isEmpty()) return;
    (senar ? preferencies_->colorSenar : preferencies_->colorParell) = nom;
}

// ---- shared services -------------------------------------------------------

void TMarc::Ocupat(int canvi, QWidget* finestra) {
    context_->Ocupat(canvi);
    if (context_->ocupat() > 0) {
        QWidget* w = finestra ? finestra : this;
        if (!bloquejada_) {
            bloquejada_ = w;
            w->setUpdatesEnabled(false);
        }
    } else if (bloquejada_) {
        bloquejada_->setUpdatesEnabled(true);
        bloquejada_ = nullptr;
    }
}

void TMarc::RegistrarError(const QString& unitat, const QString& rutina, const QString& codi,
                           const QString& missatge, const QString& detall) {
    if (logErrors_) logErrors_->RegistrarError(unitat, rutina, codi, detall, missatge);
}

void TMarc::EscriureLogError(const QString& unitat, const QString& rutina, const QString& codi,
                             const QString& comentari) {
    if (logErrors_) logErrors_->EscriureLog(unitat, rutina, codi, comentari);
}

bool TMarc::IdPermes(int id) const { return ModulPermes(id); }

bool TMarc::ModulPermes(int modul) const {
    const QList<int> permesos = context_->memoria ? context_->memoria->modulsHabilitats : QList<int>();
    return serveis::ModulPermes(permesos, modul);
}

bool TMarc::ModulPermesNoNul(int modul) const { return modul != 0 && ModulPermes(modul); }

int TMarc::NumeroSessio() const { return context_->numeroSessio; }

QList<int> TMarc::NumerosDNIPersones() {
    QStringList documents;
    if (context_->memoria)
        for (const auto& e : context_->memoria->persones.entrades()) documents << e.text;
    digitsDocuments_ = serveis::NumerosDNI(documents);
    return digitsDocuments_;
}

void TMarc::TraduirNomsModuls() {
    if (context_->estructModuls && context_->literals)
        serveis::TraduirNomsModuls(*context_->estructModuls, *context_->literals);
}

void TMarc::IndexModulsLlistes() {
    TContextMarc& m = *context_;
    if (!m.memoria || !m.estructModuls || !m.taulaPag || !m.cmp || !m.llistesDesp) return;
    const auto index =
        serveis::IndexModulsLlistes(m.memoria->modulsHabilitats, *m.estructModuls, *m.taulaPag, *m.cmp, *m.llistesDesp);
    m.llistesDesp->AssignarFiltres(index.first, index.second);
}

void TMarc::OmplirModulsSenseVincle() { modulsSenseVincle_ = serveis::ModulsSenseVincle(); }

void TMarc::DesplegarCombo(QObject* emissor) {
    auto* combo = qobject_cast<QComboBox*>(emissor);
    if (!combo) return;
    const QFontMetrics fm(combo->view()->font());
    int ample = combo->width();
    for (int i = 0; i < combo->count(); ++i)
        ample = std::max(ample, fm.horizontalAdvance(combo->itemText(i)) + 2 * fm.averageCharWidth() +
                                    combo->view()->verticalScrollBar()->sizeHint().width());
    combo->view()->setMinimumWidth(ample);
}

void TMarc::ErrorAplicacio(QObject* emissor, const QString& missatge) {
    try {
        const QString classe = emissor ? QString::fromLatin1(emissor->metaObject()->className()) : QString();
        RegistrarError(classe, serveis::CamiComponent(emissor), QStringLiteral("G00003"), missatge, QString());
        QString inici = TextLiteral(71441);
        if (inici.isEmpty()) inici = TextLiteralNucli(42019);
        context_->ui().missatge(inici + QStringLiteral(":\r\n\r\n") + missatge);
    } catch (...) {
    }
}

void TMarc::MostrarProgres(const QString& text, int posicio) {
    if (!formProgres_) return;
    formProgres_->PosarText(text);
    formProgres_->PosarPosicio(posicio);
    formProgres_->repaint();
}

bool TMarc::RestaurarPosicio() {
    setWindowState(Qt::WindowMaximized);
    TFitxerIni ini;
    if (!ini.Llegir(FitxerIni())) return false;
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return false;
    // Inside the screen's free area (without panels and task bars).
    const auto rect = configuracio::PosicioDesada(ini.Seccio(QStringLiteral("Sessio%1").arg(NumeroSessio())),
                                                  pantalla->availableGeometry());
    if (!rect) return false;
    setWindowState(Qt::WindowNoState);
    move(rect->topLeft());
    resize(rect->size());
    return true;
}

bool TMarc::DesarPosicio() {
    if (!QFileInfo(FitxerIni()).isFile()) return false;
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    return TFitxerIni::Escriure(FitxerIni(), QStringLiteral("Sessio%1").arg(NumeroSessio()),
                                configuracio::ValorsPosicio(normal, QRect(pos(), size())));
}
