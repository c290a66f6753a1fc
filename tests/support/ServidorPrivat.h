#pragma once
// A MariaDB server of a test's own, on a free loopback port with its data
// in a temporary folder, that the test may stop and start again (the same
// port and data), as a server a workstation uses may go down and come back.
// The shared test server (MORV_TEST_MYSQL_*) serves many tests at once and
// is never stopped.

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testdb {

class ServidorPrivat {
public:
    // Makes the data folder and starts the server; ok() says whether it runs.
    // opcions: more options of the server's (as "--name=value"), on every
    // start: settings a running server cannot change.
    explicit ServidorPrivat(const QStringList& opcions = {});
    // Stops the server; the data folder goes with it.
    ~ServidorPrivat();
    ServidorPrivat(const ServidorPrivat&) = delete;
    ServidorPrivat& operator=(const ServidorPrivat&) = delete;

    // "" when the server's programs (mariadb-install-db, mariadbd) are
    // installed; else which one is missing.
    static QString programesAbsents();

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Where it listens and its test user (every right on every database).
    const MariaDbServer& servidor() const { return servidor_; }

    // Stops it and waits until it has gone; "" when done, else what failed.
    QString aturar();
    // Starts it again on the same port and data and waits until it answers
    // its test user; "" when done, else what failed.
    QString engegar();

private:
    QString arrencar();

    QTemporaryDir carpeta_;
    QStringList opcions_;
    MariaDbServer servidor_;
    std::unique_ptr<QProcess> proces_;
    QString error_;
};

// Skips the current test with a message when the MariaDB server programs
// are not installed, or fails it when MariaDB is required.
#define MORV_REQUIRE_MARIADB_INSTALLAT()                                                      \
    do {                                                                                      \
        const QString absents = testdb::ServidorPrivat::programesAbsents();                   \
        if (!absents.isEmpty()) {                                                             \
            if (testdb::MariaDbServer::required())                                            \
                FAIL() << "MariaDB required but not installed: " << absents.toStdString();    \
            GTEST_SKIP() << "MariaDB is not installed (" << absents.toStdString() << ")";     \
        }                                                                                     \
    } while (0)

// A test suite on one private server of its own: started before the suite's
// first test and stopped after its last, running again after each test (one
// that failed half-way may have left it stopped). A test's SetUp calls
// comprovarServidor first and stops when it skipped or failed.
template <class Base>
class AmbServidorPrivat : public Base {
protected:
    static void SetUpTestSuite() { iniciarServidor(); }
    // A suite whose server needs options of its own starts it so from a
    // SetUpTestSuite of its own.
    static void iniciarServidor(const QStringList& opcions = {}) {
        if (ServidorPrivat::programesAbsents().isEmpty()) servidor_ = new ServidorPrivat(opcions);
    }
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
    }
    void comprovarServidor() {
        MORV_REQUIRE_MARIADB_INSTALLAT();
        ASSERT_TRUE(servidor_ && servidor_->ok()) << (servidor_ ? servidor_->error().toStdString() : "");
    }
    void TearDown() override {
        if (servidor_) EXPECT_EQ(servidor_->engegar().toStdString(), "");
        Base::TearDown();
    }

    static inline ServidorPrivat* servidor_ = nullptr;
};

}  // namespace testdb
