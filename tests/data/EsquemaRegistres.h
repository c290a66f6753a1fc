/*
 * A single static column list drives the whole schema: crear() turns it into CREATE TABLE
 * statements and detmeta rows, and columnaClau() reads the key column of a table from it.
 * Metadades then loads what crear() wrote and joins it with the fixed pairing of table and module.
 * The order of calls is crear() on an empty database, then carregar() over a connection to that
 * database, then objectes(), which hands out pointers into the loaded Metadades. A column added to
 * the list therefore reaches both the table and its metadata with no other edit.
 */
#pragma once
// A small database of records for the record service's tests and benchmark:
// "reg" and "xno" with their indexes, three detail tables (calendars 3034,
// shifts 3105, cycle assignments 3219), the column types of all of them,
// and two module definitions (3034 numbered by year, 3105 with the fixed
// base 7; 3219 is left out of the module structure).

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <utility>

#include "common/ConnexioBD.h"
#include "data/DetReg.h"
#include "data/EstructModuls.h"
#include "data/Tau.h"
#include "data/TaulaMeta.h"

namespace esquemareg {

// Table, column, SQL type of the column, type name the column types give it.
struct Columna {
    const char* taula;
    const char* nom;
    // Goes into the CREATE TABLE text as it stands, so it carries the default and the key clause
    // too.
    const char* sql;
    // Written to detmeta inside single quotes without escaping, so it must hold no quote. It may
    // differ from the real column type: TorImp is created as DECIMAL(12,2) but described as
    // NUMBER(12,2).
    const char* meta;
};

// Two rules hold for the order of the rows. The columns of one table must stand together, because
// crear() ends a table when the name changes and a table split in two would be created twice. The
// key column must be the first of its table, because columnaClau() returns the first match. The
// list is built once, so the returned reference and its strings stay valid for the rest of the
// run.
inline const QList<Columna>& columnes() {
    static const QList<Columna> c{
        {"reg", "RegId", "INTEGER NOT NULL PRIMARY KEY", "int(11)"},
        {"reg", "RegStr", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegTip", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegNum", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegBase", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegEst", "CHAR(1) DEFAULT 'A'", "char(1)"},
        {"reg", "RegNom", "VARCHAR(255) DEFAULT ''", "varchar(255)"},
        {"reg", "RegCre", "DATETIME NULL", "datetime"},
        {"reg", "RegMod", "DATETIME NULL", "datetime"},
        {"reg", "RegPare", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegFill", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegDarrer", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegGran", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegPetit", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegAnt", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegPos", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegBlo", "CHAR(1) DEFAULT 'D'", "char(1)"},
        {"reg", "RegUlt", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegUMo", "INTEGER DEFAULT 0", "int(11)"},
        {"reg", "RegPrf", "VARCHAR(6) DEFAULT ''", "varchar(6)"},
        {"reg", "RegSuf", "VARCHAR(6) DEFAULT ''", "varchar(6)"},
        {"reg", "RegTan", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoId", "INTEGER NOT NULL PRIMARY KEY", "int(11)"},
        {"xno", "XnoXfi", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoOri", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoOrd", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoDst", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoAtr", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoEst", "INTEGER DEFAULT 0", "int(11)"},
        {"xno", "XnoDat", "DATETIME NULL", "datetime"},
        {"xno", "XnoDt1", "DATETIME NULL", "datetime"},
        {"xno", "XnoDt2", "DATETIME NULL", "datetime"},
        {"xno", "XnoFix", "INTEGER DEFAULT 0", "int(11)"},
        {"detcal", "CalId", "INTEGER NOT NULL PRIMARY KEY", "int(11)"},
        {"detcal", "CalNom", "VARCHAR(50)", "varchar(50)"},
        {"detcal", "CalIni", "VARCHAR(20)", "varchar(20)"},
        {"detcal", "CalSet", "INTEGER", "int(11)"},
        {"detcal", "CalOrd", "INTEGER", "int(11)"},
        // Types named as other databases name them, and one the service
        // cannot classify.
        {"dettor", "TorId", "INTEGER NOT NULL PRIMARY KEY", "INTEGER"},
        {"dettor", "TorNom", "VARCHAR(40)", "VARCHAR(40)"},
        {"dettor", "TorHor", "DOUBLE", "double"},
        {"dettor", "TorIni", "DATETIME NULL", "DATETIME"},
        {"dettor", "TorBig", "BIGINT", "BIGINT"},
        {"dettor", "TorPes", "REAL", "REAL"},
        {"dettor", "TorImp", "DECIMAL(12,2)", "NUMBER(12,2)"},
        {"dettor", "TorDad", "BLOB", "BLOB"},
        {"dettor", "TorFla", "TINYINT", "TINYINT"},
        {"dettor", "TorGeo", "VARCHAR(20)", "GEOMETRY"},
        {"detagecic", "AgeCicId", "INTEGER NOT NULL PRIMARY KEY", "int(11)"},
        {"detagecic", "AgeCicMod", "INTEGER", "int(11)"},
        {"detagecic", "AgeCicDat", "DATETIME NULL", "datetime"},
        {"detagecic", "AgeCicPri", "INTEGER", "int(11)"},
    };
    return c;
}

// The module of each detail table.
inline const QList<std::pair<const char*, int>>& taulesModul() {
    // The table names must match those in columnes() letter for letter, as carregar() looks up
    // their key columns there.
    static const QList<std::pair<const char*, int>> t{{"detcal", 3034}, {"dettor", 3105}, {"detagecic", 3219}};
    return t;
}

// Creates the tables and the metadata rows; "" or the first error.
inline QString crear(QSqlDatabase bd) {
    // The statements are gathered first and run in one loop at the end. It expects an empty
    // database: the CREATE statements have no IF NOT EXISTS, so a second call on the same one
    // fails at the first table.
    QStringList sql;
    QString taula, cols;
    // Ends the table collected so far and empties the column text for the next. On the first row
    // of the list there is no table yet, so nothing is added.
    const auto tancar = [&] {
        if (!taula.isEmpty()) sql << QStringLiteral("CREATE TABLE %1 (%2)").arg(taula, cols);
        cols.clear();
    };
    // Runs on across the tables rather than restarting in each: RegId gets 1, RegTan, the last
    // column of reg, gets 22, and XnoId 23.
    int ordre = 0;
    // Kept apart from the other statements because detmeta is created only after the listed
    // tables; these inserts have to follow it.
    QStringList meta;
    for (const Columna& c : columnes()) {
        if (taula != QLatin1String(c.taula)) {
            // Must come before the new name is assigned, since tancar() reads the old one by
            // reference.
            tancar();
            taula = QLatin1String(c.taula);
        }
        cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c.nom) + QLatin1Char(' ') +
                QLatin1String(c.sql);
        // The three texts are filled in by one call and the number by a second, which finds %4 as
        // the only placeholder left. For CalNom the row reads 'CalNom', 'detcal', '0',
        // 'varchar(50)', 0 and its running number.
        meta << QStringLiteral("INSERT INTO detmeta VALUES ('%1', '%2', '0', '%3', 0, %4)")
                    .arg(QLatin1String(c.nom), QLatin1String(c.taula), QLatin1String(c.meta))
                    .arg(++ordre);
    }
    // The loop ends a table only when the next one begins, so the last one, detagecic, has to be
    // ended here.
    tancar();
    sql << QStringLiteral("CREATE INDEX ix_reg_num ON reg (RegStr, RegBase, RegNum)")
        << QStringLiteral("CREATE INDEX ix_xno_ori ON xno (XnoOri, XnoXfi, XnoEst)")
        << QStringLiteral("CREATE INDEX ix_xno_dst ON xno (XnoDst, XnoXfi, XnoEst)")
        << QStringLiteral("CREATE TABLE detmeta (MetaCol VARCHAR(60), MetaTau VARCHAR(60), MetaMid VARCHAR(20), "
                          "MetaTip VARCHAR(30), MetaDic INTEGER, MetaOrd INTEGER)")
        << QStringLiteral("CREATE TABLE detstr (StrId INTEGER, StrStr INTEGER, StrFin INTEGER, StrEst VARCHAR(1), "
                          "StrNom VARCHAR(100), StrNum VARCHAR(1), StrBas INTEGER, StrPrf VARCHAR(6), "
                          "StrSuf VARCHAR(6), StrUni VARCHAR(1), StrEli VARCHAR(1), StrCan VARCHAR(1), "
                          "StrRep VARCHAR(1), StrLit INTEGER, StrPer INTEGER, StrNot INTEGER, StrAss INTEGER, "
                          "StrNVI INTEGER, StrCod VARCHAR(50), StrOpc INTEGER, StrGIS INTEGER, StrPare INTEGER, "
                          "StrCop VARCHAR(255), StrBui INTEGER, StrVis INTEGER, StrAcc INTEGER, "
                          "StrOri VARCHAR(50))")
        << meta
        << QStringLiteral("INSERT INTO reg (RegId, RegStr, RegNom, RegEst) VALUES (3034, 3, 'Calendaris', 'A')")
        << QStringLiteral("INSERT INTO reg (RegId, RegStr, RegNom, RegEst) VALUES (3105, 3, 'Torns', 'A')")
        << QStringLiteral("INSERT INTO detstr (StrId, StrStr, StrNom, StrNum, StrBas) "
                          "VALUES (3034, 3034, 'Calendaris', 'A', 0)")
        << QStringLiteral("INSERT INTO detstr (StrId, StrStr, StrNom, StrNum, StrBas) "
                          "VALUES (3105, 3105, 'Torns', 'F', 7)");
    // Stops at the first statement that fails and returns its text with the driver's message.
    // Nothing is rolled back here, so what ran before it is left as it is.
    for (const QString& s : std::as_const(sql)) {
        QSqlQuery q(bd);
        if (!q.exec(s)) return s + QStringLiteral(": ") + q.lastError().text();
    }
    return QString();
}

// The metadata the record service is given.
struct Metadades {
    // objectes() points straight at these four members.
    TTaulaMeta meta;
    TEstructModuls moduls;
    TTaules taules;
    TTaulesModul perModul;

    bool carregar(TConnexioBD& connexio) {
        // Raised before use, so the three tables get the ids 901, 902 and 903 in the order of
        // taulesModul().
        int id = 900;
        for (const auto& [taula, modul] : taulesModul()) {
            TTau t;
            t.TauId = ++id;
            t.TauNom = QLatin1String(taula);
            t.TauCla = QLatin1String(columnaClau(taula));
            taules.Afegir(t);
            perModul.Afegir(t.TauNom, modul);
        }
        // The module structure is loaded only if the column types were; on false, moduls may still
        // be unfilled while taules and perModul already hold their entries.
        return CarregarTaulaMeta(connexio, meta) && CarregarEstructModuls(connexio, moduls);
    }
    // The result holds addresses of members, so this object must outlive it and stay where it is
    // in memory. The order in the braces is that of TObjectesDetReg and differs from the order of
    // declaration above.
    TObjectesDetReg objectes() const { return {&meta, &taules, &perModul, &moduls}; }

    // Gives the first column listed for the table, CalId for "detcal", or an empty string for a
    // table not in the list. The names are compared by content, as equal literals need not share
    // an address.
    static const char* columnaClau(const char* taula) {
        for (const Columna& c : columnes())
            if (qstrcmp(c.taula, taula) == 0) return c.nom;
        return "";
    }
};

}  // namespace esquemareg
