#include "app/Aplicacio.h"

#include "app/AccionsComuns.h"
#include "app/GuardaInstancia.h"
#include "app/Marc.h"
#include "controls/Recursos.h"
#include "records/GesDesp.h"
#include "views/Efectius2.h"
#include "views/VistesQuadrant.h"

#include <QIcon>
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

int ExecutarPrograma(int argc, char** argv) {
    TAplicacio app(argc, argv);
    TGuardaInstancia guarda;
    // A second start wakes the running instance and ends, creating no window.
    if (!guarda.Prendre()) return 0;
    QApplication::setApplicationName(QStringLiteral("MORVALITREN"));
    QApplication::setQuitOnLastWindowClosed(true);
    QIcon icona;
    icona.addPixmap(CarregarBitmapRecurs(QStringLiteral("PROGRAMA-16")));
    icona.addPixmap(CarregarBitmapRecurs(QStringLiteral("PROGRAMA-48")));
    QApplication::setWindowIcon(icona);
    // The roster window's frames and views; the value-list manager that the
    // list controls open.
    InstalarVistesQuadrant();
    InstalarGestorLlistes();

    TOpcionsMarc opcions;
    opcions.guarda = &guarda;
    opcions.vistaInicial = [](TMarc&) { ObrirQuadrant(); };
    TMarc marc(opcions);
    TAccionsComuns accions;
    InstalarAccionsComuns(&accions);
    if (!marc.Iniciat()) {
        InstalarAccionsComuns(nullptr);
        return 1;
    }
    app.posarGestorErrors([&marc](QObject* emissor, const QString& missatge) { marc.ErrorAplicacio(emissor, missatge); });
    marc.show();
    const int codi = app.exec();
    InstalarAccionsComuns(nullptr);
    return codi;
}
