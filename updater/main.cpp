// Ombrelix: the database update tool an installer runs with command-line
// options. See README.md for the exit codes.
#include "updater/Barra.h"
#include "updater/LiniaOrdres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#ifdef MORV_OMBRELIX_GUI
#include "updater/gui/InterficieGrafica.h"

#include <QApplication>
#endif

#ifdef MORV_OMBRELIX_GUI
namespace {

// True when a person can see windows and answer dialogs.
bool HiHaPantalla() {
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.startsWith("offscreen") || plataforma.startsWith("minimal")) return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace
#endif

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<ombrelix::TInterficieBarra> ui;
#ifdef MORV_OMBRELIX_GUI
    if (HiHaPantalla()) {
        app = std::make_unique<QApplication>(argc, argv);
        ui = std::make_unique<ombrelix::TInterficieGrafica>();
    }
#endif
    if (!app) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        ui = std::make_unique<ombrelix::TInterficieBarra>();
    }
    QCoreApplication::setApplicationName(QStringLiteral("Ombrelix"));

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const QFileInfo programa(QCoreApplication::applicationFilePath());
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
