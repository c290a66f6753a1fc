#include "app/Aplicacio.h"

#include "app/AccionsComuns.h"
#include "app/CodisAcces.h"
#include "app/Configuracio.h"
#include "app/GuardaInstancia.h"
#include "app/Marc.h"
#include "app/Nucli.h"
#include "app/PreferenciesMarc.h"
#include "browser/Arbre.h"
#include "browser/PanellsModel.h"
#include "browser/ServeisRegistre.h"
#include "browser/PanellsRecerca.h"
#include "controls/Colors.h"
#include "controls/Recursos.h"
#include "pages/RegistrePagines.h"
#include "records/DetallRegistre.h"
#include "records/GesDesp.h"
#include "records/ServeisLlistes.h"
#include "roster/Calendari.h"
#include "views/Efectius2.h"
#include "views/FQuaAssig.h"
#include "views/GanxosQuadrant.h"
#include "views/VistesQuadrant.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <exception>

TAplicacio::TAplicacio(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacio::notify(QObject* receptor, QEvent* event) {
    try {
        return QApplication::notify(receptor, event);
    } catch (const std::exception& e) {
        if (gestor_) gestor_(receptor, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        if (gestor_) gestor_(receptor, QStringLiteral("?"));
    }
    return false;
}

namespace {

bool PlataformaSensePantalla(const QByteArray& plataforma) {
    return plataforma.startsWith("offscreen") || plataforma.startsWith("minimal");
}

// While the application object starts, its warnings (the platform's among
// them) wait here: they are shown when a display opened, and dropped when
// none could be (the program then says so itself, once).
QStringList& avisosPlataforma() {
    static QStringList avisos;
    return avisos;
}
QtMessageHandler gestorAnterior = nullptr;
void GuardarAvisPlataforma(QtMsgType tipus, const QMessageLogContext& context, const QString& text) {
    if (tipus != QtFatalMsg) {
        avisosPlataforma() << qFormatLogMessage(tipus, context, text);
        return;
    }
    if (gestorAnterior) gestorAnterior(tipus, context, text);
}

// The language of the INI file beside the program (Spanish without one).
int IdiomaConfigurat() {
    const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return configuracio::IdiomaIni(QDir(QCoreApplication::applicationDirPath()).filePath(configuracio::NomIni(nom)));
}

// The program's arguments, before any application object takes its own.
QStringList ArgumentsPrograma(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The headless platform stands behind the display's, so that a display that
// cannot be opened leaves a running program that can say so.
void PosarPlataformaAmbReserva(const QByteArray& demanada) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QByteArray plataformes = demanada;
    if (plataformes.isEmpty())
        plataformes = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("xcb") : QByteArray("wayland;xcb");
    qputenv("QT_QPA_PLATFORM", plataformes + ";offscreen");
#else
    (void)demanada;
#endif
}

}  // namespace

void RegistrarClassesPagina() {
    // The entity pages register their classes; a listed class without a
    // factory builds no page.
    RegistrarPagines();
}

void InstalarServeisPrograma() {
    // The roster window's frames and views; the value-list manager that the
    // list controls open.
    InstalarVistesQuadrant();
    InstalarGestorLlistes();
    // Record cards: the roster views open agents' cards, and a deletion
    // first closes the record's open card.
    InstalarFitxes();
    RegistrarClassesPagina();
    // The record lists: the cards' and pages' list services, the
    // value-list manager's record pick and the main window's list opener.
    static TServeisRegistre serveisLlistes;
    // The lists' search panels, by class name.
    RegistrarPanellsRecerca();
    InstalarLlistes(&serveisLlistes);
    // The search panels that list the roster model.
    RegistrarPanellsModel();
    ganxosQuadrant().ObrirDetallRegistre = [](int registre, int modul, QWidget* propietari) {
        TObrirDetall o;
        o.registre = registre;
        o.estructura = modul;
        o.propietari = propietari;
        return ObrirDetallRegistre(o);
    };
    // The assignment frame's calendar button: a modal pick in the calendars' list.
    TFQuaAssig::SelectorCalendari() = [](QWidget*, int actual) {
        TServeisLlistes* llistes = ::serveisLlistes();
        return llistes ? std::max(0, llistes->SeleccionarRegistre(ModulCalendaris, actual)) : 0;
    };
}

void VistaInicialPrograma(TMarc&) {
    ObrirQuadrant();
    ObrirModulInicial();
}

int ExecutarFinsAcabar(TMarc& marc) {
    // Leaving is the main window's shut-down, not the last window that
    // closes: a message the shut-down showed after the window had gone
    // would otherwise keep a program without a window running, and with it
    // the single-instance guard that stops the next start.
    const bool abans = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    QObject bucle;
    QObject::connect(&marc, &TMarc::Acabat, &bucle, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    const int codi = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(abans);
    return codi;
}

int ExecutarPrograma(int argc, char** argv) {
    // The installer's command that writes the sign-in codes opens no window.
    if (const TOrdreCodis ordre = LlegirOrdreCodis(ArgumentsPrograma(argc, argv)); ordre.demanada) {
        QCoreApplication app(argc, argv);
        return ExecutarCodisAcces(ordre);
    }
    // Only a headless platform the user asked for runs without a display.
    const QByteArray plataformaDemanada = qgetenv("QT_QPA_PLATFORM");
    const bool senseFinestres = PlataformaSensePantalla(plataformaDemanada);
    if (!senseFinestres) PosarPlataformaAmbReserva(plataformaDemanada);
    gestorAnterior = qInstallMessageHandler(GuardarAvisPlataforma);
    TAplicacio app(argc, argv);
    qInstallMessageHandler(gestorAnterior);
    if (plataformaDemanada.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", plataformaDemanada);
    if (!senseFinestres && PlataformaSensePantalla(QGuiApplication::platformName().toLatin1())) {
        const QByteArray pantalla = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                        ? QByteArray("DISPLAY=") + qgetenv("DISPLAY")
                                        : QByteArray("WAYLAND_DISPLAY=") + qgetenv("WAYLAND_DISPLAY");
        const QString text = TNucli::Text(IdiomaConfigurat(), 37200);
        std::fprintf(stderr, "%s (%s)\n", text.toLocal8Bit().constData(), pantalla.constData());
        std::fflush(stderr);
        return 1;
    }
    for (const QString& avis : std::exchange(avisosPlataforma(), {}))
        std::fprintf(stderr, "%s\n", avis.toLocal8Bit().constData());
    TGuardaInstancia guarda;
    // A second start wakes the running instance and ends, creating no window.
    if (!guarda.Prendre()) return 0;
    QApplication::setApplicationName(QStringLiteral("MORVALITREN"));
    QIcon icona;
    icona.addPixmap(CarregarBitmapRecurs(QStringLiteral("PROGRAMA-16")));
    icona.addPixmap(CarregarBitmapRecurs(QStringLiteral("PROGRAMA-48")));
    QApplication::setWindowIcon(icona);
    InstalarServeisPrograma();

    TOpcionsMarc opcions;
    opcions.guarda = &guarda;
    opcions.vistaInicial = VistaInicialPrograma;
    TMarc marc(opcions);
    marc.PosarObridorLlista([](int modul, int idInicial) { ObrirLlistaModul(modul, idInicial); });
    // The lists' striped rows follow the workstation's preferences.
    preferenciesZebra() = [&marc] {
        const TPreferencies& p = marc.Preferencies();
        return TZebraArbre{p.zebra, aQColor(p.ColorParell()), aQColor(p.ColorSenar())};
    };
    // Cards that the record routines open (modal, preset with initial values).
    marc.PosarObridorFitxa([](int registre, int modul, const QStringList& valors, QObject* propietari) {
        TObrirDetall o;
        o.registre = registre;
        o.estructura = modul;
        o.mode = registre == 0 ? 1 : 0;
        o.propietari = propietari;
        if (!valors.isEmpty()) o.valorsInicials = valors;
        o.tipus = 2;
        const int r = ObrirDetallRegistre(o);
        return r > 0 ? r : 0;
    });
    TAccionsComuns accions;
    InstalarAccionsComuns(&accions);
    if (!marc.Iniciat()) {
        InstalarAccionsComuns(nullptr);
        InstalarLlistes(nullptr);
        preferenciesZebra() = nullptr;
        return 1;
    }
    app.posarGestorErrors([&marc](QObject* emissor, const QString& missatge) { marc.ErrorAplicacio(emissor, missatge); });
    marc.show();
    const int codi = ExecutarFinsAcabar(marc);
    InstalarAccionsComuns(nullptr);
    InstalarLlistes(nullptr);
    preferenciesZebra() = nullptr;
    return codi;
}
