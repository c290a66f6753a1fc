// Every T-SQL and Oracle statement of the schema cases is read by a real SQL
// parser (sqlfluff, dialects tsql and oracle), one file per dialect. Access
// has no parser here: its statements are the cases of EsquemaDialectesTest,
// checked by hand against Access SQL (CREATE TABLE with AUTOINCREMENT, TEXT(n),
// MEMO, DOUBLE; CREATE [UNIQUE] INDEX ... [WITH PRIMARY]; DROP INDEX i ON t;
// ALTER TABLE ADD COLUMN / DROP COLUMN).
//
// Without sqlfluff the test is skipped, unless MORV_TEST_REQUIRE_SQLFLUFF is
// set (CI): then it fails.
#include "CasosEsquema.h"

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

struct Analisi {
    int codi = -1;
    QString sortida;
};

// Parses the statements (each ended with ";") as one file.
Analisi Analitzar(const QString& dialecte, const QStringList& sentencies, QStringList* linies = nullptr) {
    QTemporaryDir dir;
    const QString cami = dir.filePath(QStringLiteral("sentencies.sql"));
    QFile f(cami);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QStringList text;
    for (const QString& s : sentencies) text << s + u';';
    f.write(text.join(u'\n').toUtf8() + '\n');
    f.close();
    if (linies) *linies = text.join(u'\n').split(u'\n');
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Sqlfluff(), {QStringLiteral("parse"), QStringLiteral("--dialect"), dialecte, cami});
    if (!p.waitForFinished(180000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The parser's complaints, with the line of the file each one names.
QString Informe(const Analisi& a, const QStringList& linies) {
    QString informe;
    static const QRegularExpression posicio(QStringLiteral(R"(L:\s*(\d+))"));
    for (const QString& l : a.sortida.split(u'\n')) {
        if (!l.contains(QLatin1String("unparsable")) && !l.contains(QLatin1String("LXR")) &&
            !l.contains(QLatin1String("PRS")))
            continue;
        informe += l.trimmed() + u'\n';
        const int n = posicio.match(l).captured(1).toInt();
        if (n > 0 && n <= linies.size()) informe += QStringLiteral("  line %1: ").arg(n) + linies[n - 1] + u'\n';
    }
    return informe.isEmpty() ? a.sortida : informe;
}

// The statements of the dialect's cases, with the unknown forms rewritten.
QStringList Sentencies(int tipus, QList<casos::Cas> (*llista)(), QSet<int>& formesUsades) {
    casos::Textos textos;
    QStringList totes;
    for (const casos::Cas& cas : llista()) {
        prova::TExecutorProva ex;
        casos::Executar(tipus, cas, ex);
        for (QString s : ex.sentencies) {
            for (int i = 0; i < int(std::size(kFormes)); ++i) {
                if (kFormes[i].tipus != tipus) continue;
                const QRegularExpression re(QString::fromUtf8(kFormes[i].patro));
                if (!re.match(s).hasMatch()) continue;
                s.replace(re, QString::fromUtf8(kFormes[i].substitut));
                formesUsades.insert(i);
            }
            totes << s;
        }
    }
    return totes;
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
    const QStringList sentencies =
        Sentencies(tipus, tipus == BD_SQLSERVER ? casos::CasosSqlServer : casos::CasosOracle, usades);
    ASSERT_GT(sentencies.size(), 20);
    QStringList linies;
    const Analisi a = Analitzar(tipus == BD_SQLSERVER ? QStringLiteral("tsql") : QStringLiteral("oracle"), sentencies,
                                &linies);
    EXPECT_EQ(a.codi, 0) << Informe(a, linies).toStdString();
    // Every listed form still occurs: the list says what the parser does not know.
    for (int i = 0; i < int(std::size(kFormes)); ++i)
        if (kFormes[i].tipus == tipus) {
            EXPECT_TRUE(usades.contains(i)) << kFormes[i].motiu;
        }
}

INSTANTIATE_TEST_SUITE_P(Dialectes, AnalitzadorSql, ::testing::Values(BD_SQLSERVER, BD_ORACLE),
                         [](const auto& info) { return info.param == BD_SQLSERVER ? "TSql" : "Oracle"; });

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
