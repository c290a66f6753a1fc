/*
 * Builds the same small schema in SQLite or MariaDB from one list of CREATE statements, in which
 * only the id column's clause depends on the engine. The list is run by one of two overloads, one
 * for an open Qt connection and one for the MariaDB test database. For SQLite there is also a
 * helper that opens the file, runs the list with any further statements and closes it again.
 * Errors come back as text, and an empty text means success.
 */
#pragma once
// The tables the update tool reads and writes, for test databases: cfg (with
// the version row's group and key), reg, xno, xfi, detstr and dettau.
// xno refuses a negative order, which lets tests make an insert fail.

#include "common/ConnexioBD.h"
#include "support/BloqueigExtern.h"
#include "support/TestDatabases.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace esquema {

// CfgVal is declared with 250 characters but its CHECK stops at 20, so a longer value fails in
// SQLite too, which ignores VARCHAR lengths. LENGTH counts characters in SQLite and bytes in
// MariaDB, so accented text reaches the limit sooner there.
inline QStringList Sentencies(bool mariadb) {
    const QString idAuto = mariadb ? QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")
                                   : QStringLiteral("INTEGER PRIMARY KEY");
    // Used for xfi, detstr and dettau, whose inserts must bring their own id in MariaDB. In SQLite
    // an INTEGER PRIMARY KEY numbers the rows by itself, so an insert that forgets the id passes
    // there unnoticed.
    const QString id = mariadb ? QStringLiteral("INT NOT NULL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    return {
        QStringLiteral("CREATE TABLE cfg (CfgId INTEGER NOT NULL, CfgAcc VARCHAR(40) NOT NULL, "
                       "CfgVal VARCHAR(250) CHECK (LENGTH(CfgVal) <= 20))"),
        QStringLiteral("CREATE UNIQUE INDEX cfg_clau ON cfg (CfgId, CfgAcc)"),
        QStringLiteral("CREATE TABLE reg (RegId %1, RegStr INTEGER, RegTip INTEGER, RegNum INTEGER, "
                       "RegBase INTEGER, RegEst CHAR(1), RegNom VARCHAR(255), RegCre DATETIME, "
                       "RegMod DATETIME, RegPare INTEGER DEFAULT 0, RegFill INTEGER DEFAULT 0, "
                       "RegDarrer INTEGER DEFAULT 0, RegGran INTEGER DEFAULT 0, RegPetit INTEGER DEFAULT 0, "
                       "RegAnt INTEGER DEFAULT 0, RegPos INTEGER DEFAULT 0, RegBlo CHAR(1), "
                       "RegUlt INTEGER DEFAULT 0, RegUMo INTEGER DEFAULT 0, RegPrf VARCHAR(6) DEFAULT '', "
                       "RegSuf VARCHAR(6) DEFAULT '', RegTan INTEGER DEFAULT 0)")
            .arg(idAuto),
        QStringLiteral("CREATE TABLE xno (XnoId %1, XnoXfi INTEGER, XnoOri INTEGER, "
                       "XnoOrd INTEGER CHECK (XnoOrd >= 0), XnoDst INTEGER, XnoAtr INTEGER, XnoEst INTEGER, "
                       "XnoDat DATETIME, XnoDt1 DATETIME, XnoDt2 DATETIME, XnoFix INTEGER)")
            .arg(idAuto),
        QStringLiteral("CREATE TABLE xfi (XfiId %1, XfiOtn INTEGER DEFAULT 0, XfiOst INTEGER, "
                       "XfiDtn INTEGER DEFAULT 0, XfiDst INTEGER, XfiOrd INTEGER DEFAULT 0, XfiCla VARCHAR(40), "
                       "XfiCon VARCHAR(40), XfiSel INTEGER DEFAULT 0, XfiNum INTEGER DEFAULT 0, "
                       "XfiInv INTEGER DEFAULT 0, XfiHer INTEGER DEFAULT 0, XfiRev INTEGER DEFAULT 0, "
                       "XfiDt1 INTEGER DEFAULT 0)")
            .arg(id),
        QStringLiteral("CREATE TABLE detstr (StrId %1, StrStr INTEGER, StrEst CHAR(1), StrCan CHAR(1), "
                       "StrEli CHAR(1), StrRep CHAR(1), StrNum CHAR(1), StrUni CHAR(1), StrBas INTEGER)")
            .arg(id),
        QStringLiteral("CREATE TABLE dettau (TauId %1, TauNom VARCHAR(40), TauCla VARCHAR(40), "
                       "TauRegNom VARCHAR(40), TauColAct VARCHAR(40))")
            .arg(id),
    };
}

// Runs statements on an open database; the first error text, or "".
inline QString Executar(QSqlDatabase db, const QStringList& sentencies) {
    // Stops at the first failure, with the statement in front of the driver's message. No
    // transaction is opened here, so the statements before it stay in effect.
    for (const QString& s : sentencies) {
        QSqlQuery q(db);
        if (!q.exec(s)) return s + QStringLiteral(": ") + q.lastError().text();
    }
    return {};
}

// Same contract as the overload above; here exec itself returns the error text, empty on success.
inline QString Executar(const testdb::MariaDbDatabase& bd, const QStringList& sentencies) {
    for (const QString& s : sentencies) {
        const QString error = bd.exec(s);
        if (!error.isEmpty()) return s + QStringLiteral(": ") + error;
    }
    return {};
}

// Creates the SQLite file with the tables (and the given further statements).
inline QString CrearSqlite(const QString& cami, const QStringList& mes = {}) {
    // A name of its own keeps this connection from replacing another one that is open in the test.
    const QString nom = testdb::uniqueConnectionName("esquema");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(cami);
        // The further statements run after the tables exist, so they can insert rows into them. A
        // file that doesn't open gives the driver's error instead.
        error = db.open() ? Executar(db, Sentencies(false) + mes) : db.lastError().text();
        db.close();
    }
    // Must come after the block above: Qt warns that a connection is still in use if a
    // QSqlDatabase copy is alive when it is removed.
    QSqlDatabase::removeDatabase(nom);
    return error;
}

using testdb::BloqueigExtern;

}  // namespace esquema
