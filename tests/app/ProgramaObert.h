#pragma once
// The test workstation on a fresh database of the test's kind (SQLite, or
// MariaDB through the native driver): its folder, its INI file and its
// database (EstacioProva); and the program started on it, its main window
// shown, with a connection of the test's own to read what the program
// stored (ProgramaObert).
#include "ProgramaEnMarxa.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

class EstacioProva : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
        p_ = std::make_unique<ProgramaProva>(GetParam());
        ASSERT_TRUE(p_->ok()) << p_->error().toStdString();
        p_->preparar(GetParam() == BD_SQLITE ? "BDSQLite" : "BDZeos");
    }

    std::unique_ptr<ProgramaProva> p_;
};

class ProgramaObert : public EstacioProva {
protected:
    void SetUp() override {
        EstacioProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        programa_ = std::make_unique<ProgramaEnMarxa>(p_->opcions());
        marc_ = programa_->marc.get();
        ASSERT_TRUE(marc_->Iniciat()) << p_->ui.missatges.join('|').toStdString();
        marc_->show();
        QApplication::processEvents();
        connexio_ = p_->connectar();
    }
    void TearDown() override { programa_.reset(); }

    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
    std::unique_ptr<TConnexioBD> connexio_;
};
