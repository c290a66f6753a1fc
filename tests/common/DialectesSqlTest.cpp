// Every SQL Server and Oracle text the renderer writes for the program's
// statement forms, parsed by a real SQL parser of each dialect (sqlglot,
// installed by scripts/install-deps.sh): texts that only the other kinds
// run in the tests must at least be well-formed where they are sent.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "common/ConnexioBD.h"
#include "common/DataHora.h"
#include "common/RenderSQL.h"
#include "data/TaulaCfg.h"
#include "updater/IdentityInsert.h"

namespace {

using Omplir = std::function<void(TParamConsulta&)>;

void reg(TParamConsulta& p) { p.Taules << "reg"; }

// The statement forms: one of each thing the renderer writes differently per kind.
std::vector<std::pair<const char*, Omplir>> formes() {
    auto item = [](const char* i) { return [i](TParamConsulta& p) { reg(p); p.Camps << i; }; };
    return {
        {"limit", [](auto& p) { reg(p); p.Limit = 5; }},
        {"limit and condition", [](auto& p) { reg(p); p.Limit = 5; p.Condicions << "RegStr=3028"; }},
        {"limit and order", [](auto& p) { reg(p); p.Camps << "RegId" << "RegNom"; p.Ordre << "RegNom"; p.Direccions = "D"; p.Limit = 2; }},
        {"distinct and limit", [](auto& p) { reg(p); p.Camps << "DISTINCT RegStr"; p.Limit = 5; }},
        {"program-built order", [](auto& p) { reg(p); p.Ordre << "COALESCE(RegNom,RegPrf)" << "CASE WHEN RegEst='A' THEN 0 ELSE 1 END"; }},
        {"joins with prefixes",
         [](auto& p) { p.Taules << "reg" << "xno"; p.CampsUnio << "RegId" << "XnoDst" << "XnoXfi" << "XnoEst"; p.Unions << "RA0.0.S1.1 & 12=#3029"; }},
        {"aliases and schema",
         [](auto& p) { p.Esquema = "cap"; p.Taules << "reg" << "xno" << "xfi"; p.Alies << "r" << "x" << "f";
                       p.CampsUnio << "RegId" << "XnoOri" << "XnoXfi" << "XfiId"; p.Unions << "I0011" << "L1223"; }},
        {"concatenation of numbers and texts", item("#C(RegNum;'-';RegNom) Nom")},
        {"conditional", item("#I(RegEst='A'#D1#D0) Actiu")},
        {"date parts", item("#M(RegCre), #Q(RegCre), #W(RegCre), #X(RegCre), #Y(RegCre), #F(RegCre)")},
        {"date parts in conditions and groups",
         [](auto& p) { reg(p); p.Camps << "COUNT(*)"; p.Condicions << "#W(RegCre)=53" << "#X(RegCre)<5"; p.Grup << "#X(RegCre)"; }},
        {"delete", [](auto& p) { reg(p); p.Tipus = 'D'; p.Condicions << "RegId=:_RegId"; }},
        {"update", [](auto& p) { reg(p); p.Sets << "RegNom=:_RegNom" << "RegNum=2"; p.Condicions << "RegId=1"; }},
        {"insert", [](auto& p) { reg(p); p.Camps << "RegId" << "RegNom"; p.Valors << ":_RegId" << ":_RegNom"; }},
        {"identity columns", [](auto& p) { ombrelix::DescripcioTaulesIdentitat(p); }},
        {"settings key without case",
         [](auto& p) { p.Tipus = 'D'; p.Taules << "cfg"; p.Condicions << CondicionsClauCfg(BD_SQLSERVER); }},
    };
}

// The Python interpreter the system's packages belong to.
QString python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Parses each text (separated by a line "--@@") in the dialect; the answer
// lists the texts the parser refused, with its message.
QString parsejar(const QStringList& textos, const char* dialecte, QString* error) {
    QTemporaryDir carpeta;
    const QString fitxer = carpeta.filePath(QStringLiteral("textos.sql"));
    QFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + fitxer;
        return {};
    }
    f.write(textos.join(QStringLiteral("\n--@@\n")).toUtf8());
    f.close();
    static const char* script = R"(
import sys
import sqlglot
from sqlglot import ErrorLevel
text = open(sys.argv[1], encoding='utf-8').read()
for sql in text.split('\n--@@\n'):
    try:
        parsed = sqlglot.parse(sql, read=sys.argv[2], error_level=ErrorLevel.RAISE)
        if len([e for e in parsed if e is not None]) != 1:
            print('NOT ONE STATEMENT:', sql.replace('\n', ' '))
    except Exception as e:
        print('REFUSED:', sql.replace('\n', ' '), '--', str(e).splitlines()[0])
)";
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromLatin1(script), fitxer, QLatin1String(dialecte)});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("the parser did not run (python3 with sqlglot: scripts/install-deps.sh): ") +
                 QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(DialectesSql, SqlServerAndOracleTextsParse) {
    for (const auto& [tipus, dialecte] : {std::pair{BD_SQLSERVER, "tsql"}, std::pair{BD_ORACLE, "oracle"}}) {
        SCOPED_TRACE(dialecte);
        QStringList textos;
        for (const auto& [nom, omplir] : formes()) {
            TParamConsulta p;
            omplir(p);
            TRenderSQL r(tipus, p);
            const QStringList linies = r.TextSQL();
            ASSERT_FALSE(linies.isEmpty()) << nom;
            textos << linies.join(QLatin1Char('\n'));
        }
        // The date layouts the update tool compares the server clock by.
        for (int i = 0; i < 6; ++i)
            textos << QStringLiteral("SELECT ") + SqlFormatData(QStringLiteral("RegCre"), i, tipus) +
                          QStringLiteral(" FROM reg");
        QString error;
        const QString refusats = parsejar(textos, dialecte, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(refusats.isEmpty()) << refusats.toStdString();
    }
}

TEST(DialectesSql, TheParserRefusesWhatTheDialectDoesNotHave) {
    // The check is only worth having if the parser tells the forms apart.
    QString error;
    EXPECT_FALSE(parsejar({QStringLiteral("SELECT TOP 5 DISTINCT RegStr FROM reg")}, "tsql", &error).isEmpty());
    EXPECT_TRUE(parsejar({QStringLiteral("SELECT DISTINCT TOP 5 RegStr FROM reg")}, "tsql", &error).isEmpty());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}
