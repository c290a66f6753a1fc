// Ombrelix: the database update tool an installer runs with command-line
// options. See README.md for the exit codes.
//
// A complete command line runs without a display (no widget application is
// made at all); windows are opened only when the tool has to ask, and when
// no display can be opened then, the tool stops with "NP;" and exit code 2.
// Built without windows (ombrelix), the program hands an incomplete command
// line with a display to its windowed build beside it, which runs in its
// place as if it were this program.
#include "updater/Barra.h"
#include "updater/LiniaOrdres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include <unistd.h>

#ifdef MORV_OMBRELIX_GUI
#include "updater/gui/InterficieGrafica.h"

#include <QApplication>
#endif

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Through this entry the program without windows tells its windowed build
// which program it stands for (its folder and its INI file).
constexpr const char* kVariablePrograma = "OMBRELIX_PROGRAMA";

// This program's file.
QString FitxerPrograma(const char* argv0) {
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : exe;
}

#if defined(MORV_OMBRELIX_GUI) || defined(MORV_OMBRELIX_FINESTRES)
// True when a display is named: a person may be there to answer dialogs.
bool HiHaPantalla() {
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.startsWith("offscreen") || plataforma.startsWith("minimal")) return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}
#endif

#ifdef MORV_OMBRELIX_FINESTRES
// The windowed build beside this program runs in its place, with the same
// arguments and environment; back here only when it cannot be started.
void ObrirFinestres(char** argv) {
    const QString programa = FitxerPrograma(argv[0]);
    const QByteArray finestres =
        QFile::encodeName(QFileInfo(programa).absolutePath() + QStringLiteral("/" MORV_OMBRELIX_FINESTRES));
    qputenv(kVariablePrograma, QFile::encodeName(programa));
    ::execv(finestres.constData(), argv);
    qunsetenv(kVariablePrograma);
}
#endif

#ifdef MORV_OMBRELIX_GUI
// The program this build stands for: the one that started it in its place
// (from the same folder), else itself.
QString ProgramaRepresentat(const char* argv0) {
    const QString propi = FitxerPrograma(argv0);
    const QString representat = qEnvironmentVariable(kVariablePrograma);
    qunsetenv(kVariablePrograma);
    if (!representat.isEmpty() && QFileInfo(representat).absolutePath() == QFileInfo(propi).absolutePath())
        return representat;
    return propi;
}

// The widget application, or none when no display can be opened: the
// platform falls back to "offscreen" instead of aborting the process.
std::unique_ptr<QCoreApplication> AplicacioAmbFinestres(int& argc, char** argv, int idioma) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QByteArray preferides =
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("xcb") : QByteArray("wayland;xcb");
        qputenv("QT_QPA_PLATFORM", preferides + ";offscreen");
    }
#endif
    auto app = std::make_unique<QApplication>(argc, argv);
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal")) {
        const QByteArray pantalla = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? qgetenv("DISPLAY")
                                                                                   : qgetenv("WAYLAND_DISPLAY");
        const QString text = ombrelix::TNucli::LiteralsInicials(idioma).value(123);
        std::fprintf(stderr, "%s: %s\n", text.toLocal8Bit().constData(), pantalla.constData());
        std::fflush(stderr);
        return nullptr;
    }
    return app;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments = Arguments(argc, argv);
    // Only an incomplete command line may need a window.
    const ombrelix::TOpcions previ = ombrelix::LlegirParametres(arguments, QString(), QString(), QString());
    const bool completa = previ.valida && previ.completa();

    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<ombrelix::TInterficieBarra> ui;
#ifdef MORV_OMBRELIX_GUI
    if (!completa && HiHaPantalla()) {
        app = AplicacioAmbFinestres(argc, argv, previ.idioma);
        if (app) ui = std::make_unique<ombrelix::TInterficieGrafica>();
    }
#elif defined(MORV_OMBRELIX_FINESTRES)
    if (!completa && HiHaPantalla()) ObrirFinestres(argv);
#else
    (void)completa;
#endif
    if (!app) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        ui = std::make_unique<ombrelix::TInterficieBarra>();
    }
    QCoreApplication::setApplicationName(QStringLiteral("Ombrelix"));

#ifdef MORV_OMBRELIX_GUI
    const QFileInfo programa(ProgramaRepresentat(argv[0]));
#else
    const QFileInfo programa(QCoreApplication::applicationFilePath());
#endif
    ombrelix::TBarra::Camins camins;
    camins.carpetaPrograma = programa.absolutePath();
    camins.ini = programa.absolutePath() + QLatin1Char('/') + programa.completeBaseName() +
                 QStringLiteral(".ini");
    camins.carpetaTemporal = QDir::tempPath();
    camins.carpetaActual = QDir::currentPath();

    int codi = 0;
    {
        ombrelix::TBarra barra(*ui, arguments, camins,
                               qEnvironmentVariable(ombrelix::kVariableClau));
        codi = barra.Executar();
    }
    ui.reset();
    return codi;
}
