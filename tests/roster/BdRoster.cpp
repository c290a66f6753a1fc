#include "BdRoster.h"

#include "roster/FormatData.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The roster tables with the column types of the shipped schema.
const QStringList taules = {
    "CREATE TABLE reg (RegId INT NOT NULL DEFAULT 0, RegStr INT NOT NULL DEFAULT 0, RegTip INT NOT NULL DEFAULT 0, "
    "RegNum INT NOT NULL DEFAULT 0, RegBase INT NOT NULL DEFAULT 0, RegEst VARCHAR(1) NOT NULL DEFAULT 'A', "
    "RegNom VARCHAR(255) NOT NULL DEFAULT '', RegCre DATETIME NULL, RegMod DATETIME NULL, "
    "RegPare INT NOT NULL DEFAULT 0, RegFill INT NOT NULL DEFAULT 0, RegDarrer INT NOT NULL DEFAULT 0, "
    "RegGran INT NOT NULL DEFAULT 0, RegPetit INT NOT NULL DEFAULT 0, RegAnt INT NOT NULL DEFAULT 0, "
    "RegPos INT NOT NULL DEFAULT 0, RegBlo VARCHAR(1) NOT NULL DEFAULT 'D', RegUlt INT NOT NULL DEFAULT 0, "
    "RegUMo INT NOT NULL DEFAULT 0, RegPrf VARCHAR(6) NOT NULL DEFAULT '', RegSuf VARCHAR(6) NOT NULL DEFAULT '', "
    "RegTan INT NOT NULL DEFAULT 0, PRIMARY KEY (RegId))",
    "CREATE TABLE xno (XnoId INT NOT NULL DEFAULT 0, XnoXfi INT NOT NULL DEFAULT 0, XnoOri INT NOT NULL DEFAULT 0, "
    "XnoOrd INT NOT NULL DEFAULT 0, XnoDst INT NOT NULL DEFAULT 0, XnoAtr INT NOT NULL DEFAULT 0, "
    "XnoEst INT NOT NULL DEFAULT 0, XnoDat DATETIME NULL, XnoDt1 DATETIME NULL, XnoDt2 DATETIME NULL, "
    "XnoFix INT NOT NULL DEFAULT 0, PRIMARY KEY (XnoId))",
    "CREATE TABLE detcal (CalId INT NOT NULL DEFAULT 0, CalIdf INT NOT NULL DEFAULT 0, "
    "CalNom VARCHAR(50) NOT NULL DEFAULT '', CalLit INT NOT NULL DEFAULT 0, CalTot INT NOT NULL DEFAULT 0, "
    "CalInx INT NOT NULL DEFAULT 0, CalIni VARCHAR(20) NOT NULL DEFAULT '', CalFix INT NOT NULL DEFAULT 0, "
    "CalFin VARCHAR(20) NOT NULL DEFAULT '', CalSet INT NOT NULL DEFAULT 0, CalLis INT NOT NULL DEFAULT 0, "
    "CalDia TEXT NULL, CalTip INT NOT NULL DEFAULT 0, CalOrd INT NOT NULL DEFAULT 0, CalVis INT NOT NULL DEFAULT 0, "
    "CalRel INT NOT NULL DEFAULT 0, CalRpi INT NOT NULL DEFAULT 0, CalRni INT NOT NULL DEFAULT 0, "
    "CalRpn INT NOT NULL DEFAULT 0, CalRnn INT NOT NULL DEFAULT 0, PRIMARY KEY (CalId))",
    "CREATE TABLE dettor (TorId INT NOT NULL DEFAULT 0, TorNom VARCHAR(50) NOT NULL DEFAULT '', "
    "TorAlt VARCHAR(10) NOT NULL DEFAULT '', TorCol INT NOT NULL DEFAULT 0, TorOrd INT NOT NULL DEFAULT 0, "
    "TorPri INT NOT NULL DEFAULT 0, TorIna INT NOT NULL DEFAULT 0, TorNca INT NOT NULL DEFAULT 0, "
    "TorNmi INT NOT NULL DEFAULT 0, TorTot INT NOT NULL DEFAULT 0, TorCom INT NOT NULL DEFAULT 0, "
    "TorLit INT NOT NULL DEFAULT 0, TorIdf INT NOT NULL DEFAULT 0, PRIMARY KEY (TorId))",
    "CREATE TABLE dethor (HorId INT NOT NULL DEFAULT 0, HorIni DATETIME NULL, HorFin DATETIME NULL, "
    "PRIMARY KEY (HorId))",
    "CREATE TABLE dettcl (TclId INT NOT NULL DEFAULT 0, TclNom VARCHAR(50) NOT NULL DEFAULT '', "
    "TclAlt VARCHAR(10) NOT NULL DEFAULT '', TclCol INT NOT NULL DEFAULT 16777215, TclIna INT NOT NULL DEFAULT 0, "
    "TclLit INT NOT NULL DEFAULT 0, TclIdf INT NOT NULL DEFAULT 0, TclExp INT NOT NULL DEFAULT 0, "
    "TclOrd INT NOT NULL DEFAULT 0, PRIMARY KEY (TclId))",
    "CREATE TABLE detage (AgeId INT NOT NULL DEFAULT 0, AgeCod VARCHAR(20) NOT NULL DEFAULT '', "
    "AgeOrd INT NOT NULL DEFAULT 0, AgeCrc INT NOT NULL DEFAULT 0, AgePer VARCHAR(50) NOT NULL DEFAULT '', "
    "AgeIna INT NOT NULL DEFAULT 0, AgeDix INT NOT NULL DEFAULT 0, AgeDin DATETIME NULL, PRIMARY KEY (AgeId))",
    "CREATE TABLE dethum (HumId INT NOT NULL DEFAULT 0, HumCog VARCHAR(80) NOT NULL DEFAULT '', "
    "HumNom VARCHAR(50) NOT NULL DEFAULT '', HumDNI VARCHAR(20) NOT NULL DEFAULT '', "
    "HumSexe INT NOT NULL DEFAULT 0, PRIMARY KEY (HumId))",
    "CREATE TABLE lit (Num INT NOT NULL DEFAULT 0, Idi INT NOT NULL DEFAULT 0, Opc INT NOT NULL DEFAULT 0, "
    "Mis VARCHAR(255) NOT NULL DEFAULT '')",
    "CREATE TABLE lid (LidId INT NOT NULL DEFAULT 0, LidLis INT NOT NULL DEFAULT 0, "
    "LidNom VARCHAR(255) NOT NULL DEFAULT '', LidLit INT NOT NULL DEFAULT 0, LidAlt VARCHAR(50) NOT NULL DEFAULT '', "
    "LidOrd INT NOT NULL DEFAULT 0)",
};
}  // namespace

void ProvaRoster::SetUp() {
    QStringList parametres;
    int tipus = BD_SQLITE;
    if (GetParam() == TipusBdRoster::MariaDb) {
        MORV_REQUIRE_MARIADB();
        maria_ = std::make_unique<testdb::MariaDbDatabase>();
        parametres = maria_->parameters();
        tipus = BD_MYSQL;
    } else {
        sqlite_ = std::make_unique<testdb::SqliteFile>();
        parametres = sqlite_->parameters();
    }
    TLlistaErrors errors;
    marc_.connexio = std::make_unique<TConnexioBD>(tipus, &parametres, &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.texts().join('\n').toStdString();
    anterior_ = instalarMarc(&marc_);
    exec(taules);
    servei_ = std::make_unique<TServeiRegistresSql>(marc_.connexio.get(), 7);
}

void ProvaRoster::TearDown() {
    EstablirAra(0);
    servei_.reset();
    instalarMarc(anterior_);
    marc_.connexio.reset();
}

void ProvaRoster::exec(const QStringList& sentencies) {
    for (const QString& sql : sentencies) {
        QSqlQuery q(marc_.connexio->bd());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

int ProvaRoster::valor(const QString& sql) {
    QSqlQuery q(marc_.connexio->bd());
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
}

void ProvaRoster::registre(int id, int modul, const QString& nom, const QString& estat) {
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (%1,%2,'%3','%4')")
              .arg(id)
              .arg(modul)
              .arg(estat, nom)});
}

void ProvaRoster::vincle(int tipus, int origen, int desti, int ordre, int estat) {
    const int id = valor(QStringLiteral("SELECT COALESCE(MAX(XnoId),0)+1 FROM xno"));
    exec({QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoEst) VALUES (%1,%2,%3,%4,%5,%6)")
              .arg(id)
              .arg(tipus)
              .arg(origen)
              .arg(ordre)
              .arg(desti)
              .arg(estat)});
}

std::string nomTipusBdRoster(const testing::TestParamInfo<TipusBdRoster>& info) {
    return info.param == TipusBdRoster::Sqlite ? "SQLite" : "MariaDB";
}
