/*
 * Gives tests a database of either kind holding just the metadata tables they ask for. SetUp opens
 * the base and installs a context on its connection; the test then names its tables to crear,
 * which looks up their statements and runs them through exec, and fills them with its own rows.
 * TearDown undoes this in reverse order.
 */
#include "BdProva.h"


#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// The metadata tables with the columns the program reads (types as the
// schema gives them).
const QHash<QString, QString>& definicions() {
    // Built on the first call and kept for the whole run. The same text runs on SQLite and
    // MariaDB, so a type added here must suit both. The columns have no keys, defaults or NOT
    // NULL, so a test may insert only the columns it needs, the rest being null, and even repeat
    // an id.
    static const QHash<QString, QString> d{
        {"lit", "CREATE TABLE lit (Num INTEGER, Mis VARCHAR(255), Idi INTEGER, Opc INTEGER)"},
        {"reg", "CREATE TABLE reg (RegId INTEGER, RegStr INTEGER, RegTip INTEGER, RegNom VARCHAR(255), "
                "RegEst CHAR(1), RegPare INTEGER, RegGran INTEGER, RegPetit INTEGER, RegFill INTEGER)"},
        {"detstr", "CREATE TABLE detstr (StrId INTEGER, StrStr INTEGER, StrFin INTEGER, StrEst VARCHAR(1), "
                   "StrNom VARCHAR(100), StrNum VARCHAR(1), StrBas INTEGER, StrPrf VARCHAR(6), "
                   "StrSuf VARCHAR(6), StrUni VARCHAR(1), StrEli VARCHAR(1), StrCan VARCHAR(1), "
                   "StrRep VARCHAR(1), StrLit INTEGER, StrPer INTEGER, StrNot INTEGER, StrAss INTEGER, "
                   "StrNVI INTEGER, StrCod VARCHAR(50), StrOpc INTEGER, StrGIS INTEGER, StrPare INTEGER, "
                   "StrCop VARCHAR(255), StrBui INTEGER, StrVis INTEGER, StrAcc INTEGER, StrOri VARCHAR(50))"},
        {"xfi", "CREATE TABLE xfi (XfiId INTEGER, XfiOtn INTEGER, XfiOst INTEGER, XfiDtn INTEGER, "
                "XfiDst INTEGER, XfiOrd INTEGER, XfiCla VARCHAR(60), XfiCon VARCHAR(60), XfiSel INTEGER, "
                "XfiNum INTEGER, XfiInv INTEGER, XfiObl INTEGER, XfiEsb INTEGER, XfiHer INTEGER, "
                "XfiRev INTEGER, XfiNom VARCHAR(100), XfiLit INTEGER, XfiExc INTEGER, XfiNum2 INTEGER, "
                "XfiLit2 INTEGER, XfiEDe VARCHAR(255), XfiCDe VARCHAR(255), XfiDt1 INTEGER, "
                "XfiPDe VARCHAR(60))"},
        {"xno", "CREATE TABLE xno (XnoId INTEGER, XnoXfi INTEGER, XnoOri INTEGER, XnoOrd INTEGER, "
                "XnoDst INTEGER, XnoAtr INTEGER, XnoEst INTEGER)"},
        {"detlis", "CREATE TABLE detlis (LisId INTEGER, LisNom INTEGER, LisDsc INTEGER, LisMod VARCHAR(1), "
                   "LisVal VARCHAR(1), LisVeu VARCHAR(1), LisImg VARCHAR(60), LisDef INTEGER, "
                   "LisLis INTEGER, LisCst VARCHAR(60), LisAlf INTEGER)"},
        {"lid", "CREATE TABLE lid (LidId INTEGER, LidLis INTEGER, LidNom VARCHAR(255), LidLit INTEGER, "
                "LidAlt VARCHAR(50), LidOrd INTEGER)"},
        {"lisdep", "CREATE TABLE lisdep (LisDepLis INTEGER, LisDepEle INTEGER, LisDepLi2 INTEGER, "
                   "LisDepEl2 INTEGER)"},
        {"pag", "CREATE TABLE pag (PagId INTEGER, PagFin INTEGER, PagOrd INTEGER, PagNom VARCHAR(100), "
                "PagCla VARCHAR(60), PagLit INTEGER, PagVis INTEGER, PagRel INTEGER)"},
        {"cmp", "CREATE TABLE cmp (CmpId INTEGER, CmpOpt INTEGER, CmpCla VARCHAR(60), CmpLit INTEGER, "
                "CmpOrd INTEGER, CmpTau VARCHAR(60), CmpCol VARCHAR(255), CmpAct INTEGER, CmpN01 INTEGER, "
                "CmpT01 VARCHAR(60), CmpT02 VARCHAR(60), CmpT03 VARCHAR(60), CmpCtr VARCHAR(60), "
                "CmpXfi INTEGER, CmpMod INTEGER, CmpDex INTEGER, CmpDef VARCHAR(255), CmpPare INTEGER, "
                "CmpGrd INTEGER, CmpApE VARCHAR(60), CmpWhe VARCHAR(255), CmpEti VARCHAR(60))"},
        {"detmeta", "CREATE TABLE detmeta (MetaCol VARCHAR(60), MetaTau VARCHAR(60), MetaMid VARCHAR(20), "
                    "MetaTip VARCHAR(30), MetaDic INTEGER, MetaOrd INTEGER)"},
        {"col", "CREATE TABLE col (ColId INTEGER, ColFin INTEGER, ColStr INTEGER, ColCap INTEGER, "
                "ColOrd INTEGER, ColAmp INTEGER, ColSor INTEGER, ColIni INTEGER, ColSty INTEGER, "
                "ColEsm INTEGER, ColInv INTEGER, ColChk INTEGER, ColBot INTEGER, ColCmb INTEGER, "
                "ColOpe INTEGER, ColCmp INTEGER, ColDis INTEGER, ColTau VARCHAR(60), ColCam VARCHAR(60), "
                "ColQry VARCHAR(255))"},
        {"rec", "CREATE TABLE rec (RecId INTEGER, RecFin INTEGER, RecStr INTEGER, RecNom VARCHAR(60))"},
        {"cmpext", "CREATE TABLE cmpext (ceTip INTEGER, ceObl INTEGER, ceMod INTEGER, ceCmp INTEGER)"},
        {"detfit", "CREATE TABLE detfit (FitId INTEGER, FitFit INTEGER, FitOrd VARCHAR(255))"},
    };
    return d;
}
}  // namespace

void ProvaBd::SetUp() {
    const bool mariaDb = GetParam() == TipusBdProva::MariaDb;
    // Comes before base_ is made, so that a run without the server stops here.
    if (mariaDb) MORV_REQUIRE_MARIADB();
    base_ = std::make_unique<testdb::BaseBuida>(mariaDb);
    marc_.connexio = base_->connectar();
    ASSERT_TRUE(marc_.connexio->errors().isEmpty());
    // Installed last, once the connection has proved good; the context it replaces is kept for
    // TearDown.
    anterior_ = instalarMarc(&marc_);
}

void ProvaBd::TearDown() {
    // First the old context, then the connection: the other way round, the installed context would
    // for a moment have no connection.
    instalarMarc(anterior_);
    marc_.connexio.reset();
}

void ProvaBd::crear(const QStringList& taules) {
    for (const QString& t : taules) {
        // An unknown name would otherwise give an empty statement and a puzzling SQL error. The
        // assertion leaves only crear: the tables named earlier stay made, and the test itself
        // goes on.
        ASSERT_TRUE(definicions().contains(t)) << t.toStdString();
        exec({definicions().value(t)});
    }
}

void ProvaBd::exec(const QStringList& sentencies) {
    for (const QString& sql : sentencies) {
        QSqlQuery q(bd());
        // A failing statement is reported with its text and the next ones still run. Nothing is
        // rolled back, so one mistake can bring several failures after it.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

std::string nomTipusBdProva(const testing::TestParamInfo<TipusBdProva>& info) {
    // GoogleTest needs parameter names to be unique and made of letters, digits or underscores. A
    // third kind would need its own name here, as whatever is not Sqlite is called MariaDB.
    return info.param == TipusBdProva::Sqlite ? "SQLite" : "MariaDB";
}
