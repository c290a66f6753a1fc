#pragma once
// The program started on a fresh database of the test's kind (SQLite, or
// MariaDB through the native driver), its main window shown, with a
// connection of the test's own to read what the program stored.
#include "ProgramaEnMarxa.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

class ProgramaObert : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() != BD_SQLITE) MORV_REQUIRE_MARIADB();
        p_ = std::make_unique<ProgramaProva>(GetParam());
        ASSERT_TRUE(p_->ok()) << p_->error().toStdString();
        p_->preparar(GetParam() == BD_SQLITE ? "BDSQLite" : "BDZeos");
        programa_ = std::make_unique<ProgramaEnMarxa>(p_->opcions());
        marc_ = programa_->marc.get();
        ASSERT_TRUE(marc_->Iniciat()) << p_->ui.missatges.join('|').toStdString();
        marc_->show();
        QApplication::processEvents();
        connexio_ = p_->connectar();
    }
    void TearDown() override { programa_.reset(); }

    std::unique_ptr<ProgramaProva> p_;
    std::unique_ptr<ProgramaEnMarxa> programa_;
    TMarc* marc_ = nullptr;
    std::unique_ptr<TConnexioBD> connexio_;
};
