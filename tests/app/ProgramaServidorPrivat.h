#pragma once
// The program on a MariaDB server of the test suite's own, which a test may
// stop and start again (testdb::AmbServidorPrivat), reached through the
// native driver ("BDZeos") or through the ODBC data source ("BDMySQL").
#include "ProgramaProva.h"
#include "support/ServidorPrivat.h"

#include <gtest/gtest.h>
#include <memory>

template <class Parametre>
class ProgramaServidorPrivat : public testdb::AmbServidorPrivat<testing::TestWithParam<Parametre>> {
protected:
    // The workstation on the server for the INI file's kind word; a test
    // calls it from its SetUp and stops when it skipped or failed.
    void prepararEstacio(const char* paraula) {
        this->comprovarServidor();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        if (QByteArray(paraula) == "BDMySQL") odbc_ = std::make_unique<testdb::OdbcUserFile>();
        p_ = std::make_unique<ProgramaProva>(BD_MYSQL, &this->servidor_->servidor());
        ASSERT_TRUE(p_->ok()) << p_->error().toStdString();
        p_->preparar(paraula);
    }

    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<ProgramaProva> p_;
};
