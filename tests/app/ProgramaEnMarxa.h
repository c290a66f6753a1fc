#pragma once
// The program as it runs, for a test: the services it installs before its
// main window, then the main window on the test's program folder with the
// list opener the program gives it. At the end the open cards close without
// a question, the main window goes and the services are taken down again.
#include "ProgramaProva.h"
#include "app/Aplicacio.h"
#include "browser/ServeisRegistre.h"
#include "records/DetallRegistre.h"
#include "views/FQuaAssig.h"
#include "views/GanxosQuadrant.h"

#include <QCoreApplication>
#include <memory>

class ProgramaEnMarxa {
public:
    explicit ProgramaEnMarxa(const TOpcionsMarc& opcions, const QSize& mida = QSize(1200, 800)) {
        InstalarServeisPrograma();
        marc = std::make_unique<TMarc>(opcions);
        if (!marc->Iniciat()) return;
        marc->PosarObridorLlista([](int modul, int idInicial) { ObrirLlistaModul(modul, idInicial); });
        marc->resize(mida);
    }
    ~ProgramaEnMarxa() {
        for (TDetallRegistre* f : FitxesObertes()) {
            f->SenseConfirmar = true;
            f->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        marc.reset();
        InstalarLlistes(nullptr);
        TFQuaAssig::SelectorCalendari() = nullptr;
        ganxosQuadrant() = TGanxosQuadrant();
    }
    ProgramaEnMarxa(const ProgramaEnMarxa&) = delete;
    ProgramaEnMarxa& operator=(const ProgramaEnMarxa&) = delete;

    std::unique_ptr<TMarc> marc;
};
