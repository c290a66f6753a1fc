#pragma once
// The program on a MariaDB server of the test suite's own, which a test may
// stop and start again, reached through the native driver ("BDZeos") or
// through the ODBC data source ("BDMySQL"): the server for the suite, the
// test workstation's folder prepared for the case's kind, and the server
// running again after each test, also one that failed half-way.
#include "ProgramaProva.h"
#include "support/ServidorPrivat.h"

#include <gtest/gtest.h>
#include <memory>

template <class Parametre>
class ProgramaServidorPrivat : public testing::TestWithParam<Parametre> {
protected:
    static void SetUpTestSuite() {
        if (testdb::ServidorPrivat::programesAbsents().isEmpty()) servidor_ = new testdb::ServidorPrivat;
    }
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
    }
    void TearDown() override {
        if (servidor_) EXPECT_EQ(servidor_->engegar().toStdString(), "");
    }

    // The workstation on the server for the INI file's kind word; a test
    // calls it from its SetUp and stops when it failed.
    void prepararEstacio(const char* paraula) {
        MORV_REQUIRE_MARIADB_INSTALLAT();
        ASSERT_TRUE(servidor_ && servidor_->ok()) << (servidor_ ? servidor_->error().toStdString() : "");
        if (QByteArray(paraula) == "BDMySQL") odbc_ = std::make_unique<testdb::OdbcUserFile>();
        p_ = std::make_unique<ProgramaProva>(BD_MYSQL, &servidor_->servidor());
        ASSERT_TRUE(p_->ok()) << p_->error().toStdString();
        p_->preparar(paraula);
    }

    static inline testdb::ServidorPrivat* servidor_ = nullptr;
    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<ProgramaProva> p_;
};
