/*
 * Builds the database and context that the record tests run on, and takes them down again. SetUp
 * connects, loads the metadata caches and only then installs the context; the helpers run their
 * statements on that context's connection. TearDown puts the earlier context back before the
 * connection is dropped.
 */
#include "BaseRegistres.h"
#include "support/FilesSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/MemoriaTaules.h"
#include "data/RegistreReg.h"

// A skip or fatal failure leaves only this function, so a derived SetUp must test for both before
// it goes on.
void ProvaRegistres::SetUp() {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseProva>(GetParam());
    ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
    marc_.connexio = base_->connect();
    ASSERT_TRUE(marc_.connexio->errors().isEmpty());
    marc_.numeroSessio = 7;
    marc_.modulsExclosos = {91, 92, 1, 4, 93, 6};
    marc_.posarUi(&ui_);
    {
        TMemoriaTaules carregador(marc_);
        carregador.start();
        ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
    }
    marc_.llistaReg = std::make_unique<TLlistaReg>(marc_.connexio.get());
    anterior_ = instalarMarc(&marc_);
    ASSERT_TRUE(marc_.estructModuls && marc_.memoria && marc_.llistaXfi && marc_.literals);
}

void ProvaRegistres::TearDown() {
    instalarMarc(anterior_);
    marc_.connexio.reset();
}

QSqlDatabase ProvaRegistres::bd() const { return marc_.connexio->bd(); }

QStringList ProvaRegistres::files(const QString& sql) const { return testdb::FilesSql(bd(), sql); }

void ProvaRegistres::exec(const QStringList& sentencies) const { testdb::ExecutarSql(bd(), sentencies); }

QStringList ProvaRegistres::informes() const {
    QStringList r;
    for (const auto& i : errors_.informes) r << i.unitat + "/" + i.rutina + "/" + i.codi + ": " + i.detall;
    return r;
}
