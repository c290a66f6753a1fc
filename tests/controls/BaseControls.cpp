/*
 * Gives each control test a fresh database and a loaded application context, and saves pictures of
 * widgets. SetUp opens the kind of database named by the test parameter, inserts its records, lets
 * the loader fill marc_ and then installs marc_ as the current context. TearDown releases what was
 * built on top, puts the former context back and closes the connection. The helpers all work on
 * marc_'s connection, so tests see the same data as the controls.
 */
#include "BaseControls.h"
#include "support/FilesSql.h"

#include "common/ConnexioBD.h"
#include "common/Consulta.h"
#include "data/Lit.h"
#include "data/MemoriaTaules.h"
#include "data/TaulaCfg.h"
#include "roster/Grups.h"
#include "roster/ServeiRegistres.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Constructor and destructor are defined here because the header only declares TGrups and
// TServeiRegistres, and unique_ptr needs the full types to delete them.
ProvaControls::ProvaControls() = default;
ProvaControls::~ProvaControls() = default;

void ProvaControls::SetUp() {
    if (GetParam() == BD_MYSQL) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseProva>(GetParam());
    ASSERT_TRUE(base_->ok()) << base_->error().toStdString();
    marc_.connexio = base_->connect();
    ASSERT_TRUE(marc_.connexio->errors().isEmpty());
    marc_.modulsExclosos = {91, 92, 1, 4, 93, 6};
    // Modules 3001 and 3008 with some names, one 3001 record already inactive.
    exec({"INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (3001,31,'A','Noms')",
          "INSERT INTO detstr (StrId,StrStr,StrFin,StrEst,StrNom,StrNum,StrCan) VALUES (3001,3001,3001,'A','Noms','S','S')",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (3008,31,'A','Comarques')",
          "INSERT INTO detstr (StrId,StrStr,StrFin,StrEst,StrNom,StrNum,StrCan) VALUES (3008,3008,3008,'A','Comarques','S','S')",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700001,3001,'A','Garcia Pons',12,2020)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700002,3001,'A','garriga',12,0)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700003,3001,'A','Agar',3,2021)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700004,3001,'A','Gar',7,2020)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700005,3001,'A','Garcia Pons',1,2019)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom,RegNum,RegBase) VALUES (700006,3001,'D','Gargot',2,2019)",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (700201,3008,'A','Comarca')",
          "INSERT INTO detcom (ComId,ComNom) VALUES (700201,'Baix Camp')",
          "INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (700202,3008,'A','Comarca')",
          "INSERT INTO detcom (ComId,ComNom) VALUES (700202,'Alt Camp')"});
    // The range also takes in the 3008 records, 700201 and 700202. It runs before the loader, so
    // the caches are filled from rows with a known change time.
    modificat("RegId>=700001 AND RegId<=700202", TextADataHora("20250101000000"));
    marc_.taulaCfg = std::make_unique<TTaulaCfg>(marc_.connexio.get());
    {
        TMemoriaTaules carregador(marc_);
        carregador.start();
        // Waits for the load to end; the block then destroys the loader before the context is
        // installed.
        ASSERT_TRUE(carregador.Esperar()) << carregador.MissatgeError().toStdString();
    }
    anterior_ = instalarMarc(&marc_);
    ASSERT_TRUE(marc_.estructModuls && marc_.memoria && marc_.llistaXfi && marc_.literals);
}

void ProvaControls::TearDown() {
    // TGrups was given a plain pointer to the service, and the service one to the connection, so
    // they go in that order and the connection last.
    grups_.reset();
    servei_.reset();
    instalarMarc(anterior_);
    marc_.connexio.reset();
}

QSqlDatabase ProvaControls::bd() const { return marc_.connexio->bd(); }

QStringList ProvaControls::files(const QString& sql) const { return testdb::FilesSql(bd(), sql); }

void ProvaControls::exec(const QStringList& sentencies) const {
    // A skipped or failed set-up leaves no connection: nothing to run.
    if (marc_.connexio) testdb::ExecutarSql(bd(), sentencies);
}

void ProvaControls::modificat(const QString& condicio, TDateTime moment) const {
    // A failed update is reported but does not stop the test.
    EXPECT_TRUE(ferUpdateData("reg", "RegMod", QString(), moment, 0, condicio, marc_.connexio.get()));
}

TGrups& ProvaControls::grups() {
    if (!grups_) {
        // The service is made first because TGrups takes its pointer; later calls return the same
        // model.
        servei_ = std::make_unique<TServeiRegistres>(nullptr, marc_.connexio.get());
        grups_ = std::make_unique<TGrups>(2, QString(), DataHoraLocal(), marc_.literals.get(), servei_.get());
    }
    return *grups_;
}

void DesarPantalla(QWidget* w, const QString& nom) {
    const QString carpeta = QCoreApplication::applicationDirPath() + "/../screens";
    QDir().mkpath(carpeta);
    // A picture of the same name is overwritten, so a test run on both databases leaves the one
    // from its last run.
    w->grab().save(carpeta + '/' + nom + ".png");
}
