#pragma once
// Runs update scripts in tests: a fresh SQLite file or MariaDB database, the
// tool's state (connection, Spanish texts, folders) and its query objects,
// and readers for what the script left in the database and the run log.

#include "common/ConnexioBD.h"
#include "support/TestDatabases.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/ImpExp.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace prova {

class Script {
public:
    // kind BD_SQLITE, BD_MYSQL or BD_MYSQL_ODBC (call MORV_REQUIRE_MARIADB()
    // first for the MariaDB kinds).
    explicit Script(int tipus) : tipus_(tipus) {
        QStringList parametres;
        if (tipus == BD_SQLITE) {
            sqlite_ = std::make_unique<testdb::SqliteFile>();
            parametres = sqlite_->parameters();
        } else {
            if (tipus == BD_MYSQL_ODBC) odbc_ = std::make_unique<testdb::OdbcUserFile>();
            maria_ = std::make_unique<testdb::MariaDbDatabase>();
            parametres = maria_->parameters();
        }
        connexio_ = std::make_unique<TConnexioBD>(tipus, &parametres);
        entorn_.connexio = connexio_.get();
        entorn_.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
        entorn_.carpetaLog = carpeta_.path() + QStringLiteral("/log/");
        entorn_.carpetaNuc = carpeta_.path() + QLatin1Char('/');
        QDir().mkpath(entorn_.carpetaLog);
        actiu_ = std::make_unique<ombrelix::TEntornActiu>(entorn_);
    }

    bool connectat() const { return connexio_->connectada() && connexio_->errors().isEmpty(); }
    TConnexioBD& connexio() { return *connexio_; }
    QString carpeta() const { return carpeta_.path() + QLatin1Char('/'); }
    // The MariaDB database's name (empty for SQLite).
    QString nomBase() const { return maria_ ? maria_->name() : QString(); }

    // Writes the script's bytes and runs it; the run log is kept in log().
    bool Executar(const QByteArray& bytes) {
        const QString cami = carpeta() + QStringLiteral("prova.nuc");
        QFile f(cami);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        bool ok = false;
        {
            ombrelix::TImpExp ie;
            if (midaLot_ > 0) ie.PosarMidaLot(midaLot_);
            if (maximFiles_ > 0) ie.preparades().PosarMaximFiles(maximFiles_);
            ok = ie.Executar(cami);
        }
        QFile registre(entorn_.carpetaLog + QStringLiteral("Log_prova.log"));
        registre.open(QIODevice::ReadOnly);
        log_ = QString::fromUtf8(registre.readAll());
        return ok;
    }
    bool Executar(const QStringList& linies) { return Executar(linies.join(u'\n').toUtf8() + '\n'); }
    const QString& log() const { return log_; }
    // Lines per optimistic batch of the next runs (1: every line on its own).
    void PosarMidaLot(int mida) { midaLot_ = mida; }
    // Rows one INSERT statement takes at most in the next runs.
    void PosarMaximFiles(int maxim) { maximFiles_ = maxim; }

    // Rows of a query, each row's values joined with "|" (NULL as "<null>").
    QStringList Files(const QString& sql) {
        QSqlQuery q(connexio_->bd());
        QStringList files;
        if (!q.exec(sql)) return {QStringLiteral("ERROR: ") + q.lastError().text()};
        while (q.next()) {
            QStringList valors;
            for (int i = 0; i < q.record().count(); ++i)
                valors << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            files << valors.join(u'|');
        }
        return files;
    }
    // The rows as one text, a row a line (readable in failure messages).
    std::string Text(const QString& sql) { return Files(sql).join(u'\n').toStdString(); }
    std::string Log() const { return log_.toStdString(); }
    bool Exec(const QString& sql) {
        QSqlQuery q(connexio_->bd());
        return q.exec(sql);
    }

private:
    int tipus_;
    QTemporaryDir carpeta_;
    std::unique_ptr<testdb::OdbcUserFile> odbc_;
    std::unique_ptr<testdb::SqliteFile> sqlite_;
    std::unique_ptr<testdb::MariaDbDatabase> maria_;
    std::unique_ptr<TConnexioBD> connexio_;
    ombrelix::TConsultesOmbrelix consultes_;
    ombrelix::TEntorn entorn_;
    std::unique_ptr<ombrelix::TEntornActiu> actiu_;
    QString log_;
    int midaLot_ = 0;
    int maximFiles_ = 0;
};

// Test parameter: the database kind, named for the test's name.
inline std::string NomTipus(const ::testing::TestParamInfo<int>& info) {
    return info.param == BD_SQLITE ? "SQLite" : info.param == BD_MYSQL_ODBC ? "MariaDBOdbc" : "MariaDB";
}

}  // namespace prova

// Skips a MariaDB case when no server runs.
#define MORV_BD_PROVA(tipus)                             \
    do {                                                 \
        if ((tipus) != BD_SQLITE) MORV_REQUIRE_MARIADB(); \
    } while (0)
