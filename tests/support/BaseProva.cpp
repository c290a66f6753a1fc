#include "support/BaseProva.h"

#include "common/ConnexioBD.h"
#include "updater/ConsultaOmbrelix.h"
#include "updater/Entorn.h"
#include "updater/ImpExp.h"
#include "updater/Interpret.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace testdb {

namespace {

// The base applied to a SQLite file once and kept beside the test program,
// named after the program and a key of what the file depends on (the
// script's bytes, the program file that holds the interpreter), so that the
// processes of one test run (ctest starts one per test) copy it instead of
// applying the script again. It is built under a name of its own and renamed
// into place, so a reader never sees it half-written; files of an older key
// are removed.
struct SqliteBase {
    QString path;
    QString error;
};

QString baseKey(const QFileInfo& programa) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile script(baseScriptPath());
    if (script.open(QIODevice::ReadOnly)) hash.addData(script.readAll());
    hash.addData(QByteArray::number(programa.size()) + '/' +
                 QByteArray::number(programa.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

SqliteBase buildSqliteBase() {
    SqliteBase b;
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QDir carpeta(programa.absolutePath());
    const QString prefix = programa.completeBaseName() + QStringLiteral("-base-");
    const QString nom = prefix + baseKey(programa) + QStringLiteral(".db3");
    b.path = carpeta.filePath(nom);
    if (QFileInfo::exists(b.path)) return b;

    const QString provisional = nom + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(carpeta.filePath(provisional));
    b.error = applyScript(BD_SQLITE, {QStringLiteral("BASE=") + provisional, QStringLiteral("CAMI=") + carpeta.path()},
                          baseScriptPath());
    if (b.error.isEmpty() &&
        std::rename(QFile::encodeName(carpeta.filePath(provisional)).constData(),
                    QFile::encodeName(b.path).constData()) != 0)
        b.error = QStringLiteral("cannot put the base database in place: ") + b.path;
    QFile::remove(carpeta.filePath(provisional));
    if (b.error.isEmpty())
        for (const QString& vell : carpeta.entryList({prefix + QStringLiteral("*.db3")}, QDir::Files))
            if (vell != nom) QFile::remove(carpeta.filePath(vell));
    return b;
}

const SqliteBase& sqliteBase() {
    static const SqliteBase base = buildSqliteBase();
    return base;
}

}  // namespace

QString baseScriptPath() { return QStringLiteral(MORV_BASE_NUC); }

QString applyScript(int tipus, const QStringList& parameters, const QString& scriptPath) {
    QTemporaryDir logs;
    if (!logs.isValid()) return QStringLiteral("no temporary folder for the run log");
    TConnexioBD connexio(tipus, &parameters);
    if (!connexio.connectada() || !connexio.errors().isEmpty())
        return QStringLiteral("cannot connect: ") + connexio.errors().texts().join(u'\n');

    // The tool's query variant and state only while the script runs.
    ombrelix::TConsultesOmbrelix consultes;
    ombrelix::TEntorn entorn;
    entorn.connexio = &connexio;
    entorn.textos = ombrelix::TNucli::LiteralsInicials(ombrelix::IDIOMA_CASTELLA);
    entorn.carpetaLog = logs.path() + QLatin1Char('/');
    entorn.carpetaNuc = QFileInfo(scriptPath).absolutePath() + QLatin1Char('/');
    ombrelix::TEntornActiu actiu(entorn);

    bool ok = false;
    {
        ombrelix::TImpExp interpret;
        ok = interpret.Executar(scriptPath);
    }
    if (ok) return {};
    QFile log(ombrelix::CamiRegistre(scriptPath));
    const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                                       : QStringLiteral("(no run log)");
    return QStringLiteral("%1 did not apply cleanly:\n%2").arg(scriptPath, text);
}

BaseProva::BaseProva(int tipus) : tipus_(tipus) {
    if (tipus == BD_SQLITE) {
        const SqliteBase& base = sqliteBase();
        error_ = base.error;
        sqlite_ = std::make_unique<SqliteFile>(QStringLiteral("morvalitren.db3"));
        if (error_.isEmpty() && !QFile::copy(base.path, sqlite_->path()))
            error_ = QStringLiteral("cannot copy the base database to ") + sqlite_->path();
    } else if (tipus == BD_MYSQL && MariaDbServer::fromEnvironment()) {
        maria_ = std::make_unique<MariaDbDatabase>();
        error_ = applyScript(BD_MYSQL, maria_->parameters(), baseScriptPath());
    } else {
        error_ = QStringLiteral("no database of kind %1 for the base").arg(tipus);
    }
    if (!error_.isEmpty()) ADD_FAILURE() << error_.toStdString();
}

BaseProva::~BaseProva() = default;

QStringList BaseProva::parameters() const {
    return sqlite_ ? sqlite_->parameters() : maria_ ? maria_->parameters() : QStringList();
}

std::unique_ptr<TConnexioBD> BaseProva::connect() const {
    const QStringList p = parameters();
    return std::make_unique<TConnexioBD>(tipus_, &p);
}

std::string kindName(const ::testing::TestParamInfo<int>& info) {
    return info.param == BD_SQLITE ? "SQLite" : "MariaDB";
}

}  // namespace testdb
