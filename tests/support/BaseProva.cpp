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
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

namespace testdb {

namespace {

struct SqliteBase;
const SqliteBase& sqliteBase(const QStringList& afegits);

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

QString baseKey(const QFileInfo& programa, const QStringList& scripts) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& cami : scripts) {
        QFile script(cami);
        if (script.open(QIODevice::ReadOnly)) hash.addData(script.readAll());
        hash.addData(cami.toUtf8() + '\n');
    }
    hash.addData(QByteArray::number(programa.size()) + '/' +
                 QByteArray::number(programa.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The base alone, or the base with a set of extra scripts: each set has a
// file name prefix of its own (so that sets do not remove each other's
// files) and a key of its scripts' bytes.
SqliteBase buildSqliteBase(const QStringList& afegits) {
    SqliteBase b;
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QDir carpeta(programa.absolutePath());
    QString prefix = programa.completeBaseName() + QStringLiteral("-base-");
    if (!afegits.isEmpty())
        prefix += QString::fromLatin1(
                      QCryptographicHash::hash(afegits.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(8)) +
                  QLatin1Char('-');
    const QString nom = prefix + baseKey(programa, QStringList{baseScriptPath()} + afegits) + QStringLiteral(".db3");
    b.path = carpeta.filePath(nom);
    if (QFileInfo::exists(b.path)) return b;

    const QString provisional = nom + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    const QStringList parametres{QStringLiteral("BASE=") + provisional, QStringLiteral("CAMI=") + carpeta.path()};
    QFile::remove(carpeta.filePath(provisional));
    if (afegits.isEmpty()) {
        b.error = applyScript(BD_SQLITE, parametres, baseScriptPath());
    } else {
        const SqliteBase& base = sqliteBase({});
        b.error = base.error;
        if (b.error.isEmpty() && !QFile::copy(base.path, carpeta.filePath(provisional)))
            b.error = QStringLiteral("cannot copy the base database to ") + provisional;
        for (const QString& script : afegits)
            if (b.error.isEmpty()) b.error = applyScript(BD_SQLITE, parametres, script);
    }
    if (b.error.isEmpty() &&
        std::rename(QFile::encodeName(carpeta.filePath(provisional)).constData(),
                    QFile::encodeName(b.path).constData()) != 0)
        b.error = QStringLiteral("cannot put the base database in place: ") + b.path;
    QFile::remove(carpeta.filePath(provisional));
    if (b.error.isEmpty())
        for (const QString& vell : carpeta.entryList({prefix + QStringLiteral("*.db3")}, QDir::Files))
            if (vell != nom && (afegits.isEmpty() ? vell.count(u'-') == nom.count(u'-') : true))
                QFile::remove(carpeta.filePath(vell));
    return b;
}

const SqliteBase& sqliteBase(const QStringList& afegits) {
    static QHash<QString, SqliteBase> bases;
    const QString clau = afegits.join(u'\n');
    auto it = bases.find(clau);
    if (it == bases.end()) it = bases.insert(clau, buildSqliteBase(afegits));
    return *it;
}

}  // namespace

QString baseScriptPath() { return QStringLiteral(MORV_BASE_NUC); }

QString testsPath(const QString& relatiu) { return QStringLiteral(MORV_TESTS_DIR "/") + relatiu; }

QStringList fixtureScripts() {
    QStringList r;
    for (const char* nom : {"records/FitxaProva.nuc", "records/PaginaProva.nuc", "records/ServeisPagina.nuc",
                            "records/ServeisPagina2.nuc"}) {
        const QString cami = testsPath(QString::fromLatin1(nom));
        if (QFileInfo::exists(cami)) r << cami;
    }
    return r;
}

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

BaseProva::BaseProva(int tipus, const QStringList& scriptsAfegits) : tipus_(tipus) {
    if (tipus == BD_SQLITE) {
        const SqliteBase& base = sqliteBase(scriptsAfegits);
        error_ = base.error;
        sqlite_ = std::make_unique<SqliteFile>(QStringLiteral("morvalitren.db3"));
        if (error_.isEmpty() && !QFile::copy(base.path, sqlite_->path()))
            error_ = QStringLiteral("cannot copy the base database to ") + sqlite_->path();
    } else if (tipus == BD_MYSQL && MariaDbServer::fromEnvironment()) {
        maria_ = std::make_unique<MariaDbDatabase>();
        error_ = applyScript(BD_MYSQL, maria_->parameters(), baseScriptPath());
        for (const QString& script : scriptsAfegits)
            if (error_.isEmpty()) error_ = applyScript(BD_MYSQL, maria_->parameters(), script);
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
