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
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

// MariaDB: the same idea with a template database on the test server,
// named after the program and the key. The first process of a run that needs
// it builds it while holding a server lock of that name; the others wait on
// the lock and then find it marked complete. Each BaseProva then copies its
// tables (definition, rows and next id) into its own fresh database, which
// costs a fraction of applying the script. Templates of an older key of the
// same program are dropped.
const QString kMarcaPlantilla = QStringLiteral("morv_plantilla_completa");

QString nomPlantilla(const QStringList& afegits) {
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    QString prefix;
    for (const QChar c : programa.completeBaseName().toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') prefix += c;
    prefix = QStringLiteral("morv_p_") + prefix.left(20) + QLatin1Char('_');
    if (!afegits.isEmpty())
        prefix += QString::fromLatin1(
                      QCryptographicHash::hash(afegits.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(8)) +
                  QLatin1Char('_');
    return prefix + baseKey(programa, QStringList{baseScriptPath()} + afegits);
}

// A connection to the test server without a default database, for this
// routine's life.
class ConnexioServidor {
public:
    explicit ConnexioServidor(const MariaDbServer& s) : nom_(uniqueConnectionName("plantilla")) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom_);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        if (!db.open()) error_ = db.lastError().text();
    }
    ~ConnexioServidor() {
        { QSqlDatabase::database(nom_, false).close(); }
        QSqlDatabase::removeDatabase(nom_);
    }
    const QString& error() const { return error_; }
    // Runs a statement with its values bound; the error text, or "" (the
    // rows read into *files when given).
    QString exec(const QString& sql, const QVariantList& valors = {}, QList<QVariantList>* files = nullptr) {
        QSqlQuery q(QSqlDatabase::database(nom_, false));
        if (!q.prepare(sql)) return q.lastError().text() + QStringLiteral(" in ") + sql;
        for (const QVariant& v : valors) q.addBindValue(v);
        if (!q.exec()) return q.lastError().text() + QStringLiteral(" in ") + sql;
        while (files && q.next()) {
            QVariantList fila;
            for (int i = 0; i < q.record().count(); ++i) fila << q.value(i);
            files->append(fila);
        }
        return {};
    }

private:
    QString nom_;
    QString error_;
};

// Builds the template when missing or incomplete; the error text or "".
QString prepararPlantilla(const MariaDbServer& servidor, const QString& plantilla, const QStringList& afegits) {
    ConnexioServidor c(servidor);
    if (!c.error().isEmpty()) return QStringLiteral("cannot connect to the test server: ") + c.error();
    QList<QVariantList> files;
    QString error = c.exec(QStringLiteral("SELECT GET_LOCK(?, 1800)"), {plantilla}, &files);
    if (error.isEmpty() && (files.isEmpty() || files[0][0].toInt() != 1))
        error = QStringLiteral("timed out waiting for the template database ") + plantilla;
    if (!error.isEmpty()) return error;
    files.clear();
    error = c.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND "
                                  "TABLE_NAME = ?"),
                   {plantilla, kMarcaPlantilla}, &files);
    if (error.isEmpty() && files.value(0).value(0).toInt() == 0) {
        error = c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(plantilla));
        if (error.isEmpty())
            error = c.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(plantilla));
        const QStringList parametres{QStringLiteral("BASE=") + plantilla, QStringLiteral("CODI=") + servidor.user,
                                     QStringLiteral("CLAU=") + servidor.password,
                                     QStringLiteral("SERV=") + servidor.host,
                                     QStringLiteral("PORT=") + QString::number(servidor.port)};
        if (error.isEmpty()) error = applyScript(BD_MYSQL, parametres, baseScriptPath());
        for (const QString& script : afegits)
            if (error.isEmpty()) error = applyScript(BD_MYSQL, parametres, script);
        if (error.isEmpty())
            error = c.exec(QStringLiteral("CREATE TABLE `%1`.`%2` (x INT)").arg(plantilla, kMarcaPlantilla));
        if (!error.isEmpty()) c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(plantilla));
        // Older templates of this program and set of scripts.
        const QString prefix = plantilla.left(plantilla.size() - 16);
        QList<QVariantList> velles;
        if (error.isEmpty() &&
            c.exec(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE ? "
                                  "AND SCHEMA_NAME <> ?"),
                   {QString(prefix).replace(u'_', QStringLiteral("\\_")) + QLatin1Char('%'), plantilla},
                   &velles).isEmpty())
            for (const QVariantList& v : velles)
                if (v[0].toString().size() == plantilla.size())
                    c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(v[0].toString()));
    }
    c.exec(QStringLiteral("SELECT RELEASE_LOCK(?)"), {plantilla});
    return error;
}

// Copies every table of the template into a fresh database.
QString copiarPlantilla(const MariaDbServer& servidor, const QString& plantilla, const QString& desti) {
    ConnexioServidor c(servidor);
    if (!c.error().isEmpty()) return QStringLiteral("cannot connect to the test server: ") + c.error();
    QList<QVariantList> taules;
    QString error = c.exec(QStringLiteral("SELECT TABLE_NAME, AUTO_INCREMENT FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE' AND TABLE_NAME <> ?"),
                           {plantilla, kMarcaPlantilla}, &taules);
    for (const QVariantList& t : taules) {
        const QString taula = t[0].toString();
        if (error.isEmpty())
            error = c.exec(QStringLiteral("CREATE TABLE `%1`.`%3` LIKE `%2`.`%3`").arg(desti, plantilla, taula));
        if (error.isEmpty())
            error = c.exec(QStringLiteral("INSERT INTO `%1`.`%3` SELECT * FROM `%2`.`%3`").arg(desti, plantilla, taula));
        if (error.isEmpty() && !t[1].isNull())
            error = c.exec(QStringLiteral("ALTER TABLE `%1`.`%2` AUTO_INCREMENT = %3")
                               .arg(desti, taula, QString::number(t[1].toLongLong())));
    }
    if (error.isEmpty() && taules.isEmpty()) error = QStringLiteral("the template database ") + plantilla + QStringLiteral(" has no tables");
    return error;
}

QString construirMariaDb(const MariaDbServer& servidor, const QString& desti, const QStringList& afegits) {
    static QHash<QString, QString> preparades;  // server and template -> error of its preparation
    const QString plantilla = nomPlantilla(afegits);
    const QString clau = servidor.host + QLatin1Char(':') + QString::number(servidor.port) + QLatin1Char('/') + plantilla;
    auto it = preparades.find(clau);
    if (it == preparades.end()) it = preparades.insert(clau, prepararPlantilla(servidor, plantilla, afegits));
    if (!it->isEmpty()) return *it;
    return copiarPlantilla(servidor, plantilla, desti);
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

BaseProva::BaseProva(int tipus, const QStringList& scriptsAfegits, const MariaDbServer* servidor) : tipus_(tipus) {
    if (tipus == BD_SQLITE) {
        const SqliteBase& base = sqliteBase(scriptsAfegits);
        error_ = base.error;
        sqlite_ = std::make_unique<SqliteFile>(QStringLiteral("morvalitren.db3"));
        if (error_.isEmpty() && !QFile::copy(base.path, sqlite_->path()))
            error_ = QStringLiteral("cannot copy the base database to ") + sqlite_->path();
    } else if (tipus == BD_MYSQL && (servidor || MariaDbServer::fromEnvironment())) {
        maria_ = std::make_unique<MariaDbDatabase>(servidor);
        error_ = construirMariaDb(maria_->server(), maria_->name(), scriptsAfegits);
    } else {
        error_ = QStringLiteral("no database of kind %1 for the base").arg(tipus);
    }
    if (!error_.isEmpty()) ADD_FAILURE() << error_.toStdString();
}

BaseProva::~BaseProva() = default;

QStringList BaseProva::parameters() const {
    return sqlite_ ? sqlite_->parameters() : maria_ ? maria_->parameters() : QStringList();
}

std::unique_ptr<TConnexioBD> BaseProva::connect(int tipus) const {
    const QStringList p = parameters();
    return std::make_unique<TConnexioBD>(tipus, &p);
}

std::string kindName(const ::testing::TestParamInfo<int>& info) {
    return info.param == BD_SQLITE ? "SQLite" : "MariaDB";
}

}  // namespace testdb
