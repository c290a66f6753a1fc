#pragma once
// The program started on a MariaDB server of the test's own
// (ProgramaServidorPrivat), the roster as its start view: the main window
// shown and the roster window found once it shows. The parameter is the INI
// file's kind word ("BDZeos", "BDMySQL").
#include "AccionsUsuari.h"
#include "ProgramaEnMarxa.h"
#include "ProgramaServidorPrivat.h"
#include "views/Efectius2.h"

#include <QSize>
#include <memory>

class QuadrantServidorPrivat : public ProgramaServidorPrivat<const char*> {
protected:
    void SetUp() override {
        prepararEstacio(GetParam());
        if (IsSkipped() || HasFatalFailure()) return;
        TOpcionsMarc opcions = p_->opcions();
        opcions.vistaInicial = VistaInicialPrograma;
        programa_ = std::make_unique<ProgramaEnMarxa>(opcions, QSize(1280, 860));
        marc_ = programa_->marc.get();
        ASSERT_TRUE(marc_->Iniciat()) << p_->ui.missatges.join(u'\n').toStdString();
        marc_->show();
        ASSERT_NO_FATAL_FAILURE(esperarQuadrant());
    }
    void TearDown() override {
        ProgramaServidorPrivat::TearDown();
        programa_.reset();
    }

    // The roster window, once it shows.
    void esperarQuadrant() {
        quadrant_ = nullptr;
        for (int i = 0; i < 200 && !quadrant_; ++i) {
            usuari::Bucle();
            quadrant_ = marc_->findChild<TEfectius2*>();
        }
        usuari::Bucle();
        ASSERT_NE(quadrant_, nullptr) << "the roster window shows";
    }

    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
    TEfectius2* quadrant_ = nullptr;
};
