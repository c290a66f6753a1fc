#pragma once
// The program's application object: an exception that escapes an event
// handler goes to the installed handler (the main window's ErrorAplicacio)
// instead of ending the program.

#include <QApplication>
#include <functional>

class TAplicacio : public QApplication {
public:
    TAplicacio(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* event) override;

    using Gestor = std::function<void(QObject* emissor, const QString& missatge)>;
    void posarGestorErrors(Gestor gestor) { gestor_ = std::move(gestor); }

private:
    Gestor gestor_;
};

// The whole program: guard, main window, common actions and the loop.
// Exit code 0 for a normal run and for a second start, 1 when the start-up failed.
int ExecutarPrograma(int argc, char** argv);

class TMarc;

// What the program installs before its main window: the roster's frames and
// views, the value-list manager, the record cards, the entity pages and the
// roster's card opener.
void InstalarServeisPrograma();
// The main window's first activation: the roster window.
void VistaInicialPrograma(TMarc& marc);
// The program's loop, with the main window up: it ends once the window's
// shut-down has ended, whatever window is left open then.
int ExecutarFinsAcabar(TMarc& marc);

// Registers the factory of every entity page class (records/ChildForm.h,
// RegistrarClassePagina) once at start-up, before any record card opens.
void RegistrarClassesPagina();
