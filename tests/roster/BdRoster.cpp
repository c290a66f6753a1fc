/*
 * Builds a small roster schema from a text description and puts the record service on top of it.
 * SetUp creates the tables, writes one detmeta row for each column of the described tables, loads
 * that metadata back and hands it to TDetReg, which the service then uses. The fixture's members
 * own the whole chain, and TearDown undoes it from the service down to the connection. The row
 * helpers write straight with SQL, so tests can prepare data without going through the service.
 */
#include "BdRoster.h"

#include "roster/FormatData.h"
#include "data/DetReg.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The roster tables: table, module (0: none) and columns with the types of
// the shipped schema; the first column is the key.
struct Taula {
    const char* nom;
    int modul;
    const char* columnes;
};
// Each column is a name, one space and a type, with '|' between columns. The string pieces are
// joined by the language, so a piece that is followed by another must end in '|'.
const Taula taules[] = {
    {"reg", 0,
     "RegId INT|RegStr INT|RegTip INT|RegNum INT|RegBase INT|RegEst VARCHAR(1)|RegNom VARCHAR(255)|RegCre DATETIME|"
     "RegMod DATETIME|RegPare INT|RegFill INT|RegDarrer INT|RegGran INT|RegPetit INT|RegAnt INT|RegPos INT|"
     "RegBlo VARCHAR(1)|RegUlt INT|RegUMo INT|RegPrf VARCHAR(6)|RegSuf VARCHAR(6)|RegTan INT"},
    {"xno", 0,
     "XnoId INT|XnoXfi INT|XnoOri INT|XnoOrd INT|XnoDst INT|XnoAtr INT|XnoEst INT|XnoDat DATETIME|XnoDt1 DATETIME|"
     "XnoDt2 DATETIME|XnoFix INT"},
    {"detcal", 3034,
     "CalId INT|CalIdf INT|CalNom VARCHAR(50)|CalLit INT|CalTot INT|CalInx INT|CalIni VARCHAR(20)|CalFix INT|"
     "CalFin VARCHAR(20)|CalSet INT|CalLis INT|CalDia TEXT|CalTip INT|CalOrd INT|CalVis INT|CalRel INT|CalRpi INT|"
     "CalRni INT|CalRpn INT|CalRnn INT"},
    {"dettor", 3105,
     "TorId INT|TorNom VARCHAR(50)|TorAlt VARCHAR(10)|TorCol INT|TorOrd INT|TorPri INT|TorIna INT|TorNca INT|"
     "TorNmi INT|TorTot INT|TorCom INT|TorLit INT|TorIdf INT"},
    {"dethor", 3223, "HorId INT|HorIni DATETIME|HorFin DATETIME"},
    {"dettcl", 3106,
     "TclId INT|TclNom VARCHAR(50)|TclAlt VARCHAR(10)|TclCol INT|TclIna INT|TclLit INT|TclIdf INT|TclExp INT|"
     "TclOrd INT"},
    {"detage", 3028,
     "AgeId INT|AgeCod VARCHAR(20)|AgeOrd INT|AgeCrc INT|AgePer VARCHAR(50)|AgeIna INT|AgeDix INT|AgeDin DATETIME"},
    {"dethum", 3002, "HumId INT|HumCog VARCHAR(80)|HumNom VARCHAR(50)|HumDNI VARCHAR(20)|HumSexe INT"},
    {"lit", 0, "Num INT|Idi INT|Opc INT|Mis VARCHAR(255)"},
    {"lid", 0, "LidId INT|LidLis INT|LidNom VARCHAR(255)|LidLit INT|LidAlt VARCHAR(50)|LidOrd INT"},
    {"detmeta", 0, "MetaCol VARCHAR(60)|MetaTau VARCHAR(60)|MetaMid VARCHAR(20)|MetaTip VARCHAR(30)|MetaDic INT|MetaOrd INT"},
};

// Numbers and short texts get a default and the other types may be null, so an insert needs to
// name only the columns it cares about.
QString definicio(const QString& tipus) {
    if (tipus == QLatin1String("INT")) return "INT NOT NULL DEFAULT 0";
    if (tipus.startsWith(QLatin1String("VARCHAR"))) return tipus + " NOT NULL DEFAULT ''";
    return tipus + " NULL";
}
}  // namespace

void ProvaRoster::SetUp() {
    const bool mariaDb = GetParam() == TipusBdRoster::MariaDb;
    if (mariaDb) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseBuida>(mariaDb);
    marc_.connexio = base_->connectar();
    ASSERT_TRUE(marc_.connexio->errors().isEmpty());
    anterior_ = instalarMarc(&marc_);
    // The counter runs on through all the tables, so no two metadata rows share a MetaOrd.
    int ordre = 0;
    for (const Taula& t : taules) {
        QStringList columnes, meta;
        for (const QString& c : QString(t.columnes).split('|')) {
            const QString nom = c.section(' ', 0, 0), tipus = c.section(' ', 1);
            columnes << nom + ' ' + definicio(tipus);
            // There is no column list, so the values must follow the order of detmeta's columns
            // above.
            meta << QString("INSERT INTO detmeta VALUES ('%1','%2','0','%3',0,%4)").arg(nom, t.nom, tipus).arg(++ordre);
        }
        // These two tables have no primary key, so values in their first column may repeat.
        const bool clau = QLatin1String(t.nom) != QLatin1String("lit") && QLatin1String(t.nom) != QLatin1String("detmeta");
        exec({QString("CREATE TABLE %1 (%2%3)")
                  .arg(t.nom, columnes.join(", "),
                       clau ? QString(", PRIMARY KEY (%1)").arg(columnes.first().section(' ', 0, 0)) : QString())});
        if (QLatin1String(t.nom) == QLatin1String("lit") || QLatin1String(t.nom) == QLatin1String("lid")) continue;
        // The rows are only collected here, because detmeta is the last table to be created; they
        // are run after the loop.
        metaSql_ << meta;
        if (t.modul) {
            TTau tau;
            // Module 3034 gives 934 and 3105 gives 905. The ids stay distinct only while no two
            // modules end in the same two digits.
            tau.TauId = 900 + t.modul % 100;
            tau.TauNom = t.nom;
            tau.TauCla = columnes.first().section(' ', 0, 0);
            taulesDesc_.Afegir(tau);
            taulesModul_.Afegir(tau.TauNom, t.modul);
        }
    }
    exec(metaSql_);
    ASSERT_TRUE(CarregarTaulaMeta(*marc_.connexio, meta_));
    // TDetReg receives the addresses of members of this fixture, so they have to outlive it.
    detReg_ = std::make_unique<TDetReg>(7, marc_.connexio.get(), TObjectesDetReg{&meta_, &taulesDesc_, &taulesModul_, nullptr});
    servei_ = std::make_unique<TServeiRegistres>(detReg_.get(), marc_.connexio.get());
}

// The fixed time goes first so that it does not reach the next test. The service is released
// before the TDetReg it was built on, and both before the connection.
void ProvaRoster::TearDown() {
    EstablirAra(0);
    servei_.reset();
    detReg_.reset();
    instalarMarc(anterior_);
    marc_.connexio.reset();
}

// The assertion leaves only this function: later statements of the list are not run, but the
// caller goes on unless it checks for the failure.
void ProvaRoster::exec(const QStringList& sentencies) {
    for (const QString& sql : sentencies) {
        QSqlQuery q(marc_.connexio->bd());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// A query that fails also gives -1, while a null value gives 0.
int ProvaRoster::valor(const QString& sql) {
    QSqlQuery q(marc_.connexio->bd());
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
}

// The texts go between quotes as they are, so they must not contain an apostrophe.
void ProvaRoster::registre(int id, int modul, const QString& nom, const QString& estat) {
    exec({QStringLiteral("INSERT INTO reg (RegId,RegStr,RegEst,RegNom) VALUES (%1,%2,'%3','%4')")
              .arg(id)
              .arg(modul)
              .arg(estat, nom)});
}

void ProvaRoster::vincle(int tipus, int origen, int desti, int ordre, int estat) {
    // The next free id is the highest plus one, and 1 in an empty table.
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
