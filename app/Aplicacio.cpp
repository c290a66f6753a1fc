#include "app/Aplicacio.h"

#include "app/AccionsComuns.h"
#include "app/GuardaInstancia.h"
#include "app/Marc.h"
#include "controls/Recursos.h"
#include "records/DetallRegistre.h"
#include "records/GesDesp.h"
#include "views/Efectius2.h"
#include "views/GanxosQuadrant.h"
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

void RegistrarClassesPagina() {
    // Each entity page class adds its factory here; a listed class without
    // one builds no page.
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
    // Record cards: the roster views open agents' cards, and a deletion
    // first closes the record's open card.
    InstalarFitxes();
    RegistrarClassesPagina();
    ganxosQuadrant().ObrirDetallRegistre = [](int registre, int modul, QWidget* propietari) {
        TObrirDetall o;
        o.registre = registre;
        o.estructura = modul;
        o.propietari = propietari;
        return ObrirDetallRegistre(o);
    };

    TOpcionsMarc opcions;
    opcions.guarda = &guarda;
    opcions.vistaInicial = [](TMarc&) { ObrirQuadrant(); };
    TMarc marc(opcions);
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
        return 1;
    }
    app.posarGestorErrors([&marc](QObject* emissor, const QString& missatge) { marc.ErrorAplicacio(emissor, missatge); });
    marc.show();
    const int codi = app.exec();
    InstalarAccionsComuns(nullptr);
    return codi;
}
