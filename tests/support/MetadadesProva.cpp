/*
 * Builds the SQL of a small metadata database and runs it. One map from table name to column list
 * gives the CREATE TABLE statements, and small helpers write the INSERTs of several tables, which
 * metadataRows mixes with literal ones. createMetadataDatabase puts the tables before the rows and
 * runs the list, stopping at the first failure. Rows refer to one another only by id numbers, with
 * no key or constraint in the tables, so the database does not report a wrong or repeated id.
 */
#include "MetadadesProva.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace testdb {
namespace {
// The INSERTs below must keep to these columns. No column has NOT NULL, a default or a key, so
// whatever an INSERT leaves out is NULL: the cmp rows, for example, have no CmpWhe. The map is
// built at the first call and kept.
const QMap<QString, QString>& tables() {
    static const QMap<QString, QString> t{
        {"lit", "Num INT, Mis VARCHAR(1000), Idi INT, Opc INT"},
        {"reg", "RegId INT, RegStr INT, RegTip INT, RegNum INT, RegBase INT, RegEst CHAR(1), RegNom VARCHAR(255), "
                "RegCre DATETIME, RegMod DATETIME, RegPare INT, RegFill INT, RegDarrer INT, RegGran INT, "
                "RegPetit INT, RegAnt INT, RegPos INT, RegBlo CHAR(1), RegUlt INT, RegUMo INT, RegPrf VARCHAR(6), "
                "RegSuf VARCHAR(6), RegTan INT"},
        {"xno", "XnoId INT, XnoXfi INT, XnoOri INT, XnoOrd INT, XnoDst INT, XnoAtr INT, XnoEst INT, "
                "XnoDat DATETIME, XnoDt1 DATETIME, XnoDt2 DATETIME, XnoFix INT"},
        {"xfi", "XfiId INT, XfiOtn INT, XfiOst INT, XfiDtn INT, XfiDst INT, XfiOrd INT, XfiCla VARCHAR(50), "
                "XfiCon VARCHAR(50), XfiSel INT, XfiNum INT, XfiInv INT, XfiObl INT, XfiEsb INT, XfiHer INT, "
                "XfiRev INT, XfiNom VARCHAR(100), XfiLit INT, XfiExc INT, XfiNum2 INT, XfiLit2 INT, "
                "XfiEDe VARCHAR(255), XfiCDe VARCHAR(255), XfiDt1 INT, XfiPDe VARCHAR(50)"},
        {"detstr", "StrId INT, StrStr INT, StrFin INT, StrEst CHAR(1), StrNom VARCHAR(100), StrNum CHAR(1), "
                   "StrBas INT, StrPrf VARCHAR(10), StrSuf VARCHAR(10), StrUni CHAR(1), StrEli CHAR(1), "
                   "StrCan CHAR(1), StrRep CHAR(1), StrLit INT, StrPer INT, StrNot INT, StrAss INT, StrNVI INT, "
                   "StrCod VARCHAR(50), StrOpc INT, StrGIS INT, StrPare INT, StrCop VARCHAR(255), StrBui INT, "
                   "StrVis INT, StrAcc INT, StrOri VARCHAR(50)"},
        {"detlis", "LisId INT, LisNom INT, LisDsc INT, LisMod CHAR(1), LisVal CHAR(1), LisVeu CHAR(1), "
                   "LisImg VARCHAR(50), LisDef INT, LisLis INT, LisCst VARCHAR(50), LisAlf INT"},
        {"lid", "LidId INT, LidLis INT, LidNom VARCHAR(255), LidLit INT, LidAlt VARCHAR(50), LidOrd INT"},
        {"lisdep", "LisDepLis INT, LisDepEle INT, LisDepLi2 INT, LisDepEl2 INT"},
        {"pag", "PagId INT, PagFin INT, PagOrd INT, PagNom VARCHAR(100), PagCla VARCHAR(50), PagLit INT, "
                "PagVis INT, PagRel INT"},
        {"cmp", "CmpId INT, CmpOpt INT, CmpCla VARCHAR(50), CmpLit INT, CmpOrd INT, CmpTau VARCHAR(50), "
                "CmpCol VARCHAR(255), CmpAct INT, CmpN01 INT, CmpT01 VARCHAR(50), CmpT02 VARCHAR(255), "
                "CmpT03 VARCHAR(100), CmpCtr VARCHAR(50), CmpXfi INT, CmpMod INT, CmpDex INT, CmpDef VARCHAR(255), "
                "CmpPare INT, CmpGrd INT, CmpApE VARCHAR(255), CmpWhe VARCHAR(255), CmpEti VARCHAR(50)"},
        {"cmpext", "ceTip INT, ceObl INT, ceMod INT, ceCmp INT"},
        {"col", "ColId INT, ColFin INT, ColStr INT, ColCap INT, ColOrd INT, ColAmp INT, ColSor INT, ColIni INT, "
                "ColSty INT, ColEsm INT, ColInv INT, ColChk INT, ColBot INT, ColCmb INT, ColOpe INT, ColCmp INT, "
                "ColDis INT, ColTau VARCHAR(50), ColCam VARCHAR(100), ColQry VARCHAR(255)"},
        {"rec", "RecId INT, RecFin INT, RecStr INT, RecNom VARCHAR(50)"},
        {"dettau", "TauId INT, TauNom VARCHAR(50), TauCla VARCHAR(50), TauRegNom VARCHAR(50), "
                   "TauColAct VARCHAR(50), TauLidAlt VARCHAR(50), TauReg INT, TauDat VARCHAR(50)"},
        {"detmeta", "MetaCol VARCHAR(50), MetaTau VARCHAR(50), MetaMid VARCHAR(20), MetaTip VARCHAR(30), "
                    "MetaDic INT, MetaOrd INT"},
        {"detfit", "FitId INT, FitFit INT, FitOrd VARCHAR(255)"},
        {"detuni", "UniId INT, UniNom VARCHAR(100)"},
        {"deterr", "ErrId INT, ErrNom VARCHAR(50), ErrLit INT, ErrCat INT, ErrGra INT"},
        {"dethum", "HumId INT, HumCog VARCHAR(80), HumNom VARCHAR(50), HumDNI VARCHAR(20)"},
        {"detcom", "ComId INT, ComNom VARCHAR(100)"},
        {"cfg", "CfgId INT, CfgAcc VARCHAR(100), CfgVal VARCHAR(1000)"},
        {"cfgext", "CfgExtId INT, CfgExtAcc VARCHAR(100), CfgExtTit VARCHAR(255), CfgExtTxt TEXT, "
                   "CfgExtUsr VARCHAR(100)"},
        {"csy", "Cd VARCHAR(255), Cts VARCHAR(255)"},
    };
    return t;
}

// A master row: id, module, name, state.
QString reg(int id, int modul, const QString& nom, const char* estat = "A") {
    // RegCre and RegMod are left out and stay NULL. An arg call fills the lowest marker left, so
    // the calls must follow the order of the numbers. The last one fills %3 and %4 in one pass, so
    // a name holding a percent sign and a digit is not taken for a marker. The name goes between
    // the quotes as it is and must hold no apostrophe.
    return QStringLiteral("INSERT INTO reg (RegId,RegStr,RegTip,RegNum,RegBase,RegEst,RegNom,RegPare,RegFill,"
                          "RegDarrer,RegGran,RegPetit,RegAnt,RegPos,RegBlo,RegUlt,RegUMo,RegPrf,RegSuf,RegTan) "
                          "VALUES (%1,%2,0,0,0,'%3','%4',0,0,0,0,0,0,0,'D',0,0,'','',0)")
        .arg(id)
        .arg(modul)
        .arg(QLatin1String(estat), nom);
}

// A module definition with its record: id, module number, parent module.
QStringList modul(int id, int numero, int pare) {
    // arg replaces a marker wherever it stands, so the number fills several columns at once.
    // modul(104, 3028, 3002) gives a reg row 104 of module 31 named "Modul 3028", and a detstr row
    // with the same id, 3028 in StrStr and StrFin, and 3002 in StrPare. RegPare is 0 here,
    // whatever the parent.
    return {reg(id, 31, QStringLiteral("Modul %1").arg(numero)),
            QStringLiteral("INSERT INTO detstr (StrId,StrStr,StrFin,StrEst,StrNom,StrNum,StrBas,StrPrf,StrSuf,"
                           "StrUni,StrEli,StrCan,StrRep,StrLit,StrPer,StrNot,StrAss,StrNVI,StrCod,StrOpc,StrGIS,"
                           "StrPare,StrCop,StrBui,StrVis,StrAcc,StrOri) VALUES (%1,%2,%2,'S','Modul %2','S',0,'','',"
                           "'N','S','N','N',0,0,0,0,0,'',0,0,%3,'',0,0,0,'')")
                .arg(id)
                .arg(numero)
                .arg(pare)};
}

// A link row: tipus is the id of an xfi row, origen and desti are the ids of the rows it joins.
// The state is 0 unless given, and the dates stay NULL.
QString xno(int id, int tipus, int origen, int desti, int estat = 0) {
    return QStringLiteral("INSERT INTO xno (XnoId,XnoXfi,XnoOri,XnoOrd,XnoDst,XnoAtr,XnoEst,XnoFix) "
                          "VALUES (%1,%2,%3,0,%4,0,%5,0)")
        .arg(id)
        .arg(tipus)
        .arg(origen)
        .arg(desti)
        .arg(estat);
}

// A link type row. The id also makes its name, "Vincle 31" for 31. The columns with no parameter
// here get 0 or an empty text, except XfiOrd, which is 1.
QString xfi(int id, int desti, const QString& classe, int invers) {
    return QStringLiteral("INSERT INTO xfi (XfiId,XfiOtn,XfiOst,XfiDtn,XfiDst,XfiOrd,XfiCla,XfiCon,XfiSel,XfiNum,"
                          "XfiInv,XfiObl,XfiEsb,XfiHer,XfiRev,XfiNom,XfiLit,XfiExc,XfiNum2,XfiLit2,XfiEDe,XfiCDe,"
                          "XfiDt1,XfiPDe) VALUES (%1,0,0,0,%2,1,'%3','',0,0,%4,0,0,0,0,'Vincle %1',0,0,0,0,'','',0,'')")
        .arg(id)
        .arg(desti)
        .arg(classe)
        .arg(invers);
}
}  // namespace

// The names come sorted, as QMap keeps its keys, not in the order written above.
QStringList metadataTables() { return tables().keys(); }

// A name that is not in the map gives an empty column list, and the statement then fails when it
// is run.
QString createTableStatement(const QString& table) {
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + tables().value(table) +
           QLatin1Char(')');
}

// The rows form chains through shared ids. For module 3028, whose record is 104: link 1 (type 31)
// goes from 104 to form 301, link 2 (type 94) from 301 to descriptor 201, "detage", and link 8
// (type 91) from unit 401 to the same 201. An id changed in one table must change in the others
// that use it. The ids run in blocks (modules from 101, descriptors 201, forms 301, units 401,
// errors 501, persons 601, names 701 and 801), so a new row needs a free number in its block.
QStringList metadataRows() {
    // Each element must be one whole statement, because each gets an exec of its own. Adjacent
    // string pieces join into one, so a new INSERT needs a << before it.
    QStringList s;
    // Literals: language 2 (and a row of language 1 that must not load).
    s << "INSERT INTO lit (Num,Mis,Idi,Opc) VALUES (1,'Hola',2,0),(1,'Hola ca',1,0),(500,'Element del literal',2,0),"
         "(900,'Camp Nom',2,0),(10004,'vell',2,0),(36364,'nou',2,0),(7,'opcio',2,1)";
    // Modules: 3001, 3002, 3008, 3028 (child of 3002) and 3030 (child of the
    // disabled 6); 1 and 6 are left out of the enabled list.
    s << modul(101, 3001, 0) << modul(102, 3002, 0) << modul(103, 3008, 0) << modul(104, 3028, 3002)
      << modul(105, 3030, 6) << modul(106, 1, 0) << modul(107, 6, 0);
    // modul() leaves RegPare at 0, so it is set once the rows exist. It takes the parent's record
    // id, 102 for module 3002, while StrPare holds the module number.
    s << "UPDATE reg SET RegPare=102 WHERE RegId=104" << "UPDATE reg SET RegPare=107 WHERE RegId=105";
    // Value lists: 13000 sorted by name, 3005000 shown "C" (code and name),
    // 2019000 without a default element.
    s << reg(13000, 5, "Llista 13") << reg(3005000, 5, "Llista 3005") << reg(2019000, 5, "Llista 2019")
      << "INSERT INTO detlis (LisId,LisNom,LisDsc,LisMod,LisVal,LisVeu,LisImg,LisDef,LisLis,LisCst,LisAlf) VALUES "
         "(13000,1,0,'','','N','',13002,13000,'LLISTA_13',1),"
         "(3005000,1,0,'','','C','',3005001,3005000,'LLISTA_3005',0),"
         "(2019000,0,0,'','','A','',0,2019000,'LLISTA_2019',0)"
      << "INSERT INTO lid (LidId,LidLis,LidNom,LidLit,LidAlt,LidOrd) VALUES "
         "(13001,13000,'Zeta',0,'Z',1),(13002,13000,'Alfa',0,'A',2),(13003,13000,'',500,'L',3),"
         "(3005001,3005000,'Segon',0,'B',1),(3005002,3005000,'Primer',0,'A',2),"
         "(2019001,2019000,'Un',0,'U1',1),(2019002,2019000,'Dos',0,'D2',2),(99001,99000,'No precarregat',0,'',1)"
      << "INSERT INTO lisdep (LisDepLis,LisDepEle,LisDepLi2,LisDepEl2) VALUES (13000,13001,3005000,3005002)";
    // Link types: 31 module -> record form, 94 form -> table, 91 unit -> table,
    // and inverse types 40 and 12 to module 3030, 50 to 3028.
    s << xfi(31, 1, "TRegModul01", 0) << xfi(94, 3, "TRegFitxa01", 0) << xfi(91, 3, "TRegUnitat01", 0)
      << xfi(40, 3030, "TRegAgent01", 1) << xfi(12, 3030, "TRegAgent01", 1) << xfi(50, 3028, "TRegGrup01", 1);
    // Table descriptors (module 3): dettau records "detage" and "dethum",
    // and "detold" whose record is not active.
    s << reg(201, 3, "detage") << reg(202, 3, "dethum") << reg(203, 3, "detold", "D")
      << "INSERT INTO dettau (TauId,TauNom,TauCla,TauRegNom,TauColAct,TauLidAlt,TauReg,TauDat) VALUES "
         "(201,'detage','AgeId','AgeCod','','',1,''),(202,'DetHum','HumId','HumDNI','HumCog','',1,'HumNaixDat'),"
         "(203,'detold','OldId','','','',0,'')";
    // Record forms (module 1): 301 for module 3028 -> detage, 302 for 3002 ->
    // dethum, 303 for 3001 -> the inactive descriptor 203 (skipped).
    s << reg(301, 1, "Fitxa agent") << reg(302, 1, "Fitxa persona") << reg(303, 1, "Fitxa noms")
      << "INSERT INTO detfit (FitId,FitFit,FitOrd) VALUES (301,3028,'Pag1#Pag2'),(302,3002,'Pag3'),(303,3001,'')"
      << xno(1, 31, 104, 301) << xno(2, 94, 301, 201) << xno(3, 31, 102, 302) << xno(4, 94, 302, 202)
      << xno(5, 31, 101, 303) << xno(6, 94, 303, 203) << xno(7, 94, 302, 201, 1);
    // Record-form units linked to their tables by type 91.
    s << "INSERT INTO detuni (UniId,UniNom) VALUES (401,'WRegAgent01'),(402,'WReg'),(403,'WRegistre'),"
         "(404,'WRegPersona01'),(405,'WAltres')"
      << xno(8, 91, 401, 201) << xno(9, 91, 402, 201) << xno(10, 91, 403, 201) << xno(11, 91, 404, 202)
      << xno(12, 91, 405, 202);
    // Pages, fields, grid columns, search panels, column types, mandatory rows.
    s << "INSERT INTO pag (PagId,PagFin,PagOrd,PagNom,PagCla,PagLit,PagVis,PagRel) VALUES "
         "(1,3028,1,'Dades','TRegAgent01',0,1,0),(2,3028,2,'Vincles','TRegVincles01',0,1,0)"
      << "INSERT INTO cmp (CmpId,CmpOpt,CmpCla,CmpLit,CmpOrd,CmpTau,CmpCol,CmpAct,CmpN01,CmpCtr,CmpXfi,CmpMod,"
         "CmpDex,CmpPare,CmpGrd) VALUES (1,0,'TRegAgent01',900,1,'detage','AgeCod',1,0,'EditCod',0,3028,0,0,0),"
         "(9012,0,'TRegAgent01',0,2,'detage','AgeOrd',1,0,'EditOrd',0,3028,0,0,0)"
      << "INSERT INTO col (ColId,ColFin,ColStr,ColCap,ColOrd,ColAmp,ColSor,ColIni,ColSty,ColEsm,ColInv,ColChk,"
         "ColBot,ColCmb,ColOpe,ColCmp,ColDis,ColTau,ColCam,ColQry) VALUES "
         "(1,3028,3028,900,1,80,0,0,0,0,0,0,0,0,0,0,0,'detage','AgeCod','')"
      << "INSERT INTO rec (RecId,RecFin,RecStr,RecNom) VALUES (1,3028,0,'TRecercaAgent')"
      << "INSERT INTO detmeta (MetaCol,MetaTau,MetaMid,MetaTip,MetaDic,MetaOrd) VALUES "
         "('AgeId','detage','11','INT',0,1),('AgeCod','detage','20','VARCHAR',0,2),('HumId','dethum','11','INT',0,1)"
      << "INSERT INTO cmpext (ceTip,ceObl,ceMod,ceCmp) VALUES (0,1,3028,1),(1,1,3028,50),(0,0,3028,9012)";
    // Error definitions (module 18), persons (3002), names of 3001 and 3008.
    s << reg(501, 18, "Error1") << reg(502, 18, "")
      << "INSERT INTO deterr (ErrId,ErrNom,ErrLit,ErrCat,ErrGra) VALUES (501,'ErrConn',35000,1,2),(502,'Buit',0,0,0)"
      << reg(601, 3002, "Persona B") << reg(602, 3002, "Persona A") << reg(603, 3002, "Persona X", "D")
      << "INSERT INTO dethum (HumId,HumCog,HumNom,HumDNI) VALUES (601,'B','B','22222222B'),"
         "(602,'A','A','11111111A'),(603,'X','X','33333333X')"
      << reg(701, 3001, "Zona nord") << reg(702, 3001, "Area sud") << reg(703, 3001, "")
      << reg(801, 3008, "Comarca 1") << reg(802, 3008, "Comarca 0")
      << "INSERT INTO detcom (ComId,ComNom) VALUES (801,'Comarca 1'),(802,'Comarca 0')";
    // Settings.
    s << "INSERT INTO cfg (CfgId,CfgAcc,CfgVal) VALUES (92,'Versio','5.3.2'),(3002,'NOMS','1'),(3002,'tels','0')";
    // Some rows above differ from their neighbours in a way that a test counting rows must allow
    // for: descriptor 203 and person 603 have state D, link 7 has state 1 and joins form 302 to a
    // second table, element 99001 belongs to a list with no detlis row, and element 13003 has no
    // name but literal 500, "Element del literal". Records 502 and 703 have an empty name.
    return s;
}

// No transaction is opened here, so after a failure the statements before it stay applied unless
// the caller opened one and rolls it back.
QString execStatements(QSqlDatabase db, const QStringList& statements) {
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) return sql + QStringLiteral(": ") + q.lastError().text();
    }
    return {};
}

QString createMetadataDatabase(QSqlDatabase db) {
    QStringList s;
    // The tables come first because the inserts need them. CREATE TABLE has no IF NOT EXISTS, so a
    // second call on the same database fails at the first table, cfg, and adds nothing.
    for (const QString& t : metadataTables()) s << createTableStatement(t);
    return execStatements(db, s + metadataRows());
}

}  // namespace testdb
