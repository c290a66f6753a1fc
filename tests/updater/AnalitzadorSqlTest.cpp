// Every T-SQL and Oracle statement of the schema cases, of every schema line
// of the shipped script and of a change of each column type, index and key
// is read by real SQL parsers: sqlfluff (dialects tsql and oracle, one file
// per dialect) and sqlglot where it knows the form. The indexes the shipped
// script's tables get have names of their own. Access has no parser here:
// its statements are the cases of EsquemaDialectesTest, checked by hand
// against Access SQL (CREATE TABLE with AUTOINCREMENT, TEXT(n), MEMO,
// DOUBLE; CREATE [UNIQUE] INDEX ... [WITH PRIMARY]; DROP INDEX i ON t;
// ALTER TABLE ADD COLUMN / DROP COLUMN).
//
// Without sqlfluff the test is skipped, unless MORV_TEST_REQUIRE_SQLFLUFF is
// set (CI): then it fails.
#include "CasosEsquema.h"
#include "support/BaseProva.h"
#include "updater/LectorNuc.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Forms the parser does not know, each with the vendor grammar's reason. The
// statement is parsed in the equivalent form without them.
struct FormaDesconeguda {
    int tipus;
    const char* patro;
    const char* substitut;
    const char* motiu;
};

const FormaDesconeguda kFormes[] = {
    {BD_SQLSERVER, R"(^\s*DROP INDEX (\w+)\.(\w+)$)", "DROP INDEX \\2 ON \\1",
     "DROP INDEX table.index: SQL Server's grammar keeps this form of DROP INDEX for backward compatibility "
     "(<table_or_view_name>.<index_name>); sqlfluff 1.4 knows only DROP INDEX index ON table"},
    {BD_ORACLE, R"(\) TABLESPACE "\w+"$)", ")",
     "TABLESPACE in CREATE TABLE: a segment attribute of Oracle's physical_properties clause; sqlfluff 1.4's "
     "oracle grammar has no TABLESPACE clause"},
};

bool ParserRequerit() { return qEnvironmentVariableIsSet("MORV_TEST_REQUIRE_SQLFLUFF"); }

QString Sqlfluff() { return QStandardPaths::findExecutable(QStringLiteral("sqlfluff")); }

// What sqlfluff made of the statements: the number of its parse complaints
// (-1 when it did not run) and the complaints, each with the statement's line.
struct Analisi {
    int codi = -1;
    QString informe;
};

// Parses the statements (each ended with ";"), a few to a file so that no
// file is long (sqlfluff's time grows faster than a file's length), all
// files in one run of sqlfluff over three processes.
Analisi Analitzar(const QString& dialecte, const QStringList& sentencies) {
    constexpr int kPerFitxer = 10;
    QTemporaryDir dir;
    QHash<QString, QStringList> liniesPerFitxer;
    for (qsizetype i = 0; i < sentencies.size(); i += kPerFitxer) {
        const QString nom = QStringLiteral("s%1.sql").arg(i / kPerFitxer, 4, 10, QLatin1Char('0'));
        QStringList text;
        for (const QString& s : sentencies.mid(i, kPerFitxer)) text << s + u';';
        QFile f(dir.filePath(nom));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(text.join(u'\n').toUtf8() + '\n');
        liniesPerFitxer.insert(nom, text.join(u'\n').split(u'\n'));
    }
    // No file is skipped for its size.
    QFile config(dir.filePath(QStringLiteral(".sqlfluff")));
    if (!config.open(QIODevice::WriteOnly)) return {};
    config.write("[sqlfluff]\nlarge_file_skip_byte_limit = 0\n");
    config.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // Lint reads every file of the folder; only its parse complaints count
    // (one cheap layout rule is named because lint needs one).
    p.start(Sqlfluff(), {QStringLiteral("lint"), QStringLiteral("--dialect"), dialecte, QStringLiteral("--rules"),
                         QStringLiteral("L001"), QStringLiteral("--processes"), QStringLiteral("3"),
                         QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--nofail"),
                         QStringLiteral(".")});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    const QJsonDocument json = QJsonDocument::fromJson(p.readAllStandardOutput());
    if (!json.isArray()) return {};
    Analisi a;
    a.codi = 0;
    for (const QJsonValue& fitxer : json.array()) {
        const QString nom = QFileInfo(fitxer[QStringLiteral("filepath")].toString()).fileName();
        for (const QJsonValue& v : fitxer[QStringLiteral("violations")].toArray()) {
            const QString codi = v[QStringLiteral("code")].toString();
            if (codi != u"PRS" && codi != u"LXR") continue;
            ++a.codi;
            const int n = v[QStringLiteral("line_no")].toInt();
            const QStringList& linies = liniesPerFitxer[nom];
            a.informe += nom + u' ' + v[QStringLiteral("description")].toString() + u'\n';
            if (n > 0 && n <= linies.size()) a.informe += QStringLiteral("  line %1: ").arg(n) + linies[n - 1] + u'\n';
        }
    }
    return a;
}

// The schema lines of the shipped script.
QStringList LiniesEsquemaBase() {
    QStringList linies, esquema;
    if (ombrelix::LlegirNuc(testdb::baseScriptPath(), linies) != ombrelix::LecturaNuc::Llegit) return {};
    for (const QString& l : linies) {
        const QString p1 = ombrelix::TImpExp::ParaulesOrdre(l, 1).value(0);
        if (p1 == u"CREAR" || p1 == u"DESTRUIR" || p1 == u"MODIFICAR") esquema << l;
    }
    return esquema;
}

QList<casos::Cas> CasosBase() {
    QList<casos::Cas> c;
    for (const QString& l : LiniesEsquemaBase()) c.append({"base", l, true, {}, {}, {}, {}, QStringLiteral("DADES")});
    return c;
}

// Every column type of the script language (with a length where it takes
// one, and a default of its kind): added nullable, added NOT NULL without a
// default, changed with a default, and all in one new table; then changes
// of indexes and of the key.
QList<casos::Cas> CanvisDeTipus() {
    const struct {
        const char* tipus;
        const char* defecte;
    } tipus[] = {
        {"TINYINT,4", "-1"}, {"SMALLINT,6", "5"}, {"MEDIUMINT,9", "5"}, {"INT,11", "5"}, {"INTEGER,", "5"},
        {"BIGINT,20", "5"}, {"FLOAT,", "1.5"}, {"\"FLOAT(4)\",", "1.5"}, {"\"FLOAT(8)\",", "1.5"}, {"DOUBLE,", "1.5"},
        {"REAL,", "1.5"}, {"DECIMAL,10;2", "1.5"}, {"NUMERIC,8", "5"}, {"YEAR,4", "2026"},
        {"DATE,", "2026-01-01"}, {"DATETIME,", "2026-01-01;10:00:00"}, {"TIMESTAMP,", "2026-01-01;10:00:00"},
        {"TIME,", ""}, {"CHAR,3", "x"}, {"VARCHAR,40", "x"}, {"VARCHAR,10000", "x"}, {"TINYTEXT,", "x"},
        {"TEXT,", "x"}, {"MEDIUMTEXT,", "x"}, {"LONGTEXT,", "x"}, {"TINYBLOB,", ""}, {"BLOB,", ""},
        {"MEDIUMBLOB,", ""}, {"LONGBLOB,", ""}, {"ENUM,''S'';''N''", "S"}, {"ENUM,''ALTA'';''BAIXA''", "ALTA"},
    };
    QList<casos::Cas> c;
    QStringList columnes;
    for (const auto& t : tipus) {
        const QString def = QString::fromUtf8(t.tipus);
        const QString defecte = QString::fromUtf8(t.defecte);
        c.append({"nul", "CREAR CAMP t (c," + def + ",YES,,,)", true, {}});
        c.append({"no nul", "CREAR CAMP t (c," + def + ",,,,)", true, {}});
        c.append({"defecte", "MODIFICAR CAMP t (c," + def + ",,," + defecte + ",)", true, {}});
        columnes << "(c" + QString::number(columnes.size() + 1) + u',' + def + ",,," + defecte + ",)";
    }
    c.append({"taula", "CREAR TAULA t CAMPS " + columnes.join(u' ') +
                           " INDEXOS (S,PRIMARY,c4) (S,ix_t_u,c2;c3) (N,ix_t_n,c3) (N,ix_t_m,c4;c5)",
              true, {}, {}, {}, {}, QStringLiteral("DADES")});
    const casos::Files clau = {{"sysobjects", {{{"PK__t__3214EC07"}}}}, {"USER_CONSTRAINTS", {{{"T_PRI"}}}}};
    const casos::Files index = {{"USER_INDEXES", {{{"IX_T_N"}}}}};
    c.append({"clau", "CREAR INDEX t (S,PRIMARY,c4;c5)", true, {}, clau});
    c.append({"unic", "CREAR INDEX t (S,ix_t_u,c2;c3)", true, {}, index});
    c.append({"pla", "CREAR INDEX t (N,ix_t_n,c3)", true, {}, index});
    c.append({"treure clau", "DESTRUIR INDEX t (PRIMARY,c4)", true, {}, clau});
    c.append({"treure index", "DESTRUIR INDEX t (ix_t_n,c3)", true, {}, index});
    c.append({"treure camp", "DESTRUIR CAMP t.c", true, {}});
    c.append({"treure taula", "DESTRUIR TAULA t", true, {}});
    return c;
}

// The statements of the cases. When ok is given, each case must render
// (its command answers true).
QStringList Sentencies(int tipus, const QList<casos::Cas>& llista, bool comprovar = false) {
    casos::Textos textos;
    QStringList totes;
    for (const casos::Cas& cas : llista) {
        prova::TExecutorProva ex;
        const bool ok = casos::Executar(tipus, cas, ex);
        if (comprovar) {
            EXPECT_TRUE(ok) << cas.linia.toStdString();
        }
        totes << ex.sentencies;
    }
    return totes;
}

// The statements with the forms sqlfluff does not know rewritten.
QStringList Reescrites(int tipus, const QStringList& sentencies, QSet<int>& formesUsades) {
    QStringList totes;
    for (QString s : sentencies) {
        for (int i = 0; i < int(std::size(kFormes)); ++i) {
            if (kFormes[i].tipus != tipus) continue;
            const QRegularExpression re(QString::fromUtf8(kFormes[i].patro));
            if (!re.match(s).hasMatch()) continue;
            s.replace(re, QString::fromUtf8(kFormes[i].substitut));
            formesUsades.insert(i);
        }
        totes << s;
    }
    return totes;
}

// Every statement of the dialect: the cases, the shipped script's schema and
// the changes of each type.
QStringList TotesLesSentencies(int tipus) {
    return Sentencies(tipus, tipus == BD_SQLSERVER ? casos::CasosSqlServer() : casos::CasosOracle()) +
           Sentencies(tipus, CasosBase(), true) + Sentencies(tipus, CanvisDeTipus(), true);
}

class AnalitzadorSql : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!Sqlfluff().isEmpty()) return;
        if (ParserRequerit()) FAIL() << "sqlfluff is not installed (scripts/install-deps.sh installs it)";
        GTEST_SKIP() << "sqlfluff is not installed";
    }
};

TEST_P(AnalitzadorSql, SentenciesDelDialecte) {
    const int tipus = GetParam();
    QSet<int> usades;
    const QStringList sentencies = Reescrites(tipus, TotesLesSentencies(tipus), usades);
    ASSERT_GT(sentencies.size(), 250);
    const Analisi a =
        Analitzar(tipus == BD_SQLSERVER ? QStringLiteral("tsql") : QStringLiteral("oracle"), sentencies);
    EXPECT_EQ(a.codi, 0) << a.informe.toStdString();
    // Every listed form still occurs: the list says what the parser does not know.
    for (int i = 0; i < int(std::size(kFormes)); ++i)
        if (kFormes[i].tipus == tipus) {
            EXPECT_TRUE(usades.contains(i)) << kFormes[i].motiu;
        }
}

INSTANTIATE_TEST_SUITE_P(Dialectes, AnalitzadorSql, ::testing::Values(BD_SQLSERVER, BD_ORACLE),
                         [](const auto& info) { return info.param == BD_SQLSERVER ? "TSql" : "Oracle"; });

// Forms sqlglot 10.6 does not know. With a substitute the statement is
// parsed in that equivalent form; without one it is left to sqlfluff.
const FormaDesconeguda kFormesSqlglot[] = {
    {BD_SQLSERVER, R"( IDENTITY\(1,1\))", "",
     "IDENTITY(seed, increment): a column property of T-SQL's CREATE TABLE; sqlglot 10.6's tsql grammar lacks it"},
    {BD_SQLSERVER, R"(^ALTER TABLE \w+ ALTER COLUMN )", nullptr, "ALTER TABLE ... ALTER COLUMN: sqlglot 10.6 parses no ALTER COLUMN"},
    {BD_SQLSERVER, R"(^ALTER TABLE \w+ ADD CONSTRAINT \w+ DEFAULT .* FOR \w+$)", nullptr,
     "a named default constraint (ADD CONSTRAINT ... DEFAULT ... FOR column): sqlglot 10.6 fails on it"},
    {BD_SQLSERVER, R"(^ALTER TABLE \w+ DROP CONSTRAINT )", nullptr, "ALTER TABLE ... DROP CONSTRAINT: not in sqlglot 10.6"},
    {BD_ORACLE, R"(\) TABLESPACE "\w+"$)", ")",
     "TABLESPACE in CREATE TABLE: a segment attribute of Oracle's physical_properties clause, not in sqlglot 10.6"},
    {BD_ORACLE, R"(RAW\((\d+)\))", "VARCHAR2(\\1)", "RAW(size): sqlglot 10.6 has no RAW type (the type is checked by name)"},
    {BD_ORACLE, R"(^ALTER TABLE \w+ MODIFY )", nullptr, "ALTER TABLE ... MODIFY: not in sqlglot 10.6"},
    {BD_ORACLE, R"(^ALTER TABLE \w+ RENAME COLUMN )", nullptr, "ALTER TABLE ... RENAME COLUMN: not in sqlglot 10.6"},
    {BD_ORACLE, R"(^ALTER TABLE \w+ DROP (PRIMARY KEY|CONSTRAINT ))", nullptr,
     "ALTER TABLE ... DROP PRIMARY KEY / DROP CONSTRAINT: not in sqlglot 10.6"},
};

// The Python interpreter the system's packages (sqlglot) belong to.
QString Python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Parses each statement with sqlglot in the dialect. The answer lists the
// statements it refused; conegudes counts those it read as a statement of
// its grammar (not as a bare command it does not look into).
QString Sqlglot(const QStringList& sentencies, const char* dialecte, int& conegudes, QString& error) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sentencies.sql")));
    if (!f.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write ") + f.fileName();
        return {};
    }
    f.write(sentencies.join(QStringLiteral("\n--@@\n")).toUtf8());
    f.close();
    static const char* script = R"(
import sys
import sqlglot
from sqlglot import ErrorLevel, exp
known = 0
for sql in open(sys.argv[1], encoding='utf-8').read().split('\n--@@\n'):
    try:
        parsed = [e for e in sqlglot.parse(sql, read=sys.argv[2], error_level=ErrorLevel.RAISE) if e is not None]
        if len(parsed) != 1:
            print('NOT ONE STATEMENT:', sql.replace('\n', ' '))
        elif not isinstance(parsed[0], exp.Command):
            known += 1
    except Exception as e:
        print('REFUSED:', sql.replace('\n', ' '), '--', str(e).splitlines()[0])
print('KNOWN', known)
)";
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(script), f.fileName(), QLatin1String(dialecte)});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("sqlglot did not run (python3-sqlglot: scripts/install-deps.sh): ") +
                QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QStringList informe = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
    conegudes = informe.isEmpty() ? 0 : informe.takeLast().section(u' ', 1).toInt();
    return informe.join(u'\n');
}

TEST_P(AnalitzadorSql, SentenciesQueSqlglotConeix) {
    const int tipus = GetParam();
    QStringList sentencies;
    QSet<int> usades;
    for (QString s : TotesLesSentencies(tipus)) {
        bool deixada = false;
        for (int i = 0; i < int(std::size(kFormesSqlglot)); ++i) {
            const FormaDesconeguda& f = kFormesSqlglot[i];
            if (f.tipus != tipus) continue;
            const QRegularExpression re(QString::fromUtf8(f.patro));
            if (!re.match(s).hasMatch()) continue;
            usades.insert(i);
            if (!f.substitut) deixada = true;
            else s.replace(re, QString::fromUtf8(f.substitut));
        }
        if (!deixada) sentencies << s;
    }
    int conegudes = 0;
    QString error;
    const QString refusades = Sqlglot(sentencies, tipus == BD_SQLSERVER ? "tsql" : "oracle", conegudes, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(refusades.isEmpty()) << refusades.toStdString();
    // Most statements are of forms it knows: the tables, their indexes and added columns.
    EXPECT_GT(conegudes, 150);
    for (int i = 0; i < int(std::size(kFormesSqlglot)); ++i)
        if (kFormesSqlglot[i].tipus == tipus) {
            EXPECT_TRUE(usades.contains(i)) << kFormesSqlglot[i].motiu;
        }
}

// The type of every column the statements declare (CREATE TABLE, ADD,
// ALTER COLUMN, MODIFY) is one of the dialect's own built-in types, on SQL
// Server, Oracle and Access.
TEST(EsquemaBase, TipusDelDialecte) {
    static const QRegularExpression columna(QStringLiteral(R"(^,?(\w+) (\w+)(\(|\s|$))"));
    static const QRegularExpression alter(
        QStringLiteral(R"(^ALTER TABLE \w+ (?:ADD COLUMN |ADD +|ALTER COLUMN |MODIFY )(\w+) (\w+)(\(|\s|$))"));
    const QStringList tsql = {"BIGINT", "INT", "SMALLINT", "TINYINT", "BIT", "DECIMAL", "NUMERIC", "FLOAT", "REAL",
                              "DATE", "DATETIME", "DATETIME2", "TIME", "CHAR", "VARCHAR", "NCHAR", "NVARCHAR",
                              "BINARY", "VARBINARY", "IMAGE"};
    const QStringList oracle = {"NUMBER", "FLOAT", "DATE", "TIMESTAMP", "CHAR", "VARCHAR2", "NCHAR", "NVARCHAR2",
                                "CLOB", "NCLOB", "BLOB", "RAW"};
    // Access SQL's types and their synonyms; an auto-numbered column is AUTOINCREMENT.
    const QStringList access = {"AUTOINCREMENT", "INTEGER", "SMALLINT", "DOUBLE", "SINGLE", "DECIMAL", "DATETIME",
                                "DATE", "TIME", "TIMESTAMP", "TEXT", "MEMO", "IMAGE"};
    for (const int tipus : {BD_SQLSERVER, BD_ORACLE, BD_ACCESS}) {
        SCOPED_TRACE(tipus == BD_SQLSERVER ? "SQL Server" : tipus == BD_ORACLE ? "Oracle" : "Access");
        const QStringList& tipusPropis = tipus == BD_SQLSERVER ? tsql : tipus == BD_ORACLE ? oracle : access;
        int columnes = 0;
        for (const QString& s : Sentencies(tipus, CasosBase() + CanvisDeTipus(), true)) {
            QStringList linies = s.split(u'\n');
            QList<QRegularExpressionMatch> trobades;
            if (s.startsWith(QLatin1String("CREATE TABLE "))) {
                for (qsizetype i = 1; i < linies.size(); ++i)
                    if (const auto m = columna.match(linies[i]); m.hasMatch()) trobades << m;
            } else if (const auto m = alter.match(s); m.hasMatch() && m.captured(1) != u"CONSTRAINT") {
                trobades << m;
            }
            for (const auto& m : trobades) {
                ++columnes;
                EXPECT_TRUE(tipusPropis.contains(m.captured(2))) << s.toStdString();
                // Oracle's RAW and VARCHAR2 take their size.
                if (m.captured(2) == u"RAW" || m.captured(2) == u"VARCHAR2") {
                    EXPECT_EQ(m.captured(3), "(") << s.toStdString();
                }
            }
        }
        EXPECT_GT(columnes, 400);
    }
}

// The shipped script's tables: each index definition gives one statement,
// and no two indexes of a table share a name (on Oracle, whose index names
// are the schema's, no two in the whole script, and none is too long).
TEST(EsquemaBase, CadaIndexAmbNomPropi) {
    const QStringList linies = LiniesEsquemaBase();
    ASSERT_GT(linies.size(), 40);
    static const QRegularExpression index(QStringLiteral(R"(^CREATE (?:UNIQUE )?INDEX (\w+) ON (\w+) )"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clau(QStringLiteral(R"(^ALTER TABLE (\w+) ADD CONSTRAINT (\w+) PRIMARY KEY )"));
    for (const int tipus : {BD_SQLSERVER, BD_ORACLE}) {
        SCOPED_TRACE(tipus == BD_SQLSERVER ? "SQL Server" : "Oracle");
        QSet<QString> delEsquema;
        for (const QString& l : linies) {
            SCOPED_TRACE(l.toStdString());
            const qsizetype indexos = l.indexOf(QLatin1String(" INDEXOS "));
            const qsizetype definicions = indexos < 0 ? 0 : l.mid(indexos + 9).split(u' ', Qt::SkipEmptyParts).size();
            QSet<QString> deLaTaula;
            qsizetype n = 0;
            for (const QString& s : Sentencies(tipus, {{"base", l, true, {}}}, true)) {
                QString nom;
                if (const auto m = index.match(s); m.hasMatch())
                    nom = m.captured(1).toUpper();
                else if (const auto k = clau.match(s); k.hasMatch())
                    nom = k.captured(2).toUpper();
                else
                    continue;
                ++n;
                EXPECT_FALSE(deLaTaula.contains(nom)) << nom.toStdString();
                deLaTaula.insert(nom);
                if (tipus == BD_ORACLE) {
                    // Oracle's names take at most 30 characters.
                    EXPECT_LE(nom.size(), 30) << nom.toStdString();
                    EXPECT_FALSE(delEsquema.contains(nom)) << nom.toStdString();
                    delEsquema.insert(nom);
                }
            }
            EXPECT_EQ(n, definicions);
        }
    }
}

// The parser is no rubber stamp: T-SQL has no DROP PRIMARY KEY, and a quote
// left open breaks the statement.
TEST(AnalitzadorSqlRebutja, DropPrimaryKeyIComentaOberta) {
    if (Sqlfluff().isEmpty()) {
        if (ParserRequerit()) FAIL() << "sqlfluff is not installed";
        GTEST_SKIP() << "sqlfluff is not installed";
    }
    for (const char* s : {"ALTER TABLE t DROP PRIMARY KEY", "ALTER TABLE t ADD Nom VARCHAR(5) DEFAULT 'a"}) {
        const Analisi a = Analitzar(QStringLiteral("tsql"), {QString::fromUtf8(s)});
        EXPECT_NE(a.codi, 0) << s;
        EXPECT_NE(a.codi, -1) << s;
    }
}

}  // namespace
